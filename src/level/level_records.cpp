// The objects of a mission as saved-game records.
#include "entities/ai_creature.h"
#include "entities/kinds.h"
#include "entities/player.h"
#include "level/level.h"
#include "weapons/explosives.h"

void Level::SaveObjectRecords(ByteWriter& out, uint32_t& creatureCount, uint32_t& projectileCount) const {
  creatureCount = 0;
  projectileCount = 0;
  if (player) {
    out.I32(player->KindTag());
    player->Save(out);
  }
  for (const auto& c : creatures) {
    out.I32(c->KindTag());
    c->Save(out);
    ++creatureCount;
  }
  for (const auto& p : projectiles) {
    // A shot whose type tag no factory knows could not be read back, and everything after it would be
    // read from inside its record: such shots are not saved.
    if (!CreateProjectile(p->TypeTag())) continue;
    out.I32(p->TypeTag());
    p->Save(out);
    ++projectileCount;
  }
}

bool Level::LoadObjectRecords(ByteReader& in, uint32_t creatureCount, uint32_t projectileCount) {
  // The target to kill was found on its start tile when the map loaded; by the time of the save it may
  // have walked away, so it is found again by its id rather than on that tile.
  const int32_t targetId = (mission.goal == GOAL_KILL_TARGET && target) ? target->id : -1;
  creatures.clear();
  projectiles.clear();
  target = nullptr;
  int32_t tag = 0;
  if (!player || !in.I32(tag) || !player->Load(in)) return false;
  for (uint32_t i = 0; i < creatureCount; ++i) {
    if (!in.I32(tag)) return false;
    // A kind no factory knows would leave the rest of the file unreadable: the save is refused.
    std::unique_ptr<AiCreature> c = CreateCreature(tag);
    if (!c) return false;
    if (!c->Load(in)) return false;
    creatures.push_back(std::move(c));
  }
  for (auto& c : creatures) c->LinkAfterLoad();
  for (uint32_t i = 0; i < projectileCount; ++i) {
    if (!in.I32(tag)) return false;
    std::unique_ptr<GameObject> p = CreateProjectile(tag);
    if (!p) return false;
    if (!p->Load(in)) return false;
    projectiles.push_back(std::move(p));
  }
  FindTarget();
  if (targetId >= 0) target = CreatureById(targetId);
  return true;
}
