#include "frontend/menu_screen.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/app.h"
#include "app/game_globals.h"
#include "app/language.h"
#include "app/screens.h"
#include "entities/difficulty.h"
#include "entities/player.h"
#include "gfx/colour.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "sound/sound.h"
#include "sound/sound_options.h"
#include "util/ascii.h"

namespace {

// A tiny scanner with the rules of the script's formats: %s is a run of characters without white
// space, %i a signed integer (decimal, hexadecimal after 0x, octal after a leading 0).
class LineScanner {
 public:
  explicit LineScanner(const std::string& line) : p_(line.c_str()) {}
  bool Word(std::string& out) {
    SkipSpace();
    const char* start = p_;
    while (*p_ && !IsSpace(*p_)) ++p_;
    if (p_ == start) return false;
    out.assign(start, p_);
    return true;
  }
  bool Int(int32_t& out) {
    SkipSpace();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p_, &end, 0);
    if (end == p_) return false;
    p_ = end;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    out = int32_t(v);
    return true;
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  void SkipSpace() {
    while (*p_ && IsSpace(*p_)) ++p_;
  }
  const char* p_;
};

// A place on the screen from a script: bounded well inside what the item arithmetic (canvas plus eight
// spacings, half a picture's height, a picture's width) can add up, far off the screen all the same.
constexpr int32_t kMaxPlace = 10000;
int32_t Place(int32_t v) {
  return std::clamp(v, -kMaxPlace, kMaxPlace);
}

void CopyName(char* dst, size_t size, const char* src) {
  size_t n = strnlen(src, size - 1);
  std::memcpy(dst, src, n);
  dst[n] = 0;
}

// The options bit that a toggle item switches; 0 for other actions.
uint32_t ToggleBit(int32_t action) {
  switch (action) {
    case ID_SOUND:
      return OPTION_SOUND;
    case ID_AUTOQUICK:
      return OPTION_AUTO_QUICKSAVE;
    case ID_SHADOWS:
      return OPTION_SHADOWS;
    case ID_MOUSE:
      return OPTION_MOUSE;
    default:
      return 0;
  }
}

// The difficulty items: what they show and set. Over the main menu the options choose the difficulty of
// the next new game; over the world map or a mission they change the campaign that runs, at once.
bool CampaignRunning() {
  return game->gameMode == MODE_MISSION || game->gameMode == MODE_MISSION_MENU ||
         game->gameMode == MODE_WORLD_MAP || game->gameMode == MODE_WORLD_MAP_MENU;
}

Difficulty ShownDifficulty() {
  return CampaignRunning() ? CurrentDifficulty() : PreferredDifficulty(game->options);
}

void ChooseDifficulty(Difficulty d) {
  game->options = WithPreferredDifficulty(game->options, d);  // the next new game starts with it too
  app::WriteOptionsFile(game->options);
  if (!CampaignRunning()) return;
  game->campaign.difficulty = d;
  if (game->level && game->level->player) game->level->player->equipment.difficulty = d;
}

// The difficulty a new-game item starts with; -1 for other actions.
int32_t NewGameDifficulty(int32_t action) {
  switch (action) {
    case ID_NEWGAME_EASY:
      return DIFFICULTY_EASY;
    case ID_NEWGAME_NORMAL:
      return DIFFICULTY_NORMAL;
    case ID_NEWGAME_HARD:
      return DIFFICULTY_HARD;
    default:
      return -1;
  }
}

}  // namespace

int32_t MenuActionFromWord(const std::string& word) {
  static const char* const kWords[] = {"ID_NEWGAME",  "ID_LOADGAME",  "ID_OPTIONS", "ID_CREDITS", "ID_QUIT",
                                       "ID_SOUND",    "ID_RESUME",    "ID_ENDGAME", "ID_YESQUIT", "ID_NOQUIT",
                                       "ID_SAVEGAME", "ID_AUTOQUICK", "ID_SHADOWS", "ID_MOUSE"};
  for (int32_t i = 0; i < int32_t(sizeof(kWords) / sizeof(kWords[0])); ++i)
    if (word == kWords[i]) return i;
  if (word == "ID_RESTART") return ID_RESTART;
  if (word == "ID_CONTROLS") return ID_CONTROLS;
  static const std::pair<const char*, int32_t> kDifficultyWords[] = {
      {"ID_DIFFICULTY", ID_DIFFICULTY},     {"ID_NEWGAMEMENU", ID_NEWGAMEMENU},
      {"ID_NEWGAME_EASY", ID_NEWGAME_EASY}, {"ID_NEWGAME_NORMAL", ID_NEWGAME_NORMAL},
      {"ID_NEWGAME_HARD", ID_NEWGAME_HARD},
  };
  for (const auto& [text, action] : kDifficultyWords)
    if (word == text) return action;
  static const std::pair<const char*, int32_t> kSoundWords[] = {
      {"ID_SOUNDMENU", ID_SOUNDMENU},
      {"ID_EFFECTS", ID_EFFECTS_VOLUME},
      {"ID_MUSICVOLUME", ID_MUSIC_VOLUME},
      {"ID_MUSIC", ID_MUSIC},
  };
  for (const auto& [text, action] : kSoundWords)
    if (word == text) return action;
  if (word == "ID_LANGUAGE") return ID_LANGUAGE;
  return ID_NONE;
}

void MenuScreen::Reset() {
  itemCount = 0;
  selected = 0;
  frameCounter = 0;
  selectorDelay = 1;
  canvasX = canvasY = 0;
  itemSpacing = 0;
  parentScript[0] = 0;
  scriptName[0] = 0;
  for (MenuItem& item : items) item = MenuItem();
}

int MenuScreen::LoadScript(const char* name) {
  Reset();
  if (name) CopyName(scriptName, sizeof(scriptName), name);
  std::vector<uint8_t> text;
  if (name && files::ReadAll(name, text)) ParseScript(text);
  SyncToggles();
  return itemCount > 0 ? 1 : 0;
}

void MenuScreen::ParseScript(const std::vector<uint8_t>& text) {
  // Lines of at most 255 characters: a longer line is read in pieces, as a line reader with a
  // 256-byte buffer would.
  std::string line;
  for (uint8_t byte : text) {
    if (byte == '\n') {
      ParseLine(line);
      line.clear();
      continue;
    }
    line.push_back(char(byte));
    if (line.size() == 255) {
      ParseLine(line);
      line.clear();
    }
  }
  if (!line.empty()) ParseLine(line);
}

void MenuScreen::ParseLine(const std::string& raw) {
  std::string line = AsciiUpperCopy(raw);
  size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || (line[start] >= '\t' && line[start] <= '\r'))) ++start;
  line.erase(0, start);
  if (line.empty() || line[0] == ';') return;
  auto startsWith = [&](const char* k) { return line.compare(0, std::strlen(k), k) == 0; };
  LineScanner in(line);
  std::string keyword, a, b;
  int32_t n1 = 0, n2 = 0, n3 = 0;
  if (startsWith("MENUITEM")) {
    if (!in.Word(keyword) || !in.Word(a) || !in.Word(b) || !in.Int(n1)) return;
    if (itemCount >= kMaxItems) return;  // a script holds at most eight items; more are ignored
    MenuItem& item = items[itemCount];
    item.sprite = MenuPicture(a);
    item.centreY = canvasY + itemSpacing * itemCount;
    item.top = item.centreY - (item.sprite ? item.sprite->height / 2 : 0);
    item.left = canvasX;
    item.states = n1 > 0 ? n1 : 1;  // no states at all would leave Enter nothing to step through
    item.state = 0;
    item.action = MenuActionFromWord(b);
    ++itemCount;
  } else if (startsWith("SPRITE")) {
    if (!in.Word(keyword) || !in.Word(a) || !in.Int(n1) || !in.Int(n2)) return;
    decoration = MenuPicture(a);
    decorationX = Place(n1);
    decorationY = Place(n2);
  } else if (startsWith("SELECTOR")) {
    if (!in.Word(keyword) || !in.Word(a) || !in.Int(n1) || !in.Int(n2)) return;
    selector = MenuPicture(a);
    selectorX = Place(n1);
    selectorDelay = n2;
  } else if (startsWith("ITEMCANVAS")) {
    if (!in.Word(keyword) || !in.Int(n1) || !in.Int(n2) || !in.Int(n3)) return;
    canvasX = Place(n1);
    canvasY = Place(n2);
    itemSpacing = Place(n3);
  } else if (startsWith("BACKGROUND")) {
    if (!in.Word(keyword) || !in.Word(a)) return;
    background = MenuPicture(a);
  } else if (startsWith("PARENTMENU")) {
    if (!in.Word(keyword) || !in.Word(a)) return;
    CopyName(parentScript, sizeof(parentScript), a.c_str());
  }
}

void MenuScreen::SyncToggles() {
  for (int32_t i = 0; i < itemCount; ++i) {
    MenuItem& item = items[i];
    uint32_t bit = ToggleBit(item.action);
    if (bit) item.state = (game->options & bit) ? 1 : 0;
    if (item.action == ID_DIFFICULTY)
      item.state = std::min(DifficultyStep(ShownDifficulty()), item.states - 1);
    if (item.action == ID_EFFECTS_VOLUME) item.state = std::min(game->soundOptions.effects, item.states - 1);
    if (item.action == ID_MUSIC_VOLUME) item.state = std::min(game->soundOptions.music, item.states - 1);
    if (item.action == ID_MUSIC) item.state = game->soundOptions.musicOn ? 1 : 0;
    if (item.action == ID_LANGUAGE) item.state = std::min(int32_t(CurrentLanguage()), item.states - 1);
    // The new-game menu offers the difficulty chosen last.
    if (NewGameDifficulty(item.action) == PreferredDifficulty(game->options)) selected = i;
  }
}

void MenuScreen::Frame(platform::Display* backBuffer) {
  LockedSurface s(backBuffer);
  if (!s.Ok()) return;
  if (background) {
    background->Draw(s.pixels, 0, 0, s.pitch, kScreenHeight, -1);
  } else {
    FillRect(s.pixels, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 0, s.pitch);
  }
  if (decoration) decoration->Draw(s.pixels, decorationX, decorationY, s.pitch, kScreenHeight, -1);
  for (int32_t i = 0; i < itemCount; ++i) {
    const MenuItem& item = items[i];
    if (item.sprite) item.sprite->Draw(s.pixels, item.left, item.top, s.pitch, kScreenHeight, item.state);
    if (i == selected && selector)
      selector->Draw(s.pixels, selectorX, item.centreY - selector->height / 2, s.pitch, kScreenHeight, -1);
  }
  if (game->mouseSeen) DrawMousePointer(s.pixels, s.pitch, game->mouseX, game->mouseY, game->colours);
  int32_t delay = selectorDelay > 0 ? selectorDelay : 1;
  if (selector && frameCounter % delay == 0) selector->NextFrame();
  ++frameCounter;
}

int MenuScreen::OnKey(int vk) {
  switch (vk) {
    case VK_RETURN:
      if (itemCount > 0) Activate();
      break;
    case VK_ESCAPE:
      if (parentScript[0]) {
        CopyName(game->pendingMenuScript, sizeof(game->pendingMenuScript), parentScript);
      } else if (game->gameMode == MODE_MAIN_MENU) {
        game->quitRequested = 1;
      } else if (game->gameMode == MODE_MISSION_MENU) {
        app::Enter(MODE_MISSION);
      } else if (game->gameMode == MODE_WORLD_MAP_MENU) {
        app::Enter(MODE_WORLD_MAP);
      }
      break;
    case VK_UP:
      if (itemCount > 0) selected = selected - 1 < 0 ? itemCount - 1 : selected - 1;
      break;
    case VK_DOWN:
      if (itemCount > 0) selected = (selected + 1) % itemCount;
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (itemCount > 0) StepVolume(items[selected], vk == VK_LEFT ? -1 : 1);
      break;
    default:
      break;
  }
  return 1;
}

int MenuScreen::OnMouse(int x, int y, int button) {
  for (int32_t i = 0; i < itemCount; ++i) {
    const MenuItem& item = items[i];
    if (!item.sprite || x < item.left || x >= item.left + item.sprite->width || y < item.top ||
        y >= item.top + item.sprite->height)
      continue;
    selected = i;
    if (button == platform::MOUSE_LEFT) Activate();
    if (button == platform::MOUSE_RIGHT) StepVolume(items[i], -1);
    return 1;
  }
  return 1;
}

void MenuScreen::OnWheel(int steps) {
  if (itemCount > 0 && steps != 0) StepVolume(items[selected], steps > 0 ? 1 : -1);
}

bool MenuScreen::StepVolume(MenuItem& item, int delta) {
  if (item.action != ID_EFFECTS_VOLUME && item.action != ID_MUSIC_VOLUME) return false;
  const int32_t next = std::clamp(item.state + delta, 0, item.states - 1);
  if (next == item.state) return true;
  item.state = next;
  ApplySoundItem(item);
  return true;
}

void MenuScreen::ApplySoundItem(const MenuItem& item) {
  SoundOptions& o = game->soundOptions;
  switch (item.action) {
    case ID_EFFECTS_VOLUME:
      o.effects = std::clamp(item.state, 0, SoundOptions::kMaxVolume);
      break;
    case ID_MUSIC_VOLUME:
      o.music = std::clamp(item.state, 0, SoundOptions::kMaxVolume);
      break;
    case ID_MUSIC:
      o.musicOn = item.state != 0;
      break;
    default:
      return;
  }
  // As with the options word: on disk at once; a write that fails keeps the settings of the running game.
  WriteSoundOptions(o);
  app::ApplySoundOptions();
  // The effects' new level is heard at once, on a beep of the interface.
  if (item.action == ID_EFFECTS_VOLUME && game->soundCache) {
    if (Sound* beep = game->soundCache->Get(std::string("sound\\beep.wav"), SOUND_GROUP_INTERFACE))
      beep->Play(0);
  }
}

void MenuScreen::Activate() {
  MenuItem& item = items[selected];
  item.state = (item.state + 1) % item.states;
  switch (item.action) {
    case ID_OPTIONS:
      if (game->gameMode == MODE_MAIN_MENU)
        CopyName(game->pendingMenuScript, 64, "menu\\options.mnu");
      else if (game->gameMode == MODE_MISSION_MENU)
        CopyName(game->pendingMenuScript, 64, "menu\\ingameoptions.mnu");
      else if (game->gameMode == MODE_WORLD_MAP_MENU)
        CopyName(game->pendingMenuScript, 64, "menu\\worldmapoptions.mnu");
      break;
    case ID_CREDITS:
      app::Enter(MODE_CREDITS);
      break;
    case ID_QUIT:
      game->quitRequested = 1;
      break;
    case ID_SOUND:
    case ID_AUTOQUICK:
    case ID_SHADOWS:
    case ID_MOUSE: {
      uint32_t bit = ToggleBit(item.action);
      if (item.state != 0)
        game->options |= bit;
      else
        game->options &= ~bit;
      // Kept on disk at once, so a crash or a killed window loses no option. A write that fails leaves
      // the options of the running game as they are, and the next change or the end writes them again.
      app::WriteOptionsFile(game->options);
      break;
    }
    case ID_RESUME:
      // In the main menu there is nothing to resume, and its pictures must stay loaded.
      if (game->gameMode == MODE_MISSION_MENU)
        app::Enter(MODE_MISSION);
      else if (game->gameMode == MODE_WORLD_MAP_MENU)
        app::Enter(MODE_WORLD_MAP);
      break;
    case ID_ENDGAME:
      CopyName(game->pendingMenuScript, 64, "menu\\askquit.mnu");
      // "nein" and Escape lead back to the menu that asked, over a mission or over the world map alike.
      CopyName(game->pendingMenuParent, 64, scriptName);
      break;
    case ID_YESQUIT:
      app::EndCampaign();
      app::Enter(MODE_MAIN_MENU);
      CopyName(game->pendingMenuScript, 64, "menu\\mainmenu.mnu");
      break;
    case ID_NOQUIT:
      CopyName(game->pendingMenuScript, 64, parentScript);
      break;
    case ID_NEWGAME:
      StartNewGame();
      break;
    case ID_RESTART:
      RestartMission();
      break;
    case ID_LOADGAME:
    case ID_SAVEGAME:
      app::EnterLoadSave(item.action == ID_SAVEGAME);
      break;
    case ID_DIFFICULTY:
      ChooseDifficulty(DifficultyAtStep(item.state));
      break;
    case ID_SOUNDMENU:
      CopyName(game->pendingMenuScript, 64, "menu\\sound.mnu");
      // Escape and its item "back" lead to whichever options menu opened it.
      CopyName(game->pendingMenuParent, 64, scriptName);
      break;
    case ID_EFFECTS_VOLUME:
    case ID_MUSIC_VOLUME:
    case ID_MUSIC:
      ApplySoundItem(item);
      break;
    case ID_LANGUAGE:
      ChooseLanguage(Language(std::min(item.state, kLanguageCount - 1)));
      ShowLanguage();
      break;
    case ID_CONTROLS:
      app::Enter(MODE_CONTROLS);
      break;
    case ID_NEWGAMEMENU:
      CopyName(game->pendingMenuScript, 64, "menu\\newgame.mnu");
      break;
    case ID_NEWGAME_EASY:
    case ID_NEWGAME_NORMAL:
    case ID_NEWGAME_HARD:
      game->options = WithPreferredDifficulty(game->options, Difficulty(NewGameDifficulty(item.action)));
      app::WriteOptionsFile(game->options);
      StartNewGame();
      break;
    default:
      break;
  }
}

void MenuScreen::ShowLanguage() {
  char parent[sizeof parentScript], script[sizeof scriptName];
  std::memcpy(parent, parentScript, sizeof parent);
  std::memcpy(script, scriptName, sizeof script);
  const int32_t keep = selected;
  const int32_t frames = frameCounter;
  LoadScript(script);
  std::memcpy(parentScript, parent, sizeof parent);
  selected = keep < itemCount ? keep : 0;
  frameCounter = frames;
}

void MenuScreen::RestartMission() {
  // Only over a running mission; the mission shows again either way, and says so when its start save
  // could not be loaded.
  if (game->gameMode != MODE_MISSION_MENU || !game->level) return;
  if (!game->level->RestartMission()) game->level->AddMessage(Text(TEXT_LOAD_FAILED));
  app::Enter(MODE_MISSION);
}

void MenuScreen::StartNewGame() {
  app::ResetCampaign();
  game->campaign.difficulty = PreferredDifficulty(game->options);
  app::EnterWorldMap(3);
}
