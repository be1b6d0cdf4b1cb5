#include "weapons/explosives.h"

#include <cmath>

#include "entities/creature.h"
#include "gfx/sprite.h"
#include "util/field_io.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_util.h"

using weapons::GameSprite;
using weapons::Now;
using weapons::PlayIfLoaded;
using weapons::RunningLevel;

namespace {

constexpr float kRocketSpeed = 10.0f;
constexpr float kGrenadeSpeed = 5.0f;
constexpr float kThrowStart = 32.0f;
constexpr float kThrowGrowth = 4.0f;
constexpr float kThrowLimit = 250.0f;
constexpr uint32_t kThrowPause = 30;
constexpr float kLandingSlack = 3.0f;

// Whole degree of a flight angle that may be below zero.
int FlightDegree(float angle) {
  while (angle < 0.0f) angle += 360.0f;
  return WholeDegree(angle);
}

// The rocket picture turned to `angle`; null when the picture is missing.
std::unique_ptr<Sprite> TurnedRocket(float angle) {
  Sprite* source = GameSprite("gfx\\rocket.spr");
  if (!source) return nullptr;
  return Sprite::Rotated(*source, angle);
}

}  // namespace

RocketLauncher::RocketLauncher(Creature* holder) : Weapon(holder) {
  nextUseTick = Now() + 30;
  stock = owner ? owner->AmmoFor(SLOT_ROCKET_LAUNCHER) : nullptr;
  fireSound = FetchSound("sound\\rlauncher.wav");
  emptySound = FetchSound("sound\\empty_click3.wav");
}

int32_t RocketLauncher::Use() {
  Level* level = RunningLevel();
  if (!owner || Now() < nextUseTick || !level) return 0;
  nextUseTick = Now() + 60;
  if (!TakeRound(stock, emptySound)) return 0;
  level->AddProjectile(std::make_unique<Rocket>(owner));
  PlayIfLoaded(fireSound);
  level->MakeNoise(owner, owner->position, 64.0f, NOISE_SHOT);
  return 1;
}

GrenadeThrower::GrenadeThrower(Creature* holder) : Weapon(holder) {
  nextUseTick = Now() + 10;
  stock = owner ? owner->AmmoFor(SLOT_GRENADES) : nullptr;
}

int32_t GrenadeThrower::Use() {
  // No grenades: no charging and no click either.
  if (!owner || Now() < nextUseTick || !stock || stock->rounds <= 0) return 0;
  if (!(owner->flags & CHARGING_THROW)) {
    owner->flags |= CHARGING_THROW;
    owner->animStep = 0;
    throwDistance = kThrowStart;
    throwAngle = owner->angle;
  } else {
    throwDistance += kThrowGrowth;
    throwAngle = owner->angle;  // the thrower may turn while charging
    if (throwDistance > kThrowLimit) {
      // Held too long: the throw is called off and the grenade kept.
      owner->flags &= ~uint32_t(CHARGING_THROW | ATTACK_POSE);
      nextUseTick = Now() + kThrowPause;
      return 0;
    }
  }
  nextUseTick = Now() + 1;
  return 1;
}

void GrenadeThrower::Throw() {
  Level* level = RunningLevel();
  // Grenades are counted even under the unlimited-ammunition cheat.
  if (!owner || !level || !stock || stock->rounds <= 0) return;
  stock->rounds -= 1;
  level->AddProjectile(std::make_unique<Grenade>(owner, throwAngle, throwDistance));
  nextUseTick = Now() + kThrowPause;
}

Rocket::Rocket() {
  smokeSprite = GameSprite("gfx\\smoke1.spr");
  image = TurnedRocket(0.0f);
}

Rocket::Rocket(Creature* shooter) {
  owner = shooter;
  position = shooter->position;
  velocity = Direction(FlightDegree(shooter->angle)) * kRocketSpeed;
  smokeSprite = GameSprite("gfx\\smoke1.spr");
  image = TurnedRocket(shooter->angle);
}

namespace {

// The rocket's and the grenade's parts of their records, in file order, read and written straight from
// and into the object.
template <class Io, class R>
void RocketFields(Io& io, R& rocket) {
  io.I32(rocket.flightSteps);
}

template <class Io, class G>
void GrenadeFields(Io& io, G& grenade) {
  io.I32(grenade.animationFrame);
  io.F32(grenade.targetPoint.x);
  io.F32(grenade.targetPoint.y);
}

}  // namespace

bool Rocket::Load(ByteReader& in) {
  if (!GameObject::Load(in)) return false;
  FieldReader io(in);
  RocketFields(io, *this);
  if (!in.Ok()) return false;
  // The record holds no angle: the picture is turned to the direction of flight.
  double angle = AngleTo(0.0f, 0.0f, velocity.x, velocity.y);
  if (!(angle >= 0.0 && angle < 360.0)) angle = 0.0;  // standing still, or nonsense from the file
  image = TurnedRocket(float(angle));
  return true;
}

void Rocket::Save(ByteWriter& out) const {
  GameObject::Save(out);
  FieldWriter io(out);
  RocketFields(io, *this);
}

int32_t Rocket::Update() {
  Level* level = RunningLevel();
  if (!level) return 0;
  // The smoke puff stays one step behind where the rocket was.
  level->AddEffect(smokeSprite, position - velocity, 3);
  flightSteps += 1;
  position += velocity;
  if (level->TileFlagsAt(TileOf(position)) & TILE_TRANSPARENT) {
    Creature* struck = level->CreatureAt(position);
    if (!struck || struck == owner) return 1;
  }
  level->Explosion(GameSprite("gfx\\anim\\exp4.spr"), position, 200.0f);
  return 0;
}

void Rocket::Draw(uint16_t* pixels, int pitch, int height) {
  Level* level = RunningLevel();
  if (!image || !level) return;
  int32_t x = RoundToInt(position.x) - image->width / 2 - level->cameraWhole.x;
  int32_t y = RoundToInt(position.y) - image->height / 2 - level->cameraWhole.y;
  image->DrawShadow(pixels, x + 5, y + 5, pitch, height, 0, 0, game->colours,
                    (game->options & OPTION_SHADOWS) != 0);
  image->Draw(pixels, x, y, pitch, height, 0);
}

Grenade::Grenade() {
  gasSprite = GameSprite("gfx\\anim\\gas.spr");
  grenadeSprite = GameSprite("gfx\\grenade2.spr");
}

Grenade::Grenade(Creature* thrower, float angle, float distance) : Grenade() {
  owner = thrower;
  position = thrower->position;
  Vec2 direction = Direction(FlightDegree(angle));
  velocity = direction * kGrenadeSpeed;
  targetPoint = position + direction * distance;
}

bool Grenade::Load(ByteReader& in) {
  if (!GameObject::Load(in)) return false;
  FieldReader io(in);
  GrenadeFields(io, *this);
  if (!in.Ok()) return false;
  return std::isfinite(targetPoint.x) && std::isfinite(targetPoint.y);
}

void Grenade::Save(ByteWriter& out) const {
  GameObject::Save(out);
  FieldWriter io(out);
  GrenadeFields(io, *this);
}

int32_t Grenade::Update() {
  Level* level = RunningLevel();
  if (!level) return 0;
  position += velocity;
  // It lands near the target, or earlier on the first solid tile (the map's edge counts as one).
  if (Distance(position, targetPoint) <= kLandingSlack ||
      (level->TileFlagsAt(TileOf(position)) & TILE_SOLID)) {
    level->GasCloud(gasSprite, position);
    return 0;
  }
  return 1;
}

void Grenade::Draw(uint16_t* pixels, int pitch, int height) {
  Level* level = RunningLevel();
  if (!grenadeSprite || !level) return;
  int32_t x = RoundToInt(position.x - level->camera.x - float(grenadeSprite->width) * 0.5f);
  int32_t y = RoundToInt(position.y - level->camera.y - float(grenadeSprite->height) * 0.5f);
  grenadeSprite->Draw(pixels, x, y, pitch, height, animationFrame);
  animationFrame += 1;
  if (animationFrame < 0 || animationFrame >= grenadeSprite->frameCount) animationFrame = 0;
}

std::unique_ptr<GameObject> CreateProjectile(int32_t typeTag) {
  switch (typeTag) {
    case TYPE_PISTOL_BULLET:
      return std::make_unique<PistolBullet>();
    case TYPE_MACHINE_GUN_BULLET:
      return std::make_unique<MachineGunBullet>();
    case TYPE_ROCKET:
      return std::make_unique<Rocket>();
    case TYPE_GRENADE:
      return std::make_unique<Grenade>();
    default:
      return nullptr;
  }
}
