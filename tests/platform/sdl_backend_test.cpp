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
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_util.h"

namespace platform::sdl {
namespace {

// A "fmt " record of plain PCM.
std::vector<uint8_t> PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  const uint32_t perSecond = rate * align;
  return {1,
          0,
          static_cast<uint8_t>(channels),
          0,
          static_cast<uint8_t>(rate),
          static_cast<uint8_t>(rate >> 8),
          static_cast<uint8_t>(rate >> 16),
          static_cast<uint8_t>(rate >> 24),
          static_cast<uint8_t>(perSecond),
          static_cast<uint8_t>(perSecond >> 8),
          static_cast<uint8_t>(perSecond >> 16),
          static_cast<uint8_t>(perSecond >> 24),
          static_cast<uint8_t>(align),
          0,
          static_cast<uint8_t>(bits),
          0};
}

// Sets an environment variable for one test and puts the old value back after it; SDL reads its driver
// choice when a subsystem starts.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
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
      KeyEvent(SDL_KEYDOWN, SDLK_F12, SDL_SCANCODE_F12),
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
      {EventType::Quit, 0, false, 3},      {EventType::KeyDown, 104, false, 0},
      {EventType::KeyDown, 104, false, 0}, {EventType::KeyUp, 104, false, 0},
      {EventType::KeyDown, 123, false, 0}, {EventType::Activate, 0, false, 0},
      {EventType::Activate, 0, true, 0},   {EventType::Close, 0, false, 0},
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
  EXPECT_EQ(event.key, 32);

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
  EXPECT_EQ(event.key, 13);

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

TEST(SdlWindow, GameTextsReachSdlAsUtf8) {
  struct Case {
    const char* cp1252;
    const char* utf8;
  };
  const Case cases[] = {
      {"error creating main window!", "error creating main window!"},
      {"SCHALLD\xC4MPFER", "SCHALLD\xC3\x84MPFER"},
      {"Gr\xFC\xDF"
       "e \xA7",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xC2\xA7"},
      {"\x80 \x85 \x99 \x9F", "\xE2\x82\xAC \xE2\x80\xA6 \xE2\x84\xA2 \xC5\xB8"},
      {"\x81\x8D\x8F\x90\x9D", "?????"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
}

}  // namespace
}  // namespace platform::sdl
