// The equipment shop between the world map and a mission: the ten goods of the item table with the count
// held and the price of each, the money left, and a last row "mission beginnen" that starts the chosen
// mission. Purchases change the global campaign record, which the player takes its equipment from.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/screen.h"

class JsonWriter;
class Sprite;

class ShopScreen : public Screen {
 public:
  static constexpr int32_t kStartRow = 10;  // the row of "mission beginnen"

  explicit ShopScreen(const char* mapFile);
  void Frame(platform::Display* backBuffer) override;
  int OnKey(int virtualKey) override;
  // The row under the pointer is selected; a left click buys or starts the mission as Enter does.
  int OnMouse(int x, int y, int button) override;
  void DumpJson(JsonWriter& w) const;

  int32_t row = 0;
  Sprite* selector = nullptr;
  Sprite* heading = nullptr;
  Sprite* background = nullptr;
  char mapFile[64] = {};
  // Shown under the money line when the mission's map could not be loaded.
  std::string problem;

 private:
  void Buy(int32_t item);
};
