// The generators of the art, one per subject; WriteArt calls them in turn. Each returns false when a
// picture could not be made or written.
#pragma once

#include <string>

#include "content/art/raster.h"
#include "content/art/text.h"
#include "content/common/pack.h"

namespace content::art {

bool WriteMenus(Pack& pack, const std::string& sources);
bool WriteTitle(Pack& pack);
bool WritePda(Pack& pack);
bool WriteWorldMap(Pack& pack);
bool WriteTiles(Pack& pack);
bool WriteFigures(Pack& pack);
bool WriteEffects(Pack& pack);

// Large bevelled letters with a polished-metal face, lit from the top left, a dark rim and a drop shadow.
// `warm` gives brass instead of steel.
struct MetalStyle {
  int bevel = 5;
  int rim = 2;
  int shadow = 4;
  bool warm = false;
};
Canvas MetalText(FontFace& face, const std::string& text, int px, const MetalStyle& style, int tracking = 0);
// Largest size from maxPx down at which the metal text fits maxW x maxH.
Canvas MetalTextFit(FontFace& face, const std::string& text, int maxPx, int maxW, int maxH,
                    const MetalStyle& style, int tracking = 0);

// Copies every `sources`/menus/*.mnu to menu\<name>.mnu, in sorted order, byte for byte.
bool CopyMenuScripts(Pack& pack, const std::string& sources);

}  // namespace content::art
