#include "entities/creature.h"

#include <cmath>

#include "app/app.h"
#include "gfx/sprite_cache.h"
#include "gfx/turned_frames.h"
#include "level/level.h"
#include "sound/sound.h"
#include "weapons/weapon.h"

namespace {

Sound* CreatureSound(const char* name) {
  return game->soundCache ? game->soundCache->Get(std::string(name), SOUND_GROUP_CREATURES) : nullptr;
}

bool Finite(float v) {
  return std::isfinite(v);
}

}  // namespace

Creature::Creature() {
  hurtSound = CreatureSound("sound\\hurt.wav");
  dieSound = CreatureSound("sound\\die.wav");
  reloadSound = CreatureSound("sound\\reload2.wav");
}

Creature::~Creature() = default;

void Creature::TakeDamage(float amount, Creature* /*source*/) {
  if (!(flags & ALIVE)) return;
  if ((game->cheatFlags & CHEAT_INVULNERABLE) && IsPlayer()) return;
  if (game->level && game->level->result != RESULT_RUNNING) return;  // nothing is hurt once decided
  if (!(amount > 0.0f)) return;
  health -= amount;
  if (health <= 0.0f) {
    flags &= ~uint32_t(ALIVE);
    if (dieSound) dieSound->Play(0);
    RebuildAnimImage();  // the corpse
  } else if (hurtSound) {
    hurtSound->Play(0);
  }
}

void Creature::Rotate(float delta) {
  if (!(flags & ALIVE)) return;
  angle = NormalizeAngle(angle + delta);
}

int32_t Creature::Advance(float distance) {
  if (!(flags & ALIVE)) return 0;
  Vec2 before = position;
  position = StepAlong(position, angle, distance);
  if (IsBlocked()) {
    PushOut(before);
    return 1;
  }
  return 0;
}

void Creature::Strafe(float distance) {
  if (!(flags & ALIVE)) return;
  Vec2 before = position;
  position = StepAlong(position, angle + 90.0f, distance);
  if (IsBlocked()) PushOut(before);
}

int32_t Creature::BlockedSides() const {
  if (!game->level) return 0;
  const Level& level = *game->level;
  const float x = position.x, y = position.y;
  int32_t mask = 0;
  if (!(level.TileFlagsAt(TileOf(Vec2(x + 8, y))) & TILE_WALKABLE)) mask |= BLOCKED_RIGHT;
  if (!(level.TileFlagsAt(TileOf(Vec2(x - 8, y))) & TILE_WALKABLE)) mask |= BLOCKED_LEFT;
  if (!(level.TileFlagsAt(TileOf(Vec2(x, y - 8))) & TILE_WALKABLE)) mask |= BLOCKED_UP;
  if (!(level.TileFlagsAt(TileOf(Vec2(x, y + 8))) & TILE_WALKABLE)) mask |= BLOCKED_DOWN;
  return mask;
}

int32_t Creature::IsBlocked() const {
  return BlockedSides() != 0;
}

void Creature::PushOut(const Vec2& before) {
  int32_t m = BlockedSides();
  float dy = (m & BLOCKED_UP) ? 1.0f : (m & BLOCKED_DOWN) ? -1.0f : 0.0f;
  float dx = (m & BLOCKED_LEFT) ? 1.0f : (m & BLOCKED_RIGHT) ? -1.0f : 0.0f;
  for (int step = 0; step < kMaxPushOutSteps; ++step) {
    position += Vec2(dx, dy);
    if (!IsBlocked()) return;
  }
  // Stuck inside walls (a creature placed on a wall, or squeezed on both sides): the step is undone
  // instead of pushing on through the wall or for ever.
  position = before;
}

int32_t Creature::Contains(const Vec2& p) const {
  return (flags & ALIVE) && position.x - 8 <= p.x && p.x <= position.x + 8 && position.y - 8 <= p.y &&
         p.y <= position.y + 8;
}

void Creature::FireWeapon() {
  if (!(flags & ALIVE) || !weapon) return;
  if (weapon->Use() != 0 && anim.count > 1) {
    flags |= ATTACK_POSE;
    if (!(flags & CHARGING_THROW)) animStep = 0;
  }
}

void Creature::SetSprite(const char* name) {
  sprite = game->gameSprites ? game->gameSprites->Get(std::string(name)) : nullptr;
  spriteName = name;
  // A body sprite that cannot be loaded is as unusable as one without animation data. The box names the
  // file, and the game ends with a code that says it failed.
  if (!sprite || sprite->rangeCount == 0)
    app::FatalError(("ERROR: Creature sprite does not support animation data!\n" + spriteName).c_str(),
                    "Animation Data", 1);
  weaponSlot = int32_t(sprite->ranges[0].id);
  RebuildAnimImage();
}

void Creature::SetWeaponAnimation(std::unique_ptr<Weapon> newWeapon) {
  weapon = std::move(newWeapon);
  weaponSlot = weapon ? weapon->WeaponSlot() : -1;
  std::optional<FrameRange> range = sprite ? sprite->FindRange(uint32_t(weaponSlot)) : std::nullopt;
  if (!range)
    app::FatalError(("ERROR: sprite does not have correct animation for this weapon!\n" + spriteName).c_str(),
                    "Animation System", 1);
  anim = *range;
  RebuildAnimImage();
}

void Creature::RebuildAnimImage() {
  if (!sprite) {
    animImage = std::make_unique<Sprite>();
  } else if (flags & ALIVE) {
    animImage = Sprite::RangeCopy(*sprite, uint32_t(weaponSlot));
  } else {
    animImage = Sprite::FirstFrameCopy(*sprite);
  }
  turnedImage.reset();
}

void Creature::DrawBody(uint16_t* pixels, int pitch, int height) {
  if ((flags & ALIVE) && (flags & ATTACK_POSE)) {
    drawFrame = animStep + 1;
    if (flags & CHARGING_THROW) {
      if (animStep + 2 < int32_t(anim.count)) animStep = drawFrame;
    } else {
      animStep = drawFrame;
      if (animStep + 1 >= int32_t(anim.count)) flags &= ~uint32_t(ATTACK_POSE);
    }
  } else {
    drawFrame = 0;
  }
  if (!animImage) return;
  // Only the frame shown is turned (a negative frame stands for the picture's current one), and only
  // when the frame or the whole degree of the facing changed; the game's cache has it ready when the
  // creature faced that way before.
  const int32_t frame = drawFrame < 0 ? animImage->currentFrame : drawFrame;
  const int32_t degrees = Sprite::TurnDegrees(angle);
  if (!turnedImage || frame != turnedFrame || degrees != turnedDegrees) {
    turnedImage = TurnedFrames::Shared().Get(*animImage, frame, angle);
    turnedFrame = frame;
    turnedDegrees = degrees;
  }
  if (!turnedImage) return;  // a frame the picture does not have: nothing to draw
  const Sprite& turned = *turnedImage;
  TilePos cam = game->level ? game->level->cameraWhole : TilePos();
  int32_t sx = RoundToInt(position.x) - cam.x;
  int32_t sy = RoundToInt(position.y) - cam.y;
  const bool shadows = (game->options & OPTION_SHADOWS) != 0;
  if (flags & ALIVE)
    turned.DrawShadow(pixels, sx - 11, sy - 11, pitch, height, 0, 0, game->colours, shadows);
  else
    turned.DrawShadow(pixels, sx - 14, sy - 14, pitch, height, 0, 0, game->colours, shadows);
  turned.Draw(pixels, sx - 16, sy - 16, pitch, height, 0);
}

void Creature::PrepareBody() const {
  if (animImage) TurnedFrames::Shared().Get(*animImage, 0, angle);
}

bool Creature::Load(ByteReader& in) {
  uint32_t f = 0, nextUse = 0;
  float px, py, a, h;
  int32_t savedId, frame, step;
  if (!in.U32(f) || !in.F32(px) || !in.F32(py) || !in.I32(savedId) || !in.F32(a) || !in.F32(h) ||
      !in.I32(frame) || !in.I32(step) || !in.U32(nextUse))
    return false;
  if (!Finite(px) || !Finite(py) || !Finite(a) || !Finite(h)) return false;
  flags = f;
  position = Vec2(px, py);
  id = savedId;
  angle = NormalizeAngle(a);  // keep the facing in [0, 360) whatever the file says
  health = h;
  drawFrame = frame;
  animStep = step;
  if (weapon) weapon->nextUseTick = nextUse;
  RebuildAnimImage();
  return true;
}

void Creature::Save(ByteWriter& out) const {
  out.U32(flags);
  out.F32(position.x);
  out.F32(position.y);
  out.I32(id);
  out.F32(angle);
  out.F32(health);
  out.I32(drawFrame);
  out.I32(animStep);
  out.U32(weapon ? weapon->nextUseTick : 0);
}
