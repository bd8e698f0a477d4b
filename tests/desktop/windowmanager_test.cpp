// The game in a real window under a real window manager: a virtual display of a
// given size with openbox on it, the game binary on its title screen, and the
// window manager asked (as its keys and title buttons ask it) to maximise the
// window, make it fullscreen or resize it. The window's own pixels are read
// back from the display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "harness/harness.h"
#include "platform/png.h"
#include "shell/main.h"

// Last: Xlib's macros (None, Status, True) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vs {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until the condition holds or the time is up; true when it held.
bool WaitFor(const std::function<bool()>& cond, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return cond();
}

// Starts a program quietly (the display server, the window manager and the
// game's log all chatter); it ends with this process if nothing stops it first.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& dir = "") {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  for (const auto& e : env) putenv(strdup(e.c_str()));
  if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, 1);
    dup2(null, 2);
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// A virtual display of its own with openbox managing it.
class Desktop {
 public:
  Desktop(int width, int height) {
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
    openbox_ = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + name_});
    wmReady_ = WaitFor([&] { return Property(root_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).size() == 1; }, 30);
  }
  ~Desktop() {
    Stop(openbox_);
    if (display_) XCloseDisplay(display_);
    Stop(xvfb_);
  }
  bool Ready() const { return display_ && wmReady_; }
  const std::string& Name() const { return name_; }
  Display* X() const { return display_; }
  Window Root() const { return root_; }

  std::vector<unsigned long> Property(Window w, const char* name, Atom type) const {
    std::vector<unsigned long> out;
    Atom actual = None;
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

  // The managed window of a process, once the window manager lists it.
  Window ClientOf(pid_t pid) const {
    for (unsigned long w : Property(root_, "_NET_CLIENT_LIST", XA_WINDOW)) {
      auto pids = Property(w, "_NET_WM_PID", XA_CARDINAL);
      if (pids.size() == 1 && static_cast<pid_t>(pids[0]) == pid) return w;
    }
    return 0;
  }

  // A client's request to the window manager, as a pager or the window's own
  // decorations would send it.
  void Message(Window w, const char* type, std::vector<long> data) const {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display_, type, False);
    e.xclient.format = 32;
    for (std::size_t i = 0; i < data.size() && i < 5; ++i) e.xclient.data.l[i] = data[i];
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(display_);
  }
  void SetState(Window w, bool add, const char* a, const char* b = nullptr) const {
    Message(w, "_NET_WM_STATE",
            {add ? 1 : 0, static_cast<long>(XInternAtom(display_, a, False)),
             b ? static_cast<long>(XInternAtom(display_, b, False)) : 0, 2});
  }
  // A resize as the player drags it: width and height given, position kept.
  void Resize(Window w, int width, int height) const {
    Message(w, "_NET_MOVERESIZE_WINDOW", {(1 << 10) | (1 << 11) | (2 << 12), 0, 0, width, height});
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

 private:
  pid_t xvfb_ = -1, openbox_ = -1;
  std::string name_;
  Display* display_ = nullptr;
  Window root_ = 0;
  bool wmReady_ = false;
};

// What the window shows: its size and the box of pixels that are not black.
struct Shot {
  int w = 0, h = 0;
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when all black
  std::vector<std::uint8_t> rgba;
  bool operator==(const Shot& o) const {
    return w == o.w && h == o.h && left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

Shot Grab(const Desktop& d, Window win) {
  Shot s;
  XWindowAttributes a;
  XSync(d.X(), False);
  if (!XGetWindowAttributes(d.X(), win, &a) || a.map_state != IsViewable) return s;
  s.w = a.width;
  s.h = a.height;
  XImage* img = XGetImage(d.X(), win, 0, 0, static_cast<unsigned>(s.w), static_cast<unsigned>(s.h), AllPlanes, ZPixmap);
  if (!img) return s;
  s.rgba.resize(static_cast<std::size_t>(s.w) * s.h * 4);
  s.left = s.w;
  s.top = s.h;
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      std::uint8_t* o = &s.rgba[(static_cast<std::size_t>(y) * s.w + x) * 4];
      o[0] = static_cast<std::uint8_t>((p >> 16) & 0xff);
      o[1] = static_cast<std::uint8_t>((p >> 8) & 0xff);
      o[2] = static_cast<std::uint8_t>(p & 0xff);
      o[3] = 255;
      if (o[0] | o[1] | o[2]) {
        s.left = std::min(s.left, x);
        s.right = std::max(s.right, x);
        s.top = std::min(s.top, y);
        s.bottom = std::max(s.bottom, y);
      }
    }
  }
  XDestroyImage(img);
  return s;
}

// The game's release or test build, started on a display with its data in a scratch folder.
class GameWindow {
 public:
  GameWindow(const Desktop& d, const std::string& dataDir) : d_(d) {
    pid_ = Spawn({VS_GAME_BINARY}, {"DISPLAY=" + d.Name(), "XDG_DATA_HOME=" + dataDir, "SDL_AUDIODRIVER=dummy"},
                 dataDir);
    WaitFor([&] { return (win_ = d.ClientOf(pid_)) != 0; }, 90);
  }
  ~GameWindow() { Stop(pid_); }
  Window Id() const { return win_; }

  // The window's picture once it has held still for a while: the window manager
  // and the game have both answered whatever was asked of them.
  Shot Settled(double seconds = 60) {
    Shot last;
    auto since = Clock::now();
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      Shot s = Grab(d_, win_);
      if (!(s == last) || s.right < s.left) {
        last = std::move(s);
        since = Clock::now();
        continue;
      }
      if (Clock::now() - since > std::chrono::milliseconds(1500)) return s;
    }
    return last;
  }

 private:
  const Desktop& d_;
  pid_t pid_ = -1;
  Window win_ = 0;
};

// Screenshots go beside the test program, not into the scratch folder.
const std::string shotDir = std::filesystem::current_path().string();

void Save(const Shot& s, const std::string& name) {
  test::WriteAll(shotDir + "/" + name, platform::EncodePNG(s.w, s.h, s.rgba));
}

// The whole 1280x720 picture inside the window at one scale, centred: black
// strips of equal width on both sides of the axis that has room to spare.
void ExpectLetterboxed(const Shot& s, const std::string& what) {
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

class WindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(system("command -v Xvfb >/dev/null && command -v openbox >/dev/null"), 0)
        << "Xvfb and openbox are needed (scripts/install-deps installs them)";
  }
  test::ScratchDir dir;
};

struct Case {
  const char* name;
  int screenW, screenH;
  std::function<void(const Desktop&, Window)> act;
  // Whether the window has the size the window manager should give it.
  std::function<bool(int w, int h)> sizeGiven;
};

TEST_F(WindowManager, AWindowTheDesktopShapesShowsTheWholePictureCentred) {
  const Case cases[] = {
      // Screens larger than the window at first: a window partly off the
      // screen cannot be read back.
      {"maximised on a 16:9 screen", 1600, 900,
       [](const Desktop& d, Window w) { d.SetState(w, true, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"); },
       // The title bar takes its height; the width is the screen's.
       [](int w, int h) { return w == 1600 && h < 900 && h > 800; }},
      {"fullscreen by the desktop on a 16:10 screen", 1920, 1200,
       [](const Desktop& d, Window w) { d.SetState(w, true, "_NET_WM_STATE_FULLSCREEN"); },
       [](int w, int h) { return w == 1920 && h == 1200; }},
      {"fullscreen by the desktop on a 5:4 screen", 1600, 1280,
       [](const Desktop& d, Window w) { d.SetState(w, true, "_NET_WM_STATE_FULLSCREEN"); },
       [](int w, int h) { return w == 1600 && h == 1280; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desktop desktop(c.screenW, c.screenH);
    ASSERT_TRUE(desktop.Ready()) << "no virtual display with openbox";
    GameWindow game(desktop, dir.Path());
    ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
    ExpectLetterboxed(game.Settled(), std::string(c.name) + ", before");

    c.act(desktop, game.Id());
    int w = 0, h = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
          desktop.Size(game.Id(), w, h);
          return c.sizeGiven(w, h);
        },
        20))
        << "the window manager did not shape the window: " << w << "x" << h;
    Shot shot = game.Settled();
    std::string file = std::string("desktop_") + c.name + ".png";
    for (char& ch : file) {
      if (ch == ' ' || ch == ':') ch = '_';
    }
    Save(shot, file);
    ExpectLetterboxed(shot, c.name);
  }
}

// A window the player resizes freely still follows 16:9, width after height,
// and a window let go by the desktop takes its place again.
TEST_F(WindowManager, AFreelyResizedWindowFollowsSixteenByNine) {
  Desktop desktop(1920, 1200);
  ASSERT_TRUE(desktop.Ready()) << "no virtual display with openbox";
  GameWindow game(desktop, dir.Path());
  ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
  ExpectLetterboxed(game.Settled(), "at first");

  desktop.Resize(game.Id(), 1000, 700);
  Shot shot = game.Settled();
  EXPECT_EQ(shot.w, WidthForHeight(700));
  EXPECT_EQ(shot.h, 700);
  ExpectLetterboxed(shot, "resized to 1000x700");

  desktop.SetState(game.Id(), true, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
  ExpectLetterboxed(game.Settled(), "maximised");
  desktop.SetState(game.Id(), false, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
  shot = game.Settled();
  EXPECT_EQ(shot.w, WidthForHeight(shot.h)) << "restored to " << shot.w << "x" << shot.h;
  ExpectLetterboxed(shot, "restored");
}

}  // namespace
}  // namespace vs
