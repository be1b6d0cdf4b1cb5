#include "app/png_writer.h"

#include <png.h>

#include <vector>

#include "platform/files.h"

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void NoFlush(png_structp) {}

// The picture as the bytes of a PNG file; empty when the encoder fails.
std::vector<uint8_t> EncodeScreenPng(const uint16_t* pixels, int pitch, const ColourLayout& colours) {
  const uint32_t redShift = colours.redShift, greenShift = colours.greenShift, blueShift = colours.blueShift;
  const int w = 640, h = 480;
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return out;
  }
  std::vector<uint8_t> row(size_t(w) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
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
  return out;
}

}  // namespace

bool WriteScreenPng(const std::string& path, const uint16_t* pixels, int pitch, const ColourLayout& colours) {
  const std::vector<uint8_t> png = EncodeScreenPng(pixels, pitch, colours);
  // Written beside the target and renamed over it once complete: no half-written picture is left.
  return !png.empty() && files::WriteFileAt(path, png.data(), png.size());
}
