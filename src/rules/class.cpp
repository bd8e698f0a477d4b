/*
 * Keeps the class table that LoadClassTable fills from tab-separated text, and works out each
 * class's stats at a given level. Each table row names a class by its text, which must match an
 * entry of kClassText, and gives twelve integers. The row's class orb is copied from ClassOrb by
 * the class's index. Stats other than hit points are linear in the level, hit points are
 * quadratic, and both truncate.
 */
#include "rules/class.h"

#include <array>
#include <vector>

#include "platform/strconv.h"
#include "platform/tsv.h"
#include "rules/tables.h"
#include "shell/logger.h"

namespace vs {

std::map<ClassType, Class> ClassList;

namespace {

// Indexed by ClassType, so its order must follow the enum. It is also what the table's first
// column is matched against.
constexpr std::array<const char*, ClassCount> kClassText = {
    "ヒーロー",           "ファイター",       "ソルジャー",     "ガード",     "ハンター",
    "アサシン",           "メイジ",           "アルケミスト",   "スライム",   "スクイッドマン",
    "リザードシャーマン", "キャンドルレディ", "キラーラビット", "モルデクス",
};

// The class text plus the twelve numbers.
constexpr size_t kClassCells = 13;

// Integer division truncates: min 10, max 25 and level 7 give 10 + 15*7/20 = 10 + 5 = 15.
int64 Interpolate20(int64 min, int64 max, int64 level) { return min + (max - min) * level / MaxLevel; }

}  // namespace

std::string String(ClassType t) {
  if (t < 0 || t >= ClassCount) StopProgram("unreachable!");
  return kClassText[static_cast<size_t>(t)];
}

bool IsMonster(ClassType t) { return t >= Slime && t <= KillerRabbit; }

ClassType ToClassType(std::string_view text) {
  for (int64 i = 0; i < ClassCount; ++i) {
    if (text == kClassText[static_cast<size_t>(i)]) return static_cast<ClassType>(i);
  }
  StopProgram("unreachable! NameToClassType(" + std::string(text) + ")");
}

BattleSupportType GetBattleSupportType(ClassType t) {
  switch (t) {
    case Hero: return InFight;
    case Fighter: return InHighSpirits;
    case Soldier: return HitAndAway;
    case Guard: return Block;
    case Hunter: return ReflexAction;
    case Assassin: return Ambush;
    case Mage: return RemoveMagicRestriction;
    case Alchemist: return RecoverVitality;
    default: return NoBattleSupport;
  }
}

std::string Class::String() const { return Orb.String(); }
bool Class::IsMonster() const { return vs::IsMonster(Typ); }
bool Class::CanUse(Arm arm) const { return Orb.CanUse(arm); }
BattleSupportType Class::GetBattleSupportType() const { return vs::GetBattleSupportType(Typ); }

// a and b give the curve through (0, Min), (10, Mid) and (20, Max). Min 100, Mid 200 and Max 400
// give a 0.5 and b 5, so level 10 yields 50 + 50 + 100 = 200 and level 20 yields 200 + 100 + 100 =
// 400.
int64 Class::GetMaxHitPoint(int64 level) const {
  const double a = static_cast<double>(HitPointMin + HitPointMax - 2 * HitPointMid) / 200;
  const double b = static_cast<double>(4 * HitPointMid - 3 * HitPointMin - HitPointMax) / 20;
  const auto l = static_cast<double>(level);
  return static_cast<int64>((l * l) * a + l * b + static_cast<double>(HitPointMin));
}

int64 Class::GetPhysicalAttackPoint(int64 level) const {
  return Interpolate20(PhysicalAttackPointMin, PhysicalAttackPointMax, level);
}
int64 Class::GetPhysicalDefensePoint(int64 level) const {
  return Interpolate20(PhysicalDefensePointMin, PhysicalDefensePointMax, level);
}
int64 Class::GetMagicalAttackPoint(int64 level) const {
  return Interpolate20(MagicalAttackPointMin, MagicalAttackPointMax, level);
}
int64 Class::GetMagicalDefensePoint(int64 level) const {
  return Interpolate20(MagicalDefensePointMin, MagicalDefensePointMax, level);
}

MaybeError ClassInit() {
  constexpr std::string_view path = "data/classes.tsv";
  auto text = EmbeddedTable(path);
  if (!text) return GameError{MissingTableMessage(path)};
  return LoadClassTable(*text);
}

MaybeError LoadClassTable(std::string_view text) {
  // Cleared first, so a reload replaces the table instead of merging into it.
  ClassList.clear();
  platform::DelimitedReader reader(text, '\t');
  std::vector<std::string> cells;
  std::string readError;
  for (int64 record = 0;; ++record) {
    auto st = reader.Read(cells, readError);
    if (st == platform::DelimitedReader::Status::End) break;
    if (st == platform::DelimitedReader::Status::Error) {
      return GameError{"エラー：クラスデータの読み込みに失敗しました\n" + readError};
    }
    // The first two records are headings.
    if (record < 2) continue;
    // Rows of zero or one cell are skipped as blank, but two to twelve cells is an error.
    if (cells.size() < 2) continue;
    if (cells.size() < kClassCells) {
      return GameError{Sprintf("エラー：不正なクラスデータが検出されました（%d行目の列数が%dで、%d列に足りません）\n%s",
                               static_cast<int64>(reader.RecordLine()), static_cast<int64>(cells.size()),
                               static_cast<int64>(kClassCells), CellsString(cells))};
    }
    Class c;
    // An unknown class word stops the program rather than returning an error.
    c.Typ = ToClassType(cells[0]);
    c.Orb = ClassOrb[static_cast<size_t>(c.Typ)];
    // Column order after the class: hit points at levels 0, 10 and 20, then physical and magical
    // attack, then physical and magical defense, then the shot value. Attack and defense do not
    // follow the struct's field order.
    int64* stats[12] = {&c.HitPointMin,
                        &c.HitPointMid,
                        &c.HitPointMax,
                        &c.PhysicalAttackPointMin,
                        &c.PhysicalAttackPointMax,
                        &c.MagicalAttackPointMin,
                        &c.MagicalAttackPointMax,
                        &c.PhysicalDefensePointMin,
                        &c.PhysicalDefensePointMax,
                        &c.MagicalDefensePointMin,
                        &c.MagicalDefensePointMax,
                        &c.ShotValue};
    // Cell i fills stats[i - 1]. Any cell that is not an integer fails the whole load.
    for (size_t i = 1; i <= 12; ++i) {
      auto v = platform::ParseInt(cells[i]);
      if (!v.ok()) {
        return GameError{
            Sprintf("エラー：不正なクラスデータが検出されました（%d列目'%s'）\n", static_cast<int64>(i), cells[i]) +
            v.error};
      }
      *stats[i - 1] = v.value;
    }
    // A repeated class row replaces the earlier one.
    ClassList[c.Typ] = c;
  }
  std::string missing;
  // Every class must have a row. The missing ones are listed together by their text in a single
  // error.
  for (int64 i = 0; i < ClassCount; ++i) {
    if (ClassList.count(static_cast<ClassType>(i))) continue;
    if (!missing.empty()) missing += "、";
    missing += String(static_cast<ClassType>(i));
  }
  if (!missing.empty()) return GameError{"エラー：クラスデータに次のクラスの行がありません：" + missing + "\n"};
  return std::nullopt;
}

}  // namespace vs
