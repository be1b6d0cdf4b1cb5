// In-game effects and markers: the ammunition digits and the silencer's mark, the crosshairs, bullet
// splashes, smoke puffs, the rocket and the grenade, the jet of the air strike, the explosions, the tear-gas
// cloud and the enemies' notice marks. Translucency (smoke, gas, fading fire) is an ordered dither pattern:
// the game only has a colour key.
#include <cmath>

#include "content/art/parts.h"

namespace content::art {

namespace {

Quant Dithered() {
  Quant q;
  q.ditherAlpha = true;
  return q;
}

// Seven-segment digits like a green LCD: lit segments bright, unlit ones faintly there, on a dark glass.
std::vector<Canvas> Digits() {
  const int W = 14, H = 22;
  // segments a b c d e f g as masks over the digits 0..9
  const int seg[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  auto segment = [](int s) -> Shape {
    const float x0 = 3, x1 = 10, y0 = 2, y1 = 10, y2 = 18, t = 1.1f;
    switch (s) {
      case 0:
        return Capsule(x0 + 1.5f, y0, x1 - 1.5f, y0, t);
      case 1:
        return Capsule(x1, y0 + 1.5f, x1, y1 - 1.5f, t);
      case 2:
        return Capsule(x1, y1 + 1.5f, x1, y2 - 1.5f, t);
      case 3:
        return Capsule(x0 + 1.5f, y2, x1 - 1.5f, y2, t);
      case 4:
        return Capsule(x0, y1 + 1.5f, x0, y2 - 1.5f, t);
      case 5:
        return Capsule(x0, y0 + 1.5f, x0, y1 - 1.5f, t);
      default:
        return Capsule(x0 + 1.5f, y1, x1 - 1.5f, y1, t);
    }
  };
  return Frames(11, W, H, [&](Canvas& c, int f) {
    c.Fill(Rect(0, 0, W, H), Hex(0x041008), 1);
    c.Frame(0, 0, W, H, Hex(0x0C2414));
    if (f < 10) {
      for (int s = 0; s < 7; ++s) {
        bool on = (seg[f] >> s) & 1;
        c.FillFn(
            segment(s),
            [&](float, float y) { return on ? Mix(Hex(0xA0FFA0), Hex(0x30E050), y / H) : Hex(0x0C2C14); }, 1,
            2);
      }
    } else {  // the separator between magazine rounds and spare magazines: a slash
      c.Fill(Capsule(9.5f, 4, 4.5f, 18, 1.1f), Hex(0x60F070), 1, 2);
    }
  });
}

// The silencer's mark beside the pistol's counter, on the digits' glass: a pistol seen from the side
// with the silencer's tube on its muzzle. Frame 0 the tube unlit (bought, but off), frame 1 lit (on).
std::vector<Canvas> SilencerMark() {
  const int W = 30, H = 22;
  const Col unlit = Hex(0x0C2C14);
  auto lit = [&](float, float y) { return Mix(Hex(0xA0FFA0), Hex(0x30E050), y / H); };
  return Frames(2, W, H, [&](Canvas& c, int f) {
    c.Fill(Rect(0, 0, W, H), Hex(0x041008), 1);
    c.Frame(0, 0, W, H, Hex(0x0C2414));
    const Shape slide = Rect(3, 6, 11, 4);
    const Shape grip = Polygon({{4, 10}, {9, 10}, {8, 17}, {3, 17}});
    const Shape guard = Capsule(9, 12, 11, 12, 0.8f);
    const Shape tube = Capsule(16, 8, 26, 8, 2.4f);
    for (const Shape& part : {slide, grip, guard}) c.FillFn(part, lit, 1, 2);
    if (f == 1)
      c.FillFn(tube, lit, 1, 2);
    else
      c.Fill(tube, unlit, 1, 2);
  });
}

Canvas Crosshair(int size, bool ring) {
  Canvas c(size, size);
  float m = (size - 1) / 2.0f + 0.5f;
  Col green = Hex(0x40F040);
  if (ring) c.Fill(Ring(m, m, size / 2.0f - 2.2f, size / 2.0f - 1.0f), green, 1, 3);
  int gap = ring ? 2 : 2, len = size / 2 - 1;
  for (int i = gap; i <= len; ++i) {
    int a = size / 2;
    c.Set(a + i, a, green);
    c.Set(a - i, a, green);
    c.Set(a, a + i, green);
    c.Set(a, a - i, green);
  }
  c.Set(size / 2, size / 2, Hex(0xC0FFC0));
  c.OutlineColour(Hex(0x042004), 1, false);
  return c;
}

std::vector<Canvas> Splat() {
  const int N = 6, S = 16;
  return Frames(N, S, S, [&](Canvas& c, int f) {
    Rng r(900);
    float t = f / float(N - 1);
    // dust puff, growing and thinning
    c.Fill(Circle(8, 8, 2.0f + 5 * t), Mix(Hex(0xA09888), Hex(0x605850), t), 0.85f * (1 - t * 0.85f), 2);
    // sparks flying out and dimming
    for (int i = 0; i < 9; ++i) {
      float a = r.Range(0, 6.2832f), v = r.Range(2.5f, 7.0f);
      float d0 = v * t, d1 = v * t + 1.8f;
      if (f >= 4) continue;
      c.Fill(Capsule(8 + std::cos(a) * d0, 8 + std::sin(a) * d0, 8 + std::cos(a) * d1, 8 + std::sin(a) * d1,
                     0.6f),
             Mix(Hex(0xFFF8C0), Hex(0xF07020), t * 1.3f));
    }
    if (f == 0) {
      c.Fill(Circle(8, 8, 2.6f), Hex(0xFFE080), 1, 2);
      c.Fill(Circle(8, 8, 1.3f), Hex(0xFFFFFF), 1, 2);
    }
  });
}

std::vector<Canvas> Smoke() {
  const int N = 8, S = 16;
  return Frames(N, S, S, [&](Canvas& c, int f) {
    float t = f / float(N - 1);
    float r = 2.5f + 4.8f * t;
    c.FillFn(
        Circle(8, 8, r),
        [&](float x, float y) {
          float n = ValueNoise(33, x / 3 + f, y / 3, 0);
          return Mix(Hex(0xB0B0A8), Hex(0x686868), n * 0.6f + t * 0.4f);
        },
        0.9f * (1 - t) + 0.08f, 2);
  });
}

Canvas Rocket() {
  Canvas c(32, 32);
  // body along the centre line, nose up; fins at the tail; exhaust flame below
  c.Fill(Polygon({{15.5f, 22}, {11.5f, 27}, {11.5f, 29}, {15.5f, 27}}), Hex(0x505848));
  c.Fill(Polygon({{16.5f, 22}, {20.5f, 27}, {20.5f, 29}, {16.5f, 27}}), Hex(0x404838));
  c.FillFn(Rect(14, 9, 4, 18), [](float x, float) { return x < 16 ? Hex(0x8C9480) : Hex(0x5C6450); });
  c.Fill(Polygon({{14, 9}, {16, 4}, {18, 9}}), Hex(0xB03020));
  c.Fill(Rect(14, 13, 4, 1), Hex(0xE0C040));
  c.Fill(Ellipse(16, 29.5f, 1.8f, 2.4f), Hex(0xF89020));
  c.Fill(Ellipse(16, 28.8f, 1.0f, 1.4f), Hex(0xFFF0A0));
  c.Outline(0.35f, false);
  return c;
}

std::vector<Canvas> Grenade() {
  const int N = 8, S = 12;
  return Frames(N, S, S, [&](Canvas& c, int f) {
    c.Fill(Circle(6, 6, 3.4f), Hex(0x5C6C3C), 1, 2);
    c.Fill(Circle(5, 5, 1.5f), Hex(0x8C9C64), 1, 2);
    // the spoon turning round as the grenade tumbles
    float a = f * 6.2832f / N;
    c.Fill(Capsule(6 + std::cos(a) * 2.0f, 6 + std::sin(a) * 2.0f, 6 + std::cos(a) * 4.6f,
                   6 + std::sin(a) * 4.6f, 0.8f),
           Hex(0xB8B8B0));
    c.Outline(0.3f, false);
  });
}

// A swept-wing fighter from above, nose up. Only its silhouette is ever shown, darkened on the ground.
Canvas Jet() {
  const int W = 96, H = 120;
  Canvas c(W, H);
  Col hull = Hex(0x6C747C);
  c.Fill(
      Polygon({{48, 2}, {53, 14}, {55, 40}, {56, 100}, {52, 114}, {44, 114}, {40, 100}, {41, 40}, {43, 14}}),
      hull);
  // main wings swept back
  c.Fill(Polygon({{52, 44}, {92, 82}, {92, 90}, {54, 82}}), hull);
  c.Fill(Polygon({{44, 44}, {4, 82}, {4, 90}, {42, 82}}), hull);
  // tailplanes
  c.Fill(Polygon({{53, 94}, {74, 108}, {74, 114}, {53, 110}}), hull);
  c.Fill(Polygon({{43, 94}, {22, 108}, {22, 114}, {43, 110}}), hull);
  // canopy and intakes for the eye (the game draws the shape only)
  c.Fill(Ellipse(48, 24, 3, 8), Hex(0x304860));
  c.Fill(Rect(38, 40, 3, 14), Hex(0x40464C));
  c.Fill(Rect(55, 40, 3, 14), Hex(0x40464C));
  c.Outline(0.4f, false);
  return c;
}

// Explosion: a white core, an orange fireball that swells, then dark smoke that rolls out and thins.
std::vector<Canvas> Explosion(int size, int frames, uint32_t seed) {
  return Frames(frames, size, size, [&](Canvas& c, int f) {
    float t = f / float(frames - 1);
    float m = size / 2.0f;
    float R = m * (0.35f + 0.6f * std::sqrt(t));
    float fire = Clamp01(1.2f - t * 1.6f);  // how much is still fire
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float dx = x + 0.5f - m, dy = y + 0.5f - m;
        float d = std::sqrt(dx * dx + dy * dy);
        float n = Fbm(seed, x * 6.0f / size + t * 2, y * 6.0f / size - t, 0, 3);
        float rr = d / R + (n - 0.5f) * 0.7f;
        if (rr > 1.0f) continue;
        // smoke colour grows in from the rim as the fire dies
        Col smoke = Mix(Hex(0x3C3834), Hex(0x18161A), n);
        Col flame;
        if (rr < 0.3f * fire)
          flame = Hex(0xFFFFF0);
        else if (rr < 0.55f * fire + 0.1f)
          flame = Hex(0xFFE070);
        else if (rr < 0.8f)
          flame = Hex(0xF88820);
        else
          flame = Hex(0xA03010);
        float smokeK = Clamp01((rr - fire * 0.9f) * 2.5f + (1 - fire) * 1.2f);
        Col col = Mix(flame, smoke, smokeK);
        // a few embers glowing in the smoke while there is still fire
        if (smokeK > 0.5f && fire > 0.05f && fire < 0.7f &&
            (Hash(uint32_t(x), uint32_t(y), seed + f) & 15) == 0)
          col = Hex(0xF07020);
        float alpha = 1.0f;
        if (t > 0.5f) alpha = Clamp01(1.0f - (t - 0.5f) * 2.0f + (0.5f - rr) * 0.6f);
        alpha *= Clamp01((1.0f - rr) * 5.0f);
        c.Set(x, y, col, alpha);
      }
  });
}

// Tear gas: a yellow-green cloud that billows out and thins away.
std::vector<Canvas> Gas() {
  const int S = 96, N = 16;
  return Frames(N, S, S, [&](Canvas& c, int f) {
    float t = f / float(N - 1);
    float R = 14 + 32 * std::sqrt(t);
    float density = t < 0.3f ? 0.85f : 0.85f - (t - 0.3f) * 1.05f;
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        float dx = x + 0.5f - 48, dy = y + 0.5f - 48;
        float d = std::sqrt(dx * dx + dy * dy);
        float n = Fbm(515, x / 14.0f + t * 1.5f, y / 14.0f - t, 0, 3);
        float rr = d / R + (n - 0.5f) * 0.6f;
        if (rr > 1) continue;
        float a = density * Clamp01((1 - rr) * 2.2f) * (0.7f + 0.6f * n);
        c.Set(x, y, Mix(Hex(0xC8E060), Hex(0x88A830), n), Clamp01(a));
      }
  });
}

// The marks an enemy shows over its head when it notices the agent: frame 0 a hot "!" (it has seen the
// agent and will shoot), frame 1 a pale, slimmer "?" (it heard something and goes to look). Both carry a
// dark rim so they read on every ground, the "!" a wide one.
std::vector<Canvas> NoticeMarks() {
  const int W = 14, H = 24;
  return Frames(2, W, H, [&](Canvas& c, int f) {
    if (f == 0) {
      Shape bar = Polygon({{3.8f, 2.5f}, {10.2f, 2.5f}, {8.3f, 15.0f}, {5.7f, 15.0f}});
      auto hot = [](float, float y) { return Mix(Hex(0xFFF47A), Hex(0xFF6A18), Clamp01((y - 2) / 19.0f)); };
      c.FillFn(bar, hot, 1, 3);
      c.FillFn(Circle(7, 19.3f, 2.4f), hot, 1, 3);
      c.Fill(Capsule(5.4f, 4.0f, 6.2f, 11.5f, 0.5f), Hex(0xFFFFE8), 0.9f);  // a glint down the bar
      c.OutlineColour(Hex(0x2A0A00), 2);
    } else {
      auto pale = [](float, float y) { return Mix(Hex(0xF0F6FF), Hex(0x94B2E4), Clamp01((y - 3) / 17.0f)); };
      // the hook: an arc over the top from the left round to the lower right, then down into the stem
      const float cx = 7, cy = 7.6f, r = 3.5f, pen = 1.3f;
      float px = cx + r * std::cos(200 * 3.14159265f / 180), py = cy + r * std::sin(200 * 3.14159265f / 180);
      for (int a = 215; a <= 405; a += 15) {
        float x = cx + r * std::cos(a * 3.14159265f / 180), y = cy + r * std::sin(a * 3.14159265f / 180);
        c.FillFn(Capsule(px, py, x, y, pen), pale, 1, 3);
        px = x;
        py = y;
      }
      c.FillFn(Capsule(px, py, 7, 12.6f, pen), pale, 1, 3);
      c.FillFn(Capsule(7, 12.6f, 7, 14.6f, pen), pale, 1, 3);
      c.FillFn(Circle(7, 18.8f, 1.8f), pale, 1, 3);
      c.OutlineColour(Hex(0x0C1830), 1);
    }
  });
}

}  // namespace

bool WriteEffects(Pack& pack) {
  bool ok = pack.WriteSpr("gfx\\digits.spr", ToSpr(Digits()));
  ok = pack.WriteSpr("gfx\\silencer.spr", ToSpr(SilencerMark())) && ok;
  ok = pack.WriteSpr("gfx\\haircross.spr", ToSpr(Crosshair(15, false))) && ok;
  ok = pack.WriteSpr("gfx\\haircross2.spr", ToSpr(Crosshair(13, true))) && ok;
  ok = pack.WriteSpr("gfx\\splat.spr", ToSpr(Splat(), Dithered())) && ok;
  ok = pack.WriteSpr("gfx\\smoke1.spr", ToSpr(Smoke(), Dithered())) && ok;
  ok = pack.WriteSpr("gfx\\rocket.spr", ToSpr(Rocket())) && ok;
  ok = pack.WriteSpr("gfx\\grenade2.spr", ToSpr(Grenade())) && ok;
  ok = pack.WriteSpr("gfx\\jet2.spr", ToSpr(Jet())) && ok;
  ok = pack.WriteSpr("gfx\\anim\\exp4.spr", ToSpr(Explosion(64, 14, 61), Dithered())) && ok;
  ok = pack.WriteSpr("gfx\\anim\\largeexp.spr", ToSpr(Explosion(112, 16, 62), Dithered())) && ok;
  ok = pack.WriteSpr("gfx\\anim\\gas.spr", ToSpr(Gas(), Dithered())) && ok;
  ok = pack.WriteSpr("gfx\\notice.spr", ToSpr(NoticeMarks())) && ok;
  return ok;
}

}  // namespace content::art
