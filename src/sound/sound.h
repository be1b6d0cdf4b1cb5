// Sound effects: RIFF WAVE files loaded whole into static sound buffers, one Sound per (file, group);
// playing restarts a sound from its beginning. Nothing is heard while the sound option is off.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

// The parts of a WAVE file the game uses. The "fmt " data is handed to the sound device unchanged.
struct WaveData {
  std::vector<uint8_t> file;
  size_t formatOffset = 0;
  size_t formatSize = 0;
  size_t dataOffset = 0;
  size_t dataSize = 0;
  bool hasFormat = false;
  bool hasData = false;
};

// Reads a WAVE file by game name; false when it is missing, not RIFF WAVE, or a chunk reaches past the
// end of the file.
bool ReadWave(const char* name, WaveData& out);
bool ParseWave(std::vector<uint8_t> bytes, WaveData& out);

// The groups of the sound cache. A file loaded in two groups is two sounds, so the agent's shots and
// everyone else's do not cut each other off.
enum SoundCacheGroup : int32_t {
  SOUND_GROUP_PLAYER = 0,     // the agent, its weapons and the jet it calls in
  SOUND_GROUP_CREATURES = 1,  // everyone else and their weapons
  SOUND_GROUP_EFFECTS = 2,    // explosions, tear gas, the freed hostage's cheer
  SOUND_GROUP_INTERFACE = 3,  // the beeps of the message box, the world map and the credits
};

// What sounds take from the game: the device their buffers live on and the sound option, asked at every
// play so that switching it off in the options menu silences what follows.
struct SoundSettings {
  platform::SoundDevice* device = nullptr;  // null: nothing loads, the game runs silent
  std::function<bool()> soundOn;            // unset: never heard
};

class Sound {
 public:
  // `settings` must outlive the sound (the cache's do).
  explicit Sound(const SoundSettings& settings) : settings_(&settings) {}
  virtual ~Sound() = default;

  int Load(const char* name, int32_t group);
  // Restarts the sound from its beginning (looping when asked), only while the sound option is on.
  void Play(int32_t loop);
  void Stop();

  int32_t group = 0;
  std::unique_ptr<platform::SoundBuffer> buffer;
  std::string name;  // lower case

 private:
  const SoundSettings* settings_;
};

class SoundCache {
 public:
  explicit SoundCache(SoundSettings settings) : settings_(std::move(settings)) {}
  virtual ~SoundCache() = default;
  SoundCache(const SoundCache&) = delete;  // its sounds point at its settings
  SoundCache& operator=(const SoundCache&) = delete;
  // Lower-cases `name` in place and returns the sound loaded under that name and group, loading it on
  // first use. Null when it cannot be loaded (always without a sound device).
  Sound* Get(char* name, int32_t group);
  Sound* Get(const std::string& name, int32_t group);
  size_t Count() const { return sounds_.size(); }

 private:
  SoundSettings settings_;
  std::vector<std::unique_ptr<Sound>> sounds_;
};
