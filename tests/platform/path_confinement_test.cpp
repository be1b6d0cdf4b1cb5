// Names that come from files never reach outside the data folder, and what the game writes never lands
// outside the user folder. Each hostile name (absolute, with "..", with a drive letter, very long, with
// control characters) is tried where files hand names over: the tile set of a map, the maps of the
// mission list, the map of a quick save, the pictures of a menu script; and as the name of a save. A
// file of the right kind waits at every place such a name could lead, so a name that got out would be
// seen to load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "fixtures/campaign_fixtures.h"
#include "frontend/menu_screen.h"
#include "frontend/world_map_screen.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "util/byte_reader.h"

namespace {

using fixtures::MapSpec;

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

MapSpec Room(const std::string& tileSet = "test.til") {
  MapSpec m;
  m.rows.assign(6, std::string(8, '.'));
  m.reward = 666;
  m.briefing = "geheim";
  m.tileSet = tileSet;
  return m;
}

class PathConfinementTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    fixtures::PutLevelAssets();
    std::filesystem::create_directories(dir.File("data/maps"));
  }
  // The hostile forms of a name `base` ("secret.map"): each leads out of the data folder to a place
  // where a file of that name waits (beside the data folder, in a folder outside it, or absolute).
  std::vector<std::string> Hostile(const std::string& base) {
    const std::string outside = dir.File("outside/" + base);
    for (const std::string& place : {dir.File(base), outside, dir.File("data/" + base)}) Put(place, base);
    std::string winAbsolute = outside;
    for (char& c : winAbsolute)
      if (c == '/') c = '\\';
    std::string longName;
    for (int i = 0; i < 120; ++i) longName += "a\\..\\";
    return {
        outside,                                       // absolute
        winAbsolute,                                   // absolute with backslashes
        "..\\" + base,                                 // up out of the data folder
        "../" + base,                                  //
        "maps\\..\\..\\" + base,                       // down and up again
        ".\\maps\\.\\..\\..\\" + base,                 //
        "maps/../../outside/" + base,                  //
        "C:\\" + base,                                 // drive letters
        "c:" + base,                                   //
        "C:..\\" + base,                               //
        longName + base,                               // a long name that climbs back to where it began
        std::string(3000, 'x') + "\\..\\..\\" + base,  // a very long component
        "maps\\\x01..\\..\\" + base,                   // control characters
        "..\x7f\\" + base,                             //
        "\t..\\" + base,                               //
        "..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\" +
            outside.substr(1),
    };
  }
  // A file of the right kind for the name's extension.
  void Put(const std::string& path, const std::string& base) {
    if (base.ends_with(".map")) WriteBytes(path, fixtures::MapBytes(Room()));
    if (base.ends_with(".til")) {
      std::vector<uint8_t> set;
      files::ReadAll("test.til", set);
      WriteBytes(path, set);
    }
    if (base.ends_with(".spr")) WriteBytes(path, fixtures::SolidSpr(8, 8, 1, 0x1234));
  }
};

TEST_F(PathConfinementTest, NamesFromFilesNeverLeaveTheDataFolder) {
  // A map is refused when its tile set would come from outside.
  for (const std::string& name : Hostile("secret.til")) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(files::FindExisting(name));
    EXPECT_FALSE(fixtures::LoadTestLevel(Room(name)));
  }
  // The mission list shows no reward or briefing from outside, and no such mission can start.
  for (const std::string& name : Hostile("secret.map")) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(files::FindExisting(name));
    if (name.size() > 63) continue;  // longer names are not missions the list can hold
    MissionInfo info;
    EXPECT_FALSE(ReadMissionInfo(name.c_str(), info));
    Level l;
    EXPECT_FALSE(l.Load(name.c_str()));
    files::PutMemoryFile("menu\\maplist.dat", fixtures::Bytes(name + " GEHEIM 10 10\n"));
    app::ResetCampaign();
    game->campaign.missionStatus[0] = MISSION_OPEN;
    WorldMapScreen w;
    if (w.missionCount == 1) {
      EXPECT_EQ(w.rewards[0], 0);
      EXPECT_EQ(w.text.find("GEHEIM"), std::string::npos);
    }
  }
  // A quick save naming a map outside is refused, and the running mission goes on.
  ASSERT_TRUE(Load(Room()));
  for (const std::string& name : Hostile("secret.map")) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> save = level().QuickSaveBytes();
    std::fill(save.begin() + 4, save.begin() + 68, 0);
    std::memcpy(save.data() + 4, name.data(), std::min<size_t>(name.size(), 63));
    EXPECT_FALSE(level().QuickLoadFromBytes(save));
    EXPECT_STREQ(level().mapName, "maps\\test.map");
  }
  // A menu script shows no picture from outside.
  game->menuSprites = std::make_unique<SpriteCache>(game->colours);
  for (const std::string& name : Hostile("secret.spr")) {
    SCOPED_TRACE(name);
    // A script's words hold no blanks, and its lines are at most 255 characters long.
    if (name.find_first_of(" \t\n") != std::string::npos || name.size() > 200) continue;
    MenuScreen m;
    m.ParseScript(fixtures::Bytes("BACKGROUND " + name + "\nMENUITEM " + name + " ID_QUIT 1\n"));
    ASSERT_EQ(m.itemCount, 1);
    EXPECT_EQ(m.items[0].sprite, nullptr);
    EXPECT_EQ(m.background, nullptr);
  }
}

TEST_F(PathConfinementTest, SavesNeverLandOutsideTheUserFolder) {
  const std::vector<uint8_t> bytes = fixtures::Bytes("SAVE");
  const std::string user = dir.File("user");
  std::string winAbsolute = dir.File("escape.sav");
  for (char& c : winAbsolute)
    if (c == '/') c = '\\';
  const std::string names[] = {
      dir.File("escape.sav"),
      winAbsolute,
      "save\\..\\..\\escape.sav",
      "save/../../escape.sav",
      "..\\escape.sav",
      "save\\..\\menu\\..\\..\\escape.sav",
      "C:\\save\\escape.sav",
      "save\\C:escape.sav",
      "save\\" + std::string(3000, 'e') + ".sav",
      "save\\\x01..\\..\\escape.sav",
      "menu\\..\\..\\escape.sav",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    files::WriteAtomic(name, bytes);
  }
  // Whatever was written lies inside the user folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    EXPECT_EQ(path.rfind(user + "/", 0), 0u) << path;
  }
  // The game's own names go there and nowhere else.
  ASSERT_TRUE(files::WriteAtomic("SAVE\\QUICK.SAV", bytes));
  ASSERT_TRUE(files::WriteAtomic(".\\menu\\options.dat", bytes));
  for (const char* name : {"save\\quick.sav", "menu\\options.dat"}) {
    std::optional<std::string> path = files::FindExisting(name);
    ASSERT_TRUE(path) << name;
    EXPECT_EQ(path->rfind(user + "/", 0), 0u) << *path;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("data/menu/options.dat")));
}

}  // namespace
