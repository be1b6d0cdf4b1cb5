#pragma once
#include "content/common/pack.h"

namespace content {
// Every sound effect of the pack, synthesised.
bool WriteSounds(Pack& pack);
}  // namespace content
