#pragma once
// The state of one chapter's strategy map: spots and routes, the parties of
// the three camps, phase and turn, and the cursor of the map's state machine;
// with the queries every map screen and the battle use. Plain data: nothing
// here draws.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rules/party.h"
#include "rules/status.h"
#include "rules/unit.h"
#include "shell/util.h"

namespace vs {

// One spot, placed in pixels on the 1280x720 picture.
struct Vertex {
  int64 x = 0, y = 0;
  bool isStrong = false;
  bool isStart = false;
  bool isGoal = false;
  Unit* trapper = nullptr;  // whose venom trap lies here; none means no trap
  AbnormityType trapType = Poisoned;

  bool IsTrapped() const { return trapper != nullptr; }
};

// The direction from a to b as a screen angle in [0, 2π): 0 right, π/2 down.
double GetAngle(const Vertex& a, const Vertex& b);

enum MapCursorStateType : int64 {
  FocusVertex = 0,
  FocusParty = 1,
  FocusDestinationVertex = 2,
  PartyMoving = 3,
  BattleConfirmation = 4,
  WholeMenu = 5,
  PhaseChanging = 6,
  EnemyWait = 7,
  Healing = 8,
  Cleared = 9,
  MissionStarting = 10,
};

enum PartyMenuStateType : int64 {
  FocusMovement = 0,
  FocusStandBy = 1,
  FocusStatusCheck = 2,
  FocusReorganization = 3,
  SetTrap = 4,
  PartyMenuStateTypeCount = 5,
};
// The item's text; "____" outside the five items.
std::string String(PartyMenuStateType t);

enum WholeMenuStateType : int64 {
  FocusTurnEnd = 0,
  FocusGoToConfig = 1,
  FocusGoToTips = 2,
  WholeMenuStateTypeCount = 3,
};
// The item's text (the first item is the sortie on the read-only map); "____"
// outside the three items.
std::string String(WholeMenuStateType t, bool isReadOnly);

// The battle confirmation panel. Its links point into one MapInfo's party
// lists and are followed only while the panel is open.
struct BattleConfirmationState {
  Party* enemyParty = nullptr;
  std::vector<Party*> playerParty;
  bool isDefense = false;
  int64 chosenParty = 0;
  int64 chosen = 0;  // 0 the start row, k the k-th member of the chosen party
  bool isChosenFirst = false;
  int64 firstChosen = 0;
};

struct MapCursorState {
  MapCursorStateType mapCursorStateType = FocusVertex;
  int64 chosenVertex = 0;
  int64 chosenParty = 0;  // index in GetPartyListAt(chosenVertex)
  PartyMenuStateType chosenMenu = FocusMovement;
  WholeMenuStateType chosenWholeMenu = FocusTurnEnd;
  int64 chosenDestination = 0;
  AbnormityType chosenTrap = Poisoned;
  int64 clock = 0;
  bool healing = false;
  BattleConfirmationState confirmationState;
};

// The spots and the route matrix; the start state and the live state of one
// map scene share a single set, so a trap laid in play shows in both.
using VertexList = std::vector<Vertex>;
using ConnectionMatrix = std::vector<std::vector<bool>>;

// The cursor state is embedded: its fields are read as the map's own.
struct MapInfo : MapCursorState {
  std::shared_ptr<VertexList> vertex = std::make_shared<VertexList>();
  std::shared_ptr<ConnectionMatrix> isConnected = std::make_shared<ConnectionMatrix>();
  std::array<std::vector<Party>, CampCount> party;  // by Camp
  Camp phase = Player;
  int64 turn = 0;  // player phases begun

  // Fresh spot and route lists (routes are undirected pairs of spot numbers).
  void SetMap(VertexList spots, const std::vector<std::pair<int64, int64>>& routes);
  int64 VertexCount() const { return static_cast<int64>(vertex->size()); }
  bool IsConnected(int64 i, int64 j) const;

  // The restart copy: spots and routes shared, cursor, phase and turn by
  // value, every party by CopyParty.
  void copyTo(MapInfo& dst) const;

  // The spots joined to i, ascending; none for a spot off the map.
  std::vector<int64> GetNextVertex(int64 i) const;
  // The neighbour of i closest in direction to theta (ties to the higher
  // spot); (false, -1) without neighbours.
  std::pair<bool, int64> GetNearestVertex(int64 i, double theta) const;
  // As GetNearestVertex, but spot i itself when the best neighbour lies more
  // than a quarter turn off.
  std::pair<bool, int64> GetNearestVertex2(int64 i, double theta) const;

  // Party links point into the lists above. The const forms serve readers
  // such as the movement strategies.
  std::vector<Party*> GetAllPartyList();
  std::vector<const Party*> GetAllPartyList() const;
  // A camp outside the three stops the program.
  std::vector<Party*> GetPartyListBelonging(Camp c);
  std::vector<const Party*> GetPartyListBelonging(Camp c) const;
  std::vector<Party*> GetCampPartyList(Camp c) { return GetPartyListBelonging(c); }
  // The parties of a camp with a standing member, on the map or off it.
  std::vector<Party*> GetLivingPartyListBelonging(Camp c);
  std::vector<const Party*> GetLivingPartyListBelonging(Camp c) const;
  // The parties standing on spot v, in GetAllPartyList order; off-map
  // parties stand on no spot.
  std::vector<Party*> GetPartyListAt(int64 v);
  std::vector<const Party*> GetPartyListAt(int64 v) const;
  // The chosenParty-th party on chosenVertex, or null.
  Party* GetChosenParty();
  // The spot under the cursor; a cursor off the spot list stops the program.
  Vertex& GetChosenVertex();
  // Player parties on the map, fallen members or not.
  int64 CountPlayerParty() const;
};

// The copy of a party used by restarts and the formation screens: the same
// unit links in a new member list, healed cleared, the strategy shared.
Party CopyParty(const Party& p);

}  // namespace vs
