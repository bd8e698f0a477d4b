#pragma once
// Weapons, orbs and the orb catalogue: 14 class orbs and 45 skill orbs, built
// in code right after the skill table is loaded.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "rules/skill.h"
#include "shell/recordstream.h"
#include "shell/util.h"

namespace vs {

enum Arm : int64 {
  Sword = 0,
  Axe = 1,
  Spear = 2,
  Bow = 3,
  Incantation = 4,
  Alchemy = 5,
  Mucus = 6,
  Tentacle = 7,
  Occult = 8,
  Whip = 9,
  Fire = 10,
  Tusk = 11,
  Halberd = 12,
  ArmCount = 13,
};

// The weapon's word, also used by the tables; stops outside 0-12.
std::string String(Arm a);
// The weapon of a table word, or ArmCount when no weapon has that word.
Arm ArmFromString(std::string_view text);

enum OrbType : int64 {
  ClassOrbType = 0,
  SkillOrbType = 1,
  EmptyOrbType = 2,
  OrbTypeCount = 3,
};

// Orbs are handed out by value: a unit's skill levels never reach the catalogue.
struct Orb {
  std::string Name;          // the class text for a class orb; empty for a skill orb
  std::vector<vs::Arm> Arm;  // the weapons it unlocks
  vs::Skill Skill;

  // The display name: Name, or the skill's text for a skill orb.
  std::string String() const;
  bool CanUse(vs::Arm arm) const;
  OrbType GetOrbType() const;
};

inline const rs::RecordType& DescribeRecord(rs::Tag<Orb>) {
  static const rs::RecordType t = rs::Record<Orb>("Orb", rs::Field("Name", &Orb::Name), rs::Field("Arm", &Orb::Arm),
                                                  rs::Field("Skill", &Orb::Skill));
  return t;
}

constexpr int64 ClassOrbCount = 14;
constexpr int64 OrbCount = ClassOrbCount + SkillCount;  // 59

extern std::array<Orb, ClassOrbCount> ClassOrb;  // by ClassType
extern std::array<Orb, SkillCount> SkillOrb;     // by SkillType

// The catalogue index 0-58 of an orb, by display name; an orb outside the
// catalogue ends the process.
int64 GetOrbIndex(const Orb& orb);
// A copy of catalogue entry n (0-58).
Orb GetNthOrb(int64 n);
// A copy of the orb of a display name, class orbs first; an unknown name stops
// the program (the names come from built-in tables).
Orb GetOrbFromName(std::string_view name);

// Builds the catalogue from SkillList; SkillInit must have succeeded.
void OrbInit();

}  // namespace vs
