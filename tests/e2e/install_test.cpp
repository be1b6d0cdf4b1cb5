// `cmake --install` into a fresh prefix: the files land where a desktop looks for them, the validators of
// the desktop entry and the AppStream metainfo accept them, and the installed game finds its content pack
// without --data, headless and from its launcher entry in a real X window.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/x_session.h"

namespace e2e {
namespace {

const std::string kId = QUARZEL_APP_ID;

// The width and height in a PNG file's header; 0 x 0 when it is no PNG.
std::pair<int, int> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) return {0, 0};
  auto word = [&](size_t at) {
    return int((uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) | (uint8_t(bytes[at + 2]) << 8) |
               uint8_t(bytes[at + 3]));
  };
  return {word(16), word(20)};
}

// The command line of the launcher entry's Exec key, split at blanks (the entry uses no quoting).
std::vector<std::string> ExecLine(const std::string& entry) {
  std::stringstream lines(entry);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Exec=", 0) != 0) continue;
    std::stringstream words(line.substr(5));
    std::vector<std::string> argv;
    for (std::string word; words >> word;) argv.push_back(word);
    return argv;
  }
  return {};
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    prefix_ = dir_.File("prefix");
    RunResult install = e2e::Run({QUARZEL_CMAKE_COMMAND, "--install", QUARZEL_BUILD_DIR, "--prefix", prefix_},
                                 {}, Millis(120000));
    ASSERT_TRUE(install.Ok()) << install.out << install.err;
  }
  std::string Under(const std::string& rel) const { return prefix_ + "/" + rel; }

  TempDir dir_;
  std::string prefix_;
};

TEST_F(Installed, FilesLandWhereTheDesktopLooksAndTheValidatorsAcceptThem) {
  for (const std::string& rel :
       std::vector<std::string>{"bin/quarzel", "share/quarzel/menu/mainmenu.mnu", "share/quarzel/maps",
                                "share/applications/" + kId + ".desktop",
                                "share/metainfo/" + kId + ".metainfo.xml", "share/man/man6/quarzel.6"}) {
    EXPECT_TRUE(std::filesystem::exists(Under(rel))) << rel;
  }
  EXPECT_FALSE(std::filesystem::exists(Under("share/quarzel/.stamp")));
  for (int size : {32, 64, 128, 256}) {
    const std::string n = std::to_string(size);
    const auto [w, h] =
        PngSize(ReadFile(Under("share/icons/hicolor/" + n + "x" + n + "/apps/" + kId + ".png")));
    EXPECT_EQ(w, size);
    EXPECT_EQ(h, size);
  }

  const std::string desktopValidate = FindOnPath("desktop-file-validate"),
                    appstream = FindOnPath("appstreamcli");
  if (desktopValidate.empty() || appstream.empty())
    GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed (packages desktop-file-utils, "
                    "appstream): the files are in place but not validated";
  RunResult entry = e2e::Run({desktopValidate, Under("share/applications/" + kId + ".desktop")},
                             EnvironmentWith({}), Millis(30000));
  EXPECT_TRUE(entry.Ok()) << entry.out << entry.err;
  // The output of desktop-file-validate is empty when it has nothing to say, hints included.
  EXPECT_EQ(entry.out + entry.err, "");
  RunResult meta = e2e::Run(
      {appstream, "validate", "--no-net", "--pedantic", Under("share/metainfo/" + kId + ".metainfo.xml")}, {},
      Millis(60000));
  EXPECT_TRUE(meta.Ok()) << meta.out << meta.err;
  // The installed tree as a whole: the metainfo finds its launcher entry and its icons.
  RunResult tree =
      e2e::Run({appstream, "validate-tree", "--no-net", prefix_}, EnvironmentWith({}), Millis(60000));
  EXPECT_TRUE(tree.Ok()) << tree.out << tree.err;
}

TEST_F(Installed, TheGameFindsItsPackWithoutDataHeadlessAndFromItsLauncher) {
  // No XDG folder and a working folder without a pack: only the prefix can hold it.
  const std::vector<std::pair<std::string, std::string>> vars = {{"XDG_DATA_DIRS", dir_.File("none")},
                                                                 {"XDG_DATA_HOME", dir_.File("home")}};
  const std::string script = dir_.File("script.txt");
  ASSERT_TRUE(WriteFile(script, "wait 400\nexpect-mode 8\nshot " + dir_.File("title.png") + "\n"));
  RunResult headless = e2e::Run({Under("bin/quarzel"), "--headless", "--script", script},
                                EnvironmentWith(vars), Millis(120000));
  ASSERT_TRUE(headless.Ok()) << headless.out << headless.err;
  std::optional<Image> title = Image::LoadPng(dir_.File("title.png"));
  ASSERT_TRUE(title);
  EXPECT_GT(CountBright(*title, Rect{0, 160, 640, 320}, 200), 2000)
      << "no title logo: the pack was not found";

  RunResult help = e2e::Run({Under("bin/quarzel"), "--help"}, EnvironmentWith(vars), Millis(30000));
  ASSERT_TRUE(help.Ok());
  EXPECT_NE(help.out.find(std::filesystem::canonical(Under("share/quarzel")).string()), std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find(dir_.File("home") + "/quarzel/save/"), std::string::npos) << help.out;
  RunResult version = e2e::Run({Under("bin/quarzel"), "--version"}, EnvironmentWith({}), Millis(30000));
  EXPECT_EQ(version.out, std::string("quarzel ") + QUARZEL_VERSION + "\n");

  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (FindOnPath(tool).empty())
      GTEST_SKIP() << tool << " is not installed: no X window to start the game in";
  }
  std::string error;
  std::unique_ptr<XServer> x = XServer::Start(dir_.File("xvfb.log"), &error);
  ASSERT_TRUE(x) << error;
  // As the desktop starts it: the entry's command line, looked up on a PATH that holds the prefix.
  std::vector<std::string> argv = ExecLine(ReadFile(Under("share/applications/" + kId + ".desktop")));
  ASSERT_EQ(argv, std::vector<std::string>{"quarzel"});
  argv[0] = Under("bin/" + argv[0]);
  std::vector<std::pair<std::string, std::string>> env = vars;
  env.insert(env.end(), {{"PATH", Under("bin") + ":/usr/bin:/bin"},
                         {"SDL_VIDEODRIVER", "x11"},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                         {"MESA_SHADER_CACHE_DISABLE", "true"}});
  GameWindow game(*x, dir_);
  ASSERT_TRUE(game.LaunchCommand(argv, env, &error)) << error;
  ASSERT_TRUE(game.FindAndFocus(Millis(20000)));
  EXPECT_TRUE(game.WaitForPicture("the title's logo", Millis(40000), [](const Image& shot) -> std::string {
    const int bright =
        CountBright(shot, Rect{0, shot.Height() / 3, shot.Width(), shot.Height() * 2 / 3}, 200);
    return bright > 2000 ? "" : "only " + std::to_string(bright) + " bright pixels";
  }));
  game.AskToQuit();
  std::optional<ExitStatus> status = game.WaitExit(Millis(20000));
  ASSERT_TRUE(status) << game.Log();
  EXPECT_TRUE(status->exited && status->code == 0) << status->Describe() << "\n" << game.Log();
}

}  // namespace
}  // namespace e2e
