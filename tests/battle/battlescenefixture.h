#pragma once
// A small stage for whole battles: the real rule tables, a two-spot map with
// a test driver that records the battle's report and hands the screen back to
// the map, and parties built from the unit, class and action-pattern tables.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle/battlescene.h"
#include "map/model/globalmapscene.h"
#include "rules/enemyunit.h"
#include "rules/party.h"
#include "rules/unit.h"
#include "shell/main.h"
#include "../rules/battlefixture.h"
#include "../rules/tables.h"

namespace vs::test {

// Records each report and makes the map the current scene again, as the map layer does.
class RecordingDriver : public GlobalMapSceneDriver {
 public:
  void Draw(GlobalMapScene&, platform::Image&) override {}
  MaybeError Update(GlobalMapScene&) override { return std::nullopt; }
  void Reset(GlobalMapScene&) override {}
  void ReturnToMap(GlobalMapScene& m, bool) override { g.scene = m.shared_from_this(); }
  void FinishedBattle(GlobalMapScene& m, bool attackerWin) override {
    reports.push_back(attackerWin);
    g.scene = m.shared_from_this();
  }
  std::vector<bool> reports;
};

class BattleStage : public ::testing::Test {
 public:
  void SetUp() override {
    LoadRealTables();
    ASSERT_EQ(ErrorText(EnemyActionPatternInit()), "");
    map = std::make_shared<GlobalMapScene>();
    driver = std::make_shared<RecordingDriver>();
    map->driver = driver;
    VertexList spots = {{100, 100}, {300, 100}};
    spots[1].isStrong = strongDefenderSpot;
    map->mapInfo.SetMap(spots, {{0, 1}});
    map->chapterBgm.normalBattle = "Battle05";
    map->chapterBgm.bossBattle = "BloodyCrescent";
    HighSpeedMode = false;
  }
  void TearDown() override {
    HighSpeedMode = false;
    lastChosenMenuIndex.clear();
  }

  // A computer unit as the enemy table makes one: a class, a level and the
  // pattern's arts at an art level.
  Unit* Computer(Party& p, const std::string& name, ClassType c, int64 level, const std::string& pattern,
                 int64 artLevel = 2) {
    Unit& u = units.emplace_back(MakeUnit(name, c, level));
    EnemyActionPattern ap = EnemyActionPatternList.at(pattern);
    ap.SetArtLevel(artLevel);
    u.Art = ap.GetArtList();
    u.actionPattern = ap;
    p.member.push_back(&u);
    return &u;
  }
  // A player unit: a copy of the unit table's row, at a level, at full hit points.
  Unit* Hero(Party& p, size_t row, int64 level) {
    Unit& u = units.emplace_back(UnitList.at(row));
    u.Level = level;
    u.ResetStatus();
    p.member.push_back(&u);
    return &u;
  }
  static void Place(Party& p, Camp camp, int64 spot, int64 baseExp = 0) {
    p.camp = camp;
    p.place = spot;
    p.baseExp = baseExp;
  }

  std::shared_ptr<BattleScene> Start(Party& attacker, Party& defense) {
    return MakeBattleScene(map.get(), &attacker, &defense);
  }

  bool strongDefenderSpot = false;
  std::shared_ptr<GlobalMapScene> map;
  std::shared_ptr<RecordingDriver> driver;
  std::deque<Unit> units;
};

}  // namespace vs::test
