// Our sources are UTF-8; the game reads Windows-1252. Only the German letters are allowed beyond ASCII.
#pragma once

#include <string>
#include <vector>

namespace content {

// Converts UTF-8 text to Windows-1252. ASCII passes unchanged; ä ö ü ß Ä Ö Ü become their single
// 1252 bytes. Any other character beyond ASCII, or bytes that are not UTF-8, fail with a reason and
// the 0-based byte offset of the offending character.
bool Utf8To1252(const std::string& utf8, std::string& out, std::string* reason = nullptr,
                size_t* offset = nullptr);

// The lines of a source file: without a leading byte-order mark (some editors write one) and without the
// carriage return of Windows line ends.
std::vector<std::string> SourceLines(const std::string& text);

}  // namespace content
