#include "app/png_writer.h"

#include <vector>

#include "platform/files.h"

// The encoder is a single header that builds for every system the game runs on; only its in-memory PNG
// writer is used, and its functions stay private to this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// The picture as the bytes of a PNG file; empty when the encoder fails.
std::vector<uint8_t> EncodeScreenPng(const uint16_t* pixels, int pitch, const ColourLayout& colours) {
  const uint32_t redShift = colours.redShift, greenShift = colours.greenShift, blueShift = colours.blueShift;
  const int w = 640, h = 480;
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const uint16_t* src = pixels + size_t(y) * pitch;
    uint8_t* row = &rgb[size_t(y) * w * 3];
    for (int x = 0; x < w; ++x) {
      uint16_t p = src[x];
      // Each field is 5 bits; spread them over 8 bits so that 31 becomes 255.
      uint32_t r = (p >> redShift) & 31, g = (p >> greenShift) & 31, b = (p >> blueShift) & 31;
      row[size_t(x) * 3] = uint8_t((r << 3) | (r >> 2));
      row[size_t(x) * 3 + 1] = uint8_t((g << 3) | (g >> 2));
      row[size_t(x) * 3 + 2] = uint8_t((b << 3) | (b >> 2));
    }
  }
  std::vector<uint8_t> out;
  if (!stbi_write_png_to_func(AppendBytes, &out, w, h, 3, rgb.data(), w * 3)) out.clear();
  return out;
}

}  // namespace

bool WriteScreenPng(const std::string& path, const uint16_t* pixels, int pitch, const ColourLayout& colours) {
  const std::vector<uint8_t> png = EncodeScreenPng(pixels, pitch, colours);
  // Written beside the target and renamed over it once complete: no half-written picture is left.
  return !png.empty() && files::WriteFileAt(path, png.data(), png.size());
}
