#include "app/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

bool WriteScreenPng(const std::string& path, const uint16_t* pixels, int pitch, const ColourLayout& colours) {
  const uint32_t redShift = colours.redShift, greenShift = colours.greenShift, blueShift = colours.blueShift;
  const int w = 640, h = 480;
  // Written beside the target and renamed over it once complete: no half-written picture is left.
  const std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  auto fail = [&]() {
    std::remove(temp.c_str());
    return false;
  };
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return fail();
  }
  std::vector<uint8_t> row(size_t(w) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return fail();
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    const uint16_t* src = pixels + size_t(y) * pitch;
    for (int x = 0; x < w; ++x) {
      uint16_t p = src[x];
      // Each field is 5 bits; spread them over 8 bits so that 31 becomes 255.
      uint32_t r = (p >> redShift) & 31, g = (p >> greenShift) & 31, b = (p >> blueShift) & 31;
      row[size_t(x) * 3] = uint8_t((r << 3) | (r >> 2));
      row[size_t(x) * 3 + 1] = uint8_t((g << 3) | (g >> 2));
      row[size_t(x) * 3 + 2] = uint8_t((b << 3) | (b >> 2));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  const bool flushed = std::fflush(f) == 0;
  if (std::fclose(f) != 0 || !flushed || std::rename(temp.c_str(), path.c_str()) != 0) return fail();
  return true;
}
