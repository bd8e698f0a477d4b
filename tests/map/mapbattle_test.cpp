#include "map/mapbattle.h"

#include <gtest/gtest.h>

#include "battle/battlescene.h"
#include "flowmap.h"

namespace vs {
namespace {

using test::FlowMapTest;
using test::Moves;
using test::Stays;
using test::Wipe;

// A player party on spot 1 attacks the enemy party on spot 2; the test picks
// who is left standing.
struct AftermathCase {
  const char* name;
  bool secondEnemyOnSpot;  // another enemy party stands on spot 2 beside the defender
  bool attackerFalls, defenderFalls;
  int64 attackerPlace, defenderPlace, cursor;
};

class Aftermath : public FlowMapTest, public ::testing::WithParamInterface<AftermathCase> {};

TEST_P(Aftermath, WipedPartiesLeaveAndTheWinnerMovesInOnlyOntoAnEmptySpot) {
  const AftermathCase& c = GetParam();
  Add(Player, 1, {Fighter, Hunter});
  Add(Player, 3);  // keeps the phase going after the attacker has moved
  Add(Enemy, 2, {Fighter}, Stays());
  if (c.secondEnemyOnSpot) Add(Enemy, 2, {Soldier}, Stays());
  map->initialMapInfo.chosenVertex = 1;
  map->initialMapInfo.chosenParty = 0;
  map->initialMapInfo.chosenDestination = 2;
  outcome = [&](Party& attacker, Party& defense) {
    if (c.attackerFalls) Wipe(attacker);
    if (c.defenderFalls) Wipe(defense);
  };
  NowPlaying = "Conflict";
  Start(PartyMoving);

  Run(29);
  EXPECT_EQ(State(), PartyMoving);
  Run(1);  // the move arrives on a spot of another camp: the attack confirmation
  ASSERT_EQ(State(), BattleConfirmation);
  const BattleConfirmationState& cs = mi().confirmationState;
  EXPECT_FALSE(cs.isDefense);
  EXPECT_EQ(cs.enemyParty, &P(Enemy, 0));
  EXPECT_EQ(cs.playerParty, (std::vector<Party*>{&P(Player, 0)}));

  Run(1, {{runner->Frame() + 1, {A}}});
  ASSERT_NE(Slide(), nullptr);
  EXPECT_FALSE(Slide()->leftToRight);  // an attack slides in from the right
  EXPECT_EQ(Slide()->maxT, 30);
  EXPECT_TRUE(P(Player, 0).hasMoved);
  ASSERT_EQ(battles.size(), 1u);
  EXPECT_EQ(battles[0].first, &P(Player, 0));
  EXPECT_EQ(battles[0].second, &P(Enemy, 0));

  Run(1, {{runner->Frame() + 1, {}}});  // the slide runs the battle, which reports at once
  EXPECT_EQ(State(), FocusVertex);
  EXPECT_EQ(P(Player, 0).place, c.attackerPlace);
  EXPECT_EQ(P(Enemy, 0).place, c.defenderPlace);
  EXPECT_EQ(mi().chosenVertex, c.cursor);
  if (c.secondEnemyOnSpot) {
    EXPECT_EQ(P(Enemy, 1).place, 2);
  }
  EXPECT_EQ(NowPlaying, "WildRoad");
  ASSERT_NE(Slide(), nullptr);  // back to the map behind a slide from the left
  EXPECT_TRUE(Slide()->leftToRight);
  EXPECT_EQ(Slide()->to.get(), map.get());
  Run(29);
  EXPECT_FALSE(MapIsCurrent());
  Run(1);
  EXPECT_TRUE(MapIsCurrent());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Aftermath,
    ::testing::Values(AftermathCase{"AttackerWinsOntoTheEmptiedSpot", false, false, true, 2, Heaven, 2},
                      AftermathCase{"DefenderKeepsAMember", false, false, false, 1, 2, 1},
                      AftermathCase{"AttackerFalls", false, true, false, Heaven, 2, 1},
                      AftermathCase{"BothWipedOut", false, true, true, Heaven, Heaven, 1},
                      AftermathCase{"AnotherPartyStillHoldsTheSpot", true, false, true, 1, Heaven, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// An enemy party walks onto spot 0, where two player parties stand; the
// player chooses the second to fight.
TEST_F(FlowMapTest, DefenceLetsThePlayerChooseWhichPartyFightsAndOnlyItsResultCounts) {
  Add(Player, 0, {Fighter});
  Add(Player, 0, {Hunter, Mage});
  Add(Enemy, 1, {Fighter, Soldier}, Moves({{true, 0}}));
  outcome = [](Party&, Party& defense) { Wipe(defense); };
  Start(FocusVertex, Enemy);

  Run(1);
  EXPECT_EQ(State(), PartyMoving);
  EXPECT_EQ(mi().chosenVertex, 1);
  EXPECT_EQ(mi().chosenDestination, 0);
  Run(30);
  ASSERT_EQ(State(), BattleConfirmation);
  BattleConfirmationState& cs = mi().confirmationState;
  EXPECT_TRUE(cs.isDefense);
  EXPECT_EQ(cs.enemyParty, &P(Enemy, 0));
  EXPECT_EQ(cs.playerParty, (std::vector<Party*>{&P(Player, 0), &P(Player, 1)}));
  EXPECT_FALSE(P(Enemy, 0).hasMoved);

  Press(B);  // no way back from a defence
  EXPECT_EQ(State(), BattleConfirmation);
  Press(Right);
  EXPECT_EQ(cs.chosenParty, 1);
  Press(Right);
  EXPECT_EQ(cs.chosenParty, 0);
  Press(Left);
  EXPECT_EQ(cs.chosenParty, 1);
  EXPECT_TRUE(battles.empty());

  Run(1, {{runner->Frame() + 1, {A}}});
  ASSERT_NE(Slide(), nullptr);
  EXPECT_TRUE(Slide()->leftToRight);  // a defence slides in from the left
  EXPECT_TRUE(P(Enemy, 0).hasMoved);
  ASSERT_EQ(battles.size(), 1u);
  EXPECT_EQ(battles[0].first, &P(Enemy, 0));
  EXPECT_EQ(battles[0].second, &P(Player, 1));

  Run(1, {{runner->Frame() + 1, {}}});
  EXPECT_EQ(P(Player, 1).place, Heaven);
  EXPECT_EQ(P(Player, 0).place, 0);  // it did not fight and still holds the spot
  EXPECT_EQ(P(Enemy, 0).place, 1);   // so the winner stays where it was
  EXPECT_EQ(mi().chosenVertex, 1);
  EXPECT_EQ(State(), EnemyWait);
  EXPECT_EQ(mi().clock, 0);
}

TEST_F(FlowMapTest, ComputerCampsFightWithoutConfirmationOrSlideButReturnThroughOne) {
  Add(Player, 0);
  Add(Enemy, 1, {Fighter}, Moves({{true, 4}}));
  Add(ThirdForce, 4, {Slime, Slime});
  outcome = [](Party&, Party& defense) { Wipe(defense); };
  Start(FocusVertex, Enemy);

  Run(31);
  ASSERT_EQ(battles.size(), 1u);
  EXPECT_EQ(battles[0].first, &P(Enemy, 0));
  EXPECT_EQ(battles[0].second, &P(ThirdForce, 0));
  EXPECT_EQ(g.scene, lastBattle);  // current at once, no slide
  EXPECT_TRUE(P(Enemy, 0).hasMoved);
  EXPECT_EQ(State(), PartyMoving);
  EXPECT_EQ(mi().clock, 0);

  Run(1);
  EXPECT_EQ(P(ThirdForce, 0).place, Heaven);
  EXPECT_EQ(P(Enemy, 0).place, 4);
  EXPECT_EQ(mi().chosenVertex, 4);
  EXPECT_EQ(State(), EnemyWait);
  ASSERT_NE(Slide(), nullptr);
  EXPECT_TRUE(Slide()->leftToRight);
}

TEST_F(FlowMapTest, HeldBossMusicGoesOnAfterTheBattle) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "not held");
    map->initialMapInfo.party = {};
    Add(Player, 1);
    Add(Enemy, 2);
    map->initialMapInfo.chosenVertex = 1;
    map->initialMapInfo.chosenDestination = 2;
    map->chapterBgm.startBossBattle = held;
    NowPlaying = "Battle05";
    Start(PartyMoving);
    Run(30);
    ASSERT_EQ(State(), BattleConfirmation);
    Run(2, {{runner->Frame() + 1, {A}}, {runner->Frame() + 2, {}}});
    EXPECT_EQ(battles.size(), held ? 2u : 1u);
    EXPECT_EQ(NowPlaying, held ? "Battle05" : "WildRoad");
  }
}

// A venom trap on a spot springs on computer parties that walk onto it and
// is used up; the player's own parties walk over it.
struct TrapCase {
  const char* name;
  Camp mover;
  bool springs;
};

class TrapOnArrival : public FlowMapTest, public ::testing::WithParamInterface<TrapCase> {};

TEST_P(TrapOnArrival, SpringsOnComputerPartiesOnly) {
  const TrapCase& c = GetParam();
  Add(Player, 0, {Assassin});
  if (c.mover != Player) Add(Player, 3);
  Add(c.mover, 1, {Fighter, Slime}, Moves({{true, 2}}));
  map->initialMapInfo.chosenVertex = 1;
  map->initialMapInfo.chosenDestination = 2;
  Unit& trapper = *map->initialMapInfo.party[Player][0].member[0];
  test::SetUniqueSkill(trapper, test::FixedSkill(VenomTrapper, 3, 100, 60));
  Start(c.mover == Player ? PartyMoving : FocusVertex, c.mover);
  Spot(2).trapper = &trapper;
  Spot(2).trapType = Blinded;

  Run(c.mover == Player ? 30 : 31);
  Party& mover = P(c.mover, c.mover == Player ? 1 : 0);
  EXPECT_EQ(mover.place, 2);
  EXPECT_EQ(Spot(2).IsTrapped(), !c.springs);
  for (Unit* u : mover.member) {
    EXPECT_EQ(u->status[Blinded].isValid, c.springs) << u->Name;
    EXPECT_EQ(u->status[Blinded].abnormality, c.springs ? 60 : 0);
    EXPECT_FALSE(u->status[Poisoned].isValid);
  }
}

INSTANTIATE_TEST_SUITE_P(Camps, TrapOnArrival,
                         ::testing::Values(TrapCase{"Enemy", Enemy, true}, TrapCase{"ThirdForce", ThirdForce, true},
                                           TrapCase{"Player", Player, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowMapTest, AnAttackerOnATrappedPlayerSpotRollsTheTrapBeforeTheBattle) {
  Add(Player, 0, {Assassin, Fighter});
  Add(Enemy, 1, {Fighter, Soldier}, Moves({{true, 0}}));
  Unit& trapper = *map->initialMapInfo.party[Player][0].member[0];
  test::SetUniqueSkill(trapper, test::FixedSkill(VenomTrapper, 2, 100, 45));
  std::vector<bool> cursedAtBattle;
  outcome = [&](Party& attacker, Party&) {
    for (Unit* u : attacker.member) cursedAtBattle.push_back(u->status[Cursed].isValid);
  };
  Start(FocusVertex, Enemy);
  Spot(0).trapper = &trapper;
  Spot(0).trapType = Cursed;

  Run(31);
  ASSERT_EQ(State(), BattleConfirmation);
  EXPECT_TRUE(Spot(0).IsTrapped());  // not before the battle starts
  Press(A);
  EXPECT_EQ(cursedAtBattle, (std::vector<bool>{true, true}));
  EXPECT_FALSE(Spot(0).IsTrapped());
  for (Unit* u : P(Player, 0).member) EXPECT_FALSE(u->status[Cursed].isValid);
}

TEST_F(FlowMapTest, WithoutAHookTheBattleLayersSceneIsEnteredForTheTwoParties) {
  mapHooks.makeBattleScene = nullptr;
  Add(Player, 1, {Fighter});
  Add(Enemy, 2, {Soldier});
  map->initialMapInfo.chosenVertex = 1;
  map->initialMapInfo.chosenDestination = 2;
  NowPlaying = "WildRoad";
  Start(PartyMoving);
  Run(30);
  startBattle(*map);
  ASSERT_NE(Slide(), nullptr);
  auto* battle = dynamic_cast<BattleScene*>(Slide()->to.get());
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->globalMapScene, map.get());
  EXPECT_EQ(battle->battle.party[0], &P(Player, 0));
  EXPECT_EQ(battle->battle.party[1], &P(Enemy, 0));
  EXPECT_EQ(NowPlaying, "Conflict");  // the battle chose its music
}

// The whole way with the battle layer's own scene: two computer camps meet,
// the battle plays out and hands back to the map behind the slide.
TEST_F(FlowMapTest, ARealBattleBetweenComputerCampsHandsBackToTheMapOnce) {
  mapHooks.makeBattleScene = nullptr;
  Add(Player, 0);
  Add(Enemy, 1, {Fighter}, Moves({{true, 4}}));
  Add(ThirdForce, 4, {Slime});
  struct CountingDriver : MapFlowDriver {
    void FinishedBattle(GlobalMapScene& m, bool attackerWin) override {
      reports.push_back(attackerWin);
      MapFlowDriver::FinishedBattle(m, attackerWin);
    }
    std::vector<bool> reports;
  };
  auto driver = std::make_shared<CountingDriver>();
  map->driver = driver;
  Start(FocusVertex, Enemy);
  Run(31);
  ASSERT_NE(dynamic_cast<BattleScene*>(g.scene.get()), nullptr);
  for (int i = 0; i < 3000 && driver->reports.empty(); ++i) Run(1);
  EXPECT_EQ(driver->reports, (std::vector<bool>{false}));
  EXPECT_EQ(State(), EnemyWait);
  EXPECT_TRUE(P(Enemy, 0).hasMoved);
  // Without action patterns nobody strikes: both stay where they were.
  EXPECT_EQ(P(Enemy, 0).place, 1);
  EXPECT_EQ(P(ThirdForce, 0).place, 4);
  for (int i = 0; i < 30 && !MapIsCurrent(); ++i) Run(1);
  EXPECT_TRUE(MapIsCurrent());
  EXPECT_EQ(driver->reports.size(), 1u);
  EXPECT_EQ(NowPlaying, "WildRoad");
}

// ---- a spot held by two camps ---------------------------------------------
// The turn flow never lets two camps share a spot, but a deployment once did:
// each move must still act for its own camp and fight only another one.

class SharedSpot : public FlowMapTest {
 protected:
  // Runs the battle scene now current (or brought in by a slide) to its end,
  // tapping A for the player's menus.
  void PlayTheBattleOut() {
    for (int i = 0; i < 20000 && !MapIsCurrent(); ++i) Run(1, {{runner->Frame() + 1, {i % 2 ? A : B}}});
    for (int i = 0; i < 40 && !MapIsCurrent(); ++i) Run(1, {{runner->Frame() + 1, {}}});
    EXPECT_TRUE(MapIsCurrent());
  }
  BattleScene* Battle() {
    if (auto* b = dynamic_cast<BattleScene*>(g.scene.get())) return b;
    return Slide() ? dynamic_cast<BattleScene*>(Slide()->to.get()) : nullptr;
  }
};

TEST_F(SharedSpot, AComputerPartyOnASharedSpotMovesItselfNotThePlayersParty) {
  Add(Player, 2);
  Add(Enemy, 2, {Fighter}, Moves({{true, 1}}));
  Start(FocusVertex, Enemy);
  Run(1);
  ASSERT_EQ(State(), PartyMoving);
  EXPECT_EQ(mi().GetChosenParty(), &P(Enemy, 0));
  Run(30);
  EXPECT_EQ(P(Enemy, 0).place, 1);
  EXPECT_EQ(P(Player, 0).place, 2) << "the player's party walked unordered";
}

TEST_F(SharedSpot, ThePlayersAttackOnASharedSpotFightsTheComputerPartyInARealBattle) {
  mapHooks.makeBattleScene = nullptr;
  Add(Player, 1, {Fighter, Hunter});
  Add(Player, 2);
  Add(Enemy, 2, {Soldier}, Stays());
  map->initialMapInfo.chosenVertex = 1;
  map->initialMapInfo.chosenDestination = 2;
  Start(PartyMoving);
  Run(30);
  ASSERT_EQ(State(), BattleConfirmation);
  EXPECT_EQ(mi().confirmationState.enemyParty, &P(Enemy, 0));
  Run(1, {{runner->Frame() + 1, {A}}});
  ASSERT_NE(Battle(), nullptr);
  EXPECT_EQ(Battle()->battle.party[0], &P(Player, 0));
  EXPECT_EQ(Battle()->battle.party[1], &P(Enemy, 0));
  PlayTheBattleOut();
  EXPECT_EQ(P(Player, 1).place, 2);
}

TEST_F(SharedSpot, AComputerAttackOnASharedSpotOffersOnlyThePlayersParties) {
  Add(Player, 2);
  Add(Enemy, 2, {Fighter}, Stays());
  Add(Enemy, 1, {Soldier}, Moves({{true, 2}}));
  Start(FocusVertex, Enemy);
  Run(1);  // the first stays
  Run(15);
  Run(1);
  ASSERT_EQ(State(), PartyMoving);
  EXPECT_EQ(mi().GetChosenParty(), &P(Enemy, 1));
  Run(30);
  ASSERT_EQ(State(), BattleConfirmation);
  const BattleConfirmationState& cs = mi().confirmationState;
  EXPECT_TRUE(cs.isDefense);
  EXPECT_EQ(cs.enemyParty, &P(Enemy, 1));
  EXPECT_EQ(cs.playerParty, (std::vector<Party*>{&P(Player, 0)}));
}

TEST_F(SharedSpot, ComputerCampsOnASharedSpotMeetOnlyTheOtherCamp) {
  mapHooks.makeBattleScene = nullptr;
  Add(Player, 0);
  Add(Enemy, 4, {Fighter}, Stays());
  Add(Enemy, 1, {Soldier}, Moves({{true, 4}}));
  Add(ThirdForce, 4, {Slime});
  Start(FocusVertex, Enemy);
  Run(17);
  Run(30);
  ASSERT_NE(Battle(), nullptr);
  EXPECT_EQ(Battle()->battle.party[0], &P(Enemy, 1));
  EXPECT_EQ(Battle()->battle.party[1], &P(ThirdForce, 0));
  PlayTheBattleOut();
}

}  // namespace
}  // namespace vs
