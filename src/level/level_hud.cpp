// The marks at the foot of the screen that tell the agent what its equipment is doing: the still time of
// the designation while the designator rests on the zone, and whether the pistol is silenced; and the
// reminder at a mission's start when a silencer was bought but is not on.
#include <algorithm>
#include <string>

#include "app/game_globals.h"
#include "app/language.h"
#include "entities/player.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "weapons/firearms.h"

namespace {

// The gauge: one column per still frame, in a frame of its own, where the ammunition counter stands
// for the weapons that count rounds (the designator counts none).
constexpr int kGaugeLeft = 8;
constexpr int kGaugeTop = kHudTop;
constexpr int kGaugeHeight = 18;
// The first lit column; column n of the still time is kGaugeFirstColumn + n.
constexpr int kGaugeFirstColumn = kGaugeLeft + 2;
constexpr int kGaugeRight = kGaugeFirstColumn + kStillFramesToStrike + 1;
constexpr int kFramesPerSecond = 30;
static_assert(kGaugeRight < kScreenWidth && kGaugeTop + kGaugeHeight + 2 <= kScreenHeight,
              "the gauge is drawn without clipping");

}  // namespace

void Level::DrawStrikeGauge(uint16_t* pixels, int pitch) {
  if (mission.goal != GOAL_AIR_STRIKE || !player || !player->Alive() || player->weaponSlot != SLOT_DESIGNATOR)
    return;
  auto* designator = dynamic_cast<TargetDesignator*>(player->weapon.get());
  if (!designator || !designator->on) return;
  const AirStrike& s = airStrike;
  if (s.state != STRIKE_WAITING && s.state != STRIKE_JET_FLYING) return;
  // Once the strike is under way the gauge stays full while the jet flies.
  const bool called = s.state == STRIKE_JET_FLYING;
  const bool onZone = called || PointInZone(player->aimPoint);
  const int32_t lit = called ? kStillFramesToStrike : s.stillFrames;

  const ColourLayout& c = game->colours;
  const int bottom = kGaugeTop + kGaugeHeight - 1;
  // Dark glass in a frame that lights up while the beam rests on the zone, like the counter's digits.
  FillRect(pixels, kGaugeLeft, kGaugeTop, kGaugeRight, bottom,
           onZone ? PackColour(c, 96, 240, 112) : PackColour(c, 48, 112, 64), pitch);
  FillRect(pixels, kGaugeLeft + 1, kGaugeTop + 1, kGaugeRight - 1, bottom - 1, PackColour(c, 4, 16, 8),
           pitch);
  const uint16_t unlit = PackColour(c, 12, 44, 20);
  // One column per still frame, the lit ones first; the gauge lies inside the screen, so its rows are
  // filled without a test per pixel.
  const int32_t litColumns = std::clamp(lit, 0, kStillFramesToStrike);
  for (int y = kGaugeTop + 2; y <= bottom - 2; ++y) {
    // Lit columns shade from light at the top to full green at the bottom.
    const int t = (y - kGaugeTop - 2) * 8 / (kGaugeHeight - 4);
    const uint16_t on = PackColour(c, 160 - 14 * t, 255 - 4 * t, 160 - 10 * t);
    uint16_t* row = pixels + size_t(y) * size_t(pitch) + kGaugeFirstColumn;
    std::fill(row, row + litColumns, on);
    std::fill(row + litColumns, row + kStillFramesToStrike, unlit);
  }
  // A notch under each whole second of the still time.
  for (int32_t second = 1; second * kFramesPerSecond < kStillFramesToStrike; ++second)
    for (int y = bottom + 1; y <= bottom + 2; ++y)
      PutPixel(pixels, kGaugeFirstColumn + second * kFramesPerSecond - 1, y, PackColour(c, 96, 240, 112),
               pitch);
  if (Font* font = game->tinyFont.get()) {
    const char* label = Text(called ? TEXT_STRIKE_CALLED : onZone ? TEXT_TARGET_MARKED : TEXT_NO_TARGET);
    font->DrawText(pixels, label, kGaugeRight + 8, kGaugeTop + 2, kScreenWidth - 1, kScreenHeight - 1, pitch,
                   kScreenHeight);
  }
}

void Level::DrawSilencerMark(uint16_t* pixels, int pitch) {
  if (!player || !player->Alive() || player->weaponSlot != SLOT_PISTOL) return;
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
    AddMessage(Text(TEXT_SILENCER_HINT));
}

void Level::DrawAmmoCounter(uint16_t* pixels, int pitch) {
  // Counted are the rounds of the weapon in hand: none in hand, no counter.
  if (!player || !player->weapon || player->weaponSlot < 0 || player->weaponSlot >= kWeaponSlots) return;
  if (player->weaponSlot == SLOT_KNIFE || player->weaponSlot == SLOT_DESIGNATOR) return;
  const AmmoStock& a = player->equipment.ammo[player->weaponSlot];
  const int32_t w = digits->width, y = 450;
  auto digit = [](int32_t v, int32_t place) {
    return int32_t((uint32_t(v < 0 ? 0 : v) / uint32_t(place)) % 10);
  };
  digits->Draw(pixels, 8, y, pitch, kScreenHeight, digit(a.rounds, 10));
  digits->Draw(pixels, 8 + w, y, pitch, kScreenHeight, digit(a.rounds, 1));
  digits->Draw(pixels, 8 + 2 * w + 3, y, pitch, kScreenHeight, 10);
  digits->Draw(pixels, 8 + 3 * w + 3, y, pitch, kScreenHeight, digit(a.magazines, 100));
  digits->Draw(pixels, 8 + 4 * w + 3, y, pitch, kScreenHeight, digit(a.magazines, 10));
  digits->Draw(pixels, 8 + 5 * w + 3, y, pitch, kScreenHeight, digit(a.magazines, 1));
}

void Level::DrawMessages(uint16_t* pixels, int pitch) {
  Font* font = game->tinyFont.get();
  int32_t y = 400;
  for (LevelMessage& m : messages) {
    if (!m.active) continue;
    if (font)
      font->DrawText(pixels, m.text, 20, y, kScreenWidth - 1, kScreenHeight - 1, pitch, kScreenHeight);
    y += font ? font->LineHeight() : 0;
    if (m.expiry < game->gameTicks) m.active = 0;
  }
}

void Level::DrawHud(uint16_t* pixels, int pitch) {
  DrawAmmoCounter(pixels, pitch);
  DrawSilencerMark(pixels, pitch);
  DrawStrikeGauge(pixels, pitch);
  DrawMessages(pixels, pitch);
  if ((game->options & OPTION_MOUSE) && game->mouseSeen)
    DrawMouseCrosshair(pixels, pitch, game->mouseX, game->mouseY, game->colours);
  if (consoleOpen && game->tinyFont) {
    std::string line(consoleText, size_t(consoleLength));
    line += "_";
    game->tinyFont->DrawText(pixels, line.c_str(), 0, 60, kScreenWidth, kScreenHeight, pitch, kScreenHeight);
  }
}
