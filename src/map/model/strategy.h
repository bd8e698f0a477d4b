#pragma once
// How computer parties move on the strategy map. The turn flow asks each
// party of the acting camp once per phase; a move onto a spot held by another
// camp is an attack. One strategy object belongs to one row of the enemy
// table and is shared by every copy of its party, so its run state survives
// the restart copy and is cleared only by Reset of the party.
#include <utility>
#include <vector>

#include "map/model/mapinfo.h"
#include "rules/party.h"
#include "rules/unit.h"
#include "shell/util.h"

namespace vs {

// A step of the breadth-first searches: the spot reached and the first step
// taken from the party's spot on the way there.
struct vertexPair {
  int64 cur = 0;
  int64 from = 0;
};

// Holds its spot whatever happens.
class WaitingStrategy : public PartyStrategy {
 public:
  std::pair<bool, int64> Next(const MapInfo& m, const Party& p) override;
  void Reset() override {}
};

// Holds its spot, attacks a player party that comes next to it and walks
// back when it stands next to home. The other computer camp does not draw it.
class InterceptionStrategy : public PartyStrategy {
 public:
  std::pair<bool, int64> Next(const MapInfo& m, const Party& p) override;
  void Reset() override { isInitialized = false; }

  int64 home = 0;  // the spot of the first call after a reset
  bool isInitialized = false;
};

// Walks its route by a counter, attacking any other camp next to it; pulled
// off the route, it finds its way back to the entry it was last sent to.
class PatrolStrategy : public PartyStrategy {
 public:
  PatrolStrategy() = default;
  explicit PatrolStrategy(std::vector<int64> route) : route(std::move(route)) {}
  std::pair<bool, int64> Next(const MapInfo& m, const Party& p) override;
  void Reset() override { idx = 0; }

  int64 idx = 0;
  std::vector<int64> route;  // visiting order; the last entry leads back to the first
};

// Sleeps until woken by an intruder in its area, a map turn or the fall of a
// friendly party (or at once, with none of these), then heads one route per
// phase for the nearest spot held by another camp.
class AssaultStrategy : public PartyStrategy {
 public:
  std::pair<bool, int64> Next(const MapInfo& m, const Party& p) override;
  void Reset() override { isActive = false; }

  std::vector<int64> area;  // spots that wake it when another camp stands there
  int64 turn = 0;           // the map turn that wakes it; 0 none
  UnitId target = -1;       // only the log line depends on it
  int64 friend_ = -1;       // idInCamp of the own-camp party whose fall wakes it
  bool isIntercepting = false;  // asleep, it still attacks next door
  bool isActive = false;        // awake until Reset
};

// A neighbour at random.
class RandomStrategy : public PartyStrategy {
 public:
  std::pair<bool, int64> Next(const MapInfo& m, const Party& p) override;
  void Reset() override {}
};

}  // namespace vs
