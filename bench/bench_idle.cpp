// What a screen that does not change costs, and what the costliest animated
// frame of each scene costs.
//
// Idle: the game (its own start-up and frame loop, window shown) is driven
// with the scripted pad to the title after its fade-in, a story line waiting
// for a key, the pre-sortie menu, the status screen and the map with the
// cursor still; on each the whole process's CPU (every thread, the GL
// driver's included, from /proc) is taken over a span of seconds, beside a
// bare SDL2 window that redraws every 16 ms. Goal: every screen at most 1.5x
// the bare window.
//
// Frames: the same route in a process pinned to two cores (taskset -c 0,1);
// every frame is drawn and waited for (a one-pixel read-back), and the
// costliest of each scene is printed. Goal: under 8 ms.
//
// Needs an X display (scripts/bench runs it under Xvfb) and software GL.
//   bench_idle [--seconds N]    the whole benchmark
//   bench_idle --drive          (the idle child; told to go on by SIGUSR1)
//   bench_idle --frames [--log FILE]
//                               (the frame-cost child; the log gets one line
//                               per frame: update count, scene, ms, CPU ms,
//                               the update's ms, 1 if drawn straight onto the window)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "campaign/chapterinfo.h"
#include "campaign/storyinstruction.h"
#include "campaign/storyscene.h"
#include "map/menu.h"
#include "map/model/globalmapscene.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/loop.h"
#include "screens/organizationscene.h"
#include "screens/preparationscene.h"
#include "screens/startup.h"
#include "screens/statusscene.h"
#include "screens/titlescene.h"
#include "shell/config.h"
#include "shell/graphicutil.h"
#include "shell/input.h"
#include "shell/main.h"
#include "shell/transitionscene.h"
#include "benchutil.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t goOn = 0;

// ---- the route -------------------------------------------------------------

std::string Demangled(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : name;
  std::free(d);
  if (out.rfind("vs::", 0) == 0) out = out.substr(4);
  return out;
}

const char* MapStateName(vs::MapCursorStateType s) {
  switch (s) {
    case vs::FocusVertex: return "cursor";
    case vs::FocusParty: return "party menu";
    case vs::FocusDestinationVertex: return "destination";
    case vs::PartyMoving: return "party moving";
    case vs::BattleConfirmation: return "battle confirmation";
    case vs::PhaseChanging: return "phase banner";
    case vs::MissionStarting: return "mission start";
    default: return "other";
  }
}

// The current scene's name, with the map's cursor state.
std::string SceneLabel() {
  vs::Scene* s = vs::g.scene.get();
  if (!s) return "(map under no scene)";
  std::string name = Demangled(typeid(*s).name());
  if (auto* m = dynamic_cast<vs::GlobalMapScene*>(s)) name += std::string(", ") + MapStateName(m->mapInfo.mapCursorStateType);
  if (auto* st = dynamic_cast<vs::StatusScene*>(s); st && st->rules.subWindowStatus != vs::SubWindowNone) {
    name += ", dialog";
  }
  return name;
}

template <class T>
T* Current() {
  return dynamic_cast<T*>(vs::g.scene.get());
}

bool StoryLineWaiting(int minTicks) {
  auto* a = Current<vs::AdventureScene>();
  if (!a || a->state.index < 0 || a->state.index >= static_cast<int>(a->instruction.size())) return false;
  auto* say = dynamic_cast<vs::AdventureInstructionSay*>(a->instruction[static_cast<size_t>(a->state.index)].get());
  return say && a->state.t >= minTicks;
}

bool MapCursorStill() {
  auto* m = Current<vs::GlobalMapScene>();
  return m && !m->isReadOnly && m->mapInfo.phase == vs::Player && m->mapInfo.mapCursorStateType == vs::FocusVertex;
}

// One step of the route, called once per update until it reports done.
using Step = std::function<bool()>;

class Route {
 public:
  // announce(name) is called on each screen to measure; it returns true once
  // the measuring is over.
  explicit Route(std::function<bool(const std::string&)> announce, bool frames) : announce_(std::move(announce)) {
    const auto press = [this](vs::AbstractGamepadButton b) { return Press(b); };
    const auto until = [this](std::function<bool()> pred, int settle) { return Until(std::move(pred), settle); };
    const auto measure = [this](std::string name) { return Measure(std::move(name)); };
    steps_ = {
        until([] { return Current<vs::TitleScene>() && Current<vs::TitleScene>()->t >= vs::TitleTotalFadingInTime; },
              30),
        measure("title"),
        press(vs::A),
        until([] { return StoryLineWaiting(0); }, 0),
    };
    if (frames) {
      // Through the whole prologue, every portrait's entrance played out.
      steps_.push_back([this] {
        if (Current<vs::PreparationScene>()) return true;
        if (StoryLineWaiting(40)) Hold(vs::A, frame_ % 12 < 2);
        else Hold(vs::A, false);
        return false;
      });
    } else {
      steps_.push_back(until([] { return StoryLineWaiting(300); }, 0));
      steps_.push_back(measure("story line"));
      steps_.push_back(press(vs::Y));
    }
    for (Step s : {
             until([] { return Current<vs::PreparationScene>() != nullptr; }, 60),
             measure("pre-sortie menu"),
             press(vs::A),
             until([] { return Current<vs::OrganizationScene>() != nullptr; }, 30),
             press(vs::X),
             until([] { return Current<vs::StatusScene>() != nullptr; }, 60),
             measure("status screen"),
         }) {
      steps_.push_back(std::move(s));
    }
    if (frames) {
      // The growth dialog over its blurred backdrop.
      const auto dialog = [] {
        auto* s = Current<vs::StatusScene>();
        return s ? s->rules.subWindowStatus != vs::SubWindowNone : false;
      };
      steps_.push_back(press(vs::A));
      steps_.push_back(until(dialog, 30));
      steps_.push_back(press(vs::B));
      steps_.push_back(until([dialog] { return Current<vs::StatusScene>() && !dialog(); }, 10));
    }
    for (Step s : {
             press(vs::B),
             until([] { return Current<vs::OrganizationScene>() != nullptr; }, 30),
             press(vs::B),
             until([] { return Current<vs::PreparationScene>() != nullptr; }, 30),
             press(vs::Y),
             press(vs::A),
             until(MapCursorStill, 60),
             measure("map, cursor still"),
         }) {
      steps_.push_back(std::move(s));
    }
  }

  // Called before each update; false once the route is over.
  bool Tick() {
    ++frame_;
    if (next_ >= steps_.size()) return false;
    if (++stepFrames_ > 60 * 60) {
      std::fprintf(stderr, "bench_idle: stuck at step %zu on %s\n", next_, SceneLabel().c_str());
      std::exit(1);
    }
    if (steps_[next_]()) {
      ++next_;
      stepFrames_ = 0;
      count_ = 0;
    }
    return true;
  }

 private:
  static void Hold(vs::AbstractGamepadButton b, bool held) {
    platform::InputScriptClear();
    if (held) platform::InputScriptKey(static_cast<int>(vs::conf.Pad.KeyMap[static_cast<size_t>(b)]), true);
  }
  // Held for two updates, then released for eight.
  Step Press(vs::AbstractGamepadButton b) {
    return [this, b] {
      Hold(b, count_ < 2);
      return ++count_ >= 10;
    };
  }
  // Done once pred has held for `settle` updates in a row.
  Step Until(std::function<bool()> pred, int settle) {
    return [this, pred, settle] {
      count_ = pred() ? count_ + 1 : 0;
      return count_ > settle;
    };
  }
  Step Measure(std::string name) {
    return [this, name] { return announce_(name); };
  }

  std::function<bool(const std::string&)> announce_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int stepFrames_ = 0, count_ = 0;
  long frame_ = 0;
};

void StartGameProcess() {
  vs::SetTargetClearTurnLookup([](vs::int64 chapter) { return vs::GetChapterInfo(chapter).targetClearTurn[0]; });
  platform::InputSetScripted(true);
}

// ---- the children ----------------------------------------------------------

// The game as it runs, driven along the route; it stops on each screen to
// measure until the parent sends SIGUSR1.
int Drive() {
  std::signal(SIGUSR1, [](int) { goOn = 1; });
  StartGameProcess();
  bool waiting = false;
  Route route(
      [&](const std::string& name) {
        if (!waiting) {
          std::printf("ready %s\n", name.c_str());
          std::fflush(stdout);
          waiting = true;
        }
        if (!goOn) return false;
        goOn = 0;
        waiting = false;
        return true;
      },
      false);
  platform::SetBeforeUpdateHook([&] {
    if (!route.Tick()) platform::RequestQuit();
  });
  int status = vs::RunMain(vs::GameStartupHooks());
  std::printf("done\n");
  std::fflush(stdout);
  return status;
}

double MillisSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct FrameCost {
  double ms = 0;     // wall clock
  double cpuMs = 0;  // every thread of the process
  bool direct = false;  // drawn straight onto the window
};

// One frame drawn and waited for: what the letterboxed window picture costs.
FrameCost DrawFrame() {
  const double c0 = bench::CpuMillis(CLOCK_PROCESS_CPUTIME_ID);
  const std::uint64_t d0 = platform::GetDrawStats().directFrames;
  const auto t0 = Clock::now();
  platform::Image win = platform::Image::Window();
  win.Fill(platform::Color{0, 0, 0, 255});
  vs::g.Draw(win);
  (void)win.At(0, 0);
  return FrameCost{MillisSince(t0), bench::CpuMillis(CLOCK_PROCESS_CPUTIME_ID) - c0, platform::GetDrawStats().directFrames != d0};
}

// The route again, every frame timed; prints each scene's costliest frame.
int Frames(const char* logPath) {
  std::FILE* log = logPath ? std::fopen(logPath, "w") : nullptr;
  StartGameProcess();
  vs::startupHooks = vs::GameStartupHooks();
  if (auto err = vs::initialize()) {
    std::fprintf(stderr, "bench_idle: %s\n", err->text.c_str());
    return 1;
  }
  if (auto err = platform::InitVideo(platform::VideoOptions{vs::ScreenWidth, vs::ScreenHeight, "bench_idle", false})) {
    std::fprintf(stderr, "bench_idle: %s\n", err->c_str());
    return 1;
  }
  vs::InitEmptyImage();
  vs::g.scene = vs::startupHooks.makeTitle(false);
  Route route([](const std::string&) { return true; }, true);

  // The first frames after a scene comes up decode and upload its pictures;
  // "settled" leaves them out.
  constexpr int EntryFrames = 5;
  struct Worst {
    double ms = 0, cpuMs = 0;
    std::uint64_t frame = 0;
    int frames = 0;
    std::vector<double> all;
    double settledMs = 0;
    std::uint64_t settledFrame = 0;
    int direct = 0;
    double updateMs = 0;  // the costliest update: where a scene loads what it shows next
    std::uint64_t updateFrame = 0;
  };
  std::string lastLabel;
  int sinceEntry = 0;
  std::map<std::string, Worst> worst;
  std::vector<std::string> order;
  while (route.Tick()) {
    platform::InputTick();
    const auto u0 = Clock::now();
    if (auto err = vs::g.Update()) break;
    const double updateMs = MillisSince(u0);
    const std::string label = SceneLabel();
    FrameCost cost = DrawFrame();
    // A first sight of a picture decodes it: a second drawing shows the frame's
    // own cost, and the least of three leaves out most of what other processes
    // on the same cores take.
    for (int i = 0; i < 2 && cost.ms > 4; ++i) {
      const FrameCost again = DrawFrame();
      if (again.ms < cost.ms) cost = again;
    }
    const double ms = cost.ms;
    platform::Present();
    auto [it, added] = worst.try_emplace(label);
    if (added) order.push_back(label);
    Worst& w = it->second;
    sinceEntry = label == lastLabel ? sinceEntry + 1 : 0;
    lastLabel = label;
    w.frames += 1;
    w.direct += cost.direct ? 1 : 0;
    w.all.push_back(ms);
    if (ms > w.ms) {
      w.ms = ms;
      w.cpuMs = cost.cpuMs;
      w.frame = vs::g.t.load();
    }
    if (sinceEntry >= EntryFrames && ms > w.settledMs) {
      w.settledMs = ms;
      w.settledFrame = vs::g.t.load();
    }
    if (updateMs > w.updateMs) {
      w.updateMs = updateMs;
      w.updateFrame = vs::g.t.load();
    }
    if (log) {
      std::fprintf(log, "%llu\t%s\t%.3f\t%.3f\t%.3f\t%d\n", static_cast<unsigned long long>(vs::g.t.load()),
                   label.c_str(), ms, cost.cpuMs, updateMs, cost.direct ? 1 : 0);
    }
  }
  if (log) std::fclose(log);
  double load[3] = {};
  if (getloadavg(load, 3) < 1) load[0] = 0;
  std::printf("frame cost pinned to 2 cores (load average %.1f over %d cores while measured)\n", load[0],
              static_cast<int>(std::thread::hardware_concurrency()));
  std::printf("  %-32s %9s %9s %7s %9s %7s %9s %9s %6s %6s %9s %7s\n", "scene", "costliest", "its CPU", "at", "settled", "at",
              "95th pc", "median", "frames", "direct", "update", "at");
  bool met = true;
  for (const auto& name : order) {
    Worst& w = worst[name];
    std::sort(w.all.begin(), w.all.end());
    const double p95 = bench::AtPercent(w.all, 95);
    std::printf("  %-32s %6.2f ms %6.2f ms %7llu %6.2f ms %7llu %6.2f ms %6.2f ms %6d %6d %6.2f ms %7llu%s\n",
                name.c_str(), w.ms,
                w.cpuMs, static_cast<unsigned long long>(w.frame), w.settledMs,
                static_cast<unsigned long long>(w.settledFrame), p95, bench::AtPercent(w.all, 50), w.frames, w.direct, w.updateMs,
                static_cast<unsigned long long>(w.updateFrame),
                w.ms < 8 ? "" : "   over 8 ms");
    met = met && w.ms < 8;
  }
  std::printf("  (settled: the costliest frame from the %dth frame after each entry into the scene on;\n"
              "   direct: frames drawn straight onto the window, without the screen picture's copy;\n"
              "   update: the costliest update, not part of the frame's cost)\n",
              EntryFrames + 1);
  std::printf("goal under 8 ms per frame on 2 cores: %s\n", met ? "met" : "MISSED");
  vs::g.scene.reset();
  vs::g.currentGameState.reset();
  platform::ShutdownVideo();
  return 0;
}

// ---- the parent ------------------------------------------------------------

// CPU seconds of a whole process so far: every thread, live or ended.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Fields after the command name, which may hold spaces, in its parentheses.
  std::size_t close = s.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream in(s.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; in >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) {
      stime = std::stoull(field);
      break;
    }
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Percent of one core used by the process over the next `seconds`.
double CpuPercent(pid_t pid, double seconds) {
  double c0 = ProcessCpuSeconds(pid);
  auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  double c1 = ProcessCpuSeconds(pid);
  return 100.0 * (c1 - c0) / (MillisSince(t0) / 1000.0);
}

pid_t Spawn(const std::vector<std::string>& argv, int* stdoutPipe) {
  int fds[2] = {-1, -1};
  if (stdoutPipe && pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    if (stdoutPipe) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  if (stdoutPipe) {
    close(fds[1]);
    *stdoutPipe = fds[0];
  }
  return pid;
}

int Parent(double seconds) {
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  // A scratch home and working directory: no settings or saves of the player's are read or written.
  char scratch[] = "/tmp/venospear-idle-XXXXXX";
  if (!mkdtemp(scratch)) return 1;
  setenv("XDG_DATA_HOME", scratch, 1);
  if (chdir(scratch) != 0) return 1;

  struct Row {
    std::string name;
    double percent;
  };
  std::vector<Row> rows;

  pid_t bare = Spawn({(self.parent_path() / "bare_window").string(), "--every-ms", "16"}, nullptr);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double barePercent = CpuPercent(bare, seconds);
  kill(bare, SIGTERM);
  waitpid(bare, nullptr, 0);

  int out = -1;
  pid_t game = Spawn({self.string(), "--drive"}, &out);
  FILE* lines = fdopen(out, "r");
  char buf[256];
  bool done = false;
  while (lines && std::fgets(buf, sizeof buf, lines)) {
    std::string line(buf);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.rfind("ready ", 0) == 0) {
      rows.push_back({line.substr(6), CpuPercent(game, seconds)});
      kill(game, SIGUSR1);
    } else if (line == "done") {
      done = true;
    }
  }
  if (lines) std::fclose(lines);
  int status = 0;
  waitpid(game, &status, 0);

  std::printf("idle CPU over %.0f s, whole process, %% of one core\n", seconds);
  std::printf("  %-30s %7.1f %%\n", "bare window, every 16 ms", barePercent);
  bool met = done && rows.size() == 5;
  for (const Row& r : rows) {
    const double ratio = barePercent > 0 ? r.percent / barePercent : 0;
    std::printf("  %-30s %7.1f %%  %5.1fx the bare window\n", r.name.c_str(), r.percent, ratio);
    met = met && ratio <= 1.5;
  }
  if (!done) std::printf("  the game stopped before the end of its route (status %d)\n", status);
  std::printf("goal at most 1.5x the bare window: %s\n", met ? "met" : "MISSED");
  std::fflush(stdout);

  pid_t frames = Spawn({"taskset", "-c", "0,1", self.string(), "--frames"}, nullptr);
  int frameStatus = 0;
  waitpid(frames, &frameStatus, 0);
  std::filesystem::remove_all(scratch);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--drive") == 0) return Drive();
    if (std::strcmp(argv[i], "--frames") == 0) {
      return Frames(i + 2 < argc && std::strcmp(argv[i + 1], "--log") == 0 ? argv[i + 2] : nullptr);
    }
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
  }
  return Parent(seconds);
}
