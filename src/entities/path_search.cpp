/*
 * Builds walk grids from text rows, applies the diagonal corner rule and runs the greedy tile
 * search. Each tile is recorded once in `nodes` with the index of the node it was reached from,
 * and the index doubles as its discovery order. `known` marks tiles already recorded so none is
 * added twice, and the heap hands back the unvisited node nearest the goal. Tiles of other
 * creatures' paths are indexed first, so the search can stop on one and borrow the rest of that
 * path.
 */
#include "entities/path_search.h"

#include <cstring>
#include <queue>
#include <unordered_map>
#include <utility>

namespace {

// A tile the search knows: where it was first seen from (the index of that node, -1 for the start).
struct Node {
  TilePos tile;
  float distance;
  int32_t parent;
};

// The heap orders known tiles by distance, then by the order in which they became known.
struct HeapEntry {
  // Compared through std::greater, so the heap top is the smallest distance, and on equal
  // distances the lower index, which means the earlier discovered tile wins.
  float distance;
  int32_t index;
  bool operator>(const HeapEntry& o) const {
    return distance > o.distance || (distance == o.distance && index > o.index);
  }
};

// Nothing at this distance or beyond is ever stood on.
constexpr float kFarAway = 10000000.0f;

// Row in the high 32 bits, column in the low ones; the casts to uint32_t keep negative coordinates
// distinct keys instead of sign-extending into the row half.
uint64_t TileKey(const TilePos& t) {
  return (uint64_t(uint32_t(t.y)) << 32) | uint64_t(uint32_t(t.x));
}

}  // namespace

WalkGrid WalkGrid::FromRows(const std::vector<const char*>& text) {
  int32_t rows = int32_t(text.size());
  // The first row sets the width; a shorter later row is padded with blocked tiles by the length
  // check below, and a longer one is cut to that width.
  int32_t columns = rows ? int32_t(std::strlen(text[0])) : 0;
  WalkGrid grid(columns, rows);
  for (int32_t r = 0; r < rows; ++r) {
    size_t length = std::strlen(text[size_t(r)]);
    for (int32_t c = 0; c < columns; ++c)
      grid.Set(TilePos(c, r), size_t(c) < length && text[size_t(r)][c] == '.');
  }
  return grid;
}

bool WalkGrid::Passable(const TilePos& from, int32_t dc, int32_t dr) const {
  if (!Walkable(TilePos(from.x + dc, from.y + dr))) return false;
  if (dc == 0 || dr == 0) return true;
  // A diagonal step needs only one of the two side tiles it passes to be walkable: from (2,2) by
  // (1,1), (3,3) must be walkable and so must (3,2) or (2,3).
  return Walkable(TilePos(from.x + dc, from.y)) || Walkable(TilePos(from.x, from.y + dr));
}

bool SearchTilePath(const WalkGrid& grid, const TilePos& start, const TilePos& goal,
                    const std::vector<const std::deque<TilePos>*>& others, std::deque<TilePos>& path) {
  // Where each tile of the other paths first appears: the first path in list order, its first node.
  std::unordered_map<uint64_t, std::pair<size_t, size_t>> joinable;
  for (size_t p = 0; p < others.size(); ++p) {
    const std::deque<TilePos>& other = *others[p];
    // emplace keeps an existing key, so a tile shared by several paths, or repeated in one, keeps
    // its first path in list order and its first position there.
    for (size_t n = 0; n < other.size(); ++n) joinable.emplace(TileKey(other[n]), std::make_pair(p, n));
  }

  std::vector<Node> nodes;
  std::vector<uint8_t> known(grid.walkable.size(), 0);
  std::priority_queue<HeapEntry, std::vector<HeapEntry>, std::greater<HeapEntry>> open;

  // The start is never checked for walkability, and it is marked known only when it lies inside
  // the grid.
  nodes.push_back({start, TileDistance(start, goal), -1});
  if (grid.Inside(start)) known[grid.Index(start)] = 1;

  int32_t current = 0;
  const std::deque<TilePos>* joinPath = nullptr;
  size_t joinNode = 0;
  while (nodes[size_t(current)].tile != goal) {
    const TilePos here = nodes[size_t(current)].tile;

    // Checked before expanding, so a start that already lies on another path joins it at once,
    // with none of its own tiles.
    if (!joinable.empty()) {
      auto it = joinable.find(TileKey(here));
      if (it != joinable.end()) {
        joinPath = others[it->second.first];
        joinNode = it->second.second;
        break;
      }
    }

    for (const auto& offset : kNeighbourOffsets) {
      if (!grid.Passable(here, offset[0], offset[1])) continue;
      TilePos next(here.x + offset[0], here.y + offset[1]);
      // Passable only succeeds for an inside tile, so this index is in range.
      uint8_t& seen = known[grid.Index(next)];
      if (seen) continue;
      seen = 1;
      float distance = TileDistance(goal, next);
      nodes.push_back({next, distance, current});
      open.push({distance, int32_t(nodes.size() - 1)});
    }

    // An empty heap means every reachable tile was visited without reaching the goal; `path` is
    // left as it was.
    if (open.empty() || open.top().distance >= kFarAway) return false;
    current = open.top().index;
    open.pop();
  }

  std::deque<TilePos> found;
  // Walks parent links back from the last node, stopping before the start node (parent -1), so a
  // start equal to the goal gives an empty path.
  for (int32_t n = current; nodes[size_t(n)].parent >= 0; n = nodes[size_t(n)].parent)
    found.push_front(nodes[size_t(n)].tile);
  // The join tile is already the last tile found, so copying starts one node past it on the other
  // path.
  if (joinPath) found.insert(found.end(), joinPath->begin() + std::ptrdiff_t(joinNode) + 1, joinPath->end());
  path = std::move(found);
  return true;
}
