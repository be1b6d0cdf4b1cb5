// Single key presses in a mission: weapon choice, reload, silencer, free camera, the in-game menu, the
// PDA box, and the typed console with its cheat codes and debug commands.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/game_globals.h"
#include "app/language.h"
#include "entities/ai_creature.h"
#include "entities/player.h"
#include "frontend/pda_message_box.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "util/ascii.h"
#include "weapons/weapon.h"

namespace {

struct Cheat {
  const char* code;
  uint32_t bit;  // 0: an action of its own
};
constexpr Cheat kCheats[] = {
    {"BRICKOWLET", CHEAT_INVULNERABLE},
    {"LFBFYJMOOPMSMARVWIHJGYFQYY", CHEAT_UNLIMITED_AMMO},
    {"PAPERLANTERN", CHEAT_INVISIBLE},
    {"QUIETORANGEFOX", CHEAT_DEBUG_OVERLAY},
    {"SILVERMAPLE", 0},
    {"MOSSYKETTLEBARN", 0},
};

}  // namespace

int Level::OnKey(int vk) {
  if (messageBox) {
    if (vk == kRestartKey && result == RESULT_PLAYER_DEAD) {
      // The way back to the mission's start; without a start save to go back to, the message stays.
      if (!RestartMission()) AddMessage(Text(TEXT_LOAD_FAILED));
      return 1;
    }
    if (messageBox->KeyKeepsOpen(vk) == 0) {
      // F7 loads the quick save instead of accepting the end; a failed load leaves the mission as it is.
      if (vk == VK_F7) QuickLoad();
      messageBox.reset();
    }
    return 1;
  }
  if (vk == VK_ESCAPE) {
    std::snprintf(game->pendingMenuScript, sizeof(game->pendingMenuScript), "%s", "menu\\ingame.mnu");
    return 1;
  }
  if (consoleOpen) {
    if (vk == VK_RETURN) {
      consoleText[consoleLength] = 0;
      consoleLength = 0;
      consoleOpen = 0;
      RunConsole();
    } else if (vk == VK_BACK) {
      if (consoleLength > 0) --consoleLength;
    } else if (consoleLength < 79) {
      consoleText[consoleLength++] = char(vk & 255);
    }
    return 1;
  }
  if (vk >= '1' && vk <= '8') {
    if (player) player->CreateWeapon(uint32_t(kSlotOfWeaponKey[vk - '1']));
    return 1;
  }
  switch (vk) {
    case VK_BACK:
      consoleOpen = 1;
      break;
    case 'R':
      if (player) player->Reload();
      break;
    case VK_MULTIPLY:  // keypad *
      freeCamera = freeCamera ? 0 : 1;
      break;
    case 'X':
      if (player)
        if (const char* message = player->ToggleSilencer()) AddMessage(message);
      break;
    case VK_NEXT:
      CycleWeapon(1);
      break;
    case VK_PRIOR:
      CycleWeapon(-1);
      break;
    case VK_F6:
      AddMessage(Text(QuickSave() ? TEXT_GAME_SAVED : TEXT_SAVE_FAILED));
      break;
    case VK_F7:
      // A load that is refused leaves the mission running as it was, and says so.
      if (!QuickLoad()) AddMessage(Text(TEXT_LOAD_FAILED));
      break;
    default:
      break;
  }
  return 1;
}

void Level::RunConsole() {
  char text[80];
  std::memcpy(text, consoleText, sizeof(text));
  text[79] = 0;
  AsciiUpperInPlace(text);
  for (const Cheat& cheat : kCheats) {
    if (std::strcmp(text, cheat.code) != 0) continue;
    if (cheat.bit) {
      game->cheatFlags ^= cheat.bit;
    } else if (std::strcmp(cheat.code, "SILVERMAPLE") == 0) {
      if (player) {
        player->equipment.owned[SLOT_PHASER] = 1;
        player->CreateWeapon(SLOT_PHASER);
        AddMessage(Text(TEXT_PHASER_GIVEN));
      }
    } else {
      CreatureProbe();
    }
    return;
  }
  if (std::strncmp(text, "MAP ", 4) != 0) return;
  const char* name = text + 4;
  // Only a plain map name: nothing that reaches into other folders.
  if (!*name || std::strpbrk(name, "\\/:") || std::strstr(name, "..")) return;
  std::string path = std::string("maps\\") + name + ".map";
  if (path.size() > 63 || !files::Exists(path)) return;
  Load(path.c_str());  // a map that cannot be loaded leaves the running mission as it was
}

void Level::CreatureProbe() {
  if (!player) return;
  int a = WholeDegree(player->angle);
  Vec2 far(float(player->position.x + sinTable[a] * 500.0), float(player->position.y - cosTable[a] * 500.0));
  Creature* found = CreatureAlongLine(player->position, far, player.get(), 10);
  if (!found) return;
  // Every creature of the list is an AI creature; the player was ignored above.
  AiCreature* c = static_cast<AiCreature*>(found);
  char line[256];
  TilePos t = c->Tile();
  std::snprintf(line, sizeof line, "creature at (%i|%i) is in state %i", t.x, t.y, c->state);
  AddMessage(line);
  // Searching, walking back to a patrol route and a guard walking back to its post all follow a path.
  if ((c->state == STATE_SEARCH || c->state == STATE_RETURN_TO_ROUTE || c->state == STATE_GUARD_RETURN) &&
      !c->path.empty()) {
    std::snprintf(line, sizeof line, " next path goal at (%i|%i)", c->path.front().x, c->path.front().y);
    AddMessage(line);
  }
  if (c->KindTag() == 0 && c->state == STATE_PATROL && c->waypoint) {
    std::snprintf(line, sizeof line, "next wp: %s at (%i|%i)", c->waypoint->name,
                  int(c->waypoint->position.x / kTileSize), int(c->waypoint->position.y / kTileSize));
    AddMessage(line);
  }
}
