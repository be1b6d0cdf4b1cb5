#pragma once
#include <string>

#include "common/pack.h"

namespace content {
// Compiles the text maps of `sources`/maps into .map files and writes the mission list and the credits.
bool WriteCampaign(Pack& pack, const std::string& sources);
}  // namespace content
