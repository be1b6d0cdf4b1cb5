#include "app/demo_session.h"

#include "app/app.h"
#include "app/game_globals.h"
#include "app/screens.h"
#include "frontend/title_screen.h"
#include "frontend/world_map_screen.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"

#ifndef QUARZEL_VERSION
#define QUARZEL_VERSION "unknown"
#endif

namespace app {
namespace {

constexpr size_t kMaxDemoBytes = size_t(64) << 20;

// The player's save files, as far as they exist: a replay puts them where it can find them.
const char* const kSaveNames[] = {"save\\quick.sav",  "save\\save01.sav", "save\\save02.sav",
                                  "save\\save03.sav", "save\\save04.sav", "save\\save05.sav",
                                  "save\\save06.sav", "save\\save07.sav", "save\\save08.sav",
                                  "save\\save09.sav", "save\\save10.sav", kMissionStartSaveName};

demo::Recorder recorder;

struct Replay {
  demo::Demo demo;
  ReplayMode mode = ReplayMode::PLAYBACK;
  size_t next = 0;
  std::string folder;     // the replay's own user folder
  std::string playerDir;  // the player's, back once the replay ends
  uint32_t playerOptions = 0;
  PlayerControls playerControls = StandardControls();
};
std::optional<Replay> replay;

uint32_t idleFrames = 0;
bool attractPossible = true;
size_t attractNext = 0;

void RemoveFolder(const std::string& folder) {
  files::RemoveTree(folder);
}

// Puts the player's folder and options back and forgets the replay.
void EndReplayState() {
  if (!replay) return;
  files::SetUserDir(replay->playerDir);
  RemoveFolder(replay->folder);
  const ReplayMode mode = replay->mode;
  const uint32_t options = replay->playerOptions;
  const PlayerControls controls = replay->playerControls;
  replay.reset();
  game->options = options;  // the demo's options never reach the player's options file
  game->controls = controls;
  if (mode == ReplayMode::ATTRACT) {
    ResetGameState();
    game->titleScreen.reset();
    Enter(MODE_MAIN_MENU);
  }
  idleFrames = 0;
}

// The next winning demo of the campaign's missions, in the order of the mission list.
void StartAttract() {
  std::vector<uint8_t> list;
  std::vector<MapEntry> missions;
  if (files::ReadAll("menu\\maplist.dat", list, size_t(1) << 20)) WorldMapScreen::ParseList(list, missions);
  for (size_t tries = 0; tries < missions.size(); ++tries) {
    std::string file = missions[(attractNext + tries) % missions.size()].mapFile;
    const size_t slash = file.find_last_of("\\/");
    if (slash != std::string::npos) file = file.substr(slash + 1);
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".map") == 0) file.resize(file.size() - 4);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!files::ReadAll("demos\\" + file + ".dem", bytes, kMaxDemoBytes)) continue;
    std::optional<demo::Demo> d = demo::Parse(bytes, GameVersion(), error);
    if (!d || d->frames.empty()) continue;
    attractNext = (attractNext + tries + 1) % missions.size();
    if (StartReplay(std::move(*d), ReplayMode::ATTRACT, error)) return;
  }
  attractPossible = false;  // nothing to show: the title stays as it is
}

}  // namespace

const char* GameVersion() {
  return QUARZEL_VERSION;
}

bool StartRecording(const std::string& path, demo::StartKind kind, const std::string& map, bool fullLoadout,
                    std::string& error) {
  demo::Header h;
  h.gameVersion = GameVersion();
  h.start = kind;
  h.map = kind == demo::START_MISSION ? MapGameName(map) : std::string();
  h.fullLoadout = fullLoadout;
  h.options = game->options;
  h.calendarSeconds = GameCalendarSeconds();
  h.campaign = game->campaign;
  for (const char* name : kSaveNames) {
    std::vector<uint8_t> bytes;
    if (files::ReadAll(name, bytes, size_t(8) << 20)) h.saves.push_back({name, std::move(bytes)});
  }
  if (!recorder.Open(path, h)) {
    error = "cannot write the demo " + path;
    return false;
  }
  return true;
}

void StopRecording() {
  recorder.Close();
}

std::optional<demo::Demo> ReadDemo(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!files::ReadFileAt(path, bytes, kMaxDemoBytes)) {
    error = "cannot read the demo " + path;
    return std::nullopt;
  }
  return demo::Parse(bytes, GameVersion(), error);
}

bool StartReplay(demo::Demo d, ReplayMode mode, std::string& error) {
  EndReplayState();
  Replay r;
  r.mode = mode;
  r.playerDir = files::UserDir();
  r.playerOptions = game->options;
  r.playerControls = game->controls;
  r.folder = files::MakeTempFolder("quarzel-replay");
  files::SetUserDir(r.folder);
  for (const demo::SavedFile& f : d.header.saves)
    if (files::IsUserFile(f.name)) files::WriteAtomic(f.name, f.bytes);
  ResetGameState();
  game->options = d.header.options;
  // The demo holds the keys as the game heard them; its controls screen, if it shows one, starts from the
  // standard controls.
  game->controls = StandardControls();
  // A replay shows the demo in the language it was recorded in (the world map's Enter depends on how long
  // its briefing is). The title's demos are missions, which play the same in every language: they show
  // the player's.
  if (mode == ReplayMode::ATTRACT)
    game->options = WithLanguage(game->options, OptionLanguage(r.playerOptions));
  SetGameCalendar(d.header.calendarSeconds);
  if (d.header.start == demo::START_MISSION) {
    if (!StartMissionWith(d.header.map, d.header.campaign)) {
      error = "the demo's mission " + d.header.map + " cannot be started";
      files::SetUserDir(r.playerDir);
      RemoveFolder(r.folder);
      game->options = r.playerOptions;
      game->controls = r.playerControls;
      ResetGameState();
      return false;
    }
  } else {
    game->campaign = d.header.campaign;
  }
  r.demo = std::move(d);
  replay = std::move(r);
  idleFrames = 0;
  return true;
}

bool Replaying() {
  return replay.has_value();
}

size_t ReplayFramesLeft() {
  return replay ? replay->demo.frames.size() - replay->next : 0;
}

void StopReplay() {
  if (!replay) return;
  const ReplayMode mode = replay->mode;
  EndReplayState();
  if (mode == ReplayMode::PLAYBACK) game->quitRequested = 1;
}

bool DemoTakesEvent(const platform::Event& e) {
  const std::optional<demo::Input> input = demo::InputOf(e);
  if (replay) {
    if (!input) return true;  // focus and the window's close button still work
    const bool press = e.type == platform::EventType::KeyDown || e.type == platform::EventType::PadButton ||
                       (e.type == platform::EventType::MouseButton && e.pressed);
    if (replay->mode == ReplayMode::ATTRACT && press) StopReplay();
    if (replay && replay->mode == ReplayMode::PLAYBACK && e.type == platform::EventType::KeyDown &&
        e.key == VK_ESCAPE)
      StopReplay();
    return false;
  }
  if (input) idleFrames = 0;
  if (recorder.IsOpen()) {
    if (input) recorder.Add(*input);
    if (e.type == platform::EventType::Activate && e.active && AltStateApplies()) {
      demo::Input alt;
      alt.kind = demo::Input::ALT_STATE;
      alt.key = game->host->AltDown() ? 1 : 0;
      recorder.Add(alt);
    }
  }
  return true;
}

void DemoBeforeFrame() {
  if (!replay || replay->next >= replay->demo.frames.size()) return;
  // Taken out of the demo: the input may end the replay (and with it the demo) while it is handled, and
  // a frame is never played twice.
  const std::vector<demo::Input> inputs = std::move(replay->demo.frames[replay->next++]);
  for (const demo::Input& in : inputs) {
    if (in.kind == demo::Input::IDLE_WORK)
      RunIdleWork();
    else if (in.kind == demo::Input::ALT_STATE)
      game->keyDown[VK_MENU] = in.key ? 1 : 0;
    else
      HandleEvent(demo::EventOf(in));
  }
}

void DemoAfterFrame() {
  if (recorder.IsOpen()) recorder.FrameDone();
  if (replay) {
    if (replay->next >= replay->demo.frames.size() && replay->mode != ReplayMode::TIMEDEMO) StopReplay();
    return;
  }
  if (recorder.IsOpen() || !attractPossible ||
      (game->gameMode != MODE_TITLE && game->gameMode != MODE_MAIN_MENU)) {
    idleFrames = 0;
    return;
  }
  if (++idleFrames >= kAttractFrames) StartAttract();
}

void DemoIdleWork() {
  if (!recorder.IsOpen()) return;
  demo::Input mark;
  mark.kind = demo::Input::IDLE_WORK;
  recorder.Add(mark);
}

void DemoReset() {
  recorder.Close();
  if (replay) RemoveFolder(replay->folder);
  replay.reset();
  idleFrames = 0;
  attractPossible = true;
  attractNext = 0;
}

void DemoShutdown() {
  recorder.Close();
  if (replay) {
    files::SetUserDir(replay->playerDir);
    RemoveFolder(replay->folder);
    game->options = replay->playerOptions;
    game->controls = replay->playerControls;
    replay.reset();
  }
}

}  // namespace app
