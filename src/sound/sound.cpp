/*
 * Reads sound effects from RIFF WAVE files and loads them into device sound buffers. ParseWave
 * checks the 12-byte header, then walks the chunks and records where the "fmt " and "data" chunks
 * sit inside the bytes it keeps. Sound::Load hands the format bytes to the device, then copies the
 * sample data into the locked buffer. SoundCache looks sounds up by lower-cased name and group,
 * and loads one only when no match exists.
 */
#include "sound/sound.h"

#include <cstring>

#include "platform/files.h"
#include "util/ascii.h"
#include "util/byte_reader.h"
#include "util/wave_format.h"

// The offsets stored in `out` index into out.file, which is moved in only once the walk succeeds.
bool ParseWave(std::vector<uint8_t> bytes, WaveData& out) {
  out = WaveData();
  ByteReader in(bytes);
  char riff[4], wave[4];
  uint32_t riffSize = 0;
  if (!in.Bytes(riff, 4) || !in.U32(riffSize) || !in.Bytes(wave, 4)) return false;
  if (std::memcmp(riff, kRiffTag, 4) != 0 || std::memcmp(wave, kWaveTag, 4) != 0) return false;
  // The part of the file that counts is the RIFF size + 8 bytes; a file shorter than it counts only as
  // far as it goes.
  uint64_t end = uint64_t(riffSize) + 8;
  // A riffSize of 0xFFFFFFFF would overflow 32 bits, hence the 64-bit sum before clamping.
  if (end > bytes.size()) end = bytes.size();
  ByteReader chunks(bytes.data(), size_t(end));
  chunks.Seek(12);
  // Each chunk follows right after the previous chunk's data; an odd size gets no pad byte.
  while (chunks.Remaining() >= 8) {
    char id[4];
    uint32_t size = 0;
    chunks.Bytes(id, 4);
    chunks.U32(size);
    size_t at = chunks.Position();
    if (!chunks.Skip(size)) return false;  // a chunk that runs past the end: the file is broken
    if (std::memcmp(id, kWaveFormatChunk, 4) == 0) {
      out.formatOffset = at;
      out.formatSize = size;
      out.hasFormat = true;
    } else if (std::memcmp(id, kWaveDataChunk, 4) == 0) {
      out.dataOffset = at;
      out.dataSize = size;
      out.hasData = true;
    }
  }
  out.file = std::move(bytes);
  return true;
}

bool ReadWave(const char* name, WaveData& out) {
  std::vector<uint8_t> bytes;
  if (!name || !files::ReadAll(name, bytes)) return false;
  return ParseWave(std::move(bytes), out);
}

int Sound::Load(const char* fileName, int32_t groupNumber) {
  platform::SoundDevice* device = settings_->device;
  // A Sound loads only once: a second Load on one that already holds a buffer returns 0.
  if (!device || buffer) return 0;
  WaveData wave;
  if (!ReadWave(fileName, wave)) return 0;
  // The buffer size is passed as uint32_t, so larger data is refused rather than truncated.
  if (!wave.hasFormat || !wave.hasData || wave.dataSize == 0 || wave.dataSize > 0xFFFFFFFFu) return 0;
  std::unique_ptr<platform::SoundBuffer> b =
      device->CreateBuffer(wave.file.data() + wave.formatOffset, wave.formatSize, uint32_t(wave.dataSize));
  if (!b) return 0;
  void* dst = nullptr;
  if (!b->Lock(0, uint32_t(wave.dataSize), &dst)) return 0;
  std::memcpy(dst, wave.file.data() + wave.dataOffset, wave.dataSize);
  if (!b->Unlock()) return 0;
  buffer = std::move(b);
  name = AsciiLowerCopy(fileName);
  group = groupNumber;
  return 1;
}

void Sound::Play(int32_t loop) {
  if (!buffer || !settings_->soundOn || !settings_->soundOn()) return;
  // Stopping and rewinding first makes a sound that is still playing start over instead of being
  // ignored.
  buffer->Stop();
  buffer->SetPosition(0);
  buffer->Play(loop != 0);
}

void Sound::Stop() {
  if (buffer) buffer->Stop();
}

Sound* SoundCache::Get(char* nameText, int32_t group) {
  if (!nameText) return nullptr;
  // This overload changes the caller's text as well as the lookup key.
  AsciiLowerInPlace(nameText);
  return Get(std::string(nameText), group);
}

Sound* SoundCache::Get(const std::string& nameText, int32_t group) {
  const std::string lower = AsciiLowerCopy(nameText);
  for (const auto& s : sounds_)
    if (s->name == lower && s->group == group) return s.get();
  auto s = std::make_unique<Sound>(settings_);
  // A failed load is not cached, so the next Get of that name tries the file again.
  if (!s->Load(lower.c_str(), group)) return nullptr;
  sounds_.push_back(std::move(s));
  return sounds_.back().get();
}
