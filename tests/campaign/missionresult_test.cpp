#include "campaign/missionresult.h"

#include <gtest/gtest.h>

#include "../rules/tables.h"
#include "campaign/chapterbuilder.h"
#include "campaign/chapterinfo.h"
#include "data/img.h"
#include "harness/harness.h"
#include "shell/font.h"
#include "shell/config.h"

namespace vs {
namespace {

struct ReturnDriver : GlobalMapSceneDriver {
  void Draw(GlobalMapScene&, platform::Image&) override {}
  MaybeError Update(GlobalMapScene&) override { return std::nullopt; }
  void Reset(GlobalMapScene&) override {}
  void ReturnToMap(GlobalMapScene&, bool) override { returns += 1; }
  void FinishedBattle(GlobalMapScene&, bool) override {}
  int returns = 0;
};

class Result : public test::RealTables {
 protected:
  void SetUp() override {
    test::RealTables::SetUp();
    ASSERT_FALSE(ChapterInfoInit().has_value());
    conf = GlobalConfig::Defaults();
    AppearUnit(state, 1);
    map->gameState = &state;
    map->chapter = 1;
    map->driver = driver;
    map->isInMission = true;
    state.LastOrganizedParty = {SavedParty{{0, 1, 2}, 4}};
    LoadLastOrganizedParty(*map);
  }
  void TearDown() override {
    ChapterInfoInit();
    test::RealTables::TearDown();
  }

  GameState state;
  std::shared_ptr<GlobalMapScene> map = std::make_shared<GlobalMapScene>();
  std::shared_ptr<ReturnDriver> driver = std::make_shared<ReturnDriver>();
};

TEST_F(Result, RankAndBonusByClearTurn) {
  chapInfo[0].targetClearTurn = {8, 10, 12};
  struct Row {
    int64 gold, turn, rank, bonus;
  };
  for (Row r : {Row{500, 8, 0, 75}, Row{500, 9, 1, 50}, Row{500, 12, 2, 25}, Row{500, 13, 3, 0}, Row{333, 1, 0, 49}}) {
    chapInfo[0].gold = r.gold;
    map->mapInfo.turn = r.turn;
    MissionResultScene s(map.get());
    EXPECT_EQ(s.GetRank(), r.rank) << r.turn;
    EXPECT_EQ(s.GetBonusGold(), r.bonus) << r.gold << " " << r.turn;
    EXPECT_EQ(s.GetGold(), r.gold + r.bonus);
  }
  EXPECT_EQ(GetRankString(0), "A");
  EXPECT_EQ(GetRankString(3), "D");
}

TEST_F(Result, BattlePointsWeaponRanksAndTheArtsTheyTeach) {
  Unit& dean = state.UnitList[0];
  Unit& second = state.UnitList[1];
  dean.recievedExp = 40;
  dean.ArmLevel[Sword] = 1;
  dean.ArmExp[Sword] = 950;
  dean.ArmLevel[Axe] = 0;
  dean.ArmExp[Axe] = 5000;  // an unusable weapon never rises
  second.recievedExp = 0;
  second.ArmExp[second.EquipArm] = 5000;  // skipped entirely: no battle experience
  const auto secondRanks = second.ArmLevel;
  const int64 deanExp = dean.Exp;

  MissionResultScene s(map.get());
  s.DistributeExp();
  EXPECT_EQ(dean.Exp, deanExp + 40);
  EXPECT_EQ(dean.recievedExp, 40) << "left for the next reset";
  EXPECT_EQ(dean.ArmLevel[Sword], 4);
  EXPECT_EQ(dean.ArmLevel[Axe], 0);
  EXPECT_EQ(second.ArmLevel, secondRanks);
  ASSERT_EQ(s.levelUpInfo.size(), 1u);
  const LevelUpInfo& page = s.levelUpInfo[0];
  EXPECT_EQ(page.arm, Sword);
  EXPECT_EQ(page.beforeLv, 1);
  EXPECT_EQ(page.afterLv, 4);
  // Every sword art up to rank A is known now, each once.
  for (const Art& a : ArtList) {
    if (a.Arm != Sword || a.AcquiredLevel > 4) continue;
    int copies = 0;
    for (const Art& mine : dean.Art) copies += mine.Id == a.Id;
    EXPECT_EQ(copies, 1) << a.Name;
  }
  for (const Art& a : page.learnedArt) EXPECT_EQ(a.Arm, Sword);
}

TEST_F(Result, AceIsTheFirstOfTheMostDamaging) {
  MissionResultScene s(map.get());
  EXPECT_EQ(s.GetAceUnit(), &state.UnitList[0]) << "nobody dealt damage";
  state.UnitList[1].damageSum = 30;
  state.UnitList[2].damageSum = 30;
  EXPECT_EQ(s.GetAceUnit(), &state.UnitList[1]);
}

TEST_F(Result, FirstUpdateSettlesThenPagesAndHandsBack) {
  chapInfo[0].gold = 200;
  chapInfo[0].targetClearTurn = {5, 6, 7};
  chapInfo[0].orb = {GetNthOrb(20), GetNthOrb(20)};
  map->mapInfo.turn = 5;
  state.Gold = 100;
  state.UnitList[0].recievedExp = 1;
  state.UnitList[0].ArmLevel[Sword] = 1;
  state.UnitList[0].ArmExp[Sword] = 300;

  auto s = std::make_shared<MissionResultScene>(map.get());
  test::SceneRunner run(s);
  run.Run(1);
  EXPECT_EQ(state.Gold, 100 + 200 + 30);
  EXPECT_EQ(state.UnusedOrbList[20], 2);
  EXPECT_FALSE(map->isInMission);
  EXPECT_EQ(state.LastOrganizedParty[0].Place, 0);
  ASSERT_EQ(s->levelUpInfo.size(), 1u);

  run.Run(2, {{2, {A}}, {3, {}}});
  EXPECT_EQ(s->state, MissionResultSceneLevelUpMessage);
  EXPECT_EQ(driver->returns, 0);
  run.Run(1, {{4, {A}}});
  EXPECT_EQ(driver->returns, 1);
  EXPECT_EQ(state.Gold, 330) << "settled once";
}

// Gold, battle points and spare orbs stop at the cap a save may hold, so a
// campaign there still saves and loads.
TEST_F(Result, RewardsStopAtTheCap) {
  chapInfo[0].gold = 200;
  chapInfo[0].orb = {GetNthOrb(20)};
  struct Row {
    int64 gold, exp, orbs;
    int64 wantGold, wantExp, wantOrbs;
  };
  const Row rows[] = {
      {MaxAmount - 1000, MaxAmount - 100, MaxAmount - 1, MaxAmount - 1000 + 200, MaxAmount - 60, MaxAmount},
      {MaxAmount - 10, MaxAmount - 39, MaxAmount, MaxAmount, MaxAmount, MaxAmount},
      {MaxAmount, MaxAmount, MaxAmount, MaxAmount, MaxAmount, MaxAmount},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.gold);
    map->mapInfo.turn = 99;  // rank D: no bonus
    state.Gold = r.gold;
    state.UnusedOrbList[20] = r.orbs;
    state.UnitList[0].Exp = r.exp;
    state.UnitList[0].recievedExp = 40;
    MissionResultScene s(map.get());
    s.DistributeExp();
    s.ProcessBonus();
    EXPECT_EQ(state.Gold, r.wantGold);
    EXPECT_EQ(state.UnitList[0].Exp, r.wantExp);
    EXPECT_EQ(state.UnusedOrbList[20], r.wantOrbs);
  }
}

TEST_F(Result, WithoutRisesTheDecideButtonHandsBackAtOnce) {
  auto s = std::make_shared<MissionResultScene>(map.get());
  test::SceneRunner run(s);
  run.Run(1, {{1, {A}}});
  EXPECT_EQ(driver->returns, 1);
}

TEST_F(Result, ResultPageDrawsItsRewardsAndParties) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  chapInfo[0].orb = {GetNthOrb(0), GetNthOrb(30)};
  map->mapInfo.turn = 7;
  state.UnitList[0].damageSum = 120;
  for (Unit& u : state.UnitList) u.recievedExp = 12 + u.Id;
  state.UnitList[0].ArmLevel[Sword] = 1;
  state.UnitList[0].ArmExp[Sword] = 700;
  auto s = std::make_shared<MissionResultScene>(map.get());
  test::SceneRunner run(s);
  run.Run(1);
  platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
  s->Draw(screen);
  EXPECT_TRUE(test::WritePNG("mission_result.png", screen));
  s->state = MissionResultSceneLevelUpMessage;
  s->Draw(screen);
  EXPECT_TRUE(test::WritePNG("mission_result_levelup.png", screen));
  auto px = screen.ReadPixels();
  EXPECT_EQ(test::PixelAt(px, ScreenWidth, 640, 700).a, 255);
}

// The reward's gold beside its doubled coin, at every gold a chapter pays and
// at the widest: read back from the page, the coin and the digits leave half
// a digit's pitch blank between them (the digits leave 2 pixels between
// themselves), and gold of four digits or fewer keeps the coin at its place,
// ending at x 320.
TEST_F(Result, RewardCoinStandsApartFromItsGold) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  chapInfo[0].orb = {};
  const auto ground = data::LoadImage("UI_MissionResultBackground").ReadPixels();
  std::vector<int64> golds = {1, 500, 9999, 99999};
  for (const chapterInfo& c : chapInfo) golds.push_back(c.gold);
  for (int64 gold : golds) {
    SCOPED_TRACE(gold);
    chapInfo[0].gold = gold;
    MissionResultScene s(map.get());
    platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
    s.Draw(screen);
    const auto px = screen.ReadPixels();
    // Runs of columns where the band of the coin and the gold (y 286 to 332,
    // between the heading's rule and "BONUS") differs from the background.
    std::vector<std::pair<int, int>> runs;
    for (int x = 160; x < 440; ++x) {
      bool drawn = false;
      for (int y = 286; y < 332 && !drawn; ++y) {
        drawn = test::PixelAt(px, ScreenWidth, x, y) != test::PixelAt(ground, ScreenWidth, x, y);
      }
      if (!drawn) continue;
      if (!runs.empty() && runs.back().second == x - 1) {
        runs.back().second = x;
      } else {
        runs.push_back({x, x});
      }
    }
    ASSERT_GE(runs.size(), 2u);
    const auto [coin0, coin1] = runs[0];
    EXPECT_GE(coin1 - coin0 + 1, 30) << "the doubled coin comes first";
    EXPECT_GE(runs[1].first - coin1 - 1, 10) << "coin ends at " << coin1 << ", gold starts at " << runs[1].first;
    if (gold < 10000) {
      EXPECT_GE(coin0, 280);
      EXPECT_LT(coin1, 320);
    }
  }
}

// The battle-point columns' names take the room of the panel they stand on:
// its frame runs down x 656 (the names keep 4 pixels inside it).
TEST_F(Result, ThePartyPanelStartsWhereTheNamesRoomDoes) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  const auto px = data::LoadImage("UI_MissionResultBackground").ReadPixels();
  for (int y : {320, 445, 545, 645}) {
    const platform::Color frame = test::PixelAt(px, ScreenWidth, 656, y);
    for (int x : {653, 659}) {
      const platform::Color by = test::PixelAt(px, ScreenWidth, x, y);
      EXPECT_GT(frame.r + frame.g + frame.b, by.r + by.g + by.b + 60) << x << "," << y;
    }
  }
}

// ---- The texts in their panels -------------------------------------------------

// Pixels' brightness (the mean of red, green and blue) and opacity in a picture read back.
struct Pixels {
  std::vector<std::uint8_t> px;
  int Level(int x, int y) const {
    const platform::Color c = test::PixelAt(px, ScreenWidth, x, y);
    return (c.r + c.g + c.b) / 3;
  }
  int Alpha(int x, int y) const { return test::PixelAt(px, ScreenWidth, x, y).a; }
  // The brightest column of row y in [a, b), or the brightest row of column x.
  int BrightestColumn(int y, int a, int b) const {
    int best = a;
    for (int x = a; x < b; ++x) best = Level(x, y) > Level(best, y) ? x : best;
    return best;
  }
  int BrightestRow(int x, int a, int b) const {
    int best = a;
    for (int y = a; y < b; ++y) best = Level(x, y) > Level(x, best) ? y : best;
    return best;
  }
};

// The box of the pixels that differ between two pictures, in rows [ya, yb).
platform::Rect Changed(const Pixels& a, const Pixels& b, int ya, int yb) {
  platform::Rect r{ScreenWidth, yb, 0, ya};
  for (int y = ya; y < yb; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (test::PixelAt(a.px, ScreenWidth, x, y) == test::PixelAt(b.px, ScreenWidth, x, y)) continue;
      r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
    }
  }
  return r;
}

// Every orb of the catalogue as a chapter's reward (any of them can be one), in
// every row a chapter's rewards fill: what its row draws keeps inside the
// reward panel, whose rim is read off the background, and ends as far inside
// its right rim as the panel's heading rule starts inside its left one (40
// pixels; an 18-character explanation once ran onto the rim at 645).
TEST_F(Result, RewardOrbTextsKeepInsideTheirPanel) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  const Pixels ground{data::LoadImage("UI_MissionResultBackground").ReadPixels()};
  const int left = ground.BrightestColumn(450, 140, 200), right = ground.BrightestColumn(450, 600, 651);
  const int bottom = ground.BrightestRow(400, 680, 710);
  EXPECT_EQ(left, 160);
  EXPECT_EQ(right, 645);
  EXPECT_EQ(bottom, 695);
  // The rule under the heading (row 276) fades in from the margin.
  const int margin = 40;
  auto lift = [&](int x) { return ground.Level(x, 276) - (ground.Level(x, 274) + ground.Level(x, 278)) / 2; };
  EXPECT_LE(lift(left + margin - 2), 1);
  EXPECT_GE(lift(left + margin + 2), 4);

  std::size_t rows = 1;
  for (const chapterInfo& c : chapInfo) rows = std::max(rows, c.orb.size());
  auto draw = [&](const std::vector<Orb>& orbs) {
    chapInfo[0].orb = orbs;
    MissionResultScene s(map.get());
    platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
    s.Draw(screen);
    return screen;
  };
  const Pixels bare{draw({}).ReadPixels()};
  std::vector<Orb> widest;  // the widest explanations in the end, for a look
  for (int64 i = 0; i < OrbCount; ++i) {
    const Orb o = GetNthOrb(i);
    SCOPED_TRACE(o.String() + " " + o.Skill.Explanation);
    const platform::Rect ink = Changed(Pixels{draw(std::vector<Orb>(rows, o)).ReadPixels()}, bare, 400, ScreenHeight);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.x0, left + margin);
    EXPECT_LE(ink.x1 - 1, right - margin) << "the rim at " << right;
    EXPECT_LT(ink.y1 - 1, bottom);
    widest.push_back(o);
  }
  auto width = [](const Orb& o) { return TextBox(GetGennoMinchoFont(16), o.Skill.Explanation).W(); };
  std::stable_sort(widest.begin(), widest.end(), [&](const Orb& a, const Orb& b) { return width(a) > width(b); });
  widest.resize(rows);
  EXPECT_TRUE(test::WritePNG("mission_result_widest_rewards.png", draw(widest)));
}

// A level-up page learning every art a weapon has: each line keeps inside the
// window's inner line, 16 pixels clear of it at either side.
TEST_F(Result, LearnedArtLinesKeepInsideTheWindow) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  const Pixels window{data::LoadImage("UI_PopUpWindow").ReadPixels()};
  int edge = 0;
  while (edge < ScreenWidth && window.Alpha(edge, 360) < 255) ++edge;
  const int left = window.BrightestColumn(360, edge + 3, edge + 12);
  const int right = window.BrightestColumn(360, ScreenWidth - edge - 12, ScreenWidth - edge - 3);
  int lowEdge = ScreenHeight - 1;
  while (lowEdge > 0 && window.Alpha(640, lowEdge) < 255) --lowEdge;
  const int bottom = window.BrightestRow(640, lowEdge - 11, lowEdge - 2);
  EXPECT_EQ(left, 287);
  EXPECT_EQ(right, 992);
  EXPECT_EQ(bottom, 572);
  chapInfo[0].orb = {};
  MissionResultScene s(map.get());
  s.state = MissionResultSceneLevelUpMessage;
  auto draw = [&](const std::vector<Art>& arts) {
    s.levelUpInfo = {LevelUpInfo{state.UnitList[0], Sword, 1, 4, arts}};
    platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
    s.Draw(screen);
    return screen;
  };
  const Pixels bare{draw({}).ReadPixels()};
  for (int64 a = 0; a < ArmCount; ++a) {
    std::vector<Art> arts;
    for (const Art& art : ArtList) {
      if (art.Arm == static_cast<Arm>(a)) arts.push_back(art);
    }
    if (arts.empty()) continue;
    SCOPED_TRACE(String(static_cast<Arm>(a)));
    const platform::Rect ink = Changed(Pixels{draw(arts).ReadPixels()}, bare, 340, ScreenHeight);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GT(ink.x0, left + 16);
    EXPECT_LT(ink.x1 - 1, right - 16);
    EXPECT_LT(ink.y1 - 1, bottom);
  }
}

}  // namespace
}  // namespace vs
