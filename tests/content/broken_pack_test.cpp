// The content pack with one file in turn missing, cut short or replaced by garbage, and the real game
// (headless) taken on a tour of every screen with it: the title, the options, the credits, the load
// screen, a new game's world map, the world-map menu and the save screen, the shop, a mission with
// shots, quick save and load and the console, the in-game menu and the quit question. The game either
// reports that very file by name and ends with a failing code, or plays the tour through without it;
// it never crashes, never trips a sanitizer and never hangs. The files of the English (its catalogue, and
// the twins under english\) are toured in English.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "fixtures/fixtures.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> PackFiles() {
  std::vector<std::string> names;
  std::error_code error;
  const fs::path pack(QUARZEL_DATA_DIR);
  for (fs::recursive_directory_iterator it(pack, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file() && it->path().filename() != ".stamp")
      names.push_back(fs::relative(it->path(), pack).string());
  std::sort(names.begin(), names.end());
  return names;
}

// Only keys: a menu item whose picture is missing cannot be pointed at, but it can still be chosen. A menu
// opened afresh starts at its first item; one returned to keeps its choice.
constexpr char kTour[] = R"(wait 10
press SPACE
wait 5
# Options: the sound menu, sound off and on again, the effects down and up, back twice.
press DOWN
press DOWN
press ENTER
wait 3
press ENTER
wait 3
press ENTER
press ENTER
press DOWN
press LEFT
press RIGHT
wait 2
press ESC
wait 3
press ESC
wait 3
# The credits for a while.
press DOWN
press DOWN
press DOWN
press ENTER
wait 120
press SPACE
wait 3
# The load screen, an empty slot, back.
press UP
press UP
press ENTER
wait 3
press DOWN
press ENTER
press ESC
wait 3
# A new game at the difficulty it offers (the one chosen last): the world map, its menu, the save
# screen, a slot saved.
press UP
press ENTER
wait 3
press ENTER
wait 60
press DOWN
wait 20
press UP
press ESC
wait 3
press DOWN
press ENTER
wait 3
press ENTER
press A
press ENTER
wait 5
# The shop (the first Enter shows the whole briefing): buy, then the mission.
press ENTER
press ENTER
wait 10
press DOWN
press ENTER
press UP
press UP
press ENTER
wait 40
# In the mission: walk, turn, fire, quick save and load, the console, a cheat.
down UP
wait 20
up UP
down RIGHT
wait 5
up RIGHT
down CTRL
wait 15
up CTRL
press F6
wait 5
press 7
down CTRL
wait 5
up CTRL
press F7
wait 5
press BACKSPACE
press M
press A
press P
press SPACE
press Z
press ENTER
wait 5
press BACKSPACE
press S
press I
press L
press V
press E
press R
press M
press A
press P
press L
press E
press ENTER
press 8
down CTRL
wait 10
up CTRL
wait 20
# The in-game menu: the load screen, the quick save loaded; then ending the mission, yes.
press ESC
wait 3
press DOWN
press ENTER
wait 3
press ENTER
wait 20
press ESC
wait 3
press UP
press ENTER
wait 3
press ENTER
wait 10
)";

struct Outcome {
  int status = 0;
  std::string said;
};

class BrokenPackTest : public ::testing::TestWithParam<std::string> {
 protected:
  // The pack as links to the real files, but for `broken`, which is missing or holds `bytes`.
  void MakePack(const std::string& broken, const std::vector<uint8_t>* bytes) {
    fs::remove_all(dir.File("pack"));
    fs::remove_all(dir.File("user"));
    for (const std::string& name : PackFiles()) {
      const fs::path to = dir.File("pack/" + name);
      fs::create_directories(to.parent_path());
      if (name != broken) {
        fs::create_symlink(fs::path(QUARZEL_DATA_DIR) / name, to);
      } else if (bytes) {
        std::ofstream(to, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
      }
    }
  }
  Outcome Play(bool english) {
    std::ofstream(dir.File("tour.txt")) << kTour;
    const std::string command =
        std::string("timeout --kill-after=10 300 '") + QUARZEL_GAME_BINARY + "' --headless --script '" +
        dir.File("tour.txt") + (english ? "' --language english" : "'") + " --data '" + dir.File("pack") +
        "' --user-dir '" + dir.File("user") + "' >/dev/null 2>'" + dir.File("said.txt") + "'";
    Outcome o;
    o.status = std::system(command.c_str());
    std::ifstream said(dir.File("said.txt"));
    o.said.assign(std::istreambuf_iterator<char>(said), std::istreambuf_iterator<char>());
    return o;
  }
  fixtures::TempDir dir;
};

// What must never be said: a sanitizer's report. (A broken menu can send the tour's keys elsewhere, up
// to the menu's own way out of the game: that ends the tour early with code 0, which is no harm.)
void ExpectNoHarm(const Outcome& o) {
  for (const char* bad : {"AddressSanitizer", "LeakSanitizer", "runtime error"})
    EXPECT_EQ(o.said.find(bad), std::string::npos) << o.said;
  ASSERT_TRUE(WIFEXITED(o.status)) << "ended by a signal: " << o.said;
  EXPECT_NE(WEXITSTATUS(o.status), 124) << "hung, and was stopped after five minutes";
}

TEST(IntactPack, TheTourPlaysThroughInBothLanguages) {
  if (PackFiles().empty()) GTEST_SKIP() << "no content pack at " << QUARZEL_DATA_DIR;
  for (const char* language : {"deutsch", "english"}) {
    SCOPED_TRACE(language);
    fixtures::TempDir dir;
    const std::string command =
        std::string("'") + QUARZEL_GAME_BINARY + "' --headless --script /dev/stdin --language " + language +
        " --data '" + QUARZEL_DATA_DIR + "' --user-dir '" + dir.File("user") + "' >/dev/null 2>&1 <<'END'\n";
    std::string lines = kTour;
    // Where the tour ends: back in the main menu, with the slot it saved and the quick save of the mission.
    lines += "expect-mode 1\nEND\n";
    const int status = std::system((command + lines).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(dir.File("user/save/save01.sav")));
    EXPECT_TRUE(fs::exists(dir.File("user/save/quick.sav")));
  }
}

TEST_P(BrokenPackTest, IsReportedByNameOrPlayedWithout) {
  const std::string name = GetParam();
  std::string gameName = name;
  std::replace(gameName.begin(), gameName.end(), '/', '\\');
  std::ifstream in(std::string(QUARZEL_DATA_DIR) + "/" + name, std::ios::binary);
  const std::vector<uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> garbage(std::max<size_t>(whole.size(), 64));
  std::mt19937 random(uint32_t(std::hash<std::string>()(name)));
  for (uint8_t& b : garbage) b = uint8_t(random());
  const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(whole.size() / 2));
  const bool english = gameName.rfind("english\\", 0) == 0 || gameName == "text\\english.cat";
  struct Variant {
    const char* what;
    const std::vector<uint8_t>* bytes;
  };
  for (const Variant& v :
       {Variant{"missing", nullptr}, Variant{"cut short", &cut}, Variant{"garbage", &garbage}}) {
    SCOPED_TRACE(std::string(v.what) + " " + gameName);
    MakePack(name, v.bytes);
    const Outcome o = Play(english);
    ExpectNoHarm(o);
    if (WIFEXITED(o.status) && WEXITSTATUS(o.status) != 0) {
      EXPECT_NE(o.said.find(gameName), std::string::npos) << "a failing end that does not name the file:\n"
                                                          << o.said;
    }
    const bool ok = WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0;
    const bool early = o.said.find("the game has already ended") != std::string::npos;
    std::printf("[ outcome  ] %-28s %-9s %s\n", gameName.c_str(), v.what,
                !ok     ? "reported, ended with 1"
                : early ? "played, quit on the way"
                        : "played through");
  }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string n = info.param;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BrokenPackTest);
INSTANTIATE_TEST_SUITE_P(EachFile, BrokenPackTest, ::testing::ValuesIn(PackFiles()), TestName);

}  // namespace
