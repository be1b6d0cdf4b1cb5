// Shared set-up of the fuzzers: a fresh game record with the tables built, files only in memory (the
// data folder does not exist and there is no user folder, so nothing is read from or written to disk),
// and the pictures, fonts and sounds a harness needs so that the code under test draws and plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "util/map_format.h"

void FuzzSetUp();
std::vector<uint8_t> FuzzBytes(const uint8_t* data, size_t size);

// An input made of several files: every part but the last is a 16-bit little-endian length followed by
// that many bytes (cut short at the end of the input); the last part is whatever remains.
class FuzzParts {
 public:
  FuzzParts(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  std::vector<uint8_t> Next();
  std::vector<uint8_t> Rest();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Creature sprites with every frame range the kinds need, as memory files.
void FuzzPutCreatureSprites();
// The pictures a mission draws besides its tiles and creatures (digits, cross-hairs, shots, explosions,
// the jet, gas, the PDA).
void FuzzPutLevelPictures();
// A small font under the game's font names (both fonts), with a glyph for every printable character.
void FuzzPutFonts();
// The game's sound effects, short and silent, so that playing them runs.
void FuzzPutSounds();
// A small picture for every name ending in ".spr" that `text` mentions (in any case), so whatever a
// script or a tile set names can be drawn: its size and frame count follow from the name, and names
// whose hash ends in 0 stay missing so that the absent-picture paths run too.
void FuzzPutPicturesNamedIn(std::string_view text);
// A .spr file of `frames` frames of `width` x `height`, with a transparent key and a pattern.
std::vector<uint8_t> FuzzSprite(uint32_t width, uint32_t height, uint32_t frames, bool transparent);
// A map of `width` x `height` tiles of type `tile` on the tile set "t.til", the player starting at
// (startCol, startRow); no creatures, no waypoints, and a mission block of zeros. A harness adds what
// it needs and writes the file with MapFileBytes.
MapFile FuzzMap(int32_t width, int32_t height, uint8_t tile, int32_t startCol, int32_t startRow);
// The tile set "t.til": one tile type per entry of `flags`, each frame 0 of "t.spr".
std::vector<uint8_t> FuzzTileSet(std::initializer_list<uint32_t> flags);
