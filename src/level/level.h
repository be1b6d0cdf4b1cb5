// The running mission.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/screen.h"

class JsonWriter;

class Level : public Screen {
 public:
  Level();
  ~Level() override;
  void Frame(platform::Display* backBuffer) override;
  int OnKey(int virtualKey) override;
  bool HasMessageBox() const { return false; }
  void DumpJson(JsonWriter& w) const;

  int32_t result = 0;
  int32_t keyEnabled[256] = {};
  int32_t idum = 0;
};
