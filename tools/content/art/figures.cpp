// Figures seen from above. The game turns them with nearest-neighbour rotation about the frame centre, so
// every part is at least 2 px thick and everything stays within 15 px of the centre (corners are lost
// when a frame turns). Light falls from the top left; each part is shaded on its own and the whole
// figure gets a 1 px rim in a dark tone of its own colours.
#include "content/art/figures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/parts.h"

namespace content::art {

namespace {

struct Look {
  Col jacket, vest, head, headRim, skin, trousers;
  bool vestOn = false;
  bool scarf = false;  // red scarf round the neck, its end over the left shoulder
  bool balaclava = false;
  float scale = 1.0f;
};

Look LookOf(Figure f) {
  Look l;
  l.skin = Hex(0xC89870);
  switch (f) {
    case Figure::PLAYER:
      l.jacket = Hex(0x2C323A);
      l.vest = Hex(0x7088A4);
      l.vestOn = true;
      l.head = Hex(0x282E36);
      l.headRim = Hex(0x5C6C7C);
      l.trousers = Hex(0x1C1E22);
      l.skin = Hex(0x3A3E44);  // gloves
      break;
    case Figure::TERRORIST1:
      l.jacket = Hex(0x5C6234);
      l.head = Hex(0x22241A);
      l.headRim = Hex(0x3A3C2C);
      l.balaclava = true;
      l.trousers = Hex(0x3C4024);
      break;
    case Figure::TERRORIST2:
      l.jacket = Hex(0xA48C62);
      l.head = Hex(0xB02C24);
      l.headRim = Hex(0xD85C48);
      l.scarf = true;
      l.trousers = Hex(0x7C6848);
      break;
    case Figure::BOSS:
      l.jacket = Hex(0xE0E0D8);
      l.vest = Hex(0x303038);  // dark shirt and tie showing at the collar
      l.head = Hex(0x2C2018);
      l.headRim = Hex(0x4C3828);
      l.trousers = Hex(0xD0D0C8);
      l.scale = 1.16f;
      break;
    case Figure::HOSTAGE:
      l.jacket = Hex(0xA8C4DC);
      l.head = Hex(0x6C4828);
      l.headRim = Hex(0x8C6438);
      l.trousers = Hex(0x4C5468);
      break;
  }
  return l;
}

// Drawing in figure space: a centre near the shoulders, scaled for the larger boss.
struct Pen {
  Canvas& c;
  Pen(Canvas& canvas, float scale) : c(canvas), s(scale) {}
  Pen(const Pen& o, Canvas& canvas) : c(canvas), s(o.s), ox(o.ox), oy(o.oy), dy(o.dy) {}
  float s;
  float ox = 16, oy = 17;
  float dy = 0;  // recoil: weapon and arms pulled back this far
  float X(float x) const { return ox + (x - ox) * s; }
  float Y(float y) const { return oy + (y + dy - oy) * s; }

  // filled ellipse with a highlight toward the top left
  void Ball(float cx, float cy, float rx, float ry, Col col, float light = 0.35f) {
    float X0 = X(cx), Y0 = Y(cy), RX = rx * s, RY = ry * s;
    c.FillFn(Ellipse(X0, Y0, RX, RY), [=](float x, float y) {
      float u = (x - X0) / RX, v = (y - Y0) / RY;
      float k = -(u + v) * 0.5f;
      return k > 0 ? Mix(col, Hex(0xFFFFFF), k * light) : Scale(col, 1 + k * light * 1.2f);
    });
  }
  void Stick(float x0, float y0, float x1, float y1, float r, Col col) {
    c.Fill(Capsule(X(x0), Y(y0), X(x1), Y(y1), r * s), col);
    // lit along the upper-left side
    float nx = -(y1 - y0), ny = x1 - x0, len = std::sqrt(nx * nx + ny * ny);
    if (len <= 0) return;
    nx /= len;
    ny /= len;
    if (nx + ny > 0) nx = -nx, ny = -ny;
    c.Fill(Capsule(X(x0 + nx * r * 0.5f), Y(y0 + ny * r * 0.5f), X(x1 + nx * r * 0.5f), Y(y1 + ny * r * 0.5f),
                   r * 0.35f * s),
           Mix(col, Hex(0xFFFFFF), 0.18f));
  }
  void Box(float x, float y, float w, float h, Col col) {
    c.Fill(Rect(X(x), Y(y), w * s, h * s), col);
    c.Fill(Rect(X(x), Y(y), w * s, std::max(1.0f, h * s * 0.3f)), Mix(col, Hex(0xFFFFFF), 0.2f));
  }
};

void MuzzleFlash(Pen& p, float x, float y, int size) {
  if (size <= 0) return;
  float r = size == 2 ? 2.8f : 1.9f;
  Canvas& c = p.c;
  float X = p.X(x), Y = p.Y(y);
  c.Fill(Polygon({{X, Y - r * 1.5f},
                  {X + r * 0.55f, Y - r * 0.4f},
                  {X + r * 1.4f, Y},
                  {X + r * 0.5f, Y + r * 0.5f},
                  {X, Y + r * 0.6f},
                  {X - r * 0.5f, Y + r * 0.5f},
                  {X - r * 1.4f, Y},
                  {X - r * 0.55f, Y - r * 0.4f}}),
         Hex(0xF89820));
  c.Fill(Ellipse(X, Y - r * 0.3f, r * 0.7f, r * 1.0f), Hex(0xFFE060));
  c.Fill(Ellipse(X, Y - r * 0.2f, std::max(1.0f, r * 0.35f), std::max(1.0f, r * 0.55f)), Hex(0xFFFFF0));
}

// The body without arms: legs hidden under the torso when standing; shoulders, back, head.
void Torso(Pen& p, const Look& l) {
  if (l.vestOn) {
    // the player: black sleeves at the shoulder ends, the blue-grey vest across the back with straps
    p.Ball(16, 18.4f, 9.8f, 5.0f, l.jacket, 0.4f);
    p.Ball(16, 18.6f, 8.0f, 4.6f, l.vest, 0.45f);
    p.c.Fill(Rect(p.X(10.5f), p.Y(15.0f), 1.2f, 7.5f), Scale(l.vest, 0.55f));
    p.c.Fill(Rect(p.X(20.3f), p.Y(15.0f), 1.2f, 7.5f), Scale(l.vest, 0.55f));
    p.c.Fill(Rect(p.X(13.0f), p.Y(20.8f), 6, 1.2f), Scale(l.vest, 0.7f));
  } else {
    p.Ball(16, 18.4f, 9.6f, 5.0f, l.jacket, 0.4f);
  }
  if (l.scale > 1.0f) {  // the boss: collar, tie and a gold watch
    p.c.Fill(Ellipse(p.X(16), p.Y(15.2f), 3.6f * p.s, 1.6f * p.s), l.vest);
  }
  if (l.scarf) {
    p.c.Fill(Ellipse(p.X(16), p.Y(16), 5.2f * p.s, 2.6f * p.s), l.head);
    p.Stick(13, 17, 10.5f, 21.5f, 1.4f, Scale(l.head, 0.85f));  // the end over the left shoulder
  }
}

void Head(Pen& p, const Look& l) {
  p.Ball(16, 15.4f, 3.7f, 3.8f, l.head, 0.55f);
  if (l.balaclava) {  // eye slit seen over the brow, a lighter knit ridge
    p.c.Fill(Rect(p.X(13.5f), p.Y(12.2f), 5 * p.s, 1.2f * p.s), Hex(0xB08860));
  } else if (l.scarf) {
    p.c.Fill(Rect(p.X(12.5f), p.Y(15), 7 * p.s, 1), l.headRim);  // folds of the wrap
    p.c.Fill(Rect(p.X(13), p.Y(17), 6 * p.s, 1), Scale(l.head, 0.7f));
  } else if (l.scale > 1.0f) {  // slicked hair with a parting, and the nose tip peeking out
    p.c.Fill(Rect(p.X(15.5f), p.Y(12.5f), 1, 5 * p.s), l.headRim);
    p.c.Fill(Ellipse(p.X(16), p.Y(11.4f), 1.2f * p.s, 1.0f * p.s), l.skin);
  } else if (l.vestOn) {  // the player's helmet: a ridge and a goggle strap
    p.c.Fill(Rect(p.X(12), p.Y(15.5f), 8, 1), Hex(0x101214));
    p.c.Fill(Rect(p.X(15.5f), p.Y(11.8f), 1, 3), l.headRim);
  } else {  // hair, and the forehead
    p.c.Fill(Ellipse(p.X(16), p.Y(12.4f), 2.4f * p.s, 1.0f * p.s), l.skin);
  }
}

void Hand(Pen& p, const Look& l, float x, float y) {
  p.Ball(x, y, 1.7f, 1.7f, l.skin, 0.4f);
}

void Arm(Pen& p, const Look& l, float sx, float sy, float hx, float hy) {
  p.Stick(sx, sy, hx, hy, 1.7f, Scale(l.jacket, 0.92f));
}

// A frame being drawn, and which part each of its pixels shows.
struct Sheet {
  Canvas c{32, 32};
  std::vector<uint8_t> parts = std::vector<uint8_t>(32 * 32, 0);

  // Draws one part on a canvas of its own, with its own dark rim when `rim`, and lays it over the frame.
  template <class Draw>
  void Layer(const Pen& pen, uint8_t part, bool rim, Draw draw) {
    Canvas layer(32, 32);
    Pen q(pen, layer);
    draw(q);
    if (rim) layer.Outline(0.3f, false);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (layer.P(x, y).a > 0) parts[size_t(y) * 32 + x] |= part;
    c.Blit(layer, 0, 0);
  }
};

// One pose: weapon slot and frame (0 rest, 1..3 attack).
void Pose(Sheet& s, const Look& l, int slot, int frame) {
  Pen p(s.c, l.scale);
  // each part is drawn on a layer of its own and gets its own dark rim, so the parts of a dark figure
  // stay apart from each other
  auto layer = [&](auto draw) { s.Layer(p, PART_LIMB, true, draw); };
  auto glow = [&](auto draw) { s.Layer(p, PART_FLASH, false, draw); };
  s.Layer(p, PART_BODY, true, [&](Pen& q) { Torso(q, l); });
  const float recoilFrames[] = {0, 1, 1, 0};
  const int flash[] = {0, 2, 1, 0};
  const Col steel = Hex(0x4A5058), dark = Hex(0x1C1E22), olive = Hex(0x4C5430);
  switch (slot) {
    case 0:  // pistol: short, both hands together in front
      p.dy = recoilFrames[frame];
      layer([&](Pen& q) { Arm(q, l, 9.8f, 16.0f, 15.2f, 10.8f), Hand(q, l, 15.2f, 10.6f); });
      layer([&](Pen& q) {
        q.Box(15.4f, 5.4f, 2.2f, 5.6f, dark);
        q.c.Fill(Rect(q.X(15.6f), q.Y(5.4f), 1.8f * q.s, 1), steel);
      });
      layer([&](Pen& q) { Arm(q, l, 22.2f, 16.0f, 17.6f, 10.8f), Hand(q, l, 17.6f, 10.6f); });
      glow([&](Pen& q) { MuzzleFlash(q, 16.5f, 3.8f, flash[frame]); });
      break;
    case 1:  // machine gun: long, with a magazine to the left
      p.dy = recoilFrames[frame];
      layer([&](Pen& q) { Arm(q, l, 9.8f, 16.0f, 15.6f, 7.2f); });
      layer([&](Pen& q) {
        q.Box(16.8f, 4.2f, 2.2f, 11.7f, dark);          // receiver and barrel
        q.Box(16.4f, 8.5f, 3.0f, 6.0f, Hex(0x383C44));  // body
        q.Box(14.0f, 10.0f, 2.4f, 3.4f, steel);         // magazine
      });
      layer([&](Pen& q) {
        Arm(q, l, 22.2f, 16.0f, 19.2f, 12.8f);
        Hand(q, l, 19.2f, 12.6f);
        Hand(q, l, 15.6f, 7.0f);
      });
      glow([&](Pen& q) { MuzzleFlash(q, 17.9f, 3.4f, flash[frame]); });
      break;
    case 2: {  // knife: right hand forward with the blade, left arm guarding; the attack thrusts
      const float reach[] = {0, 2.0f, 3.2f, 1.5f};
      float r = reach[frame];
      layer([&](Pen& q) { Arm(q, l, 9.8f, 16.0f, 11.5f, 11.5f), Hand(q, l, 11.5f, 11.2f); });
      layer([&](Pen& q) {
        q.c.Fill(Polygon({{q.X(19.2f), q.Y(8.8f - r)},
                          {q.X(21.2f), q.Y(8.8f - r)},
                          {q.X(20.8f), q.Y(5.2f - r)},
                          {q.X(20.2f), q.Y(3.8f - r)},
                          {q.X(19.5f), q.Y(5.4f - r)}}),
                 Hex(0xD0D8E0));
        q.c.Fill(Rect(q.X(18.6f), q.Y(8.4f - r), 3.2f * q.s, 1.4f * q.s), dark);  // guard
      });
      layer([&](Pen& q) { Arm(q, l, 22.2f, 16.0f, 20.2f, 10.5f - r), Hand(q, l, 20.2f, 10.2f - r); });
      break;
    }
    case 3:  // sniper rifle: the longest, thin barrel, scope on top
      p.dy = recoilFrames[frame];
      layer([&](Pen& q) { Arm(q, l, 9.8f, 16.0f, 16.4f, 7.8f); });
      layer([&](Pen& q) {
        q.Box(17.0f, 1.8f, 2.0f, 9.4f, dark);                                 // barrel
        q.Box(16.6f, 9.0f, 2.8f, 8.0f, Hex(0x4A3A26));                        // stock and body, dark wood
        q.Box(16.9f, 9.6f, 2.2f, 4.4f, Hex(0x101214));                        // scope
        q.c.Fill(Rect(q.X(17.3f), q.Y(9.6f), 1.4f * q.s, 1), Hex(0x5890C0));  // its lens
      });
      layer([&](Pen& q) {
        Arm(q, l, 22.2f, 16.0f, 19.4f, 14.2f);
        Hand(q, l, 19.4f, 14.0f);
        Hand(q, l, 16.4f, 7.6f);
      });
      glow([&](Pen& q) { MuzzleFlash(q, 18.0f, 2.4f, flash[frame]); });
      break;
    case 4:  // rocket launcher: a thick tube on the right shoulder, back-blast behind on firing
      p.dy = recoilFrames[frame];
      layer([&](Pen& q) { Arm(q, l, 9.8f, 16.0f, 18.6f, 8.0f); });
      layer([&](Pen& q) {
        q.Box(19.2f, 4.2f, 4.6f, 21.0f, olive);
        q.c.Fill(Rect(q.X(19.2f), q.Y(4.2f), 4.6f * q.s, 1.6f * q.s), Hex(0x2A2E1A));   // front ring
        q.c.Fill(Rect(q.X(19.2f), q.Y(23.6f), 4.6f * q.s, 1.6f * q.s), Hex(0x2A2E1A));  // rear ring
        q.c.Fill(Rect(q.X(18.0f), q.Y(10.0f), 1.4f * q.s, 3.0f * q.s), Hex(0x202218));  // sight
      });
      layer([&](Pen& q) {
        Arm(q, l, 22.2f, 16.0f, 22.4f, 13.0f);
        Hand(q, l, 22.4f, 12.8f);
        Hand(q, l, 18.6f, 7.8f);
      });
      if (frame == 1 || frame == 2)
        glow([&](Pen& q) {
          MuzzleFlash(q, 21.5f, 3.6f, frame == 1 ? 2 : 1);
          float r = frame == 1 ? 2.8f : 2.0f;  // back-blast
          q.c.Fill(Ellipse(q.X(21.5f), q.Y(26.4f), r, r * 0.9f), Hex(0xA0A0A0), 1);
          q.c.Fill(Ellipse(q.X(21.5f), q.Y(26.0f), r * 0.6f, r * 0.5f), Hex(0xF8C060), 1);
        });
      break;
    case 5:  // target designator: a small box with a red lens, held in both hands
      layer([&](Pen& q) { Arm(q, l, 9.8f, 16.0f, 14.0f, 9.6f); });
      layer([&](Pen& q) {
        q.Box(13.6f, 6.0f, 5.8f, 5.0f, Hex(0x4A4E52));
        q.c.Fill(Rect(q.X(15.4f), q.Y(4.4f), 2.4f * q.s, 2.0f * q.s), frame ? Hex(0xFF3020) : Hex(0xA02018));
      });
      layer([&](Pen& q) {
        Arm(q, l, 22.2f, 16.0f, 19.0f, 9.6f);
        Hand(q, l, 19.0f, 9.6f);
        Hand(q, l, 14.0f, 9.6f);
      });
      if (frame)
        glow([&](Pen& q) {
          q.c.Fill(Ellipse(q.X(16.6f), q.Y(3.4f), frame == 2 ? 2.6f : 1.8f, 1.6f), Hex(0xFF6048), 1);
          q.c.Fill(Rect(q.X(16.1f), q.Y(3.0f), 1, 1), Hex(0xFFE0D0));
        });
      break;
    case 6: {  // phaser: a rounded gun whose emitter glows, brightly when it fires
      p.dy = frame == 1 ? 1 : 0;
      layer([&](Pen& q) { Arm(q, l, 9.8f, 16.0f, 15.0f, 10.6f), Hand(q, l, 15.0f, 10.4f); });
      layer([&](Pen& q) {
        q.Ball(16.5f, 8.6f, 2.6f, 3.8f, Hex(0x6C6C90), 0.5f);
        q.c.Fill(Rect(q.X(15.5f), q.Y(5.2f), 2.0f * q.s, 1.4f * q.s), Hex(0x2A2A3C));
      });
      layer([&](Pen& q) { Arm(q, l, 22.2f, 16.0f, 18.0f, 10.6f), Hand(q, l, 18.0f, 10.4f); });
      const float g = std::array<float, 4>{1.4f, 3.8f, 3.0f, 2.0f}[size_t(frame)];
      glow([&](Pen& q) {
        q.c.Fill(Ellipse(q.X(16.5f), q.Y(4.4f), g, g), Hex(0x60F0FF), 1);
        q.c.Fill(Ellipse(q.X(16.5f), q.Y(4.6f), std::max(1.0f, g * 0.45f), std::max(1.0f, g * 0.45f)),
                 Hex(0xE8FFFF));
      });
      break;
    }
    case 7: {  // tear-gas grenade: in the right hand; the attack swings the arm back to throw
      const float hx[] = {20.5f, 23.5f, 25.0f, 24.0f}, hy[] = {10.5f, 14.5f, 20.0f, 24.0f};
      layer([&](Pen& q) { Arm(q, l, 9.8f, 16.0f, 13.0f, 9.5f), Hand(q, l, 13.0f, 9.3f); });
      layer([&](Pen& q) { Arm(q, l, 22.2f, 16.0f, hx[frame], hy[frame]); });
      layer([&](Pen& q) {
        q.Ball(hx[frame], hy[frame] - 1.8f, 2.0f, 2.3f, Hex(0x6A7C44), 0.5f);
        q.c.Fill(Rect(q.X(hx[frame]) - 0.5f, q.Y(hy[frame] - 4.4f), 1.6f, 1.2f), Hex(0xC0C0B0));  // fuse cap
        Hand(q, l, hx[frame], hy[frame]);
      });
      break;
    }
    default:  // no weapon: the hostage, hands tied together in front
      layer([&](Pen& q) {
        Arm(q, l, 9.8f, 16.0f, 15.2f, 11.5f);
        Arm(q, l, 22.2f, 16.0f, 16.8f, 11.5f);
      });
      layer([&](Pen& q) {
        Hand(q, l, 15.0f, 11.0f);
        Hand(q, l, 17.0f, 11.0f);
        q.c.Fill(Rect(q.X(13.8f), q.Y(11.0f), 4.4f * q.s, 1.6f * q.s), Hex(0xC8B488));  // the rope
        q.c.Fill(Capsule(q.X(16), q.Y(12.4f), q.X(17.5f), q.Y(15.0f), 0.7f), Hex(0xC8B488));
      });
      break;
  }
  p.dy = 0;
  s.Layer(p, PART_BODY, true, [&](Pen& q) { Head(q, l); });
}

// Frame 0: the figure lying on its back, arms spread, in a dark red pool.
void Corpse(Sheet& s, const Look& l, uint32_t seed) {
  Pen p(s.c, std::min(l.scale, 1.06f));
  p.oy = 16;
  s.Layer(p, PART_POOL, false, [&](Pen& q) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        float dx = x + 0.5f - 17, dy = y + 0.5f - 17.5f;
        float d = std::sqrt(dx * dx / 1.2f + dy * dy);
        float n = Fbm(seed, x / 5.0f, y / 5.0f, 0, 3);
        if (d < 9.5f + (n - 0.5f) * 7) q.c.Set(x, y, Mix(Hex(0x5C0808), Hex(0x3C0404), n), 1);
      }
  });
  s.Layer(p, PART_POOL, false, [&](Pen& q) { q.c.Fill(Ellipse(14, 15, 2.5f, 1.5f), Hex(0x7C1010), 0.8f); });
  // legs, arms, body, head
  s.Layer(p, PART_LIMB, false, [&](Pen& q) {
    q.Stick(14.4f, 20, 11.6f, 28.0f, 1.9f, l.trousers);
    q.Stick(17.6f, 20, 21.5f, 27.6f, 1.9f, l.trousers);
    q.Ball(11.4f, 28.4f, 1.6f, 1.4f, Hex(0x1A1A1A));
    q.Ball(21.7f, 28.0f, 1.6f, 1.4f, Hex(0x1A1A1A));
    q.Stick(12, 11.5f, 5.5f, 8.0f, 1.7f, l.jacket);
    q.Stick(20, 11.5f, 27.0f, 9.5f, 1.7f, l.jacket);
    q.Ball(5.2f, 7.8f, 1.6f, 1.6f, l.skin);
    q.Ball(27.3f, 9.4f, 1.6f, 1.6f, l.skin);
  });
  s.Layer(p, PART_BODY, false, [&](Pen& q) {
    q.Ball(16, 15, 5.6f, 6.8f, l.jacket, 0.35f);
    if (l.vestOn) q.c.Fill(Rect(q.X(12.5f), q.Y(11), 7, 8), l.vest);
    if (l.scale > 1.0f) q.c.Fill(Polygon({{q.X(15), q.Y(9)}, {q.X(17), q.Y(9)}, {q.X(16), q.Y(14)}}), l.vest);
    if (l.scarf) q.c.Fill(Ellipse(q.X(16), q.Y(9), 4, 2), l.head);
    q.Ball(16, 6.2f, 3.6f, 3.6f, l.head, 0.4f);
    if (!l.vestOn && !l.balaclava && !l.scarf)
      q.c.Fill(Ellipse(q.X(16), q.Y(7.2f), 2.2f, 1.6f), l.skin);  // face
  });
}

// The rim, then everything beyond 16 px of the centre goes: a turned frame could not show it anyway, and
// a figure must look the same at every angle. A rim pixel shows the parts it borders.
void Finish(Sheet& s) {
  Canvas before = s.c;
  s.c.Outline(0.32f, false);
  std::vector<uint8_t> parts = s.parts;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (before.Opaque(x, y) || !s.c.Opaque(x, y)) continue;
      const int nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k)
        if (before.Opaque(nx[k], ny[k])) parts[size_t(y) * 32 + x] |= s.parts[size_t(ny[k]) * 32 + nx[k]];
    }
  s.parts = parts;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float dx = x - 15.5f, dy = y - 15.5f;
      if (dx * dx + dy * dy > 16.0f * 16.0f) s.c.Set(x, y, Col{}, 0);
      if (!s.c.Opaque(x, y)) s.parts[size_t(y) * 32 + x] = 0;
    }
}

}  // namespace

FigureDrawing DrawFigure(Figure f) {
  Look l = LookOf(f);
  std::vector<Canvas> frames;
  FigureDrawing out;
  std::vector<FrameRangeRec> ranges;
  auto add = [&](Sheet& s) {
    Finish(s);
    frames.push_back(s.c);
    out.parts.push_back(s.parts);
  };
  Sheet corpse;
  Corpse(corpse, l, 100 + uint32_t(f));
  add(corpse);
  std::vector<int> slots;
  switch (f) {
    case Figure::PLAYER:
      slots = {0, 1, 2, 3, 4, 5, 6, 7};
      break;
    case Figure::TERRORIST1:
    case Figure::TERRORIST2:
      slots = {1};
      break;
    case Figure::BOSS:
      slots = {0, 1, 2};
      break;
    case Figure::HOSTAGE:
      slots = {-1};
      break;
  }
  for (int slot : slots) {
    int count = slot < 0 ? 1 : 4;
    ranges.push_back({uint32_t(slot < 0 ? 0 : slot), uint32_t(frames.size()), uint32_t(count)});
    for (int k = 0; k < count; ++k) {
      Sheet s;
      Pose(s, l, slot, k);
      add(s);
    }
  }
  out.image = ToSpr(frames);
  out.image.ranges = ranges;
  return out;
}

SprImage MakeFigure(Figure f) {
  return DrawFigure(f).image;
}

Reach ReachOf(const std::vector<uint8_t>& parts, uint8_t mask) {
  Reach r;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (!(parts.at(size_t(y) * 32 + x) & mask)) continue;
      r.left = std::max(r.left, kHitSquareFirst - x);
      r.right = std::max(r.right, x - kHitSquareLast);
      r.front = std::max(r.front, kHitSquareFirst - y);
      r.back = std::max(r.back, y - kHitSquareLast);
    }
  return r;
}

bool WriteFigures(Pack& pack) {
  bool ok = pack.WriteSpr("gfx\\player9.spr", MakeFigure(Figure::PLAYER));
  ok = pack.WriteSpr("gfx\\terrorist1.spr", MakeFigure(Figure::TERRORIST1)) && ok;
  ok = pack.WriteSpr("gfx\\terrorist2.spr", MakeFigure(Figure::TERRORIST2)) && ok;
  ok = pack.WriteSpr("gfx\\bigboss.spr", MakeFigure(Figure::BOSS)) && ok;
  ok = pack.WriteSpr("gfx\\hostage1.spr", MakeFigure(Figure::HOSTAGE)) && ok;
  return ok;
}

}  // namespace content::art
