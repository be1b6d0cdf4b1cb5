// A text catalogue: the texts of one language by key, as the content tool writes them into the pack
// ("text\deutsch.cat", "text\english.cat") and the game reads them. Little-endian:
//   magic "QTXT", u32 version (1), u32 count,
//   then per text: u8 key length (1..63), the key (a..z, 0..9, '.', '_'),
//                  u16 text length (0..1999), the text (Windows-1252; no control characters but the line
//                  feed)
// with the keys in strictly rising byte order (so none is there twice) and nothing after the last text.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "util/byte_reader.h"

constexpr char kTextCatalogueMagic[4] = {'Q', 'T', 'X', 'T'};
constexpr uint32_t kTextCatalogueVersion = 1;
constexpr size_t kMaxTextKey = 63;
constexpr size_t kMaxText = 1999;  // a briefing's field holds 2000 bytes with its terminator
constexpr uint32_t kMaxCatalogueTexts = 4096;

struct TextCatalogue {
  std::map<std::string, std::string> texts;

  // The text of `key`, or null.
  const std::string* Find(const std::string& key) const {
    auto it = texts.find(key);
    return it == texts.end() ? nullptr : &it->second;
  }
};

inline bool IsTextKey(const std::string& key) {
  if (key.empty() || key.size() > kMaxTextKey) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_')) return false;
  return true;
}

// Whether a catalogue may hold `text`: short enough for the game's fields, and no control character but
// the line feed (a zero would end it early, the others mean nothing to the fonts).
inline bool IsCatalogueText(const std::string& text) {
  if (text.size() > kMaxText) return false;
  for (char c : text)
    if (uint8_t(c) < 0x20 && c != '\n') return false;
  return true;
}

inline std::optional<TextCatalogue> ParseTextCatalogue(const std::vector<uint8_t>& bytes) {
  ByteReader in(bytes);
  char magic[4];
  uint32_t version = 0, count = 0;
  if (!in.Bytes(magic, 4) || std::memcmp(magic, kTextCatalogueMagic, 4) != 0 || !in.U32(version) ||
      version != kTextCatalogueVersion || !in.U32(count))
    return std::nullopt;
  // Every text takes at least four bytes: a count the file cannot hold is refused before the loop.
  if (count > kMaxCatalogueTexts || count > in.Remaining() / 4) return std::nullopt;
  TextCatalogue out;
  std::string previous;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t keyLength = 0;
    uint16_t textLength = 0;
    if (!in.U8(keyLength)) return std::nullopt;
    const uint8_t* key = in.Take(keyLength);
    if (!key || !in.U16(textLength) || textLength > kMaxText) return std::nullopt;
    const uint8_t* text = in.Take(textLength);
    if (!text) return std::nullopt;
    std::string k(reinterpret_cast<const char*>(key), keyLength);
    std::string t(reinterpret_cast<const char*>(text), textLength);
    if (!IsTextKey(k) || !IsCatalogueText(t) || (i > 0 && k <= previous)) return std::nullopt;
    previous = k;
    out.texts.emplace(std::move(k), std::move(t));
  }
  if (!in.AtEnd()) return std::nullopt;
  return out;
}

// The file of a catalogue whose keys and texts are all allowed (see IsTextKey, IsCatalogueText).
inline std::vector<uint8_t> TextCatalogueBytes(const TextCatalogue& catalogue) {
  ByteWriter out;
  out.Bytes(kTextCatalogueMagic, 4);
  out.U32(kTextCatalogueVersion);
  out.U32(uint32_t(catalogue.texts.size()));
  for (const auto& [key, text] : catalogue.texts) {
    out.U8(uint8_t(key.size()));
    out.Bytes(key.data(), key.size());
    out.U16(uint16_t(text.size()));
    out.Bytes(text.data(), text.size());
  }
  return out.data;
}
