// The sound side of the SDL backend: one SDL audio device whose callback mixes every playing buffer and
// the music stream.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform::sdl {

// Opens the audio subsystem (the driver SDL_AUDIODRIVER names, or SDL's choice) and its default device as
// 16-bit stereo at 44100 Hz or whatever rate the device prefers. Null when no device opens: the game runs
// silent.
std::unique_ptr<SoundDevice> OpenSoundDevice();

}  // namespace platform::sdl
