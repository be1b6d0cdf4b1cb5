// A loaded test Level with a recording sound device and every weapon sound in place, plus the small
// helpers the weapon tests share: counting how often a sound played, flying a projectile to its end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/ai_creature.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "sound/sound.h"

class WeaponWorld : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game->soundDevice = &device;
    game->soundCache = std::make_unique<SoundCache>(GameSoundSettings());
    game->gameSprites = std::make_unique<SpriteCache>(game->colours);
    for (const char* name : {"sound\\handgun_fire.wav", "sound\\handgun_silenced3.wav",
                             "sound\\empty_click3.wav", "sound\\shot2.wav", "sound\\silenced2.wav",
                             "sound\\swoosh2.wav", "sound\\lasergun.wav", "sound\\rlauncher.wav"})
      files::PutMemoryFile(name, fixtures::SimpleWave());
  }
  // Loads `rows` with the player on (startCol, startRow) and one terrorist per entry of `enemies`
  // (column, row); the creatures are given plenty of health so damage can be read off.
  void Load(const std::vector<std::string>& rows, int startCol, int startRow,
            const std::vector<std::pair<int, int>>& enemies = {}) {
    fixtures::MapSpec layout;
    layout.rows = rows;
    layout.startCol = startCol;
    layout.startRow = startRow;
    for (auto [col, row] : enemies) layout.creatures.push_back({0, col, row, 0, ""});
    ASSERT_TRUE(fixtures::LoadTestLevel(layout));
    ASSERT_NE(game->level->player, nullptr);
    ASSERT_EQ(game->level->creatures.size(), enemies.size());
    player().health = 1000.0f;
    for (auto& c : game->level->creatures) c->health = 1000.0f;
    device.log->clear();
  }

  Level& level() { return *game->level; }
  Player& player() { return *game->level->player; }
  AiCreature& enemy(size_t i) { return *game->level->creatures[i]; }
  float Lost(const Creature& c) const { return 1000.0f - c.health; }

  // How often `sound` was started since the log was last cleared.
  int Plays(Sound* sound) {
    if (!sound) return 0;
    const size_t before = device.log->size();
    const bool was = (game->options & OPTION_SOUND) != 0;
    game->options |= OPTION_SOUND;
    sound->Play(0);  // one marker play tells us the buffer's number
    const int number = device.log->back().buffer;
    device.log->resize(before);
    if (!was) game->options &= ~uint32_t(OPTION_SOUND);
    int n = 0;
    for (const auto& call : *device.log)
      if (call.buffer == number && call.kind == platform::headless::SoundCall::Play) ++n;
    return n;
  }
  int AllPlays() const {
    int n = 0;
    for (const auto& call : *device.log) n += call.kind == platform::headless::SoundCall::Play;
    return n;
  }
  Sound* PlayerSound(const char* name) { return game->soundCache->Get(std::string(name), 0); }

  // Runs the object's updates until it ends; the number of updates it took, or -1 past `limit`.
  static int FlyToEnd(GameObject& object, int limit = 400) {
    for (int n = 1; n <= limit; ++n)
      if (object.Update() == 0) return n;
    return -1;
  }
  // The map point an effect is centred on.
  static Vec2 EffectCentre(const Effect& e) {
    return Vec2(e.corner.x + float(e.sprite->width) * 0.5f, e.corner.y + float(e.sprite->height) * 0.5f);
  }
  Sprite* Picture(const char* name) { return game->gameSprites->Get(std::string(name)); }

  platform::headless::HeadlessSoundDevice device;
};
