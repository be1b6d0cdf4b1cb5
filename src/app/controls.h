// The controls the player chooses: a key of the keyboard and a button of a game controller for every
// action of a mission, kept in "controls.cfg" in the user folder.
//
// The game above this file knows only the standard keys. Where the keyboard's events enter the game in a
// mission, a player's key becomes the standard key of the action the player put on it (KeyTranslator), so
// every rule about keys holds unchanged and a demo records the standard keys: it replays the same whatever
// the controls of whoever plays it back. The controller's buttons reach the platform as a table of the keys
// they press in a mission (ControllerKeys).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gamepad.h"
#include "platform/platform.h"

enum ControlAction : int32_t {
  ACTION_FORWARD,
  ACTION_BACK,
  ACTION_TURN_LEFT,
  ACTION_TURN_RIGHT,
  ACTION_SLOW_TURN,  // held with a turning key: half the turn
  ACTION_STRAFE,     // held with a turning key: a step sideways instead
  ACTION_RUN,
  ACTION_FIRE,
  ACTION_WEAPON1,  // .. ACTION_WEAPON8: the weapon keys 1..8
  ACTION_WEAPON8 = ACTION_WEAPON1 + 7,
  ACTION_NEXT_WEAPON,
  ACTION_PREVIOUS_WEAPON,
  ACTION_RELOAD,
  ACTION_SILENCER,
  ACTION_QUICK_SAVE,
  ACTION_QUICK_LOAD,
  ACTION_CONSOLE,
  ACTION_FREE_CAMERA,
  ACTION_COUNT
};

struct ActionInfo {
  const char* name;    // in controls.cfg
  int standardKey;     // the key the game's rules give it
  int standardButton;  // platform::PadButton, PAD_NONE for none
};
const ActionInfo& ActionOf(int action);
// The action of a name in controls.cfg (any letter case); -1 for none.
int ActionByName(const std::string& name);

struct PlayerControls {
  int32_t keys[ACTION_COUNT];     // a virtual-key code, 0 for none
  int32_t buttons[ACTION_COUNT];  // a platform::PadButton, PAD_NONE for none
  bool operator==(const PlayerControls&) const = default;
};

PlayerControls StandardControls();

// Keys that keep their meaning whatever the controls: Escape (the menu, and cancel on the controls
// screen), Enter (choose, close a message) and F12 (a screenshot). No action can be put on them, and
// neither on codes outside 1..255.
bool KeyCanBeChosen(int vk);
// Buttons that keep theirs: A (Enter), B and Start (Escape), and the guide button the system takes.
bool ButtonCanBeChosen(int button);

// Puts `action` on `key`; the action that had the key before loses it (no key does two things). The action
// that lost its key, or -1. Nothing changes for a key that cannot be chosen.
int ChooseKey(PlayerControls& controls, int action, int key);
int ChooseButton(PlayerControls& controls, int action, int button);

// Controller buttons by their names in controls.cfg ("RIGHTTRIGGER"), any letter case; PAD_NONE when
// unknown.
int PadButtonByName(const std::string& name);
const char* PadButtonName(int button);

// The text of controls.cfg: a comment, then "action = KEY" for every action and "pad_action = BUTTON"
// for every controller choice, one a line; "NONE" for no key or button.
std::string ControlsText(const PlayerControls& controls);
// Reads that text. Lines name the actions they change, the others keep their standard keys; a key a line
// gives to one action is taken from any other. Comments (#) and blank lines are skipped. A line that
// cannot be read, names no action or no key is ignored with a sentence in `problems`; a text that is not
// text at all (a NUL byte) gives the standard controls.
PlayerControls ParseControls(const std::string& text, std::vector<std::string>& problems);

// controls.cfg in the user folder: the standard controls when it is missing, the problems said on the
// standard error.
PlayerControls ReadControlsFile();
// Written crash-safe, like the saves; false when it could not be written.
bool WriteControlsFile(const PlayerControls& controls);

// The key the game hears in a mission for the player's key `vk`: the standard key of the action the
// player put on it; 0 (nothing) for a standard key whose action the player moved to another key; every
// other key is itself.
int MissionKey(const PlayerControls& controls, int vk);

// The keys each controller button presses in a mission: the standard key of the action the player put on
// it, nothing for the buttons without one, and the fixed keys of the buttons no action can have (A Enter,
// B and Start Escape). The standard controls give the standard controller keys.
platform::ControllerKeys MissionControllerKeys(const PlayerControls& controls);

// The keyboard's key events on their way into the game. A key keeps the meaning it went down with until
// it comes up, so a key held across a change of screen (or of controls) is let go as what it was pressed
// as, and never sticks.
class KeyTranslator {
 public:
  // Rewrites a keyboard KeyDown / KeyUp to the key the game hears: translated by MissionKey when
  // `inMission`, else unchanged. False when the game hears nothing. Other events are left alone.
  bool Translate(platform::Event& e, bool inMission, const PlayerControls& controls);
  // Forgets every held key.
  void Reset();

 private:
  static constexpr int16_t kNothing = -1;
  int16_t heldAs_[256] = {};  // 0: not held; kNothing: held as nothing; else the key it went down as
};
