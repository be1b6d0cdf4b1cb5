// A .spr file from the fuzzer: loaded, drawn clipped at the edges, turned and cut into ranges.
#include "fuzz_common.h"
#include "gfx/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  Sprite s;
  if (!s.LoadFromMemory(data, size)) return 0;
  std::vector<uint16_t> screen(size_t(700) * 480);
  for (int x : {-40, 0, 300, 630})
    for (int frame : {-1, 0, 1, 5}) {
      s.Draw(screen.data(), x, x / 2, 700, 480, frame);
      s.DrawShadow(screen.data(), x, 470, 700, 480, frame, 1);
    }
  if (size_t(s.width) * size_t(s.height) <= 4096) {
    auto turned = Sprite::Rotated(s, 33.0f);
    turned->Draw(screen.data(), 10, 10, 700, 480, 0);
  }
  for (const FrameRange& r : s.ranges) Sprite::RangeCopy(s, r.id)->Draw(screen.data(), 5, 5, 700, 480, 0);
  return 0;
}
