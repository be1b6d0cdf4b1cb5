// The world map between missions: the mission list at the left (sorted by reward, coloured by status),
// a map picture with a marker for each open or accomplished mission, a green cross-hair that glides to
// the selected mission, and under the map the payment and briefing typed out. Enter opens the equipment
// shop for the chosen mission (Enter or a click while the briefing types shows it whole first), Escape the
// world-map menu. The campaign's money stands at the right of the payment line. The list is
// "menu\maplist.dat"; rewards and briefings come from the missions' map files; the statuses live in the
// campaign record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/option_bits.h"
#include "frontend/screen.h"
#include "gfx/sprite.h"
#include "util/campaign_record.h"

class JsonWriter;
class Sound;

struct MapEntry {
  char name[32] = {};     // upper-cased, underscores shown as blanks
  char mapFile[64] = {};  // the game name the map is opened under
  int32_t x = 0;          // place on the map picture (from the map area's left edge at screen x 100)
  int32_t y = 0;          // screen y of the place
};

class WorldMapScreen : public Screen {
 public:
  static constexpr int kMaxMissions = kMissionCount;

  // Reads and sorts the list and selects the first open mission.
  WorldMapScreen();
  // Whether every mission of the list has failed or been accomplished: the campaign is over (a list
  // without missions never is).
  bool CampaignOver() const;
  void Frame(platform::Display* backBuffer) override;
  int OnKey(int virtualKey) override;
  // An open mission under the pointer (its row in the list or its marker on the map) is selected; a
  // left click on it goes on to the shop.
  int OnMouse(int x, int y, int button) override;

  // Opens the first locked mission of the list (none when there is none).
  void UnlockNext();
  // Selects the first open mission (the mission count when none is open), puts the cross-hair at the
  // middle of the map and builds the text.
  void SelectFirstOpen();
  void DumpJson(JsonWriter& w) const;

  // Parses the text of a mission list into `entries` (at most kMaxMissions), unsorted.
  static void ParseList(const std::vector<uint8_t>& text, std::vector<MapEntry>& entries);

  uint16_t darkRed = 0;
  uint16_t darkGreen = 0;
  std::unique_ptr<Sprite> tickedLocator;
  std::unique_ptr<Sprite> background;
  std::string text;  // payment line and briefing, upper-cased
  Sound* beep = nullptr;
  Sound* lowBeep = nullptr;
  int32_t crossX = 0;
  int32_t crossY = 0;
  int32_t targetX = 0;
  int32_t targetY = 0;
  int32_t counter = 0;   // frames since the last selection
  int32_t typedOut = 0;  // the briefing was shown whole at the player's wish
  int32_t arrived = 0;
  std::unique_ptr<Sprite> locator;
  int32_t selected = 0;
  uint16_t green = 0;
  uint16_t red = 0;
  int32_t missionCount = 0;
  MapEntry missions[kMaxMissions];
  int32_t rewards[kMaxMissions] = {};   // read once from the map files, for the sort and the dump
  std::string listNames[kMaxMissions];  // the names of the mission list, shown in German
  Language shownLanguage = LANGUAGE_DEUTSCH;

 private:
  // Puts the missions' names in the language shown.
  void ShowLanguage();
  void Select(int32_t index);
  void BuildText();
  // Moves the selection in `step` direction (+1 or -1) to the next open mission, wrapping round.
  void StepSelection(int32_t step);
  // Whether the briefing is still being typed out.
  bool Typing() const;
  void MoveCrossHair();
  bool ChordHeld() const;
};

// The payment line of a reward in the language shown: "Bezahlung: 12.500$" for 12500, "Bezahlung: 050$"
// for 50.
std::string PaymentLine(int32_t reward);
// The money line of the world map in the language shown, in its upper case: "IHR VERMÖGEN: 1.250.000$",
// "IHR VERMÖGEN: 20$".
std::string MoneyLine(int32_t money);
