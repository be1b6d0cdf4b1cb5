// The stages of a mission frame's drawing one at a time, on the largest campaign map, so that a slow
// frame can be taken apart: the tiles under a moving camera, the creatures drawn as they stand, the
// creatures turning (a new whole degree every frame), the effects of a fight, and the marks at the foot
// of the screen. BM_MemcpyScreen, the copy of one screen, is the yardstick beside them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/game_globals.h"
#include "entities/ai_creature.h"
#include "entities/game_object.h"
#include "entities/player.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "weapons/firearms.h"

#include "level_setup.h"

namespace {

constexpr int kPitch = 640;

// Every creature and the player stand in a grid over the view, so every body is drawn whole.
void GatherInView(Level& l) {
  const Vec2 corner(float(l.cameraWhole.x), float(l.cameraWhole.y));
  int k = 0;
  auto place = [&](Creature& c) {
    c.position = corner + Vec2(float(48 + 72 * (k % 8)), float(56 + 96 * (k / 8)));
    ++k;
  };
  for (auto& c : l.creatures) {
    c->state = STATE_IDLE;
    place(*c);
  }
  place(*l.player);
}

void BM_StageTiles(benchmark::State& state) {
  LevelSetup s;
  if (!s.ok) {
    state.SkipWithError("no content pack");
    return;
  }
  Level& l = *game->level;
  std::vector<uint16_t> screen(size_t(kPitch) * 480);
  const TilePos start = l.cameraWhole;
  int i = 0;
  for (auto _ : state) {
    // A camera that walks, so the view starts at every offset inside a tile.
    l.cameraWhole = TilePos(start.x + (i * 7) % 97, start.y + (i * 5) % 89);
    ++i;
    l.DrawTiles(screen.data(), kPitch);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StageTiles);

// Arg 0: the bodies as they stand; arg 1: every body turned a whole degree further each frame.
void BM_StageSprites(benchmark::State& state) {
  LevelSetup s;
  if (!s.ok) {
    state.SkipWithError("no content pack");
    return;
  }
  Level& l = *game->level;
  GatherInView(l);
  const bool turning = state.range(0) != 0;
  std::vector<uint16_t> screen(size_t(kPitch) * 480);
  for (auto _ : state) {
    for (auto& c : l.creatures) {
      if (turning) c->Rotate(1.0f);
      c->Draw(screen.data(), kPitch, 480);
    }
    if (turning) l.player->Rotate(1.0f);
    l.player->Draw(screen.data(), kPitch, 480);
    benchmark::ClobberMemory();
  }
  state.counters["bodies"] = double(l.creatures.size() + 1);
}
BENCHMARK(BM_StageSprites)->ArgName("turning")->Arg(0)->Arg(1);

// Twelve explosions at once, each started again when it has played.
void BM_StageEffects(benchmark::State& state) {
  LevelSetup s;
  if (!s.ok) {
    state.SkipWithError("no content pack");
    return;
  }
  Level& l = *game->level;
  Sprite* explosion = game->gameSprites->Get(std::string("gfx\\anim\\exp4.spr"));
  if (!explosion) {
    state.SkipWithError("no explosion picture");
    return;
  }
  std::vector<std::unique_ptr<Effect>> effects;
  for (int k = 0; k < 12; ++k)
    effects.push_back(std::make_unique<Effect>(
        explosion, l.camera + Vec2(float(60 + 100 * (k % 6)), float(120 + 200 * (k / 6))), 1 + k % 2));
  std::vector<uint16_t> screen(size_t(kPitch) * 480);
  for (auto _ : state) {
    for (auto& e : effects)
      if (e->Run(screen.data(), kPitch, 480) == 0) e->frame = 0;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StageEffects);

// Arg 0: the pistol's counter, the silencer's mark and four messages; arg 1: the designator's gauge
// instead of the counter.
void BM_StageHud(benchmark::State& state) {
  LevelSetup s;
  if (!s.ok) {
    state.SkipWithError("no content pack");
    return;
  }
  Level& l = *game->level;
  Player& p = *l.player;
  for (int slot = 0; slot < 8; ++slot) {
    p.equipment.owned[slot] = 1;
    p.equipment.ammo[slot] = AmmoStock{12, 34};
  }
  p.equipment.accessoryBits |= ACCESSORY_SILENCER;
  if (state.range(0) == 0) {
    p.CreateWeapon(SLOT_PISTOL);
  } else {
    p.CreateWeapon(SLOT_DESIGNATOR);
    if (auto* d = dynamic_cast<TargetDesignator*>(p.weapon.get())) d->on = 1;
    l.airStrike.stillFrames = 70;
  }
  for (LevelMessage& m : l.messages) m.active = 0;
  for (const char* text : {"magazin leer - r zum nachladen", "x: schalldaempfer aufsetzen", "ziel markiert",
                           "screenshot gespeichert"})
    l.AddMessage(text);
  for (LevelMessage& m : l.messages) m.expiry = 0xFFFFFFFFu;  // on the screen for good
  std::vector<uint16_t> screen(size_t(kPitch) * 480);
  for (auto _ : state) {
    l.DrawHud(screen.data(), kPitch);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StageHud)->ArgName("designator")->Arg(0)->Arg(1);

// The creatures' own step (decisions, walking, sight) without any drawing: every creature on its patrol,
// the agent unseen.
void BM_StageCreatureUpdate(benchmark::State& state) {
  LevelSetup s;
  if (!s.ok) {
    state.SkipWithError("no content pack");
    return;
  }
  Level& l = *game->level;
  for (auto _ : state) {
    for (auto& c : l.creatures) c->Update();
    game->gameTicks += 1;
  }
  state.counters["creatures"] = double(l.creatures.size());
}
BENCHMARK(BM_StageCreatureUpdate);

}  // namespace
