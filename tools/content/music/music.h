// The music of the pack: each piece's game name and score, and how a score becomes the bytes of its Ogg
// Vorbis file. A loop's file holds, around the loop itself, the last kLoopPad frames of the loop before it
// and the first kLoopPad after it; its comments LOOPSTART and LOOPLENGTH tell the game where the loop
// lies, so the encoder sees the music run on across both edges and the seam decodes without a click.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/common/pack.h"
#include "content/music/score.h"

namespace content::music {

constexpr int kMusicRate = 22050;
constexpr size_t kLoopPad = 4096;
// libvorbis's variable bit rate setting: about 40 kbit/s for stereo at this rate.
constexpr float kQuality = 0.1f;

struct MusicDesign {
  const char* gameName;  // "music\\theme.ogg"
  Piece (*score)();
};

// Every piece of the pack, in a fixed order.
const std::vector<MusicDesign>& MusicDesigns();

// The loop with its padding as the file holds it (a piece that does not loop stays as it is).
Stereo FileLayout(const Stereo& mix, bool loops);
// Renders a piece to the bytes of its file; the mix (without the padding) too, when asked.
bool RenderMusicFile(const MusicDesign& design, std::vector<uint8_t>& ogg, std::string& error,
                     Stereo* mix = nullptr);

}  // namespace content::music

namespace content {
// Every piece of music of the pack, composed and encoded.
bool WriteMusic(Pack& pack);
}  // namespace content
