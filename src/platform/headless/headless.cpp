/*
 * Implements the in-memory backend. The display hands out its own vector as the back buffer and
 * counts locks, and the sound device makes buffers that append each Play, Stop and SetPosition to
 * a log shared with the device. The host serves queued events first in, first out. The factory
 * keeps a plain pointer to each object it returns, valid only while the caller keeps that object.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cstring>

namespace platform::headless {
namespace {

class HeadlessSoundBuffer : public SoundBuffer {
 public:
  HeadlessSoundBuffer(int number, uint32_t bytes, std::shared_ptr<std::vector<SoundCall>> log)
      : number_(number), data_(bytes), log_(std::move(log)) {}
  bool Lock(uint32_t offset, uint32_t bytes, void** data) override {
    // Comparing bytes against size minus offset keeps offset + bytes from wrapping: size 100,
    // offset 90, bytes 20 fails.
    if (offset > data_.size() || bytes > data_.size() - offset) return false;
    *data = data_.data() + offset;
    return true;
  }
  bool Unlock() override { return true; }
  void Play(bool loop) override { log_->push_back({number_, SoundCall::Play, loop, 0}); }
  void Stop() override { log_->push_back({number_, SoundCall::Stop, false, 0}); }
  void SetPosition(uint32_t position) override {
    log_->push_back({number_, SoundCall::SetPosition, false, position});
  }

 private:
  int number_;
  std::vector<uint8_t> data_;
  std::shared_ptr<std::vector<SoundCall>> log_;
};

}  // namespace

HeadlessDisplay::HeadlessDisplay(int pitch, bool rgb555, bool rgb)
    : pitch_(std::max(pitch, 640)), pixels_(size_t(std::max(pitch, 640)) * 480, 0) {
  if (rgb555) {
    format_.redMask = 0x7C00;
    format_.greenMask = 0x03E0;
    format_.blueMask = 0x001F;
  }
  format_.rgb = rgb;
}

bool HeadlessDisplay::Lock(uint16_t** pixels, int* pitch) {
  *pixels = pixels_.data();
  *pitch = pitch_;
  locked = true;
  ++locks;
  return true;
}

void HeadlessDisplay::Unlock() {
  locked = false;
}

std::unique_ptr<SoundBuffer> HeadlessSoundDevice::CreateBuffer(const uint8_t* format, size_t formatSize,
                                                               uint32_t bytes) {
  if (!format || formatSize < 16 || bytes == 0) return nullptr;
  // Reads the little-endian format tag; only tag 1 passes, and channels and bits are not checked
  // here.
  uint16_t tag = uint16_t(format[0] | (format[1] << 8));
  if (tag != 1) return nullptr;
  // Numbers start at 1 in creation order; a refused format does not use one up.
  return std::make_unique<HeadlessSoundBuffer>(++buffersCreated, bytes, log);
}

bool HeadlessHost::PollEvent(Event& event) {
  if (queue.empty()) return false;
  event = queue.front();
  queue.pop_front();
  return true;
}

void HeadlessHost::PostQuit(int code) {
  queue.push_back(Event{EventType::Quit, 0, false, code});
}

std::unique_ptr<Host> HeadlessBackend::CreateMainWindow() {
  // The host pointer stays null when the window fails.
  if (config_.windowFails) return nullptr;
  auto h = std::make_unique<HeadlessHost>(config_);
  host = h.get();
  return h;
}

std::unique_ptr<Display> HeadlessBackend::SetupDisplay() {
  auto d = std::make_unique<HeadlessDisplay>(config_.pitch, config_.rgb555, config_.rgb);
  display = d.get();
  return d;
}

std::unique_ptr<SoundDevice> HeadlessBackend::SetupSound() {
  if (!config_.sound) return nullptr;
  auto s = std::make_unique<HeadlessSoundDevice>();
  sound = s.get();
  return s;
}

}  // namespace platform::headless
