// Where the game looks for its content pack when no --data is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/data_search.h"
#include "fixtures/fixtures.h"

namespace {

TEST(DataSearch, LooksBesideTheProgramInItsPrefixThenInTheXdgFolders) {
  using Dirs = std::vector<std::string>;
  EXPECT_EQ(
      app::DataDirCandidates("/opt/q/bin", "/usr/local/share/quarzel", nullptr),
      (Dirs{"/opt/q/bin/data", "/opt/q/share/quarzel", "/usr/local/share/quarzel", "/usr/share/quarzel"}));
  EXPECT_EQ(app::DataDirCandidates("/usr/bin", "", "/usr/share/:relative/share::/games/share"),
            (Dirs{"/usr/bin/data", "/usr/share/quarzel", "/games/share/quarzel"}));
  EXPECT_EQ(app::DataDirCandidates("", "/p/share/quarzel/", ""),
            (Dirs{"/p/share/quarzel", "/usr/local/share/quarzel", "/usr/share/quarzel"}));
  EXPECT_EQ(app::DataDirCandidates("/bin", "", "/"), (Dirs{"/bin/data", "/share/quarzel", "/quarzel"}));
}

TEST(DataSearch, TakesTheFirstFolderThatHoldsAPack) {
  fixtures::TempDir dir;
  auto makePack = [&](const std::string& at) {
    std::filesystem::create_directories(dir.File(at + "/menu"));
    std::ofstream(dir.File(at + "/menu/mainmenu.mnu")) << "x";
  };
  const std::string program = dir.File("prefix/bin");
  std::filesystem::create_directories(program);
  // A folder of the right name without a pack (a user's own quarzel folder, say) does not count.
  std::filesystem::create_directories(dir.File("xdg1/quarzel/save"));
  makePack("xdg2/quarzel");
  const std::string xdg = dir.File("xdg1") + ":" + dir.File("xdg2");
#ifndef _WIN32  // the desktop's list names folders from the root, which no Windows path does
  EXPECT_EQ(app::FindDataDir(program, "", xdg.c_str()), dir.File("xdg2/quarzel"));
#endif
  makePack("built");
  EXPECT_EQ(app::FindDataDir(program, dir.File("built"), xdg.c_str()), dir.File("built"));
  makePack("prefix/share/quarzel");
  EXPECT_EQ(app::FindDataDir(program, dir.File("built"), xdg.c_str()), dir.File("prefix/share/quarzel"));
  makePack("prefix/bin/data");
  EXPECT_EQ(app::FindDataDir(program, dir.File("built"), xdg.c_str()), dir.File("prefix/bin/data"));
  EXPECT_EQ(app::FindDataDir(dir.File("nowhere"), "", dir.File("xdg1").c_str()), "");
}

}  // namespace
