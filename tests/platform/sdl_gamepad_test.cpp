// Game controllers as keyboard keys: the mapping on its own, fed with what SDL would report, and then
// the real SDL backend and main loop playing a mission from synthetic controller events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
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
#include "platform/sdl/gamepad.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/virtual_keys.h"
#include "weapons/weapon.h"

namespace platform::sdl {
namespace {

// The game's side of the key events: the held-key table, and every key-down in order.
struct Keys {
  std::map<int, bool> down;
  std::vector<int> presses;
  void Apply(const std::vector<Event>& events) {
    for (const Event& e : events) {
      ASSERT_TRUE(e.type == EventType::KeyDown || e.type == EventType::KeyUp);
      if (e.type == EventType::KeyDown) {
        presses.push_back(e.key);
        down[e.key] = true;
      } else {
        ASSERT_TRUE(down[e.key]) << "key-up of " << e.key << " without a key-down";
        down[e.key] = false;
      }
    }
  }
  std::vector<int> Held() const {
    std::vector<int> held;
    for (const auto& [key, isDown] : down)
      if (isDown) held.push_back(key);
    return held;
  }
};

class Pad : public ::testing::Test {
 protected:
  void Button(int button, bool down, SDL_JoystickID pad = 1) {
    std::vector<Event> out;
    mapper.Button(pad, button, down, now, out);
    keys.Apply(out);
  }
  void Axis(int axis, int value, SDL_JoystickID pad = 1) {
    std::vector<Event> out;
    mapper.Axis(pad, axis, value, now, out);
    keys.Apply(out);
  }
  std::vector<int> Tap(int button) {
    keys.presses.clear();
    Button(button, true);
    Button(button, false);
    return keys.presses;
  }

  GamepadMapper mapper;
  Keys keys;
  uint32_t now = 1000;
};

TEST_F(Pad, ButtonsHoldTheKeysOfTheKeyboard) {
  struct Case {
    int button;
    int key;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, VK_RETURN},
      {SDL_CONTROLLER_BUTTON_B, VK_ESCAPE},
      {SDL_CONTROLLER_BUTTON_START, VK_ESCAPE},
      {SDL_CONTROLLER_BUTTON_X, 'R'},
      {SDL_CONTROLLER_BUTTON_Y, 'X'},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT},
  };
  for (const Case& c : cases) {
    Button(c.button, true);
    EXPECT_EQ(keys.Held(), std::vector<int>{c.key}) << "button " << c.button;
    Button(c.button, true);  // reported twice: still one press
    Button(c.button, false);
    EXPECT_TRUE(keys.Held().empty()) << "button " << c.button;
  }
  // Buttons the game has no use for hold nothing.
  for (int button :
       {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_LEFTSTICK}) {
    Button(button, true);
    EXPECT_TRUE(keys.Held().empty()) << "button " << button;
    Button(button, false);
  }
  // A release without a press (held while the controller was plugged in) is nothing either.
  Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_TRUE(keys.presses.size() == std::size(cases));
}

TEST_F(Pad, SticksAndTriggersHoldKeysByHowFarTheyArePushed) {
  // Each step moves one axis to a value; then the keys held must be these.
  struct Step {
    int axis;
    int value;
    std::vector<int> held;
  };
  const int lx = SDL_CONTROLLER_AXIS_LEFTX, ly = SDL_CONTROLLER_AXIS_LEFTY, rx = SDL_CONTROLLER_AXIS_RIGHTX;
  const int lt = SDL_CONTROLLER_AXIS_TRIGGERLEFT, rt = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  const std::vector<Step> steps = {
      {lx, 5000, {}},                            // resting near the middle
      {lx, -12000, {VK_SHIFT, VK_LEFT}},         // a gentle push turns slowly
      {lx, -9000, {VK_SHIFT, VK_LEFT}},          // easing off a little keeps it
      {lx, -7999, {}},                           // below the release point it lets go
      {lx, -11999, {}},                          // and needs the full push point again
      {lx, -32768, {VK_LEFT}},                   // all the way: full speed
      {lx, -24000, {VK_LEFT}},                   // full until clearly back
      {lx, -22999, {VK_SHIFT, VK_LEFT}},         //
      {lx, 32767, {VK_RIGHT}},                   // straight over to the other side
      {lx, 0, {}},                               //
      {ly, -20000, {VK_UP}},                     // forward, however far
      {ly, -32768, {VK_UP}},                     //
      {lx, 30000, {VK_UP, VK_RIGHT}},            // forward and turning together
      {ly, 20000, {VK_DOWN, VK_RIGHT}},          //
      {lx, 0, {VK_DOWN}},                        //
      {ly, 0, {}},                               //
      {rx, -20000, {VK_MENU, VK_LEFT}},          // the right stick steps sideways
      {rx, 20000, {VK_MENU, VK_RIGHT}},          //
      {rx, 0, {}},                               //
      {SDL_CONTROLLER_AXIS_RIGHTY, -32768, {}},  // nothing
      {rt, 20000, {VK_CONTROL}},                 // fire
      {lt, 32767, {VK_TAB, VK_CONTROL}},         // and run
      {rt, 9000, {VK_TAB, VK_CONTROL}},          //
      {rt, 0, {VK_TAB}},                         //
      {lt, 0, {}},                               //
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    Axis(steps[i].axis, steps[i].value);
    std::vector<int> want = steps[i].held;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(keys.Held(), want) << "step " << i << ": axis " << steps[i].axis << " at " << steps[i].value;
  }
}

TEST_F(Pad, AKeyStaysDownWhileAnythingHoldsIt) {
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000, 2);  // a second controller
  EXPECT_EQ(keys.presses, std::vector<int>{VK_UP});
  EXPECT_EQ(mapper.Holders(VK_UP), 3);
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_EQ(keys.Held(), std::vector<int>{VK_UP});
  // Unplugging the second controller lets go of what it held.
  std::vector<Event> out;
  mapper.Removed(2, out);
  keys.Apply(out);
  EXPECT_TRUE(keys.Held().empty());
  EXPECT_EQ(mapper.Holders(VK_UP), 0);

  // Losing the focus lets go of everything; the controls must be pushed again afterwards.
  Button(SDL_CONTROLLER_BUTTON_A, true);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, -32767, 3);
  out.clear();
  mapper.ReleaseAll(out);
  keys.Apply(out);
  EXPECT_TRUE(keys.Held().empty());
  Button(SDL_CONTROLLER_BUTTON_A, false);  // the release that follows is no key-up
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  EXPECT_EQ(keys.Held(), std::vector<int>{VK_CONTROL});
}

TEST_F(Pad, HeldDirectionsRepeatLikeKeysButNothingElseDoes) {
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Button(SDL_CONTROLLER_BUTTON_A, true);
  keys.presses.clear();
  auto repeatsAt = [&](uint32_t when) {
    std::vector<Event> out;
    mapper.Repeat(when, out);
    keys.Apply(out);
    return keys.presses.size();
  };
  EXPECT_EQ(repeatsAt(now + GamepadMapper::kRepeatDelayMs - 1), 0u);
  EXPECT_EQ(repeatsAt(now + GamepadMapper::kRepeatDelayMs), 1u);
  EXPECT_EQ(repeatsAt(now + GamepadMapper::kRepeatDelayMs + 50), 1u);
  EXPECT_EQ(repeatsAt(now + GamepadMapper::kRepeatDelayMs + GamepadMapper::kRepeatIntervalMs), 2u);
  // After a stall of seconds: one repeat, not a burst.
  EXPECT_EQ(repeatsAt(now + 10000), 3u);
  EXPECT_EQ(repeatsAt(now + 10000 + GamepadMapper::kRepeatIntervalMs - 1), 3u);
  EXPECT_EQ(keys.presses, (std::vector<int>{VK_DOWN, VK_DOWN, VK_DOWN}));
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  EXPECT_EQ(repeatsAt(now + 20000), 3u);

  // The tick count wraps around without a flood of repeats or a stuck key.
  now = 0xFFFFFF00u;
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  keys.presses.clear();
  EXPECT_EQ(repeatsAt(0xFFFFFFFFu), 0u);
  EXPECT_EQ(repeatsAt(now + GamepadMapper::kRepeatDelayMs), 1u);
}

TEST_F(Pad, ShouldersAskForTheNextAndThePreviousWeapon) {
  const int next = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, previous = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
  EXPECT_EQ(Tap(next), std::vector<int>{VK_NEXT});
  EXPECT_EQ(Tap(previous), std::vector<int>{VK_PRIOR});
  EXPECT_TRUE(keys.Held().empty());
}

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
  ASSERT_EQ(P().animId, SLOT_PISTOL);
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
  EXPECT_EQ(P().animId, SLOT_MACHINE_GUN);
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
