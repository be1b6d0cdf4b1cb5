// Figures seen from above. Shots, stabs and explosions hit a creature within 8 px of its centre on each
// axis, so the body (head, shoulders, torso, rim included) stays inside that square however the figure is
// turned: a standing figure's body keeps within 7 px of the frame centre, the boss's fills the square.
// Only arms, hands and the weapon reach out of it, sideways and back by a few pixels; forward the weapon
// may reach as far as its kind needs (the sniper rifle furthest). The game turns the frames with
// nearest-neighbour rotation about the frame centre, so every part is at least 2 px thick and nothing
// lies beyond 16 px of the centre. Light falls from the top left; each part is shaded on its own and gets
// a 1 px rim in a dark tone of its own colour, which also keeps the parts of a dark figure apart.
#include "content/art/figures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/parts.h"

namespace content::art {

namespace {

struct Look {
  Col jacket, sleeve, vest, head, headRim, skin, trousers;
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
      l.sleeve = Hex(0x3E4650);  // a shade lighter, so the arms show on the black
      l.vest = Hex(0x7088A4);
      l.vestOn = true;
      l.head = Hex(0x343C46);
      l.headRim = Hex(0x5C6C7C);
      l.trousers = Hex(0x1C1E22);
      l.skin = Hex(0x4A4E56);  // gloves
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
      l.vest = Hex(0x303038);  // dark shirt and tie, seen on the corpse
      l.head = Hex(0x2C2018);
      l.headRim = Hex(0x4C3828);
      l.trousers = Hex(0xD0D0C8);
      l.scale = 1.14f;  // broad enough to fill the square
      break;
    case Figure::HOSTAGE:
      l.jacket = Hex(0xA8C4DC);
      l.head = Hex(0x6C4828);
      l.headRim = Hex(0x8C6438);
      l.trousers = Hex(0x4C5468);
      break;
  }
  if (f != Figure::PLAYER) l.sleeve = Scale(l.jacket, 0.92f);
  return l;
}

// Drawing in figure space: coordinates of an unscaled figure about the frame centre (16, 16), which is
// the creature's centre; the boss is scaled about it.
struct Pen {
  Canvas& c;
  Pen(Canvas& canvas, float scale) : c(canvas), s(scale) {}
  Pen(const Pen& o, Canvas& canvas) : c(canvas), s(o.s), dy(o.dy) {}
  float s;
  float dy = 0;  // recoil: weapon and arms pulled back this far
  float X(float x) const { return 16 + (x - 16) * s; }
  float Y(float y) const { return 16 + (y + dy - 16) * s; }

  // filled ellipse with a highlight toward the top left; a `power` above 2 squares it off
  void Ball(float cx, float cy, float rx, float ry, Col col, float light = 0.35f, float power = 2) {
    float X0 = X(cx), Y0 = Y(cy), RX = rx * s, RY = ry * s;
    Shape shape{X0 - RX, Y0 - RY, X0 + RX, Y0 + RY, [=](float x, float y) {
                  return std::pow(std::fabs(x - X0) / RX, power) + std::pow(std::fabs(y - Y0) / RY, power) <=
                         1;
                }};
    c.FillFn(shape, [=](float x, float y) {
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
  // a box with a lit front edge; give whole-pixel x and width so that it keeps its thickness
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

// Where the arms leave the shoulders.
constexpr float kShoulderLX = 10.9f, kShoulderRX = 21.1f, kShoulderY = 15.4f;

// The shoulders and back, seen from above (the legs are hidden under them when standing).
void Torso(Pen& p, const Look& l) {
  // square shoulders; the boss's are rounder, or they would stick out of the square when he turns
  p.Ball(16, 16.9f, 6.0f, 3.6f, l.jacket, 0.4f, l.scale > 1.0f ? 2.0f : 2.6f);
  if (l.vestOn)
    p.Ball(16, 17.0f, 4.8f, 3.0f, l.vest, 0.45f, 2.6f);  // the player: black sleeves, blue-grey vest
  if (l.scarf) {
    p.c.Fill(Ellipse(p.X(16), p.Y(16.4f), 3.8f * p.s, 2.2f * p.s), l.head);
    p.Stick(13.6f, 17.6f, 12.6f, 19.4f, 1.0f, Scale(l.head, 0.85f));  // the end over the left shoulder
  }
}

void Head(Pen& p, const Look& l) {
  p.Ball(16, 14.9f, 2.7f, 2.8f, l.head, 0.55f);
  if (l.balaclava) {  // the eye slit at the front, light skin in the dark knit
    p.c.Fill(Rect(p.X(14.0f), p.Y(12.6f), 4 * p.s, 1.2f * p.s), Hex(0xB08860));
  } else if (l.scarf) {  // folds of the wrap
    p.c.Fill(Rect(p.X(13.6f), p.Y(14.2f), 4.8f * p.s, 1), l.headRim);
    p.c.Fill(Rect(p.X(14.0f), p.Y(16.2f), 4.0f * p.s, 1), Scale(l.head, 0.7f));
  } else if (l.scale > 1.0f) {  // slicked hair with a parting, and the nose tip peeking out
    p.c.Fill(Rect(p.X(15.5f), p.Y(13.0f), 1, 4.0f * p.s), l.headRim);
    p.c.Fill(Ellipse(p.X(16), p.Y(12.2f), 1.1f * p.s, 0.9f * p.s), l.skin);
  } else if (l.vestOn) {  // the player's helmet: a ridge and a goggle strap
    p.c.Fill(Rect(p.X(13.4f), p.Y(15.0f), 5.2f, 1), Hex(0x101214));
    p.c.Fill(Rect(p.X(15.5f), p.Y(12.4f), 1, 2.4f), l.headRim);
  } else {  // hair, and the forehead
    p.c.Fill(Ellipse(p.X(16), p.Y(12.9f), 1.9f * p.s, 0.9f * p.s), l.skin);
  }
}

void Hand(Pen& p, const Look& l, float x, float y) {
  p.Ball(x, y, 1.5f, 1.5f, l.skin, 0.4f);
}

// An arm from its shoulder over the elbow to the hand; elbows may stand out past the shoulders.
void Arm(Pen& p, const Look& l, float sx, float ex, float ey, float hx, float hy) {
  p.Stick(sx, kShoulderY, ex, ey, 1.5f, l.sleeve);
  p.Stick(ex, ey, hx, hy, 1.5f, l.sleeve);
}
void LeftArm(Pen& p, const Look& l, float ex, float ey, float hx, float hy) {
  Arm(p, l, kShoulderLX, ex, ey, hx, hy);
}
void RightArm(Pen& p, const Look& l, float ex, float ey, float hx, float hy) {
  Arm(p, l, kShoulderRX, ex, ey, hx, hy);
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

// One pose: weapon slot and frame (0 rest, 1..3 attack). The arms go on in turn (left, weapon, right) and
// the head last, since it is the highest point of a standing figure.
void Pose(Sheet& s, const Look& l, int slot, int frame) {
  Pen p(s.c, l.scale);
  auto limb = [&](auto draw) { s.Layer(p, PART_LIMB, true, draw); };
  auto glow = [&](auto draw) { s.Layer(p, PART_FLASH, false, draw); };
  s.Layer(p, PART_BODY, true, [&](Pen& q) { Torso(q, l); });
  const float recoilFrames[] = {0, 1, 1, 0};
  const int flash[] = {0, 2, 1, 0};
  const Col steel = Hex(0x5A626C), dark = Hex(0x30343A), olive = Hex(0x4C5430);
  switch (slot) {
    case 0:  // pistol: short, both hands together in front of the face
      p.dy = recoilFrames[frame];
      limb([&](Pen& q) { LeftArm(q, l, 12.2f, 12.6f, 15.0f, 10.2f), Hand(q, l, 15.0f, 10.0f); });
      limb([&](Pen& q) {
        q.Box(15, 5.0f, 2, 5.0f, dark);
        q.c.Fill(Rect(q.X(15), q.Y(5.0f), 2 * q.s, 1), steel);
      });
      limb([&](Pen& q) { RightArm(q, l, 19.8f, 12.6f, 17.0f, 10.2f), Hand(q, l, 17.0f, 10.0f); });
      glow([&](Pen& q) { MuzzleFlash(q, 16.0f, 3.6f, flash[frame]); });
      break;
    case 1:  // machine gun: long, held at the right shoulder, the magazine to the left
      p.dy = recoilFrames[frame];
      limb([&](Pen& q) { LeftArm(q, l, 10.2f, 10.4f, 17.8f, 7.6f); });
      limb([&](Pen& q) {
        q.Box(18, 3.6f, 2, 11.4f, dark);          // receiver and barrel
        q.Box(17, 8.6f, 3, 5.2f, Hex(0x383C44));  // body
        q.Box(15, 9.6f, 2, 3.2f, steel);          // magazine
      });
      limb([&](Pen& q) {
        RightArm(q, l, 22.8f, 14.2f, 19.6f, 12.8f);
        Hand(q, l, 19.6f, 12.6f);
        Hand(q, l, 18.4f, 7.4f);
      });
      glow([&](Pen& q) { MuzzleFlash(q, 19.0f, 2.8f, flash[frame]); });
      break;
    case 2: {  // knife: right hand forward with the blade over it, left arm guarding; the attack thrusts
               // the tip to the point the stab hits, 12 px ahead of the centre
      const float reach[] = {0, 1.8f, 2.6f, 1.2f};
      float r = reach[frame], hx = 19.8f - r * 0.6f, hy = 11.4f - r, tip = 6.4f - r;
      limb([&](Pen& q) { LeftArm(q, l, 9.2f, 12.6f, 12.4f, 11.4f), Hand(q, l, 12.4f, 11.2f); });
      limb([&](Pen& q) { RightArm(q, l, 22.4f, 12.8f - r * 0.4f, hx, hy + 0.2f), Hand(q, l, hx, hy); });
      limb([&](Pen& q) {
        q.c.Fill(Polygon({{q.X(hx - 1.0f), q.Y(hy - 1.2f)},
                          {q.X(hx + 1.0f), q.Y(hy - 1.2f)},
                          {q.X(hx + 0.8f), q.Y(tip + 1.6f)},
                          {q.X(hx), q.Y(tip)},
                          {q.X(hx - 0.8f), q.Y(tip + 1.8f)}}),
                 Hex(0xD0D8E0));
        q.c.Fill(Rect(q.X(hx - 1.5f), q.Y(hy - 1.0f), 3 * q.s, 1.2f * q.s), dark);  // guard
      });
      break;
    }
    case 3:  // sniper rifle: the longest, thin barrel, scope on top, stock at the right shoulder
      p.dy = recoilFrames[frame];
      limb([&](Pen& q) { LeftArm(q, l, 10.6f, 10.2f, 17.4f, 7.6f); });
      limb([&](Pen& q) {
        q.Box(17, 1.4f, 2, 9.0f, dark);                                       // barrel
        q.Box(17, 9.2f, 3, 7.8f, Hex(0x4A3A26));                              // stock and body, dark wood
        q.Box(17, 9.8f, 2, 4.2f, Hex(0x101214));                              // scope
        q.c.Fill(Rect(q.X(17.2f), q.Y(9.8f), 1.6f * q.s, 1), Hex(0x5890C0));  // its lens
      });
      limb([&](Pen& q) {
        RightArm(q, l, 22.8f, 15.6f, 19.4f, 14.2f);
        Hand(q, l, 19.4f, 14.0f);
        Hand(q, l, 17.8f, 7.4f);
      });
      glow([&](Pen& q) { MuzzleFlash(q, 18.0f, 1.6f, flash[frame]); });
      break;
    case 4:  // rocket launcher: a thick tube on the right shoulder, back-blast behind on firing
      p.dy = recoilFrames[frame];
      limb([&](Pen& q) { LeftArm(q, l, 11.6f, 10.4f, 19.0f, 8.4f); });
      limb([&](Pen& q) {
        q.Box(19, 3.4f, 4, 20.8f, olive);
        q.c.Fill(Rect(q.X(19), q.Y(3.4f), 4 * q.s, 1.6f * q.s), Hex(0x2A2E1A));        // front ring
        q.c.Fill(Rect(q.X(19), q.Y(22.6f), 4 * q.s, 1.6f * q.s), Hex(0x2A2E1A));       // rear ring
        q.c.Fill(Rect(q.X(17.4f), q.Y(9.6f), 1.6f * q.s, 3.0f * q.s), Hex(0x202218));  // sight
      });
      limb([&](Pen& q) {
        RightArm(q, l, 23.4f, 14.4f, 21.6f, 12.8f);
        Hand(q, l, 21.6f, 12.6f);
        Hand(q, l, 19.4f, 8.2f);
      });
      if (frame == 1 || frame == 2)
        glow([&](Pen& q) {
          MuzzleFlash(q, 21.0f, 2.8f, frame == 1 ? 2 : 1);
          float r = frame == 1 ? 2.8f : 2.0f;  // back-blast
          q.c.Fill(Ellipse(q.X(21.0f), q.Y(26.4f), r, r * 0.9f), Hex(0xA0A0A0), 1);
          q.c.Fill(Ellipse(q.X(21.0f), q.Y(26.0f), r * 0.6f, r * 0.5f), Hex(0xF8C060), 1);
        });
      break;
    case 5:  // target designator: a small box with a red lens, a hand at each side of it
      limb([&](Pen& q) { LeftArm(q, l, 11.2f, 12.0f, 13.6f, 8.8f), Hand(q, l, 13.6f, 8.6f); });
      limb([&](Pen& q) { RightArm(q, l, 20.8f, 12.0f, 18.4f, 8.8f), Hand(q, l, 18.4f, 8.6f); });
      limb([&](Pen& q) {
        q.Box(14, 5.2f, 4, 4.6f, Hex(0x4A4E52));
        q.c.Fill(Rect(q.X(15), q.Y(3.8f), 2 * q.s, 2 * q.s), frame ? Hex(0xFF3020) : Hex(0xA02018));
      });
      if (frame)
        glow([&](Pen& q) {
          q.c.Fill(Ellipse(q.X(16), q.Y(3.0f), frame == 2 ? 2.6f : 1.8f, 1.6f), Hex(0xFF6048), 1);
          q.c.Fill(Rect(q.X(15.5f), q.Y(2.6f), 1, 1), Hex(0xFFE0D0));
        });
      break;
    case 6: {  // phaser: a rounded gun whose emitter glows, brightly when it fires
      p.dy = frame == 1 ? 1 : 0;
      limb([&](Pen& q) { LeftArm(q, l, 12.0f, 12.6f, 14.8f, 10.4f), Hand(q, l, 14.8f, 10.2f); });
      limb([&](Pen& q) {
        q.Ball(16, 8.2f, 2.4f, 3.4f, Hex(0x6C6C90), 0.5f);
        q.c.Fill(Rect(q.X(15), q.Y(5.0f), 2 * q.s, 1.4f * q.s), Hex(0x2A2A3C));
      });
      limb([&](Pen& q) { RightArm(q, l, 20.0f, 12.6f, 17.2f, 10.4f), Hand(q, l, 17.2f, 10.2f); });
      const float g = std::array<float, 4>{1.4f, 3.4f, 2.8f, 2.0f}[size_t(frame)];
      glow([&](Pen& q) {
        q.c.Fill(Ellipse(q.X(16), q.Y(4.2f), g, g), Hex(0x60F0FF), 1);
        q.c.Fill(Ellipse(q.X(16), q.Y(4.4f), std::max(1.0f, g * 0.45f), std::max(1.0f, g * 0.45f)),
                 Hex(0xE8FFFF));
      });
      break;
    }
    case 7: {  // tear-gas grenade: in the right hand; the attack swings the arm back to throw
      const float hx[] = {19.8f, 22.0f, 23.0f, 22.4f}, hy[] = {10.6f, 13.8f, 17.6f, 21.2f};
      const float ex[] = {22.6f, 23.0f, 23.2f, 22.8f}, ey[] = {12.6f, 15.0f, 17.0f, 18.6f};
      limb([&](Pen& q) { LeftArm(q, l, 9.4f, 12.4f, 13.0f, 10.2f), Hand(q, l, 13.0f, 10.0f); });
      limb([&](Pen& q) { RightArm(q, l, ex[frame], ey[frame], hx[frame], hy[frame]); });
      limb([&](Pen& q) {
        q.Ball(hx[frame], hy[frame] - 1.9f, 1.9f, 2.1f, Hex(0x6A7C44), 0.5f);
        q.c.Fill(Rect(q.X(hx[frame]) - 0.5f, q.Y(hy[frame] - 4.2f), 1.6f, 1.2f), Hex(0xC0C0B0));  // fuse cap
        Hand(q, l, hx[frame], hy[frame]);
      });
      break;
    }
    default:  // no weapon: the hostage, hands tied together in front
      limb([&](Pen& q) {
        LeftArm(q, l, 12.0f, 12.8f, 15.0f, 10.2f);
        RightArm(q, l, 20.0f, 12.8f, 17.0f, 10.2f);
      });
      limb([&](Pen& q) {
        Hand(q, l, 15.0f, 9.8f);
        Hand(q, l, 17.0f, 9.8f);
        q.c.Fill(Rect(q.X(13.8f), q.Y(9.4f), 4.4f * q.s, 1.6f * q.s), Hex(0xC8B488));  // the rope
        q.c.Fill(Capsule(q.X(16.4f), q.Y(11.0f), q.X(17.6f), q.Y(13.4f), 0.7f), Hex(0xC8B488));
      });
      break;
  }
  p.dy = 0;
  s.Layer(p, PART_BODY, true, [&](Pen& q) { Head(q, l); });
}

// Frame 0: the figure lying on its back, face up, arms spread, in a dark red pool. Head and torso keep to
// the square like the standing body; legs and arms lie where they fell.
void Corpse(Sheet& s, const Look& l, uint32_t seed) {
  Pen p(s.c, std::min(l.scale, 1.06f));
  s.Layer(p, PART_POOL, false, [&](Pen& q) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        float dx = x + 0.5f - 16.5f, dy = y + 0.5f - 17.5f;
        float d = std::sqrt(dx * dx / 1.2f + dy * dy);
        float n = Fbm(seed, x / 5.0f, y / 5.0f, 0, 3);
        if (d < 8.8f + (n - 0.5f) * 6) q.c.Set(x, y, Mix(Hex(0x5C0808), Hex(0x3C0404), n), 1);
      }
    q.c.Fill(Ellipse(12.2f, 21.6f, 2.0f, 1.2f), Hex(0x7C1010), 0.8f);  // a wet shine
  });
  s.Layer(p, PART_LIMB, true, [&](Pen& q) {  // legs
    q.Stick(14.2f, 21, 12.2f, 27.2f, 1.7f, l.trousers);
    q.Stick(17.8f, 21, 20.0f, 27.0f, 1.7f, l.trousers);
    q.Ball(12.0f, 27.9f, 1.5f, 1.3f, Hex(0x1A1A1A));
    q.Ball(20.2f, 27.7f, 1.5f, 1.3f, Hex(0x1A1A1A));
  });
  s.Layer(p, PART_LIMB, true, [&](Pen& q) {  // arms
    q.Stick(11.6f, 15.4f, 6.0f, 11.6f, 1.5f, l.jacket);
    q.Stick(20.4f, 15.4f, 26.2f, 13.4f, 1.5f, l.jacket);
    q.Ball(5.6f, 11.2f, 1.5f, 1.5f, l.skin);
    q.Ball(26.6f, 13.2f, 1.5f, 1.5f, l.skin);
  });
  s.Layer(p, PART_BODY, true, [&](Pen& q) {
    q.Ball(16, 17.8f, 5.5f, 4.3f, l.jacket, 0.35f);
    if (l.vestOn) q.Ball(16, 17.9f, 4.0f, 3.3f, l.vest, 0.4f);
    if (l.scale > 1.0f)  // the dark shirt and tie of the open jacket
      q.c.Fill(Polygon({{q.X(14.6f), q.Y(13.8f)}, {q.X(17.4f), q.Y(13.8f)}, {q.X(16), q.Y(18.4f)}}), l.vest);
    if (l.scarf) q.c.Fill(Ellipse(q.X(16), q.Y(14.4f), 3.6f, 1.7f), l.head);
  });
  s.Layer(p, PART_BODY, true, [&](Pen& q) {
    q.Ball(16, 12.0f, 2.9f, 2.9f, l.head, 0.4f);
    if (l.balaclava)
      q.c.Fill(Rect(q.X(14.2f), q.Y(11.4f), 3.6f, 1.2f), Hex(0xB08860));  // the eye slit
    else if (!l.vestOn)
      q.c.Fill(Ellipse(q.X(16), q.Y(12.7f), 1.9f, 1.5f), l.skin);  // face
  });
}

// Everything beyond 16 px of the centre goes: a turned frame could not show it anyway, and a figure must
// look the same at every angle.
void Finish(Sheet& s) {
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
  std::vector<FrameRange> ranges;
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
