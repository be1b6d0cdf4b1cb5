// A WAVE file from the fuzzer, read by the game's sound loader into a buffer of the sound devices' own
// mixer (its wave format reader and voices, without a device), then played, looped, moved and mixed
// at several device rates. The last four bytes of the input choose where the play position goes.
#include <cstring>

#include "fuzz_common.h"
#include "platform/files.h"
#include "platform/mixer.h"
#include "sound/sound.h"

namespace {

using platform::MixVoice;

// The sound devices' buffers, without a device and its audio lock.
class MixerBuffer : public platform::SoundBuffer {
 public:
  explicit MixerBuffer(std::unique_ptr<MixVoice> voice) : voice_(std::move(voice)) {}
  bool Lock(uint32_t offset, uint32_t bytes, void** data) override {
    if (!data || locked_ || bytes == 0 || uint64_t(offset) + bytes > voice_->Size()) return false;
    staging_.assign(voice_->Data() + offset, voice_->Data() + offset + bytes);
    offset_ = offset;
    locked_ = true;
    *data = staging_.data();
    return true;
  }
  bool Unlock() override {
    if (!locked_) return false;
    std::memcpy(voice_->Data() + offset_, staging_.data(), staging_.size());
    locked_ = false;
    return true;
  }
  void Play(bool loop) override { voice_->Play(loop); }
  void Stop() override { voice_->Stop(); }
  void SetPosition(uint32_t byteOffset) override { voice_->SetPosition(byteOffset); }
  MixVoice* Voice() { return voice_.get(); }

 private:
  std::unique_ptr<MixVoice> voice_;
  std::vector<uint8_t> staging_;
  uint32_t offset_ = 0;
  bool locked_ = false;
};

class MixerDevice : public platform::SoundDevice {
 public:
  std::unique_ptr<platform::SoundBuffer> CreateBuffer(const uint8_t* format, size_t formatSize,
                                                      uint32_t bytes) override {
    if (bytes == 0) return nullptr;
    auto wave = platform::ParseWaveFormat(format, formatSize);
    if (!wave) return nullptr;
    // A sound larger than the game's files could be is not worth the fuzzer's memory.
    if (bytes > (1u << 24)) return nullptr;
    auto voice = MixVoice::Create(*wave, bytes);
    if (!voice) return nullptr;
    auto buffer = std::make_unique<MixerBuffer>(std::move(voice));
    last = buffer.get();
    return buffer;
  }
  void SetStream(std::shared_ptr<platform::SoundStream>, uint32_t) override {}
  void SetVolumes(float, float) override {}
  MixerBuffer* last = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  MixerDevice device;
  SoundSettings settings;
  settings.device = &device;
  settings.soundOn = [] { return true; };
  files::PutMemoryFile("sound\\f.wav", FuzzBytes(data, size));
  uint32_t position = 0;
  if (size >= 4) std::memcpy(&position, data + size - 4, 4);
  Sound s(settings);
  if (s.Load("sound\\f.wav", 0) && device.last) {
    MixVoice* voices[1] = {device.last->Voice()};
    std::vector<int16_t> out(2 * 700);
    std::vector<int32_t> scratch;
    s.Play(1);
    for (uint32_t rate : {44100u, 8000u, 192000u, 1u})
      platform::MixVoices(voices, nullptr, {}, out.data(), 700, rate, scratch);
    s.buffer->SetPosition(position);
    s.buffer->SetPosition(position % (device.last->Voice()->Size() + 1));
    s.Play(0);
    platform::MixVoices(voices, nullptr, {}, out.data(), 700, 48000, scratch);
    s.Stop();
    platform::MixVoices(voices, nullptr, {}, out.data(), 10, 48000, scratch);
  }
  return 0;
}
