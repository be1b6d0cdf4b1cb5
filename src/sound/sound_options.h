// The player's sound settings, kept in "sound.cfg" in the user folder: the volume of the effects and of
// the music in steps 0 (silent) to 10 (as recorded), and whether music plays at all. A text file a
// person can read and edit:
//
//   effects = 7
//   music = 3
//   music_on = 1
//
// A missing file, and any line that is missing or broken, means the default for that line.
#pragma once

#include <string>

struct SoundOptions {
  static constexpr int kMaxVolume = 10;
  int effects = 10;  // the effects as they always sounded
  int music = 7;     // the music a little under the effects
  bool musicOn = true;

  bool operator==(const SoundOptions&) const = default;
};

// The linear gain of a volume step: 3 dB a step below 10, and 0 silent.
float VolumeGain(int step);

// Reads the text of the file; lines it does not know are skipped, values out of range are refused.
SoundOptions ParseSoundOptions(const std::string& text);
std::string FormatSoundOptions(const SoundOptions& options);

// The file in the user folder: read at start-up (the defaults without one), written crash-safe whenever a
// menu changes a setting. False when it cannot be written.
SoundOptions ReadSoundOptions();
bool WriteSoundOptions(const SoundOptions& options);
