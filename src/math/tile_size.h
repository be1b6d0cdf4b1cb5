// The side of a map tile in pixels: the grid of every map, the tile pictures' size. Its own header so the
// content tool shares it with the game without the game's geometry.
#pragma once

constexpr int kTileSize = 32;
