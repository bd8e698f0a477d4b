#pragma once
// The game in a real window on a desktop of the test's own: a virtual display
// of a given size with a real window manager on it (openbox, i3, or a small
// tiler of the test's own), the game binary started on it, keys typed as the
// keyboard types them, and the window's own pixels and the game's requests to
// the window system read back from the display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "harness/harness.h"
#include "platform/png.h"
#include "shell/main.h"
#include "desktop/xrecord.h"

// Last: Xlib's macros (None, Status, True) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

namespace vs::desk {

using Clock = std::chrono::steady_clock;

inline void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits until the condition holds or the time is up; true when it held.
inline bool WaitFor(const std::function<bool()>& cond, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (cond()) return true;
    Sleep(50);
  }
  return cond();
}

// In a forked child: the environment added, then the program in its place.
[[noreturn]] inline void Exec(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  for (const auto& e : env) putenv(strdup(e.c_str()));
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// Starts a program quietly (display servers, window managers and the game's
// log all chatter), or with its output in a file; it ends with this process
// if nothing stops it first.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& dir = "", const std::string& log = "") {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
  const int out = log.empty() ? open("/dev/null", O_WRONLY) : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (out >= 0) {
    dup2(out, 1);
    dup2(out, 2);
  }
  Exec(argv, env);
}

inline void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    Sleep(25);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// Runs a command to its end; its exit status and what it printed.
inline int Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, std::string* out = nullptr) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
    close(fds[0]);
    Exec(argv, env);
  }
  close(fds[1]);
  std::string text;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game binary under test: the build's own, or another given by hand (to
// hold an older build against the same test).
inline std::string GameBinary() {
  const char* other = std::getenv("VS_DESKTOP_GAME");
  return other && *other ? other : VS_GAME_BINARY;
}

enum class WindowManager {
  Openbox,
  I3,
  // Keep a window's place when its client resizes it (static gravity).
  Fluxbox,
  // Ignore (xfwm4) or refuse (metacity) a client's request while they resize
  // the window by its frame themselves.
  Xfwm4,
  Metacity,
  // A tiler of the test's own that keeps every window in its tile, refuses
  // every request (answering, as window managers must, with the size it
  // keeps) and sets no state; a pager's resize gives the window another tile.
  RefusingTiler,
  // A window manager that grants every request late, as a loaded desktop
  // does: a size 150 ms late, fullscreen 500 ms; a pager's resize at once.
  LateManager,
};

// A client's request to the window manager, as a pager, a key binding or the
// window's own title buttons would send it.
inline void SendToRoot(Display* d, Window w, const char* type, std::vector<long> data) {
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, type, False);
  e.xclient.format = 32;
  for (std::size_t i = 0; i < data.size() && i < 5; ++i) e.xclient.data.l[i] = data[i];
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
}

// The test's own small window managers: a process of their own on the display.
[[noreturn]] inline void RunOwnWindowManager(const std::string& display, WindowManager kind, int tileW, int tileH) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) _exit(1);
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
  // Says a window manager runs, as window managers do.
  const Window check = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom checkAtom = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  XChangeProperty(d, root, checkAtom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
  XChangeProperty(d, check, checkAtom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
  const Atom moveResize = XInternAtom(d, "_NET_MOVERESIZE_WINDOW", False);
  const Atom wmState = XInternAtom(d, "_NET_WM_STATE", False);
  const Atom fullscreenAtom = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
  // The late manager's fullscreen: the window's size before it, to go back to.
  int savedX = 0, savedY = 0;
  unsigned savedW = 0, savedH = 0;
  bool fullscreen = false;
  XSync(d, False);
  auto tellGeometry = [&](Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return;
    XEvent n;
    std::memset(&n, 0, sizeof n);
    n.xconfigure.type = ConfigureNotify;
    n.xconfigure.event = w;
    n.xconfigure.window = w;
    n.xconfigure.x = a.x;
    n.xconfigure.y = a.y;
    n.xconfigure.width = a.width;
    n.xconfigure.height = a.height;
    XSendEvent(d, w, False, StructureNotifyMask, &n);
    XFlush(d);
  };
  while (true) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapRequest) {
      if (kind == WindowManager::RefusingTiler) XMoveResizeWindow(d, e.xmaprequest.window, 0, 0, tileW, tileH);
      XMapWindow(d, e.xmaprequest.window);
      XSetInputFocus(d, e.xmaprequest.window, RevertToPointerRoot, CurrentTime);
      XFlush(d);
    } else if (e.type == ConfigureRequest) {
      const XConfigureRequestEvent& r = e.xconfigurerequest;
      if (kind == WindowManager::RefusingTiler) {
        tellGeometry(r.window);
        continue;
      }
      Sleep(150);
      XWindowChanges c;
      c.x = r.x;
      c.y = r.y;
      c.width = r.width;
      c.height = r.height;
      c.border_width = r.border_width;
      c.sibling = r.above;
      c.stack_mode = r.detail;
      XConfigureWindow(d, r.window, static_cast<unsigned>(r.value_mask), &c);
      XFlush(d);
    } else if (e.type == ClientMessage && e.xclient.message_type == wmState && kind == WindowManager::LateManager) {
      // Fullscreen, as late as everything else; every other state is ignored.
      const long action = e.xclient.data.l[0];
      if (static_cast<Atom>(e.xclient.data.l[1]) != fullscreenAtom &&
          static_cast<Atom>(e.xclient.data.l[2]) != fullscreenAtom) {
        continue;
      }
      const bool want = action == 2 ? !fullscreen : action == 1;
      if (want == fullscreen) continue;
      // Slower than a size: two taps of a key fit in before it answers.
      Sleep(500);
      const Window w = e.xclient.window;
      fullscreen = want;
      if (want) {
        Window r;
        unsigned bw, depth;
        XGetGeometry(d, w, &r, &savedX, &savedY, &savedW, &savedH, &bw, &depth);
        XChangeProperty(d, w, wmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&fullscreenAtom), 1);
        XMoveResizeWindow(d, w, 0, 0, static_cast<unsigned>(DisplayWidth(d, 0)), static_cast<unsigned>(DisplayHeight(d, 0)));
      } else {
        XChangeProperty(d, w, wmState, XA_ATOM, 32, PropModeReplace, nullptr, 0);
        XMoveResizeWindow(d, w, savedX, savedY, savedW, savedH);
      }
      XFlush(d);
    } else if (e.type == ClientMessage && e.xclient.message_type == moveResize) {
      // A pager's resize; _NET_WM_STATE and every other wish is ignored.
      XResizeWindow(d, e.xclient.window, static_cast<unsigned>(e.xclient.data.l[3]),
                    static_cast<unsigned>(e.xclient.data.l[4]));
      XFlush(d);
    }
  }
}

// A virtual display of its own with a window manager managing it.
class Desktop {
 public:
  Desktop(int width, int height, WindowManager wm = WindowManager::Openbox, const std::string& scratch = "")
      : width_(width), height_(height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"}, {});
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    // A window that vanishes or is not yet shown is no reason to end the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) return;
    root_ = DefaultRootWindow(display_);
    switch (wm) {
      case WindowManager::Openbox:
        wm_ = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + name_});
        break;
      case WindowManager::I3: {
        // A minimal configuration: no bar, no borders, nothing started.
        const std::string config = scratch + "/i3.config";
        std::ofstream(config) << "# i3 config file (v4)\nfont pango:monospace 8\ndefault_border none\n"
                                 "default_floating_border none\nfocus_on_window_activation focus\n";
        wm_ = Spawn({"i3", "-c", config}, {"DISPLAY=" + name_, "HOME=" + scratch});
        break;
      }
      case WindowManager::Fluxbox:
        wm_ = Spawn({"fluxbox"}, {"DISPLAY=" + name_, "HOME=" + scratch});
        break;
      case WindowManager::Xfwm4:
      case WindowManager::Metacity: {
        // Both want a session bus: one of their own.
        const std::string bus = scratch + "/wm-bus";
        std::filesystem::remove(bus);
        const std::vector<std::string> env = {"DISPLAY=" + name_, "HOME=" + scratch,
                                              "DBUS_SESSION_BUS_ADDRESS=unix:path=" + bus};
        bus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus}, env);
        WaitFor([&] { return std::filesystem::exists(bus); }, 20);
        wm_ = wm == WindowManager::Xfwm4 ? Spawn({"xfwm4", "--compositor=off", "--sm-client-disable"}, env)
                                         : Spawn({"metacity", "--replace"}, env);
        break;
      }
      case WindowManager::RefusingTiler:
      case WindowManager::LateManager:
        wm_ = fork();
        if (wm_ == 0) {
          prctl(PR_SET_PDEATHSIG, SIGTERM);
          RunOwnWindowManager(name_, wm, width / 2, height);
        }
        break;
    }
    wmReady_ = WaitFor([&] { return Property(root_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).size() == 1; }, 30) &&
               Manages();
  }
  ~Desktop() {
    Stop(wm_);
    Stop(bus_);
    if (display_) XCloseDisplay(display_);
    Stop(xvfb_);
  }
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  bool Ready() const { return display_ && wmReady_; }
  const std::string& Name() const { return name_; }
  Display* X() const { return display_; }
  Window Root() const { return root_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  pid_t WindowManagerProcess() const { return wm_; }
  // Ends the window manager as a session's end or a restart does (SIGTERM):
  // true once the root no longer names a live check window.
  bool StopWindowManager() {
    Stop(wm_);
    return WaitFor(
        [&] {
          auto check = Property(root_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
          if (check.empty()) return true;
          XWindowAttributes a;
          return !XGetWindowAttributes(display_, check[0], &a);
        },
        20);
  }
  // The desktop's usable area as it says (the current desktop's entry of
  // _NET_WORKAREA), or the whole screen.
  void UsableArea(int& x, int& y, int& w, int& h) const {
    x = y = 0;
    w = width_;
    h = height_;
    auto desktop = Property(root_, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
    auto area = Property(root_, "_NET_WORKAREA", XA_CARDINAL);
    const std::size_t at = desktop.empty() ? 0 : desktop[0] * 4;
    if (area.size() < at + 4) return;
    x = static_cast<int>(area[at]);
    y = static_cast<int>(area[at + 1]);
    w = static_cast<int>(area[at + 2]);
    h = static_cast<int>(area[at + 3]);
  }
  // What the window manager's frame adds around a window: left, right, top, bottom.
  std::vector<unsigned long> Frame(Window w) const {
    auto f = Property(w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    f.resize(4, 0);
    return f;
  }

  std::vector<unsigned long> Property(Window w, const char* name, Atom type) const {
    std::vector<unsigned long> out;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, name, False), 0, 1024, False, type, &actual, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
      auto* values = reinterpret_cast<unsigned long*>(data);
      out.assign(values, values + count);
    }
    if (data) XFree(data);
    return out;
  }

  // The top-level window of a process: the one the window manager lists, or
  // (for window managers that keep no list) the one carrying its process id.
  Window ClientOf(pid_t pid) const {
    for (unsigned long w : Property(root_, "_NET_CLIENT_LIST", XA_WINDOW)) {
      auto pids = Property(w, "_NET_WM_PID", XA_CARDINAL);
      if (pids.size() == 1 && static_cast<pid_t>(pids[0]) == pid) return w;
    }
    return Search(root_, pid, 3);
  }

  void Message(Window w, const char* type, std::vector<long> data) const { SendToRoot(display_, w, type, std::move(data)); }
  void SetState(Window w, int action, const char* a, const char* b = nullptr) const {
    Message(w, "_NET_WM_STATE",
            {action, static_cast<long>(XInternAtom(display_, a, False)),
             b ? static_cast<long>(XInternAtom(display_, b, False)) : 0, 2});
  }
  void SetState(Window w, bool add, const char* a, const char* b = nullptr) const { SetState(w, add ? 1 : 0, a, b); }
  // A resize as the player drags it: width and height given, position kept,
  // or moved too when a position is given.
  void Resize(Window w, int width, int height, int x = -1, int y = -1) const {
    long flags = (1 << 10) | (1 << 11) | (2 << 12);
    if (x >= 0) flags |= (1 << 8) | (1 << 9);
    Message(w, "_NET_MOVERESIZE_WINDOW", {flags, x, y, width, height});
  }

  void Size(Window w, int& width, int& height) const {
    XWindowAttributes a;
    width = height = 0;
    XSync(display_, False);
    if (XGetWindowAttributes(display_, w, &a)) {
      width = a.width;
      height = a.height;
    }
  }
  // Where the window's inside lies on the screen.
  void Place(Window w, int& x, int& y) const {
    Window child;
    x = y = 0;
    XTranslateCoordinates(display_, w, root_, 0, 0, &x, &y, &child);
  }
  bool HasState(Window w, const char* atom) const {
    const Atom a = XInternAtom(display_, atom, False);
    for (unsigned long s : Property(w, "_NET_WM_STATE", XA_ATOM)) {
      if (s == a) return true;
    }
    return false;
  }

  // Types a key as the keyboard does: pressed, held a little, released. The
  // game reads the keyboard once an update, and a game slowed by a loaded
  // machine may take 100 ms over one: a shorter tap can fall between two.
  void Key(KeySym sym, int holdMs = 150) const {
    Press(sym, true);
    Sleep(holdMs);
    Press(sym, false);
    Sleep(100);
  }
  void Press(KeySym sym, bool down) const {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), down ? True : False, 0);
    XFlush(display_);
  }
  // A drag with the first button, as the player's hand makes it: pressed,
  // moved in steps, held still a moment, released.
  void Drag(int x0, int y0, int x1, int y1, int steps = 12) const {
    XTestFakeMotionEvent(display_, -1, x0, y0, 0);
    XFlush(display_);
    Sleep(300);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XFlush(display_);
    Sleep(200);
    for (int i = 1; i <= steps; ++i) {
      XTestFakeMotionEvent(display_, -1, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, 0);
      XFlush(display_);
      Sleep(40);
    }
    Sleep(600);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
  }

 private:
  Window Search(Window w, pid_t pid, int depth) const {
    auto pids = Property(w, "_NET_WM_PID", XA_CARDINAL);
    if (pids.size() == 1 && static_cast<pid_t>(pids[0]) == pid) return w;
    if (depth == 0) return 0;
    Window r, parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(display_, w, &r, &parent, &children, &n)) {
      for (unsigned i = 0; i < n && !found; ++i) found = Search(children[i], pid, depth - 1);
    }
    if (children) XFree(children);
    return found;
  }

  // A window manager names itself before it is ready, and openbox drops a
  // window mapped in between: ready once it has shown a window of ours.
  bool Manages() const {
    const Window probe = XCreateSimpleWindow(display_, root_, 0, 0, 10, 10, 0, 0, 0);
    bool shown = false;
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (!shown && Clock::now() < end) {
      XMapWindow(display_, probe);
      shown = WaitFor(
          [&] {
            XWindowAttributes a;
            return XGetWindowAttributes(display_, probe, &a) && a.map_state == IsViewable;
          },
          0.5);
    }
    XDestroyWindow(display_, probe);
    XSync(display_, False);
    return shown;
  }

  int width_, height_;
  pid_t xvfb_ = -1, wm_ = -1, bus_ = -1;
  std::string name_;
  Display* display_ = nullptr;
  Window root_ = 0;
  bool wmReady_ = false;
};

// A panel of the test's own along the bottom of the screen, as desktops have
// one: a dock window that reserves its height (_NET_WM_STRUT_PARTIAL), so the
// window manager takes it out of the usable area.
class Panel {
 public:
  // No panel at all for height 0.
  Panel(const Desktop& d, int height) : d_(d) {
    ready_ = height <= 0;
    if (ready_) return;
    Display* x = d.X();
    const int w = d.Width(), top = d.Height() - height;
    window_ = XCreateSimpleWindow(x, d.Root(), 0, top, static_cast<unsigned>(w), static_cast<unsigned>(height), 0, 0,
                                  0x303848);
    const Atom type = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(x, window_, XInternAtom(x, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    const long partial[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, w - 1};
    XChangeProperty(x, window_, XInternAtom(x, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(partial), 12);
    const long strut[4] = {0, 0, 0, height};
    XChangeProperty(x, window_, XInternAtom(x, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 4);
    // Where it asks to be, as panels do.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = 0;
    hints.y = top;
    hints.width = w;
    hints.height = height;
    XSetWMNormalHints(x, window_, &hints);
    XMapWindow(x, window_);
    XFlush(x);
    ready_ = WaitFor(
        [&] {
          int ax, ay, aw, ah;
          d.UsableArea(ax, ay, aw, ah);
          return ay + ah <= top;
        },
        20);
  }
  ~Panel() {
    if (!window_) return;
    XDestroyWindow(d_.X(), window_);
    XFlush(d_.X());
  }
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;
  // The window manager took the panel out of the usable area.
  bool Ready() const { return ready_; }

 private:
  const Desktop& d_;
  Window window_ = 0;
  bool ready_ = false;
};

// What the window shows: its size and the box of pixels that are not black.
struct Shot {
  int w = 0, h = 0;
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when all black
  std::vector<std::uint8_t> rgba;
  bool operator==(const Shot& o) const {
    return w == o.w && h == o.h && left == o.left && top == o.top && right == o.right && bottom == o.bottom &&
           rgba == o.rgba;
  }
  // The pixels of a part of the game's 1280x720 picture, as drawn in this window.
  std::vector<std::uint8_t> Part(int x0, int y0, int x1, int y1) const {
    const vs::Letterbox lb = vs::LetterboxFor(w, h);
    std::vector<std::uint8_t> out;
    const int px0 = static_cast<int>(lb.offsetX + x0 * lb.scale), px1 = static_cast<int>(lb.offsetX + x1 * lb.scale);
    const int py0 = static_cast<int>(lb.offsetY + y0 * lb.scale), py1 = static_cast<int>(lb.offsetY + y1 * lb.scale);
    for (int y = std::max(0, py0); y < std::min(h, py1); ++y) {
      for (int x = std::max(0, px0); x < std::min(w, px1); ++x) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        out.insert(out.end(), p, p + 3);
      }
    }
    return out;
  }
};

inline Shot Grab(const Desktop& d, Window win) {
  Shot s;
  XWindowAttributes a;
  XSync(d.X(), False);
  if (!XGetWindowAttributes(d.X(), win, &a) || a.map_state != IsViewable) return s;
  // A window that reaches past the screen cannot be read: the part on the screen is.
  int x = 0, y = 0;
  d.Place(win, x, y);
  const int w = std::min(a.width, d.Width() - std::max(0, x)), h = std::min(a.height, d.Height() - std::max(0, y));
  if (w <= 0 || h <= 0) return s;
  XImage* img = XGetImage(d.X(), win, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!img) return s;
  s.w = w;
  s.h = h;
  s.rgba.resize(static_cast<std::size_t>(s.w) * s.h * 4);
  s.left = s.w;
  s.top = s.h;
  for (int yy = 0; yy < s.h; ++yy) {
    for (int xx = 0; xx < s.w; ++xx) {
      const unsigned long p = XGetPixel(img, xx, yy);
      std::uint8_t* o = &s.rgba[(static_cast<std::size_t>(yy) * s.w + xx) * 4];
      o[0] = static_cast<std::uint8_t>((p >> 16) & 0xff);
      o[1] = static_cast<std::uint8_t>((p >> 8) & 0xff);
      o[2] = static_cast<std::uint8_t>(p & 0xff);
      o[3] = 255;
      if (o[0] | o[1] | o[2]) {
        s.left = std::min(s.left, xx);
        s.right = std::max(s.right, xx);
        s.top = std::min(s.top, yy);
        s.bottom = std::max(s.bottom, yy);
      }
    }
  }
  XDestroyImage(img);
  return s;
}

// The game, started on a display with its data in a scratch folder.
class GameWindow {
 public:
  GameWindow(const Desktop& d, const std::string& dataDir, const std::vector<std::string>& env = {}) : d_(d) {
    std::vector<std::string> all = {"DISPLAY=" + d.Name(), "XDG_DATA_HOME=" + dataDir, "SDL_AUDIODRIVER=dummy"};
    all.insert(all.end(), env.begin(), env.end());
    pid_ = Spawn({GameBinary()}, all, dataDir, dataDir + "/game.log");
    WaitFor([&] { return (win_ = d.ClientOf(pid_)) != 0; }, 90);
  }
  ~GameWindow() { Stop(pid_); }
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  Window Id() const { return win_; }

  // The window's picture once it has held still for a while: the window manager
  // and the game have both answered whatever was asked of them.
  Shot Settled(double seconds = 60, int stillMs = 1500) {
    Shot last;
    auto since = Clock::now();
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      Sleep(250);
      Shot s = Grab(d_, win_);
      if (!(s == last) || s.right < s.left) {
        last = std::move(s);
        since = Clock::now();
        continue;
      }
      if (Clock::now() - since > std::chrono::milliseconds(stillMs)) return s;
    }
    return last;
  }

 private:
  const Desktop& d_;
  pid_t pid_ = -1;
  Window win_ = 0;
};

// Screenshots go beside the test program, not into the scratch folder (the
// folder is read when the program starts, before any test moves into one).
inline const std::string shotDir = std::filesystem::current_path().string();

inline void Save(const Shot& s, std::string name) {
  for (char& ch : name) {
    if (ch == ' ' || ch == ':' || ch == ',' || ch == '/') ch = '_';
  }
  test::WriteAll(shotDir + "/desktop_" + name + ".png",
                 platform::EncodePNG(s.w, s.h, s.rgba));
}

// The whole 1280x720 picture inside the window at one scale, centred: black
// strips of equal width on both sides of the axis that has room to spare.
inline void ExpectLetterboxed(const Shot& s, const std::string& what) {
  SCOPED_TRACE(what + ": window " + std::to_string(s.w) + "x" + std::to_string(s.h) + ", picture x " +
               std::to_string(s.left) + "-" + std::to_string(s.right) + ", y " + std::to_string(s.top) + "-" +
               std::to_string(s.bottom));
  ASSERT_GE(s.right, s.left) << "the window shows nothing";
  const double scale = std::min(s.w / 1280.0, s.h / 720.0);
  EXPECT_NEAR(s.right - s.left + 1, 1280 * scale, 2.0) << "picture width";
  EXPECT_NEAR(s.bottom - s.top + 1, 720 * scale, 2.0) << "picture height";
  const int leftStrip = s.left, rightStrip = s.w - 1 - s.right;
  const int topStrip = s.top, bottomStrip = s.h - 1 - s.bottom;
  EXPECT_LE(std::abs(leftStrip - rightStrip), 2) << "strips left " << leftStrip << ", right " << rightStrip;
  EXPECT_LE(std::abs(topStrip - bottomStrip), 2) << "strips top " << topStrip << ", bottom " << bottomStrip;
}


// The settings screen's window row, at its place in the game's picture.
inline std::vector<std::uint8_t> WindowRow(const Shot& s) { return s.Part(380, 228, 800, 266); }

// From the title (no save: the first entry chosen) to the settings screen's window row.
inline void OpenWindowRow(const Desktop& d, GameWindow& game) {
  game.Settled();
  d.Key(XK_Down);
  d.Key(XK_Down);
  d.Key(XK_z);
  game.Settled();
  d.Key(XK_Down);
  d.Key(XK_Down);
}

inline bool SizeIs(const Desktop& d, Window w, int width, int height) {
  int x = 0, y = 0;
  d.Size(w, x, y);
  return x == width && y == height;
}

// The window with its frame lies whole inside the desktop's usable area.
inline void ExpectInsideUsableArea(const Desktop& d, Window w, const std::string& what) {
  int ax, ay, aw, ah, x, y, width, height;
  d.UsableArea(ax, ay, aw, ah);
  d.Place(w, x, y);
  d.Size(w, width, height);
  const auto f = d.Frame(w);
  const int left = x - static_cast<int>(f[0]), right = x + width + static_cast<int>(f[1]);
  const int top = y - static_cast<int>(f[2]), bottom = y + height + static_cast<int>(f[3]);
  SCOPED_TRACE(what + ": window " + std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(x) +
               "," + std::to_string(y) + ", frame " + std::to_string(left) + ".." + std::to_string(right) + " x " +
               std::to_string(top) + ".." + std::to_string(bottom) + ", usable " + std::to_string(ax) + ".." +
               std::to_string(ax + aw) + " x " + std::to_string(ay) + ".." + std::to_string(ay + ah));
  EXPECT_GE(left, ax) << "past the usable area's left edge";
  EXPECT_LE(right, ax + aw) << "past the usable area's right edge";
  EXPECT_GE(top, ay) << "past the usable area's top edge";
  EXPECT_LE(bottom, ay + ah) << (bottom - (ay + ah)) << " rows past the usable area's bottom edge";
}

}  // namespace vs::desk
