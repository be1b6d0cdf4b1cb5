// A picture of one or more frames of equal size in the screen's pixel format, with an optional
// transparent key (0xFFFF) and a table of named frame ranges. Drawn by our own loops into the locked
// back buffer, clipped to the target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/colour.h"
#include "util/sprite_format.h"

class Sprite {
 public:
  Sprite() = default;
  virtual ~Sprite() = default;

  // Loads a .spr file by game name, its 5-5-5 pixels turned into the screen's layout; 1 on success, 0 on
  // failure (the sprite then stays empty).
  int Load(const char* fileName, const ColourLayout& colours);
  int LoadFromMemory(const uint8_t* data, size_t size, const ColourLayout& colours);

  // Draws `frame` (-1: currentFrame) with its top-left corner at (x, y) into a target `pitch` pixels wide
  // and `clipHeight` rows high.
  void Draw(uint16_t* dst, int32_t x, int32_t y, int pitch, int clipHeight, int32_t frame) const;
  // Draws the frame's shape only: black (mode 0, only while `shadowsOn`, the shadows option) or darkening
  // the target to half its brightness (any other mode, whatever the option; `colours` is the target's).
  void DrawShadow(uint16_t* dst, int32_t x, int32_t y, int pitch, int clipHeight, int32_t frame, int mode,
                  const ColourLayout& colours, bool shadowsOn) const;
  void NextFrame();
  std::optional<FrameRange> FindRange(uint32_t id) const;

  // The picture turned clockwise on screen by `angle` degrees (32 x 32 pictures use the precomputed
  // rotation maps).
  static std::unique_ptr<Sprite> Rotated(const Sprite& source, float angle);
  // The whole degree of the rotation map by which Rotated turns a picture for `angle` (0: not at all).
  static int TurnDegrees(float angle);
  // Frame `frame` of the source alone, turned by the map of `degrees` (from TurnDegrees): the pixels of
  // that frame of Rotated(source, angle). Null when the source has no such frame.
  static std::unique_ptr<Sprite> TurnedFrame(const Sprite& source, int32_t frame, int degrees);
  // The frames of the range with that id (an empty sprite when there is none).
  static std::unique_ptr<Sprite> RangeCopy(const Sprite& source, uint32_t id);
  // Frame 0 of the source alone.
  static std::unique_ptr<Sprite> FirstFrameCopy(const Sprite& source);

  bool HasPixels() const { return !pixels.empty(); }
  const uint16_t* FramePixels(int32_t frame) const { return pixels.data() + size_t(frame) * width * height; }

  std::vector<FrameRange> ranges;
  int32_t rangeCount = 0;
  int32_t transparent = 0;
  int32_t currentFrame = 0;
  std::vector<uint16_t> pixels;  // empty until loaded
  int32_t height = 0;
  int32_t width = 0;
  int32_t frameCount = 0;

  // Rebuilds the table of opaque runs after the pixels were changed from outside.
  void PixelsChanged() {
    BuildRuns();
    contentId_ = NewContentId();
    contentFirstFrame_ = 0;
  }

  // Which pixels these are: a loaded picture gets an id of its own, and its range and first-frame copies
  // keep it, their frame f being the loaded picture's frame ContentFirstFrame() + f. So what is made from
  // a frame (its turned copies) can be kept and found again by id and frame. 0 for pixels set by hand.
  uint64_t ContentId() const { return contentId_; }
  int32_t ContentFirstFrame() const { return contentFirstFrame_; }
  // The bytes the picture holds: its pixels, ranges and the run tables built so far.
  size_t Bytes() const;
  // Builds every frame's run table now instead of at its first drawing.
  void PrepareRuns() const;

 private:
  static uint64_t NewContentId();
  uint64_t contentId_ = 0;
  int32_t contentFirstFrame_ = 0;
  struct Clip {
    int32_t col0, cols, row0, rows, dstX, dstY;
  };
  bool ClipTo(int32_t x, int32_t y, int pitch, int clipHeight, int32_t& frame, Clip& c) const;
  // For every row of a frame, the runs of pixels that are not the transparent key: drawing a keyed
  // picture copies runs instead of testing every pixel. Built for a frame the first time it is drawn, so
  // a turned copy of which only one frame is ever shown pays for that frame alone.
  struct FrameRuns {
    bool built = false;
    bool usable = false;             // false when a column does not fit the 16-bit run entries
    std::vector<uint32_t> rowStart;  // per row: index of its first run; one extra entry at the end
    std::vector<uint32_t> runs;      // start column << 16 | length
  };
  void BuildRuns() { runTables_.clear(); }
  const FrameRuns& RunsOf(int32_t frame) const;
  mutable std::vector<FrameRuns> runTables_;
};
