#include "content/music/score.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "content/sound/effects.h"
#include "content/sound/filters.h"

namespace content::music {

using namespace content::sound;

int NoteNumber(const std::string& name) {
  if (name.size() < 2) return -1;
  static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return -1;
  int n = kSteps[letter - 'A'];
  size_t at = 1;
  if (name[at] == '#') {
    ++n;
    ++at;
  } else if (name[at] == 'b') {
    --n;
    ++at;
  }
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return -1;
  return 12 * (name[at] - '0' + 1) + n;
}

void Track::Steps(double beat, double step, const std::string& tokens, double velocity, int midi) {
  std::istringstream in(tokens);
  std::string t;
  Note* last = nullptr;
  double at = beat;
  while (in >> t) {
    if (t == "-") {
      if (last) last->length += step;
    } else if (t == "x" || t == "o") {
      Add(at, step, midi, t == "x" ? velocity : velocity * 0.45);
      last = &notes.back();
    } else if (t == ".") {
      last = nullptr;
    } else {
      const int n = NoteNumber(t);
      if (n >= 0) {
        Add(at, step, n, velocity);
        last = &notes.back();
      }
    }
    at += step;
  }
}

void Track::Chord(double beat, double length, const std::vector<int>& midis, double velocity) {
  for (int m : midis) Add(beat, length, m, velocity);
}

namespace {

// Notes of one instrument, pitch and length are rendered once and used wherever they recur, as a tracker
// plays its samples.
class NoteCache {
 public:
  const Signal& Get(Inst inst, int midi, double seconds) {
    const int ms = int(seconds * 1000 + 0.5);
    auto key = std::make_tuple(int(inst), midi, ms);
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, RenderNote(inst, midi, ms / 1000.0)).first;
    return it->second;
  }

 private:
  std::map<std::tuple<int, int, int>, Signal> cache_;
};

void AddAt(Signal& dst, const Signal& src, double gain, size_t at) {
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += float(src[i] * gain);
}

// A ping-pong echo: each repeat darker than the one before, alternating sides.
void PingPong(const Signal& send, size_t delay, double feedback, Stereo& out) {
  Signal a = send, b(send.size(), 0.0f);
  double gain = 1.0;
  bool left = true;
  Biquad dark = Biquad::LowPass(2400, 0.7);
  Signal tap = send;
  for (int repeat = 0; repeat < 6 && gain > 0.02; ++repeat) {
    gain *= repeat == 0 ? 1.0 : feedback;
    Apply(tap, dark);
    Signal& side = left ? out.left : out.right;
    AddAt(side, tap, gain * (repeat == 0 ? 0.8 : 1.0), delay * size_t(repeat + 1));
    left = !left;
  }
}

void EvenUp(Stereo& s, size_t n) {
  if (s.left.size() < n) s.left.resize(n, 0.0f);
  if (s.right.size() < n) s.right.resize(n, 0.0f);
  n = std::max(s.left.size(), s.right.size());
  s.left.resize(n, 0.0f);
  s.right.resize(n, 0.0f);
}

// Bends peaks above `ceiling` smoothly toward full scale (sample by sample, so a loop stays a loop).
void BendPeaks(Signal& s, double ceiling) {
  const double knee = ceiling * 0.8, room = ceiling - knee;
  for (float& v : s) {
    const double m = std::fabs(v);
    if (m <= knee) continue;
    const double bent = knee + room * std::tanh((m - knee) / room);
    v = float(v < 0 ? -bent : bent);
  }
}

}  // namespace

Stereo RenderPiece(const Piece& piece) {
  const double spb = piece.SecondsPerBeat();
  const size_t length = size_t(Samples(piece.beats * spb));
  NoteCache cache;
  Stereo mix;
  Signal echoSend, roomSend;
  for (const Track& track : piece.tracks) {
    Signal dry;
    for (const Note& n : track.notes) {
      const Signal& sound = cache.Get(track.inst, n.midi, n.length * spb);
      AddAt(dry, sound, n.velocity, size_t(Samples(n.beat * spb)));
    }
    // equal-power pan
    const double angle = (track.pan + 1) * kPi / 4;
    AddAt(mix.left, dry, track.gain * std::cos(angle) * std::sqrt(2.0), 0);
    AddAt(mix.right, dry, track.gain * std::sin(angle) * std::sqrt(2.0), 0);
    if (track.echo > 0) AddAt(echoSend, dry, track.gain * track.echo, 0);
    if (track.room > 0) AddAt(roomSend, dry, track.gain * track.room, 0);
  }
  if (!echoSend.empty()) PingPong(echoSend, size_t(Samples(piece.echoBeats * spb)), piece.echoFeedback, mix);
  if (!roomSend.empty()) {
    Room room;
    room.size = 0.82;
    room.damping = 0.5;
    room.wet = 1.0;
    room.tail = 2.0;
    room.spread = 1.3;
    Signal wet = AddRoom(roomSend, room);
    // the dry part of the room's output goes again: only its tail is wanted
    for (size_t i = 0; i < roomSend.size(); ++i) wet[i] -= roomSend[i];
    Signal wetRight = wet;
    // the two sides a little apart, so the room is wide
    const size_t skew = size_t(Samples(0.011));
    wetRight.insert(wetRight.begin(), skew, 0.0f);
    AddAt(mix.left, wet, 0.5, 0);
    AddAt(mix.right, wetRight, 0.5, 0);
  }
  EvenUp(mix, length);
  if (piece.loops) {
    // Everything that rings on past the end sounds again over the start, as it does when the loop repeats.
    for (Signal* side : {&mix.left, &mix.right}) {
      for (size_t i = length; i < side->size(); ++i) (*side)[i % length] += (*side)[i];
      side->resize(length);
    }
    for (Signal* side : {&mix.left, &mix.right}) {
      double mean = 0;
      for (float v : *side) mean += v;
      mean /= double(side->size());
      for (float& v : *side) v = float(v - mean);
    }
  } else {
    for (Signal* side : {&mix.left, &mix.right}) {
      TrimTail(*side, 1e-4f, 200);
      RemoveDc(*side);
    }
    EvenUp(mix, 0);
    FadeOut(mix.left, 150);
    FadeOut(mix.right, 150);
  }
  // The level: the whole piece's average, then the rare peaks bent under the ceiling.
  double sum = 0;
  for (float v : mix.left) sum += double(v) * v;
  for (float v : mix.right) sum += double(v) * v;
  const double rms = std::sqrt(sum / double(2 * std::max<size_t>(1, mix.Size())));
  if (rms > 0) {
    const double gain = DbToGain(piece.rmsDb) / rms;
    Scale(mix.left, gain);
    Scale(mix.right, gain);
  }
  BendPeaks(mix.left, DbToGain(piece.peakDb));
  BendPeaks(mix.right, DbToGain(piece.peakDb));
  return mix;
}

}  // namespace content::music
