// UTF-8, the game's encoding of paths and text, to and from the UTF-16 of the Windows calls.
#pragma once
#ifdef _WIN32

#include <string>
#include <string_view>

namespace platform::windows {

// False when `text` is not valid UTF-8 (such a name is never handed to the system).
bool ToWide(std::string_view text, std::wstring& out);
// A path for the system: UTF-16 with '\' between folders. False when it is not valid UTF-8.
bool ToWidePath(std::string_view path, std::wstring& out);
// UTF-8 of what the system hands over; false for text that is not valid UTF-16.
bool ToUtf8(std::wstring_view text, std::string& out);
// A path from the system with '/' between folders, as the game writes them.
std::string Utf8Path(std::wstring_view path);
// The system's sentence for an error code (GetLastError), without the line break at its end.
std::string ErrorText(unsigned long code);

}  // namespace platform::windows

#endif  // _WIN32
