// The art of the default pack; every picture is drawn in code, every letter comes from DejaVu.
#include "content/art/art.h"

#include "content/art/fonts.h"
#include "content/art/parts.h"

namespace content {

bool WriteArt(Pack& pack, const std::string& sources) {
  bool ok = art::WriteFonts(pack);
  ok = art::WriteMenus(pack, sources) && ok;
  ok = art::WriteTitle(pack) && ok;
  ok = art::WritePda(pack) && ok;
  ok = art::WriteWorldMap(pack) && ok;
  ok = art::WriteTiles(pack) && ok;
  ok = art::WriteFigures(pack) && ok;
  ok = art::WriteEffects(pack) && ok;
  return ok;
}

}  // namespace content
