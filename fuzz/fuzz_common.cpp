/*
 * Builds the files a fuzz harness loads, all in memory: sprite, tile set, map and wave bytes are
 * made with the format writers and registered through files::PutMemoryFile. FuzzSetUp has to run
 * first for each input, because it clears the memory files and resets the globals; the Put
 * functions fill the store after it. FuzzParts splits one fuzz input into several files by walking
 * a cursor over length prefixes. FuzzPutPicturesNamedIn takes each picture's size from a hash of
 * its name, so a given name always gets the same picture.
 */
#include "fuzz_common.h"

#include <string>

#include "app/game_globals.h"
#include "math/geometry.h"
#include "platform/files.h"
#include "util/ascii.h"
#include "util/byte_reader.h"
#include "util/sprite_format.h"
#include "util/wave_format.h"

namespace {

// A 32 x 32 sprite: frame 0 and then two frames for each range id.
std::vector<uint8_t> CreatureSprite(const std::vector<uint32_t>& ids) {
  SprFile s;
  s.width = s.height = 32;
  // Frame 0 plus two per id, so {1} gives 3 frames and {0, 1, 2} gives 7.
  s.frames = 1 + 2 * uint32_t(ids.size());
  s.flags = SPR_TRANSPARENT | SPR_RANGE_TABLE;
  // Every seventh pixel, counting from the first, is 0xFFFF; the rest are 0x1234.
  for (uint32_t i = 0; i < 32 * 32 * s.frames; ++i) s.pixels.push_back(i % 7 ? 0x1234 : 0xFFFF);
  // Range i starts at frame 1 + 2i and runs two frames, so the ids {0, 1, 2} get frames 1, 3 and
  // 5.
  for (size_t i = 0; i < ids.size(); ++i) s.ranges.push_back({ids[i], 1 + 2 * uint32_t(i), 2});
  return SprBytes(s);
}

std::vector<uint8_t> ShortWave() {
  ByteWriter samples;
  // 32 samples of 16 bits, rising by 512 each.
  for (int i = 0; i < 32; ++i) samples.U16(uint16_t(i * 512));
  return WaveFileBytes({{kWaveFormatChunk, WaveFormatRecord(1, 22050, 16)}, {kWaveDataChunk, samples.data}});
}

uint32_t Hash(std::string_view s) {
  // FNV-1a over the lowercased bytes, so names that differ only in case hash alike, in line with
  // the case-blind ".spr" test below.
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ uint8_t(AsciiLower(c))) * 16777619u;
  return h;
}

}  // namespace

std::vector<uint8_t> FuzzSprite(uint32_t width, uint32_t height, uint32_t frames, bool transparent) {
  SprFile s;
  s.width = width;
  s.height = height;
  s.frames = frames;
  s.flags = transparent ? uint32_t(SPR_TRANSPARENT) : 0u;
  const uint32_t n = width * height * frames;
  // Every fifth pixel, counting from the first, is 0xFFFF; the others step through 31 multiples of
  // 0x0421.
  for (uint32_t i = 0; i < n; ++i) s.pixels.push_back(i % 5 == 0 ? 0xFFFF : uint16_t(0x0421 * (i % 31)));
  return SprBytes(s);
}

MapFile FuzzMap(int32_t width, int32_t height, uint8_t tile, int32_t startCol, int32_t startRow) {
  MapFile m;
  m.header.width = width;
  m.header.height = height;
  SetText(m.header.tileSet, "t.til");
  m.header.startCol = startCol;
  m.header.startRow = startRow;
  // Row-major, width times height entries, every tile the same type.
  m.grid.assign(size_t(width) * size_t(height), tile);
  return m;
}

std::vector<uint8_t> FuzzTileSet(std::initializer_list<uint32_t> flags) {
  TileSetFile set;
  // Each entry is frame 0 of "t.spr" with its own flags.
  for (uint32_t f : flags) set.types.push_back({"t.spr", 0, f});
  return TileSetFileBytes(set);
}

std::vector<uint8_t> FuzzParts::Next() {
  // With fewer than two bytes left there is no room for a length, so what remains is the last
  // part.
  if (size_ - pos_ < 2) return Rest();
  // Little-endian: the bytes 03 00 'a' 'b' 'c' 'd' give a part "abc" and leave the cursor on 'd'.
  size_t n = size_t(data_[pos_]) | (size_t(data_[pos_ + 1]) << 8);
  pos_ += 2;
  // A length that runs past the end is cut to the bytes that are left.
  if (n > size_ - pos_) n = size_ - pos_;
  std::vector<uint8_t> part(data_ + pos_, data_ + pos_ + n);
  pos_ += n;
  return part;
}

std::vector<uint8_t> FuzzParts::Rest() {
  std::vector<uint8_t> part(data_ + pos_, data_ + size_);
  // After this every call to Next returns an empty part.
  pos_ = size_;
  return part;
}

void FuzzPutCreatureSprites() {
  files::PutMemoryFile("gfx\\player9.spr", CreatureSprite({0, 1, 2, 3, 4, 5, 6, 7}));
  files::PutMemoryFile("gfx\\terrorist1.spr", CreatureSprite({1}));
  files::PutMemoryFile("gfx\\terrorist2.spr", CreatureSprite({1}));
  files::PutMemoryFile("gfx\\bigboss.spr", CreatureSprite({0, 1, 2}));
  files::PutMemoryFile("gfx\\hostage1.spr", CreatureSprite({0}));
}

void FuzzPutLevelPictures() {
  files::PutMemoryFile("gfx\\digits.spr", FuzzSprite(8, 12, 11, true));
  files::PutMemoryFile("gfx\\haircross.spr", FuzzSprite(9, 9, 1, true));
  files::PutMemoryFile("gfx\\haircross2.spr", FuzzSprite(7, 7, 1, true));
  files::PutMemoryFile("gfx\\splat.spr", FuzzSprite(8, 8, 3, true));
  files::PutMemoryFile("gfx\\smoke1.spr", FuzzSprite(16, 16, 4, true));
  files::PutMemoryFile("gfx\\rocket.spr", FuzzSprite(32, 32, 1, true));
  files::PutMemoryFile("gfx\\grenade2.spr", FuzzSprite(6, 6, 2, true));
  files::PutMemoryFile("gfx\\jet2.spr", FuzzSprite(40, 40, 1, true));
  files::PutMemoryFile("gfx\\anim\\exp4.spr", FuzzSprite(24, 24, 4, true));
  files::PutMemoryFile("gfx\\anim\\largeexp.spr", FuzzSprite(48, 48, 4, true));
  files::PutMemoryFile("gfx\\anim\\gas.spr", FuzzSprite(32, 32, 4, true));
  files::PutMemoryFile("menu\\pda.spr", FuzzSprite(120, 140, 1, false));
  files::PutMemoryFile("menu\\pda_blink.spr", FuzzSprite(8, 8, 2, true));
}

void FuzzPutFonts() {
  // Every byte from the blank up, each glyph 3 pixels wide (the blank 2) and 7 high.
  std::string chars;
  // Bytes 32 to 255 without 127, which makes 223 glyphs and a strip 669 pixels wide.
  for (int c = 32; c < 256; ++c)
    if (c != 127) chars.push_back(char(c));
  SprFile font;
  font.width = uint32_t(chars.size()) * 3;
  font.height = 7;
  font.frames = 1;
  font.flags = SPR_TRANSPARENT;
  for (uint32_t y = 0; y < font.height; ++y)
    for (uint32_t x = 0; x < font.width; ++x)
      font.pixels.push_back(y == 0 ? (x % 3 == 0 ? 0x7FFF : 0xFFFF) : (x % 3 == 2 ? 0xFFFF : 0x3DEF));
  const std::vector<uint8_t> spr = SprBytes(font);
  std::vector<uint8_t> cnt(chars.begin(), chars.end());
  // The .cnt file lists the characters in strip order, ended by a newline.
  cnt.push_back('\n');
  for (const char* name : {"menu\\smallfont", "menu\\tinyfont"}) {
    files::PutMemoryFile(std::string(name) + ".spr", spr);
    files::PutMemoryFile(std::string(name) + ".cnt", cnt);
  }
}

void FuzzPutSounds() {
  for (const char* name :
       {"beep",       "die",   "empty_click3", "explode",  "gas2",    "handgun_fire", "handgun_silenced3",
        "hey2",       "hurt",  "jet",          "lasergun", "lowbeep", "reload2",      "rlauncher",
        "short_beep", "shot2", "silenced2",    "step",     "swoosh2", "yippie2"})
    files::PutMemoryFile(std::string("sound\\") + name + ".wav", ShortWave());
}

void FuzzPutPicturesNamedIn(std::string_view text) {
  size_t start = 0;
  // Any control byte, the blank or a quote ends a word, so quoted names in a script are found too.
  auto boundary = [](char c) { return uint8_t(c) <= ' ' || c == '"'; };
  while (start < text.size()) {
    while (start < text.size() && boundary(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && !boundary(text[end]) && text[end] != 0) ++end;
    std::string_view word = text.substr(start, end - start);
    // Skips the byte that ended the word.
    start = end + 1;
    // Only names of 5 to 63 bytes count, since ".spr" alone is 4.
    if (word.size() < 5 || word.size() > 63) continue;
    std::string_view ext = word.substr(word.size() - 4);
    if (AsciiLower(ext[1]) != 's' || AsciiLower(ext[2]) != 'p' || AsciiLower(ext[3]) != 'r' || ext[0] != '.')
      continue;
    const uint32_t h = Hash(word);
    if (h % 10 == 0) continue;
    // Tile pictures must be 32 wide and a whole number of 32-row tiles high to be used at all.
    const bool tile = h % 3 == 0;
    // Other pictures are 4 to 63 wide and 3 to 42 high.
    const uint32_t width = tile ? 32 : 4 + h % 60, height = tile ? 32 : 3 + (h >> 8) % 40;
    const uint32_t frames = 1 + (h >> 16) % 5;
    // Bit 24 of the hash picks whether the picture has a transparent key.
    files::PutMemoryFile(std::string(word), FuzzSprite(width, height, frames, (h >> 24) % 2 == 0));
  }
}

void FuzzSetUp() {
  // The tables only depend on the code, so they are built once per process and not again for each
  // input.
  static bool once = false;
  if (!once) {
    BuildTrigTables();
    BuildRotationMaps();
    once = true;
  }
  // Nothing on disk: a data folder that does not exist, and no user folder, so saves are neither read
  // nor written (a fuzzer running as root must not make folders anywhere).
  files::SetDataDir("/nonexistent-quarzel-fuzz");
  files::SetUserDir("");
  // The globals and the memory files are cleared on every call, so nothing from one input carries
  // over into the next.
  ResetGlobals();
  files::ClearMemoryFiles();
}

std::vector<uint8_t> FuzzBytes(const uint8_t* data, size_t size) {
  return std::vector<uint8_t>(data, data + size);
}
