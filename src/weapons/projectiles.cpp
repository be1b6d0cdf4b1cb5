#include "weapons/projectiles.h"

#include "entities/creature.h"
#include "gfx/colour.h"
#include "math/random.h"
#include "weapons/weapon_util.h"

using weapons::GameSprite;
using weapons::RunningLevel;

namespace {

constexpr float kBulletSpeed = 10.0f;
constexpr float kBeamSpeed = 10.0f;

// The flight step of a shot along the shooter's facing, turned by up to `spread` degrees either way.
Vec2 ShotVelocity(const Creature& shooter, float spread) {
  float angle = shooter.angle + float(RandomRange(-spread, spread));
  while (angle < 0.0f) angle += 360.0f;
  return Direction(WholeDegree(angle)) * kBulletSpeed;
}

TilePos CameraWhole() {
  Level* level = RunningLevel();
  return level ? level->cameraWhole : TilePos(0, 0);
}

// Bullets stop at the first tile that shots cannot pass; outside the map there is none they can.
bool PassesShots(const Vec2& p) {
  return (RunningLevel()->TileFlagsAt(TileOf(p)) & TILE_TRANSPARENT) != 0;
}

}  // namespace

void DrawBulletSquare(const Vec2& position, uint16_t colour, uint16_t* pixels, int pitch, int height) {
  TilePos camera = CameraWhole();
  int32_t x = RoundToInt(position.x) - camera.x;
  int32_t y = RoundToInt(position.y) - camera.y;
  for (int32_t py = y - 1; py <= y; ++py) {
    for (int32_t px = x - 1; px <= x; ++px) {
      if (px < 0 || px >= pitch || py < 0 || py >= height) return;
      pixels[size_t(py) * size_t(pitch) + size_t(px)] = colour;
    }
  }
}

PistolBullet::PistolBullet() : colour(PackColour(game->colours, 0, 0, 0)) {}

PistolBullet::PistolBullet(Creature* shooter) : PistolBullet() {
  owner = shooter;
  position = shooter->position;
  velocity = ShotVelocity(*shooter, 2.0f);
}

int32_t PistolBullet::Update() {
  if (!RunningLevel()) return 0;
  position += velocity;
  if (!PassesShots(position)) return 0;
  return HitTest(10.0f) ? 0 : 1;
}

void PistolBullet::Draw(uint16_t* pixels, int pitch, int height) {
  DrawBulletSquare(position, colour, pixels, pitch, height);
}

MachineGunBullet::MachineGunBullet() : colour(PackColour(game->colours, 0, 0, 0)) {}

MachineGunBullet::MachineGunBullet(Creature* shooter) : MachineGunBullet() {
  owner = shooter;
  position = shooter->position;
  velocity = ShotVelocity(*shooter, 5.0f);
}

int32_t MachineGunBullet::Update() {
  Level* level = RunningLevel();
  if (!level) return 0;
  position += velocity;
  if (!PassesShots(position)) {
    // Machine-gun fire chips the wall it hits.
    level->AddEffect(GameSprite("gfx\\splat.spr"), position, 1);
    return 0;
  }
  return HitTest(7.0f) ? 0 : 1;
}

void MachineGunBullet::Draw(uint16_t* pixels, int pitch, int height) {
  DrawBulletSquare(position, colour, pixels, pitch, height);
}

LaserBeam::LaserBeam(Creature* shooter) : colour(PackColour(game->colours, 255, 0, 0)) {
  owner = shooter;
  position = shooter->position;
  tailPoint = shooter->position;
  velocity = Direction(WholeDegree(shooter->angle)) * kBeamSpeed;
  position += velocity;
}

int32_t LaserBeam::Update() {
  Level* level = RunningLevel();
  if (!level) return 0;
  const float width = float(level->columns) * float(kTileSize);
  const float height = float(level->rows) * float(kTileSize);
  for (int step = 0; step < 2; ++step) {
    position += velocity;
    // Walls do not stop the beam; only the edge of the map or a creature does.
    if (position.x < 0.0f || position.y < 0.0f || position.x >= width || position.y >= height) return 0;
    if (headDelay > 0)
      --headDelay;
    else
      tailPoint += velocity;
    if (HitTest(20.0f)) return 0;
  }
  return 1;
}

void LaserBeam::Draw(uint16_t* pixels, int pitch, int height) {
  // The line primitive clips to the whole screen; a smaller target would be written past its end.
  if (pitch < kScreenWidth || height < kScreenHeight) return;
  TilePos camera = CameraWhole();
  DrawLine(pixels, RoundToInt(position.x) - camera.x, RoundToInt(position.y) - camera.y,
           RoundToInt(tailPoint.x) - camera.x, RoundToInt(tailPoint.y) - camera.y, colour, pitch);
}
