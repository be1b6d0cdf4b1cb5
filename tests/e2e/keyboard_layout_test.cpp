// The SDL backend on a real X server with a German keyboard layout: the keys a player presses become the
// virtual-key codes and typed characters the game expects (letters as on the keycaps, digits by place,
// umlauts as Windows-1252 characters).
#include <SDL.h>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/x_session.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/virtual_keys.h"

namespace e2e {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define QUARZEL_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARZEL_LEAK_CHECK 1
#endif
#endif

#ifdef QUARZEL_LEAK_CHECK
using LeakCheckOff = __lsan::ScopedDisabler;
#else
struct LeakCheckOff {};
#endif

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(KeyboardLayout, GermanKeysReachTheGameAsOnTheirKeycaps) {
  for (const char* tool : {"Xvfb", "xdotool", "setxkbmap"}) {
    if (FindOnPath(tool).empty())
      GTEST_SKIP() << tool << " is not installed (packages xvfb, xdotool, x11-xkb-utils)";
  }
  TempDir dir;
  std::string error;
  std::unique_ptr<XServer> x = XServer::Start(dir.File("xvfb.log"), &error);
  ASSERT_TRUE(x) << error;
  const std::vector<std::string> env = EnvironmentWith({{"DISPLAY", x->Display()}});
  RunResult layout = e2e::Run({"setxkbmap", "-display", x->Display(), "de"}, env, Millis(10000));
  if (!layout.Ok()) GTEST_SKIP() << "no German layout for the X server: " << layout.err;

  // The X libraries that SDL loads for the window keep a few bytes for the life of the process and are
  // unloaded at SDL_Quit, so the leak checker cannot even name them; the backend's own clean-up is
  // checked on SDL's dummy driver (tests/platform).
  [[maybe_unused]] LeakCheckOff leakCheckOff;
  ScopedEnv display("DISPLAY", x->Display());
  ScopedEnv video("SDL_VIDEODRIVER", "x11");
  ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  ScopedEnv noCache("MESA_SHADER_CACHE_DISABLE", "true");
  auto backend = platform::sdl::MakeSdlBackend(platform::sdl::SdlOptions{false, 1});
  auto host = backend->CreateMainWindow();
  ASSERT_NE(host, nullptr);
  auto screen = backend->SetupDisplay();
  ASSERT_NE(screen, nullptr);
  screen->Flip();

  // The window, focused by hand (there is no window manager).
  std::string window;
  for (int i = 0; i < 100 && window.empty(); ++i) {
    platform::Event ignored;
    while (host->PollEvent(ignored)) {
    }
    RunResult found = e2e::Run({"xdotool", "search", "--name", "^Quarzel$"}, env, Millis(5000));
    window = found.out.substr(0, found.out.find('\n'));
    if (window.empty()) std::this_thread::sleep_for(Millis(50));
  }
  ASSERT_FALSE(window.empty()) << "the window never showed";
  ASSERT_TRUE(e2e::Run({"xdotool", "windowfocus", "--sync", window}, env, Millis(5000)).Ok());

  // X key codes of the physical keys (the US names of their places): Y, Z, ', ;, [, -, 1, 2, then
  // Shift with the ' key.
  RunResult typed = e2e::Run(
      {"xdotool", "key", "--delay", "30", "29", "52", "48", "47", "34", "20", "10", "11", "shift+48"}, env,
      Millis(10000));
  ASSERT_TRUE(typed.Ok()) << typed.err;
  const std::vector<std::pair<platform::EventType, int>> expected = {
      {platform::EventType::KeyDown, 'Z'},
      {platform::EventType::Text, 'z'},  // the key labelled Z
      {platform::EventType::KeyDown, 'Y'},
      {platform::EventType::Text, 'y'},  //
      {platform::EventType::KeyDown, VK_OEM_7},
      {platform::EventType::Text, 0xE4},  // a-umlaut
      {platform::EventType::KeyDown, VK_OEM_1},
      {platform::EventType::Text, 0xF6},  // o-umlaut
      {platform::EventType::KeyDown, VK_OEM_4},
      {platform::EventType::Text, 0xFC},  // u-umlaut
      {platform::EventType::KeyDown, VK_OEM_MINUS},
      {platform::EventType::Text, 0xDF},  // sharp s
      {platform::EventType::KeyDown, '1'},
      {platform::EventType::Text, '1'},  // the weapon keys
      {platform::EventType::KeyDown, '2'},
      {platform::EventType::Text, '2'},  //
      {platform::EventType::KeyDown, VK_SHIFT},
      {platform::EventType::KeyDown, VK_OEM_7},
      {platform::EventType::Text, 0xC4},  // capital A-umlaut
  };
  std::vector<std::pair<platform::EventType, int>> got;
  for (int i = 0; i < 200 && got.size() < expected.size(); ++i) {
    platform::Event e;
    while (host->PollEvent(e)) {
      if (e.type == platform::EventType::KeyDown || e.type == platform::EventType::Text)
        got.emplace_back(e.type, e.key);
    }
    host->WaitEvent(20);
  }
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(got[i].first, expected[i].first) << i;
    EXPECT_EQ(got[i].second, expected[i].second) << i;
  }
}

}  // namespace
}  // namespace e2e
