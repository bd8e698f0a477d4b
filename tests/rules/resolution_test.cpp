// Command resolution against one target, step by step. Most cases give the
// units skill copies of chance 0 or 100 only, so the outcome does not hang on
// the seed; the cases about draws seed the generator for what they need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <functional>
#include <string>
#include <vector>

#include "battlefixture.h"
#include "harness/harness.h"
#include "platform/console.h"
#include "rules/battle.h"
#include "rules/party.h"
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

using test::TableArt;

// A skill that always fires with the effect amount, or never fires.
Skill Always(SkillType t, int64 effect = 0, int64 level = 0) { return FixedSkill(t, level, 100, effect); }
// With a chance of 0 the skill may be rolled, but it is never expected to fire.
Skill Never(SkillType t, int64 level = 0) { return FixedSkill(t, level, 0, 0); }

// Tests pass the result as the attacking side's support (A) or the defending side's support (D).
BattleSupport Support(BattleSupportType t, Unit* owner) { return BattleSupport{t, owner, true}; }

// The number that follows the marker in the first log line holding it; NaN when none does.
double NumberAfter(const std::vector<std::string>& lines, const std::string& marker) {
  for (const std::string& l : lines) {
    const size_t at = l.find(marker);
    // stod parses from just after the marker and stops at the first character that cannot belong
    // to a number, so the rest of the line is ignored.
    if (at != std::string::npos) return std::stod(l.substr(at + marker.size()));
  }
  // A NaN result makes any EXPECT_NEAR on it fail, so a missing log line shows up as a failed
  // check.
  return std::nan("");
}

size_t CountLines(const std::vector<std::string>& lines, const std::string& part) {
  size_t n = 0;
  // Counts lines, not occurrences: a line holding the part twice counts once.
  for (const std::string& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

// An enemy fighter attacks a player party of a hero (the target), a guard and
// a hunter. Every unit starts without any skill that could fire.
class Resolution : public test::RealTables {
 public:
  // Tests with case tables call SetUp again in their loops, so every case starts from the same
  // units, parties and seed.
  void SetUp() override {
    test::RealTables::SetUp();
    g.t = 0;
    random.Seed(1);
    attacker = MakeUnit("山賊", Fighter, 4);
    raider = MakeUnit("手下", Fighter, 2);
    target = MakeUnit("ディーン", Hero, 3);
    guard = MakeUnit("アダム", Guard, 4);
    hunter = MakeUnit("シドニー", Hunter, 3);
    // All five units lose their skills, so only skills a case adds can fire.
    for (Unit* u : {&attacker, &raider, &target, &guard, &hunter}) ClearSkills(*u);
    enemies.camp = Enemy;
    // The raider is the attacker's ally and owns the attacking side's supports; the guard and the
    // hunter stand beside the target as possible coverers.
    enemies.member = {&attacker, &raider};
    players.camp = Player;
    players.member = {&target, &guard, &hunter};
  }

  Command Make(const Art& art, std::vector<Unit*> targets) {
    Command c;
    c.art = art;
    // canRetarget is copied from the art so a case can switch it off on its own.
    c.canRetarget = art.CanRetarget;
    c.from = &attacker;
    c.fromParty = &enemies;
    c.target = std::move(targets);
    c.targetParty = &players;
    // The map comes from CommandEffectMap::Make, because resolution stops at the first record
    // written to a default-built map.
    c.effect = CommandEffectMap::Make();
    return c;
  }

  struct Outcome {
    double atk = 0, def = 0, damage = 0, hit = 0;
    std::vector<std::string> lines;
  };
  // Resolves c against u (the single target unless told) and reads the
  // values resolution wrote into its log.
  Outcome Run(Command& c, const BattleSupport& A, const BattleSupport& D, Unit* u = nullptr) {
    // Resolution runs only on the chosen unit; for several targets a test calls Run once per
    // target with the same Command, so the effect map builds up across the calls.
    test::LogCapture capture;
    (u ? u : c.target.front())->ReceiveCommand(c, A, D);
    Outcome o;
    o.lines = capture.Lines();
    // Each marker includes its separator text, so parsing starts right at the number.
    o.atk = NumberAfter(o.lines, "補正後攻撃力：");
    o.def = NumberAfter(o.lines, "補正後防御力： ");
    o.damage = NumberAfter(o.lines, "ダメージ： ");
    o.hit = NumberAfter(o.lines, "攻撃成功率[0.0, 1.0)： ");
    return o;
  }
  Outcome Run(Command& c) { return Run(c, none, none); }

  bool InLog(const Command& c, const Unit* u, SkillType t) const {
    for (const SkillLogEntry& e : c.skillLog.list) {
      // Entries hold the skill's display text, so the type is turned into its text before
      // comparing.
      if (e.unit == u && e.skillName == String(t)) return true;
    }
    return false;
  }

  // The units are fixture members, so the addresses the parties hold stay fixed when SetUp
  // reassigns them.
  Unit attacker, raider, target, guard, hunter;
  Party enemies, players;
  BattleSupport none;
};
using ResolutionDeathTest = Resolution;

// The DeathTest suffix makes googletest run these tests before the others, as it advises for death
// tests.
TEST_F(ResolutionDeathTest, AFallenTargetStopsTheProgram) {
  target.hitPoint = 0;
  Command c = Make(TableArt("レイジングスラッシュ"), {&target});
  // Both messages are expected, with .* allowing any text between them.
  EXPECT_EXIT(
      {
        test::LogToStderr();
        target.ReceiveCommand(c, none, none);
      },
      testing::ExitedWithCode(1), "ディーンは既に死んでいる！\n.*死んだものがコマンドを受け取っている！");
}

TEST_F(ResolutionDeathTest, ACommandWithoutAnEffectMapStopsAtTheFirstRecord) {
  Command c = Make(TableArt("レイジングスラッシュ"), {&target});
  // A default-built CommandEffectMap makes resolution exit with code 1 at the first record it
  // tries to write.
  c.effect = CommandEffectMap{};
  EXPECT_EXIT(
      {
        test::LogToStderr();
        target.ReceiveCommand(c, none, none);
      },
      testing::ExitedWithCode(1), "CommandEffect が初期化されていない状態で進行中！");
}

// A plain physical hit, computed by hand from the stats.
TEST_F(Resolution, PlainHitFollowsTheFormulaAndWritesItsLines) {
  Command c = Make(TableArt("レイジングスラッシュ"), {&target});  // level 0: power 200, accuracy 110
  const double pa = static_cast<double>(attacker.GetPhysicalAttackPoint());
  const double pd = static_cast<double>(target.GetPhysicalDefensePoint());
  // Damage is power × attack / 100 × (1 − defence / 500).
  const double damage = 200 * pa / 100 * (1 - pd / 500);
  // Hit chance is 0.125 × 8 × accuracy / 100; here it comes to 1.1, and this case expects a hit.
  const double hit = 0.125 * (8 * (1.0 * (110.0 / 100)));
  const auto d = static_cast<int64>(damage);
  const int64 hp = target.hitPoint;
  test::LogCapture capture;
  target.ReceiveCommand(c, none, none);
  // Exactly five lines in this order: the target with its party, the modified values, the
  // concentration condition line (written although the target holds no skill), the hit chance and
  // the damage line.
  EXPECT_EQ(capture.Text(),
            Sprintf("[        0][Info  ] ディーン %v\n", &players) +
                Sprintf("[        0][Info  ] 補正後攻撃力：%f、補正後防御力： %f、ダメージ： %f\n", pa, pd, damage) +
                "[        0][Info  ] スキル「集中」の発動条件を満たしている\n" +
                Sprintf("[        0][Info  ] 攻撃成功率[0.0, 1.0)： %f\n", hit) +
                Sprintf("[        0][Info  ] ディーンは%dのダメージを受けた（%d→%d）\n", d, hp, hp - d));
  const CommandEffect* e = c.effect.Find(&target);
  ASSERT_NE(e, nullptr);
  // hpDiff is the signed change, damage the positive amount, truncated from the computed value.
  EXPECT_EQ(e->hpDiff, -d);
  EXPECT_EQ(e->damage, d);
  EXPECT_EQ(target.hitPoint, hp);  // resolution never touches hit points
  EXPECT_EQ(c.effect.size(), 1u);
  // The attacker's damageSum is credited at once, while hit points wait for the effect map.
  EXPECT_EQ(attacker.damageSum, d);
}

TEST_F(Resolution, PowerAttackAndDefenceModifiers) {
  const Art& slash = TableArt("レイジングスラッシュ");
  const double pa = static_cast<double>(attacker.GetPhysicalAttackPoint());
  const double ma = static_cast<double>(attacker.GetMagicalAttackPoint());
  const double pd = static_cast<double>(target.GetPhysicalDefensePoint());
  const double md = static_cast<double>(target.GetMagicalDefensePoint());
  // The slash's unmodified hit chance: 0.125 × 8 × 110 / 100.
  const double baseHit = 0.125 * 8 * 1.1;
  struct Case {
    const char* name;
    std::function<void(Resolution&, Command&, BattleSupport&, BattleSupport&)> setup;
    double power, atk, def, received, hit;  // damage = power x atk / 100 x (1 - def / 500) x received
  };
  // Guard kill, neck cut and forcefully take the defence down to 0; neck cut also raises power by
  // half, to 300.
  const Case cases[] = {
      {"plain", [](Resolution&, Command&, BattleSupport&, BattleSupport&) {}, 200, pa, pd, 1, baseHit},
      {"guard kill", [](Resolution&, Command& c, BattleSupport&, BattleSupport&) { c.art.GuardKill = true; }, 200, pa,
       0, 1, baseHit},
      {"neck cut", [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         AddOrbSkill(r.attacker, Always(NeckCut)); }, 300, pa, 0, 1, baseHit},
      {"further attack on a blinded target",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         // Further attack multiplies power by its effect percent, 200 × 120 % = 240, against a
         // blinded target but not against a stunned one.
         AddOrbSkill(r.attacker, Always(FurtherAttack, 120));
         r.target.status[Blinded].isValid = true;
       },
       240, pa, pd, 1, baseHit},
      {"no further attack on a stunned target",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         AddOrbSkill(r.attacker, Always(FurtherAttack, 120));
         r.target.status[Stunned].isValid = true;
       },
       200, pa, pd, 1, baseHit},
      {"rage at exactly half",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         // At exactly half hit points rage gives 200 × 110 % = 220; one point above half it gives
         // nothing.
         AddOrbSkill(r.attacker, Always(Rage, 110));
         r.attacker.hitPoint = r.attacker.GetMaxHitPoint() / 2;
       },
       220, pa, pd, 1, baseHit},
      {"no rage above half",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         AddOrbSkill(r.attacker, Always(Rage, 110));
         r.attacker.hitPoint = r.attacker.GetMaxHitPoint() / 2 + 1;
       },
       200, pa, pd, 1, baseHit},
      {"a rage art at half without the skill",
       [](Resolution& r, Command& c, BattleSupport&, BattleSupport&) {
         // A rage art at half hit points reaches power 300 without the skill.
         c.art.Rage = true;
         r.attacker.hitPoint = r.attacker.GetMaxHitPoint() / 2;
       },
       300, pa, pd, 1, baseHit},
      {"kamikaze only for recoil arts",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) { AddOrbSkill(r.attacker, Always(Kamikaze, 150)); },
       200, pa, pd, 1, baseHit},
      {"cussedness of a shocked attacker",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         // A shocked attacker with cussedness at 150 % doubles up to power 300.
         AddOrbSkill(r.attacker, Always(Cussedness, 150));
         r.attacker.status[Shocked].isValid = true;
       },
       300, pa, pd, 1, baseHit},
      {"magicalize turns the art magical",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) { AddOrbSkill(r.attacker, Always(Magicalize, 75)); },
       150, ma, md, 1, baseHit},
      {"headlong on both sides",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         // Headlong on both sides multiplies: 200 × 1.2 × 1.5 = 360.
         AddOrbSkill(r.attacker, Always(Headlong, 120));
         AddOrbSkill(r.target, Always(Headlong, 150));
       },
       360, pa, pd, 1, baseHit},
      {"slow start when the attacker's side acts second",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         AddOrbSkill(r.attacker, Always(SlowStart, 110));
         // defend marks the side that moves second, as the random battles below also set it; slow
         // start then gives 220.
         r.attacker.defend = true;
       },
       220, pa, pd, 1, baseHit},
      {"no slow start in the first turn",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) { AddOrbSkill(r.attacker, Always(SlowStart, 110)); },
       200, pa, pd, 1, baseHit},
      {"tough guy on a defending target",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         AddOrbSkill(r.target, Always(ToughGuy, 90));
         // A defending target with tough guy at 90 % lowers the power to 180.
         r.target.defend = true;
       },
       180, pa, pd, 1, baseHit},
      {"mind's eyes of a blinded attacker, twice",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         AddOrbSkill(r.attacker, Always(MindsEyes, 120));
         // Mind's eyes raises power by 1.2 and makes the hit certain; blindness without it halves
         // the hit chance.
         r.attacker.status[Blinded].isValid = true;
       },
       240, pa, pd, 1, 1.0},
      {"blinded attacker without the skill",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) { r.attacker.status[Blinded].isValid = true; }, 200,
       pa, pd, 1, baseHit / 2},
      {"forcefully", [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         AddOrbSkill(r.attacker, Always(Forcefully)); }, 200, pa, 0, 1, baseHit},
      {"in high spirits", [](Resolution& r, Command&, BattleSupport& A, BattleSupport&) {
         // High spirits owned by a living ally raise physical attack by a quarter; a fallen owner
         // gives nothing.
         A = Support(InHighSpirits, &r.raider); }, 200, pa * 1.25, pd, 1, baseHit},
      {"in high spirits of a fallen owner", [](Resolution& r, Command&, BattleSupport& A, BattleSupport&) {
         A = Support(InHighSpirits, &r.raider);
         r.raider.hitPoint = 0;
       }, 200, pa, pd, 1, baseHit},
      {"magic release does nothing for physical arts", [](Resolution& r, Command&, BattleSupport& A, BattleSupport&) {
         A = Support(RemoveMagicRestriction, &r.raider); }, 200, pa, pd, 1, baseHit},
      {"poisoned attacker", [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         // Poison takes attack to 0.6 times, paralysis halves the target's defence, and shock
         // raises the damage received by half.
         r.attacker.status[Poisoned].isValid = true; }, 200, pa * 0.6, pd, 1, baseHit},
      {"paralysed target", [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         r.target.status[Paralyzed].isValid = true; }, 200, pa, pd * 0.5, 1, baseHit},
      {"shocked target", [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         r.target.status[Shocked].isValid = true; }, 200, pa, pd, 1.5, baseHit},
      {"in fight, fighter attacker", [](Resolution& r, Command&, BattleSupport& A, BattleSupport&) {
         // In fight adds nothing for a fighter attacker; the hero test below expects one and a
         // half times the damage.
         A = Support(InFight, &r.raider); }, 200, pa, pd, 1, baseHit},
      {"axe expert with a sword art: logged, accuracy kept",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) { AddOrbSkill(r.attacker, Always(AxeExpert, 25)); },
       200, pa, pd, 1, baseHit},
      {"snipe", [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         // Snipe multiplies the hit chance by its effect, 120 %.
         AddOrbSkill(r.attacker, Always(Snipe, 120)); }, 200, pa, pd, 1, baseHit * 1.2},
      {"concentration at exactly half",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         AddOrbSkill(r.target, Always(Concentration, 85));
         AddOrbSkill(r.target, Always(SurvivalInstinct, 60));
         // (max + 1) / 2 is half rounded up: at that value concentration applies (hit × 0.85), and
         // one point below it survival instinct does (× 0.6).
         r.target.hitPoint = (r.target.GetMaxHitPoint() + 1) / 2;
       },
       200, pa, pd, 1, baseHit * 0.85},
      {"survival instinct below half",
       [](Resolution& r, Command&, BattleSupport&, BattleSupport&) {
         AddOrbSkill(r.target, Always(Concentration, 85));
         AddOrbSkill(r.target, Always(SurvivalInstinct, 60));
         r.target.hitPoint = (r.target.GetMaxHitPoint() + 1) / 2 - 1;
       },
       200, pa, pd, 1, baseHit * 0.6},
      {"hit and away", [](Resolution& r, Command&, BattleSupport&, BattleSupport& D) {
         // Hit and away on the defending side cuts the hit chance to three quarters.
         D = Support(HitAndAway, &r.guard); }, 200, pa, pd, 1, baseHit * 0.75},
  };
  for (const auto& k : cases) {
    SetUp();
    Command c = Make(slash, {&target});
    // Default-built supports mean no support, like the fixture's none.
    BattleSupport A, D;
    k.setup(*this, c, A, D);
    const Outcome o = Run(c, A, D);
    EXPECT_NEAR(o.atk, k.atk, 1e-6) << k.name;
    EXPECT_NEAR(o.def, k.def, 1e-6) << k.name;
    // Damage values are larger than the other values, so the tolerance is looser.
    EXPECT_NEAR(o.damage, k.power * k.atk / 100 * (1 - k.def / 500) * k.received, 1e-5) << k.name;
    EXPECT_NEAR(o.hit, k.hit, 1e-6) << k.name;
  }
}

TEST_F(Resolution, InFightMakesTheHeroStrikeHarder) {
  // Switching the class needs the skills cleared again and hit points refilled, since the class
  // brings its own skill and maximum.
  attacker.Class = ClassList.at(Hero);
  ClearSkills(attacker);
  attacker.hitPoint = attacker.GetMaxHitPoint();
  const double pa = static_cast<double>(attacker.GetPhysicalAttackPoint());
  const double pd = static_cast<double>(target.GetPhysicalDefensePoint());
  Command c = Make(TableArt("レイジングスラッシュ"), {&target});
  const Outcome o = Run(c, Support(InFight, &raider), none);
  EXPECT_NEAR(o.damage, 200 * pa / 100 * (1 - pd / 500) * 1.5, 1e-5);
}

TEST_F(Resolution, ConditionLinesAndTheRollsTheyGuard) {
  struct Case {
    const char* name;
    std::function<void(Resolution&)> setup;
    // Texts that must appear on exactly one line, and texts that must appear on none.
    std::vector<std::string> want, unwanted;
  } cases[] = {
      {"half hit points: rage's condition, written without the skill",
       [](Resolution& r) { r.attacker.hitPoint = r.attacker.GetMaxHitPoint() / 2; },
       {"スキル「怒り」の発動条件を満たしている"}, {"怒りで威力が増加！"}},
      {"a fit target: concentration's condition", [](Resolution&) {},
       {"スキル「集中」の発動条件を満たしている"}, {"スキル「生存本能」の発動条件を満たしている"}},
      {"a shocked attacker", [](Resolution& r) { r.attacker.status[Shocked].isValid = true; },
       {"スキル「天の邪鬼」の発動条件を満たしている"}, {}},
      {"no further attack roll on a target in a temporal state",
       [](Resolution& r) {
         AddOrbSkill(r.attacker, Always(FurtherAttack, 120));
         // Skill sealed is one of the temporal states, so further attack is not even rolled and
         // its text never appears.
         r.target.status[SkillSealed].isValid = true;
       },
       {}, {"追い打ち"}},
      {"tamers are not asked for a human attacker", [](Resolution& r) { AddOrbSkill(r.raider, Always(MonsterTamer, 10)); },
       {}, {"魔物使い"}},
  };
  // The raider's tamer skill is never asked, because the attacker is a fighter, not a monster.
  for (const auto& k : cases) {
    SetUp();
    k.setup(*this);
    Command c = Make(TableArt("レイジングスラッシュ"), {&target});
    const Outcome o = Run(c);
    for (const std::string& w : k.want) EXPECT_EQ(CountLines(o.lines, w), 1u) << k.name << ": " << w;
    for (const std::string& w : k.unwanted) EXPECT_EQ(CountLines(o.lines, w), 0u) << k.name << ": " << w;
  }
}

TEST_F(Resolution, MagicArtsAndTheirSkills) {
  const Art& meteor = TableArt("メテオストライク");  // magical, power 200, accuracy 100
  const double ma = static_cast<double>(attacker.GetMagicalAttackPoint());
  const double md = static_cast<double>(target.GetMagicalDefensePoint());
  struct Case {
    const char* name;
    std::function<void(Resolution&, BattleSupport&)> setup;
    double power, atk;
    int64 shieldCountAfter;
  } cases[] = {
      {"plain", [](Resolution&, BattleSupport&) {}, 200, ma, 0},
      {"concentration", [](Resolution& r, BattleSupport&) { AddOrbSkill(r.attacker, Always(MagicConcentration)); }, 300,
       ma, 0},
      {"magic shield counts its use", [](Resolution& r, BattleSupport&) {
         // SkillAt gives the skill at level 0; the shield halves the power to 100 and counts one
         // use.
         AddOrbSkill(r.target, SkillAt(MagicShield, 0)); }, 100, ma, 1},
      {"magic shield at its use limit", [](Resolution& r, BattleSupport&) {
         AddOrbSkill(r.target, SkillAt(MagicShield, 0));
         // With one use already counted, the shield does nothing, so at level 0 it allows a single
         // use.
         r.target.magicShieldCount = 1;
       }, 200, ma, 1},
      {"the target's insulation", [](Resolution& r, BattleSupport&) {
         // Magic resistance cuts power to 80 % whichever side holds it.
         AddOrbSkill(r.target, Always(MagicResitant, 80)); }, 160, ma, 0},
      {"the attacker's own insulation weakens it too", [](Resolution& r, BattleSupport&) {
         AddOrbSkill(r.attacker, Always(MagicResitant, 80)); }, 160, ma, 0},
      {"magic release", [](Resolution& r, BattleSupport& A) { A = Support(RemoveMagicRestriction, &r.raider); }, 200,
       ma * 1.25, 0},
      {"high spirits do nothing for magic", [](Resolution& r, BattleSupport& A) { A = Support(InHighSpirits, &r.raider); },
       200, ma, 0},
      {"forcefully is not asked", [](Resolution& r, BattleSupport&) { AddOrbSkill(r.attacker, Always(Forcefully)); }, 200,
       ma, 0},
  };
  for (const auto& k : cases) {
    SetUp();
    Command c = Make(meteor, {&target});
    BattleSupport A;
    k.setup(*this, A);
    const Outcome o = Run(c, A, none);
    EXPECT_NEAR(o.atk, k.atk, 1e-6) << k.name;
    EXPECT_NEAR(o.def, md, 1e-6) << k.name;
    EXPECT_NEAR(o.damage, k.power * k.atk / 100 * (1 - md / 500), 1e-5) << k.name;
    // magicShieldCount changes on the unit at once, unlike hit points.
    EXPECT_EQ(target.magicShieldCount, k.shieldCountAfter) << k.name;
  }
}

TEST_F(Resolution, MagicalizeHoldsForTheRestOfTheCommand) {
  AddOrbSkill(attacker, Always(Magicalize, 100));
  Command c = Make(TableArt("ワールウィンド"), {&target, &guard});
  const Outcome first = Run(c, none, none, &target);
  // Magicalize rewrites c.art itself, so the change carries to every later target of the same
  // Command.
  EXPECT_FALSE(c.art.IsPhysical);
  EXPECT_NEAR(first.atk, static_cast<double>(attacker.GetMagicalAttackPoint()), 1e-6);
  // Both sources of the skill are removed before the second target, so its magical defence can
  // only come from the rewritten art.
  attacker.Class.Orb.Skill = Never(Magicalize);
  attacker.Orb.clear();
  const Outcome second = Run(c, none, none, &guard);
  EXPECT_NEAR(second.def, static_cast<double>(guard.GetMagicalDefensePoint()), 1e-6);
}

TEST_F(Resolution, MonsterTamersLendTheirStrength) {
  struct Case {
    const char* name;
    bool monsterAttacker, monsterTarget;
    int64 atkBonus, defBonus;
  } cases[] = {
      {"human against human", false, false, 0, 0},
      {"monster attacker: every tamer of its party, itself included", true, false, 10 + 15, 0},
      {"monster target: the tamers of its party", false, true, 0, 20},
      {"monsters on both sides", true, true, 25, 20},
  };
  for (const auto& k : cases) {
    SetUp();
    if (k.monsterAttacker) attacker.Class = ClassList.at(KillerRabbit);
    if (k.monsterTarget) target.Class = ClassList.at(Slime);
    // The class switches above need the skills cleared again and the target's hit points refilled.
    ClearSkills(attacker);
    ClearSkills(target);
    target.hitPoint = target.GetMaxHitPoint();
    AddOrbSkill(attacker, Always(MonsterTamer, 10));
    AddOrbSkill(raider, Always(MonsterTamer, 15));
    AddOrbSkill(guard, Always(MonsterTamer, 20));
    AddOrbSkill(hunter, Never(MonsterTamer));
    Command c = Make(TableArt("レイジングスラッシュ"), {&target});
    const Outcome o = Run(c);
    EXPECT_NEAR(o.atk, static_cast<double>(attacker.GetPhysicalAttackPoint() + k.atkBonus), 1e-6) << k.name;
    EXPECT_NEAR(o.def, static_cast<double>(target.GetPhysicalDefensePoint() + k.defBonus), 1e-6) << k.name;
  }
}

TEST_F(Resolution, AxeExpertRaisesTheAccuracyOfAxeArtsOnly) {
  for (const char* name : {"グランドヒット", "レイジングスラッシュ"}) {
    SetUp();
    AddOrbSkill(attacker, Always(AxeExpert, 25));
    const Art& art = TableArt(name);
    Command c = Make(art, {&target});
    const Outcome o = Run(c);
    // Accuracy gains 25 points only for an axe art, yet the skill is logged for both arts.
    const double accuracy = static_cast<double>(art.Accuracy + (art.Arm == Axe ? 25 : 0));
    EXPECT_NEAR(o.hit, 0.125 * 8 * accuracy / 100, 1e-6) << name;
    EXPECT_TRUE(InLog(c, &attacker, AxeExpert)) << name;
  }
}

TEST_F(Resolution, StrongSpotCutsTheDamage) {
  const double pa = static_cast<double>(attacker.GetPhysicalAttackPoint());
  const double pd = static_cast<double>(target.GetPhysicalDefensePoint());
  const double damage = 200 * pa / 100 * (1 - pd / 500);
  Command c = Make(TableArt("レイジングスラッシュ"), {&target});
  // strongVertexBonus cuts the target's damage to 90 % before truncation, and the log line shows
  // both values.
  c.strongVertexBonus = true;
  const Outcome o = Run(c);
  EXPECT_EQ(CountLines(o.lines, Sprintf("ディーンは拠点にいるから被ダメージを%f→%fへカット", damage, damage * 0.9)), 1u);
  EXPECT_EQ(c.effect.Find(&target)->damage, static_cast<int64>(damage * 0.9));
}

TEST_F(Resolution, HitOrMissAndTheDrawItTakes) {
  struct Case {
    const char* name;
    std::function<void(Resolution&, BattleSupport&, BattleSupport&)> setup;
    bool hits;
    int draws;
    bool veil = true;  // the target's curse veil rolls after a hit (a stunned unit rolls nothing)
  } cases[] = {
      {"a hit chance of 0 never hits", [](Resolution&, BattleSupport&, BattleSupport&) {}, false, 1},
      {"in fight on the attacking side", [](Resolution& r, BattleSupport& A, BattleSupport&) {
         // In fight on either side, or a blinded or stunned target, makes the hit certain without
         // a hit draw.
         A = Support(InFight, &r.raider); }, true, 0},
      {"in fight on the attacked side", [](Resolution& r, BattleSupport&, BattleSupport& D) {
         D = Support(InFight, &r.guard); }, true, 0},
      {"a blinded target cannot evade", [](Resolution& r, BattleSupport&, BattleSupport&) {
         r.target.status[Blinded].isValid = true; }, true, 0},
      {"a stunned target cannot evade", [](Resolution& r, BattleSupport&, BattleSupport&) {
         r.target.status[Stunned].isValid = true; }, true, 0, false},
      {"mind's eyes makes it certain", [](Resolution& r, BattleSupport&, BattleSupport&) {
         r.attacker.status[Blinded].isValid = true;
         AddOrbSkill(r.attacker, Always(MindsEyes, 120));
       }, true, 1 + 2},  // the two rolls and the hit draw
  };
  for (const auto& k : cases) {
    SetUp();
    // ShotValue 0 gives a hit chance of 0, so only the certain-hit rules of the cases can land.
    target.Class.ShotValue = 0;
    BattleSupport A, D;
    k.setup(*this, A, D);
    AddOrbSkill(target, Always(CurseVeil, 50));  // counters come only after a hit
    Command c = Make(TableArt("レイジングスラッシュ"), {&target});
    random.Seed(9);
    const Outcome o = Run(c, A, D);
    const bool veilRolled = k.hits && k.veil;
    // EngineDrawsSince(9) counts draws since seeding; the veil's roll is taken off so only the
    // draws up to the hit remain.
    const int draws = EngineDrawsSince(9) - (veilRolled ? 1 : 0);
    EXPECT_EQ(draws, k.draws) << k.name;
    const CommandEffect* e = c.effect.Find(&target);
    ASSERT_NE(e, nullptr) << k.name;
    EXPECT_EQ(e->isDodged, !k.hits) << k.name;
    EXPECT_EQ(e->damage > 0, k.hits) << k.name;
    EXPECT_EQ(c.effect.Find(&attacker) != nullptr, veilRolled) << k.name;  // the curse counter
    // A miss writes exactly one dodge line.
    EXPECT_EQ(CountLines(o.lines, "ディーンは回避した"), k.hits ? 0u : 1u) << k.name;
  }
}

TEST_F(Resolution, CoverTakesTheCommandOnceAndBlockSoftensIt) {
  struct Case {
    const char* name;
    std::function<void(Resolution&, Command&, BattleSupport&)> setup;
    int64 draw;  // the first draw: the first coverer's roll
    Unit Resolution::*coverer;  // null: nobody covers
  } cases[] = {
      {"a guard covers the hero", [](Resolution& r, Command&, BattleSupport&) {
         // Coverer at level 5 fires on a first draw of 59 and fails on 60, so its chance is 60.
         SetClassSkill(r.guard, SkillAt(Coverer, 5)); }, 59, &Resolution::guard},
      {"the chance is the guard's own", [](Resolution& r, Command&, BattleSupport&) {
         SetClassSkill(r.guard, SkillAt(Coverer, 5)); }, 60, nullptr},
      {"block raises 40 % to 60 %", [](Resolution& r, Command&, BattleSupport& D) {
         // Block raises the guard's 40 % cover chance, so draw 59 covers and 60 does not.
         SetClassSkill(r.guard, FixedSkill(Coverer, 0, 40, 0));
         D = Support(Block, &r.guard);
       }, 59, &Resolution::guard},
      {"block raises 40 % to 60 %, not further", [](Resolution& r, Command&, BattleSupport& D) {
         SetClassSkill(r.guard, FixedSkill(Coverer, 0, 40, 0));
         D = Support(Block, &r.guard);
       }, 60, nullptr},
      {"the first member in order covers", [](Resolution& r, Command&, BattleSupport&) {
         // Both hold a certain cover, and the guard is earlier in member order, so the guard
         // covers.
         SetClassSkill(r.guard, Always(Coverer));
         SetClassSkill(r.hunter, Always(Coverer));
       }, 0, &Resolution::guard},
      {"a fallen coverer fails its roll", [](Resolution& r, Command&, BattleSupport&) {
         SetClassSkill(r.guard, Always(Coverer));
         SetClassSkill(r.hunter, Always(Coverer));
         // A fallen guard fails its roll, so the cover passes on to the hunter.
         r.guard.hitPoint = 0;
       }, 0, &Resolution::hunter},
      {"a stunned coverer fails its roll", [](Resolution& r, Command&, BattleSupport&) {
         SetClassSkill(r.guard, Always(Coverer));
         r.guard.status[Stunned].isValid = true;
       }, 0, nullptr},
      {"the target does not cover itself", [](Resolution& r, Command&, BattleSupport&) {
         SetClassSkill(r.target, Always(Coverer)); }, 0, nullptr},
      {"an art that cannot be retargeted", [](Resolution& r, Command& c, BattleSupport&) {
         SetClassSkill(r.guard, Always(Coverer));
         // A cover needs a retargetable command with a single target; the next case adds a second
         // target.
         c.canRetarget = false;
       }, 0, nullptr},
      {"two targets are never covered", [](Resolution& r, Command& c, BattleSupport&) {
         SetClassSkill(r.guard, Always(Coverer));
         c.target.push_back(&r.hunter);
       }, 0, nullptr},
      {"an all-enemies art left with one target can be", [](Resolution& r, Command& c, BattleSupport&) {
         SetClassSkill(r.guard, Always(Coverer));
         c.art = TableArt("ワールウィンド");
       }, 0, &Resolution::guard},
  };
  for (const auto& k : cases) {
    SetUp();
    Command c = Make(TableArt("レイジングスラッシュ"), {&target});
    BattleSupport D;
    k.setup(*this, c, D);
    // SeedForDraws picks a seed whose first draw is k.draw, so the first coverer's roll sees
    // exactly that value.
    random.Seed(SeedForDraws({k.draw}));
    Run(c, none, D, &target);
    const CommandEffect* t = c.effect.Find(&target);
    if (k.coverer == nullptr) {
      ASSERT_NE(t, nullptr) << k.name;
      EXPECT_FALSE(t->isCovered) << k.name;
      EXPECT_LT(t->hpDiff, 0) << k.name;
      EXPECT_FALSE(c.isCovering()) << k.name;
      continue;
    }
    // Resolves the case's pointer to member on this fixture.
    Unit* m = &(this->*k.coverer);
    ASSERT_NE(t, nullptr) << k.name;
    EXPECT_TRUE(t->isCovered) << k.name;
    // The covered target records no damage; the coverer takes the hit with a negative hpDiff.
    EXPECT_EQ(t->hpDiff, 0) << k.name;
    EXPECT_EQ(t->damage, 0) << k.name;
    const CommandEffect* e = c.effect.Find(m);
    ASSERT_NE(e, nullptr) << k.name;
    EXPECT_TRUE(e->isCovering) << k.name;
    EXPECT_LT(e->hpDiff, 0) << k.name;
    // After a cover the command can no longer be retargeted.
    EXPECT_FALSE(c.canRetarget) << k.name;
    size_t coverEntries = 0;
    // Exactly one Coverer entry is logged, whoever else rolled.
    for (const SkillLogEntry& s : c.skillLog.list) coverEntries += s.skillName == String(Coverer);
    EXPECT_EQ(coverEntries, 1u) << k.name;
    EXPECT_TRUE(InLog(c, m, Coverer)) << k.name;
  }
}

TEST_F(Resolution, BlockCutsTheCoveringDamage) {
  SetClassSkill(guard, Always(Coverer));
  Command plain = Make(TableArt("レイジングスラッシュ"), {&target});
  const Outcome p = Run(plain);
  SetUp();
  SetClassSkill(guard, Always(Coverer));
  Command blocked = Make(TableArt("レイジングスラッシュ"), {&target});
  const Outcome b = Run(blocked, none, Support(Block, &guard));
  // Block cuts the coverer's damage to three quarters of the uncovered damage.
  EXPECT_NEAR(b.damage, p.damage * 0.75, 1e-5);
  // Block alone, without a cover, changes nothing.
  SetUp();
  Command alone = Make(TableArt("レイジングスラッシュ"), {&guard});
  // With the guard as direct target and retargeting off there is no cover, so Block alone leaves
  // the damage as it is.
  alone.canRetarget = false;
  const Outcome a = Run(alone, none, Support(Block, &guard));
  EXPECT_NEAR(a.damage, p.damage, 1e-5);
}

TEST_F(Resolution, ArtAndSkillStates) {
  struct Case {
    const char* name;
    std::function<void(Resolution&, Command&)> setup;
    AbnormityType state;
    bool inflicted;
    int64 degree, level;
  } cases[] = {
      {"an art's state at level 0", [](Resolution&, Command& c) {
         // An effect row lists two chances, two degrees and the state: level 0 takes the first
         // degree (30) and level 5 the second (90); inflicted art states carry skill level 5.
         c.art.Effect = {{100, 100, 30, 90, Poisoned}}; }, Poisoned, true, 30, 5},
      {"an art's state at level 5", [](Resolution&, Command& c) {
         c.art.Effect = {{100, 100, 30, 90, Poisoned}};
         c.art.Level = 5;
       }, Poisoned, true, 90, 5},
      {"a chance of 0 never inflicts", [](Resolution&, Command& c) {
         c.art.Effect = {{0, 0, 30, 90, Poisoned}}; }, Poisoned, false, 0, 0},
      {"a later effect of the same type replaces the earlier", [](Resolution&, Command& c) {
         // Two rows of the same type: the later row's degree, 20, replaces the earlier row's.
         c.art.Effect = {{100, 100, 70, 70, Paralyzed}, {100, 100, 20, 20, Paralyzed}}; }, Paralyzed, true, 20, 5},
      {"disturber raises the stun chance", [](Resolution& r, Command& c) {
         c.art.Effect = {{80, 80, 0, 0, Stunned}};  // 0.8 x 1.35 > 1: certain
         AddOrbSkill(r.attacker, Always(Disturber, 135));
       }, Stunned, true, 0, 5},
      {"quirky multiplies the shock chance (here by 0)", [](Resolution& r, Command& c) {
         c.art.Effect = {{100, 100, 0, 0, Shocked}};
         // Quirky scales the shock chance by its effect, here 0, so nothing is inflicted.
         AddOrbSkill(r.attacker, Always(Quirky, 0));
       }, Shocked, false, 0, 0},
      {"poisoner: the larger degree stays", [](Resolution& r, Command& c) {
         c.art.Effect = {{100, 100, 30, 30, Poisoned}};
         // With poisoner, the larger of the art's degree and the skill's effect stays; the art's
         // level 5 is kept.
         AddOrbSkill(r.attacker, Always(Poisoner, 50));
       }, Poisoned, true, 50, 5},
      {"poisoner alone keeps level 0", [](Resolution& r, Command&) {
         // Poisoner alone gives degree 50 at level 0.
         AddOrbSkill(r.attacker, Always(Poisoner, 50)); }, Poisoned, true, 50, 0},
      {"poisoner weaker than the art", [](Resolution& r, Command& c) {
         c.art.Effect = {{100, 100, 80, 80, Poisoned}};
         AddOrbSkill(r.attacker, Always(Poisoner, 50));
       }, Poisoned, true, 80, 5},
      {"paralyzer", [](Resolution& r, Command&) { AddOrbSkill(r.attacker, Always(Paralyzer, 50)); }, Paralyzed, true, 50,
       0},
      {"stunner", [](Resolution& r, Command&) { AddOrbSkill(r.attacker, Always(Stunner, 0)); }, Stunned, true, 0, 0},
      {"surprise attacker", [](Resolution& r, Command&) { AddOrbSkill(r.attacker, Always(SurpriseAttacker, 0)); },
       Shocked, true, 0, 0},
      {"sealer: the seal level is its effect", [](Resolution& r, Command&) {
         // Sealer gives a seal whose level is its effect, 3; an art's seal of level 5 is kept over
         // the sealer's 2.
         AddOrbSkill(r.attacker, Always(SkillSealer, 3)); }, SkillSealed, true, 0, 3},
      {"sealer keeps an art's seal of level 5", [](Resolution& r, Command& c) {
         c.art.Effect = {{100, 100, 0, 0, SkillSealed}};
         AddOrbSkill(r.attacker, Always(SkillSealer, 2));
       }, SkillSealed, true, 0, 5},
      {"rot deepens every state", [](Resolution& r, Command& c) {
         c.art.Effect = {{100, 100, 30, 30, Blinded}};
         // Rot adds its effect to the inflicted degree: 30 + 15 = 45.
         AddOrbSkill(r.attacker, Always(Rotter, 15));
       }, Blinded, true, 45, 5},
      {"a miss inflicts nothing", [](Resolution& r, Command& c) {
         c.art.Effect = {{100, 100, 30, 30, Blinded}};
         // ShotValue 0 turns the hit into a miss, and nothing is inflicted.
         r.target.Class.ShotValue = 0;
       }, Blinded, false, 0, 0},
  };
  for (const auto& k : cases) {
    SetUp();
    Command c = Make(TableArt("レイジングスラッシュ"), {&target});
    k.setup(*this, c);
    const Outcome o = Run(c);
    const CommandEffect* e = c.effect.Find(&target);
    ASSERT_NE(e, nullptr) << k.name;
    const Abnormity& s = e->abnormity[k.state];
    EXPECT_EQ(s.isValid, k.inflicted) << k.name;
    EXPECT_EQ(s.abnormality, k.degree) << k.name;
    EXPECT_EQ(s.skillLevel, k.level) << k.name;
    // The log line is the target's name, the state text and a fixed ending, written once per
    // inflicted state.
    EXPECT_EQ(CountLines(o.lines, "ディーンは" + String(k.state) + "状態になった"), k.inflicted ? 1u : 0u) << k.name;
    // Only the asked state.
    int valid = 0;
    for (const Abnormity& a : e->abnormity) valid += a.isValid;
    EXPECT_EQ(valid, k.inflicted ? 1 : 0) << k.name;
  }
}

TEST_F(Resolution, ResistancesAreTriedInTableOrder) {
  struct Case {
    AbnormityType state;
    std::vector<SkillType> rows;  // every row that lists the state, in table order
  } cases[] = {
      {Poisoned, {PoisonResistant, InvalidatePoisonAndCurse}},
      {Paralyzed, {ParalysisResistant, InvalidateParalysisAndStun}},
      {Blinded, {BlindResistant}},
      {Cursed, {CurseResistant, InvalidatePoisonAndCurse}},
      {Stunned, {StunResistant, InvalidateParalysisAndStun, InvalidateStunAndShock}},
      {Shocked, {ShockResistant, InvalidateStunAndShock}},
      {SkillSealed, {}},
  };
  const SkillType every[] = {PoisonResistant,  ParalysisResistant,       BlindResistant,
                             CurseResistant,   StunResistant,            ShockResistant,
                             InvalidatePoisonAndCurse, InvalidateParalysisAndStun, InvalidateStunAndShock};
  for (const auto& k : cases) {
    // Every row but the state's last one fails; the last one (if any) fires.
    for (size_t firing = 0; firing <= k.rows.size(); ++firing) {
      SetUp();
      Command c = Make(TableArt("レイジングスラッシュ"), {&target});
      // A certain art effect of degree 40 for the state under test.
      c.art.Effect = {{100, 100, 40, 40, k.state}};
      // Orb and unique orb are emptied so that only the skills added below exist.
      target.Orb.clear();
      target.UniqueOrb.reset();
      // Rows of other states could fire: they must never be rolled.
      for (SkillType s : every) {
        const bool listed = std::find(k.rows.begin(), k.rows.end(), s) != k.rows.end();
        if (!listed) AddOrbSkill(target, Always(s));
      }
      for (size_t i = 0; i < k.rows.size(); ++i) {
        // Rows before firing never fire and the firing row always does; firing == rows.size()
        // means no row fires.
        AddOrbSkill(target, i == firing ? Always(k.rows[i]) : Never(k.rows[i]));
      }
      const Outcome o = Run(c);
      const bool resisted = firing < k.rows.size();
      const std::string name = String(k.state) + " firing row " + std::to_string(firing);
      EXPECT_EQ(c.effect.Find(&target)->abnormity[k.state].isValid, !resisted) << name;
      // The rolls, in order, up to the first that fired.
      std::vector<std::string> rolled;
      for (const std::string& l : o.lines) {
        for (SkillType s : every) {
          // A roll line wraps the skill text in 「'…'」, so matching the wrapper counts rolls, not
          // other mentions.
          if (l.find("「'" + String(s) + "'」") != std::string::npos) rolled.push_back(String(s));
        }
      }
      std::vector<std::string> want;
      // Rolls follow table order and stop at the first that fires.
      for (size_t i = 0; i < k.rows.size() && i <= firing; ++i) want.push_back(String(k.rows[i]));
      EXPECT_EQ(rolled, want) << name;
      // A resisted state is dropped without a line of its own.
      EXPECT_EQ(CountLines(o.lines, "状態になった"), resisted ? 0u : 1u) << name;
    }
  }
}

TEST_F(Resolution, SelfStatesLandOnTheAttackerAtOnce) {
  // This art puts paralysis on its own user.
  Command c = Make(TableArt("ブラッドレイン"), {&target, &guard});
  const Outcome o = Run(c, none, none, &target);
  // The self state lands on attacker.status at once, with degree 50 and level 5.
  EXPECT_TRUE(attacker.status[Paralyzed].isValid);
  EXPECT_EQ(attacker.status[Paralyzed].abnormality, 50);
  EXPECT_EQ(attacker.status[Paralyzed].skillLevel, 5);
  EXPECT_EQ(CountLines(o.lines, "山賊はマヒ状態を負った"), 1u);
  EXPECT_EQ(c.effect.Find(&attacker), nullptr);  // not through the effect map
}

TEST_F(Resolution, RecoilTakesAQuarterAndTwiceThatWhenCursed) {
  struct Case {
    const char* name;
    bool recoilArt, cursed;
    double share;
  } cases[] = {
      {"a recoil art", true, false, 0.25},
      {"a cursed attacker", false, true, 0.25},
      {"both", true, true, 0.5},
      {"neither", false, false, 0},
  };
  for (const auto& k : cases) {
    SetUp();
    Command c = Make(TableArt("レイジングスラッシュ"), {&target});
    c.art.Recoil = k.recoilArt;
    attacker.status[Cursed].isValid = k.cursed;
    const Outcome o = Run(c);
    // r is the share times the damage, truncated: a recoil art or a curse gives a quarter, both
    // give half, so damage 80 gives 20 or 40.
    const auto r = static_cast<int64>(k.share / 0.25 * (0.25 * o.damage));
    const CommandEffect* e = c.effect.Find(&attacker);
    if (k.share == 0) {
      EXPECT_EQ(e, nullptr) << k.name;
      continue;
    }
    ASSERT_NE(e, nullptr) << k.name;
    EXPECT_EQ(e->hpDiff, -r) << k.name;
    EXPECT_EQ(e->damage, r) << k.name;
    // The attacker's recoil entry is flagged isSpoiled.
    EXPECT_TRUE(e->isSpoiled) << k.name;
    // attacker.hitPoint is still the starting value, since resolution only writes to the effect
    // map.
    EXPECT_EQ(CountLines(o.lines, Sprintf("山賊は%dの反動ダメージを受けた（%d→%d）", r, attacker.hitPoint,
                                          attacker.hitPoint - r)),
              1u)
        << k.name;
  }
}

// Recoil from three targets on an attacker who can take one and a half.
TEST_F(Resolution, RecoilFromSeveralTargetsFellsTheAttackerOnce) {
  // All three targets become level 3 heroes with no skills, so each is hit the same and gives the
  // same recoil r.
  std::vector<Unit*> three = {&target, &guard, &hunter};
  for (Unit* u : three) {
    *u = MakeUnit(u->Name, Hero, 3);
    ClearSkills(*u);
  }
  Art whirl = TableArt("ワールウィンド");
  whirl.Recoil = true;
  // In fight makes every hit certain (the fighter's damage stays as it is).
  const BattleSupport inFight = Support(InFight, &raider);
  // A run against one target measures r.
  Command dry = Make(whirl, three);
  Run(dry, inFight, none, &target);
  const int64 r = dry.effect.Find(&attacker)->damage;
  // r above 1 keeps r / 2 above 0, so the attacker survives the first recoil.
  ASSERT_GT(r, 1);

  struct Case {
    const char* name;
    bool guts;
  } cases[] = {{"falls on the second", false}, {"saved by guts on the second", true}};
  for (const auto& k : cases) {
    attacker.ResetStatus();
    // With r = 10 the attacker starts at 15: the first recoil leaves 5 and the second fells it.
    attacker.hitPoint = r + r / 2;
    ClearSkills(attacker);
    if (k.guts) AddOrbSkill(attacker, SkillAt(ManOfGuts, 0));  // 25 %, once per battle
    // The hit points guts leaves: 25 % of the maximum, truncated.
    const int64 gutsHP = attacker.GetMaxHitPoint() * 25 / 100;
    Command c = Make(whirl, three);
    std::vector<int64> hp;
    for (Unit* u : three) {
      Run(c, inFight, none, u);
      // The hit points after each target are the unit's unchanged hit points plus the hpDiff built
      // up so far.
      hp.push_back(attacker.hitPoint + c.effect.Find(&attacker)->hpDiff);
    }
    if (k.guts) {
      // Saved at 25 % on the second; the third takes r of those, or fells it.
      EXPECT_EQ(hp[0], r / 2) << k.name;
      // Guts saves the attacker on the second recoil; the third takes r off gutsHP and stops at 0.
      EXPECT_EQ(hp[1], gutsHP) << k.name;
      EXPECT_EQ(hp[2], r >= gutsHP ? 0 : gutsHP - r) << k.name;
      EXPECT_EQ(attacker.manOfGutsCount[0], 1) << k.name;
      // An injury is counted only if the third recoil fells the attacker.
      EXPECT_EQ(attacker.injuryCount, hp[2] == 0 ? 1 : 0) << k.name;
    } else {
      // Without guts the second recoil fells the attacker, and the third leaves it at 0: one
      // injury and comeback 1.
      EXPECT_EQ(hp, (std::vector<int64>{r / 2, 0, 0})) << k.name;
      EXPECT_EQ(attacker.injuryCount, 1) << k.name;
      EXPECT_EQ(attacker.comeback, 1) << k.name;
    }
    // The recorded damage sums all three recoils, including damage past 0.
    EXPECT_EQ(c.effect.Find(&attacker)->damage, 3 * r) << k.name;
    // Recoil is no credit: only the damage to the three counts.
    int64 dealt = 0;
    for (Unit* u : three) dealt += c.effect.Find(u)->damage;
    EXPECT_EQ(attacker.damageSum, dealt) << k.name;
  }
}

TEST_F(Resolution, ProcessDamageNeverGoesBelowZeroAndFallsOnce) {
  struct Case {
    const char* name;
    int64 hp, recordedBefore;  // hit points and the hpDiff already recorded
    int64 d;
    bool guts;          // holds ManOfGuts (level 0: 25 %, once)
    int64 gutsUsed;     // uses this battle before
    int64 injuryBefore;
    int64 hpDiffAfter;  // -1000000: saved at 25 % of the maximum
    int64 injuryAfter, comebackAfter, gutsAfter;
  } cases[] = {
      {"a scratch", 100, 0, 30, false, 0, 0, -30, 0, 0, 0},
      {"damage 0 records an entry of 0", 100, 0, 0, false, 0, 0, 0, 0, 0, 0},
      {"exactly lethal", 100, 0, 100, false, 0, 0, -100, 1, 1, 0},
      {"overkill stops at 0", 100, -40, 500, false, 0, 0, -100, 1, 1, 0},
      {"a second fall keeps it down longer", 100, 0, 100, false, 0, 1, -100, 2, 2, 0},
      {"already fallen in this command", 100, -100, 70, false, 0, 1, -100, 1, 0, 0},
      {"guts saves it", 100, 0, 150, true, 0, 0, -1000000, 0, 0, 1},
      {"guts at its use limit", 100, 0, 150, true, 1, 0, -100, 1, 1, 1},
  };
  // Traced cases: overkill with −40 already recorded and 500 damage stops at −100; a unit already
  // at −100 does not fall again; one earlier injury gives comeback 2; a guts save sets hpDiff so
  // the unit lands at a quarter of its maximum.
  for (const auto& k : cases) {
    SetUp();
    Unit v = MakeUnit("ガルシア", Guard, 16);
    ClearSkills(v);
    if (k.guts) AddOrbSkill(v, SkillAt(ManOfGuts, 0));
    v.hitPoint = k.hp;
    v.manOfGutsCount[0] = k.gutsUsed;
    v.injuryCount = k.injuryBefore;
    Command c = Make(TableArt("レイジングスラッシュ"), {&v});
    // HitPoint records an earlier hpDiff, as if an earlier hit of the same command had landed.
    if (k.recordedBefore != 0) c.effect.HitPoint(&v, k.recordedBefore);
    v.ProcessDamage(c, k.d);
    // −1000000 flags the guts case: the expected hpDiff is 25 % of the maximum minus the starting
    // hit points.
    const int64 want = k.hpDiffAfter == -1000000 ? v.GetMaxHitPoint() * 25 / 100 - k.hp : k.hpDiffAfter;
    ASSERT_NE(c.effect.Find(&v), nullptr) << k.name;
    EXPECT_EQ(c.effect.Find(&v)->hpDiff, want) << k.name;
    // damage keeps the full amount, overkill included, while hpDiff stops at the hit points left.
    EXPECT_EQ(c.effect.Find(&v)->damage, k.d) << k.name;
    EXPECT_GE(v.hitPoint + c.effect.Find(&v)->hpDiff, 0) << k.name;
    EXPECT_EQ(v.injuryCount, k.injuryAfter) << k.name;
    EXPECT_EQ(v.comeback, k.comebackAfter) << k.name;
    EXPECT_EQ(v.manOfGutsCount[0], k.gutsAfter) << k.name;
    // Damage to another unit counts for the attacker, even on a fallen one.
    EXPECT_EQ(attacker.damageSum, k.d) << k.name;
  }
}

TEST_F(Resolution, DamageTheAttackerTakesIsNoCreditForIt) {
  Command c = Make(TableArt("レイジングスラッシュ"), {&target});
  attacker.damageSum = 7;
  // Damage the attacker takes in its own command adds nothing to its credit.
  attacker.ProcessDamage(c, 40);
  EXPECT_EQ(attacker.damageSum, 7);
  EXPECT_EQ(c.effect.Find(&attacker)->hpDiff, -40);
}

TEST_F(Resolution, CurseCounter) {
  struct Case {
    const char* name;
    std::vector<Skill> attackerSkills;
    bool hitAndAway;
    bool cursed;
    std::vector<std::string> rolled;  // the attacker's resistance rolls, in order
  } cases[] = {
      {"the attacker is cursed", {}, false, true, {}},
      {"curse resistance", {Always(CurseResistant), Always(InvalidatePoisonAndCurse)}, false, false, {"呪い耐性"}},
      {"then the protection", {Never(CurseResistant), Always(InvalidatePoisonAndCurse)}, false, false,
       {"呪い耐性", "保護魔法"}},
      {"hit and away: the resistances still roll first", {Never(CurseResistant), Never(InvalidatePoisonAndCurse)}, true,
       false, {"呪い耐性", "保護魔法"}},
  };
  for (const auto& k : cases) {
    SetUp();
    AddOrbSkill(target, Always(CurseVeil, 50));
    for (const Skill& s : k.attackerSkills) AddOrbSkill(attacker, s);
    Command c = Make(TableArt("レイジングスラッシュ"), {&target});
    // Hit and away on the attacking side refuses the counter only after the resistances have
    // rolled.
    const Outcome o = Run(c, k.hitAndAway ? Support(HitAndAway, &raider) : none, none);
    const CommandEffect* e = c.effect.Find(&attacker);
    EXPECT_EQ(e != nullptr, k.cursed) << k.name;
    if (e) {
      EXPECT_TRUE(e->abnormity[Cursed].isValid) << k.name;
      EXPECT_EQ(e->abnormity[Cursed].abnormality, 50) << k.name;
      // The counter's curse takes the veil's effect, 50, as its degree, at level 0.
      EXPECT_EQ(e->abnormity[Cursed].skillLevel, 0) << k.name;
      EXPECT_TRUE(e->isSpoiled) << k.name;
    }
    EXPECT_EQ(CountLines(o.lines, "山賊は呪い状態になった"), k.cursed ? 1u : 0u) << k.name;
    EXPECT_EQ(CountLines(o.lines, "山賊はカウンターを受けない"), k.hitAndAway ? 1u : 0u) << k.name;
    std::vector<std::string> rolled;
    for (const std::string& l : o.lines) {
      // Collects the roll lines of the two resistances in log order.
      for (const char* s : {"呪い耐性", "保護魔法"}) {
        if (l.find(std::string("「'") + s + "'」") != std::string::npos) rolled.push_back(s);
      }
    }
    EXPECT_EQ(rolled, k.rolled) << k.name;
  }
}

TEST_F(Resolution, StandBackCounterPicksOneOfFourStates) {
  struct Case {
    AbnormityType state;
    std::vector<SkillType> resistances;
  } cases[] = {
      {Poisoned, {PoisonResistant, InvalidatePoisonAndCurse}},
      {Paralyzed, {ParalysisResistant, InvalidateParalysisAndStun}},
      {Blinded, {BlindResistant}},
      {Cursed, {CurseResistant, InvalidatePoisonAndCurse}},
  };
  for (const auto& k : cases) {
    for (bool resisted : {false, true}) {
      SetUp();
      AddOrbSkill(target, Always(StandBack, 50));
      // The attacker fails every resistance but, when asked, the state's last one.
      for (size_t i = 0; i < k.resistances.size(); ++i) {
        const bool fires = resisted && i + 1 == k.resistances.size();
        AddOrbSkill(attacker, fires ? Always(k.resistances[i]) : Never(k.resistances[i]));
      }
      // The one draw of the resolution before the counter's is the hit's.
      // Before the state's draw: the hit's and the stand-back roll's.
      random.Seed(SeedWhere([&](RandomSource& r) {
        // SeedWhere replays the draws before the state's (the hit's Float64 and the stand-back
        // roll) and keeps a seed whose Intn(4) equals k.state, so the four states must have values
        // 0 to 3.
        r.Float64();
        r.Intn(100);
        return r.Intn(4) == static_cast<int64>(k.state);
      }));
      Command c = Make(TableArt("レイジングスラッシュ"), {&target});
      const Outcome o = Run(c);
      const std::string name = String(k.state) + (resisted ? " resisted" : "");
      const CommandEffect* e = c.effect.Find(&attacker);
      EXPECT_EQ(e != nullptr, !resisted) << name;
      if (e) {
        EXPECT_TRUE(e->abnormity[k.state].isValid) << name;
        EXPECT_EQ(e->abnormity[k.state].abnormality, 50) << name;
        EXPECT_TRUE(e->isSpoiled) << name;
      }
      EXPECT_EQ(CountLines(o.lines, "山賊は" + String(k.state) + "状態になった"), resisted ? 0u : 1u) << name;
      size_t rolls = 0;
      for (SkillType s : k.resistances) rolls += CountLines(o.lines, "「'" + String(s) + "'」");
      // Every resistance rolls once, the last included, whether or not it fires.
      EXPECT_EQ(rolls, k.resistances.size()) << name;
    }
  }
}

TEST_F(Resolution, PrideOfMordexStrikesBackFromAQuarter) {
  struct Case {
    const char* name;
    int64 quarterOffset;  // target hit points = a quarter of the maximum + this
    bool hitAndAway;
    bool strikes;
    bool rolled;
  } cases[] = {
      {"at exactly a quarter", 0, false, true, true},
      {"below a quarter", -1, false, true, true},
      {"above a quarter", 1, false, false, false},
      {"hit and away refuses before the roll", 0, true, false, false},
  };
  // The target sits at a quarter of its maximum plus the offset; the counter is rolled only at or
  // below a quarter and never under hit and away.
  for (const auto& k : cases) {
    SetUp();
    AddOrbSkill(target, Always(PrideOfMordex, 500));
    target.hitPoint = target.GetMaxHitPoint() / 4 + k.quarterOffset;
    attacker.status[Paralyzed].isValid = true;  // halves the attacker's defence against the counter
    Command c = Make(TableArt("レイジングスラッシュ"), {&target});
    const Outcome o = Run(c, k.hitAndAway ? Support(HitAndAway, &raider) : none, none);
    const CommandEffect* e = c.effect.Find(&attacker);
    EXPECT_EQ(CountLines(o.lines, "「'意地の一撃'」"), k.rolled ? 1u : 0u) << k.name;
    EXPECT_EQ(CountLines(o.lines, "山賊はカウンターを受けない"), k.hitAndAway ? 1u : 0u) << k.name;
    // prideOfMordex on the target's entry records that the counter struck.
    EXPECT_EQ(c.effect.Find(&target)->prideOfMordex, k.strikes) << k.name;
    if (!k.strikes) {
      EXPECT_EQ(e, nullptr) << k.name;
      continue;
    }
    // Counter attack and defence carry a factor of 100 that the damage divides back out: 500 ×
    // attack / 100 × (1 − halved defence / 500), truncated.
    const double atk2 = 1.0 * 100 * static_cast<double>(target.GetPhysicalAttackPoint());
    const double def2 = 0.5 * 100 * static_cast<double>(attacker.GetPhysicalDefensePoint());
    const auto d = static_cast<int64>(1.0 * (((500 * (atk2 / 100)) / 100) * (1 - (def2 / 100) / 500)));
    ASSERT_NE(e, nullptr) << k.name;
    EXPECT_EQ(e->damage, d) << k.name;
    EXPECT_EQ(e->hpDiff, -d) << k.name;
    // The counter is not flagged isSpoiled, unlike recoil.
    EXPECT_FALSE(e->isSpoiled) << k.name;
    EXPECT_EQ(CountLines(o.lines, Sprintf("山賊は%dのダメージを受けた（%d→%d）", d, attacker.hitPoint,
                                          attacker.hitPoint - d)),
              1u)
        << k.name;
    EXPECT_EQ(attacker.damageSum, c.effect.Find(&target)->damage) << k.name;  // the counter is no credit
  }
}

// The counters are independent: one hit draws all three, and the state
// counter refused by hit-and-away does not skip the last-stand counter.
TEST_F(Resolution, CountersAreIndependentOfEachOther) {
  AddOrbSkill(target, Always(CurseVeil, 50));
  AddOrbSkill(target, Always(StandBack, 50));
  AddOrbSkill(target, Always(PrideOfMordex, 500));
  target.hitPoint = target.GetMaxHitPoint() / 4;
  Command c = Make(TableArt("レイジングスラッシュ"), {&target});
  const Outcome all = Run(c);
  const CommandEffect* e = c.effect.Find(&attacker);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->abnormity[Cursed].isValid);
  EXPECT_TRUE(c.effect.Find(&target)->prideOfMordex);
  EXPECT_GT(e->damage, 0);
  // The stand-back counter rolls once whatever its state draw gives.
  EXPECT_EQ(CountLines(all.lines, "「'近寄るな！'」"), 1u);

  SetUp();
  AddOrbSkill(target, Always(StandBack, 50));
  AddOrbSkill(target, Always(PrideOfMordex, 500));
  target.hitPoint = target.GetMaxHitPoint() / 4;
  Command h = Make(TableArt("レイジングスラッシュ"), {&target});
  // Seeded so the draws counted below start from a known point.
  random.Seed(3);
  const Outcome refused = Run(h, Support(HitAndAway, &raider), none);
  EXPECT_EQ(CountLines(refused.lines, "山賊はカウンターを受けない"), 2u);  // the state counter's, the last stand's
  EXPECT_EQ(h.effect.Find(&attacker), nullptr);
  EXPECT_EQ(EngineDrawsSince(3), 2);  // the stand-back roll and the hit draw: no draw of the state
}

// Many seeded battles between random parties built from the real tables:
// after each command's effect map is applied, no unit is below 0 hit points,
// no unit fell twice, and the attacker was credited with exactly the damage
// it dealt to others.
class RandomBattles : public test::RealTables {
 protected:
  void SetUp() override {
    test::RealTables::SetUp();
    // The current setting is remembered so TearDown can restore it for later tests.
    wasDiscarding_ = platform::ConsoleDiscarding();
    platform::ConsoleSetDiscard(true);  // a few hundred commands: keep the log quiet
  }
  void TearDown() override {
    platform::ConsoleSetDiscard(wasDiscarding_);
    test::RealTables::TearDown();
  }

  std::mt19937_64 gen;
  // Reduces a 64-bit draw modulo n, giving 0 to n − 1; n must be positive.
  int64 Below(int64 n) { return static_cast<int64>(gen() % static_cast<std::uint64_t>(n)); }

  Orb RandomSkillOrb() {
    // A copy of a catalogue skill orb with a random level from 0 to 5.
    Orb o = SkillOrb[static_cast<size_t>(Below(SkillCount))];
    o.Skill.Level = Below(6);
    return o;
  }

  Unit RandomUnit(bool player, int64 index) {
    Unit u;
    if (player) {
      // Player units are copies of UnitList entries; other units are built from a random class.
      u = UnitList[static_cast<size_t>(Below(static_cast<int64>(UnitList.size())))];
    } else {
      const auto c = static_cast<ClassType>(Below(ClassCount));
      u.Name = "敵" + std::to_string(index);
      u.Class = ClassList.at(c);
      u.HpOffsetCoeff = std::array<double, 4>{0.5, 1, 1.5, 2}[static_cast<size_t>(Below(4))];
      if (Below(2) == 0) u.UniqueOrb = RandomSkillOrb();
      // Each arm of the class orb gets a level from 1 to 4, and each art of that arm is taken with
      // chance one half.
      for (Arm arm : u.Class.Orb.Arm) {
        u.ArmLevel[static_cast<size_t>(arm)] = 1 + Below(4);
        for (const Art& a : ArtList) {
          if (a.Arm == arm && Below(2) == 0) u.Art.push_back(a);
        }
      }
    }
    u.Level = Below(21);
    u.Class.Orb.Skill.Level = Below(6);
    for (int64 k = Below(4); k > 0; --k) u.Orb.push_back(RandomSkillOrb());
    // Makes sure there is at least one art, so the command loop can always draw one.
    if (u.Art.empty()) u.Art.push_back(ArtList[static_cast<size_t>(Below(static_cast<int64>(ArtList.size())))]);
    for (Art& a : u.Art) a.Level = Below(6);
    u.ResetStatus();
    // A third at full strength, a third wounded, a third close to falling:
    // recoil and counters then fell attackers in the middle of a command.
    const int64 maxHP = u.GetMaxHitPoint();
    const int64 shape = Below(3);
    // 1 + Below(maxHP) spans 1 to maxHP; the close-to-falling third spans 1 to maxHP / 10.
    u.hitPoint = shape == 0 ? maxHP : shape == 1 ? 1 + Below(maxHP) : 1 + Below(maxHP / 10);
    for (Abnormity& a : u.status) {
      // Each state is set with chance one in six.
      if (Below(6) != 0) continue;
      a.isValid = true;
      a.abnormality = Below(100);
      a.skillLevel = Below(6);
    }
    return u;
  }

  struct Snapshot {
    int64 hp, injury, guts;
  };

 private:
  bool wasDiscarding_ = false;
};

TEST_F(RandomBattles, HitPointsNeverBelowZeroAndOneFallPerCommand) {
  int commands = 0, falls = 0, saves = 0, covers = 0;
  for (std::uint64_t battle = 0; battle < 80; ++battle) {
    // Both generators are seeded from the battle number, so any single battle can be replayed
    // alone.
    gen.seed(battle);
    random.Seed(1000 + battle);
    std::deque<Unit> units;  // addresses stay put as it grows
    Party side[2];
    side[0].camp = Player;
    side[1].camp = static_cast<Camp>(1 + Below(2));
    for (int s = 0; s < 2; ++s) {
      for (int64 n = 1 + Below(5); n > 0; --n) {
        units.push_back(RandomUnit(s == 0 && Below(2) == 0, static_cast<int64>(units.size())));
        side[s].member.push_back(&units.back());
      }
    }
    BattleSupport support[2];
    for (int s = 0; s < 2; ++s) {
      if (Below(3) == 0) continue;
      Unit* owner = side[s].member[static_cast<size_t>(Below(static_cast<int64>(side[s].member.size())))];
      // Two sides in three get a support of one of the first nine types, owned by a random member.
      support[s] = {static_cast<BattleSupportType>(Below(9)), owner, true};
    }
    const int first = static_cast<int>(Below(2));
    // The side that moves first stands down and the other side is marked as defending, as in the
    // slow-start case.
    for (Unit* u : side[first].member) u->defend = false;
    for (Unit* u : side[1 - first].member) u->defend = true;

    for (int turn = 0; turn < 4; ++turn) {
      const int acting = (first + turn) % 2;
      Party& own = side[acting];
      Party& other = side[1 - acting];
      CommandEffectMap turnStart = CommandEffectMap::Make();
      SkillLog turnLog;
      // Turn-start notifications write into a map of their own, which is never applied.
      for (Unit* u : own.member) u->NotifyBattleTurnStart(turnStart, &turnLog);
      for (Unit* from : own.member) {
        // Units that cannot move are skipped, and so is every unit once the other side is all
        // dead.
        if (!from->CanMove() || other.IsAllDead()) continue;
        Command c;
        c.art = from->Art[static_cast<size_t>(Below(static_cast<int64>(from->Art.size())))];
        // Roughly a quarter of retargetable arts have retargeting switched off.
        c.canRetarget = c.art.CanRetarget && Below(4) != 0;
        c.from = from;
        c.fromParty = &own;
        c.targetParty = &other;
        c.strongVertexBonus = Below(3) == 0;
        c.effect = CommandEffectMap::Make();
        if (c.art.Target == AllEnemies) {
          c.target = other.GetLivingMemberList();
        } else {
          c.target = {other.member[static_cast<size_t>(Below(static_cast<int64>(other.member.size())))]};
          // A fallen pick is swapped for a random living member; the all-dead check above ensures
          // there is one.
          if (c.target[0]->hitPoint == 0) c.target[0] = other.GetOneLivingMemberAtRandom();
        }

        std::map<const Unit*, Snapshot> before;
        // Records every unit before the command: hit points, injuries and guts uses.
        for (const Unit& u : units) before[&u] = {u.hitPoint, u.injuryCount, u.manOfGutsCount[0]};
        const int64 creditBefore = from->damageSum;
        for (Unit* t : c.target) {
          // Targets are skipped by their stored hit points; a fall earlier in this command exists
          // only in the effect map.
          if (t->hitPoint != 0) t->ReceiveCommand(c, support[acting], support[1 - acting]);
        }
        ++commands;
        covers += c.isCovering();

        const std::string where = "battle " + std::to_string(battle) + " turn " + std::to_string(turn) + " " +
                                  from->Name + " " + c.art.Name;
        int64 dealt = 0;
        for (auto& [u, e] : c.effect) {
          const int64 after = u->hitPoint + e.hpDiff;
          ASSERT_GE(after, 0) << where << " on " << u->Name;
          ASSERT_LE(after, u->GetMaxHitPoint()) << where << " on " << u->Name;
          // The credit counts damage to every unit except the attacker, matching the rule that
          // recoil and counters earn nothing.
          if (u != from) dealt += e.damage;
        }
        EXPECT_EQ(from->damageSum - creditBefore, dealt) << where;
        for (const Unit& u : units) {
          const Snapshot& b = before.at(&u);
          const CommandEffect* e = c.effect.Find(&u);
          const int64 after = u.hitPoint + (e ? e->hpDiff : 0);
          const int64 fell = u.injuryCount - b.injury;
          ASSERT_TRUE(fell == 0 || fell == 1) << where << " on " << u.Name;
          // A unit fell exactly when it started above 0 and ends at 0.
          EXPECT_EQ(fell == 1, b.hp > 0 && after == 0) << where << " on " << u.Name;
          ASSERT_LE(u.manOfGutsCount[0] - b.guts, 1) << where << " on " << u.Name;
          // Resolution must leave hitPoint unchanged; only the map carries the changes.
          EXPECT_EQ(u.hitPoint, b.hp) << where << ": resolution changed hit points";
          falls += static_cast<int>(fell);
          saves += static_cast<int>(u.manOfGutsCount[0] - b.guts);
        }

        // Apply as the battle scene does.
        from->Use(c.art);
        for (auto& [u, e] : c.effect) {
          // Clamped at 0, although the checks above already keep the sum there.
          u->hitPoint = std::max<int64>(0, u->hitPoint + e.hpDiff);
          for (size_t i = 0; i < e.abnormity.size(); ++i) {
            if (!e.abnormity[i].isValid) continue;
            Abnormity& mine = u->status[i];
            // A valid state that is already deeper is kept; otherwise the new degree replaces it,
            // and the level takes the larger of the two.
            const bool keep = mine.isValid && mine.abnormality > e.abnormity[i].abnormality;
            mine.abnormality = keep ? mine.abnormality : e.abnormity[i].abnormality;
            mine.skillLevel = std::max(mine.skillLevel, e.abnormity[i].skillLevel);
            mine.isValid = true;
          }
        }
      }
    }
    CommandEffectMap end = CommandEffectMap::Make();
    for (int s = 0; s < 2; ++s) {
      for (Unit* u : side[s].member) {
        // End-of-battle notifications for every unit, after which hit points must still be in
        // range.
        u->NotifyBattleEnd(support[s], end);
        EXPECT_GE(u->hitPoint, 0);
        EXPECT_LE(u->hitPoint, u->GetMaxHitPoint());
      }
    }
  }
  // The battles reached the cases that matter.
  EXPECT_GE(commands, 300);
  EXPECT_GT(falls, 10);
  EXPECT_GT(covers, 0);
  // RecordProperty adds the counts to googletest's XML report.
  RecordProperty("commands", commands);
  RecordProperty("falls", falls);
  RecordProperty("saves", saves);
}

}  // namespace
}  // namespace vs
