// The keyboard and the window as Japanese desktops have them: an input method
// left in kana mode (IBus, uim and Fcitx 5, each with Anthy in hiragana), and a
// tiling window manager (i3). The game binary runs on a display of the test's
// own, each helper with the session bus it needs; keys are typed as the
// keyboard types them.
#include <clocale>

#include "desktop/desktopfixture.h"

namespace vs {
namespace {

using namespace desk;

// A session of its own: a session bus, the IBus daemon on it, the Anthy
// engine chosen and its input mode set to hiragana.
class KanaInputMethod {
 public:
  KanaInputMethod(const Desktop& d, const std::string& home) {
    const std::string bus = "unix:path=" + home + "/bus";
    env_ = {"DISPLAY=" + d.Name(), "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
            "XDG_CACHE_HOME=" + home + "/cache", "DBUS_SESSION_BUS_ADDRESS=" + bus,
            // Anthy's engine is Debian's own Python with its bindings.
            "PATH=/usr/bin:/bin"};
    dbus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--address=" + bus}, env_);
    if (!WaitFor([&] { return std::filesystem::exists(home + "/bus"); }, 20)) {
      why_ = "no session bus";
      return;
    }
    ibus_ = Spawn({"ibus-daemon", "--panel=disable"}, env_);
    std::string engine;
    // `ibus engine anthy` says it failed even when it sets the engine: ask again.
    const bool set = WaitFor(
        [&] {
          Run({"gsettings", "set", "org.freedesktop.ibus.engine.anthy.common", "input-mode", "0"}, env_);
          Run({"ibus", "engine", "anthy"}, env_);
          return Run({"ibus", "engine"}, env_, &engine) == 0 && engine == "anthy";
        },
        30);
    if (!set) {
      why_ = "IBus runs no Anthy engine (ibus engine: '" + engine + "')";
      return;
    }
    std::string mode;
    Run({"gsettings", "get", "org.freedesktop.ibus.engine.anthy.common", "input-mode"}, env_, &mode);
    if (mode != "0") {
      why_ = "Anthy's input mode is " + mode + ", not hiragana (0)";
      return;
    }
    ready_ = true;
  }
  ~KanaInputMethod() {
    if (ibus_ > 0) Run({"ibus", "exit"}, env_);
    Stop(ibus_);
    Stop(dbus_);
  }
  bool Ready() const { return ready_; }
  const std::string& Why() const { return why_; }
  // What a program started in this session sees, the input method named as desktops name it.
  std::vector<std::string> ProgramEnv() const {
    auto e = env_;
    e.insert(e.end(), {"XMODIFIERS=@im=ibus", "GTK_IM_MODULE=ibus", "QT_IM_MODULE=ibus"});
    return e;
  }

 private:
  std::vector<std::string> env_;
  pid_t dbus_ = -1, ibus_ = -1;
  bool ready_ = false;
  std::string why_;
};

// What an input method makes of a, i and Return typed into a window of its
// own, reached over XIM as a program in a Japanese session reaches it: "あい"
// when it is on and in hiragana mode, "ai" when the keys pass through. Run in a
// child with a time limit, since Xlib waits for ever on a server that does not
// answer; why it got nothing goes into `why`.
std::string TypedThroughXim(const Desktop& d, const std::string& modifiers, std::string& why) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    auto say = [&](const std::string& text) {
      if (write(fds[1], text.data(), text.size()) < 0) _exit(1);
      _exit(0);
    };
    if (!std::setlocale(LC_ALL, "ja_JP.UTF-8")) say("!no ja_JP.UTF-8 locale");
    XSetLocaleModifiers(modifiers.c_str());
    Display* x = XOpenDisplay(d.Name().c_str());
    if (!x) say("!no display");
    XIM im = XOpenIM(x, nullptr, nullptr, nullptr);
    if (!im) say("!no XIM connection for " + modifiers);
    const Window w = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 200, 100, 0, 0, 0);
    XIC ic = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w, XNFocusWindow, w,
                       nullptr);
    if (!ic) say("!no input context");
    long filtered = 0;
    XGetICValues(ic, XNFilterEvents, &filtered, nullptr);
    XSelectInput(x, w, KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask | filtered);
    XMapWindow(x, w);
    Window focus = 0;
    int revert = 0;
    for (int i = 0; i < 100 && focus != w; ++i) {
      XSetInputFocus(x, w, RevertToParent, CurrentTime);
      XSync(x, False);
      XGetInputFocus(x, &focus, &revert);
      if (focus != w) Sleep(20);
    }
    if (focus != w) say("!the probe's window never had the focus");
    XSetICFocus(ic);
    for (KeySym k : {XK_a, XK_i, XK_Return}) {
      XTestFakeKeyEvent(x, XKeysymToKeycode(x, k), True, 0);
      XTestFakeKeyEvent(x, XKeysymToKeycode(x, k), False, 0);
    }
    XFlush(x);
    std::string text;
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
      if (!XPending(x)) {
        Sleep(10);
        continue;
      }
      XEvent e;
      XNextEvent(x, &e);
      if (XFilterEvent(&e, None) || e.type != KeyPress) continue;
      char buf[64];
      KeySym sym = 0;
      Status status = 0;
      const int n = Xutf8LookupString(ic, &e.xkey, buf, sizeof buf, &sym, &status);
      if ((status == XLookupChars || status == XLookupBoth) && n > 0) text.append(buf, static_cast<std::size_t>(n));
      // Committed text, or the Return it would have eaten: all three keys are through.
      if (status == XLookupChars || sym == XK_Return) break;
    }
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    say(text);
  }
  close(fds[1]);
  std::string text;
  pollfd p{fds[0], POLLIN, 0};
  const auto end = Clock::now() + std::chrono::seconds(10);
  bool done = false;
  while (!done && Clock::now() < end && poll(&p, 1, 100) >= 0) {
    if (!(p.revents & (POLLIN | POLLHUP))) continue;
    char buf[256];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) text.append(buf, static_cast<std::size_t>(n));
    done = n <= 0;
  }
  close(fds[0]);
  pid_t probe = child;
  if (!done) {
    why = "the input method never answered over XIM";
    kill(probe, SIGKILL);
  }
  waitpid(probe, nullptr, 0);
  if (!text.empty() && text[0] == '!') {
    why = text.substr(1);
    return "";
  }
  return text;
}

// The input methods that serve X programs over XIM: uim (uim-xim) and Fcitx 5
// (which serves SDL over D-Bus as well).
enum class XimServer { Uim, Fcitx5 };
void PrintTo(XimServer s, std::ostream* os) { *os << (s == XimServer::Uim ? "uim-xim" : "fcitx5"); }

// One of them in a session of its own, with Anthy on and in hiragana mode,
// as a Japanese desktop leaves it.
class XimInputMethod {
 public:
  XimInputMethod(XimServer server, const Desktop& d, const std::string& home) : server_(server) {
    const std::string run = home + "/run";
    std::filesystem::create_directories(run);
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    env_ = {"DISPLAY=" + d.Name(), "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
            "XDG_CACHE_HOME=" + home + "/cache", "XDG_DATA_HOME=" + home + "/data", "XDG_RUNTIME_DIR=" + run,
            "LANG=ja_JP.UTF-8", "LC_ALL=", "PATH=/usr/bin:/bin"};
    const std::string log = home + "/im.log";
    if (server == XimServer::Uim) {
      // uim reads ~/.uim through the password file's home, not $HOME: the
      // user's file is named instead. Its sockets go under XDG_RUNTIME_DIR.
      const std::string conf = home + "/uim.scm";
      std::ofstream(conf) << "(define default-im-name 'anthy-utf8)\n"
                             "(define default-widget_anthy_utf8_input_mode 'action_anthy_utf8_hiragana)\n";
      env_.push_back("LIBUIM_USER_SCM_FILE=" + conf);
      im_ = Spawn({"uim-xim"}, env_, home, log);
      name_ = "uim";
    } else {
      const std::string bus = "unix:path=" + home + "/bus";
      env_.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
      dbus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--address=" + bus}, env_);
      if (!WaitFor([&] { return std::filesystem::exists(home + "/bus"); }, 20)) {
        why_ = "no session bus";
        return;
      }
      // A Japanese keyboard group (the layout, then Anthy), new windows
      // starting in Anthy, and Anthy starting in hiragana.
      const std::string conf = home + "/config/fcitx5";
      std::filesystem::create_directories(conf + "/conf");
      std::ofstream(conf + "/profile") << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=anthy\n\n"
                                          "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                                          "[Groups/0/Items/1]\nName=anthy\nLayout=\n\n[GroupOrder]\n0=Default\n";
      std::ofstream(conf + "/config") << "[Behavior]\nActiveByDefault=True\n";
      std::ofstream(conf + "/conf/anthy.conf") << "[General]\nInputMode=Hiragana\n";
      // Its XIM and D-Bus front ends and Anthy; no panel, tray or other engine.
      im_ = Spawn({"fcitx5", "--disable=all", "--enable=xcb,xim,dbus,dbusfrontend,keyboard,anthy"}, env_, home, log);
      name_ = "fcitx";
    }
    const std::string serverAtom = "@server=" + name_;
    const bool serving = WaitFor(
        [&] {
          const Atom a = XInternAtom(d.X(), serverAtom.c_str(), False);
          for (unsigned long s : d.Property(d.Root(), "XIM_SERVERS", XA_ATOM)) {
            if (s == a && XGetSelectionOwner(d.X(), a) != 0) return true;
          }
          return false;
        },
        30);
    if (!serving) {
      why_ = Name() + " never offered XIM (" + serverAtom + "): " + Log(log);
      return;
    }
    // A new input context may come up before Anthy has loaded: ask a few times.
    std::string typed, why;
    WaitFor(
        [&] {
          why.clear();
          typed = TypedThroughXim(d, "@im=" + name_, why);
          return typed == "あい" || !why.empty();
        },
        15);
    if (typed != "あい") {
      why_ = Name() + " is not in hiragana mode: a, i, Return typed '" + typed + "' (" + why + "); " + Log(log);
      return;
    }
    ready_ = true;
  }
  ~XimInputMethod() {
    Pause(false);
    Stop(im_);
    Stop(dbus_);
  }
  bool Ready() const { return ready_; }
  const std::string& Why() const { return why_; }
  std::string Name() const { return server_ == XimServer::Uim ? "uim-xim" : "fcitx5"; }
  // What a program started in this session sees, the input method named as desktops name it.
  std::vector<std::string> ProgramEnv() const {
    auto e = env_;
    e.insert(e.end(), {"XMODIFIERS=@im=" + name_, "GTK_IM_MODULE=" + name_, "QT_IM_MODULE=" + name_});
    return e;
  }
  // The input method quits, as it does when it is restarted.
  void Quit() { Stop(im_); }
  // The input method stops answering (stopped, or busy for good), or goes on.
  void Pause(bool stop) {
    if (im_ > 0) kill(im_, stop ? SIGSTOP : SIGCONT);
  }

 private:
  static std::string Log(const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 400 ? text.substr(text.size() - 400) : text;
  }

  XimServer server_;
  std::vector<std::string> env_;
  std::string name_;
  pid_t dbus_ = -1, im_ = -1;
  bool ready_ = false;
  std::string why_;
};

// How a child of ours ended, without reaping it: "" while it runs.
std::string HowItEnded(pid_t pid) {
  siginfo_t info{};
  if (pid <= 0 || waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return "";
  if (info.si_pid != pid) return "";
  if (info.si_code == CLD_EXITED) return "exited with status " + std::to_string(info.si_status);
  return std::string("killed by signal ") + std::to_string(info.si_status) + " (" + strsignal(info.si_status) + ")";
}

// How much of the picture differs between two shots of one window size.
double Changed(const Shot& a, const Shot& b) {
  if (a.w != b.w || a.h != b.h || a.rgba.empty()) return 1;
  std::size_t changed = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    const int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                  std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
    if (d > 24) ++changed;
  }
  return static_cast<double>(changed) / static_cast<double>(a.rgba.size() / 4);
}

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(system("command -v Xvfb >/dev/null && command -v openbox >/dev/null && command -v ibus-daemon >/dev/null "
                     "&& command -v dbus-daemon >/dev/null && command -v gsettings >/dev/null && command -v i3 >/dev/null "
                     "&& test -x /usr/libexec/ibus-engine-anthy"),
              0)
        << "Xvfb, openbox, i3, dbus-daemon, IBus and Anthy are needed (scripts/install-deps installs them)";
  }
  test::ScratchDir dir;
};

TEST_F(Keyboard, EveryKeyReachesTheGameWithAnInputMethodInKanaMode) {
  Desktop desktop(1600, 900);
  ASSERT_TRUE(desktop.Ready()) << "no virtual display with openbox";
  const std::string home = dir.Path() + "/home";
  std::filesystem::create_directories(home);
  KanaInputMethod ime(desktop, home);
  ASSERT_TRUE(ime.Ready()) << ime.Why();

  GameWindow game(desktop, dir.Path(), ime.ProgramEnv());
  ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
  const Shot title = game.Settled();
  ASSERT_GE(title.right, title.left) << "the title never showed";

  // A letter first: in kana mode it would start a pre-edit that swallows the arrow after it.
  desktop.Key(XK_x);
  desktop.Key(XK_Down);
  const Shot moved = game.Settled();
  EXPECT_GT(Changed(title, moved), 0.0005) << "the title's cursor did not move: x or Down never reached the game";

  // The reset chord, L + R + Y held together (a, s, Shift): back to a fresh title.
  desktop.Press(XK_a, true);
  desktop.Press(XK_s, true);
  desktop.Press(XK_Shift_L, true);
  Sleep(300);
  desktop.Press(XK_Shift_L, false);
  desktop.Press(XK_s, false);
  desktop.Press(XK_a, false);
  const Shot reset = game.Settled();
  EXPECT_LT(Changed(title, reset), 0.0005) << "a, s and Shift held together did not reset to the title";

  desktop.Key(XK_z);
  Sleep(2300);  // the fade to black, then the chapter's title card
  const Shot card = Grab(desktop, game.Id());
  Save(card, "after z with IBus and Anthy in hiragana");
  EXPECT_GT(Changed(title, card), 0.3) << "z did not start a new game";
}

// The input methods reached over XIM, each with what it needs to run at all:
// uim-xim serves only a locale of its engine's language (ja_JP for Anthy),
// and without X core fonts for its font set it dies on the first focus.
class Xim : public Keyboard {
 protected:
  void SetUp() override {
    Keyboard::SetUp();
    ASSERT_EQ(system("command -v uim-xim >/dev/null && test -f /usr/share/uim/anthy-utf8.scm "
                     "&& command -v fcitx5 >/dev/null && test -f /usr/share/fcitx5/addon/anthy.conf "
                     "&& test -f /usr/share/fonts/X11/misc/jiskan16.pcf.gz "
                     "&& locale -a | grep -qix 'ja_JP.utf-\\?8'"),
              0)
        << "uim-xim with uim-anthy, fcitx5 with fcitx5-anthy, X core fonts (xfonts-base) and the ja_JP.UTF-8 "
           "locale are needed (scripts/install-deps installs them)";
  }

  // The game's process, as its window names it.
  pid_t GameProcess(const Desktop& d, const GameWindow& game) const {
    const auto pids = d.Property(game.Id(), "_NET_WM_PID", XA_CARDINAL);
    return pids.size() == 1 ? static_cast<pid_t>(pids[0]) : -1;
  }
};

class XimServers : public Xim, public ::testing::WithParamInterface<XimServer> {};

TEST_P(XimServers, EveryKeyReachesTheGameInKanaModeAndAfterTheInputMethodQuits) {
  Desktop desktop(1600, 900);
  ASSERT_TRUE(desktop.Ready()) << "no virtual display with openbox";
  const std::string home = dir.Path() + "/home";
  std::filesystem::create_directories(home);
  XimInputMethod ime(GetParam(), desktop, home);
  ASSERT_TRUE(ime.Ready()) << ime.Why();

  GameWindow game(desktop, dir.Path(), ime.ProgramEnv());
  ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
  const pid_t pid = GameProcess(desktop, game);
  ASSERT_GT(pid, 0) << "the game's window names no process";
  const Shot title = game.Settled();
  ASSERT_GE(title.right, title.left) << "the title never showed";

  // A letter first: in kana mode it would start a pre-edit that swallows the arrow after it.
  desktop.Key(XK_x);
  desktop.Key(XK_Down);
  const Shot moved = game.Settled();
  EXPECT_GT(Changed(title, moved), 0.0005) << "the title's cursor did not move: x or Down never reached the game";

  // The input method is restarted: it quits while the game runs.
  ime.Quit();
  Sleep(300);
  desktop.Key(XK_Up);
  WaitFor([&] { return !HowItEnded(pid).empty(); }, 1);
  ASSERT_EQ(HowItEnded(pid), "") << "the game ended on the first key after " << ime.Name() << " quit";
  const Shot back = game.Settled();
  ASSERT_EQ(HowItEnded(pid), "") << "the game ended after " << ime.Name() << " quit";
  EXPECT_GT(Changed(moved, back), 0.0005) << "Up after " << ime.Name() << " quit never reached the game";

  desktop.Key(XK_z);
  Sleep(2300);  // the fade to black, then the chapter's title card
  const Shot card = Grab(desktop, game.Id());
  Save(card, "after z once " + ime.Name() + " quit");
  EXPECT_GT(Changed(title, card), 0.3) << "z after " << ime.Name() << " quit did not start a new game";
  EXPECT_EQ(HowItEnded(pid), "");
}

INSTANTIATE_TEST_SUITE_P(InputMethods, XimServers, ::testing::Values(XimServer::Uim, XimServer::Fcitx5),
                         [](const ::testing::TestParamInfo<XimServer>& p) {
                           return p.param == XimServer::Uim ? "Uim" : "Fcitx5";
                         });

// uim-xim stops answering (stopped, or stuck mid-reply) while keys are typed:
// the game goes on answering keys and ends when asked to.
TEST_F(Xim, AServerThatStopsAnsweringFreezesNothing) {
  Desktop desktop(1600, 900);
  ASSERT_TRUE(desktop.Ready()) << "no virtual display with openbox";
  const std::string home = dir.Path() + "/home";
  std::filesystem::create_directories(home);
  XimInputMethod ime(XimServer::Uim, desktop, home);
  ASSERT_TRUE(ime.Ready()) << ime.Why();

  GameWindow game(desktop, dir.Path(), ime.ProgramEnv());
  ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
  const pid_t pid = GameProcess(desktop, game);
  ASSERT_GT(pid, 0) << "the game's window names no process";
  const Shot title = game.Settled();
  ASSERT_GE(title.right, title.left) << "the title never showed";

  ime.Pause(true);
  desktop.Key(XK_x);
  desktop.Key(XK_Down);
  const Shot moved = game.Settled();
  EXPECT_GT(Changed(title, moved), 0.0005) << "the game stopped answering keys while uim-xim did not answer";

  kill(pid, SIGTERM);
  WaitFor([&] { return !HowItEnded(pid).empty(); }, 5);
  EXPECT_NE(HowItEnded(pid), "") << "SIGTERM did not end the game while uim-xim did not answer";
  ime.Pause(false);
}

TEST_F(Keyboard, ATilingWindowManagerTilesTheWindowWhenItOpens) {
  Desktop desktop(1600, 900, WindowManager::I3, dir.Path());
  ASSERT_TRUE(desktop.Ready()) << "no virtual display with i3";
  GameWindow game(desktop, dir.Path());
  ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
  const Shot shot = game.Settled();
  Save(shot, "tiled by i3");
  EXPECT_EQ(shot.w, 1600) << "floating, not tiled";
  EXPECT_EQ(shot.h, 900) << "floating, not tiled";
  ExpectLetterboxed(shot, "tiled by i3");
}

}  // namespace
}  // namespace vs
