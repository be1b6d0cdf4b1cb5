// Every computer-controlled creature: it patrols a chain of named waypoints, looks for the player in a
// view cone, shouts an alarm, attacks while it sees the player, searches where it lost it, turns to
// noises and walks around walls along tile paths. Think decides at most every 10 ticks; Act moves and
// turns every frame.
#pragma once

#include <deque>

#include "entities/creature.h"
#include "level/noise.h"

struct Waypoint;

// The frames between two decisions of an enemy that goes on thinking.
constexpr uint32_t kThinkInterval = 10;

enum AiState : int32_t {
  STATE_PATROL = 0,
  STATE_ATTACK = 1,
  // A hostage has no attack: in its state 1 it follows the agent who reached it.
  STATE_FOLLOWING = STATE_ATTACK,
  STATE_SEARCH = 2,
  STATE_IDLE = 3,
  STATE_SEARCH_DONE = 4,
  STATE_LOOK_AROUND = 5,
  STATE_FACE_NOISE = 6,
  STATE_GUARD_POST = 7,
  STATE_GUARD_RETURN = 8,
  STATE_RETURN_TO_ROUTE = 1000,
};

// What an enemy shows over its head when it notices the agent: "!" when it sees it (or is shot by it,
// or, the boss, decides to shoot), "?" when a noise or an alarm makes it turn or go to look.
enum NoticeMark : int32_t { NOTICE_NONE = 0, NOTICE_SEEN = 1, NOTICE_HEARD = 2 };

class AiCreature : public Creature {
 public:
  AiCreature();
  int32_t Side() const override { return SIDE_ENEMY; }
  void TakeDamage(float amount, Creature* source) override;
  bool Load(ByteReader& in) override;
  void Save(ByteWriter& out) const override;
  void LinkAfterLoad() override;
  void Draw(uint16_t* pixels, int pitch, int height) override;
  AmmoStock* AmmoFor(int32_t) override { return &ammo; }

  virtual void Fire();
  virtual void SetWeapon(std::unique_ptr<Weapon> w);
  virtual void Hear(const NoiseEvent& event);
  virtual void DropPath();
  virtual void Act();
  virtual void Think();
  virtual void LookForPlayer();

  // The per-frame step the Level runs for every creature of its list.
  void Update();
  // Tear gas: 210 frames of staggering, the next decision put off as long.
  void Stun();
  // Turns towards `target` by at most `step` degrees; the angle still missing afterwards.
  float TurnToward(float target, float step);
  int32_t Reached(const Vec2& p) const;
  // Whether a step now would only carry the creature round `goal` (turning `turn` degrees and stepping
  // `step` pixels a frame) instead of to it; it then turns on the spot. `patrol`: the walk heads for the
  // wanted angle, aimed at the goal at each decision, instead of for the goal itself.
  bool WouldCircle(const Vec2& goal, float turn, float step, bool patrol) const;
  Creature* SeePlayer();
  int32_t CanSee(const Vec2& p);
  void FaceTo(float a, int32_t count);
  int32_t SearchAt(const Vec2& p);
  void ReturnToRoute();
  // 1 when there is nothing left to walk.
  int32_t FollowPath();
  // A path to the goal tile (kept when the current path already leads there); 0 when there is none.
  int32_t FindPath(const TilePos& goal);
  // Makes a noise from this creature.
  void Shout(float radius, int32_t type);
  // The moment this creature notices the agent: its mark and sound, and on NOTICE_SEEN the start of the
  // pause the difficulty may put before its first shot.
  void Notice(NoticeMark kind);
  // Whether that pause is over.
  bool MayFire() const;
  // The notice mark over the figure while it lasts (on the screen's edge when the figure is off it).
  void DrawNoticeMark(uint16_t* pixels, int pitch, int height);
  // How far it sees at the difficulty being played.
  float SightRange() const;
  // Turns to a noise for `count` decisions, or goes to look at `p`; either way it leaves its post.
  void FaceNoise(float a, int32_t count);
  void LeavePostAndSearch(const Vec2& p);

  int32_t stunTicks = 0;
  Waypoint* waypoint = nullptr;
  char startWaypointName[17] = {};
  NoiseEvent lastNoise;
  TilePos pathGoal;
  int32_t emptyChecks = 0;
  AmmoStock ammo{};
  float wantedAngle = 0.0f;
  uint32_t lastAlarmTick = 0;
  Sound* alarmSound = nullptr;
  float sightRange = 400.0f;
  int32_t stateCounter = 0;
  std::deque<TilePos> path;  // the tiles still to walk, first tile first
  Vec2 targetPosition;
  Creature* target = nullptr;
  float fieldOfView = 120.0f;
  AiState state = STATE_PATROL;
  uint32_t nextThinkTick = 0;

  // Neither of these is saved: the mark only shows what the state machine decided, and the pause is
  // taken up from lastAlarmTick when a save is loaded.
  NoticeMark noticeMark = NOTICE_NONE;
  uint32_t noticeMarkTick = 0;  // gameTicks when the mark appeared
  uint32_t noticeTick = 0;      // gameTicks when it last noticed the agent (the pause counts from here)
  bool noticeSoundDue = false;  // the mark's sound plays when the mark is first drawn
  Sound* spottedSound = nullptr;
  Sound* suspectSound = nullptr;
  Sprite* noticeSprite = nullptr;  // frame 0 "!", frame 1 "?"
  // The marks and their sounds for every creature. Switched off only to show that the game runs the
  // same without them.
  static inline bool noticeMarksShown = true;
  // How long a mark stays, in frames (about a second).
  static constexpr uint32_t kNoticeMarkFrames = 33;

 protected:
  // What kinds that keep a post (the guard) change in looking and hearing. LeavePost runs before the
  // creature turns to a noise, goes searching or attacks.
  virtual void LeavePost() {}
  // How far the shout carries when it spots the player.
  virtual float AlarmRadius() const { return 250.0f; }
  // How many decisions it stays turned to a noise it faces.
  virtual int32_t NoiseFaceFrames() const { return 4; }
  // Whether it turns to an explosion (not while it searches).
  virtual bool FacesExplosion() const { return state != STATE_SEARCH; }
  // The state in which a death cry only turns it; in any other it goes to look.
  virtual int32_t RestingState() const { return STATE_PATROL; }

  // Ids read from a saved record, turned into pointers by LinkAfterLoad.
  int32_t savedTargetId = -1;
  int32_t savedNoiseSourceId = -1;
};
