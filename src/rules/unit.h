#pragma once
// Units: one fighter, player or enemy. The exported (capitalised) fields are
// identity and growth, kept in the roster and saved; the lower-case fields are
// battle state, never saved and cleared by ResetStatus.
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/actionpattern.h"
#include "rules/art.h"
#include "rules/class.h"
#include "rules/orb.h"
#include "rules/skill.h"
#include "rules/status.h"
#include "rules/unitparam.h"
#include "shell/main.h"
#include "shell/recordstream.h"
#include "shell/util.h"

namespace vs {

using UnitId = int64;

struct Command;
class CommandEffectMap;

// How a unit takes part in a command; the battle drawing picks sprites by it.
// Scoped, since a bare None would clash across the namespace (and with X11).
enum class UnitCommandRelation : int64 {
  None = 0,
  AsAttacker = 1,
  AsDefender = 2,
  AsCoverer = 3,
  AsReflecter = 4,
  AsMordex = 5,
};

struct Unit {
  // Saved identity and growth.
  UnitId Id = 0;
  std::string Name;
  int64 Level = 0;
  double HpOffsetCoeff = 1;
  vs::Class Class;                         // the unit's own copy, class orb included
  std::optional<vs::Orb> UniqueOrb;        // the unit's own skill orb, if any
  std::vector<vs::Orb> Orb;                // equipped, in the order equipped
  std::vector<vs::Art> Art;                // learned, each copy with its own level
  std::array<int64, ArmCount> ArmLevel{};  // by Arm: 0 none, 1 D ... 4 A
  std::array<int64, ArmCount> ArmExp{};
  int64 Exp = 0;      // battle points
  int64 Chapter = 0;  // the chapter from which it belongs to the roster
  vs::Arm EquipArm = Sword;

  // Battle state.
  int64 hitPoint = 0;
  vs::Status status;
  int64 recievedExp = 0;
  int64 magicShieldCount = 0;
  // [0]: ManOfGuts uses this battle; [1]: the hit-point bar's revival mark.
  std::array<int64, 2> manOfGutsCount{};
  bool venomTrapped = false;
  int64 venomTrappedVertex = -1;
  std::map<int64, int64> artCount;  // art Id -> uses this battle
  int64 injuryCount = 0;
  int64 comeback = 0;
  bool healed = false;
  bool defend = false;
  int64 damageSum = 0;
  EnemyActionPattern actionPattern;

  // Stats at the unit's level.
  int64 GetMaxHitPoint() const;
  int64 GetPhysicalAttackPoint() const;
  int64 GetPhysicalDefensePoint() const;
  int64 GetMagicalAttackPoint() const;
  int64 GetMagicalDefensePoint() const;
  double PhysicalAttackCast() const { return status.PhysicalAttackCast(); }
  double MagicalAttackCast() const { return status.MagicalAttackCast(); }
  double PhysicalDefenseCast() const { return status.PhysicalDefenseCast(); }
  double MagicalDefenseCast() const { return status.MagicalDefenseCast(); }
  double ReceiveDamageCast() const { return status.ReceiveDamageCast(); }
  double AttackAccuracyCast() const { return status.AttackAccuracyCast(); }
  bool CanEvade() const { return status.CanEvade(); }

  bool IsDead() const { return hitPoint == 0; }
  bool IsStunned() const { return status[Stunned].isValid; }
  bool IsCursed() const { return status[Cursed].isValid; }
  bool CanMove() const { return !IsDead() && !IsStunned(); }
  bool HasContinuousAbnormity() const;
  // Some art still has uses left in this battle.
  bool CanAttack() const;
  void Use(const vs::Art& art);

  // An enemy with a pattern uses exactly its pattern's weapons; anyone else
  // the weapons its orbs unlock.
  bool CanUse(vs::Arm arm) const;
  std::vector<vs::Arm> GetUsableArm() const;
  int64 UsableArmCount() const;
  // The unit's own arts of a weapon, in learned order; changes go to the unit.
  std::vector<vs::Art*> GetArtList(vs::Arm arm);
  // Unique orb's skill, class orb's, then the equipped orbs' in slot order.
  std::vector<Skill*> GetSkillList();
  std::vector<Skill*> GetOrbSkillList();
  bool HasSkill(SkillType t) const;
  // Same display name as the unique orb, the class orb or an equipped orb.
  bool HasSameOrb(const vs::Orb& orb) const;
  // Equips a copy of the orb and teaches every missing art of every usable
  // weapon at the current ranks. A fourth orb stops the program.
  void SetOrb(const vs::Orb& orb);

  // Raises weapon ranks to what the weapon experience earns; the gain per weapon.
  std::array<int64, ArmCount> ReflectArmExpToLevel();

  // Full hit points and a clean battle state.
  void ResetStatus();

  // Battle hooks (unitbattle.cpp).

  // The one roll every passive skill goes through: the class orb's copy, then
  // the unique orb's, then the equipped orbs' in order; the first copy that
  // fires wins and gives its effect amount. Fallen and stunned units fail
  // every roll but Brave Heart's, without a draw.
  Skill::Activation JudgeSkillActivation(SkillType s, SkillLog* log);
  Skill::Activation JudgeSkillActivation2(SkillType s, SkillLog* log, double coefficient);
  // Heals x percent of the maximum; at a turn start also counts a fallen
  // unit's revival down and, for the player, refunds art uses.
  void Recover(int64 x, bool isPlayer, bool turnStart);
  // A venom trap springs on this unit.
  void Trapped(const Skill& trap, AbnormityType t);
  // This unit has laid its trap on the spot.
  void Trap(int64 vertex);
  // The first venom-trap copy in GetSkillList order; none stops the program.
  Skill* GetTrapSkill();
  // At the start of its side's turn: Brave Heart may clear every state.
  void NotifyBattleTurnStart(CommandEffectMap& m, SkillLog* log);
  // When the battle ends; b is the support of the unit's own side.
  void NotifyBattleEnd(const BattleSupport& b, CommandEffectMap& m);
  // Never makes an entry in the command's effect map.
  UnitCommandRelation IsRelatedTo(const Command* c) const;

  // Command resolution (resolution.cpp).

  // Resolves c against this unit with the attacking side's support A and the
  // attacked side's support D. Hit points stay as they are: the results go
  // into c's effect map and skill log.
  void ReceiveCommand(Command& c, const BattleSupport& A, const BattleSupport& D);
  // Records d points of damage to this unit in c, never below 0 hit points
  // and at most one fall per command.
  void ProcessDamage(Command& c, int64 d);
};

// The saved fields only: the battle state is never written. ArmLevel and
// ArmExp share one array type in the file.
inline const rs::RecordType& DescribeRecord(rs::Tag<Unit>) {
  static const rs::RecordType t = rs::Record<Unit>(
      "Unit", rs::Field("Id", &Unit::Id), rs::Field("Name", &Unit::Name), rs::Field("Level", &Unit::Level),
      rs::Field("HpOffsetCoeff", &Unit::HpOffsetCoeff), rs::Field("Class", &Unit::Class),
      rs::Field("UniqueOrb", &Unit::UniqueOrb), rs::Field("Orb", &Unit::Orb), rs::Field("Art", &Unit::Art),
      rs::Field("ArmLevel", &Unit::ArmLevel), rs::Field("ArmExp", &Unit::ArmExp), rs::Field("Exp", &Unit::Exp),
      rs::Field("Chapter", &Unit::Chapter), rs::Field("EquipArm", &Unit::EquipArm));
  return t;
}

// Undoes bought growth: every skill and art level goes back to 0 with its
// battle points refunded, and every equipped orb returns to the stock, each
// with a 25 % chance of one more. Level, ranks, arts, unique orb and class stay;
// the gold price is the caller's.
void ResetGrowth(Unit& u, std::array<int64, OrbCount>& unusedOrbList);

// The roster: parties, the formation and the screens keep pointers to its
// units, so it is a deque, whose push_back never moves a unit already stored
// (the roster holds at most RosterCapacity units).
using UnitRoster = std::deque<Unit>;
constexpr int64 RosterCapacity = 200;
// The first unit with the id, or null.
Unit* FindUnitById(UnitRoster& roster, UnitId id);

// The playable units of the unit table, in table order.
extern std::vector<Unit> UnitList;
// The next unit id; the unit table starts it, the wild-monster templates continue it.
extern UnitId _unitID;

// Loads the built-in unit table into UnitList; the skill, orb, class and art
// loads must have run.
MaybeError UnitInit();
// Loads a unit table from text; starts UnitList and the id counter afresh.
MaybeError LoadUnitTable(std::string_view text);

// The rank letter of the status screen: D, C, B, and A for anything else
// (0 included); a negative rank is corrupted state and ends the process.
std::string ArmLevelToString(int64 rank);

}  // namespace vs
