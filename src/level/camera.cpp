#include "level/camera.h"

#include <algorithm>
#include <cmath>

#include "gfx/colour.h"

Vec2 StepCamera(Vec2 camera, const Vec2* agent, int32_t pixelWidth, int32_t pixelHeight) {
  if (agent) {
    const Vec2 wanted = *agent - Vec2(float(kScreenWidth / 2), float(kScreenHeight / 2));
    const float dx = wanted.x - camera.x, dy = wanted.y - camera.y;
    if (!(std::abs(dx) <= 2.0f && std::abs(dy) <= 2.0f)) {
      camera.x += std::abs(dx) <= 1.5f ? dx : (dx > 0 ? 1.5f : -1.5f);
      camera.y += std::abs(dy) <= 1.5f ? dy : (dy > 0 ? 1.5f : -1.5f);
    }
    // The gentle follow is slower than the agent walks, so on a long way the agent would drift off the
    // screen: past a margin of a quarter of the screen the camera keeps pace with the agent.
    camera.x = std::clamp(camera.x, agent->x - (kScreenWidth - kCameraMarginX), agent->x - kCameraMarginX);
    camera.y = std::clamp(camera.y, agent->y - (kScreenHeight - kCameraMarginY), agent->y - kCameraMarginY);
  }
  // A map narrower or lower than the screen is centred on that axis, with the outside tile around it;
  // clamping it to both edges in turn would make the view jump between them from frame to frame.
  if (pixelWidth < kScreenWidth)
    camera.x = float((pixelWidth - kScreenWidth) / 2);
  else if (camera.x < 0.0f)
    camera.x = 0.0f;
  else if (camera.x + float(kScreenWidth) > float(pixelWidth))
    camera.x = float(pixelWidth - kScreenWidth);
  if (pixelHeight < kScreenHeight)
    camera.y = float((pixelHeight - kScreenHeight) / 2);
  else if (camera.y < 0.0f)
    camera.y = 0.0f;
  else if (camera.y + float(kScreenHeight) > float(pixelHeight))
    camera.y = float(pixelHeight - kScreenHeight);
  return camera;
}
