// Facts of the map format that the game and the content tools both rely on: the tile flags, the
// creature kinds, the mission goals and the sizes of a map file's records. The game's headers and the
// content tool's map encoder take them from here, so that they can never disagree.
#pragma once

#include <cstddef>
#include <cstdint>

enum TileFlags : uint32_t { TILE_WALKABLE = 1, TILE_TRANSPARENT = 2, TILE_SOLID = 4, TILE_RUBBLE = 8 };

enum CreatureKind : int32_t {
  KIND_TERRORIST1 = 0,
  KIND_BOSS_MG = 1,
  KIND_BOSS_PISTOL = 2,
  KIND_BOSS_KNIFE = 3,
  KIND_HOSTAGE = 4,
  KIND_GUARD1 = 5,
  KIND_TERRORIST2 = 6,
  KIND_GUARD2 = 7,
};

enum MissionGoal : int32_t {
  GOAL_ELIMINATE_ALL = 0,
  GOAL_KILL_TARGET = 1,
  GOAL_RESCUE_HOSTAGE = 2,
  GOAL_AIR_STRIKE = 3,
};

// Record sizes in bytes: the header, one creature placement, the mission block, one waypoint.
constexpr size_t kMapHeaderBytes = 124;
constexpr size_t kPlacementBytes = 32;
constexpr size_t kMissionInfoBytes = 2024;
constexpr size_t kWaypointBytes = 40;
