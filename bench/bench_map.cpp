// The map model's queries on a map of chapter size: 40 spots on an 8 x 5
// grid of routes with a few diagonals, and 20 parties of the three camps (some
// wiped, some off the map). Prints nanoseconds per query; the aim is under
// 1 us for every one.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <numbers>
#include <vector>

#include "benchutil.h"
#include "map/model/globalmapscene.h"
#include "map/model/mapinfo.h"

namespace bench {

using vs::int64;

// Spots are numbered row by row, so spot i sits at row i / kCols and column i % kCols; 8 x 5 gives
// spots 0 to 39.
constexpr int kCols = 8, kRows = 5;

// The units live in a deque because parties hold pointers to them, and adding to the end of a
// deque leaves earlier elements where they are.
struct World {
  std::deque<vs::Unit> units;
  vs::GlobalMapScene scene;
};

// Each spot gets routes to its right and lower neighbours, plus a diagonal to the lower right
// where (r + c) % 3 == 0. That gives 35 across, 32 down and 10 diagonals.
void Build(World& w) {
  vs::VertexList spots;
  std::vector<std::pair<int64, int64>> routes;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      // A little jitter, as hand-placed spots have.
      spots.push_back({100 + c * 150 + (r * 37 + c * 11) % 40, 80 + r * 140 + (c * 23 + r * 7) % 30});
      const int64 i = r * kCols + c;
      if (c + 1 < kCols) routes.push_back({i, i + 1});
      if (r + 1 < kRows) routes.push_back({i, i + kCols});
      if (c + 1 < kCols && r + 1 < kRows && (r + c) % 3 == 0) routes.push_back({i, i + kCols + 1});
    }
  }
  // The top-left spot is the start, and the bottom-right spot, 39, is the goal.
  spots[0].isStrong = spots[0].isStart = true;
  spots[39].isGoal = true;
  vs::MapInfo& m = w.scene.mapInfo;
  m.SetMap(spots, routes);

  // A wiped party has every member at zero hit points. idInCamp is the party's index in its camp's
  // list, taken before it is appended.
  auto add = [&](vs::Camp camp, int64 place, int members, bool wiped, bool boss) {
    vs::Party p;
    p.camp = camp;
    p.place = place;
    p.isBoss = boss;
    for (int k = 0; k < members; ++k) {
      vs::Unit& u = w.units.emplace_back();
      u.hitPoint = wiped ? 0 : 100 + k;
      p.member.push_back(&u);
    }
    auto& list = m.party[static_cast<size_t>(camp)];
    p.idInCamp = static_cast<int64>(list.size());
    list.push_back(p);
  };
  // Player parties 0 to 2 stand on spots 0, 2 and 4. The fourth is off the map at vs::Heaven and
  // wiped.
  for (int i = 0; i < 4; ++i) add(vs::Player, i == 3 ? vs::Heaven : i * 2, 5, i == 3, false);
  // Enemy parties stand on spots 10, 12, ... 30, except the last, which is at vs::Heaven. Numbers
  // 3, 7 and 11 are wiped, and number 10, on spot 30, is the boss.
  for (int i = 0; i < 12; ++i) add(vs::Enemy, i == 11 ? vs::Heaven : 10 + i * 2, 5, i % 4 == 3, i == 10);
  for (int i = 0; i < 4; ++i) add(vs::ThirdForce, 33 + i, 5, false, false);
}

// Best nanoseconds per query; each call of f runs `queries` queries.
template <class F>
double Measure(int queries, F&& f) {
  // The time of one call of f is split over the queries it makes. For example, one pass of
  // GetNearestVertex covers 320 searches.
  return bench::BestNanosPerCall(f) / queries;
}

}  // namespace bench

int main() {
  using namespace bench;
  World w;
  Build(w);
  vs::MapInfo& m = w.scene.mapInfo;
  const int64 n = m.VertexCount();
  // Every result is added here and printed at the end, so the query results are used.
  int64 sink = 0;

  // Eight directions from every spot: the four buttons and the diagonals a stick gives.
  std::vector<double> dirs;
  // The 0.01 radian offset keeps every direction off the exact axes and diagonals.
  for (int k = 0; k < 8; ++k) dirs.push_back(k * std::numbers::pi / 4 + 0.01);
  // With 40 spots and 8 directions this is 320 searches per call.
  const int searches = static_cast<int>(n) * static_cast<int>(dirs.size());

  struct Row {
    const char* what;
    double ns;
  };
  std::vector<Row> rows = {
      {"GetNearestVertex", Measure(searches,
                                   [&] {
                                     for (int64 v = 0; v < n; ++v) {
                                       for (double d : dirs) sink += m.GetNearestVertex(v, d).second;
                                     }
                                   })},
      {"GetNearestVertex2", Measure(searches,
                                    [&] {
                                      for (int64 v = 0; v < n; ++v) {
                                        for (double d : dirs) sink += m.GetNearestVertex2(v, d).second;
                                      }
                                    })},
      {"GetNextVertex", Measure(static_cast<int>(n),
                                [&] {
                                  for (int64 v = 0; v < n; ++v) sink += static_cast<int64>(m.GetNextVertex(v).size());
                                })},
      {"GetPartyListAt", Measure(static_cast<int>(n),
                                 [&] {
                                   for (int64 v = 0; v < n; ++v) {
                                     sink += static_cast<int64>(m.GetPartyListAt(v).size());
                                   }
                                 })},
      {"GetChosenParty", Measure(static_cast<int>(n),
                                 [&] {
                                   for (int64 v = 0; v < n; ++v) {
                                     // GetChosenParty reads the map's chosenVertex, so it is set
                                     // to each spot in turn before the query.
                                     m.chosenVertex = v;
                                     sink += m.GetChosenParty() != nullptr;
                                   }
                                 })},
      {"GetAllPartyList", Measure(1, [&] { sink += static_cast<int64>(m.GetAllPartyList().size()); })},
      {"GetLivingPartyListBelonging", Measure(3,
                                              [&] {
                                                for (vs::Camp c : {vs::Player, vs::Enemy, vs::ThirdForce}) {
                                                  sink += static_cast<int64>(m.GetLivingPartyListBelonging(c).size());
                                                }
                                              })},
      {"CountPlayerParty", Measure(1, [&] { sink += m.CountPlayerParty(); })},
      {"AreAllEnemyDead", Measure(1, [&] { sink += vs::AreAllEnemyDead(w.scene); })},
      {"AreAllBossDead", Measure(1, [&] { sink += vs::AreAllBossDead(w.scene); })},
      {"IsReachedGoal", Measure(1, [&] { sink += vs::IsReachedGoal(w.scene); })},
  };

  std::printf("map of %lld spots, %zu parties\n", static_cast<long long>(n), m.GetAllPartyList().size());
  bool met = true;
  for (const Row& r : rows) {
    std::printf("%-28s %8.1f ns/query\n", r.what, r.ns);
    // The benchmark exits with 1 if any single row is at or above 1000 ns.
    met = met && r.ns < 1000;
  }
  std::printf("target under 1000 ns per query: %s (%lld)\n", met ? "met" : "MISSED", static_cast<long long>(sink % 7));
  return met ? 0 : 1;
}
