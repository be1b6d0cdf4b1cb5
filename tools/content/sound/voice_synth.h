// A small cascade formant synthesiser for wordless voice: grunts, cries, groans. A glottal pulse train
// with jitter, shimmer and period doubling, plus breath noise, through four moving formant resonators.
#pragma once

#include <cstdint>

#include "content/sound/dsp.h"

namespace content::sound {

struct VoicePlan {
  Curve f0;       // Hz
  Curve voicing;  // level of the glottal pulses, 0..1
  Curve breath;   // level of the aspiration noise, 0..1
  Curve f1, f2, f3, f4;
  Curve rough;                  // 0..1: every second period weaker and longer (vocal fry, growl)
  double bandwidthScale = 1.0;  // wider formants sound more strained and less vowel-like
  double openQuotient = 0.5;    // 0.35 pressed .. 0.7 breathy
  double jitter = 0.01;
  double shimmer = 0.05;
  uint64_t seed = 1;
};

Signal SynthesizeVoice(const VoicePlan& plan, double seconds);

}  // namespace content::sound
