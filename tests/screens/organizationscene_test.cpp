/*
 * Checks the party organisation screen through its public entry points: which operation each pair
 * of picked cells performs, Skip (Y), leaving and writing the parties back, the status sub-screen,
 * cursor movement and reserve scrolling, the map's party menu, and the drawing. An
 * OrganizationCell is {column, row}: columns 0 to 3 are the party boxes with slots in rows 0 to 4,
 * and columns 4 and 5 are the shown reserve columns, 22 rows each. The Organise fixture builds a
 * roster, the parties over it and the screen, captures its sounds and status requests, and drives
 * it one press at a time. Parameterised suites list the parties before and after.
 */
#include "screens/organizationscene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "../map/flowmap.h"
#include "../rules/tables.h"
#include "battle/statusplate.h"
#include "harness/harness.h"
#include "shell/color.h"
#include "shell/config.h"

namespace vs {
namespace {

using Ids = std::vector<std::vector<int64>>;  // each party's member ids, in order

struct ParentStub : Scene {
  void Draw(platform::Image&) override {}
  MaybeError Update() override { return std::nullopt; }
};

// A roster of units 0..n-1 named "兵<id>", the parties as listed, and the
// screen over them; the sounds it plays are kept.
class Organise : public ::testing::Test {
 protected:
  void SetUp() override {
    conf = GlobalConfig::Defaults();
    saved = g.scene;
  }
  // The runner goes first so the screen it holds is released before the previous current scene is
  // put back.
  void TearDown() override {
    runner.reset();
    g.scene = saved;
  }

  // Unit i always gets id i, so the ids in the Ids lists double as roster indexes. Units in no
  // party form the reserve in id order: with kTwo and eight units it is 5 6 7.
  void Make(const Ids& ids, int64 unitCount, int64 place = 0, bool inMission = false,
            std::vector<int64> spots = {}, std::vector<bool> moved = {}) {
    // The old runner and scene are dropped before the roster they point into is cleared and
    // rebuilt.
    runner.reset();
    roster.clear();
    for (int64 i = 0; i < unitCount; ++i) {
      Unit u;
      if (fromTable) {
        // The table is reused cyclically when unitCount exceeds its size; the id is still
        // reassigned below, so ids stay unique.
        u = UnitList[static_cast<size_t>(i) % UnitList.size()];
        u.ResetStatus();
      } else {
        u.Name = "兵" + std::to_string(i);
      }
      u.Id = i;
      roster.push_back(u);
    }
    mapParties.clear();
    for (size_t n = 0; n < ids.size(); ++n) {
      Party p;
      p.camp = Player;
      p.idInCamp = static_cast<int64>(n);
      // Parties past the end of spots stand on spot 0, and those past the end of moved are
      // unmoved.
      p.place = n < spots.size() ? spots[n] : 0;
      p.hasMoved = n < moved.size() && moved[n];
      // Members point into the deque, whose push_back above never moves earlier elements, so these
      // pointers stay valid.
      for (int64 id : ids[n]) p.member.push_back(&roster[static_cast<size_t>(id)]);
      mapParties.push_back(p);
    }
    std::vector<Unit*> units;
    for (Unit& u : roster) units.push_back(&u);
    // The map's list stays as built until the screen is left, so tests can compare mapParties
    // before and after leaving.
    scene = MakeOrganizationScene(units, mapParties, place, inMission, parent);
    scene->gameState = &state;
    scene->playSE = [this](const SoundInfo& s) { heard.push_back(std::string(s.FileName)); };
    // X requests go here: the rules are kept for inspection and a stub stands in for the status
    // screen.
    scene->makeStatusScene = [this](StatusRules r) {
      status = std::make_unique<StatusRules>(std::move(r));
      return std::make_shared<ParentStub>();
    };
    runner = std::make_unique<test::SceneRunner>(scene);
  }

  void Press(AbstractGamepadButton b) {
    // Held on the next frame and released on the one after, so each call is exactly one press edge
    // however many frames have already run.
    runner->Run(2, {{runner->Frame() + 1, {b}}, {runner->Frame() + 2, {}}});
  }
  // The pair picked with the pad: decide on a, then on b.
  void Pick(OrganizationCell a, OrganizationCell b) {
    // The cursor is set directly rather than walked there, so these cases don't depend on cursor
    // movement.
    scene->cursor = a;
    Press(A);
    scene->cursor = b;
    Press(A);
  }
  static Ids IdsOf(const std::vector<Party>& list) {
    Ids out;
    for (const Party& p : list) {
      std::vector<int64> m;
      for (const Unit* u : p.member) m.push_back(u->Id);
      out.push_back(m);
    }
    return out;
  }
  // Reads the screen's working list, not mapParties, which changes only on leaving.
  Ids Parties() const { return IdsOf(scene->party); }
  std::vector<int64> Reserve() const {
    std::vector<int64> r;
    for (const Unit* u : scene->GetReservedUnitList()) r.push_back(u->Id);
    return r;
  }
  std::string Last() const { return heard.empty() ? "" : heard.back(); }

  bool fromTable = false;  // roster units copied from the unit table (for drawing)
  std::deque<Unit> roster;
  std::vector<Party> mapParties;
  GameState state;
  std::shared_ptr<Scene> parent = std::make_shared<ParentStub>();
  std::shared_ptr<OrganizationScene> scene;
  std::unique_ptr<test::SceneRunner> runner;
  std::vector<std::string> heard;
  std::unique_ptr<StatusRules> status;
  std::shared_ptr<Scene> saved;
};

// Each pick ends in one of these two sounds, telling an accepted operation from a refused one.
const std::string Replace(SeMemberReplace.FileName);
const std::string Unable(SeUnable.FileName);

struct PairCase {
  const char* name;
  Ids before;
  OrganizationCell first, second;
  Ids after;
  bool accepted;
};

// Parties {0 1 2} and {3 4}, reserve 5 6 7 unless a case says otherwise.
const Ids kTwo = {{0, 1, 2}, {3, 4}};

// Each case names the first and second cell and the party lists expected afterwards.
class PairPicks : public Organise, public ::testing::WithParamInterface<PairCase> {};

// Whatever the operation, the screen returns to the first pick and renumbers the parties 0..n-1 in
// the Player camp; place stays 0 because every party here starts on spot 0.
TEST_P(PairPicks, ThePairDecidesTheOperation) {
  const PairCase& c = GetParam();
  Make(c.before, 8);
  Pick(c.first, c.second);
  EXPECT_EQ(Parties(), c.after);
  EXPECT_EQ(Last(), c.accepted ? Replace : Unable);
  EXPECT_EQ(scene->state, ChoosingFirstUnit);
  for (size_t n = 0; n < scene->party.size(); ++n) {
    EXPECT_EQ(scene->party[n].idInCamp, static_cast<int64>(n));
    EXPECT_EQ(scene->party[n].camp, Player);
    EXPECT_EQ(scene->party[n].place, 0);
  }
}

// Reading the cases with kTwo: cell {0,1} holds unit 1, {4,0} is reserve entry 0, unit 5. So
// "MemberAndReserveUnitExchange" swaps 1 and 5, giving {0 5 2}. A new party is always appended
// after the existing ones, whichever empty box was picked, as "LastBoxFoundsInTheFirstEmptyOne"
// shows with box 3. A party that loses its last member is removed and the ones after it move up.
INSTANTIATE_TEST_SUITE_P(
    Organise, PairPicks,
    ::testing::Values(
        // One box.
        PairCase{"SwapInABox", kTwo, {0, 0}, {0, 2}, {{2, 1, 0}, {3, 4}}, true},
        PairCase{"SwapEitherOrder", kTwo, {0, 2}, {0, 0}, {{2, 1, 0}, {3, 4}}, true},
        PairCase{"SameSlotTwice", kTwo, {0, 1}, {0, 1}, kTwo, true},
        PairCase{"UnitThenEmptySlotGoesToTheEnd", kTwo, {0, 0}, {0, 3}, {{1, 2, 0}, {3, 4}}, true},
        PairCase{"EmptySlotThenUnitGoesToTheEnd", {{0, 1, 2}}, {0, 3}, {0, 1}, {{0, 2, 1}}, true},
        PairCase{"LoneMemberStays", {{0}}, {0, 0}, {0, 4}, {{0}}, true},
        PairCase{"TwoEmptySlots", kTwo, {0, 3}, {0, 4}, kTwo, false},
        PairCase{"EmptyBoxTwice", kTwo, {2, 0}, {2, 1}, kTwo, false},
        // A box and the reserve.
        PairCase{"EmptyBoxFoundsAParty", kTwo, {2, 0}, {4, 1}, {{0, 1, 2}, {3, 4}, {6}}, true},
        PairCase{"LastBoxFoundsInTheFirstEmptyOne", kTwo, {3, 2}, {4, 0}, {{0, 1, 2}, {3, 4}, {5}}, true},
        PairCase{"ReserveFirstThenEmptyBox", kTwo, {4, 2}, {3, 0}, {{0, 1, 2}, {3, 4}, {7}}, true},
        PairCase{"EmptyBoxAndEmptyReserveCell", kTwo, {2, 0}, {4, 3}, kTwo, false},
        PairCase{"MemberAndReserveUnitExchange", kTwo, {0, 1}, {4, 0}, {{0, 5, 2}, {3, 4}}, true},
        PairCase{"ReserveUnitFirstExchanges", kTwo, {4, 1}, {0, 0}, {{6, 1, 2}, {3, 4}}, true},
        PairCase{"EmptyReserveCellFirstTakesTheMember", kTwo, {5, 0}, {1, 0}, {{0, 1, 2}, {4}}, true},
        PairCase{"MemberToTheReserve", kTwo, {1, 0}, {4, 10}, {{0, 1, 2}, {4}}, true},
        PairCase{"LastMemberLeavesAndTheRestMoveUp", {{0}, {1}, {2}}, {0, 0}, {4, 5}, {{1}, {2}}, true},
        PairCase{"ReserveUnitJoinsTheEnd", kTwo, {1, 3}, {4, 2}, {{0, 1, 2}, {3, 4, 7}}, true},
        PairCase{"EmptySlotAndEmptyReserveCell", kTwo, {1, 3}, {4, 3}, kTwo, false},
        PairCase{"TwoReserveCells", kTwo, {4, 0}, {4, 1}, kTwo, false},
        // Two boxes.
        PairCase{"SwapBetweenParties", kTwo, {0, 0}, {1, 1}, {{4, 1, 2}, {3, 0}}, true},
        PairCase{"FirstsUnitJoinsTheSecond", kTwo, {0, 2}, {1, 4}, {{0, 1}, {3, 4, 2}}, true},
        PairCase{"SecondsUnitJoinsTheFirst", kTwo, {1, 4}, {0, 0}, {{1, 2}, {3, 4, 0}}, true},
        PairCase{"EmptyBoxFirstFoundsWithTheSecondsUnit", kTwo, {3, 0}, {0, 1}, {{0, 2}, {3, 4}, {1}}, true},
        PairCase{"EmptyBoxSecondFoundsWithTheFirstsUnit", kTwo, {0, 1}, {2, 3}, {{0, 2}, {3, 4}, {1}}, true},
        PairCase{"LoneMemberToAnEmptyBoxMovesBack", {{0}, {1}}, {0, 0}, {3, 0}, {{1}, {0}}, true},
        PairCase{"BothCellsEmpty", kTwo, {0, 4}, {1, 4}, kTwo, false},
        PairCase{"TwoEmptyBoxes", kTwo, {2, 0}, {3, 0}, kTwo, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Party {0} leaves 1..29 in the reserve. Cell {5,3} is entry 22 + 3 = 25, unit 26, which replaces
// 0; 0 then comes first in the id-ordered reserve.
TEST_F(Organise, ExchangeWithTheSecondReserveColumnUsesEntry22PlusRow) {
  Make({{0}}, 30);  // reserve: 1..29
  Pick({0, 0}, {5, 3});
  EXPECT_EQ(Parties(), (Ids{{26}}));
  EXPECT_EQ(Reserve().front(), 0);
}

// The first pick records its cell and plays the select sound; B then only abandons the pick, with
// the cancel sound.
TEST_F(Organise, FirstPickPlaysTheSelectSoundAndCancelDropsIt) {
  Make(kTwo, 8);
  scene->cursor = {1, 1};
  Press(A);
  EXPECT_EQ(scene->state, ChoosingSecondUnit);
  EXPECT_EQ(scene->chosenFirstUnitIndex, (OrganizationCell{1, 1}));
  EXPECT_EQ(Last(), std::string(SeMemberReplaceSelect.FileName));
  Press(B);
  EXPECT_EQ(scene->state, ChoosingFirstUnit);
  EXPECT_EQ(Last(), std::string(SeCancel.FileName));
  EXPECT_EQ(g.scene, scene) << "cancelling a pick does not leave";
}

// During a mission on spot 2: party 0 there and unmoved, party 1 there but
// moved, party 2 elsewhere; the reserve is closed.
TEST_F(Organise, DuringAMissionLockedBoxesAndTheReserveIgnoreDecideAndSkip) {
  // In mission on spot 2: party 1 is locked because it has moved, party 2 because it stands on
  // spot 5, and reserve column 4 because the reserve is closed.
  Make({{0}, {1}, {2}}, 6, 2, true, {2, 2, 5}, {false, true, false});
  EXPECT_FALSE(scene->IsLocked(0));
  EXPECT_TRUE(scene->IsLocked(1));
  EXPECT_TRUE(scene->IsLocked(2));
  EXPECT_FALSE(scene->IsLocked(3)) << "an empty box is never locked";
  for (OrganizationCell locked : {OrganizationCell{1, 0}, OrganizationCell{2, 0}, OrganizationCell{4, 0}}) {
    scene->cursor = locked;
    heard.clear();
    Press(A);
    EXPECT_EQ(scene->state, ChoosingFirstUnit);
    // A locked first pick still plays the select sound but leaves the state unchanged.
    EXPECT_EQ(Last(), std::string(SeMemberReplaceSelect.FileName));
  }
  scene->cursor = {0, 0};
  Press(A);
  for (OrganizationCell locked : {OrganizationCell{1, 0}, OrganizationCell{2, 1}, OrganizationCell{5, 2}}) {
    scene->cursor = locked;
    heard.clear();
    Press(A);
    EXPECT_EQ(scene->state, ChoosingSecondUnit) << "a locked second pick is ignored";
    EXPECT_TRUE(heard.empty());
  }
  EXPECT_EQ(Parties(), (Ids{{0}, {1}, {2}}));
  // Skip acts only at the start spot.
  for (OrganizationCell c : {OrganizationCell{0, 0}, OrganizationCell{4, 0}}) {
    scene->state = ChoosingFirstUnit;
    scene->cursor = c;
    Press(Y);
    EXPECT_EQ(Last(), Unable);
  }
  EXPECT_EQ(Parties(), (Ids{{0}, {1}, {2}}));
  // The unmoved party on this spot can still found one there.
  Pick({0, 0}, {3, 0});
  // Party {0} moves into empty box 3: its old box closes, the others move up, and the party keeps
  // spot 2.
  EXPECT_EQ(Parties(), (Ids{{1}, {2}, {0}}));
  EXPECT_EQ(scene->party[2].place, 2);
}

struct SkipCase {
  const char* name;
  Ids before;
  std::vector<int64> spots;
  int64 unitCount;
  OrganizationCell cell;
  Ids after;
  bool accepted;
};

class Skips : public Organise, public ::testing::WithParamInterface<SkipCase> {};

// Y on a member sends it to the reserve. Y on a reserve entry adds the unit to the first party on
// spot 0 with room for it, or founds a new party when none has room, and is refused when there are
// already four parties.
TEST_P(Skips, SendToTheReserveOrAddToAParty) {
  const SkipCase& c = GetParam();
  Make(c.before, c.unitCount, 0, false, c.spots);
  scene->cursor = c.cell;
  Press(Y);
  EXPECT_EQ(Parties(), c.after);
  EXPECT_EQ(Last(), c.accepted ? Replace : Unable);
  for (size_t n = 0; n < scene->party.size(); ++n) EXPECT_EQ(scene->party[n].idInCamp, static_cast<int64>(n));
}

const Ids kFourFull = {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}, {15, 16, 17, 18, 19}};
const Ids kThreeFull = {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}};

// Traces: in "FirstPartyWithRoomTakesIt" party 0 already has five members, so reserve entry 0,
// unit 6, joins party 1. In "ThreeFullPartiesFoundAFourth" the reserve is 15 and 16; {4,1} picks
// 16, which founds party 3. In "PartiesElsewhereAreSkippedWhenAdding" party 0 stands on spot 3, so
// unit 2 joins party 1 instead.
INSTANTIATE_TEST_SUITE_P(
    Organise, Skips,
    ::testing::Values(
        SkipCase{"FourFullPartiesRefuse", kFourFull, {}, 21, {4, 0}, kFourFull, false},
        SkipCase{"ThreeFullPartiesFoundAFourth",
                 kThreeFull,
                 {},
                 17,
                 {4, 1},
                 {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}, {16}},
                 true},
        SkipCase{"FirstPartyWithRoomTakesIt", {{0, 1, 2, 3, 4}, {5}}, {}, 8, {4, 0}, {{0, 1, 2, 3, 4}, {5, 6}}, true},
        SkipCase{"SecondColumnActsOnEntry22PlusRow", {{0}}, {}, 30, {5, 3}, {{0, 26}}, true},
        SkipCase{"EmptyReserveCell", {{0}}, {}, 3, {4, 5}, {{0}}, false},
        SkipCase{"MemberGoesToTheReserve", {{0, 1}, {2}}, {}, 3, {0, 0}, {{1}, {2}}, true},
        SkipCase{"LastMemberLeavesAndThePartyGoes", {{0, 1}, {2}}, {}, 3, {1, 0}, {{0, 1}}, true},
        SkipCase{"EmptySlot", {{0, 1}}, {}, 3, {0, 3}, {{0, 1}}, false},
        SkipCase{"MemberOfAPartyElsewhere", {{0}, {1}}, {3, 0}, 3, {0, 0}, {{0}, {1}}, false},
        SkipCase{"PartiesElsewhereAreSkippedWhenAdding", {{0}, {1}}, {3, 0}, 3, {4, 0}, {{0}, {1, 2}}, true},
        SkipCase{"NoPartyAtTheStartFoundsOne", {{0}}, {3}, 3, {4, 0}, {{0}, {1}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The reserve is 1 2 3; {4,1} picks unit 2, and Y on {0,0} acts on that pick, adding 2 to party 0
// rather than benching 0.
TEST_F(Organise, SkipDuringTheSecondPickActsOnTheFirstPick) {
  Make({{0}}, 4);
  scene->cursor = {4, 1};
  Press(A);
  scene->cursor = {0, 0};
  Press(Y);
  EXPECT_EQ(Parties(), (Ids{{0, 2}}));
  EXPECT_EQ(scene->state, ChoosingFirstUnit);
}

// A reorder inside one party is written back but does not set hasMoved; the stored formation keeps
// the new order by unit id.
TEST_F(Organise, LeavingMarksChangedPartiesAndStoresTheFormation) {
  Make({{0, 1}, {2, 3}, {4}}, 6);
  Pick({0, 0}, {0, 1});  // a reorder
  Press(B);
  ASSERT_EQ(g.scene, parent);
  EXPECT_EQ(IdsOf(mapParties), (Ids{{1, 0}, {2, 3}, {4}}));
  for (const Party& p : mapParties) EXPECT_FALSE(p.hasMoved);
  ASSERT_EQ(state.LastOrganizedParty.size(), 3u);
  EXPECT_EQ(state.LastOrganizedParty[0].Member, (std::vector<UnitId>{1, 0}));
  EXPECT_EQ(Last(), std::string(SeCancel.FileName));
}

// A swap across parties changes both memberships, so both are marked; party 2 is untouched.
TEST_F(Organise, LeavingAfterASwapBetweenPartiesMarksBoth) {
  Make({{0, 1}, {2, 3}, {4}}, 6);
  Pick({0, 0}, {1, 1});
  Press(B);
  ASSERT_EQ(g.scene, parent);
  EXPECT_TRUE(mapParties[0].hasMoved);
  EXPECT_TRUE(mapParties[1].hasMoved);
  EXPECT_FALSE(mapParties[2].hasMoved);
}

TEST_F(Organise, LeavingAfterTheListShrankComparesByPosition) {
  // Party 0 goes; the old party 1 now stands first and differs from the old first.
  Make({{0}, {1, 2}}, 4);
  Pick({0, 0}, {4, 5});
  Press(B);
  ASSERT_EQ(IdsOf(mapParties), (Ids{{1, 2}}));
  EXPECT_TRUE(mapParties[0].hasMoved);
  EXPECT_EQ(mapParties[0].idInCamp, 0);
  ASSERT_EQ(state.LastOrganizedParty.size(), 1u);
}

// Emptying the last party leaves the list empty, and leaving then plays the refusal sound and
// keeps the screen.
TEST_F(Organise, LeavingWithNoPartyIsRefused) {
  Make({{0}}, 2);
  Pick({0, 0}, {4, 5});
  ASSERT_TRUE(scene->party.empty());
  Press(B);
  EXPECT_EQ(g.scene, scene);
  EXPECT_EQ(Last(), Unable);
  EXPECT_EQ(IdsOf(mapParties), (Ids{{0}})) << "the map keeps its parties until the screen is left";
}

// Unit indexes run over the party members in box order, then over the reserve. {1,1} is unit 4 at
// index 4, and {4,2} is reserve entry 2, unit 7, at index 7. An empty slot, an empty reserve cell
// and an empty box all fall back to index 0.
TEST_F(Organise, SubKeyOpensTheStatusOverMembersThenReserve) {
  struct Case {
    OrganizationCell cell;
    int64 shown;
  };
  // Parties {0 1 2} {3 4}: the list is 0 1 2 3 4, then the reserve 5 6 7.
  const Case cases[] = {{{0, 2}, 2}, {{1, 1}, 4}, {{4, 2}, 7}, {{1, 3}, 0}, {{4, 9}, 0}, {{2, 0}, 0}};
  for (const Case& c : cases) {
    heard.clear();
    Make(kTwo, 8, 0, false);
    scene->cursor = c.cell;
    Press(X);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->unitIndex, c.shown) << c.cell[0] << "," << c.cell[1];
    ASSERT_EQ(status->unitList.size(), 8u);
    EXPECT_EQ(status->unitList[5]->Id, 5);
    EXPECT_EQ(status->parentScene, scene);
    EXPECT_FALSE(status->readOnlyMode);
    EXPECT_EQ(Last(), std::string(SeEnter.FileName));
    status.reset();
  }
  Make(kTwo, 8, 0, true);
  Press(X);
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->readOnlyMode) << "read-only during a mission";
}

// The copy has id 1 but a different address: the reserve still treats id 1 as taken, leaving only
// 2, and a warning naming the unit's name, id and address is logged.
TEST_F(Organise, AMemberThatIsAnotherRecordWithTheSameIdIsWarnedAboutAndCounts) {
  Make({{0}}, 3);
  Unit twin = roster[1];
  scene->party[0].member.push_back(&twin);
  test::LogCapture log;
  EXPECT_EQ(Reserve(), (std::vector<int64>{2}));
  EXPECT_NE(log.Text().find("OrganizationScene で扱うユニットの同一性が怪しいかも？\nUnit1: 兵1 の ID は 1、アドレス0x"),
            std::string::npos)
      << log.Text();
}

struct MoveCase {
  OrganizationCell from;
  AbstractGamepadButton button;
  OrganizationCell to;
};

// Boxes 0 and 1 stand above boxes 2 and 3. Up and Down pass from a box's edge row into the box
// above or below and wrap top to bottom. Reserve column 4 wraps within its 22 rows, and Left or
// Right step across into the nearest box at the same height.
TEST(OrganizationCursor, MovesAndWraps) {
  const MoveCase cases[] = {
      // Up and Down run through a box into the box above or below.
      {{1, 2}, Up, {1, 1}},    {{0, 0}, Up, {2, 4}},    {{3, 0}, Up, {1, 4}},     {{2, 3}, Down, {2, 4}},
      {{0, 4}, Down, {2, 0}},  {{3, 4}, Down, {1, 0}},  {{4, 0}, Up, {4, 21}},    {{5, 21}, Down, {5, 0}},
      {{5, 7}, Up, {5, 6}},
      // Left.
      {{1, 3}, Left, {0, 3}},  {{3, 1}, Left, {2, 1}},  {{0, 2}, Left, {5, 4}},   {{2, 4}, Left, {5, 20}},
      {{5, 7}, Left, {4, 7}},  {{4, 9}, Left, {1, 4}},  {{4, 10}, Left, {1, 4}},  {{4, 11}, Left, {3, 0}},
      {{4, 12}, Left, {3, 0}}, {{4, 21}, Left, {3, 4}}, {{4, 0}, Left, {1, 0}},
      // Right.
      {{0, 1}, Right, {1, 1}}, {{2, 0}, Right, {3, 0}}, {{1, 4}, Right, {4, 8}},  {{3, 3}, Right, {4, 18}},
      {{4, 5}, Right, {5, 5}}, {{5, 8}, Right, {0, 4}}, {{5, 10}, Right, {0, 4}}, {{5, 11}, Right, {2, 0}},
      {{5, 20}, Right, {2, 4}},
      // R and L step through the groups, to their first cell.
      {{0, 3}, R, {1, 0}},     {{2, 1}, R, {3, 0}},     {{3, 2}, R, {4, 0}},      {{4, 5}, R, {0, 0}},
      {{5, 5}, R, {0, 0}},     {{0, 1}, L, {4, 0}},     {{5, 3}, L, {4, 0}},      {{4, 3}, L, {3, 0}},
      {{2, 2}, L, {1, 0}},
  };
  for (const MoveCase& c : cases) {
    // A pure function, so each case needs no scene.
    EXPECT_EQ(MoveOrganizationCursor(c.from, c.button), c.to)
        << "(" << c.from[0] << "," << c.from[1] << ") button " << static_cast<int>(c.button);
  }
}

// With three reserve columns, top is the first column shown. Right on the last shown column
// scrolls (top 0 to 1) and keeps the cursor; only once the edge is reached does it wrap to box 0.
// Left on column 4 scrolls back first.
TEST(OrganizationCursor, MoreThanTwoReserveColumnsScrollAtTheEdges) {
  int64 top = 0;
  // Three columns: Right at the second shown column brings in the third.
  EXPECT_EQ(MoveOrganizationCursor({5, 3}, Right, 3, &top), (OrganizationCell{5, 3}));
  EXPECT_EQ(top, 1);
  EXPECT_EQ(MoveOrganizationCursor({5, 3}, Right, 3, &top), (OrganizationCell{0, 1}));
  EXPECT_EQ(MoveOrganizationCursor({4, 3}, Left, 3, &top), (OrganizationCell{4, 3}));
  EXPECT_EQ(top, 0);
  EXPECT_EQ(MoveOrganizationCursor({4, 3}, Left, 3, &top), (OrganizationCell{1, 1}));
}

TEST_F(Organise, ScrolledReserveColumnsShowLaterEntries) {
  // 59 entries need three columns of 22. With top 1, column 5 shows the third column, so its row 0
  // is entry 44, unit 45.
  Make({{0}}, 60);  // reserve 1..59: three columns
  scene->cursor = {5, 0};
  Press(Right);
  EXPECT_EQ(scene->reserveTop, 1);
  EXPECT_EQ(scene->UnitAt({5, 0})->Id, 45);
  // The first pick keeps the entry it was made on.
  Press(A);
  Press(Left);
  Press(Left);
  EXPECT_EQ(scene->reserveTop, 0);
  scene->cursor = {0, 0};
  Press(A);
  EXPECT_EQ(Parties(), (Ids{{45}}));
}

TEST_F(Organise, HeldDirectionRepeatsWithTheChoiceSound) {
  Make(kTwo, 8);
  // The first frame of Down moves one row; the press is then left held for 90 more frames before
  // release.
  runner->Run(1, {{runner->Frame() + 1, {Down}}});
  EXPECT_EQ(scene->cursor, (OrganizationCell{0, 1}));
  runner->Run(90);
  runner->Run(1, {{runner->Frame() + 1, {}}});
  // Each heard sound marks one step, so replaying that many Down moves from {0,0} must land where
  // the cursor stopped.
  ASSERT_GE(heard.size(), 2u) << "held Down repeats";
  OrganizationCell expected{0, 0};
  for (const std::string& s : heard) {
    EXPECT_EQ(s, std::string(SeChangeChoice.FileName));
    expected = MoveOrganizationCursor(expected, Down);
  }
  EXPECT_EQ(scene->cursor, expected);
}

// The map's party menu opens the screen during the mission, on the chosen
// party's spot, and gets its edited parties back.
class MapOrganise : public test::FlowMapTest {};

// Units get ids 1..5 in add order: units 0 and 1 on spot 3, unit 2 (Hunter) on spot 3, unit 3 on
// spot 0, unit 4 the enemy. Opening from spot 3 in mission locks party 2 on spot 0 and closes the
// reserve. Swapping the first members of parties 0 and 1 marks both moved and stores party 1 as
// {1} on spot 3.
TEST_F(MapOrganise, ThePartyMenuOpensItOnTheChosenSpotAndGetsThePartiesBack) {
  mapHooks.makeOrganizationScene = NewMapOrganizationScene;
  GameState state;
  map->gameState = &state;
  map->isInMission = true;
  Add(Player, 3, {Fighter, Mage});
  Add(Player, 3, {Hunter});
  Add(Player, 0, {Fighter});
  Add(Enemy, 2, {Fighter}, test::Stays());
  for (size_t i = 0; i < units.size(); ++i) units[i].Id = static_cast<int64>(i) + 1;
  mapHooks.rosterUnits = [this](GameState*) {
    return std::vector<Unit*>{&units[0], &units[1], &units[2], &units[3]};
  };
  map->initialMapInfo.chosenVertex = 3;
  Start(FocusVertex);
  Press(A);
  for (int i = 0; i < 3; ++i) Press(Down);
  ASSERT_EQ(mi().chosenMenu, FocusReorganization);
  Press(A);
  auto org = std::dynamic_pointer_cast<OrganizationScene>(g.scene);
  ASSERT_TRUE(org);
  EXPECT_EQ(org->place, 3);
  EXPECT_TRUE(org->isInMission);
  EXPECT_EQ(org->parentScene, map);
  EXPECT_FALSE(org->IsReserveUsable());
  EXPECT_TRUE(org->IsLocked(2)) << "the party on the start spot";
  ASSERT_EQ(org->initialPartyState.size(), 3u);
  org->cursor = {0, 0};
  Press(A);
  org->cursor = {1, 0};
  Press(A);
  Press(B);
  ASSERT_EQ(g.scene, map);
  EXPECT_EQ(P(Player, 0).member[0], &units[2]);
  EXPECT_EQ(P(Player, 1).member[0], &units[0]);
  EXPECT_TRUE(P(Player, 0).hasMoved);
  EXPECT_TRUE(P(Player, 1).hasMoved);
  EXPECT_FALSE(P(Player, 2).hasMoved);
  ASSERT_EQ(state.LastOrganizedParty.size(), 3u);
  EXPECT_EQ(state.LastOrganizedParty[1].Member, (std::vector<UnitId>{1}));
  EXPECT_EQ(state.LastOrganizedParty[1].Place, 3);
}

// ---- drawing ----

class OrganiseDrawing : public Organise {
 protected:
  void SetUp() override {
    Organise::SetUp();
    // Skipping here also skips each test body; the real tables give table-made units the plate
    // boxes and icons drawn below.
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
    test::LoadRealTables();
  }
  // Roster units from the unit table, so plates have their boxes and icons.
  void MakeFromTable(const Ids& ids, int64 count, int64 place, std::vector<int64> spots, std::vector<bool> moved) {
    fromTable = true;
    Make(ids, count, place, false, spots, moved);
  }
  // Per-channel tolerance of 8 absorbs blending and scaling differences.
  static bool Near(platform::Color a, Color b) {
    return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
  }
  // Whether covered is plain under the grey filter (a premultiplied colour).
  static bool Greyed(platform::Color plain, platform::Color covered) {
    // With a premultiplied filter, a covered pixel is the filter's colour plus the plain colour
    // scaled by 1 - alpha, to within 4 per channel.
    const double a = GrayFilter.a / 255.0;
    auto over = [&](int c, int f) { return f + c * (1 - a); };
    return std::abs(covered.r - over(plain.r, GrayFilter.r)) < 4 && std::abs(covered.g - over(plain.g, GrayFilter.g)) < 4 &&
           std::abs(covered.b - over(plain.b, GrayFilter.b)) < 4;
  }
};

TEST_F(OrganiseDrawing, PartiesReserveLocksAndCursorFrames) {
  // Party 1 stands on another spot, so its box is grey.
  MakeFromTable({{0, 1, 2}, {3, 4}, {5}}, 14, 0, {0, 3, 0}, {});
  scene->state = ChoosingSecondUnit;
  scene->chosenFirstUnitIndex = {0, 1};
  scene->cursor = {4, 2};
  platform::Image img = runner->Draw();
  test::WritePNG("organization_screen.png", img);
  const std::vector<std::uint8_t> px = img.ReadPixels();
  // The first pick's frame in green on the member cell's edge, the cursor's in red.
  EXPECT_TRUE(Near(test::PixelAt(px, 1280, 200, 170), Green)) << "first pick";
  EXPECT_TRUE(Near(test::PixelAt(px, 1280, 950, 170), Red)) << "cursor";

  // The same with one pick: the cursor in vermilion.
  scene->state = ChoosingFirstUnit;
  img = runner->Draw();
  const std::vector<std::uint8_t> px1 = img.ReadPixels();
  EXPECT_TRUE(Near(test::PixelAt(px1, 1280, 950, 170), Vermilion));
  EXPECT_FALSE(Near(test::PixelAt(px1, 1280, 200, 170), Green));

  // The locked box lies under the grey filter, to its frame's outer edge.
  scene->party[1].place = 0;
  img = runner->Draw();
  const std::vector<std::uint8_t> open = img.ReadPixels();
  for (auto [x, y] : {std::pair{600, 135}, {479, 119}, {781, 369}}) {
    EXPECT_TRUE(Greyed(test::PixelAt(open, 1280, x, y), test::PixelAt(px1, 1280, x, y))) << x << "," << y;
  }
  EXPECT_FALSE(Greyed(test::PixelAt(open, 1280, 200, 135), test::PixelAt(px1, 1280, 200, 135))) << "box 0 is open";
}

TEST_F(OrganiseDrawing, AwayFromTheStartTheReserveIsGrey) {
  // On spot 0 the reserve draws plain; moving the screen to spot 2 closes it and draws the same
  // pixels under the grey filter.
  MakeFromTable({{0, 1}}, 6, 0, {2}, {});
  platform::Image open = runner->Draw();
  scene->place = 2;
  platform::Image closed = runner->Draw();
  test::WritePNG("organization_mission.png", closed);
  for (auto [x, y] : {std::pair{960, 131}, {1100, 600}}) {
    EXPECT_TRUE(Greyed(test::PixelAt(open.ReadPixels(), 1280, x, y), test::PixelAt(closed.ReadPixels(), 1280, x, y)))
        << x << "," << y;
  }
}

}  // namespace
}  // namespace vs
