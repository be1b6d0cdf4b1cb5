#include "level/level.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/app.h"
#include "app/game_globals.h"
#include "app/language.h"
#include "entities/ai_creature.h"
#include "entities/kinds.h"
#include "entities/player.h"
#include "frontend/pda_message_box.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "math/random.h"
#include "math/rotation_maps.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "sound/sound.h"
#include "util/ascii.h"
#include "util/field_io.h"
#include "util/json_writer.h"
#include "weapons/weapon.h"

namespace {

// Larger maps than this are refused: their pixel sizes would not fit the game's numbers.
constexpr int32_t kMaxMapSide = 4096;

int32_t FloorDiv(int32_t a, int32_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The goal's zone against the grid. The target of a kill must start on a tile of the map; the area of
// a rescue or an air strike must hold at least one tile of it, and is cut to the grid (the strike walks
// and bombs its columns, the jet flies over its middle). Afterwards every corner lies on the grid, so
// no arithmetic on the zone can leave the map's small numbers, whatever the goal.
bool CheckZone(MissionInfo& m, int32_t width, int32_t height) {
  const bool area = m.goal == GOAL_RESCUE_HOSTAGE || m.goal == GOAL_AIR_STRIKE;
  if (m.goal == GOAL_KILL_TARGET &&
      (m.zoneLeft < 0 || m.zoneLeft >= width || m.zoneTop < 0 || m.zoneTop >= height))
    return false;
  if (area && (m.zoneLeft > m.zoneRight || m.zoneTop > m.zoneBottom || m.zoneRight < 0 || m.zoneBottom < 0 ||
               m.zoneLeft >= width || m.zoneTop >= height))
    return false;
  m.zoneLeft = std::clamp(m.zoneLeft, 0, width - 1);
  m.zoneRight = std::clamp(m.zoneRight, 0, width - 1);
  m.zoneTop = std::clamp(m.zoneTop, 0, height - 1);
  m.zoneBottom = std::clamp(m.zoneBottom, 0, height - 1);
  return true;
}

// Reads a whole map file into `map`; false for anything that is not a whole, sound map.
bool ParseMap(const std::vector<uint8_t>& bytes, MapFile& map) {
  ByteReader in(bytes);
  FieldReader io(in);
  MapFields(io, map);
  if (!in.Ok()) return false;
  const MapHeader& h = map.header;
  if (h.version != kMapVersion) return false;
  if (h.width < 1 || h.height < 1 || h.width > kMaxMapSide || h.height > kMaxMapSide) return false;
  // Everything the map places stands on its grid: a place outside it is a broken file.
  auto inside = [&](int32_t col, int32_t row) {
    return col >= 0 && col < h.width && row >= 0 && row < h.height;
  };
  if (!inside(h.startCol, h.startRow)) return false;
  for (const Placement& p : map.placements)
    if (!inside(p.col, p.row)) return false;
  for (const WaypointRecord& w : map.waypoints)
    if (!inside(w.col, w.row)) return false;
  return CheckZone(map.mission, h.width, h.height);
}

// Reads the tile set named by a map into `tileSet`; false when the file cannot be read.
bool LoadTileSet(const char* name, TileSet& tileSet) {
  std::vector<uint8_t> bytes;
  if (!files::IsSafeName(name) || !files::ReadAll(name, bytes)) return false;
  // A count below 1 is an empty tile set (every tile is without a type); a short file keeps the whole
  // records it has.
  TileSetFile file;
  ByteReader in(bytes);
  FieldReader io(in);
  TileSetFields(io, file);
  for (const TileTypeRecord& r : file.types) {
    TileType t;
    t.frame = r.frame;
    t.flags = r.flags;
    // A tile picture is a column of 32 x 32 images; a sprite of another shape, or a frame it does not
    // have, leaves the tile without a picture instead of reading past the pixels.
    Sprite* s = tileSet.cache.Get(std::string(r.sprite));
    if (s && s->width == kTileSize && t.frame >= 0 &&
        (int64_t(t.frame) + 1) * kTileSize <= int64_t(s->height) * s->frameCount)
      t.sprite = s;
    tileSet.types.push_back(t);
  }
  return true;
}

}  // namespace

void AirStrike::SilenceJet() {
  if (jetSound) jetSound->Stop();
}

void AirStrike::ResetState() {
  SilenceJet();
  jet.reset();
  state = STRIKE_WAITING;
  lastAimPoint = Vec2();
  stillFrames = 0;
  jetPosition = Vec2();
  jetVelocity = Vec2();
  jetFrames = 0;
  for (Bomb& b : bombs) b = Bomb();
}

Level::Level() {
  // The game's own clock, not the system's: a replayed demo sets it to the recording's, so its missions
  // draw the same random numbers.
  randomSeed = game->host ? -int32_t(app::GameCalendarSeconds() & 0x7FFFFFFF) : -1;
  SetRandomSeedWord(&randomSeed);
  for (int vk : {VK_BACK, VK_RETURN, VK_ESCAPE, VK_SPACE}) keyEnabled[vk] = 1;
  for (int vk = '1'; vk <= '8'; ++vk) keyEnabled[vk] = 1;
  for (int vk = 'A'; vk <= 'Z'; ++vk) keyEnabled[vk] = 1;
  // The keypad's 1..9 and operators and F1..F11: the free camera's toggle and quick save and load.
  for (int vk = VK_NUMPAD1; vk <= VK_F11; ++vk) keyEnabled[vk] = 1;
  keyEnabled[VK_PRIOR] = keyEnabled[VK_NEXT] = 1;  // the previous and next weapon
  if (game->soundCache) {
    explosionSound = game->soundCache->Get(std::string("sound\\explode.wav"), SOUND_GROUP_EFFECTS);
    gasSound = game->soundCache->Get(std::string("sound\\gas2.wav"), SOUND_GROUP_EFFECTS);
  }
  digits = std::make_unique<Sprite>();
  digits->Load("gfx\\digits.spr", game->colours);
}

Level::~Level() {
  Clear();
  if (RandomSeedWord() == &randomSeed) SetRandomSeedWord(nullptr);
}

void Level::Clear() {
  grid.clear();
  // No sizes without a grid: the tile drawing and the tile queries go by them.
  rows = 0;
  columns = 0;
  pixelWidth = 0;
  pixelHeight = 0;
  tileSet.reset();
  rubbleCount = 0;
  player.reset();
  airStrike.SilenceJet();
  airStrike.jet.reset();
  effects.clear();
  projectiles.clear();
  creatures.clear();
  waypoints.clear();
  target = nullptr;
}

bool Level::Load(const char* path) {
  // The whole map and its tile set are read and checked first: a file that fails anywhere leaves the
  // running mission as it was.
  std::vector<uint8_t> bytes;
  if (!path || !files::ReadAll(path, bytes)) return false;
  MapFile map;
  if (!ParseMap(bytes, map)) return false;
  auto newTileSet = std::make_unique<TileSet>(game->colours);
  if (!LoadTileSet(map.header.tileSet, *newTileSet)) return false;
  newTileSet->name = map.header.tileSet;

  Clear();
  result = RESULT_RUNNING;
  tileSet = std::move(newTileSet);
  airStrike.ResetState();
  size_t n = strnlen(path, sizeof(mapName) - 1);
  std::memcpy(mapName, path, n);
  mapName[n] = 0;
  grid = std::move(map.grid);
  columns = map.header.width;
  rows = map.header.height;
  pixelWidth = columns * kTileSize;
  pixelHeight = rows * kTileSize;
  game->gameTicks = 0;
  game->cheatFlags = 0;
  for (size_t i = 0; i < map.placements.size(); ++i) {
    const Placement& p = map.placements[i];
    std::unique_ptr<AiCreature> c = CreateCreature(p.kind);
    if (!c) continue;
    c->id = int32_t(i + 1);
    AddCreature(std::move(c), TileCentre(p.col, p.row), float(p.angle), p.waypoint);
  }
  mission = map.mission;
  player = std::make_unique<Player>();
  player->id = 0;
  player->position = TileCentre(map.header.startCol, map.header.startRow);
  player->angle = 180.0f;
  emptyHinted_ = 0;
  if (!loadingQuickSave_) LoadEmptyMagazines();
  // The agent starts with the pistol; one who has none (a new campaign) takes what it owns.
  if (!player->CreateWeapon(SLOT_PISTOL)) player->TakeFirstOwnedWeapon();
  for (const WaypointRecord& w : map.waypoints) {
    auto wp = std::make_unique<Waypoint>();
    std::memcpy(wp->name, w.name, sizeof(wp->name));
    wp->position = TileCentre(w.col, w.row);
    std::memcpy(wp->nextName, w.next, sizeof(wp->nextName));
    waypoints.push_back(std::move(wp));
  }
  for (auto& c : creatures) c->waypoint = FindWaypoint(c->startWaypointName);
  rubbleCount = 0;
  for (size_t i = 0; i < tileSet->types.size() && rubbleCount < 16; ++i)
    if (tileSet->types[i].flags & TILE_RUBBLE) rubble[rubbleCount++] = uint8_t(i);
  FindTarget();
  // Turned bodies need the rotation maps: made now, with the map, rather than in the frames in which
  // the creatures first face each degree. And the air strike's pictures and sound are read now, not in
  // the frame in which the strike is called.
  PrepareRotationMaps();
  // The music too: the mission's piece starts in its first frame, a phrase in the frame that ends it.
  app::PrepareMissionMusic(*this);
  if (mission.goal == GOAL_AIR_STRIKE) {
    // The jet turned as it flies, and the runs of pixels of the bombs' explosion.
    if (!loadingQuickSave_) turnedJet_ = TurnedJet();
    if (game->gameSprites)
      if (Sprite* blast = game->gameSprites->Get(std::string("gfx\\anim\\largeexp.spr")))
        blast->PrepareRuns();
    if (game->soundCache) {
      game->soundCache->Get(std::string("sound\\jet.wav"), SOUND_GROUP_PLAYER);
      game->soundCache->Get(std::string(kStrikeCalledSound), SOUND_GROUP_PLAYER);
    }
  }
  camera = player->position - Vec2(320.0f, 240.0f);
  UpdateCamera();
  for (LevelMessage& m : messages) m = LevelMessage();
  if (!loadingQuickSave_) {
    // What the frame that ends the mission shows and plays: the PDA box's pictures and its beep (a
    // quick load keeps the running mission's).
    PdaPictures pda = PdaPictures::Load();
    pdaPicture = std::move(pda.pda);
    pdaBlinkPicture = std::move(pda.blink);
    if (game->soundCache) game->soundCache->Get(std::string("sound\\beep.wav"), SOUND_GROUP_INTERFACE);
    // The bodies as the first frame turns them, and the sounds and pictures of the agent's weapons, read
    // now rather than in the frame that first takes each up.
    for (auto& c : creatures) c->PrepareBody();
    player->PrepareBody();
    for (int32_t slot = 0; slot < kWeaponSlots; ++slot)
      if (player->equipment.owned[slot]) CreateWeaponForSlot(slot, player.get());
    // The HUD's pictures, with the runs of pixels their first drawing would find.
    digits->PrepareRuns();
    for (Sprite* s : {player->crosshair, player->crosshair2})
      if (s) s->PrepareRuns();
    if (game->gameSprites && (player->equipment.accessoryBits & ACCESSORY_SILENCER))
      if (Sprite* mark = game->gameSprites->Get(std::string(kSilencerMarkSprite))) mark->PrepareRuns();
    NoteUnfittedSilencer();
    // Every mission start can be gone back to ("mission neu beginnen"), whatever quick saves follow;
    // with the option on, F7 leads there too until the first F6.
    const std::vector<uint8_t> start = QuickSaveBytes();
    files::WriteAtomic(kMissionStartSaveName, start);
    if (game->options & OPTION_AUTO_QUICKSAVE) files::WriteAtomic(kQuickSaveName, start);
  }
  return true;
}

void Level::LoadEmptyMagazines() {
  for (int32_t slot : kMagazineSlots) {
    AmmoStock& a = player->equipment.ammo[slot];
    if (!player->equipment.owned[slot] || a.rounds > 0 || a.magazines < 1) continue;
    std::unique_ptr<Weapon> w = CreateWeaponForSlot(slot, nullptr);
    if (!w) continue;
    a.rounds = w->MagazineSize();
    a.magazines -= 1;
  }
}

Waypoint* Level::FindWaypoint(const char* name) {
  if (!name) return nullptr;
  for (auto& w : waypoints)
    if (std::strncmp(w->name, name, 16) == 0) return w.get();
  return nullptr;
}

void Level::AddProjectile(std::unique_ptr<GameObject> projectile) {
  if (projectile) projectiles.push_back(std::move(projectile));
}

void Level::AddMessage(const char* text) {
  for (LevelMessage& m : messages) {
    if (m.active) continue;
    m.active = 1;
    m.expiry = game->gameTicks + 150;
    size_t n = strnlen(text, sizeof(m.text) - 1);
    for (size_t i = 0; i < n; ++i) m.text[i] = AsciiUpper(text[i]);
    m.text[n] = 0;
    return;
  }
}

void Level::UpdateCamera() {
  if (freeCamera) {
    if (game->keyDown[VK_NUMPAD4])
      camera.x -= 10.0f;
    else if (game->keyDown[VK_NUMPAD6])
      camera.x += 10.0f;
    if (game->keyDown[VK_NUMPAD8])
      camera.y -= 10.0f;
    else if (game->keyDown[VK_NUMPAD2])
      camera.y += 10.0f;
  }
  const Vec2* agent = !freeCamera && player ? &player->position : nullptr;
  camera = StepCamera(camera, agent, pixelWidth, pixelHeight);
  cameraWhole = CameraPixel(camera);
}

void Level::DrawTiles(uint16_t* pixels, int pitch) {
  // The image of every tile type; a type without a usable picture is drawn black.
  static const uint16_t kBlack[kTileSize * kTileSize] = {};
  const size_t typeCount = tileSet ? tileSet->types.size() : 0;
  auto imageOf = [&](uint8_t type) -> const uint16_t* {
    if (type >= typeCount) return kBlack;
    const TileType& t = tileSet->types[type];
    return t.sprite ? t.sprite->pixels.data() + size_t(t.frame) * kTileSize * kTileSize : kBlack;
  };
  const uint16_t* outside = imageOf(outsideTile);
  const int32_t cx = cameraWhole.x, cy = cameraWhole.y;
  const int32_t firstCol = FloorDiv(cx, kTileSize);
  // The view's columns: the first shows its tile from xOffset on, the last what is left of the 640
  // pixels, every one between a whole tile row.
  const int32_t xOffset = cx - firstCol * kTileSize;
  const int32_t firstCount = kTileSize - xOffset;
  const int32_t middle = (kScreenWidth - firstCount) / kTileSize;
  const int32_t lastCount = kScreenWidth - firstCount - middle * kTileSize;
  const int32_t columnCount = 1 + middle + (lastCount > 0 ? 1 : 0);
  const uint16_t* images[kScreenWidth / kTileSize + 1];
  int32_t imagesRow = 0;
  bool haveImages = false;
  for (int32_t line = 0; line < kScreenHeight; ++line) {
    const int32_t my = cy + line;
    const int32_t row = FloorDiv(my, kTileSize);
    if (!haveImages || row != imagesRow) {
      // A new row of tiles: its pictures are looked up once for its kTileSize lines.
      const bool rowInside = row >= 0 && row < rows;
      for (int32_t k = 0; k < columnCount; ++k) {
        const int32_t col = firstCol + k;
        images[k] =
            (rowInside && col >= 0 && col < columns) ? imageOf(grid[size_t(row) * columns + col]) : outside;
      }
      imagesRow = row;
      haveImages = true;
    }
    const size_t inTile = size_t(my - row * kTileSize) * kTileSize;
    uint16_t* out = pixels + size_t(line) * pitch;
    std::memcpy(out, images[0] + inTile + xOffset, size_t(firstCount) * 2);
    out += firstCount;
    for (int32_t k = 1; k <= middle; ++k, out += kTileSize)
      std::memcpy(out, images[k] + inTile, size_t(kTileSize) * 2);
    if (lastCount > 0) std::memcpy(out, images[middle + 1] + inTile, size_t(lastCount) * 2);
  }
}

void Level::Frame(platform::Display* backBuffer) {
  UpdateCamera();
  {
    LockedSurface s(backBuffer);
    if (s.Ok()) {
      uint16_t* px = s.pixels;
      const int pitch = s.pitch, h = kScreenHeight;
      DrawTiles(px, pitch);
      if (player && !player->Alive()) player->Draw(px, pitch, h);
      for (size_t i = 0; i < creatures.size(); ++i) {
        AiCreature* c = creatures[i].get();
        if (!c->Alive()) c->Draw(px, pitch, h);
        c->Update();
      }
      for (auto& c : creatures)
        if (c->Alive()) c->Draw(px, pitch, h);
      if (player && (player->flags & CHARGING_THROW) && !FireHeld()) player->ThrowRelease();
      if (player && player->Alive()) player->Draw(px, pitch, h);
      for (size_t i = 0; i < projectiles.size();) {
        GameObject* p = projectiles[i].get();
        p->Draw(px, pitch, h);
        if (p->Update() == 0)
          projectiles.erase(projectiles.begin() + std::ptrdiff_t(i));
        else
          ++i;
      }
      for (size_t i = 0; i < effects.size();) {
        if (effects[i]->Run(px, pitch, h) == 0)
          effects.erase(effects.begin() + std::ptrdiff_t(i));
        else
          ++i;
      }
      if (mission.goal == GOAL_AIR_STRIKE) AirStrikeStep(px, pitch, h);
      // The enemies' notice marks above everything of the world, below the PDA box and the counters.
      for (auto& c : creatures) c->DrawNoticeMark(px, pitch, h);
      if (messageBox) messageBox->Draw(px, pitch, h);
      DrawHud(px, pitch);
    }
  }
  game->gameTicks += 1;
  SteerPlayer();
  if (result == RESULT_RUNNING && game->gameTicks % 120 == 0) CheckGoal();
}

bool ReadMissionInfo(const char* path, MissionInfo& info) {
  std::vector<uint8_t> bytes;
  if (!path || !files::ReadAll(path, bytes)) return false;
  // Only as far as the mission block: what follows it is the map loader's business.
  MapFile map;
  ByteReader in(bytes);
  FieldReader io(in);
  MapFieldsToMission(io, map);
  if (!in.Ok() || map.header.version != kMapVersion) return false;
  info = map.mission;
  return true;
}
