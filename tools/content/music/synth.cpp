/*
 * Renders one note of one instrument as a mono signal. RenderNote switches on the instrument to a
 * private voice, and each voice is built from the sound kit's oscillators, noise bursts, filters
 * and envelopes. The drums and the hand drum ignore the note's length, and the hats and shaker use
 * it only in their noise seed. Tonal voices render past the held length by their release, so a
 * note fades out instead of stopping dead. Noise comes from fixed or note-derived seeds, so the
 * same note always renders the same samples, which lets the score's note cache reuse it.
 */
#include "content/music/synth.h"

#include <cmath>
#include <cstdint>

#include "content/sound/design_kit.h"
#include "content/sound/effects.h"
#include "content/sound/filters.h"

namespace content::music {

using namespace content::sound;

// Equal temperament around A4: 69 gives 440 Hz, 81 gives 880 Hz and 57 gives 220 Hz.
double MidiToHz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

// Every note gets its own noise, but always the same noise for the same note.
uint64_t Seed(Inst inst, int midi, double seconds) {
  // Seconds are truncated to milliseconds here. For example, kHatClosed (3), midi 60 and 0.25 s
  // give 3000009 + 475140 + 250 = 3475399.
  return uint64_t(inst) * 1000003u + uint64_t(midi) * 7919u + uint64_t(seconds * 1000);
}

// A band-limited saw at a fixed pitch, with a phase of its own (detuned voices must not start together).
Signal Saw(int n, double freq, double phase) {
  Signal s(static_cast<size_t>(n));
  // The phase advance per sample. The phase p runs from 0 to 1, so the raw value 2p - 1 ramps from
  // -1 up to 1 and then drops.
  const double dt = freq / kRate;
  double p = phase;
  for (int i = 0; i < n; ++i) {
    double v = 2 * p - 1;
    // polyBLEP at the wrap
    if (p < dt) {
      double t = p / dt;
      v -= t + t - t * t - 1;
    } else if (p > 1 - dt) {
      double t = (p - 1) / dt;
      v -= t * t + t + t + 1;
    }
    s[size_t(i)] = float(v);
    p += dt;
    // Subtracting 1, rather than resetting to 0, keeps the fractional overshoot, so the pitch
    // stays exact. This needs dt below 1.
    if (p >= 1) p -= 1;
  }
  return s;
}

// A pulse of width `width` whose pitch wobbles by `depth` semitones at `rate` Hz after `delay` seconds.
Signal Pulse(int n, double freq, double width, double delay, double rate, double depth) {
  Signal s(static_cast<size_t>(n));
  double p = 0;
  auto blep = [](double t, double dt) {
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
      t = (t - 1) / dt;
      return t * t + t + t + 1;
    }
    return 0.0;
  };
  for (int i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    // The vibrato depth is zero until `delay`, then ramps to full over 0.4 s. For the lead (delay
    // 0.25, depth 0.25), it is 0.125 semitone at 0.45 s.
    const double amount = t < delay ? 0 : std::min(1.0, (t - delay) / 0.4) * depth;
    // The frequency is recomputed every sample while the phase accumulates, so the pitch bends
    // without phase jumps.
    const double f = freq * std::pow(2.0, amount * std::sin(2 * kPi * rate * t) / 12.0);
    const double dt = f / kRate;
    double v = p < width ? 1.0 : -1.0;
    v += blep(p, dt);
    // The falling edge sits at p = width. Shifting the phase by width puts that edge where blep
    // expects a wrap, and subtracting gives the downward step.
    double q = p - width;
    if (q < 0) q += 1;
    v -= blep(q, dt);
    s[size_t(i)] = float(v);
    p += dt;
    if (p >= 1) p -= 1;
  }
  return s;
}

// Attack, hold for the note, release: a smooth gate.
void Gate(Signal& s, double attack, double held, double release) {
  // The gate rises from 0 to full by `attack`, stays full to `held`, and is gone by `held +
  // release`.
  Shape(s, [=](double t) { return Bump(t, 0, attack, held, held + release); });
}

Signal Kick() {
  Signal s = Thump(0.45, 140, 46, 0.035, 0.16);
  // Fixed seeds mean every kick, snare, rim, hand drum and clank uses the same noise whatever its
  // pitch or length.
  Rng rng(11);
  Signal click =
      Burst(0.012, rng, Biquad::BandPass(3500, 0.9), [](double t) { return Strike(t, 0, 0.0005, 0.003); });
  MixInto(s, click, 0.25);
  return s;
}

Signal Snare(int midi) {
  // The tuning ratio is 1 at midi 60. At 72 it is 2, so the body sweeps from 480 to 360 Hz and the
  // noise band sits at 6400 Hz.
  const double tune = std::pow(2.0, (midi - 60) / 12.0);
  Signal body = Thump(0.2, 240 * tune, 180 * tune, 0.02, 0.05);
  Rng rng(23);
  Signal noise = Burst(0.25, rng, Biquad::BandPass(3200 * tune, 0.6),
                       [](double t) { return Strike(t, 0, 0.001, 0.07); });
  MixInto(body, noise, 0.8);
  // a little grit, as an 8-bit sample would have
  Drive(body, 1.6);
  return body;
}

Signal Hat(double decay, uint64_t seed) {
  Rng rng(seed);
  // The length is six decays plus 10 ms: 0.16 s for the closed hat (0.025) and 0.73 s for the open
  // hat (0.12).
  Signal s = WhiteNoise(Samples(decay * 6 + 0.01), rng);
  Apply2(s, Biquad::HighPass(7000, 0.7));
  Shape(s, [=](double t) { return Strike(t, 0, 0.0008, decay); });
  return s;
}

Signal Shaker(uint64_t seed) {
  Rng rng(seed);
  Signal s = WhiteNoise(Samples(0.12), rng);
  Apply(s, Biquad::BandPass(5500, 1.2));
  Shape(s, [](double t) { return Bump(t, 0, 0.018, 0.03, 0.09); });
  return s;
}

Signal Rim() {
  Rng rng(5);
  return Click(rng, {{1720, 0.018, 1.0}, {2650, 0.012, 0.5}, {470, 0.03, 0.4}}, 0.09);
}

Signal HandDrum(int midi) {
  // A goblet drum: a pitched body that drops a little, and the dry slap of the rim.
  const double f = MidiToHz(midi);
  Signal s = Thump(0.35, f * 1.25, f, 0.015, 0.09);
  Rng rng(31);
  Signal slap =
      Burst(0.03, rng, Biquad::BandPass(2200, 1.5), [](double t) { return Strike(t, 0, 0.0005, 0.006); });
  MixInto(s, slap, 0.45);
  return s;
}

Signal Clank(int midi) {
  // Struck steel far off on a quay: inharmonic modes, long and dull.
  const double f = MidiToHz(midi);
  Rng rng(47);
  Signal hit = Burst(0.004, rng, Biquad::LowPass(4000), [](double) { return 1.0; });
  Signal s = RingModes(
      hit, {{f, 0.9, 1.0}, {f * 2.76, 0.5, 0.6}, {f * 5.4, 0.25, 0.35}, {f * 8.93, 0.12, 0.2}}, Samples(1.6));
  Apply(s, Biquad::LowPass(2600, 0.7));
  return s;
}

Signal Bass(int midi, double seconds) {
  const double f = MidiToHz(midi);
  // The extra 60 ms holds the gate's 50 ms release after the note.
  const int n = Samples(seconds + 0.06);
  Signal s = Saw(n, f, 0.0);
  Signal sub = SineSweep(n, [f](double) { return f; });
  MixInto(s, sub, 0.8);
  Sweep(
      s, SvfMode::kLowPass, [](double t) { return 260 + 1500 * std::exp(-t / 0.09); }, 0.9);
  Gate(s, 0.004, seconds, 0.05);
  return s;
}

Signal SubBass(int midi, double seconds) {
  const double f = MidiToHz(midi);
  const int n = Samples(seconds + 0.15);
  Signal s = SineSweep(n, [f](double) { return f; });
  Signal second = SineSweep(n, [f](double) { return 2 * f; });
  MixInto(s, second, 0.18);
  Gate(s, 0.02, seconds, 0.12);
  return s;
}

Signal Pad(int midi, double seconds) {
  const double f = MidiToHz(midi);
  const double release = 0.8;
  const int n = Samples(seconds + release);
  Signal s(size_t(n), 0.0f);
  const double detune[3] = {-0.09, 0.0, 0.11};  // semitones
  // Each voice has its own phase (0, 0.31, 0.62) so the detuned saws never start in line. The 0.33
  // gains keep the sum near one saw's level.
  for (int v = 0; v < 3; ++v) MixInto(s, Saw(n, f * std::pow(2.0, detune[v] / 12.0), 0.31 * v), 0.33);
  Sweep(
      s, SvfMode::kLowPass,
      [=](double t) { return 700 + 500 * Bump(t, 0, seconds * 0.5, seconds * 0.5, seconds + release); }, 0.8);
  Gate(s, std::min(0.5, seconds * 0.4), seconds, release);
  return s;
}

Signal Lead(int midi, double seconds) {
  const double f = MidiToHz(midi);
  const int n = Samples(seconds + 0.12);
  Signal s = Pulse(n, f, 0.3, 0.25, 5.2, 0.25);
  Sweep(
      s, SvfMode::kLowPass, [](double t) { return 1800 + 1600 * std::exp(-t / 0.12); }, 0.8);
  Gate(s, 0.008, seconds, 0.1);
  return s;
}

Signal Pluck(int midi, double seconds, uint64_t seed) {
  // Karplus-Strong: a burst of noise circling a delay line that loses its highs each time round.
  const double f = MidiToHz(midi);
  // The string rings 0.4 s past the note but never longer than 2.5 s, however long the note is
  // held.
  const double length = std::min(seconds + 0.4, 2.5);
  const int n = Samples(length);
  const double period = double(kRate) / f;
  const int delay = std::max(2, int(period));
  // The delay line's integer length plus a fractional part, which the interpolated read on the
  // next lines applies.
  const double frac = period - delay;
  Rng rng(seed);
  std::vector<double> line(size_t(delay) + 2);
  for (double& v : line) v = rng.Bipolar();
  Signal s(static_cast<size_t>(n));
  size_t at = 0;
  double last = 0;
  for (int i = 0; i < n; ++i) {
    const size_t next = (at + 1) % line.size();
    const double out = line[at] * (1 - frac) + line[next] * frac;
    // Averaging this output with the previous one is a two-tap low-pass, so the string loses its
    // highs on each pass. The 0.996 factor makes it decay overall.
    const double filtered = 0.5 * (out + last) * 0.996;
    last = out;
    line[at] = filtered;
    at = next;
    s[size_t(i)] = float(out);
  }
  Apply(s, Biquad::LowPass(3200, 0.7));
  // The gate closes over the last 0.1 s of the rendered length, so the buffer ends at silence.
  Gate(s, 0.002, length - 0.1, 0.1);
  return s;
}

Signal Bell(int midi, double seconds) {
  // Two-operator FM with an inharmonic ratio: a small bell or a vibraphone bar.
  const double f = MidiToHz(midi);
  const double length = seconds + 1.2;
  const int n = Samples(length);
  Signal s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    // The modulation index falls from 2.2 with a 0.25 s time constant. The 3.5 ratio gives
    // inharmonic partials at the strike, and the tone settles toward a plain sine.
    const double index = 2.2 * std::exp(-t / 0.25);
    const double mod = index * std::sin(2 * kPi * f * 3.5 * t);
    s[size_t(i)] = float(std::sin(2 * kPi * f * t + mod) * Strike(t, 0, 0.002, 0.55));
  }
  return s;
}

Signal Brass(int midi, double seconds) {
  const double f = MidiToHz(midi);
  const int n = Samples(seconds + 0.2);
  Signal s = Saw(n, f, 0.0);
  // A second saw 0.3 percent sharp, at half a cycle's phase offset, beats slowly against the
  // first.
  MixInto(s, Saw(n, f * 1.003, 0.5), 0.7);
  Sweep(
      s, SvfMode::kLowPass,
      [=](double t) { return 500 + 2200 * Bump(t, 0, 0.08, seconds * 0.6, seconds + 0.2); }, 1.0);
  Gate(s, 0.05, seconds, 0.18);
  return s;
}

Signal Stab(int midi, double seconds) {
  const double f = MidiToHz(midi);
  // Stabs are capped at 0.3 s whatever length the score asks for.
  const double length = std::min(seconds, 0.3);
  const int n = Samples(length + 0.08);
  Signal s = Saw(n, f, 0.0);
  MixInto(s, Saw(n, f * 1.006, 0.4), 0.8);
  Sweep(
      s, SvfMode::kLowPass, [](double t) { return 600 + 3000 * std::exp(-t / 0.05); }, 1.4);
  Gate(s, 0.002, length, 0.07);
  return s;
}

}  // namespace

Signal RenderNote(Inst inst, int midi, double seconds) {
  switch (inst) {
    case Inst::kKick:
      return Kick();
    case Inst::kSnare:
      return Snare(midi);
    case Inst::kRim:
      return Rim();
    case Inst::kHatClosed:
      return Hat(0.025, Seed(inst, midi, seconds));
    case Inst::kHatOpen:
      return Hat(0.12, Seed(inst, midi, seconds));
    case Inst::kShaker:
      return Shaker(Seed(inst, midi, seconds));
    case Inst::kHandDrum:
      return HandDrum(midi);
    case Inst::kClank:
      return Clank(midi);
    case Inst::kBass:
      return Bass(midi, seconds);
    case Inst::kSubBass:
      return SubBass(midi, seconds);
    case Inst::kPad:
      return Pad(midi, seconds);
    case Inst::kLead:
      return Lead(midi, seconds);
    case Inst::kPluck:
      return Pluck(midi, seconds, Seed(inst, midi, seconds));
    case Inst::kBell:
      return Bell(midi, seconds);
    case Inst::kBrass:
      return Brass(midi, seconds);
    case Inst::kStab:
      return Stab(midi, seconds);
    case Inst::kCount:
      break;
  }
  // kCount, and any value outside the listed cases, renders an empty signal.
  return Signal();
}

}  // namespace content::music
