#include "map/model/strategy.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "shell/logger.h"

namespace vs {

namespace {

constexpr std::pair<bool, int64> kStay{false, 0};

bool OnSpot(const MapInfo& m, int64 v) { return v >= 0 && v < m.VertexCount(); }

// Some party on v belongs to a camp other than c.
bool HasOtherCamp(const MapInfo& m, int64 v, Camp c) {
  for (const Party* q : m.GetPartyListAt(v)) {
    if (q->camp != c) return true;
  }
  return false;
}

}  // namespace

std::pair<bool, int64> WaitingStrategy::Next(const MapInfo&, const Party&) { return kStay; }

std::pair<bool, int64> InterceptionStrategy::Next(const MapInfo& m, const Party& p) {
  if (!isInitialized) {
    home = p.place;
    isInitialized = true;
  }
  for (int64 v : m.GetNextVertex(p.place)) {
    if (v == home) return {true, v};
    for (const Party* q : m.GetPartyListAt(v)) {
      if (q->camp == Player) return {true, v};
    }
  }
  return kStay;
}

std::pair<bool, int64> PatrolStrategy::Next(const MapInfo& m, const Party& p) {
  for (int64 v : m.GetNextVertex(p.place)) {
    if (HasOtherCamp(m, v, p.camp)) return {true, v};
  }
  // Without a route there is no counter to advance, and off the map no spot
  // to start from.
  if (route.empty() || !OnSpot(m, p.place)) return kStay;
  const auto n = static_cast<int64>(route.size());

  if (std::find(route.begin(), route.end(), p.place) != route.end()) {
    // The counter decides, not where the party stands: a patrol pulled away
    // by an attack picks up its walk where the counter left it.
    idx = (idx + 1) % n;
    const int64 dest = route[static_cast<size_t>(idx)];
    Error("Party%d: move from %d to %d", p.idInCamp, p.place, dest);
    return {true, dest};
  }

  // Off the route: the first step of a shortest way back to the entry it was
  // last sent to; parties do not block the search.
  const int64 sought = route[static_cast<size_t>(((idx % n) + n) % n)];
  std::vector<bool> visited(static_cast<size_t>(m.VertexCount()), false);
  visited[static_cast<size_t>(p.place)] = true;
  std::deque<vertexPair> queue;
  for (int64 v : m.GetNextVertex(p.place)) queue.push_back({v, v});
  while (!queue.empty()) {
    const vertexPair e = queue.front();
    queue.pop_front();
    if (!OnSpot(m, e.cur) || visited[static_cast<size_t>(e.cur)]) continue;
    visited[static_cast<size_t>(e.cur)] = true;
    if (e.cur == sought) return {true, e.from};
    for (int64 w : m.GetNextVertex(e.cur)) queue.push_back({w, e.from});
  }
  Error("元の経路に戻る道が見つからない！\n");
  std::exit(1);
}

std::pair<bool, int64> AssaultStrategy::Next(const MapInfo& m, const Party& p) {
  if (area.empty() && turn == 0 && friend_ == -1) isActive = true;
  if (!isActive && !area.empty()) {
    for (int64 v : area) {
      if (HasOtherCamp(m, v, p.camp)) {
        isActive = true;
        break;
      }
    }
  }
  if (!isActive && turn > 0 && m.turn == turn) isActive = true;
  if (!isActive && friend_ != -1) {
    for (const Party* q : m.GetPartyListBelonging(p.camp)) {
      if (q->idInCamp == friend_ && q->place == Heaven) {
        isActive = true;
        break;
      }
    }
  }
  if (!isActive && !isIntercepting) return kStay;

  bool targetAlive = false;
  for (const Party* q : m.GetAllPartyList()) {
    for (const Unit* u : q->member) {
      if (u->Id == target && u->hitPoint > 0) targetAlive = true;
    }
  }

  if (!OnSpot(m, p.place)) return kStay;
  struct Step {
    int64 cur, from, dist;
  };
  std::vector<bool> reached(static_cast<size_t>(m.VertexCount()), false);
  reached[static_cast<size_t>(p.place)] = true;
  std::deque<Step> queue;
  for (int64 v : m.GetNextVertex(p.place)) queue.push_back({v, v, 1});
  while (!queue.empty()) {
    const Step e = queue.front();
    queue.pop_front();
    if (!OnSpot(m, e.cur) || reached[static_cast<size_t>(e.cur)]) continue;
    reached[static_cast<size_t>(e.cur)] = true;

    const std::vector<const Party*> here = m.GetPartyListAt(e.cur);
    if (!here.empty() && here.front()->camp != p.camp) {
      if (targetAlive) {
        for (const Party* q : here) {
          for (const Unit* u : q->member) {
            if (u->Id == target) {
              Info("ターゲットユニット%sが見つかったので突撃！", u->Name);
              return {true, e.from};
            }
          }
        }
      }
      if (isActive) {
        Info(target == -1 ? "無条件突撃！" : "ターゲット設定してるけどいないので突撃！");
        return {true, e.from};
      }
      // Asleep but intercepting: only a neighbour is worth the attack.
      if (e.dist == 1) return {true, e.from};
      return kStay;
    }
    for (int64 w : m.GetNextVertex(e.cur)) {
      if (OnSpot(m, w) && !reached[static_cast<size_t>(w)]) queue.push_back({w, e.from, e.dist + 1});
    }
  }
  // Nobody of another camp can be reached: hold the spot.
  return kStay;
}

std::pair<bool, int64> RandomStrategy::Next(const MapInfo& m, const Party& p) {
  const std::vector<int64> next = m.GetNextVertex(p.place);
  // A spot without routes leaves nothing to draw from.
  if (next.empty()) return kStay;
  return {true, next[static_cast<size_t>(random.Int() % static_cast<int64>(next.size()))]};
}

}  // namespace vs
