// Screen colours and the four drawing primitives. Screen pixels are 16-bit words with 5-bit red, green
// and blue fields at the shifts found at start-up; 0xFFFF never results from packing, so pictures use it
// as their transparent key.
#pragma once

#include <cstdint>

constexpr uint16_t kTransparentKey = 0xFFFF;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Where the screen keeps the 5-bit red, green and blue fields of a pixel; found at start-up from the
// display (5-6-5 until then).
struct ColourLayout {
  uint32_t redShift = 11;
  uint32_t greenShift = 6;
  uint32_t blueShift = 0;
};

// Keeps the top five bits of each component (only their low 8 bits count) at the layout's shifts.
uint16_t PackColour(const ColourLayout& layout, int r, int g, int b);
// Writes the pixel only inside the 640 x 480 screen, whatever the pitch.
void PutPixel(uint16_t* dst, int32_t x, int32_t y, uint16_t colour, int pitch);
// Bresenham line, both ends included, clipped per pixel.
void DrawLine(uint16_t* dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int pitch);
// Lights two of every three pixels of each row, the pattern moved by one on every other row.
void StippleRect(uint16_t* dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int pitch);
// Fills the rectangle (corners included); no clipping: the caller keeps it inside the surface.
void FillRect(uint16_t* dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int pitch);
