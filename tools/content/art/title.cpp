// The title screen: a city skyline at night with searchlights, and the metal logo.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "content/art/parts.h"

namespace content::art {

namespace {

// Euclidean distance from each ink pixel to the nearest hole, capped at `cap`, then softened with a 3x3
// box so that the slope of a diagonal edge is smooth and not a staircase.
std::vector<float> InnerDistance(const Mask& m, int cap) {
  // Holes keep distance 0. Each ink pixel takes the shortest distance to any hole in the square
  // window of radius cap.
  std::vector<float> d(size_t(m.w) * m.h, 0);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      if (!m.At(x, y)) continue;
      // Starting at cap means an ink pixel with no hole in its window gets cap. Holes farther than
      // cap, at the window's corners, can never win. For example, with cap 8 a pixel with a hole
      // straight left gets 1, and one with the nearest hole diagonally gets 1.414.
      float best = float(cap);
      for (int dy = -cap; dy <= cap; ++dy)
        for (int dx = -cap; dx <= cap; ++dx) {
          if (m.At(x + dx, y + dy)) continue;
          best = std::min(best, std::sqrt(float(dx * dx + dy * dy)));
        }
      d[size_t(y) * m.w + x] = best;
    }
  // The smoothing pass averages all nine neighbours and always divides by 9, with holes counting
  // 0. So pixels along the edge drop below their raw distance. For example, 3 holes, five
  // neighbours at 1 and one at 2 give 7/9 = 0.78.
  std::vector<float> s(d.size(), 0);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      if (!m.At(x, y)) continue;
      float sum = 0;
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          sum += m.At(nx, ny) ? d[size_t(ny) * m.w + nx] : 0.0f;
          ++n;
        }
      s[size_t(y) * m.w + x] = sum / n;
    }
  return s;
}

}  // namespace

Canvas MetalText(FontFace& face, const std::string& text, int px, const MetalStyle& st, int tracking) {
  face.SetPixelSize(px);
  TextMask tm = RenderLine(face, text, tracking);
  const Mask& m = tm.mask;
  // The cap is bevel+2, so distances cover the whole bevel band plus the margin the gradient and
  // blend below need. With bevel 6, distances run up to 8.
  std::vector<float> dist = InnerDistance(m, st.bevel + 2);
  // Outside the ink D reads 0. Gradients taken at the edge of the glyphs therefore point into the
  // ink.
  auto D = [&](int x, int y) { return m.At(x, y) ? dist[size_t(y) * m.w + x] : 0.0f; };
  // These are the first and last ink rows, used to scale the face colour. The span is at least 1,
  // so one-row text or a mask with no ink never divides by zero.
  int top = m.h, bottom = 0;
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      if (m.At(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
  const float span = float(std::max(1, bottom - top));

  // polished face: bright sky reflection above a sharp horizon, dark below it, rising again to the foot
  auto faceColour = [&](int x, int y) {
    // t runs from 0 at the top ink row to 1 at the bottom. A sine in x shifts it by up to ±0.06 so
    // the horizon waves across the word. For example, at x = 0 the shift is −0.06·sin(0.6) ≈
    // −0.034.
    float t = (y - top) / span - 0.06f * std::sin(x * 0.013f + 0.6f);
    Col c;
    if (st.warm) {
      // Each band rescales t to 0..1 within itself. For example, t = 0.52 sits halfway through the
      // dark horizon band: (0.52−0.48)/0.08 = 0.5.
      if (t < 0.48f)
        c = Mix(Hex(0xFFF4C8), Hex(0xD8A848), t / 0.48f);
      else if (t < 0.56f)
        c = Mix(Hex(0x704010), Hex(0x905820), (t - 0.48f) / 0.08f);
      else
        c = Mix(Hex(0x986020), Hex(0xF0C060), (t - 0.56f) / 0.44f);
    } else {
      if (t < 0.5f)
        c = Mix(Hex(0xF4F8FF), Hex(0x90A4C8), t / 0.5f);
      else if (t < 0.58f)
        c = Mix(Hex(0x1C2438), Hex(0x303C58), (t - 0.5f) / 0.08f);
      else
        c = Mix(Hex(0x3C4868), Hex(0xB8C8E0), (t - 0.58f) / 0.42f);
    }
    return c;
  };

  // The pad leaves room for the rim outline and the shadow offset on every side. With rim 3 and
  // shadow 5 it is 9 pixels.
  int pad = st.rim + st.shadow + 1;
  Canvas c(m.w + 2 * pad, m.h + 2 * pad);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      if (!m.At(x, y)) continue;
      float d = D(x, y);
      Col col = faceColour(x, y);
      // Only pixels within bevel+0.5 of a hole get bevel shading. Deeper pixels keep the plain
      // face colour.
      if (d < st.bevel + 0.5f) {
        // bevel: outward normal from the distance slope, lit from the top left
        float gx = D(x + 1, y) - D(x - 1, y), gy = D(x, y + 1) - D(x, y - 1);
        float len = std::sqrt(gx * gx + gy * gy);
        // lit is the cosine between the distance gradient and the diagonal (1,1). The gradient
        // points into the ink, so the left and top edges face the light. A vertical left edge
        // gives gx > 0, gy = 0 and lit 0.707. Where the slope is flat, lit is 0.
        float lit = len > 0 ? (gx * 0.7071f + gy * 0.7071f) / len : 0;
        Col base = st.warm ? Hex(0xB08038) : Hex(0x7888A8);
        // Positive lit mixes towards the highlight and negative lit towards the dark tone, each by
        // its magnitude.
        Col bev = lit > 0 ? Mix(base, st.warm ? Hex(0xFFF0C0) : Hex(0xF8FCFF), lit)
                          : Mix(base, st.warm ? Hex(0x3C1C04) : Hex(0x141C2C), -lit);
        // The bevel fades into the face between d = bevel−1 and bevel+0.5. With bevel 6 that is 5
        // to 6.5.
        col = Mix(bev, col, SmoothStep(st.bevel - 1.0f, st.bevel + 0.5f, d));
      }
      c.Set(x + pad, y + pad, col, 1);
    }
  // The outline is drawn before the shadow, so the shadow below copies the rim's silhouette as
  // well as the face.
  c.OutlineColour(st.warm ? Hex(0x180800) : Hex(0x080C18), st.rim, true);
  if (st.shadow > 0) {
    // Each opaque pixel stamps black at diagonal offsets 1..shadow down and right. The text is
    // then blitted over it, so the shadow shows only beside the letters. The pad keeps every stamp
    // inside the canvas.
    Canvas sh(c.W(), c.H());
    for (int y = 0; y < c.H(); ++y)
      for (int x = 0; x < c.W(); ++x)
        if (c.Opaque(x, y))
          for (int s = 1; s <= st.shadow; ++s) sh.Set(x + s, y + s, Hex(0x000000), 1);
    sh.Blit(c, 0, 0);
    c = std::move(sh);
  }
  // trim empty border
  int x0 = c.W(), y0 = c.H(), x1 = -1, y1 = -1;
  // This finds the bounding box of the opaque pixels. If none are opaque, x1 stays −1 and the
  // untrimmed canvas is returned.
  for (int y = 0; y < c.H(); ++y)
    for (int x = 0; x < c.W(); ++x)
      if (c.Opaque(x, y))
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < 0) return c;
  Canvas out(x1 - x0 + 1, y1 - y0 + 1);
  // Blitting at (−x0, −y0) moves the box's corner to the origin of the smaller canvas.
  out.Blit(c, -x0, -y0);
  return out;
}

Canvas MetalTextFit(FontFace& face, const std::string& text, int maxPx, int maxW, int maxH,
                    const MetalStyle& st, int tracking) {
  // The text is rendered in full at each size, from maxPx down, because the bevel, rim and shadow
  // add fixed pixels that do not scale with the font. The first result that fits is returned. Size
  // 8 is returned whether or not it fits.
  for (int px = maxPx; px > 8; --px) {
    Canvas c = MetalText(face, text, px, st, tracking);
    if (c.W() <= maxW && c.H() <= maxH) return c;
  }
  return MetalText(face, text, 8, st, tracking);
}

namespace {

Canvas TitleBackground() {
  const int W = 640, H = 480;
  Canvas c(W, H);
  // The fixed seed makes the stars come out the same on every build.
  Rng rng(4711);
  // sky: deep blue at the horizon glow, black at the top
  c.FillAll([&](int x, int y) {
    float t = y / 480.0f;
    // The power 1.6 keeps the upper sky near black longer. The glow is a bell centred on y 360
    // with peak 0.5. For example, at y 430 it is 0.5·e⁻¹ ≈ 0.18.
    Col sky = Mix(Hex(0x02030A), Hex(0x101C3C), std::pow(t, 1.6f));
    float glow = std::exp(-std::pow((y - 360) / 70.0f, 2.0f)) * 0.5f;
    sky = Mix(sky, Hex(0x30304C), glow);
    (void)x;
    return sky;
  });
  // stars
  for (int i = 0; i < 260; ++i) {
    int x = rng.Int(0, W - 1), y = rng.Int(0, 300);
    // Stars dim with height down the sky. At y 300 the factor is 1−300/380 ≈ 0.21.
    float b = rng.Range(0.25f, 1.0f) * (1.0f - y / 380.0f);
    c.Set(x, y, Mix(c.P(x, y).c, Hex(0xE0E8FF), b));
  }
  // moon, partly behind cloud
  c.Fill(Circle(548, 62, 17), Hex(0xD8DCE0), 1, 4);
  // A half-covering dark disc, offset up and right over the moon, leaves a lit edge at the lower
  // left.
  c.Fill(Circle(555, 56, 15), Hex(0x060A18), 0.55f, 4);
  for (int i = 0; i < 5; ++i)
    c.Fill(Ellipse(520.0f + i * 22, 82.0f + (i % 2) * 5, 40, 5), Hex(0x101830), 0.7f, 2);

  // searchlights: long cones from the ground, drawn as light coverage (dithered later)
  struct Beam {
    float x, y, angle, spread;
  };
  const Beam beams[] = {
      {120, 470, -28, 3.2f}, {300, 470, 12, 2.6f}, {470, 470, -8, 2.9f}, {610, 470, 30, 3.4f}};
  for (const Beam& b : beams) {
    float a = b.angle * 3.14159265f / 180.0f;
    // The angle is measured from straight up, with positive values tilting right. (dx, dy) is the
    // unit direction of the beam.
    float dx = std::sin(a), dy = -std::cos(a);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        float px = x + 0.5f - b.x, py = y + 0.5f - b.y;
        float along = px * dx + py * dy;
        if (along <= 0) continue;
        float across = std::fabs(px * -dy + py * dx);
        // The cone starts 4 px wide and widens by tan(spread) per pixel. For example, the 12° beam
        // is 4+200·tan 2.6° ≈ 13.1 px wide at 200 px along.
        float width = 4 + along * std::tan(b.spread * 3.14159265f / 180.0f);
        if (across > width) continue;
        // Strength falls towards the cone's sides and with distance, and never exceeds 0.42.
        float k = std::pow(1 - across / width, 0.7f) * std::exp(-along / 700.0f) * 0.42f;
        Pixel& p = c.P(x, y);
        p.c = Mix(p.c, Hex(0xC8D8F0), k);
      }
  }
  // skyline: three layers of buildings, the nearest darkest, with lit windows
  struct Layer {
    int base, minH, maxH;
    Col col;
    float windows;
    uint32_t seed;
  };
  const Layer layers[] = {{330, 10, 90, Hex(0x111830), 0.05f, 11},
                          {390, 10, 80, Hex(0x0A0E1C), 0.08f, 12},
                          {440, 10, 60, Hex(0x040508), 0.10f, 13}};
  for (const Layer& L : layers) {
    // Each layer has its own seed, so its buildings do not change when another layer draws more or
    // fewer random numbers.
    Rng r(L.seed);
    // Starting at −10 lets the first building cover the left edge. Steps of w−4 to w+6 make
    // neighbouring buildings overlap or leave small gaps.
    int x = -10;
    while (x < W) {
      int w = r.Int(24, 70), h = r.Int(L.minH, L.maxH);
      if (r.Unit() < 0.12f) h += r.Int(40, 90);  // a tower
      int top = L.base - h;
      // Seed 13 marks the nearest layer, which gets 3-pixel windows instead of 2.
      int win = L.seed == 13 ? 3 : 2;
      c.Fill(Rect(float(x), float(top), float(w), float(H - top)), L.col);
      // roof details: antenna, water tank, stepped top
      if (r.Unit() < 0.3f) c.Fill(Rect(x + w / 2.0f, top - 14.0f, 2, 14), L.col);
      if (r.Unit() < 0.25f) c.Fill(Rect(x + 4.0f, top - 6.0f, w - 8.0f, 6), L.col);
      if (r.Unit() < 0.2f) c.Set(x + w / 2, top - 15, Hex(0xF04030));  // aircraft warning light
      for (int wy = top + 6; wy < H - 4; wy += win + 4)
        for (int wx = x + 4; wx < x + w - 4; wx += win + 3) {
          // Each window slot is lit with the layer's probability. 70% of lit windows are warm and
          // the rest cool, at 55–100% brightness.
          if (r.Unit() >= L.windows) continue;
          Col lit = r.Unit() < 0.7f ? Hex(0xE8C870) : Hex(0xA8C8E8);
          lit = Scale(lit, 0.55f + 0.45f * r.Unit());
          c.Fill(Rect(float(wx), float(wy), float(win), float(win)), lit);
        }
      x += w + r.Int(-4, 6);
    }
  }
  // ground haze at the very bottom
  for (int y = 440; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      Pixel& p = c.P(x, y);
      // The haze grows from 0 at y 440 to about 0.34 at the bottom row.
      p.c = Mix(p.c, Hex(0x182038), 0.35f * (y - 440) / 40.0f);
    }
  return c;
}

}  // namespace

bool WriteTitle(Pack& pack) {
  FontFace face;
  // If the font is missing, nothing is written and the call fails.
  if (!face.Open("DejaVuSans-Bold.ttf")) {
    std::fprintf(stderr, "quarzel-content: %s\n", face.Error().c_str());
    return false;
  }
  bool ok = pack.WriteSpr("menu\\background.spr", ToSpr(TitleBackground(), Quant{true, false, true}));
  MetalStyle st;
  st.bevel = 6;
  st.rim = 3;
  st.shadow = 5;
  Canvas logo = MetalTextFit(face, "QUARZEL", 150, 570, 200, st, 4);
  // The write comes before `&& ok`, so the logo is still written after the background failed.
  ok = pack.WriteSpr("menu\\qzllogo.spr", ToSpr(logo)) && ok;
  return ok;
}

}  // namespace content::art
