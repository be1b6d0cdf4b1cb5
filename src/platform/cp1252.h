// The game's texts are Windows-1252 bytes; the systems around it speak UTF-8. Both ways here, for every
// backend.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text a key typed, as Windows-1252 bytes: the systems hand it over as UTF-8. Characters the code page
// does not have, control characters and broken sequences are left out.
std::string Utf8ToCp1252(std::string_view text);

// The game's texts are Windows-1252 bytes; the systems' message boxes want UTF-8. Bytes that code page leaves
// undefined become '?'.
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace platform
