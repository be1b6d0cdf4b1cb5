// What is seen is what is hit: shots, stabs and explosions hit a creature within 8 px of its centre on
// each axis, so every figure's body (head, shoulders, torso) must lie inside that square, turned as the
// game turns it, and only arms, hands and the weapon may reach out of it by a few pixels (forward the
// weapon as far as its kind needs). The drawing code says which part each pixel shows; these tests check
// that account against the picture and measure it against the square.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/art/figures.h"
#include "content/common/pack.h"
#include "gfx/sprite.h"
#include "math/geometry.h"

#ifndef QUARZEL_DATA_DIR
#define QUARZEL_DATA_DIR "data"
#endif

namespace {

using content::art::Figure;
using content::art::PART_BODY;
using content::art::PART_FLASH;
using content::art::PART_LIMB;
using content::art::Reach;
using content::art::ReachOf;
using Parts = std::vector<uint8_t>;

// The body may not leave the square at any angle; its sides come within this far of the square's sides,
// so that a figure does not look much slimmer than what is hit either.
constexpr int kBodySpill = 0;
constexpr int kBodyMargin = 2;
// Arms, hands and the weapon: at most this far past the square to the sides and back.
constexpr int kLimbReach = 3;

Parts Empty() {
  return Parts(32 * 32, 0);
}
void Paint(Parts& p, int x0, int y0, int x1, int y1, uint8_t part) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) p[size_t(y) * 32 + x] |= part;
}

// The frames' body pixels turned by every whole degree with the game's own rotation of creature pictures;
// the worst spill past the square on any side.
int TurnedBodySpill(const std::vector<Parts>& frames) {
  Sprite body;
  body.width = body.height = 32;
  body.frameCount = int32_t(frames.size());
  body.transparent = 1;
  for (const Parts& f : frames)
    for (uint8_t p : f) body.pixels.push_back((p & PART_BODY) ? 1 : 0xFFFF);
  int worst = -32;
  for (int degrees = 0; degrees < 360; ++degrees) {
    std::unique_ptr<Sprite> turned = Sprite::Rotated(body, float(degrees));
    for (int f = 0; f < turned->frameCount; ++f) {
      Parts mask = Empty();
      const uint16_t* px = turned->FramePixels(f);
      for (size_t i = 0; i < mask.size(); ++i) mask[i] = px[i] == 1 ? PART_BODY : 0;
      Reach r = ReachOf(mask, PART_BODY);
      worst = std::max({worst, r.left, r.right, r.front, r.back});
    }
  }
  return worst;
}

// What is wrong with one frame facing up; empty when nothing is. A corpse's arms and legs lie where they
// fell (nothing hits a corpse), so only its body is held to the square.
std::string FrameFaults(const Parts& parts, bool corpse) {
  std::ostringstream out;
  Reach body = ReachOf(parts, PART_BODY);
  if (body.left == -32) return "no body";
  if (std::max({body.left, body.right, body.front, body.back}) > kBodySpill)
    out << "body out of the square (L " << body.left << " R " << body.right << " F " << body.front << " B "
        << body.back << ") ";
  if (!corpse && (body.left < -kBodyMargin || body.right < -kBodyMargin))
    out << "shoulders far inside the square (L " << body.left << " R " << body.right << ") ";
  Reach all = ReachOf(parts, PART_BODY | PART_LIMB);
  if (!corpse && (all.left > kLimbReach || all.right > kLimbReach || all.back > kLimbReach))
    out << "arms or weapon too far out (L " << all.left << " R " << all.right << " B " << all.back << ") ";
  return out.str();
}

TEST(FigureSquare, ReachCountsThePixelsPastEachSideOfTheSquare) {
  struct Row {
    int x, y;
    Reach want;
  };
  // single pixels on and just past each side; pixels 8..23 are inside
  const Row rows[] = {
      {8, 16, {0, -15, -8, -7}},  {7, 16, {1, -16, -8, -7}},  {23, 16, {-15, 0, -8, -7}},
      {24, 16, {-16, 1, -8, -7}}, {16, 8, {-8, -7, 0, -15}},  {16, 7, {-8, -7, 1, -16}},
      {16, 23, {-8, -7, -15, 0}}, {16, 24, {-8, -7, -16, 1}},
  };
  for (const Row& row : rows) {
    Parts p = Empty();
    Paint(p, row.x, row.y, row.x, row.y, PART_BODY);
    Reach r = ReachOf(p, PART_BODY);
    EXPECT_EQ(r.left, row.want.left) << row.x << "," << row.y;
    EXPECT_EQ(r.right, row.want.right) << row.x << "," << row.y;
    EXPECT_EQ(r.front, row.want.front) << row.x << "," << row.y;
    EXPECT_EQ(r.back, row.want.back) << row.x << "," << row.y;
  }
  // only the parts asked for count, and none at all is far inside on every side
  Parts p = Empty();
  Paint(p, 0, 0, 31, 31, PART_LIMB);
  Reach none = ReachOf(p, PART_BODY);
  EXPECT_EQ(none.left, -32);
  EXPECT_EQ(none.back, -32);
}

TEST(FigureSquare, FaultsAreFoundAtTheirEdges) {
  // a body of shoulders 8..23 wide and 11..20 deep, a weapon straight ahead to the frame's top
  auto figure = [] {
    Parts p = Empty();
    Paint(p, 8, 11, 23, 20, PART_BODY);
    Paint(p, 15, 0, 16, 10, PART_LIMB);
    return p;
  };
  EXPECT_EQ(FrameFaults(figure(), false), "");
  EXPECT_EQ(FrameFaults(Empty(), false), "no body");

  struct Row {
    const char* what;
    int x0, y0, x1, y1;
    uint8_t part;
    bool fault;
  };
  const Row rows[] = {
      {"body on the left edge", 8, 16, 8, 16, PART_BODY, false},
      {"body a pixel past it", 7, 16, 7, 16, PART_BODY, true},
      {"body on the back edge", 16, 23, 16, 23, PART_BODY, false},
      {"body a pixel past it", 16, 24, 16, 24, PART_BODY, true},
      {"an elbow 3 px out to the left", 5, 14, 7, 15, PART_LIMB, false},
      {"an elbow 4 px out", 4, 14, 7, 15, PART_LIMB, true},
      {"a hand 3 px out to the right", 24, 14, 26, 15, PART_LIMB, false},
      {"a hand 4 px out", 24, 14, 27, 15, PART_LIMB, true},
      {"a tube 3 px out at the back", 20, 21, 22, 26, PART_LIMB, false},
      {"a tube 4 px out", 20, 21, 22, 27, PART_LIMB, true},
      {"a flash anywhere", 0, 30, 2, 31, PART_FLASH, false},
  };
  for (const Row& row : rows) {
    Parts p = figure();
    Paint(p, row.x0, row.y0, row.x1, row.y1, row.part);
    EXPECT_EQ(FrameFaults(p, false) != "", row.fault) << row.what << ": " << FrameFaults(p, false);
  }
  // shoulders 2 px inside each side are still the square's width; 3 px inside are not
  Parts slim = Empty();
  Paint(slim, 10, 11, 21, 20, PART_BODY);
  EXPECT_EQ(FrameFaults(slim, false), "");
  for (int y = 11; y <= 20; ++y) slim[size_t(y) * 32 + 10] = 0;
  EXPECT_NE(FrameFaults(slim, false), "");
  // a corpse's limbs lie where they fell, but its body keeps to the square
  Parts corpse = Empty();
  Paint(corpse, 11, 8, 20, 22, PART_BODY);
  Paint(corpse, 2, 10, 29, 12, PART_LIMB);
  EXPECT_EQ(FrameFaults(corpse, true), "");
  Paint(corpse, 16, 7, 16, 7, PART_BODY);
  EXPECT_NE(FrameFaults(corpse, true), "");
}

TEST(FigureSquare, ABodyThatFillsTheSquareUprightLeavesItWhenTurned) {
  BuildTrigTables();
  BuildRotationMaps();
  Parts square = Empty(), disc = Empty();
  Paint(square, 8, 8, 23, 23, PART_BODY);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x - 15.5f) * (x - 15.5f) + (y - 15.5f) * (y - 15.5f) <= 6.5f * 6.5f)
        Paint(disc, x, y, x, y, PART_BODY);
  EXPECT_EQ(TurnedBodySpill({square}), 3);  // its corners, at 45 degrees
  EXPECT_LE(TurnedBodySpill({disc}), kBodySpill);
}

struct FigureCase {
  const char* name;
  Figure figure;
  const char* file;
};

void PrintTo(const FigureCase& c, std::ostream* os) {
  *os << c.name;
}

class FigureSquareTest : public ::testing::TestWithParam<FigureCase> {};

TEST_P(FigureSquareTest, TheBodyIsWhatIsHit) {
  BuildTrigTables();
  BuildRotationMaps();
  const FigureCase& fc = GetParam();
  content::art::FigureDrawing d = content::art::DrawFigure(fc.figure);
  ASSERT_EQ(d.parts.size(), size_t(d.image.frames));
  for (int f = 0; f < d.image.frames; ++f) {
    // the account of parts covers exactly what is drawn, so nothing drawn escapes the measure
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        bool drawn = d.image.At(f, x, y) != content::kTransparent;
        EXPECT_EQ(drawn, d.parts[size_t(f)][size_t(y) * 32 + x] != 0)
            << fc.name << " frame " << f << " pixel " << x << "," << y;
      }
    EXPECT_EQ(FrameFaults(d.parts[size_t(f)], f == 0), "") << fc.name << " frame " << f;
  }
  EXPECT_LE(TurnedBodySpill(d.parts), kBodySpill) << fc.name;
}

// The measured drawing is the one the pack ships.
TEST_P(FigureSquareTest, ThePackShipsTheMeasuredDrawing) {
  const std::string path = std::string(QUARZEL_DATA_DIR) + "/gfx/" + GetParam().file;
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no content pack at " << QUARZEL_DATA_DIR;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(content::ReadFileBytes(path, bytes)) << path;
  EXPECT_EQ(bytes, content::EncodeSpr(content::art::DrawFigure(GetParam().figure).image)) << path;
}

INSTANTIATE_TEST_SUITE_P(Figures, FigureSquareTest,
                         ::testing::Values(FigureCase{"player", Figure::PLAYER, "player9.spr"},
                                           FigureCase{"terrorist1", Figure::TERRORIST1, "terrorist1.spr"},
                                           FigureCase{"terrorist2", Figure::TERRORIST2, "terrorist2.spr"},
                                           FigureCase{"boss", Figure::BOSS, "bigboss.spr"},
                                           FigureCase{"hostage", Figure::HOSTAGE, "hostage1.spr"}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
