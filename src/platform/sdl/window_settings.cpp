/*
 * Loads and saves the remembered window settings as text. Loading reads at most 4096 bytes of the
 * file and hands them to the parser. The parser walks the text line by line and keeps only known
 * names whose values are in-range whole numbers. Saving formats both values and writes them
 * through the files helpers, making the folder first. An empty path makes both loading and saving
 * give up at once.
 */
#include "platform/sdl/window_settings.h"

#include <charconv>
#include <cstdio>

#include "platform/files.h"

namespace platform::sdl {

namespace {

// Carriage returns are trimmed too, so files with CRLF line ends parse the same.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::optional<int> Number(std::string_view s) {
  int value = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, value);
  // The whole string must be the number: for "2x", ptr stops before end and the value is dropped;
  // an empty string fails as well.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

WindowSettings ParseWindowSettings(std::string_view text) {
  WindowSettings settings;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // The last line may lack its newline: find gives npos, substr takes the rest, and text becomes
    // empty to end the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // For "scale   3", name is "scale" and the rest trims to "3"; a line with only a name is
    // skipped.
    const size_t gap = line.find_first_of(" \t");
    if (gap == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, gap);
    const std::optional<int> value = Number(Trim(line.substr(gap)));
    if (!value) continue;
    // Later lines override earlier ones; "scale 0" or "scale 17" leaves the previous value.
    if (name == "scale" && *value >= 1 && *value <= kMaxWindowScale) settings.scale = *value;
    if (name == "fullscreen" && (*value == 0 || *value == 1)) settings.fullscreen = *value == 1;
  }
  return settings;
}

std::string FormatWindowSettings(const WindowSettings& settings) {
  return "scale " + std::to_string(settings.scale) + "\nfullscreen " + (settings.fullscreen ? "1" : "0") +
         "\n";
}

std::string WindowSettingsPath() {
  const std::string& user = files::UserDir();
  return user.empty() ? std::string() : user + "/window.cfg";
}

std::optional<WindowSettings> LoadWindowSettings(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::FILE* file = files::OpenStream(path, "rb");
  if (!file) return std::nullopt;
  // A settings file is a few bytes; anything past 4 KiB is not ours.
  char buffer[4096];
  const size_t n = std::fread(buffer, 1, sizeof(buffer), file);
  std::fclose(file);
  // A longer file is cut at 4096 bytes, so its last line may reach the parser only in part.
  return ParseWindowSettings(std::string_view(buffer, n));
}

bool SaveWindowSettings(const std::string& path, const WindowSettings& settings) {
  if (path.empty()) return false;
  const size_t slash = path.rfind('/');
  // slash > 0 skips making a folder for a file at the root, such as "/window.cfg".
  if (slash != std::string::npos && slash > 0 && !files::MakeFolders(path.substr(0, slash))) return false;
  const std::string text = FormatWindowSettings(settings);
  return files::WriteFileAt(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace platform::sdl
