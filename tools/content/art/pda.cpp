// The PDA of the in-mission messages. Its place is fixed by the game: the picture is centred on
// (320, 240), the text box (194, 116)-(450, 364) must lie on its screen, and the light must sit where
// the blink picture is drawn, top-left (218, 388).
#include <cmath>

#include "content/art/parts.h"

namespace content::art {

namespace {

constexpr int kW = 320, kH = 376;                         // picture size
constexpr int kLeft = 320 - kW / 2, kTop = 240 - kH / 2;  // (160, 52) on screen
constexpr int kLedX = 218 - kLeft, kLedY = 388 - kTop;    // light, in picture coordinates
constexpr int kLed = 12;                                  // light picture size
// the screen: the text box with a margin
constexpr int kScrX0 = 184 - kLeft, kScrY0 = 104 - kTop, kScrX1 = 460 - kLeft, kScrY1 = 376 - kTop;

Shape RoundRect(float x, float y, float w, float h, float r) {
  return Shape{x, y, x + w, y + h, [=](float px, float py) {
                 if (px < x || py < y || px >= x + w || py >= y + h) return false;
                 float cx = std::fmin(std::fmax(px, x + r), x + w - r),
                       cy = std::fmin(std::fmax(py, y + r), y + h - r);
                 return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
               }};
}

void Led(Canvas& c, int x, int y, bool lit) {
  float cx = x + kLed / 2.0f, cy = y + kLed / 2.0f;
  if (lit) {
    c.Fill(Circle(cx, cy, 6), Hex(0x40FF60), 0.45f, 3);
    c.Fill(Circle(cx, cy, 4), Hex(0x103010), 1, 3);
    c.Fill(Circle(cx, cy, 3.2f), Hex(0x60FF70), 1, 3);
    c.Fill(Circle(cx - 1, cy - 1, 1.4f), Hex(0xE8FFE8), 1, 3);
  } else {
    c.Fill(Circle(cx, cy, 4), Hex(0x080C08), 1, 3);
    c.Fill(Circle(cx, cy, 3.2f), Hex(0x183020), 1, 3);
    c.Fill(Circle(cx - 1, cy - 1, 1.2f), Hex(0x406048), 1, 3);
  }
}

Canvas Pda() {
  Canvas c(kW, kH);
  // body: gunmetal with a lighter rim top-left and a darker one bottom-right
  Shape body = RoundRect(2, 2, kW - 4, kH - 4, 24);
  c.FillFn(body, [&](float x, float y) {
    float n = Fbm(77, x / 6, y / 6, 0, 3);
    return Add(Mix(Hex(0x3A404A), Hex(0x262A32), y / kH), (n - 0.5f) * 10);
  });
  c.Fill(Minus(RoundRect(2, 2, kW - 4, kH - 4, 24), RoundRect(5, 5, kW - 8, kH - 8, 21)), Hex(0x6A7480));
  c.Fill(Minus(RoundRect(4, 4, kW - 6, kH - 6, 22), RoundRect(4, 4, kW - 9, kH - 9, 22)), Hex(0x14161A));
  c.OutlineColour(Hex(0x050608), 1, true);
  // rubber grips along the sides
  for (int side = 0; side < 2; ++side) {
    float gx = side ? kW - 14.0f : 6.0f;
    c.Fill(RoundRect(gx, 110, 8, 160, 4), Hex(0x16181C));
    for (int y = 116; y < 266; y += 8) c.Fill(Rect(gx + 1, float(y), 6, 2), Hex(0x2A2E34));
  }
  // speaker grille and maker's plate above the screen
  for (int i = 0; i < 9; ++i) c.Fill(RoundRect(118.0f + i * 10, 16, 5, 22, 2.5f), Hex(0x101216));
  c.Fill(RoundRect(24, 20, 64, 14, 3), Hex(0x1C2026));
  c.Fill(Rect(28, 25, 56, 4), Hex(0x8C6C30));
  c.Fill(Circle(282, 27, 7), Hex(0x101216), 1, 3);  // camera lens
  c.Fill(Circle(282, 27, 4), Hex(0x203048), 1, 3);
  c.Fill(Circle(280.5f, 25.5f, 1.5f), Hex(0x90A8D0), 1, 3);

  // screen bezel and the screen itself
  c.Fill(RoundRect(kScrX0 - 8.0f, kScrY0 - 8.0f, kScrX1 - kScrX0 + 16.0f, kScrY1 - kScrY0 + 16.0f, 8),
         Hex(0x0C0E12));
  c.Fill(Rect(kScrX0 - 8.0f, kScrY1 + 7.0f, kScrX1 - kScrX0 + 16.0f, 1), Hex(0x5C6470));  // lit lower lip
  c.Fill(Rect(kScrX1 + 7.0f, kScrY0 - 4.0f, 1, kScrY1 - kScrY0 + 8.0f), Hex(0x4C5460));
  c.FillFn(Rect(kScrX0, kScrY0, kScrX1 - kScrX0, kScrY1 - kScrY0), [&](float x, float y) {
    float t = (y - kScrY0) / float(kScrY1 - kScrY0);
    Col col = Mix(Hex(0x0E2A24), Hex(0x06140F), t);
    if (int(y) % 3 == 0) col = Scale(col, 0.82f);  // scan lines
    float u = (x - kScrX0) / float(kScrX1 - kScrX0);
    float edge = std::fmin(std::fmin(u, 1 - u), std::fmin(t, 1 - t));
    return Scale(col, 0.75f + 0.25f * SmoothStep(0, 0.08f, edge));
  });
  // glass reflection across the top-left corner, dithered
  c.Fill(Polygon({{float(kScrX0), float(kScrY0)},
                  {kScrX0 + 120.0f, float(kScrY0)},
                  {float(kScrX0), kScrY0 + 90.0f}}),
         Hex(0x90C0B0), 0.10f);
  // status line at the top of the screen
  c.Fill(Rect(kScrX0 + 4.0f, kScrY0 + 3.0f, kScrX1 - kScrX0 - 8.0f, 1), Hex(0x2C6C50));
  for (int i = 0; i < 4; ++i)
    c.Fill(Rect(kScrX1 - 24.0f + i * 5, kScrY0 + 7.0f - i, 3, 3.0f + i), Hex(0x3C9C70));

  // buttons: light at the left, a rocker in the middle, two round keys at the right
  c.Fill(Circle(kLedX + kLed / 2.0f, kLedY + kLed / 2.0f, 7.5f), Hex(0x14161A), 1, 3);
  Led(c, kLedX, kLedY, false);
  c.Fill(RoundRect(120, 334, 80, 22, 11), Hex(0x101216));
  c.Fill(RoundRect(122, 336, 76, 17, 9), Hex(0x4A525E));
  c.Fill(RoundRect(124, 337, 72, 6, 4), Hex(0x6C7682));
  c.Fill(Rect(159, 337, 2, 16), Hex(0x2A3038));
  for (int i = 0; i < 2; ++i) {
    float bx = 236.0f + i * 34, by = 345;
    c.Fill(Circle(bx, by, 12), Hex(0x101216), 1, 3);
    c.Fill(Circle(bx, by, 10), i ? Hex(0x7A2A24) : Hex(0x2C5A34), 1, 3);
    c.Fill(Circle(bx - 2, by - 3, 5), i ? Hex(0xA84C40) : Hex(0x4C8A58), 1, 3);
  }
  return c;
}

Canvas Blink() {
  Canvas c(kLed, kLed);
  Led(c, 0, 0, true);
  return c;
}

}  // namespace

bool WritePda(Pack& pack) {
  static_assert(kScrX0 + kLeft <= 194 && kScrY0 + kTop <= 116 && kScrX1 + kLeft >= 450 &&
                kScrY1 + kTop >= 364);
  bool ok = pack.WriteSpr("menu\\pda.spr", ToSpr(Pda(), Quant{true, true, false}));
  ok = pack.WriteSpr("menu\\pda_blink.spr", ToSpr(Blink(), Quant{false, true, false})) && ok;
  return ok;
}

}  // namespace content::art
