/*
 * Builds and queries the strategy map. SetMap fills a fresh, shared spot list and a symmetric
 * route matrix. GetNearestVertex and GetNearestVertex2 pick the neighbour of a spot whose
 * direction lies closest to a given angle. The party queries return pointers into the per-camp
 * lists, in camp order and then list order. copyTo makes the restart copy: it shares spots and
 * routes with the source and copies the cursor, phase, turn and parties. Indices from callers are
 * range-checked: out-of-range values either give an empty or false result or stop the program.
 */
#include "map/model/mapinfo.h"

#include <cmath>
#include <numbers>

#include "shell/logger.h"

namespace vs {

// Screen y grows downward, so atan2 on (dy, dx) already runs clockwise on screen; negative results
// are lifted by 2π. Example: from (0,0) to (0,10) gives π/2, and to (0,-10) gives -π/2, returned
// as 3π/2.
double GetAngle(const Vertex& a, const Vertex& b) {
  double r = std::atan2(static_cast<double>(b.y - a.y), static_cast<double>(b.x - a.x));
  if (r < 0) r += 2 * std::numbers::pi;
  return r;
}

// Unlisted values, PartyMenuStateTypeCount among them, fall to the default text.
std::string String(PartyMenuStateType t) {
  switch (t) {
    case FocusMovement: return "移動";
    case FocusStandBy: return "待機";
    case FocusStatusCheck: return "ステータス確認";
    case FocusReorganization: return "編成";
    case SetTrap: return "ベノムトラップ";
    default: return "____";
  }
}

// Only the first item depends on isReadOnly; WholeMenuStateTypeCount and other unlisted values
// give the default text.
std::string String(WholeMenuStateType t, bool isReadOnly) {
  switch (t) {
    case FocusTurnEnd: return isReadOnly ? "出撃開始" : "ターン終了";
    case FocusGoToConfig: return "設定";
    case FocusGoToTips: return "TIPS";
    default: return "____";
  }
}

// Both lists are newly allocated, so a MapInfo that shared the old ones through copyTo keeps them
// unchanged. The matrix is n by n and starts with no routes. Each route sets both directions, and
// a repeated pair only sets the same cells again.
void MapInfo::SetMap(VertexList spots, const std::vector<std::pair<int64, int64>>& routes) {
  const size_t n = spots.size();
  vertex = std::make_shared<VertexList>(std::move(spots));
  isConnected = std::make_shared<ConnectionMatrix>(n, std::vector<bool>(n, false));
  for (auto [i, j] : routes) {
    // A spot number outside 0..n-1 stops the program rather than growing the matrix.
    if (i < 0 || j < 0 || static_cast<size_t>(i) >= n || static_cast<size_t>(j) >= n) {
      StopProgram(Sprintf("存在しない地点をつなぐ経路がある（%d-%d）", i, j));
    }
    if (i == j) continue;  // the diagonal stays false
    (*isConnected)[static_cast<size_t>(i)][static_cast<size_t>(j)] = true;
    (*isConnected)[static_cast<size_t>(j)][static_cast<size_t>(i)] = true;
  }
}

// Off-map indices, negative ones included, answer false instead of stopping. The row length check
// also covers a row shorter than the matrix.
bool MapInfo::IsConnected(int64 i, int64 j) const {
  const auto n = static_cast<int64>(isConnected->size());
  if (i < 0 || j < 0 || i >= n || j >= n) return false;
  const auto& row = (*isConnected)[static_cast<size_t>(i)];
  return static_cast<size_t>(j) < row.size() && row[static_cast<size_t>(j)];
}

Party CopyParty(const Party& p) {
  Party c = p;
  c.healed = false;
  return c;
}

// dst keeps its own party vectors: each camp list is cleared and refilled, so pointers taken
// earlier into dst's lists no longer refer to live parties.
void MapInfo::copyTo(MapInfo& dst) const {
  dst.vertex = vertex;
  dst.isConnected = isConnected;
  // Assigning through the MapCursorState base copies every cursor field, the confirmation panel
  // included, which the next lines then empty.
  static_cast<MapCursorState&>(dst) = static_cast<const MapCursorState&>(*this);
  // The panel's links point into this map's lists, not the copy's: a restart
  // must never follow them.
  dst.confirmationState.enemyParty = nullptr;
  dst.confirmationState.playerParty.clear();
  dst.phase = phase;
  dst.turn = turn;
  for (size_t c = 0; c < party.size(); ++c) {
    dst.party[c].clear();
    for (const Party& p : party[c]) dst.party[c].push_back(CopyParty(p));
  }
}

// Walking the row in index order yields the neighbours in ascending order. The diagonal is
// skipped, even though SetMap already keeps it false.
std::vector<int64> MapInfo::GetNextVertex(int64 i) const {
  std::vector<int64> next;
  if (i < 0 || i >= static_cast<int64>(isConnected->size())) return next;
  const auto& row = (*isConnected)[static_cast<size_t>(i)];
  for (size_t j = 0; j < row.size(); ++j) {
    if (row[j] && static_cast<int64>(j) != i) next.push_back(static_cast<int64>(j));
  }
  return next;
}

std::pair<bool, int64> MapInfo::GetNearestVertex(int64 i, double theta) const {
  // Spot i must lie within both the spot list and the matrix. SetMap keeps the two the same size,
  // and n takes the smaller of them for the same reason.
  if (i < 0 || i >= VertexCount() || i >= static_cast<int64>(isConnected->size())) return {false, -1};
  const Vertex& from = (*vertex)[static_cast<size_t>(i)];
  const auto& row = (*isConnected)[static_cast<size_t>(i)];
  const size_t n = std::min(row.size(), vertex->size());
  int64 best = -1;
  double bestDiff = 0;
  for (size_t j = 0; j < n; ++j) {
    if (!row[j] || static_cast<int64>(j) == i) continue;
    // d is the gap radianDiff reports between the wanted direction and the direction of the route
    // to spot j.
    const double d = radianDiff(theta, GetAngle(from, (*vertex)[j]));
    // "<=": on a tie the later, higher-numbered spot wins.
    if (best < 0 || d <= bestDiff) {
      best = static_cast<int64>(j);
      bestDiff = d;
    }
  }
  if (best < 0) return {false, -1};
  return {true, best};
}

// Only gaps strictly above π/2 fall back to i, so a neighbour exactly a quarter turn off is still
// returned.
std::pair<bool, int64> MapInfo::GetNearestVertex2(int64 i, double theta) const {
  auto [found, best] = GetNearestVertex(i, theta);
  if (!found) return {false, -1};
  const auto& spots = *vertex;
  // found already proves that both i and best lie in the spot list, so these indices need no
  // further check.
  const double d = radianDiff(theta, GetAngle(spots[static_cast<size_t>(i)], spots[static_cast<size_t>(best)]));
  if (d > std::numbers::pi / 2) return {true, i};
  return {true, best};
}

namespace {

// The shared walks behind the const and non-const party queries.
template <typename PartyPtr, typename Self>
std::vector<PartyPtr> AllParties(Self& m) {
  // Self is MapInfo or const MapInfo, so auto& binds Party& or const Party&, and PartyPtr must
  // match it. The pointers stay valid only until a party list changes size or is cleared, as
  // copyTo does.
  std::vector<PartyPtr> list;
  for (auto& camp : m.party) {
    for (auto& p : camp) list.push_back(&p);
  }
  return list;
}

template <typename Self>
auto& CampList(Self& m, Camp c) {
  // Any camp outside 0..CampCount-1 stops the program before the array is indexed.
  if (c < 0 || c >= CampCount) StopProgram(Sprintf("index out of range [%d] with length 3", static_cast<int64>(c)));
  return m.party[static_cast<size_t>(c)];
}

template <typename PartyPtr, typename Self>
std::vector<PartyPtr> Belonging(Self& m, Camp c, bool livingOnly) {
  std::vector<PartyPtr> list;
  for (auto& p : CampList(m, c)) {
    // livingOnly drops only parties for which IsAllDead holds.
    if (!livingOnly || !p.IsAllDead()) list.push_back(&p);
  }
  return list;
}

template <typename PartyPtr, typename Self>
std::vector<PartyPtr> At(Self& m, int64 v) {
  std::vector<PartyPtr> list;
  if (v < 0) return list;  // Heaven is no spot
  // The walk goes camp by camp, so the per-spot order that chosenParty indexes puts all of one
  // camp's parties before the next camp's.
  for (auto& camp : m.party) {
    for (auto& p : camp) {
      if (p.place == v) list.push_back(&p);
    }
  }
  return list;
}

}  // namespace

std::vector<Party*> MapInfo::GetAllPartyList() { return AllParties<Party*>(*this); }
std::vector<const Party*> MapInfo::GetAllPartyList() const { return AllParties<const Party*>(*this); }

std::vector<Party*> MapInfo::GetPartyListBelonging(Camp c) { return Belonging<Party*>(*this, c, false); }
std::vector<const Party*> MapInfo::GetPartyListBelonging(Camp c) const {
  return Belonging<const Party*>(*this, c, false);
}

std::vector<Party*> MapInfo::GetLivingPartyListBelonging(Camp c) { return Belonging<Party*>(*this, c, true); }
std::vector<const Party*> MapInfo::GetLivingPartyListBelonging(Camp c) const {
  return Belonging<const Party*>(*this, c, true);
}

std::vector<Party*> MapInfo::GetPartyListAt(int64 v) { return At<Party*>(*this, v); }
std::vector<const Party*> MapInfo::GetPartyListAt(int64 v) const { return At<const Party*>(*this, v); }

Party* MapInfo::GetChosenParty() {
  // chosenParty indexes this per-spot list, not a camp list. With a player party and then an enemy
  // party on chosenVertex, chosenParty 1 picks the enemy. An index outside the list gives null.
  std::vector<Party*> here = GetPartyListAt(chosenVertex);
  if (chosenParty < 0 || chosenParty >= static_cast<int64>(here.size())) return nullptr;
  return here[static_cast<size_t>(chosenParty)];
}

Vertex& MapInfo::GetChosenVertex() {
  // A negative or too large cursor stops the program, since a reference cannot be returned empty.
  if (chosenVertex < 0 || chosenVertex >= VertexCount()) {
    StopProgram(Sprintf("index out of range [%d] with length %d", chosenVertex, VertexCount()));
  }
  return (*vertex)[static_cast<size_t>(chosenVertex)];
}

// Only the player camp list is read, and place alone decides. IsAllDead is not consulted here,
// unlike in GetLivingPartyListBelonging.
int64 MapInfo::CountPlayerParty() const {
  int64 n = 0;
  for (const Party& p : party[Player]) {
    if (p.place != Heaven) n += 1;
  }
  return n;
}

}  // namespace vs
