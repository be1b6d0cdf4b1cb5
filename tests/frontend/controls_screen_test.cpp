// The controls screen: reached from the options menus and left back to them, Enter waits for a key and
// Escape cancels, a key another action had is taken from it, "standard" puts everything back, and what
// the player chose is in controls.cfg when the game starts again.
#include "frontend/controls_screen.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/script_runner.h"
#include "fixtures/fixtures.h"
#include "frontend/menu_screen.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"

namespace {

class ControlsScreenTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A small font 25 pixels high, so the rows are where the game's are.
    fixtures::PutFont("menu\\smallfont.spr", "menu\\smallfont.cnt", " abcdefghijklmnopqrstuvwxyz", 8, 25,
                      fixtures::FilePixel(255, 255, 255) - 1);
    StartGame();
    Open(MODE_MAIN_MENU);
  }
  // The options menu's item, chosen over the menu of `mode`.
  void Open(GameMode mode) {
    MenuScreen options;
    options.ParseScript(fixtures::Bytes("ITEMCANVAS 0 0 10\nMENUITEM a ID_CONTROLS 1\n"));
    game->gameMode = mode;
    options.OnKey(VK_RETURN);
  }
  ControlsScreen& S() { return *game->controlsScreen; }
  // Moves the selection to a row with the arrow keys, from the top.
  void GoTo(int row) {
    while (S().selected != 0) Press(VK_UP);
    for (int i = 0; i < row; ++i) Press(VK_DOWN);
  }
};

TEST_F(ControlsScreenTest, TheOptionsOfEveryMenuOpenItAndEscapeOrBackReturnsThere) {
  for (GameMode mode : {MODE_MAIN_MENU, MODE_MISSION_MENU, MODE_WORLD_MAP_MENU}) {
    Open(mode);
    ASSERT_EQ(game->gameMode, MODE_CONTROLS) << mode;
    ASSERT_NE(game->controlsScreen, nullptr);
    Press(VK_ESCAPE);
    EXPECT_EQ(game->gameMode, mode);
    EXPECT_EQ(game->controlsScreen, nullptr);
    Open(mode);
    GoTo(ControlsScreen::kBackRow);
    Press(VK_RETURN);
    EXPECT_EQ(game->gameMode, mode);
    EXPECT_EQ(game->controlsScreen, nullptr);
  }
}

TEST_F(ControlsScreenTest, EnterWaitsForAKeyThatTakesItsActionAndEscapeCancels) {
  GoTo(ACTION_RUN);
  Press(VK_RETURN);
  EXPECT_EQ(S().waiting, 1);
  // Escape only cancels: nothing changes and the screen stays.
  Press(VK_ESCAPE);
  EXPECT_EQ(S().waiting, 0);
  EXPECT_EQ(game->gameMode, MODE_CONTROLS);
  EXPECT_EQ(game->controls, StandardControls());
  // Keys with a meaning of their own are refused, and the screen goes on waiting.
  Press(VK_RETURN);
  Press(VK_RETURN);
  EXPECT_EQ(S().waiting, 1);
  EXPECT_FALSE(S().note.empty());
  EXPECT_EQ(game->controls, StandardControls());
  // Shift: run has it, slow turning (which had it) has none and the note says so.
  Press(VK_SHIFT);
  EXPECT_EQ(S().waiting, 0);
  EXPECT_EQ(game->controls.keys[ACTION_RUN], VK_SHIFT);
  EXPECT_EQ(game->controls.keys[ACTION_SLOW_TURN], 0);
  EXPECT_EQ(S().note, "langsam drehen hat jetzt keine taste");
  // Fire on Space, taken from nobody.
  GoTo(ACTION_FIRE);
  Press(VK_RETURN);
  Press(VK_SPACE);
  EXPECT_EQ(game->controls.keys[ACTION_FIRE], VK_SPACE);
  EXPECT_TRUE(S().note.empty());
  // The controller's column waits for a button: keys are not buttons, Escape still cancels.
  Press(VK_RIGHT);
  Press(VK_RETURN);
  Press('Q');
  EXPECT_EQ(S().waiting, 1);
  Press(VK_ESCAPE);
  EXPECT_EQ(S().waiting, 0);
  EXPECT_EQ(game->controls.keys[ACTION_FIRE], VK_SPACE);

  // Kept at once, and there when the game starts again.
  const PlayerControls chosen = game->controls;
  EXPECT_EQ(ReadControlsFile(), chosen);
  StartGame();
  EXPECT_EQ(game->controls, chosen);
}

TEST_F(ControlsScreenTest, TheControllerColumnTakesAButtonAndTheKeyColumnOnlyTheKeyboard) {
  auto push = [&](platform::EventType type, int key, bool controller) {
    platform::Event e;
    e.type = type;
    e.key = key;
    e.controller = controller;
    backend->host->Push(e);
    DrainHeadlessEvents(*backend->host, running, exitCode);
  };
  GoTo(ACTION_FIRE);
  Press(VK_RIGHT);
  Press(VK_RETURN);
  ASSERT_EQ(S().waiting, 1);
  // A keeps its meaning; X is fire's now and reload's no longer.
  push(platform::EventType::PadButton, platform::PAD_A, false);
  EXPECT_EQ(S().waiting, 1);
  EXPECT_EQ(S().note, "a, b und start bleiben, wie sie sind");
  push(platform::EventType::PadButton, platform::PAD_X, false);
  EXPECT_EQ(S().waiting, 0);
  EXPECT_EQ(game->controls.buttons[ACTION_FIRE], platform::PAD_X);
  EXPECT_EQ(game->controls.buttons[ACTION_RELOAD], platform::PAD_NONE);
  EXPECT_EQ(S().note, "nachladen hat jetzt keinen knopf");
  // Waiting for a key, the keys a controller presses are not taken (its Escape still cancels).
  Press(VK_LEFT);
  Press(VK_RETURN);
  push(platform::EventType::KeyDown, VK_UP, true);
  push(platform::EventType::PadButton, platform::PAD_DPAD_UP, false);
  EXPECT_EQ(S().waiting, 1);
  EXPECT_EQ(game->controls.keys[ACTION_FIRE], VK_CONTROL);
  push(platform::EventType::KeyDown, VK_ESCAPE, true);
  EXPECT_EQ(S().waiting, 0);
  EXPECT_EQ(game->gameMode, MODE_CONTROLS);
  EXPECT_EQ(ReadControlsFile(), game->controls);
}

TEST_F(ControlsScreenTest, StandardPutsEveryKeyAndButtonBack) {
  PlayerControls c = StandardControls();
  ChooseKey(c, ACTION_RUN, VK_SHIFT);
  ChooseButton(c, ACTION_FIRE, platform::PAD_X);
  game->controls = c;
  Press(VK_UP);
  Press(VK_UP);  // from the first row round to the last but one
  ASSERT_EQ(S().selected, ControlsScreen::kStandardRow);
  Press(VK_RETURN);
  EXPECT_EQ(game->controls, StandardControls());
  EXPECT_EQ(ReadControlsFile(), StandardControls());
  EXPECT_EQ(game->gameMode, MODE_CONTROLS);
}

TEST_F(ControlsScreenTest, ThePointerChoosesRowAndColumnAndTheWheelScrolls) {
  const int rowY = ControlsScreen::kTop + 25 * ACTION_FIRE + 5;
  backend->host->PushMouseMove(ControlsScreen::kButtonX + 10, rowY);
  DrainHeadlessEvents(*backend->host, running, exitCode);
  EXPECT_EQ(S().selected, ACTION_FIRE);
  EXPECT_EQ(S().column, ControlsScreen::COLUMN_BUTTON);
  backend->host->PushMouseButton(platform::MOUSE_LEFT, true, ControlsScreen::kKeyX + 10, rowY);
  DrainHeadlessEvents(*backend->host, running, exitCode);
  EXPECT_EQ(S().column, ControlsScreen::COLUMN_KEY);
  EXPECT_EQ(S().waiting, 1);
  Press('F');
  EXPECT_EQ(game->controls.keys[ACTION_FIRE], 'F');
  // Rolled down to the end of the list, the last rows show; the selection stays in view.
  backend->host->PushMouseWheel(-100);
  DrainHeadlessEvents(*backend->host, running, exitCode);
  EXPECT_EQ(S().top, ControlsScreen::kRows - ControlsScreen::kVisibleRows);
  EXPECT_GE(S().selected, S().top);
  backend->host->PushMouseMove(ControlsScreen::kNameX, ControlsScreen::kTop + 25 * 11 + 5);
  DrainHeadlessEvents(*backend->host, running, exitCode);
  EXPECT_EQ(S().selected, ControlsScreen::kBackRow);
  // The keys scroll it too.
  Press(VK_DOWN);
  EXPECT_EQ(S().selected, 0);
  EXPECT_EQ(S().top, 0);
}

}  // namespace
