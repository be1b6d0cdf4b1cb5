// What a frame of a mission costs, next to its yardsticks in the same run: the whole Level frame on the
// largest campaign map against copying one screen of pixels, a keyed sprite draw against SDL's fastest
// keyed blit, and the turned copy a turning creature pays for.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/game_globals.h"
#include "entities/ai_creature.h"
#include "entities/player.h"
#include "gfx/sprite.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "math/geometry.h"
#include "platform/files.h"
#include "platform/headless/headless.h"

#include "level_setup.h"

namespace {

void BM_MemcpyScreen(benchmark::State& state) {
  std::vector<uint16_t> from(640 * 480, 0x1234), to(640 * 480);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), 640 * 480 * 2);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyScreen);

void BM_LevelFrameTurning(benchmark::State& state) {
  LevelSetup s;
  if (!s.ok) {
    state.SkipWithError("no content pack");
    return;
  }
  Level& l = *game->level;
  for (auto& c : l.creatures) c->state = STATE_IDLE;
  for (auto _ : state) {
    for (auto& c : l.creatures) c->Rotate(1.0f);  // every body is turned anew each frame
    l.Frame(&s.display);
  }
  state.counters["creatures"] = double(l.creatures.size());
}
BENCHMARK(BM_LevelFrameTurning);

void BM_LevelFrameSearching(benchmark::State& state) {
  LevelSetup s;
  if (!s.ok) {
    state.SkipWithError("no content pack");
    return;
  }
  Level& l = *game->level;
  game->cheatFlags = CHEAT_INVULNERABLE;
  // Every creature hears the player's shot and searches for it, and searches again whenever it gave up.
  for (auto _ : state) {
    for (auto& c : l.creatures)
      if (c->Alive() && c->state != STATE_SEARCH && c->state != STATE_ATTACK) c->SearchAt(l.player->position);
    l.Frame(&s.display);
  }
  state.counters["creatures"] = double(l.creatures.size());
}
BENCHMARK(BM_LevelFrameSearching);

// A 32 x 32 figure: a disc of about two thirds of the pixels, the corners transparent.
std::vector<uint16_t> Figure() {
  std::vector<uint16_t> px(32 * 32, 0xFFFF);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int dx = x - 16, dy = y - 16;
      if (dx * dx + dy * dy < 13 * 13) px[size_t(y) * 32 + x] = uint16_t(0x1234 + x + y);
    }
  return px;
}

std::vector<uint8_t> FigureFile(int frames) {
  std::vector<uint16_t> px;
  for (int f = 0; f < frames; ++f) {
    std::vector<uint16_t> one = Figure();
    px.insert(px.end(), one.begin(), one.end());
  }
  std::vector<uint8_t> bytes = {'S', 'P', 'R', ' ', 32, 0, 0, 0, 32, 0, 0, 0, uint8_t(frames),
                                0,   0,   0,   1,   0,  0, 0};
  for (uint16_t p : px) {
    bytes.push_back(uint8_t(p));
    bytes.push_back(uint8_t(p >> 8));
  }
  return bytes;
}

void BM_SpriteDrawKeyed(benchmark::State& state) {
  ResetGlobals();
  std::vector<uint8_t> file = FigureFile(1);
  Sprite s;
  s.LoadFromMemory(file.data(), file.size(), ColourLayout());
  std::vector<uint16_t> screen(640 * 480);
  int x = 0;
  for (auto _ : state) {
    s.Draw(screen.data(), 100 + (x++ & 255), 200, 640, 480, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpriteDrawKeyed);

void BM_SdlBlitKeyedRle(benchmark::State& state) {
  std::vector<uint16_t> px = Figure();
  SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 32, 32, 16, 64, SDL_PIXELFORMAT_RGB565);
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
  SDL_SetColorKey(sprite, SDL_TRUE, 0xFFFF);
  SDL_SetSurfaceRLE(sprite, 1);
  int x = 0;
  for (auto _ : state) {
    SDL_Rect at{100 + (x++ & 255), 200, 32, 32};
    SDL_BlitSurface(sprite, nullptr, screen, &at);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(sprite);
  SDL_FreeSurface(screen);
}
BENCHMARK(BM_SdlBlitKeyedRle);

// What a mission's start pays for the rotation maps of every whole degree.
void BM_BuildRotationMaps(benchmark::State& state) {
  ResetGlobals();
  BuildTrigTables();
  for (auto _ : state) {
    BuildTrigTables();  // which forgets the maps made from the tables before
    BuildRotationMaps();
  }
}
BENCHMARK(BM_BuildRotationMaps)->Unit(benchmark::kMillisecond);

void BM_RotatedCopyFourFrames(benchmark::State& state) {
  ResetGlobals();
  BuildTrigTables();
  BuildRotationMaps();
  std::vector<uint8_t> file = FigureFile(4);
  Sprite s;
  s.LoadFromMemory(file.data(), file.size(), ColourLayout());
  float angle = 0.5f;
  for (auto _ : state) {
    auto turned = Sprite::Rotated(s, angle);
    angle += 7.0f;
    if (angle > 359.0f) angle -= 359.0f;
    benchmark::DoNotOptimize(turned.get());
  }
}
BENCHMARK(BM_RotatedCopyFourFrames);

}  // namespace
