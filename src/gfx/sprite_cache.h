// Loads each picture once by name and hands the same Sprite to every caller; and the two small file
// helpers the loaders use.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/sprite.h"

class SpriteCache {
 public:
  // Pictures are loaded in the screen's colour layout.
  explicit SpriteCache(const ColourLayout& colours) : colours_(colours) {}
  virtual ~SpriteCache() = default;
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // Lower-cases `name` in place (A..Z only) and returns the cached sprite, loading it on first use.
  // Null when the file cannot be loaded; nothing is remembered, so the next call tries again.
  Sprite* Get(char* name);
  // For callers holding a constant name: the same lookup on a lower-cased copy.
  Sprite* Get(const std::string& name);
  // Loads and appends; 1 on success, 0 on failure.
  int Add(const char* name);
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::unique_ptr<Sprite> sprite;
    std::string name;  // lower case
  };
  Sprite* Find(const std::string& lower) const;
  ColourLayout colours_;
  std::vector<Entry> entries_;
};

// The whole file, or nothing when it cannot be read (an empty file gives an empty buffer).
std::optional<std::vector<uint8_t>> ReadWholeFile(const char* name);

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;
// An existing file opened for reading, or null.
FileHandle OpenForRead(const char* name);
