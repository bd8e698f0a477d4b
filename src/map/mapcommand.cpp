/*
 * Runs the player's map commands one tick at a time. Each Update function reads just-pressed
 * buttons or the left stick for its cursor state. It then changes the shared MapInfo (chosen spot,
 * party, menu item, destination, cursor state and clock), plays a sound effect, and may hand over
 * to TurnEnd, startBattle or a scene made by a hook. Within a tick, only the first matching input
 * in each if-chain acts. A missing hook yields no scene, and OpenScene then plays the unable
 * sound.
 */
#include "map/mapcommand.h"

#include <numbers>

#include "map/mapbattle.h"
#include "map/mapflow.h"
#include "map/maphooks.h"
#include "platform/input.h"
#include "shell/audio.h"
#include "shell/config.h"
#include "shell/input.h"
#include "shell/logger.h"

namespace vs {

namespace {

constexpr double pi = std::numbers::pi;

// Only the tick on which a button goes down counts, so holding a button acts once.
bool Pressed(AbstractGamepadButton b) { return conf.Pad.IsJustKeyPressed(b); }

// The four direction buttons and their screen angles, in the order they are read.
struct DirectionButton {
  AbstractGamepadButton button;
  double angle;
};
// Angles are in screen space with y pointing down, so Down is pi/2; when several buttons are
// pressed, the earlier entry wins.
constexpr DirectionButton kDirections[] = {{Up, 3 * pi / 2}, {Down, pi / 2}, {Left, pi}, {Right, 0}};

// The angle of the first direction button pressed, or none.
std::optional<double> PressedDirection() {
  for (const DirectionButton& d : kDirections) {
    if (Pressed(d.button)) return d.angle;
  }
  return std::nullopt;
}

// Returns a remainder that stays in 0..n-1 even for negative a: Mod(-1, 4) is 3, where -1 % 4 is
// -1. n must be positive.
int64 Mod(int64 a, int64 n) { return ((a % n) + n) % n; }

void OpenScene(const std::shared_ptr<Scene>& s) {
  if (s) {
    g.scene = s;
  } else {
    PlaySE(SeUnable);
  }
}

void OpenStatus(GlobalMapScene& m, Party& p) {
  MapStatusRequest r;
  r.members = p.member;
  // Enemy parties open read-only in enemy mode, and a player party is left editable only when the
  // map itself is read-only.
  if (p.camp != Player) {
    r.readOnlyMode = true;
    r.enemyMode = true;
    r.chosenIndex = 4;
  } else if (!m.isReadOnly) {
    // During the mission growth waits for the preparation menu.
    r.readOnlyMode = true;
    r.chosenIndex = 4;
  }
  OpenScene(mapHooks.makeStatusScene ? mapHooks.makeStatusScene(m, r) : nullptr);
}

void LayTrap(GlobalMapScene& m, Party& p) {
  MapInfo& mi = m.mapInfo;
  Vertex& spot = mi.GetChosenVertex();
  // A spot that already holds a trap keeps it, and a party without a trapper unit lays nothing; in
  // neither case is the party marked moved.
  if (spot.IsTrapped()) return;
  Unit* u = p.GetTrapper();
  if (!u) return;
  // One unit keeps one trap: its earlier one goes, unless another unit's
  // trap has taken that spot since.
  if (u->venomTrapped && u->venomTrappedVertex >= 0 && u->venomTrappedVertex < mi.VertexCount()) {
    Vertex& old = (*mi.vertex)[static_cast<size_t>(u->venomTrappedVertex)];
    if (old.trapper == u) old.trapper = nullptr;
  }
  u->Trap(mi.chosenVertex);
  spot.trapper = u;
  spot.trapType = mi.chosenTrap;
  p.hasMoved = true;
}

void StandBy(GlobalMapScene& m, Party& p) {
  MapInfo& mi = m.mapInfo;
  // Standing by on a strong spot recovers the party, and a sparkle marks the spot only if
  // something was actually healed.
  if (mi.GetChosenVertex().isStrong) {
    p.Recover(standByRecoverPercent, false);
    if (p.healed) AddHealEffect(m, mi.chosenVertex);
  }
  p.hasMoved = true;
  // The cursor stays on this spot, preselecting Movement, while another party there has not moved;
  // otherwise it returns to the free cursor.
  std::vector<Party*> here = mi.GetPartyListAt(mi.chosenVertex);
  for (size_t i = 0; i < here.size(); ++i) {
    if (!here[i]->hasMoved) {
      mi.chosenParty = static_cast<int64>(i);
      mi.chosenMenu = FocusMovement;
      return;
    }
  }
  mi.mapCursorStateType = FocusVertex;
}

void DecideInPartyMenu(GlobalMapScene& m, Party& p) {
  MapInfo& mi = m.mapInfo;
  PlaySE(SeEnter);
  // Enemy parties, parties that have moved, and any party on the read-only map can only have their
  // status checked, whatever item was highlighted.
  if (p.camp != Player || p.hasMoved || m.isReadOnly) mi.chosenMenu = FocusStatusCheck;
  switch (mi.chosenMenu) {
    case FocusMovement: {
      if (p.camp != mi.phase || p.hasMoved) return;
      std::vector<int64> next = mi.GetNextVertex(mi.chosenVertex);
      if (next.empty()) {
        PlaySE(SeUnable);  // a spot without routes offers no move
        return;
      }
      mi.mapCursorStateType = FocusDestinationVertex;
      mi.clock = 0;
      // The destination cursor starts on the last neighbour, and resetting the clock restarts the
      // route arrows' 100-tick cycle.
      mi.chosenDestination = next.back();
      return;
    }
    case FocusStandBy:
      StandBy(m, p);
      return;
    case FocusStatusCheck:
      OpenStatus(m, p);
      return;
    case FocusReorganization:
      OpenScene(mapHooks.makeOrganizationScene ? mapHooks.makeOrganizationScene(m) : nullptr);
      return;
    case SetTrap:
      LayTrap(m, p);
      return;
    default:
      StopProgram("UNREACHABLE HERE!");
  }
}

void ChangePartyOnSpot(GlobalMapScene& m, int64 diff) {
  MapInfo& mi = m.mapInfo;
  const int64 c = static_cast<int64>(mi.GetPartyListAt(mi.chosenVertex).size());
  if (c == 0) return;
  // The choice wraps both ways: with three parties, index 0 and diff -1 give 2.
  mi.chosenParty = Mod(mi.chosenParty + diff, c);
  mi.chosenMenu = m.isReadOnly ? FocusStatusCheck : FocusMovement;
  PlaySE(SeChangeChoice);
}

void ChangeMenuItem(GlobalMapScene& m, Party& p, int64 diff) {
  MapInfo& mi = m.mapInfo;
  PlaySE(SeChangeChoice);
  // The extra item exists only when the party can lay a trap. With 4 items, Mod(0 - 1, 4) wraps to
  // item 3.
  const int64 size = p.CanSetTrap() ? 5 : 4;
  mi.chosenMenu = static_cast<PartyMenuStateType>(Mod(mi.chosenMenu + diff, size));
  // Enemy parties stay pinned to the status check.
  if (p.camp != Player) mi.chosenMenu = FocusStatusCheck;
}

AbnormityType NextTrapKind(AbnormityType t) {
  switch (t) {
    case Poisoned:
      return Paralyzed;
    case Paralyzed:
      return Blinded;
    case Blinded:
      return Cursed;
    // The cycle runs Poisoned, Paralyzed, Blinded, Cursed, then back to Poisoned; any other kind
    // restarts at Poisoned.
    default:
      return Poisoned;
  }
}

// Swaps two members of the party about to fight; the formation record follows.
void SwapMembers(GlobalMapScene& m, Party& q, int64 a, int64 b) {
  // Indices are not checked here; UpdateBattleConfirmation checks them against the member count
  // first.
  std::swap(q.member[static_cast<size_t>(a)], q.member[static_cast<size_t>(b)]);
  if (mapHooks.saveFormation) mapHooks.saveFormation(m);
}

}  // namespace

int64 IndexOnSpot(MapInfo& mi, const Party* p) {
  std::vector<Party*> here = mi.GetPartyListAt(p->place);
  for (size_t i = 0; i < here.size(); ++i) {
    if (here[i] == p) return static_cast<int64>(i);
  }
  // Returns 0 when p is not found among the parties on its spot.
  return 0;
}

std::vector<Party*> StandingPartiesOnMap(MapInfo& mi, Camp c) {
  std::vector<Party*> list;
  for (Party* p : mi.GetLivingPartyListBelonging(c)) {
    // Negative places and places past the last spot are skipped.
    if (p->place >= 0 && p->place < mi.VertexCount()) list.push_back(p);
  }
  return list;
}

bool ChoosePlayerFirstParty(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  std::vector<Party*> list = StandingPartiesOnMap(mi, Player);
  if (list.empty()) return false;
  Party* p = list.front();
  mi.chosenVertex = p->place;
  mi.chosenParty = IndexOnSpot(mi, p);
  return true;
}

void ChooseNextParty(GlobalMapScene& m, int64 diff) {
  MapInfo& mi = m.mapInfo;
  Party* p = mi.GetChosenParty();
  if (!p) return;
  std::vector<Party*> list = StandingPartiesOnMap(mi, p->camp);
  if (list.empty()) return;
  // If the chosen party is not in the list, stepping starts from the first entry. For example,
  // with three parties, i = 0 and diff -1 pick the last one.
  int64 i = 0;
  for (size_t k = 0; k < list.size(); ++k) {
    if (list[k] == p) i = static_cast<int64>(k);
  }
  Party* next = list[static_cast<size_t>(Mod(i + diff, static_cast<int64>(list.size())))];
  mi.chosenVertex = next->place;
  mi.chosenParty = IndexOnSpot(mi, next);
}

void UpdateFocusVertex(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  // A tilted stick overrides the buttons for the whole tick, and it moves the cursor only on the
  // first tick of the tilt.
  if (gamePadLeftStick.IsTilted()) {
    if (gamePadLeftStick.duraion == 1) {
      auto [found, v] = mi.GetNearestVertex2(mi.chosenVertex, gamePadLeftStick.getRad());
      // The sound plays even when no spot lies in that direction.
      PlaySE(SeSelectSpace);
      if (found) mi.chosenVertex = v;
    }
    return;
  }
  if (std::optional<double> dir = PressedDirection()) {
    auto [found, v] = mi.GetNearestVertex2(mi.chosenVertex, *dir);
    PlaySE(SeSelectSpace);
    if (found) mi.chosenVertex = v;
  } else if (Pressed(A)) {
    mi.chosenMenu = FocusMovement;
    std::vector<Party*> here = mi.GetPartyListAt(mi.chosenVertex);
    if (here.empty()) return;
    // The menu opens on the first party that has not moved, or on index 0 when all have moved; an
    // empty spot opens nothing.
    mi.chosenParty = 0;
    for (size_t i = 0; i < here.size(); ++i) {
      if (!here[i]->hasMoved) {
        mi.chosenParty = static_cast<int64>(i);
        break;
      }
    }
    mi.mapCursorStateType = FocusParty;
    PlaySE(SeEnter);
  } else if (Pressed(L) || Pressed(R)) {
    if (!ChoosePlayerFirstParty(m)) return;  // no standing player party on the map to open
    mi.chosenMenu = FocusMovement;
    mi.mapCursorStateType = FocusParty;
  } else if (Pressed(X)) {
    PlaySE(SeEnter);
    // The whole menu opens with the turn-end item preselected.
    mi.chosenWholeMenu = FocusTurnEnd;
    mi.mapCursorStateType = WholeMenu;
  } else if (Pressed(B) && m.isReadOnly) {
    PlaySE(SeEnter);
    m.isInMission = false;
    m.isReadOnly = false;
    mi.mapCursorStateType = PhaseChanging;
    mi.phase = Player;
    mi.clock = 0;
    OpenScene(mapHooks.makePreparationScene ? mapHooks.makePreparationScene(m) : nullptr);
  }
}

void UpdateFocusParty(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  Party* p = mi.GetChosenParty();
  // With no chosen party the menu cannot show, so the cursor falls back to the free cursor.
  if (!p) {
    mi.mapCursorStateType = FocusVertex;
    return;
  }
  // Left and Right are checked before L and R, so they switch parties within the spot. Up and Down
  // move through the menu only when the map is not read-only.
  if (Pressed(Left)) {
    ChangePartyOnSpot(m, -1);
  } else if (Pressed(Right)) {
    ChangePartyOnSpot(m, +1);
  } else if (Pressed(Up) && !m.isReadOnly) {
    ChangeMenuItem(m, *p, -1);
  } else if (Pressed(Down) && !m.isReadOnly) {
    ChangeMenuItem(m, *p, +1);
  } else if (Pressed(A)) {
    DecideInPartyMenu(m, *p);
  } else if (Pressed(B)) {
    mi.mapCursorStateType = FocusVertex;
    PlaySE(SeCancel);
  } else if (Pressed(R)) {
    ChooseNextParty(m, +1);
    mi.chosenMenu = FocusMovement;
    PlaySE(SeChangeChoice);
  } else if (Pressed(L)) {
    ChooseNextParty(m, -1);
    mi.chosenMenu = FocusMovement;
    PlaySE(SeChangeChoice);
  } else if (Pressed(X) && mi.chosenMenu == SetTrap) {
    mi.chosenTrap = NextTrapKind(mi.chosenTrap);
  }
}

void UpdateFocusDestinationVertex(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  if (gamePadLeftStick.IsTilted()) {
    if (gamePadLeftStick.duraion == 1) {
      // Unlike the button path below, the stick does not reset the clock.
      auto [found, v] = mi.GetNearestVertex(mi.chosenVertex, gamePadLeftStick.getRad());
      PlaySE(SeSelectSpace);
      if (found) mi.chosenDestination = v;
    }
    return;
  }
  if (std::optional<double> dir = PressedDirection()) {
    auto [found, v] = mi.GetNearestVertex(mi.chosenVertex, *dir);
    mi.clock = 0;
    PlaySE(SeSelectSpace);
    if (found) mi.chosenDestination = v;
  } else if (Pressed(A)) {
    mi.mapCursorStateType = PartyMoving;
    mi.clock = 0;
    PlaySE(SeEnterSpace);
  } else if (Pressed(B)) {
    mi.mapCursorStateType = FocusParty;
    PlaySE(SeCancel);
  }
}

void UpdateBattleConfirmation(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  BattleConfirmationState& cs = mi.confirmationState;
  const int64 parties = static_cast<int64>(cs.playerParty.size());
  if (parties == 0) Unreachable("battle confirmation without a player party");
  Party& q = *cs.playerParty[static_cast<size_t>(Mod(cs.chosenParty, parties))];
  const int64 n = static_cast<int64>(q.member.size());
  // The left trigger of gamepad 0 decides on every tick while held.
  if (Pressed(A) || platform::PadButtonDuration(6) > 0) {
    // Row 0 is the start row, and rows 1 to n stand for members 0 to n-1. The first press on a
    // member only marks it.
    if (cs.chosen == 0) {
      startBattle(m);
      PlaySE(SeStartBattle);
    } else if (!cs.isChosenFirst) {
      cs.isChosenFirst = true;
      cs.firstChosen = cs.chosen - 1;
      PlaySE(SeMemberReplaceSelect);
    } else if (cs.firstChosen < n && cs.chosen - 1 < n) {
      SwapMembers(m, q, cs.firstChosen, cs.chosen - 1);
      cs.isChosenFirst = false;
      cs.firstChosen = 0;
      PlaySE(SeMemberReplace);
    } else {
      PlaySE(SeUnable);
    }
  } else if (Pressed(B)) {
    // A defence cannot back out, while an attack returns to choosing the destination.
    if (!cs.isDefense) mi.mapCursorStateType = FocusDestinationVertex;
  } else if (Pressed(X)) {
    startBattle(m);
    PlaySE(SeStartBattle);
  } else if (Pressed(Up)) {
    // Adding n modulo n + 1 steps one row up: with n = 4, row 0 goes to row 4.
    cs.chosen = Mod(cs.chosen + n, n + 1);
    PlaySE(SeChangeChoice);
  } else if (Pressed(Down)) {
    cs.chosen = Mod(cs.chosen + 1, n + 1);
    PlaySE(SeChangeChoice);
  } else if (Pressed(Left) || Pressed(L)) {
    cs.chosenParty = Mod(cs.chosenParty - 1, parties);
    // Switching party drops a pending first pick, because that pick indexes the previous party's
    // members.
    cs.isChosenFirst = false;
    cs.firstChosen = 0;
    PlaySE(SeChangeChoice);
  } else if (Pressed(Right) || Pressed(R)) {
    cs.chosenParty = Mod(cs.chosenParty + 1, parties);
    cs.isChosenFirst = false;
    cs.firstChosen = 0;
    PlaySE(SeChangeChoice);
  }
}

void UpdateWholeMenu(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  if (Pressed(Up)) {
    PlaySE(SeChangeChoice);
    // Adding 2 modulo 3 steps back one item: item 0 goes to item 2.
    mi.chosenWholeMenu = static_cast<WholeMenuStateType>(Mod(mi.chosenWholeMenu + 2, 3));
  } else if (Pressed(Down)) {
    PlaySE(SeChangeChoice);
    mi.chosenWholeMenu = static_cast<WholeMenuStateType>(Mod(mi.chosenWholeMenu + 1, 3));
  } else if (Pressed(A)) {
    PlaySE(SeEnter);
    switch (mi.chosenWholeMenu) {
      case FocusTurnEnd:
        TurnEnd(m);
        break;
      case FocusGoToConfig:
        OpenScene(mapHooks.makeConfigScene ? mapHooks.makeConfigScene(m.shared_from_this()) : nullptr);
        break;
      case FocusGoToTips:
        OpenScene(mapHooks.makeTipsScene ? mapHooks.makeTipsScene(m.shared_from_this()) : nullptr);
        break;
      default:
        break;
    }
  } else if (Pressed(B)) {
    mi.mapCursorStateType = FocusVertex;
    PlaySE(SeCancel);
  }
}

}  // namespace vs
