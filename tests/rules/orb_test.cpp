/*
 * Checks the orb catalogue against the real tables: arm texts and their reverse lookup, the class
 * orbs with their names, arms and skills, and the skill orbs that take their skill's text. It also
 * checks the numbering, which puts the class orbs first and the skill orbs after them. GetOrbIndex
 * and GetNthOrb are tested as inverses over every index. Looking up an unknown name or orb is
 * expected to log a message and end the process with exit code 1.
 */
#include "rules/orb.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "tables.h"

namespace vs {
namespace {

// Catalogue tests run on test::RealTables, because ClassOrb, SkillOrb and SkillList are read from
// the loaded tables.
class OrbCatalogue : public test::RealTables {};

TEST(Arm, TextsAndWords) {
  // Expected texts in Arm value order, so entry i must belong to the enumerator with value i.
  const char* want[] = {"剣", "斧", "槍", "弓", "天術", "命術", "粘液", "触手", "呪術", "鞭", "火炎", "牙", "槍斧"};
  for (int64 i = 0; i < ArmCount; ++i) {
    EXPECT_EQ(String(static_cast<Arm>(i)), want[i]);
    // ArmFromString must invert String for every valid arm.
    EXPECT_EQ(ArmFromString(want[i]), i);
  }
  // An unknown or empty text gives ArmCount as the not-found value and does not end the process.
  EXPECT_EQ(ArmFromString("杖"), ArmCount);
  EXPECT_EQ(ArmFromString(""), ArmCount);
  // ArmCount has no text, so String is expected to exit with code 1; LogToStderr sends the log to
  // stderr, where EXPECT_EXIT matches the message.
  EXPECT_EXIT(
      {
        test::LogToStderr();
        String(ArmCount);
      },
      testing::ExitedWithCode(1), "unreachable!");
}

TEST_F(OrbCatalogue, ClassOrbs) {
  struct Case {
    ClassType c;
    const char* name;
    std::vector<Arm> arms;
    SkillType skill;
  } cases[] = {
      {Hero, "ヒーロー", {Sword}, BraveHeart},
      {Fighter, "ファイター", {Sword, Axe}, Forcefully},
      {Soldier, "ソルジャー", {Spear, Bow}, SkillSealer},
      {Guard, "ガード", {Spear, Axe}, Coverer},
      {Hunter, "ハンター", {Bow}, Unguardian},
      {Assassin, "アサシン", {Sword}, FurtherAttack},
      {Mage, "メイジ", {Incantation}, MagicConcentration},
      {Alchemist, "アルケミスト", {Alchemy}, VenomTrapper},
      {Slime, "スライム", {Mucus}, Rotter},
      {SquidMan, "スクイッドマン", {Tentacle}, Disturber},
      {LizardSherman, "リザードシャーマン", {Spear, Occult}, CurseVeil},
      {CandleLady, "キャンドルレディ", {Whip, Fire}, InvalidateStunAndShock},
      {KillerRabbit, "キラーラビット", {Tusk}, NeckCut},
      {Mordex, "モルデクス", {Halberd}, BraveHeart},
  };
  for (const auto& c : cases) {
    // ClassOrb is indexed by ClassType, so a class orb's overall index equals its class value, as
    // the last check in this loop expects.
    const Orb& o = ClassOrb[static_cast<size_t>(c.c)];
    EXPECT_EQ(o.String(), c.name);
    EXPECT_EQ(o.Arm, c.arms) << c.name;
    EXPECT_EQ(o.Skill.Typ, c.skill) << c.name;
    // The class orb's skill keeps the catalogue's maximum chance for that skill from SkillList.
    EXPECT_EQ(o.Skill.PossibilityMax, SkillList.at(c.skill).PossibilityMax) << c.name;
    EXPECT_EQ(o.GetOrbType(), ClassOrbType);
    EXPECT_EQ(GetOrbIndex(o), c.c);
  }
}

TEST_F(OrbCatalogue, SkillOrbsAreNamedByTheirSkill) {
  for (int64 i = 0; i < SkillCount; ++i) {
    const Orb& o = SkillOrb[static_cast<size_t>(i)];
    // Skill orbs have no name and no arms; String() falls back to the skill's own text.
    EXPECT_TRUE(o.Name.empty());
    EXPECT_TRUE(o.Arm.empty());
    EXPECT_EQ(o.Skill.Typ, i);
    EXPECT_EQ(o.String(), String(static_cast<SkillType>(i)));
    EXPECT_EQ(o.GetOrbType(), SkillOrbType);
    // Skill orbs follow the 14 class orbs of the ClassOrbs table, so skill i sits at 14 + i.
    EXPECT_EQ(GetOrbIndex(o), 14 + i);
    // With an empty arm list, CanUse is false for every arm.
    for (int64 a = 0; a < ArmCount; ++a) EXPECT_FALSE(o.CanUse(static_cast<Arm>(a)));
  }
}

TEST_F(OrbCatalogue, IndexLookupsAreInverse) {
  for (int64 n = 0; n < OrbCount; ++n) EXPECT_EQ(GetOrbIndex(GetNthOrb(n)), n);
  // Under the 14 + i rule, index 58 puts VenomTrapper at skill value 44.
  EXPECT_EQ(GetOrbIndex(SkillOrb[VenomTrapper]), 58);
  EXPECT_EQ(GetOrbIndex(ClassOrb[Mordex]), 13);
  // Index 14 is the first skill orb (skill value 0); its text is expected to be BraveHeart's.
  Orb brave = GetNthOrb(14);
  EXPECT_EQ(brave.String(), "ブレイブハート");
  EXPECT_EQ(brave.GetOrbType(), SkillOrbType);
  EXPECT_EQ(GetNthOrb(0).String(), "ヒーロー");  // same skill, another orb
  // Levels are per copy and do not change the index.
  Orb raised = SkillOrb[Coverer];
  raised.Skill.Level = 5;
  EXPECT_EQ(GetOrbIndex(raised), 14 + Coverer);
  // The catalogue entry is still at level 0, so the assignment above made a separate copy, and
  // GetOrbIndex does not depend on the level.
  EXPECT_EQ(SkillOrb[Coverer].Skill.Level, 0);
}

TEST_F(OrbCatalogue, ByName) {
  // GetOrbFromName finds class orbs by class name and skill orbs by skill text.
  Orb hero = GetOrbFromName("ヒーロー");
  EXPECT_EQ(hero.Arm, std::vector<Arm>{Sword});
  EXPECT_TRUE(hero.CanUse(Sword));
  EXPECT_FALSE(hero.CanUse(Axe));
  Orb cover = GetOrbFromName("かばう");
  EXPECT_EQ(cover.Skill.Typ, Coverer);
  EXPECT_TRUE(cover.Arm.empty());
}

TEST_F(OrbCatalogue, UnknownOrbsEndTheProcess) {
  // A default orb whose name matches no catalogue entry.
  Orb stranger;
  stranger.Name = "ならず者";
  EXPECT_EXIT(
      {
        test::LogToStderr();
        GetOrbIndex(stranger);
      },
      testing::ExitedWithCode(1), "UNREACHABLE HERE! GetOrbIndex: ならず者");
  // Both lookups end the process with exit code 1 and write their own message naming the orb.
  EXPECT_EXIT(
      {
        test::LogToStderr();
        GetOrbFromName("ならず者");
      },
      testing::ExitedWithCode(1), "無効なオーブ名：ならず者");
}

}  // namespace
}  // namespace vs
