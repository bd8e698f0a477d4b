#pragma once
// Party organisation: up to four parties of five, the other units in a
// reserve. The player picks two cells in turn and the pair decides what
// happens (swap, move, replace, send to the reserve, take from it, found a
// party). Opened from the preparation menu at the start spot, and from the
// map's party menu during a mission, where only the unmoved parties on the
// chosen spot can change and the reserve is closed away from the start spot.
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "campaign/gamestate.h"
#include "campaign/statusrules.h"
#include "platform/image.h"
#include "rules/party.h"
#include "rules/unit.h"
#include "shell/audio.h"
#include "shell/input.h"
#include "shell/main.h"
#include "shell/textfit.h"
#include "shell/util.h"
#include "screens/statusscene.h"

namespace vs {

constexpr int64 ReservedLineCount = 22;  // rows of one reserve column

enum OrganizationCursorState : int64 {
  ChoosingFirstUnit = 0,
  ChoosingSecondUnit = 1,
};

// A cell: x 0-3 the party boxes (top left, top right, bottom left, bottom
// right), y the member slot 0-4; x 4 and 5 the two reserve columns, y the row.
using OrganizationCell = std::array<int64, 2>;

// Where the cells stand on the screen.
struct CellRect {
  int x = 0, y = 0, w = 0, h = 0;
};
CellRect OrganizationCellRect(const OrganizationCell& c);
// The top-left corner of party box 0-3.
std::array<int, 2> PartyBoxOrigin(int64 box);
// The left edge of reserve column 0 or 1.
int ReserveColumnX(int64 column);
// A reserve unit's name in its 150x23 cell at (x, y), 4 pixels clear of either end.
FittedText ReserveCellName(const Unit& u, int x, int y);

// Where one cursor move goes. reserveColumns is how many reserve columns of
// 22 rows there are and *reserveTop the first one shown: while more columns
// lie beyond the two shown, Left and Right at the reserve's edge scroll them
// instead of leaving the reserve.
OrganizationCell MoveOrganizationCursor(OrganizationCell c, AbstractGamepadButton b, int64 reserveColumns = 2,
                                        int64* reserveTop = nullptr);

class OrganizationScene : public Scene, public std::enable_shared_from_this<OrganizationScene> {
 public:
  int64 place = 0;  // the spot being organised
  bool isInMission = false;
  std::vector<Party> party;  // the player parties being edited; written back on leaving
  std::vector<Party>* mapParty = nullptr;  // the map's list they are written back to
  std::vector<Unit*> unit;                 // the roster, in roster order
  std::shared_ptr<Scene> parentScene;
  OrganizationCursorState state = ChoosingFirstUnit;
  OrganizationCell chosenFirstUnitIndex{0, 0};
  OrganizationCell cursor{0, 0};
  std::vector<Party> initialPartyState;  // as the parties were at opening
  int64 reserveTop = 0;  // the first reserve column shown (more than 44 in reserve)
  int64 firstPickReserveTop = 0;  // reserveTop when the first pick was made

  // Where the formation is stored; null: the game's current campaign state.
  GameState* gameState = nullptr;
  // Sound effects go through here, so tests can hear them.
  std::function<void(const SoundInfo&)> playSE = PlaySE;
  // The status screen the sub key opens (tests look at the record it gets).
  std::function<std::shared_ptr<Scene>(StatusRules)> makeStatusScene = NewStatusScene;

  void Draw(platform::Image& screen) override;
  MaybeError Update() override;

  // The units of the roster in no party, in roster order.
  std::vector<Unit*> GetReservedUnitList() const;
  // The n-th player party being edited, or null.
  Party* GetParty(int64 n);
  // The n-th party as it was at opening, or null.
  const Party* GetInitialParty(int64 n) const;

  bool IsLocked(int64 box) const;
  bool IsReserveUsable() const { return place == 0; }
  // The unit in a cell, or null; a reserve cell counts from the columns shown
  // (top: from that first column instead).
  Unit* UnitAt(const OrganizationCell& c) const { return UnitAt(c, reserveTop); }
  Unit* UnitAt(const OrganizationCell& c, int64 top) const;
  // The reserve entry of a reserve cell.
  int64 ReserveEntry(const OrganizationCell& c, int64 top) const;
  // The cell Skip acts on.
  OrganizationCell SkipTarget() const;
  int64 ReserveColumnCount() const;

 private:
  void Decide();
  void DecidePair(const OrganizationCell& a, const OrganizationCell& b);
  bool PairInBox(int64 box, int64 s1, int64 s2);
  bool PairBoxReserve(const OrganizationCell& box, const OrganizationCell& reserve, int64 top);
  bool PairTwoBoxes(const OrganizationCell& p, const OrganizationCell& q);
  void Cancel();
  void Leave();
  void OpenStatus();
  void Skip();
  void FoundParty(Unit* u);
  void Tidy();
  void ClampReserveTop();
};

// The screen over those units and parties; it returns to parent.
std::shared_ptr<OrganizationScene> MakeOrganizationScene(std::vector<Unit*> units, std::vector<Party>& playerParty,
                                                         int64 place, bool isInMission, std::shared_ptr<Scene> parent);

// The screen the map's party menu opens: the chosen spot, during the mission.
std::shared_ptr<Scene> NewMapOrganizationScene(GlobalMapScene& m);

}  // namespace vs
