// The game's music: one spec per track. Tonic pitch classes: C 0, D 2, E 4,
// F 5, G 7, A 9, B 11 (flats one below).
#include "sounds/music.h"

namespace sounds {

namespace {

// Takes program, volume, pan, bank while Voice's fields run program, bank, volume, pan, so V(60,
// 108, 58) gives program 60, bank 0, volume 108, pan 58; omitted arguments keep volume 100 and pan
// 64.
Voice V(int program, int volume = 100, int pan = 64, int bank = 0) { return Voice{program, bank, volume, pan}; }

// Common melody cells in 4/4 (beats; negative = rest).
const std::vector<std::string> kLyric4{"1.5 0.5 1 1", "1 1 2", "0.5 0.5 1 1 1", "2 1 1", "1 0.5 0.5 2"};
// Each cell here, like each in kLyric4 above, sums to four beats, e.g. 0.75+0.25+0.5+0.5+1+1 = 4,
// so it fills one 4/4 bar; none holds a negative value, so none of them rests.
const std::vector<std::string> kDrive4{"0.5 0.5 0.5 0.5 1 1", "1 0.5 0.5 1 1", "0.75 0.25 0.5 0.5 1 1",
                                       "0.5 0.5 1 0.5 0.5 1", "1.5 0.5 0.5 0.5 1"};
// Fewer, longer notes: each cell has three values or fewer and still sums to four.
const std::vector<std::string> kCalm4{"2 1 1", "3 1", "1 1 2", "1.5 0.5 2"};
// Cells sum to three beats, e.g. 1+0.5+0.5+1 = 3, matching the two specs that set beatsPerBar to
// 3.
const std::vector<std::string> kWaltz3{"1 1 1", "2 1", "1.5 0.5 1", "1 0.5 0.5 1"};

}  // namespace

// Builds a fresh list on each call, in the order of the blocks below; each block starts from a
// default TrackSpec, so an unset field keeps its default, such as mode Major, four beats a bar,
// extraStyle "none" and swing 0.
std::vector<TrackSpec> AllTracks() {
  std::vector<TrackSpec> t;

  // Title: broad and hopeful, horns over strings, harp and timpani. D major.
  {
    TrackSpec s;
    s.name = "SilentAvalon";
    s.tonic = 2;
    s.mode = Mode::Major;
    s.tempoLo = 80;
    s.tempoHi = 96;
    s.lead = V(60, 108, 58);
    s.lead2 = V(40, 96, 72);
    s.pad = V(48, 92, 64);
    s.accomp = V(46, 92, 44);
    s.bass = V(42, 100, 70);
    s.extra = V(47, 96, 64);
    // With two arguments the drums keep pan 64 and bank 0.
    s.drums = V(48, 90);
    s.leadLo = 62;
    s.leadHi = 81;
    s.accStyle = "arp8";
    s.bassStyle = "half";
    s.drumStyle = "orch";
    s.extraStyle = "timpani";
    s.rhythms = kLyric4;
    s.cadence = "1 1 2";
    // Entries fill Section in field order, letter, chords, density, lead: {'B', ..., 2, 1} is
    // density 2 on the second voice, three-value entries keep lead 0, and every entry in the file
    // keeps octave 0 and melody on. The closing C differs from the earlier C only in its last bar,
    // 5 instead of 1.
    s.form = {{'A', "1 5 6 4 1 4 2m 5", 1},
              {'A', "1 5 6 4 1 4 2m 5", 2},
              {'B', "6 3 4 1 6 2 4 5s-5", 2, 1},
              {'C', "4 5 3m 6 2m 5 1 1", 3},
              {'A', "1 5 6 4 1 4 2m 5", 2},
              {'B', "6 3 4 1 6 2 4 5s-5", 3, 1},
              {'D', "4 1 4 5 6 4 5 5", 1},
              {'C', "4 5 3m 6 2m 5 1 5", 3}};
    // Eight intro tokens, twice the four that most specs below use.
    s.intro = "1 4 1 4 6 4 5s 5";
    s.reverb = 0.34f;
    s.seed = 11;
    t.push_back(s);
  }
  // Preparation in the early chapters: a warm town, guitar and flute. F major.
  {
    // mode is left at its default, Major.
    TrackSpec s;
    s.name = "WanderersCity";
    s.tonic = 5;
    s.tempoLo = 96;
    s.tempoHi = 116;
    s.lead = V(73, 104, 70);
    s.lead2 = V(71, 96, 50);
    s.pad = V(48, 70);
    s.accomp = V(24, 100, 40);
    s.bass = V(32, 100);
    s.extra = V(9, 70, 80);
    s.drums = V(0, 80);
    s.leadLo = 65;
    s.leadHi = 86;
    s.accStyle = "strum";
    s.bassStyle = "walk";
    s.drumStyle = "light";
    s.extraStyle = "glock";
    // Shares kLyric4 and the "1 1 2" cadence with SilentAvalon and Memoria.
    s.rhythms = kLyric4;
    s.cadence = "1 1 2";
    // The two B entries differ only in their last bar, 1 then 5, while sharing letter and lead
    // voice.
    s.form = {{'A', "1 6 2m 5 1 6 4 5", 1}, {'A', "1 6 2m 5 1 6 4 5", 2}, {'B', "4 5 3 6 2 5 1 1", 2, 1},
              {'A', "1 6 2m 5 1 6 4 5", 3}, {'C', "4 1 4 5 4 1 2 5", 1}, {'B', "4 5 3 6 2 5 1 5", 2, 1}};
    s.intro = "1 4 2m 5";
    s.reverb = 0.22f;
    s.seed = 23;
    t.push_back(s);
  }
  // Preparation later on: the main theme, brass and strings. B-flat major.
  {
    TrackSpec s;
    s.name = "MainTheme03";
    s.tonic = 10;
    s.tempoLo = 108;
    s.tempoHi = 126;
    s.lead = V(61, 100, 60);
    s.lead2 = V(48, 100, 70);
    s.pad = V(49, 84);
    s.accomp = V(48, 90, 50);
    s.bass = V(43, 100);
    s.extra = V(47, 96);
    s.drums = V(48, 88);
    s.leadLo = 63;
    s.leadHi = 82;
    s.accStyle = "stabs";
    s.bassStyle = "drive";
    s.drumStyle = "march";
    s.extraStyle = "timpani";
    // kDrive4 is shared with WildRoad, Conflict, Ariadne and Battle05.
    s.rhythms = kDrive4;
    s.cadence = "1 1 2";
    // Density is set per entry, not per letter: the B entries run at 2 then 1, the A entries at 2
    // then 3.
    s.form = {{'A', "1 5 6 3 4 1 4 5", 2}, {'A', "1 5 6 3 4 1 4 5", 3}, {'B', "6 4 1 5 6 4 2 5", 2, 1},
              {'C', "4 5 6 6 4 5 1 1", 3}, {'B', "6 4 1 5 6 4 2 5", 1, 1}, {'C', "4 5 6 6 4 5 1 5", 3}};
    s.intro = "1 4 6 5";
    s.reverb = 0.26f;
    s.seed = 37;
    t.push_back(s);
  }
  // Map, first chapters: an open road, fiddle and accordion. G major.
  {
    TrackSpec s;
    s.name = "WildRoad";
    s.tonic = 7;
    s.tempoLo = 120;
    s.tempoHi = 144;
    s.lead = V(110, 100, 56);
    s.lead2 = V(21, 86, 76);
    s.pad = V(48, 70);
    s.accomp = V(25, 96, 40);
    s.bass = V(33, 100);
    // The extra voice is filled in, yet extraStyle keeps its default "none".
    s.extra = V(105, 80, 90);
    s.drums = V(0, 90);
    s.leadLo = 67;
    s.leadHi = 88;
    s.accStyle = "strum";
    s.bassStyle = "half";
    s.drumStyle = "rock";
    s.rhythms = kDrive4;
    s.cadence = "1 1 2";
    // Only the opening A runs at density 2; the repeat runs at 3 and the closing C at 1.
    s.form = {{'A', "1 5 4 1 6 4 5 5", 2}, {'B', "4 4 1 1 2m 5 1 1", 2, 1}, {'A', "1 5 4 1 6 4 5 5", 3},
              {'C', "6 6 4 4 2m 2m 5s 5", 1}};
    s.intro = "1 4 1 5";
    s.reverb = 0.2f;
    s.seed = 41;
    t.push_back(s);
  }
  // Map under a dark sky: heavy strings, brass and choir. C minor.
  {
    TrackSpec s;
    s.name = "DeadlySins";
    s.tonic = 0;
    // Harmonic mode; the chord strings below mix tokens such as 2d, 3M and b7M with plain degrees.
    s.mode = Mode::Harmonic;
    s.tempoLo = 100;
    s.tempoHi = 124;
    s.lead = V(57, 100, 60);
    s.lead2 = V(52, 96, 70);
    s.pad = V(52, 80);
    s.accomp = V(48, 96, 50);
    s.bass = V(43, 100);
    s.extra = V(47, 100);
    s.drums = V(48, 90);
    s.leadLo = 60;
    s.leadHi = 79;
    s.accStyle = "ostinato";
    s.bassStyle = "drive";
    s.drumStyle = "halftime";
    s.extraStyle = "timpani";
    s.rhythms = kCalm4;
    // Two values summing to four fill the cadence bar.
    s.cadence = "2 2";
    s.form = {{'A', "1 6 4 5 1 6 2d 5", 1}, {'A', "1 6 4 5 1 6 2d 5", 2}, {'B', "6 b7M 3M 6 4 1 2d 5", 3, 1},
              {'C', "4 5 1 6 4 5 1 5", 2}};
    // The intro alternates 1 and 6 for six bars before 2d and 5.
    s.intro = "1 6 1 6 1 6 2d 5";
    s.reverb = 0.3f;
    s.seed = 53;
    t.push_back(s);
  }
  // Map in the mountains: mist, pan flute and harp. E dorian.
  {
    TrackSpec s;
    s.name = "MystyValley";
    s.tonic = 4;
    s.mode = Mode::Dorian;
    s.tempoLo = 76;
    s.tempoHi = 92;
    s.lead = V(75, 104, 60);
    s.lead2 = V(68, 92, 74);
    s.pad = V(89, 86);
    s.accomp = V(46, 96, 44);
    s.bass = V(32, 96);
    s.extra = V(14, 70, 80);
    s.drums = V(0, 76);
    s.leadLo = 64;
    s.leadHi = 84;
    s.accStyle = "arp16";
    s.bassStyle = "whole";
    s.drumStyle = "hand";
    s.extraStyle = "bells";
    s.rhythms = kCalm4;
    s.cadence = "3 1";
    // The opening A runs at density 0, the lowest value, and its repeat at 2.
    s.form = {{'A', "1 4 1 4 6 7 1 1", 0}, {'B', "4 7 1 5m 4 7 1 1", 1}, {'A', "1 4 1 4 6 7 1 1", 2},
              {'C', "6 7 1 1 4 2 5m 7", 1}};
    // The shortest intro in the list, two tokens.
    s.intro = "1 4";
    s.reverb = 0.42f;
    s.seed = 67;
    t.push_back(s);
  }
  // Map in the snowfields: a cold waltz, piano, celesta and strings. A minor.
  {
    TrackSpec s;
    s.name = "EverlastingSnow";
    s.tonic = 9;
    s.mode = Mode::Minor;
    // Three beats a bar: the rhythms below come from kWaltz3, and the cadence "3" is one value
    // filling the bar.
    s.beatsPerBar = 3;
    s.tempoLo = 90;
    s.tempoHi = 112;
    s.lead = V(0, 100, 60);
    s.lead2 = V(40, 96, 74);
    s.pad = V(49, 84);
    s.accomp = V(8, 84, 44);
    s.bass = V(42, 96);
    s.extra = V(9, 66, 84);
    s.drums = V(48, 70);
    s.leadLo = 64;
    s.leadHi = 86;
    s.accStyle = "waltz";
    s.bassStyle = "waltz";
    // No drum pattern, though the drums voice is still filled in.
    s.drumStyle = "none";
    s.extraStyle = "glock";
    s.rhythms = kWaltz3;
    s.cadence = "3";
    // The closing B ends on 5M where the first B ends on 1, and it drops the lead argument, so the
    // lead voice takes it instead of the second.
    s.form = {{'A', "1 6 3 7 4 1 2d 5M", 0}, {'A', "1 6 3 7 4 1 2d 5M", 1}, {'B', "6 7 3 1 4 5M 1 1", 2, 1},
              {'A', "1 6 3 7 4 1 2d 5M", 2}, {'C', "4 4 1 1 6 7 5M 5M", 3, 1}, {'B', "6 7 3 1 4 5M 1 5M", 1}};
    s.intro = "1 6 4 5M";
    s.reverb = 0.4f;
    s.seed = 71;
    t.push_back(s);
  }
  // Map, the last chapters: ruins that still cry out, shakuhachi and taiko. D phrygian.
  {
    TrackSpec s;
    s.name = "AncientCry";
    s.tonic = 2;
    s.mode = Mode::Phrygian;
    s.tempoLo = 80;
    s.tempoHi = 96;
    s.lead = V(77, 106, 58);
    s.lead2 = V(44, 92, 72);
    s.pad = V(52, 84);
    s.accomp = V(107, 96, 40);
    s.bass = V(43, 100);
    s.extra = V(116, 100, 64);
    s.drums = V(48, 80);
    s.leadLo = 62;
    s.leadHi = 81;
    s.accStyle = "arp8";
    s.bassStyle = "pedal";
    // drumStyle is "none" here while extraStyle is "taiko".
    s.drumStyle = "none";
    s.extraStyle = "taiko";
    s.rhythms = kCalm4;
    s.cadence = "2 2";
    // Every section here ends on degree 7 or 2 rather than on 1.
    s.form = {{'A', "1 2 1 7 1 2 6 7", 1}, {'B', "6 7 1 1 6 7 2 2", 2, 1}, {'A', "1 2 1 7 1 2 6 7", 3},
              {'C', "4 2 1 1 6 2 7 7", 2}};
    s.intro = "1 1 2 1 1 1 2 7";
    s.reverb = 0.36f;
    s.seed = 79;
    t.push_back(s);
  }
  // Battle: driving strings and brass. E minor.
  {
    TrackSpec s;
    s.name = "Conflict";
    s.tonic = 4;
    s.mode = Mode::Harmonic;
    s.tempoLo = 138;
    s.tempoHi = 160;
    s.lead = V(61, 104, 58);
    s.lead2 = V(40, 100, 74);
    s.pad = V(48, 78);
    s.accomp = V(48, 98, 46);
    s.bass = V(33, 104);
    s.extra = V(47, 100);
    s.drums = V(0, 100);
    s.leadLo = 64;
    s.leadHi = 83;
    s.accStyle = "ostinato";
    s.bassStyle = "drive";
    s.drumStyle = "battle";
    s.extraStyle = "timpani";
    s.rhythms = kDrive4;
    s.cadence = "1 1 2";
    // Both A entries carry the same chords; B and C run at densities 2 and 3, with only B on the
    // second voice.
    s.form = {{'A', "1 6 b7M 1 1 6 4 5", 2}, {'A', "1 6 b7M 1 1 6 4 5", 3}, {'B', "4 5 3M 6 4 5 1 1", 2, 1},
              {'C', "6 b7M 1 1 6 b7M 5 5", 3}};
    s.intro = "1 1 1 5";
    s.reverb = 0.2f;
    s.seed = 83;
    t.push_back(s);
  }
  // Battle in the later chapters: violin over piano and strings. F-sharp minor.
  {
    TrackSpec s;
    s.name = "Ariadne";
    s.tonic = 6;
    s.mode = Mode::Harmonic;
    s.tempoLo = 130;
    s.tempoHi = 150;
    s.lead = V(40, 106, 62);
    s.lead2 = V(56, 96, 72);
    s.pad = V(48, 80);
    s.accomp = V(0, 92, 48);
    s.bass = V(34, 102);
    s.extra = V(47, 96);
    s.drums = V(0, 96);
    s.leadLo = 66;
    s.leadHi = 88;
    s.accStyle = "arp16";
    s.bassStyle = "drive";
    s.drumStyle = "battle";
    s.extraStyle = "timpani";
    s.rhythms = kDrive4;
    s.cadence = "1 1 2";
    // Densities go 2, 3, 3 and fall back to 2 for the closing C; only B is on the second voice.
    s.form = {{'A', "1 4 b7M 3M 6 4 2d 5", 2}, {'B', "6 b7M 1 1 6 4 5 5", 3, 1}, {'A', "1 4 b7M 3M 6 4 2d 5", 3},
              {'C', "4 5 1 6 4 5 1 5", 2}};
    s.intro = "1 6 4 5";
    s.reverb = 0.22f;
    s.seed = 97;
    t.push_back(s);
  }
  // Boss battle: a hard-hitting rock orchestra. A minor.
  {
    TrackSpec s;
    s.name = "Battle05";
    s.tonic = 9;
    s.mode = Mode::Harmonic;
    s.tempoLo = 150;
    s.tempoHi = 172;
    s.lead = V(29, 96, 60);
    s.lead2 = V(61, 100, 70);
    s.pad = V(48, 84);
    s.accomp = V(48, 96, 50);
    s.bass = V(34, 106);
    s.extra = V(55, 80);
    s.drums = V(16, 104);
    s.leadLo = 64;
    s.leadHi = 84;
    s.accStyle = "ostinato";
    s.bassStyle = "drive";
    s.drumStyle = "battle";
    s.extraStyle = "timpani";
    s.rhythms = kDrive4;
    // The only cadence with four values, 0.5+0.5+1+2 = 4, so its bar still fills exactly four
    // beats.
    s.cadence = "0.5 0.5 1 2";
    // B ends on 3M for two bars, the only section in this spec not closing on 5.
    s.form = {{'A', "1 1 6 b7M 1 1 4 5", 2}, {'A', "1 1 6 b7M 1 1 4 5", 3}, {'B', "4 5 1 6 4 5 3M 3M", 3, 1},
              {'C', "6 b7M 1 4 6 b7M 5 5", 2}};
    s.intro = "1 1 6 5";
    s.reverb = 0.18f;
    s.seed = 101;
    t.push_back(s);
  }
  // Boss battle in the chapters that hold it: an aching, urgent memory. E-flat major.
  {
    TrackSpec s;
    s.name = "Memoria";
    s.tonic = 3;
    // Sets Major explicitly, the same as the default.
    s.mode = Mode::Major;
    s.tempoLo = 120;
    s.tempoHi = 144;
    s.lead = V(40, 106, 62);
    s.lead2 = V(60, 96, 70);
    s.pad = V(48, 84);
    s.accomp = V(0, 96, 48);
    s.bass = V(33, 102);
    s.extra = V(47, 96);
    s.drums = V(0, 96);
    s.leadLo = 65;
    s.leadHi = 87;
    s.accStyle = "arp16";
    s.bassStyle = "drive";
    s.drumStyle = "rock";
    s.extraStyle = "timpani";
    s.rhythms = kLyric4;
    s.cadence = "1 1 2";
    // The A chords open on 6, and the intro 6 4 1 5 repeats their first four bars.
    s.form = {{'A', "6 4 1 5 6 4 2m 5", 2}, {'B', "4 5 3m 6 4 5 1 1", 3, 1}, {'A', "6 4 1 5 6 4 2m 5", 3},
              {'C', "2m 5 1 6 4 5 1 5", 2}};
    s.intro = "6 4 1 5";
    s.reverb = 0.24f;
    s.seed = 109;
    t.push_back(s);
  }
  // Story, tension: a pulsing, watchful scene. B minor.
  {
    TrackSpec s;
    s.name = "IntegralOne";
    s.tonic = 11;
    s.mode = Mode::Minor;
    s.tempoLo = 92;
    s.tempoHi = 112;
    s.lead = V(81, 80, 60);
    s.lead2 = V(71, 96, 70);
    s.pad = V(94, 90);
    s.accomp = V(11, 90, 44);
    s.bass = V(38, 100);
    // extraStyle is not set, so it stays "none".
    s.extra = V(14, 60, 80);
    s.drums = V(24, 86);
    s.leadLo = 62;
    s.leadHi = 81;
    s.accStyle = "arp16";
    s.bassStyle = "pulse";
    s.drumStyle = "electro";
    s.rhythms = kCalm4;
    s.cadence = "2 2";
    s.form = {{'A', "1 1 6 6 4 4 5 5", 1}, {'B', "1 6 3 7 4 6 5 5", 2, 1}, {'A', "1 1 6 6 4 4 5 5", 2},
              {'C', "6 6 7 7 1 1 5 5", 3}};
    // The intro repeats the A chords exactly.
    s.intro = "1 1 6 6 4 4 5 5";
    s.reverb = 0.3f;
    s.seed = 113;
    t.push_back(s);
  }
  // Story, the enemy's face: organ and choir in a dark march. G minor.
  {
    TrackSpec s;
    s.name = "BloodyCrescent";
    s.tonic = 7;
    s.mode = Mode::Harmonic;
    s.tempoLo = 136;
    s.tempoHi = 160;
    s.lead = V(19, 90, 60);
    s.lead2 = V(52, 100, 72);
    s.pad = V(52, 86);
    s.accomp = V(48, 96, 48);
    s.bass = V(43, 104);
    s.extra = V(47, 100);
    s.drums = V(48, 96);
    s.leadLo = 60;
    s.leadHi = 79;
    s.accStyle = "stabs";
    s.bassStyle = "drive";
    s.drumStyle = "halftime";
    s.extraStyle = "timpani";
    // Shares kCalm4 and the "2 2" cadence with DeadlySins, AncientCry and IntegralOne, in a faster
    // tempo band.
    s.rhythms = kCalm4;
    s.cadence = "2 2";
    s.form = {{'A', "1 1 6 5 1 1 2d 5", 2}, {'B', "4 4 1 1 6 6 5 5", 3, 1}, {'A', "1 1 6 5 1 1 2d 5", 3},
              {'C', "6 b7M 3M 6 4 5 1 5", 1}};
    s.intro = "1 6 2d 5";
    s.reverb = 0.32f;
    s.seed = 127;
    t.push_back(s);
  }
  // Game over: looking back, a music box and strings. G major.
  {
    TrackSpec s;
    s.name = "Reminiscence";
    s.tonic = 7;
    s.tempoLo = 64;
    s.tempoHi = 80;
    s.lead = V(10, 100, 60);
    s.lead2 = V(42, 96, 70);
    s.pad = V(49, 84);
    s.accomp = V(24, 92, 44);
    s.bass = V(42, 90);
    s.extra = V(46, 80, 84);
    s.drums = V(0, 60);
    s.leadLo = 67;
    s.leadHi = 88;
    s.accStyle = "arp8";
    s.bassStyle = "whole";
    s.drumStyle = "none";
    s.rhythms = kCalm4;
    // One value, 4, fills the whole cadence bar.
    s.cadence = "4";
    // The closing C has four tokens, half the eight of every other section in the file.
    s.form = {{'A', "1 3m 4 1 6 2m 4 5", 0}, {'B', "4 5 3m 6 2m 5 1 1", 1, 1}, {'A', "1 3m 4 1 6 2m 4 5", 2},
              {'C', "4 1 4 5", 1}};
    // The intro has six tokens.
    s.intro = "1 4 1 4 6 5";
    s.reverb = 0.4f;
    s.seed = 131;
    t.push_back(s);
  }
  // Story, a quiet afternoon: clarinet and bassoon in a light waltz. F major.
  {
    TrackSpec s;
    s.name = "TeaTime";
    s.tonic = 5;
    // The second of the two 3/4 specs; its cadence "2 1" sums to three.
    s.beatsPerBar = 3;
    s.tempoLo = 126;
    s.tempoHi = 150;
    s.lead = V(71, 104, 60);
    s.lead2 = V(68, 96, 74);
    s.pad = V(48, 64);
    s.accomp = V(45, 100, 44);
    s.bass = V(70, 100, 64);
    s.extra = V(9, 70, 84);
    s.drums = V(0, 70);
    s.leadLo = 65;
    s.leadHi = 86;
    s.accStyle = "waltz";
    s.bassStyle = "waltz";
    s.drumStyle = "waltz";
    s.extraStyle = "glock";
    s.rhythms = kWaltz3;
    s.cadence = "2 1";
    // The closing B ends on 5 where the earlier B ends on 1; the two A entries match each other.
    s.form = {{'A', "1 1 5 5 5 5 1 1", 1}, {'A', "1 1 5 5 5 5 1 1", 2}, {'B', "4 4 1 1 2m 5 1 1", 2, 1},
              {'C', "6 6 2m 2m 5 5 1 5", 3}, {'B', "4 4 1 1 2m 5 1 5", 1, 1}};
    s.intro = "1 5 1 5";
    s.reverb = 0.22f;
    s.seed = 137;
    t.push_back(s);
  }
  // Story, a place the world forgot: choir, low strings and bells. B-flat minor.
  {
    TrackSpec s;
    s.name = "ForgottenPlace";
    s.tonic = 10;
    s.mode = Mode::Minor;
    // The slowest tempo band in the list, 58..72.
    s.tempoLo = 58;
    s.tempoHi = 72;
    s.lead = V(53, 100, 60);
    s.lead2 = V(41, 92, 72);
    s.pad = V(49, 90);
    s.accomp = V(46, 90, 44);
    s.bass = V(43, 96);
    s.extra = V(14, 70, 80);
    s.drums = V(48, 60);
    s.leadLo = 60;
    s.leadHi = 79;
    s.accStyle = "arp8";
    s.bassStyle = "whole";
    s.drumStyle = "none";
    s.extraStyle = "bells";
    s.rhythms = kCalm4;
    s.cadence = "4";
    // The only form with three entries; both A entries carry the same chords.
    s.form = {{'A', "1 6 4 5 1 6 7 5", 0}, {'B', "4 1 6 7 4 1 5 5", 1, 1}, {'A', "1 6 4 5 1 6 7 5", 2}};
    s.intro = "1 6 7 5";
    // The highest reverb amount in the list.
    s.reverb = 0.45f;
    // Each spec's seed differs from every other one here.
    s.seed = 139;
    t.push_back(s);
  }
  return t;
}

}  // namespace sounds
