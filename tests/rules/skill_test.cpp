/*
 * Tests the skill rules against the built-in skill table: the loaded rows and their texts, the
 * level formulas for chance, effect and use count, the activation roll in JudgeActivation2 with
 * its log lines and skill log, and the skill table loader's error texts. Fixtures derived from
 * test::RealTables reload the real tables before and after each test. Tests that feed
 * LoadSkillTable a broken copy therefore leave SkillList whole for the tests after them. Rolls are
 * steered by seeding the global random source with SeedForDraw, so a test picks the exact number
 * its roll will draw.
 */
#include "rules/skill.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "rules/skilllog.h"
#include "rules/unit.h"
#include "shell/main.h"
#include "tables.h"

namespace vs {
namespace {

using test::ErrorText;
using test::Replace;
using test::TableText;

// A seed whose first draw below 100 is r, so a roll's outcome is chosen.
std::uint64_t SeedForDraw(int64 r) {
  // Counts up from 1 and probes each seed with its own RandomSource, so the global source is not
  // touched. The search only ends for a value that Intn(100) can return.
  for (std::uint64_t seed = 1;; ++seed) {
    RandomSource probe(seed);
    if (probe.Intn(100) == r) return seed;
  }
}

// Sets only the type, level and the three min/max pairs the formulas and the roll read. Every text
// field keeps its default.
Skill MakeSkill(SkillType t, int64 level, int64 pMin, int64 pMax, int64 eMin, int64 eMax, int64 cMin, int64 cMax) {
  Skill s;
  s.Typ = t;
  s.Level = level;
  s.PossibilityMin = pMin;
  s.PossibilityMax = pMax;
  s.EffectMin = eMin;
  s.EffectMax = eMax;
  s.DoubledCountMin = cMin;
  s.DoubledCountMax = cMax;
  return s;
}

class SkillTable : public test::RealTables {};

// Every SkillType has one row, keyed by its own type, and every loaded skill starts at level 0.
TEST_F(SkillTable, EveryTypeLoadedWithTheTableNumbers) {
  ASSERT_EQ(SkillList.size(), static_cast<size_t>(SkillCount));
  for (const auto& [t, s] : SkillList) {
    EXPECT_EQ(s.Typ, t);
    EXPECT_EQ(s.Level, 0);
    EXPECT_FALSE(s.Explanation.empty()) << String(t);
    EXPECT_FALSE(s.DetailedExplanation.empty()) << String(t);
    // Each timing text is bracketed, as 【行動選択前】 is below.
    EXPECT_EQ(s.TimingExplanation.find("【") != std::string::npos, true) << String(t);
    EXPECT_TRUE(s.EffectUnit == "%" || s.EffectUnit == "－") << String(t) << " " << s.EffectUnit;
    // A shown amount needs a label; a missing one is written "－".
    if (s.EffectMin != 0 || s.EffectMax != 0) {
      EXPECT_NE(s.EffectName, "－") << String(t);
    }
  }
  // Spot checks of rows the level formulas depend on. MagicShield and MagicResitant have an effect
  // max below the min, so their effect falls as the level rises.
  struct Case {
    SkillType t;
    int64 pMin, pMax, eMin, eMax, cMin, cMax;
  } cases[] = {
      {BraveHeart, 30, 100, 0, 0, 0, 0},       {NeckCut, 5, 15, 0, 0, 0, 0},
      {Magicalize, 100, 100, 75, 125, 0, 0},   {AxeExpert, 100, 100, 25, 50, 0, 0},
      {SkillSealer, 100, 100, 0, 5, 0, 0},     {ManOfGuts, 100, 100, 25, 50, 2, 2},
      {MagicShield, 100, 100, 50, 25, 2, 7},   {PrideOfMordex, 50, 50, 500, 500, 0, 0},
      {MagicResitant, 100, 100, 80, 30, 0, 0}, {VenomTrapper, 50, 50, 20, 60, 0, 0},
  };
  for (const auto& c : cases) {
    const Skill& s = SkillList.at(c.t);
    EXPECT_EQ(s.PossibilityMin, c.pMin) << String(c.t);
    EXPECT_EQ(s.PossibilityMax, c.pMax) << String(c.t);
    EXPECT_EQ(s.EffectMin, c.eMin) << String(c.t);
    EXPECT_EQ(s.EffectMax, c.eMax) << String(c.t);
    EXPECT_EQ(s.DoubledCountMin, c.cMin) << String(c.t);
    EXPECT_EQ(s.DoubledCountMax, c.cMax) << String(c.t);
  }
  const Skill& bh = SkillList.at(BraveHeart);
  EXPECT_EQ(bh.Explanation, "確率で自身の悪い状態をかき消す");
  EXPECT_EQ(bh.TimingExplanation, "【行動選択前】");
  EXPECT_EQ(bh.DetailedExplanation, "確率で発動し、自身の状態異常を解除する");
  EXPECT_EQ(SkillList.at(Snipe).EffectUnit, "%");  // the line's CR is not part of the cell
}

TEST(SkillType, TextsRoundTrip) {
  for (int64 i = 0; i < SkillCount; ++i) {
    // String and ToSkillType invert each other over every value from 0 to SkillCount - 1.
    EXPECT_EQ(ToSkillType(String(static_cast<SkillType>(i))), i);
  }
  EXPECT_EQ(String(ManOfGuts), "ド根性");
  EXPECT_EQ(String(StandBack), "近寄るな！");
  EXPECT_EQ(String(VenomTrapper), "ベノムトラップ");
}

// SkillCount is one past the last type. The name lookup is exact, so a trailing space makes the
// name unknown. Both lookups stop the process with exit code 1 and log the message the expectation
// matches.
TEST(SkillTypeDeathTest, UnknownValuesStop) {
  EXPECT_EXIT(
      {
        test::LogToStderr();
        String(SkillCount);
      },
      testing::ExitedWithCode(1), "invalid SkillType");
  EXPECT_EXIT(
      {
        test::LogToStderr();
        ToSkillType("ブレイブハート ");
      },
      testing::ExitedWithCode(1), "invalid string\tブレイブハート ");
}

// Each level moves the value a fifth of the way from min to max, truncated. BraveHeart at level 1
// is 30 + 70 x 1 / 5 = 44. MagicShield's effect falls by 5 a level, from 50 to 25.
TEST(Skill, LevelFormulas) {
  Skill brave = MakeSkill(BraveHeart, 0, 30, 100, 0, 0, 0, 0);
  Skill shield = MakeSkill(MagicShield, 0, 100, 100, 50, 25, 2, 7);
  Skill guts = MakeSkill(ManOfGuts, 0, 100, 100, 25, 50, 2, 2);
  Skill sealer = MakeSkill(SkillSealer, 0, 100, 100, 0, 5, 0, 0);
  Skill plain = MakeSkill(Snipe, 0, 100, 100, 120, 150, 0, 0);
  const int64 bravePossibility[] = {30, 44, 58, 72, 86, 100};
  const int64 shieldEffect[] = {50, 45, 40, 35, 30, 25};
  const int64 shieldCount[] = {1, 1, 2, 2, 3, 3};  // (2 + 5 * L / 5) / 2, truncated twice
  const int64 snipeEffect[] = {120, 126, 132, 138, 144, 150};
  for (int64 l = 0; l <= MaxSkillLevel; ++l) {
    EXPECT_EQ(brave.GetPossibility(l), bravePossibility[l]) << l;
    EXPECT_EQ(shield.GetEffect(l), shieldEffect[l]) << l;
    EXPECT_EQ(shield.GetCount(l), shieldCount[l]) << l;
    // ManOfGuts has min and max count 2, giving (2 + 0) / 2 = 1 at every level. A skill whose
    // counts are 0 gets 0.
    EXPECT_EQ(guts.GetCount(l), 1) << l;
    EXPECT_EQ(plain.GetCount(l), 0) << l;
    // SkillSealer's effect runs from 0 to 5, so it equals the level.
    EXPECT_EQ(sealer.GetEffect(l), l) << l;
    EXPECT_EQ(plain.GetEffect(l), snipeEffect[l]) << l;
  }
}

// Each roll test starts at game time 0, which the log lines show as their stamp, and captures the
// log so its text can be compared whole.
class SkillRoll : public ::testing::Test {
 protected:
  void SetUp() override { g.t = 0; }
  Unit unit;
  // Collects the skill log entries that fired rolls add.
  SkillLog log;
  test::LogCapture capture;
};

// A roll fires when the draw is below the chance times the coefficient, truncated to an integer.
// 50 x 1.5 = 75 fires on a draw of 74 but not on 75. 3 x 0.3 = 0.9 truncates to 0, so even a draw
// of 0 fails, and a zero or negative coefficient gives no chance at all. A fired roll returns the
// skill's effect, here 7; a failed one returns 0.
TEST_F(SkillRoll, ChanceTimesCoefficientTruncated) {
  struct Case {
    int64 possibility;
    double coefficient;
    int64 draw;
    bool fires;
  } cases[] = {
      {50, 1.0, 49, true},  {50, 1.0, 50, false}, {50, 1.5, 74, true},  {50, 1.5, 75, false},
      {30, 0.5, 14, true},  {30, 0.5, 15, false}, {5, 0.3, 0, true},    {3, 0.3, 0, false},  // 0.9 -> 0
      {100, 0.0, 0, false}, {10, -1.0, 0, false}, {100, 1.0, 99, true},
  };
  for (const auto& c : cases) {
    // Min equals max, so the chance does not depend on the level.
    Skill s = MakeSkill(Coverer, 0, c.possibility, c.possibility, 7, 7, 0, 0);
    random.Seed(SeedForDraw(c.draw));
    auto [fired, effect] = s.JudgeActivation2(&unit, Coverer, -1, &log, c.coefficient);
    EXPECT_EQ(fired, c.fires) << c.possibility << " x " << c.coefficient << " draw " << c.draw;
    EXPECT_EQ(effect, c.fires ? 7 : 0);
  }
}

TEST_F(SkillRoll, LogLines) {
  // The chance is 20 + 40 x 2 / 5 = 36; the coefficient is then applied to it.
  Skill s = MakeSkill(Coverer, 2, 20, 60, 0, 0, 0, 0);  // 36 % at level 2
  random.Seed(SeedForDraw(35));
  // 36 x 1.5 = 54, so a draw of 35 fires and logs chance, effect and the coefficient with six
  // decimals.
  s.JudgeActivation2(&unit, Coverer, -1, &log, 1.5);
  random.Seed(SeedForDraw(99));
  s.JudgeActivation2(&unit, Coverer, -1, &log, 1.0);
  // No reseed is needed, because a sealed skill draws nothing. A seal at the skill's level logs
  // that the seal stopped it.
  s.JudgeActivation2(&unit, Coverer, 2, &log, 1.0);
  EXPECT_EQ(capture.Text(),
            "[        0][Info  ] スキル「'かばう'」発動（確率 36）（効果量 0）（確率補正 1.500000）\n"
            "[        0][Info  ] スキル「'かばう'」不発（確率 36）\n"
            "[        0][Info  ] 封印（Lv2）によりスキル「'かばう'」不発（確率 36）\n");
}

// Refusals decided before the roll use no random draw. Each of these is silent: a different asked
// type, ManOfGuts already used once, or MagicShield with both of its two level-2 uses spent. A
// seal whose level is at least the skill's logs one line.
TEST_F(SkillRoll, SilentRefusalsDrawNothing) {
  struct Case {
    const char* name;
    Skill skill;
    SkillType asked;
    int64 gutsUsed, shieldUsed, seal;
    bool logged;
  } cases[] = {
      {"other type", MakeSkill(Snipe, 0, 100, 100, 120, 150, 0, 0), Coverer, 0, 0, -1, false},
      {"guts used at level 0", MakeSkill(ManOfGuts, 0, 100, 100, 25, 50, 2, 2), ManOfGuts, 1, 0, -1, false},
      {"guts used at level 5", MakeSkill(ManOfGuts, 5, 100, 100, 25, 50, 2, 2), ManOfGuts, 1, 0, -1, false},
      {"shield spent at level 2", MakeSkill(MagicShield, 2, 100, 100, 50, 25, 2, 7), MagicShield, 0, 2, -1, false},
      {"seal of the same level", MakeSkill(Coverer, 3, 100, 100, 0, 0, 0, 0), Coverer, 0, 0, 3, true},
      {"level-0 seal on a level-0 skill", MakeSkill(Coverer, 0, 100, 100, 0, 0, 0, 0), Coverer, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    capture.Clear();
    unit.manOfGutsCount[0] = c.gutsUsed;
    unit.magicShieldCount = c.shieldUsed;
    random.Seed(77);
    auto [fired, effect] = c.skill.JudgeActivation2(&unit, c.asked, c.seal, &log, 1.0);
    EXPECT_FALSE(fired) << c.name;
    EXPECT_EQ(effect, 0) << c.name;
    // A fresh source with the same seed must give the same next Int(), which holds only if the
    // roll drew nothing from the global source.
    RandomSource untouched(77);
    EXPECT_EQ(random.Int(), untouched.Int()) << c.name << ": no draw expected";
    EXPECT_EQ(capture.Lines().size(), c.logged ? 1u : 0u) << c.name;
  }
  // Refusals never add to the skill log.
  EXPECT_TRUE(log.list.empty());
}

// These are the counterparts of the refusals, and each of them rolls. A draw of 0 then makes it
// fire. The cases are MagicShield with 1 of its 2 uses spent, unused ManOfGuts, and a seal of
// level 2 against a level-3 skill.
TEST_F(SkillRoll, LimitedSkillsRollBelowTheirLimitAndSealAboveLevelRolls) {
  struct Case {
    const char* name;
    Skill skill;
    int64 gutsUsed, shieldUsed, seal;
  } cases[] = {
      {"shield with one use left", MakeSkill(MagicShield, 2, 100, 100, 50, 25, 2, 7), 0, 1, -1},
      {"guts unused", MakeSkill(ManOfGuts, 0, 100, 100, 25, 50, 2, 2), 0, 0, -1},
      {"seal 2 against level 3", MakeSkill(MagicShield, 3, 100, 100, 50, 25, 2, 7), 0, 0, 2},
  };
  for (const auto& c : cases) {
    unit.manOfGutsCount[0] = c.gutsUsed;
    unit.magicShieldCount = c.shieldUsed;
    random.Seed(SeedForDraw(0));
    EXPECT_TRUE(c.skill.JudgeActivation2(&unit, c.skill.Typ, c.seal, &log, 1.0).fired) << c.name;
  }
  // The roll itself never raises the counters.
  EXPECT_EQ(unit.magicShieldCount, 0);
  EXPECT_EQ(unit.manOfGutsCount[0], 0);
}

// The chance is 100, so every roll fires without seeding. A second Coverer roll for the same unit
// adds no entry, while Snipe and another unit each add one, in the order they first fired.
TEST_F(SkillRoll, SkillLogKeepsOneEntryPerUnitAndSkill) {
  Unit other;
  Skill s = MakeSkill(Coverer, 0, 100, 100, 0, 0, 0, 0);
  Skill t = MakeSkill(Snipe, 0, 100, 100, 120, 150, 0, 0);
  s.JudgeActivation2(&unit, Coverer, -1, &log, 1.0);
  s.JudgeActivation2(&unit, Coverer, -1, &log, 1.0);
  t.JudgeActivation2(&unit, Snipe, -1, &log, 1.0);
  s.JudgeActivation2(&other, Coverer, -1, &log, 1.0);
  ASSERT_EQ(log.list.size(), 3u);
  EXPECT_EQ(log.list[0].unit, &unit);
  EXPECT_EQ(log.list[0].skillName, "かばう");
  EXPECT_EQ(log.list[1].skillName, "スナイプ");
  EXPECT_EQ(log.list[2].unit, &other);
}

// Each loader test starts from the real skill table text, whose lines end in CR LF, and breaks one
// row of it. snipeRow is the Snipe row up to its explanation cells.
class SkillLoader : public test::RealTables {
 protected:
  std::string text = TableText("data/skills.tsv");
  const std::string snipeRow = "スナイプ\t攻撃時\t100\t100\t120\t150\t－\t－\t";
};

// A cell that is not a number ends the load with a message naming the column and the parse error.
// Full-width digits and a leading space both fail. Chance cells are read before effect cells, so
// with both wrong, the chance cell is the one quoted.
TEST_F(SkillLoader, BadCellsEndTheLoadWithTheirMessage) {
  struct Case {
    const char* name;
    std::string from, to, want;
  } cases[] = {
      {"effect max", snipeRow, "スナイプ\t攻撃時\t100\t100\t120\tabc\t－\t－\t",
       "エラー：不正なスキルデータ（効果量'abc'）が検出されました\nparsing \"abc\": invalid syntax"},
      {"effect min", snipeRow, "スナイプ\t攻撃時\t100\t100\t１２０\t150\t－\t－\t",
       "エラー：不正なスキルデータ（効果量'１２０'）が検出されました\nparsing \"１２０\": invalid syntax"},
      {"chance min", snipeRow, "スナイプ\t攻撃時\t 100\t100\t120\t150\t－\t－\t",
       "エラー：不正なスキルデータ（発動率' 100'）が検出されました\nparsing \" 100\": invalid syntax"},
      {"chance before effect", snipeRow, "スナイプ\t攻撃時\t100\tx\t120\ty\t－\t－\t",
       "エラー：不正なスキルデータ（発動率'x'）が検出されました\nparsing \"x\": invalid syntax"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorText(LoadSkillTable(Replace(text, c.from, c.to))), c.want) << c.name;
    // Rows above the faulty one stay loaded, the ones below it do not.
    EXPECT_TRUE(SkillList.count(BraveHeart)) << c.name;
    // The faulty row itself is not stored either.
    EXPECT_FALSE(SkillList.count(Snipe)) << c.name;
    EXPECT_FALSE(SkillList.count(VenomTrapper)) << c.name;
  }
}

TEST_F(SkillLoader, ShortLineIsAnErrorQuotingTheLine) {
  // Inserting a line break and a dummy name cuts the Snipe row after its third cell.
  const std::string broken = Replace(text, "\r\nスナイプ\t", "\r\nスナイプ\t攻撃時\t100\r\nダミー\t");
  EXPECT_EQ(ErrorText(LoadSkillTable(broken)),
            "エラー：不正なスキルデータが検出されました（12行目の列数が3で、13列に足りません）\nスナイプ\t攻撃時\t100");
}

TEST_F(SkillLoader, MissingSkillsAreNamed) {
  size_t start = text.find("\r\nスナイプ\t");
  // end is the CR LF after the Snipe row, so the cut drops that row and keeps one line break.
  size_t end = text.find("\r\n", start + 2);
  std::string broken = text.substr(0, start) + text.substr(end);
  // The blank line and the one-cell X line are skipped; the message reports only the missing
  // skills.
  broken = Replace(broken, "\r\nかばう\t", "\r\n\r\nX\r\nかばう\t");  // a bad and empty line too
  // Cuts the text just before the VenomTrapper row, so it and every row after it are gone.
  broken = broken.substr(0, broken.find("\r\nベノムトラップ\t"));
  EXPECT_EQ(ErrorText(LoadSkillTable(broken)),
            "エラー：スキルデータに次のスキルの行がありません：スナイプ、ベノムトラップ\n");
}

// A use-limit cell that does not parse, such as x or －, loads as 0 instead of failing. An extra
// line break at the end adds no row.
TEST_F(SkillLoader, UseLimitCellsThatAreNoNumberGiveZeroAndTrailingLineBreakIsSkipped) {
  std::string broken =
      Replace(text, "ド根性\t被攻撃時\t100\t100\t25\t50\t2\t2", "ド根性\t被攻撃時\t100\t100\t25\t50\tx\t2");
  ASSERT_EQ(ErrorText(LoadSkillTable(broken + "\r\n")), "");
  EXPECT_EQ(SkillList.at(ManOfGuts).DoubledCountMin, 0);
  EXPECT_EQ(SkillList.at(ManOfGuts).DoubledCountMax, 2);
  EXPECT_EQ(SkillList.at(CurseVeil).DoubledCountMin, 0);  // "－"
}

TEST_F(SkillLoader, LaterRowReplacesEarlier) {
  // A second Snipe row at the end, with a trailing CR, overwrites every cell of the first. The CR
  // is not kept in the last cell.
  ASSERT_EQ(ErrorText(LoadSkillTable(text + "\r\nスナイプ\tx\t1\t2\t3\t4\t5\t6\ta\tb\tc\td\te\r")), "");
  const Skill& s = SkillList.at(Snipe);
  EXPECT_EQ(s.PossibilityMin, 1);
  EXPECT_EQ(s.DoubledCountMax, 6);
  EXPECT_EQ(s.Explanation, "a");
  EXPECT_EQ(s.TimingExplanation, "b");
  EXPECT_EQ(s.DetailedExplanation, "c");
  EXPECT_EQ(s.EffectName, "d");
  EXPECT_EQ(s.EffectUnit, "e");
}

// An unknown name in the first cell stops the process through the name lookup instead of returning
// an error.
TEST_F(SkillLoader, UnknownSkillWordStops) {
  EXPECT_EXIT(
      {
        test::LogToStderr();
        LoadSkillTable(Replace(text, "\r\nスナイプ\t", "\r\nスナイパー\t"));
      },
      testing::ExitedWithCode(1), "invalid string\tスナイパー");
}

}  // namespace
}  // namespace vs
