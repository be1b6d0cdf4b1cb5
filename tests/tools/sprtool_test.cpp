// sprtool: .spr -> PNG -> .spr must give the same bytes, and broken input is refused with a message.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "content/art/figures.h"
#include "content/common/pack.h"
#include "sprtool/sprtool_lib.h"

namespace {

using content::SprImage;

// Three 4x3 frames with the colours that matter: the transparent key, black, white (which is not the
// key), pure red, and a value with every channel at a different step.
SprImage ThreeFrames() {
  SprImage img(4, 3, 3);
  // Fills every pixel with a value that changes from one index to the next. The mask keeps each
  // value within 15 bits, so each is a valid 5-5-5 colour before the named colours are set over
  // it.
  for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = uint16_t((i * 2654435761u) & 0x7FFF);
  img.At(0, 0, 0) = content::kTransparent;
  img.At(0, 1, 0) = 0x0000;
  img.At(1, 2, 1) = 0x7FFF;
  img.At(2, 3, 2) = 0x7C00;
  // Two ranges of three numbers each, so that a non-empty range table makes the round trip along
  // with the transparency key.
  img.ranges = {{1, 0, 2}, {7, 2, 1}};
  return img;
}

// Converts .spr to a PNG plus its range text and straight back. EXPECT rather than ASSERT lets a
// failed step still return, and the empty or partial result then fails the caller's byte
// comparison, with the error already reported.
std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& spr) {
  std::vector<uint8_t> png, back;
  std::string ranges, error;
  EXPECT_TRUE(sprtool::SprToPng(spr, png, ranges, error)) << error;
  EXPECT_TRUE(sprtool::PngToSpr(png, ranges, back, error)) << error;
  return back;
}

TEST(Sprtool, RoundTripGivesTheSameBytes) {
  SprImage plain = ThreeFrames();
  SprImage opaque = ThreeFrames();
  opaque.transparent = false;
  opaque.ranges.clear();
  struct Case {
    const char* what;
    std::vector<uint8_t> spr;
  };
  std::vector<Case> cases = {
      {"ranges and key", content::EncodeSpr(plain)},
      {"opaque, no table", content::EncodeSpr(opaque)},
      {"a real figure", content::EncodeSpr(content::art::MakeFigure(content::art::Figure::BOSS))}};
  // a table that is present but holds no range
  std::vector<uint8_t> emptyTable = content::EncodeSpr(opaque);
  // Setting the bit of value 2 in header byte 16 marks a range table as present, and the four
  // appended zero bytes are its 32-bit count. The tool must keep this empty table rather than drop
  // it.
  emptyTable[16] |= 2;
  emptyTable.insert(emptyTable.end(), {0, 0, 0, 0});
  cases.push_back({"empty range table", emptyTable});
  for (const Case& c : cases) EXPECT_EQ(RoundTrip(c.spr), c.spr) << c.what;
}

TEST(Sprtool, RefusesBrokenSprFiles) {
  std::vector<uint8_t> good = content::EncodeSpr(ThreeFrames());
  // Copies the good file and overwrites bytes from offset at onward with no bounds check, so each
  // offset plus length must stay inside the file.
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> v = good;
    for (size_t i = 0; i < bytes.size(); ++i) v[at + i] = bytes[i];
    return v;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> spr;
  };
  // These cases rely on a 20-byte header, so 12 bytes cut the header short and 40 bytes end inside
  // the pixels. The header is followed by 4 x 3 x 3 = 36 two-byte pixels, which puts the range
  // count at 20 + 72 = 92.
  const Case cases[] = {
      {"empty", {}},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
      {"wrong magic", with(0, {'S', 'P', 'X', ' '})},
      {"zero width", with(4, {0, 0, 0, 0})},
      {"pixels cut short", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
      {"range table cut short", std::vector<uint8_t>(good.begin(), good.end() - 5)},
      {"range count far too large", with(20 + 2 * 36, {0xFF, 0xFF, 0xFF, 0x7F})},
      // sizes whose product wraps around in 64 bits must not slip through
      {"huge sizes", with(4, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> png;
    std::string ranges, error;
    EXPECT_FALSE(sprtool::SprToPng(c.spr, png, ranges, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(Sprtool, RefusesPngThatDoesNotMatchItsFrameTable) {
  std::vector<uint8_t> png, out;
  std::string ranges, error;
  // ASSERT, because every later case reuses this PNG and its range text.
  ASSERT_TRUE(sprtool::SprToPng(content::EncodeSpr(ThreeFrames()), png, ranges, error)) << error;
  struct Case {
    const char* what;
    std::vector<uint8_t> png;
    std::string ranges;
  };
  // The first two cases keep the valid range text, so only the PNG bytes are wrong. The rest keep
  // the valid PNG and change one thing in the text; for example, two frames of height 3 no longer
  // agree with an image that holds three.
  const Case cases[] = {
      {"not a PNG", {'n', 'o', 'p', 'e'}, ranges},
      {"empty PNG", {}, ranges},
      {"frame count does not match the height", png, "width 4\nheight 3\nframes 2\n"},
      {"width does not match", png, "width 5\nheight 3\nframes 3\n"},
      {"sizes missing", png, "width 4\n"},
      {"unknown entry", png, "width 4\nheight 3\nframes 3\ncolour red\n"},
      {"range past the last frame", png, "width 4\nheight 3\nframes 3\nrange 1 2 2\n"},
      {"range with a negative number", png, "width 4\nheight 3\nframes 3\nrange 1 -1 2\n"},
      {"transparent not 0 or 1", png, "width 4\nheight 3\nframes 3\ntransparent 2\n"},
  };
  for (const Case& c : cases) {
    // error is shared between cases, so it is cleared first. Otherwise a message left from an
    // earlier case would satisfy the check below.
    error.clear();
    EXPECT_FALSE(sprtool::PngToSpr(c.png, c.ranges, out, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

std::vector<uint8_t> RgbaPng(const std::vector<uint8_t>& rgba, int w, int h) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first call, with a null buffer, only reports the size needed. The second writes into a
  // buffer of that size, and the resize trims it to what was written. A row stride of 0 lets
  // libpng derive the stride from the width and format.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  out.resize(size);
  return out;
}

// Colours edited in a paint program land on the nearest 5-bit step; alpha below one half is the key, and
// white stays white (it is not the key).
TEST(Sprtool, RequantisesEditedColoursAndAlpha) {
  const std::vector<uint8_t> rgba = {255, 4,   3,   255,  // -> 31, 1, 0
                                     12,  11,  0,   128,  // -> 2, 1, 0, still opaque
                                     200, 200, 200, 127,  // -> transparent
                                     252, 252, 252, 255,  // -> white
                                     0,   0,   0,   0};   // -> transparent
  std::vector<uint8_t> spr;
  std::string error;
  ASSERT_TRUE(sprtool::PngToSpr(RgbaPng(rgba, 5, 1), "", spr, error)) << error;  // no table: one frame, keyed
  SprImage decoded;
  ASSERT_TRUE(content::DecodeSpr(spr, decoded));
  // Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4, so (31, 1, 0) packs to 31 << 10
  // | 1 << 5. White, 0x7FFF, stays distinct from the key.
  const std::vector<uint16_t> want = {uint16_t((31 << 10) | (1 << 5)), uint16_t((2 << 10) | (1 << 5)),
                                      content::kTransparent, 0x7FFF, content::kTransparent};
  EXPECT_EQ(decoded.pixels, want);
  EXPECT_TRUE(decoded.transparent);
  EXPECT_TRUE(decoded.ranges.empty());
}

TEST(Sprtool, CommandLineWritesBothFilesAndReportsUsage) {
  namespace fs = std::filesystem;
  // The process id in the directory name keeps concurrent runs of this test from sharing files.
  fs::path dir = fs::temp_directory_path() / ("sprtool_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string spr = (dir / "a.spr").string(), png = (dir / "a.png").string(), back = (dir / "b.spr").string();
  std::vector<uint8_t> bytes = content::EncodeSpr(ThreeFrames());
  // The temporary stream is flushed and closed at the end of this statement, before Run opens the
  // file.
  std::ofstream(spr, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

  auto run = [](std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return sprtool::Run(int(argv.size()), argv.data());
  };
  EXPECT_EQ(run({"sprtool", "topng", spr, png}), 0);
  EXPECT_TRUE(fs::exists(png + ".ranges"));
  EXPECT_EQ(run({"sprtool", "tospr", png, back}), 0);
  std::vector<uint8_t> again;
  ASSERT_TRUE(content::ReadFileBytes(back, again));
  EXPECT_EQ(again, bytes);

  EXPECT_EQ(run({"sprtool", "--help"}), 0);
  // Exit codes as checked here: 0 for help or success, 2 for a missing or unknown command, and 1
  // when a file cannot be read or converted.
  EXPECT_EQ(run({"sprtool"}), 2);
  EXPECT_EQ(run({"sprtool", "convert", spr, png}), 2);
  EXPECT_EQ(run({"sprtool", "topng", (dir / "missing.spr").string(), png}), 1);
  EXPECT_EQ(run({"sprtool", "tospr", spr, back}), 1);  // a .spr is not a PNG
  fs::remove_all(dir);
}

}  // namespace
