// The window's settings file (window.cfg in the user folder) from the fuzzer: whatever it holds gives a
// scale of 0 (none remembered) or 1..16, and what is written from the result reads back the same.
#include <string_view>

#include "fuzz_common.h"
#include "platform/sdl/window_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::sdl;
  const WindowSettings s = ParseWindowSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  if (s.scale < 0 || s.scale > kMaxWindowScale) __builtin_trap();
  const WindowSettings again = ParseWindowSettings(FormatWindowSettings(s));
  if (again.scale != s.scale || again.fullscreen != s.fullscreen) __builtin_trap();
  return 0;
}
