/*
 * Implements the signal kit: a seeded PCG generator feeds the noise colours, curves give values
 * over time in seconds, and oscillators turn a frequency curve into samples by accumulating phase
 * each sample. The mixing helpers edit vectors in place, growing, scaling, fading or trimming
 * them. Times convert through Samples and TimeOf at kRate, so 5 ms is 110 samples.
 */
#include "content/sound/dsp.h"

#include <algorithm>
#include <cmath>

namespace content::sound {

double DbToGain(double db) {
  return std::pow(10.0, db / 20.0);
}

// The increment is forced odd, as the generator's step needs, and the two Next calls mix the seed
// into the state before any value is handed out.
Rng::Rng(uint64_t seed) : state_(0), inc_((seed << 1u) | 1u) {
  Next();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  Next();
}

uint32_t Rng::Next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = uint32_t(old >> 59u);
  // Rotates by the top five bits; masking with 31 turns a rotation of 0 into a shift of 0 rather
  // than a shift by 32, which is undefined for a 32-bit value.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Rng::Unit() {
  return Next() * (1.0 / 4294967296.0);
}

double Rng::Bipolar() {
  return 2.0 * Unit() - 1.0;
}

double Rng::Gauss() {
  // Four uniforms on [-1, 1) have a variance of 4/3.
  double sum = Bipolar() + Bipolar() + Bipolar() + Bipolar();
  // The factor is sqrt(3)/2, bringing the variance from 4/3 to 1; results stay within about ±3.46.
  return sum * 0.8660254037844386;
}

static void ScaleToPeak(Signal& s, float peak) {
  float p = Peak(s);
  if (p > 0) Scale(s, peak / p);
}

Signal WhiteNoise(int n, Rng& rng) {
  Signal s(size_t(std::max(n, 0)));
  for (float& v : s) v = float(rng.Bipolar());
  return s;
}

Signal PinkNoise(int n, Rng& rng) {
  // Paul Kellet's sum of leaky integrators: within half a decibel of -3 dB per octave across the band.
  Signal s(size_t(std::max(n, 0)));
  double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
  for (float& v : s) {
    double w = rng.Bipolar();
    b0 = 0.99886 * b0 + w * 0.0555179;
    b1 = 0.99332 * b1 + w * 0.0750759;
    b2 = 0.96900 * b2 + w * 0.1538520;
    b3 = 0.86650 * b3 + w * 0.3104856;
    b4 = 0.55000 * b4 + w * 0.5329522;
    b5 = -0.7616 * b5 - w * 0.0168980;
    v = float(b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362);
    // b6 is set after it is used, so each white sample enters the next output one step late.
    b6 = w * 0.115926;
  }
  ScaleToPeak(s, 1.0f);
  return s;
}

Signal BrownNoise(int n, Rng& rng) {
  // A leaky integrator, so it wanders but never drifts away.
  Signal s(size_t(std::max(n, 0)));
  double y = 0;
  for (float& v : s) {
    // The 0.996 leak pulls y back toward zero; the peak is then scaled to 1.
    y = 0.996 * y + 0.06 * rng.Bipolar();
    v = float(y);
  }
  ScaleToPeak(s, 1.0f);
  return s;
}

Breakpoints::Breakpoints(std::initializer_list<std::pair<double, double>> points) : points_(points) {
  // Stable sorting keeps points that share a time in the order given, so a repeated time makes a
  // step, and at exactly that time the later value wins.
  std::stable_sort(points_.begin(), points_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

double Breakpoints::operator()(double t) const {
  if (points_.empty()) return 0.0;
  if (t <= points_.front().first) return points_.front().second;
  for (size_t i = 1; i < points_.size(); ++i) {
    if (t < points_[i].first) {
      const auto& a = points_[i - 1];
      const auto& b = points_[i];
      double span = b.first - a.first;
      double u = span > 0 ? (t - a.first) / span : 1.0;
      // Points (0, 0) and (1, 10) give 2.5 at t = 0.25.
      return a.second + (b.second - a.second) * u;
    }
  }
  return points_.back().second;
}

double Strike(double t, double start, double attack, double decay) {
  if (t < start) return 0.0;
  double u = t - start;
  // The half cosine reaches 1 exactly at attack, where the exponential also starts at 1, so there
  // is no jump; with attack 0 the envelope falls straight from 1.
  if (u < attack) return 0.5 - 0.5 * std::cos(kPi * u / attack);
  return std::exp(-(u - attack) / decay);
}

double Bump(double t, double a, double b, double c, double d) {
  if (t <= a || t >= d) return 0.0;
  if (t < b) return 0.5 - 0.5 * std::cos(kPi * (t - a) / (b - a));
  if (t <= c) return 1.0;
  return 0.5 + 0.5 * std::cos(kPi * (t - c) / (d - c));
}

Signal SineSweep(int n, const Curve& freq, double phase) {
  Signal s(size_t(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    // The sample is written before the phase advances, so the first sample is sin(phase).
    s[size_t(i)] = float(std::sin(phase));
    phase += 2.0 * kPi * freq(TimeOf(i)) / kRate;
    if (phase > 2.0 * kPi) phase -= 2.0 * kPi;
  }
  return s;
}

// The polynomial correction that rounds off a step at phase 0 of a naive oscillator.
static double PolyBlep(double t, double dt) {
  if (dt <= 0) return 0.0;
  // t < dt is the step just after a wrap and t > 1 - dt the step just before it; anywhere else
  // there is no correction.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

Signal SawSweep(int n, const Curve& freq) {
  Signal s(size_t(std::max(n, 0)));
  double t = 0.5;  // starts on the zero crossing of the ramp
  for (int i = 0; i < n; ++i) {
    // Capped at half a cycle per sample, so the two correction windows of PolyBlep never overlap.
    double dt = std::min(0.5, freq(TimeOf(i)) / kRate);
    s[size_t(i)] = float(2.0 * t - 1.0 - PolyBlep(t, dt));
    t += dt;
    if (t >= 1.0) t -= 1.0;
  }
  return s;
}

Signal SquareSweep(int n, const Curve& freq, double width) {
  Signal s(size_t(std::max(n, 0)));
  double t = 0.0;
  for (int i = 0; i < n; ++i) {
    double dt = std::min(0.5, freq(TimeOf(i)) / kRate);
    double v = t < width ? 1.0 : -1.0;
    v += PolyBlep(t, dt);
    // t2 is the phase shifted so the falling edge at t = width lands on 0, where the second
    // correction rounds it off.
    double t2 = t + 1.0 - width;
    if (t2 >= 1.0) t2 -= 1.0;
    v -= PolyBlep(t2, dt);
    s[size_t(i)] = float(v);
    t += dt;
    if (t >= 1.0) t -= 1.0;
  }
  return s;
}

void MixInto(Signal& dst, const Signal& src, double gain, int at) {
  // Negative offsets count as 0, and dst grows with zeros to hold all of src.
  if (at < 0) at = 0;
  size_t end = size_t(at) + src.size();
  if (dst.size() < end) dst.resize(end, 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[size_t(at) + i] += float(src[i] * gain);
}

void Scale(Signal& s, double gain) {
  for (float& v : s) v = float(v * gain);
}

void Shape(Signal& s, const Curve& env) {
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(s[i] * env(TimeOf(int(i))));
}

float Peak(const Signal& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

double Rms(const Signal& s, int from, int count) {
  if (from < 0) from = 0;
  // A negative count runs to the end; an empty or out-of-range window gives 0.
  size_t end = count < 0 ? s.size() : std::min(s.size(), size_t(from) + size_t(count));
  if (size_t(from) >= end) return 0.0;
  double sum = 0;
  for (size_t i = size_t(from); i < end; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(end - size_t(from)));
}

void NormalizePeak(Signal& s, double dbfs) {
  float p = Peak(s);
  if (p > 0) Scale(s, DbToGain(dbfs) / p);
}

void FadeIn(Signal& s, double ms) {
  int n = std::min(int(s.size()), Samples(ms / 1000.0));
  // The first sample gets gain 0; 5 ms is 110 samples rising to just under 1.
  for (int i = 0; i < n; ++i) s[size_t(i)] *= float(0.5 - 0.5 * std::cos(kPi * i / n));
}

void FadeOut(Signal& s, double ms) {
  int n = std::min(int(s.size()), Samples(ms / 1000.0));
  size_t size = s.size();
  // Counts back from the last sample, which gets gain 0.
  for (int i = 0; i < n; ++i) s[size - 1 - size_t(i)] *= float(0.5 - 0.5 * std::cos(kPi * i / n));
}

void RemoveDc(Signal& s) {
  if (s.empty()) return;
  double mean = 0;
  for (float v : s) mean += v;
  mean /= double(s.size());
  for (float& v : s) v = float(v - mean);
  // One-pole high-pass, forwards then backwards.
  const double a = std::exp(-2.0 * kPi * 12.0 / kRate);
  double x1 = 0, y1 = 0;
  for (float& v : s) {
    double y = a * (y1 + v - x1);
    x1 = v;
    y1 = y;
    v = float(y);
  }
  x1 = 0;
  y1 = 0;
  for (size_t i = s.size(); i-- > 0;) {
    double y = a * (y1 + s[i] - x1);
    x1 = s[i];
    y1 = y;
    s[i] = float(y);
  }
}

void TrimTail(Signal& s, float threshold, double keepMs) {
  // If no sample passes threshold, last stays 0, so only the first sample plus keepMs remain.
  size_t last = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (std::fabs(s[i]) > threshold) last = i;
  // keepMs 10 keeps 221 samples after the last loud one.
  size_t keep = std::min(s.size(), last + 1 + size_t(Samples(keepMs / 1000.0)));
  s.resize(keep);
}

void Resize(Signal& s, double seconds) {
  s.resize(size_t(Samples(seconds)), 0.0f);
}

}  // namespace content::sound
