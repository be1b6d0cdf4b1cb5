/*
 * Converts UTF-8 text to and from Windows wide strings, swaps path separators between '/' and
 * '\\', and turns system error codes into UTF-8 text. Each converter clears its output first and
 * returns false when the input is not valid in its encoding.
 */
#ifdef _WIN32

#include "platform/windows_text.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform::windows {

bool ToWide(std::string_view text, std::wstring& out) {
  out.clear();
  if (text.empty()) return true;
  // With a null buffer this call only measures the wide length; MB_ERR_INVALID_CHARS makes bad
  // UTF-8 fail rather than become replacement characters.
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
  if (n <= 0) return false;
  out.resize(size_t(n));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), out.data(), n) ==
         n;
}

bool ToWidePath(std::string_view path, std::wstring& out) {
  if (!ToWide(path, out)) return false;
  // Slashes are swapped only after a successful conversion, so "a/b" becomes L"a\\b".
  for (wchar_t& c : out)
    if (c == L'/') c = L'\\';
  return true;
}

bool ToUtf8(std::wstring_view text, std::string& out) {
  out.clear();
  if (text.empty()) return true;
  const int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  if (n <= 0) return false;
  out.resize(size_t(n));
  return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), int(text.size()), out.data(), n,
                             nullptr, nullptr) == n;
}

std::string Utf8Path(std::wstring_view path) {
  std::string out;
  if (!ToUtf8(path, out)) return std::string();
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string ErrorText(unsigned long code) {
  wchar_t* text = nullptr;
  // The system allocates the message buffer, which LocalFree releases below.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out;
  if (n > 0 && text) ToUtf8(std::wstring_view(text, n), out);
  if (text) LocalFree(text);
  // Trailing line breaks, spaces and full stops are cut from the message.
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
    out.pop_back();
  // An unknown code, or a message that would not convert, still yields text such as "system error
  // 5".
  if (out.empty()) out = "system error " + std::to_string(code);
  return out;
}

}  // namespace platform::windows

#endif  // _WIN32
