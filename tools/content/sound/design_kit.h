// Building blocks shared by the sound designs: filtered noise bursts, pitch-dropping thumps, struck
// metal clicks and sparse crackle.
#pragma once

#include <vector>

#include "content/sound/dsp.h"
#include "content/sound/filters.h"

namespace content::sound {

// White noise through `filter`, shaped by `env`.
Signal Burst(double seconds, Rng& rng, const Biquad& filter, const Curve& env);
// White noise through a moving state-variable filter, shaped by `env`.
Signal SweptBurst(double seconds, Rng& rng, SvfMode mode, const Curve& freq, double q, const Curve& env);
// A sine whose pitch falls exponentially from `from` to `to` Hz (time constant `pitchDecay`), with a
// short rise and an exponential fall (`decay`): kicks, booms and body thumps.
Signal Thump(double seconds, double from, double to, double pitchDecay, double decay);
// A tiny struck-metal click: a short noise tick ringing the given modes.
Signal Click(Rng& rng, const std::vector<Mode>& modes, double seconds = 0.06);
// Random tiny crackles, `density(t)` per second, each a band-passed grain of noise.
// Every piece here ends with a short fade, so cutting it off never leaves a click behind.
Signal Crackle(double seconds, Rng& rng, const Curve& density, double lowHz, double highHz);
// Scales to full scale, then saturates: the drive then means the same whatever the mix's level.
void Saturate(Signal& s, double drive, double bias = 0.0);

}  // namespace content::sound
