/*
 * Turns a track spec into two note-event lists, an intro and a loop, timed in frames so that they
 * fill the given frame counts. The constructor chooses a bar count and tempo that make the loop
 * exactly loopFrames long and let the intro land near whole beats. Run cycles the spec's form of
 * sections until the loop's bars are used up, and each section emits beat-timed notes for melody,
 * pad, accompaniment, bass, extra percussion and drums. It then builds the intro from the spec's
 * intro chords plus a pickup, and ToEvents converts beats to frames. Melodies are cached per
 * section letter, the pad's centre carries from section to section, and every random choice comes
 * from rng_, seeded with the spec's seed and drawn in call order.
 */
#include "sounds/music.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace sounds {

namespace {

// Semitone offsets from the tonic for the seven degrees of each mode; every table has exactly
// seven entries, which the (deg + k) % 7 indexing in ParseChord relies on.
const std::vector<int>& ScaleOf(Mode m) {
  static const std::vector<int> major{0, 2, 4, 5, 7, 9, 11}, minor{0, 2, 3, 5, 7, 8, 10},
      dorian{0, 2, 3, 5, 7, 9, 10}, harmonic{0, 2, 3, 5, 7, 8, 11}, phrygian{0, 1, 3, 5, 7, 8, 10},
      mixo{0, 2, 4, 5, 7, 9, 10};
  switch (m) {
    case Mode::Major: return major;
    case Mode::Minor: return minor;
    case Mode::Dorian: return dorian;
    case Mode::Harmonic: return harmonic;
    case Mode::Phrygian: return phrygian;
    case Mode::Mixolydian: return mixo;
  }
  // Reached only for a Mode value the switch does not list.
  return major;
}

// Pitch class in 0..11 even for negative input: -1 gives ((-1 % 12) + 12) % 12 = 11, where a plain
// % would give -1.
int Pc(int n) { return ((n % 12) + 12) % 12; }

struct Chord {
  int root = 0;             // pitch class
  std::vector<int> pcs;     // chord tones, root first
};

// "5", "b7M", "2m7", "5s", "4M7": degree with an optional accidental and quality.
Chord ParseChord(const std::string& tok, int tonic, Mode mode) {
  // Leading 'b' and '#' each move the root by a semitone, the digit 1..7 becomes degree index
  // 0..6, and the rest of the token is the quality.
  const auto& sc = ScaleOf(mode);
  std::size_t i = 0;
  int acc = 0;
  while (i < tok.size() && (tok[i] == 'b' || tok[i] == '#')) acc += tok[i++] == 'b' ? -1 : 1;
  int deg = tok[i] - '1';
  ++i;
  std::string q = tok.substr(i);
  Chord c;
  // Example with tonic 0 in Minor and "b7M": acc -1, deg 6, sc[6] = 10, so root = Pc(9) = 9;
  // quality "M" gives intervals {0, 4, 7}, so pcs = {9, 1, 4}.
  c.root = Pc(tonic + sc[static_cast<std::size_t>(deg)] + acc);
  std::vector<int> iv;
  if (q.empty() || q == "7d" || q == "9") {
    // Diatonic triad (and seventh) stacked in the scale.
    int third = Pc(sc[static_cast<std::size_t>((deg + 2) % 7)] - sc[static_cast<std::size_t>(deg)]);
    int fifth = Pc(sc[static_cast<std::size_t>((deg + 4) % 7)] - sc[static_cast<std::size_t>(deg)]);
    iv = {0, third, fifth};
    if (q == "7d") iv.push_back(Pc(sc[static_cast<std::size_t>((deg + 6) % 7)] - sc[static_cast<std::size_t>(deg)]));
    // The ninth is stored as a pitch-class interval below 12, so it sounds as the second scale
    // step above the root.
    if (q == "9") iv.push_back(Pc(sc[static_cast<std::size_t>((deg + 1) % 7)] - sc[static_cast<std::size_t>(deg)]));
  } else if (q == "M") iv = {0, 4, 7};
  else if (q == "m") iv = {0, 3, 7};
  else if (q == "d") iv = {0, 3, 6};
  else if (q == "+") iv = {0, 4, 8};
  else if (q == "7") iv = {0, 4, 7, 10};
  else if (q == "M7") iv = {0, 4, 7, 11};
  else if (q == "m7") iv = {0, 3, 7, 10};
  else if (q == "s") iv = {0, 5, 7};
  else if (q == "s2") iv = {0, 2, 7};
  else if (q == "5") iv = {0, 7};
  else iv = {0, 4, 7};
  // Every interval list starts with 0, so pcs[0] is always the root, which the bass, cadences and
  // percussion read.
  for (int v : iv) c.pcs.push_back(Pc(c.root + v));
  return c;
}

// Runs of separators, and separators at either end, produce no empty tokens: "a  b " splits to
// {"a", "b"}.
std::vector<std::string> Split(const std::string& s, char sep = ' ') {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : s) {
    if (ch == sep) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// One rhythm cell: each token is a length in beats read with atof; a negative value marks a rest
// of that length, and a token that is not a number reads as 0.
std::vector<double> Cell(const std::string& s) {
  std::vector<double> v;
  for (auto& t : Split(s)) v.push_back(std::atof(t.c_str()));
  return v;
}

// One chord over a span of beats.
struct Seg {
  // Both are in beats, counted from the start of the note list being built.
  double start, len;
  Chord chord;
};

// One note in beats. ch selects the voice: 0 and 1 are the two lead voices, 2 pad, 3
// accompaniment, 4 bass, 5 extra, 9 drums, matching the voice table in ToEvents.
struct N {
  double beat, len;
  int key, vel, ch;
};

// Scans every key from lo to hi and keeps the closest one whose pitch class is in pcs; only a
// strictly smaller distance replaces, so a tie goes to the lower key. With target 60, pcs {4, 7}
// and range 48..72, 55 is found first (distance 5), then 64 (distance 4) wins. If no key matches,
// the target is clamped into the range.
int Nearest(int target, const std::vector<int>& pcs, int lo, int hi) {
  int best = -1, bd = 1000;
  for (int n = lo; n <= hi; ++n) {
    if (std::find(pcs.begin(), pcs.end(), Pc(n)) == pcs.end()) continue;
    int d = std::abs(n - target);
    if (d < bd) {
      bd = d;
      best = n;
    }
  }
  return best < 0 ? std::clamp(target, lo, hi) : best;
}

class Composer {
 public:
  Composer(const TrackSpec& s, std::int64_t introFrames, std::int64_t loopFrames) : s_(s), rng_(s.seed) {
    const int bpb = s.beatsPerBar;
    // Pick the bar count whose tempo fits the track and whose intro comes out
    // closest to whole beats (the rest is a short silence at the very start).
    double bestScore = 1e18;
    // Only multiples of four bars from 4 to 400 are tried. Tempo is loop beats per loop minute: if
    // kRate is 44,100, a 2,646,000-frame loop (60 s) of 32 bars of 4 gives 128 bpm and 20,671.875
    // frames per beat.
    for (int bars = 4; bars <= 400; ++bars) {
      if (bars % 4) continue;
      double tempo = bars * bpb * 60.0 * kRate / static_cast<double>(loopFrames);
      if (tempo < s.tempoLo || tempo > s.tempoHi) continue;
      double fpb = static_cast<double>(loopFrames) / (bars * bpb);
      double ib = static_cast<double>(introFrames) / fpb;
      double lead = (ib - std::floor(ib)) * fpb / kRate;
      // The score adds the intro's leftover lead in seconds, a 0.15 penalty when the bar count is
      // not a multiple of 8, and 0.004 per bpm away from the middle of the range; the strict <
      // keeps the smaller bar count on a tie.
      double score = lead + (bars % 8 ? 0.15 : 0) + std::fabs(tempo - (s.tempoLo + s.tempoHi) / 2) * 0.004;
      if (score < bestScore) {
        bestScore = score;
        out_.loopBars = bars;
        out_.tempo = tempo;
        out_.framesPerBeat = fpb;
      }
    }
    // No bar count fell inside the tempo range, so the whole process stops with status 1.
    if (out_.loopBars == 0) {
      std::fprintf(stderr, "sounds: %s has no bar count in its tempo range\n", s.name.c_str());
      std::exit(1);
    }
    // The 1e-9 keeps floor from dropping a whole beat when the division lands just under an
    // integer. Example: 100,000 intro frames at 20,671.875 frames per beat give ib 4.8375, whole
    // 4, one bar, no pickup, and leadFrames 100,000 - 82,688 = 17,312.
    double ib = static_cast<double>(introFrames) / out_.framesPerBeat;
    int whole = static_cast<int>(std::floor(ib + 1e-9));
    out_.introBars = whole / bpb;
    out_.pickupBeats = whole % bpb;
    out_.leadFrames = introFrames - static_cast<std::int64_t>(std::llround(whole * out_.framesPerBeat));
    // llround of whole * framesPerBeat can land a frame above introFrames, so the lead is clamped
    // at zero.
    if (out_.leadFrames < 0) out_.leadFrames = 0;
  }

  Composition Run(std::int64_t loopFrames) {
    const int bpb = s_.beatsPerBar;
    // The loop's sections, cycled through the form.
    std::vector<Section> secs;
    // Sections are taken from the form in order, wrapping round, and each space-separated chord
    // token is one bar. Example: a form of two 8-bar sections with 36 loop bars gives A B A B (32
    // bars), then the 4-bar remainder.
    int left = out_.loopBars;
    std::size_t fi = 0;
    while (left > 0) {
      Section sec = s_.form[fi % s_.form.size()];
      int n = static_cast<int>(Split(sec.chords).size());
      // The remainder is the last `left` bars of the form's final section; adding 32 turns an
      // ASCII capital letter into lower case, so the shortened section caches a melody apart from
      // the full one.
      if (n > left) {
        // Not enough room: the end of the form's last section closes the loop.
        sec = s_.form.back();
        auto toks = Split(sec.chords);
        std::string tail;
        for (std::size_t k = toks.size() - static_cast<std::size_t>(left); k < toks.size(); ++k) tail += toks[k] + " ";
        sec.chords = tail;
        sec.letter = static_cast<char>(sec.letter + 32);  // its own melody
        n = left;
      }
      secs.push_back(sec);
      left -= n;
      ++fi;
    }
    std::vector<N> loop;
    double beat = 0;
    for (std::size_t k = 0; k < secs.size(); ++k) {
      bool last = k + 1 == secs.size();
      // For the last section this wraps to the first, so its drum fill leads back into the loop's
      // start.
      int nextDensity = secs[(k + 1) % secs.size()].density;
      beat = EmitSection(secs[k], beat, loop, last, nextDensity);
    }
    (void)loopFrames;
    // The intro: a pickup, then its bars, which lead into the loop's first bar.
    std::vector<N> intro;
    // The intro's chords begin after the pickup beats, which Pickup fills from beat 0.
    double start = out_.pickupBeats;
    if (out_.introBars > 0) {
      auto toks = Split(s_.intro);
      std::string chords;
      // Intro bars take the last introBars tokens of the spec's intro; when there are fewer tokens
      // than bars, a negative index wraps. With 3 tokens and 5 bars the indices -2, -1, 0, 1, 2
      // become 1, 2, 0, 1, 2.
      for (int b = 0; b < out_.introBars; ++b) {
        // Aligned to the end, so the last intro bar is always the intro's last chord.
        int idx = static_cast<int>(toks.size()) - out_.introBars + b;
        while (idx < 0) idx += static_cast<int>(toks.size());
        chords += toks[static_cast<std::size_t>(idx)] + " ";
      }
      Section is;
      is.letter = 'I';
      is.chords = chords;
      // Short intros get the lowest density and no melody; lead = 1 puts an intro melody on
      // channel 1.
      is.density = out_.introBars >= 4 ? 1 : 0;
      is.melody = out_.introBars >= 4;
      is.lead = 1;
      EmitSection(is, start, intro, true, secs.front().density);
    }
    if (out_.pickupBeats > 0) Pickup(intro, out_.pickupBeats);
    Composition c = out_;
    // Intro notes are shifted by leadFrames, so the silence sits at the very start; the loop's
    // notes start at frame 0.
    c.intro = ToEvents(intro, static_cast<double>(out_.leadFrames));
    c.loop = ToEvents(loop, 0);
    (void)bpb;
    return c;
  }

 private:
  // ---- helpers ----
  std::vector<Seg> Segments(const std::string& chords, double start) {
    // Dashes split a bar into equal chord spans: "1-5" in 4/4 becomes two 2-beat segments.
    std::vector<Seg> v;
    const int bpb = s_.beatsPerBar;
    double b = start;
    for (auto& bar : Split(chords)) {
      auto parts = Split(bar, '-');
      double len = static_cast<double>(bpb) / static_cast<double>(parts.size());
      for (std::size_t i = 0; i < parts.size(); ++i) v.push_back({b + len * static_cast<double>(i), len, ParseChord(parts[i], s_.tonic, s_.mode)});
      b += bpb;
    }
    return v;
  }

  // Returns the first segment ending after beat. The 1e-9 sends a beat that sits exactly on a
  // boundary to the following segment, callers add 0.01 to land safely inside one, and a beat past
  // the end gets the last segment.
  static const Seg& At(const std::vector<Seg>& segs, double beat) {
    for (const auto& sg : segs) {
      if (beat < sg.start + sg.len - 1e-9) return sg;
    }
    return segs.back();
  }

  // Scale tones, minus any a semitone away from a chord tone outside the scale, plus the chord
  // tones. In C major over E major (4, 8, 11), G and A sit next to the foreign 8 and are dropped,
  // giving {0, 2, 4, 5, 11, 8}.
  std::vector<int> MelodySet(const Chord& c) {
    std::vector<int> set;
    for (int d : ScaleOf(s_.mode)) {
      int pc = Pc(s_.tonic + d);
      bool clash = false;
      for (int t : c.pcs) {
        if (t != pc && (Pc(t - pc) == 1 || Pc(pc - t) == 1)) {
          // A chord tone outside the scale wins over its neighbour.
          bool tInScale = false;
          for (int e : ScaleOf(s_.mode)) tInScale |= Pc(s_.tonic + e) == t;
          if (!tInScale) clash = true;
        }
      }
      if (!clash) set.push_back(pc);
    }
    for (int t : c.pcs) {
      if (std::find(set.begin(), set.end(), t) == set.end()) set.push_back(t);
    }
    return set;
  }

  // Moves to the nearest note of the set in direction dir, looking at most 4 semitones away; if
  // none is found it stays on `from`.
  int Step(int from, int dir, const std::vector<int>& set) {
    for (int n = from + dir; std::abs(n - from) <= 4; n += dir) {
      if (std::find(set.begin(), set.end(), Pc(n)) != set.end()) return n;
    }
    return from;
  }

  // ---- melody ----
  std::vector<N> Melody(const Section& sec, const std::vector<Seg>& segs, double start, int bars) {
    // Bars form 4-bar phrases. A phrase's last bar takes the cadence cell, the first two bars of
    // an odd phrase repeat the cells from four bars earlier, bar 2 repeats bar 0's cell, and other
    // bars draw a random cell from rhythms.
    const int bpb = s_.beatsPerBar;
    int lo = s_.leadLo + 12 * sec.octave, hi = s_.leadHi + 12 * sec.octave;
    std::vector<N> out;
    int prev = (lo + hi) / 2;
    std::vector<std::vector<double>> cells;
    std::vector<std::vector<int>> firstPitches;  // phrase 1's pitches, bar by bar
    for (int b = 0; b < bars; ++b) {
      int inPhrase = b % 4;
      int phrase = b / 4;
      bool lastBar = b == bars - 1 || inPhrase == 3;
      std::vector<double> cell;
      if (lastBar && !s_.cadence.empty()) {
        cell = Cell(s_.cadence);
      } else if (phrase % 2 == 1 && inPhrase < 2 && static_cast<int>(cells.size()) > b - 4) {
        cell = cells[static_cast<std::size_t>(b - 4)];
      } else if (inPhrase == 2 && b >= 2) {
        cell = cells[static_cast<std::size_t>(b - 2)];  // the motif comes back
      } else {
        cell = Cell(s_.rhythms[static_cast<std::size_t>(rng_.Below(static_cast<int>(s_.rhythms.size())))]);
      }
      cells.push_back(cell);
      // The line rises in the first half of a phrase and falls in the second, reversed in 30% of
      // bars.
      int dir = inPhrase < 2 ? 1 : -1;
      if (rng_.Uniform() < 0.3) dir = -dir;
      double t = start + b * bpb;
      std::vector<int> pitches;
      for (std::size_t i = 0; i < cell.size(); ++i) {
        double d = cell[i];
        bool rest = d < 0;
        d = std::fabs(d);
        if (!rest) {
          const Seg& sg = At(segs, t + 0.01);
          auto set = MelodySet(sg.chord);
          double inBar = std::fmod(t - start, static_cast<double>(bpb));
          // A note is strong when it falls on a whole beat that is even (0, 2), or when it lasts
          // at least a beat.
          bool strong = std::fabs(inBar - std::round(inBar)) < 1e-6 &&
                        (static_cast<int>(std::round(inBar)) % 2 == 0 || d >= 1.0);
          bool final = lastBar && i + 1 == cell.size();
          int p;
          // The opening bars of an odd phrase echo the pitches from four bars earlier, snapped to
          // chord tones on strong notes and to the melody set otherwise; rests are recorded as 0
          // and never echoed.
          if (phrase % 2 == 1 && inPhrase < 2 && b - 4 >= 0 &&
              i < firstPitches[static_cast<std::size_t>(b - 4)].size() &&
              firstPitches[static_cast<std::size_t>(b - 4)][i] > 0) {
            int want = firstPitches[static_cast<std::size_t>(b - 4)][i];
            p = strong ? Nearest(want, sg.chord.pcs, lo, hi) : Nearest(want, set, lo, hi);
          } else if (final) {
            // A closing note goes to the root; other phrase ends go to the third or fifth, with
            // indices clamped so that a two-note chord such as "5" still works.
            bool closing = (b == bars - 1) || (phrase % 2 == 1);
            std::vector<int> target = closing ? std::vector<int>{sg.chord.pcs[0]}
                                              : std::vector<int>{sg.chord.pcs[std::min<std::size_t>(1, sg.chord.pcs.size() - 1)],
                                                                 sg.chord.pcs[std::min<std::size_t>(2, sg.chord.pcs.size() - 1)]};
            p = Nearest(prev, target, lo, hi);
          } else if (strong) {
            p = Nearest(prev + dir * (1 + rng_.Below(3)), sg.chord.pcs, lo, hi);
          } else {
            p = Step(prev, dir, set);
            if (rng_.Uniform() < 0.2) p = Step(p, dir, set);
          }
          // Near either edge of the range the direction turns back, so the line bounces instead of
          // sticking at lo or hi.
          if (p >= hi - 1) dir = -1;
          if (p <= lo + 1) dir = 1;
          p = std::clamp(p, lo, hi);
          int vel = 84 + (strong ? 10 : 0) + rng_.Below(7);
          // The sounding length is 94% of the written value, leaving a small gap before the next
          // note.
          out.push_back({t, d * 0.94, p, vel, sec.lead == 0 ? 0 : 1});
          prev = p;
          pitches.push_back(p);
        } else {
          pitches.push_back(0);
        }
        t += d;
      }
      // Kept for every bar, rests included, so index b - 4 lines up with the bar four earlier.
      firstPitches.push_back(pitches);
    }
    return out;
  }

  // Close voicing of a chord near `center` within [lo, hi].
  std::vector<int> Voicing(const Chord& c, int center, int lo, int hi, int count) {
    // Each chord tone from lo to hi - 7 is tried as a bottom note; the next `count` chord tones
    // are stacked upward, and the stack whose mean lies nearest center wins. If no stack fits, a
    // single chord tone nearest center is used.
    std::vector<int> best;
    double bd = 1e9;
    for (int bottom = lo; bottom <= hi - 7; ++bottom) {
      if (std::find(c.pcs.begin(), c.pcs.end(), Pc(bottom)) == c.pcs.end()) continue;
      std::vector<int> v{bottom};
      int n = bottom;
      while (static_cast<int>(v.size()) < count && n < hi) {
        ++n;
        if (std::find(c.pcs.begin(), c.pcs.end(), Pc(n)) != c.pcs.end()) v.push_back(n);
      }
      if (static_cast<int>(v.size()) < count) continue;
      double mean = 0;
      for (int x : v) mean += x;
      mean /= static_cast<double>(v.size());
      double d = std::fabs(mean - center);
      if (d < bd) {
        bd = d;
        best = v;
      }
    }
    if (best.empty()) best = {Nearest(center, c.pcs, lo, hi)};
    return best;
  }

  // The chord argument is not read: this returns the key nearest 40 with pitch class pc, within
  // 31..50.
  int BassNote(const Chord&, int pc) { return Nearest(40, {pc}, 31, 50); }

  // ---- one section ----
  double EmitSection(const Section& sec, double start, std::vector<N>& out, bool lastSection, int nextDensity) {
    // Returns the section's end beat, so the next section starts there; every part reads the same
    // density d.
    const int bpb = s_.beatsPerBar;
    auto segs = Segments(sec.chords, start);
    int bars = static_cast<int>(Split(sec.chords).size());
    double end = start + bars * bpb;
    const int d = sec.density;

    // Melody (shared by sections of one letter).
    if (sec.melody) {
      std::vector<N> mel;
      auto it = melodies_.find(sec.letter);
      // A melody is reused only when both the letter and the exact chord string match; it is
      // stored relative to the section start and moved to this one.
      if (it != melodies_.end() && it->second.second == sec.chords) {
        for (auto n : it->second.first) {
          n.beat += start;
          n.ch = sec.lead == 0 ? 0 : 1;
          mel.push_back(n);
        }
      } else {
        mel = Melody(sec, segs, start, bars);
        std::vector<N> rel = mel;
        for (auto& n : rel) n.beat -= start;
        melodies_[sec.letter] = {rel, sec.chords};
      }
      for (auto& n : mel) {
        // Density 0 plays 10 softer and density 3 plays 6 louder, always within 30..127.
        n.vel = std::clamp(n.vel - (d == 0 ? 10 : 0) + (d == 3 ? 6 : 0), 30, 127);
        out.push_back(n);
      }
      // At full strength the other voice doubles the tune an octave below.
      if (d == 3) {
        for (auto n : mel) {
          n.ch = n.ch == 0 ? 1 : 0;
          n.key -= 12;
          n.vel -= 14;
          out.push_back(n);
        }
      }
    }

    // Pad: held chords.
    for (const auto& sg : segs) {
      auto v = Voicing(sg.chord, padCenter_, 48, 76, 4);
      // The pad's centre drifts a quarter of the way toward the new voicing's middle note, in
      // integer steps, and stays within 57..66: 62 with a middle note of 70 becomes (186 + 70) / 4
      // = 64.
      padCenter_ = (padCenter_ * 3 + v[v.size() / 2]) / 4;
      padCenter_ = std::clamp(padCenter_, 57, 66);
      int vel = 56 + d * 8;
      for (int k : v) out.push_back({sg.start, sg.len, k, vel, 2});
    }

    // Accompaniment.
    Accompany(segs, d, out);

    // Bass.
    BassLine(segs, d, out, end);

    // Extra percussion voice (timpani, taiko, bells).
    Extra(sec, segs, start, bars, d, out, lastSection, nextDensity);

    // Drums.
    Drums(start, bars, d, out, nextDensity);
    return end;
  }

  void Accompany(const std::vector<Seg>& segs, int d, std::vector<N>& out) {
    const std::string& st = s_.accStyle;
    if (st == "none") return;
    const int bpb = s_.beatsPerBar;
    for (const auto& sg : segs) {
      // Three chord tones plus the lowest one an octave up, so every pattern below has four notes
      // to index.
      auto v = Voicing(sg.chord, (s_.accLo + s_.accHi) / 2, s_.accLo, s_.accHi, 3);
      v.push_back(v[0] + 12);
      int base = 62 + d * 8;
      double end = sg.start + sg.len;
      if (st == "arp8" || st == "arp16") {
        double step = st == "arp8" ? 0.5 : 0.25;
        // At density 0 arpeggios run at half speed; with swing, notes past 0.4 of a beat are
        // pushed late by swing.
        if (d == 0) step *= 2;
        static const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
        int i = 0;
        for (double t = sg.start; t < end - 1e-9; t += step, ++i) {
          int k = v[static_cast<std::size_t>(order[i % 8]) % v.size()];
          double tt = t + (s_.swing > 0 && std::fmod(t, 1.0) > 0.4 ? s_.swing : 0);
          out.push_back({tt, step * 1.6, k, base - (i % 2) * 8, 3});
        }
      } else if (st == "strum") {
        static const double pat[] = {0, 1, 1.5, 2.5, 3};
        for (double p : pat) {
          // Strum offsets at or past the segment's length are skipped; the chord's notes are
          // spread 0.02 beats apart.
          if (p >= sg.len - 1e-9) continue;
          for (std::size_t j = 0; j < v.size(); ++j)
            out.push_back({sg.start + p + 0.02 * static_cast<double>(j), 0.45, v[j], base - (p == 0 ? 0 : 10), 3});
        }
      } else if (st == "stabs") {
        for (double t = sg.start; t < end - 1e-9; t += 0.5) {
          double inBar = std::fmod(t, static_cast<double>(bpb));
          // Accents fall on beats 0, 1.5 and 3 of the bar; below density 2 only the accents play.
          bool accent = std::fabs(inBar) < 1e-6 || std::fabs(inBar - 1.5) < 1e-6 || std::fabs(inBar - 3) < 1e-6;
          if (d < 2 && !accent) continue;
          for (int k : v) out.push_back({t, 0.3, k, base + (accent ? 10 : -6), 3});
        }
      } else if (st == "waltz") {
        for (double t = sg.start + 1; t < end - 1e-9; t += 1)
          for (std::size_t j = 0; j + 1 < v.size(); ++j) out.push_back({t, 0.7, v[j], base - 6, 3});
      } else if (st == "block") {
        for (double t = sg.start; t < end - 1e-9; t += 1)
          for (int k : v) out.push_back({t, 0.9, k, base - (std::fmod(t, 2.0) < 0.5 ? 0 : 10), 3});
      } else if (st == "ostinato") {
        // The ostinato's pattern plays root, root, fifth, root, root, fifth, root, octave; it
        // moves in sixteenths at density 2 and up, otherwise in eighths.
        int r = Nearest(s_.accLo + 5, {sg.chord.pcs[0]}, s_.accLo, s_.accHi);
        int f = Nearest(r + 7, {sg.chord.pcs.size() > 2 ? sg.chord.pcs[2] : sg.chord.pcs[0]}, s_.accLo, s_.accHi + 7);
        static const int pat[] = {0, 0, 1, 0, 0, 1, 0, 2};
        int i = 0;
        double step = d >= 2 ? 0.25 : 0.5;
        for (double t = sg.start; t < end - 1e-9; t += step, ++i) {
          int k = pat[i % 8] == 0 ? r : pat[i % 8] == 1 ? f : r + 12;
          out.push_back({t, step * 0.8, k, base + (i % 4 == 0 ? 10 : 0), 3});
        }
      }
    }
  }

  void BassLine(const std::vector<Seg>& segs, int d, std::vector<N>& out, double sectionEnd) {
    const std::string& st = s_.bassStyle;
    for (std::size_t i = 0; i < segs.size(); ++i) {
      const auto& sg = segs[i];
      int r = BassNote(sg.chord, sg.chord.pcs[0]);
      int fifth = sg.chord.pcs.size() > 2 ? BassNote(sg.chord, sg.chord.pcs[2]) : r;
      int vel = 80 + d * 8;
      double end = sg.start + sg.len;
      // Density 0 always gives held roots, whatever the bass style.
      if (st == "whole" || d == 0) {
        out.push_back({sg.start, sg.len * 0.98, r, vel, 4});
      } else if (st == "half") {
        out.push_back({sg.start, sg.len / 2 * 0.95, r, vel, 4});
        // A half bar moves to the fifth only in segments of four beats or more.
        out.push_back({sg.start + sg.len / 2, sg.len / 2 * 0.95, sg.len >= 4 ? fifth : r, vel - 8, 4});
      } else if (st == "drive") {
        int k = 0;
        for (double t = sg.start; t < end - 1e-9; t += 0.5, ++k) {
          int n = (k % 8 == 7) ? r + 12 : r;
          out.push_back({t, 0.42, n, vel + (k % 2 ? -10 : 0), 4});
        }
      } else if (st == "walk") {
        // The walk runs root, third, fifth, then a note a semitone from the next segment's root;
        // segs wrap, so the last segment leads into the first.
        const Seg& nx = segs[(i + 1) % segs.size()];
        int target = BassNote(nx.chord, nx.chord.pcs[0]);
        std::vector<int> line{r, sg.chord.pcs.size() > 1 ? Nearest(r + 4, sg.chord.pcs, r, r + 9) : r, fifth,
                              target + (target > fifth ? -1 : 1)};
        int k = 0;
        for (double t = sg.start; t < end - 1e-9; t += 1, ++k) {
          double tt = t;
          out.push_back({tt, 0.9, line[static_cast<std::size_t>(k) % line.size()], vel - (k % 2) * 6, 4});
        }
      } else if (st == "waltz") {
        for (double t = sg.start; t < end - 1e-9; t += 3) out.push_back({t, 0.95, r, vel, 4});
      } else if (st == "pedal") {
        out.push_back({sg.start, sg.len * 0.98, BassNote(sg.chord, s_.tonic), vel - 6, 4});
      } else if (st == "pulse") {
        for (double t = sg.start; t < end - 1e-9; t += 1) out.push_back({t, 0.6, r, vel - (std::fmod(t, 2.0) < 0.5 ? 0 : 8), 4});
      }
    }
    (void)sectionEnd;
  }

  void Extra(const Section& sec, const std::vector<Seg>& segs, double start, int bars, int d, std::vector<N>& out,
             bool lastSection, int nextDensity) {
    const std::string& st = s_.extraStyle;
    const int bpb = s_.beatsPerBar;
    // Timpani hits the root on each bar, then an 8-note crescendo in eighth-beat steps fills the
    // section's last beat.
    if (st == "timpani" && d >= 2) {
      for (int b = 0; b < bars; ++b) {
        const Seg& sg = At(segs, start + b * bpb + 0.01);
        int r = Nearest(45, {sg.chord.pcs[0]}, 40, 52);
        out.push_back({start + b * bpb, 1.5, r, 70 + d * 10, 5});
      }
      // A roll into the next section.
      double rollStart = start + bars * bpb - 1;
      const Seg& sg = At(segs, rollStart);
      int r = Nearest(45, {sg.chord.pcs[0]}, 40, 52);
      for (int k = 0; k < 8; ++k) out.push_back({rollStart + k * 0.125, 0.15, r, 50 + k * 8, 5});
    } else if (st == "taiko" && d >= 1) {
      static const double pat[] = {0, 1.5, 2, 3};
      for (int b = 0; b < bars; ++b)
        for (double p : pat) {
          if (p >= bpb) continue;
          out.push_back({start + b * bpb + p, 0.5, 48 + (p == 0 ? 0 : 5), p == 0 ? 110 : 85, 5});
        }
    } else if (st == "bells") {
      for (int b = 0; b < bars; b += 4) {
        const Seg& sg = At(segs, start + b * bpb + 0.01);
        out.push_back({start + b * bpb, 3, Nearest(72, {sg.chord.pcs[0]}, 65, 79), 70 + d * 6, 5});
      }
    } else if (st == "glock" && d >= 2) {
      // Sparkles on the chord tones at the start of each bar.
      for (int b = 0; b < bars; ++b) {
        const Seg& sg = At(segs, start + b * bpb + 0.01);
        for (std::size_t j = 0; j < sg.chord.pcs.size() && j < 3; ++j)
          out.push_back({start + b * bpb + 0.5 * static_cast<double>(j), 1.0, Nearest(84 + 4 * static_cast<int>(j), {sg.chord.pcs[j]}, 79, 96), 60, 5});
      }
    }
    (void)sec;
    (void)lastSection;
    (void)nextDensity;
  }

  void Drums(double start, int bars, int d, std::vector<N>& out, int nextDensity) {
    const std::string& st = s_.drumStyle;
    if (st == "none") return;
    const int bpb = s_.beatsPerBar;
    // Patterns are written in sixteenth steps, four per beat; a pattern shorter than the bar
    // repeats through k % n, as the 12-step waltz rows do for three beats.
    const int steps = bpb * 4;
    struct Row {
      int key;
      const char* pat;
      int minDensity;
      int vel;
    };
    std::vector<Row> rows;
    if (st == "rock") {
      rows = {{36, "x.......x.x.....", 1, 100}, {38, "....x.......x...", 2, 96}, {42, "x.x.x.x.x.x.x.x.", 1, 70}, {51, "x...x...x...x...", 3, 70}};
    } else if (st == "battle") {
      rows = {{36, "x..x..x.x..x..x.", 1, 108}, {38, "....x.......x..x", 2, 100}, {42, "x.x.x.x.x.x.x.x.", 1, 72}, {51, "x.x.x.x.x.x.x.x.", 3, 68}};
    } else if (st == "march") {
      rows = {{36, "x.......x.......", 1, 90}, {38, "x..x.xx.x..x.x.x", 2, 64}, {42, "..x...x...x...x.", 3, 60}};
    } else if (st == "light") {
      rows = {{36, "x.......x.......", 2, 80}, {70, "xxxxxxxxxxxxxxxx", 1, 48}, {54, "....x.......x...", 2, 60}};
    } else if (st == "waltz") {
      rows = {{36, "x...........", 1, 80}, {42, "....x...x...", 1, 56}, {54, "....x...x...", 2, 50}, {38, "........x...", 3, 60}};
    } else if (st == "shuffle") {
      rows = {{36, "x.......x.x.....", 1, 86}, {38, "....x.......x...", 2, 80}, {42, "x..xx..xx..xx..x", 1, 58}};
    } else if (st == "electro") {
      rows = {{36, "x...x...x...x...", 1, 100}, {39, "....x.......x...", 2, 86}, {42, "..x...x...x...x.", 1, 66}, {46, "......x.......x.", 3, 58}};
    } else if (st == "halftime") {
      rows = {{36, "x.........x.....", 1, 96}, {38, "........x.......", 2, 92}, {42, "x.x.x.x.x.x.x.x.", 2, 60}};
    } else if (st == "hand") {
      rows = {{60, "x.....x...x.....", 1, 80}, {61, "...x.......x..x.", 1, 70}, {70, "..x...x...x...x.", 2, 44}};
    } else if (st == "orch") {
      rows = {{35, "x.......x.......", 2, 84}, {49, "................", 9, 0}};
    }
    for (int b = 0; b < bars; ++b) {
      double bs = start + b * bpb;
      // A fill bar is the section's last bar at density 2 and up when the next section has density
      // 1 or more; its second half drops kick and snare for a falling tom run.
      bool fillBar = b == bars - 1 && d >= 2 && nextDensity >= 1 && st != "orch" && st != "hand";
      for (const auto& r : rows) {
        if (d < r.minDensity) continue;
        int n = static_cast<int>(std::string(r.pat).size());
        for (int k = 0; k < steps; ++k) {
          if (r.pat[k % n] != 'x') continue;
          if (fillBar && k >= steps / 2 && (r.key == 38 || r.key == 36)) continue;
          double t = bs + k * 0.25;
          if (s_.swing > 0 && k % 4 == 2) t += s_.swing;
          // Velocity gets +6 on each beat and a random jitter of -3..+2.
          int vel = r.vel + (k % 4 == 0 ? 6 : 0) + rng_.Below(6) - 3;
          out.push_back({t, 0.2, r.key, std::clamp(vel, 20, 127), 9});
        }
      }
      if (fillBar) {
        static const int toms[] = {50, 48, 47, 45, 43, 41, 38, 38};
        for (int k = 0; k < steps / 2; ++k) {
          // The fill's steps are mapped onto eight toms: in 4/4 there are 8 steps, one tom each.
          out.push_back({bs + bpb / 2.0 + k * 0.25, 0.2, toms[k * 8 / (steps / 2)], 80 + k * 4, 9});
        }
      }
      // A crash marks the first bar of every section at density 2 and up.
      if (b == 0 && d >= 2) out.push_back({bs, 2, 49, 96, 9});
    }
    (void)nextDensity;
  }

  void Pickup(std::vector<N>& out, int beats) {
    // A rising run into the intro's first bar, with a soft roll under it.
    auto segs = Segments(Split(s_.intro).empty() ? "1" : Split(s_.intro).front(), beats);
    const Chord& c = segs.front().chord;
    auto set = MelodySet(c);
    int target = Nearest((s_.accLo + s_.accHi) / 2 + 5, c.pcs, s_.accLo, s_.accHi + 7);
    int steps = beats * 2;
    int p = target;
    std::vector<int> seq;
    // Steps down from the target `steps` times, then reverses, giving an eighth-note run that
    // rises toward the target with rising velocity.
    for (int i = 0; i < steps; ++i) {
      p = Step(p, -1, set);
      seq.push_back(p);
    }
    std::reverse(seq.begin(), seq.end());
    for (int i = 0; i < steps; ++i) out.push_back({i * 0.5, 0.5, seq[static_cast<std::size_t>(i)], 60 + i * 4, 3});
    if (s_.drumStyle != "none" && s_.drumStyle != "hand") {
      // A snare roll in sixteenths grows louder under the run, except with no drums or hand drums.
      for (int i = 0; i < beats * 4; ++i) out.push_back({i * 0.25, 0.2, 38, 30 + i * 5, 9});
    }
  }

  // At frame 0 each channel 0..5 gets its program and bank, volume (CC 7) and pan (CC 10), and
  // channel 9 gets the drum program on bank 128. Notes whose key lies outside 0..127 are dropped,
  // lengths under 0.05 beat are raised to it, and beats become frames as offset + beat *
  // framesPerBeat, rounded.
  std::vector<Event> ToEvents(const std::vector<N>& notes, double offset) {
    std::vector<Event> ev;
    const Voice* voices[] = {&s_.lead, &s_.lead2, &s_.pad, &s_.accomp, &s_.bass, &s_.extra};
    for (int ch = 0; ch < 6; ++ch) {
      ev.push_back({0, Event::Program, static_cast<std::uint8_t>(ch), voices[ch]->program, voices[ch]->bank});
      ev.push_back({0, Event::Control, static_cast<std::uint8_t>(ch), 7, voices[ch]->volume});
      ev.push_back({0, Event::Control, static_cast<std::uint8_t>(ch), 10, voices[ch]->pan});
    }
    ev.push_back({0, Event::Program, 9, s_.drums.program, 128});
    ev.push_back({0, Event::Control, 9, 7, s_.drums.volume});
    const double fpb = out_.framesPerBeat;
    for (const auto& n : notes) {
      if (n.key < 0 || n.key > 127) continue;
      auto on = static_cast<std::int64_t>(std::llround(offset + n.beat * fpb));
      auto off = static_cast<std::int64_t>(std::llround(offset + (n.beat + std::max(n.len, 0.05)) * fpb));
      ev.push_back({on, Event::NoteOn, static_cast<std::uint8_t>(n.ch), n.key, n.vel});
      ev.push_back({off, Event::NoteOff, static_cast<std::uint8_t>(n.ch), n.key, 0});
    }
    return ev;
  }

  // A reference: the TrackSpec must outlive the Composer, which Compose ensures by keeping both in
  // one call.
  const TrackSpec& s_;
  Rng rng_;
  Composition out_;
  int padCenter_ = 62;
  // Per section letter, the melody's notes relative to their section start, together with the
  // chord string they were written over.
  std::map<char, std::pair<std::vector<N>, std::string>> melodies_;
};

}  // namespace

// A new Composer for each call, so the melody cache, the pad's centre and the random sequence all
// start fresh for every track.
Composition Compose(const TrackSpec& spec, std::int64_t introFrames, std::int64_t loopFrames) {
  Composer c(spec, introFrames, loopFrames);
  return c.Run(loopFrames);
}

}  // namespace sounds
