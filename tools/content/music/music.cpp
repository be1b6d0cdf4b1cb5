/*
 * Lists the pack's music and turns each score into an Ogg Vorbis file: RenderMusicFile renders the
 * score, pads a looping mix with FileLayout and tags where the loop lies before encoding.
 * WriteMusic renders on two threads, each filling its own indices of shared vectors, and writes
 * the files in list order only after both finish, so the result does not depend on timing.
 */
#include "content/music/music.h"

#include <cstdio>
#include <thread>

#include "content/music/ogg_writer.h"
#include "content/music/pieces.h"

namespace content::music {

const std::vector<MusicDesign>& MusicDesigns() {
  // The missions' loops are named after the looks of the tile sets (gfx\tiles\harbour.til plays
  // music\harbour.ogg).
  static const std::vector<MusicDesign> designs = {
      {"music\\theme.ogg", Theme},     {"music\\worldmap.ogg", WorldMap},
      {"music\\harbour.ogg", Harbour}, {"music\\city.ogg", City},
      {"music\\desert.ogg", Desert},   {"music\\accomplished.ogg", Accomplished},
      {"music\\failed.ogg", Failed},
  };
  return designs;
}

// A looping mix of N frames becomes its last kLoopPad frames, all N, then its first kLoopPad: N =
// 10000 gives 18192 frames with the loop at 4096..14095. A mix shorter than kLoopPad stays as it
// is.
Stereo FileLayout(const Stereo& mix, bool loops) {
  if (!loops || mix.Size() < kLoopPad) return mix;
  Stereo out;
  for (int side = 0; side < 2; ++side) {
    const sound::Signal& in = side == 0 ? mix.left : mix.right;
    sound::Signal& s = side == 0 ? out.left : out.right;
    s.assign(in.end() - std::ptrdiff_t(kLoopPad), in.end());
    s.insert(s.end(), in.begin(), in.end());
    s.insert(s.end(), in.begin(), in.begin() + std::ptrdiff_t(kLoopPad));
  }
  return out;
}

bool RenderMusicFile(const MusicDesign& design, std::vector<uint8_t>& ogg, std::string& error,
                     Stereo* mixOut) {
  const Piece piece = design.score();
  const Stereo mix = RenderPiece(piece);
  if (mix.Size() == 0) {
    error = "the score rendered nothing";
    return false;
  }
  std::vector<std::pair<std::string, std::string>> comments = {{"TITLE", design.gameName}};
  if (piece.loops) {
    comments.push_back({"LOOPSTART", std::to_string(kLoopPad)});
    comments.push_back({"LOOPLENGTH", std::to_string(mix.Size())});
  }
  if (!EncodeOgg(FileLayout(mix, piece.loops), kMusicRate, kQuality, comments, ogg, error)) return false;
  if (mixOut) *mixOut = mix;
  return true;
}

}  // namespace content::music

namespace content {

bool WriteMusic(Pack& pack) {
  using namespace content::music;
  const std::vector<MusicDesign>& designs = MusicDesigns();
  std::vector<std::vector<uint8_t>> files(designs.size());
  std::vector<std::string> errors(designs.size());
  // int, not bool: vector<bool> packs entries into shared bits, so two threads setting
  // neighbouring entries would race.
  std::vector<int> ok(designs.size(), 0);
  // The pieces are independent: two at a time, as the build machines have two cores.
  auto work = [&](size_t first) {
    for (size_t i = first; i < designs.size(); i += 2)
      ok[i] = RenderMusicFile(designs[i], files[i], errors[i]);
  };
  // The other thread takes the odd indices and this one the even: with seven designs, 1,3,5 there
  // and 0,2,4,6 here.
  std::thread other(work, 1);
  work(0);
  other.join();
  bool all = true;
  for (size_t i = 0; i < designs.size(); ++i) {
    if (!ok[i]) {
      std::fprintf(stderr, "quarzel-content: %s: %s\n", designs[i].gameName, errors[i].c_str());
      all = false;
      continue;
    }
    // Write comes first so a failure never skips the remaining files.
    all = pack.Write(designs[i].gameName, files[i]) && all;
  }
  return all;
}

}  // namespace content
