/*
 * Builds the filters the designs use: biquad factories turn a frequency in Hz into second-order
 * coefficients normalised by a0, Apply and its variants run a biquad over a whole signal, and Svf
 * is a state-variable filter whose coefficients may change every sample. One-pole filters,
 * Resonator and RingModes cover simple smoothing and decaying ringing modes. The factories, Set
 * methods and helpers pass their frequencies through ClampFreq.
 */
#include "content/sound/filters.h"

#include <algorithm>
#include <cmath>

namespace content::sound {

static double ClampFreq(double f) {
  // 0.49·22050 is 10804.5 Hz, keeping w below π.
  return std::clamp(f, 5.0, 0.49 * kRate);
}

namespace {
struct Raw {
  double b0, b1, b2, a0, a1, a2;
};
}  // namespace

// Declared ahead so the factories above its definition can call it.
static Biquad Make(const Raw& r);

Biquad Biquad::LowPass(double freq, double q) {
  double w = 2 * kPi * ClampFreq(freq) / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  return Make({(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha});
}

Biquad Biquad::HighPass(double freq, double q) {
  double w = 2 * kPi * ClampFreq(freq) / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  return Make({(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha});
}

Biquad Biquad::BandPass(double freq, double q) {
  double w = 2 * kPi * ClampFreq(freq) / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  // Gain 1 at the centre frequency, with zeros at DC and Nyquist.
  return Make({alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha});
}

Biquad Biquad::Peaking(double freq, double q, double db) {
  // A is the square root of the linear gain: db 6 gives A about 1.41.
  double A = std::pow(10.0, db / 40.0);
  double w = 2 * kPi * ClampFreq(freq) / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  return Make({1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A});
}

Biquad Biquad::LowShelf(double freq, double db) {
  double A = std::pow(10.0, db / 40.0);
  double w = 2 * kPi * ClampFreq(freq) / kRate, c = std::cos(w), s = std::sin(w);
  // A fixed shelf slope of 1.
  double alpha = s / 2 * std::sqrt(2.0), sa = 2 * std::sqrt(A) * alpha;
  return Make({A * ((A + 1) - (A - 1) * c + sa), 2 * A * ((A - 1) - (A + 1) * c),
               A * ((A + 1) - (A - 1) * c - sa), (A + 1) + (A - 1) * c + sa, -2 * ((A - 1) + (A + 1) * c),
               (A + 1) + (A - 1) * c - sa});
}

Biquad Biquad::HighShelf(double freq, double db) {
  double A = std::pow(10.0, db / 40.0);
  double w = 2 * kPi * ClampFreq(freq) / kRate, c = std::cos(w), s = std::sin(w);
  double alpha = s / 2 * std::sqrt(2.0), sa = 2 * std::sqrt(A) * alpha;
  return Make({A * ((A + 1) + (A - 1) * c + sa), -2 * A * ((A - 1) + (A + 1) * c),
               A * ((A + 1) + (A - 1) * c - sa), (A + 1) - (A - 1) * c + sa, 2 * ((A - 1) - (A + 1) * c),
               (A + 1) - (A - 1) * c - sa});
}

Biquad Biquad::Coefficients(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad q;
  // Dividing through by a0 leaves a0 as 1, which Process relies on by leaving it out.
  q.b0_ = b0 / a0;
  q.b1_ = b1 / a0;
  q.b2_ = b2 / a0;
  q.a1_ = a1 / a0;
  q.a2_ = a2 / a0;
  return q;
}

static Biquad Make(const Raw& r) {
  return Biquad::Coefficients(r.b0, r.b1, r.b2, r.a0, r.a1, r.a2);
}

float Biquad::Process(float x) {
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return float(y);
}

double Biquad::GainAt(double freq) const {
  // freq is used unclamped here, unlike in the factories.
  double w = 2 * kPi * freq / kRate;
  // |B(e^jw)| / |A(e^jw)| with z^-1 = e^-jw.
  double c1 = std::cos(w), s1 = std::sin(w), c2 = std::cos(2 * w), s2 = std::sin(2 * w);
  double br = b0_ + b1_ * c1 + b2_ * c2, bi = -(b1_ * s1 + b2_ * s2);
  double ar = 1 + a1_ * c1 + a2_ * c2, ai = -(a1_ * s1 + a2_ * s2);
  return std::sqrt((br * br + bi * bi) / (ar * ar + ai * ai));
}

void Apply(Signal& s, Biquad f) {
  // f is a copy and is reset first, so each call starts from silence and the caller's filter keeps
  // its state.
  f.Reset();
  for (float& v : s) v = f.Process(v);
}

void Apply2(Signal& s, const Biquad& f) {
  // Two passes square the response: −3 dB at the cutoff becomes −6 dB.
  Apply(s, f);
  Apply(s, f);
}

Signal Filtered(const Signal& s, const Biquad& f) {
  Signal out = s;
  Apply(out, f);
  return out;
}

void Svf::Set(double freq, double q) {
  double g = std::tan(kPi * ClampFreq(freq) / kRate);
  // q is floored at 0.05, so k never exceeds 20.
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

float Svf::Process(float x, SvfMode mode) {
  double v3 = x - ic2_;
  double v1 = a1_ * ic1_ + a2_ * v3;
  double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // The integrator states survive Set, so the cutoff can move every sample without restarting the
  // filter.
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  switch (mode) {
    case SvfMode::kLowPass:
      return float(v2);
    case SvfMode::kBandPass:
      return float(k_ * v1);  // unit gain at the centre
    case SvfMode::kHighPass:
      return float(x - k_ * v1 - v2);
  }
  return 0.0f;
}

void Sweep(Signal& s, SvfMode mode, const Curve& freq, double q) {
  Sweep(s, mode, freq, [q](double) { return q; });
}

void Sweep(Signal& s, SvfMode mode, const Curve& freq, const Curve& q) {
  Svf f;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = TimeOf(int(i));
    f.Set(freq(t), q(t));
    s[i] = f.Process(s[i], mode);
  }
}

void OnePoleLowPass(Signal& s, double freq) {
  // a = 1 − exp(−2πf/rate): 100 Hz gives about 0.028.
  double a = 1.0 - std::exp(-2.0 * kPi * ClampFreq(freq) / kRate);
  double y = 0;
  for (float& v : s) {
    y += a * (v - y);
    v = float(y);
  }
}

void OnePoleHighPass(Signal& s, double freq) {
  double a = 1.0 - std::exp(-2.0 * kPi * ClampFreq(freq) / kRate);
  double y = 0;
  for (float& v : s) {
    y += a * (v - y);
    // The high-pass is the input minus the same low-pass.
    v = float(v - y);
  }
}

void Resonator::Set(double freq, double bandwidth) {
  double t = 1.0 / kRate;
  c_ = -std::exp(-2.0 * kPi * bandwidth * t);
  b_ = 2.0 * std::exp(-kPi * bandwidth * t) * std::cos(2.0 * kPi * ClampFreq(freq) * t);
  // a_ = 1 − b_ − c_ makes the gain at DC exactly 1.
  a_ = 1.0 - b_ - c_;
}

float Resonator::Process(float x) {
  double y = a_ * x + b_ * y1_ + c_ * y2_;
  y2_ = y1_;
  y1_ = y;
  return float(y);
}

Signal RingModes(const Signal& excitation, const std::vector<Mode>& modes, int length) {
  Signal out(size_t(std::max(length, 0)), 0.0f);
  for (const Mode& m : modes) {
    double w = 2 * kPi * ClampFreq(m.freq) / kRate;
    // r makes each mode's amplitude fall by a factor of e every m.decay seconds.
    double r = std::exp(-1.0 / (m.decay * kRate));
    // The recursion alone rings at 1/sin(w) for a unit impulse, so scaling the input by sin(w)
    // makes it ring at m.gain.
    double c1 = 2 * r * std::cos(w), c2 = -r * r, in = std::sin(w) * m.gain;
    double y1 = 0, y2 = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      // Excitation beyond length is ignored; after its end each mode rings freely.
      double x = i < excitation.size() ? excitation[i] : 0.0;
      double y = c1 * y1 + c2 * y2 + in * x;
      y2 = y1;
      y1 = y;
      out[i] += float(y);
    }
  }
  return out;
}

}  // namespace content::sound
