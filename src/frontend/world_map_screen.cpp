#include "frontend/world_map_screen.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/game_globals.h"
#include "app/language.h"
#include "app/screens.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "sound/sound.h"
#include "util/ascii.h"
#include "util/json_writer.h"

namespace {

// Holding these four letters together opens every locked mission (a tester's shortcut).
constexpr int kUnlockChord[4] = {'O', 'P', 'E', 'N'};

// The map area of the picture: the cross-hair lines run here, and places count from its left edge.
constexpr int32_t kMapLeft = 100;
constexpr int32_t kMapBottom = 379;
constexpr int32_t kTextTop = 388;
constexpr int32_t kMoneyMargin = 4;  // from the right edge of the screen
constexpr int32_t kMaxPlace = 10000;

// Reads the list the way a formatted reader takes "%s %s %i %i" again and again: a word is a run of
// characters without white space, a number a signed integer (hexadecimal after 0x, octal after a
// leading 0) that may end in the middle of a word; a number that is not there consumes nothing.
class ListScanner {
 public:
  explicit ListScanner(const std::vector<uint8_t>& text) : text_(text.begin(), text.end()) {}
  bool Word(std::string& out) {
    SkipSpace();
    size_t start = pos_;
    while (pos_ < text_.size() && !IsTextSpace(text_[pos_])) ++pos_;
    if (pos_ == start) return false;
    out.assign(text_, start, pos_ - start);
    return true;
  }
  bool Int(int32_t& out) {
    SkipSpace();
    const char* begin = text_.c_str() + pos_;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(begin, &end, 0);
    if (end == begin) return false;
    pos_ += size_t(end - begin);
    out = int32_t(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
    return true;
  }

 private:
  void SkipSpace() {
    while (pos_ < text_.size() && IsTextSpace(text_[pos_])) ++pos_;
  }
  std::string text_;  // a zero byte in the file ends nothing here: strtoll stops at it like at any sign
  size_t pos_ = 0;
};

std::unique_ptr<Sprite> OwnSprite(const char* name) {
  auto s = std::make_unique<Sprite>();
  s->Load(name, game->colours);
  return s;
}

uint8_t UpperBriefingChar(uint8_t c) {
  if (c >= 'a' && c <= 'z') return uint8_t(c - 'a' + 'A');
  if (c == 0xE4 || c == 0xF6 || c == 0xFC) return uint8_t(c - 0x20);  // ä ö ü become Ä Ö Ü
  return c;
}

uint8_t& StatusOf(int32_t i) {
  return game->campaign.missionStatus[i];
}

// A mission's name as the list shows it: a..z upper-cased, underscores as blanks, cut to the field.
void SetShownName(char (&out)[32], const std::string& name) {
  const size_t n = name.size() < 31 ? name.size() : 31;
  for (size_t i = 0; i < n; ++i) out[i] = name[i] == '_' ? ' ' : AsciiUpper(name[i]);
  out[n] = 0;
}

}  // namespace

std::string PaymentLine(int32_t reward) {
  return PaymentText(Text, reward);
}

std::string MoneyLine(int32_t money) {
  return MoneyText(Text, money);
}

void WorldMapScreen::ParseList(const std::vector<uint8_t>& bytes, std::vector<MapEntry>& entries) {
  ListScanner in(bytes);
  std::string file, name;
  int32_t x = 0, y = 0;
  while (entries.size() < size_t(kMaxMissions)) {
    if (!in.Word(file) || !in.Word(name)) break;
    if (!in.Int(x) || !in.Int(y)) continue;
    // A name longer than the game's fields is not a mission it could open or show.
    if (file.size() > 63) continue;
    MapEntry e;
    std::memcpy(e.mapFile, file.c_str(), file.size() + 1);
    SetShownName(e.name, name);
    // A place far off the map picture is still a place, but one the cross-hair and the markers can
    // reach without their sums running out of numbers.
    e.x = std::clamp(x, -kMaxPlace, kMaxPlace);
    e.y = std::clamp(y, -kMaxPlace, kMaxPlace);
    entries.push_back(e);
  }
}

WorldMapScreen::WorldMapScreen() {
  tickedLocator = OwnSprite("menu\\tickedlocator.spr");
  background = OwnSprite("menu\\mapbg.spr");
  locator = OwnSprite("menu\\locator.spr");
  std::vector<uint8_t> bytes;
  std::vector<MapEntry> entries;
  if (files::ReadAll("menu\\maplist.dat", bytes, size_t(1) << 20)) ParseList(bytes, entries);
  missionCount = int32_t(entries.size());
  for (int32_t i = 0; i < missionCount; ++i) {
    missions[i] = entries[size_t(i)];
    MissionInfo info;  // a map that cannot be read sorts with reward 0
    rewards[i] = ReadMissionInfo(missions[i].mapFile, info) ? info.reward : 0;
  }
  // Neighbours swap only when the first pays strictly more, so equal rewards keep the list's order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t i = 0; i + 1 < missionCount; ++i) {
      if (rewards[i] <= rewards[i + 1]) continue;
      std::swap(missions[i], missions[i + 1]);
      std::swap(rewards[i], rewards[i + 1]);
      swapped = true;
    }
  }
  for (int32_t i = 0; i < missionCount; ++i) listNames[i] = missions[i].name;
  ShowLanguage();
  darkRed = PackColour(game->colours, 100, 0, 0);
  darkGreen = PackColour(game->colours, 0, 100, 0);
  green = PackColour(game->colours, 0, 200, 0);
  red = PackColour(game->colours, 255, 0, 0);
  if (game->soundCache) {
    beep = game->soundCache->Get(std::string("sound\\beep.wav"), SOUND_GROUP_INTERFACE);
    lowBeep = game->soundCache->Get(std::string("sound\\lowbeep.wav"), SOUND_GROUP_INTERFACE);
  }
  SelectFirstOpen();
}

bool WorldMapScreen::CampaignOver() const {
  // Status bytes beyond the list belong to no mission and stay locked for ever, so they do not count.
  for (int32_t i = 0; i < missionCount; ++i)
    if (StatusOf(i) == MISSION_OPEN || StatusOf(i) == MISSION_LOCKED) return false;
  return missionCount > 0;
}

void WorldMapScreen::ShowLanguage() {
  shownLanguage = CurrentLanguage();
  for (int32_t i = 0; i < missionCount; ++i) {
    const std::string* name = CatalogueText(MissionNameKey(missions[i].mapFile));
    if (name)
      SetShownName(missions[i].name, *name);
    else
      std::snprintf(missions[i].name, sizeof missions[i].name, "%s", listNames[i].c_str());
  }
}

void WorldMapScreen::UnlockNext() {
  for (int32_t i = 0; i < missionCount; ++i) {
    if (StatusOf(i) != MISSION_LOCKED) continue;
    StatusOf(i) = MISSION_OPEN;
    return;
  }
}

void WorldMapScreen::SelectFirstOpen() {
  int32_t first = 0;
  while (first < missionCount && StatusOf(first) != MISSION_OPEN) ++first;
  crossX = 270;
  crossY = 190;
  Select(first);
}

void WorldMapScreen::Select(int32_t index) {
  selected = index;
  if (index < missionCount) {
    targetX = missions[index].x;
    targetY = missions[index].y;
  } else {
    targetX = crossX;
    targetY = crossY;
  }
  counter = 0;
  arrived = 0;
  typedOut = 0;
  BuildText();
}

void WorldMapScreen::BuildText() {
  text.clear();
  if (selected < 0 || selected >= missionCount) return;
  MissionInfo info;
  if (!ReadMissionInfo(missions[selected].mapFile, info)) info = MissionInfo();
  const std::string* briefing = CatalogueText(BriefingKey(missions[selected].mapFile));
  text = PaymentLine(info.reward) + (briefing ? *briefing : std::string(info.briefing));
  if (text.size() > 3999) text.resize(3999);
  for (char& c : text) c = char(UpperBriefingChar(uint8_t(c)));
}

bool WorldMapScreen::Typing() const {
  return !typedOut && counter < 2000 && size_t(counter) < text.size();
}

void WorldMapScreen::StepSelection(int32_t step) {
  if (missionCount <= 0) return;
  int32_t i = selected;
  for (int32_t tries = 0; tries < missionCount; ++tries) {
    i = ((i + step) % missionCount + missionCount) % missionCount;
    if (StatusOf(i) == MISSION_OPEN) {
      Select(i);
      return;
    }
  }
  // No mission is open: the selection stays where it is.
}

void WorldMapScreen::MoveCrossHair() {
  if (!arrived) {
    auto toward = [](int32_t& v, int32_t target) {
      if (v == target) return true;
      int32_t d = target - v;
      v += d > 3 ? 3 : d < -3 ? -3 : d;
      return false;
    };
    bool doneX = toward(crossX, targetX);
    bool doneY = toward(crossY, targetY);
    if (doneX && doneY) {
      arrived = 1;
      if (beep) beep->Play(0);
    } else if (counter % 15 == 0) {
      if (lowBeep) lowBeep->Play(0);
    }
  }
  ++counter;
}

void WorldMapScreen::Frame(platform::Display* backBuffer) {
  // The language chosen in the world map's options shows as soon as the map is back.
  if (CurrentLanguage() != shownLanguage) {
    ShowLanguage();
    BuildText();
  }
  LockedSurface s(backBuffer);
  if (!s.Ok()) return;
  uint16_t* px = s.pixels;
  const int pitch = s.pitch;
  if (background && background->HasPixels())
    background->Draw(px, 0, 0, pitch, kScreenHeight, -1);
  else
    FillRect(px, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 0, pitch);
  Font* font = game->tinyFont.get();
  const int32_t h = font ? font->LineHeight() : 0;
  int32_t y = 0;
  for (int32_t i = 0; i < missionCount; ++i) {
    const uint8_t status = StatusOf(i);
    // The boxes stay on the screen whatever the font's height (FillRect does not clip).
    const bool boxFits = h >= 4 && y + h - 3 < kScreenHeight;
    if (boxFits && status == MISSION_DONE) FillRect(px, 1, y + 1, 91, y + h - 3, darkGreen, pitch);
    if (boxFits && status == MISSION_FAILED) FillRect(px, 1, y + 1, 91, y + h - 3, darkRed, pitch);
    if (font)
      font->DrawText(px, missions[i].name, 0, y, kScreenWidth - 1, kScreenHeight - 1, pitch, kScreenHeight);
    const int32_t mx = missions[i].x + kMapLeft - 2, my = missions[i].y - 2;
    if (status == MISSION_OPEN && locator) locator->Draw(px, mx, my, pitch, kScreenHeight, -1);
    if (status == MISSION_DONE && tickedLocator) tickedLocator->Draw(px, mx, my, pitch, kScreenHeight, -1);
    if (i == selected) {
      DrawLine(px, 0, y, 92, y, red, pitch);
      DrawLine(px, 0, y + h - 2, 92, y + h - 2, red, pitch);
      DrawLine(px, 0, y, 0, y + h - 2, red, pitch);
      DrawLine(px, 92, y, 92, y + h - 2, red, pitch);
    } else if (status == MISSION_LOCKED) {
      for (int32_t row = y + 1; row <= y + h - 3; ++row)
        for (int32_t x = 1 + ((row - y - 1) & 1); x <= 91; x += 2) PutPixel(px, x, row, 0, pitch);
    }
    y += h;
  }
  MoveCrossHair();
  DrawLine(px, crossX + kMapLeft, 0, crossX + kMapLeft, kMapBottom, green, pitch);
  DrawLine(px, kMapLeft, crossY, kScreenWidth, crossY, green, pitch);
  if (font && !text.empty()) {
    std::string shown = text;
    if (Typing()) shown.resize(size_t(counter));
    font->DrawText(px, shown.c_str(), 0, kTextTop, kScreenWidth - 1, kScreenHeight - 1, pitch, kScreenHeight);
  }
  if (font) {
    // The money, read afresh every frame: at the right end of the payment line, whose own text is short.
    const std::string money = MoneyLine(game->campaign.money);
    const int32_t left = kScreenWidth - kMoneyMargin - font->TextWidth(money.c_str());
    font->DrawText(px, money.c_str(), left, kTextTop, kScreenWidth, kScreenHeight - 1, pitch, kScreenHeight);
  }
  if (game->mouseSeen) DrawMousePointer(px, pitch, game->mouseX, game->mouseY, game->colours);
}

int WorldMapScreen::OnMouse(int x, int y, int button) {
  const int32_t h = game->tinyFont ? game->tinyFont->LineHeight() : 0;
  int32_t under = -1;
  for (int32_t i = 0; i < missionCount && under < 0; ++i) {
    const bool inRow = h > 0 && x >= 0 && x <= 92 && y >= i * h && y < (i + 1) * h;
    const int32_t mx = missions[i].x + kMapLeft - 2, my = missions[i].y - 2;
    const bool onMarker = locator && locator->HasPixels() && x >= mx && x < mx + locator->width && y >= my &&
                          y < my + locator->height;
    if ((inRow || onMarker) && StatusOf(i) == MISSION_OPEN) under = i;
  }
  if (under < 0) {
    // A click beside the missions still shows the briefing whole, as Enter does.
    if (button == platform::MOUSE_LEFT && Typing()) typedOut = 1;
    return 1;
  }
  if (under != selected) Select(under);
  return button == platform::MOUSE_LEFT ? OnKey(VK_RETURN) : 1;
}

bool WorldMapScreen::ChordHeld() const {
  for (int k : kUnlockChord)
    if (!game->keyDown[k]) return false;
  return true;
}

int WorldMapScreen::OnKey(int vk) {
  switch (vk) {
    case VK_RETURN: {
      if (selected < 0 || selected >= missionCount || StatusOf(selected) != MISSION_OPEN) return 1;
      // The first Enter while the briefing types shows it whole; the next one goes on to the shop.
      if (Typing()) {
        typedOut = 1;
        return 1;
      }
      app::EnterShop(missions[selected].mapFile, selected);
      return 0;
    }
    case VK_ESCAPE:
      std::snprintf(game->pendingMenuScript, sizeof(game->pendingMenuScript), "%s", "menu\\worldmap.mnu");
      return 1;
    case VK_UP:
      StepSelection(-1);
      return 1;
    case VK_DOWN:
      StepSelection(1);
      return 1;
    default:
      break;
  }
  bool chordKey = false;
  for (int k : kUnlockChord) chordKey = chordKey || vk == k;
  if (chordKey && ChordHeld())
    for (int32_t i = 0; i < missionCount; ++i)
      if (StatusOf(i) == MISSION_LOCKED) StatusOf(i) = MISSION_OPEN;
  return 1;
}

void WorldMapScreen::DumpJson(JsonWriter& w) const {
  w.BeginObject();
  w.Key("selected");
  w.Int(selected);
  w.Key("missions");
  w.BeginArray();
  for (int32_t i = 0; i < missionCount; ++i) {
    w.BeginObject();
    w.Key("name");
    w.Str(missions[i].name);
    w.Key("mapFile");
    w.Str(missions[i].mapFile);
    w.Key("reward");
    w.Int(rewards[i]);
    w.Key("status");
    w.Int(StatusOf(i));
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
}
