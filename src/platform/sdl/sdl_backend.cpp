/*
 * Gives the game its SDL window host, display and sound device. One VideoState, opened by the
 * first CreateMainWindow, is shared by the host and the display. Sound is opened on its own.
 */
#include "platform/sdl/sdl_backend.h"

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_util.h"
#include "platform/sdl/sdl_video.h"

namespace platform::sdl {

namespace {

class SdlBackendFactory final : public BackendFactory {
 public:
  explicit SdlBackendFactory(const SdlOptions& options) : options_(options) {}

  std::unique_ptr<Host> CreateMainWindow() override {
    // Later calls reuse the same VideoState; after a failed open, video_ stays null and the next
    // call tries again.
    if (!video_) video_ = OpenVideo(options_);
    if (!video_) return nullptr;
    return MakeHost(video_);
  }

  // Only after the main window; without one there is nothing to show the back buffer in.
  std::unique_ptr<Display> SetupDisplay() override {
    if (!video_) return nullptr;
    return MakeDisplay(video_);
  }

  std::unique_ptr<SoundDevice> SetupSound() override { return OpenSoundDevice(); }

  void MessageBoxWithoutOwner(const char* text, const char* caption) override {
    // No window owns this box.
    ShowWarningBox(text, caption, nullptr);
  }

 private:
  SdlOptions options_;
  std::shared_ptr<VideoState> video_;
};

}  // namespace

std::unique_ptr<BackendFactory> MakeSdlBackend(const SdlOptions& options) {
  return std::make_unique<SdlBackendFactory>(options);
}

}  // namespace platform::sdl
