// Demos: a recorded game played back ends in exactly the state the recording ended in; the file format
// refuses what it cannot play and keeps what a crash leaves; the attract mode, the timing run and the
// screenshot key.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <algorithm>

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "app/demo.h"
#include "app/demo_session.h"
#include "app/script_runner.h"
#include "entities/player.h"
#include "fixtures/campaign_fixtures.h"
#include "frontend/menu_screen.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "weapons/weapon.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The state at the end of a run, to the bit: the dump, and the saved records of the mission's objects.
std::string EndState() {
  std::string state = DumpState();
  if (game->level) {
    ByteWriter w;
    uint32_t k = 0, p = 0;
    game->level->SaveObjectRecords(w, k, p);
    state += std::string(w.data.begin(), w.data.end());
  }
  return state;
}

class DemoTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    fixtures::PutCampaign(fixtures::FourMissions());
  }
  // Runs `lines` headless from the title, recording into `path` when given; the state at the end.
  std::string Record(const std::vector<std::string>& lines, const std::string& path) {
    ScriptOptions options;
    options.config.calendarSeconds = 1234567;
    options.afterStartup = [&]() {
      std::string error;
      return path.empty() || app::StartRecording(path, demo::START_TITLE, "", false, error);
    };
    EXPECT_EQ(RunScript(lines, options), 0);
    return EndState();
  }
  std::string Replay(const std::string& path, size_t frames, int64_t clock = 99) {
    ScriptOptions options;
    options.config.calendarSeconds = clock;  // the demo brings its own clock
    options.replaying = true;
    options.afterStartup = [&]() {
      std::string error;
      std::optional<demo::Demo> d = app::ReadDemo(path, error);
      EXPECT_TRUE(d) << error;
      return d && app::StartReplay(std::move(*d), app::ReplayMode::SCRIPT, error);
    };
    EXPECT_EQ(RunScript({"wait " + std::to_string(frames)}, options), 0);
    return EndState();
  }
};

// A campaign with everything that could go astray: menus, the shop, a mission with turning, shooting and
// running AI, the mouse, a quick save and load, and the mission's end.
const std::vector<std::string> kSession = {
    "wait 3",  "press SPACE", "wait 2",      "press ENTER", "wait 20",     "mouse 40 25",  "press DOWN",
    "wait 5",  "press ENTER", "press ENTER", "press UP",    "press ENTER", "wait 2",       "down LEFT",
    "wait 6",  "up LEFT",     "down UP",     "wait 20",     "up UP",       "press DIGIT2", "down CTRL",
    "wait 15", "up CTRL",     "press F6",    "wait 30",     "press F7",    "wait 10",      "press ESC",
    "wait 2",  "press ENTER", "wait 200",    "press ENTER", "wait 10"};

TEST_F(DemoTest, AReplayEndsInTheStateTheRecordingEndedIn) {
  const std::string path = dir.File("session.dem");
  const std::string recorded = Record(kSession, path);
  // BETA was played to its end (the boss shoots the hostage) and the campaign went on at the world map.
  ASSERT_NE(recorded.find("\"mapFile\":\"maps\\\\beta.map\",\"reward\":500,\"status\":2"), std::string::npos)
      << recorded;
  std::string error;
  std::optional<demo::Demo> d = app::ReadDemo(path, error);
  ASSERT_TRUE(d) << error;
  EXPECT_TRUE(d->finished);
  EXPECT_EQ(d->header.start, demo::START_TITLE);
  EXPECT_EQ(d->header.calendarSeconds, 1234567);
  const size_t frames = d->frames.size();
  EXPECT_EQ(frames, 3u + 2 + 20 + 5 + 2 + 6 + 20 + 15 + 30 + 10 + 2 + 200 + 10);
  // A frame without input takes one byte.
  EXPECT_LT(ReadBytes(path).size(), demo::HeaderBytes(d->header).size() + frames + 300);
  EXPECT_EQ(Replay(path, frames), recorded);
  // The player's saves were never touched by the replay: the quick save is where the recording made it.
  EXPECT_TRUE(files::Exists(kQuickSaveName));
}

TEST_F(DemoTest, AMissionStartedFromTheCommandLineRecordsItsCampaign) {
  const std::string path = dir.File("mission.dem");
  ScriptOptions options;
  options.afterStartup = [&]() {
    std::string error;
    CampaignRecord c = app::MissionCampaign(false);
    c.owned[SLOT_PISTOL] = 1;
    c.ammo[SLOT_PISTOL] = {2, 12};
    c.difficulty = DIFFICULTY_EASY;  // the guards' pause before they shoot must replay as it was
    return app::StartMissionWith("delta", c) &&
           app::StartRecording(path, demo::START_MISSION, "delta", false, error);
  };
  ASSERT_EQ(RunScript({"press DIGIT2", "down CTRL", "wait 40", "up CTRL", "wait 100"}, options), 0);
  const std::string recorded = EndState();
  std::string error;
  std::optional<demo::Demo> d = app::ReadDemo(path, error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->header.map, "maps\\delta.map");
  EXPECT_EQ(d->header.campaign.owned[SLOT_PISTOL], 1);
  EXPECT_EQ(d->header.campaign.difficulty, DIFFICULTY_EASY);
  EXPECT_EQ(Replay(path, d->frames.size(), 5), recorded);
}

TEST_F(DemoTest, DemosThatCannotBePlayedAreRefusedWithAReason) {
  const std::string path = dir.File("session.dem");
  Record(kSession, path);
  const std::vector<uint8_t> good = ReadBytes(path);
  std::string error;
  std::optional<demo::Demo> whole = demo::Parse(good, app::GameVersion(), error);
  ASSERT_TRUE(whole) << error;
  const size_t header = demo::HeaderBytes(whole->header).size();
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
  auto with = [&](size_t at, uint8_t v) {
    std::vector<uint8_t> b = good;
    b[at] = v;
    return b;
  };
  // The first frame record with input: a cut inside it leaves half an input.
  size_t inputFrame = header;
  for (const auto& f : whole->frames) {
    if (!f.empty()) break;
    inputFrame += 1;
  }
  // A campaign no game can reach (money below zero) in an otherwise sound demo.
  demo::Header broke = whole->header;
  broke.campaign.money = -5;
  std::vector<uint8_t> impossible = demo::HeaderBytes(broke);
  impossible.insert(impossible.end(), good.begin() + long(header), good.end());
  demo::Header unknown = whole->header;
  unknown.campaign.difficulty = Difficulty(3);
  std::vector<uint8_t> unknownDifficulty = demo::HeaderBytes(unknown);
  unknownDifficulty.insert(unknownDifficulty.end(), good.begin() + long(header), good.end());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"nothing", {}, "not a demo"},
      {"a map file", fixtures::Bytes("GRID and more"), "not a demo"},
      {"cut in the header", cut(30), "cut short in its header"},
      {"another format", with(4, 9), "format 9"},
      {"another version", with(8, '9'), "version"},
      {"a damaged start", with(24, 7), "damaged"},
      {"an impossible campaign", impossible, "header is damaged"},
      {"a difficulty no game knows", unknownDifficulty, "header is damaged"},
      {"cut inside a frame", cut(inputFrame + 2), "cut short in frame"},
      {"an input of no kind", with(inputFrame + 1, 99), "damaged in frame"},
      {"an end mark with the wrong count", with(good.size() - 4, 1), "end mark"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(demo::Parse(c.bytes, app::GameVersion(), error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  // Without its end mark (a recording that did not end cleanly) a demo plays up to its last whole frame.
  std::optional<demo::Demo> unfinished = demo::Parse(cut(good.size() - 5), app::GameVersion(), error);
  ASSERT_TRUE(unfinished);
  EXPECT_FALSE(unfinished->finished);
  EXPECT_EQ(unfinished->frames.size(), whole->frames.size());
}

#ifndef _WIN32  // kills the Linux game binary with fork and kill
TEST_F(DemoTest, AGameKilledWhileRecordingLeavesADemoOfTheFramesSoFar) {
  const std::string path = dir.File("killed.dem"), script = dir.File("long.txt");
  std::ofstream(script) << "press SPACE\npress ENTER\nwait 100000000\n";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(QUARZEL_GAME_BINARY, QUARZEL_GAME_BINARY, "--headless", "--script", script.c_str(), "--data",
          QUARZEL_DATA_DIR, "--user-dir", dir.File("user").c_str(), "--record", path.c_str(), nullptr);
    _exit(127);
  }
  // Until the demo holds some frames, then the hard way.
  for (int i = 0; i < 200 && ReadBytes(path).size() < 2000; ++i) usleep(20000);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::string error;
  std::optional<demo::Demo> d = app::ReadDemo(path, error);
  ASSERT_TRUE(d) << error;
  EXPECT_FALSE(d->finished);
  EXPECT_GT(d->frames.size(), 100u);
}
#endif

TEST_F(DemoTest, TheTitleLeftAloneShowsADemoUntilAKeyIsPressed) {
  // A demo of the first mission, as the pack keeps them: demos\<map>.dem.
  const std::string path = dir.File("alpha.dem");
  ScriptOptions options;
  options.afterStartup = [&]() {
    std::string error;
    return app::StartMission("alpha", false) &&
           app::StartRecording(path, demo::START_MISSION, "alpha", false, error);
  };
  ASSERT_EQ(RunScript({"down UP", "wait 400"}, options), 0);
  files::PutMemoryFile("demos\\alpha.dem", ReadBytes(path));

  StartGame();
  game->options = 5;
  RunFrames(app::kAttractFrames - 1);
  EXPECT_FALSE(app::Replaying());
  Press(VK_DOWN);  // a key starts the count again
  RunFrames(app::kAttractFrames - 1);
  ASSERT_EQ(game->gameMode, MODE_MAIN_MENU);
  EXPECT_FALSE(app::Replaying());
  RunFrames(1);
  ASSERT_TRUE(app::Replaying());
  EXPECT_EQ(game->gameMode, MODE_MISSION);
  RunFrames(50);
  EXPECT_EQ(game->gameMode, MODE_MISSION);
  Press(VK_SPACE);  // any key: back to the main menu, with the player's options
  EXPECT_FALSE(app::Replaying());
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
  EXPECT_EQ(game->level, nullptr);
  EXPECT_EQ(game->options, 5u);
  EXPECT_EQ(files::UserDir(), dir.File("user"));
  RunFrames(1);
  EXPECT_EQ(game->menuScreen->scriptName, std::string("menu\\mainmenu.mnu"));
  // Played to its end, the demo also returns to the main menu.
  RunFrames(app::kAttractFrames);
  ASSERT_TRUE(app::Replaying());
  RunFrames(401);
  EXPECT_FALSE(app::Replaying());
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
}

TEST_F(DemoTest, TheTimedemoPrintsItsFiguresAndTheResult) {
  const std::string path = dir.File("win.dem");
  ScriptOptions options;
  options.afterStartup = [&]() {
    std::string error;
    return app::StartMission("alpha", false) &&
           app::StartRecording(path, demo::START_MISSION, "alpha", false, error);
  };
  ASSERT_EQ(RunScript({"wait 130"}, options), 0);  // nobody to fight: won at the check at 120
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunTimedemo(path, {}), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("{\"frames\": 130, \"seconds\": ", 0), 0u) << out;
  for (const char* key :
       {"\"fps\": ", "\"medianUs\": ", "\"p99Us\": ", "\"medianCpuUs\": ", "\"p99CpuUs\": "})
    EXPECT_NE(out.find(key), std::string::npos);
  EXPECT_NE(out.find("\"result\": 2}"), std::string::npos) << out;
  EXPECT_EQ(RunTimedemo(dir.File("none.dem"), {}), 1);
}

TEST_F(DemoTest, KeysAndTheMouseAreRefusedInAScriptThatPlaysADemo) {
  const std::string path = dir.File("s.dem");
  Record({"wait 10"}, path);
  for (const char* line : {"press ENTER", "down UP", "up UP", "mouse 1 1", "click left", "wheel 1"}) {
    ScriptOptions options;
    options.replaying = true;
    options.afterStartup = [&]() {
      std::string error;
      std::optional<demo::Demo> d = app::ReadDemo(path, error);
      return d && app::StartReplay(std::move(*d), app::ReplayMode::SCRIPT, error);
    };
    EXPECT_EQ(RunScript({"wait 2", line}, options), 2) << line;
  }
}

TEST_F(DemoTest, F12KeepsThePictureAndAMissionSaysSo) {
  StartGame();
  Press(VK_F12);  // on the title: no screen hears the key
  EXPECT_EQ(game->gameMode, MODE_TITLE);
  ASSERT_TRUE(app::StartMission("alpha", false));
  RunFrames(2);
  Press(VK_F12);
  ASSERT_TRUE(game->level);
  EXPECT_STREQ(game->level->messages[0].text, "BILDSCHIRMFOTO GESPEICHERT");
  std::vector<std::string> shots;
  for (const auto& e : std::filesystem::directory_iterator(dir.File("user/screenshots")))
    shots.push_back(e.path().filename().string());
  ASSERT_EQ(shots.size(), 2u);
  // The headless calendar stands still: both shots fall in the same second, so the second one is "-2".
  std::sort(shots.begin(), shots.end());
  ASSERT_GT(shots[1].size(), 4u);
  EXPECT_EQ(shots[1].rfind("quarzel-", 0), 0u) << shots[1];
  EXPECT_EQ(shots[0], shots[1].substr(0, shots[1].size() - 4) + "-2.png");
  for (const std::string& s : shots) {
    const std::vector<uint8_t> png = ReadBytes(dir.File("user/screenshots/" + s));
    ASSERT_GT(png.size(), 24u) << s;
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}))
        << s;
    // The header chunk: 640 x 480.
    EXPECT_EQ(png[16] << 24 | png[17] << 16 | png[18] << 8 | png[19], 640) << s;
    EXPECT_EQ(png[20] << 24 | png[21] << 16 | png[22] << 8 | png[23], 480) << s;
  }
  files::SetUserDir("");
  Press(VK_F12);
  EXPECT_STREQ(game->level->messages[1].text, "BILDSCHIRMFOTO NICHT GESPEICHERT");
}

TEST_F(DemoTest, ClosingTheWindowDuringTheAttractDemoKeepsThePlayersOptions) {
  const std::string path = dir.File("alpha.dem");
  ScriptOptions options;
  options.afterStartup = [&]() {
    std::string error;
    game->options = kDefaultOptions;
    return app::StartMission("alpha", false) &&
           app::StartRecording(path, demo::START_MISSION, "alpha", false, error);
  };
  ASSERT_EQ(RunScript({"down UP", "wait 200"}, options), 0);
  files::PutMemoryFile("demos\\alpha.dem", ReadBytes(path));

  StartGame();
  game->options = 5;  // changed in the options menu; written when the game ends
  RunFrames(app::kAttractFrames);
  ASSERT_TRUE(app::Replaying());
  EXPECT_EQ(game->options, 7u);  // the demo plays with the options it was recorded with
  const std::string replayFolder = files::UserDir();
  ASSERT_NE(replayFolder, dir.File("user"));
  platform::Event close;
  close.type = platform::EventType::Close;
  backend->host->Push(close);
  DrainHeadlessEvents(*backend->host, running, exitCode);
  EXPECT_FALSE(running);
  EXPECT_EQ(files::UserDir(), dir.File("user"));
  EXPECT_FALSE(std::filesystem::exists(replayFolder));
  EXPECT_EQ(app::ReadOptionsFile(), 5u);
  EXPECT_EQ(ReadBytes(dir.File("user/menu/options.dat")), (std::vector<uint8_t>{5, 0, 0, 0}));
}

}  // namespace
