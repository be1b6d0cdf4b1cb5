// Demos in the running game: recording what the player does, playing a demo back (in a window, in the
// headless runner, as fast as possible for a timing, or as the title's attract mode), and the main loop's
// hooks for both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/demo.h"
#include "platform/platform.h"

namespace app {

enum class ReplayMode {
  PLAYBACK,  // --replay in a window: the player's keys are ignored but Escape; its end ends the game
  SCRIPT,    // the headless runner: its wait lines run the demo's frames, and the game goes on after them
  TIMEDEMO,  // as fast as the machine allows, timed
  ATTRACT,   // the title's attract mode: any key returns to the main menu
};

// The game's version, as demos name it.
const char* GameVersion();

// Starts recording into `path`: from the title (a fresh start-up), or a mission started from the command
// line with `map` and the full loadout or not. The player's saves are kept in the demo, so a replay can
// load what the recording loaded. False, with the reason, when the file cannot be made.
bool StartRecording(const std::string& path, demo::StartKind kind, const std::string& map, bool fullLoadout,
                    std::string& error);
// Ends the recording with its end mark.
void StopRecording();

// Reads a demo file; nothing, with the reason, when it is not a demo this game can play.
std::optional<demo::Demo> ReadDemo(const std::string& path, std::string& error);
// Starts playing a demo from its start: the game is reset to the demo's start, the options and the clock
// taken from it, its saves put into a folder of the replay's own (the player's saves are never touched).
// False, with the reason, when the demo's mission cannot be started.
bool StartReplay(demo::Demo demo, ReplayMode mode, std::string& error);
bool Replaying();
// Frames of the demo not yet played.
size_t ReplayFramesLeft();
// Ends a replay: an attract demo returns to the main menu, a played-back one ends the game.
void StopReplay();

// The main loop's hooks. An event from the player: recorded when a demo is recorded; false when a replay
// keeps it from the game.
bool DemoTakesEvent(const platform::Event& e);
// Before a frame: a replay hands in that frame's input.
void DemoBeforeFrame();
// After a frame: the recording writes the frame; a replay that has run out ends; the title and the main
// menu left alone for 30 seconds start the attract mode.
void DemoAfterFrame();
// The main loop did its between-frames work while input came in.
void DemoIdleWork();
// At shut-down: the recording is closed; a replay hands the player's folder and options back and its own
// folder is removed.
void DemoShutdown();
// At start-up: no recording, no replay, the attract mode's count from the start.
void DemoReset();

// Frames the title or main menu must be left alone before the attract mode starts (30 seconds).
constexpr uint32_t kAttractFrames = 1000;

}  // namespace app
