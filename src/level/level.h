// The running mission: the map and its tile set, the player, the creatures, projectiles and effects, the
// camera, the world queries that creatures and weapons ask, the key commands and console, the mission
// goal with the air strike, and the PDA box that announces the end.
//
// The Level that runs or loads must be the global game->level: creatures, weapons and projectiles reach
// it there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entities/game_object.h"
#include "frontend/screen.h"
#include "gfx/sprite_cache.h"
#include "level/camera.h"
#include "level/noise.h"
#include "math/geometry.h"
#include "util/byte_reader.h"
#include "util/map_format.h"

class JsonWriter;
class Sound;
class Sprite;
class Creature;
class AiCreature;
class Player;
class PdaMessageBox;
class Weapon;
struct QuickSaveHeader;

enum MissionResult : int32_t {
  RESULT_RUNNING = 0,
  RESULT_FAILED = 1,
  RESULT_ACCOMPLISHED = 2,
  RESULT_PLAYER_DEAD = 3,
};

// Cheat bits of game->cheatFlags.
enum CheatBits : uint32_t {
  CHEAT_INVULNERABLE = 1,
  CHEAT_INVISIBLE = 2,
  CHEAT_UNLIMITED_AMMO = 8,
  CHEAT_DEBUG_OVERLAY = 16,
};

struct TileType {
  Sprite* sprite = nullptr;  // owned by the tile set's cache
  int32_t frame = 0;
  uint32_t flags = 0;
};

struct TileSet {
  explicit TileSet(const ColourLayout& colours) : cache(colours) {}
  std::vector<TileType> types;
  SpriteCache cache;
  std::string name;  // the game name of its file ("gfx\tiles\harbour.til"): the mission's look
};

struct Waypoint {
  char name[17] = {};
  Vec2 position;
  char nextName[17] = {};
};

struct LevelMessage {
  char text[256] = {};
  uint32_t expiry = 0;
  int32_t active = 0;
};

struct Bomb {
  int32_t active = 0;
  Vec2 position;
  int32_t fuse = 0;
};

// The air strike's course: waiting for the zone to be marked long enough, the jet over the map, the
// jet gone (the last bombs may still be falling).
enum AirStrikeState : int32_t { STRIKE_WAITING = 0, STRIKE_JET_FLYING = 1, STRIKE_JET_GONE = 2 };

struct AirStrike {
  Sound* jetSound = nullptr;
  Sprite* explosionSprite = nullptr;
  std::unique_ptr<Sprite> jet;
  AirStrikeState state = STRIKE_WAITING;
  Vec2 lastAimPoint;
  int32_t stillFrames = 0;
  Vec2 jetPosition;
  Vec2 jetVelocity;
  int32_t jetFrames = 0;
  Bomb bombs[10];
  // Zeroes the fields from the state on (a map load does this); a jet still flying falls silent.
  void ResetState();
  // Stops the jet's loop: it must not play on once its mission is reset, cleared or gone.
  void SilenceJet();
};

// How many frames the designator's aim point must rest on one spot of the zone to call the strike.
constexpr int32_t kStillFramesToStrike = 150;
// The frames a bomb falls from the jet before it explodes.
constexpr int32_t kBombFuse = 30;
// The sound that answers a called strike.
constexpr char kStrikeCalledSound[] = "sound\\strike_called.wav";

// The status line at the foot of the screen: the ammunition counter from x 8, the silencer's mark (two
// frames: unlit while bought but off, lit while on) right of it.
constexpr int kHudTop = 450;
constexpr char kSilencerMarkSprite[] = "gfx\\silencer.spr";
constexpr int SilencerMarkLeft(int digitWidth) {
  return 8 + 6 * digitWidth + 3 + 5;
}

class Level : public Screen {
 public:
  Level();
  ~Level() override;

  // Loads the map file at `path`, replacing everything the Level held. False when the map or its tile
  // set cannot be read or is malformed; the Level is then left as it was.
  bool Load(const char* path);
  void Clear();
  void Frame(platform::Display* backBuffer) override;
  int OnKey(int virtualKey) override;
  void RunConsole();
  // The next (positive) or previous owned weapon in the order of the weapon keys, one per step: Page
  // Down / Page Up, a controller's shoulders, the mouse wheel with mouse control.
  void CycleWeapon(int steps);
  void AddMessage(const char* text);
  void AddProjectile(std::unique_ptr<GameObject> projectile);
  void UpdateCamera();
  Waypoint* FindWaypoint(const char* name);
  bool HasMessageBox() const { return messageBox != nullptr; }

  // The quick save "save\quick.sav": the mission's map name, its clock, camera and air strike, then
  // every object's record. False (nothing written, the old file kept) when the player is dead or the
  // file cannot be written.
  bool QuickSave();
  // The bytes of a quick save of the mission as it stands.
  std::vector<uint8_t> QuickSaveBytes() const;
  // Rebuilds the mission from "save\quick.sav". The whole file is read and checked against a fresh load
  // of its map before this Level is touched: a missing or broken file, a map that is gone, an unknown
  // record or an impossible value leaves the running mission exactly as it was, and gives false.
  bool QuickLoad();
  // The same from the bytes of a quick save.
  bool QuickLoadFromBytes(const std::vector<uint8_t>& bytes);
  // "mission neu beginnen": rebuilds the mission as it started, with what was bought for it, from the
  // start save through the same checks as the quick load, and closes a message that was open. False,
  // with the mission as it was, when the start save is missing or broken.
  bool RestartMission();

  // The objects of a saved game: the player's tag and record, then each creature's and each projectile's
  // tag and record, in list order. Shots that cannot be rebuilt (the phaser's beam) are left out, so
  // what is written can always be read back. Returns the counts written.
  void SaveObjectRecords(ByteWriter& out, uint32_t& creatureCount, uint32_t& projectileCount) const;
  // Replaces the creatures and projectiles by the saved ones and the player's state by its record, then
  // links references by id and finds the mission target again. False when the records are cut short or
  // broken, or a tag names no kind the factories know; the Level is then as far as the reading got.
  bool LoadObjectRecords(ByteReader& in, uint32_t creatureCount, uint32_t projectileCount);
  void DumpJson(JsonWriter& w) const;

  // World queries.
  uint32_t TileFlagsAt(const TilePos& tile) const;     // TILE_SOLID alone outside the map
  uint32_t TileFlagsAtPoint(const Vec2& point) const;  // 0 outside the map
  Creature* CreatureAt(const Vec2& point);             // the player first
  // 1 when every tested tile of the line has all bits of `mask`; else 0 and the blocking point.
  int32_t LineOfSight(const Vec2& from, const Vec2& to, uint32_t mask, Vec2* blockedAt = nullptr) const;
  Creature* CreatureAlongLine(const Vec2& from, const Vec2& to, Creature* ignore, int32_t step);
  void MakeNoise(Creature* source, const Vec2& position, float radius, int32_t type);
  void Explosion(Sprite* sprite, const Vec2& position, float power);
  void GasCloud(Sprite* sprite, const Vec2& position);
  void AddEffect(Sprite* sprite, const Vec2& position, int32_t frameDelay);
  void AddCreature(std::unique_ptr<AiCreature> creature, const Vec2& position, float facing,
                   const char* waypointName);
  int32_t PointInZone(const Vec2& point) const;
  Creature* CreatureById(int32_t id);
  void DrawMapLine(uint16_t* pixels, const Vec2& a, const Vec2& b, uint16_t colour, int pitch) const;

  // Two stages of the frame's drawing, on their own for the benchmarks: the map under the camera, and
  // what is drawn over the world at the foot of the screen (counters, marks, messages, console).
  void DrawTiles(uint16_t* pixels, int pitch);
  void DrawHud(uint16_t* pixels, int pitch);

  // Mission goals.
  // 1 when this check ended the mission.
  int32_t CheckGoal();
  void AirStrikeStep(uint16_t* pixels, int pitch, int height);
  // The jet sets off over the zone: what holding the designator still on it long enough brings about.
  void StartAirStrike();
  void FindTarget();
  // Replaces any open box by a new PDA box with `text` and sets the result.
  void EndMission(const char* text, MissionResult newResult);

  Sound* gasSound = nullptr;
  std::unique_ptr<Sprite> digits;
  char mapName[64] = {};
  int32_t pixelHeight = 0;
  int32_t pixelWidth = 0;
  int32_t rubbleCount = 0;
  uint8_t rubble[16] = {};
  AirStrike airStrike;
  std::unique_ptr<PdaMessageBox> messageBox;
  // The PDA box's two pictures, read with the map (the frame that ends the mission opens the box).
  std::shared_ptr<const Sprite> pdaPicture;
  std::shared_ptr<const Sprite> pdaBlinkPicture;
  MissionResult result = RESULT_RUNNING;
  std::vector<std::unique_ptr<Waypoint>> waypoints;
  int32_t freeCamera = 0;
  LevelMessage messages[4];
  Creature* target = nullptr;
  MissionInfo mission;
  Sound* explosionSound = nullptr;
  int32_t consoleOpen = 0;
  std::vector<std::unique_ptr<Effect>> effects;
  int32_t consoleLength = 0;
  char consoleText[80] = {};
  int32_t keyEnabled[256] = {};
  Vec2 camera;
  TilePos cameraWhole;  // the camera rounded to whole pixels
  std::vector<std::unique_ptr<AiCreature>> creatures;
  std::vector<std::unique_ptr<GameObject>> projectiles;
  int32_t randomSeed = 0;  // the state of the mission's random numbers (RandomUnit's seed word)
  std::unique_ptr<Player> player;
  uint8_t outsideTile = 0;
  std::vector<uint8_t> grid;
  int32_t rows = 0;
  int32_t columns = 0;
  std::unique_ptr<TileSet> tileSet;

 private:
  void DrawAmmoCounter(uint16_t* pixels, int pitch);
  void DrawMessages(uint16_t* pixels, int pitch);
  // The still time of the designation, filling while the designator rests on the zone.
  void DrawStrikeGauge(uint16_t* pixels, int pitch);
  // Beside the pistol's ammunition counter: whether the silencer is on.
  void DrawSilencerMark(uint16_t* pixels, int pitch);
  // A mission's start reminds an agent who owns a silencer but has not fitted it.
  void NoteUnfittedSilencer();
  void SteerPlayer();
  // A weapon is bought with an empty magazine, and the agent loads before setting out: every owned
  // firearm whose magazine is empty takes one of its spare ones.
  void LoadEmptyMagazines();
  // Fire was held: when that only clicked an empty magazine while a spare one is there, says how to
  // reload, once per empty magazine. `weaponBefore`, `cycleBefore` and `roundsBefore` are the weapon in
  // hand, its next use tick and its rounds before the fire.
  void HintEmptyMagazine(const Weapon* weaponBefore, uint32_t cycleBefore, int32_t roundsBefore);
  // Reads a quick save of the given game name into this mission (see QuickLoad).
  bool QuickLoadFile(const char* name);
  // Fire and run: the keys, or with mouse control also the left and the right button.
  bool FireHeld() const;
  bool RunHeld() const;
  void CreatureProbe();
  void LayRubble(float bombY);
  // The jet picture, the bombs' explosion and the jet's sound of a strike that has started.
  void FetchAirStrikeMedia();
  // The jet's picture as it flies, turned (null without one).
  static std::unique_ptr<Sprite> TurnedJet();
  // Takes the header of a quick save and reads the records that follow it into this (scratch) Level;
  // false when anything is cut short, unknown or impossible.
  bool ReadSavedState(const QuickSaveHeader& header, ByteReader& in);
  // Whether every object of the freshly read save stands where the map and its pictures allow.
  bool SavedStateIsPlausible() const;
  // Swaps the whole mission (map, objects, camera, air strike, messages) with `other`; the PDA box, the
  // console and the random seed stay.
  void SwapMission(Level& other);

  // The jet turned while the mission loads, for the first strike.
  std::unique_ptr<Sprite> turnedJet_;

  bool loadingQuickSave_ = false;   // a quick load's own map load makes no automatic quick save
  uint8_t emptyHinted_ = 0;         // per weapon slot: the reload hint was shown for its empty magazine
  bool fireHeldLastFrame_ = false;  // what tells a fresh press of fire from fire held on
};

// The quick save's game name.
constexpr char kQuickSaveName[] = "save\\quick.sav";
// The save made at every mission start, in the quick save's format: the way back to the start, with what
// was bought for the mission, that no quick save overwrites.
constexpr char kMissionStartSaveName[] = "save\\missionstart.sav";
// The key that restarts the mission from the message that the agent is dead.
constexpr int kRestartKey = 'N';

// Reads only the mission block of a map file (the world map's sort key and briefing). False, with `info`
// untouched, when the file cannot be read or is not a map.
bool ReadMissionInfo(const char* path, MissionInfo& info);
