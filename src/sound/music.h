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
  // Reads and opens the pieces of `names` ahead, so that a later Play of one of them starts it without
  // touching the file (a mission prepares its own piece and the two phrases that can end it while it
  // loads, not in the frames that play them). At most kMostPrepared are kept, the first ones named; they
  // replace what was prepared before, and each is handed out once; a Play of a piece that was not
  // prepared drops them all (the screen they were for is left). The piece playing now is not prepared
  // again, and a file that cannot be read or decoded is left to Play. On the game thread, as Play.
  void Prepare(const std::vector<std::string>& names);
  static constexpr size_t kMostPrepared = 3;
  // How many pieces are prepared and not yet played.
  size_t PreparedCount() const { return prepared_.size(); }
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
  // The piece of the file `name` at the player's rate, or null.
  static std::unique_ptr<VorbisPiece> OpenPiece(const std::string& name);

  struct Prepared {
    std::string name;
    std::unique_ptr<VorbisPiece> piece;
  };
  std::vector<Prepared> prepared_;  // the game thread's alone: the mixing never sees it

  mutable std::mutex mutex_;
  std::string current_;
  std::set<std::string> reported_;  // files said to be unplayable, each said once
  std::vector<Voice> voices_;       // the chosen piece last; the ones before it fade out
  std::vector<int16_t> decoded_;
  std::vector<float> sum_;
};
