/*
 * Draws a mission message as a PDA picture centred on a 640 by 480 screen, plays a beep when the
 * box opens, and types the text out one character every two frames with a light that blinks at a
 * fixed spot. Each Draw call adds one to age, and age drives both the typing and the blink.
 * KeyKeepsOpen tells the caller whether a key closes the box.
 */
#include "frontend/pda_message_box.h"

#include <cstring>
#include <string>

#include "app/game_globals.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "platform/virtual_keys.h"
#include "sound/sound.h"

namespace {

// Loads the picture in the game's colour layout and hands back shared ownership of it.
std::shared_ptr<const Sprite> LoadPicture(const char* name) {
  auto s = std::make_shared<Sprite>();
  s->Load(name, game->colours);
  return s;
}

}  // namespace

PdaPictures PdaPictures::Load() {
  PdaPictures p{LoadPicture("menu\\pda.spr"), LoadPicture("menu\\pda_blink.spr")};
  // Their runs of pixels too, which the first drawing would otherwise find.
  p.pda->PrepareRuns();
  p.blink->PrepareRuns();
  return p;
}

PdaMessageBox::PdaMessageBox(const char* message, PdaPictures pictures)
    : blinkSprite(pictures.blink ? std::move(pictures.blink) : LoadPicture("menu\\pda_blink.spr")),
      pdaSprite(pictures.pda ? std::move(pictures.pda) : LoadPicture("menu\\pda.spr")) {
  position = TilePos(320 - pdaSprite->width / 2, 240 - pdaSprite->height / 2);
  // At most 1999 characters are copied, so the terminator always fits in text.
  size_t n = message ? strnlen(message, sizeof(text) - 1) : 0;
  std::memcpy(text, message ? message : "", n);
  text[n] = 0;
  age = 0;
  if (game->soundCache)
    if (Sound* beep = game->soundCache->Get(std::string("sound\\beep.wav"), SOUND_GROUP_INTERFACE))
      beep->Play(0);
}

void PdaMessageBox::Draw(uint16_t* pixels, int pitch, int clipHeight) {
  pdaSprite->Draw(pixels, position.x, position.y, pitch, clipHeight, -1);
  // The light shows for ten frames and hides for ten: ages 10 to 19 show it, ages 20 to 29 hide
  // it.
  if ((age / 10) % 2 == 1) blinkSprite->Draw(pixels, 218, 388, pitch, clipHeight, -1);
  std::string shown(text);
  // At age 9, four characters show; the whole text shows from age twice its length.
  if (age / 2 < 2000 && size_t(age / 2) < shown.size()) shown.resize(size_t(age / 2));
  if (game->smallFont)
    game->smallFont->DrawText(pixels, shown.c_str(), 194, 116, 450, 364, pitch, clipHeight);
  age += 1;
}

int32_t PdaMessageBox::KeyKeepsOpen(int vk) const {
  return (vk == VK_RETURN || vk == VK_F7) ? 0 : 1;
}
