#include "level/level.h"

#include "util/json_writer.h"

Level::Level() = default;
Level::~Level() = default;
void Level::Frame(platform::Display*) {}
int Level::OnKey(int) {
  return 1;
}
void Level::DumpJson(JsonWriter& w) const {
  w.BeginObject();
  w.Key("result");
  w.Int(result);
  w.EndObject();
}
