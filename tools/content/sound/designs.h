// The sound designs of the pack, one function each. A design returns its raw mix; the sound set
// (sound_set.h) takes off DC, fades the edges and sets the level.
#pragma once

#include <string>

#include "content/sound/dsp.h"

namespace content::sound {

// Weapons (weapons.cpp).
Signal PistolShot();
Signal SilencedPistolShot();
Signal MachineGunShot();  // one element of a burst: shorter than the 90 ms between two shots
Signal SniperShot();
Signal EmptyClick();
Signal KnifeSwoosh();
Signal PhaserSweep();
Signal RocketLaunch();
Signal Reload();

// Blasts and engines (blasts.cpp).
Signal Explosion();
Signal GasHiss();
// A roar that repeats seamlessly: its last sample runs into its first. JetRoar renders the roar over
// several periods of kJetLoopSeconds (the first still settling); the loop is its last period.
constexpr double kJetLoopSeconds = 3.0;
Signal JetRoar(int periods);
Signal JetLoop();

// People (people.cpp). The two words need espeak-ng.
Signal Footstep();
Signal HurtGrunt();
Signal DeathCry();
bool AlarmShout(Signal& out, std::string& error);
bool HostageCheer(Signal& out, std::string& error);
// Their English twins: espeak-ng's English voice, the same intonation.
bool AlarmShoutEnglish(Signal& out, std::string& error);
bool HostageCheerEnglish(Signal& out, std::string& error);

// Interface (interface.cpp).
Signal MessageBeep();
Signal LowTick();
Signal LetterBlip();
Signal StrikeCalled();  // the air strike is on its way

// The enemies' notice cues (interface.cpp): a bright rising stab when one sees the agent, a soft
// questioning pair of notes when one hears something and goes to look.
Signal SpottedSting();
Signal SuspectHum();

}  // namespace content::sound
