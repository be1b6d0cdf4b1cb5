// The quick save: one file that freezes the running mission. It names the map, which a load reads
// afresh, and then holds what changed since the start: the clock, the camera, the air strike and every
// object's record.
#include <cmath>
#include <utility>

#include "app/game_globals.h"
#include "entities/ai_creature.h"
#include "entities/kinds.h"
#include "entities/player.h"
#include "frontend/pda_message_box.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "math/random.h"
#include "platform/files.h"
#include "sound/sound.h"
#include "util/field_io.h"
#include "weapons/explosives.h"
#include "weapons/weapon.h"

namespace {

constexpr size_t kMaxQuickSaveBytes = size_t(64) << 20;
// How far outside the map a saved object may be: shots leave it for a frame before they vanish.
constexpr float kOutsideSlack = 256.0f;
constexpr float kMaxSpeed = 100.0f;

bool Finite(float v) {
  return std::isfinite(v);
}

// The air strike's record, in file order.
template <class Io, class Strike>
void AirStrikeFields(Io& io, Strike& s) {
  io.I32(s.state);
  io.F32(s.lastAimPoint.x);
  io.F32(s.lastAimPoint.y);
  io.I32(s.stillFrames);
  io.F32(s.jetPosition.x);
  io.F32(s.jetPosition.y);
  io.F32(s.jetVelocity.x);
  io.F32(s.jetVelocity.y);
  io.I32(s.jetFrames);
  for (auto& b : s.bombs) {
    io.I32(b.active);
    io.F32(b.position.x);
    io.F32(b.position.y);
    io.I32(b.fuse);
  }
}

// The saved part of the air strike, from its state on; the jet, its sound and the explosion stay. (Copying
// it through AirStrikeFields instead trips MinGW g++ 12's false -Wstringop-overflow in QuickSaveBytes.)
void CopyStrikeState(const AirStrike& from, AirStrike& to) {
  to.state = from.state;
  to.lastAimPoint = from.lastAimPoint;
  to.stillFrames = from.stillFrames;
  to.jetPosition = from.jetPosition;
  to.jetVelocity = from.jetVelocity;
  to.jetFrames = from.jetFrames;
  for (int i = 0; i < 10; ++i) to.bombs[i] = from.bombs[i];
}

}  // namespace

// The head of a quick save: the mission's map, the clock, the camera and the air strike, and how many
// creature and projectile records follow the player's.
struct QuickSaveHeader {
  char map[65] = {};
  uint32_t ticks = 0;
  int32_t mission = 0;
  Vec2 camera;
  int32_t freeCamera = 0;
  AirStrike strike;
  uint32_t creatures = 0;
  uint32_t projectiles = 0;
};

namespace {

template <class Io, class H>
void QuickSaveHeaderFields(Io& io, H& h) {
  io.Magic("QSAV");
  io.TerminatedText(h.map, 64);
  io.U32(h.ticks);
  io.I32(h.mission);
  io.F32(h.camera.x);
  io.F32(h.camera.y);
  io.I32(h.freeCamera);
  AirStrikeFields(io, h.strike);
  io.U32(h.creatures);
  io.U32(h.projectiles);
}

}  // namespace

bool Level::QuickSave() {
  if (!player || !player->Alive()) return false;
  return files::WriteAtomic(kQuickSaveName, QuickSaveBytes());
}

std::vector<uint8_t> Level::QuickSaveBytes() const {
  ByteWriter records;
  QuickSaveHeader h;
  SaveObjectRecords(records, h.creatures, h.projectiles);
  SetText(h.map, mapName);
  h.ticks = game->gameTicks;
  h.mission = game->currentMission;
  h.camera = camera;
  h.freeCamera = freeCamera;
  CopyStrikeState(airStrike, h.strike);
  ByteWriter out;
  FieldWriter io(out);
  QuickSaveHeaderFields(io, std::as_const(h));
  out.Bytes(records.data.data(), records.data.size());
  return out.data;
}

bool Level::QuickLoad() {
  return QuickLoadFile(kQuickSaveName);
}

bool Level::RestartMission() {
  if (!QuickLoadFile(kMissionStartSaveName)) return false;
  // The mission is at its start again: whatever end it had announced is gone with it.
  messageBox.reset();
  return true;
}

bool Level::QuickLoadFile(const char* name) {
  std::vector<uint8_t> bytes;
  if (!files::ReadAll(name, bytes, kMaxQuickSaveBytes)) return false;
  return QuickLoadFromBytes(bytes);
}

bool Level::QuickLoadFromBytes(const std::vector<uint8_t>& bytes) {
  ByteReader in(bytes);
  FieldReader io(in);
  QuickSaveHeader header;
  QuickSaveHeaderFields(io, header);
  if (!in.Ok()) return false;
  const char* map = header.map;
  if (!files::IsSafeName(map) || !files::Exists(map)) return false;

  // The save is rebuilt in a Level of its own, which stands in as the running one meanwhile (the
  // objects' records look up creatures and waypoints there). Only when all of it is sound does it take
  // the place of this mission; otherwise it is thrown away and nothing here has changed.
  const uint32_t ticksBefore = game->gameTicks;
  const uint32_t cheatsBefore = game->cheatFlags;
  auto scratch = std::make_unique<Level>();
  scratch->randomSeed = randomSeed;  // the random stream goes on from where this mission has it
  SetRandomSeedWord(&scratch->randomSeed);
  scratch->loadingQuickSave_ = true;
  std::unique_ptr<Level> running = std::move(game->level);
  game->level = std::move(scratch);
  Level& fresh = *game->level;
  const bool ok = fresh.Load(map) && fresh.ReadSavedState(header, in) && fresh.SavedStateIsPlausible();
  scratch = std::move(game->level);
  game->level = std::move(running);
  if (!ok) {
    game->gameTicks = ticksBefore;
    game->cheatFlags = cheatsBefore;
    SetRandomSeedWord(&randomSeed);
    return false;
  }
  SwapMission(*scratch);
  randomSeed = scratch->randomSeed;
  SetRandomSeedWord(&randomSeed);
  // The old mission leaves with the scratch Level; a jet of its strike must not go on roaring.
  if (scratch->airStrike.jetSound) scratch->airStrike.jetSound->Stop();
  scratch.reset();
  game->gameTicks = header.ticks;
  game->currentMission = header.mission;
  if (airStrike.state == STRIKE_JET_FLYING || airStrike.state == STRIKE_JET_GONE) FetchAirStrikeMedia();
  if (airStrike.state == STRIKE_JET_FLYING && airStrike.jetSound) airStrike.jetSound->Play(1);
  return true;
}

bool Level::ReadSavedState(const QuickSaveHeader& h, ByteReader& in) {
  if (!Finite(h.camera.x) || !Finite(h.camera.y) || (h.freeCamera != 0 && h.freeCamera != 1)) return false;
  if (h.mission < 0 || h.mission >= kMissionCount) return false;
  // Every record takes at least a few bytes: counts beyond what is left are a broken file.
  if (h.creatures > in.Remaining() / 4 || h.projectiles > in.Remaining() / 4) return false;
  camera = h.camera;
  freeCamera = h.freeCamera;
  CopyStrikeState(h.strike, airStrike);
  if (!LoadObjectRecords(in, h.creatures, h.projectiles)) return false;
  // Whatever follows the last record is not part of a quick save.
  if (!in.AtEnd()) return false;
  cameraWhole = TilePos(RoundToInt(camera.x), RoundToInt(camera.y));
  return true;
}

bool Level::SavedStateIsPlausible() const {
  const float w = float(pixelWidth), h = float(pixelHeight);
  auto onMap = [&](const Vec2& p) {
    return Finite(p.x) && Finite(p.y) && p.x >= -kOutsideSlack && p.y >= -kOutsideSlack &&
           p.x <= w + kOutsideSlack && p.y <= h + kOutsideSlack;
  };
  auto onGrid = [&](const TilePos& t) { return t.x >= 0 && t.y >= 0 && t.x < columns && t.y < rows; };
  auto speedOk = [](const Vec2& v) {
    return Finite(v.x) && Finite(v.y) && std::fabs(v.x) <= kMaxSpeed && std::fabs(v.y) <= kMaxSpeed;
  };
  // The animation step and the frame drawn lie inside the frames of the current weapon's pose (a
  // creature without a weapon has only its first frame).
  auto poseOk = [](const Creature& c) {
    const int32_t frames = c.anim.count > 0 ? int32_t(c.anim.count) : 1;
    return c.animStep >= 0 && c.drawFrame >= 0 && c.animStep < frames && c.drawFrame < frames;
  };

  const AirStrike& s = airStrike;
  if (s.state < STRIKE_WAITING || s.state > STRIKE_JET_GONE || s.stillFrames < 0 ||
      s.stillFrames > kStillFramesToStrike || s.jetFrames < 0 || s.jetFrames > 1000000)
    return false;
  if (!Finite(s.lastAimPoint.x) || !Finite(s.lastAimPoint.y) || !speedOk(s.jetVelocity)) return false;
  if (!Finite(s.jetPosition.x) || !Finite(s.jetPosition.y) || std::fabs(s.jetPosition.x) > 1e6f ||
      std::fabs(s.jetPosition.y) > 1e6f)
    return false;
  for (const Bomb& b : s.bombs) {
    if (b.active != 0 && b.active != 1) return false;
    if (b.active && (b.fuse < 0 || b.fuse > kBombFuse || !onMap(b.position))) return false;
  }

  if (!player || !onMap(player->position) || !poseOk(*player) || !CampaignIsPlausible(player->equipment))
    return false;
  for (const auto& c : creatures) {
    if (!onMap(c->position) || !poseOk(*c)) return false;
    for (const TilePos& t : c->path)
      if (!onGrid(t)) return false;
    if (const auto* guard = dynamic_cast<const GuardTerrorist*>(c.get()))
      if (!onGrid(guard->post)) return false;
  }
  for (const auto& p : projectiles)
    if (!onMap(p->position) || !speedOk(p->velocity)) return false;
  return true;
}

void Level::SwapMission(Level& other) {
  std::swap(mapName, other.mapName);
  std::swap(pixelHeight, other.pixelHeight);
  std::swap(pixelWidth, other.pixelWidth);
  std::swap(rubbleCount, other.rubbleCount);
  std::swap(rubble, other.rubble);
  std::swap(airStrike, other.airStrike);
  std::swap(result, other.result);
  std::swap(waypoints, other.waypoints);
  std::swap(freeCamera, other.freeCamera);
  std::swap(messages, other.messages);
  std::swap(target, other.target);
  std::swap(mission, other.mission);
  std::swap(effects, other.effects);
  std::swap(camera, other.camera);
  std::swap(cameraWhole, other.cameraWhole);
  std::swap(creatures, other.creatures);
  std::swap(projectiles, other.projectiles);
  std::swap(player, other.player);
  std::swap(outsideTile, other.outsideTile);
  std::swap(grid, other.grid);
  std::swap(rows, other.rows);
  std::swap(columns, other.columns);
  std::swap(tileSet, other.tileSet);
  std::swap(emptyHinted_, other.emptyHinted_);
}

std::unique_ptr<Sprite> Level::TurnedJet() {
  Sprite* jet = game->gameSprites ? game->gameSprites->Get(std::string("gfx\\jet2.spr")) : nullptr;
  if (!jet) return nullptr;
  std::unique_ptr<Sprite> turned = Sprite::Rotated(*jet, 180.0f);
  turned->PrepareRuns();
  return turned;
}

void Level::FetchAirStrikeMedia() {
  AirStrike& s = airStrike;
  s.jet = turnedJet_ ? std::move(turnedJet_) : TurnedJet();
  s.explosionSprite =
      game->gameSprites ? game->gameSprites->Get(std::string("gfx\\anim\\largeexp.spr")) : nullptr;
  s.jetSound =
      game->soundCache ? game->soundCache->Get(std::string("sound\\jet.wav"), SOUND_GROUP_PLAYER) : nullptr;
}
