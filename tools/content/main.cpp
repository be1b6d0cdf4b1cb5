// quarzel-content OUTDIR [--content DIR]: writes the whole default content pack into OUTDIR.
// quarzel-content --icons DIR [--app-id ID]: writes the desktop icons into DIR/hicolor/.
// The output is deterministic: two runs give identical bytes.
#include <cstdio>
#include <cstring>
#include <string>

#include "art/art.h"
#include "art/icon.h"
#include "campaign/campaign.h"
#include "common/pack.h"
#include "sound/sound.h"

#ifndef QUARZEL_CONTENT_DIR
#define QUARZEL_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
  std::string out;
  std::string sources = QUARZEL_CONTENT_DIR;
  std::string icons;
  std::string appId = "quarzel";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
      sources = argv[++i];
    } else if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc) {
      icons = argv[++i];
    } else if (std::strcmp(argv[i], "--app-id") == 0 && i + 1 < argc) {
      appId = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::printf(
          "usage: quarzel-content OUTDIR [--content DIR]\n"
          "       quarzel-content --icons DIR [--app-id ID]\n");
      return 0;
    } else if (out.empty()) {
      out = argv[i];
    } else {
      std::fprintf(stderr, "quarzel-content: unexpected argument %s\n", argv[i]);
      return 2;
    }
  }
  if (!icons.empty() && out.empty()) {
    if (!content::WriteIcons(icons, appId)) {
      std::fprintf(stderr, "quarzel-content: cannot write the icons into %s\n", icons.c_str());
      return 1;
    }
    return 0;
  }
  if (out.empty() || !icons.empty()) {
    std::fprintf(stderr, "usage: quarzel-content OUTDIR [--content DIR]\n");
    return 2;
  }
  content::Pack pack(out);
  bool ok = content::WriteArt(pack, sources);
  ok = content::WriteSounds(pack) && ok;
  ok = content::WriteCampaign(pack, sources) && ok;
  if (!ok || pack.Failed()) {
    std::fprintf(stderr, "quarzel-content: the pack is incomplete\n");
    return 1;
  }
  std::printf("quarzel-content: %zu files written to %s\n", pack.Written().size(), out.c_str());
  return 0;
}
