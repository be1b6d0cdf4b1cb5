// Words for the shout and the cheer: espeak-ng speaks them into a temporary file, and we re-pitch the
// result (TD-PSOLA) so the intonation is ours: a hard, high command, a cheer that leaps up. The same
// re-pitching roughens the voice with jitter, shimmer and a subharmonic growl.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/sound/dsp.h"

namespace content::sound {

// Runs `espeak-ng` with the given arguments (no shell; "-w <temporary file>" goes first) and returns
// the speech at the pack's rate. False with a message when the program is missing or fails.
bool Speak(const std::vector<std::string>& args, Signal& out, std::string& error);

// One pitch mark of the analysis: the peak of a glottal period, or a fixed step through unvoiced sound.
struct PitchMark {
  int pos;
  int period;  // samples
  bool voiced;
};
// Finds the pitch marks of clean speech (autocorrelation pitch track, then peak picking).
std::vector<PitchMark> FindPitchMarks(const Signal& speech);

struct PitchPlan {
  // Target pitch in Hz over the voiced stretch of the utterance: 0 is its first voiced period, 1 its last.
  Curve f0;
  double jitter = 0.0;       // random deviation of each period, as a fraction
  double shimmer = 0.0;      // random deviation of each period's level, as a fraction
  double subharmonic = 0.0;  // every second period this much quieter: growl and strain
  uint64_t seed = 1;
};
// Re-pitches speech with overlap-added two-period grains; the timing and the formants stay.
Signal Repitch(const Signal& speech, const PitchPlan& plan);

}  // namespace content::sound
