#pragma once
// The records of one battle: the battle itself (two parties, its state, one
// support per side, the ambush flag), the commands units run in it, and the
// effect maps in which resolving a command records its per-unit results for
// the battle scene to apply later.
#include <array>
#include <deque>
#include <utility>
#include <memory>
#include <vector>

#include "rules/art.h"
#include "rules/battlesupport.h"
#include "rules/skilllog.h"
#include "rules/status.h"
#include "shell/util.h"

namespace vs {

struct Unit;
struct Party;

enum BattleState : int64 {
  BattleStarting = 0,
  FirstTurnBraveHearting = 1,
  FirstTurnArtsChoosing = 2,
  FirstTurn = 3,
  SecondTurnBraveHearting = 4,
  SecondTurnArtsChoosing = 5,
  SecondTurn = 6,
  BattleFinalizing = 7,
  FinishedBattle = 8,
};

enum CommandType : int64 {
  CommandTypeEnemyAttack = 0,
  CommandTypeEnemySupport = 1,
};

// What one command did to one unit.
struct CommandEffect {
  int64 hpDiff = 0;  // summed over the command; negative for damage
  int64 damage = 0;  // summed damage, shown as the damage pop-up
  bool isDodged = false;
  bool isCovered = false;
  bool isCovering = false;
  bool isReflecting = false;
  bool isReflected = false;
  bool isSpoiled = false;  // the attacker took recoil or a counter state
  bool isParalyzed = false;
  bool prideOfMordex = false;
  bool braveHearted = false;
  Status abnormity;  // the states this command inflicts on the unit
};

// The per-unit results of one command. Like a map in the game's scripts it is
// a handle: copies share one set of entries, and a default-constructed map is
// "never made" until Make gives it storage. Recording into a map never made is
// a programming error and stops the program. Entries are made on demand and
// kept in the order they were first touched, so applying them is the same on
// every run.
class CommandEffectMap {
 public:
  using Entry = std::pair<Unit*, CommandEffect>;

  static CommandEffectMap Make();
  bool IsMade() const { return entries_ != nullptr; }

  void HitPoint(Unit* u, int64 diff);
  void Damage(Unit* u, int64 d);
  void Dodged(Unit* u);
  void Covered(Unit* u);
  void Covering(Unit* u);
  void Reflected(Unit* u);
  void Reflecting(Unit* u);
  void Spoiled(Unit* u);
  void Paralyzed(Unit* u);
  void PrideOfMordex(Unit* u);
  void BraveHearted(Unit* u);
  // Stores a state: the larger degree and the larger level of the old and the
  // new stay, the rest comes from the new one.
  void Abnormity(Unit* u, AbnormityType t, const vs::Abnormity& a);

  // The unit's entry, made on demand.
  CommandEffect& Get(Unit* u);
  // The unit's entry, or null; never makes one (also on a map never made).
  const CommandEffect* Find(const Unit* u) const;

  size_t size() const { return entries_ ? entries_->size() : 0; }
  bool empty() const { return size() == 0; }
  // Entries in the order they were made; none on a map never made.
  std::deque<Entry>::iterator begin();
  std::deque<Entry>::iterator end();
  std::deque<Entry>::const_iterator begin() const;
  std::deque<Entry>::const_iterator end() const;

 private:
  // A deque keeps entries in place as it grows, so references stay valid.
  std::shared_ptr<std::deque<Entry>> entries_;
};

// One unit's action in one turn.
struct Command {
  CommandType commandType = CommandTypeEnemyAttack;
  std::vector<Unit*> target;
  Party* targetParty = nullptr;
  // The attacked party stands on a strong spot: damage to each target is cut.
  bool strongVertexBonus = false;
  // A member of the attacked party may still cover the target.
  bool canRetarget = false;
  Unit* from = nullptr;
  Party* fromParty = nullptr;
  // A copy: resolution may turn it magical for the rest of the command.
  vs::Art art;
  vs::SkillLog skillLog;
  CommandEffectMap effect;

  // Some unit covered another during this command.
  bool isCovering() const;
};

// One exchange between two parties. It does not own them: they are the map's.
struct Battle {
  // 0: the party that moved onto the spot; 1: the party that stood there.
  std::array<Party*, 2> party{};
  BattleState state = BattleStarting;
  std::array<BattleSupport, 2> battleSupport{};  // in party order
  // The standing party acts first.
  bool ambushed = false;

  // The first party of the player's camp, or null.
  Party* GetPlayerParty() const;
  // The first party of another camp, or null.
  Party* GetNotPlayerParty() const;
  bool IsPlayerBattle() const;
  // 0 for party[0], 1 for party[1]; any other party stops the program.
  int64 GetPartyIndex(const Party* p) const;
  Party* GetFirstTurnParty() const;
  Party* GetSecondTurnParty() const;
  // The party acting n-th (n 0 or 1).
  Party* GetNTurnParty(int64 n) const;
  // (attacking, defending) in the first or the second turn.
  std::pair<Party*, Party*> GetCurrentAttackerDefenderParty() const;
  Party* GetMovingParty() const { return party[0]; }
  // The screen's sides: the player's party on the right; between two computer
  // camps the standing party on the left, the mover on the right.
  Party* GetLeftParty() const;
  Party* GetRightParty() const;
  Party* GetLeftRightParty(int64 n) const;
  BattleSupport& GetBattleSupportOf(const Party* p);
  const BattleSupport& GetBattleSupportOf(const Party* p) const;
  // Each party still has a member with hit points.
  bool IsEveryPartyAlive() const;
};

}  // namespace vs
