// What the window remembers from one start to the next: its whole-number scale and whether it was full
// screen. Kept as a small text file in the user folder (never in the data folder), one "name value" a line:
//   scale 2
//   fullscreen 0
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::sdl {

struct WindowSettings {
  int scale = 0;  // 0: not remembered (the largest scale that fits the desktop)
  bool fullscreen = false;
};

constexpr int kMaxWindowScale = 16;

// Reads the file's text. Lines it does not know and values out of range are skipped, so a damaged or
// newer file still gives what it can.
WindowSettings ParseWindowSettings(std::string_view text);
std::string FormatWindowSettings(const WindowSettings& settings);

// The settings file in the user folder; "" when there is no user folder (nothing is remembered then).
std::string WindowSettingsPath();
// Nothing when the file is missing or unreadable.
std::optional<WindowSettings> LoadWindowSettings(const std::string& path);
// Written through a temporary file beside it and renamed over the old one; the folder is made when
// missing. False when it cannot be written.
bool SaveWindowSettings(const std::string& path, const WindowSettings& settings);

}  // namespace platform::sdl
