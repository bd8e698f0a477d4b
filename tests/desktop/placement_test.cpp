// Where the window stands on real desktops: centred at start-up in the usable
// area beside a panel, kept whole inside it when its size follows its height
// (also under window managers that keep a window's place), brought to 16:9
// after a drag of its frame under window managers that ignore or refuse the
// game meanwhile, free again once the window manager exits, and an idle game
// that asks the display nothing.
#include "desktop/desktopfixture.h"

#include <optional>

namespace vs {
namespace {

using namespace desk;

class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(system("command -v Xvfb >/dev/null && command -v openbox >/dev/null && command -v fluxbox >/dev/null "
                     "&& command -v xfwm4 >/dev/null && command -v metacity >/dev/null && command -v dbus-daemon >/dev/null"),
              0)
        << "Xvfb, openbox, fluxbox, xfwm4, metacity and dbus-daemon are needed (scripts/install-deps installs them)";
  }
  test::ScratchDir dir;
};

const char* Name(WindowManager wm) {
  switch (wm) {
    case WindowManager::Openbox:
      return "openbox";
    case WindowManager::Fluxbox:
      return "fluxbox";
    case WindowManager::Xfwm4:
      return "xfwm4";
    case WindowManager::Metacity:
      return "metacity";
    default:
      return "another window manager";
  }
}

// The window and its frame, centred in the usable area (to a pixel) and whole inside it.
void ExpectCentredInUsableArea(const Desktop& d, Window w, const std::string& what) {
  ExpectInsideUsableArea(d, w, what);
  int ax, ay, aw, ah, x, y, width, height;
  d.UsableArea(ax, ay, aw, ah);
  d.Place(w, x, y);
  d.Size(w, width, height);
  const auto f = d.Frame(w);
  const int left = x - static_cast<int>(f[0]) - ax, right = ax + aw - (x + width + static_cast<int>(f[1]));
  const int top = y - static_cast<int>(f[2]) - ay, bottom = ay + ah - (y + height + static_cast<int>(f[3]));
  EXPECT_LE(std::abs(left - right), 1) << what << ": room left " << left << ", right " << right;
  EXPECT_LE(std::abs(top - bottom), 1) << what << ": room above " << top << ", below " << bottom;
}

TEST_F(Placement, TheWindowStartsCentredInTheUsableAreaBesideAPanel) {
  struct Case {
    const char* name;
    int screenW, screenH, panel;
    WindowManager wm;
  } cases[] = {
      {"a laptop screen with a bottom panel", 1366, 768, 32, WindowManager::Openbox},
      {"a 1280x800 screen with a 40-pixel panel", 1280, 800, 40, WindowManager::Openbox},
      {"fluxbox and its own toolbar", 1920, 1080, 0, WindowManager::Fluxbox},
      {"xfwm4 on a laptop screen with a bottom panel", 1366, 768, 32, WindowManager::Xfwm4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desktop desktop(c.screenW, c.screenH, c.wm, dir.Path());
    ASSERT_TRUE(desktop.Ready()) << "no virtual display with " << Name(c.wm);
    const Panel panel(desktop, c.panel);
    ASSERT_TRUE(panel.Ready()) << "the window manager did not take the panel out of the usable area";
    GameWindow game(desktop, dir.Path());
    ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
    const Shot shot = game.Settled();
    Save(shot, std::string("at start-up, ") + c.name);
    ExpectCentredInUsableArea(desktop, game.Id(), c.name);
    EXPECT_EQ(shot.w, WidthForHeight(shot.h)) << "not 16:9";
    ExpectLetterboxed(shot, c.name);
  }
}

// The desktop gives the window a new size where it stands; the width the
// game then asks for would reach past the screen's edge or under the panel.
TEST_F(Placement, AWindowResizedWhereItStandsIsKeptWholeInsideTheUsableArea) {
  struct Case {
    const char* name;
    WindowManager wm;
    int panel;
    bool panelLater;  // the panel comes once the game runs
    // What the desktop does to the window.
    std::function<void(const Desktop&, Window)> act;
  } cases[] = {
      {"fluxbox, resized to 1000x800 at 600,250", WindowManager::Fluxbox, 0, false,
       [](const Desktop& d, Window w) { d.Resize(w, 1000, 800, 600, 250); }},
      {"openbox with a panel, resized to 1000x800 at 600,250", WindowManager::Openbox, 40, false,
       [](const Desktop& d, Window w) { d.Resize(w, 1000, 800, 600, 250); }},
      {"openbox with a panel that comes later, resized to 1000x800 at 600,250", WindowManager::Openbox, 40, true,
       [](const Desktop& d, Window w) { d.Resize(w, 1000, 800, 600, 250); }},
      {"openbox with a panel, its bottom edge dragged down to the screen's bottom", WindowManager::Openbox, 40, false,
       [](const Desktop& d, Window w) {
         int x, y, width, height;
         d.Place(w, x, y);
         d.Size(w, width, height);
         const auto f = d.Frame(w);
         const int edge = y + height + static_cast<int>(f[3]) / 2;
         d.Drag(x + width / 2, edge, x + width / 2, d.Height() - 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desktop desktop(1920, 1080, c.wm, dir.Path());
    ASSERT_TRUE(desktop.Ready()) << "no virtual display with " << Name(c.wm);
    std::optional<Panel> panel;
    if (!c.panelLater) panel.emplace(desktop, c.panel);
    GameWindow game(desktop, dir.Path());
    ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
    game.Settled();
    // A usable area the game read before it changed must not stand.
    if (c.panelLater) panel.emplace(desktop, c.panel);
    ASSERT_TRUE(panel->Ready()) << "the window manager did not take the panel out of the usable area";
    c.act(desktop, game.Id());
    const Shot shot = game.Settled(60, 3000);
    Save(shot, c.name);
    ExpectInsideUsableArea(desktop, game.Id(), c.name);
    EXPECT_EQ(shot.w, WidthForHeight(shot.h)) << "not 16:9: " << shot.w << "x" << shot.h;
    ExpectLetterboxed(shot, c.name);
  }
}

// xfwm4 ignores and metacity refuses the game's requests while they resize the
// window by its frame; openbox grants them. All three end the drag at 16:9.
TEST_F(Placement, ADragOfTheFramesCornerEndsAtSixteenByNine) {
  struct Drag {
    int dx, dy;
  };
  const Drag drags[] = {{-265, -139}, {135, 111}};
  for (const WindowManager wm : {WindowManager::Xfwm4, WindowManager::Metacity, WindowManager::Openbox}) {
    SCOPED_TRACE(Name(wm));
    Desktop desktop(1920, 1080, wm, dir.Path());
    ASSERT_TRUE(desktop.Ready()) << "no virtual display with " << Name(wm);
    GameWindow game(desktop, dir.Path());
    ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
    const Window w = game.Id();
    game.Settled();
    for (const Drag& drag : drags) {
      int x, y, width, height;
      desktop.Place(w, x, y);
      desktop.Size(w, width, height);
      const auto f = desktop.Frame(w);
      // The frame's bottom-right corner; metacity's border lies outside its
      // frame extents, a few pixels beyond the window.
      const int cx = x + width + (f[1] > 0 ? static_cast<int>(f[1]) - 2 : 3);
      const int cy = y + height + (f[3] > 0 ? static_cast<int>(f[3]) - 2 : 3);
      desktop.Drag(cx, cy, cx + drag.dx, cy + drag.dy);
      const Shot shot = game.Settled(60, 3000);
      const std::string what = std::string(Name(wm)) + ", dragged by " + std::to_string(drag.dx) + "," +
                               std::to_string(drag.dy);
      Save(shot, what);
      EXPECT_NE(shot.h, height) << what << ": the drag did not resize the window";
      EXPECT_EQ(shot.w, WidthForHeight(shot.h)) << what << ": stays at " << shot.w << "x" << shot.h;
      ExpectLetterboxed(shot, what);
      ExpectInsideUsableArea(desktop, w, what);
    }
  }
}

// EWMH lets a window manager that exits leave its state on the window: the
// game believes it only while a window manager runs.
TEST_F(Placement, AWindowManagerThatExitsLeavesNoStateThatTheGameBelieves) {
  {
    SCOPED_TRACE("maximised when openbox exits");
    Desktop desktop(1920, 1200, WindowManager::Openbox, dir.Path());
    ASSERT_TRUE(desktop.Ready()) << "no virtual display with openbox";
    GameWindow game(desktop, dir.Path());
    ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
    const Window w = game.Id();
    game.Settled();
    desktop.SetState(w, true, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    ASSERT_TRUE(WaitFor([&] { return desktop.HasState(w, "_NET_WM_STATE_MAXIMIZED_VERT"); }, 20));
    game.Settled();
    ASSERT_TRUE(desktop.StopWindowManager()) << "openbox did not end";
    game.Settled();
    XResizeWindow(desktop.X(), w, 1000, 700);  // nothing manages it now: any client may
    const Shot shot = game.Settled(60, 3000);
    Save(shot, "resized after openbox exited");
    EXPECT_EQ(shot.h, 700);
    EXPECT_EQ(shot.w, WidthForHeight(700)) << "not brought back to 16:9";
    ExpectLetterboxed(shot, "resized after openbox exited");
  }
  {
    SCOPED_TRACE("fullscreen when openbox exits");
    Desktop desktop(1920, 1200, WindowManager::Openbox, dir.Path());
    ASSERT_TRUE(desktop.Ready()) << "no virtual display with openbox";
    GameWindow game(desktop, dir.Path());
    ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
    const Window w = game.Id();
    OpenWindowRow(desktop, game);
    // The row for a free 1244x700 window, as the game draws it with openbox running.
    desktop.Resize(w, 1000, 700);
    ASSERT_TRUE(WaitFor([&] { return SizeIs(desktop, w, 1244, 700); }, 20));
    const auto rowCustom = WindowRow(game.Settled());
    desktop.SetState(w, true, "_NET_WM_STATE_FULLSCREEN");
    ASSERT_TRUE(WaitFor([&] { return desktop.HasState(w, "_NET_WM_STATE_FULLSCREEN") && SizeIs(desktop, w, 1920, 1200); }, 20));
    const auto rowFullscreen = WindowRow(game.Settled());
    ASSERT_TRUE(desktop.StopWindowManager()) << "openbox did not end";
    game.Settled();
    ASSERT_TRUE(desktop.HasState(w, "_NET_WM_STATE_FULLSCREEN")) << "openbox took its state away after all";
    XResizeWindow(desktop.X(), w, 1000, 700);
    Shot shot = game.Settled(60, 3000);
    Save(shot, "resized after openbox exited in fullscreen");
    EXPECT_EQ(shot.w, 1244);
    EXPECT_EQ(shot.h, 700);
    EXPECT_TRUE(WindowRow(shot) == rowCustom) << "the row does not read カスタム（1244 × 700）";
    EXPECT_FALSE(WindowRow(shot) == rowFullscreen) << "the row reads フルスクリーン for a free window";
    // The row's press asks for a fullscreen nothing can grant: the window and the row stay as they are.
    desktop.Key(XK_Right);
    shot = game.Settled(60, 3000);
    EXPECT_TRUE(SizeIs(desktop, w, 1244, 700));
    EXPECT_TRUE(WindowRow(shot) == rowCustom);
  }
}

// Nothing the game does while nothing changes waits for the display: not on
// the title, free or maximised, nor on the settings screen, which reads the
// window's state on every frame.
TEST_F(Placement, AnIdleGameAsksTheDisplayNothing) {
  Desktop desktop(1920, 1200, WindowManager::Openbox, dir.Path());
  ASSERT_TRUE(desktop.Ready()) << "no virtual display with openbox";
  GameWindow game(desktop, dir.Path());
  ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
  const Window w = game.Id();
  game.Settled();
  RequestRecord record(desktop.Name(), w);
  ASSERT_TRUE(record.Ready()) << "the display records no requests";
  auto idle = [&](const char* what) {
    game.Settled();
    record.Restart();
    Sleep(5000);
    EXPECT_EQ(record.Replies(), 0) << what << ": requests that waited for a reply in 5 s: " << record.RepliedTo();
  };
  idle("the title");
  desktop.SetState(w, true, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
  idle("the title, maximised");
  desktop.SetState(w, false, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
  OpenWindowRow(desktop, game);
  idle("the settings screen");
}

}  // namespace
}  // namespace vs
