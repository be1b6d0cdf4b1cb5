// Bitmap fonts: a picture with all glyphs side by side (glyph starts marked by white pixels in its top
// row) and a .cnt file listing the characters in that order. Text is drawn in the picture's own colours,
// word-wrapped inside a box.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/sprite.h"
#include "util/text_layout.h"

class Font {
 public:
  Font();
  virtual ~Font() = default;
  Font(Font&&) = default;
  Font& operator=(Font&&) = default;

  // Loads the picture in the screen's colour layout; 1 on success, 0 on failure (a font that did not load
  // draws nothing).
  int Load(const char* sprName, const char* cntName, const ColourLayout& colours);
  // Draws one character at (x, y) and advances x by its width; characters without a glyph draw nothing
  // and take no room. Pixels outside the target (pitch x 480) are not drawn.
  void DrawChar(uint16_t* dst, int ch, int32_t& x, int32_t& y, int pitch) const;
  // Word-wrapped text inside the box; the first line is drawn at `top`, and drawing stops before a line
  // that would end below `bottom`.
  void DrawText(uint16_t* dst, const char* text, int32_t left, int32_t top, int32_t right, int32_t bottom,
                int pitch, int clipHeight) const;
  // The column of the next marker (`white` in the picture's layout) after `from` (-1 to start); the marker
  // is made transparent. The picture's width when there is none.
  int32_t FindMarker(int32_t from, uint16_t white);

  int32_t LineHeight() const { return sprite ? sprite->height : 0; }
  // Width of the text on one line (characters without a glyph count 0).
  int32_t TextWidth(const char* text) const;
  // Width of one character (0 for one without a glyph).
  int32_t CharWidth(uint8_t c) const {
    const int32_t g = charToGlyph[c];
    return g >= 0 ? glyphs[size_t(g)].width : 0;
  }
  // What the text takes in a box `width` x `height`, wrapped as DrawText wraps it.
  TextFit Measure(const char* text, int32_t width, int32_t height) const;

  struct Glyph {
    int32_t x = 0;
    int32_t width = 0;
  };
  int32_t glyphCount = 0;
  std::vector<Glyph> glyphs;
  int32_t charToGlyph[256];
  std::unique_ptr<Sprite> sprite;
};
