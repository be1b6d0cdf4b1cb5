// The pack's music as the game plays it: every piece a screen can ask for is there and decodes at the
// player's rate; the missions' loops run two to three minutes and the menus' at least one; every look of
// the tile sets has its loop; the level stays under -12 dBFS on average and the peaks under -1 dBFS; and
// no loop's seam steps further than the music around it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/app.h"
#include "fixtures/fixtures.h"
#include "platform/files.h"
#include "sound/music.h"
#include "sound/vorbis_piece.h"

namespace {

struct Expected {
  const char* name;
  bool loops;
  double minSeconds, maxSeconds;
};

class MusicPack : public PackTest {};

TEST_F(MusicPack, EveryPieceIsThereWithItsLengthLevelAndASmoothSeam) {
  const Expected pieces[] = {
      {app::kMusicTheme, true, 60, 180},      {app::kMusicWorldMap, true, 60, 180},
      {"music\\harbour.ogg", true, 120, 180}, {"music\\city.ogg", true, 120, 180},
      {"music\\desert.ogg", true, 120, 180},  {app::kMusicAccomplished, false, 2, 10},
      {app::kMusicFailed, false, 2, 10},
  };
  for (const Expected& e : pieces) {
    SCOPED_TRACE(e.name);
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    ASSERT_TRUE(files::ReadAll(e.name, *bytes));
    auto piece = VorbisPiece::Open(bytes);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Rate(), MusicPlayer::kRate);
    EXPECT_EQ(piece->Loops(), e.loops);
    // The whole piece once (a loop: from its start to its end, and on for a second into the next round).
    const size_t frames = e.loops ? piece->LoopLength() + MusicPlayer::kRate : 20 * MusicPlayer::kRate;
    std::vector<int16_t> pcm(2 * frames);
    size_t got = 0;
    while (got < frames) {
      const size_t n = piece->Read(pcm.data() + 2 * got, std::min<size_t>(4096, frames - got));
      if (n == 0) break;
      got += n;
    }
    const size_t length = e.loops ? piece->LoopLength() : got;
    if (e.loops) {
      ASSERT_EQ(got, frames);
    }
    const double seconds = double(length) / MusicPlayer::kRate;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);
    double sum = 0;
    int peak = 0;
    for (size_t i = 0; i < 2 * length; ++i) {
      sum += double(pcm[i]) * pcm[i];
      peak = std::max(peak, std::abs(int(pcm[i])));
    }
    const double rmsDb = 20 * std::log10(std::sqrt(sum / double(2 * length)) / 32768.0);
    EXPECT_LT(rmsDb, -12.0);
    EXPECT_GT(rmsDb, -30.0);  // and is heard at all
    EXPECT_LT(20 * std::log10(peak / 32768.0), -1.0);
    if (!e.loops) continue;
    // The seam: the step from the loop's last frame to its first is no larger than the largest step within
    // a tenth of a second on either side.
    auto step = [&](size_t i, int side) { return std::abs(pcm[2 * i + side] - pcm[2 * i - 2 + side]); };
    for (int side = 0; side < 2; ++side) {
      int around = 0;
      for (size_t i = length - 2205; i < length + 2205; ++i)
        if (i != length) around = std::max(around, step(i, side));
      EXPECT_LE(step(length, side), around) << "side " << side;
    }
  }
}

TEST_F(MusicPack, EveryLookOfTheTileSetsHasItsLoop) {
  namespace fs = std::filesystem;
  int looks = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(QUARZEL_DATA_DIR) / "gfx" / "tiles")) {
    if (entry.path().extension() != ".til") continue;
    ++looks;
    EXPECT_TRUE(files::Exists("music\\" + entry.path().stem().string() + ".ogg")) << entry.path();
  }
  EXPECT_EQ(looks, 3);
}

// A piece whose comment packet lies about its lengths is refused before the decoder reads it (which would
// write before its buffers or walk a list it could not allocate): the vendor, the count or a comment's
// length past the packet's end, or -1.
TEST_F(MusicPack, APieceWhoseCommentsLieAboutTheirLengthsIsRefused) {
  std::vector<uint8_t> whole;
  ASSERT_TRUE(files::ReadAll(app::kMusicAccomplished, whole));
  const std::string mark("\x03vorbis", 7);
  const auto found = std::search(whole.begin(), whole.end(), mark.begin(), mark.end());
  ASSERT_NE(found, whole.end());
  const size_t packet = size_t(found - whole.begin());
  auto le32 = [&](size_t at) {
    return uint32_t(whole[at]) | uint32_t(whole[at + 1]) << 8 | uint32_t(whole[at + 2]) << 16 |
           uint32_t(whole[at + 3]) << 24;
  };
  const size_t vendorAt = packet + 7;
  const uint32_t vendor = le32(vendorAt);
  const size_t countAt = vendorAt + 4 + vendor;
  const uint32_t count = le32(countAt);
  ASSERT_GE(count, 1u);
  const size_t firstAt = countAt + 4;
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    bool opens;
  };
  const Case cases[] = {
      {"as written", vendorAt, vendor, true},
      {"a vendor past the packet", vendorAt, 0x7FFFFFFF, false},
      {"a vendor of -1", vendorAt, 0xFFFFFFFF, false},
      {"a count past the packet", countAt, 0x7FFFFFFF, false},
      {"a count of -1", countAt, 0xFFFFFFFF, false},
      {"a comment past the packet", firstAt, 0x00FFFFFF, false},
      {"a comment of -1", firstAt, 0xFFFFFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = std::make_shared<std::vector<uint8_t>>(whole);
    for (int i = 0; i < 4; ++i) (*bytes)[c.at + size_t(i)] = uint8_t(c.value >> (8 * i));
    EXPECT_EQ(VorbisPiece::Open(bytes) != nullptr, c.opens);
  }
}

}  // namespace
