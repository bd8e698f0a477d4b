/*
 * Tests the abnormal states held in a Status: their names and kinds, the multipliers they give,
 * how clearing them works, and the text that lists them. It also tests battle support names, help
 * texts and the activation check. With builds a Status that has the listed states marked valid and
 * every other field at its default.
 */
#include "rules/status.h"

#include <gtest/gtest.h>

#include "rules/battlesupport.h"
#include "rules/unit.h"

namespace vs {
namespace {

Status With(std::initializer_list<AbnormityType> valid) {
  Status s;
  for (AbnormityType t : valid) s[t].isValid = true;
  return s;
}

TEST(AbnormityType, TextsAndKinds) {
  const char* want[] = {"毒", "マヒ", "暗闇", "呪い", "スタン", "ショック", "封印", ""};
  // The loop also reaches AbnormityTypeCount, whose name is empty. Only types above 3 are
  // temporal.
  for (int64 t = 0; t <= AbnormityTypeCount; ++t) {
    EXPECT_EQ(String(static_cast<AbnormityType>(t)), want[t]) << t;
    EXPECT_EQ(IsTemporal(static_cast<AbnormityType>(t)), t > 3) << t;
  }
  EXPECT_EQ(String(static_cast<AbnormityType>(-1)), "");
}

// The multipliers are: poison and paralysis lower attack to 0.6 and defense to 0.5, blindness
// lowers accuracy to 0.5 and blocks evasion, shock raises received damage 1.5 times, and stun
// blocks evasion. Curse and seal change no multiplier but still count as bad states.
TEST(Status, Multipliers) {
  struct Case {
    std::initializer_list<AbnormityType> valid;
    double pa, ma, pd, md, acc, recv;
    bool evade;
  } cases[] = {
      {{}, 1, 1, 1, 1, 1, 1, true},           {{Poisoned, Paralyzed}, 0.6, 0.6, 0.5, 0.5, 1, 1, true},
      {{Blinded}, 1, 1, 1, 1, 0.5, 1, false}, {{Stunned}, 1, 1, 1, 1, 1, 1, false},
      {{Shocked}, 1, 1, 1, 1, 1, 1.5, true},  {{Cursed, SkillSealed}, 1, 1, 1, 1, 1, 1, true},
  };
  for (const auto& c : cases) {
    Status s = With(c.valid);
    SCOPED_TRACE(s.String());
    EXPECT_EQ(s.PhysicalAttackCast(), c.pa);
    EXPECT_EQ(s.MagicalAttackCast(), c.ma);
    EXPECT_EQ(s.PhysicalDefenseCast(), c.pd);
    EXPECT_EQ(s.MagicalDefenseCast(), c.md);
    EXPECT_EQ(s.AttackAccuracyCast(), c.acc);
    EXPECT_EQ(s.ReceiveDamageCast(), c.recv);
    EXPECT_EQ(s.CanEvade(), c.evade);
    EXPECT_EQ(s.HasBadStatus(), c.valid.size() > 0);
  }
}

// The seal level is read only while the seal is valid. Otherwise it is -1, so even a level-0 seal
// differs from having no seal.
TEST(Status, SealLevelOnlyWhenValid) {
  Status s;
  s[SkillSealed].skillLevel = 4;
  EXPECT_EQ(s.SkillSealedLevel(), -1);
  s[SkillSealed].isValid = true;
  EXPECT_EQ(s.SkillSealedLevel(), 4);
  s[SkillSealed].skillLevel = 0;
  EXPECT_EQ(s.SkillSealedLevel(), 0);
}

// ClearTemporalAbnormity drops only temporal states and zeroes their skill levels but keeps their
// degree. ClearAbnormity only unmarks validity.
TEST(Status, ClearingKeepsDegrees) {
  Status s = With({Poisoned, Stunned, SkillSealed});
  s[Poisoned].abnormality = 40;
  s[Stunned].abnormality = 30;
  s[Stunned].skillLevel = 5;
  s[SkillSealed].skillLevel = 3;

  Status t = s;
  t.ClearTemporalAbnormity();
  EXPECT_TRUE(t[Poisoned].isValid);
  EXPECT_EQ(t[Poisoned].abnormality, 40);
  EXPECT_FALSE(t[Stunned].isValid);
  EXPECT_EQ(t[Stunned].abnormality, 30);
  EXPECT_EQ(t[Stunned].skillLevel, 0);
  EXPECT_EQ(t[SkillSealed].skillLevel, 0);

  s.ClearAbnormity();
  EXPECT_FALSE(s.HasBadStatus());
  EXPECT_EQ(s[Poisoned].abnormality, 40);
  EXPECT_EQ(s[Stunned].skillLevel, 5);  // validity only
}

// Names are joined with a full-width comma in type order, whatever order the states were set in.
TEST(Status, StringJoinsValidStatesInTypeOrder) {
  EXPECT_EQ(Status{}.String(), "");
  EXPECT_EQ(With({Shocked, Cursed}).String(), "呪い，ショック");
  EXPECT_EQ(With({SkillSealed, Poisoned, Blinded}).String(), "毒，暗闇，封印");
}

// A kind out of range reads as no support, both in its name and in its help text.
TEST(BattleSupportType, NamesAndHelp) {
  EXPECT_EQ(String(NoBattleSupport), "－");
  EXPECT_EQ(Explain(NoBattleSupport), "サポートなし");
  EXPECT_EQ(String(Block), "ブロック");
  EXPECT_EQ(Explain(InFight), "互いの攻撃を回避不能にし\nディーンの攻撃威力を1.5倍にする");
  EXPECT_EQ(String(RecoverVitality), "生命力回復");
  EXPECT_EQ(String(static_cast<BattleSupportType>(9)), "－");
  EXPECT_EQ(Explain(static_cast<BattleSupportType>(-1)), "サポートなし");
}

// A support fires only for the asked kind while its owner has hit points and is not stunned. Its
// own valid flag is not checked.
TEST(BattleSupport, JudgeActivation) {
  Unit owner;
  owner.hitPoint = 100;
  struct Case {
    const char* name;
    BattleSupport support;
    int64 hp;
    bool stunned;
    BattleSupportType asked;
    bool want;
  } cases[] = {
      {"no support, kind 0", BattleSupport{}, 100, false, NoBattleSupport, false},
      {"fit owner", {Block, &owner, true}, 100, false, Block, true},
      {"valid flag not consulted", {Block, &owner, false}, 100, false, Block, true},
      {"other kind", {Block, &owner, true}, 100, false, InFight, false},
      {"fallen owner", {Block, &owner, true}, 0, false, Block, false},
      {"stunned owner", {Block, &owner, true}, 100, true, Block, false},
  };
  for (const auto& c : cases) {
    owner.hitPoint = c.hp;
    owner.status[Stunned].isValid = c.stunned;
    EXPECT_EQ(c.support.JudgeActivation(c.asked), c.want) << c.name;
  }
}

}  // namespace
}  // namespace vs
