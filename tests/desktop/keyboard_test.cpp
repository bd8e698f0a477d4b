// The keyboard and the window as Japanese desktops have them: an input method
// left in kana mode (IBus with Anthy in hiragana), and a tiling window manager
// (i3). The game binary runs on a display of the test's own, each helper with
// the session bus it needs; keys are typed as the keyboard types them.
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
