// The points of a Bresenham line, both ends included: the line drawing and the world's sight lines walk
// the same points.
#pragma once

#include <cstdint>
#include <cstdlib>

// Calls visit(index, x, y) for each point from (x0, y0) to (x1, y1) until it returns false. The decision
// value starts at 2*minor - major; a negative value takes the straight step, zero or more the diagonal.
template <typename Visit>
void WalkLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Visit visit) {
  const int64_t dx = std::llabs(int64_t(x1) - x0), dy = std::llabs(int64_t(y1) - y0);
  const int32_t sx = x0 > x1 ? -1 : 1, sy = y0 > y1 ? -1 : 1;
  const bool flat = dx >= dy;
  const int64_t major = flat ? dx : dy, minor = flat ? dy : dx;
  int64_t x = x0, y = y0;
  int64_t d = 2 * minor - major;
  for (int64_t i = 0; i <= major; ++i) {
    if (!visit(i, x, y)) return;
    if (d < 0) {
      d += 2 * minor;
      if (flat)
        x += sx;
      else
        y += sy;
    } else {
      d += 2 * (minor - major);
      x += sx;
      y += sy;
    }
  }
}
