/*
 * Builds the designs' recurring gestures from the dsp and filter kit: noise is generated, filtered
 * or swept, shaped by an envelope and faded at its end. Click uses Burst for its strike tick and
 * Crackle uses it for each grain, so one Rng advances through all these calls and the order of
 * calls decides the samples.
 */
#include "content/sound/design_kit.h"

#include <algorithm>
#include <cmath>

#include "content/sound/effects.h"

namespace content::sound {

Signal Burst(double seconds, Rng& rng, const Biquad& filter, const Curve& env) {
  Signal s = WhiteNoise(Samples(seconds), rng);
  Apply(s, filter);
  Shape(s, env);
  // The end fade is 5 ms at most and shorter on tiny bursts: 0.002 s gives 0.2 ms, about 4
  // samples.
  FadeOut(s, std::min(5.0, seconds * 100));
  return s;
}

Signal SweptBurst(double seconds, Rng& rng, SvfMode mode, const Curve& freq, double q, const Curve& env) {
  Signal s = WhiteNoise(Samples(seconds), rng);
  Sweep(s, mode, freq, q);
  Shape(s, env);
  FadeOut(s, std::min(5.0, seconds * 100));
  return s;
}

Signal Thump(double seconds, double from, double to, double pitchDecay, double decay) {
  Signal s =
      SineSweep(Samples(seconds), [=](double t) { return to + (from - to) * std::exp(-t / pitchDecay); });
  Shape(s, [=](double t) { return Strike(t, 0.0, 0.0015, decay); });
  FadeOut(s, std::min(5.0, seconds * 100));
  return s;
}

Signal Click(Rng& rng, const std::vector<Mode>& modes, double seconds) {
  // A half-millisecond tick of noise is a better strike than one sample: less glassy.
  Signal tick = Burst(0.002, rng, Biquad::HighPass(800, 0.7), [](double t) { return std::exp(-t / 0.0004); });
  Signal s = RingModes(tick, modes, Samples(seconds));
  MixInto(s, tick, 0.5);
  return s;
}

Signal Crackle(double seconds, Rng& rng, const Curve& density, double lowHz, double highHz) {
  const int n = Samples(seconds);
  Signal s(size_t(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    // Each sample starts a grain with probability density/kRate, so 2205 per second is one chance
    // in ten per sample.
    if (rng.Unit() >= density(TimeOf(i)) / kRate) continue;
    // A log-uniform pick: lowHz 1000, highHz 4000 and a draw of 0.5 give 2000 Hz.
    double f = lowHz * std::pow(highHz / lowHz, rng.Unit());
    double tau = rng.Range(0.0006, 0.002);
    // Grains that would run past the end are skipped rather than cut, so s never grows beyond n.
    if (i + Samples(tau * 5) >= n) continue;
    Signal grain =
        Burst(tau * 5, rng, Biquad::BandPass(f, 1.5), [=](double t) { return std::exp(-t / tau); });
    MixInto(s, grain, rng.Range(0.3, 1.0) * (rng.Unit() < 0.5 ? -1 : 1), i);
  }
  s.resize(size_t(n));
  return s;
}

void Saturate(Signal& s, double drive, double bias) {
  float p = Peak(s);
  // A silent signal is left unscaled, so there is no division by zero.
  if (p > 0) Scale(s, 1.0 / p);
  Drive(s, drive, bias);
}

}  // namespace content::sound
