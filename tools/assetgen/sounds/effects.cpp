// The sound effects: our own synthesis (noise, filters, oscillators, plucked
// strings) with a few orchestral notes from the soundfont where an instrument
// says it best.
#include "sounds/effects.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace sounds {

namespace {

constexpr double kPi = 3.14159265358979323846;
using Buf = std::vector<float>;

// Sample count is truncated toward zero. Every generator below adds into the buffer instead of
// overwriting it, so a buffer must start at silence.
Buf Make(double sec) { return Buf(static_cast<std::size_t>(sec * kRate), 0.f); }

// A negative time is clamped to 0 before the cast, so it maps to sample 0 rather than going
// through an unsigned conversion of a negative value.
std::size_t Idx(double t) { return static_cast<std::size_t>(std::max(0.0, t) * kRate); }

// Attack then exponential decay, faded to zero at the end of the span.
double Env(double t, double dur, double attack, double decay) {
  // Outside the span [0, dur) the envelope is silent, so a generator reading past its duration
  // contributes nothing.
  if (t < 0 || t >= dur) return 0;
  // The rise is linear over attack, then falls with time constant decay. With attack 0.001 and
  // decay 0.018, at t = 0.019 the value is exp(-1), about 0.37. With attack 0, the first branch is
  // never taken for t >= 0, so there is no division by zero.
  double e = t < attack ? t / attack : std::exp(-(t - attack) / decay);
  double tail = dur - t;
  // The last 10 ms are scaled linearly down to zero. At 5 ms before the end the envelope is
  // halved, and at the end it is 0, so a note never stops on a jump.
  if (tail < 0.01) e *= tail / 0.01;
  return e;
}

// A sine whose pitch glides exponentially from f0 to f1.
void Sine(Buf& b, double t0, double dur, double f0, double f1, double amp, double attack, double decay) {
  // Phase is accumulated per sample rather than computed as f*t. This keeps the waveform
  // continuous while the frequency glides.
  double ph = 0;
  std::size_t s = Idx(t0), n = Idx(dur);
  // The loop stops at the buffer's end, so a note placed past the end is cut short rather than
  // written out of range.
  for (std::size_t i = 0; i < n && s + i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The glide is geometric, so f0 must be nonzero. For f0 = 1320 and f1 = 1250, the frequency
    // halfway through is sqrt(1320*1250), about 1284.5 Hz.
    double f = f0 * std::pow(f1 / f0, t / dur);
    ph += 2 * kPi * f / kRate;
    b[s + i] += static_cast<float>(amp * Env(t, dur, attack, decay) * std::sin(ph));
  }
}

// A bright tone from a few odd harmonics (a soft square).
void Square(Buf& b, double t0, double dur, double f0, double f1, double amp, double attack, double decay) {
  double ph = 0;
  std::size_t s = Idx(t0), n = Idx(dur);
  for (std::size_t i = 0; i < n && s + i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = f0 * std::pow(f1 / f0, t / dur);
    ph += 2 * kPi * f / kRate;
    // Odd harmonics 1, 3, 5 and 7 at 1/n amplitude form a truncated square-wave series. Its peaks
    // can exceed 1, and the 0.8 below scales them back toward the sine's range.
    double v = std::sin(ph) + std::sin(3 * ph) / 3 + std::sin(5 * ph) / 5 + std::sin(7 * ph) / 7;
    b[s + i] += static_cast<float>(amp * Env(t, dur, attack, decay) * v * 0.8);
  }
}

// A bell: a carrier with a decaying frequency modulator.
void Bell(Buf& b, double t0, double dur, double f, double ratio, double index, double amp, double decay) {
  std::size_t s = Idx(t0), n = Idx(dur);
  for (std::size_t i = 0; i < n && s + i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The modulator's depth starts at index radians and decays twice as fast as the carrier's
    // envelope, so the bright attack mellows toward a plain sine. The fixed frequency lets phase
    // be computed directly from t.
    double m = index * std::exp(-t / (decay * 0.5)) * std::sin(2 * kPi * f * ratio * t);
    b[s + i] += static_cast<float>(amp * Env(t, dur, 0.002, decay) * std::sin(2 * kPi * f * t + m));
  }
}

// Inharmonic partials of struck metal.
void Metal(Buf& b, double t0, double dur, double f, double amp, double decay) {
  // There are six partials. Partial k gets amplitude amp/(1+0.6k) and decay decay/(1+0.3k), so k =
  // 5 is a quarter as loud and fades 2.5 times faster than the fundamental. Each partial glides
  // down 0.2%.
  static const double ratios[] = {1.0, 1.47, 2.09, 2.56, 3.21, 4.17};
  for (int k = 0; k < 6; ++k) {
    Sine(b, t0, dur, f * ratios[k], f * ratios[k] * 0.998, amp / (1 + k * 0.6), 0.001, decay / (1 + k * 0.3));
  }
}

// A state-variable filter (trapezoidal), stable at every cutoff.
struct Svf {
  // These are the two integrator states carried from sample to sample. One Svf must process one
  // continuous stream, or the leftover state leaks into the next signal.
  double ic1 = 0, ic2 = 0;
  // Returns low, band and high outputs.
  void Run(double x, double fc, double q, double& lo, double& bp, double& hi) {
    // The upper clamp keeps the tan argument below pi/2, so g stays finite. The lower clamp stops
    // a cutoff that wanders to zero or below from reaching tan of a non-positive angle.
    fc = std::clamp(fc, 20.0, kRate * 0.45);
    // g is the prewarped integrator gain and k = 1/q is the damping, so q must be nonzero. A lower
    // q gives a wider band and more damping.
    double g = std::tan(kPi * fc / kRate), k = 1.0 / q;
    double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    double v3 = x - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    // Each state is advanced by the trapezoidal rule. The new value is 2*v minus the old state,
    // which is why the filter stays stable at every cutoff.
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    lo = v2;
    bp = v1;
    // The high output is what remains after the damped band and the low parts are removed, so lo +
    // k*bp + hi equals the input x.
    hi = x - k * v1 - v2;
  }
};

enum class Pass { Low, Band, High };

// Filtered noise whose cutoff glides from f0 to f1.
void Noise(Buf& b, Rng& rng, double t0, double dur, double f0, double f1, double q, Pass pass, double amp,
           double attack, double decay) {
  // A fresh filter for each call means every noise burst starts from zero state, independent of
  // earlier bursts.
  Svf f;
  std::size_t s = Idx(t0), n = Idx(dur);
  for (std::size_t i = 0; i < n && s + i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double fc = f0 * std::pow(f1 / f0, t / dur);
    double lo, bp, hi;
    // Each sample takes one rng.Noise() value, so the noise source is shared by every call that
    // uses the same rng.
    f.Run(rng.Noise(), fc, q, lo, bp, hi);
    double v = pass == Pass::Low ? lo : pass == Pass::Band ? bp : hi;
    b[s + i] += static_cast<float>(amp * Env(t, dur, attack, decay) * v);
  }
}

// A plucked string (Karplus-Strong).
void Pluck(Buf& b, Rng& rng, double t0, double dur, double f, double amp, double damping) {
  // The delay-line length sets the pitch. Truncating kRate/f shortens the line, which raises the
  // pitch slightly. f must be below kRate so that len is at least one and the modulo below is
  // defined.
  std::size_t len = static_cast<std::size_t>(kRate / f);
  std::vector<double> line(len);
  // The line is filled with noise once. This burst is the pluck's excitation, and the averaging
  // loop shapes it into a tone.
  for (auto& v : line) v = rng.Noise();
  std::size_t s = Idx(t0), n = Idx(dur), p = 0;
  for (std::size_t i = 0; i < n && s + i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double cur = line[p], nxt = line[(p + 1) % len];
    // Averaging neighbours is a gentle low-pass that dulls the tone on every trip around the line.
    // A damping below 1, such as 0.992, also shrinks its energy, giving the string its decay.
    line[p] = (cur + nxt) * 0.5 * damping;
    p = (p + 1) % len;
    // The 10 s decay makes this envelope nearly flat. It supplies only the short attack and the
    // end fade, while the string's loudness comes from the feedback loop.
    b[s + i] += static_cast<float>(amp * cur * Env(t, dur, 0.0005, 10.0));
  }
}

// Notes from the soundfont: program, key, velocity, start and length in seconds.
struct FNote {
  int program;  // 128 + kit for percussion
  int key, vel;
  double t, dur;
};

// Orchestra works in three steps. It maps each distinct program to a channel in first-seen order
// and emits program changes at sample 0. It then turns each note into NoteOn and NoteOff events at
// truncated sample times. Finally it renders exactly b.size() samples and adds the mono average,
// scaled by gain, into the buffer.
void Orchestra(Buf& b, Synth& synth, const std::vector<FNote>& notes, double gain) {
  std::vector<Event> ev;
  std::map<int, int> chans;
  int nextCh = 0;
  for (const auto& n : notes) {
    // A program seen before keeps its first channel, so repeated notes of one instrument share it.
    if (chans.count(n.program)) continue;
    // Every percussion kit goes to channel 9. The kit number n.program - 128 is sent with 128 in
    // the last field, while melodic program changes send 0.
    if (n.program >= 128) {
      chans[n.program] = 9;
      ev.push_back({0, Event::Program, 9, n.program - 128, 128});
    } else {
      // Melodic programs skip channel 9, so they never land on the percussion channel. For
      // example, the tenth distinct melodic program gets channel 10.
      if (nextCh == 9) ++nextCh;
      chans[n.program] = nextCh;
      ev.push_back({0, Event::Program, static_cast<std::uint8_t>(nextCh), n.program, 0});
      ++nextCh;
    }
  }
  for (const auto& n : notes) {
    // The first loop registered every program, so this lookup always finds an existing channel and
    // never inserts a new one.
    auto ch = static_cast<std::uint8_t>(chans[n.program]);
    ev.push_back({static_cast<std::int64_t>(n.t * kRate), Event::NoteOn, ch, n.key, n.vel});
    ev.push_back({static_cast<std::int64_t>((n.t + n.dur) * kRate), Event::NoteOff, ch, n.key, 0});
  }
  Stereo s = synth.Render(ev, static_cast<std::int64_t>(b.size()));
  for (std::size_t i = 0; i < b.size(); ++i) b[i] += static_cast<float>((s.l[i] + s.r[i]) * 0.5 * gain);
}

// Trims the silent end, fades both ends so nothing clicks, and sets the peak.
Stereo Finish(Buf b, double peak) {
  // The trim scans back over samples quieter than 4e-4, then keeps 10 ms of that quiet tail,
  // capped at the original length. The result is at least 64 samples, and resize pads a shorter
  // buffer with zeros.
  std::size_t end = b.size();
  while (end > 0 && std::fabs(b[end - 1]) < 4e-4f) --end;
  end = std::min(b.size(), end + static_cast<std::size_t>(0.01 * kRate));
  b.resize(std::max<std::size_t>(end, 64));
  // p is the largest magnitude after trimming. The gain maps it to min(peak, 0.8): with p = 0.4
  // and peak 0.85, g = 0.8/0.4 = 2. An all-silent buffer keeps gain 1.
  float p = 0;
  for (float v : b) p = std::max(p, std::fabs(v));
  // Lossy coding overshoots a little: keep clear of full scale.
  float g = p > 0 ? static_cast<float>(std::min(peak, 0.8) / p) : 1.f;
  // The fade-in is a 1 ms linear ramp. The fade-out is at most 20 ms, and at most a quarter of the
  // length, so a 64-sample buffer fades over only its last 16 samples.
  std::size_t fadeIn = static_cast<std::size_t>(0.001 * kRate), fadeOut = std::min(b.size() / 4, static_cast<std::size_t>(0.02 * kRate));
  for (std::size_t i = 0; i < b.size(); ++i) {
    float w = 1;
    if (i < fadeIn) w = static_cast<float>(i) / static_cast<float>(fadeIn);
    std::size_t left = b.size() - 1 - i;
    // left counts the samples after i, so the raised cosine reaches 0 exactly on the last sample
    // and 1 at fadeOut samples from the end.
    if (left < fadeOut) w *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(left) / static_cast<double>(fadeOut)));
    b[i] *= g * w;
  }
  Stereo s;
  // Both channels carry the same samples, so every effect is centred.
  s.l = b;
  s.r = b;
  return s;
}

// The mono buffer is copied into both channels for AddReverb, then the two channels are averaged
// back, overwriting b in place. The default room is 0.6.
void Reverb(Buf& b, float wet, float room = 0.6f) {
  Stereo s;
  s.l = b;
  s.r = b;
  AddReverb(s, wet, room, 0.4f);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = (s.l[i] + s.r[i]) * 0.5f;
}

// Key 69 gives 440 Hz, and each key is a semitone step, so key 81 gives 880 Hz and key 57 gives
// 220 Hz.
double MidiHz(int k) { return 440.0 * std::pow(2.0, (k - 69) / 12.0); }

}  // namespace

// AllEffects builds a list of named recipes. Nothing is rendered here; each lambda renders its
// effect only when called with the Synth it is given.
std::vector<EffectSpec> AllEffects() {
  std::vector<EffectSpec> v;
  // The name and factory are moved into the list, so each entry owns its own lambda.
  auto add = [&](std::string name, std::function<Stereo(Synth&)> make) { v.push_back({std::move(name), std::move(make)}); };

  // ---- menus ----
  add("Cursor1", [](Synth&) {  // a soft tick as the message moves on
    Buf b = Make(0.12);
    Sine(b, 0, 0.08, 1320, 1250, 0.8, 0.001, 0.018);
    Sine(b, 0, 0.06, 2640, 2600, 0.2, 0.001, 0.01);
    return Finish(b, 0.7);
  });
  add("Cursor2", [](Synth&) {  // the cursor moves between choices
    Buf b = Make(0.12);
    Sine(b, 0, 0.09, 1760, 1720, 0.8, 0.001, 0.022);
    Bell(b, 0, 0.09, 1760, 2.0, 1.2, 0.3, 0.02);
    return Finish(b, 0.75);
  });
  add("Cursor3", [](Synth& sy) {  // a map spot is picked: wood block
    Buf b = Make(0.25);
    // Program 128 is kit 0, so this note plays on channel 9.
    Orchestra(b, sy, {{128, 76, 110, 0, 0.1}}, 1.0);
    Sine(b, 0, 0.05, 1000, 900, 0.2, 0.001, 0.01);
    return Finish(b, 0.75);
  });
  add("Cursor4", [](Synth&) {  // a slider notch
    Buf b = Make(0.05);
    Sine(b, 0, 0.035, 2500, 2400, 0.7, 0.0005, 0.008);
    return Finish(b, 0.6);
  });
  add("Cursor5", [](Synth&) {  // a page turns
    Buf b = Make(0.15);
    Sine(b, 0, 0.1, 1000, 1500, 0.7, 0.002, 0.03);
    return Finish(b, 0.7);
  });
  add("Button1", [](Synth& sy) {  // a line of dialogue: marimba pop
    Buf b = Make(0.35);
    Orchestra(b, sy, {{12, 84, 100, 0, 0.2}}, 1.0);
    return Finish(b, 0.75);
  });
  add("Button2", [](Synth&) {  // decide: two bright notes
    Buf b = Make(0.35);
    Bell(b, 0, 0.3, MidiHz(88), 3.0, 1.5, 0.6, 0.08);
    Bell(b, 0.055, 0.28, MidiHz(95), 3.0, 1.5, 0.6, 0.09);
    // This 20 ms falling sine adds a click to the start of the two bells.
    Sine(b, 0, 0.02, 3000, 2000, 0.2, 0.0005, 0.004);
    return Finish(b, 0.8);
  });
  add("Button3", [](Synth& sy) {  // level up: a rising arpeggio that sparkles
    Buf b = Make(1.3);
    Orchestra(b, sy, {{8, 72, 110, 0.0, 0.3}, {8, 76, 110, 0.08, 0.3}, {8, 79, 110, 0.16, 0.3}, {8, 84, 120, 0.24, 0.8},
                      {9, 96, 90, 0.24, 0.6}},
              1.0);
    Bell(b, 0.24, 0.9, MidiHz(100), 2.0, 1.0, 0.12, 0.25);
    Reverb(b, 0.25f);
    return Finish(b, 0.8);
  });
  add("Button4", [](Synth& sy) {  // sortie: a bold brass stab and a snare
    Buf b = Make(1.2);
    Orchestra(b, sy, {{61, 60, 120, 0, 0.35}, {61, 64, 120, 0, 0.35}, {61, 67, 120, 0, 0.35}, {61, 72, 120, 0, 0.35},
                      {128, 38, 120, 0, 0.2}, {128, 49, 100, 0, 0.8}, {47, 48, 120, 0, 0.5}},
              1.0);
    Reverb(b, 0.2f);
    return Finish(b, 0.85);
  });
  add("Button5", [](Synth& sy) {  // two members trade places
    Buf b = Make(0.6);
    Orchestra(b, sy, {{46, 79, 110, 0, 0.3}, {46, 72, 110, 0.1, 0.4}}, 1.0);
    return Finish(b, 0.8);
  });
  add("Button6", [](Synth& sy) {  // a member is picked: harp pluck
    Buf b = Make(0.5);
    Orchestra(b, sy, {{46, 76, 112, 0, 0.4}}, 1.0);
    return Finish(b, 0.8);
  });
  add("Button7", [](Synth&) {  // a softer confirmation
    Buf b = Make(0.3);
    Bell(b, 0, 0.25, MidiHz(81), 2.0, 1.0, 0.6, 0.07);
    return Finish(b, 0.7);
  });
  add("Button8", [](Synth&) {  // cancel: two notes falling
    Buf b = Make(0.22);
    Sine(b, 0, 0.08, MidiHz(83), MidiHz(83), 0.6, 0.001, 0.03);
    Sine(b, 0.06, 0.14, MidiHz(76), MidiHz(76), 0.6, 0.001, 0.04);
    return Finish(b, 0.75);
  });
  add("Button9", [](Synth&) {
    Rng rng(9);
    Buf b = Make(0.45);
    Noise(b, rng, 0, 0.25, 4000, 400, 2.0, Pass::Band, 1.2, 0.01, 0.08);
    Sine(b, 0.12, 0.3, 160, 60, 0.7, 0.002, 0.08);
    return Finish(b, 0.8);
  });
  add("Cansel1", [](Synth&) {  // not allowed: a low double buzz
    Buf b = Make(0.3);
    Square(b, 0, 0.09, 196, 190, 0.5, 0.002, 0.2);
    Square(b, 0.12, 0.11, 196, 185, 0.5, 0.002, 0.2);
    // Low-passing the whole buffer at 1800 Hz removes the sharpest harmonics of the squares before
    // Finish normalizes it.
    Svf f;
    for (auto& x : b) {
      double lo, bp, hi;
      f.Run(x, 1800, 0.7, lo, bp, hi);
      x = static_cast<float>(lo);
    }
    return Finish(b, 0.35);  // a buzzer is loud for its peak
  });
  add("Warning", [](Synth&) {  // an alarm, twice
    Buf b = Make(0.9);
    for (int k = 0; k < 2; ++k) {
      // Each cycle is 0.4 s long: 880 Hz for 0.18 s, then 660 Hz for 0.18 s. The second cycle ends
      // at 0.76 s, inside the 0.9 s buffer. A decay of 1.0 keeps each tone nearly level.
      Square(b, k * 0.4, 0.18, 880, 880, 0.4, 0.004, 1.0);
      Square(b, k * 0.4 + 0.18, 0.18, 660, 660, 0.4, 0.004, 1.0);
    }
    Svf f;
    for (auto& x : b) {
      double lo, bp, hi;
      f.Run(x, 3000, 0.7, lo, bp, hi);
      x = static_cast<float>(lo);
    }
    return Finish(b, 0.32);
  });
  add("Crash1", [](Synth& sy) {  // a big decision: orchestra hit and cymbal
    Buf b = Make(2.2);
    Orchestra(b, sy, {{55, 60, 127, 0, 0.6}, {55, 67, 120, 0, 0.6}, {128, 49, 120, 0, 1.5}, {128, 57, 100, 0, 1.5},
                      {47, 43, 127, 0, 1.0}},
              1.0);
    Sine(b, 0, 0.5, 90, 45, 0.5, 0.002, 0.15);
    Reverb(b, 0.25f);
    return Finish(b, 0.88);
  });
  add("Presentation", [](Synth& sy) {  // a chapter opens: harp sweep and bells
    Buf b = Make(3.2);
    std::vector<FNote> n;
    static const int run[] = {62, 64, 66, 69, 71, 74, 76, 78, 81, 83, 86};
    // There are eleven harp notes, 45 ms apart, with velocity rising by 2 each step. The last note
    // starts at 0.45 s with velocity 110, just as the bells and chord enter.
    for (int i = 0; i < 11; ++i) n.push_back({46, run[i], 90 + i * 2, i * 0.045, 1.2});
    n.push_back({9, 86, 100, 0.5, 1.5});
    n.push_back({9, 90, 100, 0.5, 1.5});
    n.push_back({9, 93, 100, 0.5, 1.5});
    n.push_back({48, 62, 80, 0.45, 1.8});
    n.push_back({48, 66, 80, 0.45, 1.8});
    n.push_back({48, 69, 80, 0.45, 1.8});
    n.push_back({128, 49, 70, 0.45, 2.0});
    Orchestra(b, sy, n, 1.0);
    Reverb(b, 0.35f, 0.75f);
    return Finish(b, 0.85);
  });
  add("Monitor1", [](Synth&) {  // an orb clicks into place: a crystal chime
    Buf b = Make(0.9);
    Bell(b, 0, 0.7, MidiHz(84), 3.5, 2.0, 0.5, 0.2);
    Bell(b, 0.06, 0.7, MidiHz(91), 3.5, 2.0, 0.45, 0.2);
    Bell(b, 0.12, 0.75, MidiHz(96), 3.5, 2.0, 0.4, 0.25);
    Reverb(b, 0.2f);
    return Finish(b, 0.8);
  });
  add("Warp", [](Synth&) {  // orbs come off: a swept whirl
    Rng rng(14);
    Buf b = Make(0.9);
    Sine(b, 0, 0.4, 1200, 200, 0.5, 0.01, 1.0);
    Sine(b, 0.35, 0.45, 200, 1600, 0.5, 0.02, 0.3);
    Noise(b, rng, 0, 0.8, 3000, 500, 4.0, Pass::Band, 0.6, 0.05, 0.3);
    Reverb(b, 0.2f);
    return Finish(b, 0.8);
  });
  add("Footstep", [](Synth&) {  // two steps on a dirt road
    Rng rng(18);
    Buf b = Make(0.55);
    for (int k = 0; k < 2; ++k) {
      double t = k * 0.24;
      // Each step pairs a low thud with a short band of grit and a falling 110 to 70 Hz sine. The
      // two steps are 0.24 s apart.
      Noise(b, rng, t, 0.12, 600, 300, 0.8, Pass::Low, 1.6, 0.003, 0.03);
      Noise(b, rng, t + 0.005, 0.08, 3500, 2500, 1.0, Pass::Band, 0.35, 0.002, 0.02);
      Sine(b, t, 0.1, 110, 70, 0.4, 0.002, 0.03);
    }
    return Finish(b, 0.8);
  });

  // ---- battle ----
  add("Sword1", [](Synth&) {  // a blade drawn: scrape and ring
    Rng rng(19);
    Buf b = Make(1.2);
    Noise(b, rng, 0, 0.35, 2500, 7000, 3.0, Pass::Band, 0.8, 0.2, 0.2);
    Metal(b, 0.3, 0.9, 2100, 0.35, 0.3);
    Reverb(b, 0.15f);
    return Finish(b, 0.8);
  });
  add("Sword2", [](Synth&) {  // blades clash
    Rng rng(20);
    Buf b = Make(1.2);
    Noise(b, rng, 0, 0.08, 6000, 3000, 0.8, Pass::High, 1.4, 0.0005, 0.015);
    Metal(b, 0, 1.0, 1650, 0.5, 0.28);
    Metal(b, 0.004, 1.0, 2330, 0.35, 0.22);
    Reverb(b, 0.15f);
    return Finish(b, 0.85);
  });
  add("Slash1", [](Synth&) {  // a sword cut: a fast whoosh and a bite
    Rng rng(21);
    Buf b = Make(0.4);
    Noise(b, rng, 0, 0.2, 700, 5000, 2.5, Pass::Band, 1.4, 0.06, 0.05);
    Noise(b, rng, 0.09, 0.1, 5000, 2500, 1.5, Pass::High, 0.6, 0.001, 0.02);
    Metal(b, 0.09, 0.25, 3200, 0.12, 0.05);
    return Finish(b, 0.85);
  });
  add("Slash2", [](Synth&) {  // two quick cuts
    Rng rng(22);
    Buf b = Make(0.55);
    for (int k = 0; k < 2; ++k) {
      Noise(b, rng, k * 0.17, 0.16, 800, 5000, 2.5, Pass::Band, 1.3, 0.05, 0.04);
      Noise(b, rng, k * 0.17 + 0.07, 0.08, 5000, 2500, 1.5, Pass::High, 0.5, 0.001, 0.02);
    }
    return Finish(b, 0.85);
  });
  add("Slash3", [](Synth&) {  // an arrow: the string's twang, then the whistle of flight
    Rng rng(23);
    Buf b = Make(0.6);
    // At 98 Hz the delay line holds kRate/98 samples. A damping of 0.992 lets the low twang ring
    // for most of its 0.3 s.
    Pluck(b, rng, 0, 0.3, 98, 0.8, 0.992);
    Noise(b, rng, 0.04, 0.35, 3500, 1800, 6.0, Pass::Band, 1.6, 0.08, 0.12);
    return Finish(b, 0.85);
  });
  add("Arrow1", [](Synth&) {  // an arrow strikes wood
    Rng rng(24);
    Buf b = Make(0.35);
    Noise(b, rng, 0, 0.06, 2500, 1500, 1.0, Pass::Band, 1.2, 0.0005, 0.01);
    Pluck(b, rng, 0, 0.3, 220, 0.5, 0.985);
    Sine(b, 0, 0.12, 180, 120, 0.4, 0.001, 0.03);
    return Finish(b, 0.85);
  });
  add("Strike1", [](Synth&) {  // a heavy blow: axe or halberd
    Rng rng(25);
    Buf b = Make(0.6);
    Noise(b, rng, 0, 0.05, 5000, 2000, 0.8, Pass::High, 1.0, 0.0005, 0.012);
    Sine(b, 0, 0.4, 140, 45, 1.0, 0.001, 0.1);
    Noise(b, rng, 0, 0.3, 900, 200, 1.0, Pass::Low, 1.2, 0.001, 0.06);
    return Finish(b, 0.9);
  });
  add("Harpoon1", [](Synth&) {  // a spear thrust: a rising rush that ends in a stab
    Rng rng(26);
    Buf b = Make(0.45);
    Noise(b, rng, 0, 0.16, 500, 2600, 2.0, Pass::Band, 1.2, 0.12, 0.05);
    Noise(b, rng, 0.15, 0.05, 4000, 3000, 1.0, Pass::High, 0.9, 0.0005, 0.01);
    Sine(b, 0.15, 0.2, 220, 90, 0.6, 0.001, 0.05);
    Metal(b, 0.15, 0.25, 2800, 0.12, 0.06);
    return Finish(b, 0.85);
  });
  add("Punch1", [](Synth&) {  // a miss: air swished aside
    Rng rng(36);
    Buf b = Make(0.32);
    Noise(b, rng, 0, 0.28, 600, 1800, 1.6, Pass::Band, 1.2, 0.1, 0.06);
    return Finish(b, 0.75);
  });
  add("Whip1", [](Synth&) {  // a whip's swish and crack
    Rng rng(31);
    Buf b = Make(0.45);
    Noise(b, rng, 0, 0.18, 500, 3000, 2.0, Pass::Band, 0.8, 0.12, 0.05);
    Noise(b, rng, 0.17, 0.04, 6000, 4000, 0.7, Pass::High, 2.0, 0.0003, 0.006);
    Sine(b, 0.17, 0.04, 2000, 800, 0.4, 0.0003, 0.008);
    Reverb(b, 0.12f);
    return Finish(b, 0.9);
  });
  add("Tusk", [](Synth&) {  // a bite: two crunches
    Rng rng(33);
    Buf b = Make(0.45);
    for (int k = 0; k < 2; ++k) {
      double t = k * 0.09;
      Noise(b, rng, t, 0.09, 1500, 900, 1.2, Pass::Band, 1.4, 0.001, 0.025);
      Noise(b, rng, t, 0.03, 6000, 4000, 1.0, Pass::High, 0.6, 0.0005, 0.008);
    }
    Sine(b, 0.09, 0.2, 120, 60, 0.6, 0.001, 0.05);
    return Finish(b, 0.9);
  });
  add("Tentacle1", [](Synth&) {  // slime: a wet squelch and bubbles
    Rng rng(28);
    Buf b = Make(0.7);
    Svf f;
    // The filtered noise runs for 0.5 s inside a 0.7 s buffer, so the direct indexing stays in
    // range.
    std::size_t n = Idx(0.5);
    for (std::size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / kRate;
      double lo, bp, hi;
      // The cutoff wobbles around 450 Hz by up to 500 Hz, so it can dip to about -50 Hz. Svf::Run
      // then clamps it up to 20 Hz.
      double fc = 450 + 300 * std::sin(2 * kPi * 9 * t) + 200 * std::sin(2 * kPi * 3.1 * t);
      f.Run(rng.Noise(), fc, 6.0, lo, bp, hi);
      b[i] += static_cast<float>(bp * 2.0 * Env(t, 0.5, 0.02, 0.15));
    }
    // Five bubbles, 90 ms apart, each rise in pitch. Bubble k glides from 300+70k to 900+90k Hz.
    for (int k = 0; k < 5; ++k) Sine(b, 0.08 + k * 0.09, 0.06, 300 + k * 70, 900 + k * 90, 0.3, 0.002, 0.02);
    return Finish(b, 0.85);
  });
  add("Jump1", [](Synth&) {  // a tentacle lashes: a springy rise and a slap
    Rng rng(29);
    Buf b = Make(0.5);
    Sine(b, 0, 0.22, 180, 700, 0.6, 0.005, 0.12);
    Noise(b, rng, 0.2, 0.12, 2500, 1200, 1.0, Pass::Band, 1.5, 0.0008, 0.025);
    Sine(b, 0.2, 0.15, 160, 80, 0.5, 0.001, 0.04);
    return Finish(b, 0.85);
  });
  add("Gravity1", [](Synth&) {  // an occult weight presses down
    Rng rng(30);
    Buf b = Make(1.4);
    std::size_t n = Idx(1.3);
    double p1 = 0, p2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / kRate;
      // The pitch falls geometrically from 70 Hz, reaching 38.5 Hz at t = 1 s.
      double f = 70 * std::pow(0.55, t);
      p1 += 2 * kPi * f / kRate;
      // The second oscillator runs 1.3% sharp. The two beat slowly, about 0.9 Hz at the start.
      p2 += 2 * kPi * f * 1.013 / kRate;
      double lfo = 0.6 + 0.4 * std::sin(2 * kPi * 7 * t);
      // Each fmod term maps phase to a ramp in [-0.5, 0.5), so the two summed saws stay within
      // [-1, 1). The 7 Hz lfo swings the level between 0.2 and 1.0.
      double saw = (std::fmod(p1 / (2 * kPi), 1.0) - 0.5) + (std::fmod(p2 / (2 * kPi), 1.0) - 0.5);
      b[i] += static_cast<float>(0.6 * saw * lfo * Env(t, 1.3, 0.25, 0.5));
    }
    Svf f;
    for (auto& x : b) {
      double lo, bp, hi;
      // Low-passing at 700 Hz keeps the saws' weight and strips their buzz. The noise rumble is
      // added after the filter, so it is not filtered again.
      f.Run(x, 700, 1.2, lo, bp, hi);
      x = static_cast<float>(lo);
    }
    Noise(b, rng, 0, 1.2, 200, 80, 1.0, Pass::Low, 0.8, 0.3, 0.4);
    Reverb(b, 0.3f);
    return Finish(b, 0.85);
  });
  add("Flame1", [](Synth&) {  // incantation: a burst of fire
    Rng rng(25);
    Buf b = Make(1.2);
    Noise(b, rng, 0, 1.0, 400, 1500, 0.7, Pass::Low, 1.5, 0.08, 0.3);
    Noise(b, rng, 0, 0.9, 2500, 1200, 1.0, Pass::Band, 0.5, 0.05, 0.25);
    for (int k = 0; k < 14; ++k) {
      double t = 0.05 + rng.Uniform() * 0.8;
      // Each crackle's amplitude falls with its start time t, so late crackles are quieter. At t =
      // 0.55 the amplitude is 0.27.
      Noise(b, rng, t, 0.015, 3000, 3000, 1.0, Pass::High, 0.6 * (1 - t), 0.0005, 0.003);
    }
    Reverb(b, 0.2f);
    return Finish(b, 0.85);
  });
  add("Thunder1", [](Synth&) {  // lightning: a crack and a long rumble
    Rng rng(26);
    Buf b = Make(2.2);
    Noise(b, rng, 0, 0.25, 7000, 2000, 0.7, Pass::High, 1.6, 0.001, 0.05);
    Noise(b, rng, 0.02, 2.0, 300, 80, 0.8, Pass::Low, 2.2, 0.08, 0.6);
    Noise(b, rng, 0.1, 1.0, 900, 300, 1.0, Pass::Low, 0.5, 0.01, 0.2);
    Reverb(b, 0.25f, 0.8f);
    return Finish(b, 0.9);
  });
  add("Speedup", [](Synth&) {  // alchemy: a rising shimmer
    Rng rng(27);
    Buf b = Make(1.1);
    std::size_t n = Idx(0.8);
    double ph = 0;
    for (std::size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / kRate;
      // The pitch rises geometrically from 400 Hz to 2400 Hz over 0.8 s. A 24 Hz tremolo swings
      // the level between 0.2 and 1.0.
      double f = 400 * std::pow(6.0, t / 0.8);
      ph += 2 * kPi * f / kRate;
      b[i] += static_cast<float>(0.4 * std::sin(ph) * (0.6 + 0.4 * std::sin(2 * kPi * 24 * t)) * Env(t, 0.8, 0.1, 0.5));
    }
    // Ten bells, 70 ms apart, climb from 1800 Hz to 4140 Hz.
    for (int k = 0; k < 10; ++k) Bell(b, 0.1 + k * 0.07, 0.3, 1800 + 260 * k, 2.0, 0.8, 0.15, 0.06);
    Reverb(b, 0.3f);
    return Finish(b, 0.8);
  });
  add("Meteor", [](Synth&) {  // fire from the sky: a blast with a rolling tail
    Rng rng(32);
    Buf b = Make(2.4);
    Noise(b, rng, 0, 0.3, 2000, 600, 0.7, Pass::Low, 0.8, 0.2, 0.2);  // the rush before it lands
    Sine(b, 0.28, 0.9, 80, 30, 1.0, 0.002, 0.25);
    Noise(b, rng, 0.28, 2.0, 1800, 120, 0.7, Pass::Low, 2.0, 0.002, 0.45);
    for (int k = 0; k < 20; ++k) {
      // Twenty short high-pass clicks are scattered after the impact at 0.28 s, over the rolling
      // tail.
      double t = 0.35 + rng.Uniform() * 1.2;
      Noise(b, rng, t, 0.02, 3000, 3000, 1.0, Pass::High, 0.4, 0.0005, 0.004);
    }
    Reverb(b, 0.25f, 0.8f);
    return Finish(b, 0.92);
  });
  add("Collapse", [](Synth& sy) {  // a fighter falls
    Rng rng(35);
    Buf b = Make(1.6);
    Noise(b, rng, 0.05, 0.3, 500, 200, 0.8, Pass::Low, 1.5, 0.005, 0.08);
    Noise(b, rng, 0.28, 0.25, 400, 150, 0.8, Pass::Low, 1.2, 0.005, 0.06);
    Sine(b, 0.05, 0.3, 100, 50, 0.6, 0.002, 0.08);
    // Gain 0.8 keeps these two soundfont notes under the synthesized thuds.
    Orchestra(b, sy, {{42, 40, 90, 0.0, 1.1}, {42, 39, 80, 0.35, 0.9}}, 0.8);
    Noise(b, rng, 0.3, 1.0, 1500, 500, 1.0, Pass::Band, 0.2, 0.2, 0.3);
    Reverb(b, 0.2f);
    return Finish(b, 0.85);
  });
  add("Heal1", [](Synth& sy) {  // healing light
    Buf b = Make(1.8);
    Orchestra(b, sy, {{46, 72, 90, 0.0, 1.0}, {46, 76, 90, 0.08, 1.0}, {46, 79, 90, 0.16, 1.0}, {46, 84, 95, 0.24, 1.0},
                      {8, 88, 100, 0.32, 1.0}, {8, 91, 100, 0.4, 1.0}, {91, 72, 70, 0.0, 1.2}, {91, 79, 70, 0.0, 1.2}},
              1.0);
    Reverb(b, 0.3f);
    return Finish(b, 0.8);
  });
  add("Magic1", [](Synth&) {  // a spell is cast
    Rng rng(40);
    Buf b = Make(1.3);
    // The three bells sit at 756, 1512 and 2268 Hz, each entering 50 ms after the last. The 1.41
    // modulator ratio is not a whole number, so their spectra are inharmonic.
    for (int k = 0; k < 3; ++k) Bell(b, k * 0.05, 1.0, 600 * (k + 1) * 1.26, 1.41, 3.0, 0.3, 0.35);
    Noise(b, rng, 0, 1.0, 800, 6000, 5.0, Pass::Band, 0.5, 0.3, 0.3);
    // Eight short sparkles land at random times from 0.3 s and at random pitches from 2000 Hz.
    // Each consumes two Uniform draws from the same rng.
    for (int k = 0; k < 8; ++k) Bell(b, 0.3 + rng.Uniform() * 0.6, 0.3, 2000 + rng.Uniform() * 3000, 2.0, 0.8, 0.12, 0.05);
    Reverb(b, 0.35f);
    return Finish(b, 0.8);
  });

  // ---- fanfares ----
  add("PhaseStart", [](Synth& sy) {  // a new phase: a brass call over timpani
    Buf b = Make(2.4);
    Orchestra(b, sy,
              {{56, 67, 110, 0.0, 0.18}, {56, 72, 120, 0.2, 0.9}, {60, 60, 100, 0.2, 1.0}, {60, 64, 100, 0.2, 1.0},
               {61, 48, 100, 0.2, 1.0}, {47, 43, 90, 0.0, 0.1}, {47, 43, 95, 0.05, 0.1}, {47, 43, 100, 0.1, 0.1},
               {47, 43, 105, 0.15, 0.1}, {47, 48, 127, 0.2, 1.0}, {128, 49, 100, 0.2, 1.5}},
              1.0);
    Reverb(b, 0.3f);
    return Finish(b, 0.88);
  });
  // The short form plays three 0.16 s notes at 0, 0.16 and 0.32 s, then a held note and chord at
  // 0.48 s. The cymbal in that chord ends at 1.48 s, inside 2.6 s. The full form adds a rise from
  // 7q = 1.12 s and a chord at 1.76 s that holds to 3.96 s, inside 5.0 s.
  auto fanfare = [](Synth& sy, bool full) {
    Buf b = Make(full ? 5.0 : 2.6);
    // C major: ta-ta-ta taa, then a rise to the held chord.
    const double q = 0.16;
    std::vector<FNote> n{{56, 67, 110, 0, q * 0.9},     {56, 67, 110, q, q * 0.9},     {56, 67, 110, 2 * q, q * 0.9},
                         {56, 72, 124, 3 * q, q * 3.5}, {61, 52, 100, 3 * q, q * 3.5}, {61, 55, 100, 3 * q, q * 3.5},
                         {47, 48, 120, 3 * q, 0.6},     {128, 49, 100, 3 * q, 1.0}};
    if (full) {
      double t = 7 * q;
      n.insert(n.end(), {{56, 69, 110, t, q * 0.9},          {56, 71, 112, t + q, q * 0.9},
                         {56, 72, 118, t + 2 * q, q * 0.9},  {56, 74, 120, t + 3 * q, q * 0.9},
                         {56, 76, 127, t + 4 * q, 2.2},      {61, 60, 110, t + 4 * q, 2.2},
                         {61, 64, 110, t + 4 * q, 2.2},      {61, 67, 110, t + 4 * q, 2.2},
                         {48, 48, 100, t + 4 * q, 2.2},      {48, 55, 100, t + 4 * q, 2.2},
                         {47, 43, 100, t + 3 * q, 0.1},      {47, 43, 108, t + 3.5 * q, 0.1},
                         {47, 48, 127, t + 4 * q, 1.2},      {128, 49, 110, t + 4 * q, 2.0},
                         {128, 57, 100, t + 4 * q, 2.0}});
    }
    Orchestra(b, sy, n, 1.0);
    Reverb(b, 0.3f, 0.7f);
    return Finish(b, 0.88);
  };
  // Each entry copies the same builder and differs only in the full flag.
  add("MissionComplete", [fanfare](Synth& sy) { return fanfare(sy, true); });
  add("Fanfare1", [fanfare](Synth& sy) { return fanfare(sy, false); });
  return v;
}

}  // namespace sounds
