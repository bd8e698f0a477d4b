/*
 * Holds the unit table and the id counter, and gives each unit its stats, weapon use, art and
 * skill lists, orb equipping, rank growth and battle reset. LoadUnitTable reads the tab-separated
 * table row by row and hands each playable row to lineToUnit, which builds a fresh unit from the
 * class, skill-orb and art tables, so those must be loaded first. Both loading and SetOrb teach
 * arts as level-0 copies of ArtList entries.
 */
#include "rules/unit.h"

#include <algorithm>
#include <cstdlib>

#include "platform/strconv.h"
#include "platform/tsv.h"
#include "rules/tables.h"
#include "shell/logger.h"

namespace vs {

std::vector<Unit> UnitList;
UnitId _unitID = 0;

namespace {

int64 RankOf(const Unit& u, Arm arm) {
  // Arm indexes ArmLevel directly, so a value outside 0 to ArmCount-1 ends here before any read.
  if (arm < 0 || arm >= ArmCount) Unreachable("weapon outside the weapon list");
  return u.ArmLevel[static_cast<size_t>(arm)];
}

}  // namespace

int64 Unit::GetMaxHitPoint() const {
  // The cast truncates: a class maximum of 37 with HpOffsetCoeff 1.5 gives 55.5, stored as 55.
  return static_cast<int64>(static_cast<double>(Class.GetMaxHitPoint(Level)) * HpOffsetCoeff);
}
int64 Unit::GetPhysicalAttackPoint() const { return Class.GetPhysicalAttackPoint(Level); }
int64 Unit::GetPhysicalDefensePoint() const { return Class.GetPhysicalDefensePoint(Level); }
int64 Unit::GetMagicalAttackPoint() const { return Class.GetMagicalAttackPoint(Level); }
int64 Unit::GetMagicalDefensePoint() const { return Class.GetMagicalDefensePoint(Level); }

bool Unit::HasContinuousAbnormity() const {
  for (AbnormityType t : {Poisoned, Paralyzed, Blinded, Cursed}) {
    if (status[t].isValid) return true;
  }
  return false;
}

bool Unit::CanAttack() const {
  for (const vs::Art& a : Art) {
    auto it = artCount.find(a.Id);
    // An art not yet used this battle has no map entry and counts as 0 uses; a unit with no arts
    // can never attack.
    const int64 used = it == artCount.end() ? 0 : it->second;
    // The cap depends on the rank of the art's own weapon, not on the equipped one.
    if (used < a.GetMaxCount(RankOf(*this, a.Arm))) return true;
  }
  return false;
}

void Unit::Use(const vs::Art& art) { artCount[art.Id] += 1; }

bool Unit::CanUse(vs::Arm arm) const {
  // A nonempty action pattern decides alone; the orbs are not consulted even if they unlock more
  // weapons.
  if (!actionPattern.action.empty()) {
    for (const EnemyAction& a : actionPattern.action) {
      if (a.art.Arm == arm) return true;
    }
    return false;
  }
  if (Class.Orb.CanUse(arm)) return true;
  if (UniqueOrb && UniqueOrb->CanUse(arm)) return true;
  for (const vs::Orb& o : Orb) {
    if (o.CanUse(arm)) return true;
  }
  return false;
}

std::vector<vs::Arm> Unit::GetUsableArm() const {
  std::vector<vs::Arm> arms;
  for (int64 i = 0; i < ArmCount; ++i) {
    if (CanUse(static_cast<vs::Arm>(i))) arms.push_back(static_cast<vs::Arm>(i));
  }
  return arms;
}

int64 Unit::UsableArmCount() const { return static_cast<int64>(GetUsableArm().size()); }

std::vector<vs::Art*> Unit::GetArtList(vs::Arm arm) {
  std::vector<vs::Art*> list;
  for (vs::Art& a : Art) {
    if (a.Arm == arm) list.push_back(&a);
  }
  return list;
}

std::vector<Skill*> Unit::GetSkillList() {
  std::vector<Skill*> list;
  if (UniqueOrb) list.push_back(&UniqueOrb->Skill);
  list.push_back(&Class.Orb.Skill);
  for (vs::Orb& o : Orb) list.push_back(&o.Skill);
  return list;
}

std::vector<Skill*> Unit::GetOrbSkillList() {
  std::vector<Skill*> list;
  for (vs::Orb& o : Orb) list.push_back(&o.Skill);
  return list;
}

bool Unit::HasSkill(SkillType t) const {
  if (Class.Orb.Skill.Typ == t) return true;
  if (UniqueOrb && UniqueOrb->Skill.Typ == t) return true;
  for (const vs::Orb& o : Orb) {
    if (o.Skill.Typ == t) return true;
  }
  return false;
}

bool Unit::HasSameOrb(const vs::Orb& orb) const {
  const std::string name = orb.String();
  if (UniqueOrb && UniqueOrb->String() == name) return true;
  if (Class.Orb.String() == name) return true;
  for (const vs::Orb& o : Orb) {
    if (o.String() == name) return true;
  }
  return false;
}

void Unit::SetOrb(const vs::Orb& orb) {
  // Up to MaxSkillOrbCount orbs fit, since the check runs before the push.
  if (static_cast<int64>(Orb.size()) >= MaxSkillOrbCount) StopProgram("too many orb");
  Orb.push_back(orb);
  for (int64 w = 0; w < ArmCount; ++w) {
    const auto arm = static_cast<vs::Arm>(w);
    // Every usable weapon is rechecked, not only those the new orb unlocks, so arts that a rank
    // rise made available are taught here as well.
    if (!CanUse(arm)) continue;
    for (const vs::Art& a : ArtList) {
      // Only arts whose AcquiredLevel is at most the weapon's current rank qualify.
      if (a.Arm != arm || a.AcquiredLevel > ArmLevel[static_cast<size_t>(w)]) continue;
      // Duplicates are decided by name, so an art already learned keeps its level and is not
      // copied again.
      bool known = std::any_of(Art.begin(), Art.end(), [&](const vs::Art& k) { return k.Name == a.Name; });
      if (known) continue;
      vs::Art copy = a;
      copy.Level = 0;
      Art.push_back(copy);
    }
  }
}

std::array<int64, ArmCount> Unit::ReflectArmExpToLevel() {
  std::array<int64, ArmCount> gain{};
  for (size_t i = 0; i < gain.size(); ++i) {
    // A weapon of rank 0 was never learned and gains nothing, whatever its experience.
    if (ArmLevel[i] == 0) continue;
    // The target is one more than the whole levels of experience, capped: ArmExp of twice
    // ArmExpPerLevel gives rank 3. Ranks never drop here.
    const int64 target = std::min<int64>(ArmExp[i] / ArmExpPerLevel + 1, MaxArmLevel);
    if (ArmLevel[i] < target) {
      gain[i] = target - ArmLevel[i];
      ArmLevel[i] = target;
    }
  }
  return gain;
}

void Unit::ResetStatus() {
  // Hit points come from the level's maximum, so Class, Level and HpOffsetCoeff must already be
  // set.
  hitPoint = GetMaxHitPoint();
  status.ClearAbnormity();
  magicShieldCount = 0;
  manOfGutsCount = {0, 0};
  venomTrapped = false;
  venomTrappedVertex = -1;
  recievedExp = 0;
  injuryCount = 0;
  comeback = 0;
  damageSum = 0;
  artCount.clear();
}

void ResetGrowth(Unit& u, std::array<int64, OrbCount>& unusedOrbList) {
  for (Skill* s : u.GetSkillList()) {
    // Each level's battle points are added back before the level is zeroed, so the refund uses the
    // old level.
    u.Exp = AddAmount(u.Exp, GetUsedExp(s->Level));
    s->Level = 0;
  }
  for (Art& a : u.Art) {
    u.Exp = AddAmount(u.Exp, GetUsedExp(a.Level));
    a.Level = 0;
  }
  for (const Orb& o : u.Orb) {
    int64& n = unusedOrbList[static_cast<size_t>(GetOrbIndex(o))];
    n = AddAmount(n, 1);
    // 25 of the 100 possible remainders fall below 25 and give the extra orb.
    if (random.Int() % 100 < 25) n = AddAmount(n, 1);
  }
  u.Orb.clear();
}

Unit* FindUnitById(UnitRoster& roster, UnitId id) {
  for (Unit& u : roster) {
    if (u.Id == id) return &u;
  }
  return nullptr;
}

std::string ArmLevelToString(int64 rank) {
  if (rank < 0) {
    // The negative rank is logged with its value before the process exits with status 1.
    Error("武器レベル%dが負になっている\n", rank);
    std::exit(1);
  }
  switch (rank) {
    case 1: return "D";
    case 2: return "C";
    case 3: return "B";
    default: return "A";
  }
}

namespace {

constexpr size_t kUnitCells = 19;

// The malformed-row message joins the field's label, the offending cell, the reason and the whole
// row as CellsString prints it.
std::string UnitError(std::string_view what, std::string_view cell, std::string_view why,
                      const std::vector<std::string>& cells) {
  return Sprintf("エラー：不正なユニットデータが検出されました（%s'%s'）\n%s：%s", what, cell, why, CellsString(cells));
}

// One playable row. Faulty level, experience or chapter cells are no load
// error; an unknown starting weapon is, since it would index past the weapons.
MaybeError lineToUnit(const std::vector<std::string>& cells, Unit& u) {
  u = Unit{};
  // The id is taken before any check, so a row that then fails still uses up its number.
  u.Id = _unitID;
  _unitID += 1;
  u.Name = cells[0];
  const ClassType ct = ToClassType(cells[1]);
  auto cls = ClassList.find(ct);
  // A class named in the table but not loaded ends the program instead of returning an error.
  if (cls == ClassList.end()) StopProgram("クラス「" + String(ct) + "」が読み込まれていない");
  u.Class = cls->second;
  u.HpOffsetCoeff = 1;
  u.UniqueOrb = SkillOrb[static_cast<size_t>(ToSkillType(cells[2]))];

  auto level = platform::ParseInt(cells[4]);
  // An unparsable level becomes a draw of random.Intn(20) instead of an error.
  u.Level = level.ok() ? level.value : random.Intn(20);

  for (size_t i = 0; i < static_cast<size_t>(ArmCount); ++i) {
    const std::string& cell = cells[5 + i];
    auto has = [&](std::string_view mark) { return cell.find(mark) != std::string::npos; };
    // The marks are tried in the order D, C, B, A, then the variable one, and the first found
    // decides; a cell with none leaves rank 0 and experience 0.
    if (has("D")) {
      u.ArmLevel[i] = 1;
    } else if (has("C")) {
      u.ArmLevel[i] = 2;
      // Each rank above D carries 300 experience: C 300, B 600, A 900.
      u.ArmExp[i] = 300;
    } else if (has("B")) {
      u.ArmLevel[i] = 3;
      u.ArmExp[i] = 600;
    } else if (has("A")) {
      u.ArmLevel[i] = 4;
      u.ArmExp[i] = 900;
    } else if (has("変動")) {
      // The variable mark draws r from random.Intn(4) and sets rank r+1 with 300·r experience,
      // matching the fixed ranks.
      const int64 r = random.Intn(4);
      u.ArmLevel[i] = r + 1;
      u.ArmExp[i] = 300 * r;
    }
    const auto arm = static_cast<Arm>(i);
    // Only the class orb's weapons get starting arts; a rank on any other weapon teaches nothing.
    if (!u.Class.Orb.CanUse(arm)) continue;
    int64 taught = 0;
    for (const Art& a : ArtList) {
      // The first ArmLevel[i] arts of this weapon in ArtList order are taught: rank C teaches two,
      // rank 0 none.
      if (taught >= u.ArmLevel[i]) break;
      if (a.Arm != arm) continue;
      Art copy = a;
      copy.Level = 0;
      u.Art.push_back(copy);
      taught += 1;
    }
  }

  auto exp = platform::ParseInt(cells[18]);
  if (exp.ok()) {
    u.Exp = exp.value;
  } else {
    // A faulty experience cell is only logged; Exp stays 0 from the fresh unit.
    Error("無効な初期実戦値（%s）：%v", cells[18], CellsString(cells));
  }
  // The chapter and starting-weapon cells are optional: a 19-cell row keeps Chapter 0 and EquipArm
  // Sword.
  if (cells.size() > 19) {
    auto chapter = platform::ParseInt(cells[19]);
    if (chapter.ok()) {
      u.Chapter = chapter.value;
    } else {
      Error("無効な出現章（%s）：%v", cells[19], CellsString(cells));
    }
  }
  if (cells.size() > 20) {
    u.EquipArm = ArmFromString(cells[20]);
    if (u.EquipArm == ArmCount) return GameError{UnitError("初期武器", cells[20], "そのような武器はありません", cells)};
  }
  // Runs last, so the maximum hit points use the class and level just set.
  u.ResetStatus();
  return std::nullopt;
}

}  // namespace

MaybeError UnitInit() {
  constexpr std::string_view path = "data/units.tsv";
  auto text = EmbeddedTable(path);
  if (!text) return GameError{MissingTableMessage(path)};
  return LoadUnitTable(*text);
}

MaybeError LoadUnitTable(std::string_view text) {
  // A reload replaces the list instead of appending; rows read before a failing one stay in
  // UnitList.
  UnitList.clear();
  // Ids restart at 0, and the heading and wild-monster rows take none.
  _unitID = 0;
  platform::DelimitedReader reader(text, '\t');
  std::vector<std::string> cells;
  std::string readError;
  for (int64 record = 0;; ++record) {
    auto st = reader.Read(cells, readError);
    if (st == platform::DelimitedReader::Status::End) break;
    if (st == platform::DelimitedReader::Status::Error) {
      return GameError{"エラー：ユニットデータの読み込みに失敗しました\n" + readError};
    }
    if (record == 0) continue;
    // The wild-monster rows: their skills live in the monster rules.
    if (!cells.empty() && cells[0].rfind("(", 0) == 0) continue;
    // Cells 0 to 18 are required; the message carries the reader's line number, the count found
    // and the count needed.
    if (cells.size() < kUnitCells) {
      return GameError{
          Sprintf("エラー：不正なユニットデータが検出されました（%d行目の列数が%dで、%d列に足りません）\n%s",
                  static_cast<int64>(reader.RecordLine()), static_cast<int64>(cells.size()),
                  static_cast<int64>(kUnitCells), CellsString(cells))};
    }
    Unit u;
    if (auto err = lineToUnit(cells, u)) return err;
    UnitList.push_back(std::move(u));
  }
  return std::nullopt;
}

}  // namespace vs
