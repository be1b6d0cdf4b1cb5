// Letter case of the game's texts and file names: only A..Z and a..z change, so the Windows-1252 letters
// (ä, ö, ü, ß and the rest) stay as they are wherever the game folds case.
#pragma once

#include <string>

inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
inline char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// In place, up to the terminating zero.
inline void AsciiLowerInPlace(char* text) {
  for (; text && *text; ++text) *text = AsciiLower(*text);
}
inline void AsciiUpperInPlace(char* text) {
  for (; text && *text; ++text) *text = AsciiUpper(*text);
}
inline std::string AsciiLowerCopy(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}
inline std::string AsciiUpperCopy(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}
