// The names of keys, as the headless scripts and the controls file write them ("ENTER", "PAGEDOWN", "A",
// "DIGIT1", "NUM5", "F6"), and a virtual-key code for any other key by its number.
#pragma once

#include <string>

// A whole decimal number and nothing else ("12", "-3"); false for an empty text or any other character.
bool ParseWholeNumber(const std::string& text, long& out);
// A virtual-key code from a number or a key name (any letter case); -1 when it is neither.
int ParseVirtualKey(const std::string& text);
// The name ParseVirtualKey reads back as `vk`: the key's name when it has one, else its number.
std::string VirtualKeyName(int vk);
