// quarzel-content OUTDIR [--content DIR]: writes the whole default content pack into OUTDIR.
// quarzel-content --icons DIR [--app-id ID]: writes the desktop icons into DIR/hicolor/.
// The output is deterministic: two runs give identical bytes.
// quarzel-content --missions [--content DIR]: prints the campaign table of content/README.md.
// quarzel-content --watch NAME [--content DIR]: draws what the enemies of map NAME watch and says how a
// careful player gets through it.
#include <cstdio>
#include <cstring>
#include <string>

#include "content/art/art.h"
#include "content/art/icon.h"
#include "content/campaign/campaign.h"
#include "content/campaign/mission_report.h"
#include "content/common/pack.h"
#include "content/music/music.h"
#include "content/sound/sound.h"

#ifndef QUARZEL_CONTENT_DIR
// Source folder used when --content is absent; the build may define another.
#define QUARZEL_CONTENT_DIR "content"
#endif

namespace {

constexpr const char* kUsage =
    "usage: quarzel-content OUTDIR [--content DIR]     write the content pack into OUTDIR\n"
    "       quarzel-content --icons DIR [--app-id ID]   write the desktop icons into DIR/hicolor/\n"
    "       quarzel-content --missions [--content DIR] print the campaign's table of missions\n"
    "       quarzel-content --watch NAME [--content DIR]\n"
    "                                                  draw what the enemies of maps/NAME.txt watch\n";

// The table is printed even when some rows failed; errors and the campaign's rise faults go to
// stderr, and either one makes the exit status 1.
int PrintMissions(const std::string& sources) {
  std::vector<content::MissionRow> rows;
  std::vector<std::string> errors;
  bool ok = content::BuildMissionRows(sources, rows, errors);
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  std::printf("%s", content::FormatMissionTable(rows).c_str());
  const std::vector<std::string> faults = content::CampaignRiseFaults(rows);
  for (const std::string& f : faults) std::fprintf(stderr, "quarzel-content: %s\n", f.c_str());
  return ok && faults.empty() ? 0 : 1;
}

int PrintWatch(const std::string& sources, const std::string& name) {
  std::string path = sources + "/maps/" + name + ".txt";
  std::vector<uint8_t> text;
  content::CompiledMap map;
  std::vector<std::string> errors;
  if (!content::ReadFileBytes(path, text)) {
    std::fprintf(stderr, "quarzel-content: cannot read %s\n", path.c_str());
    return 1;
  }
  // Compile errors are printed but do not stop the report; only a map with no tiles or a negative
  // goal ends here with status 1, and otherwise ok decides the status at the end.
  bool ok = content::CompileMapSource(path, std::string(text.begin(), text.end()), map, errors);
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (map.source.grid.tiles.empty() || map.source.goal < 0) return 1;
  const maprules::MissionLayout layout = content::LayoutOf(map.source);
  // The unseen-route result feeds both the drawing and the fight plan below, and its seen counts
  // and routes are read afterwards.
  const maprules::UnseenRouteResult r =
      maprules::FindUnseenRoute(maprules::GridWorld{map.source.grid}, layout);
  std::printf("%s", content::DrawWatch(map.source, r).c_str());
  // The fight plan: where each enemy in it starts, in turn, "!" after an open fight.
  const maprules::FightPlan plan = maprules::PlanFights(maprules::GridWorld{map.source.grid}, layout, r);
  if (plan.found) {
    std::printf("%s: difficulty %d: fights", name.c_str(), plan.difficulty);
    for (size_t i = 0; i < plan.order.size(); ++i) {
      // Each enemy is named by the cell of its first pose's eye, printed as column,row.
      const maprules::Point eye = layout.enemies[plan.order[i]].poses.front().eye;
      const maprules::Cell at = maprules::CellOf(eye);
      std::printf(" %d,%d%s", at.col, at.row, plan.open[i] ? "!" : "");
    }
    std::printf(", %d brought by open fights, %d patrols in the way\n", plan.joiners, plan.patrolsInTheWay);
  } else {
    std::printf("%s: no order of dealing with the guards opens the goal\n", name.c_str());
  }
  const maprules::Cell start = map.source.start;
  // Inside guards the index, so a start cell off the grid never reads seen.
  if (map.source.grid.Inside(start) && r.seen[map.source.grid.IndexOf(start)] == maprules::kAllSamplesSeen)
    std::printf("%s: a patrol comes by where the player starts\n", name.c_str());
  // Without a goal place there are no routes to report, so the route lines and the guard count are
  // skipped.
  if (!r.hasGoalPlace) {
    std::printf("%s: every enemy is the goal\n", name.c_str());
    return ok ? 0 : 1;
  }
  // Prints a route's length in tiles to one decimal, or "none" when the optional is empty.
  auto say = [&](const char* what, const std::optional<maprules::Route>& route) {
    if (route)
      std::printf("%s: %s: %.1f tiles\n", name.c_str(), what, route->tiles);
    else
      std::printf("%s: %s: none\n", name.c_str(), what);
  };
  say("shortest route no enemy sees", r.route);
  say("shortest route no guard or boss sees", r.routePastPosts);
  std::printf("%s: guards to deal with: %d\n", name.c_str(), r.guardsToDealWith);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::string sources = QUARZEL_CONTENT_DIR;
  std::string icons;
  std::string appId = "quarzel";
  std::string watch;
  bool missions = false;
  // One pass over the arguments: an option that takes a value consumes the next argument, but as
  // the last argument it falls through to the plain case and may become OUTDIR. The first plain
  // argument is OUTDIR; a second one ends the run with status 2.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
      sources = argv[++i];
    } else if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc) {
      icons = argv[++i];
    } else if (std::strcmp(argv[i], "--app-id") == 0 && i + 1 < argc) {
      appId = argv[++i];
    } else if (std::strcmp(argv[i], "--missions") == 0) {
      missions = true;
    } else if (std::strcmp(argv[i], "--watch") == 0 && i + 1 < argc) {
      watch = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("%s", kUsage);
      return 0;
    } else if (out.empty()) {
      out = argv[i];
    } else {
      std::fprintf(stderr, "quarzel-content: unexpected argument %s\n", argv[i]);
      return 2;
    }
  }
  // --missions wins over --watch, and both win over writing icons or the pack; the other options
  // are then ignored.
  if (missions) return PrintMissions(sources);
  if (!watch.empty()) return PrintWatch(sources, watch);
  // Icons alone are written only without OUTDIR; both together are a usage error below.
  if (!icons.empty() && out.empty()) {
    if (!content::WriteIcons(icons, appId)) {
      std::fprintf(stderr, "quarzel-content: cannot write the icons into %s\n", icons.c_str());
      return 1;
    }
    return 0;
  }
  if (out.empty() || !icons.empty()) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  content::Pack pack(out);
  // ok comes after each call, so every step still runs after an earlier failure, and any failure
  // still marks the pack incomplete.
  bool ok = content::WriteArt(pack, sources);
  ok = content::WriteSounds(pack) && ok;
  ok = content::WriteMusic(pack) && ok;
  ok = content::WriteCampaign(pack, sources) && ok;
  // Failed() reports any write that failed inside the pack, whichever step made it.
  if (!ok || pack.Failed()) {
    std::fprintf(stderr, "quarzel-content: the pack is incomplete\n");
    return 1;
  }
  std::printf("quarzel-content: %zu files written to %s\n", pack.Written().size(), out.c_str());
  return 0;
}
