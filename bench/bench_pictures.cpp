// Picture and text cost:
//   decode + upload of every built-in picture, one by one and with the decode
//   spread over worker threads (uploads stay on this thread);
//   the slowest 1280x720 picture, and a synthetic one when none is built in yet;
//   one frame of 2,000 glyphs in both faces, CPU time to issue and to finish.
// Needs an X display (scripts/bench runs it under Xvfb).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "data/img.h"
#include "platform/embed.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/png.h"
#include "shell/font.h"
#include "benchutil.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A full-screen picture with soft gradients and a few flat shapes, like a painted background.
std::vector<std::uint8_t> SyntheticBackground() {
  const int w = 1280, h = 720;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      double t = y / double(h);
      bool hill = y > 430 + 60 * std::sin(x / 140.0);
      p[0] = static_cast<std::uint8_t>(hill ? 60 + 30 * t : 90 + 120 * t);
      p[1] = static_cast<std::uint8_t>(hill ? 110 + 40 * t : 140 + 80 * t);
      p[2] = static_cast<std::uint8_t>(hill ? 50 : 220 - 40 * t);
      p[3] = 255;
    }
  }
  return platform::EncodePNG(w, h, px);
}

struct Timed {
  double decodeMs = 0, uploadMs = 0;
};

Timed DecodeAndUpload(platform::Bytes bytes) {
  Timed t;
  auto t0 = Clock::now();
  auto d = platform::DecodePNG(bytes);
  auto t1 = Clock::now();
  if (d) {
    platform::Image img = platform::Image::FromDecoded(*d);
    platform::FlushDrawing();
    (void)img.At(0, 0);  // waits for the upload to land
  }
  auto t2 = Clock::now();
  t.decodeMs = Ms(t1 - t0);
  t.uploadMs = Ms(t2 - t1);
  return t;
}

}  // namespace

int main() {
  if (auto err = platform::InitVideo(platform::VideoOptions{1280, 720, "bench_pictures", true})) {
    std::fprintf(stderr, "no renderer: %s\n", err->c_str());
    return 1;
  }
  std::vector<std::string> names;
  std::size_t bytes = 0;
  for (auto p : platform::EmbeddedPaths()) {
    if (p.starts_with("img/") && p.ends_with(".png")) {
      names.emplace_back(p.substr(4, p.size() - 8));
      bytes += platform::OpenEmbedded(p)->size();
    }
  }
  std::printf("pictures built in: %zu of 470 (%.1f MB of PNG)\n", names.size(), bytes / 1e6);

  // One by one, as first use on the frame thread does it.
  double serialDecode = 0, serialUpload = 0, worstFull = 0;
  std::string worstName;
  std::vector<double> full;
  for (const auto& n : names) {
    auto b = platform::OpenEmbedded(vs::data::ImgPath(n));
    Timed t = DecodeAndUpload(*b);
    serialDecode += t.decodeMs;
    serialUpload += t.uploadMs;
    auto d = platform::DecodePNG(*b);
    if (d && d->width == 1280 && d->height == 720) {
      full.push_back(t.decodeMs + t.uploadMs);
      if (t.decodeMs + t.uploadMs > worstFull) {
        worstFull = t.decodeMs + t.uploadMs;
        worstName = n;
      }
    }
  }
  std::printf("one by one: decode %.1f ms + upload %.1f ms = %.1f ms\n", serialDecode, serialUpload,
              serialDecode + serialUpload);
  if (!full.empty()) {
    std::printf("1280x720 pictures (%zu): median %.2f ms, slowest %.2f ms (%s)   goal < 10 ms\n", full.size(),
                bench::Median(full), worstFull, worstName.c_str());
  }
  {
    auto png = SyntheticBackground();
    std::vector<double> runs;
    Timed last;
    for (int i = 0; i < 5; ++i) {
      last = DecodeAndUpload(png);
      runs.push_back(last.decodeMs + last.uploadMs);
    }
    std::printf("synthetic 1280x720 background (%.0f KB): decode %.2f ms + upload %.2f ms, median total %.2f ms\n",
                png.size() / 1e3, last.decodeMs, last.uploadMs, bench::Median(runs));
  }

  // The whole set into the cache: decode on worker threads, upload here.
  std::vector<std::string_view> views(names.begin(), names.end());
  for (unsigned threads : {8u, 2u, 1u, 8u}) {
    // The decode half alone, spread the same way.
    std::atomic<std::size_t> next{0};
    auto d0 = Clock::now();
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
      pool.emplace_back([&] {
        for (std::size_t i = next++; i < names.size(); i = next++) {
          (void)platform::DecodePNG(*platform::OpenEmbedded(vs::data::ImgPath(names[i])));
        }
      });
    }
    for (auto& t : pool) t.join();
    double decodeOnly = Ms(Clock::now() - d0);
    vs::data::ClearImageCacheForTests();
    platform::FlushDrawing();
    auto t0 = Clock::now();
    vs::data::PreloadImages(views, threads);
    platform::FlushDrawing();
    if (!views.empty()) (void)vs::data::LoadImage(views.back()).At(0, 0);
    std::printf("whole set into the cache, %u decode thread%s: %.1f ms (decoding alone %.1f ms)   goal < 1000 ms on 8\n",
                threads, threads == 1 ? "" : "s", Ms(Clock::now() - t0), decodeOnly);
  }
  {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    while (f && std::fgets(line, sizeof line, f)) {
      if (std::strncmp(line, "VmRSS:", 6) == 0) std::printf("resident with the whole set cached: %s", line + 6);
    }
    if (f) std::fclose(f);
  }
  vs::data::ClearImageCacheForTests();

  // 2,000 glyphs in one frame: 100 lines of 20 characters in both faces.
  platform::Image screen = platform::Image::Create(1280, 720);
  const std::string jp = "ヴェノスピアの剣と槍と弓と天術の物語を語ろ";  // 20 characters
  const std::string digits = "01234567890123456789";
  auto frame = [&] {
    for (int i = 0; i < 100; ++i) {
      platform::Face& f = i % 2 ? vs::GetRetlogoFont(20) : vs::GetGennoMinchoFont(i % 4 ? 16 : 24);
      platform::DrawText(screen, i % 2 ? digits : jp, f, 10 + (i % 3) * 420, 20 + (i / 3) * 21,
                         platform::Color{255, 255, 255, 255});
    }
  };
  frame();  // fills the glyph atlas
  platform::FlushDrawing();
  (void)screen.At(0, 0);
  std::vector<double> issue, finish;
  for (int r = 0; r < 20; ++r) {
    screen.Clear();
    platform::FlushDrawing();
    (void)screen.At(0, 0);
    double c0 = bench::CpuMillis(CLOCK_THREAD_CPUTIME_ID);
    auto t0 = Clock::now();
    frame();
    double c1 = bench::CpuMillis(CLOCK_THREAD_CPUTIME_ID);
    platform::FlushDrawing();
    (void)screen.At(0, 0);
    auto t1 = Clock::now();
    issue.push_back(c1 - c0);
    finish.push_back(Ms(t1 - t0));
  }
  std::printf("2,000 glyphs in one frame: %.3f ms CPU to issue (goal < 1 ms), %.2f ms until drawn\n", bench::Median(issue),
              bench::Median(finish));
  screen = platform::Image();
  platform::ShutdownVideo();
  return 0;
}
