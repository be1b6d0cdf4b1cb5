#include "content/art/fonts.h"

#include <algorithm>
#include <cstdio>

#include "content/art/text.h"

namespace content::art {

FontStyle SmallFontStyle() {
  FontStyle s;
  s.file = "DejaVuSans-Bold.ttf";
  s.pixelSize = 16;
  s.height = 25;
  s.baseline = 18;
  s.top = Hex(0xF8F0D8);
  s.bottom = Hex(0xD8C890);
  s.rim = Hex(0x080810);
  s.fullOutline = true;
  s.gap = 0;
  s.spaceWidth = 6;
  return s;
}

FontStyle TinyFontStyle() {
  FontStyle s;
  s.file = "DejaVuSansCondensed-Bold.ttf";
  s.pixelSize = 10;
  s.height = 12;
  s.baseline = 10;
  s.top = Hex(0xF0F0E0);
  s.bottom = Hex(0xC8D0B8);
  s.rim = Hex(0x000000);
  s.fullOutline = false;
  s.gap = 0;
  s.spaceWidth = 4;
  s.hinting = 1;  // the font's own hints turn 8 into B and ! into I at this size
  return s;
}

std::string FontCharacters() {
  std::string s;
  for (int c = 32; c <= 126; ++c) s.push_back(char(c));
  // ä ö ü Ä Ö Ü ß, then € „ “ ” § ° as Windows-1252 bytes
  const unsigned char extra[] = {0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF,
                                 0x80, 0x84, 0x93, 0x94, 0xA7, 0xB0};
  for (unsigned char c : extra) s.push_back(char(c));
  return s;
}

// Unicode code point of a Windows-1252 byte, for the bytes the fonts carry.
static uint32_t CodePoint(unsigned char c) {
  switch (c) {
    case 0x80:
      return 0x20AC;
    case 0x84:
      return 0x201E;
    case 0x93:
      return 0x201C;
    case 0x94:
      return 0x201D;
    default:
      return c;
  }
}

bool MakeFontStrip(const FontStyle& style, FontStrip& out, std::string* error) {
  FontFace face;
  if (!face.Open(style.file)) {
    if (error) *error = face.Error();
    return false;
  }
  face.SetHinting(style.hinting);
  face.SetPixelSize(style.pixelSize);
  const std::string chars = FontCharacters();
  const int rim = style.fullOutline ? 1 : 0;  // columns of rim left of the ink
  const int after = 1;                        // rim or shadow column right of the ink

  struct Cell {
    Glyph g;
    int width;
  };
  std::vector<Cell> cells;
  int total = 0;
  for (unsigned char ch : chars) {
    Cell cell;
    if (!face.Render(CodePoint(ch), cell.g)) {
      if (error) *error = "font " + style.file + " has no glyph for byte " + std::to_string(int(ch));
      return false;
    }
    if (ch == ' ' || cell.g.mask.w == 0)
      cell.width = style.spaceWidth;
    else
      cell.width = rim + cell.g.mask.w + after + style.gap;
    cells.push_back(cell);
    total += cell.width;
  }

  // Ink gradient runs from the top of the capitals to the baseline.
  Glyph cap;
  face.Render('H', cap);
  const int capTop = style.baseline - cap.top;

  Canvas canvas(total, style.height);
  out.widths.clear();
  int x = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& cell = cells[i];
    Canvas glyph(cell.width, style.height);
    // a glyph that would reach the marker row or fall off the bottom (the underscore, which is also the
    // console cursor) moves as a whole, keeping its shape
    int firstRow = style.baseline - cell.g.top, lastRow = firstRow + cell.g.mask.h - 1;
    int shift = 0;
    if (lastRow > style.height - 1) shift = style.height - 1 - lastRow;
    if (firstRow + shift < 1 + rim) shift = 1 + rim - firstRow;
    for (int gy = 0; gy < cell.g.mask.h; ++gy)
      for (int gx = 0; gx < cell.g.mask.w; ++gx) {
        if (!cell.g.mask.At(gx, gy)) continue;
        int py = style.baseline - cell.g.top + gy + shift;
        if (py < 1 || py >= style.height) continue;
        float t = Clamp01(float(py - capTop) / float(std::max(1, style.baseline - 1 - capTop)));
        glyph.Set(rim + gx, py, Mix(style.top, style.bottom, t), 1);
      }
    if (style.fullOutline) {
      glyph.OutlineColour(style.rim, 1, true);
    } else {
      Canvas shadow(cell.width, style.height);
      for (int py = 0; py < style.height; ++py)
        for (int px = 0; px < cell.width; ++px)
          if (glyph.Opaque(px, py)) {
            shadow.Set(px + 1, py, style.rim);
            shadow.Set(px, py + 1, style.rim);
            shadow.Set(px + 1, py + 1, style.rim);
          }
      shadow.Blit(glyph, 0, 0);
      glyph = std::move(shadow);
    }
    // row 0 belongs to the markers
    for (int px = 0; px < cell.width; ++px) glyph.Set(px, 0, Col{}, 0);
    canvas.Blit(glyph, x, 0);
    out.widths.push_back(cell.width);
    x += cell.width;
  }

  // Row 0 is empty apart from the markers, so the game finds exactly one per glyph.
  out.picture = ToSpr(canvas);
  x = 0;
  for (int w : out.widths) {
    out.picture.At(0, x, 0) = 0x7FFF;
    x += w;
  }
  out.cnt = chars + "\n";
  return true;
}

bool WriteFonts(Pack& pack) {
  struct Item {
    FontStyle style;
    const char* name;
  };
  const Item items[] = {{SmallFontStyle(), "menu\\smallfont"}, {TinyFontStyle(), "menu\\tinyfont"}};
  bool ok = true;
  for (const Item& it : items) {
    FontStrip strip;
    std::string error;
    if (!MakeFontStrip(it.style, strip, &error)) {
      std::fprintf(stderr, "quarzel-content: %s\n", error.c_str());
      ok = false;
      continue;
    }
    ok = pack.WriteSpr(std::string(it.name) + ".spr", strip.picture) && ok;
    ok = pack.WriteText(std::string(it.name) + ".cnt", strip.cnt) && ok;
  }
  return ok;
}

}  // namespace content::art
