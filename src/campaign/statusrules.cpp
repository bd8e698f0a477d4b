/*
 * The status screen's rules: spending gold on unit levels and battle points on art and skill
 * levels, setting spare orbs from the campaign's stock, paying for a growth reset, and the
 * screen's cursor and sub-window state machine that calls them. The cursor is one number,
 * chosenIndex: 0 is the level row, 1 to 3 are the orb slots, then come the arts of the chosen
 * weapon, then the skills. Update runs once per frame and dispatches on subWindowStatus. A
 * confirmation window's A press is what finally calls a Buy or Set function. Spending goes through
 * State(), which is the screen's own game state, else the campaign in play, else a blank one.
 */
#include "campaign/statusrules.h"

#include <algorithm>

#include "rules/art.h"
#include "rules/class.h"
#include "rules/skill.h"
#include "rules/unitparam.h"
#include "shell/logger.h"

namespace vs {

// The price is that of the current level, read before the increment. On refusal, because of the
// level cap or too little gold, neither the gold nor the unit changes.
bool BuyLevel(Unit& u, int64& gold) {
  if (u.Level >= MaxLevel) return false;
  const int64 price = GetNeedGold(u.Level);
  if (gold < price) return false;
  gold -= price;
  u.Level += 1;
  return true;
}

// The level parameter refers to an art's or a skill's own Level field. The cost is read at its
// current level and paid from the unit's Exp.
bool BuyGrowthLevel(Unit& u, int64& level) {
  // Arts and skills share the cap of five levels.
  static_assert(MaxArtLevel == MaxSkillLevel);
  if (level >= MaxArtLevel) return false;
  const int64 cost = GetNeedExp(level);
  if (u.Exp < cost) return false;
  u.Exp -= cost;
  level += 1;
  return true;
}

// i is an orb's number in the stock, the same numbering GetNthOrb uses. The function refuses an
// index out of range, full orb slots, an orb the unit already has, or an empty stock entry. Each
// success takes exactly one orb from the stock.
bool SetOrbFromStock(Unit& u, std::array<int64, OrbCount>& stock, int64 i) {
  if (i < 0 || i >= OrbCount) return false;
  const Orb orb = GetNthOrb(i);
  auto& count = stock[static_cast<size_t>(i)];
  if (static_cast<int64>(u.Orb.size()) >= MaxSkillOrbCount || u.HasSameOrb(orb) || count <= 0) return false;
  count -= 1;
  u.SetOrb(orb);
  return true;
}

// Gold is checked and taken before ResetGrowth sees the unit and the stock. Too little gold
// changes nothing.
bool BuyGrowthReset(Unit& u, int64& gold, std::array<int64, OrbCount>& stock) {
  if (gold < OrbResetGold) return false;
  gold -= OrbResetGold;
  ResetGrowth(u, stock);
  return true;
}

// Each entry pairs a stock index with its count, and empty entries are left out. For a monster the
// first ClassOrbCount indices are skipped too, so the list can be empty even when the stock is
// not.
std::vector<OrbStockEntry> SpareOrbList(const Unit& u, const std::array<int64, OrbCount>& stock) {
  std::vector<OrbStockEntry> list;
  const bool monster = u.Class.IsMonster();
  for (int64 i = 0; i < OrbCount; ++i) {
    const int64 n = stock[static_cast<size_t>(i)];
    if (n <= 0) continue;
    if (monster && i < ClassOrbCount) continue;  // monsters take no class orbs
    list.push_back({i, n});
  }
  return list;
}

// When the unit has an action pattern, the weapon of its first action's art wins over EquipArm.
Arm GetEquipArm(const Unit& u) {
  if (!u.actionPattern.action.empty()) return u.actionPattern.action.front().art.Arm;
  return u.EquipArm;
}

// This is the equipped weapon's position among the usable ones. For example, with usable weapons
// {sword, bow, staff} and staff equipped, the result is 2. A weapon that is not usable gives 0.
int64 GetEquipArmIndex(const Unit& u) {
  const auto arms = u.GetUsableArm();
  const auto it = std::find(arms.begin(), arms.end(), GetEquipArm(u));
  return it == arms.end() ? 0 : static_cast<int64>(it - arms.begin());
}

// A screen opened during a mission can only be viewed. The cursor starts on the level row.
StatusRules StatusRulesFromOrganization(std::shared_ptr<Scene> parent, std::vector<Unit*> units, int64 unitIndex,
                                        bool inMission) {
  StatusRules r;
  r.parentScene = std::move(parent);
  r.unitList = std::move(units);
  r.unitIndex = unitIndex;
  r.readOnlyMode = inMission;
  r.chosenIndex = 0;
  return r;
}

// Enemy mode implies read-only. A negative chosenIndex in the request means the default: 4 (the
// first art) when read-only, else 0.
StatusRules StatusRulesFromMap(std::shared_ptr<Scene> parent, const MapStatusRequest& request) {
  StatusRules r;
  r.parentScene = std::move(parent);
  r.unitList = request.members;
  r.unitIndex = 0;
  r.readOnlyMode = request.readOnlyMode || request.enemyMode;
  r.enemyMode = request.enemyMode;
  r.chosenIndex = request.chosenIndex >= 0 ? request.chosenIndex : (r.readOnlyMode ? 4 : 0);
  return r;
}

// ---- the screen's cursor ----

Unit* StatusRules::GetCurrentUnit() const { return unitList.at(static_cast<size_t>(unitIndex)); }

// chosenArmIndex must lie within the current unit's usable weapons.
Arm StatusRules::GetChosenArm() const {
  const auto arms = GetCurrentUnit()->GetUsableArm();
  if (chosenArmIndex < 0 || chosenArmIndex >= static_cast<int64>(arms.size())) Unreachable("unreachable");
  return arms[static_cast<size_t>(chosenArmIndex)];
}

std::vector<Art*> StatusRules::GetDrawnArtList() { return GetCurrentUnit()->GetArtList(GetChosenArm()); }

// The 4 stands for the level row plus the three orb slots, which are counted even when empty.
int64 StatusRules::GetCursorStateCount() {
  return static_cast<int64>(GetDrawnArtList().size() + GetCurrentUnit()->GetSkillList().size()) + 4;
}

// Example with 2 arts and 3 skills: 0 is the level, 1 to 3 are orbs 0 to 2, 4 and 5 are arts 0 and
// 1, and 6 to 8 are skills 0 to 2. Any other index stops the game.
std::pair<StatusCursorState, int64> StatusRules::GetCursorInfo() {
  const auto arts = static_cast<int64>(GetDrawnArtList().size());
  const auto skills = static_cast<int64>(GetCurrentUnit()->GetSkillList().size());
  if (chosenIndex == 0) return {CursorLevel, 0};
  if (chosenIndex >= 1 && chosenIndex <= 3) return {CursorOrb, chosenIndex - 1};
  if (chosenIndex >= 4 && chosenIndex < 4 + arts) return {CursorArt, chosenIndex - 4};
  if (chosenIndex >= 4 + arts && chosenIndex < 4 + arts + skills) return {CursorSkill, chosenIndex - arts - 4};
  Unreachable("unreachable");
}

// k is clamped to the list. With no skills, CursorSkill lands on arts+3, which is the last art, or
// the third orb slot when there are no arts either.
void StatusRules::SetCursor(StatusCursorState state, int64 k) {
  const auto arts = static_cast<int64>(GetDrawnArtList().size());
  const auto skills = static_cast<int64>(GetCurrentUnit()->GetSkillList().size());
  switch (state) {
    case CursorLevel: chosenIndex = 0; return;
    case CursorOrb: chosenIndex = std::min<int64>(k, 2) + 1; return;
    // With no arts this lands on the third orb slot.
    case CursorArt: chosenIndex = std::min(k, arts - 1) + 4; return;
    case CursorSkill: chosenIndex = std::min(k, skills - 1) + arts + 4; return;
  }
  Unreachable("UNREACHABLE");
}

Art* StatusRules::GetChosenArt() {
  auto [state, k] = GetCursorInfo();
  if (state != CursorArt) Unreachable("unreachable");
  return GetDrawnArtList()[static_cast<size_t>(k)];
}

Skill* StatusRules::GetChosenSkill() {
  auto [state, k] = GetCursorInfo();
  if (state != CursorSkill) Unreachable("unreachable");
  return GetCurrentUnit()->GetSkillList()[static_cast<size_t>(k)];
}

// The index wraps both ways. The list must not be empty, because n is a divisor here and in
// PrevUnit.
void StatusRules::NextUnit() {
  const auto n = static_cast<int64>(unitList.size());
  unitIndex = (unitIndex + 1) % n;
}

void StatusRules::PrevUnit() {
  const auto n = static_cast<int64>(unitList.size());
  unitIndex = (unitIndex + n - 1) % n;
}

GameState& StatusRules::State() const {
  if (gameState) return *gameState;
  if (g.currentGameState) return *g.currentGameState;
  // An information screen outside a campaign: nothing to spend and no stock.
  static GameState none;
  // The blank state is cleared on every call, so gold or orbs written through it on an earlier
  // call never carry over.
  none = GameState{};
  return none;
}

// ---- per-frame input ----

bool StatusRules::Update(const AbstractGamePad& pad) {
  // On the first frame the weapon shown is the unit's equipped one. left_ is cleared every frame
  // and set only when B returns to the parent scene.
  if (t == 0) chosenArmIndex = GetEquipArmIndex(*GetCurrentUnit());
  t += 1;
  left_ = false;
  switch (subWindowStatus) {
    case SubWindowNone: UpdateNone(pad); break;
    case SubWindowOK:
    case SubWindowNG: UpdateGrowth(pad); break;
    case SubWindowOrbChoice:
    case SubWindowOrbChoiceOK:
    case SubWindowOrbChoiceNG: UpdateOrbChoice(pad); break;
    case SubWindowOrbRemovalOK:
    case SubWindowOrbRemovalNG: UpdateReset(pad); break;
    default: Unreachable("unreachable");
  }
  return left_;
}

void StatusRules::UpdateNone(const AbstractGamePad& pad) {
  Unit& u = *GetCurrentUnit();
  // Only one key is handled per frame, checked in this order, and each branch returns.
  if (pad.IsJustKeyPressed(A)) {
    auto [state, k] = GetCursorInfo();
    // On the level row, an art or a skill, A opens the buy confirmation. On a filled orb slot it
    // opens the reset confirmation. On an empty slot it opens the orb list, or refuses when no
    // spare orb qualifies.
    if (state != CursorOrb) {
      subWindowStatus = SubWindowOK;
      playSE(SeDialogue);
    } else if (k < static_cast<int64>(u.Orb.size())) {
      subWindowStatus = SubWindowOrbRemovalOK;
      playSE(SeDialogue);
    } else {
      BuildOrbList();
      if (orbWindowState.orbList.empty()) {
        playSE(SeUnable);
      } else {
        subWindowStatus = SubWindowOrbChoice;
        playSE(SeEnter);
      }
    }
    return;
  }
  if (pad.IsJustKeyPressed(B)) {
    g.scene = parentScene;
    left_ = true;
    playSE(SeCancel);
    return;
  }
  if (pad.IsJustKeyPressed(Y)) {
    if (!readOnlyMode) {
      subWindowStatus = SubWindowOrbRemovalOK;
      playSE(SeEnter);
    }
    return;
  }
  if (pad.IsKeyLongPressed(X)) {
    SwitchWeapon();
    playSE(SeChangeChoice);
    return;
  }
  if (pad.IsKeyLongPressed(L)) {
    PrevUnit();
    SwitchedUnit();
    playSE(SeChangeChoice);
    return;
  }
  if (pad.IsKeyLongPressed(R)) {
    NextUnit();
    SwitchedUnit();
    playSE(SeChangeChoice);
    return;
  }
  // The cursor moves between columns only when the screen is editable, but the sound plays either
  // way.
  if (pad.IsKeyLongPressed(Left) || pad.IsKeyLongPressed(Right)) {
    if (!readOnlyMode) SwitchColumn();
    playSE(SeChangeChoice);
    return;
  }
  if (pad.IsKeyLongPressed(Up)) {
    MoveCursor(true);
    playSE(SeChangeChoice);
    return;
  }
  if (pad.IsKeyLongPressed(Down)) {
    MoveCursor(false);
    playSE(SeChangeChoice);
  }
}

void StatusRules::SwitchWeapon() {
  auto [state, k] = GetCursorInfo();
  const int64 n = GetCurrentUnit()->UsableArmCount();
  // A unit with no usable weapon keeps its index.
  if (n > 0) chosenArmIndex = (chosenArmIndex + 1) % n;
  switch (state) {
    case CursorLevel: SetCursor(CursorLevel, 0); break;
    case CursorArt: SetCursor(CursorArt, 0); break;  // the new weapon's first art
    default: SetCursor(state, k); break;
  }
}

void StatusRules::SwitchedUnit() {
  chosenIndex = readOnlyMode ? 4 : 0;
  chosenArmIndex = GetEquipArmIndex(*GetCurrentUnit());
}

void StatusRules::SwitchColumn() {
  auto [state, k] = GetCursorInfo();
  switch (state) {
    case CursorLevel: SetCursor(CursorArt, 0); break;
    case CursorOrb: SetCursor(CursorSkill, k); break;
    case CursorArt: SetCursor(CursorLevel, 0); break;
    case CursorSkill: SetCursor(CursorOrb, k); break;
  }
}

// Example with 5 arts and skills combined: at index 4, moving up gives (4−4−1+5)%5+4 = 8, which is
// the last entry.
void StatusRules::MoveCursor(bool up) {
  if (chosenIndex < 4) {
    // The level row and the three orb slots, empty slots included.
    chosenIndex = (chosenIndex + (up ? 3 : 1)) % 4;
    return;
  }
  const int64 n = GetCursorStateCount() - 4;
  chosenIndex = (up ? (chosenIndex - 4 - 1 + n) % n : (chosenIndex - 4 + 1) % n) + 4;
}

void StatusRules::BuildOrbList() {
  orbWindowState = StatusSceneOrbWindowState{};
  orbWindowState.orbList = SpareOrbList(*GetCurrentUnit(), State().UnusedOrbList);
}

void StatusRules::UpdateGrowth(const AbstractGamePad& pad) {
  if (pad.IsKeyLongPressed(Left) || pad.IsKeyLongPressed(Right)) {
    // Left or Right toggles between the yes and no buttons.
    subWindowStatus = subWindowStatus == SubWindowOK ? SubWindowNG : SubWindowOK;
    playSE(SeChangeChoice);
    return;
  }
  if (subWindowStatus == SubWindowOK) {
    if (pad.IsJustKeyPressed(A)) {
      ConfirmGrowth();
      return;
    }
    if (pad.IsJustKeyPressed(B)) {
      subWindowStatus = SubWindowNone;
      playSE(SeCancel);
    }
    return;
  }
  // On the no button, both A and B close the window without buying.
  if (pad.IsJustKeyPressed(A) || pad.IsJustKeyPressed(B)) {
    subWindowStatus = SubWindowNone;
    playSE(SeCancel);
  }
}

void StatusRules::ConfirmGrowth() {
  if (readOnlyMode) {
    playSE(SeCancel);
    subWindowStatus = SubWindowNone;
    return;
  }
  Unit& u = *GetCurrentUnit();
  bool bought = false;
  // An orb cursor never reaches this point, because its A press opens other windows.
  switch (GetCursorInfo().first) {
    case CursorLevel: bought = BuyLevel(u, State().Gold); break;
    case CursorArt: bought = BuyGrowthLevel(u, GetChosenArt()->Level); break;
    case CursorSkill: bought = BuyGrowthLevel(u, GetChosenSkill()->Level); break;
    default: Unreachable("unreachable");
  }
  playSE(bought ? SeLevelUP : SeCancel);
  // Bought or not, the unit stands at the full hit points of its level.
  u.ResetStatus();
  subWindowStatus = SubWindowNone;
}

void StatusRules::UpdateOrbChoice(const AbstractGamePad& pad) {
  auto& w = orbWindowState;
  switch (subWindowStatus) {
    case SubWindowOrbChoice: {
      if (pad.IsJustKeyPressed(A)) {
        // at() stops with an exception if chosen is outside the list.
        const auto& e = w.orbList.at(static_cast<size_t>(w.chosen));
        if (GetCurrentUnit()->HasSameOrb(GetNthOrb(e.index))) {
          playSE(SeUnable);
        } else {
          subWindowStatus = SubWindowOrbChoiceOK;
          playSE(SeDialogue);
        }
        return;
      }
      if (pad.IsJustKeyPressed(B)) {
        subWindowStatus = SubWindowNone;
        playSE(SeCancel);
        return;
      }
      const auto entries = static_cast<int64>(w.orbList.size());
      if (pad.IsKeyLongPressed(Up)) {
        w.chosen = std::max<int64>(w.chosen - 1, 0);
        // top scrolls up so the chosen row stays in view.
        w.top = std::min(w.top, w.chosen);
        playSE(SeChangeChoice);
        return;
      }
      if (pad.IsKeyLongPressed(Down)) {
        w.chosen = std::min(w.chosen + 1, entries - 1);
        // The view shows SubWindowMaxDrawnOrbCount rows. For example, with 5 rows and chosen at 7,
        // top becomes at least 3.
        w.top = std::max(w.top, w.chosen - (SubWindowMaxDrawnOrbCount - 1));
        playSE(SeChangeChoice);
      }
      return;
    }
    case SubWindowOrbChoiceOK:
      if (pad.IsJustKeyPressed(A)) {
        ConfirmOrbSet();
        return;
      }
      if (pad.IsJustKeyPressed(B)) {
        subWindowStatus = SubWindowOrbChoice;
        playSE(SeCancel);
        return;
      }
      if (pad.IsKeyLongPressed(Left) || pad.IsKeyLongPressed(Right)) {
        subWindowStatus = SubWindowOrbChoiceNG;
        playSE(SeChangeChoice);
      }
      return;
    default:  // SubWindowOrbChoiceNG
      if (pad.IsJustKeyPressed(A) || pad.IsJustKeyPressed(B)) {
        subWindowStatus = SubWindowOrbChoice;
        playSE(SeCancel);
        return;
      }
      if (pad.IsKeyLongPressed(Left) || pad.IsKeyLongPressed(Right)) {
        subWindowStatus = SubWindowOrbChoiceOK;
        playSE(SeChangeChoice);
      }
      return;
  }
}

void StatusRules::ConfirmOrbSet() {
  if (readOnlyMode) {
    playSE(SeCancel);
    subWindowStatus = SubWindowNone;
    return;
  }
  const auto& e = orbWindowState.orbList.at(static_cast<size_t>(orbWindowState.chosen));
  // The entry's count is only a snapshot: the live stock decides.
  if (SetOrbFromStock(*GetCurrentUnit(), State().UnusedOrbList, e.index)) {
    subWindowStatus = SubWindowNone;
    playSE(SeOrbSet);
  } else {
    playSE(SeUnable);
  }
}

void StatusRules::UpdateReset(const AbstractGamePad& pad) {
  if (pad.IsKeyLongPressed(Left) || pad.IsKeyLongPressed(Right)) {
    subWindowStatus = subWindowStatus == SubWindowOrbRemovalOK ? SubWindowOrbRemovalNG : SubWindowOrbRemovalOK;
    playSE(SeChangeChoice);
    return;
  }
  if (subWindowStatus == SubWindowOrbRemovalOK) {
    if (pad.IsJustKeyPressed(A)) {
      if (readOnlyMode) {
        playSE(SeCancel);
      } else {
        // When gold is short, the window closes with nothing spent.
        if (State().Gold >= OrbResetGold) Reset();
        playSE(SeEnter);
      }
      subWindowStatus = SubWindowNone;
      return;
    }
    if (pad.IsJustKeyPressed(B)) {
      subWindowStatus = SubWindowNone;
      playSE(SeCancel);
    }
    return;
  }
  if (pad.IsJustKeyPressed(A) || pad.IsJustKeyPressed(B)) {
    subWindowStatus = SubWindowNone;
    playSE(SeCancel);
  }
}

void StatusRules::Reset() {
  // The cursor is read before the reset so that SetCursor can clamp it into the shorter lists
  // afterwards.
  const auto [state, k] = GetCursorInfo();
  playSE(SeOrbReset);
  GameState& s = State();
  BuyGrowthReset(*GetCurrentUnit(), s.Gold, s.UnusedOrbList);
  // The usable weapons can change with the unit's orbs, so the weapon index restarts at the first
  // one.
  chosenArmIndex = 0;
  // The lists are shorter now: the cursor goes back inside them.
  SetCursor(state, k);
}

}  // namespace vs
