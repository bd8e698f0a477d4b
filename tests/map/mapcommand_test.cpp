#include "map/mapcommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "flowmap.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "shell/audio.h"

namespace vs {
namespace {

using test::FlowMapTest;
using test::Stays;

// A scene the hooks hand out for the screens the map opens.
struct ScreenStub : Scene {
  void Draw(platform::Image&) override {}
  MaybeError Update() override { return std::nullopt; }
};

class PlayerCommands : public FlowMapTest {
 protected:
  // Player parties on spots 0 and 3, an enemy on 2; the free cursor on 0.
  void StartOnSpot0() {
    Add(Player, 0, {Fighter, Mage});
    Add(Player, 3, {Hunter});
    Add(Enemy, 2, {Fighter}, Stays());
    Start(FocusVertex);
  }
};

TEST_F(PlayerCommands, MovingAPartyWithThePad) {
  StartOnSpot0();
  Press(A);
  ASSERT_EQ(State(), FocusParty);
  EXPECT_EQ(mi().chosenParty, 0);
  EXPECT_EQ(mi().chosenMenu, FocusMovement);
  Press(A);
  ASSERT_EQ(State(), FocusDestinationVertex);
  EXPECT_EQ(mi().chosenDestination, 3);  // the highest-numbered neighbour first
  Press(Up);  // only neighbours: 1 lies a quarter turn off, 3 half a turn
  EXPECT_EQ(mi().chosenDestination, 1);
  Press(Left);  // 1 and 3 lie a quarter turn off: the higher one wins
  EXPECT_EQ(mi().chosenDestination, 3);
  Press(Right);
  EXPECT_EQ(mi().chosenDestination, 1);
  Press(B);
  EXPECT_EQ(State(), FocusParty);
  Press(A);
  Press(Right);
  Press(A);  // (its release is the move's first tick)
  ASSERT_EQ(State(), PartyMoving);
  Run(28);
  EXPECT_EQ(P(Player, 0).place, 0);
  Run(1);
  EXPECT_EQ(State(), FocusVertex);
  EXPECT_EQ(P(Player, 0).place, 1);
  EXPECT_TRUE(P(Player, 0).hasMoved);
  EXPECT_EQ(mi().chosenVertex, 1);
  // A moved party offers only its status.
  mapHooks.makeStatusScene = [](GlobalMapScene&, const MapStatusRequest&) { return std::make_shared<ScreenStub>(); };
  Press(A);
  Press(A);
  EXPECT_EQ(mi().chosenMenu, FocusStatusCheck);
  EXPECT_NE(dynamic_cast<ScreenStub*>(g.scene.get()), nullptr);
}

struct CursorCase {
  const char* name;
  int64 from;
  AbstractGamepadButton button;
  int64 to;
};

class FreeCursor : public PlayerCommands, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(FreeCursor, StepsToTheNeighbourClosestInDirectionWithinAQuarterTurn) {
  const CursorCase& c = GetParam();
  map->initialMapInfo.chosenVertex = c.from;
  StartOnSpot0();
  mi().chosenVertex = c.from;
  Press(c.button);
  EXPECT_EQ(mi().chosenVertex, c.to);
  EXPECT_EQ(State(), FocusVertex);
}

INSTANTIATE_TEST_SUITE_P(Directions, FreeCursor,
                         ::testing::Values(CursorCase{"RightFrom0", 0, Right, 1}, CursorCase{"DownFrom0", 0, Down, 3},
                                           CursorCase{"UpFrom4", 4, Up, 1}, CursorCase{"LeftFrom4", 4, Left, 3},
                                           CursorCase{"RightFrom5StaysPut", 5, Right, 5},
                                           CursorCase{"UpFrom5IsAQuarterOff", 5, Up, 4},
                                           CursorCase{"LeftFrom0IsAQuarterOff", 0, Left, 3},
                                           CursorCase{"RightFrom2StaysPut", 2, Right, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCommands, TheStickMovesTheCursorOnceAndBlocksTheButtonsWhileTilted) {
  StartOnSpot0();
  platform::InputScriptAxis(0, 1.0);  // right
  Run(1);
  EXPECT_EQ(mi().chosenVertex, 1);
  Run(10, {{runner->Frame() + 5, {A}}});
  EXPECT_EQ(mi().chosenVertex, 1);  // no repeat while held
  EXPECT_EQ(State(), FocusVertex);  // and A was not read
  platform::InputScriptAxis(0, 0.0);
  Run(1, {{runner->Frame() + 1, {}}});
  platform::InputScriptAxis(1, 1.0);  // down
  Run(1);
  EXPECT_EQ(mi().chosenVertex, 4);
  platform::InputScriptAxis(1, 0.0);
  Run(1);
}

TEST_F(PlayerCommands, DecidingOnASpotOpensTheMenuOnItsFirstUnmovedParty) {
  Add(Player, 0, {Fighter});
  Add(Player, 0, {Mage});
  Add(Enemy, 2, {Fighter}, Stays());
  Start(FocusVertex);
  mi().chosenVertex = 1;  // empty
  Press(A);
  EXPECT_EQ(State(), FocusVertex);
  mi().chosenVertex = 0;
  P(Player, 0).hasMoved = true;
  Press(A);
  EXPECT_EQ(State(), FocusParty);
  EXPECT_EQ(mi().chosenParty, 1);
  Press(Left);
  EXPECT_EQ(mi().chosenParty, 0);
  Press(Left);
  EXPECT_EQ(mi().chosenParty, 1);
  Press(B);
  EXPECT_EQ(State(), FocusVertex);
}

TEST_F(PlayerCommands, LAndRJumpToTheFirstStandingPlayerPartyAndCycleThroughTheCamp) {
  Add(Player, 3, {Fighter});
  Add(Player, 0, {Mage});
  Add(Player, 0, {Hunter});
  Add(Enemy, 2, {Fighter}, Stays());
  Add(Enemy, 5, {Fighter}, Stays());
  Start(FocusVertex);
  test::Wipe(P(Player, 0));
  mi().chosenVertex = 4;
  Press(R);
  EXPECT_EQ(State(), FocusParty);
  EXPECT_EQ(mi().chosenVertex, 0);
  EXPECT_EQ(mi().chosenParty, 0);
  Press(R);
  EXPECT_EQ(mi().chosenVertex, 0);
  EXPECT_EQ(mi().chosenParty, 1);
  Press(R);  // the fallen party on 3 is skipped
  EXPECT_EQ(mi().chosenParty, 0);
  Press(L);
  EXPECT_EQ(mi().chosenParty, 1);
  // From a computer party L and R go through its own camp.
  mi().chosenVertex = 2;
  mi().chosenParty = 0;
  Press(R);
  EXPECT_EQ(mi().chosenVertex, 5);
  Press(R);
  EXPECT_EQ(mi().chosenVertex, 2);
}

// Parties with standing members can be off the map (one left out of the
// deployment); the cursor is never sent to one, and a move is only ordered
// along a route.
struct OffMapCase {
  const char* name;
  std::vector<int64> players, enemies;  // places of each camp's parties, in list order
  MapCursorStateType state;             // the state the map starts in
  int64 from;                           // the cursor's spot (the menu opens on its first party)
  AbstractGamepadButton button;         // pressed once, unless the map starts in Healing
  int64 vertex;                         // where the cursor ends
  MapCursorStateType after;
  std::string_view sound;               // the last sound heard, empty for none
};
void PrintTo(const OffMapCase& c, std::ostream* os) { *os << c.name; }

class OffMap : public PlayerCommands, public ::testing::WithParamInterface<OffMapCase> {
 protected:
  void SetUp() override {
    PlayerCommands::SetUp();
    saved = g.audioPlayer;
    audio = platform::AudioContext::CreateOffline(AudioSampleRate);
    g.audioPlayer = NewAudioPlayer(audio);
  }
  void TearDown() override {
    g.audioPlayer = saved;
    PlayerCommands::TearDown();
  }
  std::string LastSound() const {
    std::vector<platform::PlayerSnapshot> heard = audio->Players();
    return heard.empty() ? std::string{} : heard.back().label;
  }
  std::shared_ptr<platform::AudioContext> audio;
  std::shared_ptr<AudioPlayer> saved;
};

TEST_P(OffMap, NoPartyOffTheMapIsChosenAndAMoveNeedsARoute) {
  const OffMapCase& c = GetParam();
  // The flow map and a spot 6 without routes.
  VertexList spots = *map->initialMapInfo.vertex;
  spots.push_back({1100, 600});
  map->initialMapInfo.SetMap(spots, {{0, 1}, {1, 2}, {0, 3}, {1, 4}, {3, 4}, {4, 5}});
  for (int64 v : c.players) Add(Player, v, {Fighter});
  for (int64 v : c.enemies) Add(Enemy, v, {Fighter}, Stays());
  map->initialMapInfo.chosenVertex = c.from;
  map->initialMapInfo.chosenParty = 0;
  map->initialMapInfo.chosenMenu = FocusMovement;
  Start(c.state);
  if (c.state == Healing) {
    Run(1);
  } else {
    Press(c.button);
  }
  EXPECT_EQ(mi().chosenVertex, c.vertex);
  EXPECT_EQ(State(), c.after);
  EXPECT_EQ(LastSound(), c.sound);
}

const std::string_view kChange = SeChangeChoice.FileName;

INSTANTIATE_TEST_SUITE_P(
    Parties, OffMap,
    ::testing::Values(
        OffMapCase{"PhaseStartPassesOverIt", {Heaven, 3}, {2}, Healing, 5, A, 3, FocusVertex, ""},
        OffMapCase{"PhaseStartWithNobodyOnTheMapGoesToSpot0", {Heaven}, {2}, Healing, 5, A, 0, FocusVertex, ""},
        OffMapCase{"FreeCursorRPassesOverIt", {Heaven, 3}, {2}, FocusVertex, 4, R, 3, FocusParty, ""},
        OffMapCase{"FreeCursorLWithNobodyOnTheMapStays", {Heaven}, {2}, FocusVertex, 2, L, 2, FocusVertex, ""},
        OffMapCase{"MenuRCyclesPastIt", {0, Heaven, 3}, {2}, FocusParty, 0, R, 3, FocusParty, kChange},
        OffMapCase{"MenuLWrapsPastIt", {0, 3, Heaven}, {2}, FocusParty, 0, L, 3, FocusParty, kChange},
        OffMapCase{"MenuRAloneOnTheMapStays", {0, Heaven}, {2}, FocusParty, 0, R, 0, FocusParty, kChange},
        OffMapCase{"MenuRThroughAComputerCamp", {0}, {2, Heaven, 5}, FocusParty, 2, R, 5, FocusParty, kChange},
        OffMapCase{"MoveFromASpotWithoutRoutesIsRefused", {6}, {2}, FocusParty, 6, A, 6, FocusParty,
                   SeUnable.FileName}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCommands, StandingByHealsOnAStrongSpotAndKeepsTheMenuOnTheNextUnmovedParty) {
  Add(Player, 0, {Fighter});  // spot 0 is strong
  Add(Player, 0, {Mage});
  Add(Player, 1, {Hunter});
  Add(Enemy, 2, {Fighter}, Stays());
  Start(FocusVertex);
  Unit& wounded = *P(Player, 1).member[0];
  wounded.hitPoint = 40;
  mi().chosenVertex = 0;
  Press(A);
  Press(Down);
  ASSERT_EQ(mi().chosenMenu, FocusStandBy);
  Press(A);  // the first party is unhurt: no sparkle
  EXPECT_TRUE(P(Player, 0).hasMoved);
  EXPECT_TRUE(sparkles.empty());
  EXPECT_EQ(State(), FocusParty);
  EXPECT_EQ(mi().chosenParty, 1);
  EXPECT_EQ(mi().chosenMenu, FocusMovement);
  Press(Down);
  Press(A);
  EXPECT_EQ(wounded.hitPoint, 40 + wounded.GetMaxHitPoint() / 4);
  EXPECT_EQ(sparkles, (std::vector<std::pair<int64, int64>>{{200, 150}}));
  EXPECT_EQ(State(), FocusVertex);
  // On a plain spot nobody heals.
  Unit& other = *P(Player, 2).member[0];
  other.hitPoint = 40;
  mi().chosenVertex = 1;
  Press(A);
  Press(Down);
  Press(A);
  EXPECT_EQ(other.hitPoint, 40);
  EXPECT_EQ(sparkles.size(), 1u);
}

struct StatusCase {
  const char* name;
  Camp camp;
  bool readOnlyMap;
  bool moved;
  PartyMenuStateType highlighted;
  bool readOnlyScreen, enemyMode;
  int64 chosenIndex;
};

class StatusScreen : public PlayerCommands, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusScreen, OpensReadOnlyForOtherCampsAndDuringTheMission) {
  const StatusCase& c = GetParam();
  Add(Player, 0, {Fighter, Mage});
  Add(Player, 3, {Hunter});  // keeps the phase open when the first has moved
  Add(Enemy, 2, {Fighter, Soldier}, Stays());
  map->isReadOnly = c.readOnlyMap;
  Start(FocusVertex);
  std::vector<MapStatusRequest> asked;
  mapHooks.makeStatusScene = [&](GlobalMapScene&, const MapStatusRequest& r) {
    asked.push_back(r);
    return std::make_shared<ScreenStub>();
  };
  Party& p = P(c.camp, 0);
  p.hasMoved = c.moved;
  mi().chosenVertex = p.place;
  mi().chosenParty = 0;
  mi().mapCursorStateType = FocusParty;
  mi().chosenMenu = c.highlighted;
  Press(A);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].members, p.member);
  EXPECT_EQ(asked[0].readOnlyMode, c.readOnlyScreen);
  EXPECT_EQ(asked[0].enemyMode, c.enemyMode);
  EXPECT_EQ(asked[0].chosenIndex, c.chosenIndex);
  EXPECT_NE(dynamic_cast<ScreenStub*>(g.scene.get()), nullptr);
  EXPECT_EQ(State(), FocusParty);
}

INSTANTIATE_TEST_SUITE_P(
    Parties, StatusScreen,
    ::testing::Values(StatusCase{"EnemyWhateverHighlighted", Enemy, false, false, FocusMovement, true, true, 4},
                      StatusCase{"MovedPlayerParty", Player, false, true, FocusStandBy, true, false, 4},
                      StatusCase{"PlayerDuringTheMission", Player, false, false, FocusStatusCheck, true, false, 4},
                      StatusCase{"PlayerOnTheMapCheck", Player, true, false, FocusMovement, false, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCommands, TheMenuOffersTheTrapOnlyToAPartyThatCanLayOne) {
  Add(Player, 0, {Fighter});
  Add(Player, 3, {Assassin});
  Add(Enemy, 2, {Fighter}, Stays());
  Start(FocusVertex);
  test::SetUniqueSkill(*P(Player, 1).member[0], test::FixedSkill(VenomTrapper, 1, 50, 30));
  mi().mapCursorStateType = FocusParty;
  Press(Up);
  EXPECT_EQ(mi().chosenMenu, FocusReorganization);  // four items wrap
  mi().chosenVertex = 3;
  mi().chosenMenu = FocusMovement;
  Press(Up);
  EXPECT_EQ(mi().chosenMenu, SetTrap);  // five items
  Press(Down);
  EXPECT_EQ(mi().chosenMenu, FocusMovement);
  // The trap kind cycles only while the trap item is highlighted.
  Press(X);
  EXPECT_EQ(mi().chosenTrap, Poisoned);
  mi().chosenMenu = SetTrap;
  std::vector<AbnormityType> kinds;
  for (int i = 0; i < 5; ++i) {
    Press(X);
    kinds.push_back(mi().chosenTrap);
  }
  EXPECT_EQ(kinds, (std::vector<AbnormityType>{Paralyzed, Blinded, Cursed, Poisoned, Paralyzed}));
  // On a computer party the menu stays on its status.
  mi().chosenVertex = 2;
  Press(Down);
  EXPECT_EQ(mi().chosenMenu, FocusStatusCheck);
}

class LayingTraps : public PlayerCommands {
 protected:
  // Two trappers: a on spot 1, b on spot 4.
  void SetUpTrappers() {
    Add(Player, 1, {Assassin});
    Add(Player, 4, {Assassin});
    Add(Enemy, 2, {Fighter}, Stays());
    Start(FocusVertex);
    a = P(Player, 0).member[0];
    b = P(Player, 1).member[0];
    for (Unit* u : {a, b}) test::SetUniqueSkill(*u, test::FixedSkill(VenomTrapper, 1, 100, 30));
  }
  void LayWith(size_t party, int64 spot, AbnormityType kind) {
    Party* p = &P(Player, party);
    p->place = spot;
    p->hasMoved = false;
    mi().chosenVertex = spot;
    std::vector<Party*> here = mi().GetPartyListAt(spot);
    mi().chosenParty = std::find(here.begin(), here.end(), p) - here.begin();
    mi().chosenMenu = SetTrap;
    mi().chosenTrap = kind;
    mi().mapCursorStateType = FocusParty;
    Press(A);
  }
  Unit* a = nullptr;
  Unit* b = nullptr;
};

TEST_F(LayingTraps, OneUnitKeepsOneTrapAndNeverTakesAnotherUnitsTrap) {
  SetUpTrappers();
  LayWith(0, 1, Paralyzed);
  EXPECT_EQ(Spot(1).trapper, a);
  EXPECT_EQ(Spot(1).trapType, Paralyzed);
  EXPECT_TRUE(P(Player, 0).hasMoved);
  EXPECT_EQ(State(), FocusParty);  // the menu stays open on the party
  EXPECT_TRUE(a->venomTrapped);
  EXPECT_EQ(a->venomTrappedVertex, 1);

  LayWith(1, 1, Cursed);  // the spot already has a trap: nothing happens
  EXPECT_EQ(Spot(1).trapper, a);
  EXPECT_FALSE(P(Player, 1).hasMoved);
  EXPECT_FALSE(b->venomTrapped);

  LayWith(0, 4, Blinded);  // a second trap elsewhere takes the first away
  EXPECT_FALSE(Spot(1).IsTrapped());
  EXPECT_EQ(Spot(4).trapper, a);
  EXPECT_EQ(Spot(4).trapType, Blinded);

  // a's trap on 4 springs; b lays one there; a's next trap leaves b's alone.
  Spot(4).trapper = nullptr;
  LayWith(1, 4, Poisoned);
  EXPECT_EQ(Spot(4).trapper, b);
  LayWith(0, 3, Cursed);
  EXPECT_EQ(Spot(4).trapper, b);
  EXPECT_EQ(Spot(3).trapper, a);
}

// The panel of a player attack from spot 1 on the enemy on spot 2.
class Confirmation : public PlayerCommands {
 protected:
  void OpenAttack() {
    Add(Player, 1, {Fighter, Mage, Hunter});
    Add(Player, 3, {Soldier});
    Add(Enemy, 2, {Fighter}, Stays());
    map->initialMapInfo.chosenVertex = 1;
    map->initialMapInfo.chosenDestination = 2;
    Start(PartyMoving);
    Run(30);
    ASSERT_EQ(State(), BattleConfirmation);
  }
  BattleConfirmationState& cs() { return mi().confirmationState; }
  std::vector<Unit*> members() { return P(Player, 0).member; }
};

TEST_F(Confirmation, MembersSwapInTwoPicksAndTheFormationFollows) {
  OpenAttack();
  int saved = 0;
  std::vector<Unit*> savedOrder;
  mapHooks.saveFormation = [&](GlobalMapScene& m) {
    saved += 1;
    savedOrder = m.mapInfo.party[Player][0].member;
  };
  const std::vector<Unit*> before = members();
  Press(Up);  // wraps from the start row to the last member
  EXPECT_EQ(cs().chosen, 3);
  Press(A);
  EXPECT_TRUE(cs().isChosenFirst);
  EXPECT_EQ(cs().firstChosen, 2);
  Press(Down);
  EXPECT_EQ(cs().chosen, 0);
  Press(Down);
  Press(A);
  EXPECT_FALSE(cs().isChosenFirst);
  EXPECT_EQ(members(), (std::vector<Unit*>{before[2], before[1], before[0]}));
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(savedOrder, members());
  EXPECT_EQ(State(), BattleConfirmation);
  EXPECT_TRUE(battles.empty());

  Press(B);  // an attack can be taken back
  EXPECT_EQ(State(), FocusDestinationVertex);
}

TEST_F(Confirmation, ASwapBeyondTheChosenPartysMembersIsRefused) {
  Add(Player, 0, {Fighter, Mage, Hunter});
  Add(Player, 0, {Soldier});
  Add(Enemy, 1, {Fighter}, test::Moves({{true, 0}}));
  Start(FocusVertex, Enemy);
  Run(31);
  ASSERT_EQ(State(), BattleConfirmation);
  int saved = 0;
  mapHooks.saveFormation = [&](GlobalMapScene&) { saved += 1; };
  const std::vector<Unit*> before = P(Player, 0).member;
  Press(Down);
  Press(A);  // pick member 1 of the first party
  EXPECT_TRUE(cs().isChosenFirst);
  Press(Right);
  EXPECT_FALSE(cs().isChosenFirst);  // switching parties clears the pick
  EXPECT_EQ(cs().chosen, 1);         // but keeps the row
  Press(Left);
  Press(Up);
  Press(Up);
  EXPECT_EQ(cs().chosen, 3);  // wraps through the start row to the last member
  Press(Right);
  EXPECT_EQ(cs().chosen, 3);
  Press(A);  // row 3 beyond the one-member party can be picked ...
  EXPECT_TRUE(cs().isChosenFirst);
  EXPECT_EQ(cs().firstChosen, 2);
  Press(A);  // ... but no swap comes of it
  EXPECT_TRUE(cs().isChosenFirst);
  EXPECT_EQ(cs().firstChosen, 2);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(P(Player, 0).member, before);
  EXPECT_EQ(P(Player, 1).member.size(), 1u);
}

TEST_F(Confirmation, XStartsTheBattleFromAnyRowAndTheLeftTriggerFromTheStartRow) {
  OpenAttack();
  Press(Down);
  Press(X);
  EXPECT_EQ(battles.size(), 1u);

  battles.clear();
  OpenAttack();
  platform::InputScriptPadButton(6, true);
  Run(1);
  platform::InputScriptPadButton(6, false);
  EXPECT_EQ(battles.size(), 1u);
}

TEST_F(PlayerCommands, TheWholeMenuEndsTheTurnOrOpensTheSettingsAndTips) {
  StartOnSpot0();
  std::shared_ptr<Scene> configFrom, tipsFrom;
  mapHooks.makeConfigScene = [&](std::shared_ptr<Scene> from) {
    configFrom = from;
    return std::make_shared<ScreenStub>();
  };
  mapHooks.makeTipsScene = [&](std::shared_ptr<Scene> from) {
    tipsFrom = from;
    return std::make_shared<ScreenStub>();
  };
  Press(X);
  ASSERT_EQ(State(), WholeMenu);
  EXPECT_EQ(mi().chosenWholeMenu, FocusTurnEnd);
  Press(Up);
  EXPECT_EQ(mi().chosenWholeMenu, FocusGoToTips);
  Press(A);
  EXPECT_EQ(tipsFrom.get(), map.get());
  EXPECT_EQ(State(), WholeMenu);  // open again when the tips hand back
  g.scene = map;
  Press(Up);
  Press(A);
  EXPECT_EQ(configFrom.get(), map.get());
  g.scene = map;
  Press(Down);
  Press(Down);
  EXPECT_EQ(mi().chosenWholeMenu, FocusTurnEnd);
  Press(B);
  EXPECT_EQ(State(), FocusVertex);
  Press(X);
  Press(A);
  Run(1);
  EXPECT_EQ(mi().phase, Enemy);
}

TEST_F(PlayerCommands, BOnTheMapCheckGoesBackToThePreparationMenu) {
  Add(Player, 0);
  Add(Enemy, 2);
  map->isReadOnly = true;
  map->isInMission = true;
  Start(FocusVertex);
  int made = 0;
  mapHooks.makePreparationScene = [&](GlobalMapScene&) {
    made += 1;
    return std::make_shared<ScreenStub>();
  };
  Press(B);
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(map->isReadOnly);
  EXPECT_FALSE(map->isInMission);
  EXPECT_EQ(State(), PhaseChanging);
  EXPECT_EQ(mi().clock, 0);
  EXPECT_NE(dynamic_cast<ScreenStub*>(g.scene.get()), nullptr);
  // During the mission B on the free cursor does nothing.
  g.scene = map;
  mi().mapCursorStateType = FocusVertex;
  Press(B);
  EXPECT_EQ(made, 1);
}

TEST_F(PlayerCommands, ThePlayerPhaseEndsAfterTheLastPartyHasActedWhateverMenuIsOpen) {
  StartOnSpot0();
  P(Player, 1).hasMoved = true;
  mi().chosenVertex = 0;
  Press(A);
  Press(Down);
  Run(1, {{runner->Frame() + 1, {A}}});  // stand by: the last party has acted
  EXPECT_EQ(mi().phase, Player);
  Run(1, {{runner->Frame() + 1, {}}});
  EXPECT_EQ(mi().phase, Enemy);
  EXPECT_EQ(State(), PhaseChanging);
}

TEST_F(PlayerCommands, AMenuItemOutsideTheFiveStopsTheProgram) {
  // A fresh process: a forked one would run the display's exit handlers.
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  StartOnSpot0();
  mi().mapCursorStateType = FocusParty;
  mi().chosenParty = 0;
  mi().chosenMenu = PartyMenuStateTypeCount;
  EXPECT_EXIT(
      {
        test::LogToStderr();
        Press(A);
      },
      ::testing::ExitedWithCode(1), "UNREACHABLE HERE!");
}

}  // namespace
}  // namespace vs
