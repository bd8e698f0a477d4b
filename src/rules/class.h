#pragma once
// Classes: fourteen kinds of fighter, each with its class orb, battle support
// and stats over unit levels 0-20, and the class table.
#include <map>
#include <string>
#include <string_view>

#include "rules/battlesupport.h"
#include "rules/orb.h"
#include "shell/main.h"
#include "shell/recordstream.h"
#include "shell/util.h"

namespace vs {

enum ClassType : int64 {
  Hero = 0,
  Fighter = 1,
  Soldier = 2,
  Guard = 3,
  Hunter = 4,
  Assassin = 5,
  Mage = 6,
  Alchemist = 7,
  Slime = 8,
  SquidMan = 9,
  LizardSherman = 10,
  CandleLady = 11,
  KillerRabbit = 12,
  Mordex = 13,
  ClassCount = 14,
};

constexpr int64 MaxLevel = 20;

// The class's text, also its key in every table; stops outside 0-13.
std::string String(ClassType t);
// Slime to KillerRabbit; the emperor's class is no monster.
bool IsMonster(ClassType t);
// The class of a table word; an unknown word stops the program.
ClassType ToClassType(std::string_view text);
// The eight human classes give one support each; the rest none.
BattleSupportType GetBattleSupportType(ClassType t);

struct Class {
  ClassType Typ = Hero;
  vs::Orb Orb;                                              // the unit's own copy of its class orb
  int64 HitPointMin = 0, HitPointMid = 0, HitPointMax = 0;  // levels 0, 10, 20
  int64 PhysicalAttackPointMin = 0, PhysicalAttackPointMax = 0;
  int64 PhysicalDefensePointMin = 0, PhysicalDefensePointMax = 0;
  int64 MagicalAttackPointMin = 0, MagicalAttackPointMax = 0;
  int64 MagicalDefensePointMin = 0, MagicalDefensePointMax = 0;
  // How easily the class is hit: hit chances are proportional to it.
  int64 ShotValue = 0;

  std::string String() const;
  bool IsMonster() const;
  bool CanUse(Arm arm) const;
  BattleSupportType GetBattleSupportType() const;

  // The quadratic through levels 0, 10 and 20, truncated.
  int64 GetMaxHitPoint(int64 level) const;
  int64 GetPhysicalAttackPoint(int64 level) const;
  int64 GetPhysicalDefensePoint(int64 level) const;
  int64 GetMagicalAttackPoint(int64 level) const;
  int64 GetMagicalDefensePoint(int64 level) const;
};

inline const rs::RecordType& DescribeRecord(rs::Tag<Class>) {
  static const rs::RecordType t = rs::Record<Class>(
      "Class", rs::Field("Typ", &Class::Typ), rs::Field("Orb", &Class::Orb),
      rs::Field("HitPointMin", &Class::HitPointMin), rs::Field("HitPointMid", &Class::HitPointMid),
      rs::Field("HitPointMax", &Class::HitPointMax),
      rs::Field("PhysicalAttackPointMin", &Class::PhysicalAttackPointMin),
      rs::Field("PhysicalAttackPointMax", &Class::PhysicalAttackPointMax),
      rs::Field("PhysicalDefensePointMin", &Class::PhysicalDefensePointMin),
      rs::Field("PhysicalDefensePointMax", &Class::PhysicalDefensePointMax),
      rs::Field("MagicalAttackPointMin", &Class::MagicalAttackPointMin),
      rs::Field("MagicalAttackPointMax", &Class::MagicalAttackPointMax),
      rs::Field("MagicalDefensePointMin", &Class::MagicalDefensePointMin),
      rs::Field("MagicalDefensePointMax", &Class::MagicalDefensePointMax), rs::Field("ShotValue", &Class::ShotValue));
  return t;
}

extern std::map<ClassType, Class> ClassList;

// Loads the built-in class table into ClassList; OrbInit must have run.
MaybeError ClassInit();
MaybeError LoadClassTable(std::string_view text);

}  // namespace vs
