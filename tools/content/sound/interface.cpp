// Interface sounds: soft, clean tones that sit under the game's sounds instead of competing with them.
#include <algorithm>
#include <cmath>

#include "content/sound/designs.h"
#include "content/sound/effects.h"
#include "content/sound/filters.h"

namespace content::sound {

// A sine with a touch of third harmonic (a rounded square: electronic but not harsh), with smooth edges.
static Signal Tone(double seconds, double freq, double attack, double release, double third) {
  const int n = Samples(seconds);
  Signal s(size_t(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    double t = TimeOf(i), x = 2 * kPi * freq * t;
    s[size_t(i)] =
        float((std::sin(x) + third * std::sin(3 * x)) * Bump(t, 0, attack, seconds - release, seconds));
  }
  return s;
}

Signal MessageBeep() {
  // Two rising notes, G6 then C7: "new message".
  Signal out = Tone(0.055, 1568, 0.003, 0.012, 0.18);
  MixInto(out, Tone(0.08, 2093, 0.003, 0.03, 0.18), 1.0, Samples(0.067));
  Room room;
  room.size = 0.5;
  room.wet = 0.08;
  room.tail = 0.1;
  room.spread = 0.6;
  return AddRoom(out, room);
}

Signal LowTick() {
  // A soft, low, slightly falling blip, quick to die: it repeats twice a second while the map moves.
  const double len = 0.07;
  Signal out = SineSweep(Samples(len), [](double t) { return 470 + 130 * std::exp(-t / 0.02); });
  Signal second = SineSweep(Samples(len), [](double t) { return 2 * (470 + 130 * std::exp(-t / 0.02)); });
  MixInto(out, second, 0.15);
  Shape(out, [](double t) { return Strike(t, 0, 0.002, 0.014); });
  Apply(out, Biquad::LowPass(2500, 0.7));
  return out;
}

Signal LetterBlip() {
  // One per typed letter, some 33 a second: shorter than a frame so they never run into each other.
  return Tone(0.018, 1250, 0.002, 0.009, 0.1);
}

Signal StrikeCalled() {
  // The radio takes the mark: a burst of squelch, then "dit-dit-dah" through a narrow radio band. Short and
  // clean, so it stands out from the jet's roar that starts with it.
  Rng rng(2718);
  Signal out = WhiteNoise(Samples(0.05), rng);
  Apply(out, Biquad::BandPass(1800, 0.8));
  Shape(out, [](double t) { return 0.6 * Bump(t, 0, 0.004, 0.02, 0.05); });
  const double dit = 0.05, gap = 0.025;
  double at = 0.06;
  for (int i = 0; i < 2; ++i, at += dit + gap)
    MixInto(out, Tone(dit, 988, 0.003, 0.012, 0.3), 0.8, Samples(at));
  MixInto(out, Tone(0.14, 1319, 0.003, 0.05, 0.3), 0.8, Samples(at));
  Apply(out, Biquad::HighPass(350));
  Apply(out, Biquad::LowPass(3200));
  Drive(out, 1.6);
  return out;
}

// ---- notice cues ----

Signal SpottedSting() {
  // An enemy has seen the agent: a bright interval (a fifth) that bends up a semitone as it strikes, with
  // a short metallic tick in front, cut off quickly. It must be heard over a burst of fire and be over
  // before the burst's echo.
  const double len = 0.26;
  const int n = Samples(len);
  auto bend = [](double t) { return std::pow(2.0, (std::min(t, 0.035) / 0.035 - 1.0) / 12.0); };
  Signal out = SquareSweep(
      n, [&](double t) { return 1046.5 * bend(t); }, 0.32);
  MixInto(out,
          SquareSweep(
              n, [&](double t) { return 1568.0 * bend(t); }, 0.32),
          0.7);
  MixInto(out, SineSweep(n, [&](double t) { return 523.25 * bend(t); }), 0.6);
  Apply(out, Biquad::LowPass(5200, 0.8));
  Shape(out, [&](double t) { return Strike(t, 0, 0.004, 0.075) + 0.25 * Bump(t, 0, 0.01, 0.09, 0.2); });
  Rng rng(0x5107);
  Signal tick = WhiteNoise(Samples(0.012), rng);
  Apply(tick, Biquad::BandPass(3800, 2.5));
  Shape(tick, [](double t) { return Strike(t, 0, 0.0008, 0.003); });
  MixInto(out, tick, 0.5);
  Room room;
  room.size = 0.55;
  room.wet = 0.1;
  room.tail = 0.12;
  room.spread = 0.5;
  return AddRoom(out, room);
}

Signal SuspectHum() {
  // An enemy heard something: two soft, rounded notes that rise like a question (a fourth up), far
  // quieter and rounder than the sting, so the two are never mistaken for each other.
  Signal out = Tone(0.085, 587.3, 0.01, 0.04, 0.08);
  MixInto(out, Tone(0.15, 784.0, 0.012, 0.09, 0.08), 0.9, Samples(0.075));
  Apply(out, Biquad::LowPass(2400, 0.7));
  Room room;
  room.size = 0.5;
  room.wet = 0.08;
  room.tail = 0.1;
  room.spread = 0.5;
  return AddRoom(out, room);
}

}  // namespace content::sound
