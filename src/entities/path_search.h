// The tile search of the AI creatures: greedy best-first over the tiles of the map. A tile is ranked only
// by its TileDistance to the goal; the way walked so far does not count, so the result is a path, not the
// shortest one, and which tile wins each round is part of how the creatures move.
//
// The search knows two sets: the tiles it has heard of (known) and the tiles it has stood on (visited).
// Each round it stands on the known, not yet visited tile nearest to the goal, the earliest heard-of
// tile winning a tie. A min-heap keyed by (distance, order of discovery) picks that same tile without
// scanning, and a per-tile flag replaces the scan of the known tiles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "math/geometry.h"

// Which tiles of a map a creature may stand on, row after row.
struct WalkGrid {
  int32_t columns = 0;
  int32_t rows = 0;
  std::vector<uint8_t> walkable;  // columns * rows entries; non-zero = walkable

  WalkGrid() = default;
  WalkGrid(int32_t columns_, int32_t rows_)
      : columns(columns_), rows(rows_), walkable(size_t(columns_) * rows_, 0) {}
  // Builds a grid from text rows: '.' walkable, anything else blocked.
  static WalkGrid FromRows(const std::vector<const char*>& text);

  bool Inside(const TilePos& t) const { return t.x >= 0 && t.y >= 0 && t.x < columns && t.y < rows; }
  size_t Index(const TilePos& t) const { return size_t(t.y) * size_t(columns) + size_t(t.x); }
  // False outside the grid.
  bool Walkable(const TilePos& t) const { return Inside(t) && walkable[Index(t)] != 0; }
  void Set(const TilePos& t, bool on) {
    if (Inside(t)) walkable[Index(t)] = on ? 1 : 0;
  }
  // Whether a step from `from` by (dc, dr) may be taken: the tile stepped on is walkable, and a diagonal
  // step may cut one corner but never squeeze between two blocked tiles.
  bool Passable(const TilePos& from, int32_t dc, int32_t dr) const;
};

// The (column, row) offsets of the eight neighbours, in the order the search discovers them.
inline constexpr int32_t kNeighbourOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                    {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

// A path from `start` to `goal`: the tiles to walk, first tile first, the start tile never among them
// (empty when the start is the goal).
//
// `others` are the paths of other creatures that lead to the same goal, in the order of the creature list.
// As soon as the search stands on a tile that one of them passes through (the first such path, its first
// such tile), it stops there and the rest of that path is copied after its own.
//
// True with `path` replaced on success; false with `path` untouched when the goal cannot be reached, after
// every reachable tile was tried.
bool SearchTilePath(const WalkGrid& grid, const TilePos& start, const TilePos& goal,
                    const std::vector<const std::deque<TilePos>*>& others, std::deque<TilePos>& path);
