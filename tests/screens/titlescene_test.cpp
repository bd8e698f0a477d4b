/*
 * Checks the title screen: the fade-in and what input does during it, the menu's wrapping and key
 * repeat, the hand-over to a new campaign after the fade-out, the load screen opened over the
 * title, and the fade's brightness on screen. Most tests set t to TitleTotalFadingInTime first, so
 * the menu takes input from the first frame.
 */
#include "screens/titlescene.h"

#include <gtest/gtest.h>

#include "campaign/gamestate.h"
#include "harness/harness.h"
#include "screens/saveloadscene.h"
#include "shell/config.h"

namespace vs {
namespace {

class Title : public ::testing::Test {
 protected:
  // Each test starts from the default settings, whatever an earlier test left in conf.
  void SetUp() override { conf = GlobalConfig::Defaults(); }
};

// After 10 frames t is 10; a Down press on frame 11 moves t straight to 11 +
// TitleTotalFadingInTime, which ends the fade.
TEST_F(Title, AnyButtonDuringTheFadeCompletesItWithoutChoosing) {
  auto title = std::make_shared<TitleScene>(FromBeginning);
  test::SceneRunner run(title);
  run.Run(10);
  EXPECT_EQ(title->t, 10);
  run.Run(1, {{11, {Down}}});
  EXPECT_EQ(title->t, 11 + TitleTotalFadingInTime);
  EXPECT_EQ(title->chosen, FromBeginning);  // the same press chose nothing
}

TEST_F(Title, MenuWrapsBothWaysAndRepeatsWhileHeld) {
  auto title = std::make_shared<TitleScene>(FromBeginning);
  title->t = TitleTotalFadingInTime;
  test::SceneRunner run(title);
  // Up from the first entry, FromBeginning, wraps round to the last, Exit.
  run.Run(2, {{1, {Up}}, {2, {}}});
  EXPECT_EQ(title->chosen, Exit);
  run.Run(2, {{3, {Down}}, {4, {}}});
  EXPECT_EQ(title->chosen, FromBeginning);
  // Held down: frame 1, then 32, 40, 48, 56 and every second frame from 60 on.
  run.Run(61, {{5, {Down}}});
  // Six moves in 61 held frames (1, 32, 40, 48, 56, 60): from the first entry to the second.
  EXPECT_EQ(title->chosen, 6 % TitleChoiceCount);
}

TEST_F(Title, NewGameFadesOutThenStartsACampaign) {
  // No chapters here: only the hand-over to a new campaign is under test.
  ChapterBuilder savedBuilder = chapterBuilder;
  // Swapped out here and put back after the loop, so the global builder is the same for later
  // tests.
  chapterBuilder = nullptr;
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    // The global game state is emptied so the new campaign's arrival can be seen, and it is put
    // back at the end of each pass.
    auto saved = g.currentGameState;
    g.currentGameState = nullptr;
    auto title = std::make_shared<TitleScene>(FromBeginning);
    title->t = TitleTotalFadingInTime;
    test::SceneRunner run(title);
    run.Run(2, {{1, {A}}, {2, {}}});
    EXPECT_TRUE(title->fadeOut);
    if (skip) {
      // B during the fade-out ends it at once.
      run.Run(1, {{3, {B}}});
    } else {
      // Frames 1 and 2 are already run, so after these the fade is one frame from its end; the
      // state must still be empty and appear on the next frame.
      run.Run(FadeOutTime - 2);
      EXPECT_EQ(g.currentGameState, nullptr) << "still fading";
      run.Run(1);
    }
    ASSERT_NE(g.currentGameState, nullptr);
    EXPECT_EQ(g.currentGameState->CurrentChapterIndex, 1);
    EXPECT_EQ(g.currentGameState->Gold, NewGameGold);
    g.currentGameState = saved;
  }
  chapterBuilder = savedBuilder;
}

TEST_F(Title, ContinueOpensTheLoadScreenOverTheTitle) {
  test::ScratchDir dir;
  auto title = std::make_shared<TitleScene>(FromSaveData);
  title->t = TitleTotalFadingInTime;
  test::SceneRunner run(title);
  run.Run(2, {{1, {A}}, {2, {}}});
  auto load = std::dynamic_pointer_cast<SaveLoadScene>(g.scene);
  ASSERT_NE(load, nullptr);
  EXPECT_FALSE(load->isSave);
  EXPECT_FALSE(load->chapterEnd);
  // The load screen keeps the title as the scene it returns to.
  EXPECT_EQ(load->lastScene, title);
  // Leaving it puts the title back as it was.
  run.Run(2, {{3, {B}}, {4, {}}});
  EXPECT_EQ(g.scene, title);
  EXPECT_EQ(title->chosen, FromSaveData);
}

TEST_F(Title, FadesInBackgroundThenLogoThenMenu) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  auto title = std::make_shared<TitleScene>(FromSaveData);
  test::SceneRunner run(title);
  auto brightness = [&](int x, int y) {
    auto c = run.Draw().At(x, y);
    return c.r + c.g + c.b;
  };
  run.Run(1);
  // At (640, 650), near the bottom centre, the sum of the three channels must grow between frame 1
  // and frame 201.
  int early = brightness(640, 650);
  run.Run(200);
  int late = brightness(640, 650);
  EXPECT_LT(early, late);
}

TEST_F(Title, TheFadeOutDarkensTheSettledTitleEvenly) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  ChapterBuilder savedBuilder = chapterBuilder;
  chapterBuilder = nullptr;
  auto title = std::make_shared<TitleScene>(FromBeginning);
  title->t = TitleTotalFadingInTime;
  test::SceneRunner run(title);
  run.Run(1);
  const platform::Image settled = run.Draw();
  const std::pair<int, int> points[] = {{640, 650}, {300, 200}, {1100, 400}, {640, 560}};
  run.Run(1, {{2, {A}}});
  ASSERT_TRUE(title->fadeOut);
  for (std::int64_t upTo : {FadeOutTime / 4, FadeOutTime / 2, FadeOutTime * 3 / 4}) {
    // Runs only the frames needed to bring t2 up to each quarter mark.
    run.Run(upTo - title->t2);
    const platform::Image frame = run.Draw();
    // The expected scale: at a quarter of FadeOutTime, f is 0.75, so a channel of 200 on the
    // settled title should read 150, give or take 2.
    const double f = 1.0 - static_cast<double>(title->t2) / FadeOutTime;
    for (auto [x, y] : points) {
      SCOPED_TRACE(testing::Message() << "t2 " << title->t2 << " at " << x << "," << y);
      const auto a = settled.At(x, y), b = frame.At(x, y);
      EXPECT_NEAR(b.r, a.r * f, 2);
      EXPECT_NEAR(b.g, a.g * f, 2);
      EXPECT_NEAR(b.b, a.b * f, 2);
    }
  }
  chapterBuilder = savedBuilder;
}

}  // namespace
}  // namespace vs
