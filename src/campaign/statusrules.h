#pragma once
// The rules of the unit status and growth screen: levels bought with gold,
// art and skill levels bought with battle points, orbs equipped from the
// spare stock, and the bought reset of all growth; with the screen's cursor,
// dialogs and per-frame input. The screen's drawing sits above and reads the
// record; the units are the campaign's (or the enemy's) own, changed in place.
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "campaign/gamestate.h"
#include "map/maphooks.h"
#include "rules/orb.h"
#include "rules/unit.h"
#include "shell/audio.h"
#include "shell/input.h"
#include "shell/main.h"
#include "shell/util.h"

namespace vs {

constexpr int64 OrbResetGold = 500;         // the price of a reset
constexpr int64 OrbResetBonusPercent = 25;  // chance of one more orb per orb returned
constexpr int64 SubWindowMaxDrawnOrbCount = 7;

// The decoded cursor.
enum StatusCursorState : int64 {
  CursorLevel = 0,
  CursorOrb = 1,
  CursorArt = 2,
  CursorSkill = 3,
};

// The open dialog; each OK/NG pair is one dialog with that option highlighted.
enum SubWindowStatus : int64 {
  SubWindowNone = 0,
  SubWindowOK = 1,  // growth
  SubWindowNG = 2,
  SubWindowOrbChoice = 3,  // the spare-orb list
  SubWindowOrbChoiceOK = 4,
  SubWindowOrbChoiceNG = 5,
  SubWindowOrbRemovalOK = 6,  // reset of all growth
  SubWindowOrbRemovalNG = 7,
};

struct OrbStockEntry {
  int64 index = 0;  // catalogue index 0-58
  int64 count = 0;  // the stock when the list was built
};

struct StatusSceneOrbWindowState {
  std::vector<OrbStockEntry> orbList;
  int64 chosen = 0;
  int64 top = 0;  // the first visible entry
};

// The purchases on their own. Each changes nothing and returns false when refused.

// The next unit level for GetNeedGold(level) gold, below MaxLevel.
bool BuyLevel(Unit& u, int64& gold);
// The next level of one of the unit's arts or skills (its Level field) for
// GetNeedExp(level) of the unit's battle points, below level 5.
bool BuyGrowthLevel(Unit& u, int64& level);
// Equips a fresh copy of catalogue orb i from the stock: the unit must have a
// free slot and no orb of that name, and the stock must hold one.
bool SetOrbFromStock(Unit& u, std::array<int64, OrbCount>& stock, int64 i);
// For OrbResetGold: every art and skill level back to 0 with its battle points
// refunded, every equipped orb back to the stock (each with a chance of one more).
bool BuyGrowthReset(Unit& u, int64& gold, std::array<int64, OrbCount>& stock);
// The stock's orbs the unit may pick, by catalogue index; no class orbs for a monster.
std::vector<OrbStockEntry> SpareOrbList(const Unit& u, const std::array<int64, OrbCount>& stock);

// The status screen's state and its per-frame input handling.
struct StatusRules {
  std::shared_ptr<Scene> parentScene;  // put back when the screen is left
  std::vector<Unit*> unitList;         // carousel order
  int64 unitIndex = 0;
  int64 chosenArmIndex = 0;  // position in the shown unit's usable weapons
  int64 chosenIndex = 0;     // the linear cursor
  SubWindowStatus subWindowStatus = SubWindowNone;
  StatusSceneOrbWindowState orbWindowState;
  bool readOnlyMode = false;
  bool enemyMode = false;  // set together with readOnlyMode
  int64 t = 0;

  // Where gold and the spare orbs live; null: g.currentGameState.
  GameState* gameState = nullptr;
  // Sound effects go through here, so the rules can be watched.
  std::function<void(const SoundInfo&)> playSE = PlaySE;

  // (state, sub-index) of chosenIndex.
  std::pair<StatusCursorState, int64> GetCursorInfo();
  void SetCursor(StatusCursorState state, int64 k);
  Unit* GetCurrentUnit() const;
  Arm GetChosenArm() const;
  std::vector<Art*> GetDrawnArtList();
  Art* GetChosenArt();
  Skill* GetChosenSkill();
  int64 GetCursorStateCount();
  void NextUnit();
  void PrevUnit();

  // One frame of input; true when the screen was left (g.scene is the parent).
  bool Update(const AbstractGamePad& pad);

  // Where gold and the spare orbs are read and spent (the drawing shows them).
  GameState& State() const;

 private:
  void UpdateNone(const AbstractGamePad& pad);
  void UpdateGrowth(const AbstractGamePad& pad);
  void UpdateOrbChoice(const AbstractGamePad& pad);
  void UpdateReset(const AbstractGamePad& pad);
  void SwitchWeapon();
  void SwitchedUnit();
  void SwitchColumn();
  void MoveCursor(bool up);
  void BuildOrbList();
  void ConfirmGrowth();
  void ConfirmOrbSet();
  void Reset();
  bool left_ = false;
};

// The record as its openers build it. From the organisation screen: every
// unit of its list, on the level row, read-only during a mission.
StatusRules StatusRulesFromOrganization(std::shared_ptr<Scene> parent, std::vector<Unit*> units, int64 unitIndex,
                                        bool inMission);
// From the map's party menu: that party's members from the first; a
// read-only screen (a mission, or another camp's party) starts on the first
// art, an editable one on the level row, unless the request names a row.
StatusRules StatusRulesFromMap(std::shared_ptr<Scene> parent, const MapStatusRequest& request);

// The weapon the unit shows first: its pattern's first art's for a unit with
// an action pattern, else its equipped weapon.
Arm GetEquipArm(const Unit& u);
// That weapon's position among the unit's usable weapons; 0 when unusable.
int64 GetEquipArmIndex(const Unit& u);

}  // namespace vs
