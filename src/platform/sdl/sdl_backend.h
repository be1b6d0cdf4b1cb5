// The SDL2 backend: a real window titled "Quarzel" showing the 640 x 480 back buffer scaled by a whole
// number and letterboxed, the keyboard and game controllers as virtual-key codes, typed text, and an audio
// mixer for the sound buffers. Alt+Enter switches between window and full screen at any time; the window
// remembers its scale and full-screen choice in the user folder (platform/sdl/window_settings.h).
#pragma once

#include <memory>
#include <optional>

#include "platform/platform.h"

namespace platform::sdl {

struct SdlOptions {
  // Desktop full screen (true) or a window (false); unset: as the window was left last time.
  std::optional<bool> fullscreen;
  // Window scale; 0: the one remembered from last time when it still fits the desktop, else the largest
  // whole scale that fits.
  int scale = 0;
};

std::unique_ptr<BackendFactory> MakeSdlBackend(const SdlOptions& options);

}  // namespace platform::sdl
