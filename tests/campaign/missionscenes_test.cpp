/*
 * Tests the chapter title card and the mission-complete overlay: their brightness and dimming
 * curves, how each scene's tick counter ends it by calling the map driver's ReturnToMap, and what
 * each draws. ReturnDriver stands in for the map's driver; it paints the map as flat grey and
 * counts the returns and whether they slide. Before each test the fixture resets the config and
 * attaches that driver to a fresh GlobalMapScene, so scenes built on that map report to it.
 */
#include "campaign/missionscenes.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "shell/color.h"
#include "shell/config.h"

namespace vs {
namespace {

struct ReturnDriver : GlobalMapSceneDriver {
  // A grey of 200 lets the drawing test read the dimmed map: at the floor of 0.5 it comes out near
  // 100.
  void Draw(GlobalMapScene&, platform::Image& screen) override { screen.Fill(platform::Color{200, 200, 200, 255}); }
  MaybeError Update(GlobalMapScene&) override { return std::nullopt; }
  void Reset(GlobalMapScene&) override {}
  void ReturnToMap(GlobalMapScene&, bool slide) override {
    returns += 1;
    slid = slide;
  }
  void FinishedBattle(GlobalMapScene&, bool) override {}
  int returns = 0;
  bool slid = false;
};

class MissionScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    conf = GlobalConfig::Defaults();
    map->driver = driver;
  }
  std::shared_ptr<ReturnDriver> driver = std::make_shared<ReturnDriver>();
  std::shared_ptr<GlobalMapScene> map = std::make_shared<GlobalMapScene>();
};

TEST(MissionSceneLevels, TitleBrightnessAndMapDim) {
  struct Row {
    int t, level;
  };
  // Brightness rises by 255/45 a tick, truncated (22 gives 124), holds at 255 from tick 45 to 135,
  // then mirrors the rise down to 0 at 180.
  for (Row r : {Row{0, 0}, Row{22, 124}, Row{44, 249}, Row{45, 255}, Row{134, 255}, Row{135, 255}, Row{158, 124},
                Row{180, 0}}) {
    EXPECT_EQ(ChapterTitleBrightness(r.t), r.level) << r.t;
  }
  EXPECT_DOUBLE_EQ(MissionCompleteDim(0), 1.0);
  // Dimming falls from 1.0 over 30 ticks and then stays at 0.5.
  EXPECT_NEAR(MissionCompleteDim(15), (255 - 64) / 255.0, 1e-12);
  EXPECT_DOUBLE_EQ(MissionCompleteDim(30), 0.5);
  EXPECT_DOUBLE_EQ(MissionCompleteDim(400), 0.5);
}

TEST_F(MissionScenes, TitleCardEndsAfterItsLastTickOrOnY) {
  auto card = std::make_shared<ChapterTitleScene>(map.get(), 1, "旅立ち");
  test::SceneRunner run(card);
  // All ChapterTitleTime ticks still show the card; only the tick after them hands back.
  run.Run(ChapterTitleTime);
  EXPECT_EQ(driver->returns, 0);
  run.Run(1);
  EXPECT_EQ(driver->returns, 1);
  EXPECT_FALSE(driver->slid);
  EXPECT_EQ(card->t, 0) << "shown again in full after a restart";

  run.Run(3);
  // A Y press ends the second showing after a few ticks, long before its time.
  run.Run(1, {{ChapterTitleTime + 5, {Y}}});
  EXPECT_EQ(driver->returns, 2);
}

TEST_F(MissionScenes, MissionCompleteFreezesTheMapAndEndsAfterFiveHundredTicks) {
  auto scene = std::make_shared<MissionCompleteScene>(map.get());
  test::SceneRunner run(scene);
  run.Run(1);
  EXPECT_EQ(map->mapInfo.mapCursorStateType, Cleared);
  EXPECT_TRUE(map->isReadOnly);
  run.Run(MissionCompleteTime - 1);
  EXPECT_EQ(driver->returns, 0);
  run.Run(1);
  EXPECT_EQ(driver->returns, 1);
}

TEST_F(MissionScenes, TheyDrawTheirTextAndBanner) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  auto card = std::make_shared<ChapterTitleScene>(map.get(), 3, "砦の影");
  // Tick 90 falls in the hold, so the text is at full brightness.
  card->t = 90;
  platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
  screen.Fill(Black);
  card->Draw(screen);
  auto px = screen.ReadPixels();
  int lit = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) lit += test::PixelAt(px, ScreenWidth, x, y).r > 128;
  }
  EXPECT_GT(lit, 500) << "the two lines are drawn white";
  EXPECT_EQ(test::PixelAt(px, ScreenWidth, 5, 5), Black);
  EXPECT_TRUE(test::WritePNG("chapter_title.png", screen));

  auto done = std::make_shared<MissionCompleteScene>(map.get());
  done->t = 60;
  screen.Fill(Black);
  done->Draw(screen);
  px = screen.ReadPixels();
  // The map at half brightness far from the band; the band across the middle.
  EXPECT_NEAR(test::PixelAt(px, ScreenWidth, 20, 20).r, 100, 2);
  EXPECT_GT(test::PixelAt(px, ScreenWidth, 20, 360).r, 200);
  EXPECT_TRUE(test::WritePNG("mission_complete.png", screen));
}

}  // namespace
}  // namespace vs
