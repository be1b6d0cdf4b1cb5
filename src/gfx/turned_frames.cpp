/*
 * Caches turned frames under a key of content id, loaded-picture frame and whole degrees. The map
 * points into a list kept most-recent-first: a hit moves its entry to the front, and eviction
 * takes entries from the back until the new frame's bytes fit the budget.
 */
#include "gfx/turned_frames.h"

std::shared_ptr<const Sprite> TurnedFrames::Get(const Sprite& source, int32_t frame, float angle) {
  const int degrees = Sprite::TurnDegrees(angle);
  if (source.ContentId() == 0) {
    ++turned_;
    return Sprite::TurnedFrame(source, frame, degrees);
  }
  if (frame < 0 || frame >= source.frameCount) return nullptr;
  // Range copies keep the loaded picture's id, so a copy starting at loaded frame 4 that asks for
  // frame 1 shares key frame 5.
  const Key key{source.ContentId(), source.ContentFirstFrame() + frame, degrees};
  if (auto it = entries_.find(key); it != entries_.end()) {
    order_.splice(order_.begin(), order_, it->second);  // now the most recently used
    return it->second->frame;
  }
  std::shared_ptr<Sprite> turned = Sprite::TurnedFrame(source, frame, degrees);
  ++turned_;
  if (!turned) return nullptr;
  // The run tables are built before Bytes, so the size counted includes them.
  turned->PrepareRuns();
  const size_t bytes = turned->Bytes() + sizeof(Entry) + 4 * sizeof(void*);  // and the bookkeeping
  if (bytes > budget_) return turned;  // larger than the whole cache: used once, not kept
  while (bytes_ + bytes > budget_ && !order_.empty()) {
    bytes_ -= order_.back().bytes;
    entries_.erase(order_.back().key);
    order_.pop_back();
  }
  order_.push_front(Entry{key, turned, bytes});
  entries_.emplace(key, order_.begin());
  bytes_ += bytes;
  return turned;
}

void TurnedFrames::Clear() {
  entries_.clear();
  order_.clear();
  bytes_ = 0;
}

TurnedFrames& TurnedFrames::Shared() {
  static TurnedFrames shared(kSharedBudget);
  return shared;
}
