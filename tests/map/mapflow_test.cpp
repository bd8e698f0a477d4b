/*
 * Drives the map's flow state machine update by update through the FlowMapTest fixture: parties
 * are placed with Add, the map is entered in a chosen state and phase with Start, and Run advances
 * it with optional pad scripts while State() and mi() expose the cursor state and map info. The
 * tests pin down phase banners and their turn count, phase-start healing and status cures,
 * computer parties' moves and waits, the durations that change in high-speed mode, events that
 * take over an update, Reset, clearing, and the sortie from a read-only map. Several tests set
 * fields of mi() directly between runs to put the map in a state that play would take long to
 * reach.
 */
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

// One trace entry: the update on which the state or phase changed and the values it changed to;
// equality over all three fields lets whole traces be compared with EXPECT_EQ.
struct Step {
  int update;
  MapCursorStateType state;
  Camp phase;
  bool operator==(const Step& o) const {
    return std::tie(update, state, phase) == std::tie(o.update, o.state, o.phase);
  }
};
// Lets gtest print a mismatching step; the state prints as its number and the phase by name.
std::ostream& operator<<(std::ostream& os, const Step& s) {
  return os << "{" << s.update << ", state " << s.state << ", " << String(s.phase) << "}";
}

struct CycleCase {
  const char* name;
  bool highSpeed;
  int turnEndPress;  // the update on which the player opens the whole menu (and decides next)
  // Updates run in all; the recorded trace must match the expected one exactly, so a late extra
  // change also fails.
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
  // The strategy is kept so the test can read how many times its party was asked to act.
  auto enemy = Stays();
  Add(Enemy, 2, {Fighter}, enemy);
  Add(Enemy, 5);
  auto wild = Stays();
  Add(ThirdForce, 4, {Slime}, wild);
  // Entering on the player banner makes the first updates count the banner's length, 60 updates
  // normally and 31 at high speed.
  Start(PhaseChanging);
  HighSpeedMode = c.highSpeed;

  std::vector<Step> trace;
  MapCursorStateType state = State();
  Camp phase = mi().phase;
  // Stays -1 unless the first update ran, so a missing first banner tick fails the check below.
  int64 turnAfterFirstBanner = -1;
  for (int u = 1; u <= c.lastUpdate; ++u) {
    PadScript pad;
    // X opens the whole menu on its default item, turn end; A on the next update decides it, and
    // the empty entry after that releases every button so A is not held into the next phase.
    if (u == c.turnEndPress) pad[u] = {X};
    if (u == c.turnEndPress + 1) pad[u] = {A};
    if (u == c.turnEndPress + 2) pad[u] = {};
    Run(1, pad);
    // The turn counter goes from 0 to 1 on the banner's first update.
    if (u == 1) turnAfterFirstBanner = mi().turn;
    // Only changes are recorded, so each entry marks the first update spent in a new state or
    // phase.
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
  // The enemy on spot 5 has no strategy and is not counted here; its turn shows in the trace only
  // as a second wait.
  EXPECT_EQ(enemy->asked, 1);       // each computer party is asked once per phase
  EXPECT_EQ(wild->asked, 1);
  EXPECT_FALSE(P(Player, 0).hasMoved);
}

// Normal: the turn end decided on 63 shows on 64, the enemy banner lasts 60 updates (64 to 124),
// one healing update follows, and each computer party's wait lasts 15 (126 to 141, 142 to 157). At
// high speed the banner is 31 updates and each wait 1 (68 to 69).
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


// A scene that counts its updates, as the chain's scenes do.
struct CountingScene : Scene {
  void Draw(platform::Image&) override {}
  MaybeError Update() override {
    updates += 1;
    return std::nullopt;
  }
  // Counts Update calls, so a test can tell whether the scene became the one being run.
  int updates = 0;
};

TEST_F(FlowMapTest, AnEventDueAtTheStartOfAnUpdateTakesThatWholeUpdate) {
  Add(Player, 0);
  Add(Enemy, 2);
  bool due = false;
  int fired = 0;
  // The first lambda is read as the event's due condition and the second runs when it fires.
  map->event = {std::make_shared<EventFunc>([&](GlobalMapScene&) { return due; },
                                            [&](GlobalMapScene&) { fired += 1; })};
  Start(PhaseChanging);
  Run(59);
  EXPECT_EQ(State(), PhaseChanging);
  due = true;
  // Had the event not been due, this update would have ended the banner, as the next update shows.
  Run(1);  // the clock reaches the banner's end, but the event takes the update
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(State(), PhaseChanging);
  EXPECT_EQ(mi().clock, 60);
  Run(1);
  // due is still true, yet the event does not fire a second time.
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(State(), Healing);
}

TEST_F(FlowMapTest, TheReturnFromABattleFiresTheDueVictoryEventOverTheSlide) {
  Add(Player, 1);
  Add(Enemy, 2);
  map->initialMapInfo.chosenVertex = 1;
  map->initialMapInfo.chosenDestination = 2;
  auto victory = std::make_shared<CountingScene>();
  map->event = {std::make_shared<EventBase>(AreAllEnemyDead, [&] { return victory; })};
  // The battle hook wipes the defending party, so every enemy is dead as soon as the battle
  // returns.
  outcome = [](Party&, Party& defense) { test::Wipe(defense); };
  Start(PartyMoving);
  Run(30);
  // A on the confirmation panel, then its release; by the second update the win has been applied
  // and the event's scene is current.
  Run(2, {{runner->Frame() + 1, {A}}, {runner->Frame() + 2, {}}});
  EXPECT_EQ(g.scene, victory);  // the slide back to the map was dropped
  EXPECT_EQ(P(Player, 0).place, 2);
  Run(1);
  EXPECT_EQ(victory->updates, 1);
}

TEST_F(FlowMapTest, ResetRestartsFromTheStartStateWithoutTrapsAndFiresTheFirstDueEvent) {
  Add(Player, 0, {Assassin, Fighter});
  // A strategy that moves to spot 1 once; next is its position in that list.
  auto strategy = Moves({{true, 1}});
  Add(Enemy, 2, {Fighter}, strategy);
  int first = 0, second = 0;
  map->event = {std::make_shared<EventFunc>(alwaysTrue, [&](GlobalMapScene&) { first += 1; }),
                std::make_shared<EventFunc>(alwaysTrue, [&](GlobalMapScene&) { second += 1; })};
  std::deque<Unit> roster(2, test::MakeUnit("控え", Hunter, 3));
  // Units outside the deployed parties, handed to the map through the hook so Reset can restore
  // them as well.
  mapHooks.rosterUnits = [&](GameState*) { return std::vector<Unit*>{&roster[0], &roster[1]}; };
  Start(FocusVertex);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);

  // Play a little: the enemy moves, units are hurt, traps are laid.
  strategy->next = 1;
  mi().party[Enemy][0].place = 1;
  mi().turn = 4;
  mi().party[Player][0].member[1]->hitPoint = 1;
  mi().party[Player][0].hasMoved = true;
  roster[0].hitPoint = 0;
  roster[1].Trap(3);
  Spot(3).trapper = &roster[1];
  Spot(4).trapper = mi().party[Player][0].member[0];
  map->isInMission = true;
  // With no scene current, the check after Reset shows that Reset makes the map the current scene
  // itself.
  g.scene = nullptr;

  map->Reset();
  EXPECT_TRUE(MapIsCurrent());
  EXPECT_EQ(first, 2);  // the chain replays from its first event
  EXPECT_EQ(second, 0);
  // Reset keeps the mission flag while restoring the map info, parties, units and spots.
  EXPECT_TRUE(map->isInMission);
  EXPECT_EQ(mi().turn, 0);
  EXPECT_EQ(mi().party[Enemy][0].place, 2);
  EXPECT_EQ(strategy->next, 0u);
  EXPECT_FALSE(mi().party[Player][0].hasMoved);
  for (Unit* u : mi().party[Player][0].member) EXPECT_EQ(u->hitPoint, u->GetMaxHitPoint());
  for (const Unit& u : roster) {
    EXPECT_EQ(u.hitPoint, u.GetMaxHitPoint());
    EXPECT_FALSE(u.venomTrapped);
  }
  // Both traps go: the one laid by a roster unit and the one laid by a deployed member.
  for (const Vertex& v : *mi().vertex) EXPECT_FALSE(v.IsTrapped());
}

TEST_F(FlowMapTest, ClearedMapAdvancesToTheNextChapterOnTheNextUpdateWithoutAnEvent) {
  Add(Player, 0);
  Add(Enemy, 2);
  bool due = false;
  map->event = {std::make_shared<EventFunc>([&](GlobalMapScene&) { return due; }, [](GlobalMapScene&) {})};
  int advanced = 0;
  mapHooks.goToNextChapter = [&](GameState*) { advanced += 1; };
  Start(Cleared);
  Run(1);
  // The map is not cleared yet, so the Cleared state waits.
  EXPECT_EQ(advanced, 0);
  map->isCleared = true;
  due = true;
  Run(1);
  // The due event takes this update, so the chapter does not advance on it.
  EXPECT_EQ(advanced, 0);
  Run(1);
  // Once the event has fired it is not due again, and the cleared map moves on.
  EXPECT_EQ(advanced, 1);
}

TEST_F(FlowMapTest, AStandingCamplessPhaseIsSkippedBeforeItsFirstTick) {
  Add(Player, 0);
  Add(Enemy, 2, {Fighter}, Stays());
  Add(ThirdForce, 4, {Slime});
  Start(EnemyWait, Enemy);
  test::Wipe(P(ThirdForce, 0));  // (a restart gives every unit full hit points)
  // Sent off the map, so the third force has no standing party on any spot.
  P(ThirdForce, 0).place = Heaven;
  // The enemy party has acted and waited: the phase ends when the clock reaches 15.
  mi().party[Enemy][0].hasMoved = true;
  Run(14);
  EXPECT_EQ(mi().phase, Enemy);
  Run(1);
  EXPECT_EQ(mi().phase, ThirdForce);
  EXPECT_EQ(State(), PhaseChanging);
  // The skipped phase also resets the clock, and the turn counter moves only on the next player
  // banner's first tick.
  Run(1);  // nobody of the third force stands: straight on to the player
  EXPECT_EQ(mi().phase, Player);
  EXPECT_EQ(State(), PhaseChanging);
  EXPECT_EQ(mi().clock, 0);
  EXPECT_EQ(mi().turn, 0);
  Run(1);
  EXPECT_EQ(mi().turn, 1);
}

TEST_F(FlowMapTest, PhaseStartHealsOnStrongSpotsAndCuresStatesByChance) {
  Add(Player, 0, {Fighter, Mage});  // spot 0 is strong
  Add(Player, 1, {Hunter});
  Add(Player, 3, {Soldier});
  Add(Enemy, 2);
  Start(PhaseChanging);
  Party& strong = P(Player, 0);
  Party& plain = P(Player, 1);
  Party& away = P(Player, 2);
  Unit& hurt = *strong.member[0];
  hurt.hitPoint = 100;
  // The fields read as {_, isValid, abnormality degree, _}; a higher degree makes a cure less
  // likely.
  hurt.status[Cursed] = {false, true, 0, 0};     // degree 0: always cured
  hurt.status[Blinded] = {false, true, 1000, 0};  // all but certain to stay
  Unit& p = *plain.member[0];
  p.status[Poisoned] = {false, true, 20, 0};  // cured with chance 1/2
  p.hitPoint = 10;
  away.place = Heaven;
  away.hasMoved = true;
  away.member[0]->status[Paralyzed] = {false, true, 0, 0};

  // The draws of this update, in list, member and slot order: Blinded, then
  // Cursed of the hurt member (degree 0 is cured whatever the draw), then
  // Poisoned of the plain party's member.
  const std::uint64_t seed = test::SeedWhere([](RandomSource& r) {
    // The cure chance these draws imply is 20/(20+degree): degree 1000 stays on any draw at or
    // above 20/1020, and degree 20 is cured below 1/2.
    const bool stays = r.Float64() >= 20.0 / 1020.0;
    // Cursed takes a draw even though degree 0 is cured whatever it is.
    r.Float64();
    const bool cured = r.Float64() < 0.5;
    return stays && cured;
  });
  random.Seed(seed);
  // The banner's 60 updates; healing happens on the first update in Healing.
  Run(60);
  EXPECT_EQ(State(), Healing);
  Run(1);
  EXPECT_FALSE(hurt.status[Cursed].isValid);
  EXPECT_TRUE(hurt.status[Blinded].isValid);
  // A failed cure still lowers the degree by 20, from 1000 to 980.
  EXPECT_EQ(hurt.status[Blinded].abnormality, 980);
  EXPECT_FALSE(p.status[Poisoned].isValid);
  EXPECT_EQ(p.hitPoint, 10);  // not a strong spot
  // Phase start heals a tenth of the maximum on a strong spot, less than the quarter that standing
  // by gives.
  EXPECT_EQ(hurt.hitPoint, 100 + hurt.GetMaxHitPoint() / 10);
  EXPECT_TRUE(away.member[0]->status[Paralyzed].isValid);  // off the map: neither cured
  EXPECT_FALSE(away.hasMoved);                             // but ready again
  // One sparkle at spot 0's position; the cure on the plain spot gives none.
  EXPECT_EQ(sparkles, (std::vector<std::pair<int64, int64>>{{200, 150}}));
  EXPECT_TRUE(mi().healing);

  // The sparkle holds the phase start for 50 ticks in all.
  Run(48);
  EXPECT_EQ(State(), Healing);
  Run(1);
  EXPECT_EQ(State(), FocusVertex);
  EXPECT_FALSE(mi().healing);
  EXPECT_EQ(mi().chosenVertex, 0);
}

TEST_F(FlowMapTest, AfterHealingTheCursorFindsTheFirstStandingPlayerPartyInEveryPhase) {
  Add(Player, 3);
  Add(Player, 1);
  Add(Enemy, 2, {Fighter}, Stays());
  map->initialMapInfo.chosenVertex = 5;
  Start(Healing, Enemy);
  // The first party, on spot 3, is down, so the cursor goes to the second party's spot 1 and not
  // to the starting spot 5.
  test::Wipe(P(Player, 0));
  Run(1);
  EXPECT_EQ(State(), FocusVertex);
  EXPECT_EQ(mi().chosenVertex, 1);

  test::Wipe(P(Player, 1));
  // Rewinding the state and clock runs the healing tick again with nobody standing.
  mi().mapCursorStateType = Healing;
  mi().clock = 0;
  Run(1);
  EXPECT_EQ(mi().chosenVertex, 0);  // nobody standing: spot 0
}

TEST_F(FlowMapTest, TheBossTrackIsReleasedWhenThePlayerPhaseBeginsUnlessItIsPermanent) {
  for (const char* type : {"Turn", "Permanent"}) {
    SCOPED_TRACE(type);
    // Add appends to the party list, so each pass starts from an empty one.
    map->initialMapInfo.party = {};
    Add(Player, 0);
    Add(Enemy, 2);
    map->chapterBgm.bossBgmType = type;
    map->chapterBgm.startBossBattle = true;
    NowPlaying = "Battle05";
    Start(PhaseChanging, Enemy);
    Run(1);
    EXPECT_EQ(NowPlaying, "Battle05");  // not in a computer phase
    // Switching the phase while the banner runs makes the next tick a player banner tick.
    mi().phase = Player;
    Run(1);
    const bool permanent = std::string(type) == "Permanent";
    // Turn-bound boss music falls back to the map's track and clears the flag; a permanent one
    // keeps both.
    EXPECT_EQ(NowPlaying, permanent ? "Battle05" : "WildRoad");
    EXPECT_EQ(map->chapterBgm.startBossBattle, permanent);
  }
}

struct SortieCase {
  const char* name;
  bool withParty;
};

class Sortie : public FlowMapTest, public ::testing::WithParamInterface<SortieCase> {};

TEST_P(Sortie, StartsTheMissionOnlyWithAPlayerParty) {
  if (GetParam().withParty) Add(Player, 0);
  Add(Enemy, 2);
  map->isReadOnly = true;
  NowPlaying = "TeaTime";
  Start(FocusVertex);
  HighSpeedMode = true;
  if (GetParam().withParty) P(Player, 0).member[0]->hitPoint = 3;
  // Set so the test can see that the mission start makes the enemy ready again.
  P(Enemy, 0).hasMoved = true;
  // On a read-only map, ending the turn is the sortie: with no player party it changes nothing at
  // all.
  TurnEnd(*map);
  if (!GetParam().withParty) {
    EXPECT_TRUE(map->isReadOnly);
    EXPECT_FALSE(map->isInMission);
    EXPECT_EQ(State(), FocusVertex);
    EXPECT_TRUE(HighSpeedMode);
    EXPECT_EQ(NowPlaying, "TeaTime");
    return;
  }
  EXPECT_FALSE(map->isReadOnly);
  EXPECT_TRUE(map->isInMission);
  EXPECT_EQ(State(), MissionStarting);
  EXPECT_FALSE(HighSpeedMode);
  EXPECT_EQ(NowPlaying, "WildRoad");
  EXPECT_FALSE(P(Enemy, 0).hasMoved);
  EXPECT_EQ(P(Player, 0).member[0]->hitPoint, P(Player, 0).member[0]->GetMaxHitPoint());
  // The mission start lasts 165 updates before the player banner begins.
  Run(164);
  EXPECT_EQ(State(), MissionStarting);
  Run(1);
  EXPECT_EQ(State(), PhaseChanging);
  EXPECT_EQ(mi().phase, Player);
}

INSTANTIATE_TEST_SUITE_P(ReadOnlyMap, Sortie,
                         ::testing::Values(SortieCase{"WithAParty", true}, SortieCase{"WithoutOne", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowMapTest, TurnEndHealsUnmovedPartiesOnStrongSpotsAndEndsThePhaseNextUpdate) {
  Add(Player, 0, {Fighter});
  Add(Player, 0, {Mage});
  Add(Player, 3, {Hunter});
  Add(Enemy, 2, {Fighter}, Stays());
  Start(FocusVertex);
  P(Player, 0).member[0]->hitPoint = 50;
  P(Player, 1).member[0]->hitPoint = 50;
  // A moved party neither heals nor adds a sparkle; the party on plain spot 3 is unmoved but heals
  // nothing.
  P(Player, 1).hasMoved = true;  // moved: no stand-by healing
  P(Player, 2).member[0]->hitPoint = 50;
  TurnEnd(*map);
  // Turn end gives unmoved parties on a strong spot the same quarter of the maximum as standing
  // by.
  EXPECT_EQ(P(Player, 0).member[0]->hitPoint, 50 + P(Player, 0).member[0]->GetMaxHitPoint() / 4);
  EXPECT_EQ(P(Player, 1).member[0]->hitPoint, 50);
  EXPECT_EQ(P(Player, 2).member[0]->hitPoint, 50);
  EXPECT_EQ(sparkles.size(), 1u);
  for (Party* p : mi().GetPartyListBelonging(Player)) EXPECT_TRUE(p->hasMoved);
  // The turn end marks every player party as moved, but the phase changes only on the next update.
  EXPECT_EQ(mi().phase, Player);
  Run(1);
  EXPECT_EQ(mi().phase, Enemy);
  EXPECT_EQ(State(), PhaseChanging);
}

TEST_F(FlowMapTest, YTogglesHighSpeedOnlyWhileTheMapIsCurrentAndNotReadOnly) {
  Add(Player, 0);
  Add(Enemy, 2);
  Start(FocusVertex);
  Press(Y);
  EXPECT_TRUE(HighSpeedMode);
  Press(Y);
  EXPECT_FALSE(HighSpeedMode);
  map->isReadOnly = true;
  Press(Y);
  EXPECT_FALSE(HighSpeedMode);
  map->isReadOnly = false;
  // Brought in by a slide: the slide's own toggle is the one toggle.
  g.scene = MakeStripeSlideTransitionScene(std::make_shared<CountingScene>(), map, true, 30);
  Press(Y);
  EXPECT_TRUE(HighSpeedMode);
}

TEST_F(FlowMapTest, EachComputerPartyIsAskedOnceInListOrderAndMovesItselfFromASharedSpot) {
  Add(Player, 0);
  auto first = Stays();
  auto second = Moves({{true, 1}});
  Add(Enemy, 2, {Fighter}, first);
  Add(Enemy, 2, {Soldier}, second);
  Start(FocusVertex, Enemy);
  // Only the first party is asked on this update; the second waits its turn.
  Run(1);  // the first stays
  EXPECT_EQ(State(), EnemyWait);
  EXPECT_EQ(first->asked, 1);
  EXPECT_EQ(second->asked, 0);
  Run(15);  // the pause ends
  EXPECT_EQ(State(), FocusVertex);
  // The second party is found by its index among the spot's parties, 1, not by the first party
  // standing on that spot.
  Run(1);  // the second sets off from the spot it shares
  EXPECT_EQ(State(), PartyMoving);
  EXPECT_EQ(mi().chosenVertex, 2);
  EXPECT_EQ(mi().chosenParty, 1);
  EXPECT_EQ(mi().GetChosenParty(), &P(Enemy, 1));
  Run(30);
  EXPECT_EQ(P(Enemy, 0).place, 2);
  EXPECT_EQ(P(Enemy, 1).place, 1);
  // The cursor follows the moving party to its destination.
  EXPECT_EQ(mi().chosenVertex, 1);
  EXPECT_EQ(State(), EnemyWait);
  Run(15);
  // The phase reaches the third force even though none was added; as in the skip test, such a
  // phase ends on its first tick.
  EXPECT_EQ(mi().phase, ThirdForce);
  EXPECT_EQ(first->asked, 1);
  EXPECT_EQ(second->asked, 1);
}

TEST_F(FlowMapTest, AMoveArrivesAfter30UpdatesOr16InHighSpeedMode) {
  for (auto [highSpeed, updates] : {std::pair{false, 30}, std::pair{true, 16}}) {
    SCOPED_TRACE(highSpeed ? "high speed" : "normal");
    // Cleared each pass so the second pass does not add parties a second time.
    map->initialMapInfo.party = {};
    Add(Player, 0);
    Add(Player, 3);
    Add(Enemy, 2);
    map->initialMapInfo.chosenVertex = 0;
    map->initialMapInfo.chosenDestination = 1;
    Start(PartyMoving);
    HighSpeedMode = highSpeed;
    // One update short of arrival, the party is still on its starting spot.
    Run(updates - 1);
    EXPECT_EQ(P(Player, 0).place, 0);
    Run(1);
    EXPECT_EQ(P(Player, 0).place, 1);
    EXPECT_EQ(State(), FocusVertex);
  }
}

}  // namespace
}  // namespace vs
