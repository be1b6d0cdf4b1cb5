// The marks at the foot of the screen that tell the agent what its equipment is doing: whether the pistol
// is silenced; and the reminder at a mission's start when a silencer was bought but is not on.
#include <string>

#include "app/game_globals.h"
#include "entities/player.h"
#include "gfx/colour.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "weapons/firearms.h"

void Level::DrawSilencerMark(uint16_t* pixels, int pitch) {
  if (!player || !player->Alive() || player->animId != SLOT_PISTOL) return;
  if (!(player->equipment.accessoryBits & ACCESSORY_SILENCER)) return;
  auto* pistol = dynamic_cast<Pistol*>(player->weapon.get());
  Sprite* mark = game->gameSprites ? game->gameSprites->Get(std::string(kSilencerMarkSprite)) : nullptr;
  if (!pistol || !mark || !digits) return;
  // Frame 1 lit: the silencer is on. Frame 0 unlit: bought, but off.
  const int32_t frame = pistol->silenced ? 1 : 0;
  if (frame >= mark->frameCount) return;
  mark->Draw(pixels, SilencerMarkLeft(digits->width), kHudTop, pitch, kScreenHeight, frame);
}

void Level::NoteUnfittedSilencer() {
  if (!player) return;
  const CampaignRecord& e = player->equipment;
  // Only the pistol takes the silencer; without one the reminder would name a key that does nothing.
  if (e.owned[SLOT_PISTOL] && (e.accessoryBits & ACCESSORY_SILENCER) && !(player->flags & SILENCER_FITTED))
    AddMessage("X: SCHALLD\xC4MPFER AUFSETZEN");
}
