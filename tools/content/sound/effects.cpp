/*
 * Applies whole-signal effects in single passes over the samples: tanh saturation in place, a room
 * made of eight parallel damped combs summed into four all-passes in series, delayed echo copies,
 * an interpolated flanger delay line, and a windowed-sinc resampler. Comb and AllPass each hold a
 * circular buffer and an index, so every Process call moves them one sample on and they must be
 * fed in time order.
 */
#include "content/sound/effects.h"

#include <algorithm>
#include <cmath>

#include "content/sound/filters.h"

namespace content::sound {

void Drive(Signal& s, double drive, double bias) {
  // drive 0 or less leaves the signal as it is, which also avoids dividing by tanh(0).
  if (drive <= 0) return;
  double offset = std::tanh(drive * bias);
  double norm = 1.0 / std::tanh(drive);
  // Subtracting tanh(drive·bias) keeps 0 at 0, and norm maps 1 to 1 when bias is 0: drive 1 gives
  // norm about 1.313.
  for (float& v : s) v = float((std::tanh(drive * (v + bias)) - offset) * norm);
}

namespace {

// Freeverb's comb: a delay whose feedback runs through a one-pole low-pass.
class Comb {
 public:
  Comb(int length, double feedback, double damping)
      : buffer_(size_t(std::max(length, 1)), 0.0), feedback_(feedback), damping_(damping) {}
  double Process(double x) {
    double y = buffer_[index_];
    // store_ low-passes the feedback path; damping 0 passes the delayed sample unchanged.
    store_ = y * (1 - damping_) + store_ * damping_;
    buffer_[index_] = x + store_ * feedback_;
    if (++index_ == buffer_.size()) index_ = 0;
    return y;
  }

 private:
  std::vector<double> buffer_;
  size_t index_ = 0;
  double store_ = 0;
  double feedback_;
  double damping_;
};

class AllPass {
 public:
  explicit AllPass(int length) : buffer_(size_t(std::max(length, 1)), 0.0) {}
  double Process(double x) {
    double b = buffer_[index_];
    buffer_[index_] = x + b * 0.5;
    if (++index_ == buffer_.size()) index_ = 0;
    // Feeds back half the delayed sample and returns delayed minus input.
    return b - x;
  }

 private:
  std::vector<double> buffer_;
  size_t index_ = 0;
};

}  // namespace

Signal AddRoom(const Signal& dry, const Room& room) {
  // Freeverb's tunings, halved for our rate: mutually prime-ish lengths so the modes do not pile up.
  static const int kCombs[8] = {558, 594, 638, 678, 711, 745, 778, 808};
  static const int kAllPasses[4] = {278, 220, 170, 112};
  int length = int(dry.size()) + Samples(room.tail);
  Signal in(size_t(length), 0.0f);
  int pre = Samples(room.preDelay);
  // Pre-delay moves the dry input later; samples pushed past the end are dropped.
  for (size_t i = 0; i < dry.size() && i + size_t(pre) < in.size(); ++i) in[i + size_t(pre)] = dry[i];
  Apply(in, Biquad::HighPass(room.lowCut, 0.7));
  Apply(in, Biquad::LowPass(room.highCut, 0.7));

  std::vector<Comb> combs;
  // spread scales each length, truncated; Comb keeps at least one sample.
  for (int c : kCombs) combs.emplace_back(int(c * room.spread), room.size, room.damping);
  std::vector<AllPass> passes;
  for (int a : kAllPasses) passes.emplace_back(int(a * room.spread));

  Signal out(size_t(length), 0.0f);
  for (int i = 0; i < length; ++i) {
    double x = in[size_t(i)] * 0.015;
    double sum = 0;
    for (Comb& c : combs) sum += c.Process(x);
    for (AllPass& a : passes) sum = a.Process(sum);
    double d = size_t(i) < dry.size() ? dry[size_t(i)] : 0.0;
    // Input enters the combs at 0.015 and the summed tail returns at 3·wet, on top of the
    // untouched dry signal.
    out[size_t(i)] = float(d + sum * 3.0 * room.wet);
  }
  return out;
}

Signal AddEchoes(const Signal& dry, const std::vector<Echo>& echoes) {
  Signal out = dry;
  for (const Echo& e : echoes) {
    // Each echo is made from the dry signal, never from earlier echoes.
    Signal copy = dry;
    Apply2(copy, Biquad::LowPass(e.cutoff, 0.7));
    // Smear it a little so it reads as a reflection off a broad surface, not a second shot.
    AllPass a1(Samples(0.0073)), a2(Samples(0.0031));
    // 30 ms of silence lets the all-passes' smear ring out instead of being cut.
    copy.resize(copy.size() + size_t(Samples(0.03)), 0.0f);
    for (float& v : copy) v = float(a2.Process(a1.Process(v)) * 0.5);
    MixInto(out, copy, e.gain * 2.0, Samples(e.delay));
  }
  return out;
}

void Flange(Signal& s, const Curve& delayMs, double mix, double feedback) {
  const int size = Samples(0.05) + 4;
  std::vector<double> line(size_t(size), 0.0);
  int write = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Delay in samples, kept between 1 and size − 3: 2 ms gives 44.1 samples, so the read is
    // always at least one sample behind the write.
    double d = std::clamp(delayMs(TimeOf(int(i))) / 1000.0 * kRate, 1.0, double(size - 3));
    double read = write - d;
    while (read < 0) read += size;
    int i0 = int(read);
    double frac = read - i0;
    // Linear interpolation between neighbouring slots gives fractional delays.
    double delayed = line[size_t(i0)] * (1 - frac) + line[size_t((i0 + 1) % size)] * frac;
    line[size_t(write)] = s[i] + delayed * feedback;
    write = (write + 1) % size;
    s[i] = float(s[i] + delayed * mix);
  }
}

Signal Resample(const Signal& s, int fromRate, int toRate) {
  if (fromRate == toRate || s.empty() || fromRate <= 0 || toRate <= 0) return s;
  const double step = double(fromRate) / toRate;
  // Downsampling lowers the cutoff with the rate: 44100 to 22050 gives step 2, cutoff 0.47 and a
  // kernel half width of about 34 input samples.
  const double cutoff = std::min(1.0, double(toRate) / fromRate) * 0.94;  // of the input's Nyquist
  const double half = 16.0 / cutoff;                                      // kernel half width, input samples
  // The output length is size/step rounded down.
  size_t n = size_t(double(s.size()) / step);
  Signal out(n, 0.0f);
  for (size_t j = 0; j < n; ++j) {
    double centre = j * step;
    int lo = std::max(0, int(std::ceil(centre - half)));
    int hi = std::min(int(s.size()) - 1, int(std::floor(centre + half)));
    double acc = 0;
    for (int i = lo; i <= hi; ++i) {
      double x = i - centre;
      double arg = kPi * cutoff * x;
      double sinc = std::fabs(arg) < 1e-9 ? 1.0 : std::sin(arg) / arg;
      double w = x / half;  // -1..1, Blackman
      double win = 0.42 + 0.5 * std::cos(kPi * w) + 0.08 * std::cos(2 * kPi * w);
      // Scaling by cutoff keeps the kernel's gain at DC near 1.
      acc += s[size_t(i)] * cutoff * sinc * win;
    }
    out[j] = float(acc);
  }
  return out;
}

Signal Tile(const Signal& s, int times) {
  Signal out;
  out.reserve(s.size() * size_t(std::max(times, 0)));
  // times 0 or less gives an empty signal.
  for (int i = 0; i < times; ++i) out.insert(out.end(), s.begin(), s.end());
  return out;
}

}  // namespace content::sound
