// A font picture and character list from the fuzzer (split at the first 0xFF byte), then text.
#include <algorithm>

#include "fuzz_common.h"
#include "gfx/font.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  const uint8_t* split = std::find(data, data + size, 0xFF);
  files::PutMemoryFile("f.spr", std::vector<uint8_t>(data, split));
  files::PutMemoryFile("f.cnt", std::vector<uint8_t>(split == data + size ? split : split + 1, data + size));
  Font f;
  if (!f.Load("f.spr", "f.cnt")) return 0;
  std::vector<uint16_t> screen(size_t(640) * 480);
  std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 300));
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  f.DrawText(screen.data(), text.c_str(), 600, 460, 639, 479, 640, 480);
  f.DrawText(screen.data(), text.c_str(), -20, -20, 100, 100, 640, 480);
  return 0;
}
