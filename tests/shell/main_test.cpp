#include "shell/main.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <tuple>

#include "data/img.h"
#include "harness/harness.h"
#include "platform/loop.h"
#include "shell/config.h"
#include "shell/errorscene.h"

namespace vs {
namespace {

TEST(Letterbox, Table) {
  struct Case {
    int w, h;
    double s, ox, oy;
  } cases[] = {
      {1000, 1000, 0.78125, 0, 219},
      {1920, 1080, 1.5, 0, 0},
      {2000, 720, 1, 360, 0},
      {1280, 720, 1, 0, 0},
      {1281, 720, 1, 0.5, 0},
      {0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Letterbox lb = LetterboxFor(c.w, c.h);
    EXPECT_DOUBLE_EQ(lb.scale, c.s) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(lb.offsetX, c.ox) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(lb.offsetY, c.oy) << c.w << "x" << c.h;
  }
}

TEST(WidthRule, FollowsHeightAt16By9) {
  EXPECT_EQ(WidthForHeight(719), 1278);
  EXPECT_EQ(WidthForHeight(720), 1280);
  EXPECT_EQ(WidthForHeight(1080), 1920);
  EXPECT_EQ(WidthForHeight(0), 0);
}

// A window manager in miniature, ticking once a frame: it grants a request
// (at once or some frames later), refuses it (answering with the size it
// keeps, or saying nothing), may hold the window (maximised, fullscreen), and
// frames it. The window starts centred in the usable area.
struct FakeDesktop final : WindowAspect::Port {
  enum Answer { Grants, Refuses, KeepsSilent };
  platform::WindowState s;
  Answer answer = Grants;
  int delay = 0;                                   // frames before the answer
  platform::ScreenRect usable{0, 0, 1920, 1200};  // the monitor's usable area
  bool pointerHeld = false;
  int pointerLooks = 0;
  std::vector<WindowPlan> requests;
  WindowPlan pending;
  int framesToAnswer = -1;
  // The platform's patience with a window manager that never answers.
  static constexpr int Patience = 60;

  FakeDesktop(int w, int h, platform::FrameExtents frame = {}) {
    s.width = w;
    s.height = h;
    s.frame = frame;
    s.mapped = true;
    Centre();
  }
  void Centre() {
    const platform::ScreenRect o = s.Outer();
    s.x = usable.x + (usable.w - o.w) / 2 + s.frame.left;
    s.y = usable.y + (usable.h - o.h) / 2 + s.frame.top;
  }
  void Resize(int w, int h) {
    s.width = w;
    s.height = h;
  }
  void Tick() {
    if (framesToAnswer < 0 || --framesToAnswer > 0) return;
    framesToAnswer = -1;
    if (answer != Grants) return;
    s.width = pending.w;
    s.height = pending.h;
    if (pending.move) {
      s.x = pending.x + s.frame.left;
      s.y = pending.y + s.frame.top;
    }
  }
  platform::WindowState State() override { return s; }
  bool Answered() override { return framesToAnswer < 0; }
  platform::ScreenRect Usable() override { return usable; }
  bool PointerHeld() override {
    ++pointerLooks;
    return pointerHeld;
  }
  void Request(const WindowPlan& plan) override {
    requests.push_back(plan);
    pending = plan;
    framesToAnswer = answer == KeepsSilent ? Patience : delay;
    if (framesToAnswer == 0) {
      framesToAnswer = 1;
      Tick();
    }
  }
  void Frames(WindowAspect& aspect, int n) {
    for (int i = 0; i < n; ++i) {
      Tick();
      aspect.Keep(*this);
    }
  }
  std::vector<std::pair<int, int>> Sizes() const {
    std::vector<std::pair<int, int>> out;
    for (const WindowPlan& p : requests) out.emplace_back(p.w, p.h);
    return out;
  }
};

using Sizes = std::vector<std::pair<int, int>>;

TEST(WindowAspect, AsksOnceAndTakesTheWindowManagersAnswerWhenItComes) {
  struct Case {
    const char* name;
    int w, h;
    bool held;
    FakeDesktop::Answer answer;
    int delay;
    Sizes requests;  // over two seconds
    int endW, endH;
  } cases[] = {
      {"resized freely", 1000, 700, false, FakeDesktop::Grants, 0, {{1244, 700}}, 1244, 700},
      {"already 16:9", 1280, 720, false, FakeDesktop::Grants, 0, {}, 1280, 720},
      {"height 0", 500, 0, false, FakeDesktop::Grants, 0, {}, 500, 0},
      {"maximised or fullscreen", 1920, 1200, true, FakeDesktop::Grants, 0, {}, 1920, 1200},
      // Answered 150 ms later: still a grant, and nothing asked in between.
      {"granted late", 1000, 700, false, FakeDesktop::Grants, 9, {{1244, 700}}, 1244, 700},
      {"tiled, refused with an answer", 960, 1200, false, FakeDesktop::Refuses, 1, {{1920, 1080}}, 960, 1200},
      {"tiled, refused without a word", 960, 1200, false, FakeDesktop::KeepsSilent, 0, {{1920, 1080}}, 960, 1200},
      // The width for the height would pass the screen's edge: the largest 16:9 that fits.
      {"dragged past the screen", 1900, 1150, false, FakeDesktop::Grants, 2, {{1920, 1080}}, 1920, 1080},
  };
  for (const Case& c : cases) {
    FakeDesktop desk(c.w, c.h);
    desk.s.maximized = c.held;
    desk.answer = c.answer;
    desk.delay = c.delay;
    WindowAspect aspect;
    desk.Frames(aspect, 120);
    EXPECT_EQ(desk.Sizes(), c.requests) << c.name;
    EXPECT_EQ(desk.s.width, c.endW) << c.name;
    EXPECT_EQ(desk.s.height, c.endH) << c.name;
    EXPECT_EQ(desk.pointerLooks, static_cast<int>(c.requests.size())) << c.name << ": the pointer is looked at per request only";
  }
}

TEST(WindowAspect, TheLargestSixteenByNineThatFitsTheUsableArea) {
  struct Case {
    int h, usableW, usableH, wantW, wantH;
  } cases[] = {
      {700, 1920, 1200, 1244, 700},    // fits
      {1150, 1918, 1178, 1916, 1078},  // too wide for its height: width-bound
      {1180, 3000, 1150, 2044, 1150},  // too tall for the area: height-bound
      {719, 0, 0, 1278, 719},          // area unknown
  };
  for (const Case& c : cases) {
    const WindowSize got = AspectSizeFor(c.h, c.usableW, c.usableH);
    EXPECT_EQ(got.w, c.wantW) << c.h << " in " << c.usableW << "x" << c.usableH;
    EXPECT_EQ(got.h, c.wantH) << c.h << " in " << c.usableW << "x" << c.usableH;
    EXPECT_LE(got.w, c.usableW > 0 ? c.usableW : got.w);
  }
}

// The window's place as well as its size: the frame stays whole inside the
// usable area of its monitor, where the window manager keeps the frame's
// top-left corner when the size changes.
TEST(WindowAspect, APlanKeepsTheFrameInsideTheUsableArea) {
  const platform::FrameExtents openbox{1, 1, 20, 5}, fluxbox{1, 1, 20, 4};
  struct Case {
    const char* name;
    int x, y, w, h;  // the inside
    platform::FrameExtents frame;
    platform::ScreenRect usable;
    bool centre;
    WindowPlan want;
  } cases[] = {
      {"a laptop screen with a bottom panel, at start-up", 44, 44, 1280, 720, openbox, {0, 0, 1366, 736}, true,
       {50, 0, 1264, 711, true}},
      {"a 1280x800 screen with a 40-pixel panel, at start-up", 44, 44, 1280, 720, openbox, {0, 0, 1280, 760}, true,
       {1, 8, 1276, 718, true}},
      {"widened at its place past the right edge", 601, 270, 1000, 800, fluxbox, {0, 0, 1920, 1060}, false,
       {496, 236, 1422, 800, true}},
      {"made taller at its place into a bottom panel", 601, 270, 1000, 800, openbox, {0, 0, 1920, 1040}, false,
       {496, 215, 1422, 800, true}},
      {"fits where it stands", 101, 120, 1000, 700, openbox, {0, 0, 1920, 1040}, false, {100, 100, 1244, 700, false}},
      {"on the second monitor, near its right edge", 3000, 120, 800, 700, openbox, {1920, 0, 1280, 1024}, false,
       {1954, 100, 1244, 700, true}},
      {"area unknown", 101, 120, 1000, 700, openbox, {}, false, {100, 100, 1244, 700, false}},
  };
  for (const Case& c : cases) {
    platform::WindowState s;
    s.x = c.x;
    s.y = c.y;
    s.width = c.w;
    s.height = c.h;
    s.frame = c.frame;
    const WindowPlan got = PlanWindow(s, c.h, c.usable, c.centre);
    EXPECT_EQ(std::tie(got.x, got.y, got.w, got.h, got.move), std::tie(c.want.x, c.want.y, c.want.w, c.want.h, c.want.move))
        << c.name << ": " << got.w << "x" << got.h << " at " << got.x << "," << got.y;
    if (!c.usable.Empty()) {
      EXPECT_GE(got.x, c.usable.x) << c.name;
      EXPECT_GE(got.y, c.usable.y) << c.name;
      EXPECT_LE(got.x + got.w + c.frame.left + c.frame.right, c.usable.x + c.usable.w) << c.name;
      EXPECT_LE(got.y + got.h + c.frame.top + c.frame.bottom, c.usable.y + c.usable.h) << c.name;
    }
  }
}

TEST(WindowAspect, StartsCentredInTheUsableAreaWithItsFrameAndAsksNothingMore) {
  FakeDesktop desk(1280, 720, {1, 1, 20, 5});
  desk.usable = {0, 0, 1366, 736};
  desk.s.x = 44;  // centred on the whole screen, without its frame
  desk.s.y = 44;
  WindowAspect aspect;
  desk.Frames(aspect, 120);
  ASSERT_EQ(desk.requests.size(), 1u);
  EXPECT_TRUE(desk.requests[0].move);
  const platform::ScreenRect o = desk.s.Outer();
  EXPECT_EQ(o.w, 1266);
  EXPECT_EQ(o.h, 736);
  EXPECT_EQ(o.x, 50);
  EXPECT_EQ(o.y, 0);
  // Moved later by the player: no request while the size is right.
  desk.s.x = 300;
  desk.Frames(aspect, 60);
  EXPECT_EQ(desk.requests.size(), 1u);
}

// A desktop that ignores or refuses requests while it resizes the window by
// its frame (xfwm4, metacity) grants them once the button is let go.
TEST(WindowAspect, ARefusalDuringTheDesktopsOwnResizeIsAskedAgainWhenItEnds) {
  for (const auto answer : {FakeDesktop::Refuses, FakeDesktop::KeepsSilent}) {
    SCOPED_TRACE(answer == FakeDesktop::Refuses ? "refused" : "ignored");
    FakeDesktop desk(1280, 720);
    WindowAspect aspect;
    desk.Frames(aspect, 5);
    desk.answer = answer;
    desk.delay = 1;
    desk.pointerHeld = true;
    desk.Resize(1015, 581);
    desk.Frames(aspect, 90);
    EXPECT_EQ(desk.Sizes(), (Sizes{{1032, 581}}));
    // Still held: nothing more asked, and the pointer is not asked every frame.
    const int looks = desk.pointerLooks;
    desk.Frames(aspect, 40);
    EXPECT_EQ(desk.requests.size(), 1u);
    EXPECT_LE(desk.pointerLooks - looks, 40 / 4 + 1);
    // Let go: asked once more, and granted.
    desk.pointerHeld = false;
    desk.answer = FakeDesktop::Grants;
    desk.Frames(aspect, 30);
    EXPECT_EQ(desk.Sizes(), (Sizes{{1032, 581}, {1032, 581}}));
    EXPECT_EQ(desk.s.width, 1032);
  }
  // A refusal with the pointer free is a refusal: asked once.
  FakeDesktop desk(1280, 720);
  WindowAspect aspect;
  desk.Frames(aspect, 5);
  desk.answer = FakeDesktop::Refuses;
  desk.Resize(1015, 581);
  desk.Frames(aspect, 120);
  EXPECT_EQ(desk.requests.size(), 1u);
}

TEST(WindowAspect, ARefusedSizeIsRememberedOnlyWhileTheWindowKeepsIt) {
  FakeDesktop desk(1920, 1061);
  desk.s.maximized = true;
  WindowAspect aspect;
  desk.Frames(aspect, 5);
  EXPECT_TRUE(desk.requests.empty());
  // The state goes a few frames before the size does: that size is not asked to change.
  desk.s.maximized = false;
  desk.Frames(aspect, 4);
  EXPECT_TRUE(desk.requests.empty());
  // Restored, then dragged to the size it had while maximised: a free window like any other.
  desk.Resize(1244, 700);
  desk.Frames(aspect, 5);
  desk.Resize(1920, 1061);
  desk.s.x = desk.s.y = 0;
  desk.Frames(aspect, 5);
  EXPECT_EQ(desk.Sizes(), (Sizes{{1886, 1061}}));
  // A tiling window manager refuses and keeps the tile: asked once.
  desk.answer = FakeDesktop::Refuses;
  desk.Resize(900, 700);
  desk.Frames(aspect, 30);
  EXPECT_EQ(desk.requests.size(), 2u);
  // A size that needs no request comes between: the refusal is forgotten, and
  // the tile is judged afresh when the window comes back to it.
  desk.Resize(1244, 700);
  desk.Frames(aspect, 5);
  EXPECT_EQ(desk.requests.size(), 2u);
  desk.Resize(900, 700);
  desk.Frames(aspect, 5);
  EXPECT_EQ(desk.Sizes(), (Sizes{{1886, 1061}, {1244, 700}, {1244, 700}}));
}

TEST(Names, VersionAndSaveFiles) {
  EXPECT_EQ(GetVersionString(), "Ver0.2");
  EXPECT_EQ(GetSaveFileName(0), "savedata00.gob");
  EXPECT_EQ(GetSaveFileName(9), "savedata09.gob");
}

TEST(SaveProbe, AnyReadableSlotCounts) {
  test::ScratchDir dir;
  EXPECT_FALSE(ProbeSaveFiles());
  std::ofstream(GetSaveFileName(7)) << "x";
  EXPECT_TRUE(ProbeSaveFiles());
}

TEST(SaveProbe, SlotsThatAreNoFilesCountAsAbsentWithoutWaiting) {
  test::ScratchDir dir;
  ASSERT_EQ(mkfifo(GetSaveFileName(2).c_str(), 0666), 0);
  std::filesystem::create_directory(GetSaveFileName(5));
  auto probe = std::async(std::launch::async, [] { return ProbeSaveFiles(); });
  if (probe.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "the probe waited for a writer of a FIFO slot";
    int w = open(GetSaveFileName(2).c_str(), O_WRONLY | O_NONBLOCK);  // lets it go on
    if (w >= 0) close(w);
  }
  EXPECT_FALSE(probe.get());
}

// A scene that counts its updates and names itself.
class CountingScene : public Scene {
 public:
  explicit CountingScene(int id) : id(id) {}
  void Draw(platform::Image& screen) override { screen.Fill(platform::Color{10, 20, 30, 255}); }
  MaybeError Update() override {
    ++updates;
    return std::nullopt;
  }
  int id;
  int updates = 0;
};

class ResetChord : public ::testing::Test {
 protected:
  void SetUp() override {
    conf = GlobalConfig::Defaults();
    titlesMade = 0;
    startupHooks = StartupHooks{};
    startupHooks.makeTitle = [this](bool) {
      ++titlesMade;
      return std::make_shared<CountingScene>(100 + titlesMade);
    };
    resetGameFlag = false;
  }
  void TearDown() override { startupHooks = StartupHooks{}; }
  int titlesMade = 0;
};

TEST_F(ResetChord, ResetsOncePerHold) {
  auto first = std::make_shared<CountingScene>(1);
  test::SceneRunner run(first);
  run.Run(3);
  EXPECT_EQ(first->updates, 3);
  lastChosenMenuIndex["ディーン"] = 2;
  // Hold L, R and Y for several seconds: exactly one reset, on the first frame.
  run.Run(300, {{4, {L, R, Y}}});
  EXPECT_EQ(titlesMade, 1);
  EXPECT_EQ(first->updates, 3);  // the reset frame skipped the old scene's update
  auto title = std::dynamic_pointer_cast<CountingScene>(g.scene);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->updates, 299);  // the title updates normally while the chord stays held
  EXPECT_TRUE(lastChosenMenuIndex.empty());
  // Release one button and press it again: a second reset.
  run.Run(2, {{304, {L, Y}}});
  run.Run(1, {{306, {L, R, Y}}});
  EXPECT_EQ(titlesMade, 2);
}

TEST_F(ResetChord, PartialChordDoesNothing) {
  auto first = std::make_shared<CountingScene>(1);
  test::SceneRunner run(first);
  run.Run(60, {{1, {L, R}}, {20, {R, Y}}, {40, {L, Y}}});
  EXPECT_EQ(titlesMade, 0);
  EXPECT_EQ(first->updates, 60);
}

TEST_F(ResetChord, ErrorScreenStaysAfterFailedStartup) {
  startupHooks.loaders = {[] { return MaybeError(GameError{"エラー：壊れた表"}); },
                          [] {
                            ADD_FAILURE() << "loaders after the failing one must not run";
                            return MaybeError();
                          }};
  test::LogCapture log;
  MaybeError err = initialize();
  ASSERT_TRUE(err);
  EXPECT_EQ(err->text, "エラー：壊れた表");
  EXPECT_TRUE(InitializationFailed());
  auto errScene = std::make_shared<ErrorScene>(&g.scene, ErrorInitialization, err->text);
  test::SceneRunner run(errScene);
  run.Run(10, {{2, {L, R, Y}}});
  EXPECT_EQ(g.scene, errScene);
  EXPECT_EQ(titlesMade, 0);
  // A later successful start-up clears the failure.
  startupHooks.loaders.clear();
  EXPECT_FALSE(initialize());
  EXPECT_FALSE(InitializationFailed());
}

TEST_F(ResetChord, SceneMayReplaceItselfDuringItsUpdate) {
  class SelfReplacing : public Scene {
   public:
    void Draw(platform::Image&) override {}
    MaybeError Update() override {
      g.scene = std::make_shared<CountingScene>(2);
      alive = 42;  // still safe to touch: the loop holds this scene until the update returns
      return std::nullopt;
    }
    int alive = 0;
  };
  test::SceneRunner run(std::make_shared<SelfReplacing>());
  run.Run(1);
  auto next = std::dynamic_pointer_cast<CountingScene>(g.scene);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->id, 2);
}

TEST_F(ResetChord, UpdateErrorIsReturned) {
  class Failing : public Scene {
   public:
    void Draw(platform::Image&) override {}
    MaybeError Update() override { return GameError{"書き込みに失敗"}; }
  };
  test::SceneRunner run(std::make_shared<Failing>());
  run.Run(5);
  ASSERT_TRUE(run.lastError);
  EXPECT_EQ(run.lastError->text, "書き込みに失敗");
  EXPECT_EQ(run.Frame(), 1);
}

TEST(GameDraw, LetterboxesTheFixedPicture) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  g.scene = std::make_shared<CountingScene>(1);
  platform::Image window = platform::Image::Create(1000, 1000);
  g.Draw(window);
  auto px = window.ReadPixels();
  // Bars above and below stay transparent; the picture fills y 219..781.
  EXPECT_EQ(test::PixelAt(px, 1000, 500, 100).a, 0);
  EXPECT_EQ(test::PixelAt(px, 1000, 500, 900).a, 0);
  EXPECT_EQ(test::PixelAt(px, 1000, 500, 500), (platform::Color{10, 20, 30, 255}));
  EXPECT_EQ(test::PixelAt(px, 1000, 0, 230), (platform::Color{10, 20, 30, 255}));
  g.scene.reset();
}

TEST(GameDraw, NoSceneAndNoMapDrawsBlack) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  startupHooks = StartupHooks{};
  g.scene.reset();
  platform::Image window = platform::Image::Create(1280, 720);
  g.Draw(window);
  EXPECT_EQ(window.At(640, 360), (platform::Color{0, 0, 0, 255}));
}

TEST(ErrorScreen, DrawsTheMessage) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  ErrorScene scene(nullptr, ErrorInitialization, "エラー：クラス表の読み込みに失敗\n二行目");
  platform::Image img = platform::Image::Create(1280, 720);
  img.Fill(platform::Color{0, 0, 0, 255});
  scene.Draw(img);
  auto px = img.ReadPixels();
  // Text lights pixels in the top-left corner, on two lines, and nowhere far away.
  auto lit = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (test::PixelAt(px, 1280, x, y).r > 128) return true;
    return false;
  };
  EXPECT_TRUE(lit(0, 0, 400, 22));
  EXPECT_TRUE(lit(0, 22, 400, 44));
  EXPECT_FALSE(lit(0, 100, 1280, 720));
}

}  // namespace
}  // namespace vs

namespace vs {
namespace {

// The whole process path: a scene's update error ends the game with status 1
// (a failed write is no success); a requested quit (the title's last entry,
// closing the window) ends it with status 0.
class EndingScene : public Scene {
 public:
  explicit EndingScene(bool fail) : fail(fail) {}
  void Draw(platform::Image&) override {}
  MaybeError Update() override {
    if (++frames < 3) return std::nullopt;
    if (fail) return GameError{"設定ファイルを書き込めない"};
    platform::RequestQuit();
    return std::nullopt;
  }
  bool fail;
  int frames = 0;
};

TEST(RunMainExit, UpdateErrorEndsWithStatusOne) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        test::ScratchDir dir;
        StartupHooks hooks;
        hooks.makeTitle = [](bool) { return std::make_shared<EndingScene>(true); };
        std::exit(RunMain(std::move(hooks)));
      },
      ::testing::ExitedWithCode(1), "");
}

// The threads of the process now.
int ThreadCount() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] != '.') ++n;
    }
    closedir(d);
  }
  return n;
}

// Threads alive when the video subsystem last began to start, seen by
// standing in for SDL's own entry point (SDL_INIT_VIDEO is 0x20).
std::atomic<int> threadsAtVideoStart{-1};

}  // namespace
}  // namespace vs

extern "C" int SDL_InitSubSystem(std::uint32_t flags) {
  if (flags & 0x20u) vs::threadsAtVideoStart = vs::ThreadCount();
  using Fn = int (*)(std::uint32_t);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
  return real ? real(flags) : -1;
}

namespace vs {
namespace {

// Starting the video subsystem may fork a session-bus helper; a thread of ours
// holding an allocator lock then would hang the child and so start-up. So no
// thread of ours may be alive then, although the first screen's pictures are
// decoded on one. The exit status of a whole start-up with pictures to decode:
// 0 when it ran and no thread was alive beside those before it as video started.
int StartWatchingThreads() {
  test::ScratchDir dir;
  StartupHooks hooks;
  hooks.firstScenePictures = {std::string(data::TitleBack), std::string(data::TitleLogo),
                              std::string(data::ConfigBackground), std::string(data::SaveBackground)};
  hooks.makeTitle = [](bool) { return std::make_shared<EndingScene>(false); };
  const int before = ThreadCount();
  const int status = RunMain(std::move(hooks));
  const int during = threadsAtVideoStart;
  if (status == 0 && during == before) return 0;
  std::fprintf(stderr, "status %d; threads before start-up %d, when video started %d\n", status, before, during);
  return 3;
}

TEST(RunMainStartup, NoThreadOfOursRunsWhileTheVideoSubsystemStarts) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(std::exit(StartWatchingThreads()), ::testing::ExitedWithCode(0), "");
}

TEST(RunMainExit, QuitEndsWithStatusZero) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        test::ScratchDir dir;
        StartupHooks hooks;
        hooks.makeTitle = [](bool) { return std::make_shared<EndingScene>(false); };
        std::exit(RunMain(std::move(hooks)));
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vs
