#pragma once
// A status screen over roster units of a campaign state, with the real tables.
#include <gtest/gtest.h>

#include "../rules/tables.h"
#include "campaign/gamestate.h"
#include "harness/harness.h"
#include "screens/statusdraw.h"
#include "shell/config.h"

namespace vs {

class StatusDrawing : public test::RealTables {
 protected:
  void SetUp() override {
    test::RealTables::SetUp();
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";  // pictures give the sizes
    savedConf = conf;
    conf = GlobalConfig::Defaults();
    state.Gold = 1000;
    r.gameState = &state;
    r.playSE = [](const SoundInfo&) {};
    r.t = 1;
  }
  void TearDown() override {
    conf = savedConf;
    test::RealTables::TearDown();
  }
  // A roster copy of the unit table's row (0: Dean), shown on the screen.
  Unit& Join(size_t row) {
    Unit* u = state.JoinUnit(UnitList.at(row));
    u->ResetStatus();
    r.unitList.push_back(u);
    return *u;
  }
  Unit& Shown() { return *r.GetCurrentUnit(); }
  StatusDrawList Sheet() { return StatusSheetDrawList(r); }
  StatusDrawList Dialog() { return StatusDialogDrawList(r); }
  // The shown unit's first art of the chosen weapon, for fixtures to shape.
  Art& FirstArt() { return *r.GetDrawnArtList().at(0); }

  GameState state;
  StatusRules r;
  GlobalConfig savedConf;
};

}  // namespace vs
