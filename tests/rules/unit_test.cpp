/*
 * Tests unit rules against the real tables: derived stats and state multipliers, level and growth
 * prices, weapon ranks from experience, orbs and the arts they teach, skill lists, use counts,
 * battle resets, growth refunds and the roster. It also covers the unit table loader and the save
 * record. UnitRules builds a unit from a class row and calls ResetStatus so its hit points start
 * full. Loader tests break one row of the table text and compare the error or log. Record tests
 * write a unit with rs::Encode and read it back with rs::Decode into another unit.
 */
#include "rules/unit.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/tsv.h"
#include "shell/main.h"
#include "tables.h"

namespace vs {
namespace {

using test::ErrorText;
using test::Replace;
using test::TableText;

// Collects the art names in stored order, so whole lists can be compared.
std::vector<std::string> ArtNames(const Unit& u) {
  std::vector<std::string> names;
  for (const Art& a : u.Art) names.push_back(a.Name);
  return names;
}

class UnitRules : public test::RealTables {
 protected:
  // A fresh unit of a class at a level, with full hit points.
  static Unit Make(ClassType c, int64 level) {
    Unit u;
    u.Name = "試験兵";
    u.Class = ClassList.at(c);
    u.Level = level;
    // Fills hit points to the maximum for the class and level.
    u.ResetStatus();
    return u;
  }
  static const Art& TableArt(const std::string& name) { return test::TableArt(name); }
};

TEST_F(UnitRules, DerivedStatsWithAndWithoutStates) {
  Unit hero = Make(Hero, 5);
  EXPECT_EQ(hero.GetMaxHitPoint(), 1106);
  // HpOffsetCoeff multiplies the maximum hit points, and the product is truncated.
  hero.HpOffsetCoeff = 1.5;
  EXPECT_EQ(hero.GetMaxHitPoint(), 1659);  // 1106 x 1.5
  hero.HpOffsetCoeff = 0.7;
  EXPECT_EQ(hero.GetMaxHitPoint(), 774);  // 774.2 truncated
  EXPECT_EQ(hero.GetPhysicalAttackPoint(), 142);
  EXPECT_EQ(hero.GetMagicalAttackPoint(), 100);
  EXPECT_EQ(hero.GetPhysicalDefensePoint(), 112);
  EXPECT_EQ(hero.GetMagicalDefensePoint(), 80);

  // The unit passes on its status multipliers. Poison, paralysis with shock, blindness and curse
  // each count as continuous; stun and seal do not. Stun also stops movement and evasion.
  struct Case {
    std::initializer_list<AbnormityType> states;
    double attack, defense, accuracy, received;
    bool evade, stunned, cursed, canMove, continuous;
  } cases[] = {
      {{}, 1, 1, 1, 1, true, false, false, true, false},
      {{Poisoned}, 0.6, 1, 1, 1, true, false, false, true, true},
      {{Paralyzed, Shocked}, 1, 0.5, 1, 1.5, true, false, false, true, true},
      {{Blinded}, 1, 1, 0.5, 1, false, false, false, true, true},
      {{Cursed}, 1, 1, 1, 1, true, false, true, true, true},
      {{Stunned}, 1, 1, 1, 1, false, true, false, false, false},
      {{SkillSealed}, 1, 1, 1, 1, true, false, false, true, false},
  };
  for (const auto& c : cases) {
    Unit u = Make(Mage, 3);
    for (AbnormityType t : c.states) u.status[t].isValid = true;
    SCOPED_TRACE(u.status.String());
    EXPECT_EQ(u.PhysicalAttackCast(), c.attack);
    EXPECT_EQ(u.MagicalAttackCast(), c.attack);
    EXPECT_EQ(u.PhysicalDefenseCast(), c.defense);
    EXPECT_EQ(u.MagicalDefenseCast(), c.defense);
    EXPECT_EQ(u.AttackAccuracyCast(), c.accuracy);
    EXPECT_EQ(u.ReceiveDamageCast(), c.received);
    EXPECT_EQ(u.CanEvade(), c.evade);
    EXPECT_EQ(u.IsStunned(), c.stunned);
    EXPECT_EQ(u.IsCursed(), c.cursed);
    EXPECT_EQ(u.CanMove(), c.canMove);
    EXPECT_EQ(u.HasContinuousAbnormity(), c.continuous);
    EXPECT_EQ(u.GetPhysicalAttackPoint(), 38);  // states leave the points alone
  }
  // A unit at 0 hit points is dead and cannot move.
  Unit fallen = Make(Hero, 1);
  fallen.hitPoint = 0;
  EXPECT_TRUE(fallen.IsDead());
  EXPECT_FALSE(fallen.CanMove());
}

// Gold needed for each level from 0 to MaxLevel, from 192 up to 7507.
TEST(UnitParam, LevelPrices) {
  const int64 gold[] = {192,  230,  277,  333,  399,  480,  577,  693,  832,  1000, 1201,
                        1442, 1732, 2081, 2500, 3002, 3606, 4332, 5203, 6250, 7507};
  for (int64 l = 0; l <= MaxLevel; ++l) EXPECT_EQ(GetNeedGold(l), gold[l]) << l;
}

// GetNeedExp is the cost of the next step and GetUsedExp the sum of the steps below a level, so
// level 3 has used 70 + 130 + 250 = 450. Below 0 both give 0. From 5 on nothing more is needed,
// and the full 2000 counts as used.
TEST(UnitParam, GrowthCosts) {
  struct Case {
    int64 level, need, used;
  } cases[] = {
      {-1, 0, 0},     {0, 70, 0},   {1, 130, 70}, {2, 250, 200}, {3, 500, 450},
      {4, 1050, 950}, {5, 0, 2000}, {6, 0, 2000}, {99, 0, 2000},  // enemy art levels may lie off the table
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetNeedExp(c.level), c.need) << c.level;
    EXPECT_EQ(GetUsedExp(c.level), c.used) << c.level;
  }
}

// Each 300 experience adds a rank above 1, up to rank 4, so 650 turns rank 1 into 3, a gain of 2.
// A rank already above what the experience gives is kept, as rank 4 with 0 is. A rank of 0 stays
// 0. Gains are reported per weapon.
TEST_F(UnitRules, WeaponRanksFromExperience) {
  struct Case {
    int64 rank, exp, wantRank, gain;
  } cases[] = {
      {1, 650, 3, 2}, {1, 299, 1, 0},  {1, 300, 2, 1},  {2, 899, 3, 1},   {1, 900, 4, 3},
      {4, 0, 4, 0},   {3, 5000, 4, 1}, {0, 5000, 0, 0}, {4, 99999, 4, 0},
  };
  for (const auto& c : cases) {
    Unit u = Make(Hero, 1);
    u.ArmLevel[Bow] = c.rank;
    u.ArmExp[Bow] = c.exp;
    auto gain = u.ReflectArmExpToLevel();
    EXPECT_EQ(u.ArmLevel[Bow], c.wantRank) << c.rank << "/" << c.exp;
    EXPECT_EQ(gain[Bow], c.gain) << c.rank << "/" << c.exp;
    EXPECT_EQ(gain[Sword], 0);
  }
}

// A player unit uses only the weapons its class orb and equipped orbs list. A rank alone opens
// nothing, and a unique skill orb adds no weapon. An enemy with an action pattern uses the weapons
// of its pattern's arts instead of its class orb.
TEST_F(UnitRules, WeaponsComeFromOrbsOrFromTheEnemyPattern) {
  Unit u = Make(Hero, 1);
  u.ArmLevel[Spear] = 4;  // a rank alone opens nothing
  EXPECT_EQ(u.GetUsableArm(), std::vector<Arm>{Sword});
  u.UniqueOrb = SkillOrb[Coverer];
  EXPECT_EQ(u.UsableArmCount(), 1);
  u.SetOrb(ClassOrb[Soldier]);
  EXPECT_EQ(u.GetUsableArm(), (std::vector<Arm>{Sword, Spear, Bow}));

  Unit enemy = Make(Hero, 1);
  EnemyAction a;
  a.art = TableArt("薙ぎ払い");
  a.p = 100;
  enemy.actionPattern.action.push_back(a);
  EXPECT_FALSE(enemy.CanUse(Sword));
  EXPECT_TRUE(enemy.CanUse(Spear));
  EXPECT_EQ(enemy.GetUsableArm(), std::vector<Arm>{Spear});
}

// SetOrb adds, at level 0, each missing art of an open weapon up to the unit's rank in it. It does
// this even for an orb that opens no new weapon. New arts go after the ones the unit knows.
TEST_F(UnitRules, SetOrbTeachesMissingArtsAtCurrentRanks) {
  Unit u = Make(Fighter, 3);
  u.ArmLevel = {1, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  u.Art.push_back(TableArt("レイジングスラッシュ"));
  u.Art.back().Level = 3;
  u.SetOrb(SkillOrb[Snipe]);  // opens nothing new, yet fills in the fighter's missing arts
  EXPECT_EQ(ArtNames(u), (std::vector<std::string>{"レイジングスラッシュ", "グランドヒット", "ダウンスマッシュ"}));
  EXPECT_EQ(u.Art[0].Level, 3);  // known arts are kept as they are

  u.SetOrb(ClassOrb[Guard]);  // 槍 at rank 3
  EXPECT_EQ(ArtNames(u), (std::vector<std::string>{"レイジングスラッシュ", "グランドヒット", "ダウンスマッシュ",
                                                   "薙ぎ払い", "エイミングチャージ", "ブリッツランサー"}));
  for (size_t i = 1; i < u.Art.size(); ++i) EXPECT_EQ(u.Art[i].Level, 0);

  // A second copy of an equipped orb is the caller's to refuse; it teaches nothing twice.
  EXPECT_TRUE(u.HasSameOrb(SkillOrb[Snipe]));
  u.SetOrb(SkillOrb[Snipe]);
  EXPECT_EQ(u.Art.size(), 6u);
  EXPECT_EQ(u.Orb.size(), 3u);
  // With three orbs equipped, another SetOrb stops the process.
  EXPECT_EXIT(
      {
        test::LogToStderr();
        u.SetOrb(SkillOrb[Rage]);
      },
      testing::ExitedWithCode(1), "too many orb");
}

// GetSkillList gives the unique orb's skill, then the class orb's, then each equipped orb's in
// equip order, as pointers into the unit. GetOrbSkillList holds only the equipped ones. HasSameOrb
// compares orbs, not their skills.
TEST_F(UnitRules, SkillListsAndOrbTests) {
  Unit u = Make(Hunter, 2);
  EXPECT_EQ(u.GetSkillList().size(), 1u);
  u.UniqueOrb = SkillOrb[Concentration];
  u.SetOrb(SkillOrb[Snipe]);
  u.SetOrb(ClassOrb[Fighter]);
  auto skills = u.GetSkillList();
  ASSERT_EQ(skills.size(), 4u);
  EXPECT_EQ(skills[0]->Typ, Concentration);
  EXPECT_EQ(skills[1]->Typ, Unguardian);
  EXPECT_EQ(skills[2]->Typ, Snipe);
  EXPECT_EQ(skills[3]->Typ, Forcefully);
  skills[2]->Level = 4;  // the list points into the unit's own orbs
  EXPECT_EQ(u.Orb[0].Skill.Level, 4);
  EXPECT_EQ(SkillOrb[Snipe].Skill.Level, 0);
  auto orbSkills = u.GetOrbSkillList();
  ASSERT_EQ(orbSkills.size(), 2u);
  EXPECT_EQ(orbSkills[1]->Typ, Forcefully);

  EXPECT_TRUE(u.HasSkill(Unguardian));
  EXPECT_TRUE(u.HasSkill(Concentration));
  EXPECT_TRUE(u.HasSkill(Forcefully));
  EXPECT_FALSE(u.HasSkill(Coverer));
  EXPECT_TRUE(u.HasSameOrb(ClassOrb[Hunter]));
  EXPECT_TRUE(u.HasSameOrb(SkillOrb[Concentration]));
  EXPECT_TRUE(u.HasSameOrb(ClassOrb[Fighter]));
  EXPECT_FALSE(u.HasSameOrb(SkillOrb[Unguardian]));  // same skill as the class orb, another orb
  EXPECT_FALSE(u.HasSameOrb(ClassOrb[Guard]));

  // Arts are grouped per weapon from the unit's own list, and the pointers let a caller change a
  // level in place.
  auto swords = u.GetArtList(Sword);
  ASSERT_EQ(swords.size(), 0u);  // the fighter orb came with rank 0 in 剣
  u.Art.push_back(TableArt("パワーショット"));
  auto bows = u.GetArtList(Bow);
  ASSERT_EQ(bows.size(), 1u);
  bows[0]->Level = 2;
  EXPECT_EQ(u.Art.back().Level, 2);
}

// How often an art may be used depends on its count base and the weapon rank: ラビッドタスク at tusk rank
// 1 allows 3 uses. Uses are tallied in artCount under the art's id. CanAttack is false once
// nothing usable is left, and for a unit with no art.
TEST_F(UnitRules, UseCountsAndCanAttack) {
  Unit u = Make(KillerRabbit, 1);
  u.ArmLevel[Tusk] = 1;
  u.Art.push_back(TableArt("ラビッドタスク"));  // count base 1: 3 uses at rank 1
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(u.CanAttack()) << i;
    u.Use(u.Art[0]);
  }
  EXPECT_FALSE(u.CanAttack());
  EXPECT_EQ(u.artCount.at(47), 3);
  u.ArmLevel[Tusk] = 2;  // a higher rank allows one more
  EXPECT_TRUE(u.CanAttack());
  Unit none = Make(Slime, 1);
  EXPECT_FALSE(none.CanAttack());
}

// ResetStatus refills hit points, 867 for a level-3 hero. It clears state validity, the
// limited-skill counters, the venom trap, the battle tallies and art use counts. It keeps state
// degrees and levels, the healed and defend flags, and experience.
TEST_F(UnitRules, ResetStatusClearsBattleStateOnly) {
  Unit u = Make(Hero, 3);
  u.Exp = 120;
  u.hitPoint = 0;
  u.status[Poisoned] = {false, true, 70, 5};
  u.status[Stunned].isValid = true;
  u.magicShieldCount = 2;
  u.manOfGutsCount = {1, 1};
  u.venomTrapped = true;
  u.venomTrappedVertex = 4;
  u.recievedExp = 30;
  u.injuryCount = 2;
  u.comeback = 2;
  u.damageSum = 999;
  u.artCount[0] = 3;
  u.healed = true;
  u.defend = true;
  u.ResetStatus();
  EXPECT_EQ(u.hitPoint, 867);
  EXPECT_FALSE(u.status.HasBadStatus());
  EXPECT_EQ(u.status[Poisoned].abnormality, 70);
  EXPECT_EQ(u.status[Poisoned].skillLevel, 5);
  EXPECT_EQ(u.magicShieldCount, 0);
  EXPECT_EQ(u.manOfGutsCount, (std::array<int64, 2>{0, 0}));
  EXPECT_FALSE(u.venomTrapped);
  EXPECT_EQ(u.venomTrappedVertex, -1);
  EXPECT_EQ(u.recievedExp, 0);
  EXPECT_EQ(u.injuryCount, 0);
  EXPECT_EQ(u.comeback, 0);
  EXPECT_EQ(u.damageSum, 0);
  EXPECT_TRUE(u.artCount.empty());
  EXPECT_TRUE(u.healed);
  EXPECT_TRUE(u.defend);
  EXPECT_EQ(u.Exp, 120);
}

// ResetGrowth refunds GetUsedExp for every skill and art level and zeroes those levels. Here that
// is two skills at level 2 giving 200 each and an art at level 3 giving 450. It returns each
// equipped orb to the stock. Class orbs are indexed by class type and skill orbs from 14 on.
// Learned arts, the unique orb and the unit level stay as they were.
TEST_F(UnitRules, ResetGrowthRefundsLevelsAndReturnsOrbs) {
  Unit u = Make(Soldier, 6);
  u.UniqueOrb = SkillOrb[Rage];
  u.UniqueOrb->Skill.Level = 2;
  u.Class.Orb.Skill.Level = 2;
  u.ArmLevel[Spear] = 1;
  u.Art.push_back(TableArt("薙ぎ払い"));
  u.Art.back().Level = 3;
  u.Exp = 5;
  std::array<int64, OrbCount> stock{};
  stock[14 + Snipe] = 1;
  u.SetOrb(SkillOrb[Snipe]);
  u.SetOrb(ClassOrb[Hunter]);
  const std::vector<std::string> arts = ArtNames(u);

  // A reference source with the same seed predicts the bonuses. Each returned orb draws one Int(),
  // in equip order, and a draw below 25 of 100 returns one extra orb.
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    Unit v = u;
    std::array<int64, OrbCount> s = stock;
    RandomSource reference(seed);
    const int64 bonusSnipe = reference.Int() % 100 < 25 ? 1 : 0;
    const int64 bonusHunter = reference.Int() % 100 < 25 ? 1 : 0;
    random.Seed(seed);
    ResetGrowth(v, s);
    EXPECT_EQ(v.Exp, 5 + 200 + 200 + 450);
    for (Skill* k : v.GetSkillList()) EXPECT_EQ(k->Level, 0);
    EXPECT_EQ(v.Art[0].Level, 0);
    EXPECT_TRUE(v.Orb.empty());
    EXPECT_EQ(s[14 + Snipe], 1 + 1 + bonusSnipe);
    EXPECT_EQ(s[Hunter], 1 + bonusHunter);
    EXPECT_EQ(ArtNames(v), arts);  // learned arts stay
    EXPECT_TRUE(v.UniqueOrb.has_value());
    EXPECT_EQ(v.Level, 6);
  }
}

// Ranks 1 to 4 read D, C, B, A, and 0 or anything above 4 reads A. A negative rank stops the
// process.
TEST(ArmLevelToString, Letters) {
  const char* want[] = {"A", "D", "C", "B", "A", "A", "A"};
  for (int64 r = 0; r <= 6; ++r) EXPECT_EQ(ArmLevelToString(r), want[r]) << r;
  EXPECT_EXIT(
      {
        test::LogToStderr();
        ArmLevelToString(-1);
      },
      testing::ExitedWithCode(1), "武器レベル-1が負になっている");
}

// Units keep their address while the roster fills up to RosterCapacity, so pointers into it stay
// valid. FindUnitById returns the first unit with the id, or null when none has it.
TEST(UnitRoster, UnitsNeverMove) {
  UnitRoster roster;
  roster.push_back(Unit{});
  roster.back().Id = 7;
  Unit* first = &roster.front();
  for (int64 i = 1; i < RosterCapacity; ++i) {
    roster.push_back(Unit{});
    roster.back().Id = i % 10;
  }
  EXPECT_EQ(first, &roster.front());
  EXPECT_EQ(first->Id, 7);
  EXPECT_EQ(FindUnitById(roster, 7), first);  // the first of several with that id
  EXPECT_EQ(FindUnitById(roster, 3), &roster[3]);
  EXPECT_EQ(FindUnitById(roster, 42), nullptr);
}

class UnitTable : public test::RealTables {};

// UnitList holds the 20 playable rows in table order with ids 0 to 19, full hit points, no orbs
// and coefficient 1. After loading, _unitID stands at 20.
TEST_F(UnitTable, PlayableRowsInOrder) {
  const char* names[] = {"ディーン",   "テッド",     "シドニー", "ルーチェ", "アーネスト", "クロード", "キース",
                         "アダム",     "デヴィッド", "ロバート", "ヴィオラ", "セーラ",     "ステラ",   "ヴァレリー",
                         "ギルバート", "マイルズ",   "ハリソン", "メイベル", "キティ",     "ガルシア"};
  ASSERT_EQ(UnitList.size(), 20u);
  for (size_t i = 0; i < UnitList.size(); ++i) {
    EXPECT_EQ(UnitList[i].Name, names[i]);
    EXPECT_EQ(UnitList[i].Id, static_cast<int64>(i));
    EXPECT_EQ(UnitList[i].hitPoint, UnitList[i].GetMaxHitPoint());
    EXPECT_TRUE(UnitList[i].Orb.empty());
    EXPECT_EQ(UnitList[i].HpOffsetCoeff, 1);
  }
  EXPECT_EQ(_unitID, 20);
}

// Spot checks of table rows. A rank above 1 comes with 300 experience per extra rank, as ヴィオラ's
// axe rank 3 comes with 600.
TEST_F(UnitTable, SampleRows) {
  struct Case {
    const char* name;
    ClassType cls;
    SkillType unique;
    int64 level;
    std::array<int64, ArmCount> ranks, exps;
    std::vector<std::string> arts;
    int64 exp, chapter;
    Arm equip;
  } cases[] = {
      {"ディーン",
       Hero,
       ManOfGuts,
       3,
       {2, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
       {300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {"レイジングスラッシュ", "スネークバイト"},
       0,
       1,
       Sword},
      {"テッド",
       Fighter,
       Rage,
       4,
       {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
       {},
       {"レイジングスラッシュ", "グランドヒット"},
       200,
       1,
       Sword},
      {"ヴィオラ",
       Fighter,
       AxeExpert,
       8,
       {1, 3, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
       {0, 600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {"レイジングスラッシュ", "グランドヒット", "ダウンスマッシュ", "トルネードスマッシュ"},
       1050,
       7,
       Axe},
      {"ステラ",
       Soldier,
       MagicShield,
       9,
       {1, 1, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0},
       {0, 0, 300, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {"薙ぎ払い", "エイミングチャージ", "パワーショット", "ポイゾナスアロー"},
       800,
       8,
       Bow},
      {"ガルシア",
       Guard,
       ToughGuy,
       16,
       {1, 4, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
       {0, 900, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {"グランドヒット", "ダウンスマッシュ", "トルネードスマッシュ", "ヘヴィブレイク", "薙ぎ払い",
        "エイミングチャージ"},
       4000,
       16,
       Axe},
  };
  for (const auto& c : cases) {
    const Unit* u = nullptr;
    // Finds the row by name; if a name appeared twice, the last match would be used.
    for (const Unit& x : UnitList) {
      if (x.Name == c.name) u = &x;
    }
    ASSERT_NE(u, nullptr) << c.name;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(u->Class.Typ, c.cls);
    ASSERT_TRUE(u->UniqueOrb.has_value());
    EXPECT_EQ(u->UniqueOrb->String(), String(c.unique));
    EXPECT_EQ(u->Level, c.level);
    EXPECT_EQ(u->ArmLevel, c.ranks);
    EXPECT_EQ(u->ArmExp, c.exps);
    EXPECT_EQ(ArtNames(*u), c.arts);
    EXPECT_EQ(u->Exp, c.exp);
    EXPECT_EQ(u->Chapter, c.chapter);
    EXPECT_EQ(u->EquipArm, c.equip);
  }
  EXPECT_EQ(UnitList[0].hitPoint, 867);
}

// A copy of a unit carries its own orbs, arts and class orb. Changing the copy leaves the table
// row and the orb catalogue unchanged.
TEST_F(UnitTable, CopiesAreIndependent) {
  UnitRoster roster;
  roster.push_back(UnitList[0]);
  roster[0].UniqueOrb->Skill.Level = 3;
  roster[0].Art[0].Level = 2;
  roster[0].Class.Orb.Skill.Level = 1;
  EXPECT_EQ(UnitList[0].UniqueOrb->Skill.Level, 0);
  EXPECT_EQ(UnitList[0].Art[0].Level, 0);
  EXPECT_EQ(UnitList[0].Class.Orb.Skill.Level, 0);
  EXPECT_EQ(SkillOrb[ManOfGuts].Skill.Level, 0);
}

class UnitLoader : public test::RealTables {
 protected:
  std::string text = TableText("data/units.tsv");
  static constexpr const char* kDean =
      "ディーン\tヒーロー\tド根性\t○\t3\tC\t(D)\t(D)\t(D)\t(D)\t(D)\t－\t－\t－\t－\t－\t－\t－\t0\t1\t剣";
  // Splits the row on tabs, replaces one cell, and joins the cells again without a trailing tab.
  static std::string WithCell(std::string row, size_t index, const std::string& value) {
    auto cells = platform::Split(row, "\t");
    cells[index] = value;
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) out += (i ? "\t" : "") + cells[i];
    return out;
  }
};

// A 変動 cell draws from the global source in row order. The level draw is Intn(20). Each variable
// rank draws Intn(4) and becomes that draw + 1, with 300 x draw experience. The 変動(D) cell draws
// nothing and reads as rank 1.
TEST_F(UnitLoader, VariableLevelAndRanksDrawFromTheRandomSource) {
  std::string row = WithCell(WithCell(WithCell(kDean, 4, "変動"), 6, "変動"), 9, "変動(D)");  // "D" wins
  row = WithCell(row, 8, "変動");
  for (std::uint64_t seed : {1u, 2u, 3u, 11u, 12u}) {
    random.Seed(seed);
    ASSERT_EQ(ErrorText(LoadUnitTable(Replace(text, kDean, row))), "");
    RandomSource ref(seed);
    const int64 level = ref.Intn(20);
    const int64 axe = ref.Intn(4);
    const int64 bow = ref.Intn(4);
    const Unit& dean = UnitList[0];
    EXPECT_EQ(dean.Level, level);
    EXPECT_EQ(dean.ArmLevel[Axe], axe + 1);
    EXPECT_EQ(dean.ArmExp[Axe], 300 * axe);
    EXPECT_EQ(dean.ArmLevel[Bow], bow + 1);
    EXPECT_EQ(dean.ArmExp[Bow], 300 * bow);
    EXPECT_EQ(dean.ArmLevel[Incantation], 1);
    EXPECT_EQ(dean.hitPoint, dean.GetMaxHitPoint());
  }
}

TEST_F(UnitLoader, FaultyNumbersAreLoggedAndLoadGoesOn) {
  // Game time 0 gives the log stamp the expected text shows.
  g.t = 0;
  test::LogCapture log;
  // Both cells are broken at once to show that the load goes on after the first error.
  std::string row = WithCell(WithCell(kDean, 18, "x"), 19, "第1章");
  ASSERT_EQ(ErrorText(LoadUnitTable(Replace(text, kDean, row))), "");
  const std::string cells = "[ディーン ヒーロー ド根性 ○ 3 C (D) (D) (D) (D) (D) － － － － － － － x 第1章 剣]";
  // Each unreadable number is logged as an error that quotes the whole row and loads as 0. The
  // load still succeeds.
  EXPECT_EQ(log.Text(), "[        0][Error] 無効な初期実戦値（x）：" + cells +
                            "\n[        0][Error] 無効な出現章（第1章）：" + cells + "\n");
  EXPECT_EQ(UnitList.size(), 20u);
  EXPECT_EQ(UnitList[0].Exp, 0);
  EXPECT_EQ(UnitList[0].Chapter, 0);
}

// A row of 19 cells loads with chapter 0 and Sword as its weapon. A row of 20 takes its chapter
// and leaves out the weapon.
TEST_F(UnitLoader, LastTwoCellsMayBeAbsent) {
  std::string row = kDean;
  row = row.substr(0, row.rfind('\t'));
  std::string nineteen = row.substr(0, row.rfind('\t'));
  ASSERT_EQ(ErrorText(LoadUnitTable(Replace(text, kDean, nineteen))), "");
  EXPECT_EQ(UnitList[0].Chapter, 0);
  EXPECT_EQ(UnitList[0].EquipArm, Sword);
  ASSERT_EQ(
      ErrorText(LoadUnitTable(Replace(
          text, "テッド\tファイター\t怒り\t○\t4\tD\tD\t(D)\t(D)\t(D)\t(D)\t－\t－\t－\t－\t－\t－\t－\t200\t1\t剣",
          "テッド\tファイター\t怒り\t○\t4\tD\tD\t(D)\t(D)\t(D)\t(D)\t－\t－\t－\t－\t－\t－\t－\t200\t6"))),
      "");
  EXPECT_EQ(UnitList[1].Chapter, 6);
}

// Each of these ends the load with a message: an unknown weapon name, a row shorter than 19 cells
// with its line number and cell count, or a TSV read error with its position.
TEST_F(UnitLoader, Errors) {
  struct Case {
    const char* name;
    std::string broken, want;
  } cases[] = {
      {"unknown starting weapon", Replace(text, kDean, WithCell(kDean, 20, "刀")),
       "エラー：不正なユニットデータが検出されました（初期武器'刀'）\nそのような武器はありません："
       "[ディーン ヒーロー ド根性 ○ 3 C (D) (D) (D) (D) (D) － － － － － － － 0 1 刀]"},
      {"short row", Replace(text, kDean, "ディーン\tヒーロー\tド根性\t○\t3\r\n" + std::string(kDean)),
       "エラー：不正なユニットデータが検出されました（2行目の列数が5で、19列に足りません）\n[ディーン ヒーロー ド根性 "
       "○ 3]"},
      {"read error", Replace(text, kDean, WithCell(kDean, 3, "○\"")),
       "エラー：ユニットデータの読み込みに失敗しました\nline 2, column 40: bare \" in non-quoted field"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorText(LoadUnitTable(c.broken)), c.want) << c.name;
}

// Blank lines and rows whose name starts with ( add no unit.
TEST_F(UnitLoader, MonsterRowsAndEmptyLinesAreSkipped) {
  ASSERT_EQ(ErrorText(LoadUnitTable(text + "\r\n\r\n(スライムE)\t\r\n")), "");
  EXPECT_EQ(UnitList.size(), 20u);
  for (const Unit& u : UnitList) EXPECT_NE(u.Name[0], '(');
}

}  // namespace
}  // namespace vs

namespace vs {
namespace {

// Resets rs's type id allocation around each test, so ids count from the first Encode of that
// test.
class UnitRecord : public test::RealTables {
 protected:
  void SetUp() override {
    test::RealTables::SetUp();
    rs::ResetTypeIdsForTesting();
  }
  void TearDown() override {
    rs::ResetTypeIdsForTesting();
    test::RealTables::TearDown();
  }
};

// Checks the id each type received, starting at 65, in the order the encoder first met it.
TEST_F(UnitRecord, TypeIdsInTheSaveOrder) {
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(ErrorText(rs::Encode(UnitList[0], bytes)), "");
  // As the unit is the first type a process writes: Unit, then depth first.
  struct Case {
    const char* what;
    const rs::TypeInfo& type;
    int64 id;
  } cases[] = {
      {"Unit", rs::TypeOf<Unit>(), 65},
      {"Class", rs::TypeOf<Class>(), 66},
      {"Orb", rs::TypeOf<Orb>(), 67},
      {"list of weapons", rs::TypeOf<std::vector<Arm>>(), 68},
      {"Skill", rs::TypeOf<Skill>(), 69},
      {"list of orbs", rs::TypeOf<std::vector<Orb>>(), 70},
      {"Art", rs::TypeOf<Art>(), 71},
      {"Effect", rs::TypeOf<Effect>(), 72},
      {"list of effects", rs::TypeOf<std::vector<Effect>>(), 73},
      {"list of arts", rs::TypeOf<std::vector<Art>>(), 74},
      {"13 integers", rs::TypeOf<std::array<int64, ArmCount>>(), 75},
  };
  for (const auto& c : cases) EXPECT_EQ(rs::AllocatedTypeId(c.type), c.id) << c.what;
}

// Saved fields come back, including orbs, arts with their effects, and the class. Hit points,
// states, art use counts and the defend flag are not written, so they decode as defaults.
TEST_F(UnitRecord, SavedFieldsRoundTripAndBattleStateStaysBehind) {
  Unit u = UnitList[10];  // ヴィオラ: unique orb, arts of two weapons
  u.SetOrb(SkillOrb[Snipe]);
  u.Orb[0].Skill.Level = 3;
  u.Art[1].Level = 4;
  u.HpOffsetCoeff = 1.25;
  u.Class.Orb.Skill.Level = 2;
  u.status[Poisoned].isValid = true;
  u.artCount[4] = 2;
  u.defend = true;
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(ErrorText(rs::Encode(u, bytes)), "");

  Unit back;
  ASSERT_EQ(ErrorText(rs::Decode(bytes, back)), "");
  EXPECT_EQ(back.Id, u.Id);
  EXPECT_EQ(back.Name, "ヴィオラ");
  EXPECT_EQ(back.Level, 8);
  EXPECT_EQ(back.HpOffsetCoeff, 1.25);
  EXPECT_EQ(back.Class.Typ, Fighter);
  EXPECT_EQ(back.Class.HitPointMid, 2100);
  EXPECT_EQ(back.Class.Orb.Arm, (std::vector<Arm>{Sword, Axe}));
  EXPECT_EQ(back.Class.Orb.Skill.Level, 2);
  ASSERT_TRUE(back.UniqueOrb.has_value());
  EXPECT_EQ(back.UniqueOrb->Skill.Typ, AxeExpert);
  EXPECT_EQ(back.UniqueOrb->Skill.Explanation, u.UniqueOrb->Skill.Explanation);
  ASSERT_EQ(back.Orb.size(), 1u);
  EXPECT_EQ(back.Orb[0].Skill.Level, 3);
  ASSERT_EQ(back.Art.size(), u.Art.size());
  for (size_t i = 0; i < u.Art.size(); ++i) {
    EXPECT_EQ(back.Art[i].Id, u.Art[i].Id);
    EXPECT_EQ(back.Art[i].Name, u.Art[i].Name);
    EXPECT_EQ(back.Art[i].Level, u.Art[i].Level);
    EXPECT_EQ(back.Art[i].Effect.size(), u.Art[i].Effect.size());
    EXPECT_EQ(back.Art[i].HitShakeFactorY, u.Art[i].HitShakeFactorY);
  }
  EXPECT_EQ(back.Art[2].Effect[0].Typ, Stunned);  // ダウンスマッシュ
  EXPECT_EQ(back.ArmLevel, u.ArmLevel);
  EXPECT_EQ(back.ArmExp, u.ArmExp);
  EXPECT_EQ(back.Exp, 1050);
  EXPECT_EQ(back.Chapter, 7);
  EXPECT_EQ(back.EquipArm, Axe);
  EXPECT_EQ(back.hitPoint, 0);
  EXPECT_FALSE(back.status.HasBadStatus());
  EXPECT_TRUE(back.artCount.empty());
  EXPECT_FALSE(back.defend);
}

// An empty unique orb and an empty orb list are not written, so decoding keeps the destination's
// values. The class and both rank arrays are written even when zero, and they overwrite what was
// there.
TEST_F(UnitRecord, AbsentOrbsAreLeftOutWhileClassAndRankArraysAreWritten) {
  Unit bare;
  bare.Class = ClassList.at(Slime);
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(ErrorText(rs::Encode(bare, bytes)), "");
  // A field the stream lacks keeps what the destination held.
  Unit dest;
  dest.UniqueOrb = SkillOrb[Coverer];
  dest.Orb.push_back(SkillOrb[Snipe]);
  dest.ArmLevel.fill(3);
  dest.ArmExp.fill(600);
  dest.Class.ShotValue = 99;
  ASSERT_EQ(ErrorText(rs::Decode(bytes, dest)), "");
  EXPECT_TRUE(dest.UniqueOrb.has_value());
  EXPECT_EQ(dest.Orb.size(), 1u);
  EXPECT_EQ(dest.ArmLevel, (std::array<int64, ArmCount>{}));
  EXPECT_EQ(dest.ArmExp, (std::array<int64, ArmCount>{}));
  EXPECT_EQ(dest.Class.Typ, Slime);
  EXPECT_EQ(dest.Class.ShotValue, 8);
}

}  // namespace
}  // namespace vs
