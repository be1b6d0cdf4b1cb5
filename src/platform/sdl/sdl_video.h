// The window side of the SDL backend: the window with its renderer and screen texture, the host that
// turns SDL events into the game's events, and the display that shows the back buffer.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace platform::sdl {

// Window, renderer and screen texture, shared by the host (which sees the events that concern them) and
// the display (which draws with them). Freed when the last of the two goes.
class VideoState;

// Opens the video subsystem and the window. Null (with SDL's reason on stderr) when it cannot.
std::shared_ptr<VideoState> OpenVideo(const SdlOptions& options);

std::unique_ptr<Host> MakeHost(std::shared_ptr<VideoState> video);
std::unique_ptr<Display> MakeDisplay(std::shared_ptr<VideoState> video);

}  // namespace platform::sdl
