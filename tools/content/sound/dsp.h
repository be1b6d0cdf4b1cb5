// The small signal kit the sound designs are built from: a fixed-seed noise source, oscillators,
// envelopes and the mixing chores. Everything works on mono float signals at the pack's rate, full
// scale being 1.0. All of it is plain arithmetic on a fixed seed, so a design renders the same
// samples on every run.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace content::sound {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<float>;

// Seconds to a sample count and back.
inline int Samples(double seconds) {
  return seconds <= 0 ? 0 : int(seconds * kRate + 0.5);
}
inline double TimeOf(int sample) {
  return double(sample) / kRate;
}
double DbToGain(double db);

// Our own generator (PCG-XSH-RR 32): small, fast and the same bytes on every platform, which the
// library's distributions do not promise.
class Rng {
 public:
  explicit Rng(uint64_t seed);
  uint32_t Next();
  double Unit();     // [0, 1)
  double Bipolar();  // [-1, 1)
  double Gauss();    // about normal, mean 0, deviation 1 (sum of uniforms: bounded, no libm)
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state_;
  uint64_t inc_;
};

// Noise colours, each with a peak near 1.
Signal WhiteNoise(int n, Rng& rng);
Signal PinkNoise(int n, Rng& rng);
Signal BrownNoise(int n, Rng& rng);

// A function of time in seconds, for frequencies, cut-offs and gains that move.
using Curve = std::function<double(double)>;

// A piecewise-linear curve through (time, value) points; constant before the first and after the last.
class Breakpoints {
 public:
  Breakpoints(std::initializer_list<std::pair<double, double>> points);
  double operator()(double t) const;
  double End() const { return points_.empty() ? 0.0 : points_.back().first; }

 private:
  std::vector<std::pair<double, double>> points_;
};

// A percussive envelope: a raised-cosine rise over `attack` seconds, then an exponential fall with time
// constant `decay`. Zero before `start`.
double Strike(double t, double start, double attack, double decay);
// A smooth bump: 0 at a, rising with a half cosine to 1 at b, holding to c, falling to 0 at d.
double Bump(double t, double a, double b, double c, double d);

// Oscillators driven by a frequency curve (Hz over time), starting at phase 0 (so they start at zero).
Signal SineSweep(int n, const Curve& freq, double phase = 0.0);
// Band-limited saw and square (polyBLEP), for buzzy tones without aliasing whistles.
Signal SawSweep(int n, const Curve& freq);
Signal SquareSweep(int n, const Curve& freq, double width = 0.5);

// Mixing chores.
// Adds `src` times `gain` into `dst` starting at sample `at`, growing `dst` when needed.
void MixInto(Signal& dst, const Signal& src, double gain = 1.0, int at = 0);
void Scale(Signal& s, double gain);
// Multiplies each sample by `env(t)`.
void Shape(Signal& s, const Curve& env);
float Peak(const Signal& s);
double Rms(const Signal& s, int from = 0, int count = -1);
// Scales the signal so that its peak sits at `dbfs` (a negative number). A silent signal stays silent.
void NormalizePeak(Signal& s, double dbfs);
// Half-cosine fades over the given milliseconds at the start and at the end.
void FadeIn(Signal& s, double ms);
void FadeOut(Signal& s, double ms);
// Removes any DC: subtracts the mean, then a gentle 12 Hz high-pass run forwards and backwards (no
// phase shift, so transients keep their shape).
void RemoveDc(Signal& s);
// Cuts a quiet tail: everything after the last sample above `threshold`, keeping `keepMs` more.
void TrimTail(Signal& s, float threshold, double keepMs);
// Sets the length, padding with silence or cutting.
void Resize(Signal& s, double seconds);

}  // namespace content::sound
