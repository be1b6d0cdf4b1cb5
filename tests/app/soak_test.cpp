// A monkey plays the real game on the real content pack through the real main loop: random keys and
// mouse moves and clicks from a fixed seed, frame after frame, through the title, the menus, the world
// map, the shop, the load and save screen, the missions with their console, and the credits. Nothing may
// crash, no sanitizer may speak, and the memory the game holds must not grow with play: the figures of
// the heap in use and the resident size after the warm-up and at the end are printed.
//
// QUARZEL_SOAK_FRAMES (default 10000) sets the length; tools/long-runs/soak runs 100,000 frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "app/app.h"
#include "app/script_runner.h"
#include "fixtures/fixtures.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUARZEL_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARZEL_HEAP_FROM_SANITIZER 1
#endif
#endif
#ifdef QUARZEL_HEAP_FROM_SANITIZER
// The sanitizer's own count of the bytes allocated and not yet freed (not what waits in its quarantine).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes the program has allocated and not freed.
size_t HeapInUse() {
#ifdef QUARZEL_HEAP_FROM_SANITIZER
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * size_t(sysconf(_SC_PAGESIZE));
}

double MiB(size_t bytes) {
  return double(bytes) / (1024.0 * 1024.0);
}

// Keys with the weight of how often the monkey reaches for them: the ones that move through menus and
// missions most, letters for cheats, names and the console least.
struct WeightedKey {
  int vk;
  int weight;
};
const WeightedKey kKeys[] = {
    {VK_UP, 12},     {VK_DOWN, 10}, {VK_LEFT, 6},  {VK_RIGHT, 6}, {VK_RETURN, 12}, {VK_ESCAPE, 4},
    {VK_CONTROL, 8}, {VK_TAB, 3},   {VK_SHIFT, 1}, {VK_MENU, 1},  {VK_SPACE, 1},   {VK_BACK, 1},
    {'1', 1},        {'2', 2},      {'3', 2},      {'4', 1},      {'5', 1},        {'6', 2},
    {'7', 1},        {'8', 1},      {'R', 2},      {'X', 1},      {VK_F6, 1},      {VK_F7, 1},
    {VK_NEXT, 1},    {VK_PRIOR, 1}, {106, 1},      {100, 1},      {102, 1},        {104, 1},
    {98, 1},         {'A', 1},      {'M', 1},      {'P', 1},      {'Z', 1},        {VK_F12, 1},
};

class SoakTest : public GameTest {};

TEST_F(SoakTest, AMonkeyPlaysEveryScreenWithoutHarmAndWithoutGrowing) {
  if (!std::filesystem::exists(std::string(QUARZEL_DATA_DIR) + "/menu/mainmenu.mnu"))
    GTEST_SKIP() << "no content pack at " << QUARZEL_DATA_DIR;
  files::SetDataDir(QUARZEL_DATA_DIR);
  const char* env = std::getenv("QUARZEL_SOAK_FRAMES");
  const uint64_t frames = env ? std::strtoull(env, nullptr, 10) : 10000;
  const uint64_t warmUp = std::min<uint64_t>(frames / 10, 5000);
  StartGame();
  platform::headless::HeadlessHost* host = backend->host;
  std::set<int> modes = {game->gameMode};
  std::mt19937 random(20240615);
  int total = 0;
  for (const WeightedKey& k : kKeys) total += k.weight;
  auto randomKey = [&]() {
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
    for (const WeightedKey& k : kKeys)
      if ((pick -= k.weight) < 0) return k.vk;
    return int(VK_RETURN);
  };
  std::map<int, uint64_t> held;  // key -> frame it is let go
  uint64_t missions = 0, consoles = 0, quits = 0, endings = 0, events = 0;
  const Level* lastLevel = nullptr;
  size_t heapAfterWarmUp = 0, rssAfterWarmUp = 0, heapPeak = 0, rssPeak = 0;
  std::string samples;  // heap / resident at every tenth of the run
  bool alive = true;
  int code = 0;

  // A request to quit is refused (the monkey plays on), and the ending of a finished campaign starts the
  // game afresh, as a player would.
  auto afterQuit = [&]() {
    if (!game->quitRequested) return;
    ++quits;
    game->quitRequested = 0;
    if (game->campaignFinished) {
      ++endings;
      int startCode = 0;
      ASSERT_TRUE(app::Startup(*backend, startCode));
      host = backend->host;
      held.clear();
    }
  };
  // One event, handled at once.
  auto handle = [&](const platform::Event& e) {
    host->Push(e);
    ++events;
    if (alive) alive = app::RunPass(code);
    afterQuit();
  };

  for (uint64_t f = 0; f < frames && alive; ++f) {
    for (auto it = held.begin(); it != held.end();) {
      if (it->second > f) {
        ++it;
        continue;
      }
      handle(platform::Event{platform::EventType::KeyUp, it->first, false, 0});
      it = held.erase(it);
    }
    const int roll = std::uniform_int_distribution<int>(0, 99)(random);
    if (roll < 30) {
      const int vk = randomKey();
      if (!held.count(vk)) {
        handle(platform::Event{platform::EventType::KeyDown, vk, false, 0});
        held[vk] = f + uint64_t(std::uniform_int_distribution<int>(1, roll < 5 ? 60 : 6)(random));
      }
    } else if (roll < 33) {
      platform::Event e;
      e.type = platform::EventType::MouseMove;
      e.x = std::uniform_int_distribution<int>(-20, 660)(random);
      e.y = std::uniform_int_distribution<int>(-20, 500)(random);
      handle(e);
    } else if (roll < 34) {
      platform::Event e;
      e.type = platform::EventType::MouseButton;
      e.key = roll % 2 ? platform::MOUSE_LEFT : platform::MOUSE_RIGHT;
      e.x = game->mouseX;
      e.y = game->mouseY;
      e.pressed = true;
      handle(e);
      e.pressed = false;
      handle(e);
    } else if (roll == 34) {
      platform::Event e;
      e.type = platform::EventType::MouseWheel;
      e.wheel = std::uniform_int_distribution<int>(-2, 2)(random);
      handle(e);
    }
    afterQuit();
    RunHeadlessFrame(*host, alive, code);
    afterQuit();
    ASSERT_TRUE(alive) << "the game ended after " << f << " frames with code " << code;

    modes.insert(game->gameMode);
    if (game->level && game->level.get() != lastLevel) ++missions;
    lastLevel = game->level.get();
    if (game->level && game->level->consoleOpen) ++consoles;
    // What the headless backend records for tests would grow for ever: it is not the game's.
    backend->sound->log->clear();
    host->debugLines.clear();
    if (f + 1 == warmUp) {
      heapAfterWarmUp = HeapInUse();
      rssAfterWarmUp = ResidentBytes();
    }
    if (f >= warmUp && f % 500 == 0) {
      heapPeak = std::max(heapPeak, HeapInUse());
      rssPeak = std::max(rssPeak, ResidentBytes());
    }
    if ((f + 1) % std::max<uint64_t>(frames / 10, 1) == 0) {
      char sample[64];
      std::snprintf(sample, sizeof sample, " %.1f/%.1f", MiB(HeapInUse()), MiB(ResidentBytes()));
      samples += sample;
    }
  }
  const size_t heapEnd = HeapInUse(), rssEnd = ResidentBytes();
  std::string visited;
  for (int m : modes) visited += " " + std::to_string(m);
  std::printf(
      "[ figures  ] soak: %llu frames, %llu events, game modes visited:%s; %llu missions entered, console "
      "open in %llu frames, %llu quits refused, %llu endings\n",
      static_cast<unsigned long long>(frames), static_cast<unsigned long long>(events), visited.c_str(),
      static_cast<unsigned long long>(missions), static_cast<unsigned long long>(consoles),
      static_cast<unsigned long long>(quits), static_cast<unsigned long long>(endings));
  std::printf(
      "[ figures  ] soak: heap in use after %llu frames of warm-up %.1f MiB, peak %.1f MiB, at the end "
      "%.1f MiB; resident %.1f MiB, peak %.1f MiB, at the end %.1f MiB\n",
      static_cast<unsigned long long>(warmUp), MiB(heapAfterWarmUp), MiB(heapPeak), MiB(heapEnd),
      MiB(rssAfterWarmUp), MiB(rssPeak), MiB(rssEnd));
  std::printf("[ figures  ] soak: heap/resident MiB at every tenth of the run:%s\n", samples.c_str());
  // What the game holds after the warm-up does not grow with play: a leak of a few hundred bytes a frame
  // would add megabytes here. (The resident size under the sanitizers also holds their quarantine of
  // freed memory, so it is reported, not judged.)
  EXPECT_LT(heapEnd, heapAfterWarmUp + (size_t(16) << 20));
  EXPECT_LT(heapPeak, heapAfterWarmUp + (size_t(32) << 20));
  // The monkey got past the title and into the campaign; the long run reaches every screen.
  EXPECT_TRUE(modes.count(MODE_MAIN_MENU));
  EXPECT_TRUE(modes.count(MODE_WORLD_MAP));
}

}  // namespace
