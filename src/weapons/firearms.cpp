/*
 * Each weapon's Use runs the same sequence: Ready checks the carrier, the cool-down tick and the
 * running level, then the next cool-down is set, a round is taken through TakeRound with the
 * weapon's stock and empty sound, and the shot goes off as a projectile or as an instant hit. The
 * shot's sound plays and a noise is made at the carrier, with a radius that differs per weapon.
 * Use returns 1 when the weapon fired and 0 otherwise.
 */
#include "weapons/firearms.h"

#include "entities/creature.h"
#include "math/geometry.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_util.h"

using weapons::GameSprite;
using weapons::Now;
using weapons::PlayIfLoaded;
using weapons::RunningLevel;

namespace {

// How far the sniper rifle reaches, and how far ahead the knife stabs.
constexpr float kSniperRange = 750.0f;
constexpr float kStabReach = 12.0f;

// Nothing fires without a carrier, before its cool-down has run out, or outside a running mission.
bool Ready(const Weapon& w, uint32_t coolDown) {
  return w.owner && Now() >= coolDown && RunningLevel();
}

// Dereferences the running level and the source without a check, so it is called only after Ready
// has passed.
void Noise(Creature* source, float radius) {
  RunningLevel()->MakeNoise(source, source->position, radius, NOISE_SHOT);
}

}  // namespace

Pistol::Pistol(Creature* holder) : Weapon(holder) {
  nextUseTick = Now() + 10;
  silencedSound = FetchSound("sound\\handgun_silenced3.wav");
  emptySound = FetchSound("sound\\empty_click3.wav");
  stock = owner ? owner->AmmoFor(SLOT_PISTOL) : nullptr;
  fireSound = FetchSound("sound\\handgun_fire.wav");
}

int32_t Pistol::Use() {
  if (!Ready(*this, nextUseTick)) return 0;
  // The cycle starts before the ammunition check: an empty pistol clicks once per cycle.
  nextUseTick = Now() + 10;
  if (!TakeRound(stock, emptySound)) return 0;
  RunningLevel()->AddProjectile(std::make_unique<PistolBullet>(owner));
  if (silenced) {
    PlayIfLoaded(silencedSound);
    Noise(owner, 150.0f);
  } else {
    PlayIfLoaded(fireSound);
    Noise(owner, 400.0f);
  }
  return 1;
}

MachineGun::MachineGun(Creature* holder) : Weapon(holder) {
  nextUseTick = Now() + 3;
  stock = owner ? owner->AmmoFor(SLOT_MACHINE_GUN) : nullptr;
  emptySound = FetchSound("sound\\empty_click3.wav");
  fireSound = FetchSound("sound\\shot2.wav");
}

int32_t MachineGun::Use() {
  if (!Ready(*this, nextUseTick)) return 0;
  // As with the pistol, the cool-down is set before the ammunition check, so an empty gun is tried
  // again 3 ticks later.
  nextUseTick = Now() + 3;
  if (!TakeRound(stock, emptySound)) return 0;
  RunningLevel()->AddProjectile(std::make_unique<MachineGunBullet>(owner));
  PlayIfLoaded(fireSound);
  Noise(owner, 500.0f);
  return 1;
}

Knife::Knife(Creature* holder) : Weapon(holder) {
  stabSound = FetchSound("sound\\swoosh2.wav");
}

int32_t Knife::Use() {
  // The knife has no ammunition and keeps its own coolDownTick, set only after a stab: a stab at
  // tick 100 allows the next from tick 115.
  if (!Ready(*this, coolDownTick)) return 0;
  Vec2 point = owner->position + Direction(WholeDegree(owner->angle)) * kStabReach;
  Creature* victim = RunningLevel()->CreatureAt(point);
  if (victim && victim != owner) victim->TakeDamage(20.0f, owner);
  PlayIfLoaded(stabSound);
  coolDownTick = Now() + 15;
  return 1;
}

SniperRifle::SniperRifle(Creature* holder) : Weapon(holder) {
  nextUseTick = Now() + 30;
  impactSprite = GameSprite("gfx\\splat.spr");
  emptySound = FetchSound("sound\\empty_click3.wav");
  fireSound = FetchSound("sound\\silenced2.wav");
  stock = owner ? owner->AmmoFor(SLOT_SNIPER_RIFLE) : nullptr;
}

int32_t SniperRifle::Use() {
  if (!Ready(*this, nextUseTick)) return 0;
  nextUseTick = Now() + 30;
  if (!TakeRound(stock, emptySound)) return 0;
  Level* level = RunningLevel();
  PlayIfLoaded(fireSound);
  Noise(owner, 100.0f);
  // The shot hits at once: along the line of sight up to the first wall, the first creature on it.
  Vec2 from = owner->position;
  Vec2 end = from + Direction(WholeDegree(owner->angle)) * kSniperRange;
  Vec2 hit = end;
  Vec2 blocked;
  // A wall on the line cuts the shot short at the blocking point. With no wall, it reaches the
  // full 750 pixels.
  if (!level->LineOfSight(from, end, TILE_TRANSPARENT, &blocked)) hit = blocked;
  if (Creature* victim = level->CreatureAlongLine(from, hit, owner, 10)) {
    victim->TakeDamage(15.0f, owner);
  } else {
    level->AddEffect(impactSprite, hit, 1);
  }
  return 1;
}

TargetDesignator::TargetDesignator(Creature* holder) : Weapon(holder) {}

int32_t TargetDesignator::Use() {
  // The designator skips Ready, so it also switches outside a running mission. The toggle turns 1
  // into 0 and any other value into 1.
  if (!owner || Now() < nextUseTick) return 0;
  nextUseTick = Now() + 15;
  on = on ? 0 : 1;
  return 0;
}

Phaser::Phaser(Creature* holder) : Weapon(holder) {
  nextUseTick = Now() + 10;
  fireSound = FetchSound("sound\\lasergun.wav");
}

int32_t Phaser::Use() {
  if (!Ready(*this, nextUseTick)) return 0;
  // The phaser takes no round, so it fires every 10 ticks for as long as fire is held.
  nextUseTick = Now() + 10;
  PlayIfLoaded(fireSound);
  RunningLevel()->AddProjectile(std::make_unique<LaserBeam>(owner));
  Noise(owner, 200.0f);
  return 1;
}
