#include "platform/cp1252.h"

#include <cstdint>

namespace platform {

namespace {

// Code points of the bytes 0x80..0x9F; 0 where the code page defines no character.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte of a code point in Windows-1252, or 0 when the page lacks it.
uint8_t Cp1252Byte(uint32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<uint8_t>(code);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] != 0 && kHigh[i] == code) return static_cast<uint8_t>(0x80 + i);
  }
  return 0;
}

}  // namespace

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 1;
    uint32_t code = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      code = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = lead < 0xF0 ? 3 : 0;
      code = lead & 0x0F;
    } else if (lead >= 0xC2) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0x80) {
      length = 0;  // a stray continuation byte, or an overlong lead
    }
    if (length == 0 || i + length > text.size()) {
      ++i;
      continue;
    }
    bool whole = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        whole = false;
        break;
      }
      code = (code << 6) | (next & 0x3F);
    }
    // An overlong form would smuggle a plain sign past anyone looking at the bytes: not a character.
    static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!whole || code < kLeast[length]) {
      ++i;
      continue;
    }
    i += length;
    if (code < 0x20 || code == 0x7F) continue;
    if (const uint8_t byte = Cp1252Byte(code)) out += static_cast<char>(byte);
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    uint32_t code = byte;
    if (byte >= 0x80 && byte < 0xA0) code = kHigh[byte - 0x80] != 0 ? kHigh[byte - 0x80] : '?';
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

}  // namespace platform
