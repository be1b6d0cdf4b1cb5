/*
 * Keeps the sound options as "key = value" lines. ParseSoundOptions starts from the defaults and
 * overwrites a field only for a line whose value passes Number, and FormatSoundOptions writes all
 * three keys back. ReadSoundOptions and WriteSoundOptions connect both to the file, and VolumeGain
 * turns a volume step into a linear factor.
 */
#include "sound/sound_options.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/files.h"

namespace {

constexpr const char* kFileName = "sound.cfg";

// Removing '\r' lets files saved with CRLF line ends parse.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

// A whole number from `low` to `high` written in decimal digits only.
bool Number(const std::string& text, int low, int high, int& out) {
  // Three digits at most keeps v far from overflow; a sign, a space or a fraction is refused, and
  // "007" reads as 7.
  if (text.empty() || text.size() > 3) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < low || v > high) return false;
  out = v;
  return true;
}

}  // namespace

float VolumeGain(int step) {
  if (step <= 0) return 0.0f;
  if (step >= SoundOptions::kMaxVolume) return 1.0f;
  // For example, step 7 is 9 dB down: 10^(-9/20) ≈ 0.355.
  return float(std::pow(10.0, -3.0 * (SoundOptions::kMaxVolume - step) / 20.0));
}

SoundOptions ParseSoundOptions(const std::string& text) {
  SoundOptions o;
  size_t at = 0;
  // A last line without '\n' is still read; for a repeated key the last valid value wins, and an
  // invalid one keeps the earlier value.
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    int v = 0;
    if (key == "effects" && Number(value, 0, SoundOptions::kMaxVolume, v)) o.effects = v;
    if (key == "music" && Number(value, 0, SoundOptions::kMaxVolume, v)) o.music = v;
    if (key == "music_on" && Number(value, 0, 1, v)) o.musicOn = v != 0;
  }
  return o;
}

std::string FormatSoundOptions(const SoundOptions& o) {
  return "effects = " + std::to_string(o.effects) + "\nmusic = " + std::to_string(o.music) +
         "\nmusic_on = " + (o.musicOn ? "1" : "0") + "\n";
}

SoundOptions ReadSoundOptions() {
  std::vector<uint8_t> bytes;
  // When ReadAll fails, with 4096 bytes as its limit, every field keeps its default.
  if (!files::ReadAll(kFileName, bytes, 4096)) return SoundOptions();
  return ParseSoundOptions(std::string(bytes.begin(), bytes.end()));
}

bool WriteSoundOptions(const SoundOptions& options) {
  const std::string text = FormatSoundOptions(options);
  return files::WriteAtomic(kFileName, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
