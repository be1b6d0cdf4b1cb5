// Entry point: reads the command line, finds the data and user folders, and runs the game on the SDL
// backend (or the headless script runner).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/content_check.h"
#include "app/data_search.h"
#include "app/demo_session.h"
#include "app/language.h"
#include "app/script_runner.h"
#include "platform/files.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/system.h"

namespace {

// The share folder of the prefix the game was built for (set by the build).
#ifndef QUARZEL_INSTALL_DATADIR
#define QUARZEL_INSTALL_DATADIR ""
#endif

// Called only once the data and user folders are settled, so the Files section shows the folders
// this run would use, with --data and --user-dir applied.
void PrintHelp(const std::string& dataDir, const std::string& userDir) {
  // Without a user folder the options and saved games are not kept at all (files::IsUserFile).
  auto kept = [&](const char* rel) { return userDir.empty() ? std::string("(not kept)") : userDir + rel; };
  std::printf(
      "usage: quarzel [options]\n"
      "  --data DIR        the content pack (default: searched, see below)\n"
      "  --user-dir DIR    where options, controls, saved games, screenshots and window settings are kept\n"
      "  --fullscreen      desktop full screen\n"
      "  --window          a window, even if full screen was chosen last time\n"
      "  --scale N         window scale (default: as last time, else the largest that fits the desktop)\n"
      "  --language L      deutsch or english for this run (the options menu's choice stays as it is)\n"
      "  --map NAME        start straight in the mission of maps\\NAME.map (a fresh campaign)\n"
      "  --loadout full    with --map: every weapon the shop sells, full magazines, spare ones, grenades\n"
      "  --headless        no window: run a script (with --script)\n"
      "  --script FILE     the script for --headless: wait N, press VK, down VK, up VK,\n"
      "                    mouse X Y, click left|right, wheel N,\n"
      "                    shot FILE.png, expect-mode N, dump FILE.json, controls FILE, # comments\n"
      "  --pitch N         headless: back-buffer pitch in pixels (640 or more)\n"
      "  --rgb555          headless: a 5-5-5 back buffer instead of 5-6-5\n"
      "  --record FILE     record a demo of the game into FILE (in a window or headless)\n"
      "  --replay FILE     play a demo back (Escape ends it); headless without --script it runs through,\n"
      "                    with --script the wait lines run the demo's frames\n"
      "  --timedemo FILE   play a demo headless as fast as possible and print its timing as JSON\n"
      "  --version         the version of the game\n"
      "  --help            this text\n"
      "\n"
      "Keys: arrows walk and turn (Shift: slowly, Alt: sideways), Tab runs, Ctrl fires, 1..8 choose a\n"
      "weapon, R reloads, X fits the silencer, Escape opens the menu, Enter chooses, Alt+Enter switches\n"
      "full screen, F12 saves a screenshot. A game controller plays too: stick or d-pad walk, right trigger\n"
      "fires, left trigger runs, shoulders change the weapon, X reloads, Y fits the silencer, A is Enter,\n"
      "B and Start are Escape. These are the standard keys and buttons: \"steuerung\" in the options menu\n"
      "puts a mission's actions on others (kept in the controls file below).\n"
      "\n"
      "Files:\n"
      "  content pack      %s\n"
      "  user folder       %s\n"
      "  options           %s\n"
      "  controls          %s\n"
      "  saved games       %s\n"
      "  screenshots       %s\n"
      "  window settings   %s\n",
      dataDir.empty() ? "(none found; looked beside the program, in its prefix and in $XDG_DATA_DIRS)"
                      : dataDir.c_str(),
      userDir.empty() ? "(none: no $XDG_DATA_HOME or $HOME; options and saved games are not kept)"
                      : userDir.c_str(),
      kept("/menu/options.dat").c_str(), kept("/controls.cfg").c_str(), kept("/save/").c_str(),
      kept("/screenshots/").c_str(), kept("/window.cfg").c_str());
}

// Without its content pack the game could only show a black window: says what is missing, where it was
// looked for and how to make the pack, in the window's message box when there is one.
bool ContentPackFound(platform::Host* window) {
  // Damage is only checked when nothing is missing, so at most one report is shown; both empty
  // means the pack can be used.
  std::string missing = app::MissingContentReport();
  if (missing.empty()) missing = app::DamagedContentReport();
  if (missing.empty()) return true;
  if (window)
    window->MessageBox(missing.c_str(), "Quarzel");  // which also writes it to the standard error
  else
    std::fprintf(stderr, "quarzel: %s\n", missing.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  platform::AttachToConsole();
  // The options as UTF-8, the game's own encoding of paths, whatever the system hands over.
  const std::vector<std::string> arguments = platform::CommandLine(argc, argv);
  // argv is rebuilt from the UTF-8 copies: its pointers point into `arguments`, which must stay
  // alive and unchanged while argv is used, and the trailing null keeps argv[argc] null.
  std::vector<char*> argumentPointers;
  for (const std::string& a : arguments) argumentPointers.push_back(const_cast<char*>(a.c_str()));
  argumentPointers.push_back(nullptr);
  argc = int(arguments.size());
  argv = argumentPointers.data();
  std::string dataDir, userDir, script, map, record, replay, timedemo;
  bool fullLoadout = false;
  bool headless = false;
  bool help = false;
  platform::sdl::SdlOptions sdl;
  ScriptOptions scriptOptions;
  // Options are read in order, so a later --fullscreen or --window, or a repeated --data or --map,
  // overrides an earlier one.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as this option's value and moves i past it; an option with no value
    // after it ends the program with exit code 2.
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "quarzel: %s needs %s\n", a.c_str(), what);
        std::exit(2);
      }
      return argv[++i];
    };
    // Help is deferred until the folders are found so that it can print them; an unknown option
    // later on the line still ends with code 2 first.
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--version") {
      // Answers at once, without reading the options after it or looking for any folder.
      std::printf("quarzel %s\n", app::GameVersion());
      return 0;
    } else if (a == "--data") {
      dataDir = value("a folder");
    } else if (a == "--user-dir") {
      userDir = value("a folder");
    } else if (a == "--fullscreen") {
      sdl.fullscreen = true;
    } else if (a == "--window") {
      sdl.fullscreen = false;
    } else if (a == "--scale") {
      // atoi gives 0 for text that is not a number, which the range check then rejects, so
      // "--scale big" fails just like "--scale 0".
      sdl.scale = std::atoi(value("a number"));
      if (sdl.scale < 1 || sdl.scale > 16) {
        std::fprintf(stderr, "quarzel: --scale takes a number from 1 to 16\n");
        return 2;
      }
    } else if (a == "--language") {
      const std::string name = value("a language (deutsch or english)");
      std::optional<Language> language = LanguageFromName(name);
      if (!language) {
        std::fprintf(stderr, "quarzel: --language takes deutsch or english\n");
        return 2;
      }
      // Only noted here; ApplyRunLanguage lays it over the options word once the options file has
      // been read at start-up.
      SetRunLanguage(language);
    } else if (a == "--map") {
      map = value("a map name");
    } else if (a == "--loadout") {
      std::string kind = value("a loadout (full)");
      if (kind != "full") {
        std::fprintf(stderr, "quarzel: the only loadout is \"full\"\n");
        return 2;
      }
      fullLoadout = true;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--script") {
      script = value("a file");
    } else if (a == "--pitch") {
      scriptOptions.config.pitch = std::atoi(value("a number"));
      if (scriptOptions.config.pitch < 640 || scriptOptions.config.pitch > 8192) {
        std::fprintf(stderr, "quarzel: --pitch takes a number from 640 to 8192\n");
        return 2;
      }
    } else if (a == "--rgb555") {
      scriptOptions.config.rgb555 = true;
    } else if (a == "--record") {
      record = value("a file");
    } else if (a == "--replay") {
      replay = value("a demo file");
    } else if (a == "--timedemo") {
      timedemo = value("a demo file");
    } else {
      std::fprintf(stderr, "quarzel: unknown option %s (see --help)\n", a.c_str());
      return 2;
    }
  }
  // Searched only when --data was not given. The search may come back empty, which the help text
  // and the content check both report.
  if (dataDir.empty())
    dataDir =
        app::FindDataDir(platform::ExecutableDir(), QUARZEL_INSTALL_DATADIR, std::getenv("XDG_DATA_DIRS"));
  files::SetDataDir(dataDir);
  // Set before --help is answered, so the help shows the default user folder when none was given.
  files::SetUserDir(userDir.empty() ? files::DefaultUserDir() : userDir);
  if (help) {
    PrintHelp(files::DataDir(), files::UserDir());
    return 0;
  }

  // These combination checks come after --help, so a bad combination together with --help still
  // prints the help and exits with 0.
  if (fullLoadout && map.empty()) {
    std::fprintf(stderr, "quarzel: --loadout needs --map\n");
    return 2;
  }
  // A demo carries its own start (title or mission, with its map), so --map and --record are both
  // refused next to --replay or --timedemo.
  if ((!replay.empty() || !timedemo.empty()) && (!map.empty() || !record.empty())) {
    std::fprintf(stderr, "quarzel: a demo plays from its own start: no --map or --record with it\n");
    return 2;
  }
  if (!replay.empty() && !timedemo.empty()) {
    std::fprintf(stderr, "quarzel: --replay or --timedemo, not both\n");
    return 2;
  }
  // After the start-up: the mission of --map, then the recording or the replay.
  auto start = [&]() {
    // The mission starts before the recording opens, so the demo's header takes the options, clock
    // and campaign as they are once the mission is running.
    if (!map.empty() && !app::StartMission(map, fullLoadout)) {
      std::fprintf(stderr, "quarzel: cannot load the map %s\n", map.c_str());
      return false;
    }
    std::string error;
    // The start kind follows from --map alone: START_MISSION keeps the map and loadout,
    // START_TITLE a fresh start-up.
    if (!record.empty() && !app::StartRecording(record, map.empty() ? demo::START_TITLE : demo::START_MISSION,
                                                map, fullLoadout, error)) {
      std::fprintf(stderr, "quarzel: %s\n", error.c_str());
      return false;
    }
    if (!replay.empty()) {
      std::optional<demo::Demo> d = app::ReadDemo(replay, error);
      // In a window the demo is played back and Escape ends it; headless it runs as SCRIPT,
      // whether a script's wait lines drive it or RunWholeReplay runs it through.
      const app::ReplayMode mode = !headless ? app::ReplayMode::PLAYBACK : app::ReplayMode::SCRIPT;
      // `d` is checked before it is moved from; a failed read and a failed start both print the
      // reason ReadDemo or StartReplay left in `error`.
      if (!d || !app::StartReplay(std::move(*d), mode, error)) {
        std::fprintf(stderr, "quarzel: %s: %s\n", replay.c_str(), error.c_str());
        return false;
      }
    }
    return true;
  };
  // --timedemo is handled before --headless and --script are looked at: it always runs without a
  // window, using only the back-buffer settings of --pitch and --rgb555.
  if (!timedemo.empty()) {
    // A null host sends the report to standard error, since there is no window for a message box.
    if (!ContentPackFound(nullptr)) return 1;
    return RunTimedemo(timedemo, scriptOptions.config);
  }
  if (headless) {
    if (!ContentPackFound(nullptr)) return 1;
    // `start` is handed to the runner to call after its own start-up, since starting a mission, a
    // recording or a replay needs the game's state.
    scriptOptions.afterStartup = start;
    if (script.empty() && !replay.empty()) return RunWholeReplay(scriptOptions);
    if (script.empty()) {
      std::fprintf(stderr, "quarzel: --headless needs --script FILE (or --replay FILE)\n");
      return 2;
    }
    // With both a script and a replay, the runner is told a replay is running, so its wait lines
    // step through the demo's frames.
    scriptOptions.replaying = !replay.empty();
    return RunScriptFile(script, scriptOptions);
  }
  if (!script.empty()) {
    std::fprintf(stderr, "quarzel: --script needs --headless\n");
    return 2;
  }
  std::unique_ptr<platform::BackendFactory> backend = platform::sdl::MakeSdlBackend(sdl);
  int code = 0;
  // On failure Startup leaves the exit code to return in `code`.
  if (!app::Startup(*backend, code)) return code;
  // Checked after start-up, so a missing or damaged pack is shown in the window's message box.
  if (!ContentPackFound(game->host)) return 1;
  // A failed map, recording or replay ends the program with exit code 1, after its reason has been
  // printed on standard error.
  if (!start()) return 1;
  return app::RunMainLoop();
}
