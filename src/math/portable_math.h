// Sine, arc tangent and hypotenuse computed by the game itself, so that a rule that needs them decides the
// same on every system: the C libraries of Linux and of Windows (and the browser's) differ in the last
// bits of sin, atan and hypot, and a demo recorded on one would not replay on another. Only the basic
// operations are used, which IEEE 754 rounds exactly on every machine (+, -, *, / and the square root),
// carried in pairs of doubles (about 106 bits), so the result is the exactly rounded value in all but a
// vanishing share of cases. Needs the build's -ffp-contract=off: a fused multiply-add would change the
// pairs' error terms.
#pragma once

#include <cmath>
#include <cstdint>

namespace portable {
namespace detail {

// A value as the unevaluated sum hi + lo, |lo| at most half an ulp of hi.
struct Pair {
  double hi;
  double lo;
};

inline Pair TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

inline Pair FastTwoSum(double a, double b) {  // for |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

inline Pair TwoProduct(double a, double b) {
  const double p = a * b;
  const double ca = 134217729.0 * a, cb = 134217729.0 * b;  // 2^27 + 1: Dekker's split
  const double ah = ca - (ca - a), al = a - ah;
  const double bh = cb - (cb - b), bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

inline Pair Add(Pair a, Pair b) {
  Pair s = TwoSum(a.hi, b.hi);
  const Pair t = TwoSum(a.lo, b.lo);
  s = FastTwoSum(s.hi, s.lo + t.hi);
  return FastTwoSum(s.hi, s.lo + t.lo);
}

inline Pair Negate(Pair a) {
  return {-a.hi, -a.lo};
}

inline Pair Multiply(Pair a, Pair b) {
  const Pair p = TwoProduct(a.hi, b.hi);
  return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline Pair Divide(Pair a, Pair b) {
  const double q1 = a.hi / b.hi;
  Pair r = Add(a, Negate(Multiply(b, {q1, 0.0})));
  const double q2 = r.hi / b.hi;
  r = Add(r, Negate(Multiply(b, {q2, 0.0})));
  const double q3 = r.hi / b.hi;
  return Add(FastTwoSum(q1, q2), {q3, 0.0});
}

inline constexpr Pair kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
inline constexpr Pair kOneThird = {0x1.5555555555555p-2, 0x1.5555555555555p-56};

// The arc tangent of k/64 for k = 0..64.
inline constexpr Pair kAtanOf64ths[65] = {
    {0x0.0p+0, 0x0.0p+0},                            // 0/64
    {0x1.fff555bbb729bp-7, -0x1.220c39d4dff50p-61},  // 1/64
    {0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60},  // 2/64
    {0x1.7fb818430da2ap-5, -0x1.86ef8f794f105p-63},  // 3/64
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},  // 4/64
    {0x1.3f59f0e7c559dp-4, 0x1.ac4ce285df847p-58},   // 5/64
    {0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58},  // 6/64
    {0x1.be39ebe6f07c3p-4, 0x1.f7b8f29a05987p-58},   // 7/64
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},  // 8/64
    {0x1.1e1fafb043727p-3, -0x1.b485914dacf8cp-59},  // 9/64
    {0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57},   // 10/64
    {0x1.5c9811e3ec26ap-3, -0x1.054ab2c010f3dp-58},  // 11/64
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},   // 12/64
    {0x1.9a6a8e96c8626p-3, 0x1.cf601e7b4348ep-59},   // 13/64
    {0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61},   // 14/64
    {0x1.d77d5df205736p-3, 0x1.c648d1534597ep-57},   // 15/64
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},   // 16/64
    {0x1.09dc597d86362p-2, 0x1.62e47390cb865p-56},   // 17/64
    {0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57},   // 18/64
    {0x1.278372057ef46p-2, -0x1.077cdd36dfc81p-56},  // 19/64
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},  // 20/64
    {0x1.44aa436c2af0ap-2, -0x1.5d5e43c55b3bap-56},  // 21/64
    {0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57},  // 22/64
    {0x1.614840309cfe2p-2, -0x1.a725715711f00p-56},  // 23/64
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},  // 24/64
    {0x1.7d5604b63b3f7p-2, 0x1.69c885c2b249ap-56},   // 25/64
    {0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56},   // 26/64
    {0x1.98cd5454d6b18p-2, 0x1.9e6c988fd0a77p-56},   // 27/64
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},  // 28/64
    {0x1.b3a911da65c6cp-2, 0x1.ae187b1ca5040p-56},   // 29/64
    {0x1.c0db4c94ec9f0p-2, -0x1.cc1ce70934c34p-56},  // 30/64
    {0x1.cde53432c1351p-2, -0x1.a2cfa4418f1adp-56},  // 31/64
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},   // 32/64
    {0x1.e77eb7f175a34p-2, 0x1.0e53dc1bf3435p-56},   // 33/64
    {0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57},  // 34/64
    {0x1.0039c73c1a40cp-1, -0x1.b32c949c9d593p-55},  // 35/64
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},  // 36/64
    {0x1.0c6145b5b43dap-1, 0x1.974fa13b5404fp-58},   // 37/64
    {0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58},  // 38/64
    {0x1.1835a88be7c13p-1, 0x1.c621cec00c301p-55},   // 39/64
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},  // 40/64
    {0x1.23b71e2cc9e6ap-1, 0x1.c421c9f38224ep-57},   // 41/64
    {0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56},  // 42/64
    {0x1.2ee628406cbcap-1, 0x1.c5d5e9ff0cf8dp-55},   // 43/64
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},   // 44/64
    {0x1.39c391cd4171ap-1, -0x1.2304331d8bf46p-55},  // 45/64
    {0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644f0p-56},   // 46/64
    {0x1.445065b795b56p-1, -0x1.f76d0163f79c8p-56},  // 47/64
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},   // 48/64
    {0x1.4e8de5bb6ec04p-1, 0x1.4a33dbeb3796cp-55},   // 49/64
    {0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55},  // 50/64
    {0x1.587d81f732fbbp-1, -0x1.5e5c9d8c5a950p-56},  // 51/64
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},   // 52/64
    {0x1.6220d115d7b8ep-1, -0x1.2b785350ee8c1p-57},  // 53/64
    {0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56},  // 54/64
    {0x1.6b798920b3d99p-1, -0x1.a80386188c50ep-55},  // 55/64
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},  // 56/64
    {0x1.748978fba8e0fp-1, 0x1.7b2a6165884a1p-59},   // 57/64
    {0x1.78f6bbd5d315ep-1, 0x1.406a089803740p-55},   // 58/64
    {0x1.7d528289fa093p-1, 0x1.560821e2f3aa9p-55},   // 59/64
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},  // 60/64
    {0x1.85d69576cc2c5p-1, 0x1.6b66e7fc8b8c3p-57},   // 61/64
    {0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55},  // 62/64
    {0x1.8e17aa99cc05ep-1, -0x1.ec182ab042f61p-56},  // 63/64
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},   // 64/64
};

// 1/n! for n = 0..29.
inline constexpr Pair kInverseFactorial[30] = {
    {0x1.0000000000000p+0, 0x0.0p+0},                  // 1/0!
    {0x1.0000000000000p+0, 0x0.0p+0},                  // 1/1!
    {0x1.0000000000000p-1, 0x0.0p+0},                  // 1/2!
    {0x1.5555555555555p-3, 0x1.5555555555555p-57},     // 1/3!
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},     // 1/4!
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},     // 1/5!
    {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65},   // 1/6!
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73},    // 1/7!
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},    // 1/8!
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},   // 1/9!
    {0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76},    // 1/10!
    {0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80},   // 1/11!
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},   // 1/12!
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},    // 1/13!
    {0x1.93974a8c07c9dp-37, 0x1.05d6f8a2efd1fp-92},    // 1/14!
    {0x1.ae7f3e733b81fp-41, 0x1.1d8656b0ee8cbp-97},    // 1/15!
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},   // 1/16!
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},   // 1/17!
    {0x1.6827863b97d97p-53, 0x1.eec01221a8b0bp-107},   // 1/18!
    {0x1.2f49b46814157p-57, 0x1.2650f61dbdcb4p-112},   // 1/19!
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},   // 1/20!
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},  // 1/21!
    {0x1.0ce396db7f853p-70, -0x1.aebcdbd20331cp-124},  // 1/22!
    {0x1.761b41316381ap-75, -0x1.3423c7d91404fp-130},  // 1/23!
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},  // 1/24!
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},  // 1/25!
    {0x1.88e85fc6a4e5ap-89, -0x1.71c37ebd16540p-143},  // 1/26!
    {0x1.d1ab1c2dccea3p-94, 0x1.054d0c78aea14p-149},   // 1/27!
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},   // 1/28!
    {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157},  // 1/29!
};

// Sine (or cosine) of r, |r| <= pi/4, by its Taylor series to the 29th (28th) power.
inline Pair SineOfReduced(Pair r, bool cosine) {
  const Pair t = Multiply(r, r);
  const int first = cosine ? 0 : 1;
  int n = 14;
  Pair p = kInverseFactorial[2 * n + first];
  if (n % 2) p = Negate(p);
  for (--n; n >= 0; --n) {
    Pair c = kInverseFactorial[2 * n + first];
    if (n % 2) c = Negate(c);
    p = Add(c, Multiply(t, p));
  }
  return cosine ? p : Multiply(r, p);
}

}  // namespace detail

// The arc tangent in radians, in [-pi/2, pi/2].
inline double Atan(double x) {
  using namespace detail;
  if (std::isnan(x)) return x;
  const double a = std::fabs(x);
  if (a < 0x1p-27) return x;  // x - x^3/3 rounds to x itself
  if (a >= 0x1p+54) return std::signbit(x) ? -kHalfPi.hi : kHalfPi.hi;
  // atan(a) = pi/2 - atan(1/a) brings every argument into [0, 1]; there the nearest k/64 splits it into
  // a table entry and atan(d) of a small d = (z - k/64) / (1 + z k/64), |d| < 1/128.
  const bool inverted = a > 1.0;
  Pair z = {a, 0.0};
  if (inverted) {
    const double q = 1.0 / a;
    const Pair p = TwoProduct(q, a);
    z = FastTwoSum(q, ((1.0 - p.hi) - p.lo) / a);
  }
  const int k = int(z.hi * 64.0 + 0.5);
  const double c = k / 64.0;
  Pair d = z;
  if (k > 0) d = Divide(Add(z, {-c, 0.0}), Add({1.0, 0.0}, Multiply(z, {c, 0.0})));
  // atan(d) = d - d^3/3 + d^5 (1/5 - d^2/7 + ...): the tail is below 2^-30 of the whole, so a double
  // carries it closely enough.
  const Pair t = Multiply(d, d);
  const double u = t.hi;
  const double tail =
      d.hi * u * u *
      (1.0 / 5 - u * (1.0 / 7 - u * (1.0 / 9 - u * (1.0 / 11 - u * (1.0 / 13 - u * (1.0 / 15))))));
  Pair s = Add(d, Negate(Multiply(Multiply(d, t), kOneThird)));
  s = Add(kAtanOf64ths[k], Add(s, {tail, 0.0}));
  if (inverted) s = Add(kHalfPi, Negate(s));
  const double out = s.hi + s.lo;
  return std::signbit(x) ? -out : out;
}

// The sine of x radians. Arguments beyond 2^19 are first brought down by the remainder of a division by
// 2 pi as a double holds it: no longer the true sine there, but still the same on every system.
inline double Sin(double x) {
  using namespace detail;
  if (!std::isfinite(x)) return x - x;   // NaN
  if (std::fabs(x) < 0x1p-27) return x;  // x - x^3/6 rounds to x itself
  if (std::fabs(x) >= 0x1p+19) x = std::fmod(x, 2.0 * kHalfPi.hi * 2.0);
  // x = n pi/2 + r, with pi/2 in pieces of 33 bits whose products with n (|n| < 2^20) are exact.
  const double n = std::floor(x * 0x1.45f306dc9c883p-1 + 0.5);
  const double head = x - n * 0x1.921fb544p+0;  // exact: the two lie within a factor of two
  Pair r = TwoSum(head, -(n * 0x1.0b4611a6p-34));
  r = Add(r, {-(n * 0x1.3198a2ep-69), 0.0});
  r = Add(r, {-(n * 0x1.b839a252049c1p-104), 0.0});
  const int quadrant = int(int64_t(n) & 3);
  const Pair s = SineOfReduced(r, quadrant % 2 == 1);
  const double out = s.hi + s.lo;
  return quadrant >= 2 ? -out : out;
}

// The length of (a, b), without overflow or underflow on the way.
inline double Hypot(double a, double b) {
  using namespace detail;
  if (std::isinf(a) || std::isinf(b)) return INFINITY;
  if (std::isnan(a) || std::isnan(b)) return a + b;
  a = std::fabs(a);
  b = std::fabs(b);
  if (a < b) {
    const double swap = a;
    a = b;
    b = swap;
  }
  if (b == 0.0) return a;
  double scale = 1.0;
  if (a > 0x1p+500) {
    a *= 0x1p-600;
    b *= 0x1p-600;
    scale = 0x1p+600;
  } else if (a < 0x1p-500) {
    a *= 0x1p+600;
    b *= 0x1p+600;
    scale = 0x1p-600;
  }
  // The sum of squares held in a pair, then one Newton step from the double's square root.
  const Pair s = Add(TwoProduct(a, a), TwoProduct(b, b));
  const double root = std::sqrt(s.hi);
  const Pair square = TwoProduct(root, root);
  const double correction = (((s.hi - square.hi) - square.lo) + s.lo) / (2.0 * root);
  return (root + correction) * scale;
}

}  // namespace portable
