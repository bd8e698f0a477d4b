// The game in a real window under real window managers: openbox maximising,
// tiling and making it fullscreen, a tiler that refuses every request, and a
// window manager that answers late. Each reads the window's own pixels, the
// settings row as drawn, and the size requests the game made.
#include "desktop/desktopfixture.h"

namespace vs {
namespace {

using namespace desk;

class WindowManagers : public ::testing::Test {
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

TEST_F(WindowManagers, AWindowTheDesktopShapesShowsTheWholePictureCentred) {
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

    RequestRecord requests(desktop.Name(), game.Id());
    ASSERT_TRUE(requests.Ready()) << "the display records no requests";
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
    Save(shot, c.name);
    ExpectLetterboxed(shot, c.name);
    EXPECT_EQ(requests.Count(), 0) << "size requests of a window the desktop holds";
  }
}

// A window the player resizes freely still follows 16:9, width after height,
// and a window let go by the desktop takes its place again.
TEST_F(WindowManagers, AFreelyResizedWindowFollowsSixteenByNine) {
  Desktop desktop(1920, 1200);
  ASSERT_TRUE(desktop.Ready()) << "no virtual display with openbox";
  GameWindow game(desktop, dir.Path());
  ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
  ExpectLetterboxed(game.Settled(), "at first");

  RequestRecord requests(desktop.Name(), game.Id());
  ASSERT_TRUE(requests.Ready()) << "the display records no requests";
  desktop.Resize(game.Id(), 1000, 700);
  Shot shot = game.Settled();
  EXPECT_LE(requests.Count(), 2) << "size requests for one change";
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


// The row and its toggle follow the window's state whoever changed it: the
// game's own fullscreen ended by the window manager, and one the window
// manager made itself.
TEST_F(WindowManagers, TheSettingsRowAndItsToggleFollowTheWindowWhoeverChangedIt) {
  Desktop desktop(1920, 1200);
  ASSERT_TRUE(desktop.Ready()) << "no virtual display with openbox";
  GameWindow game(desktop, dir.Path());
  ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
  const Window w = game.Id();
  OpenWindowRow(desktop, game);
  const auto rowDefault = WindowRow(game.Settled());

  // The game's own fullscreen, then ended by the window manager (its key).
  desktop.Key(XK_Right);
  ASSERT_TRUE(WaitFor([&] { return desktop.HasState(w, "_NET_WM_STATE_FULLSCREEN") && SizeIs(desktop, w, 1920, 1200); }, 20))
      << "the game's fullscreen was not granted";
  Shot shot = game.Settled();
  const auto rowFullscreen = WindowRow(shot);
  ExpectLetterboxed(shot, "the game's own fullscreen");
  ASSERT_NE(rowFullscreen, rowDefault) << "the row reads the same in and out of fullscreen";

  desktop.SetState(w, 2, "_NET_WM_STATE_FULLSCREEN");  // toggle, as openbox's key does
  ASSERT_TRUE(WaitFor([&] { return !desktop.HasState(w, "_NET_WM_STATE_FULLSCREEN"); }, 20));
  shot = game.Settled();
  Save(shot, "fullscreen ended by the window manager");
  EXPECT_EQ(shot.w, 1280);
  EXPECT_EQ(shot.h, 720);
  EXPECT_TRUE(WindowRow(shot) == rowDefault) << "the row does not read デフォルト（1280 × 720） once the window manager ended fullscreen";

  RequestRecord requests(desktop.Name(), w);
  ASSERT_TRUE(requests.Ready()) << "the display records no requests";
  desktop.Resize(w, 523, 645);
  shot = game.Settled();
  Save(shot, "fullscreen ended then resized");
  EXPECT_EQ(shot.h, 645);
  EXPECT_EQ(shot.w, WidthForHeight(645)) << "not brought back to 16:9";
  ExpectLetterboxed(shot, "resized after the window manager ended fullscreen");
  EXPECT_LE(requests.Count(), 2) << "size requests for one change";

  desktop.Key(XK_Right);
  EXPECT_TRUE(WaitFor([&] { return desktop.HasState(w, "_NET_WM_STATE_FULLSCREEN"); }, 20))
      << "the row's press did not enter fullscreen";
  shot = game.Settled();
  EXPECT_TRUE(WindowRow(shot) == rowFullscreen) << "the row does not read フルスクリーン";
  desktop.Key(XK_Right);
  ASSERT_TRUE(WaitFor([&] { return !desktop.HasState(w, "_NET_WM_STATE_FULLSCREEN") && SizeIs(desktop, w, 1280, 720); }, 20));
  game.Settled();

  // A fullscreen the window manager made: the row says so, and the first press leaves it.
  desktop.SetState(w, true, "_NET_WM_STATE_FULLSCREEN");
  ASSERT_TRUE(WaitFor([&] { return desktop.HasState(w, "_NET_WM_STATE_FULLSCREEN") && SizeIs(desktop, w, 1920, 1200); }, 20));
  shot = game.Settled();
  Save(shot, "fullscreen by the window manager, settings");
  EXPECT_TRUE(WindowRow(shot) == rowFullscreen) << "a fullscreen the window manager made does not read フルスクリーン";
  desktop.Key(XK_Right);
  EXPECT_TRUE(WaitFor([&] { return !desktop.HasState(w, "_NET_WM_STATE_FULLSCREEN") && SizeIs(desktop, w, 1280, 720); }, 20))
      << "the first press did not leave a fullscreen the window manager made";
  EXPECT_TRUE(WindowRow(game.Settled()) == rowDefault);
}

// Leaving fullscreen on a screen too narrow for the default window and its
// frame: one size request, the fitted one, sent with the leaving.
TEST_F(WindowManagers, LeavingFullscreenOnANarrowScreenTakesOneRequest) {
  const std::pair<int, int> screens[] = {{1280, 800}, {1280, 1024}, {1280, 720}};
  for (const auto& [sw, sh] : screens) {
    const std::string what = std::to_string(sw) + "x" + std::to_string(sh);
    SCOPED_TRACE(what);
    Desktop desktop(sw, sh);
    ASSERT_TRUE(desktop.Ready()) << "no virtual display with openbox";
    GameWindow game(desktop, dir.Path());
    ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
    const Window w = game.Id();
    OpenWindowRow(desktop, game);
    game.Settled();
    desktop.Key(XK_Right);
    ASSERT_TRUE(WaitFor([&] { return desktop.HasState(w, "_NET_WM_STATE_FULLSCREEN") && SizeIs(desktop, w, sw, sh); }, 20))
        << "the game's fullscreen was not granted";
    game.Settled();
    RequestRecord requests(desktop.Name(), w);
    ASSERT_TRUE(requests.Ready()) << "the display records no requests";
    desktop.Key(XK_Right);
    const Shot shot = game.Settled(60, 3000);
    Save(shot, "fullscreen left on a " + what + " screen");
    EXPECT_FALSE(desktop.HasState(w, "_NET_WM_STATE_FULLSCREEN"));
    EXPECT_EQ(requests.Count(), 1) << "size requests for leaving fullscreen";
    EXPECT_EQ(shot.w, WidthForHeight(shot.h)) << "not 16:9: " << shot.w << "x" << shot.h;
    ExpectLetterboxed(shot, "fullscreen left on a " + what + " screen");
    ExpectInsideUsableArea(desktop, w, "fullscreen left on a " + what + " screen");
  }
}

// Two presses of the row before the desktop answers the first: the second
// acts on the state the first asked for, so fullscreen is left and entered
// again, not left twice.
TEST_F(WindowManagers, ASecondPressBeforeTheAnswerActsOnTheStateAlreadyAskedFor) {
  Desktop desktop(1920, 1200, WindowManager::LateManager);
  ASSERT_TRUE(desktop.Ready()) << "no virtual display with the test's window manager";
  GameWindow game(desktop, dir.Path());
  ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
  const Window w = game.Id();
  OpenWindowRow(desktop, game);
  const auto rowWindowed = WindowRow(game.Settled(60, 3000));
  desktop.Key(XK_Right);
  ASSERT_TRUE(WaitFor([&] { return desktop.HasState(w, "_NET_WM_STATE_FULLSCREEN") && SizeIs(desktop, w, 1920, 1200); }, 20))
      << "the game's fullscreen was not granted";
  const auto rowFullscreen = WindowRow(game.Settled(60, 3000));
  ASSERT_FALSE(rowFullscreen == rowWindowed);
  RequestRecord requests(desktop.Name(), w);
  ASSERT_TRUE(requests.Ready()) << "the display records no requests";
  // Both within the 500 ms the window manager takes to answer.
  desktop.Key(XK_Right, 100);
  desktop.Key(XK_Right, 100);
  const Shot shot = game.Settled(60, 3000);
  EXPECT_TRUE(desktop.HasState(w, "_NET_WM_STATE_FULLSCREEN")) << "the second press left fullscreen again";
  EXPECT_TRUE(SizeIs(desktop, w, 1920, 1200));
  EXPECT_TRUE(WindowRow(shot) == rowFullscreen) << "the row does not read フルスクリーン";
  EXPECT_LE(requests.Count(), 1) << "size requests for leaving once";
}

// A tiler that keeps the window in its tile, refuses every request and sets
// no state: the game asks once per change, and draws into the tile it has,
// also after asking for fullscreen itself.
TEST_F(WindowManagers, ATilerThatRefusesEverythingGetsOneRequestAChangeAndAPictureInItsTile) {
  Desktop desktop(1920, 1200, WindowManager::RefusingTiler);
  ASSERT_TRUE(desktop.Ready()) << "no virtual display with the test's tiler";
  GameWindow game(desktop, dir.Path());
  ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
  const Window w = game.Id();
  Shot shot = game.Settled();
  ExpectLetterboxed(shot, "in its tile");
  EXPECT_EQ(shot.w, 960);
  // Counted from here: start-up asks for its first size of its own.
  RequestRecord requests(desktop.Name(), w);
  ASSERT_TRUE(requests.Ready()) << "the display records no requests";

  desktop.Resize(w, 1000, 700);  // the tiler gives it another tile
  ASSERT_TRUE(WaitFor([&] { return SizeIs(desktop, w, 1000, 700); }, 20));
  shot = game.Settled(60, 3000);
  ExpectLetterboxed(shot, "in another tile");
  EXPECT_EQ(shot.w, 1000);
  EXPECT_GE(requests.Count(), 1) << "the width was never asked to follow the height";
  EXPECT_LE(requests.Count(), 2) << "size requests for one change";

  const int before = requests.Count();
  OpenWindowRow(desktop, game);
  const auto rowTile = WindowRow(game.Settled());
  desktop.Key(XK_Right);  // the game's own fullscreen, refused
  shot = game.Settled(60, 3000);
  Save(shot, "fullscreen refused by a tiler");
  EXPECT_EQ(shot.w, 1000);
  EXPECT_EQ(shot.h, 700);
  ExpectLetterboxed(shot, "fullscreen refused by a tiler");
  EXPECT_TRUE(WindowRow(shot) == rowTile) << "a refused fullscreen reads as fullscreen";
  EXPECT_EQ(requests.Count(), before) << "size requests of a window kept in its tile";
}

// A window manager that answers 150 ms late: the late grant is a grant.
TEST_F(WindowManagers, ALateGrantCountsAsAGrant) {
  Desktop desktop(1920, 1200, WindowManager::LateManager);
  ASSERT_TRUE(desktop.Ready()) << "no virtual display with the test's window manager";
  GameWindow game(desktop, dir.Path());
  ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
  const Window w = game.Id();
  ExpectLetterboxed(game.Settled(), "at first");
  RequestRecord requests(desktop.Name(), w);
  ASSERT_TRUE(requests.Ready()) << "the display records no requests";
  desktop.Resize(w, 1000, 700);
  Shot shot = game.Settled(60, 3000);
  Save(shot, "granted late");
  EXPECT_EQ(shot.w, WidthForHeight(700));
  EXPECT_EQ(shot.h, 700);
  ExpectLetterboxed(shot, "granted late");
  EXPECT_EQ(requests.Count(), 1) << "size requests for one change";
}

// Dragged past the screen's edge: the game asks for the largest 16:9 window
// that fits the screen, frame and all.
TEST_F(WindowManagers, AWindowDraggedPastTheScreenComesBackInsideIt) {
  Desktop desktop(1920, 1200);
  ASSERT_TRUE(desktop.Ready()) << "no virtual display with openbox";
  GameWindow game(desktop, dir.Path());
  ASSERT_NE(game.Id(), 0u) << "the game's window never appeared";
  const Window w = game.Id();
  game.Settled();
  RequestRecord requests(desktop.Name(), w);
  ASSERT_TRUE(requests.Ready()) << "the display records no requests";
  desktop.Resize(w, 1900, 1150, 0, 0);
  Shot shot = game.Settled(60, 3000);
  Save(shot, "dragged past the screen");
  int width = 0, height = 0, x = 0, y = 0;
  desktop.Size(w, width, height);
  desktop.Place(w, x, y);
  EXPECT_LE(x + width, 1920) << "the window reaches past the screen's right edge: " << width << "x" << height << " at " << x;
  EXPECT_LE(y + height, 1200) << "the window reaches past the screen's bottom edge";
  EXPECT_EQ(width, WidthForHeight(height));
  EXPECT_EQ(shot.w, width) << "part of the window is off the screen";
  ExpectLetterboxed(shot, "dragged past the screen");
  EXPECT_LE(requests.Count(), 2) << "size requests for one change";
}

}  // namespace
}  // namespace vs
