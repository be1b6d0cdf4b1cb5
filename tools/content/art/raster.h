// A small raster library for drawing the pack's pictures in code: float colour canvases with coverage,
// shapes tested at pixel centres (optionally supersampled), a fixed-seed random generator, tileable value
// noise, and the step down to 5-5-5 file pixels with ordered dithering where a picture needs it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/common/pack.h"

namespace content::art {

// Colour with 0..255 float components.
struct Col {
  float r = 0, g = 0, b = 0;
};
constexpr Col Hex(uint32_t rgb) {
  return Col{float((rgb >> 16) & 255), float((rgb >> 8) & 255), float(rgb & 255)};
}
Col Mix(Col a, Col b, float t);
Col Scale(Col c, float f);
Col Add(Col c, float d);
float Luma(Col c);
float Clamp01(float v);
float SmoothStep(float e0, float e1, float x);

// Fixed-seed generator (xorshift32 over a splitmix-scrambled seed): the pack must come out the same on
// every run, so nothing here reads the clock.
class Rng {
 public:
  explicit Rng(uint32_t seed);
  uint32_t Next();
  float Unit();  // [0, 1)
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  int Int(int lo, int hi);  // lo..hi inclusive

 private:
  uint32_t s_;
};

// Value noise on an integer lattice that wraps with `period` cells, so a tile filled with it joins itself.
float ValueNoise(uint32_t seed, float x, float y, int period);
// Sum of octaves, each at twice the frequency and half the amplitude; 0..1.
float Fbm(uint32_t seed, float x, float y, int period, int octaves);
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);

// Ordered-dither threshold of the 8x8 Bayer matrix, in (0, 1).
float Bayer(int x, int y);

// A region of the plane: its bounding box and an inside test (pixel centres are at +0.5).
struct Shape {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::function<bool(float, float)> inside;
};
Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry, float angleDeg = 0);
Shape Rect(float x, float y, float w, float h);
// A thick line with round ends (radius = half its thickness).
Shape Capsule(float x0, float y0, float x1, float y1, float radius);
Shape Polygon(const std::vector<std::pair<float, float>>& pts);
Shape Ring(float cx, float cy, float r0, float r1);
Shape Minus(Shape a, Shape b);

struct Pixel {
  Col c;
  float a = 0;  // coverage 0..1
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h, Col fill = Col{}, float a = 0);
  int W() const { return w_; }
  int H() const { return h_; }
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  Pixel& P(int x, int y) { return px_[size_t(y) * w_ + x]; }
  const Pixel& P(int x, int y) const { return px_[size_t(y) * w_ + x]; }
  bool Opaque(int x, int y) const { return In(x, y) && P(x, y).a >= 0.5f; }

  // Paints over what is there ("over" compositing with straight alpha).
  void Put(int x, int y, Col c, float a = 1);
  // Sets the pixel, ignoring what is there.
  void Set(int x, int y, Col c, float a = 1);
  void Fill(const Shape& s, Col c, float a = 1, int supersample = 1);
  void FillFn(const Shape& s, const std::function<Col(float, float)>& paint, float a = 1,
              int supersample = 1);
  void FillAll(const std::function<Col(int, int)>& paint);
  void Blit(const Canvas& src, int x, int y, float a = 1);
  // Blit turned by `angleDeg` about the source's centre, nearest neighbour, centred on (cx, cy).
  void BlitTurned(const Canvas& src, float cx, float cy, float angleDeg);
  void Line(float x0, float y0, float x1, float y1, Col c, float a = 1);
  void HLine(int x0, int x1, int y, Col c, float a = 1);
  void VLine(int x, int y0, int y1, Col c, float a = 1);
  void Frame(int x, int y, int w, int h, Col c, float a = 1);

  // A 1 px rim around the opaque area in a dark tone of the neighbouring colour.
  void Outline(float darken = 0.3f, bool diagonals = true);
  // Outline in one colour, `width` pixels wide (8-neighbour growth).
  void OutlineColour(Col c, int width = 1, bool diagonals = true);
  // Light from the top left: pixels with open space above or left get lighter, below or right darker.
  void EdgeLight(float lift, float drop);
  // Every opaque pixel multiplied by `f`.
  void Tint(float f);
  Canvas Shifted(int dx, int dy) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<Pixel> px_;
};

// The step down to file pixels. With ditherColour, components get an ordered-dither offset before they
// are cut to 5 bits (gradients without bands); with ditherAlpha, partial coverage becomes an ordered
// pixel pattern (the only translucency the game has); else coverage is cut at one half.
struct Quant {
  bool ditherColour = false;
  bool ditherAlpha = false;
  bool opaque = false;  // no transparent pixels at all (tiles, backgrounds)
};
uint16_t ToFile(Col c);
void Store(const Canvas& c, SprImage& img, int frame, const Quant& q = {});
SprImage ToSpr(const std::vector<Canvas>& frames, const Quant& q = {});
SprImage ToSpr(const Canvas& c, const Quant& q = {});

// Builds one canvas per frame index with `draw`.
std::vector<Canvas> Frames(int count, int w, int h, const std::function<void(Canvas&, int)>& draw);

}  // namespace content::art
