// Which music plays where, and the sound settings handed to the sound device. The game's state only
// chooses here: nothing of it changes, so demos replay the same with or without music.
#include <string>

#include "app/app.h"
#include "app/game_globals.h"
#include "frontend/controls_screen.h"
#include "level/level.h"
#include "sound/music.h"
#include "sound/sound_options.h"

namespace app {

namespace {

// The mission's piece follows the look of its tile set: "gfx\tiles\harbour.til" plays "music\harbour.ogg".
std::string LookMusic(const Level& level) {
  if (!level.tileSet) return std::string();
  std::string look = level.tileSet->name;
  const size_t slash = look.find_last_of("\\/");
  if (slash != std::string::npos) look.erase(0, slash + 1);
  const size_t dot = look.rfind('.');
  if (dot != std::string::npos) look.erase(dot);
  if (look.empty()) return std::string();
  for (char& c : look) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  return "music\\" + look + ".ogg";
}

std::string MissionMusic(const Level& level) {
  if (level.result == RESULT_ACCOMPLISHED) return kMusicAccomplished;
  if (level.result == RESULT_FAILED || level.result == RESULT_PLAYER_DEAD) return kMusicFailed;
  return LookMusic(level);
}

std::string MusicForMode(GameMode mode) {
  switch (mode) {
    case MODE_MISSION:
    case MODE_MISSION_MENU:  // the menu over a mission keeps the mission's piece
      return game->level ? MissionMusic(*game->level) : std::string();
    case MODE_WORLD_MAP:
    case MODE_WORLD_MAP_MENU:
    case MODE_SHOP:
      return kMusicWorldMap;
    case MODE_TITLE:
    case MODE_MAIN_MENU:
    case MODE_LOAD_SAVE:
    case MODE_CREDITS:
      return kMusicTheme;
    case MODE_CONTROLS:  // over an options menu: that menu's piece goes on
      return game->controlsScreen ? MusicForMode(game->controlsScreen->ReturnMode()) : std::string();
  }
  return std::string();  // a mode the game does not know
}

}  // namespace

std::string MusicForScreen() {
  if (!game->soundOptions.musicOn) return std::string();
  return MusicForMode(game->gameMode);
}

void UpdateMusic() {
  if (game->music) game->music->Play(MusicForScreen());
}

void PrepareMissionMusic(const Level& level) {
  if (!game->music) return;
  if (!game->soundOptions.musicOn) {
    game->music->Prepare({});
    return;
  }
  game->music->Prepare({LookMusic(level), kMusicAccomplished, kMusicFailed});
}

void ApplySoundOptions() {
  if (game->soundDevice)
    game->soundDevice->SetVolumes(VolumeGain(game->soundOptions.effects),
                                  VolumeGain(game->soundOptions.music));
  UpdateMusic();
}

void StartMusic() {
  game->music = std::make_shared<MusicPlayer>();
  if (game->soundDevice) game->soundDevice->SetStream(game->music, MusicPlayer::kRate);
  ApplySoundOptions();
}

}  // namespace app
