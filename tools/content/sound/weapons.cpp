// Weapon sounds. Every firearm is a crack (the first milliseconds, bright), a body (the gas, mid and
// low), a thump (the air moving, a falling sine) and a space around it; what sets them apart is the
// balance, the length and the room: the pistol is snappy with a short room, the machine gun is
// compact and chunky so a burst stays a rattle, the sniper rifle is a heavy supersonic crack rolling
// away over far walls.
#include <cmath>

#include "content/sound/design_kit.h"
#include "content/sound/designs.h"
#include "content/sound/effects.h"

namespace content::sound {

Signal PistolShot() {
  Rng rng(0x5101);
  const double len = 0.75;
  Signal out(size_t(Samples(len)), 0.0f);
  Signal crack =
      Burst(0.08, rng, Biquad::HighPass(1800, 0.7), [](double t) { return Strike(t, 0, 0.0003, 0.006); });
  Apply(crack, Biquad::Peaking(3400, 1.2, 5));
  MixInto(out, crack, 1.2);
  MixInto(out, Burst(0.25, rng, Biquad::LowPass(2200), [](double t) { return Strike(t, 0, 0.0008, 0.035); }),
          1.4);
  MixInto(out, Thump(0.3, 190, 75, 0.012, 0.035), 0.5);
  // The slide cycling and the case leaving: small metal after the bang.
  MixInto(out, Click(rng, {{2900, 0.004, 1.0}, {4400, 0.003, 0.7}, {6100, 0.002, 0.5}}), 0.10,
          Samples(0.055));
  MixInto(out, Click(rng, {{3300, 0.003, 1.0}, {5200, 0.002, 0.6}}), 0.06, Samples(0.085));
  Saturate(out, 2.5);
  Room room;
  room.size = 0.72;
  room.damping = 0.45;
  room.wet = 0.28;
  room.preDelay = 0.012;
  room.lowCut = 250;
  room.highCut = 5000;
  room.tail = 0.4;
  out = AddRoom(out, room);
  Resize(out, len);
  return out;
}

Signal SilencedPistolShot() {
  Rng rng(0x51E7);
  const double len = 0.35;
  Signal out(size_t(Samples(len)), 0.0f);
  // The "pft": gas through baffles, band-limited and soft-edged, no crack.
  MixInto(out,
          Burst(0.2, rng, Biquad::BandPass(1500, 0.6), [](double t) { return Strike(t, 0, 0.0015, 0.02); }),
          1.0);
  MixInto(out, Burst(0.2, rng, Biquad::HighPass(3000), [](double t) { return Strike(t, 0, 0.002, 0.012); }),
          0.35);
  MixInto(out, Burst(0.2, rng, Biquad::LowPass(350), [](double t) { return Strike(t, 0, 0.003, 0.03); }),
          0.9);
  MixInto(out, Thump(0.15, 110, 55, 0.01, 0.03), 0.4);
  // With the bang gone, the slide is what you hear: back, then home.
  MixInto(out, Click(rng, {{3300, 0.005, 1.0}, {4700, 0.004, 0.8}, {2100, 0.006, 0.6}}), 0.20,
          Samples(0.022));
  MixInto(out, Click(rng, {{2500, 0.005, 1.0}, {3900, 0.004, 0.7}, {5600, 0.003, 0.4}}), 0.14,
          Samples(0.062));
  Saturate(out, 1.3);
  Room room;
  room.size = 0.5;
  room.damping = 0.5;
  room.wet = 0.12;
  room.tail = 0.2;
  room.spread = 0.7;
  out = AddRoom(out, room);
  Resize(out, len);
  return out;
}

Signal MachineGunShot() {
  Rng rng(0x36A1);
  const double len = 0.084;
  Signal out(size_t(Samples(len)), 0.0f);
  MixInto(out, Burst(len, rng, Biquad::HighPass(1200), [](double t) { return Strike(t, 0, 0.0002, 0.004); }),
          0.9);
  MixInto(out,
          Burst(len, rng, Biquad::BandPass(650, 0.7), [](double t) { return Strike(t, 0, 0.0005, 0.016); }),
          1.6);
  MixInto(out, Thump(len, 150, 65, 0.01, 0.02), 0.8);
  // The bolt slamming home right behind the shot.
  MixInto(out, Click(rng, {{1800, 0.004, 1.0}, {3100, 0.003, 0.8}}, 0.04), 0.10, Samples(0.032));
  Saturate(out, 2.2);
  // Only early reflections: a room tail would smear the next shot 90 ms later.
  out = AddEchoes(out, {{0.011, 0.25, 2500}, {0.023, 0.16, 1800}});
  Resize(out, len);
  return out;
}

Signal SniperShot() {
  Rng rng(0x5A1F);
  const double len = 2.3;
  Signal out(size_t(Samples(0.9)), 0.0f);
  // The supersonic bullet's N-wave: a jump up, a straight fall through zero, a jump back.
  {
    const int rise = 2, fall = Samples(0.0008), back = 3;
    Signal n(size_t(rise + fall + back), 0.0f);
    for (int i = 0; i < rise; ++i) n[size_t(i)] = float(double(i + 1) / rise);
    for (int i = 0; i < fall; ++i) n[size_t(rise + i)] = float(1.0 - 2.0 * i / (fall - 1));
    for (int i = 0; i < back; ++i) n[size_t(rise + fall + i)] = float(-1.0 + double(i + 1) / (back + 1));
    MixInto(out, n, 0.9, 1);
  }
  MixInto(out, Burst(0.05, rng, Biquad::HighPass(2500), [](double t) { return Strike(t, 0, 0.0002, 0.003); }),
          0.8);
  MixInto(out, Burst(0.4, rng, Biquad::LowPass(2600), [](double t) { return Strike(t, 0, 0.0008, 0.045); }),
          1.1);
  MixInto(out, Burst(0.9, rng, Biquad::LowPass(450), [](double t) { return Strike(t, 0, 0.002, 0.11); }),
          1.4);
  MixInto(out, Thump(0.9, 120, 45, 0.02, 0.1), 0.7);
  Saturate(out, 2.6);
  // Far walls answer one after another, each darker; then the whole valley rings out.
  out = AddEchoes(out, {{0.29, 0.30, 1400}, {0.57, 0.18, 1000}, {0.93, 0.10, 750}, {1.35, 0.05, 600}});
  Room room;
  room.size = 0.86;
  room.damping = 0.55;
  room.wet = 0.30;
  room.preDelay = 0.02;
  room.lowCut = 120;
  room.highCut = 4000;
  room.tail = 1.6;
  room.spread = 1.3;
  out = AddRoom(out, room);
  Resize(out, len);
  return out;
}

Signal EmptyClick() {
  Rng rng(0xC11C);
  Signal out(size_t(Samples(0.14)), 0.0f);
  // The hammer falls on nothing, then the trigger resets.
  MixInto(out, Click(rng, {{2300, 0.007, 1.0}, {3900, 0.005, 0.8}, {5600, 0.004, 0.6}, {1200, 0.008, 0.4}}),
          1.0, Samples(0.002));
  MixInto(out, Click(rng, {{2700, 0.006, 1.0}, {4300, 0.005, 0.9}, {6500, 0.004, 0.5}}), 0.35, Samples(0.05));
  Room room;
  room.size = 0.45;
  room.wet = 0.06;
  room.tail = 0.08;
  room.spread = 0.5;
  out = AddRoom(out, room);
  Resize(out, 0.14);
  return out;
}

Signal KnifeSwoosh() {
  Rng rng(0x4B1F);
  const double len = 0.34;
  auto env = [](double t) { return Bump(t, 0.0, 0.13, 0.15, 0.30); };
  // Air torn by the blade: a band of noise that climbs as the thrust speeds up and falls as it stops.
  Signal out = SweptBurst(
      len, rng, SvfMode::kBandPass, [](double t) { return 500 + 3300 * Bump(t, 0.0, 0.14, 0.14, 0.32); }, 2.0,
      env);
  MixInto(out,
          SweptBurst(
              len, rng, SvfMode::kLowPass, [](double t) { return 250 + 900 * Bump(t, 0.0, 0.14, 0.14, 0.3); },
              0.9, env),
          0.6);
  // The edge: a thin glint at the fastest point.
  MixInto(out,
          SweptBurst(
              len, rng, SvfMode::kBandPass, [](double) { return 5200.0; }, 6.0,
              [](double t) { return Bump(t, 0.08, 0.13, 0.14, 0.24); }),
          0.35);
  // The thrust ends in a short dull stop.
  MixInto(out, Burst(0.08, rng, Biquad::LowPass(300), [](double t) { return Strike(t, 0, 0.002, 0.015); }),
          0.5, Samples(0.15));
  Resize(out, len);
  return out;
}

Signal PhaserSweep() {
  const double len = 0.6;
  const int n = Samples(len);
  auto freq = [](double t) { return 260 + 2300 * std::exp(-t / 0.075); };
  // An FM voice falling from a shriek to a hum, its modulation index closing as it falls.
  Signal fm(size_t(n), 0.0f);
  double carrier = 0, modulator = 0;
  for (int i = 0; i < n; ++i) {
    double t = TimeOf(i);
    double index = 2.5 * std::exp(-t / 0.15) + 0.4;
    fm[size_t(i)] = float(std::sin(carrier + index * std::sin(modulator)));
    carrier += 2 * kPi * freq(t) / kRate;
    modulator += 2 * kPi * freq(t) * 1.5 / kRate;
  }
  // A buzzing saw a hair off pitch under it, through a closing resonant filter.
  Signal saw = SawSweep(n, [&](double t) { return freq(t) * 1.005; });
  Sweep(
      saw, SvfMode::kLowPass, [](double t) { return 500 + 7000 * std::exp(-t / 0.12); }, 2.0);
  Signal out = fm;
  Scale(out, 0.8);
  MixInto(out, saw, 0.35);
  Shape(out, [](double t) {
    return Strike(t, 0, 0.002, 0.2) * (1 - 0.35 * (0.5 + 0.5 * std::sin(2 * kPi * 28 * t)));
  });
  out = AddEchoes(out, {{0.07, 0.3, 5000}, {0.14, 0.15, 3500}});
  Room room;
  room.size = 0.6;
  room.wet = 0.1;
  room.tail = 0.2;
  out = AddRoom(out, room);
  Resize(out, len);
  return out;
}

Signal RocketLaunch() {
  Rng rng(0x40C7);
  const double len = 1.6;
  Signal out(size_t(Samples(len)), 0.0f);
  // The tube's pop as the rocket is kicked out.
  MixInto(out, Burst(0.3, rng, Biquad::LowPass(1400), [](double t) { return Strike(t, 0, 0.001, 0.03); }),
          1.0);
  MixInto(out, Thump(0.4, 110, 45, 0.015, 0.09), 1.0);
  // The motor lights, roars past and leaves: its hiss climbs, then falls away with the distance.
  auto motor = [](double t) {
    if (t < 0.015) return 0.0;
    if (t < 0.14) return 0.5 - 0.5 * std::cos(kPi * (t - 0.015) / 0.125);
    double away = t < 0.3 ? 1.0 : std::exp(-(t - 0.3) / 0.35);
    return away * Bump(t, -1, 0, 1.2, 1.58);
  };
  auto centre = [](double t) {
    if (t < 0.12) return 400 + 1700 * (0.5 - 0.5 * std::cos(kPi * t / 0.12));
    return 350 + 1750 * std::exp(-(t - 0.12) / 0.6);
  };
  MixInto(out, SweptBurst(len, rng, SvfMode::kBandPass, centre, 0.8, motor), 1.3);
  Signal roar = PinkNoise(Samples(len), rng);
  Apply2(roar, Biquad::LowPass(500));
  Shape(roar, motor);
  MixInto(out, roar, 0.9);
  MixInto(out,
          Crackle(
              len, rng, [motor](double t) { return 900 * motor(t); }, 1500, 6000),
          0.25);
  Saturate(out, 1.8);
  Room room;
  room.size = 0.75;
  room.wet = 0.2;
  room.tail = 0.5;
  out = AddRoom(out, room);
  Resize(out, len);
  return out;
}

// A short scrape of metal on metal: band noise with a grainy, uneven surface.
static Signal Scrape(Rng& rng, double seconds, double centre) {
  Signal grit = WhiteNoise(Samples(seconds), rng);
  OnePoleLowPass(grit, 90);
  float g = Peak(grit);
  Signal s = Burst(seconds, rng, Biquad::BandPass(centre, 1.2),
                   [seconds](double t) { return Bump(t, 0, 0.2 * seconds, 0.7 * seconds, seconds); });
  for (size_t i = 0; i < s.size(); ++i) s[i] *= float(0.55 + 0.45 * (g > 0 ? grit[i] / g : 0));
  return s;
}

Signal Reload() {
  Rng rng(0x7E10);
  const double len = 0.95;
  Signal out(size_t(Samples(len)), 0.0f);
  auto thud = [&rng](double cutoff, double decay) {
    return Burst(0.1, rng, Biquad::LowPass(cutoff), [decay](double t) { return Strike(t, 0, 0.001, decay); });
  };
  // Release button, the empty magazine slides out and clears the well.
  MixInto(out, Click(rng, {{3600, 0.003, 1.0}, {5200, 0.002, 0.6}}), 0.35, Samples(0.01));
  MixInto(out, Scrape(rng, 0.11, 1900), 0.3, Samples(0.03));
  MixInto(out, Click(rng, {{1400, 0.01, 1.0}, {2600, 0.006, 0.7}, {4100, 0.004, 0.4}}), 0.25, Samples(0.14));
  // The full one goes in and seats with a thud and a hard clack.
  MixInto(out, Scrape(rng, 0.07, 1600), 0.3, Samples(0.40));
  MixInto(out, thud(700, 0.018), 0.8, Samples(0.47));
  MixInto(out,
          Click(rng, {{1750, 0.009, 1.0}, {2900, 0.007, 0.9}, {4400, 0.004, 0.6}, {6300, 0.003, 0.4}}, 0.08),
          0.9, Samples(0.47));
  // Slide back, and forward into battery.
  MixInto(out, Click(rng, {{2200, 0.005, 1.0}, {3500, 0.004, 0.8}, {5000, 0.003, 0.5}}), 0.45, Samples(0.68));
  MixInto(out, Scrape(rng, 0.05, 2500), 0.25, Samples(0.685));
  MixInto(out, thud(900, 0.014), 0.6, Samples(0.78));
  MixInto(out, Click(rng, {{1950, 0.008, 1.0}, {3200, 0.006, 0.9}, {4800, 0.004, 0.6}}, 0.08), 1.0,
          Samples(0.78));
  Room room;
  room.size = 0.5;
  room.wet = 0.12;
  room.tail = 0.15;
  room.spread = 0.6;
  out = AddRoom(out, room);
  Resize(out, len);
  return out;
}

}  // namespace content::sound
