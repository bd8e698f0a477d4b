#pragma once
// Skills: the passive abilities carried by orbs, their level-dependent chance,
// effect amount and use limit, the roll of one skill copy, and the skill table.
#include <map>
#include <string>
#include <string_view>

#include "shell/main.h"
#include "shell/recordstream.h"
#include "shell/util.h"

namespace vs {

struct Unit;
struct SkillLog;

enum SkillType : int64 {
  BraveHeart = 0,
  Forcefully = 1,
  MagicConcentration = 2,
  NeckCut = 3,
  FurtherAttack = 4,
  Rage = 5,
  SlowStart = 6,
  Kamikaze = 7,
  Magicalize = 8,
  Snipe = 9,
  MindsEyes = 10,
  AxeExpert = 11,
  Unguardian = 12,
  Poisoner = 13,
  Paralyzer = 14,
  Stunner = 15,
  SurpriseAttacker = 16,
  SkillSealer = 17,
  Disturber = 18,
  Quirky = 19,
  Rotter = 20,
  MartialArtsGenius = 21,
  ManOfGuts = 22,
  MagicShield = 23,
  ToughGuy = 24,
  Concentration = 25,
  SurvivalInstinct = 26,
  CurseVeil = 27,
  StandBack = 28,
  PrideOfMordex = 29,
  PoisonResistant = 30,
  ParalysisResistant = 31,
  BlindResistant = 32,
  CurseResistant = 33,
  StunResistant = 34,
  ShockResistant = 35,
  InvalidatePoisonAndCurse = 36,
  InvalidateParalysisAndStun = 37,
  InvalidateStunAndShock = 38,
  Cussedness = 39,
  Headlong = 40,
  MagicResitant = 41,
  Coverer = 42,
  MonsterTamer = 43,
  VenomTrapper = 44,
  SkillCount = 45,
};

constexpr int64 MaxSkillLevel = 5;

// The skill's display text, which is also its key in every table. Stops the
// program outside 0-44.
std::string String(SkillType t);
// The skill of a display text; an unknown text stops the program (the tables
// are built in, so this is a fault of the build).
SkillType ToSkillType(std::string_view text);

// One skill copy; orbs hold copies, so levels are per copy.
struct Skill {
  SkillType Typ = BraveHeart;
  int64 Level = 0;
  int64 PossibilityMin = 0, PossibilityMax = 0;
  int64 EffectMin = 0, EffectMax = 0;
  // Twice the per-battle use limit, at levels 0 and 5.
  int64 DoubledCountMin = 0, DoubledCountMax = 0;
  std::string Explanation;
  std::string DetailedExplanation;
  std::string TimingExplanation;
  std::string EffectName;
  std::string EffectUnit;

  int64 GetPossibility(int64 level) const;
  int64 GetEffect(int64 level) const;
  int64 GetCount(int64 level) const;

  struct Activation {
    bool fired = false;
    int64 effect = 0;
  };
  // The roll of this copy for the unit that owns it (the unit-level roll over
  // all copies supplies the seal level). A firing copy joins the skill log.
  Activation JudgeActivation2(Unit* unit, SkillType asked, int64 sealLevel, SkillLog* log, double coefficient) const;
};

// Saved with its orb: every field is sent.
inline const rs::RecordType& DescribeRecord(rs::Tag<Skill>) {
  static const rs::RecordType t = rs::Record<Skill>(
      "Skill", rs::Field("Typ", &Skill::Typ), rs::Field("Level", &Skill::Level),
      rs::Field("PossibilityMin", &Skill::PossibilityMin), rs::Field("PossibilityMax", &Skill::PossibilityMax),
      rs::Field("EffectMin", &Skill::EffectMin), rs::Field("EffectMax", &Skill::EffectMax),
      rs::Field("DoubledCountMin", &Skill::DoubledCountMin), rs::Field("DoubledCountMax", &Skill::DoubledCountMax),
      rs::Field("Explanation", &Skill::Explanation), rs::Field("DetailedExplanation", &Skill::DetailedExplanation),
      rs::Field("TimingExplanation", &Skill::TimingExplanation), rs::Field("EffectName", &Skill::EffectName),
      rs::Field("EffectUnit", &Skill::EffectUnit));
  return t;
}

// Every skill as loaded from the table, one per type, level 0.
extern std::map<SkillType, Skill> SkillList;

// Loads the built-in skill table into SkillList.
MaybeError SkillInit();
// Loads a skill table from text (the built-in one, or a test's copy). Rows
// before a faulty one stay in SkillList.
MaybeError LoadSkillTable(std::string_view text);

}  // namespace vs
