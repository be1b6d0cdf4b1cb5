/*
 * Renders text into one-bit masks through FreeType and turns them into styled label canvases.
 * FontFace keeps the FreeType library and face behind Impl, and Open must succeed before
 * SetPixelSize, Render, Kerning or the metrics do anything; until then they return 0, false or
 * nothing. RenderLine sets each byte's glyph along a pen with kerning and tracking, then copies
 * them into one mask cropped to their ink. StyleLabel colours that mask, adds a rim and a shadow,
 * and RenderLabel lowers the pixel size until the styled result fits.
 */
#include "content/art/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <filesystem>

namespace content::art {

struct FontFace::Impl {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {}

// The face is released before the library that owns it.
FontFace::~FontFace() {
  if (impl_->face) FT_Done_Face(impl_->face);
  if (impl_->lib) FT_Done_FreeType(impl_->lib);
}

std::string FindFontFile(const std::string& fileName) {
  static const char* dirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                               "/usr/share/fonts/TTF", "/usr/local/share/fonts"};
  for (const char* d : dirs) {
    std::filesystem::path p = std::filesystem::path(d) / fileName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

bool FontFace::Open(const std::string& fileName) {
  std::string path = FindFontFile(fileName);
  if (path.empty()) {
    error_ = "font " + fileName + " not found (install fonts-dejavu-core)";
    return false;
  }
  // The library is started once and kept across later Open calls.
  if (!impl_->lib && FT_Init_FreeType(&impl_->lib) != 0) {
    error_ = "FreeType did not start";
    return false;
  }
  // Any face from an earlier Open is released first, so one FontFace can be reopened with another
  // file.
  if (impl_->face) FT_Done_Face(impl_->face);
  impl_->face = nullptr;
  if (FT_New_Face(impl_->lib, path.c_str(), 0, &impl_->face) != 0) {
    error_ = "cannot read font " + path;
    return false;
  }
  return true;
}

void FontFace::SetPixelSize(int px) {
  if (impl_->face) FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(px));
}

int FontFace::Ascender() const {
  if (!impl_->face) return 0;
  // FreeType metrics are 26.6 fixed point, and the shift drops the fraction.
  return int(impl_->face->size->metrics.ascender >> 6);
}

int FontFace::Descender() const {
  if (!impl_->face) return 0;
  // FreeType gives the descender as a negative value; negating it and adding 63 rounds up, so -200
  // (3.125 px) becomes (200 + 63) >> 6 = 4.
  return int((-impl_->face->size->metrics.descender + 63) >> 6);
}

bool FontFace::Render(uint32_t codepoint, Glyph& out) {
  out = Glyph();
  if (!impl_->face) return false;
  FT_UInt index = FT_Get_Char_Index(impl_->face, codepoint);
  // Glyph index 0 means the font lacks the character; such characters fail, so RenderLine skips
  // them, except a space.
  if (index == 0 && codepoint != ' ') return false;
  FT_Int32 flags = FT_LOAD_TARGET_MONO;
  if (hinting_ == 1) flags |= FT_LOAD_FORCE_AUTOHINT;
  // Mode 2 replaces the flags entirely, so the mono load target is dropped as well.
  if (hinting_ == 2) flags = FT_LOAD_NO_HINTING;
  if (FT_Load_Glyph(impl_->face, index, flags) != 0) return false;
  FT_GlyphSlot slot = impl_->face->glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
  const FT_Bitmap& bm = slot->bitmap;
  out.mask.w = int(bm.width);
  out.mask.h = int(bm.rows);
  out.mask.on.assign(size_t(out.mask.w) * out.mask.h, 0);
  for (int y = 0; y < out.mask.h; ++y) {
    // A mono bitmap packs eight pixels per byte with the leftmost in the top bit, and pitch is the
    // row stride in bytes.
    const unsigned char* row = bm.buffer + y * bm.pitch;
    for (int x = 0; x < out.mask.w; ++x)
      out.mask.on[size_t(y) * out.mask.w + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  // The advance is rounded to the nearest pixel: 608 (9.5 px) becomes (608 + 32) >> 6 = 10.
  out.advance = int((slot->advance.x + 32) >> 6);
  return true;
}

int FontFace::Kerning(uint32_t left, uint32_t right) {
  if (!impl_->face || !FT_HAS_KERNING(impl_->face)) return 0;
  FT_Vector k;
  FT_UInt a = FT_Get_Char_Index(impl_->face, left), b = FT_Get_Char_Index(impl_->face, right);
  if (FT_Get_Kerning(impl_->face, a, b, FT_KERNING_DEFAULT, &k) != 0) return 0;
  // The arithmetic shift floors the 26.6 kerning to whole pixels.
  return int(k.x >> 6);
}

TextMask RenderLine(FontFace& face, const std::string& text, int tracking, bool fullHeight) {
  struct Placed {
    Glyph g;
    int x;
  };
  std::vector<Placed> placed;
  // minX and maxX start at opposite extremes, so if no glyph has ink they stay crossed and an
  // empty mask is returned.
  int pen = 0, minX = INT_MAX, maxX = INT_MIN, maxTop = 0, maxBelow = 0;
  uint32_t prev = 0;
  // Reading bytes as unsigned char keeps code points above 127 from turning negative.
  for (unsigned char ch : text) {
    Glyph g;
    if (!face.Render(ch, g)) continue;
    // prev is only set once a glyph has rendered, so the first glyph gets no kerning and skipped
    // characters are passed over.
    if (prev) pen += face.Kerning(prev, ch);
    prev = ch;
    if (g.mask.w > 0) {
      minX = std::min(minX, pen + g.left);
      maxX = std::max(maxX, pen + g.left + g.mask.w);
      maxTop = std::max(maxTop, g.top);
      maxBelow = std::max(maxBelow, g.mask.h - g.top);
    }
    placed.push_back({g, pen});
    // Tracking also follows the last glyph, but the width comes from ink alone, so it adds no
    // trailing space.
    pen += g.advance + tracking;
  }
  TextMask out;
  if (minX > maxX) return out;
  if (fullHeight) {
    maxTop = std::max(maxTop, face.Ascender());
    maxBelow = std::max(maxBelow, face.Descender());
  }
  out.mask.w = maxX - minX;
  out.mask.h = maxTop + maxBelow;
  out.baseline = maxTop;
  out.mask.on.assign(size_t(out.mask.w) * out.mask.h, 0);
  for (const Placed& p : placed)
    for (int y = 0; y < p.g.mask.h; ++y)
      for (int x = 0; x < p.g.mask.w; ++x)
        if (p.g.mask.At(x, y)) {
          // Subtracting minX puts the leftmost ink in column 0, and the baseline sits at row
          // maxTop.
          int tx = p.x + p.g.left + x - minX, ty = out.baseline - p.g.top + y;
          if (tx >= 0 && ty >= 0 && tx < out.mask.w && ty < out.mask.h)
            out.mask.on[size_t(ty) * out.mask.w + tx] = 1;
        }
  return out;
}

Canvas StyleLabel(const Mask& ink, const LabelStyle& st) {
  // The canvas gains the outline width on every side and the shadow width on the right and bottom.
  Canvas c(ink.w + 2 * st.outline + st.shadow, ink.h + 2 * st.outline + st.shadow);
  int ox = st.outline, oy = st.outline;
  // rows that hold ink, for the gradient
  int top = ink.h, bottom = 0;
  for (int y = 0; y < ink.h; ++y)
    for (int x = 0; x < ink.w; ++x)
      if (ink.At(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // The gradient runs from the top ink row to the bottom one; the span is at least 1, so ink one
  // row high does not divide by zero.
  float span = float(std::max(1, bottom - top));
  for (int y = 0; y < ink.h; ++y)
    for (int x = 0; x < ink.w; ++x) {
      if (!ink.At(x, y)) continue;
      Col col = Mix(st.top, st.bottom, Clamp01((y - top) / span));
      // Ink with open space above or to the left is lightened, otherwise ink open below or to the
      // right is darkened.
      if (!ink.At(x, y - 1) || !ink.At(x - 1, y))
        col = Mix(col, Col{255, 255, 240}, st.bevel);
      else if (!ink.At(x, y + 1) || !ink.At(x + 1, y))
        col = Scale(col, 1 - st.bevel);
      c.Set(x + ox, y + oy, col, 1);
    }
  c.OutlineColour(st.rim, st.outline, true);
  if (st.shadow > 0) {
    // Each opaque pixel stamps the shadow colour at diagonal offsets 1 to shadow, and the label is
    // then blitted over it.
    Canvas sh(c.W(), c.H());
    for (int y = 0; y < c.H(); ++y)
      for (int x = 0; x < c.W(); ++x)
        if (c.Opaque(x, y))
          for (int s = 1; s <= st.shadow; ++s) sh.Set(x + s, y + s, st.shadowCol, 1);
    sh.Blit(c, 0, 0);
    c = std::move(sh);
  }
  return c;
}

Canvas RenderLabel(FontFace& face, const std::string& text, int maxPx, int maxW, int maxH,
                   const LabelStyle& style, int tracking, bool fullHeight) {
  // Sizes are tried from maxPx down to 6 and the first that fits is returned; if none fits, the
  // size 6 result is returned anyway.
  for (int px = maxPx; px >= 6; --px) {
    face.SetPixelSize(px);
    TextMask tm = RenderLine(face, text, tracking, fullHeight);
    Canvas c = StyleLabel(tm.mask, style);
    if (c.W() <= maxW && c.H() <= maxH) return c;
  }
  face.SetPixelSize(6);
  return StyleLabel(RenderLine(face, text, tracking, fullHeight).mask, style);
}

}  // namespace content::art
