/*
 * Tests the chapter table loader and its lookups. ChapterInfoInit loads the shipped table into the
 * global chapInfo array, LoadChapterInfoTable parses a given text into the same array, and
 * GetChapterInfo returns the row for a chapter number. Records are counted from the first header
 * line starting at zero, and only the first twenty are read, so two header lines leave room for
 * chapters 1 to 18. Each faulty cell stops the load with a message naming the cell, and the rows
 * before it stay filled. The fixture reloads the shipped table after every test, so a test that
 * loads a small hand-made table leaves the globals as shipped.
 */
#include "campaign/chapterinfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../rules/tables.h"

namespace vs {
namespace {

class ChapterTable : public test::RealTables {
 protected:
  // Runs after each test body so the next test, which may read chapInfo without loading, always
  // sees the shipped rows.
  void TearDown() override {
    EXPECT_EQ(test::ErrorText(ChapterInfoInit()), "");
    test::RealTables::TearDown();
  }

  // Two header lines, then the given chapter lines, in the file's CR LF form.
  static std::string Table(const std::vector<std::string>& chapters) {
    // Eleven columns: chapter, an unused cell, title, clear condition, gold, orbs, monster weapon
    // level, monster experience, then the three target turns A, B and C.
    std::string t = "\t\t\t\tリワード\t\t野良魔物\r\n章\t\tタイトル\tクリア条件\t金貨\tオーブ\t武器L\t実戦\tA\tB\tC\r\n";
    for (const auto& c : chapters) t += c + "\r\n";
    return t;
  }
  // Gives the orb names in cell order, so a slash list such as "メイジ/スナイプ/毒耐性" compares as three
  // strings.
  static std::vector<std::string> Names(const chapterInfo& c) {
    std::vector<std::string> names;
    for (const Orb& o : c.orb) names.push_back(o.String());
    return names;
  }
};

// Spot-checks several shipped chapters, then checks rules that hold for all eighteen rows.
TEST_F(ChapterTable, ShippedTableFillsChaptersOneToEighteen) {
  ASSERT_EQ(test::ErrorText(ChapterInfoInit()), "");
  const chapterInfo& first = GetChapterInfo(1);
  EXPECT_EQ(first.title, "剣士の目覚め");
  EXPECT_EQ(first.clearTarget, "ボス撃破");
  EXPECT_EQ(first.gold, 1000);
  EXPECT_EQ(Names(first), (std::vector<std::string>{"スナイプ"}));
  EXPECT_EQ(first.targetClearTurn, (std::array<int64, 3>{13, 16, 19}));

  const chapterInfo& fourth = GetChapterInfo(4);
  EXPECT_EQ(fourth.monsterArmLevel, 1);
  EXPECT_EQ(fourth.monsterExp, 250);
  EXPECT_EQ(fourth.targetClearTurn, (std::array<int64, 3>{26, 31, 35}));

  // A class orb, then a skill orb, in cell order.
  const chapterInfo& seventh = GetChapterInfo(7);
  // Orbs of different kinds may share one cell; GetOrbType tells a class orb from a skill orb.
  ASSERT_EQ(seventh.orb.size(), 2u);
  EXPECT_EQ(seventh.orb[0].GetOrbType(), ClassOrbType);
  EXPECT_EQ(seventh.orb[0].String(), "ファイター");
  EXPECT_EQ(seventh.orb[1].GetOrbType(), SkillOrbType);
  EXPECT_EQ(seventh.orb[1].String(), "捨て身");
  EXPECT_EQ(seventh.gold, 15000);

  EXPECT_EQ(GetChapterInfo(10).clearTarget, "敵全滅");
  EXPECT_EQ(GetChapterInfo(14).clearTarget, "地点到達");
  EXPECT_EQ(GetChapterInfo(12).monsterExp, 1500);
  const chapterInfo& last = GetChapterInfo(18);
  EXPECT_EQ(last.title, "稲妻来襲");
  EXPECT_EQ(last.gold, 50000);
  EXPECT_EQ(Names(last), (std::vector<std::string>{"撹乱", "呪い耐性"}));
  EXPECT_EQ(last.targetClearTurn, (std::array<int64, 3>{5, 10, 15}));

  // Each read chapter has a title, at least one orb, positive gold and strictly rising target
  // turns, as in 13 < 16 < 19 for chapter 1.
  for (int64 n = 1; n <= 18; ++n) {
    const chapterInfo& c = GetChapterInfo(n);
    EXPECT_FALSE(c.title.empty()) << n;
    EXPECT_FALSE(c.orb.empty()) << n;
    EXPECT_GT(c.gold, 0) << n;
    EXPECT_LT(c.targetClearTurn[0], c.targetClearTurn[1]) << n;
    EXPECT_LT(c.targetClearTurn[1], c.targetClearTurn[2]) << n;
  }
  // The two spare records of the file lie beyond what is read.
  for (int64 n : {19, 20}) {
    // Rows past the last read record keep their empty and zero values.
    const chapterInfo& c = GetChapterInfo(n);
    EXPECT_TRUE(c.title.empty() && c.clearTarget.empty() && c.orb.empty()) << n;
    EXPECT_EQ(c.gold, 0) << n;
    EXPECT_EQ(c.targetClearTurn, (std::array<int64, 3>{})) << n;
  }
}

// "－" marks an empty orb slot and adds nothing, whether alone or between real names.
TEST_F(ChapterTable, OrbCellsSkipTheNoOrbMark) {
  ASSERT_EQ(test::ErrorText(LoadChapterInfoTable(Table({
                "1\t\t甲\tボス撃破\t0\t－\t0\t0\t1\t2\t3",
                "2\t\t乙\tボス撃破\t0\t－/スナイプ/－\t0\t0\t1\t2\t3",
                "3\t\t丙\tボス撃破\t0\tメイジ/スナイプ/毒耐性\t0\t0\t1\t2\t3",
            }))),
            "");
  EXPECT_TRUE(chapInfo[0].orb.empty());
  EXPECT_EQ(Names(chapInfo[1]), (std::vector<std::string>{"スナイプ"}));
  EXPECT_EQ(Names(chapInfo[2]), (std::vector<std::string>{"メイジ", "スナイプ", "毒耐性"}));
  // A short table fills only its own rows.
  EXPECT_TRUE(chapInfo[3].title.empty());
}

// Two header records plus eighteen chapter lines make twenty records, so reading ends before the
// faulty chapter 19 line and the unclosed quote line.
TEST_F(ChapterTable, ReadingStopsAfterTwentyRecords) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 18; ++i) lines.push_back(std::to_string(i) + "\t\t章\tボス撃破\t" + std::to_string(i) + "\t－\t0\t0\t1\t2\t3");
  // Chapters 19 and 20 are never parsed, faulty or not.
  lines.push_back("19\t\t予備\tボス撃破\t12a\t－\t0\t0\t1\t2\t3");
  lines.push_back("\"unclosed");
  ASSERT_EQ(test::ErrorText(LoadChapterInfoTable(Table(lines))), "");
  // Gold here is the loop's chapter number, so 18 proves the last read row is the eighteenth line.
  EXPECT_EQ(chapInfo[17].gold, 18);
  EXPECT_TRUE(chapInfo[18].title.empty());
  EXPECT_EQ(chapInfo[18].gold, 0);
}

// Each bad line sits between two good ones, to show the load stops at the fault and keeps earlier
// rows.
TEST_F(ChapterTable, FaultyLinesStopWithTheirMessage) {
  const std::string good = "1\t\t剣\tボス撃破\t100\tスナイプ\t0\t0\t13\t16\t19";
  struct Case {
    std::string line;
    std::string message;
  };
  // Cells must be plain ASCII integers: a full-width digit, a trailing space, an empty cell and a
  // twenty-digit number that overflows are all rejected, and a row with ten cells reports its
  // record number 3 and the column shortfall.
  const std::vector<Case> cases = {
      {"2\t\t乙\tボス撃破\t12a\t－\t0\t0\t1\t2\t3", "エラー：章データの獲得金貨が不正です（'12a'）parsing \"12a\": invalid syntax"},
      {"2\t\t乙\tボス撃破\t\t－\t0\t0\t1\t2\t3", "エラー：章データの獲得金貨が不正です（''）parsing \"\": invalid syntax"},
      {"2\t\t乙\tボス撃破\t5\t－\t１\t0\t1\t2\t3",
       "エラー：章データの魔物武器レベルが不正です（'１'）parsing \"１\": invalid syntax"},
      {"2\t\t乙\tボス撃破\t5\t－\t1\t250 \t1\t2\t3",
       "エラー：章データの魔物経験値が不正です（'250 '）parsing \"250 \": invalid syntax"},
      {"2\t\t乙\tボス撃破\t5\t－\t1\t2\tA\t2\t3", "エラー：章データの目標クリアターンが不正です（'A'）parsing \"A\": invalid syntax"},
      {"2\t\t乙\tボス撃破\t5\t－\t1\t2\t1\t2\t99999999999999999999",
       "エラー：章データの目標クリアターンが不正です（'99999999999999999999'）parsing \"99999999999999999999\": value out "
       "of range"},
      {"2\t\t乙\tボス撃破\t5\t－\t1\t2\t1\t2", "エラー：章データファイル3行目の読み込みに失敗しました\n列数が10で、11列に足りません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The returned error text must match the whole message, including the parser's own reason
    // after the quoted cell.
    EXPECT_EQ(test::ErrorText(LoadChapterInfoTable(Table({good, c.line, good}))), c.message);
    // The row before the fault stays; the one after it is never read.
    EXPECT_EQ(chapInfo[0].title, "剣");
    EXPECT_EQ(chapInfo[0].targetClearTurn, (std::array<int64, 3>{13, 16, 19}));
    EXPECT_TRUE(chapInfo[2].title.empty());
    // The turns are stored only once all three have parsed.
    EXPECT_EQ(chapInfo[1].targetClearTurn, (std::array<int64, 3>{}));
  }
}

// The quote makes the row unreadable as a whole, so the error names record 2 and appends the
// reader's own detail after a newline.
TEST_F(ChapterTable, AnUnreadableRecordNamesItsNumber) {
  // The third record (number 2, counted from the first header) has a stray quote.
  const auto err = test::ErrorText(LoadChapterInfoTable(Table({"1\t\t剣\"\tボス撃破\t1\t－\t0\t0\t1\t2\t3"})));
  // rfind with position 0 succeeds only if the text starts with the prefix.
  EXPECT_EQ(err.rfind("エラー：章データファイル2行目の読み込みに失敗しました\n", 0), 0u) << err;
  EXPECT_GT(err.size(), std::string("エラー：章データファイル2行目の読み込みに失敗しました\n").size()) << err;
}

// An orb name that no orb has ends the process with code 1; logging to stderr lets EXPECT_EXIT
// match the message.
TEST_F(ChapterTable, UnknownOrbNameStopsTheProgram) {
  EXPECT_EXIT(
      {
        test::LogToStderr();
        LoadChapterInfoTable(Table({"1\t\t剣\tボス撃破\t1\t幻のオーブ\t0\t0\t1\t2\t3"}));
      },
      ::testing::ExitedWithCode(1), "無効なオーブ名：幻のオーブ");
}

// A map scene is looked up through its chapter field; chapter n lives at chapInfo[n - 1].
TEST_F(ChapterTable, MapScenesReadTheRowOfTheirChapter) {
  ASSERT_EQ(test::ErrorText(ChapterInfoInit()), "");
  GlobalMapScene m;
  m.chapter = 3;
  EXPECT_EQ(GetChapterInfo(m).title, "回りだした歯車");
  EXPECT_EQ(&GetChapterInfo(20), &chapInfo[19]);
  // 0 and 21 lie outside 1 to 20, and asking for either exits with code 1 and a message naming the
  // number.
  for (int64 n : {0, 21}) {
    EXPECT_EXIT(
        {
          test::LogToStderr();
          GetChapterInfo(n);
        },
        ::testing::ExitedWithCode(1), "章番号" + std::to_string(n) + "の章データはありません");
  }
}

}  // namespace
}  // namespace vs
