// The sound effects of the pack: each file's game name, level and design, and how a design becomes the
// bytes of its .wav file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/sound/dsp.h"

namespace content::sound {

struct SoundDesign {
  const char* gameName;  // "sound\\handgun_fire.wav"
  double peakDb;         // the level of its loudest sample, dBFS
  double fadeOutMs;      // the end is faded over this long (not for loops)
  bool loops;            // played looping: no fades, the end must run into the start
  bool (*render)(Signal& out, std::string& error);
};

// Every sound of the pack, in a fixed order.
const std::vector<SoundDesign>& SoundDesigns();

// Renders a design to its final samples: DC taken off, edges faded (loops excepted), peak set.
bool RenderSound(const SoundDesign& design, Signal& out, std::string& error);
// The same, as the bytes of the .wav file.
bool RenderWave(const SoundDesign& design, std::vector<uint8_t>& wave, std::string& error);

}  // namespace content::sound
