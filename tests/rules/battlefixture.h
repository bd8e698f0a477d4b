#pragma once
// Small battle fixtures: units built in code with chosen skill copies, and
// seeds that make the shared generator draw what a case needs.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rules/class.h"
#include "rules/orb.h"
#include "rules/skill.h"
#include "rules/unit.h"
#include "shell/util.h"

namespace vs::test {

// The first seed from 1 up for which the predicate holds on a fresh generator.
inline std::uint64_t SeedWhere(const std::function<bool(RandomSource&)>& pred) {
  for (std::uint64_t seed = 1; seed < 50000000; ++seed) {
    RandomSource probe(seed);
    if (pred(probe)) return seed;
  }
  ADD_FAILURE() << "no seed found";
  return 1;
}

// A seed whose draws below 100 come out as the given values, in order.
inline std::uint64_t SeedForDraws(std::initializer_list<int64> draws) {
  return SeedWhere([&](RandomSource& r) {
    for (int64 d : draws) {
      if (r.Intn(100) != d) return false;
    }
    return true;
  });
}

// One roll below 100 against a chance, and whether it should fire.
struct Roll {
  int64 chance;
  bool fires;
};
// A seed whose successive rolls come out as asked.
inline std::uint64_t SeedForRolls(const std::vector<Roll>& rolls) {
  return SeedWhere([&](RandomSource& r) {
    for (const Roll& roll : rolls) {
      if ((r.Intn(100) < roll.chance) != roll.fires) return false;
    }
    return true;
  });
}

// How many raw draws the shared generator made since it was seeded with seed
// (each roll, integer or float draw takes one). Consumes one more draw.
inline int EngineDrawsSince(std::uint64_t seed) {
  const int64 next = random.Int();
  std::mt19937_64 e(seed);
  for (int k = 0; k < 1000; ++k) {
    std::mt19937_64 probe = e;
    if (static_cast<int64>(probe() >> 1) == next) return k;
    e();
  }
  return -1;
}

// A copy of the table's skill at a level.
inline Skill SkillAt(SkillType t, int64 level) {
  Skill s = SkillList.at(t);
  s.Level = level;
  return s;
}

// A skill with a fixed chance and effect at every level.
inline Skill FixedSkill(SkillType t, int64 level, int64 chance, int64 effect) {
  Skill s = SkillList.at(t);
  s.Level = level;
  s.PossibilityMin = s.PossibilityMax = chance;
  s.EffectMin = s.EffectMax = effect;
  return s;
}

// A unit of a class and level at full hit points, with no unique orb and no
// equipped orbs, its class orb's skill kept as the class gives it.
inline Unit MakeUnit(const std::string& name, ClassType c, int64 level) {
  Unit u;
  u.Name = name;
  u.Class = ClassList.at(c);
  u.Level = level;
  u.ResetStatus();
  return u;
}

// Gives the unit's class orb a skill copy (in place of the class's own).
inline void SetClassSkill(Unit& u, const Skill& s) { u.Class.Orb.Skill = s; }
inline void SetUniqueSkill(Unit& u, const Skill& s) {
  Orb o = SkillOrb[static_cast<size_t>(s.Typ)];
  o.Skill = s;
  u.UniqueOrb = o;
}
// Equips a skill orb carrying the copy (no arts are taught).
inline void AddOrbSkill(Unit& u, const Skill& s) {
  Orb o = SkillOrb[static_cast<size_t>(s.Typ)];
  o.Skill = s;
  u.Orb.push_back(o);
}

// Replaces every skill of the unit by a harmless one, so that only the copies
// a test gives it can fire.
inline void ClearSkills(Unit& u) {
  u.Class.Orb.Skill = FixedSkill(MartialArtsGenius, 0, 0, 0);
  u.UniqueOrb.reset();
  u.Orb.clear();
}

}  // namespace vs::test
