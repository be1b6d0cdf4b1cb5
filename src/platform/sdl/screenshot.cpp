/*
 * Saves the 640 x 480 frame of 5-6-5 pixels as an 8-bit RGB PNG through libpng. The data goes to a
 * ".tmp" file beside the target, which is renamed onto it only when encoding, flushing and closing
 * have all succeeded. NewScreenshotPath creates the folder and picks a time-stamped name that no
 * file has yet; its "" result is rejected by WriteScreenshot.
 */
#include "platform/sdl/screenshot.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace platform::sdl {

namespace {

// `pixels` must hold kWidth * kHeight values, row after row.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Creates each prefix of `path` that ends at a '/' or at its end and does not yet exist: for
// "a/b", first "a", then "a/b". EEXIST is tolerated. The result is true only when the whole path
// ends up a directory.
bool MakeDirs(const std::string& path) {
  struct stat st;
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    const std::string partial = path.substr(0, i);
    if (stat(partial.c_str(), &st) == 0) continue;
    if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Widens a 5- or 6-bit field to 8 bits so that full stays full (31 -> 255).
uint8_t Widen(unsigned value, int bits) {
  // 5 bits: 31 << 3 | 31 >> 2 = 248 | 7 = 255. 6 bits: 63 << 2 | 63 >> 4 = 252 | 3 = 255. Zero
  // stays 0.
  return static_cast<uint8_t>(bits == 5 ? (value << 3) | (value >> 2) : (value << 2) | (value >> 4));
}

bool Encode(FILE* file, const uint16_t* pixels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> row(kWidth * 3);
  // libpng reports errors by jumping back here; nothing with a destructor is made after this point.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint16_t p = pixels[y * kWidth + x];
      // Red is bits 15..11, green bits 10..5, blue bits 4..0.
      row[x * 3] = Widen(p >> 11, 5);
      row[x * 3 + 1] = Widen((p >> 5) & 63, 6);
      row[x * 3 + 2] = Widen(p & 31, 5);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteScreenshot(const std::string& path, const uint16_t* pixels) {
  if (path.empty() || pixels == nullptr) return false;
  const std::string temp = path + ".tmp";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = Encode(file, pixels);
  // The call comes before `&& ok`, so flush and close run even after a failed encode, and the file
  // handle is always released.
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  // The rename puts the finished file at `path` in one step. Any failure removes the temporary
  // file instead.
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

std::string NewScreenshotPath(const std::string& folder, std::time_t when) {
  if (folder.empty() || !MakeDirs(folder)) return std::string();
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return std::string();
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
  const std::string base = folder + "/quarzel-" + stamp;
  struct stat st;
  std::string path = base + ".png";
  // The name is taken when stat finds it. For example, base.png leads to base-2.png, then
  // base-3.png; once base-999.png is taken too, the result is "".
  for (int n = 2; stat(path.c_str(), &st) == 0; ++n) {
    if (n > 999) return std::string();
    path = base + "-" + std::to_string(n) + ".png";
  }
  return path;
}

}  // namespace platform::sdl
