// Start-up and per-frame cost of the game.
//   process start -> first presented frame, game and a bare SDL2 window (the floor);
//   resident memory once the first screen is drawn; main-thread CPU per frame.
// Needs an X display (scripts/bench runs it under Xvfb).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#ifdef VS_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include "platform/image.h"
#include "screens/startup.h"
#include "shell/main.h"
#include "benchutil.h"

namespace {

using Clock = std::chrono::steady_clock;

double ResidentMiB(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

#ifdef VS_HAVE_X11
std::set<Window> TopLevel(Display* d) {
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  std::set<Window> out;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n; ++i) out.insert(children[i]);
    if (children) XFree(children);
  }
  return out;
}

// Starts the program and waits for a new window whose centre is no longer black.
// Returns seconds from the fork to that frame, or -1.
double TimeToFirstFrame(Display* d, const std::string& program, const std::string& cwd, double* rssMiB) {
  std::set<Window> before = TopLevel(d);
  auto t0 = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  double result = -1;
  XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  while (std::chrono::duration<double>(Clock::now() - t0).count() < 20) {
    for (Window w : TopLevel(d)) {
      if (before.count(w)) continue;
      XWindowAttributes a;
      if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 100) continue;
      XImage* img = XGetImage(d, w, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
      if (!img) continue;
      unsigned long px = XGetPixel(img, 0, 0);
      XDestroyImage(img);
      if ((px & 0xFFFFFF) != 0) {
        result = std::chrono::duration<double>(Clock::now() - t0).count();
        break;
      }
    }
    if (result >= 0) break;
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      break;
    }
    usleep(1000);
  }
  XSetErrorHandler(old);
  if (pid > 0) {
    usleep(500000);  // let the first screen settle before reading its memory
    if (rssMiB) *rssMiB = ResidentMiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  return result;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::filesystem::path self = std::filesystem::canonical("/proc/self/exe").parent_path();
  std::string game = (self / ".." / "src" / "venospear").lexically_normal().string();
  std::string bare = (self / "bare_window").string();
  std::string cwd = std::filesystem::temp_directory_path() / "venospear-bench";
  std::filesystem::create_directories(cwd);

#ifdef VS_HAVE_X11
  // A program that is not there would time as -1 s and make the ratio 0.
  for (const std::string& program : {bare, game}) {
    if (access(program.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "bench_startup: %s: %s (build it first)\n", program.c_str(), std::strerror(errno));
      return 1;
    }
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "bench_startup: no X display\n");
    return 1;
  }
  std::vector<double> tb, tg, rss;
  // A run that shows no frame would count as -1 s.
  auto timed = [&](const std::string& program, double* rssMiB, std::vector<double>& into) {
    const double t = TimeToFirstFrame(d, program, cwd, rssMiB);
    if (t < 0) std::fprintf(stderr, "bench_startup: %s ended or took over 20 s without showing a frame\n", program.c_str());
    into.push_back(t);
    return t >= 0;
  };
  for (int i = 0; i < runs; ++i) {
    double r = 0;
    if (!timed(bare, nullptr, tb) || !timed(game, &r, tg)) {
      XCloseDisplay(d);
      return 1;
    }
    rss.push_back(r);
  }
  XCloseDisplay(d);
  double mb = bench::Median(tb), mg = bench::Median(tg);
  std::printf("startup_bare_window: %.3f s\n", mb);
  std::printf("startup_game: %.3f s\n", mg);
  std::printf("startup_ratio: %.2f x\n", mb > 0 ? mg / mb : 0);
  std::printf("resident_memory_title: %.1f MiB\n", bench::Median(rss));
#else
  std::printf("startup: skipped (built without X11)\n");
#endif

  // Per-frame CPU of the game's own thread: update, draw, and the flush of its draws.
  vs::startupHooks = vs::GameStartupHooks();
  if (auto err = vs::initialize()) std::printf("initialize failed: %s\n", err->text.c_str());
  if (auto err = platform::InitVideo(platform::VideoOptions{1280, 720, "bench", true})) {
    std::fprintf(stderr, "bench_startup: %s\n", err->c_str());
    return 1;
  }
  vs::g.scene = vs::startupHooks.makeTitle(false);
  std::vector<double> ms;
  for (int f = 0; f < 900; ++f) {
    double t0 = bench::CpuMillis(CLOCK_THREAD_CPUTIME_ID);
    (void)vs::g.Update();
    platform::Image win = platform::Image::Window();
    win.Fill(platform::Color{0, 0, 0, 255});
    vs::g.Draw(win);
    platform::FlushDrawing();
    double t1 = bench::CpuMillis(CLOCK_THREAD_CPUTIME_ID);
    platform::Present();
    if (f >= 60) ms.push_back(t1 - t0);  // the first second warms the caches
  }
  std::sort(ms.begin(), ms.end());
  double mean = 0;
  for (double v : ms) mean += v;
  mean /= static_cast<double>(ms.size());
  std::printf("frame_cpu_mean: %.3f ms\n", mean);
  std::printf("frame_cpu_p99: %.3f ms\n", bench::AtPercent(ms, 99));
  vs::g.scene.reset();
  platform::ShutdownVideo();
  return 0;
}
