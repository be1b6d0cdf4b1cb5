// The rules of the world's geometry that the game and the content tool must decide alike: the rounding
// rule, the angle convention, the turn between two angles, the cheap distance, the whole-degree sine
// table and the sight-line walk. Written once for any number type, because the game computes positions
// in float and the content tool in double; the game's math/geometry and the tool's campaign rules are
// thin wrappers round these.
#pragma once

#include <cmath>
#include <cstdint>

#include "math/line_walk.h"
#include "math/portable_math.h"

namespace world {

// A whole pixel of the world.
struct PixelPoint {
  int64_t x = 0;
  int64_t y = 0;
};

// Halves round up for positive values; negative values always round down (-2.2 -> -3, -0.1 -> -1).
// NaN gives 0, and values beyond the 32-bit range saturate instead of being undefined.
template <typename T>
int32_t RoundToInt(T v) {
  if (!(v == v)) return 0;
  // Well inside the 32-bit range the whole part and the fraction come from one truncation: v minus its
  // whole part is exactly what fmod by 1 gives, sign and all, at a fraction of its cost (every pixel and
  // tile of the game goes through here).
  if (v > T(-1073741824.0) && v < T(1073741824.0)) {
    const int32_t whole = static_cast<int32_t>(v);  // towards zero
    const T f = v - T(whole);
    if (f >= T(0.5)) return whole + 1;    // the ceiling: only positive values get here
    return f < T(0) ? whole - 1 : whole;  // the floor
  }
  const T f = std::fmod(v, T(1));
  const T r = f >= T(0.5) ? std::ceil(v) : std::floor(v);
  if (r >= T(2147483647.0)) return INT32_MAX;
  if (r <= T(-2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(r);
}

// Direction from (x0, y0) to (x1, y1) in degrees: 0 up the screen, 90 right, growing clockwise, in
// [0, 360); -1 when the points are the same. The differences are taken in T, the arc tangent in double by
// the game's own routine, so every system finds the same angle.
template <typename T>
double AngleTo(T x0, T y0, T x1, T y1) {
  const T dx = x1 - x0;
  const T dy = -(y1 - y0);
  if (dx == T(0)) {
    if (dy > T(0)) return 0.0;
    if (dy < T(0)) return 180.0;
    return -1.0;
  }
  if (dy == T(0)) return dx > T(0) ? 90.0 : 270.0;
  const double a = portable::Atan(double(dx / dy)) * 180.0 * 0.31830988619288864;
  if (dy < T(0)) return a + 180.0;
  if (dx > T(0)) return a;
  return a + 360.0;
}

// Brings an angle into [0, 360), as adding or taking 360 until it fits would, but in bounded time for
// any value: an infinite or NaN angle becomes 0.
template <typename T>
T NormalizeAngle(T a) {
  if (a >= T(0) && a < T(360)) return a;  // what fmod would give back unchanged
  if (!std::isfinite(a)) return T(0);
  // fmod is exact, so this gives the very value that repeated steps of 360 would reach.
  a = std::fmod(a, T(360));
  if (a < T(0)) a += T(360);
  if (a >= T(360)) a -= T(360);  // a tiny negative angle rounds up to 360 above
  return a;
}

// Signed turn from a to b in [-180, 180]; positive turns clockwise.
template <typename T>
double AngleDiff(T a, T b) {
  a = NormalizeAngle(a);
  b = NormalizeAngle(b);
  if (a == b) return 0.0;
  const double d = double(b) - double(a);
  if (std::fabs(d) <= 180.0) return d;
  return d < 0.0 ? d + 360.0 : d - 360.0;
}

// Eight-direction length in which a diagonal step counts 1.5: no square root (the AI's sight range and
// hearing use it).
template <typename T>
T Distance8(T x0, T y0, T x1, T y1) {
  const T dx = std::fabs(x0 - x1), dy = std::fabs(y0 - y1);
  const T big = dx > dy ? dx : dy, small = dx > dy ? dy : dx;
  if (small == T(0)) return big;
  return (big - small) + small * T(1.5);
}

// The sine and cosine of each whole degree as the game's tables hold them: the sine of 0 to 90 degrees
// taken at an angle stepped by one degree in radians, every other degree mirrored from those. The sine is
// the game's own, so the tables hold the same bits on every system.
inline void BuildSineTables(double (&sine)[360], double (&cosine)[360]) {
  double angle = 0.0;
  for (int k = 0; k <= 90; ++k) {
    sine[k] = portable::Sin(angle);
    angle += 0.017453292519444445;
  }
  for (int i = 1; i <= 89; ++i) sine[90 + i] = sine[90 - i];
  for (int k = 0; k < 180; ++k) sine[180 + k] = -sine[k];
  for (int j = 0; j < 360; ++j) cosine[j] = sine[(j + 90) % 360];
}

// The sight-line walk: both ends rounded to whole pixels, the Bresenham points from start to end, and at
// every 16th point (from the start point on) the tile under it (a division by 32 towards zero) is tested
// when it differs from the last tested one; `flagsAt(col, row)` gives a tile's flags. True when every
// tested tile has all bits of `mask`; otherwise false, with the blocking point in `blocked`.
template <typename T, typename FlagsAt>
bool SightLine(T x0, T y0, T x1, T y1, uint32_t mask, FlagsAt flagsAt, PixelPoint* blocked = nullptr) {
  bool haveLast = false, clear = true;
  int32_t lastCol = 0, lastRow = 0;
  WalkLine(RoundToInt(x0), RoundToInt(y0), RoundToInt(x1), RoundToInt(y1),
           [&](int64_t i, int64_t x, int64_t y) {
             if (i % 16 != 0) return true;
             const int32_t col = int32_t(x / 32), row = int32_t(y / 32);
             if (haveLast && col == lastCol && row == lastRow) return true;
             haveLast = true;
             lastCol = col;
             lastRow = row;
             if ((flagsAt(col, row) & mask) == mask) return true;
             if (blocked) *blocked = PixelPoint{x, y};
             clear = false;
             return false;
           });
  return clear;
}

}  // namespace world
