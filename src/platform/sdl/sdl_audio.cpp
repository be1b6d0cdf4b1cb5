#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/mixer.h"
#include "platform/sdl/sdl_util.h"

namespace platform::sdl {

namespace {

constexpr int kWantedRate = 44100;
constexpr int kChannels = 2;
constexpr Uint16 kCallbackFrames = 1024;  // about 23 ms at 44100 Hz

// What the audio callback works on. The device and every buffer share it, so a buffer destroyed after
// the device still finds it; by then the device is closed, no callback runs and no lock is needed.
struct AudioCore {
  SDL_AudioDeviceID device = 0;
  uint32_t rate = 0;
  std::vector<MixVoice*> voices;
  std::unique_ptr<MixStream> stream;  // the music, when there is any
  MixLevels levels;
  std::vector<int32_t> scratch;
};

// Keeps the audio callback out while the game thread changes what it reads.
class AudioLock {
 public:
  explicit AudioLock(const AudioCore& core) : device_(core.device) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  ~AudioLock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

void SDLCALL MixCallback(void* user, Uint8* stream, int len) {
  auto* core = static_cast<AudioCore*>(user);
  if (len <= 0) return;
  std::memset(stream, 0, static_cast<size_t>(len));
  const size_t frames = static_cast<size_t>(len) / (kChannels * sizeof(int16_t));
  MixVoices(core->voices, core->stream.get(), core->levels, reinterpret_cast<int16_t*>(stream), frames,
            core->rate, core->scratch);
}

class SdlSoundBuffer final : public SoundBuffer {
 public:
  SdlSoundBuffer(std::shared_ptr<AudioCore> core, std::unique_ptr<MixVoice> voice)
      : core_(std::move(core)), voice_(std::move(voice)) {
    AudioLock lock(*core_);
    core_->voices.push_back(voice_.get());
  }

  ~SdlSoundBuffer() override {
    AudioLock lock(*core_);
    std::erase(core_->voices, voice_.get());
  }

  // The game writes into a copy that Unlock moves into the buffer under the audio lock, so a buffer that
  // happens to be playing is never read half-written.
  bool Lock(uint32_t offset, uint32_t bytes, void** data) override {
    if (data == nullptr || locked_ || bytes == 0) return false;
    if (static_cast<uint64_t>(offset) + bytes > voice_->Size()) return false;
    staging_.reset(new (std::nothrow) uint8_t[bytes]);
    if (!staging_) return false;
    // Only this thread ever writes the samples, so reading them needs no lock.
    std::memcpy(staging_.get(), voice_->Data() + offset, bytes);
    lockedOffset_ = offset;
    lockedBytes_ = bytes;
    locked_ = true;
    *data = staging_.get();
    return true;
  }

  bool Unlock() override {
    if (!locked_) return false;
    {
      AudioLock lock(*core_);
      std::memcpy(voice_->Data() + lockedOffset_, staging_.get(), lockedBytes_);
    }
    staging_.reset();
    locked_ = false;
    return true;
  }

  void Play(bool loop) override {
    AudioLock lock(*core_);
    voice_->Play(loop);
  }

  void Stop() override {
    AudioLock lock(*core_);
    voice_->Stop();
  }

  void SetPosition(uint32_t byteOffset) override {
    AudioLock lock(*core_);
    voice_->SetPosition(byteOffset);
  }

 private:
  std::shared_ptr<AudioCore> core_;
  std::unique_ptr<MixVoice> voice_;
  std::unique_ptr<uint8_t[]> staging_;
  uint32_t lockedOffset_ = 0;
  uint32_t lockedBytes_ = 0;
  bool locked_ = false;
};

class SdlSoundDevice final : public SoundDevice {
 public:
  explicit SdlSoundDevice(std::shared_ptr<AudioCore> core) : core_(std::move(core)) {}

  ~SdlSoundDevice() override {
    // Closing waits for a running callback; after it none runs again.
    SDL_CloseAudioDevice(core_->device);
    core_->device = 0;
    QuitSdlSubsystems(SDL_INIT_AUDIO);
  }

  std::unique_ptr<SoundBuffer> CreateBuffer(const uint8_t* format, size_t formatSize,
                                            uint32_t bytes) override {
    std::unique_ptr<MixVoice> voice = VoiceForBuffer(format, formatSize, bytes);
    if (!voice) return nullptr;
    return std::make_unique<SdlSoundBuffer>(core_, std::move(voice));
  }

  void SetStream(std::shared_ptr<SoundStream> stream, uint32_t rate) override {
    std::unique_ptr<MixStream> next;
    if (stream && rate > 0) next = std::make_unique<MixStream>(std::move(stream), rate);
    {
      AudioLock lock(*core_);
      core_->stream.swap(next);
    }
    // The stream that was playing goes here, outside the lock: the callback no longer reads it.
  }

  void SetVolumes(float effects, float music) override {
    AudioLock lock(*core_);
    core_->levels = ClampedLevels(effects, music);
  }

 private:
  std::shared_ptr<AudioCore> core_;
};

}  // namespace

std::unique_ptr<SoundDevice> OpenSoundDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "Quarzel: no sound: %s\n", SDL_GetError());
    return nullptr;
  }
  auto core = std::make_shared<AudioCore>();
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kCallbackFrames;
  want.callback = MixCallback;
  want.userdata = core.get();
  SDL_AudioSpec have{};
  // Any rate is fine, the mixer converts to it; format and channels SDL converts itself if it must.
  core->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (core->device == 0 || have.freq <= 0) {
    std::fprintf(stderr, "Quarzel: no sound: %s\n", SDL_GetError());
    if (core->device != 0) SDL_CloseAudioDevice(core->device);
    QuitSdlSubsystems(SDL_INIT_AUDIO);
    return nullptr;
  }
  core->rate = static_cast<uint32_t>(have.freq);
  core->scratch.resize(static_cast<size_t>(std::max<Uint16>(have.samples, kCallbackFrames)) * kChannels);
  auto device = std::make_unique<SdlSoundDevice>(core);
  SDL_PauseAudioDevice(core->device, 0);
  return device;
}

}  // namespace platform::sdl
