/*
 * Checks the game-over screen: the pure timing helpers for the blinking hint and the banner's
 * fade-in, the decide button handing a chapter restart to the map's driver, the defeat hook that
 * builds the screen, and what the screen draws. The fixture gives each test a fresh map with a
 * FakeDriver and a GameoverScene over it, and clears NowPlaying before and after so each music
 * check sees only that test. Input tests run frames through the scene runner; drawing tests skip
 * when no renderer opens.
 */
#include "screens/gameoverscene.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/img.h"
#include "campaign/chapterbuilder.h"
#include "harness/harness.h"
#include "screens/startup.h"
#include "map/model/globalmapscene.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"

namespace vs {
namespace {

// Stands in for the map layer: counts restarts and draws, and makes the map
// current on a restart as the real one does.
class FakeDriver : public GlobalMapSceneDriver {
 public:
  // A blank picture fills the screen white, so a pixel test can predict the map's colour; draws
  // counts calls, which shows whether the screen grabs the map once or every frame.
  void Draw(GlobalMapScene&, platform::Image& screen) override {
    ++draws;
    if (picture.empty()) {
      screen.Fill(White);
    } else {
      screen.DrawImage(data::LoadImage(picture), {});
    }
  }
  MaybeError Update(GlobalMapScene&) override { return std::nullopt; }
  // The screen's decide passes the restart here; making the map the current scene mirrors the real
  // driver, so tests can check g.scene went back to the map.
  void Reset(GlobalMapScene& m) override {
    ++resets;
    g.scene = m.shared_from_this();
  }
  void ReturnToMap(GlobalMapScene&, bool) override {}
  void FinishedBattle(GlobalMapScene&, bool) override {}
  int draws = 0, resets = 0;
  std::string picture;
};

class Gameover : public ::testing::Test {
 protected:
  void SetUp() override {
    conf = GlobalConfig::Defaults();
    NowPlaying.clear();
    map = std::make_shared<GlobalMapScene>();
    driver = std::make_shared<FakeDriver>();
    map->driver = driver;
    scene = std::make_shared<GameoverScene>(map);
  }
  void TearDown() override { NowPlaying.clear(); }
  std::shared_ptr<GlobalMapScene> map;
  std::shared_ptr<FakeDriver> driver;
  std::shared_ptr<GameoverScene> scene;
};

TEST(GameoverTiming, HintBlinksInSixtyFrameHalvesFrom120) {
  struct Case {
    std::int64_t t;
    bool shown;
  };
  // The hint shows when (t - 120) / 60 is even: 179 gives 0 (shown), 180 gives 1 (hidden), 360
  // gives 4 (shown); everything before 120 is hidden.
  const Case cases[] = {{0, false},   {65, false},  {66, false},  {119, false}, {120, true},  {179, true},
                        {180, false}, {239, false}, {240, true},  {299, true},  {300, false}, {360, true}};
  for (const auto& c : cases) EXPECT_EQ(GameoverHintShown(c.t), c.shown) << "t " << c.t;
}

TEST(GameoverTiming, BannerFadesInAlongTheSquare) {
  struct Case {
    std::int64_t t;
    double scale;
  };
  // Whole thousandths: 45 frames give 562.5, kept as 562.
  const Case cases[] = {{0, 0}, {6, 0.01}, {30, 0.25}, {45, 0.562}, {60, 1}, {200, 1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(GameoverBannerScale(c.t), c.scale) << "t " << c.t;
}

TEST_F(Gameover, DecideOnTheFirstFrameRestartsAtOnce) {
  test::SceneRunner run(scene);
  // The press comes on frame 1, before the screen has counted any time.
  run.Run(1, {{1, {A}}});
  EXPECT_EQ(driver->resets, 1);
  EXPECT_EQ(g.scene, map);
  EXPECT_EQ(scene->t, 0);
  EXPECT_EQ(NowPlaying, "");  // the game-over music never started
}

TEST_F(Gameover, MusicStartsOnceThenDecideRestartsTheChapter) {
  test::SceneRunner run(scene);
  // Fifty frames with no input advance t to 50 and start the game-over music once.
  run.Run(50);
  EXPECT_EQ(NowPlaying, GameoverBgm);
  EXPECT_EQ(scene->t, 50);
  // Other buttons do nothing.
  run.Run(4, {{51, {B}}, {52, {}}, {53, {X}}, {54, {}}});
  EXPECT_EQ(g.scene, scene);
  EXPECT_EQ(driver->resets, 0);
  run.Run(2, {{55, {A}}, {56, {}}});
  EXPECT_EQ(driver->resets, 1);
  EXPECT_EQ(g.scene, map);
  EXPECT_EQ(scene->t, 0);
}

TEST_F(Gameover, TheDefeatEventMakesItOverItsOwnMap) {
  // Installing the game's hooks is what fills chapterSceneHooks.makeGameover.
  GameStartupHooks();
  ASSERT_TRUE(chapterSceneHooks.makeGameover);
  auto made = std::dynamic_pointer_cast<GameoverScene>(chapterSceneHooks.makeGameover(*map));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->globalMapScene, map);
  EXPECT_EQ(made->t, 0);
  EXPECT_TRUE(made->background.IsEmpty());
}

TEST_F(Gameover, TakesTheMapOnceAndShowsItAtHalfStrength) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  test::SceneRunner run(scene);
  run.Draw();  // the first draw only takes the map
  EXPECT_EQ(driver->draws, 1);
  // The second draw must not call the driver again: the background taken on the first draw is
  // reused.
  auto shot = run.Draw();
  EXPECT_EQ(driver->draws, 1);
  // At t 0 the banner is invisible: the white map at half over black.
  auto c = shot.At(20, 20);
  // A white map drawn at half strength over black gives about 128 per channel.
  EXPECT_NEAR(c.r, 128, 2);
  EXPECT_NEAR(c.g, 128, 2);
  EXPECT_EQ(c.a, 255);
}

TEST_F(Gameover, LooksRightWithTheHint) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  driver->picture = "Background_Map03";
  test::SceneRunner run(scene);
  run.Draw();
  // 130 frames put t inside the first shown half, 120 to 179.
  run.Run(130);
  auto shot = run.Draw();
  // The hint's white ink stands on its baseline row band around x 640.
  auto px = shot.ReadPixels();
  int ink = 0;
  for (int y = 462; y < 484; ++y) {
    for (int x = 500; x < 780; ++x) {
      auto p = test::PixelAt(px, ScreenWidth, x, y);
      if (p.r > 240 && p.g > 240 && p.b > 240) ++ink;
    }
  }
  EXPECT_GT(ink, 50);
  if (const char* dir = std::getenv("VS_SHOTS")) test::WritePNG(std::string(dir) + "/gameover.png", shot);
}

}  // namespace
}  // namespace vs
