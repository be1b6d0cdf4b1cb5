// demo_maker: plays a mission of the campaign headless until it wins, and records the winning game as a
// demo. The bot (bot.h) decides each frame's keys and mouse from the running game; the search here
// lets it try other ways where a way fails: every stretch of frames is run in a forked copy of the
// game, so going back to an earlier point costs nothing but the copy. The winning run's input is then
// played once more into the game's own demo recorder, and the demo is replayed to check that it wins.
//
//   demo_maker --data DIR --map NAME --out FILE [--loadout LIST] [options]
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/demo_session.h"
#include "app/game_globals.h"
#include "app/script_runner.h"
#include "bot.h"
#include "campaign_by_then.h"
#include "entities/ai_creature.h"
#include "entities/kinds.h"
#include "entities/player.h"
#include "frontend/pda_message_box.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/virtual_keys.h"
#include "weapons/weapon.h"

namespace {

using namespace demomaker;
using platform::Event;
using platform::EventType;

// Sound on, shadows on, the mouse aims; no automatic quick save (nothing to write while a demo plays).
constexpr uint32_t kDemoOptions = OPTION_SOUND | OPTION_SHADOWS | OPTION_MOUSE;
// Frames the demo runs on once the mission is won, with the success message on the PDA.
constexpr int kFramesAfterWin = 60;

// Every option the search runs with. The forked processes get their own copy of it. `segment` is
// the number of frames per stretch and `maxNodes` caps the forks of one seed's search.
// `maxDiscrepancies` is the most non-first modes one path may take. `maxFrames` is the game tick
// past which a run counts as failed. `minutes` is split evenly over the seeds.
struct Settings {
  std::string data, map, out, loadout;
  BotConfig bot;
  int64_t firstSeed = 1;
  int seeds = 8;
  int segment = 20;
  int maxNodes = 4000;
  int maxDiscrepancies = 3;
  int window = 6;
  int maxFrames = 12000;
  double minutes = 10;
  float allowedDamage = 0;  // health the agent may lose on the way
  bool trace = false;       // play only the bot's first choice and say what happens
};

// Filled by BuyLoadout in main before any game starts, so every mission start uses the same
// purchases.
Settings settings;
CampaignRecord campaign{};

// Shared between the processes of a search.
struct Shared {
  // Forks made so far in this seed's search; compared with --tries in OutOfBudget.
  int nodes;
  // Depth of the most recent failure, written by whichever process failed or ran out of modes;
  // read by Explore's window test.
  int failDepth;
  // Deepest stretch reached so far; used only to decide when to print progress.
  int bestDepth;
  // Set to 1 by the child that wrote the winning log, which makes OutOfBudget true in every
  // process.
  int won;
};
// Points into an anonymous MAP_SHARED mapping made in main before any fork, so a write by any
// descendant is seen by all of them.
Shared* shared = nullptr;
std::chrono::steady_clock::time_point deadline;

// Exit statuses by which a forked child reports to the parent waiting on it; any other status, a
// crash included, counts as not won.
constexpr int kWin = 10;
constexpr int kFail = 11;

// One running game and the input fed to it. Fork copies the whole session, so a child's `log`
// holds exactly the path from mission start to its current frame. `held` is compared with the next
// Controls so only key changes are sent.
struct Session {
  platform::headless::HeadlessHost* host = nullptr;
  bool running = true;
  int code = 0;
  std::vector<std::vector<Event>> log;  // the input of every frame
  Controls held;
  bool pointerSent = false;
};

std::string LogPath() {
  return settings.out + ".input";
}

// Events are queued and logged before the frame runs, so feeding a log back through this function
// frame by frame reproduces the same input.
void RunFrameWith(Session& s, const std::vector<Event>& events) {
  for (const Event& e : events) s.host->Push(e);
  s.log.push_back(events);
  RunHeadlessFrame(*s.host, s.running, s.code);
}

// Turns one frame's Controls into events. Each one-shot press becomes a down and an up in the same
// frame. A held key sends an event only when it differs from `s.held`: fire held last frame and
// still held sends nothing, while fire released sends a KeyUp for VK_CONTROL.
void Apply(Session& s, const Controls& c) {
  std::vector<Event> events;
  auto key = [&](int vk, bool down) {
    events.push_back(Event{down ? EventType::KeyDown : EventType::KeyUp, vk, false, 0});
  };
  for (int vk : c.presses) {
    key(vk, true);
    key(vk, false);
  }
  const std::pair<bool Controls::*, int> keys[] = {{&Controls::up, VK_UP},      {&Controls::down, VK_DOWN},
                                                   {&Controls::run, VK_TAB},    {&Controls::fire, VK_CONTROL},
                                                   {&Controls::alt, VK_MENU},   {&Controls::left, VK_LEFT},
                                                   {&Controls::right, VK_RIGHT}};
  for (const auto& [field, vk] : keys)
    if (c.*field != s.held.*field) key(vk, c.*field);
  // The pointer is sent on the first frame whatever its value, and afterwards only when it moves.
  if (!s.pointerSent || c.pointerX != s.held.pointerX || c.pointerY != s.held.pointerY) {
    Event e;
    e.type = EventType::MouseMove;
    e.x = c.pointerX;
    e.y = c.pointerY;
    events.push_back(e);
    s.pointerSent = true;
  }
  s.held = c;
  // Presses are one-shot, so they are not kept as held state for the next frame.
  s.held.presses.clear();
  RunFrameWith(s, events);
}

enum Outcome { GOING, WON, FAILED };

// Judges the game after a frame. The win test must come first, since an accomplished level no
// longer has RESULT_RUNNING. A win counts only once the message box is up.
Outcome Check() {
  Level* level = game->level.get();
  if (!level || !level->player) return FAILED;
  const Player& p = *level->player;
  if (level->result == RESULT_ACCOMPLISHED && level->HasMessageBox()) return WON;
  if (level->result != RESULT_RUNNING || !p.Alive()) return FAILED;
  // With the default allowance of 0, any health below 10 fails; with --damage 3, health below 7
  // fails.
  if (p.health < 10.0f - settings.allowedDamage) return FAILED;
  // In hostage missions, a hostage below 7 health fails the run, and so does a living boss in the
  // attack or search-done state.
  if (level->mission.goal == GOAL_RESCUE_HOSTAGE) {
    for (auto& c : level->creatures) {
      if ((c->flags & HOSTAGE_FLAG) && c->health < 7.0f) return FAILED;
      const int32_t k = c->KindTag();
      const bool boss = k == KIND_BOSS_MG || k == KIND_BOSS_PISTOL || k == KIND_BOSS_KNIFE;
      if (boss && c->Alive() && (c->state == STATE_ATTACK || c->state == STATE_SEARCH_DONE)) return FAILED;
    }
  }
  if (int(game->gameTicks) > settings.maxFrames) return FAILED;
  return GOING;
}

// Format: a uint32 frame count, then for each frame a uint32 event count followed by the raw bytes
// of each Event. It is read back only by ReadLog in the same build. The result is the stream state
// after all writes.
bool WriteLog(const Session& s) {
  std::ofstream out(LogPath(), std::ios::binary | std::ios::trunc);
  uint32_t frames = uint32_t(s.log.size());
  out.write(reinterpret_cast<const char*>(&frames), 4);
  for (const auto& f : s.log) {
    uint32_t n = uint32_t(f.size());
    out.write(reinterpret_cast<const char*>(&n), 4);
    for (const Event& e : f) out.write(reinterpret_cast<const char*>(&e), sizeof e);
  }
  return bool(out);
}

// Mirrors WriteLog. Any short read returns false, leaving `log` partly filled.
bool ReadLog(std::vector<std::vector<Event>>& log) {
  std::ifstream in(LogPath(), std::ios::binary);
  uint32_t frames = 0;
  if (!in.read(reinterpret_cast<char*>(&frames), 4)) return false;
  log.resize(frames);
  for (auto& f : log) {
    uint32_t n = 0;
    if (!in.read(reinterpret_cast<char*>(&n), 4)) return false;
    f.resize(n);
    for (Event& e : f)
      if (!in.read(reinterpret_cast<char*>(&e), sizeof e)) return false;
  }
  return true;
}

// Runs one stretch in `mode`; WON once the mission is won and the demo has run on after it.
Outcome RunSegment(Session& s, Bot& bot, Mode mode) {
  bot.mode = mode;
  for (int f = 0; f < settings.segment; ++f) {
    Apply(s, bot.Decide());
    const Outcome o = Check();
    if (o == WON) {
      Controls idle = s.held;
      idle.up = idle.down = idle.run = idle.fire = idle.alt = idle.left = idle.right = false;
      for (int i = 0; i < kFramesAfterWin; ++i) Apply(s, idle);
      return WON;
    }
    if (o == FAILED) return FAILED;
  }
  return GOING;
}

bool OutOfBudget() {
  return shared->won || shared->nodes >= settings.maxNodes || std::chrono::steady_clock::now() > deadline;
}

// Depth-first search over bot modes in forked copies of the game. Each try forks, and the child
// plays one stretch from the parent's exact state. The parent only waits, so its game is untouched
// and the next mode starts from the same frame. A child still going recurses and exits with the
// deeper result, so kWin climbs back up the chain of exits.
int Explore(Session& s, Bot& bot, int depth, int discrepancies) {
  static const Mode kOrder[] = {MODE_ADVANCE, MODE_HOLD, MODE_SNEAK, MODE_RETREAT};
  for (int k = 0; k < MODE_COUNT; ++k) {
    // The first mode is free. Later modes are tried only while discrepancies remain and the last
    // failure is within `window` stretches of this depth. For example, with window 6 and failDepth
    // 10, a node at depth 3 (10 - 3 = 7) tries only MODE_ADVANCE, while one at depth 4 may try
    // others.
    if (k > 0 && (discrepancies == 0 || shared->failDepth - depth > settings.window)) break;
    if (OutOfBudget()) return kFail;
    // Counted atomically because the counter lives in memory shared by all processes of the
    // search.
    __atomic_add_fetch(&shared->nodes, 1, __ATOMIC_SEQ_CST);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) return kFail;
    if (child == 0) {
      // The search ends with whoever started it.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(kFail);
      const Outcome o = RunSegment(s, bot, kOrder[k]);
      if (o == WON) {
        const bool ok = WriteLog(s);
        shared->won = ok ? 1 : 0;
        _exit(ok ? kWin : kFail);
      }
      if (o == FAILED) {
        // Recorded for the parent's window test before the child exits.
        shared->failDepth = depth + 1;
        _exit(kFail);
      }
      if (depth + 1 > shared->bestDepth) {
        shared->bestDepth = depth + 1;
        std::fprintf(stderr, "  depth %d, frame %u, %d tries, %s\n", depth + 1, game->gameTicks,
                     shared->nodes, bot.Describe().c_str());
      }
      // Any mode but the first spends one discrepancy on the way down.
      _exit(Explore(s, bot, depth + 1, discrepancies - (k > 0 ? 1 : 0)));
    }
    int status = 0;
    // Repeats until waitpid reports this child.
    while (waitpid(child, &status, 0) < 0) {
    }
    // Anything but kWin, a crash included, moves on to the next mode from the same unchanged
    // state.
    if (WIFEXITED(status) && WEXITSTATUS(status) == kWin) return kWin;
  }
  // All allowed modes failed here, so this depth becomes the latest failure for the caller's
  // window test.
  shared->failDepth = depth;
  return kFail;
}

// Options are set after startup and before the mission starts. The mission starts with the
// campaign record bought in main.
bool StartGame(platform::headless::HeadlessBackend& backend, Session& s) {
  int code = 0;
  if (!app::Startup(backend, code)) return false;
  game->options = kDemoOptions;
  if (!app::StartMissionWith(settings.map, campaign)) return false;
  s.host = backend.host;
  return true;
}

// One search from the start of the mission, with the clock (and so the random numbers) of `seed`.
bool Search(int64_t seed) {
  platform::headless::HeadlessConfig config;
  config.calendarSeconds = seed;
  platform::headless::HeadlessBackend backend(config);
  Session s;
  if (!StartGame(backend, s)) return false;
  Bot bot(settings.bot);
  for (int limit = 0; limit <= settings.maxDiscrepancies && !OutOfBudget(); ++limit) {
    shared->failDepth = 0;
    shared->bestDepth = 0;
    std::fprintf(stderr, " seed %lld, up to %d changes of plan\n", static_cast<long long>(seed), limit);
    if (Explore(s, bot, 0, limit) == kWin) return true;
  }
  return false;
}

// The bot's first choice all the way, with a line every second of game time; the input is kept as if
// it had won, so the game can be looked at with --replay and a script of shot lines.
void Trace() {
  platform::headless::HeadlessConfig config;
  config.calendarSeconds = settings.firstSeed;
  platform::headless::HeadlessBackend backend(config);
  Session s;
  if (!StartGame(backend, s)) return;
  Bot bot(settings.bot);
  Outcome o = GOING;
  while (o == GOING) {
    o = RunSegment(s, bot, MODE_ADVANCE);
    const Level& l = *game->level;
    const Player& p = *l.player;
    int alive = 0;
    for (auto& c : l.creatures) alive += c->Alive() && !(c->flags & HOSTAGE_FLAG);
    std::fprintf(stderr, "frame %u: agent at %.0f,%.0f (tile %d,%d) facing %.0f, health %.0f, %d enemies\n",
                 game->gameTicks, p.position.x, p.position.y, p.Tile().x, p.Tile().y, p.angle, p.health,
                 alive);
    std::fprintf(stderr, "  bot: %s\n", bot.Describe().c_str());
    for (auto& c : l.creatures)
      if (c->Alive() && c->state != STATE_PATROL && c->state != STATE_GUARD_POST)
        std::fprintf(stderr, "    creature %d (kind %d) at tile %d,%d state %d\n", c->id, c->KindTag(),
                     c->Tile().x, c->Tile().y, c->state);
  }
  std::fprintf(stderr, "%s at frame %u\n", o == WON ? "won" : "failed", game->gameTicks);
  WriteLog(s);
}

// Plays the winning input into the game's recorder.
bool Record(int64_t seed) {
  std::vector<std::vector<Event>> log;
  if (!ReadLog(log)) return false;
  platform::headless::HeadlessConfig config;
  config.calendarSeconds = seed;
  platform::headless::HeadlessBackend backend(config);
  Session s;
  if (!StartGame(backend, s)) return false;
  std::string error;
  if (!app::StartRecording(settings.out, demo::START_MISSION, settings.map, false, error)) {
    std::fprintf(stderr, "demo_maker: %s\n", error.c_str());
    return false;
  }
  for (const auto& f : log) RunFrameWith(s, f);
  const bool won = game->level && game->level->result == RESULT_ACCOMPLISHED;
  app::StopRecording();
  return won;
}

// Replays the demo as the game would (on another clock) and says whether it wins.
bool Verify() {
  platform::headless::HeadlessConfig config;
  config.calendarSeconds = 424242;
  platform::headless::HeadlessBackend backend(config);
  int code = 0;
  if (!app::Startup(backend, code)) return false;
  std::string error;
  std::optional<demo::Demo> d = app::ReadDemo(settings.out, error);
  if (!d) {
    std::fprintf(stderr, "demo_maker: %s\n", error.c_str());
    return false;
  }
  const size_t frames = d->frames.size();
  if (!app::StartReplay(std::move(*d), app::ReplayMode::SCRIPT, error)) return false;
  bool running = true;
  int gameCode = 0;
  for (size_t i = 0; i < frames && running; ++i) RunHeadlessFrame(*backend.host, running, gameCode);
  const bool won = game->level && game->level->result == RESULT_ACCOMPLISHED && game->cheatFlags == 0;
  std::fprintf(stderr, "demo_maker: %s: %zu frames, replayed: %s\n", settings.out.c_str(), frames,
               won ? "won" : "NOT WON");
  return won;
}

int Usage() {
  std::fprintf(stderr,
               "usage: demo_maker --data DIR --map NAME --out FILE [--loadout LIST] [--weapon pistol|mg]\n"
               "         [--no-silencer] [--walk] [--knife] [--no-watch] [--watch-range PX]\n"
               "         [--via COL,ROW;COL,ROW...] [--range PX] "
               "[--targets ID,ID] [--seed N] [--seeds K]\n"
               "         [--segment FRAMES] [--tries N] [--changes N] [--window N] [--minutes M]\n"
               "         [--frames N] [--damage HP]\n"
               "LIST: shop purchases in order, e.g. pistol,silencer,pmag*6 (pistol pmag silencer mg mgmag\n"
               "sniper smag rockets rocket gas); the knife and the grenade thrower come free.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as this option's value, or ends with the usage text when there is
    // none.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) std::exit(Usage());
      return argv[++i];
    };
    if (a == "--data")
      settings.data = value();
    else if (a == "--map")
      settings.map = value();
    else if (a == "--out")
      settings.out = value();
    else if (a == "--loadout")
      settings.loadout = value();
    else if (a == "--weapon")
      settings.bot.weaponSlot = value() == "mg" ? SLOT_MACHINE_GUN : SLOT_PISTOL;
    else if (a == "--no-silencer")
      settings.bot.silencer = false;
    else if (a == "--walk")
      settings.bot.run = false;
    else if (a == "--knife")
      settings.bot.knife = true;
    else if (a == "--no-watch")
      settings.bot.watch = false;
    else if (a == "--watch-range")
      settings.bot.watchRange = float(std::atof(value().c_str()));
    else if (a == "--via") {
      // COL,ROW;COL,ROW...
      const std::string list = value();
      // For example, "3,4;5,6" adds (3,4), then `at` jumps past the ';' at index 3 and adds (5,6).
      // A piece that does not read as two numbers ends with the usage text.
      for (size_t at = 0; at < list.size();) {
        int col = 0, row = 0;
        if (std::sscanf(list.c_str() + at, "%d,%d", &col, &row) != 2) return Usage();
        settings.bot.via.push_back(TilePos(col, row));
        const size_t semi = list.find(';', at);
        at = semi == std::string::npos ? list.size() : semi + 1;
      }
    } else if (a == "--range")
      settings.bot.fightRange = float(std::atof(value().c_str()));
    else if (a == "--targets") {
      const std::string list = value();
      for (size_t at = 0; at < list.size();) {
        // atoi stops at the comma, so "12,7" yields 12 and then 7.
        settings.bot.firstTargets.push_back(std::atoi(list.c_str() + at));
        const size_t comma = list.find(',', at);
        at = comma == std::string::npos ? list.size() : comma + 1;
      }
    } else if (a == "--seed")
      settings.firstSeed = std::atoll(value().c_str());
    else if (a == "--seeds")
      settings.seeds = std::atoi(value().c_str());
    else if (a == "--segment")
      settings.segment = std::atoi(value().c_str());
    else if (a == "--tries")
      settings.maxNodes = std::atoi(value().c_str());
    else if (a == "--changes")
      settings.maxDiscrepancies = std::atoi(value().c_str());
    else if (a == "--window")
      settings.window = std::atoi(value().c_str());
    else if (a == "--minutes")
      settings.minutes = std::atof(value().c_str());
    else if (a == "--frames")
      settings.maxFrames = std::atoi(value().c_str());
    else if (a == "--damage")
      settings.allowedDamage = float(std::atof(value().c_str()));
    else if (a == "--trace")
      settings.trace = true;
    else
      return Usage();
  }
  if (settings.data.empty() || settings.map.empty() || settings.out.empty()) return Usage();
  files::SetDataDir(settings.data);
  // A fresh user directory under /tmp, removed on every exit path after this point.
  char userDir[] = "/tmp/demo-maker-XXXXXX";
  if (!mkdtemp(userDir)) return 1;
  files::SetUserDir(userDir);

  const std::vector<MissionEntry> missions = CampaignMissions();
  size_t index = missions.size();
  // If a name appears more than once, the last match wins.
  for (size_t i = 0; i < missions.size(); ++i)
    if (missions[i].name == settings.map) index = i;
  if (index == missions.size()) {
    std::fprintf(stderr, "demo_maker: %s is not a mission of the campaign\n", settings.map.c_str());
    return 1;
  }
  // The money the campaign would hold before this mission, which BuyLoadout spends in order into
  // `campaign`.
  const int32_t money = MoneyBefore(missions, index);
  std::string error;
  if (!BuyLoadout(settings.loadout, money, index, missions.size(), campaign, error)) {
    std::fprintf(stderr, "demo_maker: %s (%d dollars by then)\n", error.c_str(), money);
    return 1;
  }
  std::fprintf(stderr, "demo_maker: %s, mission %zu, %d dollars by then, the loadout costs %d\n",
               settings.map.c_str(), index + 1, money, LoadoutCost(campaign));

  // Trace mode records whatever Trace played, won or not, on the first seed, and skips
  // verification.
  if (settings.trace) {
    Trace();
    Record(settings.firstSeed);
    std::filesystem::remove_all(userDir);
    return 0;
  }
  void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED) return 1;
  shared = static_cast<Shared*>(mem);
  bool won = false;
  int64_t seed = settings.firstSeed;
  // Each seed gets an equal share of the time: 10 minutes over 8 seeds gives 75000 ms each. The
  // search runs in a child, so the main process never starts a game before Record. The break on a
  // win skips ++seed, so `seed` stays the winning one.
  for (int n = 0; n < settings.seeds && !won; ++n, ++seed) {
    std::memset(shared, 0, sizeof(Shared));
    deadline = std::chrono::steady_clock::now() +
               std::chrono::milliseconds(int64_t(settings.minutes * 60000.0 / settings.seeds));
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(kFail);
      _exit(Search(seed) ? kWin : kFail);
    }
    int status = 0;
    waitpid(child, &status, 0);
    won = WIFEXITED(status) && WEXITSTATUS(status) == kWin;
    std::fprintf(stderr, "demo_maker: seed %lld %s after %d tries\n", static_cast<long long>(seed),
                 won ? "won" : "failed", shared->nodes);
    if (won) break;
  }
  std::error_code ec;
  if (!won) {
    std::filesystem::remove_all(userDir, ec);
    return 1;
  }
  // Verify runs only if recording found the mission accomplished.
  const bool ok = Record(seed) && Verify();
  std::filesystem::remove(LogPath(), ec);
  std::filesystem::remove_all(userDir, ec);
  return ok ? 0 : 1;
}
