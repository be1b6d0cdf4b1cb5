/*
 * Takes a screenshot: picks a fresh time-stamped PNG path in the user folder's screenshots folder,
 * locks the display's back buffer and writes it there through the PNG writer. In a mission, the
 * Level also shows a saved or failed message.
 */
#include "app/screenshot.h"

#include "app/game_globals.h"
#include "app/language.h"
#include "app/png_writer.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/system.h"

namespace app {
// Empty when the folder cannot be made, the local time is unknown or every numbered name is taken.
std::string NewScreenshotPath(const std::string& folder, std::time_t when) {
  if (folder.empty() || !files::MakeFolders(folder)) return std::string();
  std::tm local{};
  if (!platform::LocalTime(int64_t(when), local)) return std::string();
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
  const std::string base = folder + "/quarzel-" + stamp;
  std::string path = base + ".png";
  // A second picture in the same second gets "-2", then "-3", up to "-999".
  for (int n = 2; files::PathExists(path); ++n) {
    if (n > 999) return std::string();
    path = base + "-" + std::to_string(n) + ".png";
  }
  return path;
}

std::string TakeScreenshot() {
  std::string path;
  platform::Display* d = game->display;
  const std::string& user = files::UserDir();
  if (d && !user.empty()) {
    path =
        NewScreenshotPath(user + "/screenshots", std::time_t(game->host ? game->host->CalendarSeconds() : 0));
    uint16_t* pixels = nullptr;
    int pitch = 0;
    // The back buffer holds the frame shown last until the next frame draws.
    if (!path.empty() && d->Lock(&pixels, &pitch)) {
      if (!WriteScreenPng(path, pixels, pitch, game->colours)) path.clear();
      d->Unlock();
    } else {
      path.clear();
    }
  }
  // Also reached with an empty path when there is no display or user folder, so the player sees
  // the failure.
  if (game->gameMode == MODE_MISSION && game->level)
    game->level->AddMessage(Text(path.empty() ? TEXT_SCREENSHOT_FAILED : TEXT_SCREENSHOT_SAVED));
  return path;
}

}  // namespace app
