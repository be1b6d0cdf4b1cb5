// The one interface between the game and the operating system. The game draws into a 16-bit back
// buffer, reads key events as Windows virtual-key codes, plays static sound buffers and asks a clock;
// everything behind these classes is a backend (SDL2 for the real game, headless for tests and scripts).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The game steps one frame every 30 ms, on every backend: the world moves by frames, not by time.
inline constexpr uint32_t kFrameMilliseconds = 30;

// Where the 16-bit pixels keep red, green and blue. `rgb` is false for a display whose pixels are not
// plain RGB fields; the game cannot draw into such a display.
struct PixelFormat {
  bool rgb = true;
  uint32_t redMask = 0xF800;
  uint32_t greenMask = 0x07E0;
  uint32_t blueMask = 0x001F;
};

// The 640 x 480 back buffer. The game locks it, draws every pixel with its own loops and unlocks it;
// the main loop then flips it to the screen.
class Display {
 public:
  virtual ~Display() = default;
  // Locks the whole back buffer: its first pixel and its pitch in pixels (at least 640). Rows run top
  // to bottom; pixel (x, y) is at pixels[y * pitch + x]. False when the buffer cannot be locked.
  virtual bool Lock(uint16_t** pixels, int* pitch) = 0;
  virtual void Unlock() = 0;
  // Shows the back buffer.
  virtual void Flip() = 0;
  // True when the display lost its surfaces (for example after a mode switch) and needs a Restore.
  virtual bool IsLost() = 0;
  virtual void Restore() = 0;
  virtual PixelFormat Format() const = 0;
};

// A static sound buffer holding one whole sound in the format it was created with. Playing restarts it,
// so a buffer never overlaps itself.
class SoundBuffer {
 public:
  virtual ~SoundBuffer() = default;
  // Gives write access to `bytes` bytes from `offset`; false when the range does not fit the buffer.
  virtual bool Lock(uint32_t offset, uint32_t bytes, void** data) = 0;
  virtual bool Unlock() = 0;
  virtual void Play(bool loop) = 0;
  virtual void Stop() = 0;
  virtual void SetPosition(uint32_t byteOffset) = 0;
};

// A voice whose samples are made while it plays: the music. The device pulls interleaved 16-bit stereo
// frames at the rate it was given whenever its mixing needs more, which may be on the device's own thread
// (the SDL backend's audio callback), so Read must guard whatever the game thread changes.
class SoundStream {
 public:
  virtual ~SoundStream() = default;
  // Writes up to `frames` frames into `stereo` and returns how many it wrote; the device takes any
  // frames short of `frames` as silence (a stream that has nothing to play returns 0).
  virtual size_t Read(int16_t* stereo, size_t frames) = 0;
};

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Plays `stream`, whose frames are made at `rate` frames a second, beside the buffers until another
  // stream or null replaces it. The device keeps the stream alive while it may still read from it.
  virtual void SetStream(std::shared_ptr<SoundStream> stream, uint32_t rate) = 0;
  // Scales every buffer by `effects` and the stream by `music` (linear gains, 0 silent, 1 as recorded)
  // from the next sample mixed on, also for sounds that are playing. The device limits the sum softly
  // instead of clipping it.
  virtual void SetVolumes(float effects, float music) = 0;
  // A buffer of `bytes` bytes whose format is the wave format record `format` (the data of a WAVE file's
  // "fmt " chunk: format tag, channels, samples per second, bytes per second, block align, bits per
  // sample). Null when the format cannot be played or the size is zero.
  virtual std::unique_ptr<SoundBuffer> CreateBuffer(const uint8_t* format, size_t formatSize,
                                                    uint32_t bytes) = 0;
};

// Keys and typed text come apart, as on Windows (a key-down message, then a character message):
//
// - KeyDown / KeyUp carry the key's virtual-key code (platform/virtual_keys.h). Letters A..Z come as they
//   are printed on the key on the user's layout (on a German keyboard the key labelled Z gives 'Z'); the
//   number row and the keypad go by their place on the keyboard, so the weapon keys 1..8 stay where they
//   are whatever the layout. A key of a letter outside A..Z (for example the German umlauts) gives the
//   code of the US key at its place.
// - Text follows the KeyDown of a key that typed something and carries one typed character in `key`: its
//   Windows-1252 code, 32..255 (so 0xE4 for a-umlaut, 0xDF for sharp s, and with Shift 'Z' or 0xC4).
//   Characters the code page lacks are not delivered. A field where the player types a name should take
//   its characters from Text events and use KeyDown only for Enter, Backspace and Escape; everything
//   else ignores Text.
// - Gamepads reach the game as KeyDown / KeyUp of the keys a keyboard player would press, marked as the
//   controller's (`controller`): those keys are already the ones the player chose for the controller's
//   buttons, so the game's own choice of keyboard keys leaves them alone.
enum class EventType {
  KeyDown,      // key: the virtual-key code; auto-repeat delivers further KeyDowns
  KeyUp,        // key: the virtual-key code
  Activate,     // active: the window gained (true) or lost (false) the focus
  Close,        // the user closed the window: the game shuts down and ends
  Quit,         // end the main loop at once with `code`
  Text,         // key: one typed character, Windows-1252
  MouseMove,    // x, y: the pointer in pixels of the 640 x 480 picture (outside it near the borders)
  MouseButton,  // key: MOUSE_LEFT or MOUSE_RIGHT; pressed: down (true) or up (false); x, y: where
  MouseWheel,   // wheel: steps turned, positive away from the user
  PadButton,    // key: a controller button (platform/gamepad.h) went down; after the keys it presses
};

enum MouseButtonCode : int { MOUSE_LEFT = 1, MOUSE_RIGHT = 2 };

// What the buttons of a game controller press: a key for each button of the standard layout
// (platform/gamepad.h numbers them, the two triggers pushed among them), 0 for nothing. The game hands a
// backend the keys the player chose for a mission, and the standard ones elsewhere.
constexpr int kControllerButtons = 23;
using ControllerKeys = std::array<int, kControllerButtons>;

struct Event {
  EventType type = EventType::KeyDown;
  int key = 0;
  bool active = false;
  int code = 0;
  int x = 0;
  int y = 0;
  bool pressed = false;
  int wheel = 0;
  bool controller = false;  // KeyDown / KeyUp: pressed by a game controller, not the keyboard
};

class Host {
 public:
  virtual ~Host() = default;
  // Takes the next waiting event; false when none waits.
  virtual bool PollEvent(Event& event) = 0;
  // Blocks until an event waits or `timeoutMs` milliseconds passed (whichever comes first); with
  // kWaitForever, until an event waits. A backend that cannot wait returns at once.
  virtual void WaitEvent(uint32_t timeoutMs) = 0;
  static constexpr uint32_t kWaitForever = 0xFFFFFFFF;
  // Queues a Quit event that ends the main loop with `code` when it is taken.
  virtual void PostQuit(int code) = 0;
  // Milliseconds since some fixed start; wraps around like any 32-bit tick count.
  virtual uint32_t TickCount() = 0;
  // Calendar time in seconds (seeds the random numbers of a mission).
  virtual int64_t CalendarSeconds() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // A line for whoever watches the game's debug output.
  virtual void DebugOutput(const char* text) = 0;
  // A message box with an exclamation icon and an OK button; returns when it was closed.
  virtual void MessageBox(const char* text, const char* caption) = 0;
  // Whether the Alt key is held right now, asked when the window is activated.
  virtual bool AltDown() = 0;
  virtual void ShowCursor(bool show) = 0;
  // The keys the controllers' buttons press from now on; a button held now lets go of its old key and
  // presses its new one. A backend without controllers has nothing to do.
  virtual void SetControllerKeys(const ControllerKeys& keys) { (void)keys; }
};

// Builds the platform services in the order the game's start-up asks for them: the main window (with its
// event queue and clock), then the display, then the sound device.
class BackendFactory {
 public:
  virtual ~BackendFactory() = default;
  // The main window. Null when it cannot be created; the game then reports that with
  // MessageBoxWithoutOwner and ends.
  virtual std::unique_ptr<Host> CreateMainWindow() = 0;
  // The 640 x 480 display with its back buffer, for the window made above.
  virtual std::unique_ptr<Display> SetupDisplay() = 0;
  // The sound device; null when none can be opened (the game then runs silent).
  virtual std::unique_ptr<SoundDevice> SetupSound() = 0;
  // A message box when there is no window (or none any more).
  virtual void MessageBoxWithoutOwner(const char* text, const char* caption) = 0;
};

}  // namespace platform
