// Nothing the player keeps is lost: the quick save, the save slots and the options file survive the game
// being killed at any moment while it writes them, a full disk and a folder that cannot be written;
// a save that fails says so and leaves the old file and the running mission as they were; and a user
// folder that cannot be made at start is reported, after which the game runs without saving.
//
// QUARZEL_KILLS (default 300) sets how often the writing game is killed; tools/long-runs/kill-saves
// runs thousands.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "app/app.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "frontend/load_save_screen.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "weapons/weapon.h"

namespace {

using fixtures::MapSpec;

MapSpec Yard() {
  MapSpec m;
  m.rows.assign(14, std::string(18, '.'));
  m.rows[7].replace(4, 6, "######");
  m.startCol = 3;
  m.startRow = 3;
  m.creatures = {{0, 10, 3, 90, "a"}, {5, 14, 10, 180, ""}, {4, 6, 11, 0, ""}, {2, 15, 2, 0, ""}};
  m.waypoints = {{"a", 10, 5, "b"}, {"b", 13, 5, "a"}};
  return m;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t Word(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The three files and what each version of them carries: the options word is the version itself, a slot
// is named after the money it holds, and the quick save's clock is the version.
constexpr int kSlot = 3;
const char* const kTemporaries[3] = {"save/quick.sav.tmp", "save/save03.sav.tmp", "menu/options.dat.tmp"};

void WriteVersion(uint32_t v) {
  game->gameTicks = v;
  game->level->QuickSave();
  SaveSlotRecord r;
  std::snprintf(r.name, sizeof r.name, "lauf %u", v);
  r.campaign = game->campaign;
  r.campaign.money = int32_t(v);
  WriteSaveSlot(kSlot, r);
  app::WriteOptionsFile(v);
}

class SaveDurabilityTest : public LevelTest {
 protected:
  std::string User(const std::string& rel) { return dir.File("user/" + rel); }
  std::string Message() {
    for (const LevelMessage& m : level().messages)
      if (m.active) return m.text;
    return "";
  }
};

TEST_F(SaveDurabilityTest, KilledWhileWritingEveryFileIsTheOldOrTheNewWholeVersion) {
  ASSERT_TRUE(Load(Yard()));
  game->campaign.owned[SLOT_PISTOL] = 1;
  Frames(30);  // everyone on the move, so the quick save has something to say
  const char* env = std::getenv("QUARZEL_KILLS");
  const int kills = env ? std::atoi(env) : 300;
  std::mt19937 random(15);
  uint32_t seen[3] = {0, 0, 0};  // the newest version of each file so far
  int interrupted[3] = {0, 0, 0};
  int killedWriting = 0;
  for (int k = 0; k < kills; ++k) {
    const uint32_t first = std::max({seen[0], seen[1], seen[2]}) + 1;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The game writing all three files over and over, until it is killed.
      for (uint32_t v = first;; ++v) WriteVersion(v);
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 25000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";

    // A temporary file left behind shows the kill came in the middle of writing that file. (It is
    // cleared here so the next kill counts afresh; the last ones stay for the game to clear.)
    bool any = false;
    for (int f = 0; f < 3; ++f) {
      const bool temp = std::filesystem::exists(User(kTemporaries[f]));
      interrupted[f] += temp;
      any = any || temp;
      if (k + 1 < kills) std::filesystem::remove(User(kTemporaries[f]));
    }
    killedWriting += any;
    // Each file is missing (not written yet) or a whole version, never older than one seen before.
    if (std::filesystem::exists(User("menu/options.dat"))) {
      const std::vector<uint8_t> b = ReadFile(User("menu/options.dat"));
      ASSERT_EQ(b.size(), 4u) << "kill " << k;
      ASSERT_GE(Word(b, 0), seen[2]) << "kill " << k;
      ASSERT_EQ(app::ReadOptionsFile(), Word(b, 0));
      seen[2] = Word(b, 0);
    }
    if (std::filesystem::exists(User("save/save03.sav"))) {
      std::optional<SaveSlotRecord> r = ParseSaveSlot(ReadFile(User("save/save03.sav")));
      ASSERT_TRUE(r) << "kill " << k;
      ASSERT_EQ(std::string(r->name), "lauf " + std::to_string(r->campaign.money)) << "kill " << k;
      ASSERT_GE(uint32_t(r->campaign.money), seen[1]) << "kill " << k;
      seen[1] = uint32_t(r->campaign.money);
    }
    if (std::filesystem::exists(User("save/quick.sav"))) {
      const std::vector<uint8_t> b = ReadFile(User("save/quick.sav"));
      ASSERT_GE(b.size(), 292u) << "kill " << k;
      ASSERT_GE(Word(b, 68), seen[0]) << "kill " << k;
      seen[0] = Word(b, 68);
      ASSERT_TRUE(level().QuickLoad()) << "kill " << k;
      ASSERT_EQ(game->gameTicks, seen[0]);
    }
  }
  std::printf(
      "[ figures  ] %d kills while saving, %d of them inside a write (temporary file left: quick save "
      "%d, slot %d, options %d); newest whole versions %u, %u, %u; no file torn\n",
      kills, killedWriting, interrupted[0], interrupted[1], interrupted[2], seen[0], seen[1], seen[2]);
  // Many kills must have hit the writing itself, or this proves little.
  EXPECT_GT(killedWriting, kills / 10);
  // A later save takes the place of what a kill left behind.
  WriteVersion(seen[0] + 1000);
  for (const char* temp : kTemporaries) EXPECT_FALSE(std::filesystem::exists(User(temp))) << temp;
}

// A condition under which nothing can be written to the user folder, lifted again by the destructor.
class Unwritable {
 public:
  virtual ~Unwritable() = default;
  virtual bool Ready() { return true; }
};

// Files may not grow past a few bytes (the process's file-size limit).
class SizeLimit : public Unwritable {
 public:
  SizeLimit() {
    getrlimit(RLIMIT_FSIZE, &old_);
    struct rlimit tiny = old_;
    tiny.rlim_cur = 3;
    setrlimit(RLIMIT_FSIZE, &tiny);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
  }
  ~SizeLimit() override {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  struct rlimit old_;
  sighandler_t oldHandler_;
};

// The user folder on a small file system that a filler file has made full. Needs the right to mount.
class FullDisk : public Unwritable {
 public:
  explicit FullDisk(const std::string& user) : user_(user) {
    const std::string held = user + ".held";
    std::filesystem::rename(user, held);
    std::filesystem::create_directory(user);
    mounted_ = mount("tmpfs", user.c_str(), "tmpfs", 0, "size=64k") == 0;
    if (!mounted_) {
      std::filesystem::remove(user);
      std::filesystem::rename(held, user);
      return;
    }
    std::filesystem::copy(held, user, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(held);
    // Big blocks, then single bytes, until not one more fits.
    const int fd = open((user + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::vector<char> block(4096, 'x');
    for (size_t n = block.size(); fd >= 0 && n > 0; n /= 2)
      while (write(fd, block.data(), n) == ssize_t(n)) {
      }
    if (fd >= 0) close(fd);
  }
  ~FullDisk() override {
    if (!mounted_) return;
    const std::string kept = user_ + ".kept";
    std::filesystem::remove(user_ + "/filler");
    std::filesystem::copy(user_, kept, std::filesystem::copy_options::recursive);
    umount(user_.c_str());
    std::filesystem::remove_all(user_);
    std::filesystem::rename(kept, user_);
  }
  bool Ready() override { return mounted_; }

 private:
  std::string user_;
  bool mounted_ = false;
};

// The folders of the saves and the options are read-only. Root passes every permission, so a test run
// as root writes as the unprivileged user meanwhile (and takes its rights back afterwards).
class ReadOnlyFolder : public Unwritable {
 public:
  explicit ReadOnlyFolder(const std::string& root, const std::string& user) : user_(user) {
    chmod(root.c_str(), 0755);
    for (const char* sub : {"", "/save", "/menu"}) chmod((user + sub).c_str(), 0555);
    if (geteuid() == 0) dropped_ = seteuid(65534) == 0;
  }
  ~ReadOnlyFolder() override {
    if (dropped_) seteuid(0);
    for (const char* sub : {"", "/save", "/menu"}) chmod((user_ + sub).c_str(), 0755);
  }
  bool Ready() override { return geteuid() != 0; }

 private:
  std::string user_;
  bool dropped_ = false;
};

TEST_F(SaveDurabilityTest, ASaveIntoAFullOrReadOnlyFolderFailsAndKeepsTheOldOneAndTheGame) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<Unwritable>()> make;
  };
  const std::string user = dir.File("user");
  const Case cases[] = {
      {"a file-size limit", [] { return std::make_unique<SizeLimit>(); }},
      {"a full disk", [&] { return std::make_unique<FullDisk>(user); }},
      {"a read-only folder", [&] { return std::make_unique<ReadOnlyFolder>(dir.Path(), user); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Load(Yard()));
    game->options = OPTION_SOUND;
    Frames(10);
    // The old files: a quick save, a slot and the options.
    ASSERT_TRUE(level().QuickSave());
    SaveSlotRecord old;
    std::snprintf(old.name, sizeof old.name, "alt");
    old.campaign = game->campaign;
    ASSERT_TRUE(WriteSaveSlot(kSlot, old));
    ASSERT_TRUE(app::WriteOptionsFile(OPTION_SOUND));
    const std::vector<uint8_t> quick = ReadFile(User("save/quick.sav"));
    const std::vector<uint8_t> slot = ReadFile(User("save/save03.sav"));
    Frames(20);
    const Vec2 where = level().player->position;
    {
      std::unique_ptr<Unwritable> condition = c.make();
      if (!condition->Ready()) {
        std::printf("[ skipped  ] %s: this machine cannot make it\n", c.what);
        continue;
      }
      // F6 in the mission.
      level().OnKey(VK_F6);
      EXPECT_EQ(Message(), "KONNTE NICHT SPEICHERN");
      // The save screen between missions.
      game->gameMode = MODE_LOAD_SAVE;
      game->menuSprites = std::make_unique<SpriteCache>(game->colours);
      LoadSaveScreen screen(true);
      screen.selected = kSlot;
      screen.OnKey(VK_RETURN);
      screen.OnKey('N');
      EXPECT_EQ(screen.OnKey(VK_RETURN), 1) << "the screen stays";
      EXPECT_EQ(screen.problem, "konnte nicht speichern");
      EXPECT_EQ(game->gameMode, MODE_LOAD_SAVE);
      // The options at the end of the game.
      EXPECT_FALSE(app::WriteOptionsFile(OPTION_SOUND | OPTION_SHADOWS));
    }
    // The old files are whole, nothing half-written lies about, and the mission is where it was.
    EXPECT_EQ(ReadFile(User("save/quick.sav")), quick);
    EXPECT_EQ(ReadFile(User("save/save03.sav")), slot);
    EXPECT_EQ(app::ReadOptionsFile(), OPTION_SOUND);
    for (const char* temp : kTemporaries) EXPECT_FALSE(std::filesystem::exists(User(temp))) << temp;
    ASSERT_TRUE(level().player);
    EXPECT_EQ(level().player->position, where);
    Frames(5);
    // Once there is room again, saving works as before.
    level().OnKey(VK_F6);
    EXPECT_NE(ReadFile(User("save/quick.sav")), quick);
  }
}

TEST_F(SaveDurabilityTest, AUserFolderThatCannotBeMadeIsReportedAndTheGameRunsWithoutSaves) {
  // A file stands where a folder of the path should be.
  std::ofstream(dir.File("taken")) << "x";
  const std::string user = dir.File("taken/quarzel");
  files::SetUserDir(user);
  testing::internal::CaptureStderr();
  StartGame();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(user), std::string::npos) << said;
  EXPECT_NE(said.find("without saving"), std::string::npos) << said;
  EXPECT_EQ(files::UserDir(), "");
  // The game runs: the title, the main menu, a mission; saves are neither written nor found.
  RunFrames(5);
  Press(VK_RETURN);
  RunFrames(5);
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
  game->gameMode = MODE_LOAD_SAVE;
  LoadSaveScreen screen(true);
  EXPECT_EQ(screen.problem, "kein ordner f\xFCr spielst\xE4nde");
  ASSERT_TRUE(fixtures::LoadTestLevel(Yard()));
  game->gameMode = MODE_MISSION;
  level().OnKey(VK_F6);
  EXPECT_EQ(Message(), "KONNTE NICHT SPEICHERN");
  app::Shutdown();  // writes the options: nowhere
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("taken")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("data/save")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("data/menu/options.dat")));
}

}  // namespace
