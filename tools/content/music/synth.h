// The instruments of the music, synthesised like the sound effects and with the same kit: drums, a bass,
// pads, a pulse lead with a late vibrato, plucked strings, bells and brass. Each renders one note as a
// mono signal at the pack's rate, at full velocity; the score scales it.
#pragma once

#include "content/sound/dsp.h"

namespace content::music {

using sound::Signal;

enum class Inst {
  kKick,
  kSnare,
  kRim,
  kHatClosed,
  kHatOpen,
  kShaker,
  kHandDrum,  // a pitched hand drum, the desert's
  kClank,     // struck metal, the harbour's
  kBass,      // a saw bass through a plucked low-pass
  kSubBass,   // a round sine bass
  kPad,       // three detuned saws, slow to swell
  kLead,      // a pulse with a late vibrato, the tracker's lead
  kPluck,     // a plucked string
  kBell,
  kBrass,
  kStab,  // a short bright chord tone, the city's
  kCount,
};

double MidiToHz(int midi);

// One note of `seconds` (held that long; a release follows where the instrument has one). For drums
// `midi` tunes the drum lightly around its own pitch (60 is its own).
Signal RenderNote(Inst inst, int midi, double seconds);

}  // namespace content::music
