#include "entities/ai_creature.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "entities/difficulty.h"
#include "entities/entity_sound.h"
#include "entities/path_search.h"
#include "entities/player.h"
#include "gfx/colour.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "math/portable_math.h"
#include "math/random.h"
#include "sound/sound.h"
#include "util/field_io.h"
#include "weapons/weapon.h"

namespace {

// The fixed part of an AI creature's record, in file order. The path follows it.
struct AiRecord {
  AiState state = STATE_PATROL;
  int32_t stateCounter = 0, rounds = 0;
  uint32_t lastAlarmTick = 0, nextThinkTick = 0;
  float fieldOfView = 0.0f, sightRange = 0.0f, wantedAngle = 0.0f;
  int32_t emptyChecks = 0, stunTicks = 0, targetId = -1;
  char waypointName[17] = {};
  Vec2 targetPosition;
  TilePos pathGoal;
  int32_t noiseSourceId = -1;
  NoiseEvent noise;
};

template <class Io, class Record>
void AiFields(Io& io, Record& r) {
  io.I32(r.state);
  io.I32(r.stateCounter);
  io.I32(r.rounds);
  io.U32(r.lastAlarmTick);
  io.U32(r.nextThinkTick);
  io.F32(r.fieldOfView);
  io.F32(r.sightRange);
  io.F32(r.wantedAngle);
  io.I32(r.emptyChecks);
  io.I32(r.stunTicks);
  io.I32(r.targetId);
  io.Text(r.waypointName, 16);
  io.F32(r.targetPosition.x);
  io.F32(r.targetPosition.y);
  io.Pad(4);
  io.I32(r.pathGoal.y);
  io.I32(r.pathGoal.x);
  io.I32(r.noiseSourceId);
  io.I32(r.noise.side);
  io.F32(r.noise.position.x);
  io.F32(r.noise.position.y);
  io.F32(r.noise.radius);
  io.F32(r.noise.strength);
  io.I32(r.noise.type);
  io.U32(r.noise.time);
}

// One tile of the path; the path ends with the tile (-1, -1).
template <class Io, class Tile>
void PathTileFields(Io& io, Tile& tile) {
  io.Pad(4);
  io.I32(tile.y);
  io.I32(tile.x);
}

// How long a whiff of tear gas keeps a creature staggering, in frames.
constexpr int32_t kStunFrames = 210;
// Empty-magazine shots an AI creature tries before it reloads.
constexpr int32_t kEmptyChecksBeforeReload = 15;
// Frames a reloaded weapon stays silent.
constexpr uint32_t kReloadDelay = 50;
// A source alarms a listener at most once in this many ticks.
constexpr uint32_t kSameSourceTicks = 30;

float Angle(const Vec2& from, const Vec2& to) {
  return float(AngleTo(from, to));
}

// The turn of TurnToward: at most `step` degrees towards `target`.
float TurnDelta(float angle, float target, float step) {
  const float d = float(AngleDiff(angle, target));
  return d < 0.0f ? std::max(d, -step) : std::min(d, step);
}

int32_t WithinReach(const Vec2& at, const Vec2& p) {
  return std::fabs(at.x - p.x) <= 4.0f && std::fabs(at.y - p.y) <= 4.0f;
}

// How far ahead a walk is followed to see whether it arrives: more than any walk that starts inside
// the turning circle and arrives takes.
constexpr int kLookAheadFrames = 90;

// A value from a saved game that the game can compute with: no infinity or NaN, and no magnitude that
// would overflow a pixel coordinate or keep the angle arithmetic turning for ever.
bool SaneFloat(float v, float limit = 1.0e7f) {
  return std::isfinite(v) && std::fabs(v) <= limit;
}
constexpr float kAngleLimit = 100000.0f;

// The states in which a creature has not been stirred yet, or has settled again: a noise that makes it
// turn or go to look from one of these shows the "?".
bool Calm(int32_t state) {
  return state == STATE_PATROL || state == STATE_RETURN_TO_ROUTE || state == STATE_GUARD_POST ||
         state == STATE_GUARD_RETURN;
}

// Where a notice mark sits: its foot this far above the figure's centre, rising a pixel a frame for the
// first few frames; never closer to the screen's edge than the margin. The last frames blink.
constexpr int32_t kMarkLift = 18;
constexpr uint32_t kMarkRiseFrames = 5;
constexpr int32_t kMarkMargin = 2;
constexpr uint32_t kMarkBlinkFrames = 8;

}  // namespace

AiCreature::AiCreature() {
  health = 7.0f;
  alarmSound = FetchSound("sound\\hey2.wav", SOUND_GROUP_CREATURES);
  spottedSound = FetchSound("sound\\spotted.wav", SOUND_GROUP_INTERFACE);
  suspectSound = FetchSound("sound\\suspect.wav", SOUND_GROUP_INTERFACE);
  noticeSprite = game->gameSprites ? game->gameSprites->Get(std::string("gfx\\notice.spr")) : nullptr;
}

void AiCreature::Update() {
  if (!Alive()) return;
  if (stunTicks > 0) {
    Rotate(float(RandomRange(-5.0f, 5.0f)));
    stunTicks -= 1;
    return;
  }
  if (game->gameTicks >= nextThinkTick) Think();
  Act();
}

void AiCreature::Stun() {
  if (!Alive()) return;
  PlaySound(hurtSound);
  stunTicks = kStunFrames;
  // A creature that never means to think again (the following hostage) must not wrap round to thinking.
  const uint32_t never = std::numeric_limits<uint32_t>::max();
  nextThinkTick = nextThinkTick > never - kStunFrames ? never : nextThinkTick + kStunFrames;
}

void AiCreature::Think() {
  const uint32_t cheats = game->cheatFlags;
  switch (state) {
    case STATE_PATROL:
      if (waypoint) wantedAngle = Angle(position, waypoint->position);
      LookForPlayer();
      break;
    case STATE_ATTACK:
      if (target && target->Alive() && !(cheats & CHEAT_INVISIBLE)) {
        if (CanSee(target->position))
          targetPosition = target->position;
        else
          SearchAt(targetPosition);
      } else {
        target = nullptr;
        ReturnToRoute();
      }
      break;
    case STATE_SEARCH:
      if (path.empty()) state = STATE_SEARCH_DONE;
      LookForPlayer();
      break;
    case STATE_SEARCH_DONE:
      state = STATE_LOOK_AROUND;
      stateCounter = 6;
      LookForPlayer();
      break;
    case STATE_LOOK_AROUND:
    case STATE_FACE_NOISE:
      stateCounter -= 1;
      if (stateCounter <= 0)
        ReturnToRoute();
      else
        LookForPlayer();
      break;
    case STATE_RETURN_TO_ROUTE:
      if (path.empty()) state = STATE_PATROL;
      LookForPlayer();
      break;
    case STATE_IDLE:
    case STATE_GUARD_POST:
    case STATE_GUARD_RETURN:
      break;
  }
  nextThinkTick = game->gameTicks + kThinkInterval;
}

void AiCreature::Act() {
  switch (state) {
    case STATE_PATROL:
      if (waypoint) {
        float left = TurnToward(wantedAngle, 5.0f);
        if (std::fabs(left) <= 90.0f && !WouldCircle(waypoint->position, 5.0f, 1.0f, true)) {
          Advance(1.0f);
          if (Reached(waypoint->position)) {
            Level* level = game->level.get();
            waypoint = level ? level->FindWaypoint(waypoint->nextName) : nullptr;
          }
        }
      } else if (Advance(1.0f)) {
        Rotate(20.0f);  // no route: roam, turning away from walls
      }
      break;
    case STATE_ATTACK:
      if (target) {
        float left = TurnToward(Angle(position, target->position), 7.0f);
        if (std::fabs(left) <= 20.0f && MayFire()) Fire();
        Advance(0.5f);
      }
      break;
    case STATE_SEARCH:
    case STATE_RETURN_TO_ROUTE:
      FollowPath();
      break;
    case STATE_LOOK_AROUND:
      Rotate(-6.0f);
      break;
    case STATE_FACE_NOISE:
      TurnToward(wantedAngle, 7.0f);
      break;
    case STATE_IDLE:
    case STATE_SEARCH_DONE:
    case STATE_GUARD_POST:
    case STATE_GUARD_RETURN:
      break;
  }
}

float AiCreature::TurnToward(float a, float step) {
  const float turn = TurnDelta(angle, a, step);
  if (turn != 0.0f) Rotate(turn);
  return float(AngleDiff(angle, a));
}

int32_t AiCreature::Reached(const Vec2& p) const {
  return WithinReach(position, p);
}

bool AiCreature::WouldCircle(const Vec2& goal, float turn, float step, bool patrol) const {
  if (Reached(goal)) return false;
  // Turning at full rate while it steps, the creature runs a circle of radius step / turn (in radians)
  // that touches its heading. A goal at distance d, off the heading by b, lies inside that circle when
  // d < 2 r sin |b|. From outside, the turn brings the goal ahead and the walk arrives; from inside it
  // never comes ahead, and unless the way round passes within reach of it the creature circles for ever.
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  const double off = AngleDiff(angle, Angle(position, goal)) * kRadiansPerDegree;
  const double radius = double(step) / (double(turn) * kRadiansPerDegree);
  const double distance = portable::Hypot(double(goal.x) - position.x, double(goal.y) - position.y);
  if (distance >= 2.0 * radius * std::fabs(portable::Sin(off))) return false;

  // Inside: follow the walk as it always went (this frame's turn is made) and see whether it passes
  // within reach. Such walks keep their course; only those that would go round for good turn instead.
  Vec2 at = position;
  float facing = angle;
  float wanted = wantedAngle;
  uint32_t tick = game->gameTicks, nextAim = nextThinkTick;
  for (int frame = 0; frame < kLookAheadFrames; ++frame) {
    if (frame > 0) {
      float heading = Angle(at, goal);
      if (patrol) {
        tick += 1;
        if (tick >= nextAim) {
          wanted = heading;
          nextAim = tick + 10;
        }
        heading = wanted;
      }
      facing = NormalizeAngle(facing + TurnDelta(facing, heading, turn));
      if (std::fabs(AngleDiff(facing, heading)) > 90.0) continue;
    }
    at = StepAlong(at, facing, step);
    if (WithinReach(at, goal)) return false;
  }
  return true;
}

void AiCreature::LookForPlayer() {
  target = SeePlayer();
  if (!target) return;
  const bool alreadyAttacking = state == STATE_ATTACK;
  LeavePost();
  DropPath();
  state = STATE_ATTACK;
  targetPosition = target->position;
  if (lastAlarmTick == 0) PlaySound(alarmSound);
  // 0 means "never spotted", so a sighting in the very first tick of a mission is kept as tick 1: the
  // shout must not come again at the next sighting.
  lastAlarmTick = std::max(game->gameTicks, 1u);
  Shout(AlarmRadius(), NOISE_ALARM);
  if (!alreadyAttacking) Notice(NOTICE_SEEN);
}

Creature* AiCreature::SeePlayer() {
  Level* level = game->level.get();
  if ((game->cheatFlags & CHEAT_INVISIBLE) || !level || !level->player || !level->player->Alive())
    return nullptr;
  Creature* player = level->player.get();
  return CanSee(player->position) ? player : nullptr;
}

int32_t AiCreature::CanSee(const Vec2& p) {
  // Three tests without side effects, all of which must pass: the cheapest first, so that a point out of
  // range is never followed along a line of sight across the map.
  if (!(Distance(position, p) <= SightRange())) return 0;
  if (std::fabs(AngleDiff(angle, Angle(position, p))) > fieldOfView * 0.5f) return 0;
  Level* level = game->level.get();
  return level && level->LineOfSight(position, p, TILE_TRANSPARENT) ? 1 : 0;
}

float AiCreature::SightRange() const {
  return sightRange * CurrentRules().sightScale;
}

void AiCreature::Fire() {
  FireWeapon();
  if (weaponSlot == SLOT_KNIFE || ammo.rounds >= 1) return;
  emptyChecks += 1;
  if (emptyChecks <= kEmptyChecksBeforeReload) return;
  ammo.rounds = weapon ? weapon->MagazineSize() : 0;
  PlaySound(reloadSound);
  if (weapon) weapon->nextUseTick = game->gameTicks + kReloadDelay;
  emptyChecks = 0;
}

void AiCreature::SetWeapon(std::unique_ptr<Weapon> w) {
  int32_t magazine = w ? w->MagazineSize() : 0;
  SetWeaponAnimation(std::move(w));
  ammo.rounds = magazine;
  emptyChecks = 0;
}

void AiCreature::DropPath() {
  if (state == STATE_SEARCH || state == STATE_RETURN_TO_ROUTE) path.clear();
}

void AiCreature::FaceTo(float a, int32_t count) {
  DropPath();
  state = STATE_FACE_NOISE;
  wantedAngle = a;
  stateCounter = count;
}

int32_t AiCreature::SearchAt(const Vec2& p) {
  DropPath();
  state = STATE_SEARCH;
  target = nullptr;
  return FindPath(TileOf(p));
}

void AiCreature::ReturnToRoute() {
  if (!waypoint) {
    state = STATE_PATROL;
    return;
  }
  FindPath(TileOf(waypoint->position));
  state = STATE_RETURN_TO_ROUTE;  // even without a path: the patrol then heads straight for the waypoint
}

int32_t AiCreature::FollowPath() {
  if (path.empty()) return 1;
  Vec2 p = TileCentre(path.front());
  if (Reached(p)) {
    path.pop_front();
    if (path.empty()) return 1;
    p = TileCentre(path.front());
  }
  float left = TurnToward(Angle(position, p), 7.0f);
  if (std::fabs(left) <= 90.0f && !WouldCircle(p, 7.0f, 1.5f, false)) Advance(1.5f);
  return 0;
}

int32_t AiCreature::FindPath(const TilePos& goal) {
  if (!path.empty() && pathGoal == goal) return 1;
  pathGoal = goal;
  Level* level = game->level.get();
  if (!level) return 0;

  // Whether each tile type can be walked on is looked up once; every tile of the map is then one look-up
  // in that table (a grid byte beyond the tile set is a tile without flags, not walkable).
  WalkGrid grid(level->columns, level->rows);
  const size_t typeCount = level->tileSet ? level->tileSet->types.size() : 0;
  uint8_t walkableType[256];
  for (size_t t = 0; t < 256; ++t)
    walkableType[t] = (t < typeCount && (level->tileSet->types[t].flags & TILE_WALKABLE)) ? 1 : 0;
  const size_t cells = std::min(grid.walkable.size(), level->grid.size());
  for (size_t i = 0; i < cells; ++i) grid.walkable[i] = walkableType[level->grid[i]];

  std::vector<const std::deque<TilePos>*> others;
  for (const auto& creature : level->creatures)
    if (creature.get() != this && !creature->path.empty() && creature->pathGoal == goal)
      others.push_back(&creature->path);

  return SearchTilePath(grid, TileOf(position), goal, others, path) ? 1 : 0;
}

void AiCreature::Shout(float radius, int32_t type) {
  if (game->level) game->level->MakeNoise(this, position, radius, type);
}

void AiCreature::Hear(const NoiseEvent& event) {
  if (!Alive() || state == STATE_ATTACK) return;
  if (event.source && event.source == lastNoise.source && event.time - lastNoise.time <= kSameSourceTicks)
    return;

  const int32_t before = state;
  float towards = Angle(position, event.position);
  if (event.type == NOISE_EXPLOSION) {
    if (FacesExplosion()) FaceNoise(towards, NoiseFaceFrames());
  } else if (event.side != SIDE_ENEMY) {
    Level* level = game->level.get();
    if (level && level->LineOfSight(position, event.position, TILE_TRANSPARENT))
      FaceNoise(towards, NoiseFaceFrames());
    else
      LeavePostAndSearch(event.position);
  } else if (event.type == NOISE_ALARM) {
    // Another creature spotted the player: go where it saw it.
    if (auto* alarmed = dynamic_cast<AiCreature*>(event.source)) LeavePostAndSearch(alarmed->targetPosition);
  } else if (event.type == NOISE_DEATH_CRY) {
    if (state == RestingState())
      FaceNoise(towards, NoiseFaceFrames());
    else
      LeavePostAndSearch(event.position);
  }
  lastNoise = event;
  if (Calm(before) && (state == STATE_FACE_NOISE || state == STATE_SEARCH)) Notice(NOTICE_HEARD);
}

void AiCreature::FaceNoise(float a, int32_t count) {
  LeavePost();
  FaceTo(a, count);
}

void AiCreature::LeavePostAndSearch(const Vec2& p) {
  LeavePost();
  SearchAt(p);
}

void AiCreature::TakeDamage(float amount, Creature* source) {
  // A corpse is past caring: it neither turns nor cries out again when an explosion rolls over it.
  if (!Alive()) return;
  Creature::TakeDamage(amount, source);
  if (source && source->IsPlayer()) {
    const bool alreadyAttacking = state == STATE_ATTACK && target == source;
    DropPath();
    state = STATE_ATTACK;
    target = source;
    targetPosition = source->position;
    if (!alreadyAttacking && Alive()) Notice(NOTICE_SEEN);
  }
  if (health <= 0.0f && !Alive()) Shout(32.0f, NOISE_DEATH_CRY);
}

void AiCreature::Draw(uint16_t* pixels, int pitch, int height) {
  DrawBody(pixels, pitch, height);
  Level* level = game->level.get();
  if (!(game->cheatFlags & CHEAT_DEBUG_OVERLAY) || !level) return;
  int32_t sx = RoundToInt(position.x) - level->cameraWhole.x;
  int32_t sy = RoundToInt(position.y) - level->cameraWhole.y;
  float left = angle - fieldOfView / 2.0f;
  float right = angle + fieldOfView / 2.0f;
  if (right >= 360.0f) right -= 360.0f;
  if (left < 0.0f) left += 360.0f;
  const float range = SightRange();
  for (float b : {right, left}) {
    int i = WholeDegree(b);
    int32_t ex = RoundToInt(float(sx + range * sinTable[i]));
    int32_t ey = RoundToInt(float(sy - range * cosTable[i]));
    DrawLine(pixels, sx, sy, ex, ey, 0, pitch);
  }
}

void AiCreature::Notice(NoticeMark kind) {
  if (kind == NOTICE_SEEN) noticeTick = game->gameTicks;
  if (!noticeMarksShown) return;
  noticeMark = kind;
  noticeMarkTick = game->gameTicks;
  noticeSoundDue = true;  // heard with the first picture that shows the mark
}

bool AiCreature::MayFire() const {
  const uint32_t pause = CurrentRules().holdFireFrames;
  return pause == 0 || game->gameTicks < noticeTick || game->gameTicks - noticeTick >= pause;
}

void AiCreature::DrawNoticeMark(uint16_t* pixels, int pitch, int height) {
  if (noticeMark == NOTICE_NONE) return;
  // Gone once it has had its time, when the creature died, and when the clock went back (a quick load).
  const uint32_t age = game->gameTicks - noticeMarkTick;
  if (!Alive() || game->gameTicks < noticeMarkTick || age >= kNoticeMarkFrames) {
    noticeMark = NOTICE_NONE;
    noticeSoundDue = false;
    return;
  }
  // A noise heard while the agent moves is taken in after the frame was drawn: its mark and sound both
  // come with the next picture, together.
  if (noticeSoundDue) PlaySound(noticeMark == NOTICE_SEEN ? spottedSound : suspectSound);
  noticeSoundDue = false;
  if (!noticeSprite) return;
  if (age >= kNoticeMarkFrames - kMarkBlinkFrames && (age / 2) % 2 == 1) return;
  TilePos cam = game->level ? game->level->cameraWhole : TilePos();
  const int32_t w = noticeSprite->width, h = noticeSprite->height;
  int32_t x = RoundToInt(position.x) - cam.x - w / 2;
  int32_t y = RoundToInt(position.y) - cam.y - kMarkLift - h - int32_t(std::min(age, kMarkRiseFrames));
  x = std::clamp(x, kMarkMargin, std::max(kMarkMargin, kScreenWidth - w - kMarkMargin));
  y = std::clamp(y, kMarkMargin, std::max(kMarkMargin, kScreenHeight - h - kMarkMargin));
  noticeSprite->Draw(pixels, x, y, pitch, height, noticeMark == NOTICE_SEEN ? 0 : 1);
}

void AiCreature::LinkAfterLoad() {
  Level* level = game->level.get();
  target = level ? level->CreatureById(savedTargetId) : nullptr;
  lastNoise.source = level ? level->CreatureById(savedNoiseSourceId) : nullptr;
}

bool AiCreature::Load(ByteReader& in) {
  if (!Creature::Load(in)) return false;
  // Read the whole part first and take it over only when all of it is sound.
  AiRecord r;
  FieldReader io(in);
  AiFields(io, r);
  if (!in.Ok()) return false;
  // The counters only ever count down to 0 or up to the reload.
  if (r.stateCounter < 0 || r.emptyChecks < 0 || r.emptyChecks > kEmptyChecksBeforeReload) return false;
  if (!SaneFloat(r.fieldOfView, kAngleLimit) || !SaneFloat(r.wantedAngle, kAngleLimit)) return false;
  for (float v : {r.sightRange, r.targetPosition.x, r.targetPosition.y, r.noise.position.x,
                  r.noise.position.y, r.noise.radius, r.noise.strength})
    if (!SaneFloat(v)) return false;

  // The path: one record per tile, ended by row -1 and column -1. Every record is bounds-checked, so a
  // file cut short fails instead of running on.
  std::deque<TilePos> tiles;
  for (;;) {
    TilePos tile;
    PathTileFields(io, tile);
    if (!in.Ok()) return false;
    if (tile.y == -1 && tile.x == -1) break;
    tiles.push_back(tile);
  }

  state = r.state;
  stateCounter = r.stateCounter;
  ammo.rounds = r.rounds;
  lastAlarmTick = r.lastAlarmTick;
  nextThinkTick = r.nextThinkTick;
  fieldOfView = r.fieldOfView;
  sightRange = r.sightRange;
  wantedAngle = r.wantedAngle;
  emptyChecks = r.emptyChecks;
  stunTicks = r.stunTicks;
  targetPosition = r.targetPosition;
  pathGoal = r.pathGoal;
  lastNoise = r.noise;           // its source, like the target, is linked once every creature is read
  noticeTick = r.lastAlarmTick;  // a pause before the first shot goes on where it was
  noticeMark = NOTICE_NONE;
  noticeSoundDue = false;
  savedTargetId = r.targetId;
  savedNoiseSourceId = r.noiseSourceId;
  target = nullptr;
  Level* level = game->level.get();
  waypoint = (r.waypointName[0] && level) ? level->FindWaypoint(r.waypointName) : nullptr;
  path = std::move(tiles);
  return true;
}

void AiCreature::Save(ByteWriter& out) const {
  Creature::Save(out);
  AiRecord r;
  r.state = state;
  r.stateCounter = stateCounter;
  r.rounds = ammo.rounds;
  r.lastAlarmTick = lastAlarmTick;
  r.nextThinkTick = nextThinkTick;
  r.fieldOfView = fieldOfView;
  r.sightRange = sightRange;
  r.wantedAngle = wantedAngle;
  r.emptyChecks = emptyChecks;
  r.stunTicks = stunTicks;
  r.targetId = target ? target->id : -1;
  // Names fill all 16 bytes when they have to; the reader stops at the field's end.
  if (waypoint) std::memcpy(r.waypointName, waypoint->name, strnlen(waypoint->name, 16));
  r.targetPosition = targetPosition;
  r.pathGoal = pathGoal;
  r.noiseSourceId = lastNoise.source ? lastNoise.source->id : -1;
  r.noise = lastNoise;
  FieldWriter io(out);
  AiFields(io, std::as_const(r));
  for (const TilePos& tile : path) PathTileFields(io, tile);
  const TilePos end(-1, -1);
  PathTileFields(io, end);
}
