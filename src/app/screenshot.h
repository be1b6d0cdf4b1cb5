// F12: the picture on the screen as a PNG file in the user folder's screenshots/ folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace app {

// A new file name in `folder` for a screenshot taken at `when`: quarzel-YYYYMMDD-HHMMSS.png, with -2, -3
// ... added when that name is taken. The folder is made when missing; "" when it cannot be.
std::string NewScreenshotPath(const std::string& folder, std::time_t when);
// Writes the back buffer into a new file of the user folder's screenshots/ folder; its path, or "" when
// there is no user folder or the file cannot be written. In a mission the messages say which it was.
std::string TakeScreenshot();

}  // namespace app
