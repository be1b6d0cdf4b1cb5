// What every mission shows stays the same, pixel for pixel, whatever is done to make the drawing fast:
// each winning demo of the pack is replayed and the screen is fingerprinted at its first frames and at
// every seventh frame after them (tiles under a moving camera, creatures turning, shadows, shots, effects,
// the air strike, the marks and messages), and at its last. The fingerprints were taken with the plain
// drawing (every tile line copied tile by tile, every turned body made anew whenever its facing changed).
// A change of the pack's content, or of what a frame draws on purpose, changes them: the failure gives
// the new value to write into the table.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/demo.h"
#include "app/demo_session.h"
#include "fixtures/fixtures.h"
#include "level/level.h"
#include "platform/files.h"

namespace {

struct Pictures {
  const char* mission;
  int pitch;
  bool rgb555;
  uint64_t fingerprint;
};

// The twelve missions on a 5-6-5 back buffer of the screen's width, and the air strike (the jet's
// darkening shadow, the designator's gauge) on a wider 5-5-5 one too.
const Pictures kPictures[] = {
    {"bahnhof", 640, false, 0x2af5f04656c61e99ull},       {"botschaft", 640, false, 0x61818a0df1eff72cull},
    {"containerkai", 640, false, 0xbad827b236d98aaaull},  {"fischmarkt", 640, false, 0x1bc818e23a08b045ull},
    {"funkstation", 640, false, 0x2d5aa2c50d0f36c6ull},   {"hafentor", 640, false, 0x15495a2b783792caull},
    {"hauptquartier", 640, false, 0xf65da544c74d9cfcull}, {"marktgasse", 640, false, 0x4611459a201fc8feull},
    {"raffinerie", 640, false, 0x505846cf781e8875ull},    {"wasserstelle", 640, false, 0x813a7059c6fe894full},
    {"werft", 640, false, 0xa27348237b79684full},         {"wuestenfort", 640, false, 0x5cad476235015a4full},
    {"raffinerie", 1024, true, 0x327d4fefdeaba815ull},
};

class MissionPictures : public PackTest {
 protected:
  // The visible 640 x 480 pixels, mixed into `h` four at a time.
  void MixScreen(uint64_t& h) {
    platform::headless::HeadlessDisplay* d = backend->display;
    const uint16_t* px = d->Pixels();
    for (int y = 0; y < kScreenHeight; ++y) {
      const uint16_t* row = px + size_t(y) * size_t(d->Pitch());
      for (int x = 0; x < kScreenWidth; x += 4) {
        const uint64_t v = uint64_t(row[x]) | uint64_t(row[x + 1]) << 16 | uint64_t(row[x + 2]) << 32 |
                           uint64_t(row[x + 3]) << 48;
        h = (h ^ v) * 1099511628211ull;
      }
    }
  }
};

TEST_F(MissionPictures, EveryMissionDrawsWhatItDrewBefore) {
  for (const Pictures& p : kPictures) {
    const std::string what = std::string(p.mission) + (p.rgb555 ? " (5-5-5, pitch 1024)" : "");
    SCOPED_TRACE(what);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files::ReadAll("demos\\" + std::string(p.mission) + ".dem", bytes));
    std::string error;
    std::optional<demo::Demo> d = demo::Parse(bytes, app::GameVersion(), error);
    ASSERT_TRUE(d) << error;
    platform::headless::HeadlessConfig config;
    config.pitch = p.pitch;
    config.rgb555 = p.rgb555;
    StartGame(config);
    running = true;
    const size_t frames = d->frames.size();
    ASSERT_TRUE(app::StartReplay(std::move(*d), app::ReplayMode::SCRIPT, error)) << error;
    uint64_t h = 1469598103934665603ull;
    size_t shots = 0;
    for (size_t f = 0; f < frames && running; ++f) {
      RunFrames(1);
      if (f < 3 || f % 7 == 0 || f + 1 == frames) {
        MixScreen(h);
        ++shots;
      }
    }
    app::StopReplay();
    EXPECT_GT(shots, frames / 7);
    EXPECT_EQ(h, p.fingerprint) << "the pictures of " << what << " changed: now 0x" << std::hex << h;
  }
}

}  // namespace
