/*
 * Plays one-shot sprite effects against the level's camera, and gives projectiles a shared save
 * record and hit test. A projectile's owner is saved as an id and turned back into a pointer
 * through the running level on load.
 */
#include "entities/game_object.h"

#include <cmath>

#include "app/game_globals.h"
#include "entities/creature.h"
#include "gfx/sprite.h"
#include "level/level.h"

// The top-left corner is the centre minus half the sprite's size; without a sprite it is the
// centre itself.
Effect::Effect(Sprite* picture, const Vec2& centre, int32_t delay)
    : delayLeft(delay),
      frameDelay(delay),
      corner(centre.x - float(picture ? picture->width / 2 : 0),
             centre.y - float(picture ? picture->height / 2 : 0)),
      sprite(picture) {}

int32_t Effect::Run(uint16_t* pixels, int pitch, int height) {
  if (!sprite) return 0;
  Vec2 camera = game->level ? game->level->camera : Vec2();
  sprite->Draw(pixels, RoundToInt(corner.x - camera.x), RoundToInt(corner.y - camera.y), pitch, height,
               frame);
  // The frame advances on the call that finds delayLeft at 1. With delay 2 and three frames, each
  // frame is drawn twice and the sixth call returns 0.
  int32_t before = delayLeft;
  delayLeft -= 1;
  if (before != 1) return 1;
  delayLeft = frameDelay;
  frame += 1;
  return frame < sprite->frameCount ? 1 : 0;
}

bool GameObject::Load(ByteReader& in) {
  int32_t ownerId = -1;
  float px, py, vx, vy;
  if (!in.F32(px) || !in.F32(py) || !in.F32(vx) || !in.F32(vy) || !in.I32(ownerId)) return false;
  // A record with impossible numbers is refused rather than let loose in the world.
  if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(vx) || !std::isfinite(vy)) return false;
  position = Vec2(px, py);
  velocity = Vec2(vx, vy);
  // Without a running level the owner stays null.
  owner = game->level ? game->level->CreatureById(ownerId) : nullptr;
  return true;
}

void GameObject::Save(ByteWriter& out) const {
  out.F32(position.x);
  out.F32(position.y);
  out.F32(velocity.x);
  out.F32(velocity.y);
  out.I32(owner ? owner->id : -1);
}

int32_t GameObject::HitTest(float damage) {
  if (!game->level) return 0;
  Creature* c = game->level->CreatureAt(position);
  // An object never hurts the creature that fired it.
  if (!c || c == owner) return 0;
  c->TakeDamage(damage, owner);
  return 1;
}
