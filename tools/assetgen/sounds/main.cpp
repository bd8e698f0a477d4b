// Makes every sound file under <out>/data/audio/: the music rendered from our
// compositions through the soundfont, and the effects. Deterministic: the same
// inputs give the same bytes.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sounds/effects.h"
#include "sounds/music.h"
#include "sounds/render.h"

namespace sounds {
namespace {

// Loop points of the music table (intro and loop, in frames at 44,100 Hz).
struct LoopPoints {
  const char* name;
  std::int64_t intro, loop;
};
const LoopPoints kLoops[] = {
    {"SilentAvalon", 875922, 7883346},   {"WanderersCity", 359706, 4498204},   {"MainTheme03", 277724, 4762827},
    {"WildRoad", 322394, 2508060},       {"DeadlySins", 506077, 3486357},      {"MystyValley", 210931, 5040453},
    {"EverlastingSnow", 551345, 4961249}, {"AncientCry", 1025060, 3430503},    {"Conflict", 274475, 3704134},
    {"Ariadne", 284178, 3764854},        {"Battle05", 282624, 3704414},        {"Memoria", 273540, 2540162},
    {"IntegralOne", 928776, 3382492},    {"BloodyCrescent", 234449, 4601791},  {"Reminiscence", 875910, 4016352},
    {"TeaTime", 235204, 4233572},        {"ForgottenPlace", 410669, 4109960},
};

constexpr float kMusicQuality = 0.2f;
constexpr float kMusicQualityStep = 0.1f;      // a finer coding when a loop point clicks
constexpr int kMusicCodings = 7;               // 0.2 up to 0.8
constexpr std::int64_t kSeamWindow = 512;      // "around the loop point": 11.6 ms on either side
constexpr double kSeamMargin = 0.9;            // the jump may reach this share of the largest step around it
constexpr float kEffectQuality = 0.4f;
constexpr std::int64_t kTail = 5 * kRate;     // release and reverb after the last note
constexpr std::int64_t kPad = 16384;          // frames past the loop end, so the encoder's edge lies beyond it
constexpr std::int64_t kCrossfade = 2048;     // the intro's last frames blend into the loop's end

std::uint32_t Serial(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return h;
}

// Builds the file: the intro, then the loop as it sounds once it has come
// round (its own tails folded back onto its start), so that jumping from the
// loop end to the loop start continues the sound exactly.
Stereo AssembleLoop(const Stereo& intro, Stereo& loop, std::int64_t I, std::int64_t L) {
  // Fold the loop's own tail back onto its start, in place: loop[0, L) is
  // then the loop part as it sounds from its second time round.
  for (std::int64_t k = 1; k * L < loop.Frames(); ++k) {
    std::int64_t from = k * L, n = std::min(L, loop.Frames() - from);
    for (std::int64_t m = 0; m < n; ++m) {
      loop.l[m] += loop.l[from + m];
      loop.r[m] += loop.r[from + m];
    }
  }
  const Stereo& s = loop;
  Stereo f;
  f.Resize(I + L + kPad);
  for (std::int64_t n = 0; n < I && n < intro.Frames(); ++n) {
    f.l[n] = intro.l[n];
    f.r[n] = intro.r[n];
  }
  std::int64_t xf = std::min(kCrossfade, I);
  for (std::int64_t k = 0; k < xf; ++k) {
    std::int64_t n = I - xf + k, m = L - xf + k;
    float w = static_cast<float>(0.5 - 0.5 * std::cos(3.14159265358979 * (static_cast<double>(k) + 0.5) / static_cast<double>(xf)));
    f.l[n] = f.l[n] * (1 - w) + s.l[m] * w;
    f.r[n] = f.r[n] * (1 - w) + s.r[m] * w;
  }
  for (std::int64_t n = I; n < f.Frames(); ++n) {
    std::int64_t m = (n - I) % L;
    f.l[n] = s.l[m];
    f.r[n] = s.r[m];
  }
  return f;
}

// How far the decoded music jumps across its loop point, as a share of the
// largest step the music itself takes within kSeamWindow before the loop end
// and after the loop start; the larger of the two channels.
double SeamJump(const Stereo& d, std::int64_t I, std::int64_t L) {
  const std::int64_t E = I + L;
  if (I < kSeamWindow || d.Frames() < E + 1) return 1e9;
  double worst = 0;
  for (const std::vector<float>* c : {&d.l, &d.r}) {
    const std::vector<float>& v = *c;
    double ordinary = 1e-6;
    for (std::int64_t k = 1; k < kSeamWindow; ++k) {
      ordinary = std::max<double>(ordinary, std::fabs(v[E - k] - v[E - k - 1]));
      ordinary = std::max<double>(ordinary, std::fabs(v[I + k] - v[I + k - 1]));
    }
    worst = std::max(worst, std::fabs(v[I] - v[E - 1]) / ordinary);
  }
  return worst;
}

// Codes a track so that its loop point does not click. The samples we hand
// the coder run on smoothly across the loop point, but the coder cuts the
// file into blocks where it likes, so the end of the loop and its start are
// coded in different blocks, each with an error of its own; now and then the
// two errors differ enough to make a jump where the player goes back. Such a
// file is coded again a step finer (smaller errors, other blocks) until the
// decoded jump is no larger than the music's own steps around it.
std::string EncodeLoop(const Stereo& f, std::int64_t I, std::int64_t L, std::uint32_t serial, float& quality,
                       std::string& bytes) {
  double best = 1e9;
  for (int k = 0; k < kMusicCodings; ++k) {
    quality = kMusicQuality + kMusicQualityStep * static_cast<float>(k);
    if (!EncodeOgg(f, 2, quality, serial, bytes)) return "cannot encode";
    const double jump = SeamJump(DecodeOgg(bytes, I + L + kSeamWindow), I, L);
    if (std::getenv("SOUNDS_TIMING")) std::fprintf(stderr, "  q %.1f: jump %.2f\n", quality, jump);
    if (jump <= kSeamMargin) return "";
    best = std::min(best, jump);
  }
  char line[128];
  std::snprintf(line, sizeof line, "the loop point clicks at every quality (best %.2f of the steps around it)", best);
  return line;
}

struct Job {
  std::string name;
  double weight;  // longest first keeps the workers busy to the end
  std::function<std::string(Synth&)> run;
};

}  // namespace
}  // namespace sounds

int main(int argc, char** argv) {
  using namespace sounds;
  std::string out, soundfont, only;
  int threads = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--out") out = v;
    else if (k == "--soundfont") soundfont = v;
    else if (k == "--only") only = v;
    else if (k == "--threads") threads = std::atoi(v.c_str());
  }
  if (out.empty() || soundfont.empty()) {
    std::fprintf(stderr, "usage: sounds --out DIR --soundfont FILE.sf3 [--only NAME] [--threads N]\n");
    return 2;
  }
  const std::string dir = out + "/data/audio/";
  std::filesystem::create_directories(dir);

  std::vector<Job> jobs;
  auto tracks = AllTracks();
  for (const auto& lp : kLoops) {
    auto it = std::find_if(tracks.begin(), tracks.end(), [&](const TrackSpec& t) { return t.name == lp.name; });
    if (it == tracks.end()) {
      std::fprintf(stderr, "sounds: no composition for %s\n", lp.name);
      return 1;
    }
    TrackSpec spec = *it;
    std::int64_t I = lp.intro, L = lp.loop;
    jobs.push_back({spec.name, static_cast<double>(I + L), [spec, I, L, dir](Synth& synth) {
                      auto t0 = std::chrono::steady_clock::now();
                      auto lap = [&t0](const char* what) {
                        if (!std::getenv("SOUNDS_TIMING")) return;
                        auto t1 = std::chrono::steady_clock::now();
                        std::fprintf(stderr, "  %s %.2f s\n", what, std::chrono::duration<double>(t1 - t0).count());
                        t0 = t1;
                      };
                      Composition c = Compose(spec, I, L);
                      // The intro's own tail is cut at the loop start, so it needs no more.
                      Stereo a = synth.Render(c.intro, I);
                      lap("intro");
                      AddReverb(a, spec.reverb);
                      Stereo b = synth.Render(c.loop, L + kTail);
                      lap("loop");
                      AddReverb(b, spec.reverb);
                      lap("reverb");
                      Stereo f = AssembleLoop(a, b, I, L);
                      double peak = PeakOf(f), rms = RmsOf(f);
                      float g = static_cast<float>(std::min(0.16 / std::max(rms, 1e-6), 0.85 / std::max(peak, 1e-6)));
                      Scale(f, g);
                      std::string path = dir + spec.name + ".ogg";
                      std::string bytes;
                      float quality = kMusicQuality;
                      if (std::string e = EncodeLoop(f, I, L, Serial(spec.name), quality, bytes); !e.empty())
                        return spec.name + ": " + e;
                      if (!WriteFile(path, bytes)) return "cannot write " + path;
                      lap("encode");
                      char line[256];
                      std::snprintf(line, sizeof line, "%-16s %6.2f bpm %3d bars  intro %d bars + %d beats (%.2f s lead)  peak %.2f rms %.3f  q %.1f",
                                    spec.name.c_str(), c.tempo, c.loopBars, c.introBars, c.pickupBeats,
                                    static_cast<double>(c.leadFrames) / kRate, peak * g, rms * g, quality);
                      return std::string("ok ") + line;
                    }});
  }
  for (auto& e : AllEffects()) {
    auto make = e.make;
    std::string name = e.name;
    jobs.push_back({name, 1.0, [make, name, dir](Synth& synth) {
                      Stereo s = make(synth);
                      std::string path = dir + name + ".ogg";
                      if (!WriteOgg(path, s, 1, kEffectQuality, Serial(name))) return "cannot write " + path;
                      return std::string("ok");
                    }});
  }
  if (!only.empty()) {
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [&](const Job& j) { return j.name != only; }), jobs.end());
  }
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.weight > b.weight; });

  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
  threads = std::min<int>(threads, static_cast<int>(jobs.size()));
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex mu;
  auto worker = [&] {
    Synth synth(soundfont);
    if (!synth.Ok()) {
      std::lock_guard<std::mutex> lock(mu);
      std::fprintf(stderr, "sounds: cannot load the soundfont %s\n", soundfont.c_str());
      failed = true;
      return;
    }
    for (std::size_t i = next++; i < jobs.size() && !failed; i = next++) {
      std::string r = jobs[i].run(synth);
      std::lock_guard<std::mutex> lock(mu);
      if (r.rfind("ok", 0) != 0) {
        std::fprintf(stderr, "sounds: %s\n", r.c_str());
        failed = true;
      } else if (r.size() > 3) {
        std::printf("sounds: %s\n", r.c_str() + 3);
      }
    }
  };
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  return failed ? 1 : 0;
}
