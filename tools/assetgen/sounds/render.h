#pragma once
// The sound generator's tools: a FluidSynth instance per worker, a plain
// reverb, loop assembly and the Ogg Vorbis writer.
#include <cstdint>
#include <string>
#include <vector>

namespace sounds {

constexpr int kRate = 44100;

// Interleaved-free stereo buffer.
struct Stereo {
  std::vector<float> l, r;
  std::int64_t Frames() const { return static_cast<std::int64_t>(l.size()); }
  void Resize(std::int64_t n) {
    l.assign(static_cast<std::size_t>(n), 0.f);
    r.assign(static_cast<std::size_t>(n), 0.f);
  }
};

// One MIDI-like event at a sample frame.
struct Event {
  std::int64_t frame = 0;
  enum Kind : std::uint8_t { NoteOff = 0, Control = 1, Program = 2, NoteOn = 3, Bend = 4 } kind = NoteOn;
  std::uint8_t ch = 0;
  int a = 0, b = 0;  // key/velocity, cc/value, program/bank, bend value
};

// The soundfont loaded once per worker thread, and renders from it.
class Synth {
 public:
  explicit Synth(const std::string& soundfont);
  ~Synth();
  bool Ok() const { return sfont_ >= 0; }
  // Renders the events from a fresh state into `frames` frames.
  Stereo Render(std::vector<Event> events, std::int64_t frames);

 private:
  void* settings_ = nullptr;
  void* synth_ = nullptr;
  int sfont_ = -1;
  void* font_ = nullptr;
};

// A Schroeder-Moorer reverb (comb and all-pass filters, no modulation), so a
// periodic input gives a periodic output.
void AddReverb(Stereo& s, float wet, float room = 0.8f, float damp = 0.3f);

// Codes an Ogg Vorbis stream (1 or 2 channels) at kRate into out; false on failure.
bool EncodeOgg(const Stereo& s, int channels, float quality, std::uint32_t serial, std::string& out);
bool WriteFile(const std::string& path, const std::string& bytes);
// Writes an Ogg Vorbis file (1 or 2 channels) at kRate; false on failure.
bool WriteOgg(const std::string& path, const Stereo& s, int channels, float quality, std::uint32_t serial);
// Decodes a stream that EncodeOgg made, as a player would hear it (mono given
// on both sides); stops once it has at least `frames` frames (0: all).
Stereo DecodeOgg(const std::string& bytes, std::int64_t frames = 0);

// Deterministic noise.
struct Rng {
  std::uint64_t s;
  explicit Rng(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ULL + 0x1234567ULL) {}
  std::uint64_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  float Noise() { return static_cast<float>(Uniform() * 2.0 - 1.0); }
};

double PeakOf(const Stereo& s);
double RmsOf(const Stereo& s);
void Scale(Stereo& s, float g);

}  // namespace sounds
