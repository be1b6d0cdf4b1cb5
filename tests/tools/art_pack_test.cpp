// The art of the pack as the game will read it: figure frame ranges, tile-set files, menu scripts that
// name only pictures the pack has, and output that is the same on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "content/art/art.h"
#include "content/art/figures.h"
#include "content/art/tiles.h"
#include "content/common/pack.h"

#ifndef QUARZEL_CONTENT_DIR
#define QUARZEL_CONTENT_DIR "content"
#endif

namespace {

using content::SprImage;
using content::art::Figure;

struct FigureCase {
  const char* name;
  Figure figure;
  std::vector<uint32_t> ids;  // the ranges the game looks up, in table order
  uint32_t attackFrames;      // frames after the rest pose
};

// Shows the case by its name wherever gtest prints it, instead of a dump of the struct's bytes.
void PrintTo(const FigureCase& c, std::ostream* os) {
  *os << c.name;
}

class FigureTest : public ::testing::TestWithParam<FigureCase> {};

TEST_P(FigureTest, CarriesTheRangesTheGameLooksUp) {
  const FigureCase& fc = GetParam();
  SprImage img = content::art::MakeFigure(fc.figure);
  EXPECT_EQ(img.width, 32);
  EXPECT_EQ(img.height, 32);
  EXPECT_TRUE(img.transparent);
  ASSERT_EQ(img.ranges.size(), fc.ids.size());
  for (size_t i = 0; i < fc.ids.size(); ++i) {
    const auto& r = img.ranges[i];
    EXPECT_EQ(r.id, fc.ids[i]);
    EXPECT_GE(r.first, 1u) << "frame 0 is the corpse";
    EXPECT_EQ(r.count, 1 + fc.attackFrames);
    EXPECT_LE(r.first + r.count, uint32_t(img.frames));
  }
  // every frame shows something, and nothing lies where a turned frame would lose it
  for (int f = 0; f < img.frames; ++f) {
    int ink = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        if (img.At(f, x, y) == content::kTransparent) continue;
        ++ink;
        float dx = x - 15.5f, dy = y - 15.5f;
        EXPECT_LE(dx * dx + dy * dy, 16.0f * 16.0f)
            << fc.name << " frame " << f << " pixel " << x << "," << y;
      }
    EXPECT_GT(ink, 60) << fc.name << " frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Figures, FigureTest,
                         ::testing::Values(FigureCase{"player", Figure::PLAYER, {0, 1, 2, 3, 4, 5, 6, 7}, 3},
                                           FigureCase{"terrorist1", Figure::TERRORIST1, {1}, 3},
                                           FigureCase{"terrorist2", Figure::TERRORIST2, {1}, 3},
                                           FigureCase{"boss", Figure::BOSS, {0, 1, 2}, 3},
                                           FigureCase{"hostage", Figure::HOSTAGE, {0}, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

// A guard of the second kind keeps the first terrorist's attack range, so the two must agree.
TEST(Figures, BothTerroristsHaveTheSameFrames) {
  SprImage a = content::art::MakeFigure(Figure::TERRORIST1), b = content::art::MakeFigure(Figure::TERRORIST2);
  EXPECT_EQ(a.frames, b.frames);
  ASSERT_EQ(a.ranges.size(), b.ranges.size());
  for (size_t i = 0; i < a.ranges.size(); ++i) {
    EXPECT_EQ(a.ranges[i].first, b.ranges[i].first);
    EXPECT_EQ(a.ranges[i].count, b.ranges[i].count);
  }
}

uint32_t U32(const std::vector<uint8_t>& v, size_t at) {
  return uint32_t(v[at]) | (uint32_t(v[at + 1]) << 8) | (uint32_t(v[at + 2]) << 16) |
         (uint32_t(v[at + 3]) << 24);
}

TEST(Tiles, TileSetFileNamesEveryFrameOfItsSprite) {
  const std::string name = "gfx\\tiles\\harbour.spr";
  std::vector<uint8_t> til = content::art::MakeTileSetFile(name);
  ASSERT_EQ(til.size(), 4u + 40u * content::art::kTileTypeCount);
  EXPECT_EQ(U32(til, 0), uint32_t(content::art::kTileTypeCount));
  for (int i = 0; i < content::art::kTileTypeCount; ++i) {
    size_t at = 4 + 40 * size_t(i);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&til[at])), name);  // NUL-terminated in its field
    EXPECT_EQ(U32(til, at + 32), uint32_t(i));
    EXPECT_EQ(U32(til, at + 36), content::art::kTileKinds[i].flags);
  }
  // the walking rules that maps rely on
  std::map<std::string, uint32_t> flags;
  for (const auto& k : content::art::kTileKinds) flags[k.name] = k.flags;
  EXPECT_EQ(flags["floor"] & 1, 1u);
  EXPECT_EQ(flags["wall"] & 3, 0u);
  EXPECT_EQ(flags["window"] & 3, 2u);
  EXPECT_EQ(flags["rubble"] & 9, 9u);
  EXPECT_EQ(flags["rubble2"] & 9, 9u);
  int rubble = 0;
  for (const auto& k : content::art::kTileKinds) rubble += (k.flags & 8) ? 1 : 0;
  EXPECT_LE(rubble, 16);

  for (int look = 0; look < 3; ++look) {
    SprImage spr = content::art::MakeTileSprite(look);
    EXPECT_EQ(spr.width, 32);
    EXPECT_EQ(spr.height, 32);
    EXPECT_EQ(spr.frames, content::art::kTileTypeCount);
    // tiles are copied without a key: a key pixel would show as a white speck
    EXPECT_EQ(std::count(spr.pixels.begin(), spr.pixels.end(), content::kTransparent), 0) << "look " << look;
  }
}

TEST(ArtPack, SameBytesOnEveryRun) {
  EXPECT_EQ(content::EncodeSpr(content::art::MakeTileSprite(2)),
            content::EncodeSpr(content::art::MakeTileSprite(2)));
  EXPECT_EQ(content::EncodeSpr(content::art::MakeFigure(Figure::PLAYER)),
            content::EncodeSpr(content::art::MakeFigure(Figure::PLAYER)));
}

// Reads a menu script the way the game does (upper-cased lines, keywords at the start).
struct Script {
  std::vector<std::string> lines;  // upper-cased, without comments
  std::string lastLine;
};

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class ArtPackFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::filesystem::temp_directory_path() / ("quarzel_art_test_" + std::to_string(::getpid()));
    content::Pack pack(dir_.string());
    ok_ = content::WriteArt(pack, QUARZEL_CONTENT_DIR);
    for (const std::string& n : pack.Written()) written_.push_back(Lower(n));
    root_ = pack.Root();
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }
  static bool Has(const std::string& gameName) {
    return std::find(written_.begin(), written_.end(), Lower(gameName)) != written_.end();
  }
  static SprImage Read(const std::string& gameName) {
    std::string path = root_ + "/" + gameName;
    for (char& c : path)
      if (c == '\\') c = '/';
    std::vector<uint8_t> bytes;
    SprImage img;
    EXPECT_TRUE(content::ReadFileBytes(Lower(path), bytes) || content::ReadFileBytes(path, bytes))
        << gameName;
    EXPECT_TRUE(content::DecodeSpr(bytes, img)) << gameName;
    return img;
  }
  static inline std::filesystem::path dir_;
  static inline std::string root_;
  static inline bool ok_ = false;
  static inline std::vector<std::string> written_;
};

TEST_F(ArtPackFiles, WritesEveryPictureTheGameOpensByName) {
  ASSERT_TRUE(ok_);
  const char* names[] = {"menu\\smallfont.spr",    "menu\\smallfont.cnt",     "menu\\tinyfont.spr",
                         "menu\\tinyfont.cnt",     "menu\\menu_bg.spr",       "menu\\background.spr",
                         "menu\\qzllogo.spr",      "menu\\equipment.spr",     "menu\\save_large.spr",
                         "menu\\load_large.spr",   "menu\\credits_large.spr", "menu\\smallselector.spr",
                         "menu\\pda.spr",          "menu\\pda_blink.spr",     "menu\\mapbg.spr",
                         "menu\\locator.spr",      "menu\\tickedlocator.spr", "gfx\\tiles\\city.til",
                         "gfx\\tiles\\city.spr",   "gfx\\tiles\\harbour.til", "gfx\\tiles\\harbour.spr",
                         "gfx\\tiles\\desert.til", "gfx\\tiles\\desert.spr",  "gfx\\digits.spr",
                         "gfx\\haircross.spr",     "gfx\\haircross2.spr",     "gfx\\splat.spr",
                         "gfx\\smoke1.spr",        "gfx\\rocket.spr",         "gfx\\grenade2.spr",
                         "gfx\\jet2.spr",          "gfx\\anim\\exp4.spr",     "gfx\\anim\\largeexp.spr",
                         "gfx\\anim\\gas.spr",     "gfx\\player9.spr",        "gfx\\terrorist1.spr",
                         "gfx\\terrorist2.spr",    "gfx\\bigboss.spr",        "gfx\\hostage1.spr",
                         "menu\\mainmenu.mnu",     "menu\\ingame.mnu",        "menu\\worldmap.mnu",
                         "menu\\options.mnu",      "menu\\ingameoptions.mnu", "menu\\worldmapoptions.mnu",
                         "menu\\askquit.mnu",      "gfx\\silencer.spr",       "menu\\askquit.mnu",
                         "menu\\newgame.mnu",      "gfx\\notice.spr",         "menu\\i_language.spr"};
  for (const char* n : names) EXPECT_TRUE(Has(n)) << n;

  // pictures whose place on screen is fixed by the game
  SprImage logo = Read("menu\\qzllogo.spr");
  EXPECT_LE(logo.width, 640);
  EXPECT_LE(logo.height, 480);
  for (const char* h :
       {"menu\\equipment.spr", "menu\\save_large.spr", "menu\\load_large.spr", "menu\\credits_large.spr"}) {
    SprImage img = Read(h);
    EXPECT_LE(img.width, 420) << h;
    EXPECT_LE(img.height, 110) << h;
  }
  SprImage digits = Read("gfx\\digits.spr");
  EXPECT_EQ(digits.frames, 11);
  SprImage silencer = Read("gfx\\silencer.spr");
  EXPECT_EQ(silencer.frames, 2);
  EXPECT_EQ(silencer.height, digits.height);
  for (const char* full : {"menu\\menu_bg.spr", "menu\\background.spr", "menu\\mapbg.spr"}) {
    SprImage img = Read(full);
    EXPECT_EQ(img.width, 640) << full;
    EXPECT_EQ(img.height, 480) << full;
  }
  // the PDA: centred on (320, 240) with its screen round the text box and its light under the blink
  SprImage pda = Read("menu\\pda.spr");
  int left = 320 - pda.width / 2, top = 240 - pda.height / 2;
  EXPECT_LE(left, 194);
  EXPECT_LE(top, 116);
  EXPECT_GE(left + pda.width, 450);
  EXPECT_GE(top + pda.height, 364);
  SprImage blink = Read("menu\\pda_blink.spr");
  EXPECT_GE(218 - left, 0);
  EXPECT_LE(218 - left + blink.width, pda.width);
  EXPECT_LE(388 - top + blink.height, pda.height);
}

// Luma (0.3 R + 0.59 G + 0.11 B) of a file pixel as the screen shows it, 0..1: five bits a channel
// widened to eight the usual way (the top bits repeated below).
double ScreenLuma(uint16_t px) {
  auto wide = [](int v) { return double((v << 3) | (v >> 2)) / 255.0; };
  return 0.3 * wide((px >> 10) & 31) + 0.59 * wide((px >> 5) & 31) + 0.11 * wide(px & 31);
}

// Shots are 2 x 2 black squares: on every floor the agent walks on they must stand out, so no walkable
// tile of any look may be darker than this in its median.
constexpr double kLightestShotGround = 0.20;

TEST_F(ArtPackFiles, EveryWalkableTileLetsABlackShotStandOut) {
  ASSERT_TRUE(ok_);
  for (const char* look : {"city", "harbour", "desert"}) {
    SprImage tiles = Read(std::string("gfx\\tiles\\") + look + ".spr");
    std::vector<uint8_t> til;
    std::string path = root_ + "/gfx/tiles/" + look + ".til";
    ASSERT_TRUE(content::ReadFileBytes(path, til)) << path;
    ASSERT_GE(til.size(), 4u);
    int walkable = 0;
    for (uint32_t t = 0; t < U32(til, 0) && 4 + 40 * (t + 1) <= til.size(); ++t) {
      uint32_t frame = U32(til, 4 + 40 * t + 32), flags = U32(til, 4 + 40 * t + 36);
      if (!(flags & 1)) continue;
      ++walkable;
      ASSERT_LT(int(frame), tiles.frames) << look << " tile " << t;
      std::vector<double> luma;
      for (int y = 0; y < tiles.height; ++y)
        for (int x = 0; x < tiles.width; ++x) luma.push_back(ScreenLuma(tiles.At(int(frame), x, y)));
      std::nth_element(luma.begin(), luma.begin() + long(luma.size() / 2), luma.end());
      EXPECT_GE(luma[luma.size() / 2], kLightestShotGround)
          << look << " tile " << t << " (" << (t < 16 ? content::art::kTileKinds[t].name : "?") << ")";
    }
    EXPECT_GE(walkable, 8) << look;
  }
}

TEST_F(ArtPackFiles, MenuScriptsNameOnlyPicturesOfThePack) {
  ASSERT_TRUE(ok_);
  namespace fs = std::filesystem;
  int scripts = 0;
  for (const auto& e : fs::directory_iterator(fs::path(QUARZEL_CONTENT_DIR) / "menus")) {
    if (e.path().extension() != ".mnu") continue;
    ++scripts;
    const std::string file = e.path().filename().string();
    // Each script as it shows in German, and in English with the twins of its pictures where they are.
    for (const std::string language : {"", "english\\"}) {
      SCOPED_TRACE(language.empty() ? "deutsch" : "english");
      auto shown = [&](const std::string& name) { return Has(language + name) ? language + name : name; };
      std::ifstream in(e.path());
      std::string line, last;
      int items = 0;
      bool background = false, sprite = false, selector = false, canvas = false;
      int canvasX = 0, canvasY = 0, spacing = 0;
      int lastInkEnd = -100000;  // the lowest row of ink of the item above
      while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) last = line;
        std::string up = line;
        for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
        std::istringstream words(up);
        std::string key, name;
        if (!(words >> key) || key[0] == ';') continue;
        EXPECT_LE(line.size(), 255u) << file;
        if (key == "MENUITEM" || key == "SPRITE" || key == "SELECTOR" || key == "BACKGROUND" ||
            key == "PARENTMENU") {
          ASSERT_TRUE(bool(words >> name)) << file << ": " << line;
          EXPECT_LE(name.size(), 31u) << file << ": " << name;
          EXPECT_TRUE(Has(name)) << file << " names " << name << ", which the pack does not have";
        }
        if (key == "SPRITE" && Has(language + name)) {
          // A heading of a menu, drawn at (200, 20): it stays on the screen.
          EXPECT_LE(Read(language + name).width, 420) << file << ": " << language + name;
        }
        if (key == "BACKGROUND") background = true;
        if (key == "SPRITE") sprite = true;
        if (key == "SELECTOR") selector = true;
        if (key == "ITEMCANVAS") canvas = bool(words >> canvasX >> canvasY >> spacing);
        if (key == "MENUITEM") {
          EXPECT_TRUE(background && sprite && selector && canvas)
              << file << ": set up the screen before the items";
          std::string action;
          int states = 0;
          ASSERT_TRUE(bool(words >> action >> states)) << file << ": " << line;
          SprImage pic = Read(shown(name));
          EXPECT_EQ(pic.frames, states) << file << ": " << shown(name) << " needs one frame per state";
          bool toggle = action == "ID_SOUND" || action == "ID_AUTOQUICK" || action == "ID_SHADOWS" ||
                        action == "ID_MOUSE" || action == "ID_MUSIC" || action == "ID_LANGUAGE";
          const bool volume = action == "ID_EFFECTS" || action == "ID_MUSICVOLUME";  // steps 0..10
          EXPECT_EQ(states, toggle                      ? 2
                            : action == "ID_DIFFICULTY" ? 3
                            : volume                    ? 11
                                                        : 1)
              << file << ": " << action;
          // On the screen as the game places it (centred on its line, left at the canvas x): whole, and
          // its letters clear of the item above (captioned items are taller than the spacing).
          const int top = canvasY + spacing * items - pic.height / 2;
          EXPECT_LE(canvasX + pic.width, 640) << file << ": " << shown(name);
          int inkTop = pic.height, inkEnd = 0;
          for (int f = 0; f < pic.frames; ++f)
            for (int y = 0; y < pic.height; ++y)
              for (int x = 0; x < pic.width; ++x)
                if (pic.At(f, x, y) != content::kTransparent) {
                  inkTop = std::min(inkTop, y);
                  inkEnd = std::max(inkEnd, y + 1);
                }
          EXPECT_LE(top + inkEnd, 480) << file << ": " << shown(name);
          EXPECT_LT(lastInkEnd, top + inkTop) << file << ": " << shown(name) << " runs into the item above";
          lastInkEnd = top + inkEnd;
          ++items;
        }
      }
      EXPECT_GE(items, 1) << file;
      EXPECT_LE(items, 8) << file;
      // a last line that is a comment keeps a reader that handles the final line twice from doubling an
      // item
      EXPECT_EQ(last.substr(last.find_first_not_of(" \t"), 1), ";") << file;
    }
  }
  EXPECT_EQ(scripts, 9);  // with the sound menu
}

// Every picture with words has its English twin, with as many frames, and the headings of the shop,
// save, load and credits screens keep to their room in English too.
TEST_F(ArtPackFiles, PicturesWithWordsHaveEnglishTwins) {
  ASSERT_TRUE(ok_);
  int twins = 0;
  for (const std::string& name : written_) {
    if (name.rfind("english\\", 0) != 0 || name.size() < 4 || name.substr(name.size() - 4) != ".spr")
      continue;
    ++twins;
    const std::string german = name.substr(8);
    ASSERT_TRUE(Has(german)) << name << " is the twin of nothing";
    EXPECT_EQ(Read(name).frames, Read(german).frames) << name;
  }
  for (const char* words : {"menu\\i_newgame.spr", "menu\\i_sound.spr", "menu\\i_language.spr",
                            "menu\\i_difficulty.spr", "menu\\deco_quit.spr", "menu\\equipment.spr"})
    EXPECT_TRUE(Has(std::string("english\\") + words)) << words;
  EXPECT_FALSE(Has("english\\menu\\deco_main.spr"));  // the game's name is its name in every language
  EXPECT_GE(twins, 30);
  for (const char* h : {"english\\menu\\equipment.spr", "english\\menu\\save_large.spr",
                        "english\\menu\\load_large.spr", "english\\menu\\credits_large.spr"}) {
    SprImage img = Read(h);
    EXPECT_LE(img.width, 420) << h;
    EXPECT_LE(img.height, 110) << h;
  }
}

}  // namespace
