// The content tool's .spr writer at the edge of its layout: the frame-range table follows the pixels, with
// its flag, only when a picture has at least one range. Read back by the game and by the tool itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/common/pack.h"
#include "gfx/colour.h"
#include "gfx/sprite.h"

namespace {

TEST(SprRanges, ATableOfAnyNumberOfRangesComesBackAndNoneLeavesItOut) {
  for (size_t count : {0u, 1u, 2u, 3u}) {
    content::SprImage img(3, 2, 4, content::Rgb(200, 40, 0));
    for (size_t i = 0; i < count; ++i) img.ranges.push_back({uint32_t(7 + i), uint32_t(i), uint32_t(4 - i)});
    const std::vector<uint8_t> bytes = content::EncodeSpr(img);
    const std::string what = std::to_string(count) + " ranges";
    const size_t pixelsEnd = 20 + 2 * 3 * 2 * 4;
    EXPECT_EQ(bytes.size(), count ? pixelsEnd + 4 + 12 * count : pixelsEnd) << what;
    EXPECT_EQ(bytes[16] & 2, count ? 2 : 0) << what;

    Sprite game;
    ASSERT_EQ(game.LoadFromMemory(bytes.data(), bytes.size(), ColourLayout()), 1) << what;
    EXPECT_EQ(game.frameCount, 4) << what;
    ASSERT_EQ(game.rangeCount, int32_t(count)) << what;
    content::SprImage tool;
    std::string error;
    ASSERT_TRUE(content::DecodeSpr(bytes, tool, &error)) << what << ": " << error;
    ASSERT_EQ(tool.ranges.size(), count) << what;
    for (size_t i = 0; i < count; ++i) {
      const std::optional<FrameRange> r = game.FindRange(uint32_t(7 + i));
      ASSERT_TRUE(r) << what << ", range " << i;
      EXPECT_EQ(r->first, i) << what;
      EXPECT_EQ(r->count, 4 - i) << what;
      EXPECT_EQ(tool.ranges[i].id, 7 + i) << what;
      EXPECT_EQ(tool.ranges[i].first, i) << what;
      EXPECT_EQ(tool.ranges[i].count, 4 - i) << what;
    }
  }
}

}  // namespace
