/*
 * Runs the player's agent. The constructor copies the campaign record into `equipment`, and every
 * weapon check, reload and save works on that copy. The silencer is kept in two places that
 * SetSilencerFitted keeps in step: the SILENCER_FITTED flag the pistol is built from, and the
 * fitted bit of the equipment. Load reads exactly what Save writes, in the same order: the
 * creature's own data, the campaign words, then the current weapon slot.
 */
#include "entities/player.h"

#include "app/game_globals.h"
#include "app/language.h"
#include "entities/difficulty.h"
#include "gfx/colour.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "sound/sound.h"
#include "weapons/explosives.h"
#include "weapons/firearms.h"
#include "weapons/weapon.h"

Player::Player() {
  SetSprite("gfx\\player9.spr");
  flags |= IS_PLAYER_FLAG;
  equipment = game->campaign;
  // Designator ownership is set anew from the mission goal on each construction, whatever the
  // campaign record held.
  equipment.owned[SLOT_DESIGNATOR] = (game->level && game->level->mission.goal == GOAL_AIR_STRIKE) ? 1 : 0;
  // A silencer fitted in an earlier mission is still on.
  SetSilencerFitted((equipment.accessoryBits & ACCESSORY_SILENCER_FITTED) != 0);
  aimDarkRed = PackColour(game->colours, 180, 0, 0);
  aimRed = PackColour(game->colours, 255, 0, 0);
  if (game->gameSprites) {
    crosshair = game->gameSprites->Get(std::string("gfx\\haircross.spr"));
    crosshair2 = game->gameSprites->Get(std::string("gfx\\haircross2.spr"));
  }
  stepCount = 0;
  if (game->soundCache) stepSound = game->soundCache->Get(std::string("sound\\step.wav"), SOUND_GROUP_PLAYER);
}

void Player::TakeDamage(float amount, Creature* source) {
  // Only enemy hits are scaled; with a damageScale of 0.5, a 20-point hit becomes 10. Hits with no
  // source or from another side pass unchanged.
  if (source && source->Side() == SIDE_ENEMY) amount *= CurrentRules().damageScale;
  Creature::TakeDamage(amount, source);
}

void Player::Turn(float delta) {
  // With the sniper rifle, turning is capped at one unit per call, so a delta of 3.5 turns by 1.
  if (weaponSlot == SLOT_SNIPER_RIFLE) {
    if (delta > 1.0f) delta = 1.0f;
    if (delta < -1.0f) delta = -1.0f;
  }
  Rotate(delta);
}

void Player::SideStep(float distance) {
  if (weaponSlot != SLOT_SNIPER_RIFLE) Strafe(distance);
}

int32_t Player::MoveForward(float distance) {
  // A dead player or one holding the sniper rifle stays put, and the 0 reports no wall hit.
  if (!(flags & ALIVE) || weaponSlot == SLOT_SNIPER_RIFLE) return 0;
  // Steps under 3 count as walking: one advance, no step count, no noise.
  if (distance < 3.0f) return Advance(distance);
  stepCount += 1;
  // Only running steps are counted; every tenth one makes a footstep noise of radius 125 that the
  // level hears, plus the step sound.
  if (stepCount % 10 == 0) {
    if (game->level) game->level->MakeNoise(this, position, 125.0f, NOISE_FOOTSTEPS);
    if (stepSound) stepSound->Play(0);
  }
  // The run is taken in two halves, and a wall met in the first half ends the move without taking
  // the second.
  if (Advance(distance / 2) == 1) return 1;
  return Advance(distance / 2);
}

int32_t Player::CreateWeapon(uint32_t slot) {
  // A charged throw is dropped on any attempt to change weapon, even one that fails below.
  flags &= ~uint32_t(CHARGING_THROW);
  if (!(flags & ALIVE)) return 0;
  // The unsigned slot also rejects -1 and other negative numbers cast in, which Load relies on
  // when the saved slot is unusable.
  if (slot > 7 || equipment.owned[slot] == 0) return 0;
  std::unique_ptr<Weapon> w = CreateWeaponForSlot(int32_t(slot), this);
  if (!w) return 0;
  // A new pistol takes its silenced state from the flag, so switching weapons keeps the silencer
  // as it was.
  if (slot == SLOT_PISTOL) static_cast<Pistol*>(w.get())->silenced = (flags & SILENCER_FITTED) ? 1 : 0;
  SetWeaponAnimation(std::move(w));
  return 1;
}

int32_t Player::TakeFirstOwnedWeapon() {
  // A slot whose weapon cannot be built is skipped, and the next key's slot is tried.
  for (int32_t slot : kSlotOfWeaponKey)
    if (equipment.owned[slot] && CreateWeapon(uint32_t(slot))) return 1;
  return 0;
}

void Player::Reload() {
  if (!(flags & ALIVE) || weaponSlot < 0 || weaponSlot >= kWeaponSlots || !weapon) return;
  AmmoStock& stock = equipment.ammo[weaponSlot];
  if (stock.magazines <= 0) return;
  // The weapon cannot be used for the next 50 ticks. The magazine is set to full size whatever
  // rounds it still held, and one spare magazine is spent.
  weapon->nextUseTick = game->gameTicks + 50;
  stock.rounds = weapon->MagazineSize();
  stock.magazines -= 1;
  if (reloadSound) reloadSound->Play(0);
}

void Player::ThrowRelease() {
  if (weaponSlot != SLOT_GRENADES || !(flags & CHARGING_THROW)) return;
  if (auto* thrower = dynamic_cast<GrenadeThrower*>(weapon.get())) thrower->Throw();
  // Pose and charge are cleared even if the weapon in hand turns out not to be a grenade thrower.
  flags &= ~uint32_t(ATTACK_POSE | CHARGING_THROW);
}

const char* Player::ToggleSilencer() {
  if (weaponSlot != SLOT_PISTOL) return nullptr;
  auto* pistol = dynamic_cast<Pistol*>(weapon.get());
  if (!pistol) return nullptr;
  if (!pistol->silenced) {
    // Fitting needs a bought silencer; taking it off never does.
    if (!(equipment.accessoryBits & ACCESSORY_SILENCER)) return nullptr;
    pistol->silenced = 1;
    SetSilencerFitted(true);
    return Text(TEXT_SILENCER_ON);
  }
  pistol->silenced = 0;
  SetSilencerFitted(false);
  return Text(TEXT_SILENCER_OFF);
}

void Player::SetSilencerFitted(bool fitted) {
  // Only a silencer that was bought can be on.
  fitted = fitted && (equipment.accessoryBits & ACCESSORY_SILENCER);
  if (fitted) {
    flags |= SILENCER_FITTED;
    equipment.accessoryBits |= ACCESSORY_SILENCER_FITTED;
  } else {
    flags &= ~uint32_t(SILENCER_FITTED);
    equipment.accessoryBits &= ~ACCESSORY_SILENCER_FITTED;
  }
}

void Player::Draw(uint16_t* pixels, int pitch, int height) {
  Level* level = game->level.get();
  // The aim marks belong to the weapon in hand; with none (the body still shows the first slot's pose)
  // there is nothing to aim.
  if ((flags & ALIVE) && level && weapon) {
    // The facing is rounded to a whole degree before the direction is taken, so the marks move in
    // steps of one degree.
    const int a = WholeDegree(angle);
    const Vec2 dir = Direction(a);
    auto screenX = [&](const Vec2& p) { return RoundToInt(p.x - level->camera.x); };
    auto screenY = [&](const Vec2& p) { return RoundToInt(p.y - level->camera.y); };
    auto drawMark = [&](Sprite* mark, const Vec2& p) {
      if (!mark) return;
      mark->Draw(pixels, screenX(p) - mark->height / 2, screenY(p) - mark->width / 2, pitch, height, -1);
    };
    auto* designator = dynamic_cast<TargetDesignator*>(weapon.get());
    // A laser line or dot is shown for the sniper rifle, a designator that is switched on, and a
    // rocket launcher with a round loaded.
    bool laser = weaponSlot == SLOT_SNIPER_RIFLE ||
                 (weaponSlot == SLOT_DESIGNATOR && designator && designator->on) ||
                 (weaponSlot == SLOT_ROCKET_LAUNCHER && equipment.ammo[SLOT_ROCKET_LAUNCHER].rounds != 0);
    if (laser) {
      // The laser reaches 750 units, or stops where LineOfSight through see-through tiles reports
      // the first block; aimPoint keeps that end for later use.
      Vec2 far = position + dir * 750.0f;
      aimPoint = far;
      Vec2 blocked;
      if (!level->LineOfSight(position, far, TILE_TRANSPARENT, &blocked)) aimPoint = blocked;
      if (weaponSlot == SLOT_ROCKET_LAUNCHER) {
        Vec2 m = aimPoint;
        // The rocket dot, three by three pixels, sits on a creature met along the line other than
        // the player, or on the laser's end when none is met.
        if (Creature* c = level->CreatureAlongLine(position, aimPoint, this, 10)) m = c->position;
        int32_t mx = screenX(m), my = screenY(m);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) PutPixel(pixels, mx + dx, my + dy, aimRed, pitch);
      } else {
        level->DrawMapLine(pixels, position, aimPoint, aimDarkRed, pitch);
      }
    } else if (weaponSlot == SLOT_PISTOL) {
      // Pistol and machine gun show their crosshair 100 units ahead in the facing.
      drawMark(crosshair2, position + dir * 100.0f);
    } else if (weaponSlot == SLOT_MACHINE_GUN) {
      drawMark(crosshair, position + dir * 100.0f);
    } else if (weaponSlot == SLOT_GRENADES && (flags & CHARGING_THROW)) {
      // While a grenade is charged, the mark shows where it would land: the thrower's angle and
      // distance, not the player's facing.
      if (auto* thrower = dynamic_cast<GrenadeThrower*>(weapon.get()))
        drawMark(crosshair, position + Direction(WholeDegree(thrower->throwAngle)) * thrower->throwDistance);
    }
  }
  // The body is drawn last, over the marks, and also when the player is dead or has no weapon.
  DrawBody(pixels, pitch, height);
}

bool Player::Load(ByteReader& in) {
  // The read order here must stay the same as the write order in Save.
  if (!Creature::Load(in)) return false;
  uint32_t words[CampaignRecord::kWords];
  int32_t slot = -1;
  for (uint32_t& w : words)
    if (!in.U32(w)) return false;
  if (!in.I32(slot)) return false;
  equipment.FromWords(words);
  // The flag is what the mission went by; saves from before the campaign kept the silencer carry only
  // the flag.
  SetSilencerFitted((flags & SILENCER_FITTED) != 0);
  // The saved weapon; a save that names one its equipment does not hold gets the first one it owns.
  if (!CreateWeapon(uint32_t(slot))) TakeFirstOwnedWeapon();
  return true;
}

void Player::Save(ByteWriter& out) const {
  Creature::Save(out);
  uint32_t words[CampaignRecord::kWords];
  equipment.ToWords(words);
  for (uint32_t w : words) out.U32(w);
  // Written after the campaign words, as Load expects it; -1 when no weapon is in hand.
  out.I32(weaponSlot);
}
