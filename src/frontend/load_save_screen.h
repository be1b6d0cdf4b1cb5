// The load and save screen: eleven slots. Slot 0 is the quick save of a running mission ("save\quick.sav",
// written and read by the Level); slots 1..10 are named saves of the campaign between missions
// ("save\save01.sav" .. "save\save10.sav"), each holding only a name and the campaign record, so loading
// one leads back to the world map.
// When loading, a last row "mission neu beginnen" goes back to the start of the mission last begun (its
// start save, which the Level writes at every mission start).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/screen.h"
#include "util/campaign_record.h"

class JsonWriter;
class Sprite;

constexpr int kSaveSlots = 11;
// The row after the slots, in load mode only: "mission neu beginnen".
constexpr int kRestartRow = kSaveSlots;
constexpr size_t kSaveSlotBytes = 172;

// The whole content of a numbered slot file: "SAVE", a 32-byte name, the 34 words of the campaign.
struct SaveSlotRecord {
  char name[33] = {};
  CampaignRecord campaign{};
};

// The game name of slot n (1..10): "save\save01.sav".
std::string SaveSlotName(int slot);
// Parses a slot file. Nothing for a file shorter than the record, with another magic, or whose campaign
// could not have come from play.
std::optional<SaveSlotRecord> ParseSaveSlot(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> SaveSlotBytes(const SaveSlotRecord& record);
// Reads slot n from the user folder; nothing when it is missing or unusable.
std::optional<SaveSlotRecord> ReadSaveSlot(int slot);
// Writes slot n safely (the old file stays whole until the new one is complete). False on failure.
bool WriteSaveSlot(int slot, const SaveSlotRecord& record);
// The character a key adds to a typed slot name: letters in lower case, digits and the blank; 0 for
// every other key.
char SlotNameChar(int virtualKey);
// The character a typed character adds besides those: the German letters (ä ö ü ß, the capitals in
// lower case), which have no key code of their own; 0 for everything else, which the keys bring.
char SlotNameTextChar(int character);

class LoadSaveScreen : public Screen {
 public:
  struct Slot {
    int32_t used = 0;
    char name[33] = {};
  };

  explicit LoadSaveScreen(bool saveMode);
  void Frame(platform::Display* backBuffer) override;
  int OnKey(int virtualKey) override;
  // A typed character (from the platform's text input) while a name is typed.
  void OnText(int character);
  // The slot under the pointer is selected (not while a name is typed, and never the quick save when
  // saving); a left click on it acts as Enter.
  int OnMouse(int x, int y, int button) override;
  void DumpJson(JsonWriter& w) const;
  // Reads which slots are used and their names.
  void FillSlots();

  int32_t typedLength = 0;
  int32_t editing = 0;
  Sprite* selector = nullptr;
  int32_t selected = 0;
  Slot slots[kSaveSlots];
  int32_t restartUsed = 0;  // a start save is there to go back to
  char typedName[32] = {};
  int32_t saveMode = 0;
  Sprite* heading = nullptr;
  Sprite* background = nullptr;
  // A line that says why the last load or save did not happen.
  std::string problem;

 private:
  // The rows the selection moves over: the slots, and when loading the restart row.
  int32_t RowCount() const;
  // Loads the quick save or the start save into a mission (a new Level when there is none); 1.
  int LoadMission(bool fromStart);
  // 1 to stay, 0 when finished.
  int LoadSelected();
  int SaveSelected();
  // The mode the screen returns to: the menu that opened it.
  void ReturnToMenu();
};
