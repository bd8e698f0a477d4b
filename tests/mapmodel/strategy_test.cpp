/*
 * Checks the movement strategies for computer parties (waiting, interception, patrol, assault and
 * random) on one small fixed map. Each test builds a RingMap, adds parties to camps, calls Next
 * with the map and one party, and compares the returned pair of "moves?" and destination. Next
 * only decides, so the tests move the party themselves between calls. Strategy objects keep state
 * across calls, such as a home spot, a route counter and an awake flag, and Reset clears it. Some
 * tests also search captured log text, or expect the process to exit.
 */
#include "map/model/strategy.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <set>

#include "../rules/tables.h"
#include "harness/harness.h"

namespace vs {
namespace {

// A ring of eight spots with a tail and a lone spot:
//
//   0 --- 1 --- 2 --- 3 --- 4
//   |                 |
//   5 --- 6 --- 7 --- 8          9 (no route)
//
// Around the ring 8 lies four routes from 0 either way.
struct RingMap {
  // Ten vertices and nine edges: vertex 9 has no edge, so no route leads to or from it.
  RingMap() {
    // Two paths join 0 and 3: 0-1-2-3 is three steps and 0-5-6-7-8-3 is five. So from 0, spot 8 is
    // four steps through 1,2,3 and four through 5,6,7.
    m.SetMap(VertexList(10), {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 3}});
  }

  // A party of one unit (hit points hp, id id) appended to its camp's list;
  // returns its index there. Take references only after the last Add.
  size_t Add(Camp camp, int64 place, int64 hp = 100, UnitId id = 0) {
    // Parties hold raw pointers to their units, and a deque keeps the addresses of earlier
    // elements valid when emplace_back adds more.
    Unit& u = units.emplace_back();
    // The number counts units across all camps, so the second unit added is named "兵2" whatever
    // its camp; the target log test relies on this.
    u.Name = "兵" + std::to_string(units.size());
    u.Id = id;
    u.hitPoint = hp;
    Party p;
    p.camp = camp;
    p.place = place;
    p.member.push_back(&u);
    auto& list = m.party[static_cast<size_t>(camp)];
    // idInCamp is the list size before the push, so it equals the index that Add returns.
    p.idInCamp = static_cast<int64>(list.size());
    // push_back may reallocate the camp's vector, which is why references must wait until the last
    // Add.
    list.push_back(p);
    return list.size() - 1;
  }
  Party& P(Camp camp, size_t i) { return m.party[static_cast<size_t>(camp)][i]; }

  std::deque<Unit> units;
  MapInfo m;
};

using Decision = std::pair<bool, int64>;
// The first member says whether the party moves and the second is the destination; a stay always
// carries 0.
constexpr Decision Stay{false, 0};
Decision MoveTo(int64 v) { return {true, v}; }

// The player stands on 0, a neighbour of the enemy's spot 1, yet the waiting strategy still
// returns a stay.
TEST(WaitingStrategy, StaysEvenBesideAPlayer) {
  RingMap r;
  r.Add(Enemy, 1);
  r.Add(Player, 0);
  WaitingStrategy s;
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), Stay);
}

// --- interception -----------------------------------------------------------

TEST(InterceptionStrategy, AttacksPlayersNextDoorAndWalksHome) {
  struct Case {
    const char* what;
    int64 home, at;
    std::vector<std::pair<Camp, int64>> others;
    Decision want;
  };
  // From 3 the neighbours are 2, 4 and 8. The two "next to home" cases show it takes the lowest
  // neighbour that is home or holds a player: with home 8 and a player on 2 it goes to 2, and with
  // home 2 and a player on 4 it also goes to 2.
  const Case cases[] = {
      {"alone at home", 3, 3, {}, Stay},
      {"player next door", 3, 3, {{Player, 8}}, MoveTo(8)},
      {"a third-force party does not draw it", 3, 3, {{ThirdForce, 2}}, Stay},
      {"next to home, player on a lower spot", 8, 3, {{Player, 2}}, MoveTo(2)},
      {"next to home, player on a higher spot", 2, 3, {{Player, 4}}, MoveTo(2)},
      {"player two routes away", 3, 3, {{Player, 1}}, Stay},
      {"away from home and not next to it", 0, 3, {}, Stay},
  };
  for (const Case& c : cases) {
    RingMap r;
    const size_t me = r.Add(Enemy, c.home);
    for (auto [camp, v] : c.others) r.Add(camp, v);
    InterceptionStrategy s;
    // The first call takes the home spot; then the party is put where the case stands.
    const int64 keep = r.P(Enemy, me).place;
    // The decision of this first call is ignored; it only fixes s.home.
    s.Next(r.m, r.P(Enemy, me));
    r.P(Enemy, me).place = c.at;
    EXPECT_EQ(s.home, keep) << c.what;
    EXPECT_EQ(s.Next(r.m, r.P(Enemy, me)), c.want) << c.what;
  }
}

TEST(InterceptionStrategy, ResetTakesANewHome) {
  RingMap r;
  r.Add(Enemy, 2);
  InterceptionStrategy s;
  // This call records 2 as home; the party is then moved to 3, a neighbour of home.
  s.Next(r.m, r.P(Enemy, 0));
  r.P(Enemy, 0).place = 3;
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), MoveTo(2));  // back home
  // After Reset the next call records the current spot as home again.
  s.Reset();
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), Stay);  // 3 is home now
  EXPECT_EQ(s.home, 3);
}

// --- patrol -------------------------------------------------------------------

// Walks a patrol n phases, moving the party each time it moves.
std::vector<int64> Walk(RingMap& r, PatrolStrategy& s, Camp camp, size_t i, int n) {
  // Stops at the first stay, so a result shorter than n shows the patrol stopped, and the
  // comparison with want catches it.
  std::vector<int64> spots;
  for (int k = 0; k < n; ++k) {
    auto [moves, dest] = s.Next(r.m, r.P(camp, i));
    if (!moves) break;
    r.P(camp, i).place = dest;
    spots.push_back(dest);
  }
  return spots;
}

TEST(PatrolStrategy, FollowsItsCounterAlongTheRoute) {
  struct Case {
    const char* what;
    std::vector<int64> route;
    int64 start;
    std::vector<int64> want;
  };
  // A fresh counter points at entry 0. When the party already stands on the entry it targets, it
  // is sent to the next entry, and after the last entry it wraps to the first.
  const Case cases[] = {
      // The counter, not the spot, picks the next entry: 5 is left once for 0, then for 6.
      {"a spot visited twice", {6, 5, 0, 5}, 6, {5, 0, 5, 6, 5}},
      // Starting on the last entry, the first move still goes to the second
      // entry, here a spot that is not even a neighbour.
      {"start on the last entry", {4, 0, 3}, 3, {0, 3, 4, 0}},
      {"start off the first entry", {1, 2, 3, 8, 7, 6, 5, 0}, 0, {2, 3, 8, 7, 6, 5, 0, 1}},
  };
  for (const Case& c : cases) {
    RingMap r;
    r.Add(Enemy, c.start);
    PatrolStrategy s(c.route);
    test::LogCapture log;
    EXPECT_EQ(Walk(r, s, Enemy, 0, static_cast<int>(c.want.size())), c.want) << c.what;
    // Only the "start on the last entry" case has a route beginning with 4; its first move, from 3
    // to 0, is not along an edge and is logged as an error.
    if (c.route.front() == 4) {
      EXPECT_NE(log.Text().find("[Error] Party0: move from 3 to 0\n"), std::string::npos) << log.Text();
    }
  }
}

TEST(PatrolStrategy, AttacksAnyOtherCampNextToIt) {
  struct Case {
    const char* what;
    Camp me;
    Camp other;
    int64 at;
    Decision want;
  };
  // From 0 the neighbours are 1 and 5. When no other camp's party is next door, the fresh counter
  // sends it to route entry 1, which is spot 1.
  const Case cases[] = {
      {"a player", Enemy, Player, 5, MoveTo(5)},
      {"the other computer camp", Enemy, ThirdForce, 5, MoveTo(5)},
      {"an enemy party seen by the third force", ThirdForce, Enemy, 5, MoveTo(5)},
      {"its own camp is no target", Enemy, Enemy, 5, MoveTo(1)},
      {"two routes away is no target", Enemy, Player, 6, MoveTo(1)},
  };
  for (const Case& c : cases) {
    RingMap r;
    const size_t me = r.Add(c.me, 0);
    r.Add(c.other, c.at);
    PatrolStrategy s({0, 1, 2});
    EXPECT_EQ(s.Next(r.m, r.P(c.me, me)), c.want) << c.what;
  }
}

TEST(PatrolStrategy, AfterAnAttackGoesOnFromItsCounter) {
  RingMap r;
  r.Add(Enemy, 0);
  r.Add(Player, 5);
  PatrolStrategy s({0, 1, 2});
  // The player on 5 is next to 0, so the patrol leaves its route to attack.
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), MoveTo(5));
  r.P(Enemy, 0).place = 5;
  r.P(Player, 0).place = Heaven;  // beaten
  // Off the route: back toward the entry it was last sent to, 0.
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), MoveTo(0));
  r.P(Enemy, 0).place = 0;
  // Back on entry 0, the counter moves on to entry 1.
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), MoveTo(1));
  r.P(Enemy, 0).place = 1;

  // Drawn onto the entry its counter points past, it moves onto its own spot.
  r.P(Player, 0).place = 2;
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), MoveTo(2));
  r.P(Enemy, 0).place = 2;
  r.P(Player, 0).place = Heaven;
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), MoveTo(2));
  // The counter now points at entry 2; Reset sets it back to 0.
  EXPECT_EQ(s.idx, 2);
  s.Reset();
  EXPECT_EQ(s.idx, 0);
}

TEST(PatrolStrategy, OffTheRouteTakesTheFirstStepOfAShortestWay) {
  struct Case {
    const char* what;
    int64 at;
    std::vector<int64> route;
    Decision want;
  };
  // Off the route it heads for the entry the counter points at, entry 0 for a fresh strategy. From
  // 6 to 4, the way 6-7-8-3-4 takes four steps against six through 5, so the first step is 7.
  const Case cases[] = {
      {"the short way round", 6, {4, 3}, MoveTo(7)},
      // 8 lies four routes from 0 through 1 and through 5: the lower first step wins.
      {"a tie", 0, {8, 7}, MoveTo(1)},
      {"a tie from the other side", 8, {0, 5}, MoveTo(3)},
      // Parties on the way do not block the search.
      {"through occupied spots", 4, {1, 2}, MoveTo(3)},
  };
  for (const Case& c : cases) {
    RingMap r;
    r.Add(Enemy, c.at);
    // This second enemy stands on 2 in every case; only the last case's way 4-3-2-1 passes through
    // it.
    r.Add(Enemy, 2);
    PatrolStrategy s(c.route);
    EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), c.want) << c.what;
  }
}

TEST(PatrolStrategy, StaysWithoutARouteOrOffTheMap) {
  RingMap r;
  r.Add(Enemy, 0);
  // A default-built patrol has no route and returns a stay.
  PatrolStrategy empty;
  EXPECT_EQ(empty.Next(r.m, r.P(Enemy, 0)), Stay);
  // A party placed on Heaven is off the map and also stays.
  r.P(Enemy, 0).place = Heaven;
  PatrolStrategy s({0, 1});
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), Stay);
}

TEST(PatrolStrategy, NoWayBackEndsTheProgram) {
  RingMap r;
  r.Add(Enemy, 9);
  PatrolStrategy s({0, 1});
  // Spot 9 has no edge, so no way leads back to entry 0. The block runs in a death-test child, and
  // logging goes to stderr there so that the message can be matched; the exit code must be 1.
  EXPECT_EXIT(
      {
        test::LogToStderr();
        s.Next(r.m, r.P(Enemy, 0));
      },
      ::testing::ExitedWithCode(1), "元の経路に戻る道が見つからない！");
}

// --- assault ------------------------------------------------------------------

TEST(AssaultStrategy, HeadsForTheNearestSpotOfAnotherCamp) {
  struct Case {
    const char* what;
    Camp me;
    struct Other {
      Camp camp;
      int64 at;
      int64 hp = 100;
    };
    std::vector<Other> others;
    Decision want;
  };
  // Distances from 0: 3 is three steps and 6 is two, so "nearest wins" steps to 5. Player 4 is
  // four steps and third force 7 is three, so the third force draws it to 5. A party with 0 hit
  // points still counts, and its own camp's parties neither attract nor block.
  const Case cases[] = {
      {"nearest wins", Enemy, {{Player, 3}, {Player, 6}}, MoveTo(5)},
      {"equally near: the first step in ascending order", Enemy, {{Player, 8}}, MoveTo(1)},
      {"through its own camp", Enemy, {{Enemy, 1}, {Player, 2}}, MoveTo(1)},
      {"the third force counts for the enemy", Enemy, {{ThirdForce, 7}, {Player, 4}}, MoveTo(5)},
      {"and the enemy for the third force", ThirdForce, {{Enemy, 6}}, MoveTo(5)},
      {"a fallen party still holds its spot", Enemy, {{Player, 6, 0}, {Player, 3}}, MoveTo(5)},
      {"nobody to reach", Enemy, {{Enemy, 4}, {Player, 9}}, Stay},
  };
  for (const Case& c : cases) {
    RingMap r;
    const size_t me = r.Add(c.me, 0);
    for (const auto& o : c.others) r.Add(o.camp, o.at, o.hp);
    AssaultStrategy s;
    EXPECT_EQ(s.Next(r.m, r.P(c.me, me)), c.want) << c.what;
    // Every case leaves it awake, even the last, where nothing can be reached and it stays.
    EXPECT_TRUE(s.isActive) << c.what;
  }
}

TEST(AssaultStrategy, WakesByAreaTurnOrFriendAndStaysAwake) {
  RingMap r;
  // From 4 the nearest other-camp party is the player on 0, four steps away by 4-3-2-1-0, so every
  // awake call below expects a step to 3.
  r.Add(Enemy, 4);  // 0: the assault
  r.Add(Enemy, 9);  // 1: the friend
  r.Add(Player, 0);
  Party& me = r.P(Enemy, 0);
  Party& player = r.P(Player, 0);

  AssaultStrategy area;
  area.area = {1, 2};
  // Asleep while no other camp's party stands inside its area {1, 2}.
  EXPECT_EQ(area.Next(r.m, me), Stay);
  player.place = 2;
  EXPECT_EQ(area.Next(r.m, me), MoveTo(3));
  player.place = 0;  // the intruder leaves; the assault goes on
  EXPECT_EQ(area.Next(r.m, me), MoveTo(3));
  area.Reset();
  // Reset puts it back to sleep even though nothing has changed on the map.
  EXPECT_EQ(area.Next(r.m, me), Stay);

  AssaultStrategy turn;
  turn.turn = 3;
  r.m.turn = 2;
  EXPECT_EQ(turn.Next(r.m, me), Stay);
  r.m.turn = 3;
  EXPECT_EQ(turn.Next(r.m, me), MoveTo(3));
  r.m.turn = 4;
  EXPECT_EQ(turn.Next(r.m, me), MoveTo(3));

  AssaultStrategy fr;
  // friend_ is an index in the enemy camp's list; index 1 is the party on 9.
  fr.friend_ = 1;
  EXPECT_EQ(fr.Next(r.m, me), Stay);
  r.P(Enemy, 1).member[0]->hitPoint = 0;  // fallen but not yet sent off
  EXPECT_EQ(fr.Next(r.m, me), Stay);
  r.P(Enemy, 1).place = Heaven;
  // Only a friend moved to Heaven wakes it; hit points of 0 alone did not.
  EXPECT_EQ(fr.Next(r.m, me), MoveTo(3));

  // A third-force party intruding wakes an enemy assault too.
  AssaultStrategy byThird;
  byThird.area = {7};
  r.Add(ThirdForce, 7);
  // The third-force party on 7 is three steps from 4 by 4-3-8-7, while the player is four steps
  // away, and both ways begin with 3.
  EXPECT_EQ(byThird.Next(r.m, r.P(Enemy, 0)), MoveTo(3));
}

TEST(AssaultStrategy, AsleepAndInterceptingAttacksOnlyNextDoor) {
  RingMap r;
  r.Add(Enemy, 3);
  r.Add(Player, 1);
  AssaultStrategy s;
  // With turn set to 9 it does not wake during this test, so only interception can move it.
  s.turn = 9;
  s.isIntercepting = true;
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), Stay);  // two routes away
  r.P(Player, 0).place = 2;
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), MoveTo(2));
  // Attacking a neighbour while intercepting does not wake it.
  EXPECT_FALSE(s.isActive);
  r.Add(ThirdForce, 4);  // another neighbour, higher: the lower spot first
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), MoveTo(2));
}

TEST(AssaultStrategy, ATargetChangesOnlyTheLogLine) {
  struct Case {
    const char* what;
    UnitId target;
    int64 targetHp;
    const char* line;
  };
  // In both target cases the target stands on 3, farther than the player on 6, and it still steps
  // toward the nearest one, 5; only the logged line differs.
  const Case cases[] = {
      {"no target", -1, 100, "無条件突撃！"},
      {"target standing on the far spot", 7, 100, "ターゲット設定してるけどいないので突撃！"},
      {"target fallen", 7, 0, "ターゲット設定してるけどいないので突撃！"},
  };
  for (const Case& c : cases) {
    RingMap r;
    r.Add(Enemy, 0);
    r.Add(Player, 6);                 // the nearest
    r.Add(Player, 3, c.targetHp, 7);  // the target, farther away
    AssaultStrategy s;
    s.target = c.target;
    test::LogCapture log;
    EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), MoveTo(5)) << c.what;
    EXPECT_NE(log.Text().find(c.line), std::string::npos) << c.what << "\n" << log.Text();
  }

  RingMap r;
  r.Add(Enemy, 0);
  // This player is the second unit added, hence the name "兵2" in the expected line.
  r.Add(Player, 6, 100, 7);
  AssaultStrategy s;
  s.target = 7;
  test::LogCapture log;
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), MoveTo(5));
  EXPECT_NE(log.Text().find("ターゲットユニット兵2が見つかったので突撃！"), std::string::npos) << log.Text();
}

// --- random -------------------------------------------------------------------

TEST(RandomStrategy, DrawsEveryNeighbourAndStaysWithoutRoutes) {
  RingMap r;
  // Spot 3 has neighbours 2, 4 and 8, and every seed must give a move to one of them.
  r.Add(Enemy, 3);
  r.Add(ThirdForce, 9);
  RandomStrategy s;
  std::set<int64> seen;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    // random is the shared generator that the strategy draws from; reseeding it makes each call
    // repeatable.
    random.Seed(seed);
    auto [moves, dest] = s.Next(r.m, r.P(Enemy, 0));
    EXPECT_TRUE(moves);
    seen.insert(dest);
  }
  EXPECT_EQ(seen, (std::set<int64>{2, 4, 8}));
  // The third-force party stands on 9, which has no neighbour to draw.
  EXPECT_EQ(s.Next(r.m, r.P(ThirdForce, 0)), Stay);
  r.P(Enemy, 0).place = Heaven;
  EXPECT_EQ(s.Next(r.m, r.P(Enemy, 0)), Stay);
}

TEST(Strategies, StayOnALoneSpot) {
  RingMap r;
  r.Add(Enemy, 9);
  r.Add(Player, 0);
  InterceptionStrategy in;
  AssaultStrategy as;
  RandomStrategy rn;
  // From 9 no way leads to the player on 0, so each of the three strategies stays.
  EXPECT_EQ(in.Next(r.m, r.P(Enemy, 0)), Stay);
  EXPECT_EQ(as.Next(r.m, r.P(Enemy, 0)), Stay);
  EXPECT_EQ(rn.Next(r.m, r.P(Enemy, 0)), Stay);
}

TEST(Strategies, AResetOfThePartyClearsTheSharedRunState) {
  RingMap r;
  // The strategy is held by a shared_ptr, so the party and its copy in live can point at one
  // object.
  auto s = std::make_shared<AssaultStrategy>();
  s->turn = 1;
  r.Add(Enemy, 0);
  r.Add(Player, 1);
  r.P(Enemy, 0).strategy = s;
  // The map's turn equals s->turn, so the first call wakes the assault and it steps from 0 to the
  // player on 1.
  r.m.turn = 1;
  MapInfo live;
  // copyTo duplicates the parties, and the test checks that the duplicated party still points at
  // the same strategy object.
  r.m.copyTo(live);
  EXPECT_EQ(live.party[Enemy][0].GetStrategy()->Next(live, live.party[Enemy][0]), MoveTo(1));
  EXPECT_TRUE(s->isActive);  // the copy shares the object
  // Resetting the original party clears isActive, which the live copy reads through the same
  // object.
  r.P(Enemy, 0).Reset();
  EXPECT_FALSE(s->isActive);
}

}  // namespace
}  // namespace vs
