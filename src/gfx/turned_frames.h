// Turned frames of pictures, kept for the next time they are drawn: a creature shows one frame of its
// body at its facing, and the same few frames at the same whole degrees come back again and again, so
// each is turned once and then only copied onto the screen. Bounded by the bytes it holds; the frames
// used longest ago go first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "gfx/sprite.h"

class TurnedFrames {
 public:
  explicit TurnedFrames(size_t byteBudget) : budget_(byteBudget) {}
  TurnedFrames(const TurnedFrames&) = delete;
  TurnedFrames& operator=(const TurnedFrames&) = delete;

  // Frame `frame` of `source` turned by `angle`: a one-frame picture with the pixels of that frame of
  // Sprite::Rotated(source, angle). Null when the source has no such frame. Pictures whose pixels are not
  // known by a content id (made by hand) are turned anew on every call.
  std::shared_ptr<const Sprite> Get(const Sprite& source, int32_t frame, float angle);

  size_t Count() const { return entries_.size(); }
  size_t Bytes() const { return bytes_; }
  size_t Budget() const { return budget_; }
  // How many frames were turned (not found) since the cache was made.
  uint64_t Turned() const { return turned_; }
  void Clear();

  // The game's: enough for every body of a mission at every whole degree of a few frames each.
  static TurnedFrames& Shared();
  static constexpr size_t kSharedBudget = size_t(8) << 20;

 private:
  struct Key {
    uint64_t content;
    int32_t frame;
    int32_t degrees;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      uint64_t h = k.content * 0x9E3779B97F4A7C15ull;
      h ^= (uint64_t(uint32_t(k.frame)) << 16 | uint64_t(uint32_t(k.degrees))) * 0xC2B2AE3D27D4EB4Full;
      return size_t(h ^ (h >> 29));
    }
  };
  struct Entry {
    Key key;
    std::shared_ptr<const Sprite> frame;
    size_t bytes;
  };
  size_t budget_;
  size_t bytes_ = 0;
  uint64_t turned_ = 0;
  std::list<Entry> order_;  // the most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> entries_;
};
