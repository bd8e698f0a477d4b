/*
 * Builds and queries the orb catalogue. OrbInit fills the class orbs from a fixed row per class,
 * and the skill orbs one per skill type, each holding a level-0 copy of that skill from SkillList.
 * Lookups go by display name: GetOrbIndex, GetOrbFromName and GetOrbType compare String() results
 * and search class orbs before skill orbs. Catalogue indexes put the class orbs first.
 */
#include "rules/orb.h"

#include <cstdlib>

#include "rules/class.h"
#include "shell/logger.h"

namespace vs {

std::array<Orb, ClassOrbCount> ClassOrb;
std::array<Orb, SkillCount> SkillOrb;

namespace {

// Indexed by Arm value, so its order must follow the enum; String, ArmFromString and the tables
// all rely on the same words.
constexpr std::array<const char*, ArmCount> kArmText = {
    "剣", "斧", "槍", "弓", "天術", "命術", "粘液", "触手", "呪術", "鞭", "火炎", "牙", "槍斧",
};

struct ClassOrbRow {
  std::vector<Arm> arms;
  SkillType skill;
};

// By ClassType; the orb's name is the class's text.
const std::array<ClassOrbRow, ClassOrbCount>& ClassOrbRows() {
  // One row per ClassType in enum order; OrbInit reads row i for class i.
  static const std::array<ClassOrbRow, ClassOrbCount> rows = {{
      {{Sword}, BraveHeart},
      {{Sword, Axe}, Forcefully},
      {{Spear, Bow}, SkillSealer},
      {{Spear, Axe}, Coverer},
      {{Bow}, Unguardian},
      {{Sword}, FurtherAttack},
      {{Incantation}, MagicConcentration},
      {{Alchemy}, VenomTrapper},
      {{Mucus}, Rotter},
      {{Tentacle}, Disturber},
      {{Spear, Occult}, CurseVeil},
      {{Whip, Fire}, InvalidateStunAndShock},
      {{Tusk}, NeckCut},
      {{Halberd}, BraveHeart},
  }};
  return rows;
}

Skill CatalogueSkill(SkillType t) {
  auto it = SkillList.find(t);
  if (it == SkillList.end()) StopProgram("オーブ生成前にスキル「" + String(t) + "」が読み込まれていない");
  Skill s = it->second;
  // Level is reset so every orb starts its skill at level 0, whatever the loaded row held.
  s.Level = 0;
  return s;
}

}  // namespace

std::string String(Arm a) {
  if (a < 0 || a >= ArmCount) StopProgram("unreachable!");
  return kArmText[static_cast<size_t>(a)];
}

Arm ArmFromString(std::string_view text) {
  for (int64 i = 0; i < ArmCount; ++i) {
    if (text == kArmText[static_cast<size_t>(i)]) return static_cast<Arm>(i);
  }
  // ArmCount serves as the not-found value, so callers must check for it before using the result
  // as an index.
  return ArmCount;
}

std::string Orb::String() const { return Name.empty() ? vs::String(Skill.Typ) : Name; }

bool Orb::CanUse(vs::Arm arm) const {
  for (vs::Arm a : Arm) {
    if (a == arm) return true;
  }
  return false;
}

OrbType Orb::GetOrbType() const {
  const std::string name = String();
  for (const Orb& c : ClassOrb) {
    if (c.String() == name) return ClassOrbType;
  }
  // Any name that matches no class orb, even one outside the catalogue, counts as a skill orb.
  return SkillOrbType;
}

int64 GetOrbIndex(const Orb& orb) {
  const std::string name = orb.String();
  for (int64 i = 0; i < ClassOrbCount; ++i) {
    if (ClassOrb[static_cast<size_t>(i)].String() == name) return i;
  }
  for (int64 i = 0; i < SkillCount; ++i) {
    // Skill orbs follow the class orbs: SkillOrb[3] gets index 14 + 3 = 17, and GetNthOrb(17) maps
    // back to it.
    if (SkillOrb[static_cast<size_t>(i)].String() == name) return ClassOrbCount + i;
  }
  Error("UNREACHABLE HERE! GetOrbIndex: %v\n", orb);
  std::exit(1);
}

Orb GetNthOrb(int64 n) {
  if (n < 0 || n >= OrbCount) Unreachable("GetNthOrb: orb index out of range");
  if (n < ClassOrbCount) return ClassOrb[static_cast<size_t>(n)];
  return SkillOrb[static_cast<size_t>(n - ClassOrbCount)];
}

Orb GetOrbFromName(std::string_view name) {
  for (const Orb& o : ClassOrb) {
    if (o.String() == name) return o;
  }
  for (const Orb& o : SkillOrb) {
    if (o.String() == name) return o;
  }
  Error("無効なオーブ名：%s", name);
  StopProgram("UNREACHABLE");
}

void OrbInit() {
  const auto& rows = ClassOrbRows();
  for (int64 i = 0; i < ClassOrbCount; ++i) {
    const ClassOrbRow& row = rows[static_cast<size_t>(i)];
    Orb& o = ClassOrb[static_cast<size_t>(i)];
    o.Name = String(static_cast<ClassType>(i));
    o.Arm = row.arms;
    o.Skill = CatalogueSkill(row.skill);
  }
  for (int64 i = 0; i < SkillCount; ++i) {
    Orb& o = SkillOrb[static_cast<size_t>(i)];
    // Clearing Name makes String() fall back to the skill's text, which is how skill orbs are
    // named and found.
    o.Name.clear();
    o.Arm.clear();
    o.Skill = CatalogueSkill(static_cast<SkillType>(i));
  }
}

}  // namespace vs
