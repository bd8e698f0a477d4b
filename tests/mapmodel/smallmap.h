#pragma once
// A hand-built map of six spots for the map model's tests:
//
//   0 (100,100) --- 1 (200,100)          4 (400,400) has no route
//   |  \            |
//   |    \          |
//   2 (100,200) --- 3 (200,200)
//                   |
//                   5 (200,300)          5's only route goes straight up
//
// Routes: 0-1, 0-2, 0-3, 1-3, 2-3, 3-5.
#include <deque>
#include <initializer_list>

#include "map/model/mapinfo.h"

namespace vs::test {

struct SmallMap {
  SmallMap() {
    VertexList spots = {{100, 100}, {200, 100}, {100, 200}, {200, 200}, {400, 400}, {200, 300}};
    spots[0].isStrong = spots[0].isStart = true;
    m.SetMap(spots, {{0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 5}});
  }

  // A unit with the given hit points (0: fallen).
  Unit* U(int64 hp) {
    Unit& u = units.emplace_back();
    u.Name = "兵" + std::to_string(units.size());
    u.hitPoint = hp;
    return &u;
  }

  // Appends a party to its camp's list (which may move the parties already
  // in it: take links only after the last Add).
  void Add(Camp camp, int64 place, std::initializer_list<int64> hps, bool boss = false) {
    Party p;
    p.camp = camp;
    p.place = place;
    p.isBoss = boss;
    for (int64 hp : hps) p.member.push_back(U(hp));
    auto& list = m.party[static_cast<size_t>(camp)];
    p.idInCamp = static_cast<int64>(list.size());
    list.push_back(p);
  }

  std::deque<Unit> units;
  MapInfo m;
};

}  // namespace vs::test
