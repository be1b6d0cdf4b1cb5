#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "app/controls.h"
#include "app/demo_session.h"
#include "app/game_globals.h"
#include "app/language.h"
#include "app/screens.h"
#include "app/screenshot.h"
#include "entities/player.h"
#include "frontend/controls_screen.h"
#include "frontend/credits_screen.h"
#include "frontend/load_save_screen.h"
#include "frontend/menu_screen.h"
#include "frontend/shop_screen.h"
#include "frontend/title_screen.h"
#include "frontend/world_map_screen.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "math/geometry.h"
#include "platform/files.h"
#include "platform/gamepad.h"
#include "platform/virtual_keys.h"
#include "sound/sound.h"
#include "sound/sound_options.h"
#include "weapons/weapon.h"

namespace app {
namespace {

uint32_t nextFrameTime = 0;
bool waited = true;
// The controller keys the backend was last given (its mapper starts with the standard ones).
platform::ControllerKeys controllerKeys = platform::StandardControllerKeys();
uint64_t framesRun = 0;
// The game's calendar: `calendarBase` seconds at frame `calendarFrame`, 30 ms a frame since.
int64_t calendarBase = 0;
uint64_t calendarFrame = 0;

uint32_t LowestBit(uint32_t mask) {
  if (mask == 0) return 32;
  uint32_t n = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++n;
  }
  return n;
}

// The shifts of the 5-bit colour fields; a 6-bit field keeps its lowest bit clear.
void DetectPixelFormat() {
  platform::PixelFormat f = game->display->Format();
  if (!f.rgb) {
    game->host->MessageBox("ERROR: No RGB color format!!!!", "Quarzel");
    game->host->PostQuit(1);
    return;
  }
  ColourLayout& c = game->colours;
  c.redShift = LowestBit(f.redMask);
  c.greenShift = LowestBit(f.greenMask);
  c.blueShift = LowestBit(f.blueMask);
  uint32_t* shifts[3] = {&c.redShift, &c.greenShift, &c.blueShift};
  uint32_t masks[3] = {f.redMask, f.greenMask, f.blueMask};
  for (int i = 0; i < 3; ++i) {
    if (*shifts[i] < 32 && (masks[i] >> *shifts[i]) == 63) {
      *shifts[i] += 1;
      break;
    }
  }
}

Screen* CurrentScreen() {
  switch (game->gameMode) {
    case MODE_MISSION:
      return game->level.get();
    case MODE_MAIN_MENU:
    case MODE_MISSION_MENU:
    case MODE_WORLD_MAP_MENU:
      return game->menuScreen.get();
    case MODE_WORLD_MAP:
      return game->worldMap.get();
    case MODE_SHOP:
      return game->shopScreen.get();
    case MODE_LOAD_SAVE:
      return game->saveLoadScreen.get();
    case MODE_CREDITS:
      return game->creditsScreen.get();
    case MODE_TITLE:
      return game->titleScreen.get();
    case MODE_CONTROLS:
      return game->controlsScreen.get();
  }
  return nullptr;  // a mode the game does not know has no screen
}

template <typename T>
void KeyToScreen(std::unique_ptr<T>& screen, int vk) {
  if (screen) screen->OnKey(vk);
}

template <typename T>
void MouseToScreen(std::unique_ptr<T>& screen, int x, int y, int button) {
  if (screen) screen->OnMouse(x, y, button);
}

// The controllers press the player's keys in a mission and the standard ones elsewhere: the backend is
// told whenever that changes.
void SyncControllerKeys() {
  const platform::ControllerKeys keys = game->gameMode == MODE_MISSION ? MissionControllerKeys(game->controls)
                                                                       : platform::StandardControllerKeys();
  if (keys == controllerKeys) return;
  controllerKeys = keys;
  game->host->SetControllerKeys(keys);
}

// The controls screen waits for a key of the keyboard: the keys a controller presses are not it (but B
// still cancels).
bool KeyboardAwaited(const platform::Event& e) {
  return game->gameMode == MODE_CONTROLS && game->controlsScreen && game->controlsScreen->WaitsForKey() &&
         e.controller && e.key != VK_ESCAPE;
}

}  // namespace

uint64_t FramesRun() {
  return framesRun;
}

bool MissionKeysTranslated() {
  // Typed into the console, a key is the letter on it; the message that ends a mission names its keys
  // (Enter, N, F7) and means them.
  return game->gameMode == MODE_MISSION && game->level && !game->level->consoleOpen &&
         !game->level->HasMessageBox();
}

bool AltStateApplies() {
  return !MissionKeysTranslated() || MissionKey(game->controls, VK_MENU) == VK_MENU;
}

int64_t GameCalendarSeconds() {
  return calendarBase + int64_t((framesRun - calendarFrame) * platform::kFrameMilliseconds / 1000);
}

void SetGameCalendar(int64_t seconds) {
  calendarBase = seconds;
  calendarFrame = framesRun;
}

void ResetGameState() {
  game->level.reset();
  game->worldMap.reset();
  game->shopScreen.reset();
  game->saveLoadScreen.reset();
  game->creditsScreen.reset();
  game->titleScreen.reset();
  game->controlsScreen.reset();
  game->menuScreen.reset();
  game->gameSprites = std::make_unique<SpriteCache>(game->colours);
  game->menuSprites = std::make_unique<SpriteCache>(game->colours);
  std::memset(game->keyDown, 0, sizeof(game->keyDown));
  game->keyTranslator.Reset();
  game->mouseX = game->mouseY = 0;
  game->mouseButtons = 0;
  game->mouseSeen = 0;
  game->quitRequested = 0;
  game->pendingMenuScript[0] = 0;
  game->pendingMenuParent[0] = 0;
  game->gameTicks = 0;
  game->cheatFlags = 0;
  game->campaign = CampaignRecord{};
  game->currentMission = 0;
  game->campaignFinished = 0;
  Enter(MODE_TITLE);
}

uint32_t ReadOptionsFile() {
  std::vector<uint8_t> bytes;
  if (!files::ReadAll("menu\\options.dat", bytes, 4096) || bytes.size() < 4) return kDefaultOptions;
  return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
         (uint32_t(bytes[3]) << 24);
}

bool WriteOptionsFile(uint32_t options) {
  options = OptionsToKeep(options);  // a language given for this run only is not kept
  uint8_t bytes[4] = {uint8_t(options), uint8_t(options >> 8), uint8_t(options >> 16),
                      uint8_t(options >> 24)};
  return files::WriteAtomic("menu\\options.dat", bytes, 4);
}

void FatalError(const char* text, const char* caption, int code) {
  if (game && game->host) game->host->MessageBox(text, caption);
  std::exit(code);
}

bool Startup(platform::BackendFactory& backend, int& exitCode) {
  ResetGlobals();
  DemoReset();
  // A user folder that cannot be made is said once; the game then runs without reading or writing
  // saves and options (the save screen and F6 say so again where it matters).
  std::string why;
  if (!files::PrepareUserDir(why)) {
    std::fprintf(stderr, "quarzel: %s\n", why.c_str());
    files::SetUserDir("");
  }
  game->options = ReadOptionsFile();
  game->controls = ReadControlsFile();
  game->soundOptions = ReadSoundOptions();
  ApplyRunLanguage();
  game->appActive = 1;
  BuildTrigTables();  // the rotation maps follow one degree at a time, when a picture is first turned by it
  game->ownedHost = backend.CreateMainWindow();
  if (!game->ownedHost) {
    backend.MessageBoxWithoutOwner("error creating main window!", "Quarzel");
    exitCode = 1;
    return false;
  }
  game->host = game->ownedHost.get();
  game->host->ShowCursor(false);
  game->ownedDisplay = backend.SetupDisplay();
  game->display = game->ownedDisplay.get();
  if (game->display) DetectPixelFormat();
  // The caches load pictures in the layout just found.
  game->gameSprites = std::make_unique<SpriteCache>(game->colours);
  game->menuSprites = std::make_unique<SpriteCache>(game->colours);
  game->ownedSoundDevice = backend.SetupSound();
  game->soundDevice = game->ownedSoundDevice.get();
  game->soundCache = std::make_unique<SoundCache>(GameSoundSettings());
  StartMusic();
  game->smallFont = std::make_unique<Font>();
  game->smallFont->Load("menu\\smallfont.spr", "menu\\smallfont.cnt", game->colours);
  game->tinyFont = std::make_unique<Font>();
  game->tinyFont->Load("menu\\tinyfont.spr", "menu\\tinyfont.cnt", game->colours);
  LoadTextCatalogues();
  nextFrameTime = 0;
  waited = true;
  framesRun = 0;
  controllerKeys = platform::StandardControllerKeys();
  SetGameCalendar(game->host->CalendarSeconds());
  ResetGameState();
  exitCode = 0;
  return true;
}

void HandleEvent(const platform::Event& e) {
  switch (e.type) {
    case platform::EventType::KeyDown:
      game->keyDown[e.key & 255] = 1;
      // F12 keeps the picture on the screen, whatever the screen; no screen sees the key.
      if (e.key == VK_F12)
        TakeScreenshot();
      else
        DispatchKey(e.key);
      break;
    case platform::EventType::KeyUp:
      game->keyDown[e.key & 255] = 0;
      break;
    case platform::EventType::Activate:
      game->appActive = e.active ? 1 : 0;
      // A replay takes the Alt key's state from the demo, not from the keyboard.
      if (e.active && !Replaying() && AltStateApplies())
        game->keyDown[VK_MENU] = game->host->AltDown() ? 1 : 0;
      break;
    case platform::EventType::MouseMove:
      game->mouseX = e.x;
      game->mouseY = e.y;
      game->mouseSeen = 1;
      DispatchMouse(e.x, e.y, 0);
      break;
    case platform::EventType::MouseButton: {
      const uint32_t bit = e.key == platform::MOUSE_LEFT ? 1u : e.key == platform::MOUSE_RIGHT ? 2u : 0u;
      if (!bit) break;
      game->mouseX = e.x;
      game->mouseY = e.y;
      game->mouseSeen = 1;
      if (e.pressed) {
        game->mouseButtons |= bit;
        DispatchMouse(e.x, e.y, e.key);
      } else {
        game->mouseButtons &= ~bit;
      }
      break;
    }
    case platform::EventType::MouseWheel:
      if (game->gameMode == MODE_MISSION && game->level && (game->options & OPTION_MOUSE))
        game->level->CycleWeapon(e.wheel);
      if ((game->gameMode == MODE_MAIN_MENU || game->gameMode == MODE_MISSION_MENU ||
           game->gameMode == MODE_WORLD_MAP_MENU) &&
          game->menuScreen)
        game->menuScreen->OnWheel(e.wheel);
      if (game->gameMode == MODE_CONTROLS && game->controlsScreen) game->controlsScreen->OnWheel(e.wheel);
      break;
    case platform::EventType::PadButton:
      if (game->gameMode == MODE_CONTROLS && game->controlsScreen) game->controlsScreen->OnPadButton(e.key);
      break;
    case platform::EventType::Close:
      Shutdown();
      game->host->PostQuit(0);
      break;
    case platform::EventType::Quit:  // the main loop ends on it before it gets here
      break;
    case platform::EventType::Text:  // typed characters: for the fields where a name is typed
      if (game->gameMode == MODE_LOAD_SAVE && game->saveLoadScreen) game->saveLoadScreen->OnText(e.key);
      break;
  }
  DropLeftScreens();
}

void DispatchKey(int vk) {
  switch (game->gameMode) {
    case MODE_MISSION:
      if (game->level && vk >= 0 && vk < 256 && game->level->keyEnabled[vk]) game->level->OnKey(vk);
      break;
    case MODE_MAIN_MENU:
    case MODE_MISSION_MENU:
    case MODE_WORLD_MAP_MENU:
      if (game->menuScreen) game->menuScreen->OnKey(vk);
      break;
    case MODE_WORLD_MAP:
      KeyToScreen(game->worldMap, vk);
      break;
    case MODE_SHOP:
      KeyToScreen(game->shopScreen, vk);
      break;
    case MODE_LOAD_SAVE:
      KeyToScreen(game->saveLoadScreen, vk);
      break;
    case MODE_CREDITS:
      KeyToScreen(game->creditsScreen, vk);
      break;
    case MODE_TITLE:
      KeyToScreen(game->titleScreen, vk);
      break;
    case MODE_CONTROLS:
      KeyToScreen(game->controlsScreen, vk);
      break;
  }
  // A screen that asked for the next mode from its OnKey may have been left behind by it: it goes now
  // that the call is over.
  DropLeftScreens();
}

void DispatchMouse(int x, int y, int button) {
  switch (game->gameMode) {
    case MODE_MISSION:
      break;  // the mission reads the mouse in its frame
    case MODE_MAIN_MENU:
    case MODE_MISSION_MENU:
    case MODE_WORLD_MAP_MENU:
      if (game->menuScreen) game->menuScreen->OnMouse(x, y, button);
      break;
    case MODE_WORLD_MAP:
      MouseToScreen(game->worldMap, x, y, button);
      break;
    case MODE_SHOP:
      MouseToScreen(game->shopScreen, x, y, button);
      break;
    case MODE_LOAD_SAVE:
      MouseToScreen(game->saveLoadScreen, x, y, button);
      break;
    case MODE_CREDITS:
      MouseToScreen(game->creditsScreen, x, y, button);
      break;
    case MODE_TITLE:
      MouseToScreen(game->titleScreen, x, y, button);
      break;
    case MODE_CONTROLS:
      MouseToScreen(game->controlsScreen, x, y, button);
      break;
  }
  DropLeftScreens();
}

void RunFrame() {
  platform::Display* d = game->display;
  if (!d) return;
  if (d->IsLost()) d->Restore();
  // Every mode's screen exists while its mode is current; a missing one simply draws nothing.
  if (Screen* s = CurrentScreen()) s->Frame(d);
  d->Flip();
  ++framesRun;
}

bool RunIdleWork() {
  bool acted = false;
  if (game->pendingMenuScript[0]) {
    OpenPendingMenu();
    acted = true;
  }
  if (game->gameMode == MODE_MISSION && MissionEndCheck()) acted = true;
  return acted;
}

bool RunPass(int& exitCode) {
  if (game->quitRequested) {
    Shutdown();
    exitCode = 0;
    return false;
  }
  platform::Host* host = game->host;
  SyncControllerKeys();
  platform::Event e;
  if (host->PollEvent(e)) {
    if (e.type == platform::EventType::Quit) {
      host->ShowCursor(true);
      exitCode = e.code;
      return false;
    }
    // The player's keys become the standard keys of their actions before anything hears them, a demo
    // too. A replay keeps the player's keys from the game, but the translation still sees them come and go.
    const platform::Event pressed = e;
    const bool heard = game->keyTranslator.Translate(e, MissionKeysTranslated(), game->controls);
    if (Replaying())
      e = pressed;
    else if (!heard || KeyboardAwaited(e))
      return true;
    // A demo records the input; a replay keeps the player's input from the game.
    if (DemoTakesEvent(e)) HandleEvent(e);
    return true;
  }
  if (!game->appActive) {
    // Nothing runs while the window is in the background: sleep until something happens to it.
    host->WaitEvent(platform::Host::kWaitForever);
    return true;
  }
  bool acted = false;
  uint32_t now = host->TickCount();
  // The next frame is never more than a frame's length ahead, so a wait longer than that means its time
  // has passed (also when the millisecond count has wrapped round after 49 days).
  const uint32_t wait = nextFrameTime - now;
  if (wait == 0 || wait > platform::kFrameMilliseconds) {
    // A replay hands in this frame's input, as the passes before the frame handled it.
    DemoBeforeFrame();
    if (game->pendingMenuScript[0]) OpenPendingMenu();
    if (!waited) host->DebugOutput("NO FRAME SKIPPED!\n");
    RunFrame();
    DemoAfterFrame();
    nextFrameTime = host->TickCount() + platform::kFrameMilliseconds;
    waited = false;
    if (game->gameMode == MODE_MISSION) MissionEndCheck();
  } else {
    // Between frames a replay does nothing of its own: the work done here while recording comes back at
    // its place among the recorded input (the demo's idle-work marks), after the input that came first.
    const bool live = !Replaying();
    if (live && game->pendingMenuScript[0]) {
      OpenPendingMenu();
      acted = true;
    }
    waited = true;
    host->WaitEvent(wait);
    if (live && game->gameMode == MODE_MISSION && MissionEndCheck()) acted = true;
  }
  // Work done between frames is part of a demo, at its place among the input.
  if (acted) DemoIdleWork();
  UpdateMusic();
  return true;
}

int RunMainLoop() {
  int code = 0;
  while (RunPass(code)) {
  }
  return code;
}

void Shutdown() {
  // A replay hands the player's folder and options back first: the options go to the player's file,
  // never the demo's into the replay's folder.
  DemoShutdown();
  WriteOptionsFile(game->options);
}

}  // namespace app
