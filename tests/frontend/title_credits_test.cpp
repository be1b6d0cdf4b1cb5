#include <gtest/gtest.h>

#include "app/app.h"
#include "fixtures/fixtures.h"
#include "frontend/credits_screen.h"
#include "frontend/title_screen.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "platform/files.h"
#include "sound/sound.h"

namespace {

using fixtures::FilePixel;
using platform::headless::HeadlessDisplay;

class TitleTest : public GameTest {
 protected:
  // A logo of `rows` rows, 100 wide, each row a different colour so its place can be found.
  void PutLogo(int rows) {
    std::vector<uint16_t> px;
    for (int r = 0; r < rows; ++r) px.insert(px.end(), 100, FilePixel(8 * (r + 1), 255, 0));
    files::PutMemoryFile("menu\\qzllogo.spr", fixtures::Spr(100, rows, 1, px));
  }
  // Left edge of the logo row r on the screen, or -1.
  int RowX(const HeadlessDisplay& d, int rows, int r) {
    int y = 240 - rows / 2 + r;
    uint16_t c = PackColour(game->colours, 8 * (r + 1), 255, 0);
    for (int x = 0; x < 640; ++x)
      if (d.Pixel(x, y) == c) return x;
    return -1;
  }
};

TEST_F(TitleTest, LogoRowsSlideInAlternatelyAndSnapIntoPlace) {
  PutLogo(5);
  TitleScreen t;
  HeadlessDisplay d(640, false, true);
  t.Frame(&d);  // frame 0 starts row 0 at the left edge
  EXPECT_EQ(RowX(d, 5, 0), 0);
  EXPECT_EQ(RowX(d, 5, 1), -1);
  t.Frame(&d);
  t.Frame(&d);  // frame 2 starts row 1 at the right edge
  EXPECT_EQ(RowX(d, 5, 0), 2);
  EXPECT_EQ(RowX(d, 5, 1), 540);
  for (int i = 0; i < 6; ++i) t.Frame(&d);
  EXPECT_EQ(RowX(d, 5, 4), 0);  // the odd last row starts from the left
  // Rows reach 270 (320 - 50) and stay while the later ones still slide. The last row, drawn at k in
  // frame 8 + k, snaps all rows into place once it is less than 4 pixels short: drawn at 266 in frame
  // 274, then everything at 270.
  for (int i = 9; i <= 273; ++i) t.Frame(&d);
  EXPECT_EQ(RowX(d, 5, 0), 270);
  EXPECT_EQ(RowX(d, 5, 4), 265);
  t.Frame(&d);
  EXPECT_EQ(RowX(d, 5, 4), 266);
  EXPECT_EQ(RowX(d, 5, 3), 540 - (274 - 6));
  t.Frame(&d);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(RowX(d, 5, r), 270) << r;
  for (int i = 0; i < 20; ++i) t.Frame(&d);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(RowX(d, 5, r), 270) << r;
}

TEST_F(TitleTest, ThePresentsLineTypesItselfWithABlinkingCursor) {
  fixtures::PutFont("menu\\smallfont.spr", "menu\\smallfont.cnt", "Tarnwickpoudlyest:_ ", 4, 5,
                    FilePixel(255, 255, 255) - 1);
  game->smallFont = std::make_unique<Font>();
  ASSERT_EQ(game->smallFont->Load("menu\\smallfont.spr", "menu\\smallfont.cnt", game->colours), 1);
  TitleScreen t;
  HeadlessDisplay d(640, false, true);
  auto litColumns = [&]() {
    int n = 0;
    for (int x = 200; x < 640; ++x)
      if (d.Pixel(x, 77)) ++n;
    return n;
  };
  for (int i = 0; i <= 6; ++i) t.Frame(&d);  // frame 6: three characters, no cursor (6 / 3 is even)
  EXPECT_EQ(litColumns(), 3 * 3);
  t.Frame(&d);
  t.Frame(&d);
  t.Frame(&d);  // frame 9: four characters and the cursor
  EXPECT_EQ(litColumns(), 5 * 3);
}

TEST_F(TitleTest, AnyKeyLeadsToTheMainMenu) {
  TitleScreen t;
  EXPECT_EQ(t.OnKey(65), 0);
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
}

class CreditsTest : public GameTest {
 protected:
  void PutCredits(const std::string& plain) {
    std::vector<uint8_t> bytes;
    for (char c : plain) bytes.push_back(uint8_t(c) ^ 0x6B);
    files::PutMemoryFile("menu\\credits.dat", bytes);
  }
};

TEST_F(CreditsTest, PagesRevealOneCharacterPerFrame) {
  PutCredits("AB@cd");
  platform::headless::HeadlessSoundDevice device;
  game->soundDevice = &device;
  game->soundCache = std::make_unique<SoundCache>(GameSoundSettings());
  files::PutMemoryFile("sound\\short_beep.wav", fixtures::SimpleWave());
  auto plays = [&]() {
    int n = 0;
    for (const auto& call : *device.log) n += call.kind == platform::headless::SoundCall::Play;
    return n;
  };
  CreditsScreen c;
  EXPECT_EQ(c.text, "ab@cd");
  std::vector<std::string> shown;
  for (int i = 0; i < 8; ++i) {
    c.RevealStep();
    std::string d = c.display;
    if (!d.empty() && d.back() == '_') d.pop_back();
    shown.push_back(d);
    ++c.frameCount;
  }
  std::vector<std::string> want = {"", "a", "ab", "", "c", "cd", "cd", "cd"};
  EXPECT_EQ(shown, want);
  EXPECT_EQ(plays(), 4);

  // Letters and - & + beep as they appear, nothing else does; the cursor is hidden for four frames and
  // shown for four while the page is still typing.
  const std::string text =
      "z-&+1 .?\xE9"
      "a:xyzabcd";
  PutCredits(text);
  CreditsScreen b;
  for (size_t i = 0; i < text.size(); ++i) {
    const int before = plays();
    b.RevealStep();
    const char ch = text[i];
    const bool beeps = (ch >= 'a' && ch <= 'z') || ch == '-' || ch == '&' || ch == '+';
    EXPECT_EQ(plays() - before, beeps ? 1 : 0) << i;
    const bool cursor = !b.display.empty() && b.display.back() == '_';
    EXPECT_EQ(cursor, (b.frameCount / 4) % 2 == 1) << i;
    ++b.frameCount;
  }
  game->soundDevice = nullptr;
}

TEST_F(CreditsTest, AScrambledKIsNotTheEndOfTheText) {
  PutCredits("kk Kl");  // a k scrambles to the byte 0
  CreditsScreen c;
  EXPECT_EQ(c.text, "kk kl");
}

TEST_F(CreditsTest, TheEndingQuitsAndKeysAreIgnoredThen) {
  PutCredits("x");
  CreditsScreen c;
  EXPECT_EQ(c.OnKey(13), 0);
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
  game->campaignFinished = 1;
  EXPECT_EQ(c.OnKey(13), 1);
  c.RevealStep();
  EXPECT_EQ(game->quitRequested, 0);
  c.RevealStep();
  EXPECT_EQ(game->quitRequested, 1);
  files::ClearMemoryFiles();
  CreditsScreen none;
  none.RevealStep();
  EXPECT_TRUE(none.display.empty());
}

}  // namespace
