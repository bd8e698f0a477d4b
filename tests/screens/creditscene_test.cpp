#include "screens/creditscene.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/harness.h"
#include "screens/startup.h"
#include "screens/titlescene.h"
#include "shell/config.h"
#include "shell/font.h"

namespace vs {
namespace {

TEST(Credits, LinesStandWhereTheLayoutPutsThem) {
  struct Want {
    int size, y;
  };
  // The title, then role lines 20 apart, each name 16 below its last role
  // line and the next entry 96 below.
  const Want want[] = {{45, 100}, {20, 200}, {20, 220}, {24, 256}, {20, 336}, {24, 372}, {20, 452}, {24, 488}};
  auto lines = CreditLayout();
  ASSERT_EQ(lines.size(), std::size(want));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].size, want[i].size);
    EXPECT_EQ(lines[i].y, want[i].y);
    EXPECT_FALSE(lines[i].text.empty());
  }
  EXPECT_EQ(lines[0].text, "クレジット");
  EXPECT_EQ(lines[1].text, "ゲームデザイン／ステージ設計／キャラクターデザイン");
  EXPECT_EQ(lines[2].text, "グラフィック／シナリオ／プログラム");
  EXPECT_EQ(lines[4].text, "プログラム／ステージ設計");
  EXPECT_EQ(lines[6].text, "プログラム／グラフィック");
}

TEST(Credits, OpenFromTheTitleAndOnlyCancelGoesBack) {
  conf = GlobalConfig::Defaults();
  auto title = std::make_shared<TitleScene>(Credit);
  title->t = TitleTotalFadingInTime;
  test::SceneRunner run(title);
  run.Run(2, {{1, {A}}, {2, {}}});
  auto credits = std::dynamic_pointer_cast<CreditScene>(g.scene);
  ASSERT_TRUE(credits);
  EXPECT_EQ(credits->from, title);
  // Nothing but cancel leaves.
  run.Run(12, {{3, {A}}, {4, {}}, {5, {X}}, {6, {}}, {7, {Y}}, {8, {}}, {9, {Left}}, {10, {}}, {11, {R}}, {12, {}}});
  EXPECT_EQ(g.scene, credits);
  run.Run(2, {{15, {B}}, {16, {}}});
  EXPECT_EQ(g.scene, title);
  EXPECT_EQ(title->chosen, Credit);
}

// At the campaign's end the credits lead to a fresh title, as the reset
// chord opens it: "つづきから" when a save file opens, the battle menu's
// memory forgotten; the chord's latch stays the pad's.
TEST(Credits, AtTheEndCancelOpensTheTitleAsTheResetChordDoes) {
  conf = GlobalConfig::Defaults();
  const StartupHooks savedHooks = startupHooks;
  startupHooks = GameStartupHooks();
  for (bool withSave : {false, true}) {
    SCOPED_TRACE(withSave);
    test::ScratchDir dir;
    if (withSave) test::WriteAll(GetSaveFileName(3), {1, 2, 3});
    lastChosenMenuIndex["ディーン"] = 2;
    auto credits = NewEndCreditScene();
    test::SceneRunner run(credits);
    run.Run(6, {{1, {A}}, {2, {}}, {3, {Y}}, {4, {}}});
    EXPECT_EQ(g.scene, credits) << "only cancel leaves";
    run.Run(2, {{7, {B}}, {8, {}}});
    auto title = std::dynamic_pointer_cast<TitleScene>(g.scene);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->chosen, withSave ? FromSaveData : FromBeginning);
    EXPECT_LE(title->t, 1) << "it fades in afresh";
    EXPECT_TRUE(lastChosenMenuIndex.empty());
    EXPECT_FALSE(resetGameFlag);
    // The chord still resets at once while the title plays.
    run.Run(1, {{9, {L, R, Y}}});
    EXPECT_NE(g.scene, title);
    run.Run(1, {{10, {}}});
  }
  startupHooks = savedHooks;
}

TEST(Credits, TextsAreCentredOnBlack) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  auto credits = std::make_shared<CreditScene>(nullptr);
  test::SceneRunner run(credits);
  auto shot = run.Draw();
  auto px = shot.ReadPixels();
  // The title's box starts half its width left of x 640, so its ink is
  // centred there shifted by its left bearing; the corners stay black.
  int left = ScreenWidth, right = 0;
  for (int y = 60; y < 105; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (test::PixelAt(px, ScreenWidth, x, y).r > 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  ASSERT_LT(left, right);
  auto& face = GetGennoMinchoFont(45);
  EXPECT_NEAR((left + right) / 2, 640 + TextBox(face, "クレジット").minX, 2);
  auto corner = test::PixelAt(px, ScreenWidth, 5, 5);
  EXPECT_EQ(corner.r + corner.g + corner.b, 0);
  if (const char* dir = std::getenv("VS_SHOTS")) test::WritePNG(std::string(dir) + "/credits.png", shot);
}

}  // namespace
}  // namespace vs
