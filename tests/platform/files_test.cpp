/*
 * Tests the layer that maps the game's relative names, with backslashes or slashes, onto a data
 * folder and a user folder, and refuses names that would leave them. Every test runs in its own
 * temporary folder, with data and user as the two roots and the memory files cleared before and
 * after. Saves and options go to the user folder through atomic writes, and an optional write
 * watch may refuse them. Reads match each path component without regard to case, take memory files
 * first and honour a size limit. Paths stay UTF-8 throughout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures/fixtures.h"
#include "platform/files.h"

namespace {

// Missing parent folders are made first, so a test can place a file deep under either root; binary
// mode keeps the bytes unchanged.
void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The memory files are kept by the files layer between tests, and one of them shadows a disk
    // file of the same name, so a leftover would change later reads.
    files::ClearMemoryFiles();
    files::SetDataDir(dir.File("data"));
    files::SetUserDir(dir.File("user"));
  }
  void TearDown() override { files::ClearMemoryFiles(); }
  // Data and user are subfolders of this temporary folder, so a name escaping data would land
  // beside them.
  fixtures::TempDir dir;
};

TEST_F(FilesTest, RefusesNamesThatLeaveTheDataFolder) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"gfx\\anim\\exp4.spr", true},
      {"maps/m01.map", true},
      {"", false},
      {"\\etc\\passwd", false},
      {"/etc/passwd", false},
      {"C:\\x.spr", false},
      {"..\\secret", false},
      {"maps\\..\\..\\x", false},
      {"maps/../x", false},
      {"..", false},
      {"a..b\\c.spr", true},
      {".\\menu\\x.mnu", true},
      // What Windows reads otherwise: other roots, streams, devices, and names it shortens.
      {"\\\\?\\C:\\x.spr", false},
      {"\\\\server\\share\\x.spr", false},
      {"maps\\m01.map:hidden", false},
      {"CON", false},
      {"maps\\nul.map", false},
      {"Aux.Spr", false},
      {"prn .txt", false},
      {"gfx\\com1\\x.spr", false},
      {"LPT9", false},
      {"com0.x", false},
      {"com\xC2\xB9.spr", false},
      {"conin$", false},
      {"CONOUT$.log", false},
      {"COM10.spr", true},
      {"com.spr", true},
      {"console.spr", true},
      {"null.map", true},
      {"xnul.map", true},
      {"...\\x", false},
      {".. \\x", false},
      {"maps\\m01.map.", false},
      {"maps\\m01.map ", false},
      {"maps\\ m01.map", true},
      {".hidden", true},
  };
  for (const Case& c : cases) EXPECT_EQ(files::IsSafeName(c.name), c.safe) << c.name;
  WriteFile(dir.File("secret.txt"), "x");
  // The lookup must refuse the name too, not just IsSafeName: secret.txt sits one level above
  // data, where "..\\secret.txt" points.
  EXPECT_FALSE(files::FindExisting("..\\secret.txt"));
}

TEST_F(FilesTest, MatchesEachComponentWithoutRegardToCase) {
  WriteFile(dir.File("data/gfx/Anim/exp4.spr"), "abc");
  std::vector<uint8_t> bytes;
  // On disk the folder is Anim; the asked name differs in the case of every component and uses
  // backslashes, yet it is found.
  ASSERT_TRUE(files::ReadAll("GFX\\ANIM\\EXP4.SPR", bytes));
  EXPECT_EQ(bytes.size(), 3u);
  EXPECT_TRUE(files::Exists("gfx/anim/exp4.spr"));
  EXPECT_FALSE(files::Exists("gfx\\anim"));  // a folder is not a file
  EXPECT_FALSE(files::Exists("gfx\\anim\\exp5.spr"));
}

TEST_F(FilesTest, SavesAndOptionsLiveInTheUserFolder) {
  // The user folder is chosen by name: saves and menu\\options.dat go there, other menu files stay
  // in data.
  EXPECT_TRUE(files::IsUserFile("save\\quick.sav"));
  EXPECT_TRUE(files::IsUserFile("MENU\\OPTIONS.DAT"));
  EXPECT_FALSE(files::IsUserFile("menu\\mainmenu.mnu"));
  ASSERT_TRUE(files::WriteAtomic("save\\save01.sav", fixtures::Bytes("SAVE")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("user/save/save01.sav")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("data/save/save01.sav")));
}

TEST_F(FilesTest, WithoutAUserFolderSavesAreNeitherWrittenNorReadAndTheDataStaysUntouched) {
  files::SetUserDir("");
  WriteFile(dir.File("data/save/quick.sav"), "old");
  const uint8_t bytes[3] = {'n', 'e', 'w'};
  EXPECT_FALSE(files::WriteAtomic("save\\quick.sav", bytes, 3));
  EXPECT_FALSE(files::WriteAtomic("menu\\options.dat", bytes, 3));
  // The old save in data is not found either: user files never fall back to the data folder.
  EXPECT_FALSE(files::Exists("save\\quick.sav"));
  std::vector<uint8_t> out;
  EXPECT_FALSE(files::ReadAll("menu\\options.dat", out));
  EXPECT_FALSE(std::filesystem::exists(dir.File("data/menu/options.dat")));
  std::ifstream in(dir.File("data/save/quick.sav"));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "old");
}

TEST_F(FilesTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
  ASSERT_TRUE(files::WriteAtomic("save\\quick.sav", fixtures::Bytes("first version, long")));
  ASSERT_TRUE(files::WriteAtomic("save\\quick.sav", fixtures::Bytes("second")));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(files::ReadAll("save\\quick.sav", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
  // A shorter second write must leave no tail of the longer first one, and no quick.sav.tmp may
  // remain beside it.
  EXPECT_FALSE(std::filesystem::exists(dir.File("user/save/quick.sav.tmp")));
  EXPECT_FALSE(files::WriteAtomic("..\\escape.sav", fixtures::Bytes("x")));
}

TEST_F(FilesTest, AWatchOfTheWritesHearsOfEveryWholeFileAndMayRefuseOne) {
  // The watch lambdas capture nothing, so what they record lives in statics, which are reset here
  // because they outlive a single run.
  static std::vector<std::pair<std::string, size_t>> asked;
  static std::vector<std::string> written;
  static size_t limit = 0;
  asked.clear();
  written.clear();
  limit = 3;
  // The first callback is asked with the full path and size before a write and refuses by
  // returning false; the second hears of each file written. With a limit of 3, the 3-byte write
  // passes and the 4-byte one is refused.
  files::SetWriteWatch({[](const std::string& path, size_t size) {
                          asked.emplace_back(path, size);
                          return size <= limit;
                        },
                        [](const std::string& path) { written.push_back(path); }});
  const uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_TRUE(files::WriteAtomic("save\\quick.sav", bytes, 3));
  const std::string quick = dir.File("user") + "/save/quick.sav";
  EXPECT_EQ(written, std::vector<std::string>{quick});
  // Refused: the write fails as on a full disk, the file keeps what it had and nobody hears of it.
  EXPECT_FALSE(files::WriteAtomic("save\\quick.sav", bytes, 4));
  // WriteFileAt takes a path outside both roots and is asked too, as the recorded list shows.
  EXPECT_FALSE(files::WriteFileAt(dir.File("shot.png"), bytes, 4));
  files::SetWriteWatch({});
  EXPECT_EQ(asked,
            (std::vector<std::pair<std::string, size_t>>{{quick, 3}, {quick, 4}, {dir.File("shot.png"), 4}}));
  EXPECT_EQ(written.size(), 1u);
  std::vector<uint8_t> back;
  ASSERT_TRUE(files::ReadAll("save\\quick.sav", back));
  EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(dir.File("shot.png")));
  EXPECT_TRUE(files::WriteFileAt(dir.File("shot.png"), bytes, 4));  // without a watch, as always
}

TEST_F(FilesTest, ReadRefusesFilesAboveTheLimitAndMemoryFilesComeFirst) {
  WriteFile(dir.File("data/big.dat"), std::string(100, 'x'));
  std::vector<uint8_t> bytes;
  // The third argument is a byte limit: the 100-byte file fails against 50 and passes against 100,
  // so a file exactly at the limit is read.
  EXPECT_FALSE(files::ReadAll("big.dat", bytes, 50));
  EXPECT_TRUE(files::ReadAll("big.dat", bytes, 100));
  // Named in upper case, the memory file still shadows data/big.dat, and with no limit given it is
  // read.
  files::PutMemoryFile("BIG.DAT", fixtures::Bytes("mem"));
  ASSERT_TRUE(files::ReadAll("big.dat", bytes));
  EXPECT_EQ(bytes.size(), 3u);
}

// Paths are UTF-8 inside the game on every system: a user folder named "Jürgen €" is that name to the
// system (Windows gets it in UTF-16), for folders made, files written whole or piece by piece, found
// without regard to case and read back.
TEST_F(FilesTest, PathsAreUtf8OnEverySystem) {
  const std::string user = dir.File("J\xC3\xBCrgen \xE2\x82\xAC");
  files::SetUserDir(user);
  std::string why;
  ASSERT_TRUE(files::PrepareUserDir(why)) << why;
  ASSERT_TRUE(files::WriteAtomic("save\\quick.sav", fixtures::Bytes("saved")));
  // The expected folder is built from a u8 literal, so std::filesystem makes the system's own
  // encoding of it, apart from the files layer.
  const std::filesystem::path onDisk =
      std::filesystem::path(dir.Path()) / std::filesystem::path(u8"J\u00fcrgen \u20ac");
  EXPECT_TRUE(std::filesystem::is_regular_file(onDisk / "save" / "quick.sav"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(files::ReadAll("SAVE\\QUICK.SAV", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "saved");
  EXPECT_TRUE(files::IsFile(user + "/save/quick.sav"));
  EXPECT_TRUE(files::IsFolder(user + "/save"));

  // The file is written piece by piece; it is checked on disk only after SyncAndClose.
  files::OutputFile demo;
  ASSERT_TRUE(demo.Create(user + "/\xC3\xA4.dem"));
  ASSERT_TRUE(demo.Write(bytes.data(), bytes.size()));
  demo.SyncAndClose();
  EXPECT_TRUE(std::filesystem::is_regular_file(onDisk / std::filesystem::path(u8"\u00e4.dem")));
  std::FILE* stream = files::OpenStream(user + "/\xC3\xA4.dem", "rb");
  ASSERT_NE(stream, nullptr);
  std::fclose(stream);
  files::RemoveTree(user);
  EXPECT_FALSE(std::filesystem::exists(onDisk));
}

}  // namespace
