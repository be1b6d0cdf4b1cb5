/*
 * Holds the table of every sound in the pack and turns each entry into finished .wav bytes.
 * SoundDesigns gives the entries in a fixed order. RenderSound calls an entry's render function,
 * rejects silence, conditions the edges and sets the peak level, and RenderWave encodes that
 * result. WriteSounds walks the table and writes each file into the pack, reporting failures on
 * stderr but carrying on with the rest.
 */
#include "content/sound/sound_set.h"

#include <cstdio>

#include "content/sound/designs.h"
#include "content/sound/sound.h"
#include "content/sound/wave_io.h"

namespace content::sound {

namespace {

// Adapts a design that takes no arguments and cannot fail to the render signature shared with the
// spoken sounds, which can return false. The error string is left untouched.
template <Signal (*Design)()>
bool Synth(Signal& out, std::string&) {
  out = Design();
  return true;
}

}  // namespace

const std::vector<SoundDesign>& SoundDesigns() {
  // Built once on first call and then shared; a function-local static makes that first
  // construction thread-safe.
  static const std::vector<SoundDesign> designs = {
      {"sound\\handgun_fire.wav", -3.0, 60, false, Synth<PistolShot>},
      {"sound\\handgun_silenced3.wav", -8.0, 30, false, Synth<SilencedPistolShot>},
      {"sound\\shot2.wav", -3.0, 12, false, Synth<MachineGunShot>},
      {"sound\\silenced2.wav", -3.0, 300, false, Synth<SniperShot>},
      {"sound\\empty_click3.wav", -10.0, 20, false, Synth<EmptyClick>},
      {"sound\\swoosh2.wav", -6.0, 20, false, Synth<KnifeSwoosh>},
      {"sound\\lasergun.wav", -4.0, 60, false, Synth<PhaserSweep>},
      {"sound\\rlauncher.wav", -3.0, 150, false, Synth<RocketLaunch>},
      {"sound\\explode.wav", -3.0, 400, false, Synth<Explosion>},
      {"sound\\gas2.wav", -6.0, 100, false, Synth<GasHiss>},
      {"sound\\jet.wav", -4.0, 0, true, Synth<JetLoop>},
      {"sound\\reload2.wav", -6.0, 40, false, Synth<Reload>},
      {"sound\\step.wav", -12.0, 20, false, Synth<Footstep>},
      {"sound\\hurt.wav", -4.0, 30, false, Synth<HurtGrunt>},
      {"sound\\die.wav", -3.0, 100, false, Synth<DeathCry>},
      {"sound\\hey2.wav", -3.0, 80, false, AlarmShout},
      {"sound\\yippie2.wav", -4.0, 80, false, HostageCheer},
      // the spoken ones in English, which the game plays instead while it shows English
      {"english\\sound\\hey2.wav", -3.0, 80, false, AlarmShoutEnglish},
      {"english\\sound\\yippie2.wav", -4.0, 80, false, HostageCheerEnglish},
      {"sound\\beep.wav", -10.0, 20, false, Synth<MessageBeep>},
      {"sound\\lowbeep.wav", -16.0, 15, false, Synth<LowTick>},
      {"sound\\short_beep.wav", -20.0, 6, false, Synth<LetterBlip>},
      {"sound\\strike_called.wav", -8.0, 20, false, Synth<StrikeCalled>},
      // the enemies' notice cues: the sting stands out, the question stays in the background
      {"sound\\spotted.wav", -6.0, 30, false, Synth<SpottedSting>},
      {"sound\\suspect.wav", -15.0, 30, false, Synth<SuspectHum>},
  };
  return designs;
}

bool RenderSound(const SoundDesign& design, Signal& out, std::string& error) {
  // Cleared first so a render that fails or writes nothing leaves an empty signal, not samples
  // from an earlier design.
  out.clear();
  if (!design.render(out, error)) return false;
  // A render with no positive peak is an error rather than a file, so a silent design is caught
  // here instead of shipping.
  if (out.empty() || Peak(out) <= 0) {
    error = "the design rendered silence";
    return false;
  }
  if (design.loops) {
    // Only the mean may go: any filter or fade here would break the seam.
    double mean = 0;
    for (float v : out) mean += v;
    mean /= double(out.size());
    for (float& v : out) v = float(v - mean);
  } else {
    // One-shots get DC removed, a short fade-in and a fade-out lasting fadeOutMs (400 for the
    // explosion), so neither edge clicks.
    RemoveDc(out);
    FadeIn(out, 1.0);
    FadeOut(out, design.fadeOutMs);
  }
  // Runs after the fades so the loudest remaining sample lands at peakDb; for example -3 dBFS is
  // about 0.71 of full scale.
  NormalizePeak(out, design.peakDb);
  return true;
}

bool RenderWave(const SoundDesign& design, std::vector<uint8_t>& wave, std::string& error) {
  Signal s;
  if (!RenderSound(design, s, error)) return false;
  wave = EncodeWave(s);
  return true;
}

}  // namespace content::sound

namespace content {

bool WriteSounds(Pack& pack) {
  bool ok = true;
  // Every design is rendered even after a failure, so one run reports all broken sounds; ok stays
  // false once any render or write fails.
  for (const sound::SoundDesign& d : sound::SoundDesigns()) {
    std::vector<uint8_t> wave;
    std::string error;
    if (!sound::RenderWave(d, wave, error)) {
      std::fprintf(stderr, "quarzel-content: %s: %s\n", d.gameName, error.c_str());
      ok = false;
      continue;
    }
    // The write comes before &&, so an earlier failure never skips later writes.
    ok = pack.Write(d.gameName, wave) && ok;
  }
  return ok;
}

}  // namespace content
