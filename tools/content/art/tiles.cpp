// The three tile sets (city, harbour, desert compound): one 32 x 32 frame per tile type, the same 16 types
// in the same order in every set, and the binary tile-set file that names sprite, frame and flags.
// Floors use noise that wraps every 32 px, so every floor joins itself and its variants without a seam.
#include <algorithm>
#include <cmath>
#include <functional>

#include "content/art/parts.h"
#include "content/art/tiles.h"
#include "util/map_format.h"

namespace content::art {

namespace {

constexpr int T = 32;

enum Look { CITY = 0, HARBOUR = 1, DESERT = 2 };

struct Palette {
  Col floorA, floorB;  // floor base and its darker mottling
  Col wallTop, wallEdge;
  Col wall2Top;
  Col accent;  // paint of markings
};

Palette PaletteOf(Look l) {
  switch (l) {
    case CITY:
      return {Hex(0x56585C), Hex(0x404246), Hex(0x6A6460), Hex(0x2A2624), Hex(0x704034), Hex(0xC8A030)};
    case HARBOUR:
      return {Hex(0x505650), Hex(0x3A3E3A), Hex(0x305070), Hex(0x18283C), Hex(0x8A4424), Hex(0xD8B020)};
    default:
      return {Hex(0x7C6A4C), Hex(0x5E5038), Hex(0x9C7A56), Hex(0x3E2C1C), Hex(0x6C6444), Hex(0xB8B0A0)};
  }
}

uint32_t Seed(Look l, int tile) {
  return uint32_t(l) * 1000u + uint32_t(tile) * 17u + 5u;
}

// Seamless noise over a tile: `cells` lattice cells across, wrapping at the tile edge.
float TileNoise(uint32_t seed, float x, float y, int cells, int octaves) {
  return Fbm(seed, x * cells / T, y * cells / T, cells, octaves);
}

Canvas FloorBase(Look l, uint32_t seed) {
  Palette p = PaletteOf(l);
  Canvas c(T, T);
  c.FillAll([&](int x, int y) {
    float n = TileNoise(seed, float(x), float(y), 4, 3);
    float g = TileNoise(seed + 9, float(x), float(y), 16, 1);  // grain
    Col col = Mix(p.floorB, p.floorA, n);
    col = Add(col, (g - 0.5f) * (l == DESERT ? 14.0f : 10.0f));
    if (l == CITY) {
      // paving slabs of 16 px with dark joints
      if (x % 16 == 0 || y % 16 == 0) col = Scale(col, 0.7f);
      if (x % 16 == 1 || y % 16 == 1) col = Add(col, 6);
    }
    if (l == HARBOUR) {
      // cast concrete with an expansion joint at the tile edge
      if (x == 0 || y == 0) col = Scale(col, 0.72f);
    }
    if (l == DESERT) {
      // wind ripples
      float r = std::sin((y + 3.0f * std::sin(x * 6.2832f / T)) * 6.2832f / 8.0f);
      col = Add(col, r * 5);
    }
    return col;
  });
  return c;
}

void Stain(Canvas& c, uint32_t seed, Col col, float strength) {
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      float n = TileNoise(seed, float(x), float(y), 2, 3);
      if (n > 0.58f) c.Put(x, y, col, std::min(1.0f, (n - 0.58f) * strength));
    }
}

// A hairline crack: a wandering dark line with a lit rim on its lower-right side, wrapping at the tile edge.
void Crack(Canvas& c, Rng& r, float x, float y, int steps, Col col, float a = 0.8f) {
  float dir = r.Range(0, 6.2832f);
  for (int i = 0; i < steps; ++i) {
    int px = int(std::floor(x)) & (T - 1), py = int(std::floor(y)) & (T - 1);
    c.Put(px, py, col, a);
    c.Put((px + 1) & (T - 1), (py + 1) & (T - 1), Hex(0xFFFFF0), a * 0.12f);
    dir += r.Range(-0.35f, 0.35f);
    x += std::cos(dir);
    y += std::sin(dir);
    if (r.Unit() < 0.08f) Crack(c, r, x, y, steps / 3, col, a * 0.8f);  // a short branch
  }
}

// Fills `s` on the tile and on its copies one tile to each side, so a shape that crosses an edge comes
// back in on the opposite one.
void FillWrapped(Canvas& c, const Shape& s, Col col) {
  for (int oy = -T; oy <= T; oy += T)
    for (int ox = -T; ox <= T; ox += T) {
      Shape moved = s;
      moved.x0 += ox, moved.x1 += ox, moved.y0 += oy, moved.y1 += oy;
      auto inside = s.inside;
      moved.inside = [inside, ox, oy](float x, float y) { return inside(x - ox, y - oy); };
      c.Fill(moved, col);
    }
}

// Cell pattern over the tile (4 x 4 cells, wrapping): 0 on a cell border, rising towards the cell middle.
float CellEdge(uint32_t seed, float x, float y) {
  const int n = 4;
  const float cell = float(T) / n;
  float d1 = 1e9f, d2 = 1e9f;
  int cx = int(x / cell), cy = int(y / cell);
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      int gx = cx + i, gy = cy + j;
      uint32_t h = Hash(uint32_t((gx + n) % n), uint32_t((gy + n) % n), seed);
      float px = (gx + 0.2f + 0.6f * float(h & 255) / 255.0f) * cell;
      float py = (gy + 0.2f + 0.6f * float((h >> 8) & 255) / 255.0f) * cell;
      float d = std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
      if (d < d1) {
        d2 = d1;
        d1 = d;
      } else if (d < d2) {
        d2 = d;
      }
    }
  return d2 - d1;
}

// Three floors per look. Maps fill whole areas with any of them, so each is an even surface that joins
// itself without a seam and shows no single object that would repeat tile after tile.
Canvas Floor(Look l, int variant) {
  Palette p = PaletteOf(l);
  if (variant == 0) return FloorBase(l, Seed(l, 1));
  Canvas c(T, T);
  uint32_t seed = Seed(l, 1 + variant);
  if (l == CITY && variant == 1) {  // asphalt with fine grit
    c.FillAll([&](int x, int y) {
      float n = TileNoise(seed, float(x), float(y), 4, 2), g = TileNoise(seed + 3, float(x), float(y), 32, 1);
      Col col = Add(Hex(0x404246), (n - 0.5f) * 10);
      if (g > 0.78f) col = Add(col, 14);
      if (g < 0.18f) col = Scale(col, 0.8f);
      return col;
    });
  } else if (l == CITY) {  // large cast slabs, lighter, with a joint at the tile edge
    c.FillAll([&](int x, int y) {
      float n = TileNoise(seed, float(x), float(y), 4, 3), g = TileNoise(seed + 3, float(x), float(y), 16, 1);
      Col col = Add(Mix(Hex(0x4E5054), Hex(0x606266), n), (g - 0.5f) * 8);
      if (x == 0 || y == 0) col = Scale(col, 0.7f);
      if (x == 1 || y == 1) col = Add(col, 5);
      return col;
    });
  } else if (l == HARBOUR && variant == 1) {  // the quay concrete, stained with rust and oil
    c = FloorBase(l, Seed(l, 1));
    for (int y = 0; y < T; ++y)
      for (int x = 0; x < T; ++x) {
        float rust = TileNoise(seed, float(x), float(y), 2, 3),
              oil = TileNoise(seed + 5, float(x), float(y), 4, 2);
        if (rust > 0.58f) c.Put(x, y, Hex(0x6A3E1E), std::min(0.3f, (rust - 0.58f) * 2));
        if (oil > 0.66f) c.Put(x, y, Hex(0x181A1C), std::min(0.25f, (oil - 0.66f) * 2));
      }
  } else if (l == HARBOUR) {  // steel deck plate with raised diamonds
    c.FillAll([&](int x, int y) {
      float n = TileNoise(seed, float(x), float(y), 2, 2);
      Col col = Add(Mix(Hex(0x3C4246), Hex(0x4C5256), n), 0);
      int u = (x + (y / 8) % 2 * 4) % 8, v = y % 8;
      if ((u == 2 && v == 2) || (u == 3 && v == 3)) col = Add(col, 22);
      if ((u == 3 && v == 2) || (u == 4 && v == 3)) col = Scale(col, 0.7f);
      if (x == 0 || y == 0) col = Scale(col, 0.75f);
      return col;
    });
    Stain(c, seed + 9, Hex(0x5A3A22), 1.5f);
  } else if (l == DESERT && variant == 1) {  // gravel: small stones scattered evenly
    c = FloorBase(l, Seed(l, 1));
    Rng r(seed);
    for (int i = 0; i < 26; ++i) {
      float x = r.Range(0, T), y = r.Range(0, T), s = r.Range(0.7f, 1.5f);
      FillWrapped(c, Circle(x + 0.7f, y + 0.7f, s), Scale(p.floorB, 0.55f));
      FillWrapped(c, Circle(x, y, s), Mix(p.floorA, Hex(0xB0A080), r.Range(0.2f, 0.7f)));
    }
  } else {  // dry clay, cracked into cells
    c.FillAll([&](int x, int y) {
      float e = CellEdge(seed, x + 0.5f, y + 0.5f);
      float n = TileNoise(seed + 1, float(x), float(y), 4, 2);
      Col col = Mix(Hex(0x5C4A34), Hex(0x6C5840), n);
      if (e < 0.9f)
        col = Scale(col, 0.62f);
      else if (e < 1.8f)
        col = Add(col, 8);
      return col;
    });
  }
  return c;
}

// A raised block: textured top, light top/left edge, dark bottom/right edge.
Canvas Block(Col top, Col edge, uint32_t seed, int style) {
  Canvas c(T, T);
  c.FillAll([&](int x, int y) {
    float n = TileNoise(seed, float(x), float(y), 8, 2);
    Col col = Add(top, (n - 0.5f) * 18);
    if (style == 1) {  // bricks seen from above: courses of 8 px
      int row = y / 8, off = (row % 2) * 8;
      if (y % 8 == 7 || (x + off) % 16 == 15) col = Mix(col, edge, 0.55f);
    } else if (style == 2) {  // corrugated roof, ribs every 4 px
      float rib = std::sin(x * 6.2832f / 4.0f);
      col = Add(col, rib * 12);
    } else if (style == 3) {  // sandbags: rounded bags in courses
      int row = y / 8, off = (row % 2) * 6;
      float bx = float((x + off) % 12) - 5.5f, by = float(y % 8) - 3.5f;
      float d = (bx * bx) / 36.0f + (by * by) / 16.0f;
      col = d > 1 ? Mix(col, edge, 0.6f) : Add(col, (1 - d) * 14 - 4);
    } else if (style == 4) {  // adobe: smooth plaster with a parapet line
      if (x == 4 || y == 4 || x == 27 || y == 27) col = Scale(col, 0.8f);
    }
    return col;
  });
  for (int i = 0; i < 3; ++i) {
    float k = 0.35f - i * 0.1f;
    c.HLine(i, T - 1 - i, i, Mix(top, Hex(0xFFFFF0), k));
    c.VLine(i, i, T - 1 - i, Mix(top, Hex(0xFFFFF0), k * 0.85f));
    c.HLine(i, T - 1 - i, T - 1 - i, Mix(top, edge, 0.8f - i * 0.2f));
    c.VLine(T - 1 - i, i + 1, T - 1 - i, Mix(top, edge, 0.7f - i * 0.2f));
  }
  return c;
}

Canvas Wall(Look l, int which) {
  Palette p = PaletteOf(l);
  if (which == 0) return Block(p.wallTop, p.wallEdge, Seed(l, 4), l == HARBOUR ? 2 : (l == DESERT ? 4 : 0));
  if (l == CITY) return Block(p.wall2Top, Hex(0x2C1810), Seed(l, 5), 1);
  if (l == HARBOUR) return Block(p.wall2Top, Hex(0x3C1C0C), Seed(l, 5), 2);
  return Block(p.wall2Top, Hex(0x3A3420), Seed(l, 5), 3);
}

Canvas Window(Look l) {
  Palette p = PaletteOf(l);
  Canvas c = Block(p.wallTop, p.wallEdge, Seed(l, 6), 0);
  // glass pane inside a 4 px frame, with a mullion; night glass with a diagonal sheen, dithered
  c.FillFn(Rect(5, 5, 22, 22), [&](float x, float y) {
    float t = (x + y) / 64.0f;
    return Mix(Hex(0x284C6C), Hex(0x10202E), t);
  });
  c.Fill(Rect(15, 5, 2, 22), Scale(p.wallTop, 0.8f));
  c.Fill(Rect(5, 15, 22, 2), Scale(p.wallTop, 0.8f));
  for (int y = 5; y < 27; ++y)
    for (int x = 5; x < 27; ++x) {
      float d = std::fabs(float(x - y) + 6);
      if (d < 3 && ((x + y) & 1)) c.Put(x, y, Hex(0xA8D0F0), 0.7f);
    }
  c.HLine(5, 26, 5, Hex(0x081018));
  c.VLine(5, 5, 26, Hex(0x081018));
  return c;
}

Canvas Water(Look l) {
  Canvas c(T, T);
  Col deep = l == DESERT ? Hex(0x1C4450) : (l == HARBOUR ? Hex(0x102830) : Hex(0x14283C));
  c.FillAll([&](int x, int y) {
    float n = TileNoise(Seed(l, 7), float(x), float(y), 4, 2);
    float w = std::sin((x * 0.5f + y) * 6.2832f / 16.0f + n * 5.0f);
    Col col = Mix(deep, Scale(deep, 0.6f), n);
    if (w > 0.85f) col = Mix(col, Hex(0x5C8CA8), (w - 0.85f) * 4.0f);
    return col;
  });
  return c;
}

Canvas Crate(Look l) {
  Canvas c = Floor(l, 0);
  Col wood = l == DESERT ? Hex(0x5C6034) : Hex(0x8C6434);  // ammunition green in the desert
  // shadow, body, planks, frame
  c.Fill(Rect(5, 5, 26, 26), Hex(0x000000), 0.45f);
  c.Fill(Rect(2, 2, 27, 27), Scale(wood, 0.4f));
  c.FillFn(Rect(3, 3, 25, 25), [&](float x, float y) {
    float grain = TileNoise(Seed(l, 8), x * 0.3f, y * 3, 8, 2);
    Col col = Add(wood, (grain - 0.5f) * 20);
    if (int(y - 3) % 6 == 5) col = Scale(col, 0.6f);
    return col;
  });
  Col frame = Scale(wood, 1.2f);
  c.Fill(Rect(3, 3, 25, 3), frame);
  c.Fill(Rect(3, 25, 25, 3), Scale(wood, 0.75f));
  c.Fill(Rect(3, 3, 3, 25), frame);
  c.Fill(Rect(25, 3, 3, 25), Scale(wood, 0.75f));
  c.Fill(Capsule(5, 5, 26, 26, 1.4f), Scale(wood, 1.1f));  // diagonal brace
  c.Fill(Capsule(6, 7, 26, 27, 0.7f), Scale(wood, 0.6f));
  c.HLine(3, 27, 3, Mix(frame, Hex(0xFFFFE0), 0.35f));
  c.VLine(3, 3, 27, Mix(frame, Hex(0xFFFFE0), 0.3f));
  if (l == DESERT) c.Fill(Rect(11, 12, 10, 3), Hex(0xE0D8A0));  // stencil bar
  return c;
}

Canvas Door(Look l) {
  Palette p = PaletteOf(l);
  Canvas c = Floor(l, 0);
  // an open doorway: jambs of the wall at the four corners and a threshold plate across the middle
  for (int cx = 0; cx < 2; ++cx)
    for (int cy = 0; cy < 2; ++cy) {
      float x = cx ? 26.0f : 0.0f, y = cy ? 26.0f : 0.0f;
      c.Fill(Rect(x, y, 6, 6), p.wallTop);
      c.HLine(int(x), int(x) + 5, int(y), Mix(p.wallTop, Hex(0xFFFFF0), 0.3f));
      c.HLine(int(x), int(x) + 5, int(y) + 5, p.wallEdge);
      c.VLine(int(x) + 5, int(y), int(y) + 5, p.wallEdge);
    }
  c.Fill(Rect(6, 12, 20, 8), Hex(0x202224));
  c.Fill(Rect(6, 13, 20, 6), l == DESERT ? Hex(0x6C5838) : Hex(0x6C7074));
  for (int x = 7; x < 26; x += 3)
    c.VLine(x, 14, 17, Scale(l == DESERT ? Hex(0x6C5838) : Hex(0x6C7074), 0.7f));
  return c;
}

// What a bomb leaves of the floor: burnt black towards the blast, cracked, strewn with broken slabs of
// the floor and chunks of wall, grit everywhere. rubble2 is the heavier one with a shallow crater.
Canvas Rubble(Look l, int variant) {
  Palette p = PaletteOf(l);
  Canvas c = Floor(l, 0);
  Rng r(Seed(l, 10 + variant));
  float sx = variant ? 17.0f : 14.0f, sy = variant ? 15.0f : 18.0f;
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      // distance on the torus, so the scorch joins the neighbouring rubble tile
      float dx = std::fabs(x - sx), dy = std::fabs(y - sy);
      dx = std::min(dx, T - dx);
      dy = std::min(dy, T - dy);
      float d = std::sqrt(dx * dx + dy * dy);
      float n = TileNoise(Seed(l, 42 + variant), float(x), float(y), 4, 3);
      float k = std::clamp(0.95f - d / 14.0f + (n - 0.5f) * 0.8f, 0.08f, 0.8f);
      c.Put(x, y, Hex(0x100E0C), k);
    }
  if (variant) {  // crater
    c.Fill(Ellipse(sx, sy, 8, 7), Hex(0x080706), 0.9f, 2);
    c.Fill(Ellipse(sx + 1.5f, sy + 1.5f, 5, 4.5f), Hex(0x1C1814), 1, 2);
  }
  for (int i = 0; i < 6; ++i) Crack(c, r, sx, sy, 16, Hex(0x060504), 0.9f);
  // grit
  for (int i = 0; i < 90; ++i) {
    int x = r.Int(0, T - 1), y = r.Int(0, T - 1);
    c.Put(x, y, r.Unit() < 0.5f ? Add(p.floorA, 30) : Hex(0x0A0908), 0.8f);
  }
  // broken slabs and chunks, each lit from the top left with a shadow to the lower right
  int chunks = variant ? 14 : 10;
  for (int i = 0; i < chunks; ++i) {
    float x = r.Range(3, 29), y = r.Range(3, 29);
    bool slab = r.Unit() < 0.5f;
    float s = slab ? r.Range(2.5f, 4.5f) : r.Range(1.4f, variant ? 3.2f : 2.6f);
    Col col = slab ? Scale(p.floorA, r.Range(0.75f, 1.05f)) : Add(p.wallTop, r.Range(-14, 10));
    std::vector<std::pair<float, float>> pts;
    int n = slab ? 4 : 5;
    float rot = r.Range(0, 6.2832f);
    for (int k = 0; k < n; ++k) {
      float a = rot + k * 6.2832f / n + r.Range(-0.35f, 0.35f), rr = s * r.Range(0.7f, 1.15f);
      pts.push_back({x + rr * std::cos(a), y + rr * std::sin(a)});
    }
    Canvas chunk(T, T);
    chunk.Fill(Polygon(pts), col);
    chunk.EdgeLight(0.3f, 0.45f);
    Canvas shadow = chunk.Shifted(1, 1);
    shadow.Tint(0);
    c.Blit(shadow, 0, 0, 0.7f);
    c.Blit(chunk, 0, 0);
  }
  return c;
}

Canvas Path(Look l) {
  Palette p = PaletteOf(l);
  Canvas c(T, T);
  if (l == CITY) {  // road asphalt with a dashed centre line running up the screen
    c.FillAll([&](int x, int y) {
      float n = TileNoise(Seed(l, 12), float(x), float(y), 16, 1);
      return Add(Hex(0x3C3E42), (n - 0.5f) * 14);
    });
    c.Fill(Rect(15, 4, 2, 14), Hex(0xC8C4B0));
  } else if (l == HARBOUR) {  // boardwalk of planks, across the screen
    c.FillAll([&](int x, int y) {
      float grain = TileNoise(Seed(l, 12), x * 0.25f, float(y), 8, 2);
      Col col = Add(Hex(0x6A4C30), (grain - 0.5f) * 22);
      if (y % 8 == 7) col = Hex(0x1C140C);
      if (y % 8 == 0) col = Add(col, 10);
      return col;
    });
    for (int y = 3; y < T; y += 8) {
      c.Set(4, y, Hex(0x9C9C98));
      c.Set(27, y, Hex(0x9C9C98));
    }
  } else {
    // The caravan track: sand trodden firm, darker and smoother than the loose sand round it, an even
    // surface without ruts or ripples. Nothing on it runs one way, so a track laid across the screen does
    // not turn into rails and sleepers.
    c.FillAll([&](int x, int y) {
      float n = TileNoise(Seed(l, 12), float(x), float(y), 4, 3);
      float g = TileNoise(Seed(l, 12) + 3, float(x), float(y), 16, 1);
      return Add(Mix(p.floorB, p.floorA, 0.2f + 0.35f * n), (g - 0.5f) * 10);
    });
  }
  return c;
}

// Barbed wire strung crosswise between wooden posts, seen from above: a loose diamond lattice of rusty wire
// with barbs on it, sand showing through, and a post in the middle of every tile, so a row of fence tiles
// shows a post every 32 px whichever way it runs. Wires 16 px apart wrap at the tile edge.
Canvas DesertFence() {
  Canvas c = Floor(DESERT, 0);
  const Col wire = Hex(0x2C2218), shine = Hex(0xB0A080), wood = Hex(0x6E4C2C);
  auto onWire = [](int x, int y) { return ((x + y) & 15) == 0 || ((x - y) & 15) == 0; };
  // the wire's shadow on the sand, the wire, and a glint on its upper side
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x)
      if (onWire((x - 2) & (T - 1), (y - 2) & (T - 1))) c.Put(x, y, Hex(0x000000), 0.3f);
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      if (onWire(x, y))
        c.Put(x, y, wire);
      else if (onWire(x, (y + 1) & (T - 1)))
        c.Put(x, y, shine, 0.45f);
    }
  // barbs: a small cross on each wire halfway between two crossings
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      bool barb =
          (((x + y) & 15) == 0 && ((x - y) & 15) == 8) || (((x - y) & 15) == 0 && ((x + y) & 15) == 8);
      if (!barb) continue;
      for (int d : {-1, 1}) {
        c.Put((x + d) & (T - 1), y, wire);
        c.Put(x, (y + d) & (T - 1), wire);
      }
    }
  // the post: a long shadow to the lower right (it stands tall), a dark rim, a round top lit from the top
  // left with the rings of the sawn wood
  c.Fill(Capsule(17, 17, 22, 22, 3.5f), Hex(0x000000), 0.4f, 2);
  c.Fill(Circle(16, 16, 4.5f), Scale(wood, 0.4f), 1, 2);
  c.FillFn(
      Circle(16, 16, 3.5f),
      [&](float x, float y) {
        float lit = ((16 - x) + (16 - y)) / 7.0f;
        return lit > 0 ? Mix(wood, Hex(0xFFE8C0), std::min(lit, 1.0f) * 0.4f) : Scale(wood, 1 + lit * 0.3f);
      },
      1, 2);
  c.Fill(Ring(16, 16, 1.2f, 2.0f), Scale(wood, 0.7f), 1, 2);
  return c;
}

Canvas Fence(Look l) {
  if (l == DESERT) return DesertFence();
  Canvas c = Floor(l, 0);
  const Col wire = Hex(0x9CA0A4);
  // posts at the left and right edges, chain-link between them, a shadow cast to the lower right
  for (int pass = 0; pass < 2; ++pass) {
    Col col = pass == 0 ? Hex(0x000000) : wire;
    float a = pass == 0 ? 0.4f : 1.0f;
    int o = pass == 0 ? 2 : 0;
    for (int y = 0; y < T; ++y)
      for (int x = 0; x < T; ++x) {
        bool mesh = ((x + y) % 6 == 0) || ((x - y + 60) % 6 == 0);
        if (mesh) c.Put(x + o, y + o, col, a * (pass ? 0.85f : 1));
      }
    c.Fill(Rect(1.0f + o, 0, 3, 32), col, a);
    c.Fill(Rect(28.0f + o, 0, 3, 32), col, a);
  }
  c.VLine(1, 0, 31, Mix(wire, Hex(0xFFFFFF), 0.4f));
  c.VLine(28, 0, 31, Mix(wire, Hex(0xFFFFFF), 0.4f));
  return c;
}

Canvas Marking(Look l) {
  Palette p = PaletteOf(l);
  Canvas c = Floor(l, 0);
  if (l == DESERT) {
    // white paint over the whole tile (landing pads, letters), worn through by blown sand
    for (int y = 0; y < T; ++y)
      for (int x = 0; x < T; ++x) {
        float wear = TileNoise(Seed(l, 14), float(x), float(y), 8, 2);
        c.Put(x, y, p.accent, wear > 0.28f ? 0.8f : 0.25f);
      }
  } else {
    // diagonal hazard stripes, period 16 so they run on across tiles
    Col stripe2 = l == HARBOUR ? Hex(0x181818) : Scale(p.floorB, 0.9f);
    for (int y = 0; y < T; ++y)
      for (int x = 0; x < T; ++x) {
        bool a = ((x + y) % 16) < 8;
        float wear = TileNoise(Seed(l, 14), float(x), float(y), 8, 2);
        c.Put(x, y, a ? p.accent : stripe2, wear > 0.32f ? 0.85f : 0.3f);
      }
  }
  return c;
}

Canvas Pillar(Look l) {
  Canvas c = Floor(l, 0);
  c.Fill(Circle(18.5f, 18.5f, 12), Hex(0x000000), 0.45f, 2);  // shadow to the lower right
  Col col = l == HARBOUR ? Hex(0x30343A) : (l == DESERT ? Hex(0xB09870) : Hex(0x8A8884));
  if (l == HARBOUR) {  // mooring bollard: a cast-iron post with a cap
    c.Fill(Circle(16, 16, 11), Scale(col, 0.5f), 1, 2);
    c.FillFn(
        Circle(16, 16, 10),
        [&](float x, float y) {
          float lit = ((16 - x) + (16 - y)) / 20.0f;
          return Mix(col, Hex(0x8890A0), std::clamp(lit, 0.0f, 0.7f));
        },
        1, 2);
    c.Fill(Circle(16, 16, 6), Scale(col, 0.7f), 1, 2);
    c.Fill(Circle(14.5f, 14.5f, 3), Hex(0x7C8490), 1, 2);
  } else {  // a round column lit from the top left
    c.Fill(Circle(16, 16, 12), Scale(col, 0.45f), 1, 2);
    c.FillFn(
        Circle(16, 16, 11),
        [&](float x, float y) {
          float dx = x - 16, dy = y - 16;
          float lit = -(dx + dy) / 15.0f;
          Col base = Add(col, (TileNoise(Seed(l, 15), x, y, 8, 2) - 0.5f) * 14);
          return lit > 0 ? Mix(base, Hex(0xFFFFF0), lit * 0.45f) : Scale(base, 1 + lit * 0.45f);
        },
        1, 2);
    c.Fill(Ring(16, 16, 7, 8), Scale(col, 0.8f), 1, 2);
  }
  return c;
}

Canvas Void(Look l) {
  Canvas c(T, T);
  c.FillAll([&](int x, int y) {
    float n = TileNoise(Seed(l, 0), float(x), float(y), 4, 2);
    return Add(Hex(0x06080C), n * 6);
  });
  return c;
}

}  // namespace

const TileKind kTileKinds[kTileTypeCount] = {{"void", 4},  {"floor", 3}, {"floor2", 3},  {"floor3", 3},
                                             {"wall", 4},  {"wall2", 4}, {"window", 6},  {"water", 2},
                                             {"crate", 4}, {"door", 3},  {"rubble", 11}, {"rubble2", 11},
                                             {"path", 3},  {"fence", 2}, {"marking", 3}, {"pillar", 4}};

SprImage MakeTileSprite(int look) {
  Look l = Look(look);
  std::vector<Canvas> frames = {Void(l),   Floor(l, 0), Floor(l, 1), Floor(l, 2), Wall(l, 0),   Wall(l, 1),
                                Window(l), Water(l),    Crate(l),    Door(l),     Rubble(l, 0), Rubble(l, 1),
                                Path(l),   Fence(l),    Marking(l),  Pillar(l)};
  Quant q;
  q.opaque = true;
  q.ditherColour = true;
  return ToSpr(frames, q);
}

std::vector<uint8_t> MakeTileSetFile(const std::string& spriteName) {
  TileSetFile set;
  for (int i = 0; i < kTileTypeCount; ++i) {
    TileTypeRecord& t = set.types.emplace_back();
    SetText(t.sprite, spriteName);
    t.frame = i;
    t.flags = kTileKinds[i].flags;
  }
  return TileSetFileBytes(set);
}

bool WriteTiles(Pack& pack) {
  const char* names[] = {"city", "harbour", "desert"};
  bool ok = true;
  for (int l = 0; l < 3; ++l) {
    std::string spr = std::string("gfx\\tiles\\") + names[l] + ".spr";
    ok = pack.WriteSpr(spr, MakeTileSprite(l)) && ok;
    ok = pack.Write(std::string("gfx\\tiles\\") + names[l] + ".til", MakeTileSetFile(spr)) && ok;
  }
  return ok;
}

}  // namespace content::art
