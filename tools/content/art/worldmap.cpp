// The world map: a dark list column at the left (x 0..92), the map of a fictional coastal region in the
// map area (x 100..639, y 0..379), and a dark panel for the briefing from y 388 down. Plus the two
// mission markers, whose anchor is their pixel (2, 2): the game draws them with the top-left corner 2 px
// up and left of the mission's place.
#include <algorithm>
#include <cmath>

#include "content/art/parts.h"

namespace content::art {

namespace {

constexpr int kMapX = 100, kMapW = 540, kMapH = 380;

// Terrain height in map-area coordinates: sea < 0.
float Height(float x, float y) {
  float n = Fbm(901, x / 90.0f, y / 90.0f, 0, 5);
  // the coast runs down the east side and bends west along the south-east; a bay cuts in
  float east = (x - 430) / 140.0f + std::max(0.0f, (y - 250) / 160.0f) * 0.9f;
  float bay = std::exp(-(std::pow((x - 440) / 55.0f, 2) + std::pow((y - 150) / 40.0f, 2))) * 0.55f;
  float hills = std::exp(-(std::pow((x - 110) / 150.0f, 2) + std::pow((y - 90) / 110.0f, 2))) * 0.35f;
  return (n - 0.5f) * 0.9f + 0.25f - east * 0.55f - bay + hills;
}

// A river from the hills to the bay, as a wobbly polyline.
std::vector<std::pair<float, float>> River(uint32_t seed, float x0, float y0, float x1, float y1) {
  std::vector<std::pair<float, float>> pts;
  const int n = 40;
  for (int i = 0; i <= n; ++i) {
    float t = float(i) / n;
    float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
    float wob = (ValueNoise(seed, t * 7, 0.5f, 0) - 0.5f) * 60 * std::sin(t * 3.14159265f);
    float dx = y1 - y0, dy = -(x1 - x0), len = std::sqrt(dx * dx + dy * dy);
    pts.push_back({x + dx / len * wob, y + dy / len * wob});
  }
  return pts;
}

Canvas MapBackground() {
  Canvas c(640, 480);
  float hmax = 0.01f;
  for (int y = 0; y < kMapH; y += 2)
    for (int x = 0; x < kMapW; x += 2) hmax = std::max(hmax, Height(float(x), float(y)));
  // terrain with hill shading from the top left
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) {
      float h = Height(float(x), float(y));
      Col col;
      if (h < 0) {
        float depth = std::min(1.0f, -h * 3.0f);
        col = Mix(Hex(0x1C3C58), Hex(0x0A1628), depth);
      } else {
        float e = std::min(1.0f, h / hmax);
        col = e < 0.3f ? Mix(Hex(0x2E3A26), Hex(0x3A4430), e / 0.3f)
                       : (e < 0.65f ? Mix(Hex(0x3A4430), Hex(0x544C38), (e - 0.3f) / 0.35f)
                                    : Mix(Hex(0x544C38), Hex(0x807868), (e - 0.65f) / 0.35f));
        // woods: darker patches in the lowlands
        float wood = Fbm(77, x / 25.0f, y / 25.0f, 0, 3);
        if (wood > 0.6f && e < 0.55f) col = Mix(col, Hex(0x1C2A1C), 0.55f);
        float dx = Height(x + 1.0f, float(y)) - Height(x - 1.0f, float(y));
        float dy = Height(float(x), y + 1.0f) - Height(float(x), y - 1.0f);
        float shade = std::clamp(-(dx + dy) * 10.0f, -0.3f, 0.3f);
        col = shade > 0 ? Mix(col, Hex(0xA8A088), shade) : Scale(col, 1 + shade);
        // contour lines every 0.12 of height
        float band = std::fmod(h, 0.12f);
        if (band < 0.007f && h > 0.05f) col = Scale(col, 0.82f);
      }
      c.Set(kMapX + x, y, col);
    }
  // surf: a light line on the sea side of the coast
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) {
      if (Height(float(x), float(y)) >= 0) continue;
      bool coast = Height(x + 1.0f, float(y)) >= 0 || Height(x - 1.0f, float(y)) >= 0 ||
                   Height(float(x), y + 1.0f) >= 0 || Height(float(x), y - 1.0f) >= 0;
      bool near = Height(x + 3.0f, float(y)) >= 0 || Height(x - 3.0f, float(y)) >= 0 ||
                  Height(float(x), y + 3.0f) >= 0 || Height(float(x), y - 3.0f) >= 0;
      if (coast)
        c.Set(kMapX + x, y, Hex(0x7898A8));
      else if (near)
        c.Set(kMapX + x, y, Mix(c.P(kMapX + x, y).c, Hex(0x4C7088), 0.5f));
    }
  // rivers
  for (auto [seed, x0, y0, x1, y1, w] : {std::tuple{5u, 60.0f, 30.0f, 400.0f, 160.0f, 1.6f},
                                         std::tuple{6u, 140.0f, 250.0f, 480.0f, 335.0f, 1.2f}}) {
    auto pts = River(seed, x0, y0, x1, y1);
    for (size_t i = 1; i < pts.size(); ++i) {
      float t = float(i) / float(pts.size());
      c.Fill(Capsule(kMapX + pts[i - 1].first, pts[i - 1].second, kMapX + pts[i].first, pts[i].second,
                     w * (0.6f + 0.6f * t)),
             Hex(0x2C5470), 1, 2);
    }
  }
  // roads between towns, and the towns as grey blocks
  const std::pair<float, float> towns[] = {{70, 300},  {200, 120}, {330, 250}, {380, 70},
                                           {250, 345}, {120, 200}, {455, 300}, {30, 90}};
  const int roads[][2] = {{0, 5}, {5, 1}, {1, 3}, {1, 2}, {2, 4}, {4, 0}, {2, 6}, {5, 7}, {7, 1}};
  for (auto& r : roads) {
    // plain copies: clang 14 does not let a lambda capture structured bindings
    const float ax = towns[r[0]].first, ay = towns[r[0]].second;
    const float bx = towns[r[1]].first, by = towns[r[1]].second;
    float mx = (ax + bx) / 2 + (ay - by) * 0.15f, my = (ay + by) / 2 + (bx - ax) * 0.15f;
    for (int i = 0; i < 24; ++i) {
      float t0 = i / 24.0f, t1 = (i + 1) / 24.0f;
      auto B = [&](float t) {
        return std::make_pair((1 - t) * (1 - t) * ax + 2 * (1 - t) * t * mx + t * t * bx,
                              (1 - t) * (1 - t) * ay + 2 * (1 - t) * t * my + t * t * by);
      };
      auto p = B(t0), q = B(t1);
      c.Line(kMapX + p.first, p.second, kMapX + q.first, q.second, Hex(0x8C7C5C), 0.8f);
    }
  }
  Rng rng(404);
  for (auto [tx, ty] : towns) {
    for (int i = 0; i < 14; ++i) {
      float bx = tx + rng.Range(-9, 9), by = ty + rng.Range(-7, 7);
      c.Fill(Rect(kMapX + bx, by, float(rng.Int(2, 4)), float(rng.Int(2, 3))), Hex(0xA09C94));
    }
  }
  // tactical grid over the map area
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x)
      if (x % 60 == 0 || y % 60 == 0)
        c.Put(kMapX + x, y, Hex(0x9CB8D0), (x % 60 == 0 && y % 60 == 0) ? 0.5f : 0.16f);
  // frame of the map area
  c.Frame(kMapX - 2, -2, kMapW + 4, kMapH + 3, Hex(0x506478));
  c.Frame(kMapX - 1, -1, kMapW + 2, kMapH + 1, Hex(0x0A0C10));

  // list column: dark panel with faint row stripes in the tinyFont's 12 px rhythm
  for (int y = 0; y < 388; ++y)
    for (int x = 0; x < 98; ++x) {
      Col col = Mix(Hex(0x141C28), Hex(0x0A0E16), y / 388.0f);
      if ((y / 12) % 2 == 1 && y < 360) col = Add(col, 5);
      if (x >= 93) col = x == 93 ? Hex(0x506478) : Hex(0x0A0C10);
      c.Set(x, y, col);
    }
  // bar under the map and the briefing panel
  for (int y = kMapH; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      Col col;
      if (y < 388)
        col = y == 383 ? Hex(0x8C7438) : (y == 384 ? Hex(0x3C3018) : Hex(0x0C1018));
      else
        col = Mix(Hex(0x101820), Hex(0x06080C), (y - 388) / 92.0f);
      if (x < 98 && y < 388 && y != 383 && y != 384) continue;
      c.Set(x, y, col);
    }
  return c;
}

// A marker: a dot on the anchor (2, 2) with a small pennant flying to the right of its pole.
Canvas Locator(bool ticked) {
  Canvas c(16, 14);
  Col flag = ticked ? Hex(0x38C050) : Hex(0xF0C030);
  Col dark = Hex(0x101010);
  c.Fill(Rect(3, 2, 2, 11), dark);                                        // pole rim
  c.Fill(Rect(3, 2, 1, 11), Hex(0xD8D8D8));                               // pole
  c.Fill(Polygon({{5, 2}, {15, 2}, {13, 5.5f}, {15, 9}, {5, 9}}), dark);  // pennant rim
  c.Fill(Polygon({{5, 3}, {13.6f, 3}, {11.8f, 5.5f}, {13.6f, 8}, {5, 8}}), flag);
  c.Fill(Rect(0, 0, 5, 5), dark);  // anchor dot
  c.Fill(Rect(1, 1, 3, 3), ticked ? Hex(0x40E060) : Hex(0xFF4030));
  c.Set(1, 1, Hex(0xFFFFFF));
  if (ticked) {
    c.Fill(Capsule(7, 5.5f, 8.5f, 7, 0.6f), dark);
    c.Fill(Capsule(8.5f, 7, 11.5f, 3.8f, 0.6f), dark);
  }
  return c;
}

}  // namespace

bool WriteWorldMap(Pack& pack) {
  bool ok = pack.WriteSpr("menu\\mapbg.spr", ToSpr(MapBackground(), Quant{true, false, true}));
  ok = pack.WriteSpr("menu\\locator.spr", ToSpr(Locator(false))) && ok;
  ok = pack.WriteSpr("menu\\tickedlocator.spr", ToSpr(Locator(true))) && ok;
  return ok;
}

}  // namespace content::art
