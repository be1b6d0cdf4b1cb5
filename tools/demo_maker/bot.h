// The agent that plays a mission for the demo maker: it reads the running Level (never changing it)
// and says which keys to hold, which to press and where the mouse points for the next frame. It plans
// routes over the tiles with the cost of being seen by the guards, turns toward what it wants with the
// mouse (exact to half a degree), shoots what threatens it or stands in its way once the line of fire
// is clear, leads a hostage, and marks a zone for the air strike.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "math/geometry.h"

class Creature;
class AiCreature;
class Level;
class Player;

namespace demomaker {

// What the search lets the bot do for a stretch of frames.
enum Mode : int {
  MODE_ADVANCE = 0,  // on toward the goal, shooting every enemy it gets a clear shot at
  MODE_HOLD = 1,     // stand still; shoot only at enemies that threaten
  MODE_SNEAK = 2,    // on toward the goal, shooting only at enemies that threaten
  MODE_RETREAT = 3,  // back along the way it came; shoot only at enemies that threaten
  MODE_COUNT = 4,
};

// How far the bot got with marking the zone for the air strike.
enum StrikePhase : int {
  STRIKE_PHASE_WALKING = 0,      // walking to the spot it marks the zone from
  STRIKE_PHASE_AIMING = 1,       // on the spot, turning to the zone's degree
  STRIKE_PHASE_SWITCHED_ON = 2,  // the designator was switched on this frame
  STRIKE_PHASE_HOLDING = 3,      // holding still while the designation counts
  STRIKE_PHASE_AWAY = 4,         // the strike is called: away from the bombs
};

struct Controls {
  bool up = false, down = false, run = false, fire = false, alt = false, left = false, right = false;
  int pointerX = 0, pointerY = 0;  // the mouse on the screen
  std::vector<int> presses;        // keys pressed and let go before the frame
};

struct BotConfig {
  int weaponSlot = 0;             // the gun it fights with (a WeaponSlot)
  bool silencer = true;           // fit the silencer when it has one
  float fightRange = 330;         // shoots enemies nearer than this
  bool run = true;                // runs where no enemy is near enough to hear the steps
  std::vector<int> firstTargets;  // creature ids to go for before the goal
  bool knife = false;             // creeps up on unaware enemies with the knife instead of shooting
  std::vector<TilePos> via;       // tiles to walk through first, in order
  bool watch = true;              // walks with the gun on the nearest enemy
  float watchRange = 260;
};

class Bot {
 public:
  explicit Bot(const BotConfig& config) : config_(config) {}
  Controls Decide();
  Mode mode = MODE_ADVANCE;
  // For the search's report.
  std::string Describe() const;

 private:
  struct Grid {
    int columns = 0, rows = 0;
    std::vector<uint8_t> walk;
    std::vector<float> penalty;
  };
  void Watch(Level& level);
  void BuildPenalty(Level& level);
  bool FindPath(Level& level, TilePos from, TilePos to, std::vector<TilePos>& out);
  Vec2 Predict(const Creature& c, const Vec2& from) const;
  Creature* ChooseShot(Level& level, bool threatsOnly);
  bool ClearShot(Level& level, Creature& target, const Vec2& aim);
  bool ShotReaches(Level& level, Creature& target, const Vec2& aim, float degrees);
  bool Threatens(Level& level, AiCreature& c);
  bool GoalPoint(Level& level, Vec2& goal, bool& stopNear, Creature** who = nullptr);
  bool AnyThreat(Level& level);
  void Steer(Level& level, const Vec2& goal, Controls& out, bool walk);
  // The enemy to keep the gun on while walking: the nearest that could come into view.
  Creature* Watchful(Level& level);
  void PointAt(Level& level, const Vec2& world, Controls& out);
  bool ClearWalk(Level& level, const Vec2& a, const Vec2& b) const;
  bool DesignationSpot(Level& level);
  // The cost of the cheapest walk from the agent to every tile (1e30 where none leads).
  void Costs(Level& level, std::vector<float>& out);
  // A tile to shoot the target from, for a target no walk leads to (behind a window).
  bool FiringSpot(Level& level, const Creature& target, Vec2& at);
  bool StrikeAim(Level& level, const Vec2& at, int degree);
  // The air strike's phases, one handler each: Designate hands the frame to the phase's handler while
  // the strike waits to be called; KeepClearOfBombs runs once it has been.
  void Designate(Level& level, Player& p, Controls& out);
  void WalkToSpot(Level& level, Player& p, Controls& out);
  void AimDesignator(Level& level, Player& p, Controls& out);
  void HoldDesignation(Level& level, Player& p, Controls& out);
  void KeepClearOfBombs(Level& level, Player& p, Controls& out);
  // The spot did not work: it is not tried again, and the bot looks for another.
  void GiveUpSpot();

  BotConfig config_;
  Grid grid_;
  uint32_t frame_ = 0;
  uint32_t penaltyFrame_ = 0xFFFFFFFF;
  std::map<int, Vec2> lastSeen_, velocity_;
  std::vector<TilePos> path_;
  TilePos pathGoal_{-1, -1};
  uint32_t pathFrame_ = 0;
  std::vector<Vec2> trail_;
  int pointerX_ = -1, pointerY_ = -1;
  // The air strike: where to stand and which way to aim, and how far it got.
  bool haveSpot_ = false;
  TilePos spot_;
  int spotDegree_ = 0;
  StrikePhase strikePhase_ = STRIKE_PHASE_WALKING;
  uint32_t phaseFrame_ = 0;
  size_t viaReached_ = 0;
  std::vector<TilePos> failedSpots_;
  bool haveFiringSpot_ = false;
  TilePos firingSpot_;
  TilePos firingTargetTile_{-1, -1};
  uint32_t firingFrame_ = 0;
};

}  // namespace demomaker
