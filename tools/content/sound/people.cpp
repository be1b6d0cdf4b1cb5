// Footsteps and voices. The grunt and the death cry are wordless and come from the formant
// synthesiser; the two words are spoken by espeak-ng and then re-pitched and roughened here.
#include <cmath>

#include "content/sound/design_kit.h"
#include "content/sound/designs.h"
#include "content/sound/effects.h"
#include "content/sound/speech.h"
#include "content/sound/voice_synth.h"

namespace content::sound {

Signal Footstep() {
  Rng rng(0x57E9);
  const double len = 0.2;
  Signal out(size_t(Samples(len)), 0.0f);
  // Heel, then toe: a soft low thud each, and grit crunching under the sole.
  auto strike = [&](double gain, double at) {
    int i = Samples(at);
    MixInto(out, Burst(0.12, rng, Biquad::LowPass(260), [](double t) { return Strike(t, 0, 0.002, 0.018); }),
            gain, i);
    MixInto(out, Thump(0.1, 95, 60, 0.01, 0.014), gain * 0.35, i);
    MixInto(out,
            Crackle(
                0.05, rng, [](double t) { return 2500 * std::exp(-t / 0.015); }, 1800, 6000),
            gain * 0.25, i);
    MixInto(out,
            Burst(0.06, rng, Biquad::BandPass(2800, 1.0), [](double t) { return Strike(t, 0, 0.001, 0.01); }),
            gain * 0.18, i);
  };
  strike(1.0, 0.0);
  strike(0.45, 0.038);
  Room room;
  room.size = 0.45;
  room.wet = 0.05;
  room.tail = 0.05;
  room.spread = 0.5;
  out = AddRoom(out, room);
  Resize(out, len);
  return out;
}

// Presence and grit common to the voices: a lift where the ear is sharpest, then saturation.
static void Strain(Signal& s, double drive, double bias) {
  Scale(s, 1.0 / std::max(1e-6f, Peak(s)));
  Apply(s, Biquad::HighPass(120, 0.7));
  Apply(s, Biquad::Peaking(2800, 1.0, 3.0));
  Scale(s, 1.0 / std::max(1e-6f, Peak(s)));
  Drive(s, drive, bias);
  Apply(s, Biquad::LowPass(7500, 0.7));
}

Signal HurtGrunt() {
  // A short, pressed "ugh": the pitch jumps up on the hit and sags, the voice breaks into fry.
  VoicePlan v;
  v.f0 = Breakpoints{{0.0, 175}, {0.03, 215}, {0.12, 195}, {0.28, 125}};
  v.voicing = Breakpoints{{0.0, 0.0}, {0.012, 1.0}, {0.1, 0.9}, {0.3, 0.0}};
  v.breath = Breakpoints{{0.0, 0.0}, {0.01, 0.12}, {0.2, 0.2}, {0.3, 0.25}, {0.34, 0.0}};
  v.f1 = Breakpoints{{0.0, 650}, {0.15, 620}, {0.3, 480}};
  v.f2 = Breakpoints{{0.0, 1180}, {0.3, 1300}};
  v.f3 = [](double) { return 2550.0; };
  v.f4 = [](double) { return 3500.0; };
  v.rough = Breakpoints{{0.0, 0.35}, {0.15, 0.25}, {0.3, 0.7}};
  v.openQuotient = 0.42;
  v.jitter = 0.02;
  v.shimmer = 0.08;
  v.bandwidthScale = 1.3;
  v.seed = 0x4A27;
  Signal s = SynthesizeVoice(v, 0.36);
  Apply(s, Biquad::HighShelf(1500, 6.0));
  Strain(s, 1.5, 0.1);
  Room room;
  room.size = 0.5;
  room.wet = 0.08;
  room.tail = 0.12;
  room.spread = 0.7;
  s = AddRoom(s, room);
  return s;
}

Signal DeathCry() {
  // "Aaargh": a strained, high cry with a tremor that sinks, darkens towards "oh", breaks into a rattle
  // and ends in a last breath.
  Breakpoints base{{0.0, 230}, {0.07, 330}, {0.3, 305}, {0.55, 250}, {0.85, 150}, {1.05, 95}};
  VoicePlan v;
  v.f0 = [base](double t) {
    return base(t) * (1 + 0.035 * std::sin(2 * kPi * 6.5 * t) * Bump(t, 0.1, 0.2, 0.5, 0.7));
  };
  v.voicing = Breakpoints{{0.0, 0.0}, {0.03, 1.0}, {0.5, 0.95}, {0.85, 0.5}, {1.05, 0.0}};
  v.breath = Breakpoints{{0.0, 0.05}, {0.4, 0.15}, {0.9, 0.4}, {1.05, 0.35}, {1.25, 0.0}};
  v.f1 = Breakpoints{{0.0, 800}, {0.5, 780}, {0.8, 600}, {1.1, 520}};
  v.f2 = Breakpoints{{0.0, 1300}, {0.5, 1250}, {0.8, 1000}, {1.1, 1350}};
  v.f3 = Breakpoints{{0.0, 2700}, {1.1, 2500}};
  v.f4 = [](double) { return 3600.0; };
  v.rough = Breakpoints{{0.0, 0.5}, {0.2, 0.3}, {0.6, 0.25}, {0.9, 0.7}, {1.05, 0.9}};
  v.openQuotient = 0.4;
  v.jitter = 0.025;
  v.shimmer = 0.1;
  v.bandwidthScale = 1.2;
  v.seed = 0xD1E;
  Signal s = SynthesizeVoice(v, 1.3);
  Apply(s, Biquad::HighShelf(1500, 6.0));
  Strain(s, 1.8, 0.08);
  Room room;
  room.size = 0.6;
  room.wet = 0.15;
  room.tail = 0.3;
  s = AddRoom(s, room);
  return s;
}

namespace {

bool Shout(const char* voice, const char* words, Signal& out, std::string& error) {
  Signal speech;
  if (!Speak({"-v", voice, "-s", "150", "-p", "50", "-a", "150", words}, speech, error)) return false;
  TrimTail(speech, 0.002f, 20);
  // espeak-ng may start at full voice on the first sample; ease in so it does not tick.
  FadeIn(speech, 8);
  // A command, shouted: high and pressed, peaking early and falling hard, rough with strain.
  PitchPlan plan;
  plan.f0 = Breakpoints{{0.0, 215}, {0.25, 245}, {0.7, 225}, {1.0, 170}};
  plan.jitter = 0.02;
  plan.shimmer = 0.1;
  plan.subharmonic = 0.25;
  plan.seed = 0x4A17;
  Signal s = Repitch(speech, plan);
  Apply(s, Biquad::Peaking(1500, 1.0, 3.0));
  Strain(s, 3.0, 0.15);
  Room room;
  room.size = 0.7;
  room.wet = 0.18;
  room.preDelay = 0.015;
  room.tail = 0.35;
  out = AddRoom(s, room);
  return true;
}

bool Cheer(const char* voice, const char* words, Signal& out, std::string& error) {
  Signal speech;
  if (!Speak({"-v", voice, "-s", "120", "-p", "50", "-a", "150", words}, speech, error)) return false;
  TrimTail(speech, 0.002f, 20);
  // espeak-ng may start at full voice on the first sample; ease in so it does not tick.
  FadeIn(speech, 8);
  // Its last vowel stops dead; a cheer trails off.
  FadeOut(speech, 150);
  // Relief: "ju" on a middling pitch, then the voice leaps up for a long "huu" that sinks at the end.
  PitchPlan plan;
  plan.f0 = Breakpoints{{0.0, 240}, {0.28, 270}, {0.42, 380}, {0.6, 420}, {0.85, 400}, {1.0, 330}};
  plan.jitter = 0.012;
  plan.shimmer = 0.05;
  plan.seed = 0x1A11;
  Signal s = Repitch(speech, plan);
  Strain(s, 1.4, 0.05);
  Room room;
  room.size = 0.65;
  room.wet = 0.14;
  room.tail = 0.3;
  out = AddRoom(s, room);
  return true;
}

}  // namespace

bool AlarmShout(Signal& out, std::string& error) {
  return Shout("de+m3", "Halt!", out, error);
}

bool HostageCheer(Signal& out, std::string& error) {
  return Cheer("de+f2", "[[ju'hu:]]", out, error);
}

// The same two voices in English, for the English twins of the sounds.
bool AlarmShoutEnglish(Signal& out, std::string& error) {
  return Shout("en+m3", "Hey!", out, error);
}

bool HostageCheerEnglish(Signal& out, std::string& error) {
  return Cheer("en+f2", "[[jI'pi:]]", out, error);
}

}  // namespace content::sound
