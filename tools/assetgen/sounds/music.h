#pragma once
// Our compositions as note data: each track is a key, a mode, a form of
// sections with chord progressions, a melody grown from its rhythm cells,
// accompaniment, bass and percussion in the track's own styles.
#include <cstdint>
#include <string>
#include <vector>

#include "sounds/render.h"

namespace sounds {

enum class Mode { Major, Minor, Dorian, Harmonic, Phrygian, Mixolydian };

struct Voice {
  int program = 0;
  int bank = 0;
  int volume = 100;
  int pan = 64;
};

struct Section {
  char letter = 'A';     // sections with one letter share their melody
  std::string chords;    // one token a bar; "4-5" splits a bar
  int density = 2;       // 0 sparse .. 3 full
  int lead = 0;          // 0: the lead voice sings, 1: the second voice
  int octave = 0;        // melody register shift in octaves
  bool melody = true;
};

struct TrackSpec {
  std::string name;
  int tonic = 0;  // pitch class, 0 = C
  Mode mode = Mode::Major;
  int beatsPerBar = 4;
  double tempoLo = 90, tempoHi = 120;
  Voice lead, lead2, pad, accomp, bass, extra, drums;
  int leadLo = 67, leadHi = 84;
  int accLo = 55, accHi = 76;
  std::string accStyle = "arp8";
  std::string bassStyle = "half";
  std::string drumStyle = "rock";
  std::string extraStyle = "none";
  std::vector<std::string> rhythms;  // melody cells, one bar each, beats (negative = rest)
  std::string cadence;               // the last bar of a phrase
  std::vector<Section> form;         // the loop
  std::string intro;                 // intro chords, the last bar leads into the loop
  float reverb = 0.25f;
  float swing = 0;                   // delay of off-beat eighths, in beats
  std::uint32_t seed = 1;
};

struct Composition {
  std::vector<Event> intro, loop;
  double framesPerBeat = 0;
  int loopBars = 0, introBars = 0, pickupBeats = 0;
  double tempo = 0;
  std::int64_t leadFrames = 0;  // silence before the intro's first note
};

Composition Compose(const TrackSpec& spec, std::int64_t introFrames, std::int64_t loopFrames);

// The 17 tracks.
std::vector<TrackSpec> AllTracks();

}  // namespace sounds
