// The two bitmap fonts of the game: a strip picture with one glyph after the other and a white marker
// pixel in row 0 at the left column of each glyph, plus the .cnt line that says which character each
// glyph is.
#pragma once

#include <string>

#include "content/art/raster.h"
#include "content/common/pack.h"

namespace content::art {

struct FontStyle {
  std::string file;         // DejaVu file name
  int pixelSize = 16;       // FreeType pixel size
  int height = 25;          // picture height (the game's line height)
  int baseline = 18;        // picture row just below the baseline
  Col top, bottom;          // ink gradient from cap height to baseline
  Col rim;                  // outline or shadow colour
  bool fullOutline = true;  // 1 px rim all round; else a shadow to the right and below
  int gap = 0;              // empty columns after each glyph
  int spaceWidth = 5;       // width of the space glyph
  int hinting = 0;          // see FontFace::SetHinting
};

FontStyle SmallFontStyle();
FontStyle TinyFontStyle();

// Every character the fonts carry, as Windows-1252 bytes in strip order: space, printable ASCII, then
// the German letters and signs.
std::string FontCharacters();

struct FontStrip {
  SprImage picture;
  std::string cnt;          // the .cnt file: the characters, then a line feed
  std::vector<int> widths;  // glyph widths in strip order
};
bool MakeFontStrip(const FontStyle& style, FontStrip& out, std::string* error);

bool WriteFonts(Pack& pack);

}  // namespace content::art
