// Demos: a game described by how it started and the input of every frame. The game advances in fixed
// frames and draws all its randomness from one generator seeded from the game's own clock, so playing the
// same input into the same start gives the same game, frame for frame.
//
// The file: a header (magic "QDEM", the format version, the game's version, what was started, the options
// word, the clock the seeds come from, the campaign, and the save files the game could load during the
// run), then one record per frame: the input handled before that frame ran, in order. A frame without
// input takes one byte. The recorder writes each frame's record as soon as the frame has run, so a game
// that crashes leaves a demo of the frames so far; a clean end adds an end mark with the frame count.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/option_bits.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "util/campaign_record.h"

namespace demo {

constexpr uint32_t kFormatVersion = 1;

enum StartKind : uint32_t {
  START_TITLE = 0,    // the program's start-up: title, menus, the campaign
  START_MISSION = 1,  // straight into a mission (--map), with or without the full loadout
};

// One piece of input, or a mark where the main loop did its between-frames work (opened a pending menu,
// ended a mission) while input was coming in.
struct Input {
  enum Kind : uint8_t {
    KEY_DOWN = 1,
    KEY_UP = 2,
    TEXT = 3,
    MOUSE_MOVE = 4,
    MOUSE_BUTTON = 5,
    MOUSE_WHEEL = 6,
    ALT_STATE = 7,  // the Alt key's state as found when the window came back to the front
    IDLE_WORK = 8,
    PAD_BUTTON = 9,  // a controller button pressed (key: the button); demos before it have none
  };
  Kind kind = KEY_DOWN;
  int32_t key = 0;  // the key, the character, the mouse button, the Alt state
  int32_t x = 0;
  int32_t y = 0;
  bool pressed = false;
  int32_t wheel = 0;
};

struct SavedFile {
  std::string name;  // the game name ("save\quick.sav")
  std::vector<uint8_t> bytes;
};

struct Header {
  std::string gameVersion;
  StartKind start = START_TITLE;
  std::string map;  // for START_MISSION
  bool fullLoadout = false;
  uint32_t options = kDefaultOptions;
  int64_t calendarSeconds = 0;  // the game's clock at the first frame
  CampaignRecord campaign{};
  std::vector<SavedFile> saves;
};

struct Demo {
  Header header;
  std::vector<std::vector<Input>> frames;
  bool finished = false;  // the end mark was there
};

// The input of an event, if it is input a demo keeps.
std::optional<Input> InputOf(const platform::Event& e);
// The event that gives the input back (not for IDLE_WORK and ALT_STATE).
platform::Event EventOf(const Input& in);

std::vector<uint8_t> HeaderBytes(const Header& header);
std::vector<uint8_t> FrameBytes(const std::vector<Input>& inputs);
std::vector<uint8_t> EndBytes(uint32_t frameCount);

// Parses a whole demo. On failure, nothing and `error` says why in a sentence for the player: not a demo,
// another format or game version, damaged, cut short inside a record. A demo without its end mark (the
// recording did not end cleanly) is read up to its last whole frame.
std::optional<Demo> Parse(const std::vector<uint8_t>& bytes, const std::string& gameVersion,
                          std::string& error);

// Writes a demo while it is recorded: the header at once, each frame's record once the frame has run.
class Recorder {
 public:
  // False when the file cannot be created.
  bool Open(const std::string& path, const Header& header);
  void Add(const Input& in) { pending_.push_back(in); }
  // The input since the last frame, as that frame's record.
  void FrameDone();
  // The end mark; the file is complete.
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }
  uint32_t Frames() const { return frames_; }
  ~Recorder();

 private:
  void Write(const std::vector<uint8_t>& bytes);
  files::OutputFile file_;
  uint32_t frames_ = 0;
  std::vector<Input> pending_;
};

}  // namespace demo
