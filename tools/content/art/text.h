// Text through FreeType, always without anti-aliasing (monochrome, hinted): the game draws with a
// colour key, so every pixel of a letter is either ink or hole. Used by the fonts, the menu labels,
// the headings and the logo.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/art/raster.h"

namespace content::art {

// A one-bit picture: `on` holds w*h bytes of 0 or 1.
struct Mask {
  int w = 0, h = 0;
  std::vector<uint8_t> on;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[size_t(y) * w + x]; }
};

struct Glyph {
  Mask mask;
  int left = 0;     // pen x to the first column of the mask
  int top = 0;      // baseline to the first row of the mask (upwards)
  int advance = 0;  // pen step in whole pixels
};

class FontFace {
 public:
  FontFace();
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The file is looked up in the DejaVu folders of the system; false when it is not there.
  bool Open(const std::string& fileName);
  void SetPixelSize(int px);
  // 0: the font's own hinting, 1: FreeType's auto-hinter, 2: no hinting.
  void SetHinting(int mode) { hinting_ = mode; }
  bool Render(uint32_t codepoint, Glyph& out);
  int Kerning(uint32_t left, uint32_t right);
  int Ascender() const;   // whole pixels above the baseline
  int Descender() const;  // whole pixels below the baseline (positive)
  const std::string& Error() const { return error_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
  int hinting_ = 0;
};

// Full path of a DejaVu font file, or empty when none is installed under that name.
std::string FindFontFile(const std::string& fileName);

// One line of text (bytes taken as Latin-1 code points, which is what Windows-1252 is for every letter
// the game uses) as a mask; `baseline` is the mask row of the baseline. `tracking` adds pixels between
// letters.
struct TextMask {
  Mask mask;
  int baseline = 0;
};
// With `fullHeight` the mask spans the face's whole ascender and descender, so lines of different text
// get the same height and baseline.
TextMask RenderLine(FontFace& face, const std::string& text, int tracking = 0, bool fullHeight = false);

// A styled label: ink filled with a vertical gradient (top to bottom), then `outline` pixels of a dark rim,
// then a drop shadow of `shadow` pixels to the lower right.
struct LabelStyle {
  Col top = Hex(0xF8E8B0);
  Col bottom = Hex(0xC89838);
  Col rim = Hex(0x181008);
  int outline = 2;
  int shadow = 2;
  Col shadowCol = Hex(0x000000);
  float bevel = 0.25f;  // lighter top-left and darker bottom-right inner edge
};
Canvas StyleLabel(const Mask& ink, const LabelStyle& style);

// Largest pixel size (from `maxPx` downwards) at which `text` fits maxW x maxH once styled.
Canvas RenderLabel(FontFace& face, const std::string& text, int maxPx, int maxW, int maxH,
                   const LabelStyle& style, int tracking = 0, bool fullHeight = false);

}  // namespace content::art
