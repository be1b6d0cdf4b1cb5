#include "sound/music.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/files.h"

namespace {

// Pieces still fading out when yet another change comes: the quietest one goes first.
constexpr size_t kMostVoices = 4;

}  // namespace

void MusicPlayer::Play(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (name == current_) return;
  }
  // Reading and opening happen outside the lock: the mixing goes on meanwhile.
  std::unique_ptr<VorbisPiece> piece;
  auto ready =
      std::find_if(prepared_.begin(), prepared_.end(), [&](const Prepared& p) { return p.name == name; });
  if (ready != prepared_.end()) {
    piece = std::move(ready->piece);
    prepared_.erase(ready);
  } else {
    // Another screen's piece, or silence: what was prepared for the screen left goes.
    prepared_.clear();
    if (!name.empty()) piece = OpenPiece(name);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!name.empty() && !piece && reported_.insert(name).second)
    std::fprintf(stderr, "quarzel: the music %s cannot be played\n", name.c_str());
  current_ = name;
  for (Voice& v : voices_) v.step = -1;
  if (piece) voices_.push_back(Voice{std::move(piece), 0, 1});
  while (voices_.size() > kMostVoices) {
    auto quietest = std::min_element(voices_.begin(), voices_.end() - 1,
                                     [](const Voice& a, const Voice& b) { return a.level < b.level; });
    voices_.erase(quietest);
  }
}

void MusicPlayer::Prepare(const std::vector<std::string>& names) {
  const std::string playing = Current();
  std::vector<Prepared> kept;
  for (const std::string& name : names) {
    // The piece playing now plays on: a Play of it changes nothing.
    if (name.empty() || name == playing || kept.size() == kMostPrepared) continue;
    if (std::any_of(kept.begin(), kept.end(), [&](const Prepared& p) { return p.name == name; })) continue;
    // A piece prepared before is kept as it is (it has not played: it starts from its beginning).
    auto old =
        std::find_if(prepared_.begin(), prepared_.end(), [&](const Prepared& p) { return p.name == name; });
    std::unique_ptr<VorbisPiece> piece = old != prepared_.end() ? std::move(old->piece) : OpenPiece(name);
    if (piece) kept.push_back(Prepared{name, std::move(piece)});
  }
  prepared_ = std::move(kept);
}

std::unique_ptr<VorbisPiece> MusicPlayer::OpenPiece(const std::string& name) {
  std::unique_ptr<VorbisPiece> piece;
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  if (files::ReadAll(name, *bytes, size_t(32) << 20)) piece = VorbisPiece::Open(bytes);
  if (piece && piece->Rate() != kRate) piece.reset();
  return piece;
}

std::string MusicPlayer::Current() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_;
}

bool MusicPlayer::Sounding() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !voices_.empty();
}

bool MusicPlayer::MixVoice(Voice& voice, float* sum, size_t frames) {
  decoded_.resize(2 * frames);
  const size_t got = voice.piece->Read(decoded_.data(), frames);
  for (size_t i = 0; i < got; ++i) {
    if (voice.step > 0 && voice.level < kFadeFrames) ++voice.level;
    if (voice.step < 0 && voice.level > 0) --voice.level;
    const float gain = float(voice.level) / float(kFadeFrames);
    sum[2 * i] += gain * decoded_[2 * i];
    sum[2 * i + 1] += gain * decoded_[2 * i + 1];
  }
  // A piece that ended is done; so is one that faded out completely.
  return got == frames && !(voice.step < 0 && voice.level == 0);
}

size_t MusicPlayer::Read(int16_t* stereo, size_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  sum_.assign(2 * frames, 0.0f);
  for (size_t i = 0; i < voices_.size();) {
    if (MixVoice(voices_[i], sum_.data(), frames))
      ++i;
    else
      voices_.erase(voices_.begin() + std::ptrdiff_t(i));
  }
  for (size_t i = 0; i < 2 * frames; ++i)
    stereo[i] = int16_t(std::clamp(std::lrint(sum_[i]), long(INT16_MIN), long(INT16_MAX)));
  return frames;
}
