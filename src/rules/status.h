#pragma once
// The seven abnormal states, the per-unit slots that hold them, and the stat
// multipliers they impose.
#include <array>
#include <string>

#include "shell/util.h"

namespace vs {

enum AbnormityType : int64 {
  Poisoned = 0,
  Paralyzed = 1,
  Blinded = 2,
  Cursed = 3,
  Stunned = 4,
  Shocked = 5,
  SkillSealed = 6,
  AbnormityTypeCount = 7,
};

// The state's word, also used by the tables; empty outside 0-6.
std::string String(AbnormityType t);
// Stun, shock and seal wear off when a battle ends; the others stay.
bool IsTemporal(AbnormityType t);

// One state slot.
struct Abnormity {
  bool DummyVariable = false;
  bool isValid = false;
  // Degree: the higher, the harder a continuous state is to shake off.
  int64 abnormality = 0;
  // For a seal, the skill level it blocks (and every level below).
  int64 skillLevel = 0;
};

// Seven slots indexed by AbnormityType.
struct Status : std::array<Abnormity, AbnormityTypeCount> {
  double PhysicalAttackCast() const;
  double MagicalAttackCast() const;
  double PhysicalDefenseCast() const;
  double MagicalDefenseCast() const;
  double AttackAccuracyCast() const;
  double ReceiveDamageCast() const;

  bool CanEvade() const;
  bool IsStunned() const;
  // The seal level, or -1 when unsealed.
  int64 SkillSealedLevel() const;
  bool HasBadStatus() const;
  // Validity only: degrees and levels stay for the next infliction.
  void ClearAbnormity();
  // Stun, shock and seal lose validity and level; their degrees stay.
  void ClearTemporalAbnormity();
  // The valid states' words joined by a full-width comma.
  std::string String() const;
};

}  // namespace vs
