// Game controllers as keyboard keys through the real SDL backend and main loop: a mission played from
// synthetic controller events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game_globals.h"
#include "entities/player.h"
#include "fixtures/fixtures.h"
#include "fixtures/level_fixtures.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/virtual_keys.h"
#include "weapons/weapon.h"

namespace platform::sdl {
namespace {

// The SDL backend on its invisible driver, with the game's real start-up and main loop.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    fixtures::SetEnv(name, value);
  }
  ~ScopedEnv() {
    if (old_)
      fixtures::SetEnv(name_, old_->c_str());
    else
      fixtures::UnsetEnv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class PadMission : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    fixtures::MapSpec map;
    map.rows.assign(12, std::string(24, '.'));
    map.startCol = 10;
    map.startRow = 8;
    fixtures::PutLevelAssets();
    files::PutMemoryFile("maps\\fixture.map", fixtures::MapBytes(map));
    sdl_ = MakeSdlBackend(SdlOptions{});
    int code = 0;
    ASSERT_TRUE(app::Startup(*sdl_, code));
    ASSERT_TRUE(app::StartMission("fixture", true));
  }
  void TearDown() override {
    GameTest::TearDown();  // the game's record goes first: it holds the backend's window
    sdl_.reset();
  }

  // Runs the real main loop on the real clock until `frames` more frames have run.
  void Play(int frames) {
    const uint64_t until = app::FramesRun() + uint64_t(frames);
    int code = 0;
    for (int pass = 0; app::FramesRun() < until && pass < 100000; ++pass) ASSERT_TRUE(app::RunPass(code));
    ASSERT_GE(app::FramesRun(), until) << "the main loop stopped running frames";
  }
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
  void Stick(int axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 7;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value);
    Push(e);
  }
  void PadButton(int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 7;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
  }
  Player& P() { return *game->level->player; }

  ScopedEnv video_{"SDL_VIDEODRIVER", "dummy"};
  ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
  ScopedEnv noBus_{"DBUS_SESSION_BUS_ADDRESS", "disabled:"};
  std::unique_ptr<BackendFactory> sdl_;
};

TEST_F(PadMission, AControllerWalksTurnsFiresChangesWeaponsAndOpensTheMenu) {
  Play(2);
  ASSERT_EQ(game->gameMode, MODE_MISSION);
  ASSERT_EQ(P().weaponSlot, SLOT_PISTOL);
  const Vec2 start = P().position;
  const float facing = P().angle;

  // The stick pushed forward walks; let go, the agent stands.
  Stick(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Play(10);
  Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Play(2);
  const Vec2 walked = P().position;
  EXPECT_GT(Distance(start, walked), 15.0f);
  Play(3);
  EXPECT_EQ(P().position.x, walked.x);
  EXPECT_EQ(P().position.y, walked.y);

  // Sideways it turns.
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Play(5);
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Play(1);
  EXPECT_NE(P().angle, facing);

  // The right trigger fires the pistol.
  const int32_t rounds = P().equipment.ammo[SLOT_PISTOL].rounds;
  Stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Play(3);
  Stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  Play(1);
  EXPECT_LT(P().equipment.ammo[SLOT_PISTOL].rounds, rounds);
  EXPECT_EQ(game->keyDown[VK_CONTROL], 0);

  // The right shoulder takes the next weapon owned: the machine gun; X reloads it.
  PadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  PadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  Play(2);
  EXPECT_EQ(P().weaponSlot, SLOT_MACHINE_GUN);
  const int32_t magazines = P().equipment.ammo[SLOT_MACHINE_GUN].magazines;
  PadButton(SDL_CONTROLLER_BUTTON_X, true);
  PadButton(SDL_CONTROLLER_BUTTON_X, false);
  Play(1);
  EXPECT_EQ(P().equipment.ammo[SLOT_MACHINE_GUN].magazines, magazines - 1);

  // Start opens the in-game menu, where the d-pad and A work like the arrows and Enter.
  PadButton(SDL_CONTROLLER_BUTTON_START, true);
  PadButton(SDL_CONTROLLER_BUTTON_START, false);
  Play(2);
  EXPECT_EQ(game->gameMode, MODE_MISSION_MENU);

  // Unplugged while a key is held, the controller lets go of it.
  Stick(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Play(1);
  EXPECT_EQ(game->keyDown[VK_UP], 1);
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 7;
  Push(removed);
  Play(1);
  EXPECT_EQ(game->keyDown[VK_UP], 0);
}

}  // namespace
}  // namespace platform::sdl
