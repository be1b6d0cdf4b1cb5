// A piece of music as a tracker would hold it: tracks of notes on a beat grid, each track one instrument
// with its level, its place between the speakers and how much of it goes to the echo and the room. The
// score renders to a stereo mix at the pack's rate; a loop's tails (held notes, echoes, the room) run on
// over its end into its start, so the last sample leads into the first as any two neighbours do.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "content/music/synth.h"

namespace content::music {

struct Note {
  double beat;    // from the piece's start
  double length;  // in beats
  int midi;
  double velocity;  // 0..1
};

struct Track {
  Inst inst = Inst::kPad;
  double gain = 1.0;
  double pan = 0.0;   // -1 left .. 1 right
  double echo = 0.0;  // send to the echo
  double room = 0.0;  // send to the room
  std::vector<Note> notes;

  void Add(double beat, double length, int midi, double velocity = 1.0) {
    notes.push_back(Note{beat, length, midi, velocity});
  }
  // Steps of `step` beats from `beat`, one token each, split by blanks: a note name ("E2", "Bb3", "F#4")
  // starts a note, "-" holds the one before a step longer, "." rests; for drums "x" strikes at full
  // velocity and "o" softly, at `midi`.
  void Steps(double beat, double step, const std::string& tokens, double velocity = 1.0, int midi = 60);
  // The notes of a chord, all at once.
  void Chord(double beat, double length, const std::vector<int>& midis, double velocity = 1.0);
};

// A note name ("C4" is 60, "A4" 69; "Bb3", "F#2") as a MIDI number; -1 when it is none.
int NoteNumber(const std::string& name);

struct Stereo {
  sound::Signal left, right;
  size_t Size() const { return left.size(); }
};

struct Piece {
  double bpm = 120;
  double beats = 0;  // the length; a loop repeats after it
  bool loops = true;
  double echoBeats = 0.75;  // the echo's delay
  double echoFeedback = 0.35;
  double rmsDb = -18;        // the level of the whole piece, dBFS
  double peakDb = -4;        // no sample above this (the codec adds a little)
  std::deque<Track> tracks;  // a deque: the pieces hold on to their tracks while adding more

  Track& NewTrack(Inst inst, double gain, double pan = 0, double echo = 0, double room = 0) {
    tracks.push_back(Track{inst, gain, pan, echo, room, {}});
    return tracks.back();
  }
  double SecondsPerBeat() const { return 60.0 / bpm; }
};

// The mix of a piece: exactly `beats` long for a loop (its tails folded into its start), a few seconds
// longer for a phrase that ends; the level set by `rmsDb` and the peaks bent under `peakDb`.
Stereo RenderPiece(const Piece& piece);

}  // namespace content::music
