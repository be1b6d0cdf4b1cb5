// The running mission's state as JSON, for tests, the script runner and the demo tools.
#include <algorithm>
#include <vector>

#include "entities/ai_creature.h"
#include "entities/player.h"
#include "frontend/pda_message_box.h"
#include "level/level.h"
#include "util/campaign_record.h"
#include "util/json_writer.h"

void Level::DumpJson(JsonWriter& w) const {
  // Opens a creature's object and writes the fields every creature shares, but leaves it open, so
  // each caller adds its own keys and then closes it: the player adds its equipment, each creature
  // its state, target, path and waypoint.
  auto creature = [&](const Creature& c) {
    w.BeginObject();
    w.Key("id");
    w.Int(c.id);
    w.Key("kind");
    w.Int(c.KindTag());
    w.Key("x");
    w.Float(c.position.x);
    w.Key("y");
    w.Float(c.position.y);
    w.Key("angle");
    w.Float(c.angle);
    w.Key("health");
    w.Float(c.health);
    w.Key("flags");
    w.UInt(c.flags);
    w.Key("slot");
    w.Int(c.weaponSlot);
  };
  w.BeginObject();
  w.Key("map");
  w.Str(mapName);
  w.Key("result");
  w.Int(result);
  w.Key("goal");
  w.Int(mission.goal);
  w.Key("cameraX");
  w.Float(camera.x);
  w.Key("cameraY");
  w.Float(camera.y);
  w.Key("player");
  if (player) {
    creature(*player);
    w.Key("equipment");
    w.BeginArray();
    // The equipment goes out as the CampaignRecord's words, kWords unsigned numbers in the
    // record's own packing.
    uint32_t words[CampaignRecord::kWords];
    player->equipment.ToWords(words);
    for (uint32_t word : words) w.UInt(word);
    w.EndArray();
    w.EndObject();
  } else {
    w.Null();
  }
  w.Key("creatures");
  w.BeginArray();
  for (const auto& c : creatures) {
    creature(*c);
    w.Key("state");
    w.Int(c->state);
    w.Key("target");
    // The target is given by its id, so a reader matches it against the ids in this dump; null
    // when there is none.
    if (c->target)
      w.Int(c->target->id);
    else
      w.Null();
    w.Key("pathLength");
    // Only the path's length is written, not its tiles.
    w.UInt(c->path.size());
    w.Key("waypoint");
    if (c->waypoint)
      w.Str(c->waypoint->name);
    else
      w.Null();
    w.EndObject();
  }
  w.EndArray();
  w.Key("projectiles");
  w.BeginArray();
  for (const auto& p : projectiles) {
    w.BeginObject();
    w.Key("type");
    w.Int(p->TypeTag());
    w.Key("x");
    w.Float(p->position.x);
    w.Key("y");
    w.Float(p->position.y);
    w.EndObject();
  }
  w.EndArray();
  w.Key("effects");
  // Effects are given only as a count.
  w.UInt(effects.size());
  w.Key("messages");
  w.BeginArray();
  {
    // Oldest first: a message expires a fixed time after it was shown.
    std::vector<const LevelMessage*> shown;
    // Only active slots are shown; the stable sort keeps slot order for equal expiry, so expiries
    // 900 and 600 list the 600 message first.
    for (const LevelMessage& m : messages)
      if (m.active) shown.push_back(&m);
    std::stable_sort(shown.begin(), shown.end(),
                     [](const LevelMessage* a, const LevelMessage* b) { return a->expiry < b->expiry; });
    for (const LevelMessage* m : shown) w.Str(m->text);
  }
  w.EndArray();
  w.Key("messageBox");
  if (messageBox)
    w.Str(messageBox->text);
  else
    w.Null();
  w.Key("target");
  if (target)
    w.Int(target->id);
  else
    w.Null();
  w.Key("airStrike");
  // The strike's state is the AirStrikeState number (0 waiting, 1 jet flying, 2 jet gone).
  w.BeginObject();
  w.Key("state");
  w.Int(airStrike.state);
  w.Key("stillFrames");
  w.Int(airStrike.stillFrames);
  w.EndObject();
  w.EndObject();
}
