/*
 * Edits player parties on a grid of cells: four party boxes and two visible reserve columns, which
 * scroll by reserveTop. Each frame, Update handles one button and sends it to Decide, Cancel,
 * OpenStatus or Skip, or else moves the cursor. Decide takes two picks. It remembers the first
 * cell and the reserve scroll at that moment, then DecidePair chooses a swap, move, replace or
 * founding from whether each cell is in a box. Tidy then drops empty parties. All edits go to the
 * copy in party; Leave marks the changed parties as moved, stores the formation and writes it back
 * through mapParty.
 */
#include "screens/organizationscene.h"

#include <algorithm>
#include <string>

#include "battle/statusplate.h"
#include "campaign/chapterbuilder.h"
#include "campaign/statusrules.h"
#include "data/img.h"
#include "map/maphooks.h"
#include "shell/color.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/input.h"
#include "shell/logger.h"
#include "screens/statusscene.h"

namespace vs {

namespace {

constexpr int64 BoxCount = 4;
constexpr int64 ReserveX0 = 4;  // the first reserve column's x
constexpr std::array<std::array<int, 2>, BoxCount> kBoxOrigin{{{80, 120}, {480, 120}, {80, 420}, {480, 420}}};
constexpr std::array<int, 2> kReserveX{880, 1050};

// Cells with x 4 or more are reserve cells.
bool InBox(const OrganizationCell& c) { return c[0] < ReserveX0; }

// Wraps negatives into 0 to n - 1, so Up from reserve row 0 lands on row 21.
int64 Mod(int64 a, int64 n) { return ((a % n) + n) % n; }

// The column of the reserve's left and right neighbours of a box row.
OrganizationCell FromReserveRow(int64 topBox, int64 bottomBox, int64 r) {
  // Reserve rows are twice as dense as box slots, so two rows map to one slot. Rows 0 to 10 reach
  // the top box and 11 to 21 the bottom one: row 15 gives bottom slot 1, and row 10 gives top slot
  // 4.
  if (r <= 9) return {topBox, r / 2};
  if (r == 10) return {topBox, 4};
  if (r == 11) return {bottomBox, 0};
  return {bottomBox, r / 2 - 6};
}

}  // namespace

// at() throws for a box outside 0 to 3.
std::array<int, 2> PartyBoxOrigin(int64 box) { return kBoxOrigin.at(static_cast<size_t>(box)); }

int ReserveColumnX(int64 column) { return kReserveX.at(static_cast<size_t>(column)); }

FittedText ReserveCellName(const Unit& u, int x, int y) {
  return FitText(u.Name, 14, TextAlign::Left, x + 4, y + 17, x + 4, x + 150 - 4);
}

CellRect OrganizationCellRect(const OrganizationCell& c) {
  if (InBox(c)) {
    const auto o = PartyBoxOrigin(c[0]);
    // Box slots are 50 pixels apart and reserve rows 25, both starting at y 120 for the upper
    // boxes; cell {2, 3} sits at y 420 + 150 = 570.
    return {o[0], o[1] + 50 * static_cast<int>(c[1]), 300, 48};
  }
  return {ReserveColumnX(c[0] - ReserveX0), 120 + 25 * static_cast<int>(c[1]), 150, 23};
}

OrganizationCell MoveOrganizationCursor(OrganizationCell c, AbstractGamepadButton b, int64 reserveColumns,
                                        int64* reserveTop) {
  const int64 x = c[0], y = c[1];
  const int64 top = reserveTop ? *reserveTop : 0;
  switch (b) {
    case Up:
      // Reserve columns wrap within their 22 rows; a box slot past either end goes to the box
      // above or below ((x + 2) % 4 pairs 0 with 2 and 1 with 3) and enters at the far slot.
      if (!InBox(c)) return {x, Mod(y - 1, ReservedLineCount)};
      if (y == 0) return {(x + 2) % BoxCount, MaxCharacterCountInParty - 1};
      return {x, y - 1};
    case Down:
      if (!InBox(c)) return {x, Mod(y + 1, ReservedLineCount)};
      if (y == MaxCharacterCountInParty - 1) return {(x + 2) % BoxCount, 0};
      return {x, y + 1};
    case Left:
      switch (x) {
        case 1:
          return {0, y};
        case 3:
          return {2, y};
        // Left from a left-hand box wraps round to the right reserve column. Its row is doubled to
        // match the denser rows, and the lower boxes are offset by 12.
        case 0:
          return {5, 2 * y};
        case 2:
          return {5, 2 * y + 12};
        case 5:
          return {4, y};
        default:
          // Earlier reserve columns scroll in before the cursor leaves the reserve.
          if (reserveTop && top > 0) {
            *reserveTop = top - 1;
            return c;
          }
          // At the left reserve column with no earlier columns, the cursor wraps to the right-hand
          // boxes.
          return FromReserveRow(1, 3, y);
      }
    case Right:
      switch (x) {
        case 0:
          return {1, y};
        case 2:
          return {3, y};
        case 1:
          return {4, 2 * y};
        case 3:
          return {4, 2 * y + 12};
        case 4:
          return {5, y};
        default:
          // Scrolls while a third or later column lies past the two shown: with 3 columns and top
          // 0, 0 + 2 < 3, so top becomes 1 and the cursor stays put.
          if (reserveTop && top + 2 < reserveColumns) {
            *reserveTop = top + 1;
            return c;
          }
          return FromReserveRow(0, 2, y);
      }
    // R steps through boxes 0 to 3 and then the reserve, each time at slot 0; from either reserve
    // column it returns to box 0.
    case R:
      if (x < 3) return {x + 1, 0};
      if (x == 3) return {4, 0};
      return {0, 0};
    // L runs the same cycle backwards; both reserve columns step back to box 3 by way of column 4.
    case L:
      if (x == 0) return {4, 0};
      if (x == 5) return {4, 0};
      if (x == 4) return {3, 0};
      return {x - 1, 0};
    default:
      return c;
  }
}

std::shared_ptr<OrganizationScene> MakeOrganizationScene(std::vector<Unit*> units, std::vector<Party>& playerParty,
                                                         int64 place, bool isInMission, std::shared_ptr<Scene> parent) {
  auto s = std::make_shared<OrganizationScene>();
  s->place = place;
  s->isInMission = isInMission;
  // The parties are edited as a copy; mapParty keeps the caller's vector, so that vector must
  // outlive the scene until Leave writes it back.
  s->party = playerParty;
  s->mapParty = &playerParty;
  s->unit = std::move(units);
  s->parentScene = std::move(parent);
  for (const Party& p : playerParty) s->initialPartyState.push_back(CopyParty(p));
  return s;
}

std::shared_ptr<Scene> NewMapOrganizationScene(GlobalMapScene& m) {
  // Without the roster hook, the roster is empty, so the reserve shows nothing.
  std::vector<Unit*> units = mapHooks.rosterUnits ? mapHooks.rosterUnits(m.gameState) : std::vector<Unit*>{};
  auto s = MakeOrganizationScene(std::move(units), m.mapInfo.party[Player], m.mapInfo.chosenVertex, true,
                                 m.shared_from_this());
  s->gameState = m.gameState;
  return s;
}

// ---- queries ----

std::vector<Unit*> OrganizationScene::GetReservedUnitList() const {
  std::vector<Unit*> reserve;
  for (Unit* u : unit) {
    bool member = false;
    for (const Party& p : party) {
      for (const Unit* m : p.member) {
        // Membership is matched by Id, not by pointer, so a unit whose Id stands in any party
        // stays out of the reserve; a matching Id on a different object is only warned about.
        if (m->Id != u->Id) continue;
        member = true;
        if (m != u) {
          Warn("OrganizationScene で扱うユニットの同一性が怪しいかも？\nUnit1: %v の ID は %d、アドレス%v\nUnit2: %v の ID は "
               "%d、アドレス%v\n",
               u->Name, u->Id, static_cast<const void*>(u), m->Name, m->Id, static_cast<const void*>(m));
        }
      }
    }
    if (!member) reserve.push_back(u);
  }
  return reserve;
}

Party* OrganizationScene::GetParty(int64 n) {
  if (n < 0 || n >= static_cast<int64>(party.size())) return nullptr;
  return &party[static_cast<size_t>(n)];
}

const Party* OrganizationScene::GetInitialParty(int64 n) const {
  if (n < 0 || n >= static_cast<int64>(initialPartyState.size())) return nullptr;
  return &initialPartyState[static_cast<size_t>(n)];
}

bool OrganizationScene::IsLocked(int64 box) const {
  if (box < 0 || box >= static_cast<int64>(party.size())) return false;
  const Party& p = party[static_cast<size_t>(box)];
  // A party on another spot, or one already moved, cannot change. A box past the end of the list
  // counts as unlocked, so a party can be founded there.
  return p.place != place || p.hasMoved;
}

int64 OrganizationScene::ReserveEntry(const OrganizationCell& c, int64 top) const {
  // Counts from the first shown column: with top 1, cell {5, 3} is entry (1 + 1) * 22 + 3 = 47.
  return (top + c[0] - ReserveX0) * ReservedLineCount + c[1];
}

Unit* OrganizationScene::UnitAt(const OrganizationCell& c, int64 top) const {
  if (InBox(c)) {
    if (c[0] >= static_cast<int64>(party.size())) return nullptr;
    const Party& p = party[static_cast<size_t>(c[0])];
    if (c[1] < 0 || c[1] >= static_cast<int64>(p.member.size())) return nullptr;
    return p.member[static_cast<size_t>(c[1])];
  }
  // The reserve list is rebuilt on each call, so it reflects the latest edits.
  const std::vector<Unit*> reserve = GetReservedUnitList();
  const int64 e = ReserveEntry(c, top);
  if (e < 0 || e >= static_cast<int64>(reserve.size())) return nullptr;
  return reserve[static_cast<size_t>(e)];
}

OrganizationCell OrganizationScene::SkipTarget() const {
  return state == ChoosingSecondUnit ? chosenFirstUnitIndex : cursor;
}

int64 OrganizationScene::ReserveColumnCount() const {
  const int64 n = static_cast<int64>(GetReservedUnitList().size());
  // Rounds up and shows at least two columns: 50 reserve units make 3 columns.
  return std::max<int64>(2, (n + ReservedLineCount - 1) / ReservedLineCount);
}

void OrganizationScene::ClampReserveTop() {
  // Keeps the two shown columns within range after the reserve shrinks; with 2 columns, top is
  // forced to 0.
  reserveTop = std::clamp<int64>(reserveTop, 0, ReserveColumnCount() - 2);
}

// ---- the frame ----

MaybeError OrganizationScene::Update() {
  const AbstractGamePad& pad = conf.Pad;
  // Clamps first, because the previous frame's edit may have shrunk the reserve below the shown
  // columns.
  ClampReserveTop();
  if (pad.IsJustKeyPressed(A)) {
    Decide();
  } else if (pad.IsJustKeyPressed(B)) {
    Cancel();
  } else if (pad.IsJustKeyPressed(X)) {
    OpenStatus();
  } else if (pad.IsJustKeyPressed(Y)) {
    Skip();
  } else {
    // Only the first held direction moves the cursor in a frame; the sound plays even when the
    // move leaves the cursor where it was.
    for (AbstractGamepadButton b : {Up, Down, Left, Right, R, L}) {
      if (!pad.IsKeyLongPressed(b)) continue;
      cursor = MoveOrganizationCursor(cursor, b, ReserveColumnCount(), &reserveTop);
      playSE(SeChangeChoice);
      break;
    }
  }
  return std::nullopt;
}

void OrganizationScene::Decide() {
  // Reserve cells are usable only at the start spot, box cells only in unlocked parties.
  const bool usable = InBox(cursor) ? !IsLocked(cursor[0]) : IsReserveUsable();
  if (state == ChoosingFirstUnit) {
    playSE(SeMemberReplaceSelect);
    if (!usable) return;
    chosenFirstUnitIndex = cursor;
    // The reserve may scroll before the second pick; its saved top keeps the first cell pointing
    // at the same unit.
    firstPickReserveTop = reserveTop;
    state = ChoosingSecondUnit;
    return;
  }
  // An unusable second pick leaves the first pick standing.
  if (!usable) return;
  DecidePair(chosenFirstUnitIndex, cursor);
  Tidy();
  state = ChoosingFirstUnit;
}

void OrganizationScene::DecidePair(const OrganizationCell& a, const OrganizationCell& b) {
  bool accepted = false;
  // Two reserve cells match no branch, so the pair is refused.
  if (InBox(a) && InBox(b)) {
    accepted = a[0] == b[0] ? PairInBox(a[0], a[1], b[1]) : PairTwoBoxes(a, b);
  } else if (InBox(a)) {
    // Each reserve cell is read with the scroll it was picked under: the current one for a second
    // pick, the saved one for a first pick.
    accepted = PairBoxReserve(a, b, reserveTop);
  } else if (InBox(b)) {
    accepted = PairBoxReserve(b, a, firstPickReserveTop);
  }
  playSE(accepted ? SeMemberReplace : SeUnable);
}

bool OrganizationScene::PairInBox(int64 box, int64 s1, int64 s2) {
  Party* p = GetParty(box);
  if (!p) return false;
  // Members are contiguous, so the lower slot is filled whenever the higher one is. Two filled
  // slots swap; a filled lower slot against an empty higher one moves its unit to the end.
  const int64 a = std::min(s1, s2), b = std::max(s1, s2);
  Unit* ua = UnitAt({box, a});
  Unit* ub = UnitAt({box, b});
  if (ua && ub) {
    std::swap(p->member[static_cast<size_t>(a)], p->member[static_cast<size_t>(b)]);
    return true;
  }
  if (ua) {
    p->Remove(ua);
    p->Append(ua);
    return true;
  }
  return false;
}

bool OrganizationScene::PairBoxReserve(const OrganizationCell& box, const OrganizationCell& reserve, int64 top) {
  Unit* r = UnitAt(reserve, top);
  Party* p = GetParty(box[0]);
  // An empty box past the party list founds a new party with the reserve unit.
  if (!p) {
    if (!r) return false;
    FoundParty(r);
    return true;
  }
  if (Unit* u = UnitAt(box)) {
    if (r) {
      // The displaced unit drops into the reserve, since the reserve holds every roster unit
      // outside all parties.
      p->member[static_cast<size_t>(box[1])] = r;
    } else {
      // An empty reserve cell sends the box's unit to the reserve.
      p->Remove(u);
    }
    return true;
  }
  // An empty slot appends the unit at the end rather than at the chosen slot.
  if (!r) return false;
  p->Append(r);
  return true;
}

bool OrganizationScene::PairTwoBoxes(const OrganizationCell& pc, const OrganizationCell& qc) {
  Unit* up = UnitAt(pc);
  Unit* uq = UnitAt(qc);
  if (!up && !uq) return false;
  Party* p = GetParty(pc[0]);
  Party* q = GetParty(qc[0]);
  if (up && uq) {
    // Both filled: the units trade places across the two parties.
    p->member[static_cast<size_t>(pc[1])] = uq;
    q->member[static_cast<size_t>(qc[1])] = up;
    return true;
  }
  // One cell is empty: its unit-less side takes the unit, or founds a party
  // with it when that box holds none.
  Party* from = up ? p : q;
  Party* to = up ? q : p;
  Unit* u = up ? up : uq;
  from->Remove(u);
  if (to) {
    to->Append(u);
  } else {
    FoundParty(u);
  }
  return true;
}

void OrganizationScene::FoundParty(Unit* u) {
  Party p;
  p.camp = Player;
  p.place = place;
  p.member.push_back(u);
  // A new party goes to the end of the list, so it shows in the first empty box.
  party.push_back(std::move(p));
}

void OrganizationScene::Tidy() {
  // Drops emptied parties and renumbers idInCamp to each party's index, so the parties after an
  // emptied one move up a box.
  std::erase_if(party, [](const Party& p) { return p.member.empty(); });
  for (size_t i = 0; i < party.size(); ++i) party[i].idInCamp = static_cast<int64>(i);
}

void OrganizationScene::Cancel() {
  if (state == ChoosingSecondUnit) {
    state = ChoosingFirstUnit;
    playSE(SeCancel);
    return;
  }
  // With no party at all, the screen refuses to close.
  if (party.empty()) {
    playSE(SeUnable);
    return;
  }
  Leave();
}

void OrganizationScene::Leave() {
  // Compares each party with the one at the same index at opening, ignoring order. A party shifted
  // by Tidy is therefore measured against whatever party first stood at its index.
  for (int64 n = 0; n < MaxPartyCount; ++n) {
    Party* p = GetParty(n);
    if (!p) continue;
    const Party* before = GetInitialParty(n);
    bool unchanged = before && before->member.size() == p->member.size();
    if (unchanged) {
      for (const Unit* u : p->member) unchanged = unchanged && before->Contains(u);
    }
    // Marked parties stay locked the next time the screen opens on them.
    if (!unchanged) p->hasMoved = true;
  }
  // Without its own state, the formation goes to the game's current state, if any.
  GameState* gs = gameState ? gameState : g.currentGameState.get();
  if (gs) {
    std::vector<SavedParty> formation;
    for (const Party& p : party) formation.push_back(ToSavedParty(p));
    gs->LastOrganizedParty = std::move(formation);
  }
  // Leave writes back through mapParty, and only here.
  if (mapParty) *mapParty = party;
  g.scene = parentScene;
  playSE(SeCancel);
}

void OrganizationScene::OpenStatus() {
  std::vector<Unit*> list;
  int64 members = 0;
  int64 shown = -1;
  for (int64 n = 0; n < static_cast<int64>(party.size()) && n < MaxPartyCount; ++n) {
    const Party& p = party[static_cast<size_t>(n)];
    // The status list holds the party members in order, then the reserve. With parties of 3 and 2,
    // cursor {1, 1} shows entry 3 + 1 = 4.
    if (InBox(cursor) && cursor[0] == n && cursor[1] < static_cast<int64>(p.member.size())) shown = members + cursor[1];
    for (Unit* u : p.member) list.push_back(u);
    members += static_cast<int64>(p.member.size());
  }
  const std::vector<Unit*> reserve = GetReservedUnitList();
  list.insert(list.end(), reserve.begin(), reserve.end());
  // A reserve cursor indexes past all members by its reserve entry.
  if (!InBox(cursor)) shown = members + ReserveEntry(cursor, reserveTop);
  // An empty cell falls back to the first unit.
  if (shown < 0 || shown >= static_cast<int64>(list.size())) shown = 0;
  if (list.empty()) {
    // Nothing to show: a screen over no unit cannot open.
    playSE(SeUnable);
    return;
  }
  // A status factory that returns null counts as a refusal.
  std::shared_ptr<Scene> s = makeStatusScene(StatusRulesFromOrganization(shared_from_this(), list, shown, isInMission));
  if (!s) {
    playSE(SeUnable);
    return;
  }
  g.scene = s;
  playSE(SeEnter);
}

void OrganizationScene::Skip() {
  const OrganizationCell c = SkipTarget();
  // During the second pick, Skip acts on the first cell, read with the scroll saved when that cell
  // was picked.
  const int64 top = state == ChoosingSecondUnit ? firstPickReserveTop : reserveTop;
  bool accepted = false;
  // Skipping works only at the start spot; elsewhere it is always refused.
  if (place == 0) {
    if (InBox(c)) {
      Party* p = GetParty(c[0]);
      Unit* u = UnitAt(c, top);
      // Removing sends the unit to the reserve, and only from a party on the start spot.
      if (p && u && p->place == 0) {
        p->Remove(u);
        accepted = true;
      }
    } else if (Unit* u = UnitAt(c, top)) {
      // A reserve unit joins the first start-spot party with room. If none has room, it founds a
      // party while the party count is below MaxPartyCount.
      for (int64 n = 0; n < MaxPartyCount && !accepted; ++n) {
        Party* p = GetParty(n);
        if (p && p->place == 0 && static_cast<int64>(p->member.size()) < MaxCharacterCountInParty) {
          p->Append(u);
          accepted = true;
        }
      }
      if (!accepted && static_cast<int64>(party.size()) < MaxPartyCount) {
        FoundParty(u);
        accepted = true;
      }
    }
  }
  playSE(accepted ? SeMemberReplace : SeUnable);
  // Skip always ends any pending pair, whether accepted or refused.
  state = ChoosingFirstUnit;
  Tidy();
}

// ---- drawing ----

void OrganizationScene::Draw(platform::Image& screen) {
  // The reserve can shrink between Update and Draw, so the scroll is clamped again here.
  ClampReserveTop();
  screen.DrawImage(data::LoadImage(data::PartyEdit), {});

  for (int64 n = 0; n < static_cast<int64>(party.size()) && n < BoxCount; ++n) {
    const Party& p = party[static_cast<size_t>(n)];
    const auto o = PartyBoxOrigin(n);
    for (size_t k = 0; k < p.member.size(); ++k) {
      DrawStatus(*p.member[k], screen, o[0], o[1] + 50 * static_cast<int>(k), Player);
    }
    // Grays a locked party's whole box.
    if (IsLocked(n)) FillRectangle(screen, o[0] - 2, o[1] - 2, 304, 252, GrayFilter);
  }

  const std::vector<Unit*> reserve = GetReservedUnitList();
  const platform::Image box = data::LoadImage(data::ReserverName);
  // Draws at most 44 entries starting at the first shown column. Since first is a multiple of 22,
  // i % 22 is the row within each column.
  const int64 first = reserveTop * ReservedLineCount;
  for (int64 i = first; i < static_cast<int64>(reserve.size()) && i < first + 2 * ReservedLineCount; ++i) {
    const int x = ReserveColumnX((i - first) / ReservedLineCount);
    const int y = 120 + 25 * static_cast<int>(i % ReservedLineCount);
    platform::DrawImageOptions op;
    op.geoM.Translate(x, y);
    screen.DrawImage(box, op);
    ReserveCellName(*reserve[static_cast<size_t>(i)], x, y).Draw(screen, White);
  }
  // More columns than the two shown: arrows at the side that scrolls.
  platform::Face& guideFace = GetGennoMinchoFont(16);
  // Arrows mark the sides with hidden columns, matching when Left and Right scroll.
  if (reserveTop > 0) platform::DrawText(screen, "◀", guideFace, ReserveColumnX(0) - 18, 400, White);
  if (reserveTop + 2 < ReserveColumnCount()) platform::DrawText(screen, "▶", guideFace, ReserveColumnX(1) + 154, 400, White);
  // Away from the start spot, both reserve columns are grayed, matching Decide's refusal.
  if (!IsReserveUsable()) {
    for (int64 c = 0; c < 2; ++c) FillRectangle(screen, ReserveColumnX(c) - 2, 118, 154, 552, GrayFilter);
  }

  auto frame = [&](const OrganizationCell& c, Color color) {
    const CellRect r = OrganizationCellRect(c);
    DrawRectangle(screen, r.x, r.y, r.w, r.h, 2, color);
  };
  if (state == ChoosingSecondUnit) {
    // A first reserve pick is framed only while the scroll is unchanged; after scrolling, that
    // cell would show a different unit.
    if (InBox(chosenFirstUnitIndex) || firstPickReserveTop == reserveTop) frame(chosenFirstUnitIndex, Green);
    frame(cursor, Red);
  } else {
    frame(cursor, Vermilion);
  }

  const std::string_view sub = "サブキー： ユニット成長";
  // The skip label follows SkipTarget, so during a second pick it describes the first cell.
  const std::string_view skip = InBox(SkipTarget()) ? "スキップキー： リザーブに送る" : "スキップキー： 部隊に加える";
  platform::DrawText(screen, sub, guideFace, RightAlignedTextX(guideFace, sub, 1220), 50, White);
  platform::DrawText(screen, skip, guideFace, RightAlignedTextX(guideFace, skip, 1220), 70, White);
}

}  // namespace vs
