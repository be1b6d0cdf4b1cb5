// A font from the fuzzer: the first byte is the length of the character list (.cnt), which follows; the
// rest is the font picture (.spr), so its marker pixels (0x7FFF) and glyphs are the fuzzer's to choose.
// Loaded, then every character is drawn at the edges and the input's own bytes are wrapped as text in
// boxes inside, across and outside the screen.
#include <algorithm>

#include "fuzz_common.h"
#include "gfx/font.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  if (size < 1) return 0;
  const size_t cntSize = std::min<size_t>(data[0], size - 1);
  files::PutMemoryFile("f.cnt", std::vector<uint8_t>(data + 1, data + 1 + cntSize));
  files::PutMemoryFile("f.spr", std::vector<uint8_t>(data + 1 + cntSize, data + size));
  Font f;
  if (!f.Load("f.spr", "f.cnt", ColourLayout())) return 0;
  std::vector<uint16_t> screen(size_t(640) * 480);
  for (int c = 0; c < 256; ++c) {
    for (int32_t at : {-30, 0, 630}) {
      int32_t x = at, y = at * 3 / 4;
      f.DrawChar(screen.data(), c, x, y, 640);
    }
  }
  std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 400));
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  f.TextWidth(text.c_str());
  f.DrawText(screen.data(), text.c_str(), 0, 0, 639, 479, 640, 480);
  f.DrawText(screen.data(), text.c_str(), 600, 460, 639, 479, 640, 480);
  f.DrawText(screen.data(), text.c_str(), -20, -20, 100, 100, 640, 480);
  return 0;
}
