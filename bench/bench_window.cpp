// How long a window request holds the game's frame thread under a real window
// manager (openbox, started here on the display): the game's own requests
// against SDL's SDL_SetWindowSize, for a size the window manager grants and
// for one it refuses (a maximised window). Then the game itself at idle on
// its title, free and maximised: the X requests it makes that wait for a
// reply, per second (goal: none).
#include <SDL.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "benchutil.h"
#include "platform/desktop.h"
#include "platform/image.h"

#ifdef VS_HAVE_XRECORD
#include <sys/wait.h>

#include <filesystem>

#include "desktop/xrecord.h"
#endif
#ifdef VS_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

double MillisOf(const std::function<void()>& f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Lets the window manager and SDL catch up, as frames would.
void Frames(int n) {
  for (int i = 0; i < n; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

#ifdef VS_HAVE_X11
void Maximise(SDL_Window* w, bool on) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* d = info.info.x11.display;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = info.info.x11.window;
  e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = on ? 1 : 0;
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  e.xclient.data.l[3] = 2;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
}
#else
void Maximise(SDL_Window*, bool) {}
#endif

#ifdef VS_HAVE_XRECORD
// The top-level window of a process, by the window manager's list.
Window ClientOf(Display* d, pid_t pid) {
  auto property = [&](Window w, const char* name, Atom type) {
    std::vector<unsigned long> out;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
      auto* v = reinterpret_cast<unsigned long*>(data);
      out.assign(v, v + count);
    }
    if (data) XFree(data);
    return out;
  };
  for (unsigned long w : property(DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
    auto pids = property(w, "_NET_WM_PID", XA_CARDINAL);
    if (pids.size() == 1 && static_cast<pid_t>(pids[0]) == pid) return w;
  }
  return 0;
}

// The game binary on this display at its title: replies it waited for per second.
void IdleGame() {
  const std::string data = std::filesystem::temp_directory_path() / ("bench_window_" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  std::fflush(stdout);  // the child must not print what is buffered here
  const pid_t game = fork();
  if (game == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr) || chdir(data.c_str()) != 0) _exit(126);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(VS_GAME_BINARY, VS_GAME_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  Display* d = XOpenDisplay(nullptr);
  Window w = 0;
  for (int i = 0; d && i < 600 && !w; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    w = ClientOf(d, game);
  }
  if (!w) {
    std::printf("the game's window never appeared\n");
  } else {
    // The title's fade-in, then nothing changes.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const char* name = DisplayString(d);
    auto idle = [&](const char* what, int seconds) {
      vs::desk::RequestRecord record(name, w);
      if (!record.Ready()) {
        std::printf("  %s: the display records nothing\n", what);
        return;
      }
      std::this_thread::sleep_for(std::chrono::seconds(seconds));
      std::printf("  %s: %.1f per second over %d s (%s)\n", what, record.Replies() / static_cast<double>(seconds),
                  seconds, record.RepliedTo().c_str());
    };
    std::printf("X requests of the idle game that waited for a reply:\n");
    idle("title", 10);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[3] = 2;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    idle("title, maximised", 10);
  }
  if (d) XCloseDisplay(d);
  kill(game, SIGTERM);
  waitpid(game, nullptr, 0);
  std::filesystem::remove_all(data);
}
#endif

struct Figures {
  double median = 0, worst = 0;
};

Figures Measure(const std::function<void(int, int)>& request) {
  std::vector<double> t;
  for (int i = 0; i < 12; ++i) {
    const int h = i % 2 ? 700 : 600;
    t.push_back(MillisOf([&] { request(h * 1280 / 720, h); }));
    Frames(6);
  }
  std::sort(t.begin(), t.end());
  return {bench::Median(t), t.back()};
}

}  // namespace

int main() {
  const pid_t wm = fork();
  if (wm == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Openbox chatters about its menu; the figures are what this prints.
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  if (auto err = platform::InitVideo(platform::VideoOptions{1280, 720, "bench_window", false, true})) {
    std::printf("no window: %s\n", err->c_str());
    return 1;
  }
  Frames(30);
  SDL_Window* window = SDL_GetWindowFromID(1);
  auto game = [](int w, int h) { platform::SetWindowSize(w, h); };
  auto sdl = [&](int w, int h) { SDL_SetWindowSize(window, w, h); };

  const Figures grantedGame = Measure(game), grantedSdl = Measure(sdl);
  Maximise(window, true);
  Frames(30);
  const Figures refusedGame = Measure(game), refusedSdl = Measure(sdl);
  Maximise(window, false);
  Frames(10);

  std::printf("window request on the frame thread, openbox (ms, median / worst of 12):\n");
  std::printf("  granted: game %.3f / %.3f, SDL_SetWindowSize %.3f / %.3f\n", grantedGame.median, grantedGame.worst,
              grantedSdl.median, grantedSdl.worst);
  std::printf("  refused (maximised): game %.3f / %.3f, SDL_SetWindowSize %.3f / %.3f\n", refusedGame.median,
              refusedGame.worst, refusedSdl.median, refusedSdl.worst);
  platform::ShutdownVideo();
#ifdef VS_HAVE_XRECORD
  IdleGame();
#endif
  kill(wm, SIGTERM);
  return 0;
}
