// The campaign that ships in content/: compiled as the content generator does it, then read back through
// the map file's field list, it keeps the promises the campaign was designed to: enough missions, every goal
// twice, all three looks and every creature kind, one large map, and a world-map order that the list
// file already shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/campaign/campaign.h"
#include "util/map_format.h"

#ifdef QUARZEL_CONTENT_DIR

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Mission {
  std::string file;
  int width = 0, height = 0, goal = -1, reward = 0;
  std::string tileSet;
  std::vector<int> kinds;
};

// Reads a .map whole and checks that its sections fill the file exactly.
bool ReadMission(const std::vector<uint8_t>& b, Mission& m) {
  MapFile map;
  ByteReader in(b);
  FieldReader io(in);
  MapFields(io, map);
  if (!in.Ok() || !in.AtEnd() || map.header.version != kMapVersion) return false;
  m.width = map.header.width;
  m.height = map.header.height;
  m.tileSet = map.header.tileSet;
  for (const Placement& p : map.placements) m.kinds.push_back(p.kind);
  m.goal = map.mission.goal;
  m.reward = map.mission.reward;
  return true;
}

TEST(CampaignPack, ShippedCampaignKeepsItsPromises) {
  std::filesystem::path out = std::filesystem::path(testing::TempDir()) / "quarzel_campaign_pack";
  std::filesystem::remove_all(out);
  content::Pack pack(out.string());
  ASSERT_TRUE(content::WriteCampaign(pack, QUARZEL_CONTENT_DIR));

  std::vector<uint8_t> list = ReadAll(out / "menu" / "maplist.dat");
  std::istringstream in(std::string(list.begin(), list.end()));
  std::vector<Mission> missions;
  std::string file, name;
  int x = 0, y = 0;
  while (in >> file >> name >> x >> y) {
    Mission m;
    m.file = file;
    std::string path = file;
    for (char& c : path)
      if (c == '\\') c = '/';
    ASSERT_TRUE(ReadMission(ReadAll(out / path), m)) << file;
    missions.push_back(m);
  }
  ASSERT_GE(missions.size(), 10u);
  ASSERT_LE(missions.size(), 30u);

  int goals[4] = {0, 0, 0, 0};
  std::set<std::string> looks;
  std::set<int> kinds;
  bool large = false;
  for (size_t i = 0; i < missions.size(); ++i) {
    const Mission& m = missions[i];
    ASSERT_GE(m.goal, 0);
    ASSERT_LE(m.goal, 3);
    ++goals[m.goal];
    looks.insert(m.tileSet);
    kinds.insert(m.kinds.begin(), m.kinds.end());
    large = large || (m.width >= 90 && m.height >= 70);
    // the world map sorts by reward, keeping the list's order among equals: the list is already sorted
    if (i > 0) {
      EXPECT_LE(missions[i - 1].reward, m.reward) << m.file;
    }
  }
  for (int g = 0; g < 4; ++g) EXPECT_GE(goals[g], 2) << "goal " << g;
  EXPECT_EQ(looks, (std::set<std::string>{"gfx\\tiles\\city.til", "gfx\\tiles\\harbour.til",
                                          "gfx\\tiles\\desert.til"}));
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(large);

  // The credits file unscrambles to text without a premature end.
  std::vector<uint8_t> credits = ReadAll(out / "menu" / "credits.dat");
  ASSERT_FALSE(credits.empty());
  for (uint8_t b : credits) EXPECT_NE(b, 0);
  std::filesystem::remove_all(out);
}

}  // namespace

#endif
