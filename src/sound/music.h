// The music: one piece at a time from the pack's Ogg Vorbis files, decoded while it plays and handed to
// the sound device as its stream. A change of piece fades the old one out and the new one in over half a
// second. The game thread chooses; the device's mixing (perhaps on its own thread) reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "sound/vorbis_piece.h"

class MusicPlayer : public platform::SoundStream {
 public:
  // Every piece of the pack is made at this rate; a file at another rate is refused.
  static constexpr uint32_t kRate = 22050;
  static constexpr uint32_t kFadeFrames = kRate / 2;

  // Starts the piece of the game file `name` ("music\\theme.ogg"): the piece playing fades out while the
  // new one fades in. The piece already chosen keeps playing (or stays ended, for a phrase that does not
  // loop); "" fades to silence. A file that cannot be read or decoded is silence, said once on standard
  // error.
  void Play(const std::string& name);
  // The piece chosen last ("" for none).
  std::string Current() const;
  // Whether anything is still heard: a piece playing or fading.
  bool Sounding() const;

  size_t Read(int16_t* stereo, size_t frames) override;

 private:
  struct Voice {
    std::unique_ptr<VorbisPiece> piece;
    uint32_t level = 0;  // the gain in steps of 1 / kFadeFrames
    int32_t step = 0;    // per frame: +1 while fading in, -1 while fading out
  };
  // Decodes `frames` frames of one voice into the sum, moving its gain; false once it is silent for good.
  bool MixVoice(Voice& voice, float* sum, size_t frames);

  mutable std::mutex mutex_;
  std::string current_;
  std::set<std::string> reported_;  // files said to be unplayable, each said once
  std::vector<Voice> voices_;       // the chosen piece last; the ones before it fade out
  std::vector<int16_t> decoded_;
  std::vector<float> sum_;
};
