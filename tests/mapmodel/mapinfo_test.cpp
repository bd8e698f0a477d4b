/*
 * Tests MapInfo on the six-spot SmallMap: angles and neighbours, the two direction searches used
 * to move between spots, party lists by camp and by spot, the chosen party and spot, and copyTo.
 * Angles follow screen coordinates with y growing down, so 0 is right, π/2 is down, and results
 * fall in [0, 2π). GetNearestVertex and GetNearestVertex2 return a found flag and a spot. In the
 * cases below they differ only beyond a quarter turn, where the first still picks the closest
 * route and the second returns the starting spot.
 */
#include "map/model/mapinfo.h"

#include <gtest/gtest.h>

#include <numbers>

#include "../rules/tables.h"
#include "smallmap.h"

namespace vs {
namespace {

constexpr double kPi = std::numbers::pi;
// Up is 3π/2 rather than π/2 because screen y grows downward.
constexpr double kRight = 0, kDown = kPi / 2, kLeft = kPi, kUp = 3 * kPi / 2;

using Search = std::pair<bool, int64>;

TEST(MapGeometry, AnglesAreScreenDirectionsInZeroToTwoPi) {
  const Vertex c{100, 100};
  EXPECT_DOUBLE_EQ(GetAngle(c, {200, 100}), kRight);
  EXPECT_DOUBLE_EQ(GetAngle(c, {100, 200}), kDown);
  EXPECT_DOUBLE_EQ(GetAngle(c, {0, 100}), kLeft);
  EXPECT_DOUBLE_EQ(GetAngle(c, {100, 0}), kUp);
  // Up-right from (100,100) to (200,0) is reported as 7π/4, not −π/4.
  EXPECT_DOUBLE_EQ(GetAngle(c, {200, 0}), 7 * kPi / 4);  // up-right: never negative
}

// Neighbours come back in ascending order. Spot 4 has no routes, and Heaven gives an empty list
// rather than failing. IsConnected works both ways and is false for a spot paired with itself.
TEST(MapGeometry, NeighboursAscending) {
  test::SmallMap s;
  EXPECT_EQ(s.m.GetNextVertex(0), (std::vector<int64>{1, 2, 3}));
  EXPECT_EQ(s.m.GetNextVertex(3), (std::vector<int64>{0, 1, 2, 5}));
  EXPECT_EQ(s.m.GetNextVertex(5), (std::vector<int64>{3}));
  EXPECT_TRUE(s.m.GetNextVertex(4).empty());
  EXPECT_TRUE(s.m.GetNextVertex(Heaven).empty());
  EXPECT_TRUE(s.m.IsConnected(3, 5));
  EXPECT_TRUE(s.m.IsConnected(5, 3));
  EXPECT_FALSE(s.m.IsConnected(0, 0));
  EXPECT_FALSE(s.m.IsConnected(0, 4));
}

// Seen from spot 0, spot 1 lies at 0, spot 3 at π/4 and spot 2 at π/2. From spot 5 the only route,
// to spot 3, lies at 3π/2. A tie goes to the higher spot number, and a route exactly a quarter
// turn off is still taken by both searches.
TEST(MapGeometry, DirectionSearches) {
  test::SmallMap s;
  struct Case {
    int64 from;
    double theta;
    Search nearest, nearest2;
  } cases[] = {
      {0, kRight, {true, 1}, {true, 1}},
      {0, kDown, {true, 2}, {true, 2}},
      {0, kPi / 4, {true, 3}, {true, 3}},
      // Halfway between 1 (0) and 3 (π/4): the higher spot wins.
      {0, kPi / 8, {true, 3}, {true, 3}},
      // Halfway between 1 (0) and 2 (π/2) is 3 itself; just off it the ends win.
      {0, kPi / 4 + 0.5, {true, 2}, {true, 2}},
      // Straight up: 1 lies a quarter turn off and still counts.
      {0, kUp, {true, 1}, {true, 1}},
      // Left: 2 lies exactly a quarter turn off; a little further and the cursor stays.
      {0, kLeft, {true, 2}, {true, 2}},
      {0, kLeft + 0.01, {true, 2}, {true, 0}},
      // One route, straight up.
      {5, kUp, {true, 3}, {true, 3}},
      {5, kDown, {true, 3}, {true, 5}},
      {5, kRight, {true, 3}, {true, 3}},  // exactly π/2 off
      {5, kLeft, {true, 3}, {true, 3}},   // exactly π/2 off
      {5, 0.001, {true, 3}, {true, 5}},   // just beyond a quarter turn
      {5, 2 * kPi - 0.001, {true, 3}, {true, 3}},
      // No routes, or off the map.
      {4, kRight, {false, -1}, {false, -1}},
      {Heaven, kRight, {false, -1}, {false, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " theta " << c.theta);
    EXPECT_EQ(s.m.GetNearestVertex(c.from, c.theta), c.nearest);
    EXPECT_EQ(s.m.GetNearestVertex2(c.from, c.theta), c.nearest2);
  }
}

TEST(MapGeometry, DirectionWrapsTheShortWay) {
  // B lies about 354° from A, C at 90°.
  MapInfo m;
  // B at (100,−10) lies about 0.1 below 2π, and C at (0,100) lies at π/2. The search at 0.05 still
  // finds B because the angle gap is taken across the 0/2π seam (about 0.15, not 6.1). At 1.2, C
  // is nearer (about 0.37 off, against about 1.3 for B).
  m.SetMap({{0, 0}, {100, -10}, {0, 100}}, {{0, 1}, {0, 2}});
  EXPECT_EQ(m.GetNearestVertex(0, 0.05), Search(true, 1));
  EXPECT_EQ(m.GetNearestVertex(0, 2 * kPi - 0.01), Search(true, 1));
  EXPECT_EQ(m.GetNearestVertex2(0, 0.3), Search(true, 1));
  EXPECT_EQ(m.GetNearestVertex(0, 1.2), Search(true, 2));
}

class MapParties : public ::testing::Test {
 protected:
  // Player 1 has one fallen member and one living one. Player 2 and Enemy 2 are off the map with
  // no hit points. Enemy 1 is wiped but still stands on spot 1. The ThirdForce party is a boss on
  // spot 5.
  void SetUp() override {
    s.Add(Player, 0, {100, 50});
    s.Add(Player, 3, {0, 20});  // a fallen member, still on the map
    s.Add(Player, Heaven, {0});
    s.Add(Enemy, 1, {80});
    s.Add(Enemy, 1, {0, 0});  // wiped but not yet sent off
    s.Add(Enemy, Heaven, {0});
    s.Add(ThirdForce, 5, {30}, true);
  }
  Party* P(Camp c, size_t i) { return &s.m.party[static_cast<size_t>(c)][i]; }
  test::SmallMap s;
};

TEST_F(MapParties, ListsByCampAndBySpot) {
  MapInfo& m = s.m;
  // The full list runs camp by camp (Player, Enemy, ThirdForce), each camp in the order parties
  // were added.
  EXPECT_EQ(m.GetAllPartyList(), (std::vector<Party*>{P(Player, 0), P(Player, 1), P(Player, 2), P(Enemy, 0),
                                                     P(Enemy, 1), P(Enemy, 2), P(ThirdForce, 0)}));
  EXPECT_EQ(m.GetPartyListBelonging(Enemy), (std::vector<Party*>{P(Enemy, 0), P(Enemy, 1), P(Enemy, 2)}));
  EXPECT_EQ(m.GetCampPartyList(ThirdForce), (std::vector<Party*>{P(ThirdForce, 0)}));
  // Living lists drop every party with no member above 0 hit points: Player 2, Enemy 1 and Enemy 2
  // go, while Player 1 stays for its 20-hit-point member.
  EXPECT_EQ(m.GetLivingPartyListBelonging(Player), (std::vector<Party*>{P(Player, 0), P(Player, 1)}));
  EXPECT_EQ(m.GetLivingPartyListBelonging(Enemy), (std::vector<Party*>{P(Enemy, 0)}));

  // A spot lists wiped parties too: Enemy 1, with no hit points left, is still listed at spot 1.
  EXPECT_EQ(m.GetPartyListAt(1), (std::vector<Party*>{P(Enemy, 0), P(Enemy, 1)}));
  EXPECT_EQ(m.GetPartyListAt(3), (std::vector<Party*>{P(Player, 1)}));
  EXPECT_TRUE(m.GetPartyListAt(4).empty());
  // Off-map parties stand on no spot.
  EXPECT_TRUE(m.GetPartyListAt(Heaven).empty());
  EXPECT_EQ(m.CountPlayerParty(), 2);

  // The const overloads give the same lists as the non-const ones.
  const MapInfo& cm = m;
  EXPECT_EQ(cm.GetPartyListAt(1).size(), 2u);
  EXPECT_EQ(cm.GetAllPartyList().size(), 7u);
  EXPECT_EQ(cm.GetLivingPartyListBelonging(ThirdForce).front(), P(ThirdForce, 0));
}

TEST_F(MapParties, ChosenPartyAndSpot) {
  MapInfo& m = s.m;
  m.chosenVertex = 1;
  // chosenParty indexes the list at chosenVertex. At spot 1, index 1 is Enemy 1. An index equal to
  // the count, or any index at an empty spot, gives nullptr rather than failing.
  m.chosenParty = 1;
  EXPECT_EQ(m.GetChosenParty(), P(Enemy, 1));
  m.chosenParty = 2;  // the number of parties there
  EXPECT_EQ(m.GetChosenParty(), nullptr);
  m.chosenVertex = 4;
  m.chosenParty = 0;
  EXPECT_EQ(m.GetChosenParty(), nullptr);
  EXPECT_EQ(&m.GetChosenVertex(), &(*m.vertex)[4]);
}

// Camp 3 lies past the three camp lists, and spot 6 past the six spots. Both end the process with
// code 1 and "index out of range" rather than reading past the end.
TEST_F(MapParties, BadCampOrCursorStops) {
  EXPECT_EXIT(
      {
        test::LogToStderr();
        s.m.GetPartyListBelonging(static_cast<Camp>(3));
      },
      ::testing::ExitedWithCode(1), "index out of range");
  s.m.chosenVertex = 6;
  EXPECT_EXIT(
      {
        test::LogToStderr();
        s.m.GetChosenVertex();
      },
      ::testing::ExitedWithCode(1), "index out of range");
}

struct NoMove : PartyStrategy {
  // Next always answers {false, 0}. The strategy only has to be a shared object whose identity
  // copyTo can keep.
  std::pair<bool, int64> Next(const MapInfo&, const Party&) override { return {false, 0}; }
  void Reset() override {}
};

// copyTo copies phase, turn, cursor state and choices, and clears the confirmation panel's party
// links while keeping isDefense. It replaces the party lists, resets healed, gives each party its
// own member list of the same units, and keeps the strategy pointer. The spot list and routes are
// shared, not copied.
TEST_F(MapParties, RestartCopy) {
  MapInfo& start = s.m;
  auto strategy = std::make_shared<NoMove>();
  P(Enemy, 0)->strategy = strategy;
  P(Enemy, 0)->healed = true;
  P(Player, 0)->hasMoved = true;
  start.phase = Enemy;
  start.turn = 4;
  start.mapCursorStateType = BattleConfirmation;
  start.chosenVertex = 3;
  start.chosenDestination = 1;
  start.confirmationState.enemyParty = P(Enemy, 0);
  start.confirmationState.playerParty = {P(Player, 1)};
  start.confirmationState.isDefense = true;

  MapInfo live;
  live.party[Player].resize(9);  // whatever was there is replaced
  start.copyTo(live);

  EXPECT_EQ(live.phase, Enemy);
  EXPECT_EQ(live.turn, 4);
  EXPECT_EQ(live.mapCursorStateType, BattleConfirmation);
  EXPECT_EQ(live.chosenVertex, 3);
  EXPECT_EQ(live.chosenDestination, 1);
  EXPECT_TRUE(live.confirmationState.isDefense);
  // The panel's links pointed into the start state's lists: dropped.
  EXPECT_EQ(live.confirmationState.enemyParty, nullptr);
  EXPECT_TRUE(live.confirmationState.playerParty.empty());

  for (size_t c = 0; c < 3; ++c) {
    ASSERT_EQ(live.party[c].size(), start.party[c].size());
    for (size_t i = 0; i < live.party[c].size(); ++i) {
      const Party& a = live.party[c][i];
      const Party& b = start.party[c][i];
      EXPECT_FALSE(a.healed);
      EXPECT_EQ(a.member, b.member);             // the same units
      EXPECT_NE(&a.member, &b.member);           // in a list of its own
      EXPECT_EQ(a.strategy, b.strategy);         // one strategy object
      EXPECT_EQ(a.place, b.place);
      EXPECT_EQ(a.hasMoved, b.hasMoved);
    }
  }
  // Popping from the copy's member list leaves the start state's list at 2, showing the two lists
  // are separate.
  live.party[Player][0].member.pop_back();
  EXPECT_EQ(start.party[Player][0].member.size(), 2u);

  // One spot list for both: a trap laid in play shows in the start state.
  EXPECT_EQ(live.vertex, start.vertex);
  EXPECT_EQ(live.isConnected, start.isConnected);
  (*live.vertex)[2].trapper = s.U(10);
  EXPECT_TRUE((*start.vertex)[2].IsTrapped());
}

// Each menu item maps to a fixed label. Out-of-range values (PartyMenuStateTypeCount, or −1 cast
// to WholeMenuStateType) give the placeholder "____". The second argument switches FocusTurnEnd
// between its two labels.
TEST(MapMenus, ItemTexts) {
  EXPECT_EQ(String(FocusMovement), "移動");
  EXPECT_EQ(String(FocusStandBy), "待機");
  EXPECT_EQ(String(FocusStatusCheck), "ステータス確認");
  EXPECT_EQ(String(FocusReorganization), "編成");
  EXPECT_EQ(String(SetTrap), "ベノムトラップ");
  EXPECT_EQ(String(PartyMenuStateTypeCount), "____");
  EXPECT_EQ(String(FocusTurnEnd, false), "ターン終了");
  EXPECT_EQ(String(FocusTurnEnd, true), "出撃開始");
  EXPECT_EQ(String(FocusGoToConfig, true), "設定");
  EXPECT_EQ(String(FocusGoToTips, false), "TIPS");
  EXPECT_EQ(String(static_cast<WholeMenuStateType>(-1), false), "____");
}

}  // namespace
}  // namespace vs
