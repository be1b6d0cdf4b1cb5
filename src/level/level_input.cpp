// The agent steered by the held keys and the mouse: turning, walking, running, stepping aside, firing,
// cycling the weapons, and the hint that a spare magazine waits when fire only clicks an empty one.
#include <cmath>

#include "app/game_globals.h"
#include "app/language.h"
#include "entities/player.h"
#include "level/level.h"
#include "math/geometry.h"
#include "platform/virtual_keys.h"
#include "weapons/weapon.h"

bool Level::FireHeld() const {
  return game->keyDown[VK_CONTROL] ||
         ((game->options & OPTION_MOUSE) && (game->mouseButtons & platform::MOUSE_LEFT));
}

bool Level::RunHeld() const {
  return game->keyDown[VK_TAB] ||
         ((game->options & OPTION_MOUSE) && (game->mouseButtons & platform::MOUSE_RIGHT));
}

void Level::CycleWeapon(int steps) {
  if (!player || !player->Alive() || steps == 0) return;
  int32_t at = 0;  // where the weapon in hand stands in the key order
  for (int32_t i = 0; i < kWeaponSlots; ++i)
    if (kSlotOfWeaponKey[i] == player->weaponSlot) at = i;
  for (int32_t left = steps > 0 ? steps : -steps; left > 0; --left) {
    for (int32_t tries = 1; tries <= kWeaponSlots; ++tries) {
      const int32_t i = ((at + (steps > 0 ? tries : -tries)) % kWeaponSlots + kWeaponSlots) % kWeaponSlots;
      if (player->equipment.owned[kSlotOfWeaponKey[i]] &&
          player->CreateWeapon(uint32_t(kSlotOfWeaponKey[i]))) {
        at = i;
        break;
      }
    }
  }
}

void Level::SteerPlayer() {
  if (!player) return;
  const uint8_t* key = game->keyDown;
  if ((game->options & OPTION_MOUSE) && game->mouseSeen && !freeCamera) {
    // The agent turns toward the pointer no faster than the turning keys turn it.
    const Vec2 pointer(float(cameraWhole.x + game->mouseX), float(cameraWhole.y + game->mouseY));
    if (Distance(player->position, pointer) > 4.0f) {
      const float diff = float(AngleDiff(
          player->angle, float(AngleTo(player->position.x, player->position.y, pointer.x, pointer.y))));
      const float turn = 9.0f;
      if (diff > 0.5f) player->Turn(diff < turn ? diff : turn);
      if (diff < -0.5f) player->Turn(diff > -turn ? diff : -turn);
    }
  }
  if (key[VK_LEFT]) {
    if (key[VK_MENU])
      player->SideStep(-1.5f);
    else if (key[VK_SHIFT])
      player->Turn(-4.5f);
    else
      player->Turn(-9.0f);
  }
  if (key[VK_RIGHT]) {
    if (key[VK_MENU])
      player->SideStep(1.5f);
    else if (key[VK_SHIFT])
      player->Turn(4.5f);
    else
      player->Turn(9.0f);
  }
  if (key[VK_UP]) player->MoveForward(RunHeld() ? 3.0f : 2.0f);
  if (key[VK_DOWN]) player->MoveForward(-2.0f);
  const bool fire = FireHeld();
  const bool pressed = fire && !fireHeldLastFrame_;
  fireHeldLastFrame_ = fire;
  if (fire && (pressed || !player->weapon || !player->weapon->UsedOncePerPress())) {
    const Weapon* weaponBefore = player->weapon.get();
    const uint32_t cycleBefore = weaponBefore ? weaponBefore->nextUseTick : 0;
    const bool stocked = player->weaponSlot >= 0 && player->weaponSlot < kWeaponSlots;
    const int32_t roundsBefore = stocked ? player->equipment.ammo[player->weaponSlot].rounds : 0;
    player->FireWeapon();
    HintEmptyMagazine(weaponBefore, cycleBefore, roundsBefore);
  }
}

void Level::HintEmptyMagazine(const Weapon* weaponBefore, uint32_t cycleBefore, int32_t roundsBefore) {
  const int32_t slot = player->weaponSlot;
  if (!player->Alive() || !weaponBefore || player->weapon.get() != weaponBefore || !FiresFromMagazines(slot))
    return;
  const uint8_t bit = uint8_t(1u << slot);
  const AmmoStock& a = player->equipment.ammo[slot];
  // A magazine with rounds in it is a new one: its end earns the hint again.
  if (roundsBefore > 0 || a.rounds > 0) {
    emptyHinted_ &= uint8_t(~bit);
    return;
  }
  // A firearm renews its cycle before it looks at the magazine: a renewed cycle with no round to take
  // (and no cheat that fires without) was the empty click.
  const bool clicked = weaponBefore->nextUseTick != cycleBefore && roundsBefore < 1 &&
                       !(game->cheatFlags & CHEAT_UNLIMITED_AMMO);
  if (!clicked || a.magazines < 1 || (emptyHinted_ & bit)) return;
  emptyHinted_ |= bit;
  AddMessage(Text(TEXT_MAGAZINE_EMPTY));
}
