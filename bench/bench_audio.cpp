// The mixer's share of one core: the title music plus eight effects that keep
// overlapping (each replaced by the next as it ends), mixed into 10 s of 16-bit
// output in the device's block size. Decoding is included: every sound is
// streamed from its built-in Vorbis file as it plays. The aim is under 2 %.

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/embed.h"
#include "shell/audio.h"
#include "shell/main.h"
#include "benchutil.h"

namespace {

std::unique_ptr<platform::AudioStream> Open(const vs::SoundInfo& s) {
  auto bytes = platform::OpenEmbedded(vs::SoundPath(s));
  if (!bytes) return nullptr;
  return platform::DecodeVorbis(*bytes, vs::AudioSampleRate).stream;
}

}  // namespace

int main() {
  constexpr int kBlock = 1024, kEffects = 8;
  constexpr double kSeconds = 10;
  const int blocks = static_cast<int>(kSeconds * vs::AudioSampleRate / kBlock);
  double best = 1e9;
  int started = 0;
  for (int run = 0; run < 3; ++run) {
    auto ctx = platform::AudioContext::CreateOffline(vs::AudioSampleRate);
    auto music = Open(vs::BgmTitle);
    if (!music) {
      std::fprintf(stderr, "bench_audio: the title music is not built in\n");
      return 1;
    }
    auto bgm = ctx->NewPlayer(
        std::make_unique<platform::InfiniteLoop>(std::move(music), vs::BgmTitle.LoopStart, vs::BgmTitle.LoopLength), "bgm");
    bgm->SetVolume(0.5);
    bgm->Play();
    std::vector<std::int16_t> out(kBlock * 2);
    std::size_t next = 0;
    started = 0;
    double t0 = bench::CpuMillis(CLOCK_THREAD_CPUTIME_ID) / 1e3;
    for (int b = 0; b < blocks; ++b) {
      // Keep eight effects sounding (the game starts them from its own thread).
      while (static_cast<int>(ctx->Players().size()) < kEffects + 1) {
        const auto& se = vs::SeList[next++ % vs::SeList.size()];
        auto p = ctx->NewPlayer(Open(se), std::string(se.FileName));
        p->SetVolume(se.Volume / 100.0);
        p->Play();
        ++started;
      }
      ctx->Render(out.data(), kBlock);
    }
    best = std::min(best, bench::CpuMillis(CLOCK_THREAD_CPUTIME_ID) / 1e3 - t0);
  }
  double audio = static_cast<double>(blocks) * kBlock / vs::AudioSampleRate;
  std::printf("bench_audio: music + %d effects (%d started), %.1f s of output mixed in %.1f ms of CPU: %.2f %% of one core (goal < 2 %%)\n",
              kEffects, started, audio, best * 1000, best / audio * 100);
  return 0;
}
