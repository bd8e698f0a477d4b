/*
 * Checks the battle layout: where GetUnitDrawnPlace puts each member of a party of one to five,
 * and the arc GetCovererDrawnPlace gives a covering unit. It also checks how HitPointBar moves its
 * shown value toward the unit's hit points, how wide the bar fills, and what PartyInfo builds and
 * draws. The pure geometry is compared with tables. The drawing tests render into a picture, read
 * its pixels back and compare them with reference images or expected colours. Bars and plates are
 * built from units made with the real class tables through TwoParties.
 */
#include "battle/layout.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/layoutfixture.h"
#include "data/img.h"
#include "harness/harness.h"
#include "shell/color.h"

namespace vs {
namespace {

using Place = std::pair<int64, int64>;

struct PlaceCase {
  int64 n;
  std::vector<Place> left, right;
};

// Each right-hand place mirrors its left one across x = 640: the pairs 320 and 960, 390 and 890,
// and 180 and 1100 all sum to 1280, while y is shared.
TEST(UnitPlaces, EveryPartySizeFromOneToFive) {
  const std::vector<PlaceCase> cases = {
      {1, {{320, 300}}, {{960, 300}}},
      {2, {{320, 215}, {320, 385}}, {{960, 215}, {960, 385}}},
      {3, {{390, 190}, {180, 300}, {390, 410}}, {{890, 190}, {1100, 300}, {890, 410}}},
      {4, {{390, 190}, {199, 237}, {441, 363}, {250, 410}}, {{890, 190}, {1081, 237}, {839, 363}, {1030, 410}}},
      {5,
       {{363, 179}, {207, 225}, {460, 300}, {207, 375}, {363, 421}},
       {{917, 179}, {1073, 225}, {820, 300}, {1073, 375}, {917, 421}}},
  };
  for (const PlaceCase& c : cases) {
    for (int64 i = 0; i < c.n; ++i) {
      EXPECT_EQ(GetUnitDrawnPlace(true, i, c.n), c.left[static_cast<size_t>(i)]) << "left n=" << c.n << " i=" << i;
      EXPECT_EQ(GetUnitDrawnPlace(false, i, c.n), c.right[static_cast<size_t>(i)]) << "right n=" << c.n << " i=" << i;
    }
  }
}

// Indices 4 and beyond in a party of seven all reuse the fifth place of a five-member party.
TEST(UnitPlaces, MembersPastTheFifthStandWhereTheFifthDoes) {
  for (int64 i = 4; i < 7; ++i) {
    EXPECT_EQ(GetUnitDrawnPlace(true, i, 7), Place(363, 421)) << i;
    EXPECT_EQ(GetUnitDrawnPlace(false, i, 7), Place(917, 421)) << i;
  }
}

TEST(CoverArc, RunsFromTheCovererToJustInFrontOfTheCoveredUnit) {
  struct Case {
    bool isLeft;
    double t;
    Place want;
  };
  // Member 1 of three covers member 0: on the left from (180, 300) to in front
  // of (390, 190), control point (335, 90); the right side is its mirror.
  const std::vector<Case> cases = {
      {true, 0, {180, 300}},   {true, 1, {490, 190}},   {true, 0.5, {334, 168}},
      {false, 0, {1100, 300}}, {false, 1, {790, 190}},  {false, 0.5, {946, 168}},
  };
  for (const Case& c : cases) {
    // At t = 1 the coverer stops 100 in front of the covered unit, toward the centre: 390 + 100 =
    // 490 on the left and 890 - 100 = 790 on the right. The midpoints 334 and 946 also sum to
    // 1280.
    EXPECT_EQ(GetCovererDrawnPlace(c.isLeft, 1, 0, 3, c.t), c.want) << c.isLeft << " t=" << c.t;
  }
}

class Bars : public test::RealTables {};

TEST_F(Bars, MoveTwentyPointsAnUpdateTowardTheUnitsHitPoints) {
  test::TwoParties b({{"ゴブ", Fighter, 5}}, {{"ディーン", Hero, 3}});
  Unit& u = *b.player.member[0];
  u.hitPoint = 300;
  HitPointBar bar{.maxHitPoint = 300, .currentHitPoint = 300, .nextHitPoint = 300, .unit = &u};
  u.hitPoint = 0;
  std::vector<int64> shown;
  // The unit drops from 300 to 0 at once. Each update moves the shown value 20 toward it, giving
  // fifteen steps from 280 to 0, and the sixteenth update stays at 0.
  for (int k = 0; k < 16; ++k) {
    bar.Update();
    shown.push_back(bar.currentHitPoint);
  }
  std::vector<int64> want;
  for (int64 v = 280; v >= 0; v -= 20) want.push_back(v);
  want.push_back(0);
  EXPECT_EQ(shown, want);
  EXPECT_EQ(bar.nextHitPoint, 0);

  // Rising stops at the unit's value instead of passing it.
  u.hitPoint = 50;
  shown.clear();
  for (int k = 0; k < 4; ++k) {
    bar.Update();
    shown.push_back(bar.currentHitPoint);
  }
  EXPECT_EQ(shown, (std::vector<int64>{20, 40, 50, 50}));
}

TEST_F(Bars, TurnOrangeWhenRisingAfterARevivalAndStaySo) {
  test::TwoParties b({{"ゴブ", Fighter, 5}}, {{"ディーン", Hero, 3}});
  Unit& u = *b.player.member[0];
  u.hitPoint = 0;
  // The bar starts at 0 with the unit at 0, so the first update has nothing to rise toward.
  HitPointBar bar{.maxHitPoint = u.GetMaxHitPoint(), .currentHitPoint = 0, .nextHitPoint = 0, .unit = &u};
  u.manOfGutsCount[0] = 1;  // Man of Guts brought it back
  bar.Update();
  EXPECT_EQ(u.manOfGutsCount[1], 0) << "a bar that does not rise leaves the mark";
  u.hitPoint = 1;
  bar.Update();
  // The rise from 0 to 1 while manOfGutsCount[0] is set marks manOfGutsCount[1], which the drawing
  // test reads as the orange colour.
  EXPECT_EQ(u.manOfGutsCount[1], 1);
  u.hitPoint = 0;  // falling again keeps the mark
  for (int k = 0; k < 3; ++k) bar.Update();
  EXPECT_EQ(u.manOfGutsCount[1], 1);
}

TEST_F(Bars, FilledWidthIsTakenTowardZero) {
  struct Case {
    int64 max, current, width;
  };
  // Width is 357 times current over max, truncated: 999 gives 356.643, so 356, and 150 of 300
  // gives 178.5, so 178. A zero max gives 0, and a current above max is held to the full 357.
  for (const Case& c : std::vector<Case>{{1000, 1000, 357}, {1000, 999, 356}, {1000, 1, 0}, {300, 150, 178},
                                         {7, 3, 153}, {1000, 0, 0}, {0, 0, 0},
                                         {100, 150, 357}}) {
    HitPointBar bar{.maxHitPoint = c.max, .currentHitPoint = c.current};
    EXPECT_EQ(bar.FilledWidth(), c.width) << c.current << "/" << c.max;
  }
}

TEST_F(Bars, OnePerMemberLeftPartyFirstShowingTheHitPointsNow) {
  test::TwoParties b({{"ゴブ", Fighter, 5}, {"ガブ", Slime, 2}},
                     {{"ディーン", Hero, 3}, {"テッド", Fighter, 4}, {"シドニー", Hunter, 3}});
  b.player.member[1]->hitPoint = 7;
  // Index 0 of hitPointBar is the left, enemy party and index 1 is the player's; each bar starts
  // at its unit's present hit points.
  PartyInfo info = InitPartyInfo(b.battle);
  EXPECT_EQ(info.battle, &b.battle);
  ASSERT_EQ(info.hitPointBar[0].size(), 2u);
  ASSERT_EQ(info.hitPointBar[1].size(), 3u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(info.hitPointBar[0][i].unit, b.enemy.member[i]);
  for (size_t i = 0; i < 3; ++i) {
    const HitPointBar& bar = info.hitPointBar[1][i];
    EXPECT_EQ(bar.unit, b.player.member[i]);
    EXPECT_EQ(bar.maxHitPoint, b.player.member[i]->GetMaxHitPoint());
    EXPECT_EQ(bar.maxWidth, 357);
    EXPECT_EQ(bar.height, 20);
  }
  EXPECT_EQ(info.hitPointBar[1][1].currentHitPoint, 7);
  EXPECT_EQ(info.hitPointBar[1][1].nextHitPoint, 7);

  // Update moves every bar of both lists.
  b.enemy.member[0]->hitPoint -= 30;
  b.player.member[2]->hitPoint -= 5;
  // A 30-point loss is more than one 20-point step, so the enemy's bar is left 10 above the unit.
  // The 5-point loss is reached in one update.
  info.Update();
  EXPECT_EQ(info.hitPointBar[0][0].currentHitPoint, b.enemy.member[0]->hitPoint + 10);
  EXPECT_EQ(info.hitPointBar[1][2].currentHitPoint, b.player.member[2]->hitPoint);
}

// Drawing: the plates read back from a picture.
class Plates : public test::RealTables {
 protected:
  // Skips before loading the tables when no renderer is present.
  void SetUp() override {
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
    test::RealTables::SetUp();
  }
};

// Whether two pictures agree on every pixel of a rectangle.
testing::AssertionResult SameRegion(const platform::Image& a, const platform::Image& b, platform::Rect r) {
  // Reads both pictures once, then stops at the first differing pixel and reports where it is.
  auto pa = a.ReadPixels(), pb = b.ReadPixels();
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      if (test::PixelAt(pa, a.Width(), x, y) != test::PixelAt(pb, b.Width(), x, y)) {
        return testing::AssertionFailure() << "differ at (" << x << ", " << y << ")";
      }
    }
  }
  return testing::AssertionSuccess();
}

void DrawAt(platform::Image& dst, std::string_view name, int x, int y) {
  platform::DrawImageOptions op;
  op.geoM.Translate(x, y);
  dst.DrawImage(data::LoadImage(name), op);
}

TEST_F(Plates, StateIconsRunRightwardsAndTheSealShowsItsLevel) {
  test::TwoParties b({{"ゴブ", Fighter, 5}}, {{"ディーン", Hero, 3}, {"テッド", Fighter, 4}});
  Unit& u = *b.player.member[1];
  u.status[Poisoned].isValid = true;
  u.status[SkillSealed].isValid = true;
  u.status[SkillSealed].skillLevel = 3;
  PartyInfo info = InitPartyInfo(b.battle);
  auto got = platform::Image::Create(1280, 720);
  info.Draw(got);

  // The player's plates start at x = 640, and member 1's row lies one 36-pixel row below 540.
  // Icons sit 12 below the row's top, 24 apart from offset 192.
  const int b0 = 640, y = 540 + 36;
  auto want = platform::Image::Create(1280, 720);
  DrawAt(want, "Abnormity_Poisoned", b0 + 192, y + 12);
  DrawAt(want, "Abnormity_Sealed3", b0 + 216, y + 12);
  EXPECT_TRUE(SameRegion(got, want, {b0 + 192, y + 12, b0 + 240, y + 36}));
  // Nothing where a third icon would go, nor in the first member's slots.
  EXPECT_TRUE(SameRegion(got, want, {b0 + 240, y + 12, b0 + 258, y + 36}));
  EXPECT_TRUE(SameRegion(got, want, {b0 + 192, y - 36 + 12, b0 + 258, y}));
}

TEST_F(Plates, AFallenUnitIsStillListedButDimmed) {
  test::TwoParties b({{"ゴブ", Fighter, 5}, {"ガブ", Fighter, 5}}, {{"ディーン", Hero, 3}});
  b.enemy.member[1]->hitPoint = 0;
  PartyInfo info = InitPartyInfo(b.battle);
  auto got = platform::Image::Create(1280, 720);
  info.Draw(got);
  auto px = got.ReadPixels();
  // The same class icon in both rows: the fallen one's at 100/255.
  int checked = 0;
  for (int dy = 0; dy < 32; ++dy) {
    for (int dx = 0; dx < 32; ++dx) {
      platform::Color alive = test::PixelAt(px, 1280, 2 + dx, 543 + dy);
      platform::Color fallen = test::PixelAt(px, 1280, 2 + dx, 579 + dy);
      // Skips transparent and dark pixels. Each remaining pixel must show about 100/255 of its red
      // in the fallen row, so 255 becomes 100.
      if (alive.a != 255 || alive.r < 100) continue;
      EXPECT_NEAR(fallen.r, alive.r * 100 / 255, 2) << dx << "," << dy;
      EXPECT_EQ(fallen.a, 255);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << "the icon has bright pixels to compare";
}

TEST_F(Plates, BarFillsItsWidthInWhiteOrOrangeAfterARevival) {
  test::TwoParties b({{"ゴブ", Fighter, 5}}, {{"ディーン", Hero, 3}});
  Unit& u = *b.player.member[0];
  // Half of 1000 fills 178 of the 357 columns, so columns 10 to 187 are coloured and column 188 is
  // not.
  HitPointBar bar{.maxHitPoint = 1000, .currentHitPoint = 500, .unit = &u};
  for (bool revived : {false, true}) {
    u.manOfGutsCount[1] = revived ? 1 : 0;
    auto img = platform::Image::Create(400, 40);
    bar.Draw(img, 10, 10);
    auto px = img.ReadPixels();
    // manOfGutsCount[1] alone selects the orange fill here; otherwise the bar is drawn the same.
    const platform::Color want = revived ? platform::Color{255, 120, 0, 255} : White;
    EXPECT_EQ(test::PixelAt(px, 400, 10, 10), want);
    EXPECT_EQ(test::PixelAt(px, 400, 10 + 177, 29), want);
    EXPECT_EQ(test::PixelAt(px, 400, 10 + 178, 20).a, 0) << "width 178 for half of 357";
    EXPECT_EQ(test::PixelAt(px, 400, 10, 30).a, 0) << "height 20";
  }
}

}  // namespace
}  // namespace vs
