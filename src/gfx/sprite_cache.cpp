#include "gfx/sprite_cache.h"

#include "platform/files.h"
#include "util/ascii.h"

Sprite* SpriteCache::Find(const std::string& lower) const {
  for (const Entry& e : entries_)
    if (e.name == lower) return e.sprite.get();
  return nullptr;
}

Sprite* SpriteCache::Get(char* name) {
  if (!name) return nullptr;
  AsciiLowerInPlace(name);
  return Get(std::string(name));
}

Sprite* SpriteCache::Get(const std::string& name) {
  std::string lower = AsciiLowerCopy(name);
  if (Sprite* s = Find(lower)) return s;
  if (!Add(lower.c_str())) return nullptr;
  return entries_.back().sprite.get();
}

int SpriteCache::Add(const char* name) {
  auto sprite = std::make_unique<Sprite>();
  if (!sprite->Load(name, colours_)) return 0;
  // The key is the whole name: long names are not cut, so they are found again instead of being
  // loaded anew on every call.
  entries_.push_back(Entry{std::move(sprite), AsciiLowerCopy(name)});
  return 1;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const char* name) {
  std::vector<uint8_t> bytes;
  if (!name || !files::ReadAll(name, bytes)) return std::nullopt;
  return bytes;
}

FileHandle OpenForRead(const char* name) {
  if (!name) return nullptr;
  std::optional<std::string> path = files::FindExisting(name);
  if (!path) return nullptr;
  return FileHandle(files::OpenStream(*path, "rb"));
}
