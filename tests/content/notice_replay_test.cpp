// The notice marks change nothing of the game: missions of the pack replayed from their winning demos with
// and without the marks go through the very same states, frame for frame, and end the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/demo.h"
#include "app/demo_session.h"
#include "entities/ai_creature.h"
#include "fixtures/fixtures.h"
#include "level/level.h"
#include "platform/files.h"

namespace {

class NoticeReplay : public PackTest {
 protected:
  void TearDown() override {
    AiCreature::noticeMarksShown = true;
    PackTest::TearDown();
  }

  struct Run {
    std::vector<uint64_t> frames;  // a fingerprint of the mission after every frame
    int32_t result = -1;
    int marked = 0;  // frames in which some enemy showed a mark
  };

  static uint64_t Fingerprint(const Level& level) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) {
      h ^= v;
      h *= 1099511628211ull;
    };
    for (uint8_t b : level.QuickSaveBytes()) mix(b);
    mix(uint32_t(level.randomSeed));
    mix(uint32_t(level.result));
    return h;
  }

  Run Replay(const std::string& name, bool marks) {
    Run run;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(files::ReadAll("demos\\" + name + ".dem", bytes)) << name;
    std::string error;
    std::optional<demo::Demo> d = demo::Parse(bytes, app::GameVersion(), error);
    EXPECT_TRUE(d) << error;
    if (!d) return run;
    AiCreature::noticeMarksShown = marks;
    StartGame();
    running = true;
    const size_t frames = d->frames.size();
    EXPECT_TRUE(app::StartReplay(std::move(*d), app::ReplayMode::SCRIPT, error)) << error;
    for (size_t f = 0; f < frames && running && game->level; ++f) {
      RunFrames(1);
      if (!game->level) break;
      run.frames.push_back(Fingerprint(*game->level));
      bool any = false;
      for (const auto& c : game->level->creatures) any = any || c->noticeMark != NOTICE_NONE;
      run.marked += any;
    }
    if (game->level) run.result = game->level->result;
    app::StopReplay();
    return run;
  }
};

TEST_F(NoticeReplay, WinningDemosPlayTheSameWithAndWithoutTheMarks) {
  // The first mission, the third (every enemy is fought) and one with a boss and a hostage: in each of
  // them enemies notice the agent on the way.
  for (const char* name : {"hafentor", "wasserstelle", "botschaft"}) {
    SCOPED_TRACE(name);
    const Run with = Replay(name, true);
    const Run without = Replay(name, false);
    EXPECT_GT(with.frames.size(), 300u);
    EXPECT_GT(with.marked, 0) << "no enemy noticed the agent: the comparison shows nothing";
    EXPECT_EQ(without.marked, 0);
    EXPECT_EQ(with.result, RESULT_ACCOMPLISHED);
    EXPECT_EQ(without.result, with.result);
    ASSERT_EQ(with.frames.size(), without.frames.size());
    for (size_t f = 0; f < with.frames.size(); ++f)
      ASSERT_EQ(with.frames[f], without.frames[f]) << "the missions part at frame " << f;
    std::printf("[ figures  ] %s: %zu frames, marks shown in %d\n", name, with.frames.size(), with.marked);
  }
}

}  // namespace
