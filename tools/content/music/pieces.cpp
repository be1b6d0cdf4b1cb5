// The music's scores. Every loop is built from sections of eight bars that bring layers in and take them
// out, so a piece can run for minutes; its last section leads back into its first. Missions carry their
// tension in the rhythm, keep the melody sparse and leave the band of footsteps and shots (about 1 to
// 5 kHz) mostly to the game.
#include "content/music/pieces.h"

#include <string>

namespace content::music {

namespace {

double Bar(int bar) {
  return bar * 4.0;
}

int N(const char* name) {
  return NoteNumber(name);
}

// A chord as note names.
std::vector<int> Ch(std::initializer_list<const char*> names) {
  std::vector<int> out;
  for (const char* n : names) out.push_back(N(n));
  return out;
}

}  // namespace

Piece Theme() {
  // D minor at 96: eight bars of intro and bridge around three times eight of the motif.
  Piece p;
  p.bpm = 96;
  p.beats = Bar(32);
  p.rmsDb = -16;
  p.echoBeats = 0.75;
  p.echoFeedback = 0.38;
  Track& pad = p.NewTrack(Inst::kPad, 0.35, 0, 0, 0.5);
  Track& arp = p.NewTrack(Inst::kPluck, 0.22, 0.5, 0.5, 0.2);
  Track& bass = p.NewTrack(Inst::kBass, 0.5, 0);
  Track& lead = p.NewTrack(Inst::kLead, 0.32, -0.15, 0.6, 0.3);
  Track& bell = p.NewTrack(Inst::kBell, 0.16, 0.55, 0.5, 0.3);
  Track& kick = p.NewTrack(Inst::kKick, 0.7, 0);
  Track& snare = p.NewTrack(Inst::kSnare, 0.3, 0.1, 0, 0.35);
  Track& hat = p.NewTrack(Inst::kHatClosed, 0.16, -0.4);
  Track& open = p.NewTrack(Inst::kHatOpen, 0.12, 0.4);

  const std::vector<std::vector<int>> chords = {
      Ch({"D3", "F3", "A3"}), Ch({"Bb2", "D3", "F3"}), Ch({"F3", "A3", "C4"}),  Ch({"C3", "E3", "G3"}),
      Ch({"D3", "F3", "A3"}), Ch({"Bb2", "D3", "F3"}), Ch({"G3", "Bb3", "D4"}), Ch({"A2", "C#3", "E3"}),
  };
  const char* roots[8] = {"D2", "Bb1", "F2", "C2", "D2", "Bb1", "G1", "A1"};
  const char* arps[8] = {"D4 F4 A4 D5 A4 F4",   "Bb3 D4 F4 Bb4 F4 D4", "F4 A4 C5 F5 C5 A4",
                         "C4 E4 G4 C5 G4 E4",   "D4 F4 A4 D5 A4 F4",   "Bb3 D4 F4 Bb4 F4 D4",
                         "G4 Bb4 D5 G5 D5 Bb4", "A3 C#4 E4 A4 E4 C#4"};
  // the motif and its answers, two bars each, in eighths
  const char* motif = "D5 - A4 Bb4 A4 - F4 - G4 A4 E4 - D4 - - -";
  const char* motifOnF = "C5 - G4 A4 G4 - E4 - F4 G4 D4 - C4 - - -";
  const char* cadence = "Bb4 - A4 G4 F4 - E4 - E4 - - - C#5 - - -";
  const char* high = "D6 - A5 Bb5 A5 - F5 - G5 A5 E5 - D5 - - -";
  const char* answer = "F5 - E5 D5 C5 - A4 - Bb4 - A4 G4 A4 - - -";

  for (int bar = 0; bar < 32; ++bar) {
    const int c = bar % 8;
    const double b = Bar(bar);
    const bool intro = bar < 4, bridge = bar >= 28;
    pad.Chord(b, 4, chords[c], intro || bridge ? 0.9 : 0.7);
    // the arpeggio in triplets, twelve to the bar: a rolling figure under everything
    arp.Steps(b, 1.0 / 3, std::string(arps[c]) + " " + arps[c], intro || bridge ? 0.8 : 0.5);
    if (!intro) {
      bass.Steps(b, 0.5,
                 std::string(roots[c]) + " . " + roots[c] + " " + roots[c] + " . " + roots[c] + " " +
                     roots[c] + " .",
                 bridge ? 0.6 : 0.9);
    }
    if (bar >= 4 && bar < 28) {
      kick.Steps(b, 0.5, "x . . x x . . .");
      snare.Steps(b, 1, bar >= 12 ? ". x . x" : ". . . x", 0.9);
      hat.Steps(b, 0.5, "x o x o x o x o", bar >= 12 ? 1.0 : 0.7);
      if (bar % 4 == 3) open.Steps(b, 0.5, ". . . . . . . x");
      if (bar % 8 == 7 && bar >= 12) snare.Steps(b + 3, 0.25, "o o x x", 0.7);
    }
  }
  // the melody: the motif over bars 4..11, answered over 12..19, high over 20..27
  auto two = [&](int bar, const char* line) { lead.Steps(Bar(bar), 0.5, line); };
  two(4, motif);
  two(6, motifOnF);
  two(8, motif);
  two(10, cadence);
  two(12, answer);
  two(14, motifOnF);
  two(16, answer);
  two(18, cadence);
  two(20, high);
  two(22, motifOnF);
  two(24, high);
  two(26, cadence);
  // the bell doubles the motif's first notes far off in the last round and in the bridge
  for (int bar : {20, 24, 28, 30}) bell.Steps(Bar(bar), 1, "D6 . A5 . F5 . E5 .", 0.8);
  return p;
}

Piece WorldMap() {
  // A minor at 84: pads and a soft plucked figure, a bell now and then; no drums but a rim and a shaker.
  Piece p;
  p.bpm = 84;
  p.beats = Bar(24);
  p.rmsDb = -20;
  p.echoBeats = 1.5;
  p.echoFeedback = 0.4;
  Track& pad = p.NewTrack(Inst::kPad, 0.4, 0, 0, 0.6);
  Track& pluck = p.NewTrack(Inst::kPluck, 0.2, -0.45, 0.6, 0.3);
  Track& sub = p.NewTrack(Inst::kSubBass, 0.5, 0);
  Track& bell = p.NewTrack(Inst::kBell, 0.13, 0.5, 0.7, 0.4);
  Track& rim = p.NewTrack(Inst::kRim, 0.15, 0.3, 0.3, 0.3);
  Track& shaker = p.NewTrack(Inst::kShaker, 0.1, -0.3);

  const std::vector<std::vector<int>> chords = {
      Ch({"A3", "C4", "E4"}), Ch({"F3", "A3", "C4"}),  Ch({"C3", "E3", "G3", "B3"}),
      Ch({"G3", "B3", "D4"}), Ch({"A3", "C4", "E4"}),  Ch({"F3", "A3", "C4", "E4"}),
      Ch({"D3", "F3", "A3"}), Ch({"E3", "G#3", "B3"}),
  };
  const char* roots[8] = {"A1", "F1", "C2", "G1", "A1", "F1", "D2", "E2"};
  const char* figures[8] = {"A3 E4 C5 E4 B4 E4 C5 E4", "F3 C4 A4 C4 G4 C4 A4 C4",  "C4 G4 E5 G4 D5 G4 E5 G4",
                            "G3 D4 B4 D4 A4 D4 B4 D4", "A3 E4 C5 E4 B4 E4 C5 E4",  "F3 C4 A4 C4 G4 C4 E5 C4",
                            "D4 A4 F5 A4 E5 A4 F5 A4", "E3 B3 G#4 B3 A4 B3 G#4 B3"};
  for (int bar = 0; bar < 24; ++bar) {
    const int c = bar % 8;
    const double b = Bar(bar);
    pad.Chord(b, 4, chords[c], 0.8);
    sub.Add(b, 3.5, N(roots[c]), 0.9);
    if (bar >= 8 || bar % 2 == 0) pluck.Steps(b, 0.5, figures[c], bar >= 8 && bar < 16 ? 0.8 : 0.6);
    if (bar >= 4) rim.Steps(b, 1, ". . x .", 0.8);
    if (bar >= 8 && bar < 20) shaker.Steps(b, 0.5, "o o x o o o x o", 0.8);
  }
  // the bell's quiet line over the middle
  bell.Steps(Bar(8), 1, "E5 . . C5 . . B4 . A4 . . . . . . .");
  bell.Steps(Bar(12), 1, "E5 . . C5 . . D5 . B4 . . . . . . .");
  bell.Steps(Bar(16), 1, "A5 . . G5 . . E5 . F5 . . E5 . . . .");
  return p;
}

Piece Harbour() {
  // E minor at 108, eight sections of eight bars. A low drone and a pulsing bass carry it; steel rings far
  // off on the quay, a foghorn of brass every few bars, a plucked fragment now and then.
  Piece p;
  p.bpm = 108;
  p.beats = Bar(64);
  p.rmsDb = -19;
  p.echoBeats = 0.75;
  p.echoFeedback = 0.45;
  Track& drone = p.NewTrack(Inst::kPad, 0.38, 0, 0, 0.5);
  Track& bass = p.NewTrack(Inst::kBass, 0.5, 0);
  Track& sub = p.NewTrack(Inst::kSubBass, 0.35, 0);
  Track& kick = p.NewTrack(Inst::kKick, 0.6, 0);
  Track& rim = p.NewTrack(Inst::kRim, 0.16, -0.35, 0.4, 0.3);
  Track& shaker = p.NewTrack(Inst::kShaker, 0.11, 0.45);
  Track& clank = p.NewTrack(Inst::kClank, 0.16, -0.6, 0.6, 0.7);
  Track& horn = p.NewTrack(Inst::kBrass, 0.16, 0.2, 0, 0.8);
  Track& pluck = p.NewTrack(Inst::kPluck, 0.2, 0.5, 0.6, 0.3);

  // two cycles of four bars, the second darker
  const std::vector<std::vector<int>> chords = {
      Ch({"E3", "B3", "G3"}), Ch({"E3", "B3", "G3"}), Ch({"C3", "G3", "E3"}), Ch({"D3", "A3", "F#3"}),
      Ch({"A2", "E3", "C3"}), Ch({"E3", "B3", "G3"}), Ch({"C3", "G3", "E3"}), Ch({"B2", "F#3", "D#3"}),
  };
  const char* roots[8] = {"E2", "E2", "C2", "D2", "A1", "E2", "C2", "B1"};
  // the bass's four figures in eighths; {r} is the root, {o} the octave above
  const char* figures[4] = {"r r . r r . r o", "r . r r . r o r", "r r . r . r r .", "r . . r r . o ."};

  auto figure = [&](int f, const char* root) {
    std::string out, r = root, o = r;
    o.back() = char(o.back() + 1);
    for (char ch : std::string(figures[f])) {
      if (ch == 'r')
        out += r;
      else if (ch == 'o')
        out += o;
      else
        out += ch;
    }
    return out;
  };

  for (int bar = 0; bar < 64; ++bar) {
    const int section = bar / 8, c = bar % 8;
    const double b = Bar(bar);
    drone.Chord(b, 4, chords[c], 0.6 + 0.1 * (section % 2));
    const bool bassIn = section != 0 && section != 4;
    const bool drums = section >= 2 && section != 4 && section != 7;
    if (bassIn) bass.Steps(b, 0.5, figure((bar / 2 + section) % 4, roots[c]), section == 7 ? 0.6 : 0.85);
    if (!bassIn || section == 7) sub.Add(b, 3.8, N(roots[c]), 0.8);
    if (drums) {
      kick.Steps(b, 1, section >= 5 ? "x . x ." : "x . . .");
      if (section >= 3 && bar % 4 == 3) kick.Steps(b + 3, 0.5, ". x", 0.7);
      rim.Steps(b, 1, ". . . x", 0.9);
      if (section == 3 || section == 6) rim.Steps(b, 0.5, ". . . o . . . .");
    }
    if (section >= 1)
      shaker.Steps(b, 0.25,
                   section == 4 ? "o . o . o . o . o . o . o . x ." : "o o x o o o x o o o x o o o x o", 0.8);
    // steel on the quay: on an offbeat every other bar, moving between two pitches
    if (bar % 2 == 1) clank.Steps(b + 2.5, 1, bar % 4 == 1 ? "B3" : "E4", section == 4 ? 0.9 : 0.55);
    // the foghorn at the start of every fourth bar, low
    if (bar % 8 == 0) horn.Add(b, 6, N(section % 2 ? "B1" : "E2"), 0.8);
  }
  // a plucked fragment in sections 3, 5 and 6: a few notes, then space
  const char* fragments[3] = {"E4 . G4 . F#4 . . . E4 . . . . . . . B3 . D4 . E4 . . . . . . . . . . .",
                              "B4 . A4 . G4 . . . F#4 . . . E4 . . . G4 . F#4 . E4 . . . D4 . . . E4 . . .",
                              "E5 . . . D5 . B4 . . . . . A4 . G4 . . . . . F#4 . . . E4 . . . . . . ."};
  for (int i = 0; i < 3; ++i) {
    const int start = (i == 0 ? 3 : i == 1 ? 5 : 6) * 8;
    pluck.Steps(Bar(start), 0.5, fragments[i], 0.8);
    pluck.Steps(Bar(start + 4), 0.5, fragments[(i + 1) % 3], 0.6);
  }
  return p;
}

Piece City() {
  // C minor at 122: a syncopated bass in sixteenths, tight drums, chord stabs on the offbeats.
  Piece p;
  p.bpm = 122;
  p.beats = Bar(64);
  p.rmsDb = -19;
  p.echoBeats = 0.75;
  p.echoFeedback = 0.3;
  Track& pad = p.NewTrack(Inst::kPad, 0.26, 0, 0, 0.4);
  Track& bass = p.NewTrack(Inst::kBass, 0.5, 0);
  Track& kick = p.NewTrack(Inst::kKick, 0.65, 0);
  Track& snare = p.NewTrack(Inst::kSnare, 0.26, 0.05, 0, 0.3);
  Track& hat = p.NewTrack(Inst::kHatClosed, 0.13, 0.35);
  Track& open = p.NewTrack(Inst::kHatOpen, 0.09, -0.35);
  Track& stab = p.NewTrack(Inst::kStab, 0.13, -0.3, 0.5, 0.2);
  Track& lead = p.NewTrack(Inst::kLead, 0.16, 0.3, 0.6, 0.3);

  const std::vector<std::vector<int>> chords = {
      Ch({"C4", "Eb4", "G4"}), Ch({"Ab3", "C4", "Eb4"}), Ch({"Eb4", "G4", "Bb4"}), Ch({"Bb3", "D4", "F4"}),
      Ch({"F3", "Ab3", "C4"}), Ch({"Ab3", "C4", "Eb4"}), Ch({"C4", "Eb4", "G4"}),  Ch({"G3", "B3", "D4"}),
  };
  const char* roots[8] = {"C2", "Ab1", "Eb2", "Bb1", "F1", "Ab1", "C2", "G1"};
  const char* grooves[3] = {"r . . r . . r . . . r . r . o .", "r . . r . . r . r . . r . . o r",
                            "r . r . . r . . r . . r . r . ."};
  auto groove = [&](int g, const char* root) {
    std::string out, r = root, o = r;
    o.back() = char(o.back() + 1);
    for (char ch : std::string(grooves[g])) {
      if (ch == 'r')
        out += r;
      else if (ch == 'o')
        out += o;
      else
        out += ch;
    }
    return out;
  };
  for (int bar = 0; bar < 64; ++bar) {
    const int section = bar / 8, c = bar % 8;
    const double b = Bar(bar);
    const bool breakdown = section == 4;
    pad.Chord(b, 4, chords[c], breakdown ? 0.9 : 0.5);
    if (section >= 1 && !breakdown) bass.Steps(b, 0.25, groove((section + bar / 4) % 3, roots[c]), 0.9);
    if (breakdown) bass.Add(b, 3.5, N(roots[c]), 0.6);
    if (section >= 2 && !breakdown) {
      kick.Steps(b, 0.25, "x . . . . . x . . . x . . . . .");
      snare.Steps(b, 1, ". x . x", 0.9);
      if (bar % 8 == 7) snare.Steps(b + 3, 0.25, "o x o x", 0.8);
    } else if (section < 2) {
      kick.Steps(b, 1, "x . . .", 0.8);
    }
    hat.Steps(b, 0.25, breakdown ? "o . . . o . . . o . . . o . . ." : "x o o x x o o x x o o x x o o x",
              section == 0 ? 0.6 : 1.0);
    if (section >= 2 && !breakdown && bar % 2 == 1) open.Steps(b, 0.5, ". . . . . . . x");
    if (section == 3 || section == 5 || section == 6) stab.Chord(b + 0.75, 0.25, chords[c], 0.9);
    if (section == 6 && bar % 2 == 0) stab.Chord(b + 2.75, 0.25, chords[c], 0.7);
  }
  // a short lead call in sections 5 and 6: two bars, then six of nothing
  for (int bar : {40, 48, 52}) lead.Steps(Bar(bar), 0.5, "G4 - Bb4 - C5 . Bb4 G4 . . F4 - G4 - - -", 0.8);
  return p;
}

Piece Desert() {
  // D Phrygian at 100: a drone on D and A, goblet drums, a plucked riff that climbs as the sections pass.
  Piece p;
  p.bpm = 100;
  p.beats = Bar(60);
  p.rmsDb = -19;
  p.echoBeats = 0.5;
  p.echoFeedback = 0.35;
  Track& drone = p.NewTrack(Inst::kPad, 0.34, 0, 0, 0.5);
  Track& sub = p.NewTrack(Inst::kSubBass, 0.4, 0);
  Track& doum = p.NewTrack(Inst::kHandDrum, 0.5, -0.2, 0, 0.3);
  Track& tek = p.NewTrack(Inst::kHandDrum, 0.22, 0.35, 0.2, 0.3);
  Track& kick = p.NewTrack(Inst::kKick, 0.5, 0);
  Track& shaker = p.NewTrack(Inst::kShaker, 0.11, -0.45);
  Track& riff = p.NewTrack(Inst::kPluck, 0.26, 0.3, 0.5, 0.3);
  Track& lead = p.NewTrack(Inst::kLead, 0.12, -0.3, 0.6, 0.5);

  const char* riffs[3] = {"D4 Eb4 F4 . Eb4 D4 . . C4 D4 . . . . . .",
                          "D4 Eb4 F4 G4 F4 Eb4 D4 . Eb4 D4 C4 . D4 . . .",
                          "A4 Bb4 A4 G4 F4 . Eb4 . F4 Eb4 D4 . . . . ."};
  for (int bar = 0; bar < 60; ++bar) {
    const int section = bar / 8;  // seven full sections and a half one that leads back
    const double b = Bar(bar);
    // the drone sinks to C under every fourth bar, the Phrygian's pull back to D
    const bool low = bar % 4 == 3;
    drone.Chord(b, 4, low ? Ch({"C3", "G3", "Eb4"}) : Ch({"D3", "A3", "D4"}), 0.6);
    sub.Add(b, 3.8, N(low ? "C2" : "D2"), section == 0 ? 0.6 : 0.85);
    if (section >= 1) {
      doum.Steps(b, 0.5, "x . . x . . x .", 0.9, N("D3"));
      tek.Steps(b, 0.25, section >= 3 ? ". . x . x . . x . x x . . . x ." : ". . x . . . . . . . x . . . . .",
                0.8, N("A4"));
    }
    if (section >= 2 && section != 5) kick.Steps(b, 1, "x . . .", 0.8);
    if (section >= 1 && section != 5) shaker.Steps(b, 0.25, "x o o o x o o o x o o o x o o o", 0.7);
    if (section == 5) shaker.Steps(b, 0.5, "o . o . o . o .", 0.7);
    if (section >= 2 && bar % 2 == 0) riff.Steps(b, 0.25, riffs[(bar / 8) % 3], section == 5 ? 1.0 : 0.75);
  }
  // a long-held line on the lead in the sixth section only
  lead.Steps(Bar(40), 1, "A4 - - - Bb4 - - - A4 - G4 - F4 - - - Eb4 - - - D4 - - - . . . . . . . .", 0.8);
  return p;
}

Piece Accomplished() {
  // D major: a rising call in brass and bell, then the chord, held.
  Piece p;
  p.bpm = 104;
  p.beats = 10;
  p.loops = false;
  p.rmsDb = -16;
  p.echoBeats = 0.5;
  p.echoFeedback = 0.3;
  Track& brass = p.NewTrack(Inst::kBrass, 0.4, -0.1, 0.3, 0.6);
  Track& bell = p.NewTrack(Inst::kBell, 0.2, 0.4, 0.5, 0.5);
  Track& pad = p.NewTrack(Inst::kPad, 0.35, 0, 0, 0.6);
  Track& kick = p.NewTrack(Inst::kKick, 0.6, 0, 0, 0.4);
  Track& snare = p.NewTrack(Inst::kSnare, 0.25, 0, 0, 0.4);
  brass.Steps(0, 0.5, "A3 D4 F#4 A4 - - D5 - - - - - - -");
  brass.Chord(4, 4, Ch({"D4", "F#4", "A4"}), 0.7);
  bell.Steps(0, 0.5, ". . . . . . D6 . . . A5 . D6 . . .");
  pad.Chord(3, 5, Ch({"D3", "A3", "F#4"}), 0.8);
  kick.Steps(0, 1, "x . . x");
  snare.Steps(2, 0.25, "o o x x o x x x");
  return p;
}

Piece Failed() {
  // D minor, slow: the motif's fall without its answer, low brass over a dark chord that sinks.
  Piece p;
  p.bpm = 72;
  p.beats = 8;
  p.loops = false;
  p.rmsDb = -17;
  p.echoBeats = 0.75;
  p.echoFeedback = 0.35;
  Track& lead = p.NewTrack(Inst::kBrass, 0.35, -0.1, 0.4, 0.6);
  Track& pad = p.NewTrack(Inst::kPad, 0.4, 0, 0, 0.6);
  Track& sub = p.NewTrack(Inst::kSubBass, 0.5, 0);
  Track& bell = p.NewTrack(Inst::kBell, 0.12, 0.4, 0.5, 0.6);
  lead.Steps(0, 0.5, "A3 - G3 - F3 - E3 - - - D3 - - - - -");
  pad.Chord(0, 2, Ch({"D3", "F3", "A3"}), 0.8);
  pad.Chord(2, 4, Ch({"Bb2", "Db3", "F3"}), 0.8);
  sub.Add(0, 2, N("D2"), 0.9);
  sub.Add(2, 4, N("Bb1"), 0.9);
  bell.Steps(4, 1, "D5 . . .", 0.7);
  return p;
}

}  // namespace content::music
