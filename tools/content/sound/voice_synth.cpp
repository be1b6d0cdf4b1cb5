#include "content/sound/voice_synth.h"

#include <algorithm>
#include <cmath>

#include "content/sound/filters.h"

namespace content::sound {

Signal SynthesizeVoice(const VoicePlan& plan, double seconds) {
  const int n = Samples(seconds);
  Rng rng(plan.seed);
  Signal source(size_t(n), 0.0f);
  // The derivative of the glottal flow u = a t^2 - b t^3 over the open phase (the KLGLOTT88 pulse),
  // which already carries the lip radiation; it ends in the sharp closing step that excites the formants.
  double phase = 1.0, period = 1.0, level = 0.0;
  int count = 0;
  Biquad breathShape = Biquad::BandPass(2500, 0.5);
  for (int i = 0; i < n; ++i) {
    double t = TimeOf(i);
    if (phase >= 1.0) {
      phase -= 1.0;
      double f = std::max(30.0, plan.f0(t) * (1.0 + plan.jitter * rng.Gauss()));
      double rough = std::clamp(plan.rough(t), 0.0, 1.0);
      bool odd = (count++ % 2) == 1;
      period = kRate / f * (odd ? 1.0 + 0.35 * rough : 1.0);
      level = std::max(0.0, plan.voicing(t)) * (1.0 + plan.shimmer * rng.Gauss()) *
              (odd ? 1.0 - 0.6 * rough : 1.0);
    }
    const double oq = plan.openQuotient;
    double g = 0.0;
    if (phase < oq) {
      double p = phase / oq;
      g = (2.0 * p - 3.0 * p * p) / oq;
    }
    // Breath is strongest while the glottis is open.
    double noise = breathShape.Process(float(rng.Bipolar())) * plan.breath(t) * (phase < oq ? 1.0 : 0.45);
    source[size_t(i)] = float(g * level * 0.25 + noise * 2.2);
    phase += 1.0 / period;
  }
  // Soften the closing step a little: the sharpest of it only aliases at our rate.
  OnePoleLowPass(source, 5200);

  Resonator r1, r2, r3, r4;
  const double bw = plan.bandwidthScale;
  Signal out(size_t(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    double t = TimeOf(i);
    double f1 = plan.f1(t), f2 = plan.f2(t), f3 = plan.f3(t), f4 = plan.f4(t);
    r1.Set(f1, (60 + 0.05 * f1) * bw);
    r2.Set(f2, (70 + 0.05 * f2) * bw);
    r3.Set(f3, (110 + 0.04 * f3) * bw);
    r4.Set(f4, (180 + 0.04 * f4) * bw);
    out[size_t(i)] = r4.Process(r3.Process(r2.Process(r1.Process(source[size_t(i)]))));
  }
  return out;
}

}  // namespace content::sound
