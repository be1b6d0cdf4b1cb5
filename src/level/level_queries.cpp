// The questions creatures, weapons and projectiles ask about the world.
#include <cstdlib>
#include <cstring>

#include "app/game_globals.h"
#include "entities/ai_creature.h"
#include "entities/player.h"
#include "gfx/colour.h"
#include "gfx/sprite.h"
#include "level/level.h"
#include "math/line_walk.h"
#include "math/world_rules.h"
#include "sound/sound.h"

uint32_t Level::TileFlagsAt(const TilePos& tile) const {
  // A cell off the grid reads as solid, so sight lines and the tile checks of movement stop at the
  // map's edge.
  if (tile.x < 0 || tile.x >= columns || tile.y < 0 || tile.y >= rows) return TILE_SOLID;
  uint8_t type = grid[size_t(tile.y) * columns + tile.x];
  // A grid byte beyond the tile set is a tile without a type: no flags at all.
  if (!tileSet || type >= tileSet->types.size()) return 0;
  return tileSet->types[type].flags;
}

uint32_t Level::TileFlagsAtPoint(const Vec2& point) const {
  TilePos t = TileOf(point);
  // Unlike TileFlagsAt, a point off the grid reports no flags instead of solid.
  if (t.x < 0 || t.x >= columns || t.y < 0 || t.y >= rows) return 0;
  return TileFlagsAt(t);
}

Creature* Level::CreatureAt(const Vec2& point) {
  // The player is tested first, so a point inside both the player and a creature returns the
  // player.
  if (player && player->Contains(point)) return player.get();
  for (auto& c : creatures)
    if (c->Contains(point)) return c.get();
  return nullptr;
}

// The mask chooses which tile flags block the line. blockedAt is written only when the line is
// blocked, and it is then left at the pixel where it stopped.
int32_t Level::LineOfSight(const Vec2& from, const Vec2& to, uint32_t mask, Vec2* blockedAt) const {
  world::PixelPoint hit;
  const bool clear = world::SightLine(
      from.x, from.y, to.x, to.y, mask,
      [this](int32_t col, int32_t row) { return TileFlagsAt(TilePos(col, row)); }, &hit);
  if (!clear && blockedAt) *blockedAt = Vec2(float(hit.x), float(hit.y));
  return clear ? 1 : 0;
}

Creature* Level::CreatureAlongLine(const Vec2& from, const Vec2& to, Creature* ignore, int32_t step) {
  if (step < 1) step = 1;
  Creature* found = nullptr;
  WalkLine(RoundToInt(from.x), RoundToInt(from.y), RoundToInt(to.x), RoundToInt(to.y),
           [&](int64_t i, int64_t x, int64_t y) {
             // Only every step-th pixel is tested, and step was clamped to 1 or more so this
             // modulo never divides by zero: a step of 4 tests pixels 0, 4, 8 and so on. Pixel 0
             // is the start, which is why the caller's own creature is usually passed as ignore.
             if (i % step != 0) return true;
             Creature* c = CreatureAt(Vec2(float(x), float(y)));
             if (c && c != ignore) {
               found = c;
               return false;
             }
             return true;
           });
  return found;
}

void Level::MakeNoise(Creature* source, const Vec2& position, float radius, int32_t type) {
  NoiseEvent e;
  e.source = source;
  e.side = source ? source->Side() : 0;
  e.position = position;
  e.radius = radius;
  e.type = type;
  e.time = game->gameTicks;
  // The player is not in creatures, so it never hears. Strength is what is left of the radius: a
  // radius of 500 heard at a distance of 120 gives 380, and a listener standing exactly on the
  // radius still hears it with 0.
  for (size_t i = 0; i < creatures.size(); ++i) {
    AiCreature* c = creatures[i].get();
    if (c == source) continue;
    e.strength = radius - Distance(position, c->position);
    if (e.strength >= 0.0f) c->Hear(e);
  }
}

void Level::Explosion(Sprite* sprite, const Vec2& position, float power) {
  AddEffect(sprite, position, 1);
  MakeNoise(nullptr, position, 500.0f, NOISE_EXPLOSION);
  // Damage falls off in a straight line from the centre. A sprite 64 pixels wide gives r = 48, so
  // a creature 12 pixels away takes 36/48, or 0.75, of power. Without a sprite nobody is hurt, but
  // the noise and the sound still happen.
  float r = sprite ? 0.75f * float(sprite->width) : 0.0f;
  if (r > 0.0f) {
    for (size_t i = 0; i < creatures.size(); ++i) {
      float d = Distance(position, creatures[i]->position);
      if (d < r) creatures[i]->TakeDamage((r - d) / r * power, nullptr);
    }
    if (player) {
      float d = Distance(position, player->position);
      if (d < r) player->TakeDamage((r - d) / r * power, nullptr);
    }
  }
  if (explosionSound) explosionSound->Play(0);
}

void Level::GasCloud(Sprite* sprite, const Vec2& position) {
  AddEffect(sprite, position, 2);
  // Only AI creatures are stunned, never the player. Without a sprite r is 0, so nobody is
  // stunned.
  float r = sprite ? 0.75f * float(sprite->width) : 0.0f;
  for (size_t i = 0; i < creatures.size(); ++i)
    if (Distance(position, creatures[i]->position) < r) creatures[i]->Stun();
  if (gasSound) gasSound->Play(0);
}

void Level::AddEffect(Sprite* sprite, const Vec2& position, int32_t frameDelay) {
  if (!sprite) return;
  effects.push_back(std::make_unique<Effect>(sprite, position, frameDelay));
}

void Level::AddCreature(std::unique_ptr<AiCreature> creature, const Vec2& position, float facing,
                        const char* waypointName) {
  if (!creature) return;
  creature->position = position;
  creature->angle = 0.0f;
  creature->Rotate(facing);  // any facing from a file ends up in [0, 360)
  // The name is capped at 16 characters and a terminator follows, so up to 17 bytes are written. A
  // null name becomes an empty one.
  size_t n = waypointName ? strnlen(waypointName, 16) : 0;
  std::memcpy(creature->startWaypointName, waypointName ? waypointName : "", n);
  creature->startWaypointName[n] = 0;
  creatures.push_back(std::move(creature));
}

int32_t Level::PointInZone(const Vec2& point) const {
  TilePos t = TileOf(point);
  // Both ends of each range count as inside the zone, in tile units.
  return t.x >= mission.zoneLeft && t.x <= mission.zoneRight && t.y >= mission.zoneTop &&
         t.y <= mission.zoneBottom;
}

Creature* Level::CreatureById(int32_t id) {
  // -1 stands for no creature, so the search is skipped.
  if (id == -1) return nullptr;
  if (player && player->id == id) return player.get();
  for (auto& c : creatures)
    if (c->id == id) return c.get();
  return nullptr;
}

void Level::DrawMapLine(uint16_t* pixels, const Vec2& a, const Vec2& b, uint16_t colour, int pitch) const {
  // World pixels become screen pixels by subtracting the camera's whole-pixel position.
  DrawLine(pixels, RoundToInt(a.x) - cameraWhole.x, RoundToInt(a.y) - cameraWhole.y,
           RoundToInt(b.x) - cameraWhole.x, RoundToInt(b.y) - cameraWhole.y, colour, pitch);
}
