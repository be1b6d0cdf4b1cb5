#include "gfx/turned_frames.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/fixtures.h"
#include "math/geometry.h"

namespace {

class TurnedFramesTest : public GameTest {
 protected:
  // A picture of `frames` frames whose every pixel differs, with a transparent hole in each row.
  Sprite Picture(int w, int h, int frames) {
    std::vector<uint16_t> px;
    for (int f = 0; f < frames; ++f)
      for (int i = 0; i < w * h; ++i)
        px.push_back(i % 7 == 3 ? 0xFFFF : uint16_t((f * 977 + i * 31) & 0x7FFF));
    const std::vector<uint8_t> file = fixtures::Spr(w, h, frames, px, true);
    Sprite s;
    EXPECT_EQ(s.LoadFromMemory(file.data(), file.size(), colours), 1);
    return s;
  }
  static std::vector<uint16_t> FrameOf(const Sprite& s, int32_t frame) {
    const uint16_t* p = s.FramePixels(frame);
    return std::vector<uint16_t>(p, p + size_t(s.width) * s.height);
  }
  ColourLayout colours;
};

TEST_F(TurnedFramesTest, ACachedFrameIsTheFrameOfTheWholePictureTurned) {
  TurnedFrames cache(size_t(1) << 20);
  for (auto [w, h] : {std::pair{32, 32}, std::pair{5, 3}, std::pair{17, 24}}) {
    Sprite s = Picture(w, h, 3);
    for (float angle : {-720.0f, -359.6f, -0.5f, -0.3f, 0.0f, 0.3f, 0.49f, 0.5f, 1.0f, 44.5f, 90.0f, 179.9f,
                        180.0f, 270.5f, 359.4f, 359.5f, 359.6f, 360.0f, 725.3f}) {
      const auto whole = Sprite::Rotated(s, angle);
      for (int32_t f = 0; f < 3; ++f) {
        std::shared_ptr<const Sprite> t = cache.Get(s, f, angle);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->frameCount, 1);
        EXPECT_EQ(t->transparent, 1);
        EXPECT_EQ(FrameOf(*t, 0), FrameOf(*whole, f))
            << w << "x" << h << " angle " << angle << " frame " << f;
        EXPECT_EQ(cache.Get(s, f, angle), t);  // asked again: the same, not turned anew
      }
    }
    EXPECT_EQ(cache.Get(s, 3, 10.0f), nullptr);
    EXPECT_EQ(cache.Get(s, -1, 10.0f), nullptr);
  }
  // Every whole degree of a 32 x 32 frame, through the maps made one degree at a time.
  Sprite s = Picture(32, 32, 1);
  for (int d = 0; d < 360; ++d) {
    const float angle = float(d) + 0.25f;
    EXPECT_EQ(FrameOf(*cache.Get(s, 0, angle), 0), FrameOf(*Sprite::Rotated(s, angle), 0)) << angle;
  }
}

TEST_F(TurnedFramesTest, CopiesOfAPictureShareItsTurnedFramesAndChangedPixelsDoNot) {
  TurnedFrames cache(size_t(1) << 20);
  std::vector<uint16_t> px;
  for (int f = 0; f < 4; ++f)
    for (int i = 0; i < 32 * 32; ++i) px.push_back(uint16_t(f * 1024 + i));
  Sprite s;
  const std::vector<uint8_t> file = fixtures::Spr(32, 32, 4, px, true, {{7, 1, 2}});
  ASSERT_EQ(s.LoadFromMemory(file.data(), file.size(), colours), 1);
  auto range = Sprite::RangeCopy(s, 7);  // frames 1 and 2
  auto first = Sprite::FirstFrameCopy(*range);
  EXPECT_EQ(cache.Get(*range, 1, 30.0f), cache.Get(s, 2, 30.0f));
  EXPECT_EQ(cache.Get(*first, 0, 30.0f), cache.Get(s, 1, 30.0f));
  EXPECT_EQ(FrameOf(*cache.Get(*range, 1, 30.0f), 0), FrameOf(*Sprite::Rotated(*range, 30.0f), 1));
  // Pixels changed from outside are other pixels: nothing turned before is handed out for them.
  const auto before = cache.Get(s, 0, 30.0f);
  s.pixels[0] = 0;
  s.PixelsChanged();
  const auto after = cache.Get(s, 0, 30.0f);
  EXPECT_NE(after, before);
  EXPECT_EQ(FrameOf(*after, 0), FrameOf(*Sprite::Rotated(s, 30.0f), 0));
  // Pixels set by hand have no id: turned each time, never kept.
  Sprite hand;
  hand.width = hand.height = 32;
  hand.frameCount = 1;
  hand.transparent = 1;
  hand.pixels.assign(32 * 32, 5);
  const size_t kept = cache.Count();
  EXPECT_EQ(FrameOf(*cache.Get(hand, 0, 45.0f), 0), FrameOf(*Sprite::Rotated(hand, 45.0f), 0));
  EXPECT_EQ(cache.Count(), kept);
}

TEST_F(TurnedFramesTest, TheCacheKeepsToItsBudgetAndDropsTheFramesUsedLongestAgo) {
  Sprite s = Picture(32, 32, 1);
  // What thirty turned 32 x 32 frames cost (their transparent corners differ a little): a third of it is
  // room for about ten.
  TurnedFrames probe(size_t(1) << 20);
  for (int d = 1; d <= 30; ++d) probe.Get(s, 0, float(d));
  const size_t entry = probe.Bytes() / 30;
  ASSERT_GT(entry, size_t(32 * 32 * 2));
  TurnedFrames cache(probe.Bytes() / 3);
  for (int d = 1; d <= 30; ++d) {
    cache.Get(s, 0, float(d));
    EXPECT_LE(cache.Bytes(), cache.Budget());
    if (d == 15) cache.Get(s, 0, 12.0f);  // used again: now among the newest
  }
  EXPECT_GE(cache.Count(), 8u);
  EXPECT_LE(cache.Count(), 12u);
  EXPECT_EQ(cache.Turned(), 30u);
  cache.Get(s, 0, 30.0f);  // the newest are kept
  cache.Get(s, 0, 28.0f);
  EXPECT_EQ(cache.Turned(), 30u);
  cache.Get(s, 0, 12.0f);  // dropped in the meantime, made anew
  cache.Get(s, 0, 1.0f);
  EXPECT_EQ(cache.Turned(), 32u);
  // A frame larger than the whole budget is handed out, not kept.
  TurnedFrames tiny(entry / 2);
  EXPECT_NE(tiny.Get(s, 0, 5.0f), nullptr);
  EXPECT_EQ(tiny.Count(), 0u);
  EXPECT_EQ(tiny.Bytes(), 0u);
  // What is handed out stays whole when the cache drops it.
  std::shared_ptr<const Sprite> held = cache.Get(s, 0, 100.0f);
  const std::vector<uint16_t> pixels = FrameOf(*held, 0);
  for (int d = 200; d < 230; ++d) cache.Get(s, 0, float(d));
  EXPECT_EQ(FrameOf(*held, 0), pixels);
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
}

TEST_F(TurnedFramesTest, DarkeningHalvesEveryFieldOfEveryPixelValueInBothLayouts) {
  // One darkening shadow over a target that holds every 16-bit value once.
  Sprite shape;
  const std::vector<uint8_t> file = fixtures::SolidSpr(256, 256, 1, 0);
  ASSERT_EQ(shape.LoadFromMemory(file.data(), file.size(), colours), 1);
  for (ColourLayout layout : {ColourLayout{11, 6, 0}, ColourLayout{10, 5, 0}}) {
    std::vector<uint16_t> target(256 * 256);
    for (size_t i = 0; i < target.size(); ++i) target[i] = uint16_t(i);
    shape.DrawShadow(target.data(), 0, 0, 256, 256, 0, 1, layout, true);
    for (uint32_t p = 0; p < 65536; ++p) {
      const uint16_t want =
          PackColour(layout, int(((p >> layout.redShift) & 31) * 4), int(((p >> layout.greenShift) & 31) * 4),
                     int(((p >> layout.blueShift) & 31) * 4));
      ASSERT_EQ(target[p], want) << p << " in layout " << layout.redShift;
    }
  }
}

}  // namespace
