// A .spr file from the fuzzer: loaded, drawn and shadowed clipped at every edge (and from far outside
// the screen), animated, turned, cut into its ranges and its first frame.
#include <climits>

#include "fuzz_common.h"
#include "gfx/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  const ColourLayout colours;
  Sprite s;
  if (!s.LoadFromMemory(data, size, colours)) return 0;
  const int pitch = 700;
  std::vector<uint16_t> screen(size_t(pitch) * 480);
  const int32_t xs[] = {INT_MIN, -40, -1, 0, 300, 639, 690, INT_MAX};
  for (int32_t x : xs)
    for (int32_t frame : {-1, 0, 1, s.frameCount - 1, s.frameCount, INT_MAX}) {
      s.Draw(screen.data(), x, x / 2, pitch, 480, frame);
      s.DrawShadow(screen.data(), x, 470, pitch, 480, frame, 0, colours, true);
      s.DrawShadow(screen.data(), x, -3, pitch, 480, frame, 1, colours, true);
    }
  for (int i = 0; i < 3; ++i) {
    s.NextFrame();
    s.Draw(screen.data(), 10, 10, pitch, 480, -1);
  }
  if (size_t(s.width) * size_t(s.height) <= 4096) {
    for (float angle : {33.0f, 90.0f, -725.5f}) {
      auto turned = Sprite::Rotated(s, angle);
      turned->Draw(screen.data(), 10, 10, pitch, 480, 0);
      turned->DrawShadow(screen.data(), -5, 400, pitch, 480, 0, 1, colours, true);
    }
  }
  for (const FrameRange& r : s.ranges) {
    auto part = Sprite::RangeCopy(s, r.id);
    part->Draw(screen.data(), 5, 5, pitch, 480, 0);
    part->Draw(screen.data(), 5, 5, pitch, 480, part->frameCount - 1);
  }
  Sprite::FirstFrameCopy(s)->Draw(screen.data(), -7, 300, pitch, 480, 0);
  return 0;
}
