// The campaign of the default pack: every text map of content/maps compiled into maps\*.map, the world
// map's mission list, the credits and the missions' winning demos.
#include "content/campaign/campaign.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "content/campaign/map_source.h"
#include "content/campaign/mission_list.h"
#include "content/text/texts.h"

namespace content {

namespace {

bool ReadText(const std::string& path, std::string& out) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

// Map names become game file names (maps\<name>.map): keep them plain.
bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 40) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

bool WriteCampaign(Pack& pack, const std::string& sources) {
  namespace fs = std::filesystem;
  std::vector<std::string> errors;
  std::map<std::string, int> rewards;
  std::map<std::string, std::string> briefings;

  std::vector<fs::path> files;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(sources) / "maps", ec))
    if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
  if (ec) errors.push_back(sources + "/maps: cannot list the map sources (" + ec.message() + ")");
  std::sort(files.begin(), files.end());

  for (const fs::path& p : files) {
    std::string text;
    if (!ReadText(p.string(), text)) {
      errors.push_back(p.string() + ":1: cannot read the file");
      continue;
    }
    CompiledMap map;
    if (!PlainName(p.stem().string())) {
      errors.push_back(p.string() + ":1: map file names use only a..z, 0..9 and _ (at most 40)");
      continue;
    }
    if (!CompileMapSource(p.string(), text, map, errors)) continue;
    std::string gameName = "maps\\" + map.name + ".map";
    rewards[gameName] = map.source.reward;
    briefings[gameName] = map.source.briefing;
    if (!pack.Write(gameName, map.bytes)) errors.push_back(p.string() + ":1: cannot write " + gameName);
  }
  if (files.empty()) errors.push_back(sources + "/maps: no map sources (*.txt)");

  std::string listPath = (fs::path(sources) / "maplist.txt").string();
  std::string listText;
  std::vector<MissionEntry> entries;
  if (!ReadText(listPath, listText)) {
    errors.push_back(listPath + ":1: cannot read the mission list");
  } else if (ParseMissionList(listPath, listText, entries, errors)) {
    // A map that failed to compile is missing from `rewards`; its own errors say why, so only check the
    // list when every map compiled.
    if (errors.empty() && CheckMissionList(listPath, entries, rewards, errors)) {
      if (!pack.WriteText("menu\\maplist.dat", FormatMissionList(entries)))
        errors.push_back(listPath + ":1: cannot write menu\\maplist.dat");
      // The texts of both languages, with the English names and briefings of these missions.
      std::vector<MissionText> missions;
      for (const MissionEntry& e : entries)
        missions.push_back({e.mapFile, e.displayName, briefings[e.mapFile], rewards[e.mapFile]});
      WriteTextCatalogues(pack, sources, missions, errors);
    }
  }

  // The missions' winning demos, recorded by tools/demo_maker: copied as they are, for the title's
  // attract mode and the replay check of the pack.
  std::vector<fs::path> demos;
  std::error_code noDemos;  // a pack without demos is still a pack
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(sources) / "demos", noDemos))
    if (e.is_regular_file() && e.path().extension() == ".dem") demos.push_back(e.path());
  std::sort(demos.begin(), demos.end());
  for (const fs::path& p : demos) {
    std::vector<uint8_t> bytes;
    if (!PlainName(p.stem().string()))
      errors.push_back(p.string() + ":1: demo file names use only a..z, 0..9 and _ (at most 40)");
    else if (!ReadFileBytes(p.string(), bytes))
      errors.push_back(p.string() + ":1: cannot read the file");
    else if (!pack.Write("demos\\" + p.stem().string() + ".dem", bytes))
      errors.push_back(p.string() + ":1: cannot write demos\\" + p.stem().string() + ".dem");
  }

  // The credits, and their English twin.
  const std::pair<fs::path, const char*> credits[] = {
      {fs::path(sources) / "credits.txt", "menu\\credits.dat"},
      {fs::path(sources) / "english" / "credits.txt", "english\\menu\\credits.dat"}};
  for (const auto& [path, gameName] : credits) {
    const std::string creditsPath = path.string();
    std::string creditsText, plain;
    if (!ReadText(creditsPath, creditsText)) {
      errors.push_back(creditsPath + ":1: cannot read the credits");
    } else if (BuildCreditsText(creditsPath, creditsText, plain, errors)) {
      if (!pack.Write(gameName, ScrambleCredits(plain)))
        errors.push_back(creditsPath + ":1: cannot write " + gameName);
    }
  }

  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  return errors.empty();
}

}  // namespace content
