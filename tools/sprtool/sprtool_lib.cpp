/*
 * Converts between .spr pictures and PNG through libpng's simplified API. SprToPng checks the
 * header sizes before decoding, then writes the frame table as text. It widens each 15-bit pixel
 * to RGBA and encodes the stacked frames in two calls, one to get the size and one to write.
 * PngToSpr takes the frame table from the text, or defaults it to a single frame. It checks that
 * the PNG's size matches the table before decoding, then packs RGBA back to 5 bits per channel and
 * encodes the .spr. Run reads the input file, picks the direction and writes the output files.
 */
#include "sprtool_lib.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sprtool {

namespace {

// Largest pictures the tool takes: far above anything of the game, small enough that a forged header
// cannot make it allocate gigabytes.
constexpr uint64_t kMaxSide = 32768;
// 64 Mi pixels; at 4 bytes of RGBA per pixel that is a 256 MiB buffer at most.
constexpr uint64_t kMaxPixels = 64ull << 20;
constexpr uint64_t kMaxPngRows = 1000000;  // libpng's own default limit when reading

// Sides are capped at 32768 and the pixel total at 64 Mi. The stacked PNG may have at most a
// million rows: frames 64 high allow up to 15625 frames.
bool SizesOk(uint64_t w, uint64_t h, uint64_t f, std::string& error) {
  if (w == 0 || h == 0 || f == 0) {
    error = "a size is zero";
    return false;
  }
  if (w > kMaxSide || h > kMaxSide || w * h * f > kMaxPixels) {
    error = "picture too large (" + std::to_string(w) + " x " + std::to_string(h) + " x " +
            std::to_string(f) + ")";
    return false;
  }
  if (h * f > kMaxPngRows) {
    error = "too many frames to stack in one PNG";
    return false;
  }
  return true;
}

// 5-bit component to 8 bits the way the game shows it (x 8), and back with rounding, so that 8 * v
// gives v again and colours edited in a paint program land on the nearest step.
inline uint8_t Up(int v) {
  return uint8_t(v * 8);
}
inline int Down(int v) {
  return std::min(31, (v + 4) >> 3);
}

// Accepts a whole word of decimal digits within [lo, hi] only. "12x" fails on the leftover
// character, an overflowing value fails through errno, and "-1" fails when lo is 0.
bool ParseInt(const std::string& word, long long lo, long long hi, long long& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

// Writes one line per key, then one line per range, in the form ParseFrameTable reads back.
std::string FormatFrameTable(const FrameTable& t) {
  std::ostringstream s;
  s << "# sprtool frame table: frame size, frame count, transparent key, frame ranges (id first count)\n";
  s << "width " << t.width << "\n";
  s << "height " << t.height << "\n";
  s << "frames " << t.frames << "\n";
  s << "transparent " << (t.transparent ? 1 : 0) << "\n";
  s << "table " << (t.table ? 1 : 0) << "\n";
  for (const auto& r : t.ranges) s << "range " << r.id << " " << r.first << " " << r.count << "\n";
  return s.str();
}

// Works line by line, dropping a trailing CR and skipping blank and '#' lines; a key given twice
// keeps its last value. Any range line forces `table` on, even after "table 0". The bound on
// width, height and frames here is loose, and SizesOk narrows it later.
bool ParseFrameTable(const std::string& text, FrameTable& out, std::string& error) {
  out = FrameTable();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool haveW = false, haveH = false, haveF = false;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string key;
    if (!(words >> key) || key[0] == '#') continue;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    auto bad = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    long long v[3] = {0, 0, 0};
    if (key == "width" || key == "height" || key == "frames") {
      if (args.size() != 1 || !ParseInt(args[0], 1, (long long)kMaxSide * 32, v[0]))
        return bad(key + " needs one positive number");
      if (key == "width") out.width = int(v[0]), haveW = true;
      if (key == "height") out.height = int(v[0]), haveH = true;
      if (key == "frames") out.frames = int(v[0]), haveF = true;
    } else if (key == "transparent" || key == "table") {
      if (args.size() != 1 || !ParseInt(args[0], 0, 1, v[0])) return bad(key + " needs 0 or 1");
      (key == "transparent" ? out.transparent : out.table) = v[0] != 0;
    } else if (key == "range") {
      if (args.size() != 3) return bad("range needs id, first frame and frame count");
      for (int i = 0; i < 3; ++i)
        if (!ParseInt(args[i], 0, 0xFFFFFFFFll, v[i]))
          return bad("range values are numbers from 0 to 4294967295");
      out.ranges.push_back({uint32_t(v[0]), uint32_t(v[1]), uint32_t(v[2])});
      out.table = true;
    } else {
      return bad("unknown entry \"" + key + "\"");
    }
  }
  if (!haveW || !haveH || !haveF) {
    error = "width, height and frames are needed";
    return false;
  }
  return true;
}

bool SprToPng(const std::vector<uint8_t>& spr, std::vector<uint8_t>& png, std::string& ranges,
              std::string& error, std::string* warning) {
  // The sizes first, so that a forged header is refused before its pixels are read.
  SprFile header;
  ByteReader in(spr);
  FieldReader io(in);
  SprHeaderFields(io, header);
  // A header that cannot be read skips this check, and DecodeSpr then reports the error.
  if (in.Ok() && !SizesOk(header.width, header.height, header.frames, error)) return false;
  content::SprImage img;
  if (!content::DecodeSpr(spr, img, &error)) return false;

  FrameTable t;
  t.width = img.width;
  t.height = img.height;
  t.frames = img.frames;
  t.transparent = img.transparent;
  t.table = img.rangeTable;
  t.ranges = img.ranges;
  ranges = FormatFrameTable(t);

  size_t rows = size_t(img.height) * img.frames;
  std::vector<uint8_t> rgba(size_t(img.width) * rows * 4);
  bool lostBit = false;
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    uint16_t p = img.pixels[i];
    uint8_t* o = &rgba[i * 4];
    // The transparent key becomes fully transparent black. Other pixels keep bits 10 to 14 as red,
    // 5 to 9 as green and 0 to 4 as blue, at full alpha.
    if (p == content::kTransparent) {
      o[0] = o[1] = o[2] = o[3] = 0;
      continue;
    }
    if (p & 0x8000) lostBit = true;
    o[0] = Up((p >> 10) & 31);
    o[1] = Up((p >> 5) & 31);
    o[2] = Up(p & 31);
    o[3] = 255;
  }
  if (lostBit && warning) *warning = "bit 15 of some pixels is set; the game ignores it and the PNG drops it";

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(img.width);
  image.height = png_uint_32(rows);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first call, with no buffer, only reports the needed size. The second writes and updates
  // `size` to the bytes actually used, hence the second resize.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    error = std::string("PNG encoder: ") + image.message;
    png_image_free(&image);
    return false;
  }
  png.resize(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr)) {
    error = std::string("PNG encoder: ") + image.message;
    png_image_free(&image);
    return false;
  }
  png.resize(size);
  png_image_free(&image);
  return true;
}

bool PngToSpr(const std::vector<uint8_t>& png, const std::string& rangesText, std::vector<uint8_t>& spr,
              std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // This reads the header only, so the width and height can be checked before any pixels are
  // decoded.
  if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    error = std::string("not a readable PNG: ") + (png.empty() ? "empty file" : image.message);
    png_image_free(&image);
    return false;
  }
  FrameTable t;
  // Without a .ranges text, the whole PNG is one frame with the FrameTable defaults: transparent,
  // no table.
  if (rangesText.empty()) {
    t.width = int(image.width);
    t.height = int(image.height);
    t.frames = 1;
  } else if (!ParseFrameTable(rangesText, t, error)) {
    error = "frame table: " + error;
    png_image_free(&image);
    return false;
  }
  if (!SizesOk(uint64_t(t.width), uint64_t(t.height), uint64_t(t.frames), error)) {
    png_image_free(&image);
    return false;
  }
  // Frames are stacked vertically, so 4 frames of 32 x 32 need a PNG of exactly 32 x 128.
  if (uint64_t(image.width) != uint64_t(t.width) || uint64_t(image.height) != uint64_t(t.height) * t.frames) {
    error = "the PNG is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            " but the frame table asks for " + std::to_string(t.width) + " x " + std::to_string(t.height) +
            " x " + std::to_string(t.frames) + " frames stacked";
    png_image_free(&image);
    return false;
  }
  for (const auto& r : t.ranges)
    if (uint64_t(r.first) + r.count > uint64_t(t.frames)) {
      error = "frame range " + std::to_string(r.id) + " runs past the last frame";
      png_image_free(&image);
      return false;
    }
  // Asking for RGBA makes libpng convert any input colour type, and PNG_IMAGE_SIZE gives the
  // matching buffer size.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    error = std::string("PNG decoder: ") + image.message;
    png_image_free(&image);
    return false;
  }
  png_image_free(&image);

  content::SprImage img(t.width, t.height, t.frames);
  img.transparent = t.transparent;
  img.ranges = t.ranges;
  img.rangeTable = t.table;  // a table that is present but empty: flag bit 1 with a count of 0
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    // Alpha below 128 becomes the transparent key; anything else packs each channel through Down
    // into bits 10 to 14, 5 to 9 and 0 to 4.
    img.pixels[i] =
        p[3] < 128 ? content::kTransparent : uint16_t((Down(p[0]) << 10) | (Down(p[1]) << 5) | Down(p[2]));
  }
  spr = content::EncodeSpr(img);
  return true;
}

namespace {

const char kUsage[] =
    "usage: sprtool topng IN.spr OUT.png   write the frames stacked top to bottom, plus OUT.png.ranges\n"
    "       sprtool tospr IN.png OUT.spr   read IN.png and IN.png.ranges (frame size, frames, ranges)\n"
    "       sprtool --help\n"
    "\n"
    "Colours are 5 bits per channel: a PNG value v becomes (v + 4) / 8, so 8-step colours come back\n"
    "unchanged. Alpha below 128 is the transparent key. Without a .ranges file the PNG is one frame,\n"
    "transparent, without frame ranges.\n";

// Reads the whole file. False when it cannot be opened or a read error leaves the stream bad.
bool ReadAll(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteAll(const std::string& path, const void* data, size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(static_cast<const char*>(data), std::streamsize(n));
  // Closing first makes a failed final flush show up in the stream state.
  out.close();
  return bool(out);
}

}  // namespace

int Run(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Anything but exactly a mode and two paths is a usage error, exit code 2.
  if (argc != 4 || (std::strcmp(argv[1], "topng") != 0 && std::strcmp(argv[1], "tospr") != 0)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string in = argv[2], out = argv[3];
  std::vector<uint8_t> input;
  if (!ReadAll(in, input)) {
    std::fprintf(stderr, "sprtool: cannot read %s\n", in.c_str());
    return 1;
  }
  std::string error;
  if (std::strcmp(argv[1], "topng") == 0) {
    std::vector<uint8_t> png;
    std::string ranges, warning;
    if (!SprToPng(input, png, ranges, error, &warning)) {
      std::fprintf(stderr, "sprtool: %s: %s\n", in.c_str(), error.c_str());
      return 1;
    }
    if (!warning.empty()) std::fprintf(stderr, "sprtool: %s: warning: %s\n", in.c_str(), warning.c_str());
    if (!WriteAll(out, png.data(), png.size()) || !WriteAll(out + ".ranges", ranges.data(), ranges.size())) {
      std::fprintf(stderr, "sprtool: cannot write %s\n", out.c_str());
      return 1;
    }
    return 0;
  }
  std::vector<uint8_t> rangesBytes;
  // A missing .ranges file leaves the text empty, which PngToSpr reads as one frame the size of
  // the PNG.
  ReadAll(in + ".ranges", rangesBytes);  // optional
  std::vector<uint8_t> spr;
  if (!PngToSpr(input, std::string(rangesBytes.begin(), rangesBytes.end()), spr, error)) {
    std::fprintf(stderr, "sprtool: %s: %s\n", in.c_str(), error.c_str());
    return 1;
  }
  if (!WriteAll(out, spr.data(), spr.size())) {
    std::fprintf(stderr, "sprtool: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace sprtool
