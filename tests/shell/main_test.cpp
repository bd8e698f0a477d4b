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

// A window manager in miniature: it grants requests unless it holds the window
// (maximised, fullscreen) or tiles it (refuses without saying why).
struct FakeDesktop final : WindowAspect::Port {
  int w, h;
  bool held = false, tiling = false;
  std::vector<std::pair<int, int>> requests;
  FakeDesktop(int w, int h) : w(w), h(h) {}
  void Size(int& ow, int& oh) override {
    ow = w;
    oh = h;
  }
  bool HeldByDesktop() override { return held; }
  bool Request(int rw, int rh) override {
    requests.emplace_back(rw, rh);
    if (held || tiling) return false;
    w = rw;
    h = rh;
    return true;
  }
};

TEST(WindowAspect, FollowsFreeResizesAndAsksNoMoreOfAWindowTheDesktopKeeps) {
  using Sizes = std::vector<std::pair<int, int>>;
  struct Case {
    const char* name;
    int w, h;
    bool held, tiling;
    Sizes requests;  // over ten frames
    int endW;
  } cases[] = {
      {"resized freely", 1000, 700, false, false, {{1244, 700}}, 1244},
      {"already 16:9", 1280, 720, false, false, {}, 1280},
      {"height 0", 500, 0, false, false, {}, 500},
      {"maximised or fullscreen", 1920, 1200, true, false, {}, 1920},
      {"tiled: refused once, not asked again", 960, 1200, false, true, {{2133, 1200}}, 960},
  };
  for (const Case& c : cases) {
    FakeDesktop desk(c.w, c.h);
    desk.held = c.held;
    desk.tiling = c.tiling;
    WindowAspect aspect;
    for (int frame = 0; frame < 10; ++frame) aspect.Keep(desk);
    EXPECT_EQ(desk.requests, c.requests) << c.name;
    EXPECT_EQ(desk.w, c.endW) << c.name;
  }
}

TEST(WindowAspect, AWindowLetGoOrMovedToAnotherSizeIsAskedAgain) {
  FakeDesktop desk(1920, 1181);
  desk.held = true;
  WindowAspect aspect;
  aspect.Keep(desk);
  EXPECT_TRUE(desk.requests.empty());
  // Restored by the window manager to a size the player dragged earlier.
  desk.held = false;
  desk.w = 1000;
  desk.h = 700;
  aspect.Keep(desk);
  EXPECT_EQ(desk.requests, (std::vector<std::pair<int, int>>{{1244, 700}}));
  // A tiling window manager refuses, then gives the window another tile.
  desk.tiling = true;
  desk.w = 900;
  aspect.Keep(desk);
  aspect.Keep(desk);
  desk.h = 1000;
  aspect.Keep(desk);
  aspect.Keep(desk);
  EXPECT_EQ(desk.requests, (std::vector<std::pair<int, int>>{{1244, 700}, {1244, 700}, {1777, 1000}}));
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
