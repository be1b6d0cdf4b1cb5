// How a word-wrapped text is laid out in a box: the one walk that Font::DrawText draws with and that the
// checks of the texts measure with, so a text that the content tool finds fitting is drawn the same way.
#pragma once

#include <cstdint>

// The white-space test of the text layout: blank, tab, line feed, vertical tab, form feed, return.
inline bool IsTextSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Walks `text` through the box as the game draws it: `widthOf(byte)` is a character's width (0 for one
// the font lacks), `put(byte, x, y)` places a character and returns nothing. A word that does not fit the
// rest of the line starts the next one; a line feed starts the next one; a blank that would reach the
// right edge breaks the line instead of being drawn. The first line is at `top`, and the walk stops before
// a line that would end below `bottom`. True when every character was placed.
template <typename WidthOf, typename Put>
bool WalkText(const char* text, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t lineHeight,
              WidthOf widthOf, Put put) {
  if (right < left || bottom < top || !text) return false;
  const int32_t spaceWidth = widthOf(uint8_t(' '));
  int32_t x = left, y = top;
  const char* p = text;
  auto newLine = [&]() {
    x = left;
    y += lineHeight;
    return y + lineHeight <= bottom;
  };
  while (*p) {
    const char* end = p;
    int32_t wordWidth = 0;
    while (*end && !IsTextSpace(*end)) wordWidth += widthOf(uint8_t(*end++));
    if (wordWidth > right - x && !newLine()) return false;
    for (; p < end; ++p) {
      put(uint8_t(*p), x, y);
      x += widthOf(uint8_t(*p));
    }
    if (*p && IsTextSpace(*p)) {
      if (*p == '\n') {
        if (!newLine()) return false;
      } else if (spaceWidth >= right - x) {
        if (!newLine()) return false;
      } else {
        put(uint8_t(' '), x, y);
        x += spaceWidth;
      }
      ++p;
    }
  }
  return true;
}

// What a text takes in a box `width` wide and `height` high (from its top-left corner): the lines it
// starts, whether all of it was drawn, and whether a word too long for any line runs past the right edge.
struct TextFit {
  int32_t lines = 0;
  bool complete = false;
  bool overhang = false;
  bool Fits() const { return complete && !overhang; }
};

template <typename WidthOf>
TextFit MeasureText(const char* text, int32_t width, int32_t height, int32_t lineHeight, WidthOf widthOf) {
  TextFit fit;
  int32_t lastY = -1;
  fit.complete =
      WalkText(text, 0, 0, width, height, lineHeight, widthOf, [&](uint8_t c, int32_t x, int32_t y) {
        if (y != lastY) {
          ++fit.lines;
          lastY = y;
        }
        if (x + widthOf(c) > width) fit.overhang = true;
      });
  return fit;
}
