// The game's icon for the desktop's launcher: a dark tactical badge with a green sight and a metal Q, drawn
// afresh at each size (not scaled down) so that the small ones stay sharp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/art/raster.h"

namespace content {

// The sizes the desktop's icon theme gets, in pixels.
inline constexpr int kIconSizes[] = {32, 64, 128, 256};

namespace art {
// The icon at `size` x `size` pixels; coverage is its alpha.
Canvas DrawIcon(int size);
}  // namespace art

// An 8-bit RGBA PNG file of a canvas (straight alpha). Empty when it cannot be encoded.
std::vector<uint8_t> EncodeRgbaPng(const art::Canvas& canvas);

// Writes <dir>/hicolor/<n>x<n>/apps/<appId>.png for every size. False when a file cannot be written.
bool WriteIcons(const std::string& dir, const std::string& appId);

}  // namespace content
