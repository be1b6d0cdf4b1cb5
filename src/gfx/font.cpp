#include "gfx/font.h"

#include <algorithm>
#include <cstring>

#include "gfx/colour.h"
#include "gfx/sprite_cache.h"

Font::Font() {
  for (int32_t& g : charToGlyph) g = -1;
}

int32_t Font::FindMarker(int32_t from, uint16_t white) {
  for (int32_t c = from + 1; c < sprite->width; ++c) {
    if (sprite->pixels[size_t(c)] == white) {
      sprite->pixels[size_t(c)] = kTransparentKey;
      return c;
    }
  }
  return sprite->width;
}

int Font::Load(const char* sprName, const char* cntName, const ColourLayout& colours) {
  auto picture = std::make_unique<Sprite>();
  if (!picture->Load(sprName, colours)) return 0;
  std::optional<std::vector<uint8_t>> cnt = ReadWholeFile(cntName);
  if (!cnt) return 0;
  // Only the first line counts: up to and including its line feed, at most 256 characters.
  std::vector<uint8_t> line;
  for (uint8_t b : *cnt) {
    if (line.size() == 256) break;
    line.push_back(b);
    if (b == '\n') break;
  }
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (line.empty()) return 0;
  sprite = std::move(picture);
  glyphCount = int32_t(line.size());
  glyphs.assign(size_t(glyphCount), Glyph{});
  for (int32_t& g : charToGlyph) g = -1;
  const uint16_t white = PackColour(colours, 255, 255, 255);
  int32_t pos = FindMarker(-1, white);
  for (int32_t i = 0; i < glyphCount; ++i) {
    int32_t next = FindMarker(pos, white);
    glyphs[size_t(i)] = Glyph{pos, next - pos};
    charToGlyph[line[size_t(i)]] = i;
    pos = next;
  }
  sprite->PixelsChanged();
  return 1;
}

void Font::DrawChar(uint16_t* dst, int ch, int32_t& x, int32_t& y, int pitch) const {
  if (!sprite) return;
  int32_t g = charToGlyph[ch & 255];
  if (g < 0) return;
  const Glyph& glyph = glyphs[size_t(g)];
  // The columns of the glyph that land inside the target, settled once for all its rows.
  const int32_t from = x < 0 ? std::min(-x, glyph.width) : 0;
  const int32_t to = int64_t(x) + glyph.width > pitch ? std::max(pitch - x, from) : glyph.width;
  for (int32_t row = 0; row < sprite->height; ++row) {
    int32_t ty = y + row;
    if (ty < 0 || ty >= kScreenHeight) continue;
    const uint16_t* src = sprite->pixels.data() + size_t(row) * sprite->width + glyph.x;
    uint16_t* out = dst + size_t(ty) * pitch;
    // Every pixel of the span is written, a transparent one with what was there: the same picture, in a
    // loop without branches that the compiler turns into a few wide moves.
    for (int32_t i = from; i < to; ++i) out[x + i] = src[i] != kTransparentKey ? src[i] : out[x + i];
  }
  x += glyph.width;
}

int32_t Font::TextWidth(const char* text) const {
  int32_t w = 0;
  for (const char* p = text; *p; ++p) {
    int32_t g = charToGlyph[uint8_t(*p)];
    if (g >= 0) w += glyphs[size_t(g)].width;
  }
  return w;
}

void Font::DrawText(uint16_t* dst, const char* text, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    int pitch, int /*clipHeight*/) const {
  if (!sprite) return;
  WalkText(
      text, left, top, right, bottom, sprite->height, [this](uint8_t c) { return CharWidth(c); },
      [&](uint8_t c, int32_t x, int32_t y) { DrawChar(dst, c, x, y, pitch); });
}

TextFit Font::Measure(const char* text, int32_t width, int32_t height) const {
  if (!sprite) return TextFit();
  return MeasureText(text, width, height, sprite->height, [this](uint8_t c) { return CharWidth(c); });
}
