// The quick save and the quick load of the largest campaign mission, in the middle of a fight (every
// creature alive, shots in flight), next to reading the same file back whole: what F6 and F7 cost a
// player. Both must stay well under a frame (5 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_globals.h"
#include "entities/player.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "math/geometry.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "weapons/projectiles.h"

namespace {

struct SaveSetup {
  platform::headless::HeadlessDisplay display{640, false, true};
  std::string userDir;
  bool ok = false;
  SaveSetup() {
    ResetGlobals();
    BuildTrigTables();
    BuildRotationMaps();
    files::SetDataDir(QUARZEL_DATA_DIR);
    char tmpl[] = "/tmp/quarzel-bench-XXXXXX";
    if (const char* d = mkdtemp(tmpl)) userDir = d;
    files::SetUserDir(userDir);
    game->options = OPTION_SOUND | OPTION_SHADOWS;
    game->gameSprites = std::make_unique<SpriteCache>(game->colours);
    game->level = std::make_unique<Level>();
    ok = !userDir.empty() && game->level->Load("maps\\raffinerie.map");
    if (!ok) return;
    game->cheatFlags = CHEAT_INVISIBLE | CHEAT_INVULNERABLE;
    Level& l = *game->level;
    for (int i = 0; i < 20; ++i) l.AddProjectile(std::make_unique<MachineGunBullet>(l.player.get()));
    for (int i = 0; i < 30; ++i) l.Frame(&display);
  }
  ~SaveSetup() {
    ResetGlobals();
    std::error_code ec;
    if (!userDir.empty()) std::filesystem::remove_all(userDir, ec);
  }
};

void BM_QuickSaveLargestMission(benchmark::State& state) {
  SaveSetup s;
  if (!s.ok) {
    state.SkipWithError("no content pack");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(game->level->QuickSave());
}
BENCHMARK(BM_QuickSaveLargestMission)->Unit(benchmark::kMicrosecond);

void BM_QuickLoadLargestMission(benchmark::State& state) {
  SaveSetup s;
  if (!s.ok || !game->level->QuickSave()) {
    state.SkipWithError("no content pack");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(game->level->QuickLoad());
}
BENCHMARK(BM_QuickLoadLargestMission)->Unit(benchmark::kMicrosecond);

void BM_ReadQuickSaveFile(benchmark::State& state) {
  SaveSetup s;
  if (!s.ok || !game->level->QuickSave()) {
    state.SkipWithError("no content pack");
    return;
  }
  std::vector<uint8_t> bytes;
  for (auto _ : state) benchmark::DoNotOptimize(files::ReadAll(kQuickSaveName, bytes));
}
BENCHMARK(BM_ReadQuickSaveFile)->Unit(benchmark::kMicrosecond);

}  // namespace
