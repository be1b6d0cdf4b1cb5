#pragma once
#include <string>

#include "content/common/pack.h"

namespace content {
// Compiles the text maps of `sources`/maps into .map files and writes the mission list, the credits and
// the demos of `sources`/demos (as demos\NAME.dem).
bool WriteCampaign(Pack& pack, const std::string& sources);
}  // namespace content
