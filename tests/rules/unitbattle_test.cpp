// The unit's battle hooks: the one skill roll over all copies, recovery,
// venom traps, turn starts, the battle's end and the relation to a command.
#include <gtest/gtest.h>

#include "battlefixture.h"
#include "harness/harness.h"
#include "rules/battle.h"
#include "rules/skilllog.h"
#include "rules/unit.h"
#include "shell/logger.h"
#include "shell/main.h"
#include "tables.h"

namespace vs {
namespace {

using test::AddOrbSkill;
using test::ClearSkills;
using test::EngineDrawsSince;
using test::FixedSkill;
using test::MakeUnit;
using test::SeedForDraws;
using test::SeedWhere;
using test::SetClassSkill;
using test::SetUniqueSkill;
using test::SkillAt;

// Each test builds on test::RealTables, so units and arts come from the real data tables. g.t is
// set to 0 before every test, which is why every captured log line below expects 0 in its first
// bracket.
class UnitBattle : public test::RealTables {
 protected:
  void SetUp() override {
    test::RealTables::SetUp();
    g.t = 0;
  }
  // This is a shortcut to test::TableArt, so case tables can look arts up by their table names.
  static const Art& TableArt(const std::string& name) { return test::TableArt(name); }
  // The roll tests share this skill log and pass it to the judge calls. The first test clears it
  // in each case and checks that only a firing copy appends an entry.
  SkillLog log;
};
using UnitBattleDeathTest = UnitBattle;

// Which copy fires, and how many draws the roll made, for copies laid out on
// the class orb, the unique orb and the equipped orbs.
TEST_F(UnitBattle, RollGoesClassUniqueThenEquippedAndTheFirstFiringCopyWins) {
  using test::Roll;
  // A case lays out copies of skills on the three orb kinds. It then lists the draws the roll must
  // make, in order, each with its chance and the outcome that draw must give. effect is the effect
  // amount of the copy expected to fire, or 0 when none does.
  struct Case {
    const char* name;
    std::vector<Skill> classSkill, uniqueSkill, orbSkills;  // class and unique: zero or one
    std::vector<Roll> rolls;
    bool fired;
    int64 effect;
  } cases[] = {
      // Coverer: 20 % at level 0.
      {"class copy fires, the equipped one is not rolled",
       {SkillAt(Coverer, 0)}, {}, {FixedSkill(Coverer, 3, 44, 9)}, {{20, true}}, true, 0},
      {"class copy fails, the equipped copy rolls with its own chance",
       {SkillAt(Coverer, 0)}, {}, {FixedSkill(Coverer, 3, 44, 9)}, {{20, false}, {44, true}}, true, 9},
      {"both fail: each drew once",
       {SkillAt(Coverer, 0)}, {}, {FixedSkill(Coverer, 3, 44, 9)}, {{20, false}, {44, false}}, false, 0},
      {"copies of other types draw nothing",
       {SkillAt(Rage, 0)}, {SkillAt(Snipe, 0)}, {SkillAt(Headlong, 0), FixedSkill(Coverer, 0, 50, 4)}, {{50, true}},
       true, 4},
      {"unique copy before the equipped ones",
       {SkillAt(Rage, 0)}, {FixedSkill(Coverer, 1, 50, 1)}, {FixedSkill(Coverer, 2, 50, 2)}, {{50, true}}, true, 1},
      {"unique fails, the second equipped copy fires",
       {SkillAt(Rage, 0)}, {FixedSkill(Coverer, 1, 50, 1)},
       {FixedSkill(Coverer, 2, 10, 2), FixedSkill(Coverer, 4, 70, 3)}, {{50, false}, {10, false}, {70, true}}, true, 3},
      {"no copy of the type at all", {SkillAt(Rage, 0)}, {}, {}, {}, false, 0},
  };
  // The unit is rebuilt in every case, so copies from an earlier case never linger.
  for (const auto& c : cases) {
    Unit u = MakeUnit("ロイ", Guard, 5);
    ClearSkills(u);
    for (const Skill& s : c.classSkill) SetClassSkill(u, s);
    for (const Skill& s : c.uniqueSkill) SetUniqueSkill(u, s);
    for (const Skill& s : c.orbSkills) AddOrbSkill(u, s);
    log.list.clear();
    // SeedForRolls finds a seed whose successive draws give the listed outcomes at the listed
    // chances. EngineDrawsSince then counts the draws made from that seed, so a skipped or extra
    // roll fails the case even when fired and effect match. In "both fail", for example, exactly
    // two draws must be made.
    const auto seed = test::SeedForRolls(c.rolls);
    random.Seed(seed);
    auto [fired, effect] = u.JudgeSkillActivation(Coverer, &log);
    EXPECT_EQ(fired, c.fired) << c.name;
    EXPECT_EQ(effect, c.effect) << c.name;
    EXPECT_EQ(EngineDrawsSince(seed), static_cast<int>(c.rolls.size())) << c.name;
    // A failed roll, or a type with no copy at all, leaves the skill log empty.
    EXPECT_EQ(log.list.size(), c.fired ? 1u : 0u) << c.name;
  }
}

// Zero hit points (fallen) or a valid Stunned slot makes a roll fail without drawing, except for
// BraveHeart, which still draws once.
TEST_F(UnitBattle, FallenAndStunnedUnitsFailEveryRollButBraveHeart) {
  struct Case {
    const char* name;
    bool fallen, stunned;
    SkillType asked;
    bool fired;
    int drawsMade;
  } cases[] = {
      {"fit", false, false, Coverer, true, 1},
      {"fallen", true, false, Coverer, false, 0},
      {"stunned", false, true, Coverer, false, 0},
      {"fallen and stunned", true, true, Coverer, false, 0},
      {"fallen, Brave Heart", true, false, BraveHeart, true, 1},
      {"stunned, Brave Heart", false, true, BraveHeart, true, 1},
  };
  for (const auto& c : cases) {
    Unit u = MakeUnit("ロイ", Hero, 3);
    ClearSkills(u);
    // Both copies have chance 100, so for a fit unit the fired column depends only on the fallen
    // and stunned flags.
    SetClassSkill(u, FixedSkill(BraveHeart, 0, 100, 0));
    AddOrbSkill(u, FixedSkill(Coverer, 0, 100, 0));
    if (c.fallen) u.hitPoint = 0;
    u.status[Stunned].isValid = c.stunned;
    test::LogCapture capture;
    random.Seed(5);
    EXPECT_EQ(u.JudgeSkillActivation(c.asked, &log).fired, c.fired) << c.name;
    EXPECT_EQ(EngineDrawsSince(5), c.drawsMade) << c.name;
    // When no draw is made, the judge must also write nothing to the log.
    if (c.drawsMade == 0) {
      EXPECT_EQ(capture.Text(), "") << c.name;
    }
  }
}

TEST_F(UnitBattle, SealBlocksCopiesUpToItsLevelAndTheCoefficientScalesEachCopy) {
  Unit u = MakeUnit("ロイ", Guard, 5);
  ClearSkills(u);
  // This is a class copy at level 2 beside an equipped copy at level 3. The seal set below is at
  // level 2, so it blocks the first copy only.
  SetClassSkill(u, FixedSkill(Coverer, 2, 100, 1));
  AddOrbSkill(u, FixedSkill(Coverer, 3, 40, 2));
  // The braced fields follow the Abnormity order seen in the venom test: DummyVariable, isValid,
  // abnormality, skillLevel. This is a valid seal at skill level 2.
  u.status[SkillSealed] = {false, true, 0, 2};
  test::LogCapture capture;
  // The level-2 copy is sealed without a draw; the level-3 copy rolls 40 x 1.5 = 60.
  auto seed = SeedForDraws({59});
  // A draw of 59 lies below the scaled chance of 60, so the level-3 copy fires. The expected log
  // shows that the sealed copy reports its own unscaled chance of 100.
  random.Seed(seed);
  // JudgeSkillActivation2 multiplies each copy's chance by the coefficient. The firing line also
  // records the coefficient.
  auto r = u.JudgeSkillActivation2(Coverer, &log, 1.5);
  EXPECT_TRUE(r.fired);
  EXPECT_EQ(r.effect, 2);
  EXPECT_EQ(EngineDrawsSince(seed), 1);
  EXPECT_EQ(capture.Text(),
            "[        0][Info  ] 封印（Lv2）によりスキル「'かばう'」不発（確率 100）\n"
            "[        0][Info  ] スキル「'かばう'」発動（確率 40）（効果量 2）（確率補正 1.500000）\n");
  // A draw of 60 equals the scaled chance and the roll fails. A skill fires only on a draw
  // strictly below its chance, unlike the venom trap below.
  random.Seed(SeedForDraws({60}));
  EXPECT_FALSE(u.JudgeSkillActivation2(Coverer, &log, 1.5).fired);
  // An invalid seal slot blocks nothing, whatever level it still carries.
  u.status[SkillSealed].isValid = false;
  random.Seed(SeedForDraws({99}));
  // A draw of 99 passes the class copy's chance of 100, which shows that the seal alone had
  // blocked it before.
  EXPECT_TRUE(u.JudgeSkillActivation(Coverer, &log).fired);
}

// Each case checks all four things Recover(x, isPlayer, turnStart) may change: hit points, the
// comeback countdown, the healed flag and the art use counts.
TEST_F(UnitBattle, RecoverHealsRevivesAndRefundsArtUses) {
  const Art& heavy = TableArt("ヘヴィブレイク");     // CountBase 2
  const Art& raging = TableArt("レイジングスラッシュ");  // CountBase 4
  struct Case {
    const char* name;
    int64 x;
    bool isPlayer, turnStart;
    int64 hpBefore, comebackBefore;  // hit points as a share of the maximum: -1 full
    std::map<int64, int64> countsBefore;
    int64 hpAfter;  // -1: full
    int64 comebackAfter;
    bool healed;
    std::map<int64, int64> countsAfter;
  };
  // This throwaway unit of the same kind supplies the maximum the case table is written against,
  // because the table must exist before the loop builds its units.
  Unit probe = MakeUnit("ヴィオラ", Fighter, 8);
  const int64 maxHP = probe.GetMaxHitPoint();
  // In "wounded", x = 10 heals 10 % of the maximum, truncated, on top of 100. In the last revive
  // case, comeback 1 at a turn start gives a quarter of the maximum plus that same heal, and
  // refunds as a player unit.
  const Case cases[] = {
      {"full, nothing used", 25, true, false, maxHP, 0, {}, maxHP, 0, false, {}},
      {"full, arts untouched off the turn start", 25, true, false, maxHP, 0, {{heavy.Id, 5}}, maxHP, 0, false,
       {{heavy.Id, 5}}},
      {"wounded", 10, false, true, 100, 0, {{heavy.Id, 5}}, 100 + maxHP / 10, 0, true, {{heavy.Id, 5}}},
      {"capped at the maximum", 25, false, false, maxHP - 3, 0, {}, maxHP, 0, true, {}},
      // Rank 4 in axes: 12 uses; 10 % of 12 rounds up to 2. Rank 1 in swords: 12 uses; 30 % is 3.6 -> 4.
      {"refund at a player turn start", 10, true, true, maxHP, 0, {{heavy.Id, 5}, {raging.Id, 1}}, maxHP, 0, true,
       {{heavy.Id, 3}, {raging.Id, 0}}},
      {"refund of 30 %", 30, true, true, maxHP, 0, {{heavy.Id, 12}, {raging.Id, 12}}, maxHP, 0, true,
       {{heavy.Id, 8}, {raging.Id, 8}}},
      {"counts already at 0 change nothing", 10, true, true, maxHP, 0, {{heavy.Id, 0}}, maxHP, 0, false,
       {{heavy.Id, 0}}},
      {"no refund for computer units", 10, false, true, maxHP, 0, {{heavy.Id, 5}}, maxHP, 0, false,
       {{heavy.Id, 5}}},
      {"fallen, two phases to wait", 10, true, true, 0, 2, {{heavy.Id, 5}}, 0, 1, true, {{heavy.Id, 5}}},
      {"fallen, revives at a quarter plus the heal", 10, true, true, 0, 1, {{heavy.Id, 5}},
       maxHP / 4 + maxHP * 10 / 100, 0, true, {{heavy.Id, 3}}},
      {"fallen, no countdown off the turn start", 25, true, false, 0, 1, {}, 0, 1, true, {}},
  };
  for (const auto& c : cases) {
    Unit u = MakeUnit("ヴィオラ", Fighter, 8);
    u.Art = {heavy, raging};
    // heavy counts its refund against the Axe rank and raging against the Sword rank, as the case
    // comment works out. Lowering a rank changes the refunds.
    u.ArmLevel[Axe] = 4;
    u.ArmLevel[Sword] = 1;
    u.hitPoint = c.hpBefore;
    u.comeback = c.comebackBefore;
    u.artCount = c.countsBefore;
    // healed starts as the opposite of the expected value, so each check proves that Recover wrote
    // the flag rather than left it.
    u.healed = !c.healed;
    u.Recover(c.x, c.isPlayer, c.turnStart);
    EXPECT_EQ(u.hitPoint, c.hpAfter) << c.name;
    EXPECT_EQ(u.comeback, c.comebackAfter) << c.name;
    EXPECT_EQ(u.healed, c.healed) << c.name;
    EXPECT_EQ(u.artCount, c.countsAfter) << c.name;
  }
}

// A heal and a refund write one line each, in that order. The heal line shows the hit points
// before and after, and the refund line shows the count before and after.
TEST_F(UnitBattle, RecoverLogLines) {
  Unit u = MakeUnit("ヴィオラ", Fighter, 8);
  u.Art = {TableArt("ヘヴィブレイク")};
  u.ArmLevel[Axe] = 4;
  u.artCount[u.Art[0].Id] = 5;
  const int64 maxHP = u.GetMaxHitPoint();
  u.hitPoint = maxHP - 50;
  test::LogCapture capture;
  u.Recover(10, true, true);
  // %% yields the literal percent sign that the log line contains.
  EXPECT_EQ(capture.Text(), Sprintf("[        0][Info  ] ヴィオラが10%%回復：HP%d→%d\n"
                                    "[        0][Info  ] ヴィオラの技ヘヴィブレイクの使用回数が5→3\n",
                                    maxHP - 50, maxHP));
}

// drawMod100 is the first draw taken modulo 100. The trap springs when that value is at most the
// chance, so chance 0 still springs on 0, and chance 50 springs on 50 but not on 51.
TEST_F(UnitBattle, VenomTrapSpringsWhenTheDrawIsAtMostTheChance) {
  struct Case {
    int64 chance, drawMod100;
    bool springs;
  } cases[] = {{0, 0, true}, {0, 1, false}, {50, 50, true}, {50, 51, false}, {100, 99, true}};
  for (const auto& c : cases) {
    Unit u = MakeUnit("テッド", Fighter, 4);
    // Poison starts invalid with degree 7 and level 9 and with the leading field set. This lets a
    // trap that does not spring be seen leaving every field alone.
    u.status[Poisoned] = {true, false, 7, 9};
    Skill trap = SkillAt(VenomTrapper, 3);  // effect 20 + 40 x 3 / 5 = 44
    trap.PossibilityMin = trap.PossibilityMax = c.chance;
    // SeedWhere searches for a seed whose first Int() satisfies the predicate.
    random.Seed(SeedWhere([&](RandomSource& r) { return r.Int() % 100 == c.drawMod100; }));
    u.Trapped(trap, Poisoned);
    const Abnormity& p = u.status[Poisoned];
    EXPECT_EQ(p.isValid, c.springs) << c.chance << " " << c.drawMod100;
    EXPECT_EQ(p.abnormality, c.springs ? 44 : 7);
    EXPECT_EQ(p.skillLevel, c.springs ? 3 : 9);
    EXPECT_TRUE(p.DummyVariable);  // kept as it was
  }
  // Fallen units are not spared.
  Unit fallen = MakeUnit("テッド", Fighter, 4);
  // The unit is fallen. Trapped still applies the state to it.
  fallen.hitPoint = 0;
  random.Seed(SeedWhere([](RandomSource& r) { return r.Int() % 100 == 0; }));
  // A draw of 0 springs at any chance, so this case does not depend on the level-0 trap's chance.
  fallen.Trapped(SkillAt(VenomTrapper, 0), Paralyzed);
  EXPECT_TRUE(fallen.status[Paralyzed].isValid);
}

// GetTrapSkill returns the first VenomTrapper copy it finds, checking the unique orb before the
// class orb.
TEST_F(UnitBattle, TrapAndTrapSkill) {
  Unit u = MakeUnit("アーネスト", Alchemist, 4);  // the alchemist's class orb carries the trap
  SetUniqueSkill(u, SkillAt(VenomTrapper, 2));
  AddOrbSkill(u, SkillAt(VenomTrapper, 4));
  // Unique orb first, as in the skill list.
  EXPECT_EQ(u.GetTrapSkill(), &u.UniqueOrb->Skill);
  // Without the unique orb it falls back to the class orb, even though an equipped copy at level 4
  // exists.
  u.UniqueOrb.reset();
  EXPECT_EQ(u.GetTrapSkill(), &u.Class.Orb.Skill);
  // Trap records the vertex, and ResetStatus clears both the flag and the vertex, back to -1.
  u.Trap(12);
  EXPECT_TRUE(u.venomTrapped);
  EXPECT_EQ(u.venomTrappedVertex, 12);
  u.ResetStatus();
  EXPECT_FALSE(u.venomTrapped);
  EXPECT_EQ(u.venomTrappedVertex, -1);
}

// A unit with no trap copy makes GetTrapSkill stop the process with exit code 1. LogToStderr sends
// the log where EXPECT_EXIT can match the UNREACHABLE text.
TEST_F(UnitBattleDeathTest, TrapSkillOfAUnitWithoutOneStops) {
  Unit u = MakeUnit("テッド", Fighter, 4);
  ClearSkills(u);
  EXPECT_EXIT(
      {
        test::LogToStderr();
        u.GetTrapSkill();
      },
      testing::ExitedWithCode(1), "UNREACHABLE");
}

// BraveHeart at the turn start shakes off states: a draw of 49 fires under chance 50, and 50 does
// not.
TEST_F(UnitBattle, BraveHeartAtTheTurnStart) {
  struct Case {
    const char* name;
    bool fires, fallen;
    std::initializer_list<AbnormityType> states;
    bool recorded;
    std::string lines;
  } cases[] = {
      {"fires with states", true, false, {Poisoned, Stunned}, true,
       "[        0][Info  ] ディーンのブレイブハートが発動！\n[        0][Info  ] \t毒，スタン → \n"},
      {"fallen units still shake their states off", true, true, {Cursed}, true,
       "[        0][Info  ] ディーンのブレイブハートが発動！\n[        0][Info  ] \t呪い → \n"},
      {"fires without a state", true, false, {}, false, ""},
      {"does not fire", false, false, {Poisoned}, false, ""},
  };
  for (const auto& c : cases) {
    Unit u = MakeUnit("ディーン", Hero, 3);
    ClearSkills(u);
    SetClassSkill(u, FixedSkill(BraveHeart, 0, 50, 0));
    if (c.fallen) u.hitPoint = 0;
    // The states are set valid with degree 40 and level 3, so the checks can show that a fire
    // clears only their validity.
    for (AbnormityType t : c.states) u.status[t] = {false, true, 40, 3};
    // Make gives a map that can record. An entry appears only when BraveHeart fires and there was
    // a state to clear.
    CommandEffectMap m = CommandEffectMap::Make();
    SkillLog turnLog;
    random.Seed(SeedForDraws({c.fires ? 49 : 50}));
    test::LogCapture capture;
    u.NotifyBattleTurnStart(m, &turnLog);
    const CommandEffect* e = m.Find(&u);
    EXPECT_EQ(e != nullptr, c.recorded) << c.name;
    if (e) {
      EXPECT_TRUE(e->braveHearted) << c.name;
    }
    EXPECT_FALSE(u.status.HasBadStatus() && c.recorded) << c.name;
    for (AbnormityType t : c.states) {
      EXPECT_EQ(u.status[t].isValid, !c.recorded) << c.name;
      EXPECT_EQ(u.status[t].abnormality, 40) << c.name;  // validity only
    }
    // The turn-start roll writes to its own log only when it fires, whether or not a state was
    // cleared.
    EXPECT_EQ(turnLog.list.size(), c.fires ? 1u : 0u) << c.name;
    // The roll's own line comes first.
    const auto lines = capture.Lines();
    std::string rest;
    // The first captured line is skipped and the rest are joined, each with its newline restored,
    // for comparison.
    for (size_t i = 1; i < lines.size(); ++i) rest += lines[i] + "\n";
    EXPECT_EQ(rest, c.lines) << c.name;
  }
}

// A default CommandEffectMap is never made. Turn start and battle end may be called on it while
// nothing needs recording. Once a bad state gives BraveHeart something to clear, turn start tries
// to record and stops the process.
TEST_F(UnitBattleDeathTest, TurnStartAndBattleEndStopOnAMapNeverMadeOnlyWhenTheyRecord) {
  Unit u = MakeUnit("ディーン", Hero, 3);
  ClearSkills(u);
  SetClassSkill(u, FixedSkill(BraveHeart, 0, 100, 0));
  CommandEffectMap never;
  u.NotifyBattleTurnStart(never, &log);  // nothing to clear: nothing recorded
  // An empty BattleSupport gives battle end nothing to record, so the unmade map stays untouched.
  u.NotifyBattleEnd(BattleSupport{}, never);
  EXPECT_FALSE(never.IsMade());
  u.status[Blinded].isValid = true;
  EXPECT_EXIT(
      {
        test::LogToStderr();
        u.NotifyBattleTurnStart(never, &log);
      },
      testing::ExitedWithCode(1), "CommandEffect が初期化されていない状態で進行中！");
}

TEST_F(UnitBattle, BattleEndClearsTemporalStatesAndRecoverVitalityHeals) {
  Unit alchemist = MakeUnit("アーネスト", Alchemist, 4);
  // Both supports are owned by the alchemist, whose hit points decide per case whether the support
  // still holds.
  BattleSupport vitality{RecoverVitality, &alchemist, true};
  BattleSupport block{Block, &alchemist, true};
  Unit probe = MakeUnit("テッド", Fighter, 4);
  const int64 maxHP = probe.GetMaxHitPoint();
  struct Case {
    const char* name;
    const BattleSupport* support;
    int64 hpBefore, ownerHp;
    int64 hpAfter;
    bool recorded;
    bool poisonAfter;
  } cases[] = {
      {"three short of the maximum", &vitality, maxHP - 3, 1, maxHP, true, false},
      {"an eighth of the maximum", &vitality, 1, 1, 1 + maxHP / 8, true, false},
      {"fallen units are not healed", &vitality, 0, 1, 0, false, true},
      {"the support lapses with its owner", &vitality, 100, 0, 100, false, true},
      {"another support", &block, 100, 1, 100, false, true},
  };
  for (const auto& c : cases) {
    Unit u = MakeUnit("テッド", Fighter, 4);
    u.hitPoint = c.hpBefore;
    // An owner at 0 hit points makes the support lapse, so nothing is healed or recorded.
    alchemist.hitPoint = c.ownerHp;
    // Poison is valid with degree 50. Only a heal clears its validity, and its degree stays in
    // every case.
    u.status[Poisoned] = {false, true, 50, 5};
    u.status[Stunned] = {false, true, 30, 5};
    u.status[SkillSealed] = {false, true, 0, 2};
    CommandEffectMap m = CommandEffectMap::Make();
    u.NotifyBattleEnd(*c.support, m);
    EXPECT_EQ(u.hitPoint, c.hpAfter) << c.name;
    const CommandEffect* e = m.Find(&u);
    // ASSERT stops the case before e is dereferenced when entry presence is wrong.
    ASSERT_EQ(e != nullptr, c.recorded) << c.name;
    if (e) {
      // The recorded hpDiff equals the hit points actually gained, for example 3 in the first
      // case.
      EXPECT_EQ(e->hpDiff, c.hpAfter - c.hpBefore) << c.name;
    }
    EXPECT_EQ(u.status[Poisoned].isValid, c.poisonAfter) << c.name;
    EXPECT_EQ(u.status[Poisoned].abnormality, 50) << c.name;
    // Temporal states go in every case, with their levels; degrees stay.
    EXPECT_FALSE(u.status[Stunned].isValid) << c.name;
    EXPECT_EQ(u.status[Stunned].skillLevel, 0) << c.name;
    EXPECT_EQ(u.status[Stunned].abnormality, 30) << c.name;
    EXPECT_FALSE(u.status[SkillSealed].isValid) << c.name;
    EXPECT_EQ(u.status[SkillSealed].skillLevel, 0) << c.name;
  }
  Unit u = MakeUnit("テッド", Fighter, 4);
  u.hitPoint = maxHP - 3;
  alchemist.hitPoint = 1;
  CommandEffectMap m = CommandEffectMap::Make();
  test::LogCapture capture;
  // A heal writes one line naming the support and the hit points before and after.
  u.NotifyBattleEnd(vitality, m);
  EXPECT_EQ(capture.Text(),
            Sprintf("[        0][Info  ] サポート技能生命力回復によってテッドのHPが回復（%d→%d）\n", maxHP - 3, maxHP));
}

// IsRelatedTo classifies a unit's role in a command, and a null command gives None.
TEST_F(UnitBattle, RelationToACommand) {
  Unit attacker = MakeUnit("敵兵", Fighter, 4);
  Unit target = MakeUnit("ディーン", Hero, 3);
  Unit coverer = MakeUnit("アダム", Guard, 4);
  Unit bystander = MakeUnit("テッド", Fighter, 4);
  using R = UnitCommandRelation;
  // A null command needs no setup, so it is checked on its own before the case table.
  EXPECT_EQ(target.IsRelatedTo(nullptr), R::None);

  struct Case {
    const char* name;
    std::function<void(Command&)> setup;
    const Unit* unit;
    R want;
  } cases[] = {
      {"attacker", [](Command&) {}, &attacker, R::AsAttacker},
      {"attacker hit by a reflex shot", [&](Command& c) { c.effect.Reflected(&attacker); }, &attacker, R::AsDefender},
      {"attacker with an entry but no reflex", [&](Command& c) { c.effect.Spoiled(&attacker); }, &attacker,
       R::AsAttacker},
      {"target", [](Command&) {}, &target, R::AsDefender},
      {"covered target", [&](Command& c) { c.effect.Covered(&target); }, &target, R::AsDefender},
      {"coverer outside the target list", [&](Command& c) { c.effect.Covering(&coverer); }, &coverer, R::AsCoverer},
      {"reflex shooter", [&](Command& c) { c.effect.Reflecting(&bystander); }, &bystander, R::AsReflecter},
      {"a target striking back", [&](Command& c) { c.effect.PrideOfMordex(&target); }, &target, R::AsMordex},
      {"reflecting before striking back",
       [&](Command& c) {
         // Both entries are made for one unit. Reflecting wins over striking back, whatever order
         // they were recorded in.
         c.effect.PrideOfMordex(&bystander);
         c.effect.Reflecting(&bystander);
       },
       &bystander, R::AsReflecter},
      {"bystander", [](Command&) {}, &bystander, R::None},
      {"bystander with a plain entry", [&](Command& c) { c.effect.Damage(&bystander, 0); }, &bystander, R::None},
  };
  for (const auto& c : cases) {
    // Every case starts with the attacker as from and the target as the only target, on a made
    // map. The setup then adds the entries that change a unit's role.
    Command cmd;
    cmd.from = &attacker;
    cmd.target = {&target};
    cmd.effect = CommandEffectMap::Make();
    c.setup(cmd);
    // The entry count taken before the call shows that IsRelatedTo only reads the map and never
    // creates an entry by looking a unit up.
    const size_t entries = cmd.effect.size();
    EXPECT_EQ(c.unit->IsRelatedTo(&cmd), c.want) << c.name;
    EXPECT_EQ(cmd.effect.size(), entries) << c.name << ": reading made an entry";
  }
}

}  // namespace
}  // namespace vs
