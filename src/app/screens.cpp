#include "app/screens.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "frontend/controls_screen.h"
#include "frontend/credits_screen.h"
#include "frontend/load_save_screen.h"
#include "frontend/menu_screen.h"
#include "frontend/shop_screen.h"
#include "frontend/title_screen.h"
#include "frontend/world_map_screen.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"

namespace app {
namespace {

void MakeMenuPictures() {
  if (!game->menuSprites) game->menuSprites = std::make_unique<SpriteCache>(game->colours);
}

// A screen done with: it may be the one whose OnKey asks for the next mode, so it lives on until the
// main loop drops it.
template <typename T>
void LeaveBehind(std::unique_ptr<T>& screen) {
  if (screen) game->leftScreens.push_back(std::move(screen));
}

bool IsMenuMode(GameMode mode) {
  return mode == MODE_MAIN_MENU || mode == MODE_MISSION_MENU || mode == MODE_WORLD_MAP_MENU;
}

// What the way from `from` to `to` leaves behind.
void Leave(GameMode from, GameMode to) {
  switch (from) {
    case MODE_MISSION:
      if (to != MODE_MISSION_MENU) game->level.reset();
      break;
    case MODE_MAIN_MENU:
    case MODE_MISSION_MENU:
    case MODE_WORLD_MAP_MENU:
      break;  // the menu screen goes when the next menu replaces it
    case MODE_WORLD_MAP:
      if (to == MODE_SHOP) LeaveBehind(game->worldMap);  // its menu keeps it
      break;
    case MODE_SHOP:
      LeaveBehind(game->shopScreen);
      break;
    case MODE_LOAD_SAVE:
      if (to != MODE_MISSION) LeaveBehind(game->saveLoadScreen);
      break;
    case MODE_CREDITS:
      LeaveBehind(game->creditsScreen);
      break;
    case MODE_TITLE:
      LeaveBehind(game->titleScreen);
      break;
    case MODE_CONTROLS:
      LeaveBehind(game->controlsScreen);
      break;
  }
}

void NewMainMenu() {
  game->menuScreen = std::make_unique<MenuScreen>();
  game->menuScreen->LoadScript("menu\\mainmenu.mnu");
}

}  // namespace

void Enter(GameMode mode) {
  const GameMode from = game->gameMode;
  if (from != mode) Leave(from, mode);
  if (mode == MODE_MISSION || (mode == MODE_WORLD_MAP && IsMenuMode(from))) game->menuSprites.reset();
  game->gameMode = mode;
  switch (mode) {
    case MODE_MISSION:
    case MODE_MISSION_MENU:
    case MODE_WORLD_MAP:
    case MODE_WORLD_MAP_MENU:
    case MODE_LOAD_SAVE:
      break;
    case MODE_SHOP:
      MakeMenuPictures();
      break;
    case MODE_MAIN_MENU:
      // The agent died: the main menu replaces the mission's.
      if (from == MODE_MISSION) {
        game->menuScreen.reset();
        MakeMenuPictures();
        NewMainMenu();
      }
      break;
    case MODE_CREDITS:
      MakeMenuPictures();
      game->creditsScreen = std::make_unique<CreditsScreen>();
      break;
    case MODE_TITLE:
      NewMainMenu();
      game->titleScreen = std::make_unique<TitleScreen>();
      break;
    case MODE_CONTROLS:
      // Over the options menu, which stays as it is beneath and shows again when the screen is left.
      game->controlsScreen = std::make_unique<ControlsScreen>(from);
      break;
  }
}

void EndCampaign() {
  game->level.reset();
  game->gameSprites.reset();
  game->worldMap.reset();
}

void EnterWorldMap(int32_t unlock) {
  Enter(MODE_WORLD_MAP);
  game->worldMap.reset();
  game->worldMap = std::make_unique<WorldMapScreen>();
  for (int32_t i = 0; i < unlock; ++i) game->worldMap->UnlockNext();
  game->worldMap->SelectFirstOpen();
  // Opening a mission never finishes a campaign, so asking after the unlocking asks the same.
  if (game->worldMap->CampaignOver()) {
    game->campaignFinished = 1;
    Enter(MODE_CREDITS);
  }
}

void EnterShop(const char* mapFile, int32_t mission) {
  Enter(MODE_SHOP);
  game->shopScreen.reset();
  game->shopScreen = std::make_unique<ShopScreen>(mapFile);
  game->currentMission = mission;
}

void EnterLoadSave(bool saving) {
  Enter(MODE_LOAD_SAVE);
  game->saveLoadScreen.reset();
  game->saveLoadScreen = std::make_unique<LoadSaveScreen>(saving);
}

bool EnterMission(const char* mapFile) {
  // The game pictures of an earlier mission go; the new Level loads its own.
  game->gameSprites = std::make_unique<SpriteCache>(game->colours);
  game->level.reset();
  game->level = std::make_unique<Level>();
  if (!game->level->Load(mapFile)) {
    game->level.reset();
    return false;
  }
  Enter(MODE_MISSION);
  return true;
}

bool EnterSavedMission(bool fromStart) {
  if (!game->gameSprites) game->gameSprites = std::make_unique<SpriteCache>(game->colours);
  const bool madeLevel = !game->level;
  if (madeLevel) game->level = std::make_unique<Level>();
  if (!(fromStart ? game->level->RestartMission() : game->level->QuickLoad())) {
    // A Level made only for this load holds nothing yet and goes again.
    if (madeLevel) game->level.reset();
    return false;
  }
  Enter(MODE_MISSION);
  return true;
}

void OpenPendingMenu() {
  MakeMenuPictures();
  char name[64];
  std::memcpy(name, game->pendingMenuScript, sizeof(name));
  name[63] = 0;
  auto next = std::make_unique<MenuScreen>();
  // A sub-menu whose script is missing or has no items would leave the player on an empty screen from
  // which Escape quits the game: the menu on screen stays instead, and the file is named.
  if (!next->LoadScript(name) && IsMenuMode(game->gameMode) && game->menuScreen &&
      game->menuScreen->itemCount > 0) {
    std::fprintf(stderr, "quarzel: the menu %s cannot be opened or has no items\n", name);
    game->pendingMenuScript[0] = 0;
    game->pendingMenuParent[0] = 0;
    return;
  }
  game->menuScreen = std::move(next);
  if (game->pendingMenuParent[0]) {
    std::memcpy(game->menuScreen->parentScript, game->pendingMenuParent, sizeof(game->pendingMenuParent));
    game->menuScreen->parentScript[63] = 0;
    game->pendingMenuParent[0] = 0;
  }
  if (game->gameMode == MODE_MISSION)
    Enter(MODE_MISSION_MENU);
  else if (game->gameMode == MODE_WORLD_MAP)
    Enter(MODE_WORLD_MAP_MENU);
  game->pendingMenuScript[0] = 0;
}

void DropLeftScreens() {
  game->leftScreens.clear();
}

}  // namespace app
