// The tile search written the plain way: a known list and a visited list, every membership test and every
// choice a walk over the list. It is quadratic in the tiles it touches and serves only as the yardstick
// that the game's search must match tile for tile (tests) and beat (benchmark). Also the maze both use.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "entities/path_search.h"

namespace reference {

inline bool Walkable(const WalkGrid& grid, int32_t col, int32_t row) {
  return col >= 0 && row >= 0 && col < grid.columns && row < grid.rows &&
         grid.walkable[size_t(row) * size_t(grid.columns) + size_t(col)] != 0;
}

inline bool ListSearch(const WalkGrid& grid, const TilePos& start, const TilePos& goal,
                       const std::vector<const std::deque<TilePos>*>& others, std::deque<TilePos>& path) {
  struct Node {
    TilePos tile;
    float distance;
    int parent;  // index into the known list
  };
  static const int kOrder[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

  std::vector<Node> known{{start, TileDistance(start, goal), -1}};
  std::vector<TilePos> visited;
  int c = 0;
  const std::deque<TilePos>* joinPath = nullptr;
  size_t joinNode = 0;

  while (known[size_t(c)].tile != goal) {
    TilePos here = known[size_t(c)].tile;
    visited.push_back(here);

    for (const std::deque<TilePos>* other : others) {
      for (size_t n = 0; n < other->size() && !joinPath; ++n) {
        if ((*other)[n] == here) {
          joinPath = other;
          joinNode = n;
        }
      }
      if (joinPath) break;
    }
    if (joinPath) break;

    for (const auto& o : kOrder) {
      int col = here.x + o[0], row = here.y + o[1];
      if (!Walkable(grid, col, row)) continue;
      if (o[0] != 0 && o[1] != 0 && !Walkable(grid, here.x + o[0], here.y) &&
          !Walkable(grid, here.x, here.y + o[1]))
        continue;
      TilePos tile(col, row);
      bool isKnown = false;
      for (size_t k = 0; k < known.size() && !isKnown; ++k) isKnown = known[k].tile == tile;
      if (!isKnown) known.push_back({tile, TileDistance(goal, tile), c});
    }

    int best = -1;
    float bestDistance = 10000000.0f;
    for (size_t k = 0; k < known.size(); ++k) {
      if (!(known[k].distance < bestDistance)) continue;  // the cheap half of the test first
      bool wasVisited = false;
      for (size_t v = 0; v < visited.size() && !wasVisited; ++v) wasVisited = visited[v] == known[k].tile;
      if (!wasVisited) {
        best = int(k);
        bestDistance = known[k].distance;
      }
    }
    if (best < 0) return false;
    c = best;
  }

  std::deque<TilePos> found;
  for (int n = c; known[size_t(n)].parent >= 0; n = known[size_t(n)].parent)
    found.push_front(known[size_t(n)].tile);
  if (joinPath) found.insert(found.end(), joinPath->begin() + std::ptrdiff_t(joinNode) + 1, joinPath->end());
  path = found;
  return true;
}

// A maze of one-tile corridors with a wall between them, cut by a depth-first walk from the top-left cell
// (a fixed pseudo-random sequence, so every run gets the same maze). Cells sit on odd columns and rows.
inline WalkGrid Maze(int32_t columns, int32_t rows, uint32_t seed = 12345) {
  WalkGrid grid(columns, rows);
  int32_t cellCols = (columns - 1) / 2, cellRows = (rows - 1) / 2;
  auto cell = [](int32_t c, int32_t r) { return TilePos(2 * c + 1, 2 * r + 1); };
  std::vector<uint8_t> done(size_t(cellCols) * size_t(cellRows), 0);
  std::vector<std::pair<int32_t, int32_t>> stack{{0, 0}};
  done[0] = 1;
  grid.Set(cell(0, 0), true);
  while (!stack.empty()) {
    auto [c, r] = stack.back();
    std::pair<int32_t, int32_t> options[4];
    int count = 0;
    const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
      int32_t nc = c + s[0], nr = r + s[1];
      if (nc >= 0 && nr >= 0 && nc < cellCols && nr < cellRows &&
          !done[size_t(nr) * size_t(cellCols) + size_t(nc)])
        options[count++] = {nc, nr};
    }
    if (count == 0) {
      stack.pop_back();
      continue;
    }
    seed = seed * 1664525u + 1013904223u;
    auto [nc, nr] = options[(seed >> 16) % uint32_t(count)];
    done[size_t(nr) * size_t(cellCols) + size_t(nc)] = 1;
    grid.Set(cell(nc, nr), true);
    grid.Set(TilePos(c + nc + 1, r + nr + 1), true);  // the wall between the two cells
    stack.push_back({nc, nr});
  }
  return grid;
}

}  // namespace reference
