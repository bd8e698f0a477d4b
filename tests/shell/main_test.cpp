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

// A window manager in miniature, ticking once a frame: it grants a request
// (at once or some frames later), refuses it (answering with the size it
// keeps, or saying nothing), and may hold the window (maximised, fullscreen).
struct FakeDesktop final : WindowAspect::Port {
  enum Answer { Grants, Refuses, KeepsSilent };
  int w, h;
  bool held = false;
  Answer answer = Grants;
  int delay = 0;                       // frames before the answer
  int usableW = 1920, usableH = 1200;  // the display's usable area
  std::vector<std::pair<int, int>> requests;
  int pendingW = 0, pendingH = 0, framesToAnswer = -1;
  // The platform's patience with a window manager that never answers.
  static constexpr int Patience = 60;

  FakeDesktop(int w, int h) : w(w), h(h) {}
  void Tick() {
    if (framesToAnswer < 0 || --framesToAnswer > 0) return;
    framesToAnswer = -1;
    if (answer == Grants) {
      w = pendingW;
      h = pendingH;
    }
  }
  void Size(int& ow, int& oh) override {
    ow = w;
    oh = h;
  }
  bool Held() override { return held; }
  bool Answered() override { return framesToAnswer < 0; }
  void Usable(int& ow, int& oh) override {
    ow = usableW;
    oh = usableH;
  }
  void Request(int rw, int rh) override {
    requests.emplace_back(rw, rh);
    pendingW = rw;
    pendingH = rh;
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
    desk.held = c.held;
    desk.answer = c.answer;
    desk.delay = c.delay;
    WindowAspect aspect;
    desk.Frames(aspect, 120);
    EXPECT_EQ(desk.requests, c.requests) << c.name;
    EXPECT_EQ(desk.w, c.endW) << c.name;
    EXPECT_EQ(desk.h, c.endH) << c.name;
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

TEST(WindowAspect, ARefusedSizeIsRememberedOnlyWhileTheWindowKeepsIt) {
  FakeDesktop desk(1920, 1061);
  desk.held = true;  // maximised
  WindowAspect aspect;
  desk.Frames(aspect, 5);
  EXPECT_TRUE(desk.requests.empty());
  // The state goes a few frames before the size does: that size is not asked to change.
  desk.held = false;
  desk.Frames(aspect, 4);
  EXPECT_TRUE(desk.requests.empty());
  // Restored, then dragged to the size it had while maximised: a free window like any other.
  desk.held = false;
  desk.w = 1244;
  desk.h = 700;
  desk.Frames(aspect, 5);
  desk.w = 1920;
  desk.h = 1061;
  desk.Frames(aspect, 5);
  EXPECT_EQ(desk.requests, (Sizes{{1886, 1061}}));
  // A tiling window manager refuses and keeps the tile: asked once.
  desk.answer = FakeDesktop::Refuses;
  desk.w = 900;
  desk.h = 700;
  desk.Frames(aspect, 5);
  EXPECT_EQ(desk.requests.size(), 2u);
  // Another tile is judged afresh, and so is the first one once the window comes back to it.
  desk.h = 1000;
  desk.Frames(aspect, 5);
  desk.h = 700;
  desk.Frames(aspect, 5);
  EXPECT_EQ(desk.requests, (Sizes{{1886, 1061}, {1244, 700}, {1777, 1000}, {1244, 700}}));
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
