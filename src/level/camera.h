// The rule by which the view follows the agent and keeps to the map. One pure function, so the game
// and the demo bot (which must know where the next frame's camera stands to aim with the mouse) step
// the camera alike.
#pragma once

#include <cstdint>

#include "math/geometry.h"

// The agent never comes closer to a screen edge than this while the camera follows it.
constexpr float kCameraMarginX = 160.0f;
constexpr float kCameraMarginY = 120.0f;

// The camera (the map pixel at the screen's top left) one frame on from `camera`. With an `agent`
// position the camera drifts toward centring the agent, 1.5 pixels a frame per axis once it is more than
// 2 pixels off on either, and keeps the agent at least the margins from the screen's edges; without
// (the free camera, or no agent) it stays where it is. Then it is kept on a map of `pixelWidth` x
// `pixelHeight`; a map smaller than the screen on an axis is centred on it.
Vec2 StepCamera(Vec2 camera, const Vec2* agent, int32_t pixelWidth, int32_t pixelHeight);

// The whole pixel the drawing starts from.
inline TilePos CameraPixel(Vec2 camera) {
  return TilePos(RoundToInt(camera.x), RoundToInt(camera.y));
}
