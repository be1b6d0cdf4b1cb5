// Filters for shaping noise and tones: fixed biquads, a state-variable filter that can sweep, a
// one-pole, the formant resonator of the voice synthesiser and a bank of ringing modes for metal.
#pragma once

#include <vector>

#include "content/sound/dsp.h"

namespace content::sound {

// A second-order section after the well-known audio EQ cookbook. Frequencies are clamped below Nyquist.
class Biquad {
 public:
  static Biquad LowPass(double freq, double q = 0.7071);
  static Biquad HighPass(double freq, double q = 0.7071);
  static Biquad BandPass(double freq, double q);  // 0 dB at the centre
  static Biquad Peaking(double freq, double q, double db);
  static Biquad LowShelf(double freq, double db);
  static Biquad HighShelf(double freq, double db);
  // Raw coefficients, normalised by a0.
  static Biquad Coefficients(double b0, double b1, double b2, double a0, double a1, double a2);

  float Process(float x);
  void Reset() { x1_ = x2_ = y1_ = y2_ = 0; }
  // Magnitude response at a frequency (for checks).
  double GainAt(double freq) const;

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Runs a filter over a signal in place; each call starts from rest.
void Apply(Signal& s, Biquad f);
// Two identical sections in series for a steeper slope.
void Apply2(Signal& s, const Biquad& f);
Signal Filtered(const Signal& s, const Biquad& f);

// State-variable filter in its trapezoidal form, which stays stable and click-free while its cut-off
// moves every sample.
enum class SvfMode { kLowPass, kBandPass, kHighPass };
class Svf {
 public:
  void Set(double freq, double q);
  float Process(float x, SvfMode mode);

 private:
  double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
  double ic1_ = 0, ic2_ = 0;
};
// A filter whose cut-off (Hz) and Q follow curves over time.
void Sweep(Signal& s, SvfMode mode, const Curve& freq, double q);
void Sweep(Signal& s, SvfMode mode, const Curve& freq, const Curve& q);

// One-pole low-pass / high-pass at a fixed corner.
void OnePoleLowPass(Signal& s, double freq);
void OnePoleHighPass(Signal& s, double freq);

// The two-pole resonator of cascade formant synthesis: unit gain at DC, a peak at `freq` with the given
// bandwidth. Its settings may change every sample.
class Resonator {
 public:
  void Set(double freq, double bandwidth);
  float Process(float x);

 private:
  double a_ = 1, b_ = 0, c_ = 0, y1_ = 0, y2_ = 0;
};

// A bank of exponentially decaying sine modes driven by an excitation: struck metal, clicks, rings.
struct Mode {
  double freq;
  double decay;  // seconds to fall by 1/e
  double gain;
};
Signal RingModes(const Signal& excitation, const std::vector<Mode>& modes, int length);

}  // namespace content::sound
