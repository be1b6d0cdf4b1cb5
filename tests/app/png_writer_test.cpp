#include <gtest/gtest.h>

#include <vector>

#include "app/png_writer.h"
#include "fixtures/fixtures.h"
#include "platform/files.h"

// A PNG reader for the check, from the same single-header collection (it builds on every system the
// tests run on): its decoder shares no code with the writer.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace {

// The picture of a PNG file as 8-bit RGB.
std::vector<uint8_t> DecodeRgb(const std::vector<uint8_t>& file, int& width, int& height) {
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &channels, 3);
  std::vector<uint8_t> rgb;
  if (pixels) rgb.assign(pixels, pixels + size_t(width) * height * 3);
  stbi_image_free(pixels);
  return rgb;
}

// Every 5-bit value of each field, in both colour layouts and with a pitch wider than the screen: the
// file holds the 640 x 480 screen, each field spread to 8 bits (31 -> 255), and nothing of the pitch.
TEST(ScreenPng, HoldsEveryPixelOfTheScreenSpreadToEightBits) {
  const ColourLayout layouts[] = {{11, 6, 0}, {10, 5, 0}};
  for (const ColourLayout& layout : layouts) {
    const int pitch = 700;
    std::vector<uint16_t> screen(size_t(pitch) * 480, 0xFFFF);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        screen[size_t(y) * pitch + x] =
            uint16_t((((x + y) & 31) << layout.redShift) | (((x / 32 + y) & 31) << layout.greenShift) |
                     (((x * 7 + y / 3) & 31) << layout.blueShift));
    fixtures::TempDir dir;
    const std::string path = dir.File("shot.png");
    ASSERT_TRUE(WriteScreenPng(path, screen.data(), pitch, layout));
    std::vector<uint8_t> file;
    ASSERT_TRUE(files::ReadFileAt(path, file));
    EXPECT_FALSE(files::PathExists(path + ".tmp"));
    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = DecodeRgb(file, width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    ASSERT_EQ(rgb.size(), size_t(640) * 480 * 3);
    auto spread = [](int v) { return (v << 3) | (v >> 2); };
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const uint8_t* p = &rgb[(size_t(y) * 640 + x) * 3];
        wrong += p[0] != spread((x + y) & 31) || p[1] != spread((x / 32 + y) & 31) ||
                 p[2] != spread((x * 7 + y / 3) & 31);
      }
    EXPECT_EQ(wrong, 0) << "red shift " << layout.redShift;
  }
}

TEST(ScreenPng, AFolderThatIsNotThereIsAFailure) {
  fixtures::TempDir dir;
  std::vector<uint16_t> screen(size_t(640) * 480, 0);
  EXPECT_FALSE(WriteScreenPng(dir.File("missing/shot.png"), screen.data(), 640, ColourLayout{}));
}

}  // namespace
