// Ogg Vorbis files of the music, written with libvorbis. The same samples always give the same bytes (the
// stream's serial number is fixed), so the pack stays deterministic.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/music/score.h"

namespace content::music {

// Encodes a stereo mix at `rate` with variable bit rate at `quality` (-0.1 .. 1), with the given comments
// ("LOOPSTART", "4096"). False with a reason when libvorbis refuses.
bool EncodeOgg(const Stereo& mix, int rate, float quality,
               const std::vector<std::pair<std::string, std::string>>& comments, std::vector<uint8_t>& out,
               std::string& error);

}  // namespace content::music
