/*
 * Checks the class rules against the real tables: each class type's name, monster flag and battle
 * support in both directions, the level formulas for hit points and the other stats, a few table
 * rows, and the class loader's error texts. The fixtures come from test::RealTables. The loader
 * tests feed `LoadClassTable` edited copies of the real `classes.tsv` text and read back either
 * `ErrorText` or what `ClassList` holds afterwards.
 */
#include "rules/class.h"

#include <gtest/gtest.h>

#include "tables.h"

namespace vs {
namespace {

using test::ErrorText;
using test::Replace;
using test::TableText;

// Adds nothing to RealTables. It only groups the tests that read the loaded class rows.
class ClassTable : public test::RealTables {};

TEST(ClassType, TextsKindsAndSupports) {
  struct Case {
    ClassType t;
    const char* text;
    bool monster;
    BattleSupportType support;
  } cases[] = {
      {Hero, "ヒーロー", false, InFight},
      {Fighter, "ファイター", false, InHighSpirits},
      {Soldier, "ソルジャー", false, HitAndAway},
      {Guard, "ガード", false, Block},
      {Hunter, "ハンター", false, ReflexAction},
      {Assassin, "アサシン", false, Ambush},
      {Mage, "メイジ", false, RemoveMagicRestriction},
      {Alchemist, "アルケミスト", false, RecoverVitality},
      {Slime, "スライム", true, NoBattleSupport},
      {SquidMan, "スクイッドマン", true, NoBattleSupport},
      {LizardSherman, "リザードシャーマン", true, NoBattleSupport},
      {CandleLady, "キャンドルレディ", true, NoBattleSupport},
      {KillerRabbit, "キラーラビット", true, NoBattleSupport},
      {Mordex, "モルデクス", false, NoBattleSupport},
  };
  // Each case checks the mapping both ways, name from type and type from name, so a wrong entry in
  // either direction shows up.
  for (const auto& c : cases) {
    EXPECT_EQ(String(c.t), c.text);
    EXPECT_EQ(ToClassType(c.text), c.t);
    EXPECT_EQ(IsMonster(c.t), c.monster) << c.text;
    EXPECT_EQ(GetBattleSupportType(c.t), c.support) << c.text;
  }
  // ClassCount lies past the last real type, so String has no name for it and the process exits
  // with code 1. The log is sent to stderr first because the death test matches its pattern
  // against stderr.
  EXPECT_EXIT(
      {
        test::LogToStderr();
        String(ClassCount);
      },
      testing::ExitedWithCode(1), "unreachable!");
  // An unknown name also ends the process. The parentheses are escaped because the expected text
  // is a regular expression.
  EXPECT_EXIT(
      {
        test::LogToStderr();
        ToClassType("勇者");
      },
      testing::ExitedWithCode(1), "unreachable! NameToClassType\\(勇者\\)");
}

// The expected values fit a quadratic through HitPointMin at level 0, HitPointMid at 10 and
// HitPointMax at 20. Hero's row gives 550, 1800 and 3600, so the curve is 550 + 97.5L + 2.75L²,
// and level 1 gives 650.25, kept as 650. Mordex has the same value at every level, so its three
// anchors must be equal.
TEST_F(ClassTable, MaxHitPointsFollowTheQuadratic) {
  struct Case {
    ClassType c;
    int64 at[5];  // levels 1, 5, 10, 15, 20
  } cases[] = {
      {Hero, {650, 1106, 1800, 2631, 3600}},
      {Mage, {376, 712, 1200, 1762, 2400}},
      {KillerRabbit, {288, 468, 750, 1093, 1500}},
      {Mordex, {6000, 6000, 6000, 6000, 6000}},
  };
  const int64 levels[] = {1, 5, 10, 15, 20};
  for (const auto& c : cases) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(ClassList.at(c.c).GetMaxHitPoint(levels[i]), c.at[i]) << String(c.c) << " L" << levels[i];
    }
  }
  // The three anchor levels give the table values exactly.
  for (const auto& [t, c] : ClassList) {
    EXPECT_EQ(c.GetMaxHitPoint(0), c.HitPointMin) << String(t);
    EXPECT_EQ(c.GetMaxHitPoint(10), c.HitPointMid) << String(t);
    EXPECT_EQ(c.GetMaxHitPoint(20), c.HitPointMax) << String(t);
  }
}

TEST_F(ClassTable, LinearStatsTruncate) {
  const Class& hero = ClassList.at(Hero);
  // Hero's physical attack rises 290 over 20 levels. The rise is truncated before it is added:
  // level 7 gives 290*7/20 = 101, so 171.
  struct Case {
    int64 level, pa, ma, pd, md;
  } cases[] = {
      {0, 70, 40, 60, 40},
      {1, 84, 52, 70, 48},  // 70 + 290/20 = 84.5 -> 84
      {7, 171, 124, 133, 96},
      {20, 360, 280, 270, 200},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hero.GetPhysicalAttackPoint(c.level), c.pa) << c.level;
    EXPECT_EQ(hero.GetMagicalAttackPoint(c.level), c.ma) << c.level;
    EXPECT_EQ(hero.GetPhysicalDefensePoint(c.level), c.pd) << c.level;
    EXPECT_EQ(hero.GetMagicalDefensePoint(c.level), c.md) << c.level;
  }
  // Truncation is toward zero for falling values too.
  Class falling;
  falling.PhysicalAttackPointMin = 100;
  falling.PhysicalAttackPointMax = 90;
  EXPECT_EQ(falling.GetPhysicalAttackPoint(1), 100);  // 100 - 10/20 = 99.5 -> 100
  // Here the rise is -30/20 = -1.5, truncated to -1, which gives 99. Truncating the total 98.5
  // would give 98 instead.
  EXPECT_EQ(falling.GetPhysicalAttackPoint(3), 99);
}

TEST_F(ClassTable, RowsAndTheirOrbs) {
  // One row for each of the fourteen class types listed in the first test.
  ASSERT_EQ(ClassList.size(), 14u);
  const Class& guard = ClassList.at(Guard);
  EXPECT_EQ(guard.String(), "ガード");
  EXPECT_TRUE(guard.CanUse(Spear));
  EXPECT_TRUE(guard.CanUse(Axe));
  EXPECT_FALSE(guard.CanUse(Sword));
  EXPECT_EQ(guard.GetBattleSupportType(), Block);
  EXPECT_EQ(guard.PhysicalDefensePointMin, 100);
  EXPECT_EQ(guard.PhysicalDefensePointMax, 350);
  EXPECT_EQ(ClassList.at(CandleLady).MagicalAttackPointMin, 80);
  EXPECT_EQ(ClassList.at(CandleLady).ShotValue, 7);
  EXPECT_EQ(ClassList.at(KillerRabbit).ShotValue, 4);
  EXPECT_FALSE(ClassList.at(Mordex).IsMonster());
  EXPECT_TRUE(ClassList.at(Slime).IsMonster());
  EXPECT_EQ(ClassList.at(Slime).Orb.Skill.Typ, Rotter);
}

// Each test starts from the real table text. heroRow is the fixed stretch that Replace edits.
class ClassLoader : public test::RealTables {
 protected:
  std::string text = TableText("data/classes.tsv");
  // These are the first eight cells of the Hero row plus the tab after them, so a replacement
  // changes only the cells it names and leaves the rest of the row in place.
  const std::string heroRow = "ヒーロー\t550\t1800\t3600\t70\t360\t40\t280\t";
};

// Columns in the messages count from 0 at the name cell: the 280 cell is column 7 and the 550 cell
// is column 1. The short-row case inserts a three-cell copy of the Mage row's start as row 9. The
// cut case drops the Mordex row, so the error names that class.
TEST_F(ClassLoader, Errors) {
  struct Case {
    const char* name;
    std::string broken, want;
  } cases[] = {
      {"cell 7", Replace(text, heroRow, "ヒーロー\t550\t1800\t3600\t70\t360\t40\tx\t"),
       "エラー：不正なクラスデータが検出されました（7列目'x'）\nparsing \"x\": invalid syntax"},
      {"cell 1", Replace(text, heroRow, "ヒーロー\t+\t1800\t3600\t70\t360\t40\t280\t"),
       "エラー：不正なクラスデータが検出されました（1列目'+'）\nparsing \"+\": invalid syntax"},
      {"short row", Replace(text, "\r\nメイジ\t300\t1200", "\r\nメイジ\t300\t1200\r\nメイジ\t300\t1200"),
       "エラー：不正なクラスデータが検出されました（9行目の列数が3で、13列に足りません）\n[メイジ 300 1200]"},
      {"quote", Replace(text, heroRow, "ヒーロー\t5\"50\t"),
       "エラー：クラスデータの読み込みに失敗しました\nline 3, column 15: bare \" in non-quoted field"},
      {"missing classes", text.substr(0, text.find("\r\nモルデクス")) + "\r\n\r\nx\r\n",
       "エラー：クラスデータに次のクラスの行がありません：モルデクス\n"},
  };
  // An empty ErrorText is what the setup code takes as success.
  for (const auto& c : cases) EXPECT_EQ(ErrorText(LoadClassTable(c.broken)), c.want) << c.name;
}

// The replaced cell lies in the Mage row. Rows read before the fault stay in ClassList, so a
// failed load is not rolled back.
TEST_F(ClassLoader, RowsBeforeAFaultStay) {
  EXPECT_NE(ErrorText(LoadClassTable(Replace(text, "\t100\t420\t", "\t100\tｘ\t"))), "");
  EXPECT_EQ(ClassList.size(), 6u);  // Hero to Assassin; the mage row failed
  EXPECT_TRUE(ClassList.count(Assassin));
  EXPECT_FALSE(ClassList.count(Mage));
}

// A wrong class name in a row's first cell is not reported as a data error. It ends the process
// through the name lookup, as ToClassType does in the first test.
TEST_F(ClassLoader, UnknownClassWordStops) {
  EXPECT_EXIT(
      {
        test::LogToStderr();
        LoadClassTable(Replace(text, "\r\nガード\t", "\r\nガーディアン\t"));
      },
      testing::ExitedWithCode(1), "NameToClassType\\(ガーディアン\\)");
}

}  // namespace
}  // namespace vs
