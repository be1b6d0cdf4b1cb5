/*
 * Software rasteriser for the art generators: colour arithmetic, hashing and noise, shapes given
 * as a bounding box plus an inside test, a Canvas of float colour with alpha, and conversion of
 * canvases to sprite images. FillFn samples a shape on a sub-pixel grid inside its box and hands
 * the covered fraction to Put, which composites the colour over what is already there. Outline,
 * OutlineColour, EdgeLight and Shifted read the current pixels and write into a copy, so that
 * pixels changed in a pass do not feed later pixels of the same pass. Store and ToSpr then reduce
 * each canvas to file colours, optionally thresholding alpha and shifting colour with the Bayer
 * matrix.
 */
#include "content/art/raster.h"

#include <algorithm>
#include <cmath>

namespace content::art {

Col Mix(Col a, Col b, float t) {
  return Col{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Col Scale(Col c, float f) {
  return Col{c.r * f, c.g * f, c.b * f};
}
Col Add(Col c, float d) {
  return Col{c.r + d, c.g + d, c.b + d};
}
// The weights sum to 1, so a grey stays at its own value.
float Luma(Col c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Cubic ease of x between the edges: SmoothStep(0, 0.08, 0.04) gives t = 0.5, which maps to 0.5.
float SmoothStep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Deterministic 32-bit mix of three inputs; every noise and random value below derives from it.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// The state is replaced when it is zero, because the xorshift step maps zero to zero forever.
Rng::Rng(uint32_t seed) {
  s_ = Hash(seed, 0xA5A5u, 77);
  if (s_ == 0) s_ = 0x1234567u;
}
uint32_t Rng::Next() {
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return s_;
}
// The top 24 bits over 2^24 give a value in [0, 1).
float Rng::Unit() {
  return float(Next() >> 8) / 16777216.0f;
}
// Both ends are inclusive: Int(3, 5) returns 3 plus Next() % 3.
int Rng::Int(int lo, int hi) {
  return lo + int(Next() % uint32_t(hi - lo + 1));
}

// The double modulo wraps negative coordinates too: x = -1 with period 4 gives (-1 + 4) % 4 = 3. A
// period of 0 or less leaves the lattice unwrapped.
static float Lattice(uint32_t seed, int x, int y, int period) {
  if (period > 0) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
  }
  return float(Hash(uint32_t(x), uint32_t(y), seed) >> 8) / 16777216.0f;
}

// Blends the four surrounding lattice values, using smoothstep-shaped weights so that slopes meet
// smoothly at cell edges. The result lies in [0, 1) and tiles when a period is given.
float ValueNoise(uint32_t seed, float x, float y, int period) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  float a = Lattice(seed, ix, iy, period), b = Lattice(seed, ix + 1, iy, period);
  float c = Lattice(seed, ix, iy + 1, period), d = Lattice(seed, ix + 1, iy + 1, period);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(uint32_t seed, float x, float y, int period, int octaves) {
  float sum = 0, amp = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * ValueNoise(seed + uint32_t(o) * 1013u, x, y, period);
    total += amp;
    amp *= 0.5f;
    x *= 2;
    y *= 2;
    period *= 2;
  }
  return sum / total;
}

// Ordered-dither threshold: the +0.5 keeps every value between 1/128 and 127/128, so alpha 0 never
// passes p.a > Bayer and alpha 1 always does.
float Bayer(int x, int y) {
  static const int m[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                              {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                              {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                              {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
  return (float(m[y & 7][x & 7]) + 0.5f) / 64.0f;
}

Shape Circle(float cx, float cy, float r) {
  return Shape{cx - r, cy - r, cx + r, cy + r, [=](float x, float y) {
                 float dx = x - cx, dy = y - cy;
                 return dx * dx + dy * dy <= r * r;
               }};
}

// The box is a square of the larger radius, so it covers the ellipse at any angle; the test
// rotates the point into the ellipse's own axes.
Shape Ellipse(float cx, float cy, float rx, float ry, float angleDeg) {
  float a = angleDeg * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
  float m = std::max(rx, ry);
  return Shape{cx - m, cy - m, cx + m, cy + m, [=](float x, float y) {
                 float dx = x - cx, dy = y - cy;
                 float u = dx * c + dy * s, v = -dx * s + dy * c;
                 return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0f;
               }};
}

// Half-open: Rect(0, 0, 2, 2) holds samples with 0 <= x < 2, so rectangles laid side by side do
// not overlap.
Shape Rect(float x, float y, float w, float h) {
  return Shape{x, y, x + w, y + h,
               [=](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; }};
}

// Projects the point onto the segment and clamps to its ends. When the ends coincide, len2 is 0
// and the capsule becomes a circle around (x0, y0).
Shape Capsule(float x0, float y0, float x1, float y1, float radius) {
  float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  return Shape{std::min(x0, x1) - radius, std::min(y0, y1) - radius, std::max(x0, x1) + radius,
               std::max(y0, y1) + radius, [=](float x, float y) {
                 float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
                 t = Clamp01(t);
                 float ex = x0 + dx * t - x, ey = y0 + dy * t - y;
                 return ex * ex + ey * ey <= radius * radius;
               }};
}

Shape Polygon(const std::vector<std::pair<float, float>>& pts) {
  Shape s;
  s.x0 = s.y0 = 1e9f;
  s.x1 = s.y1 = -1e9f;
  for (auto& p : pts) {
    s.x0 = std::min(s.x0, p.first);
    s.y0 = std::min(s.y0, p.second);
    s.x1 = std::max(s.x1, p.first);
    s.y1 = std::max(s.y1, p.second);
  }
  // Even-odd crossing test along a ray to the right. An edge counts only when it straddles y, so a
  // horizontal edge is skipped before its zero height is divided by.
  s.inside = [pts](float x, float y) {
    bool in = false;
    size_t n = pts.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      float xi = pts[i].first, yi = pts[i].second, xj = pts[j].first, yj = pts[j].second;
      if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi)) in = !in;
    }
    return in;
  };
  return s;
}

Shape Ring(float cx, float cy, float r0, float r1) {
  return Shape{cx - r1, cy - r1, cx + r1, cy + r1, [=](float x, float y) {
                 float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                 return d >= r0 * r0 && d <= r1 * r1;
               }};
}

// The result keeps a's bounding box, since nothing outside a can be inside the difference.
Shape Minus(Shape a, Shape b) {
  auto ia = a.inside, ib = b.inside;
  a.inside = [ia, ib](float x, float y) { return ia(x, y) && !ib(x, y); };
  return a;
}

Canvas::Canvas(int w, int h, Col fill, float a) : w_(w), h_(h), px_(size_t(w) * h, Pixel{fill, a}) {}

// Non-positive alpha is ignored and alpha above 1 is cut to 1. Colours are weighted by their share
// of the output alpha: a = 0.5 over an opaque pixel gives outA = 1, k = 0.5 and the average of the
// two colours, while any colour over an alpha-0 pixel gives k = 0, which keeps the new colour
// unchanged.
void Canvas::Put(int x, int y, Col c, float a) {
  if (!In(x, y) || a <= 0) return;
  Pixel& p = P(x, y);
  a = std::min(a, 1.0f);
  float outA = a + p.a * (1 - a);
  if (outA <= 0) return;
  float k = p.a * (1 - a);
  p.c = Col{(c.r * a + p.c.r * k) / outA, (c.g * a + p.c.g * k) / outA, (c.b * a + p.c.b * k) / outA};
  p.a = outA;
}

// Overwrites with no blending, unlike Put.
void Canvas::Set(int x, int y, Col c, float a) {
  if (!In(x, y)) return;
  P(x, y) = Pixel{c, a};
}

void Canvas::Fill(const Shape& s, Col c, float a, int ss) {
  FillFn(
      s, [c](float, float) { return c; }, a, ss);
}

// The box is widened by one pixel and clipped to the canvas. Each pixel takes ss x ss samples at
// sub-pixel centres, and paint is called once, at the pixel centre. With ss = 3 and 6 of 9 samples
// inside, the pixel gets alpha a * 6/9. An ss below 1 is treated as 1.
void Canvas::FillFn(const Shape& s, const std::function<Col(float, float)>& paint, float a, int ss) {
  int x0 = std::max(0, int(std::floor(s.x0)) - 1), y0 = std::max(0, int(std::floor(s.y0)) - 1);
  int x1 = std::min(w_ - 1, int(std::ceil(s.x1)) + 1), y1 = std::min(h_ - 1, int(std::ceil(s.y1)) + 1);
  ss = std::max(1, ss);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx)
          if (s.inside(x + (sx + 0.5f) / ss, y + (sy + 0.5f) / ss)) ++hits;
      if (hits == 0) continue;
      Put(x, y, paint(x + 0.5f, y + 0.5f), a * float(hits) / float(ss * ss));
    }
  }
}

// Sets every pixel fully opaque, discarding what was there.
void Canvas::FillAll(const std::function<Col(int, int)>& paint) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) P(x, y) = Pixel{paint(x, y), 1};
}

// Source alpha is scaled by a, and Put clips to this canvas.
void Canvas::Blit(const Canvas& src, int x, int y, float a) {
  for (int sy = 0; sy < src.H(); ++sy)
    for (int sx = 0; sx < src.W(); ++sx) {
      const Pixel& p = src.P(sx, sy);
      if (p.a > 0) Put(x + sx, y + sy, p.c, p.a * a);
    }
}

// Scans a square around the centre whose half-side is half the source diagonal plus 1, so any
// rotation fits. Each target pixel centre is mapped back by the inverse turn and takes its nearest
// source pixel.
void Canvas::BlitTurned(const Canvas& src, float cx, float cy, float angleDeg) {
  float a = angleDeg * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
  float r = 0.5f * std::sqrt(float(src.W() * src.W() + src.H() * src.H())) + 1;
  float scx = src.W() * 0.5f, scy = src.H() * 0.5f;
  for (int y = int(cy - r); y <= int(cy + r); ++y)
    for (int x = int(cx - r); x <= int(cx + r); ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // inverse turn: screen offset back into source space
      float u = dx * c + dy * s, v = -dx * s + dy * c;
      int sx = int(std::floor(u + scx)), sy = int(std::floor(v + scy));
      if (!src.In(sx, sy)) continue;
      const Pixel& p = src.P(sx, sy);
      if (p.a > 0) Put(x, y, p.c, p.a);
    }
}

// Takes one more sample than the larger axis span, ends included.
void Canvas::Line(float x0, float y0, float x1, float y1, Col c, float a) {
  int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
  for (int i = 0; i <= steps; ++i) {
    float t = float(i) / float(steps);
    Put(int(std::floor(x0 + (x1 - x0) * t)), int(std::floor(y0 + (y1 - y0) * t)), c, a);
  }
}

void Canvas::HLine(int x0, int x1, int y, Col c, float a) {
  for (int x = x0; x <= x1; ++x) Put(x, y, c, a);
}
void Canvas::VLine(int x, int y0, int y1, Col c, float a) {
  for (int y = y0; y <= y1; ++y) Put(x, y, c, a);
}
// The vertical sides skip the corner pixels, so no corner is composited twice when a < 1.
void Canvas::Frame(int x, int y, int w, int h, Col c, float a) {
  HLine(x, x + w - 1, y, c, a);
  HLine(x, x + w - 1, y + h - 1, c, a);
  VLine(x, y + 1, y + h - 2, c, a);
  VLine(x + w - 1, y + 1, y + h - 2, c, a);
}

// A transparent pixel next to opaque ones becomes opaque, with the average of their colours times
// darken. Neighbours are the four edge neighbours, or all eight when diagonals is set.
void Canvas::Outline(float darken, bool diagonals) {
  Canvas out = *this;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (Opaque(x, y)) continue;
      Col sum;
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dy == 0) || (!diagonals && dx != 0 && dy != 0)) continue;
          if (!Opaque(x + dx, y + dy)) continue;
          const Col& c = P(x + dx, y + dy).c;
          sum = Col{sum.r + c.r, sum.g + c.g, sum.b + c.b};
          ++n;
        }
      if (n) out.Set(x, y, Scale(Scale(sum, 1.0f / n), darken), 1);
    }
  *this = std::move(out);
}

// Each pass grows the opaque area by one pixel, so width passes give an outline that many pixels
// thick.
void Canvas::OutlineColour(Col c, int width, bool diagonals) {
  for (int i = 0; i < width; ++i) {
    Canvas out = *this;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        if (Opaque(x, y)) continue;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || (!diagonals && dx != 0 && dy != 0)) continue;
            if (Opaque(x + dx, y + dy)) {
              near = true;
              break;
            }
          }
        if (near) out.Set(x, y, c, 1);
      }
    *this = std::move(out);
  }
}

// A pixel on a top or left edge is pulled toward white by lift; otherwise one on a bottom or right
// edge is darkened by drop. A one-pixel-wide area therefore gets only the lift.
void Canvas::EdgeLight(float lift, float drop) {
  Canvas out = *this;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (!Opaque(x, y)) continue;
      Pixel& p = out.P(x, y);
      if (!Opaque(x, y - 1) || !Opaque(x - 1, y))
        p.c = Mix(p.c, Col{255, 255, 255}, lift);
      else if (!Opaque(x, y + 1) || !Opaque(x + 1, y))
        p.c = Scale(p.c, 1 - drop);
    }
  *this = std::move(out);
}

void Canvas::Tint(float f) {
  for (auto& p : px_) p.c = Scale(p.c, f);
}

// Pixels moved off the canvas are dropped, and the uncovered ones keep the new canvas's
// constructor default.
Canvas Canvas::Shifted(int dx, int dy) const {
  Canvas out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (In(x - dx, y - dy)) out.P(x, y) = P(x - dx, y - dy);
  return out;
}

// Rounds to nearest and clamps to 0..255 before packing.
static int Comp(float v) {
  return std::clamp(int(std::lround(v)), 0, 255);
}

uint16_t ToFile(Col c) {
  return Rgb(Comp(c.r), Comp(c.g), Comp(c.b));
}

// Only the overlap of the canvas and the image is written. opaque ignores alpha entirely.
// Otherwise alpha is tested against the Bayer threshold or a plain cut at 0.5. The colour offset
// (Bayer - 0.5) * 8 + 4 runs from about 0.06 to 7.94.
void Store(const Canvas& c, SprImage& img, int frame, const Quant& q) {
  for (int y = 0; y < img.height && y < c.H(); ++y)
    for (int x = 0; x < img.width && x < c.W(); ++x) {
      const Pixel& p = c.P(x, y);
      bool on = q.opaque || (q.ditherAlpha ? p.a > Bayer(x, y) : p.a >= 0.5f);
      if (!on) {
        img.At(frame, x, y) = kTransparent;
        continue;
      }
      Col col = p.c;
      if (q.ditherColour) {
        float d = (Bayer(x, y) - 0.5f) * 8.0f;
        col = Add(col, d + 4.0f);  // +4 so that truncation to 5 bits rounds on average
      }
      img.At(frame, x, y) = ToFile(col);
    }
}

// Frame size comes from the first frame, and at() throws on an empty list. transparent records
// whether any pixel may have been stored as kTransparent.
SprImage ToSpr(const std::vector<Canvas>& frames, const Quant& q) {
  SprImage img(frames.at(0).W(), frames.at(0).H(), int(frames.size()));
  img.transparent = !q.opaque;
  for (size_t f = 0; f < frames.size(); ++f) Store(frames[f], img, int(f), q);
  return img;
}

SprImage ToSpr(const Canvas& c, const Quant& q) {
  return ToSpr(std::vector<Canvas>{c}, q);
}

// Builds count canvases of w x h in order, passing each frame's index to draw.
std::vector<Canvas> Frames(int count, int w, int h, const std::function<void(Canvas&, int)>& draw) {
  std::vector<Canvas> out;
  for (int i = 0; i < count; ++i) {
    out.emplace_back(w, h);
    draw(out.back(), i);
  }
  return out;
}

}  // namespace content::art
