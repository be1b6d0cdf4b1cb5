// The SDL backend end to end on SDL's invisible drivers: window, back buffer, events, sound buffers, and
// what the mixer really writes to an audio device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "fixtures/fixtures.h"
#include "platform/files.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_util.h"
#include "platform/sdl/window_settings.h"
#include "platform/virtual_keys.h"
#include "util/wave_format.h"

namespace platform::sdl {
namespace {

// A "fmt " record of plain PCM.
std::vector<uint8_t> PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  return WaveFormatRecord(channels, rate, bits);
}

// Sets an environment variable for one test and puts the old value back after it; SDL reads its driver
// choice when a subsystem starts.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    fixtures::SetEnv(name, value.c_str());
  }
  ~ScopedEnv() {
    if (old_) {
      fixtures::SetEnv(name_, old_->c_str());
    } else {
      fixtures::UnsetEnv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Keeps SDL off the user's session bus while a test runs. Without a bus, libdbus's attempt to start one
// through the X display leaks a buffer inside libdbus, which the leak checker would pin on the test.
class SdlBackend : public ::testing::Test {
 private:
  ScopedEnv noBus_{"DBUS_SESSION_BUS_ADDRESS", "disabled:"};
};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = scancode;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// SDL's poll may answer "nothing" once while events pushed behind its pump marker still wait; the game
// just takes them at its next pass. Here: the next game event within a few polls.
bool NextEvent(Host& host, Event& event) {
  for (int i = 0; i < 3; ++i) {
    if (host.PollEvent(event)) return true;
  }
  return false;
}

TEST_F(SdlBackend, WindowDisplayAndEventsOnTheDummyDriver) {
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  auto factory = MakeSdlBackend(SdlOptions{});
  auto host = factory->CreateMainWindow();
  ASSERT_NE(host, nullptr);
  auto display = factory->SetupDisplay();
  ASSERT_NE(display, nullptr);

  const PixelFormat format = display->Format();
  EXPECT_TRUE(format.rgb);
  EXPECT_EQ(format.redMask, 0xF800u);
  EXPECT_EQ(format.greenMask, 0x07E0u);
  EXPECT_EQ(format.blueMask, 0x001Fu);

  uint16_t* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(display->Lock(&pixels, &pitch));
  ASSERT_GE(pitch, 640);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) pixels[y * pitch + x] = static_cast<uint16_t>(x ^ y);
  }
  display->Unlock();
  display->Flip();
  EXPECT_FALSE(display->IsLost());

  // Drain what SDL queued while the window came up (focus, exposure), then feed our own.
  Event event;
  while (NextEvent(*host, event)) {
  }

  host->PostQuit(3);
  SDL_Event keys[] = {
      KeyEvent(SDL_KEYDOWN, SDLK_KP_8, SDL_SCANCODE_KP_8),
      KeyEvent(SDL_KEYDOWN, SDLK_KP_8, SDL_SCANCODE_KP_8, true),  // auto-repeat
      KeyEvent(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN),  // dropped
      KeyEvent(SDL_KEYUP, SDLK_KP_8, SDL_SCANCODE_KP_8),
      KeyEvent(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11),
      WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
      WindowEvent(SDL_WINDOWEVENT_EXPOSED),  // redraws, no game event
      WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
  };
  for (SDL_Event& e : keys) ASSERT_EQ(SDL_PushEvent(&e), 1);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);

  struct Expected {
    EventType type;
    int key;
    bool active;
    int code;
  };
  const Expected expected[] = {
      {EventType::Quit, 0, false, 3},
      {EventType::KeyDown, VK_NUMPAD8, false, 0},
      {EventType::KeyDown, VK_NUMPAD8, false, 0},
      {EventType::KeyUp, VK_NUMPAD8, false, 0},
      {EventType::KeyDown, VK_F11, false, 0},
      {EventType::Activate, 0, false, 0},
      {EventType::Activate, 0, true, 0},
      {EventType::Close, 0, false, 0},
  };
  for (const Expected& want : expected) {
    ASSERT_TRUE(NextEvent(*host, event));
    EXPECT_EQ(event.type, want.type);
    EXPECT_EQ(event.key, want.key);
    EXPECT_EQ(event.active, want.active);
    EXPECT_EQ(event.code, want.code);
  }
  EXPECT_FALSE(NextEvent(*host, event));

  // Waiting must leave the event for the next poll.
  SDL_Event space = KeyEvent(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE);
  ASSERT_EQ(SDL_PushEvent(&space), 1);
  host->WaitEvent(10000);
  ASSERT_TRUE(NextEvent(*host, event));
  EXPECT_EQ(event.type, EventType::KeyDown);
  EXPECT_EQ(event.key, VK_SPACE);

  // Waiting without a timeout, as the game does while its window is in the background, ends when an
  // event comes.
  std::thread later([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SDL_Event enter = KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
    SDL_PushEvent(&enter);
  });
  host->WaitEvent(Host::kWaitForever);
  later.join();
  ASSERT_TRUE(NextEvent(*host, event));
  EXPECT_EQ(event.key, VK_RETURN);

  // A reset renderer makes the display lost until it is restored; flipping in between is harmless.
  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  ASSERT_EQ(SDL_PushEvent(&reset), 1);
  EXPECT_FALSE(NextEvent(*host, event));
  EXPECT_TRUE(display->IsLost());
  display->Flip();
  display->Restore();
  EXPECT_FALSE(display->IsLost());
  display->Flip();
}

TEST_F(SdlBackend, SoundBuffersOnTheDummyDriver) {
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  auto factory = MakeSdlBackend(SdlOptions{});
  auto sound = factory->SetupSound();
  ASSERT_NE(sound, nullptr);

  const auto mono16 = PcmFormat(1, 22050, 16);
  EXPECT_EQ(sound->CreateBuffer(mono16.data(), mono16.size(), 0), nullptr);
  const auto float32 = [] {
    auto f = PcmFormat(1, 22050, 32);
    f[0] = 3;
    return f;
  }();
  EXPECT_EQ(sound->CreateBuffer(float32.data(), float32.size(), 400), nullptr);
  EXPECT_EQ(sound->CreateBuffer(mono16.data(), 14, 400), nullptr);

  auto buffer = sound->CreateBuffer(mono16.data(), mono16.size(), 400);
  ASSERT_NE(buffer, nullptr);
  void* data = nullptr;
  EXPECT_FALSE(buffer->Lock(0, 401, &data));
  EXPECT_FALSE(buffer->Lock(400, 1, &data));
  EXPECT_FALSE(buffer->Lock(0xFFFFFF00u, 0x200, &data));  // wraps in 32 bits
  EXPECT_FALSE(buffer->Unlock());
  ASSERT_TRUE(buffer->Lock(0, 400, &data));
  EXPECT_FALSE(buffer->Lock(0, 400, &data));  // one lock at a time
  auto* samples = static_cast<int16_t*>(data);
  for (int i = 0; i < 200; ++i) samples[i] = static_cast<int16_t>(i * 100);
  EXPECT_TRUE(buffer->Unlock());
  EXPECT_FALSE(buffer->Unlock());

  // The game's way to play: stop, rewind, play; then the same while the callback runs.
  for (bool loop : {false, true, true}) {
    buffer->Stop();
    buffer->SetPosition(0);
    buffer->Play(loop);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  auto second = sound->CreateBuffer(PcmFormat(2, 8000, 8).data(), 16, 64);
  ASSERT_NE(second, nullptr);
  second->Play(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));

  // The device may go first (the game never closes it before its buffers, but nothing may break if it
  // does): the buffers stay usable and silent.
  sound.reset();
  buffer->Play(true);
  buffer->Stop();
  second.reset();
  buffer.reset();
}

// Plays a looping 440 Hz tone into SDL's disk driver and reads back what the mixer wrote.
TEST_F(SdlBackend, ToneComesOutOfTheDeviceAtItsPitch) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("quarzel_sdl_tone_" + std::to_string(getpid()) + ".raw");
  std::filesystem::remove(file);
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
  auto factory = MakeSdlBackend(SdlOptions{});
  auto sound = factory->SetupSound();
  if (sound == nullptr) GTEST_SKIP() << "no disk audio driver in this SDL";

  // One second of a 440 Hz sine at 22050 Hz, mono: an exact number of periods, so the loop is seamless.
  constexpr int kRate = 22050;
  constexpr double kAmplitude = 16000.0;
  const auto format = PcmFormat(1, kRate, 16);
  auto tone = sound->CreateBuffer(format.data(), format.size(), kRate * 2);
  ASSERT_NE(tone, nullptr);
  void* data = nullptr;
  ASSERT_TRUE(tone->Lock(0, kRate * 2, &data));
  for (int i = 0; i < kRate; ++i) {
    static_cast<int16_t*>(data)[i] =
        static_cast<int16_t>(std::lround(kAmplitude * std::sin(2.0 * std::numbers::pi * 440.0 * i / kRate)));
  }
  ASSERT_TRUE(tone->Unlock());
  tone->SetPosition(0);
  tone->Play(true);

  // The disk driver writes in real time; wait for a good half second of stereo 16-bit at 44100 Hz.
  const uintmax_t wanted = 44100 * 4 * 6 / 10;
  for (int i = 0; i < 1000; ++i) {
    std::error_code error;
    if (std::filesystem::file_size(file, error) >= wanted && !error) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  sound.reset();
  tone.reset();

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();  // Windows removes no file that is still open
  std::filesystem::remove(file);
  ASSERT_GE(bytes.size(), wanted);
  std::vector<int16_t> out(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);

  // Skip the silence before Play and measure over whole frames after it.
  size_t start = 0;
  while (start + 1 < out.size() && out[start] == 0 && out[start + 1] == 0) start += 2;
  const size_t frames = (out.size() - start) / 2;
  ASSERT_GT(frames, 44100u / 4);
  int upward = 0;
  int peak = 0;
  for (size_t i = 0; i + 1 < frames; ++i) {
    const int16_t left = out[start + 2 * i];
    const int16_t right = out[start + 2 * i + 1];
    ASSERT_EQ(left, right) << "mono must reach both sides alike, frame " << i;
    peak = std::max(peak, std::abs(static_cast<int>(left)));
    if (left < 0 && out[start + 2 * (i + 1)] >= 0) ++upward;
  }
  const double hertz = upward * 44100.0 / static_cast<double>(frames);
  EXPECT_NEAR(hertz, 440.0, 440.0 * 0.02);
  EXPECT_NEAR(peak, kAmplitude, kAmplitude * 0.02);
}

// The one window the backend made (window ids count up from 1 through the whole run).
SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 10000; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

SDL_Event TextEvent(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof(e.text.text), "%s", utf8);
  return e;
}

// Typed text, Alt+Enter and F12 on the dummy driver, and what the window remembers for the next start.
TEST_F(SdlBackend, TextFullScreenF12AndRememberedWindow) {
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  const std::filesystem::path user =
      std::filesystem::temp_directory_path() / ("quarzel_sdl_user_" + std::to_string(getpid()));
  std::filesystem::remove_all(user);
  files::SetUserDir(user.string());
  {
    auto factory = MakeSdlBackend(SdlOptions{});
    auto host = factory->CreateMainWindow();
    ASSERT_NE(host, nullptr);
    auto display = factory->SetupDisplay();
    ASSERT_NE(display, nullptr);
    Event event;
    while (NextEvent(*host, event)) {
    }

    // Text comes as Windows-1252 characters after the keys; what the code page lacks is left out.
    SDL_Event typed[] = {
        KeyEvent(SDL_KEYDOWN, 0xE4, SDL_SCANCODE_APOSTROPHE),
        TextEvent("\xC3\xA4"),
        TextEvent("Zy\xC3\x9F\xE2\x82\xAC\xE2\x98\x83\xC3\x84"),
    };
    for (SDL_Event& e : typed) ASSERT_EQ(SDL_PushEvent(&e), 1);
    const std::vector<std::pair<EventType, int>> expected = {
        {EventType::KeyDown, VK_OEM_7}, {EventType::Text, 0xE4}, {EventType::Text, 'Z'},
        {EventType::Text, 'y'},         {EventType::Text, 0xDF}, {EventType::Text, 0x80},
        {EventType::Text, 0xC4},
    };
    for (const auto& [type, key] : expected) {
      ASSERT_TRUE(NextEvent(*host, event));
      EXPECT_EQ(event.type, type);
      EXPECT_EQ(event.key, key);
    }
    EXPECT_FALSE(NextEvent(*host, event));

    // Alt+Enter switches to full screen and back; the game sees the Alt but never that Enter.
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    auto altEnter = [](Uint32 type) {
      SDL_Event e = KeyEvent(type, SDLK_RETURN, SDL_SCANCODE_RETURN);
      e.key.keysym.mod = KMOD_LALT;
      return e;
    };
    SDL_Event keys[] = {altEnter(SDL_KEYDOWN), altEnter(SDL_KEYUP),
                        KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN)};
    for (SDL_Event& e : keys) ASSERT_EQ(SDL_PushEvent(&e), 1);
    ASSERT_TRUE(NextEvent(*host, event));
    EXPECT_EQ(event.type, EventType::KeyDown);
    EXPECT_EQ(event.key, VK_RETURN);  // only the plain Enter
    EXPECT_FALSE(NextEvent(*host, event));
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(ReadText(user / "window.cfg"), "scale 0\nfullscreen 1\n");
    SDL_Event again = altEnter(SDL_KEYDOWN);
    ASSERT_EQ(SDL_PushEvent(&again), 1);
    EXPECT_FALSE(NextEvent(*host, event));
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);

    // The player makes the window bigger: its whole scale is remembered.
    SDL_SetWindowSize(window, 1400, 1000);
    while (NextEvent(*host, event)) {
    }
    EXPECT_EQ(ReadText(user / "window.cfg"), "scale 2\nfullscreen 0\n");

    // F12 is the game's (its screenshots are taken from the back buffer): the key comes through.
    SDL_Event f12[] = {KeyEvent(SDL_KEYDOWN, SDLK_F12, SDL_SCANCODE_F12),
                       KeyEvent(SDL_KEYUP, SDLK_F12, SDL_SCANCODE_F12)};
    for (SDL_Event& e : f12) ASSERT_EQ(SDL_PushEvent(&e), 1);
    ASSERT_TRUE(NextEvent(*host, event));
    EXPECT_EQ(event.type, EventType::KeyDown);
    EXPECT_EQ(event.key, VK_F12);
    ASSERT_TRUE(NextEvent(*host, event));
    EXPECT_EQ(event.type, EventType::KeyUp);
  }
  // The next start takes what was remembered, a scale only as far as it fits the desktop (1024 x 768 on
  // the dummy driver); the command line wins.
  {
    std::ofstream out(user / "window.cfg");
    out << "scale 2\nfullscreen 1\n";
  }
  for (const auto& [options, width, fullscreen] :
       std::vector<std::tuple<SdlOptions, int, bool>>{{SdlOptions{}, -1, true},
                                                      {SdlOptions{false, 0}, 640, false},
                                                      {SdlOptions{false, 2}, 1280, false}}) {
    auto factory = MakeSdlBackend(options);
    auto host = factory->CreateMainWindow();
    ASSERT_NE(host, nullptr);
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (width > 0) {
      EXPECT_EQ(w, width);
    }
    EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0, fullscreen);
  }
  files::SetUserDir("");
  std::filesystem::remove_all(user);
}

TEST_F(SdlBackend, TheMouseArrivesInPixelsOfThePictureWhateverTheWindowsSize) {
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  auto factory = MakeSdlBackend(SdlOptions{false, 1});
  auto host = factory->CreateMainWindow();
  ASSERT_NE(host, nullptr);
  auto display = factory->SetupDisplay();
  ASSERT_NE(display, nullptr);
  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr);
  Event event;
  // A window of 1400 x 1000 shows the picture twice its size, centred: 60 and 20 pixels of bars.
  SDL_SetWindowSize(window, 1400, 1000);
  while (NextEvent(*host, event)) {
  }
  struct Case {
    int wx, wy, x, y;
  };
  for (const Case& c : {Case{60, 20, 0, 0}, Case{61, 21, 0, 0}, Case{62, 22, 1, 1}, Case{1339, 979, 639, 479},
                        Case{700, 500, 320, 240}, Case{0, 0, -30, -10}, Case{1399, 999, 669, 489}}) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window);
    motion.motion.x = c.wx;
    motion.motion.y = c.wy;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    ASSERT_TRUE(NextEvent(*host, event));
    EXPECT_EQ(event.type, EventType::MouseMove);
    EXPECT_EQ(event.x, c.x) << c.wx << "," << c.wy;
    EXPECT_EQ(event.y, c.y) << c.wx << "," << c.wy;
  }
  // Buttons: left and right only, with where they were pressed; the wheel by its steps.
  SDL_Event clicks[4] = {};
  const Uint8 buttons[4] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_RIGHT};
  for (int i = 0; i < 4; ++i) {
    clicks[i].type = i == 3 ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
    clicks[i].button.windowID = SDL_GetWindowID(window);
    clicks[i].button.button = buttons[i];
    clicks[i].button.x = 260;
    clicks[i].button.y = 120;
    ASSERT_EQ(SDL_PushEvent(&clicks[i]), 1);
  }
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  ASSERT_EQ(SDL_PushEvent(&wheel), 1);
  const std::vector<std::tuple<EventType, int, bool>> expected = {
      {EventType::MouseButton, MOUSE_LEFT, true},
      {EventType::MouseButton, MOUSE_RIGHT, true},
      {EventType::MouseButton, MOUSE_RIGHT, false}};
  for (const auto& [type, key, pressed] : expected) {
    ASSERT_TRUE(NextEvent(*host, event));
    EXPECT_EQ(event.type, type);
    EXPECT_EQ(event.key, key);
    EXPECT_EQ(event.pressed, pressed);
    EXPECT_EQ(event.x, 100);
    EXPECT_EQ(event.y, 50);
  }
  ASSERT_TRUE(NextEvent(*host, event));
  EXPECT_EQ(event.type, EventType::MouseWheel);
  EXPECT_EQ(event.wheel, -2);
  EXPECT_FALSE(NextEvent(*host, event));
}

TEST(SdlWindow, WholeScaleThatFitsTheDesktop) {
  struct Case {
    int width, height, requested, scale;
  };
  const Case cases[] = {
      {1280, 1024, 0, 2}, {1920, 1040, 0, 2}, {1920, 1440, 0, 3}, {1279, 1024, 0, 1},
      {1280, 959, 0, 1},  {800, 600, 0, 1},   {320, 240, 0, 1},   {0, 0, 0, 1},
      {3840, 2160, 0, 4}, {1280, 1024, 3, 3}, {640, 480, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowScale(c.width, c.height, c.requested), c.scale)
        << c.width << "x" << c.height << " asked " << c.requested;
  }
}

TEST(SdlWindow, LetterboxKeepsWholeScalesAndShrinksOnlyBelow640x480) {
  struct Case {
    int width, height;
    ViewRect view;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1279, 960, {319, 240, 640, 480}},
      {1920, 1080, {320, 60, 1280, 960}},
      {1920, 1440, {0, 0, 1920, 1440}},
      {700, 2000, {30, 760, 640, 480}},
      {3840, 2160, {640, 120, 2560, 1920}},
      {320, 240, {0, 0, 320, 240}},
      {400, 240, {40, 0, 320, 240}},
      {320, 400, {0, 80, 320, 240}},
      {639, 480, {0, 0, 639, 479}},
      {1, 1, {0, 0, 1, 1}},
      {0, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ViewRect v = Letterbox(c.width, c.height);
    EXPECT_TRUE(v.x == c.view.x && v.y == c.view.y && v.w == c.view.w && v.h == c.view.h)
        << c.width << "x" << c.height << " gave " << v.x << "," << v.y << " " << v.w << "x" << v.h;
  }
}

TEST(SdlWindow, RememberedSettingsSurviveDamagedFiles) {
  struct Case {
    const char* text;
    int scale;
    bool fullscreen;
  };
  const Case cases[] = {
      {"scale 3\nfullscreen 1\n", 3, true},
      {"fullscreen 0\r\nscale 2\r\n", 2, false},
      {"  scale\t4  \n", 4, false},
      {"scale 0\nfullscreen 2\n", 0, false},  // out of range: not remembered
      {"scale 17\nscale -1\n", 0, false},     //
      {"scale 2x\nfullscreen\nvolume 3\n", 0, false},
      {"scale 99999999999999999999\n", 0, false},
      {"", 0, false},
      {"scale 5", 5, false},  // no newline at the end
  };
  for (const Case& c : cases) {
    const WindowSettings s = ParseWindowSettings(c.text);
    EXPECT_EQ(s.scale, c.scale) << c.text;
    EXPECT_EQ(s.fullscreen, c.fullscreen) << c.text;
  }
  const WindowSettings s = ParseWindowSettings(FormatWindowSettings(WindowSettings{7, true}));
  EXPECT_EQ(s.scale, 7);
  EXPECT_TRUE(s.fullscreen);
  // A file that cannot be written is reported, and the folder is made when it is missing.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quarzel_settings_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(SaveWindowSettings((dir / "a/b/window.cfg").string(), WindowSettings{2, false}));
  EXPECT_EQ(LoadWindowSettings((dir / "a/b/window.cfg").string())->scale, 2);
  EXPECT_FALSE(LoadWindowSettings((dir / "missing.cfg").string()));
  EXPECT_FALSE(SaveWindowSettings((dir / "a/b/window.cfg/x").string(), WindowSettings{}));
  EXPECT_FALSE(SaveWindowSettings("", WindowSettings{}));
  std::filesystem::remove_all(dir);
}

TEST(SdlWindow, EveryScaleComesBackWhateverItsNumberOfDigits) {
  // The scale is written in decimal: one digit up to 9, two from 10 to the largest, 16.
  for (int scale : {0, 1, 9, 10, 15, kMaxWindowScale}) {
    for (bool fullscreen : {false, true}) {
      const WindowSettings s = ParseWindowSettings(FormatWindowSettings(WindowSettings{scale, fullscreen}));
      EXPECT_EQ(s.scale, scale) << scale;
      EXPECT_EQ(s.fullscreen, fullscreen) << scale;
    }
  }
}

}  // namespace
}  // namespace platform::sdl
