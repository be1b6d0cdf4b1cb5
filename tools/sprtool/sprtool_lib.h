// sprtool: turns a .spr picture into a PNG (frames stacked from top to bottom, the transparent key as
// alpha 0) plus a small text file with what a PNG cannot say (frame size, frame count, the transparent
// flag and the frame-range table), and back. The round trip gives the same .spr bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/common/pack.h"

namespace sprtool {

// What the .ranges file beside the PNG holds.
struct FrameTable {
  int width = 0;
  int height = 0;
  int frames = 0;
  bool transparent = true;
  bool table = false;  // the .spr carries a frame-range table (possibly with no entries)
  std::vector<FrameRange> ranges;
};

std::string FormatFrameTable(const FrameTable& t);
// False with a message on a line that is not understood or a value that is out of range.
bool ParseFrameTable(const std::string& text, FrameTable& out, std::string& error);

// .spr bytes -> PNG bytes and the .ranges text. `warning` is set (and the call still succeeds) when
// something of the file cannot be carried over, such as bit 15 of a pixel.
bool SprToPng(const std::vector<uint8_t>& spr, std::vector<uint8_t>& png, std::string& ranges,
              std::string& error, std::string* warning = nullptr);
// PNG bytes and .ranges text (empty text: one frame as large as the PNG, transparent, no table) -> .spr.
bool PngToSpr(const std::vector<uint8_t>& png, const std::string& ranges, std::vector<uint8_t>& spr,
              std::string& error);

// The command line; returns the exit code (0 done, 1 refused input or failed write, 2 wrong usage).
int Run(int argc, char** argv);

}  // namespace sprtool
