/*
 * Angle, distance and tile helpers on a grid of 32-pixel tiles, most of them handing on to the
 * world rules, together with the shared sine and cosine tables and a rotation map for each whole
 * degree for 32 by 32 pictures. BuildTrigTables fills the tables and marks every map as not yet
 * built, because the maps are computed from those tables. RotationMap allocates the store for all
 * 360 maps on its first call, then builds each degree's map the first time that degree is asked
 * for and records it in a bitset. PrepareRotationMaps and BuildRotationMaps build the remaining
 * degrees ahead of use.
 */
#include "math/geometry.h"

#include <bitset>
#include <cmath>
#include <cstdint>
#include <memory>

#include "math/rotation_maps.h"
#include "math/world_rules.h"

double sinTable[360];
double cosTable[360];
uint16_t (*rotationMaps)[32 * 32] = nullptr;

namespace {
// Which degrees of rotationMaps hold their map: each is made the first time a picture is turned by it.
std::bitset<360> rotationMapBuilt;
}  // namespace

int32_t RoundToInt(float v) {
  return world::RoundToInt(v);
}

TilePos TileOf(const Vec2& p) {
  // The shift divides by 32 and rounds down, so x = 70 lands in column 2 and x = -1 lands in
  // column -1, not in column 0.
  return TilePos(RoundToInt(p.x) >> 5, RoundToInt(p.y) >> 5);
}

Vec2 TileCentre(const TilePos& t) {
  return Vec2(float(t.x * 32.0 + 16.0), float(t.y * 32.0 + 16.0));
}

Vec2 TileCentre(int32_t col, int32_t row) {
  // The product is taken in 64 bits, so a very large column or row cannot overflow before it
  // becomes a float.
  return Vec2(float(int64_t(col) * 32 + 16), float(int64_t(row) * 32 + 16));
}

double AngleTo(float x0, float y0, float x1, float y1) {
  return world::AngleTo(x0, y0, x1, y1);
}

float NormalizeAngle(float a) {
  return world::NormalizeAngle(a);
}

double AngleDiff(float a, float b) {
  return world::AngleDiff(a, b);
}

float TileDistance(const TilePos& a, const TilePos& b) {
  int32_t dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  int32_t big = dx > dy ? dx : dy, small = dx > dy ? dy : dx;
  if (small == 0) return float(big);
  return float(big - small) + float(small) * 1.5f;
}

float Distance(const Vec2& a, const Vec2& b) {
  return world::Distance8(a.x, a.y, b.x, b.y);
}

void BuildTrigTables() {
  world::BuildSineTables(sinTable, cosTable);
  rotationMapBuilt.reset();  // the maps are made from the tables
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
      // Each destination pixel is turned about the picture's centre to find the source pixel it
      // takes. A source outside the picture gives 0xFFFF, and every index of a 32 by 32 picture
      // (at most 1023) fits in 16 bits.
      int32_t sx = RoundToInt(dx * c + cx - dy * s);
      int32_t sy = RoundToInt(dx * s + dy * c + cy);
      map[r * width + col] =
          (sx >= 0 && sx < width && sy >= 0 && sy < height) ? uint16_t(sy * width + sx) : uint16_t(0xFFFF);
    }
  }
}

void BuildRotationMaps() {
  for (int d = 0; d < 360; ++d) RotationMap(d);
}

// This returns at once when every degree is built. BuildRotationMaps has no such check, but
// RotationMap still skips each map that is already built.
void PrepareRotationMaps() {
  if (rotationMapBuilt.all()) return;
  for (int d = 0; d < 360; ++d) RotationMap(d);
}

const uint16_t* RotationMap(int degrees) {
  // Nothing checks the range of degrees, so callers must pass a value in [0, 360), such as the
  // result of WholeDegree.
  if (!rotationMaps) rotationMaps = new uint16_t[360][32 * 32];  // lives to the end of the process
  if (!rotationMapBuilt[size_t(degrees)]) {
    BuildRotationMap(rotationMaps[degrees], 32, 32, degrees);
    rotationMapBuilt[size_t(degrees)] = true;
  }
  return rotationMaps[degrees];
}

int WholeDegree(float angle) {
  // C++ % keeps the sign of the dividend, so -90 stays -90 and then becomes 270. A value of 725
  // gives 5.
  int32_t a = RoundToInt(angle) % 360;
  if (a < 0) a += 360;
  return a;
}
