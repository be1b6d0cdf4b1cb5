// Mission goals, their end texts and the air strike of the designation missions.
#include <string>

#include "app/game_globals.h"
#include "app/language.h"
#include "entities/ai_creature.h"
#include "entities/player.h"
#include "frontend/pda_message_box.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "math/random.h"
#include "platform/files.h"
#include "sound/sound.h"
#include "weapons/firearms.h"

void Level::EndMission(const char* text, MissionResult newResult) {
  // The old box is destroyed before the new one is built, so the two never exist at the same time.
  messageBox.reset();
  messageBox = std::make_unique<PdaMessageBox>(text, PdaPictures{pdaPicture, pdaBlinkPicture});
  result = newResult;
}

void Level::FindTarget() {
  target = nullptr;
  if (mission.goal == GOAL_KILL_TARGET) {
    // The creature standing on the zone's top-left tile; the player is never the target.
    Vec2 p = TileCentre(mission.zoneLeft, mission.zoneTop);
    for (auto& c : creatures)
      if (c->Contains(p)) {
        target = c.get();
        break;
      }
  } else if (mission.goal == GOAL_RESCUE_HOSTAGE) {
    for (auto& c : creatures)
      if (c->flags & HOSTAGE_FLAG) {
        target = c.get();
        break;
      }
  }
}

// Returns 1 when this call ended the mission, otherwise 0. Death is checked before the goal, so a
// player who dies in the same frame the goal is met gets the death message.
int32_t Level::CheckGoal() {
  if (!player || !player->Alive()) {
    // What the keys do now, as far as there is something to go back to.
    const std::string text =
        DeathMessage(Text, files::Exists(kMissionStartSaveName), files::Exists(kQuickSaveName));
    EndMission(text.c_str(), RESULT_PLAYER_DEAD);
    return 1;
  }
  switch (mission.goal) {
    case GOAL_ELIMINATE_ALL:
      // Any living creature keeps the mission going. A map with no creatures at all ends as
      // accomplished at the first check.
      for (auto& c : creatures)
        if (c->Alive()) return 0;
      EndMission(Text(TEXT_ALL_DEAD), RESULT_ACCOMPLISHED);
      return 1;
    case GOAL_KILL_TARGET:
      if (target && !target->Alive()) {
        EndMission(Text(TEXT_TARGET_DEAD), RESULT_ACCOMPLISHED);
        return 1;
      }
      return 0;
    case GOAL_RESCUE_HOSTAGE:
      // Without a hostage on the map, this goal never ends the mission by itself.
      if (!target) return 0;
      if (!target->Alive()) {
        EndMission(Text(TEXT_HOSTAGE_DEAD), RESULT_FAILED);
        return 1;
      }
      if (PointInZone(target->position)) {
        EndMission(Text(TEXT_HOSTAGE_SAVED), RESULT_ACCOMPLISHED);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

void Level::LayRubble(float bombY) {
  // Because the division truncates toward zero, a bomb at y = -10 still gives row 0, whereas
  // TileOf would give -1.
  int32_t row = int32_t(bombY / 32.0f);  // truncating toward zero
  if (row < 0 || row >= rows) return;
  for (int32_t col = mission.zoneLeft; col <= mission.zoneRight; ++col) {
    if (col < 0 || col >= columns) continue;
    uint8_t type = 0;
    if (rubbleCount > 0) {
      // Each column draws its own random rubble type: with 4 types, r = 0.6 picks index 2. The
      // guard sends r = 1.0 to the last type instead of past the end. With no rubble types, the
      // tile becomes type 0.
      double r = RandomUnit(randomSeed);
      type = r < 1.0 ? rubble[int32_t(double(rubbleCount) * r)] : rubble[rubbleCount - 1];
    }
    grid[size_t(row) * columns + col] = type;
  }
}

void Level::StartAirStrike() {
  AirStrike& s = airStrike;
  s.state = STRIKE_JET_FLYING;
  FetchAirStrikeMedia();
  // The radio's answer: the mark has been taken, the jet is coming.
  if (game->soundCache)
    if (Sound* called = game->soundCache->Get(std::string(kStrikeCalledSound), SOUND_GROUP_PLAYER))
      called->Play(0);
  if (s.jetSound) s.jetSound->Play(1);
  // Over the middle of the zone, from above the map (the map load keeps the zone on the grid).
  s.jetPosition = Vec2(float((mission.zoneLeft + mission.zoneRight + 1) * 16), -200.0f);
  s.jetVelocity = Vec2(0.0f, 8.0f);
  s.jetFrames = 0;
  for (Bomb& b : s.bombs) b = Bomb();
}

void Level::AirStrikeStep(uint16_t* pixels, int pitch, int height) {
  AirStrike& s = airStrike;
  if (s.state == STRIKE_WAITING) {
    auto* designator = player ? dynamic_cast<TargetDesignator*>(player->weapon.get()) : nullptr;
    if (player && player->weaponSlot == SLOT_DESIGNATOR && designator && designator->on &&
        PointInZone(player->aimPoint)) {
      // The aim must stay on exactly the same point. Any change, or leaving the zone, restarts the
      // count, and the strike begins after kStillFramesToStrike frames in a row.
      if (player->aimPoint == s.lastAimPoint) {
        s.stillFrames += 1;
      } else {
        s.stillFrames = 0;
        s.lastAimPoint = player->aimPoint;
      }
    } else {
      s.stillFrames = 0;
    }
    if (s.stillFrames >= kStillFramesToStrike) StartAirStrike();
  }
  if (s.state == STRIKE_JET_FLYING) {
    int32_t w = s.jet ? s.jet->width : 0, h = s.jet ? s.jet->height : 0;
    int32_t x = RoundToInt(s.jetPosition.x - float(w) / 2 - camera.x);
    int32_t y = RoundToInt(s.jetPosition.y - float(h) / 2 - camera.y);
    if (s.jet)
      s.jet->DrawShadow(pixels, x, y, pitch, height, 0, 1, game->colours,
                        (game->options & OPTION_SHADOWS) != 0);
    // While the jet is over the zone, a bomb is dropped every fourth frame into the first free
    // slot. If all slots are busy, that drop is skipped.
    if (PointInZone(s.jetPosition) && s.jetFrames % 4 == 0) {
      for (Bomb& b : s.bombs) {
        if (b.active) continue;
        b.active = 1;
        b.fuse = kBombFuse;
        b.position = s.jetPosition;
        break;
      }
    }
    s.jetPosition += s.jetVelocity;
    s.jetFrames += 1;
    if (x >= (columns + 5) * kTileSize || y >= (rows + 5) * kTileSize) {
      s.state = STRIKE_JET_GONE;
      if (s.jetSound) s.jetSound->Stop();
    }
  }
  bool anyActive = false;
  // Bombs go on ticking after the jet has gone. At fuse 0 each one explodes with power 800 and
  // lays rubble across the zone on its row.
  if (s.state == STRIKE_JET_FLYING || s.state == STRIKE_JET_GONE) {
    for (Bomb& b : s.bombs) {
      if (!b.active) continue;
      anyActive = true;
      b.fuse -= 1;
      if (b.fuse <= 0) {
        b.active = 0;
        Explosion(s.explosionSprite, b.position, 800.0f);
        LayRubble(b.position.y);
      }
    }
  }
  // anyActive also counts a bomb that exploded during this pass, so the mission ends one frame
  // after the last explosion, and only if it is still running and the player is alive.
  if (result == RESULT_RUNNING && player && player->Alive() && s.state == STRIKE_JET_GONE && !anyActive)
    EndMission(Text(TEXT_STRIKE_DONE), RESULT_ACCOMPLISHED);
}
