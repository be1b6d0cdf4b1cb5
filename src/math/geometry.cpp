#include "math/geometry.h"

#include <cmath>
#include <cstdint>
#include <memory>

double sinTable[360];
double cosTable[360];
uint16_t (*rotationMaps)[32 * 32] = nullptr;

int32_t RoundToInt(float v) {
  // Values beyond the 32-bit range (a corrupted save, say) saturate instead of being undefined.
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  float f = std::fmod(v, 1.0f);
  return static_cast<int32_t>(f >= 0.5f ? std::ceil(v) : std::floor(v));
}

TilePos TileOf(const Vec2& p) {
  return TilePos(RoundToInt(p.x) >> 5, RoundToInt(p.y) >> 5);
}

Vec2 TileCentre(const TilePos& t) {
  return Vec2(float(t.x * 32.0 + 16.0), float(t.y * 32.0 + 16.0));
}

Vec2 TileCentre(int32_t col, int32_t row) {
  return Vec2(float(int64_t(col) * 32 + 16), float(int64_t(row) * 32 + 16));
}

double AngleTo(float x0, float y0, float x1, float y1) {
  float dx = x1 - x0;
  float dy = -(y1 - y0);
  if (dx == 0.0f) {
    if (dy > 0.0f) return 0.0;
    if (dy < 0.0f) return 180.0;
    return -1.0;
  }
  if (dy == 0.0f) return dx > 0.0f ? 90.0 : 270.0;
  double a = std::atan(double(dx / dy)) * 180.0 * 0.31830988619288864;
  if (dy < 0.0f) return a + 180.0;
  if (dx > 0.0f) return a;
  return a + 360.0;
}

float NormalizeAngle(float a) {
  if (!std::isfinite(a)) return 0.0f;
  // fmod is exact, so this gives the very value that repeated steps of 360 would reach.
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;  // a tiny negative angle rounds up to 360 above
  return a;
}

double AngleDiff(float a, float b) {
  a = NormalizeAngle(a);
  b = NormalizeAngle(b);
  if (a == b) return 0.0;
  double d = double(b) - double(a);
  if (std::fabs(d) <= 180.0) return d;
  return d < 0.0 ? d + 360.0 : d - 360.0;
}

float TileDistance(const TilePos& a, const TilePos& b) {
  int32_t dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  int32_t big = dx > dy ? dx : dy, small = dx > dy ? dy : dx;
  if (small == 0) return float(big);
  return float(big - small) + float(small) * 1.5f;
}

float Distance(const Vec2& a, const Vec2& b) {
  float dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y);
  float big = dx > dy ? dx : dy, small = dx > dy ? dy : dx;
  if (small == 0.0f) return big;
  return (big - small) + small * 1.5f;
}

void BuildTrigTables() {
  double angle = 0.0;
  for (int k = 0; k <= 90; ++k) {
    sinTable[k] = std::sin(angle);
    angle += 0.017453292519444445;
  }
  for (int i = 1; i <= 89; ++i) sinTable[90 + i] = sinTable[90 - i];
  for (int k = 0; k < 180; ++k) sinTable[180 + k] = -sinTable[k];
  for (int j = 0; j < 360; ++j) cosTable[j] = sinTable[(j + 90) % 360];
}

void BuildRotationMap(uint16_t* map, int width, int height, int degrees) {
  float s = float(sinTable[degrees]);
  float c = float(cosTable[degrees]);
  float cx = float(width - 1) / 2.0f;
  float cy = float(height - 1) / 2.0f;
  for (int r = 0; r < height; ++r) {
    float dy = float(r) - cy;
    for (int col = 0; col < width; ++col) {
      float dx = float(col) - cx;
      int32_t sx = RoundToInt(dx * c + cx - dy * s);
      int32_t sy = RoundToInt(dx * s + dy * c + cy);
      map[r * width + col] =
          (sx >= 0 && sx < width && sy >= 0 && sy < height) ? uint16_t(sy * width + sx) : uint16_t(0xFFFF);
    }
  }
}

void BuildRotationMaps() {
  if (!rotationMaps) rotationMaps = new uint16_t[360][32 * 32];  // lives to the end of the process
  for (int d = 0; d < 360; ++d) BuildRotationMap(rotationMaps[d], 32, 32, d);
}

int WholeDegree(float angle) {
  int32_t a = RoundToInt(angle) % 360;
  if (a < 0) a += 360;
  return a;
}
