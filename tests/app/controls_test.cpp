// The controls the player chooses: the rule that no key does two things, controls.cfg read back as it was
// written and read safely when it is not, the way a player's keys reach a mission as the standard keys,
// and demos that replay the same whatever the controls of the one who plays them back.
#include "app/controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/app.h"
#include "app/demo.h"
#include "app/demo_session.h"
#include "app/script_runner.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "util/json_writer.h"
#include "weapons/weapon.h"

namespace {

// Run on Shift and fire on Space, as a player of today's games may want them.
PlayerControls ShiftAndSpace() {
  PlayerControls c = StandardControls();
  ChooseKey(c, ACTION_RUN, VK_SHIFT);
  ChooseKey(c, ACTION_FIRE, VK_SPACE);
  return c;
}

TEST(Controls, TheStandardControlsAreTheGamesKeysAndNoKeyOrButtonDoesTwoThings) {
  const PlayerControls c = StandardControls();
  EXPECT_EQ(c.keys[ACTION_RUN], VK_TAB);
  EXPECT_EQ(c.keys[ACTION_FIRE], VK_CONTROL);
  EXPECT_EQ(c.keys[ACTION_WEAPON1], '1');
  EXPECT_EQ(c.keys[ACTION_WEAPON8], '8');
  EXPECT_EQ(c.buttons[ACTION_FIRE], platform::PAD_RIGHT_TRIGGER_PUSHED);
  for (int a = 0; a < ACTION_COUNT; ++a) {
    EXPECT_TRUE(KeyCanBeChosen(c.keys[a])) << ActionOf(a).name;
    EXPECT_EQ(ActionByName(ActionOf(a).name), a);
    for (int b = a + 1; b < ACTION_COUNT; ++b) {
      EXPECT_NE(c.keys[a], c.keys[b]) << ActionOf(a).name << " " << ActionOf(b).name;
      if (c.buttons[a] != platform::PAD_NONE) {
        EXPECT_NE(c.buttons[a], c.buttons[b]) << ActionOf(a).name;
      }
    }
  }
}

TEST(Controls, AKeyAnotherActionHadIsTakenFromIt) {
  PlayerControls c = StandardControls();
  EXPECT_EQ(ChooseKey(c, ACTION_RUN, VK_SHIFT), ACTION_SLOW_TURN);
  EXPECT_EQ(c.keys[ACTION_RUN], VK_SHIFT);
  EXPECT_EQ(c.keys[ACTION_SLOW_TURN], 0);
  // Tab, which run had, is nobody's now; choosing a free key takes nothing.
  EXPECT_EQ(ChooseKey(c, ACTION_SLOW_TURN, VK_TAB), -1);
  EXPECT_EQ(c.keys[ACTION_SLOW_TURN], VK_TAB);
  // An action put on its own key again loses nothing.
  EXPECT_EQ(ChooseKey(c, ACTION_RUN, VK_SHIFT), -1);
  EXPECT_EQ(ChooseButton(c, ACTION_FIRE, platform::PAD_X), ACTION_RELOAD);
  EXPECT_EQ(c.buttons[ACTION_RELOAD], platform::PAD_NONE);
  EXPECT_EQ(c.buttons[ACTION_FIRE], platform::PAD_X);
}

TEST(Controls, KeysAndButtonsWithAFixedMeaningCannotBeChosen) {
  for (int vk : {int(VK_ESCAPE), int(VK_RETURN), int(VK_F12), 0, 256, -1}) {
    PlayerControls c = StandardControls();
    EXPECT_EQ(ChooseKey(c, ACTION_FIRE, vk), -1) << vk;
    EXPECT_EQ(c, StandardControls()) << vk;
  }
  for (int vk : {1, int(VK_F11), int(VK_SPACE), 255}) EXPECT_TRUE(KeyCanBeChosen(vk)) << vk;
  for (int b : {int(platform::PAD_A), int(platform::PAD_B), int(platform::PAD_START),
                int(platform::PAD_GUIDE), int(platform::PAD_NONE), int(platform::PAD_BUTTON_COUNT)}) {
    PlayerControls c = StandardControls();
    EXPECT_EQ(ChooseButton(c, ACTION_FIRE, b), -1) << b;
    EXPECT_EQ(c, StandardControls()) << b;
  }
}

TEST(Controls, AControllerButtonPressesTheStandardKeyOfItsAction) {
  EXPECT_EQ(MissionControllerKeys(StandardControls()), platform::StandardControllerKeys());
  PlayerControls c = StandardControls();
  ChooseButton(c, ACTION_FIRE, platform::PAD_X);
  ChooseButton(c, ACTION_WEAPON1, platform::PAD_RIGHT_TRIGGER_PUSHED);
  const platform::ControllerKeys keys = MissionControllerKeys(c);
  EXPECT_EQ(keys[platform::PAD_X], VK_CONTROL);
  EXPECT_EQ(keys[platform::PAD_RIGHT_TRIGGER_PUSHED], '1');
  EXPECT_EQ(keys[platform::PAD_A], VK_RETURN);
  EXPECT_EQ(keys[platform::PAD_B], VK_ESCAPE);
  EXPECT_EQ(keys[platform::PAD_START], VK_ESCAPE);
  EXPECT_EQ(keys[platform::PAD_BACK], 0);
}

TEST(Controls, TheFileReadsBackWhatWasWritten) {
  PlayerControls c = ShiftAndSpace();
  ChooseKey(c, ACTION_QUICK_SAVE, VK_OEM_102);  // a key with a name of its own
  ChooseKey(c, ACTION_QUICK_LOAD, VK_F13);      // and one known by its number only
  ChooseKey(c, ACTION_FORWARD, 'W');
  ChooseButton(c, ACTION_FIRE, platform::PAD_PADDLE1);
  ChooseButton(c, ACTION_WEAPON1 + 2, platform::PAD_RIGHT_TRIGGER_PUSHED);
  std::vector<std::string> problems;
  EXPECT_EQ(ParseControls(ControlsText(c), problems), c);
  EXPECT_TRUE(problems.empty());
  const std::string text = ControlsText(c);
  for (const char* line : {"\nrun = SHIFT\n", "\nfire = SPACE\n", "\nslow_turn = NONE\n", "\nforward = W\n",
                           "\nquick_save = LESS\n", "\nquick_load = 124\n", "\npad_fire = PADDLE1\n",
                           "\npad_reload = X\n", "\npad_weapon1 = NONE\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// A file a person edited: each case the lines, what it changes from the standard controls, and how many
// problems it reports.
struct FileCase {
  const char* text;
  std::vector<std::pair<int, int>> keys;     // action, key
  std::vector<std::pair<int, int>> buttons;  // action, button
  size_t problems;
};

TEST(Controls, AnEditedFileIsReadLineByLineAndItsMistakesAreIgnoredAndSaid) {
  using platform::PAD_NONE;
  const FileCase cases[] = {
      {"", {}, {}, 0},
      {"# only a comment\n\n   \n", {}, {}, 0},
      // Lines name the actions they change; the rest keep their standard keys.
      {"fire = SPACE\n", {{ACTION_FIRE, VK_SPACE}}, {}, 0},
      {"  FIRE=space  \r\nRun = Shift\r\n",
       {{ACTION_FIRE, VK_SPACE}, {ACTION_RUN, VK_SHIFT}, {ACTION_SLOW_TURN, 0}},
       {},
       1},
      // Swapping two keys in either order takes nothing from anyone.
      {"run = CTRL\nfire = TAB\n", {{ACTION_RUN, VK_CONTROL}, {ACTION_FIRE, VK_TAB}}, {}, 0},
      {"fire = TAB\nrun = CTRL\n", {{ACTION_RUN, VK_CONTROL}, {ACTION_FIRE, VK_TAB}}, {}, 0},
      // A standard key given to another action is taken from its own, and said.
      {"fire = TAB\n", {{ACTION_FIRE, VK_TAB}, {ACTION_RUN, 0}}, {}, 1},
      // Two lines with one key: the later has it.
      {"fire = SPACE\nreload = SPACE\n", {{ACTION_FIRE, 0}, {ACTION_RELOAD, VK_SPACE}}, {}, 1},
      {"fire = NONE\n", {{ACTION_FIRE, 0}}, {}, 0},
      {"fire = 32\n", {{ACTION_FIRE, VK_SPACE}}, {}, 0},
      // Mistakes: each line ignored, the action keeps its key.
      {"jump = SPACE\n", {}, {}, 1},
      {"fire SPACE\n", {}, {}, 1},
      {"fire = WHAT\n", {}, {}, 1},
      {"fire = ESC\nfire = ENTER\nfire = F12\nfire = 300\n", {}, {}, 4},
      {"pad_fire = A\npad_fire = START\npad_fire = TRIGGER\n", {}, {}, 3},
      {"pad_fire = paddle2\npad_reload = none\n",
       {},
       {{ACTION_FIRE, platform::PAD_PADDLE2}, {ACTION_RELOAD, PAD_NONE}},
       0},
      {"pad_jump = A\npad = X\n", {}, {}, 2},
      // A good line among broken ones still counts.
      {"\x01\x02garbage\nfire = SPACE\nmore garbage", {{ACTION_FIRE, VK_SPACE}}, {}, 2},
  };
  for (const FileCase& fc : cases) {
    PlayerControls want = StandardControls();
    for (auto [a, k] : fc.keys) want.keys[a] = k;
    for (auto [a, b] : fc.buttons) want.buttons[a] = b;
    std::vector<std::string> problems;
    EXPECT_EQ(ParseControls(fc.text, problems), want) << fc.text;
    EXPECT_EQ(problems.size(), fc.problems) << fc.text;
  }
  // Not text at all: the standard controls, whatever lines it may hold besides.
  std::vector<std::string> problems;
  EXPECT_EQ(ParseControls(std::string("fire = SPACE\n\0\x7F", 16), problems), StandardControls());
  EXPECT_EQ(problems.size(), 1u);
}

TEST(Controls, InAMissionAPlayersKeyIsTheStandardKeyOfItsAction) {
  const PlayerControls c = ShiftAndSpace();
  EXPECT_EQ(MissionKey(c, VK_SHIFT), VK_TAB);
  EXPECT_EQ(MissionKey(c, VK_SPACE), VK_CONTROL);
  // The old keys of the moved actions mean nothing now.
  EXPECT_EQ(MissionKey(c, VK_TAB), 0);
  EXPECT_EQ(MissionKey(c, VK_CONTROL), 0);
  // Other keys are themselves: the actions that stayed, the menu, the letters.
  for (int vk : {int(VK_UP), int(VK_ESCAPE), int(VK_RETURN), int('N'), int('R'), int(VK_F7), 300})
    EXPECT_EQ(MissionKey(c, vk), vk) << vk;
  for (int vk = 0; vk < 256; ++vk) EXPECT_EQ(MissionKey(StandardControls(), vk), vk);
}

platform::Event Key(platform::EventType type, int vk, bool controller = false) {
  platform::Event e;
  e.type = type;
  e.key = vk;
  e.controller = controller;
  return e;
}

TEST(Controls, AKeyGoesUpAsWhatItWentDownAsAcrossAChangeOfScreen) {
  using platform::EventType;
  const PlayerControls c = ShiftAndSpace();
  KeyTranslator t;
  // Pressed in a mission, let go in a menu: Shift was Tab and comes up as Tab.
  platform::Event e = Key(EventType::KeyDown, VK_SHIFT);
  ASSERT_TRUE(t.Translate(e, true, c));
  EXPECT_EQ(e.key, VK_TAB);
  e = Key(EventType::KeyDown, VK_SHIFT);  // the keyboard repeats it after the screen changed
  ASSERT_TRUE(t.Translate(e, false, c));
  EXPECT_EQ(e.key, VK_TAB);
  e = Key(EventType::KeyUp, VK_SHIFT);
  ASSERT_TRUE(t.Translate(e, false, c));
  EXPECT_EQ(e.key, VK_TAB);
  // Pressed in a menu, let go in a mission: Shift stays Shift.
  e = Key(EventType::KeyDown, VK_SHIFT);
  ASSERT_TRUE(t.Translate(e, false, c));
  EXPECT_EQ(e.key, VK_SHIFT);
  e = Key(EventType::KeyUp, VK_SHIFT);
  ASSERT_TRUE(t.Translate(e, true, c));
  EXPECT_EQ(e.key, VK_SHIFT);
  // A key that means nothing in the mission is not heard, down or up, even if the screen changes between.
  e = Key(EventType::KeyDown, VK_TAB);
  EXPECT_FALSE(t.Translate(e, true, c));
  e = Key(EventType::KeyUp, VK_TAB);
  EXPECT_FALSE(t.Translate(e, false, c));
  // A key whose press came before the game heard anything goes up as itself.
  e = Key(EventType::KeyUp, VK_SPACE);
  ASSERT_TRUE(t.Translate(e, true, c));
  EXPECT_EQ(e.key, VK_SPACE);
  // The controller's keys are the player's choice already.
  e = Key(EventType::KeyDown, VK_TAB, true);
  ASSERT_TRUE(t.Translate(e, true, c));
  EXPECT_EQ(e.key, VK_TAB);
}

class ControlsPlayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    fixtures::PutLevelAssets();
    fixtures::MapSpec m;
    m.rows.assign(12, std::string(24, '.'));
    m.startCol = 2;
    m.startRow = 2;
    files::PutMemoryFile("maps\\fixture.map", fixtures::MapBytes(m));
    controlsFile = dir.File("mine.cfg");
    std::ofstream(controlsFile) << "run = SHIFT\nfire = SPACE\n";
  }
  // The mission after the script, as the level's dump and its objects' records.
  std::string MissionState() {
    if (!game->level) return "";
    JsonWriter w;
    game->level->DumpJson(w);
    ByteWriter b;
    uint32_t k = 0, p = 0;
    game->level->SaveObjectRecords(b, k, p);
    return w.Text() + std::string(b.data.begin(), b.data.end());
  }
  std::string controlsFile;
};

// Walks with Up: first with Shift held (running, if Shift runs), then with Tab held; holds Ctrl for a
// frame; then turns left two frames with Shift held.
const std::vector<std::string> kWalkAndTurn = {"wait 40",  "down UP", "down SHIFT", "wait 10",    "up SHIFT",
                                               "down TAB", "wait 10", "up TAB",     "up UP",      "down CTRL",
                                               "wait 1",   "up CTRL", "down LEFT",  "down SHIFT", "wait 2",
                                               "up SHIFT", "up LEFT", "wait 1"};
// Fires with Space held for a frame.
const std::vector<std::string> kSpace = {"wait 40", "down SPACE", "wait 1", "up SPACE", "wait 5"};

std::vector<std::string> With(const std::string& first, std::vector<std::string> lines) {
  if (!first.empty()) lines.insert(lines.begin(), first);
  return lines;
}

TEST_F(ControlsPlayTest, RunOnShiftAndFireOnSpacePlayAMissionThroughTheScriptRunner) {
  ScriptOptions options;
  options.afterStartup = [] { return app::StartMission("fixture", true); };
  const std::string mine = "controls " + controlsFile;
  ASSERT_EQ(RunScript(With(mine, kWalkAndTurn), options), 0);
  const Player& p = *game->level->player;
  const int32_t rounds = p.equipment.ammo[SLOT_PISTOL].rounds;
  // From the middle of its tile, facing down: ten frames running on Shift (3 pixels, a footstep count
  // each), then ten walking with Tab, which means nothing now (2 pixels).
  EXPECT_FLOAT_EQ(p.position.x, 80.0f);
  EXPECT_FLOAT_EQ(p.position.y, 80.0f + 30.0f + 20.0f);
  EXPECT_EQ(p.stepCount, 10);
  // Shift runs, so it slows no turn: two frames of Left turn 9 degrees each.
  EXPECT_FLOAT_EQ(p.angle, 180.0f - 18.0f);
  // Space fires one round; Ctrl above fired none.
  ASSERT_EQ(RunScript(With(mine, kSpace), options), 0);
  EXPECT_EQ(game->level->player->equipment.ammo[SLOT_PISTOL].rounds, rounds - 1);

  // Without a controls line a script has the standard keys, whatever the user folder's file says.
  std::filesystem::create_directories(dir.File("user"));
  std::ofstream(dir.File("user/controls.cfg")) << "run = SHIFT\nfire = SPACE\n";
  ASSERT_EQ(RunScript(kWalkAndTurn, options), 0);
  EXPECT_EQ(game->controls, StandardControls());
  EXPECT_FLOAT_EQ(game->level->player->position.y, 80.0f + 20.0f + 30.0f);
  EXPECT_EQ(game->level->player->stepCount, 10);
  EXPECT_FLOAT_EQ(game->level->player->angle, 180.0f - 9.0f);
  EXPECT_EQ(game->level->player->equipment.ammo[SLOT_PISTOL].rounds, rounds - 1);
}

TEST_F(ControlsPlayTest, ADemoHoldsTheStandardKeysAndReplaysTheSameWhateverTheControls) {
  const std::string path = dir.File("controls.dem");
  ScriptOptions record;
  record.afterStartup = [&] {
    std::string error;
    return app::StartMission("fixture", true) &&
           app::StartRecording(path, demo::START_MISSION, "fixture", true, error);
  };
  std::vector<std::string> lines = With("controls " + controlsFile, kWalkAndTurn);
  lines.insert(lines.end(), kSpace.begin(), kSpace.end());
  ASSERT_EQ(RunScript(lines, record), 0);
  const std::string recorded = MissionState();
  const size_t frames = size_t(app::FramesRun());
  ASSERT_FALSE(recorded.empty());

  // The demo heard Tab and Ctrl, never the keys the player pressed for them.
  std::string error;
  std::optional<demo::Demo> d = app::ReadDemo(path, error);
  ASSERT_TRUE(d) << error;
  std::set<int> down;
  for (const auto& frame : d->frames)
    for (const demo::Input& in : frame)
      if (in.kind == demo::Input::KEY_DOWN) down.insert(in.key);
  EXPECT_EQ(down, (std::set<int>{VK_UP, VK_TAB, VK_LEFT, VK_CONTROL}));

  // Played back by someone with the standard controls, and by someone who put fire on Tab.
  for (const char* mine : {"", "fire = TAB\nrun = CTRL\n"}) {
    std::vector<std::string> problems;
    const PlayerControls players = ParseControls(mine, problems);
    ScriptOptions replay;
    replay.replaying = true;
    replay.afterStartup = [&] {
      game->controls = players;
      std::optional<demo::Demo> again = app::ReadDemo(path, error);
      return again && app::StartReplay(std::move(*again), app::ReplayMode::SCRIPT, error);
    };
    ASSERT_EQ(RunScript({"wait " + std::to_string(frames)}, replay), 0) << mine;
    EXPECT_EQ(MissionState(), recorded) << mine;
    EXPECT_EQ(game->controls, players) << "the replay gives the player's controls back";
  }
}

TEST_F(ControlsPlayTest, TheControllerHasThePlayersButtonsInAMissionAndTheStandardOnesElsewhere) {
  StartGame();
  PlayerControls c = StandardControls();
  ChooseButton(c, ACTION_FIRE, platform::PAD_X);
  game->controls = c;
  RunFrames(1);  // the title
  EXPECT_EQ(backend->host->controllerKeysSet, 0);
  ASSERT_TRUE(app::StartMission("fixture", true));
  RunFrames(1);
  EXPECT_EQ(backend->host->controllerKeys, MissionControllerKeys(c));
  Press(VK_ESCAPE);
  RunFrames(1);
  ASSERT_EQ(game->gameMode, MODE_MISSION_MENU);
  EXPECT_EQ(backend->host->controllerKeys, platform::StandardControllerKeys());
  EXPECT_EQ(backend->host->controllerKeysSet, 2);
}

TEST_F(ControlsPlayTest, TheConsoleTypesLettersAndTheEndMessageKeepsTheKeysItNames) {
  StartGame();
  ASSERT_TRUE(app::StartMission("fixture", true));
  PlayerControls c = StandardControls();
  ChooseKey(c, ACTION_CONSOLE, 'C');
  ChooseKey(c, ACTION_FIRE, 'A');
  ChooseKey(c, ACTION_QUICK_LOAD, VK_F9);
  game->controls = c;
  Level& level = *game->level;
  Press(VK_BACK);  // Backspace is nothing now
  EXPECT_EQ(level.consoleOpen, 0);
  Press('C');
  ASSERT_EQ(level.consoleOpen, 1);
  // Typed, the keys are the letters on them, Backspace deletes, Enter runs the text.
  for (int vk : {int('A'), int('R'), int('C'), int(VK_BACK), int('X')}) Press(vk);
  EXPECT_EQ(std::string(level.consoleText, size_t(level.consoleLength)), "ARX");
  Press(VK_RETURN);
  EXPECT_EQ(level.consoleOpen, 0);
  // The end message names Enter, N and F7 and means them; the player's F9 is not its quick load.
  level.EndMission("geschafft", RESULT_ACCOMPLISHED);
  Press(VK_F9);
  EXPECT_TRUE(level.HasMessageBox());
  Press(VK_F7);
  EXPECT_TRUE(!game->level || !game->level->HasMessageBox());
}

}  // namespace
