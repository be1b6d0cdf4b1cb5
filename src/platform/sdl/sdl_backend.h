// The SDL2 backend: a real window titled "Quarzel" showing the 640 x 480 back buffer scaled by a whole
// number and letterboxed, the keyboard as virtual-key codes, and an audio mixer for the sound buffers.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform::sdl {

struct SdlOptions {
  bool fullscreen = false;  // desktop full screen instead of a window
  int scale = 0;            // window scale; 0 = the largest whole scale that fits the desktop
};

std::unique_ptr<BackendFactory> MakeSdlBackend(const SdlOptions& options);

}  // namespace platform::sdl
