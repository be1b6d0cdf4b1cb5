// The real game binary in a real X window under Xvfb: what the window shows, that keys typed into it
// reach the game, and that the game ends cleanly and keeps the options. What the window must show is
// drawn by the same binary in a headless run first, so the pictures here never go stale with the art.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/x_session.h"

namespace e2e {
namespace {

using namespace std::string_literals;

// The window widens 5-bit colours to 8 bits in its own way (the GL renderer may give 254 for 255).
constexpr int kTolerance = 8;
const Rect kScreen{0, 0, 640, 480};
const Rect kPlayfield{0, 0, 640, 440};
// The middle of the title screen, where the logo comes together.
const Rect kLogoBand{0, 160, 640, 320};
// The title's text line, "Tarnwick proudly presents:" at (200,75).
const Rect kTitleText{190, 70, 480, 105};
// The main menu's item labels.
const Rect kMenuItems{230, 170, 450, 400};
// The ammunition counter in a mission: rounds and magazines at the lower left.
const Rect kCounter{8, 448, 100, 474};
const Millis kPictureTimeout(20000);
constexpr int kShots = 12;

std::optional<Image> LoadShot(const TempDir& dir, const std::string& name) {
  return Image::LoadPng(dir.File(name));
}

// Script lines that take `count` shots named <prefix>0.png.. three frames apart: twelve cover a whole
// cycle of the menu selector (eight pictures, three frames each) and the title's blinking cursor.
std::vector<std::string> Shots(const TempDir& dir, const std::string& prefix, int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back("shot " + dir.File(prefix + std::to_string(i) + ".png"));
    lines.push_back("wait 3");
  }
  return lines;
}

std::vector<Image> LoadShots(const TempDir& dir, const std::string& prefix, int count) {
  std::vector<Image> shots;
  for (int i = 0; i < count; ++i) {
    std::optional<Image> shot = LoadShot(dir, prefix + std::to_string(i) + ".png");
    if (!shot) return {};
    shots.push_back(std::move(*shot));
  }
  return shots;
}

// What moves by itself from frame to frame (a blinking cursor, a spinning selector): the window is
// compared with the picture everywhere else.
std::vector<Rect> AnimatedParts(const std::vector<Image>& shots) {
  std::vector<Rect> parts;
  for (size_t i = 1; i < shots.size(); ++i) {
    Rect r = DifferenceBounds(shots[0], shots[i], kScreen, 0);
    if (!r.Empty()) parts.push_back(r.Grown(2));
  }
  return parts;
}

// At most this many pixels may be left out of a comparison: a mask that hid most of the picture would
// let any window pass.
int MaskedArea(const std::vector<Rect>& masks) {
  int area = 0;
  for (int y = 0; y < kScreen.y1; ++y)
    for (int x = 0; x < kScreen.x1; ++x)
      area += std::any_of(masks.begin(), masks.end(), [&](const Rect& m) { return m.Contains(x, y); });
  return area;
}
constexpr int kMostMasked = 640 * 480 / 50;

// A check for WaitForPicture: the window is 640x480 and shows `expected` inside `area`.
std::function<std::string(const Image&)> Shows(const Image& expected, Rect area,
                                               std::vector<Rect> masks = {}) {
  return [&expected, area, masks](const Image& shot) -> std::string {
    if (shot.Width() != 640 || shot.Height() != 480)
      return "the window is " + std::to_string(shot.Width()) + "x" + std::to_string(shot.Height()) +
             ", not 640x480";
    int off = CountDifferent(shot, expected, area, kTolerance, masks);
    return off == 0 ? "" : std::to_string(off) + " pixels differ from the expected picture";
  };
}

// A check for WaitForPicture: at least `least` pixels of `area` differ from `before`.
std::function<std::string(const Image&)> ChangedFrom(const Image& before, Rect area, int least) {
  return [&before, area, least](const Image& shot) -> std::string {
    int changed = CountDifferent(shot, before, area, kTolerance);
    return changed >= least ? "" : "only " + std::to_string(changed) + " pixels changed";
  };
}

class E2eGame : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (FindOnPath(tool).empty())
        GTEST_SKIP() << tool << " is not installed (packages xvfb, xdotool, imagemagick): "
                     << "the game cannot be tested in a real X window here";
    }
    ASSERT_TRUE(dir_.Ok()) << "no temporary folder";
    std::string error;
    x_ = XServer::Start(dir_.File("xvfb.log"), &error);
    ASSERT_TRUE(x_) << error;
  }

  // Starts the game on our X server and gives its window the focus.
  void Launch(const std::vector<std::string>& args = {}) {
    game_ = std::make_unique<GameWindow>(*x_, dir_);
    std::string error;
    ASSERT_TRUE(game_->Launch(args, &error)) << error;
    ASSERT_TRUE(game_->FindAndFocus(kPictureTimeout));
  }

  std::string UserFile(const std::string& name) const { return dir_.File("user/" + name); }

  // Declared in this order so that the game goes first, then the X server, then the folder.
  TempDir dir_;
  std::unique_ptr<XServer> x_;
  std::unique_ptr<GameWindow> game_;
};

TEST_F(E2eGame, TitleScreenAssemblesInTheWindowAndReturnOpensTheMainMenu) {
  // The logo has long come together after 400 frames; then the main menu a few frames after Return.
  std::vector<std::string> script = {"wait 400"};
  for (const std::string& line : Shots(dir_, "title", kShots)) script.push_back(line);
  script.push_back("press ENTER");
  script.push_back("wait 5");
  for (const std::string& line : Shots(dir_, "menu", kShots)) script.push_back(line);
  ASSERT_TRUE(RunHeadless(dir_, script, {}));
  const std::vector<Image> title = LoadShots(dir_, "title", kShots), menu = LoadShots(dir_, "menu", kShots);
  ASSERT_FALSE(title.empty() || menu.empty()) << "the headless run wrote no readable shots";
  // Matching pictures that showed nothing would prove nothing.
  ASSERT_GT(CountBright(title[0], kLogoBand, 200), 2000) << "no metallic logo in the headless title";
  ASSERT_GT(CountDifferent(title[0], menu[0], kMenuItems, kTolerance), 5000) << "menu and title look alike";
  const std::vector<Rect> titleMasks = AnimatedParts(title), menuMasks = AnimatedParts(menu);
  ASSERT_LT(MaskedArea(titleMasks), kMostMasked) << "the title never stands still";
  ASSERT_LT(MaskedArea(menuMasks), kMostMasked) << "the main menu never stands still";

  ASSERT_NO_FATAL_FAILURE(Launch());
  EXPECT_EQ(game_->WindowName(), "Quarzel");
  ASSERT_TRUE(game_->WaitForPicture("title text", kPictureTimeout, Shows(title[0], kTitleText, titleMasks)));
  // The logo moves in a row at a time, a pixel a frame: some 300 frames of 30 ms, and fewer frames a
  // second on a busy machine.
  ASSERT_TRUE(
      game_->WaitForPicture("assembled title screen", Millis(40000), Shows(title[0], kScreen, titleMasks)));

  ASSERT_TRUE(game_->HoldKey("Return"));
  ASSERT_TRUE(game_->WaitForPicture("main menu", kPictureTimeout, Shows(menu[0], kScreen, menuMasks)));
}

struct OptionsCase {
  const char* name;
  std::optional<std::string> before;  // the options file before the game starts, if any
  std::string after;
};

// Keeps the test's name readable in failure reports instead of a dump of the struct's bytes.
void PrintTo(const OptionsCase& c, std::ostream* os) {
  *os << c.name;
}

class E2eQuit : public E2eGame, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(E2eQuit, EscapeInTheMainMenuEndsTheGameAndWritesTheOptions) {
  std::vector<std::string> script = {"wait 1", "press ENTER", "wait 5"};
  for (const std::string& line : Shots(dir_, "menu", kShots)) script.push_back(line);
  ASSERT_TRUE(RunHeadless(dir_, script, {}));
  const std::vector<Image> menu = LoadShots(dir_, "menu", kShots);
  ASSERT_FALSE(menu.empty()) << "the headless run wrote no readable shots";
  const std::vector<Rect> menuMasks = AnimatedParts(menu);
  ASSERT_LT(MaskedArea(menuMasks), kMostMasked) << "the main menu never stands still";

  const std::filesystem::path menuDir = UserFile("menu");
  if (GetParam().before) {
    std::filesystem::create_directories(menuDir);
    ASSERT_TRUE(WriteFile(UserFile("menu/options.dat"), *GetParam().before));
  }
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_TRUE(game_->HoldKey("Return"));
  ASSERT_TRUE(game_->WaitForPicture("main menu", kPictureTimeout, Shows(menu[0], kScreen, menuMasks)));
  ASSERT_TRUE(game_->HoldKey("Escape"));

  std::optional<ExitStatus> status = game_->WaitExit(Millis(20000));
  ASSERT_TRUE(status) << "the game still runs after Escape in the main menu; its log:\n" << game_->Log();
  EXPECT_TRUE(status->exited && status->code == 0) << status->Describe() << "; the game's log:\n"
                                                   << game_->Log();
  EXPECT_EQ(ReadFile(UserFile("menu/options.dat")), GetParam().after);
  // Written whole through a temporary file: nothing else is left beside it.
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(menuDir, ec))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"options.dat"});
}

INSTANTIATE_TEST_SUITE_P(E2e, E2eQuit,
                         ::testing::Values(
                             // A first start writes the default options: sound, quick save, shadows.
                             OptionsCase{"FirstStart", std::nullopt, "\x07\0\0\0"s},
                             // The player's own choice survives a start and an end.
                             OptionsCase{"OptionsKept", "\x02\0\0\0"s, "\x02\0\0\0"s}),
                         [](const ::testing::TestParamInfo<OptionsCase>& c) { return c.param.name; });

TEST_F(E2eGame, MissionFromTheCommandLineWalksOnUpAndFiresOnCtrl) {
  const std::vector<std::string> mission = {"--map", "hafentor", "--loadout", "full"};
  ASSERT_TRUE(RunHeadless(dir_,
                          {"wait 2", "shot " + dir_.File("start.png"), "down UP", "wait 5", "up UP", "wait 1",
                           "shot " + dir_.File("walked.png")},
                          mission));
  const std::optional<Image> start = LoadShot(dir_, "start.png"), walked = LoadShot(dir_, "walked.png");
  ASSERT_TRUE(start && walked) << "the headless run wrote no readable shots";
  // Where walking forward shows on the screen.
  const Rect walk = DifferenceBounds(*start, *walked, kPlayfield, 0).Grown(8);
  ASSERT_FALSE(walk.Empty()) << "walking forward changed nothing in the headless run";

  ASSERT_NO_FATAL_FAILURE(Launch(mission));
  Image before;
  ASSERT_TRUE(game_->WaitForPicture("mission with its ammunition counter", kPictureTimeout,
                                    Shows(*start, kCounter), &before));
  // Nothing there moves without a key, so a change after Up is the player's doing.
  std::this_thread::sleep_for(Millis(300));
  std::string error;
  std::optional<Image> idle = game_->Shot(&error);
  ASSERT_TRUE(idle) << error;
  EXPECT_EQ(CountDifferent(*idle, before, walk, kTolerance), 0)
      << "the player's surroundings move by themselves";

  ASSERT_TRUE(game_->HoldKey("Up", Millis(150)));
  ASSERT_TRUE(
      game_->WaitForPicture("player walking forward", kPictureTimeout, ChangedFrom(before, walk, 50)));

  // Once the player stands again, one shot must change the counter.
  std::this_thread::sleep_for(Millis(200));
  std::optional<Image> standing = game_->Shot(&error);
  ASSERT_TRUE(standing) << error;
  ASSERT_TRUE(game_->HoldKey("Control_L"));
  ASSERT_TRUE(game_->WaitForPicture("ammunition counter after a shot", kPictureTimeout,
                                    ChangedFrom(*standing, kCounter, 10)));

  // Ended in the middle of a mission, the game still shuts down cleanly: in a sanitizer build a leak
  // or a fault in the mission's objects would show in the exit code.
  game_->AskToQuit();
  std::optional<ExitStatus> status = game_->WaitExit(Millis(20000));
  ASSERT_TRUE(status) << "the game ignores SIGTERM; its log:\n" << game_->Log();
  EXPECT_TRUE(status->exited && status->code == 0) << status->Describe() << "; the game's log:\n"
                                                   << game_->Log();
}

// A content pack that is not where --data points is named in the report: the file and where it was
// looked for.
::testing::AssertionResult ReportsTheMissingPack(const std::string& log, const std::string& folder) {
  for (const std::string& piece :
       {"menu\\smallfont.spr cannot be opened"s, folder + "/menu/smallfont.spr"s, "quarzel-content DIR"s})
    if (log.find(piece) == std::string::npos)
      return ::testing::AssertionFailure() << "no \"" << piece << "\" in the game's output:\n" << log;
  return ::testing::AssertionSuccess();
}

// Without its pack the game says so and ends with an error instead of opening a black window: headless,
// and on a display nobody sees (where it shows no box that would wait for ever).
TEST(E2eContent, AMissingPackIsReportedAndTheGameEnds) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok()) << "no temporary folder";
  const std::string empty = dir.File("empty");
  std::filesystem::create_directories(empty);
  ASSERT_TRUE(WriteFile(dir.File("script.txt"), "wait 1\n"));
  const struct {
    const char* name;
    std::vector<std::string> args;
  } runs[] = {{"headless", {"--headless", "--script", dir.File("script.txt")}},
              {"windowed on an invisible display", {}}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    std::vector<std::string> argv = {QUARZEL_GAME_BINARY, "--data", empty, "--user-dir", dir.File("user")};
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    RunResult r = e2e::Run(argv,
                           EnvironmentWith({{"SDL_VIDEODRIVER", "dummy"},
                                            {"SDL_AUDIODRIVER", "dummy"},
                                            {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}}),
                           Millis(20000));
    ASSERT_TRUE(r.status) << "the game still runs without its pack";
    EXPECT_TRUE(r.status->exited && r.status->code == 1) << r.status->Describe() << "\n" << r.err;
    EXPECT_TRUE(ReportsTheMissingPack(r.err, empty));
  }
}

TEST_F(E2eGame, AMissingPackIsShownInAMessageBoxUntilItIsClosed) {
  const std::string empty = dir_.File("empty");
  std::filesystem::create_directories(empty);
  game_ = std::make_unique<GameWindow>(*x_, dir_);
  std::string error;
  ASSERT_TRUE(game_->Launch({"--data", empty}, &error)) << error;
  // The box is a visible window besides the root and the game's own 640x480 one, and it shows a
  // picture; the game waits for it to be closed.
  const std::vector<std::string> env = EnvironmentWith({{"DISPLAY", x_->Display()}});
  std::string box;
  for (const auto deadline = Clock::now() + kPictureTimeout; box.empty() && Clock::now() < deadline;) {
    ASSERT_FALSE(game_->WaitExit(Millis(100))) << "the game ended without a message box; its log:\n"
                                               << game_->Log();
    RunResult windows =
        e2e::Run({"xdotool", "search", "--onlyvisible", "--maxdepth", "1", ""}, env, Millis(5000));
    std::stringstream ids(windows.out);
    for (std::string id; box.empty() && ids >> id;) {
      RunResult shot = e2e::Run({"import", "-window", id, "png:-"}, env, Millis(10000));
      std::optional<Image> image = shot.Ok() ? Image::FromPng(shot.out) : std::nullopt;
      if (!image || (image->Width() == 640 && image->Height() == 480) || image->Width() >= 1280) continue;
      if (CountBright(*image, Rect{0, 0, image->Width(), image->Height()}, 40) > 0) box = id;
    }
  }
  ASSERT_FALSE(box.empty()) << "no message box showed; the game's log:\n" << game_->Log();
  ASSERT_TRUE(e2e::Run({"xdotool", "windowfocus", "--sync", box}, env, Millis(5000)).Ok());
  ASSERT_TRUE(game_->HoldKey("Return"));
  std::optional<ExitStatus> status = game_->WaitExit(Millis(20000));
  ASSERT_TRUE(status) << "the game still runs after its message box was closed; its log:\n" << game_->Log();
  EXPECT_TRUE(status->exited && status->code == 1) << status->Describe() << "; its log:\n" << game_->Log();
  EXPECT_TRUE(ReportsTheMissingPack(game_->Log(), empty));
}
}  // namespace
}  // namespace e2e
