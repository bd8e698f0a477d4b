#include "map/mapflow.h"

#include <gtest/gtest.h>

#include <tuple>

#include "flowmap.h"

namespace vs {
namespace {

using test::FlowMapTest;
using test::Moves;
using test::Stays;
using test::PadScript;

struct Step {
  int update;
  MapCursorStateType state;
  Camp phase;
  bool operator==(const Step& o) const {
    return std::tie(update, state, phase) == std::tie(o.update, o.state, o.phase);
  }
};
std::ostream& operator<<(std::ostream& os, const Step& s) {
  return os << "{" << s.update << ", state " << s.state << ", " << String(s.phase) << "}";
}

struct CycleCase {
  const char* name;
  bool highSpeed;
  int turnEndPress;  // the update on which the player opens the whole menu (and decides next)
  int lastUpdate;
  std::vector<Step> trace;
};

class TurnCycle : public FlowMapTest, public ::testing::WithParamInterface<CycleCase> {};

// One whole turn: the player's phase ended from the whole menu, an enemy
// phase with a party that stays and one without a strategy, a third-force
// phase, and the banner of the next player phase.
TEST_P(TurnCycle, PhasesFollowEachOtherWithTheirPauses) {
  const CycleCase& c = GetParam();
  Add(Player, 0, {Fighter, Mage});
  Add(Player, 3);
  auto enemy = Stays();
  Add(Enemy, 2, {Fighter}, enemy);
  Add(Enemy, 5);
  auto wild = Stays();
  Add(ThirdForce, 4, {Slime}, wild);
  Start(PhaseChanging);
  HighSpeedMode = c.highSpeed;

  std::vector<Step> trace;
  MapCursorStateType state = State();
  Camp phase = mi().phase;
  int64 turnAfterFirstBanner = -1;
  for (int u = 1; u <= c.lastUpdate; ++u) {
    PadScript pad;
    if (u == c.turnEndPress) pad[u] = {X};
    if (u == c.turnEndPress + 1) pad[u] = {A};
    if (u == c.turnEndPress + 2) pad[u] = {};
    Run(1, pad);
    if (u == 1) turnAfterFirstBanner = mi().turn;
    if (State() != state || mi().phase != phase) {
      state = State();
      phase = mi().phase;
      trace.push_back({u, state, phase});
    }
  }
  EXPECT_EQ(trace, c.trace);
  EXPECT_EQ(turnAfterFirstBanner, 1);
  EXPECT_EQ(mi().turn, 2);
  EXPECT_EQ(mi().chosenVertex, 0);  // the first standing player party's spot
  EXPECT_EQ(enemy->asked, 1);       // each computer party is asked once per phase
  EXPECT_EQ(wild->asked, 1);
  EXPECT_FALSE(P(Player, 0).hasMoved);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, TurnCycle,
    ::testing::Values(
        CycleCase{"Normal", false, 62, 295,
                  {{60, Healing, Player},        {61, FocusVertex, Player},     {62, WholeMenu, Player},
                   {64, PhaseChanging, Enemy},   {124, Healing, Enemy},         {125, FocusVertex, Enemy},
                   {126, EnemyWait, Enemy},      {141, FocusVertex, Enemy},     {142, EnemyWait, Enemy},
                   {157, PhaseChanging, ThirdForce}, {217, Healing, ThirdForce}, {218, FocusVertex, ThirdForce},
                   {219, EnemyWait, ThirdForce}, {234, PhaseChanging, Player},  {294, Healing, Player},
                   {295, FocusVertex, Player}}},
        CycleCase{"HighSpeed", true, 33, 137,
                  {{31, Healing, Player},        {32, FocusVertex, Player},     {33, WholeMenu, Player},
                   {35, PhaseChanging, Enemy},   {66, Healing, Enemy},          {67, FocusVertex, Enemy},
                   {68, EnemyWait, Enemy},       {69, FocusVertex, Enemy},      {70, EnemyWait, Enemy},
                   {71, PhaseChanging, ThirdForce}, {102, Healing, ThirdForce}, {103, FocusVertex, ThirdForce},
                   {104, EnemyWait, ThirdForce}, {105, PhaseChanging, Player},  {136, Healing, Player},
                   {137, FocusVertex, Player}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vs
