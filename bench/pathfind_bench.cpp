// The AI's tile search against the plain list search it replaces, on a 100 x 80 maze. The worst case is a
// goal that cannot be reached: every reachable tile is tried before the search gives up. Compare the
// times of the pairs in one run; the ratio is what counts, not the absolute figures.
#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "entities/path_search.h"
#include "path_reference.h"

namespace {

struct Case {
  WalkGrid grid;
  TilePos start;
  TilePos goal;
};

// Start in the top-left cell; the goal is either the bottom-right cell or the wall in the corner beyond it.
Case MazeCase(bool reachable) {
  Case c{reference::Maze(100, 80), TilePos(1, 1), reachable ? TilePos(97, 77) : TilePos(98, 78)};
  return c;
}

const std::vector<const std::deque<TilePos>*> kNoOthers;

void BM_SearchTilePath_MazeUnreachable(benchmark::State& state) {
  Case c = MazeCase(false);
  for (auto _ : state) {
    std::deque<TilePos> path;
    benchmark::DoNotOptimize(SearchTilePath(c.grid, c.start, c.goal, kNoOthers, path));
  }
}
BENCHMARK(BM_SearchTilePath_MazeUnreachable)->Unit(benchmark::kMicrosecond);

void BM_ListSearch_MazeUnreachable(benchmark::State& state) {
  Case c = MazeCase(false);
  for (auto _ : state) {
    std::deque<TilePos> path;
    benchmark::DoNotOptimize(reference::ListSearch(c.grid, c.start, c.goal, kNoOthers, path));
  }
}
BENCHMARK(BM_ListSearch_MazeUnreachable)->Unit(benchmark::kMicrosecond);

void BM_SearchTilePath_MazeCorner(benchmark::State& state) {
  Case c = MazeCase(true);
  for (auto _ : state) {
    std::deque<TilePos> path;
    benchmark::DoNotOptimize(SearchTilePath(c.grid, c.start, c.goal, kNoOthers, path));
  }
}
BENCHMARK(BM_SearchTilePath_MazeCorner)->Unit(benchmark::kMicrosecond);

void BM_ListSearch_MazeCorner(benchmark::State& state) {
  Case c = MazeCase(true);
  for (auto _ : state) {
    std::deque<TilePos> path;
    benchmark::DoNotOptimize(reference::ListSearch(c.grid, c.start, c.goal, kNoOthers, path));
  }
}
BENCHMARK(BM_ListSearch_MazeCorner)->Unit(benchmark::kMicrosecond);

}  // namespace

// The bench binary links the library without its main, so one file provides it.
BENCHMARK_MAIN();
