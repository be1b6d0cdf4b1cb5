// The campaign carried from mission to mission, as the save slots store it: the weapons owned, their
// ammunition, the accessories, the money, each mission's status and the difficulty. The content tool
// holds the world map's list to the same number of missions.
#pragma once

#include <cstdint>
#include <cstring>

// Spare magazines and rounds in the loaded magazine of one weapon slot.
struct AmmoStock {
  int32_t magazines;
  int32_t rounds;
};

// How hard the enemies of a campaign are (CampaignRecord::difficulty). Normal is 0, so a record from
// before the choice existed plays as the game always played.
enum Difficulty : uint8_t { DIFFICULTY_NORMAL = 0, DIFFICULTY_EASY = 1, DIFFICULTY_HARD = 2 };

// The weapon slots (WeaponSlot): the pistol to the grenades.
constexpr int kWeaponSlots = 8;
// The missions a campaign can hold: the world map's places and the campaign record's statuses.
constexpr int kMissionCount = 30;

// 34 words carried from mission to mission and stored whole in the save slots.
struct CampaignRecord {
  int32_t owned[kWeaponSlots];   // 1 when the weapon of that slot is carried
  AmmoStock ammo[kWeaponSlots];  // per weapon slot
  int32_t accessoryBits;         // 2 = silencer bought, 4 = silencer fitted
  int32_t money;
  uint8_t missionStatus[kMissionCount];  // 0 open, 1 not yet open, 2 failed, 3 accomplished
  Difficulty difficulty;                 // 0 (normal) in every save made before there was a choice
  uint8_t reserved;                      // always 0

  static constexpr int kWords = 34;
  void ToWords(uint32_t out[kWords]) const { std::memcpy(out, this, sizeof(*this)); }
  void FromWords(const uint32_t in[kWords]) { std::memcpy(this, in, sizeof(*this)); }
};
static_assert(sizeof(CampaignRecord) == 136, "the campaign record is 34 words");

enum MissionStatus : uint8_t { MISSION_OPEN = 0, MISSION_LOCKED = 1, MISSION_FAILED = 2, MISSION_DONE = 3 };
