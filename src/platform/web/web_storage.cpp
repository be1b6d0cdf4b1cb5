#include "platform/web/web_storage.h"

#include <emscripten.h>

#include "platform/files.h"

// The page's side, in library_quarzel.js.
extern "C" {
int quarzel_web_storage_usable();
double quarzel_web_storage_room();
void quarzel_web_storage_copy();
void quarzel_web_offer_download(const char* path);
}

namespace platform::web {

namespace {

std::string folder;  // with a '/' at its end
bool usable = true;

bool Inside(const std::string& path) {
  return !folder.empty() && path.compare(0, folder.size(), folder) == 0;
}

bool IsScreenshot(const std::string& path) {
  return Inside(path) && path.compare(folder.size(), 12, "screenshots/") == 0;
}

bool MayWrite(const std::string& path, size_t size) {
  // A screenshot is the player's as a download even where the browser keeps nothing.
  if (!Inside(path) || IsScreenshot(path)) return true;
  if (!usable) {
    // Perhaps the browser takes it now: the next write will know.
    quarzel_web_storage_copy();
    return false;
  }
  const double room = quarzel_web_storage_room();  // below 0: not known
  return room < 0 || static_cast<double>(size) <= room;
}

void Written(const std::string& path) {
  if (!Inside(path)) return;
  quarzel_web_storage_copy();
  if (IsScreenshot(path)) quarzel_web_offer_download(path.c_str());
}

}  // namespace

void KeepUserFolder(const std::string& userDir) {
  folder = userDir.empty() || userDir.back() == '/' ? userDir : userDir + "/";
  usable = quarzel_web_storage_usable() != 0;
  files::SetWriteWatch({MayWrite, Written});
}

}  // namespace platform::web

// Called by library_quarzel.js when a copy into IndexedDB has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void quarzel_web_storage_copied(int ok) {
  platform::web::usable = ok != 0;
}
