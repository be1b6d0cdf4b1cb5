/*
 * Packs colours into the screen's 16-bit layout and draws pixels, lines, stippled areas and filled
 * rectangles into a pixel buffer of a given pitch. PutPixel does the clipping for the point, line
 * and stipple routines, while FillRect writes straight into the buffer.
 */
#include "gfx/colour.h"

#include <cstdlib>
#include <cstring>

#include "math/line_walk.h"

uint16_t PackColour(const ColourLayout& layout, int r, int g, int b) {
  // Example: red 200 keeps 200 >> 3 = 25, and with the default layout that lands at bits 11 to 15.
  return uint16_t((((r & 255) >> 3) << layout.redShift) | (((g & 255) >> 3) << layout.greenShift) |
                  (((b & 255) >> 3) << layout.blueShift));
}

void PutPixel(uint16_t* dst, int32_t x, int32_t y, uint16_t colour, int pitch) {
  if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) dst[y * pitch + x] = colour;
}

void DrawLine(uint16_t* dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int pitch) {
  WalkLine(x0, y0, x1, y1, [&](int64_t, int64_t x, int64_t y) {
    // Points far outside the screen are simply not plotted.
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
      PutPixel(dst, int32_t(x), int32_t(y), colour, pitch);
    return true;
  });
}

void StippleRect(uint16_t* dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int pitch) {
  if (y0 > y1) return;
  int32_t phase = 0;
  for (int32_t y = y0; y <= y1; ++y) {
    // With phase 0 a row lights x0, x0+1, skips x0+2, and so on; the next row starts one later.
    // PutPixel drops whatever falls outside the screen.
    for (int32_t x = x0 + phase; x <= x1; x += 3) {
      PutPixel(dst, x, y, colour, pitch);
      PutPixel(dst, x + 1, y, colour, pitch);
    }
    phase = 1 - phase;
  }
}

void FillRect(uint16_t* dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int pitch) {
  if (y0 > y1 || x0 > x1) return;
  // Two copies of the colour side by side fill two pixels with each 4-byte move; an odd width such
  // as 5 takes two moves and one single write.
  uint32_t pair = uint32_t(colour) | (uint32_t(colour) << 16);
  for (int32_t y = y0; y <= y1; ++y) {
    uint16_t* row = dst + int64_t(y) * pitch + x0;
    int32_t n = x1 - x0 + 1;
    int32_t i = 0;
    for (; i + 1 < n; i += 2) std::memcpy(row + i, &pair, 4);
    if (i < n) row[i] = colour;
  }
}
