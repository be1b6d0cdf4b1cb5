// Points, tile coordinates, the rounding rule, the angle convention and the cheap distances of the game
// world. Angles are degrees: 0 points up the screen, 90 right, growing clockwise; -1 means no direction.
#pragma once

#include <cstdint>

#include "math/tile_size.h"

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  Vec2() = default;
  Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(const Vec2& o) const { return Vec2(x + o.x, y + o.y); }
  Vec2 operator-(const Vec2& o) const { return Vec2(x - o.x, y - o.y); }
  Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
  Vec2& operator+=(const Vec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Vec2& o) const { return !(*this == o); }
};

// An integer point: mostly a tile (column x, row y), sometimes a pixel. Built column first.
struct TilePos {
  int32_t y = 0;
  int32_t x = 0;
  TilePos() = default;
  TilePos(int32_t col, int32_t row) : y(row), x(col) {}
  bool operator==(const TilePos& o) const { return x == o.x && y == o.y; }
  bool operator!=(const TilePos& o) const { return !(*this == o); }
};

// Halves round up for positive values; negative values always round down (-2.2 -> -3, -0.1 -> -1).
int32_t RoundToInt(float v);
TilePos TileOf(const Vec2& p);
Vec2 TileCentre(const TilePos& t);
Vec2 TileCentre(int32_t col, int32_t row);
// Direction from point 0 to point 1 in [0, 360), or -1 when the points are the same.
double AngleTo(float x0, float y0, float x1, float y1);
inline double AngleTo(const Vec2& from, const Vec2& to) {
  return AngleTo(from.x, from.y, to.x, to.y);
}
// Brings an angle into [0, 360), as adding or taking 360 until it fits would, but in bounded time for
// any value: an infinite or NaN angle becomes 0.
float NormalizeAngle(float a);
// Signed turn from a to b in [-180, 180]; positive turns clockwise.
double AngleDiff(float a, float b);
// Eight-direction path length: straight steps cost 1, diagonal steps 1.5; no square root.
float TileDistance(const TilePos& a, const TilePos& b);
float Distance(const Vec2& a, const Vec2& b);

// Sine and cosine of each whole degree, and for each whole degree the map of source pixels that turns a
// 32 x 32 picture (entry sy * 32 + sx per target pixel, row-major; 0xFFFF where no source pixel lands).
extern double sinTable[360];
extern double cosTable[360];
extern uint16_t (*rotationMaps)[32 * 32];
void BuildTrigTables();
void BuildRotationMaps();
// Fills a map of width x height entries for pictures of another size, by the same rule.
void BuildRotationMap(uint16_t* map, int width, int height, int degrees);
// The index of a float angle into the whole-degree tables: rounded, then modulo 360.
int WholeDegree(float angle);
// The unit step of a whole-degree angle: (sin, -cos), so 0 points up.
inline Vec2 Direction(int degree) {
  return Vec2(float(sinTable[degree]), float(-cosTable[degree]));
}
// Where a step of `distance` pixels along `angle`, taken to the whole degree, leads: how creatures walk.
inline Vec2 StepAlong(const Vec2& from, float angle, float distance) {
  const int i = WholeDegree(angle);
  return Vec2(float(from.x + distance * sinTable[i]), float(from.y - distance * cosTable[i]));
}
