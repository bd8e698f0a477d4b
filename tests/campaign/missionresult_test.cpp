#include "campaign/missionresult.h"

#include <gtest/gtest.h>

#include "../rules/tables.h"
#include "campaign/chapterbuilder.h"
#include "campaign/chapterinfo.h"
#include "data/img.h"
#include "harness/harness.h"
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

}  // namespace
}  // namespace vs
