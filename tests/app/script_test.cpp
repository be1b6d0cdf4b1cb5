/*
 * Tests the script runner. Key names and numbers parse to virtual-key codes. Malformed lines end a
 * script with code 2, and failed expectations or shots end it with code 3, with the failing line
 * named on stderr. Shot and dump lines write a PNG and a JSON state. A script stops with the
 * game's own code once the game ends.
 */
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_globals.h"
#include "fixtures/fixtures.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"

namespace {

class ScriptTest : public GameTest {
 protected:
  // Runs the lines with default options and keeps their stderr in err, so a test can look for the
  // reported line number; returns the script's exit code.
  int Run(const std::vector<std::string>& lines) {
    testing::internal::CaptureStderr();
    int code = RunScript(lines, ScriptOptions());
    err = testing::internal::GetCapturedStderr();
    return code;
  }
  std::string err;
};

TEST_F(ScriptTest, KeyNamesAndCodes) {
  EXPECT_EQ(ParseVirtualKey("13"), 13);
  EXPECT_EQ(ParseVirtualKey("enter"), VK_RETURN);
  EXPECT_EQ(ParseVirtualKey("A"), 'A');
  EXPECT_EQ(ParseVirtualKey("F7"), VK_F7);
  EXPECT_EQ(ParseVirtualKey("NUM8"), VK_NUMPAD8);
  EXPECT_EQ(ParseVirtualKey("DIGIT3"), '3');
  // Unknown names, F13 and negative numbers all give -1.
  EXPECT_EQ(ParseVirtualKey("F13"), -1);
  EXPECT_EQ(ParseVirtualKey("what"), -1);
  EXPECT_EQ(ParseVirtualKey("-3"), -1);
}

TEST_F(ScriptTest, MalformedLinesAndFailedExpectationsHaveTheirExitCodes) {
  EXPECT_EQ(Run({"# comment", "", "wait 2", "wait"}), 2);
  EXPECT_NE(err.find("line 4"), std::string::npos) << err;
  EXPECT_EQ(Run({"press NOKEY"}), 2);
  EXPECT_EQ(Run({"jump 3"}), 2);
  EXPECT_EQ(Run({"wait 1", "expect-mode 1"}), 3);
  EXPECT_NE(err.find("line 2"), std::string::npos) << err;
  EXPECT_EQ(Run({"wait 1", "expect-mode 8", "press ENTER", "expect-mode 1"}), 0);
}

TEST_F(ScriptTest, ShotsAndDumpsAreWritten) {
  std::string png = dir.File("title.png"), json = dir.File("state.json");
  ASSERT_EQ(Run({"wait 5", "shot " + png, "dump " + json}), 0);
  std::ifstream p(png, std::ios::binary);
  char sig[8] = {};
  p.read(sig, 8);
  // A PNG signature carries "PNG" in its bytes 1 to 3.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  std::ifstream j(json);
  std::stringstream text;
  text << j.rdbuf();
  EXPECT_NE(text.str().find("\"gameMode\":8"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\"campaign\":[0,"), std::string::npos);
  // A shot that cannot be written counts as a failure (3), not as a malformed line (2).
  EXPECT_EQ(Run({"shot /nonexistent-folder/x.png"}), 3);
}

TEST_F(ScriptTest, TheScriptStopsWhenTheGameEnds) {
  files::PutMemoryFile("menu\\mainmenu.mnu", fixtures::Bytes("ITEMCANVAS 0 0 10\nMENUITEM x ID_QUIT 1\n"));
  // The second Enter picks "beenden": the game ends, and the script stops with the game's code.
  EXPECT_EQ(Run({"press ENTER", "press ENTER", "wait 1", "wait 1"}), 0);
  // The waits after the game has ended are not run, and stderr says so.
  EXPECT_NE(err.find("already ended"), std::string::npos) << err;
}

}  // namespace
