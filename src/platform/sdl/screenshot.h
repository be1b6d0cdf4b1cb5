// F12 keeps the picture on the screen as a PNG file in the user folder's screenshots/ folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace platform::sdl {

// Writes a 640 x 480 picture of 5-6-5 pixels (rows of 640) as an 8-bit RGB PNG file. False when the file
// cannot be written; no half-written file is left behind.
bool WriteScreenshot(const std::string& path, const uint16_t* pixels);

// A new file name in `folder` for a screenshot taken at `when`: quarzel-YYYYMMDD-HHMMSS.png, with -2, -3
// ... added when that name is taken. The folder is made when missing; "" when it cannot be.
std::string NewScreenshotPath(const std::string& folder, std::time_t when);

}  // namespace platform::sdl
