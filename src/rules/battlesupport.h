#pragma once
// Battle supports: the battle-wide rule that a side gets from the class of the
// unit it names as its support.
#include <string>

#include "shell/util.h"

namespace vs {

struct Unit;

enum BattleSupportType : int64 {
  NoBattleSupport = 0,
  InFight = 1,
  InHighSpirits = 2,
  HitAndAway = 3,
  Block = 4,
  ReflexAction = 5,
  Ambush = 6,
  RemoveMagicRestriction = 7,
  RecoverVitality = 8,
};

// The support's name; "－" for none and any unknown value.
std::string String(BattleSupportType t);
// The two-line help text of the support choice.
std::string Explain(BattleSupportType t);

// One side's support in one battle. The owner is a member of the side's party,
// not owned here.
struct BattleSupport {
  BattleSupportType typ = NoBattleSupport;
  Unit* owner = nullptr;
  bool valid = false;

  // The asked kind is in force: it is this record's kind and its owner stands
  // and is not stunned. Asked at the moment each rule applies, so a support
  // lapses while its owner is down.
  bool JudgeActivation(BattleSupportType kind) const;
};

}  // namespace vs
