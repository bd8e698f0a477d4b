#include "screens/settingsscene.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "harness/harness.h"
#include "platform/desktop.h"
#include "platform/input.h"
#include "screens/titlescene.h"
#include "shell/audio.h"
#include "shell/config.h"
#include "shell/recordstream.h"

namespace vs {
namespace {

// A scene that only marks that it became current again.
class Parent : public Scene {
 public:
  void Draw(platform::Image&) override {}
  MaybeError Update() override {
    ++updates;
    return std::nullopt;
  }
  int updates = 0;
};

// Every test starts from the default settings with an offline sound output,
// whose players show which effects and tracks were started and how loud.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    run.reset();
    conf = GlobalConfig::Defaults();
    ctx = platform::AudioContext::CreateOffline(AudioSampleRate);
    g.audioPlayer = NewAudioPlayer(ctx);
    NowPlaying.clear();
    parent = std::make_shared<Parent>();
    scene = std::make_shared<ConfigScene>(parent);
    run = std::make_unique<test::SceneRunner>(scene);
  }
  void TearDown() override {
    run.reset();
    CloseAudio();
    g.audioPlayer.reset();
    NowPlaying.clear();
    conf = GlobalConfig::Defaults();
  }

  // Presses the abstract buttons for one frame and releases them on the next.
  void Tap(std::vector<AbstractGamepadButton> buttons) {
    int f = run->Frame();
    run->Run(2, {{f + 1, buttons}, {f + 2, {}}});
  }
  // Presses raw key codes and pad buttons for one frame, then releases all.
  void TapRaw(std::vector<int> keys, std::vector<int> padButtons = {}) {
    platform::InputScriptClear();
    for (int k : keys) platform::InputScriptKey(k, true);
    for (int p : padButtons) platform::InputScriptPadButton(p, true);
    run->Run(1);
    platform::InputScriptClear();
    run->Run(1);
  }
  // Effects of this name started so far, with their volumes.
  std::vector<double> Played(std::string_view name) {
    std::vector<double> v;
    for (const auto& p : ctx->Players()) {
      if (p.label == name) v.push_back(p.volume);
    }
    return v;
  }

  std::shared_ptr<platform::AudioContext> ctx;
  std::shared_ptr<Parent> parent;
  std::shared_ptr<ConfigScene> scene;
  std::unique_ptr<test::SceneRunner> run;
};

TEST_F(Settings, ValuesStepWithinTheirLimitsAndSoundTheSample) {
  struct Case {
    const char* name;
    ConfigChoice row;
    std::int64_t before;
    AbstractGamepadButton button;
    std::int64_t after;
    bool sample;
  };
  const Case cases[] = {
      {"effects up by ten stops at 100", VolSe, 95, R, 100, true},
      {"effects down by ten stops at 0", VolSe, 5, L, 0, true},
      {"effects down by one onto a round value", VolSe, 41, Left, 40, true},
      {"effects down by one off a round value", VolSe, 40, Left, 39, false},
      {"effects up by one at the top", VolSe, 100, Right, 100, false},
      {"effects up by one reaching the top", VolSe, 99, Right, 100, true},
      {"effects down by one at the bottom", VolSe, 0, Left, 0, false},
      {"opacity down by five stops at 50", Transparency, 52, L, 50, true},
      {"opacity up by five stops at 100", Transparency, 98, R, 100, true},
      {"opacity up by five", Transparency, 80, R, 85, true},
      {"opacity down by one at the bottom", Transparency, 50, Left, 50, false},
      {"opacity up by one off a round value", Transparency, 71, Right, 72, false},
      {"opacity down by one onto a round value", Transparency, 61, Left, 60, true},
      {"music down by one", VolBgm, 50, Left, 49, false},
      {"music down by ten stops at 0", VolBgm, 4, L, 0, false},
      {"music up by ten stops at 100", VolBgm, 95, R, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::int64_t* field = c.row == VolSe ? &conf.VolSe : c.row == VolBgm ? &conf.VolBgm : &conf.Transparency;
    *field = c.before;
    scene->chosen = c.row;
    Tap({c.button});
    EXPECT_EQ(*field, c.after);
    auto samples = Played(SeEnter.FileName);
    ASSERT_EQ(samples.size(), c.sample ? 1u : 0u);
    // The sample plays at the effect volume just set (silent at 0).
    if (c.sample) {
      EXPECT_NEAR(samples[0], SeEnter.Volume / 100.0 * static_cast<double>(conf.VolSe) / 100.0, 1e-6);
    }
    TearDown();
  }
}

TEST_F(Settings, BindingRowsIgnoreValueButtons) {
  for (ConfigChoice row : {ButtonDecision, ButtonUp, ButtonLeft}) {
    scene->chosen = row;
    for (AbstractGamepadButton b : {Left, Right, L, R}) Tap({b});
  }
  const GlobalConfig d = GlobalConfig::Defaults();
  EXPECT_EQ(conf.VolBgm, d.VolBgm);
  EXPECT_EQ(conf.VolSe, d.VolSe);
  EXPECT_EQ(conf.Transparency, d.Transparency);
  EXPECT_EQ(conf.Pad.KeyMap, d.Pad.KeyMap);
  EXPECT_EQ(conf.Pad.PadMap, d.Pad.PadMap);
  EXPECT_FALSE(scene->isKeyWaiting);
}

TEST_F(Settings, HeldRightRepeatsLikeTheMenus) {
  conf.VolSe = 0;
  scene->chosen = VolSe;
  // Held for 60 frames: frame 1, then 32, 40, 48, 56 and 60.
  run->Run(60, {{1, {Right}}});
  EXPECT_EQ(conf.VolSe, 6);
}

TEST_F(Settings, MusicRaisedFromSilenceStartsTheTrackAgain) {
  ChangeBgm(BgmTitle);
  std::vector<float> buf(2 * 4410);
  ctx->Render(buf.data(), 4410);
  auto first = g.audioPlayer->bgmPlayer;
  ASSERT_TRUE(first);

  scene->chosen = VolBgm;
  conf.VolBgm = 50;
  const double at50 = first->Volume();
  Tap({Left});
  EXPECT_EQ(conf.VolBgm, 49);
  EXPECT_EQ(g.audioPlayer->bgmPlayer, first);  // the track goes on, quieter
  EXPECT_NEAR(first->Volume(), at50 * 49 / 50, 1e-6);

  Tap({L}), Tap({L}), Tap({L}), Tap({L}), Tap({L});
  ASSERT_EQ(conf.VolBgm, 0);
  EXPECT_EQ(g.audioPlayer->bgmPlayer, first);

  Tap({Right});
  EXPECT_EQ(conf.VolBgm, 1);
  auto second = g.audioPlayer->bgmPlayer;
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(NowPlaying, BgmTitle.FileName);
  EXPECT_NEAR(second->Volume(), BgmTitle.Volume / 100.0 * 0.01, 1e-6);
  // The closed track leaves the output once its fade has been mixed.
  ctx->Render(buf.data(), platform::kCutFadeFrames);
  auto players = ctx->Players();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].label, BgmTitle.FileName);
  EXPECT_EQ(players[0].played, platform::kCutFadeFrames);  // from its beginning
}

TEST_F(Settings, RowsWrapBothWays) {
  Tap({Up});
  EXPECT_EQ(scene->chosen, ButtonLeft);
  Tap({Down});
  EXPECT_EQ(scene->chosen, VolBgm);
  Tap({Down});
  EXPECT_EQ(scene->chosen, VolSe);
}

TEST_F(Settings, CapturedKeyOrPadButtonIsSwappedAwayFromItsOldOwner) {
  using K = std::array<std::int64_t, 10>;
  const GlobalConfig d = GlobalConfig::Defaults();
  auto keys = [&](std::initializer_list<std::pair<AbstractGamepadButton, std::int64_t>> changes) {
    K k = d.Pad.KeyMap;
    for (auto [b, code] : changes) k[static_cast<std::size_t>(b)] = code;
    return k;
  };
  auto pads = [&](std::initializer_list<std::pair<AbstractGamepadButton, std::int64_t>> changes) {
    K k = d.Pad.PadMap;
    for (auto [b, code] : changes) k[static_cast<std::size_t>(b)] = code;
    return k;
  };
  struct Case {
    const char* name;
    ConfigChoice row;
    std::vector<int> keys, padButtons;
    K wantKeys, wantPads;
  };
  const Case cases[] = {
      {"decide takes the sub key; sub gets the old decide key", ButtonDecision, {int(key::C)}, {},
       keys({{A, key::C}, {X, key::Z}}), d.Pad.PadMap},
      {"the cancel key is bound, not obeyed", ButtonDecision, {int(key::X)}, {}, keys({{A, key::X}, {B, key::Z}}),
       d.Pad.PadMap},
      {"a free key changes one binding", ButtonLeft, {int(key::Space)}, {}, keys({{Left, key::Space}}), d.Pad.PadMap},
      {"a button's own key changes nothing", ButtonSkip, {int(key::ShiftLeft)}, {}, d.Pad.KeyMap, d.Pad.PadMap},
      {"the lowest key code of two wins", ButtonUp, {int(key::Tab), int(key::Escape)}, {},
       keys({{Up, key::Escape}}), d.Pad.PadMap},
      {"a key wins over a pad button", ButtonRightTrigger, {int(key::F1)}, {7}, keys({{R, key::F1}}), d.Pad.PadMap},
      {"a pad button swaps the same way", ButtonDecision, {}, {3}, d.Pad.KeyMap, pads({{A, 3}, {Y, 0}})},
      {"a free pad button", ButtonLeftTrigger, {}, {16}, d.Pad.KeyMap, pads({{L, 16}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    scene->chosen = c.row;
    Tap({A});
    ASSERT_TRUE(scene->isKeyWaiting);
    EXPECT_EQ(Played(SeMemberReplaceSelect.FileName).size(), 1u);
    TapRaw(c.keys, c.padButtons);
    EXPECT_FALSE(scene->isKeyWaiting);
    EXPECT_EQ(conf.Pad.KeyMap, c.wantKeys);
    EXPECT_EQ(conf.Pad.PadMap, c.wantPads);
    EXPECT_EQ(Played(SeMemberReplace.FileName).size(), 1u);
    EXPECT_EQ(g.scene, scene);  // capturing the cancel key does not leave
    // What the screen binds is what the next start reads: no code twice.
    {
      test::ScratchDir dir;
      ASSERT_FALSE(SaveConfig());
      conf = GlobalConfig{};
      ConfigInit();
      EXPECT_EQ(conf.Pad.KeyMap, c.wantKeys);
      EXPECT_EQ(conf.Pad.PadMap, c.wantPads);
    }
    TearDown();
  }
}

TEST_F(Settings, CaptureWaitsForANewPressOnly) {
  scene->chosen = ButtonCancel;
  // The decide key that starts the capture is still held: it is not taken.
  run->Run(20, {{1, {A}}});
  EXPECT_TRUE(scene->isKeyWaiting);
  EXPECT_EQ(conf.Pad.KeyMap, GlobalConfig::Defaults().Pad.KeyMap);
  // Released, and pressed again: now it is the new binding.
  run->Run(2, {{21, {}}, {22, {A}}});
  EXPECT_FALSE(scene->isKeyWaiting);
  EXPECT_EQ(conf.Pad.KeyMap[B], key::Z);
  EXPECT_EQ(conf.Pad.KeyMap[A], key::X);
}

TEST_F(Settings, LeavingWritesTheNewValuesAndReturns) {
  test::ScratchDir dir;
  scene->chosen = VolSe;
  Tap({L});  // effects 90
  Tap({Down}), Tap({Down});
  Tap({R});  // opacity 85
  Tap({Down}), Tap({Down});
  Tap({A});
  TapRaw({int(key::Space)});  // cancel on Space
  GlobalConfig want = conf;
  ASSERT_EQ(want.VolSe, 90);
  ASSERT_EQ(want.Transparency, 85);
  ASSERT_EQ(want.Pad.KeyMap[B], key::Space);

  // The cancel button is now Space.
  TapRaw({int(key::Space)});
  EXPECT_EQ(g.scene, parent);
  EXPECT_FALSE(run->lastError);
  EXPECT_EQ(Played(SeCancel.FileName).size(), 1u);
  EXPECT_EQ(parent->updates, 1);  // the frame after the press runs the parent

  conf = GlobalConfig::Defaults();
  ASSERT_FALSE(LoadConfig());
  EXPECT_EQ(conf.VolBgm, want.VolBgm);
  EXPECT_EQ(conf.VolSe, 90);
  EXPECT_EQ(conf.Transparency, 85);
  EXPECT_EQ(conf.Pad.KeyMap, want.Pad.KeyMap);
  EXPECT_EQ(conf.Pad.PadMap, want.Pad.PadMap);
}

TEST_F(Settings, LeavingWithoutChangesKeepsEveryValue) {
  test::ScratchDir dir;
  GlobalConfig before = GlobalConfig::Defaults();
  before.VolBgm = 35;
  before.VolSe = 0;
  before.Transparency = 50;
  before.Pad.KeyMap[A] = key::Space;
  conf = before;
  // Browse every row without touching a value, then leave.
  for (int i = 0; i < ConfigChoiceCount; ++i) Tap({Down});
  Tap({B});
  EXPECT_EQ(g.scene, parent);
  conf = GlobalConfig::Defaults();
  ASSERT_FALSE(LoadConfig());
  EXPECT_EQ(conf.VolBgm, 35);
  EXPECT_EQ(conf.VolSe, 0);
  EXPECT_EQ(conf.Transparency, 50);
  EXPECT_EQ(conf.Pad.KeyMap, before.Pad.KeyMap);
  EXPECT_EQ(conf.Pad.PadMap, before.Pad.PadMap);
}

// Writes that fail on the way: the disk is full, or the new file cannot be
// put in place.
long FullDiskWrite(int, const void*, std::size_t) {
  errno = ENOSPC;
  return -1;
}
int FailingRename(const char*, const char*) {
  errno = EXDEV;
  return -1;
}

TEST_F(Settings, AFailedWriteIsShownAndTheScreenIsLeftAsUsual) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    const char* errorStart;
  };
  const rs::FileCalls real = rs::RealFileCalls();
  static rs::FileCalls fullDisk, noRename;
  fullDisk = real;
  fullDisk.write = &FullDiskWrite;
  noRename = real;
  noRename.rename = &FailingRename;
  const Case cases[] = {
      // Something in the temporary file's place: the folder takes no new file.
      {"the temporary file cannot be made", [] { std::filesystem::create_directory("config.tmp"); }, "open ./config.tmp"},
      {"the disk is full", [] { rs::SetFileCallsForTesting(&fullDisk); }, "write ./config.tmp"},
      {"the new file cannot replace the old", [] { rs::SetFileCallsForTesting(&noRename); }, "rename ./config"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    test::ScratchDir dir;
    ASSERT_FALSE(SaveConfig());
    const std::vector<std::uint8_t> old = test::ReadAll("./config");
    ASSERT_FALSE(old.empty());
    c.breakIt();
    test::LogCapture log;

    scene->chosen = VolSe;
    Tap({L});
    Tap({B});
    rs::SetFileCallsForTesting(nullptr);
    EXPECT_FALSE(run->lastError);  // the game goes on
    EXPECT_EQ(g.scene, scene);     // showing the message for a moment
    EXPECT_GT(scene->saveFailedFrames, 0);
    EXPECT_EQ(Played(SeUnable.FileName).size(), 1u);
    EXPECT_TRUE(Played(SeCancel.FileName).empty());
    EXPECT_NE(log.Text().find(c.errorStart), std::string::npos) << log.Text();

    // Buttons do nothing meanwhile; about two seconds later the parent is back.
    run->Run(ConfigSaveFailedFrames - 2, {{run->Frame() + 1, {Left}}, {run->Frame() + 3, {B}}, {run->Frame() + 5, {}}});
    EXPECT_EQ(g.scene, scene);
    EXPECT_EQ(conf.VolSe, 90);
    run->Run(1);
    EXPECT_EQ(g.scene, parent);
    run->Run(1);
    EXPECT_EQ(parent->updates, 1);
    EXPECT_FALSE(run->lastError);

    // The change stays in force; the old file is as it was.
    EXPECT_EQ(conf.VolSe, 90);
    EXPECT_EQ(test::ReadAll("./config"), old);
    EXPECT_FALSE(std::filesystem::is_regular_file("./config.tmp"));
    TearDown();
  }
}

TEST_F(Settings, TheFailedSaveMessageIsCentredOverTheScreen) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  test::ScratchDir dir;
  std::filesystem::create_directory("config.tmp");
  auto before = run->Draw();
  Tap({B});
  ASSERT_EQ(scene->saveFailedFrames, ConfigSaveFailedFrames - 1);
  auto shown = run->Draw();
  if (const char* shots = std::getenv("VS_SHOTS")) test::WritePNG(std::string(shots) + "/settings_save_failed.png", shown);
  // Inside the pop-up's panel, white text lights the middle of the screen and
  // stays within a band around it, both halves alike.
  auto px = shown.ReadPixels();
  int left = 0, right = 0, outside = 0;
  for (int y = 160; y < 560; ++y) {
    for (int x = 300; x < 980; ++x) {
      platform::Color c = test::PixelAt(px, ScreenWidth, x, y);
      if (c.r < 200 || c.g < 200 || c.b < 200) continue;
      if (y < 330 || y > 390) {
        ++outside;
      } else {
        ++(x < ScreenWidth / 2 ? left : right);
      }
    }
  }
  EXPECT_GT(left, 200);
  EXPECT_GT(right, 200);
  EXPECT_LT(std::abs(left - right), (left + right) / 4);
  EXPECT_EQ(outside, 0);
  // The rows underneath are dimmed by the pop-up.
  auto p = before.At(640, 420), q = shown.At(640, 420);
  EXPECT_NE(p.r + p.g + p.b, q.r + q.g + q.b);
}

// No window manager runs here: nothing can make the window fullscreen, and a
// state the game asked for is not taken for one the window has (the desktop
// tests press the row under real window managers).
TEST_F(Settings, WindowRowPressedWithoutAWindowManagerLeavesTheWindowAsItIs) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  platform::SetWindowSize(1000, 563);
  scene->chosen = WindowSize;
  Tap({L});
  EXPECT_FALSE(platform::IsFullscreen());
  Tap({Right});
  EXPECT_FALSE(platform::IsFullscreen());
  int w = 0, h = 0;
  platform::GetWindowSize(w, h);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 563);
}

TEST(SettingsText, WindowState) {
  struct Case {
    bool fullscreen;
    int w, h;
    const char* want;
  };
  const Case cases[] = {
      {true, 1280, 720, "フルスクリーン"},
      {false, 1280, 720, "デフォルト（1280 × 720）"},
      {false, 0, 0, "デフォルト（1280 × 720）"},
      {false, 1000, 0, "デフォルト（1280 × 720）"},
      {false, 1920, 1080, "カスタム（1920 × 1080）"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowStateText(c.fullscreen, c.w, c.h), c.want);
}

TEST_F(Settings, CapturingShowsThePromptOverTheRows) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  auto before = run->Draw();
  scene->chosen = ButtonSkip;
  Tap({A});
  auto waiting = run->Draw();
  // The pop-up's dark panel covers the middle of the key rows.
  auto p = before.At(640, 420), q = waiting.At(640, 420);
  EXPECT_NE(p.r + p.g + p.b, q.r + q.g + q.b);
  if (const char* dir = std::getenv("VS_SHOTS")) {
    test::WritePNG(std::string(dir) + "/settings.png", before);
    test::WritePNG(std::string(dir) + "/settings_capture.png", waiting);
  }
}

}  // namespace
}  // namespace vs

namespace vs {
namespace {

TEST(SettingsFromTitle, OpensOnTheFirstRowAndHandsTheTitleBackAsItWas) {
  test::ScratchDir dir;
  conf = GlobalConfig::Defaults();
  auto title = std::make_shared<TitleScene>(FromBeginning);
  title->t = TitleTotalFadingInTime;
  test::SceneRunner run(title);
  run.Run(4, {{1, {Down}}, {2, {}}, {3, {Down}}, {4, {}}});
  ASSERT_EQ(title->chosen, Configuration);
  run.Run(2, {{5, {A}}, {6, {}}});
  auto settings = std::dynamic_pointer_cast<ConfigScene>(g.scene);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->chosen, VolBgm);
  EXPECT_FALSE(settings->isKeyWaiting);
  EXPECT_EQ(settings->from, title);
  const auto t = title->t;
  run.Run(2, {{7, {B}}, {8, {}}});
  EXPECT_EQ(g.scene, title);
  EXPECT_EQ(title->chosen, Configuration);
  EXPECT_EQ(title->t, t + 1);  // no new fade-in: it goes on from where it was
  conf = GlobalConfig::Defaults();
}

}  // namespace
}  // namespace vs
