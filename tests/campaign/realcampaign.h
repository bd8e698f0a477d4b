#pragma once
// Test helper: the real tables of every layer with the campaign's hooks
// registered; the global scene, campaign state, chapter builder and monster
// generator are put back after each test.
#include <gtest/gtest.h>

#include <memory>

#include "campaign/chapterbuilder.h"
#include "campaign/chapterinfo.h"
#include "campaign/enemyparty.h"
#include "campaign/gamestate.h"
#include "rules/enemyunit.h"
#include "../rules/tables.h"
#include "shell/config.h"
#include "shell/main.h"

namespace vs::test {

class RealCampaign : public RealTables {
 protected:
  void SetUp() override {
    RealTables::SetUp();
    ASSERT_FALSE(EnemyActionPatternInit().has_value());
    ASSERT_FALSE(EnemyUnitInit().has_value());
    ASSERT_FALSE(ChapterInfoInit().has_value());
    savedBuilder = chapterBuilder;
    savedGenerator = MonsterPartyGenerator;
    savedScene = g.scene;
    savedState = g.currentGameState;
    RegisterCampaign();
    conf = GlobalConfig::Defaults();
  }
  void TearDown() override {
    chapterBuilder = savedBuilder;
    MonsterPartyGenerator = savedGenerator;
    g.scene = savedScene;
    g.currentGameState = savedState;
    RealTables::TearDown();
  }

 private:
  ChapterBuilder savedBuilder;
  MonsterPartyGeneratorFn savedGenerator;
  std::shared_ptr<Scene> savedScene;
  std::shared_ptr<GameState> savedState;
};

}  // namespace vs::test
