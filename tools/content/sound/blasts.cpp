// Explosion, tear gas and the jet of the air strike.
#include <algorithm>
#include <cmath>

#include "content/sound/design_kit.h"
#include "content/sound/designs.h"
#include "content/sound/effects.h"

namespace content::sound {

Signal Explosion() {
  Rng rng(0xB00A);
  const double len = 2.8;
  Signal out(size_t(Samples(len)), 0.0f);
  // The blast front, the fireball and its lower, longer body.
  MixInto(out, Burst(0.1, rng, Biquad::HighPass(700), [](double t) { return Strike(t, 0, 0.0003, 0.012); }),
          0.8);
  MixInto(out, Burst(0.8, rng, Biquad::LowPass(3000), [](double t) { return Strike(t, 0, 0.001, 0.08); }),
          1.0);
  MixInto(out, Burst(1.5, rng, Biquad::LowPass(900), [](double t) { return Strike(t, 0, 0.004, 0.35); }),
          1.2);
  Signal roar = PinkNoise(Samples(1.5), rng);
  Apply(roar, Biquad::LowPass(1800));
  Shape(roar, [](double t) { return Strike(t, 0, 0.005, 0.25); });
  MixInto(out, roar, 0.8);
  MixInto(out, Thump(2.0, 90, 38, 0.05, 0.35), 0.8);
  // The rumble that rolls on after it: dark wandering noise, swelling unevenly.
  Signal rumble = BrownNoise(Samples(len), rng);
  Apply2(rumble, Biquad::LowPass(140));
  Scale(rumble, 1.0 / std::max(1e-6f, Peak(rumble)));
  Shape(rumble, [](double t) {
    return Strike(t, 0, 0.06, 0.9) * (1 + 0.3 * std::sin(2 * kPi * 3.1 * t) * std::sin(2 * kPi * 1.3 * t));
  });
  MixInto(out, rumble, 1.0);
  // Debris and burning bits crackling out.
  MixInto(
      out,
      Crackle(
          len, rng, [](double t) { return 600 * std::exp(-t / 0.4) + 15 * std::exp(-t / 0.8); }, 800, 5000),
      0.25);
  Saturate(out, 2.2);
  Room room;
  room.size = 0.8;
  room.damping = 0.5;
  room.wet = 0.25;
  room.lowCut = 100;
  room.highCut = 3500;
  room.tail = 0.8;
  room.spread = 1.2;
  out = AddRoom(out, room);
  Resize(out, len);
  return out;
}

Signal GasHiss() {
  Rng rng(0x06A5);
  const double len = 2.0;
  Signal out(size_t(Samples(len)), 0.0f);
  // The canister pops open.
  MixInto(out,
          Burst(0.1, rng, Biquad::BandPass(1100, 1.4), [](double t) { return Strike(t, 0, 0.0008, 0.01); }),
          0.7);
  MixInto(out, Thump(0.12, 160, 90, 0.01, 0.03), 0.35);
  MixInto(out, Click(rng, {{2500, 0.006, 1.0}, {3700, 0.004, 0.6}}), 0.25, Samples(0.004));
  // Then the gas streams out, hard at first and weaker as the pressure drops; the stream flutters.
  Breakpoints fall{{0.12, 1.0}, {0.5, 0.85}, {1.3, 0.5}, {2.0, 0.0}};
  auto env = [fall](double t) {
    if (t < 0.02) return 0.0;
    if (t < 0.12) return 0.5 - 0.5 * std::cos(kPi * (t - 0.02) / 0.1);
    return fall(t);
  };
  Signal flutter = WhiteNoise(Samples(len), rng);
  OnePoleLowPass(flutter, 18);
  Scale(flutter, 1.0 / std::max(1e-6f, Peak(flutter)));
  Signal hiss = SweptBurst(
      len, rng, SvfMode::kBandPass, [](double t) { return 6200 - 1200 * t; }, 0.7, env);
  MixInto(hiss, Burst(len, rng, Biquad::HighPass(2500), env), 0.5);
  for (size_t i = 0; i < hiss.size(); ++i) hiss[i] *= 1.0f + 0.25f * flutter[i];
  MixInto(out, hiss, 0.9);
  Resize(out, len);
  return out;
}

// Everything here repeats exactly once per loop: noise generated for one period and tiled, tones and
// modulations with whole cycles per period. Once the filters have settled (well within a period) each
// period is the same as the one before, so a period's end flows into its start as any sample flows into
// the next.
Signal JetRoar(int periods) {
  const double period = kJetLoopSeconds;
  const int n = Samples(period);
  const int reps = std::max(periods, 1);
  Rng rng(0x0E7);
  Signal base = Tile(WhiteNoise(n, rng), reps);
  auto normRms = [](Signal& s) { Scale(s, 1.0 / std::max(1e-9, Rms(s))); };
  auto cycles = [period](double t, int k) { return 2 * kPi * k * t / period; };

  // The roar: broad, dark noise with weight in the low mids.
  Signal roar = base;
  Apply2(roar, Biquad::LowPass(2200));
  Apply(roar, Biquad::LowShelf(220, 6));
  normRms(roar);
  // The rumble under it.
  Signal rumble = base;
  Apply2(rumble, Biquad::LowPass(110));
  normRms(rumble);
  // The hiss of the exhaust.
  Signal hiss = base;
  Apply(hiss, Biquad::BandPass(4500, 0.8));
  normRms(hiss);
  // The turbine's whine: two inharmonic tones, their pitch wandering a little.
  const double f1 = std::round(2350 * period) / period, f2 = std::round(3710 * period) / period;
  Signal whine(base.size(), 0.0f);
  for (size_t i = 0; i < whine.size(); ++i) {
    double t = TimeOf(int(i));
    double wobble = 0.4 * std::sin(cycles(t, 2));
    whine[i] = float(std::sin(2 * kPi * f1 * t + wobble) + 0.6 * std::sin(2 * kPi * f2 * t + 1.6 * wobble));
  }
  normRms(whine);

  Signal mix = roar;
  MixInto(mix, rumble, DbToGain(-1));
  MixInto(mix, hiss, DbToGain(-12));
  MixInto(mix, whine, DbToGain(-27));
  // The ground reflection sweeps a comb through the roar, and the whole swells gently.
  Flange(
      mix, [&](double t) { return 3.5 + 2.5 * std::sin(cycles(t, 1)); }, 0.6, 0.3);
  Shape(mix, [&](double t) { return 1 + 0.08 * std::sin(cycles(t, 2) + 1.0); });
  // Levelled by the settled last period, so the level does not depend on how many periods ran.
  Scale(mix, 1.0 / std::max(1e-6f, Peak(Signal(mix.end() - n, mix.end()))));
  Drive(mix, 1.3);
  return mix;
}

Signal JetLoop() {
  Signal roar = JetRoar(3);
  return Signal(roar.end() - Samples(kJetLoopSeconds), roar.end());
}

}  // namespace content::sound
