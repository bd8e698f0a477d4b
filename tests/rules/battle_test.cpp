// The battle records: effect maps and their merging rules, the skill log,
// commands.
#include "rules/battle.h"

#include <gtest/gtest.h>

#include <functional>

#include "rules/party.h"
#include "rules/unit.h"
#include "tables.h"

namespace vs {
namespace {

// Builds a state value for the merge tests; dummy defaults to false.
Abnormity State(bool valid, int64 degree, int64 level, bool dummy = false) {
  Abnormity a;
  a.DummyVariable = dummy;
  a.isValid = valid;
  a.abnormality = degree;
  a.skillLevel = level;
  return a;
}

// Each operation creates the unit's entry on first touch; the check against a blank CommandEffect
// shows that the field it tests is false or zero by default.
TEST(CommandEffectMap, EachOperationSetsItsOwnFieldOnDemand) {
  struct Case {
    const char* name;
    std::function<void(CommandEffectMap&, Unit*)> op;
    std::function<bool(const CommandEffect&)> holds;
  } cases[] = {
      {"HitPoint", [](CommandEffectMap& m, Unit* u) { m.HitPoint(u, -30); },
       [](const CommandEffect& e) { return e.hpDiff == -30; }},
      {"Damage", [](CommandEffectMap& m, Unit* u) { m.Damage(u, 45); },
       [](const CommandEffect& e) { return e.damage == 45; }},
      {"Dodged", [](CommandEffectMap& m, Unit* u) { m.Dodged(u); }, [](const CommandEffect& e) { return e.isDodged; }},
      {"Covered", [](CommandEffectMap& m, Unit* u) { m.Covered(u); },
       [](const CommandEffect& e) { return e.isCovered; }},
      {"Covering", [](CommandEffectMap& m, Unit* u) { m.Covering(u); },
       [](const CommandEffect& e) { return e.isCovering; }},
      {"Reflected", [](CommandEffectMap& m, Unit* u) { m.Reflected(u); },
       [](const CommandEffect& e) { return e.isReflected; }},
      {"Reflecting", [](CommandEffectMap& m, Unit* u) { m.Reflecting(u); },
       [](const CommandEffect& e) { return e.isReflecting; }},
      {"Spoiled", [](CommandEffectMap& m, Unit* u) { m.Spoiled(u); },
       [](const CommandEffect& e) { return e.isSpoiled; }},
      {"Paralyzed", [](CommandEffectMap& m, Unit* u) { m.Paralyzed(u); },
       [](const CommandEffect& e) { return e.isParalyzed; }},
      {"PrideOfMordex", [](CommandEffectMap& m, Unit* u) { m.PrideOfMordex(u); },
       [](const CommandEffect& e) { return e.prideOfMordex; }},
      {"BraveHearted", [](CommandEffectMap& m, Unit* u) { m.BraveHearted(u); },
       [](const CommandEffect& e) { return e.braveHearted; }},
      {"Abnormity", [](CommandEffectMap& m, Unit* u) { m.Abnormity(u, Blinded, State(true, 50, 5)); },
       [](const CommandEffect& e) { return e.abnormity[Blinded].isValid && e.abnormity.String() == "暗闇"; }},
  };
  for (const auto& c : cases) {
    Unit u, other;
    // Make gives a usable map, unlike a default-constructed one, which the death test below shows.
    CommandEffectMap m = CommandEffectMap::Make();
    EXPECT_EQ(m.Find(&u), nullptr) << c.name;
    c.op(m, &u);
    ASSERT_NE(m.Find(&u), nullptr) << c.name;
    EXPECT_TRUE(c.holds(*m.Find(&u))) << c.name;
    // Nothing else in the entry moved.
    CommandEffect blank;
    EXPECT_FALSE(c.holds(blank)) << c.name;
    EXPECT_EQ(m.Find(&other), nullptr) << c.name;
    EXPECT_EQ(m.size(), 1u) << c.name;
  }
}

TEST(CommandEffectMap, SumsAddUpAndEntriesKeepTheirFirstTouchOrder) {
  Unit a, b, c;
  CommandEffectMap m = CommandEffectMap::Make();
  m.HitPoint(&b, -30);
  // A zero damage still creates an entry for a.
  m.Damage(&a, 0);
  m.HitPoint(&b, -20);
  m.Damage(&b, 50);
  m.Damage(&b, 7);
  m.Dodged(&c);
  // Sums accumulate per unit: -30 + -20 = -50 and 50 + 7 = 57.
  EXPECT_EQ(m.Find(&b)->hpDiff, -50);
  EXPECT_EQ(m.Find(&b)->damage, 57);
  EXPECT_EQ(m.Find(&a)->damage, 0);
  std::vector<Unit*> order;
  for (auto& [u, e] : m) order.push_back(u);
  // Iteration follows the first touch of each unit (b, a, c), not the order of the addresses.
  EXPECT_EQ(order, (std::vector<Unit*>{&b, &a, &c}));
  // A handle: copies share the entries, as the battle scene's command list does.
  CommandEffectMap copy = m;
  copy.Covered(&a);
  EXPECT_TRUE(m.Find(&a)->isCovered);
}

TEST(CommandEffectMap, StatesKeepTheLargerDegreeAndTheLargerLevel) {
  struct Step {
    Abnormity stored;
    Abnormity want;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"weaker poison over a strong one",
       {{State(true, 50, 5), State(true, 50, 5)}, {State(false, 30, 0), State(false, 50, 5)}}},
      {"then a deeper one of a lower level",
       {{State(true, 50, 5), State(true, 50, 5)},
        {State(true, 30, 0), State(true, 50, 5)},
        {State(true, 70, 2), State(true, 70, 5)}}},
      {"the dummy flag comes from the new state",
       {{State(true, 10, 1, true), State(true, 10, 1, true)}, {State(true, 5, 3, false), State(true, 10, 3, false)}}},
      {"into an empty slot", {{State(true, 0, 0), State(true, 0, 0)}}},
      {"negative degrees lose to the empty slot's 0", {{State(true, -20, 0), State(true, 0, 0)}}},
  };
  for (const auto& c : cases) {
    Unit u;
    CommandEffectMap m = CommandEffectMap::Make();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      m.Abnormity(&u, Poisoned, c.steps[i].stored);
      const Abnormity& got = m.Find(&u)->abnormity[Poisoned];
      const Abnormity& want = c.steps[i].want;
      EXPECT_EQ(got.isValid, want.isValid) << c.name << " step " << i;
      EXPECT_EQ(got.abnormality, want.abnormality) << c.name << " step " << i;
      EXPECT_EQ(got.skillLevel, want.skillLevel) << c.name << " step " << i;
      EXPECT_EQ(got.DummyVariable, want.DummyVariable) << c.name << " step " << i;
    }
    // The other slots stay empty.
    for (int64 t = Paralyzed; t < AbnormityTypeCount; ++t) EXPECT_FALSE(m.Find(&u)->abnormity[t].isValid);
  }
}

TEST(CommandEffectMapDeathTest, AMapNeverMadeReadsAsEmptyButStopsWhenWrittenTo) {
  Unit u;
  CommandEffectMap never;
  EXPECT_FALSE(never.IsMade());
  EXPECT_EQ(never.Find(&u), nullptr);
  EXPECT_TRUE(never.empty());
  EXPECT_EQ(never.begin(), never.end());
  const std::function<void()> writes[] = {
      [&] { never.HitPoint(&u, 1); },  [&] { never.Damage(&u, 1); },
      [&] { never.Covering(&u); },     [&] { never.BraveHearted(&u); },
      [&] { never.Abnormity(&u, Cursed, State(true, 1, 0)); },
  };
  for (const auto& w : writes) {
    // The failure message must reach stderr, which EXPECT_EXIT matches against; the write must end
    // the process with code 1.
    EXPECT_EXIT(
        {
          test::LogToStderr();
          w();
        },
        testing::ExitedWithCode(1), "CommandEffect が初期化されていない状態で進行中！");
  }
}

TEST(CommandEffectMapDeathTest, StateTypeOutsideTheSevenStops) {
  Unit u;
  CommandEffectMap m = CommandEffectMap::Make();
  // Both one past the last type and -1 are out of range.
  for (auto t : {AbnormityTypeCount, static_cast<AbnormityType>(-1)}) {
    EXPECT_EXIT(
        {
          test::LogToStderr();
          m.Abnormity(&u, t, State(true, 1, 0));
        },
        testing::ExitedWithCode(1), "範囲外");
  }
}

TEST(SkillLog, AppendKeepsOnePairAndTheFirstAppendOrder) {
  Unit a, b;
  SkillLog log;
  log.Append(&a, "かばう");
  log.Append(&a, "かばう");
  log.Append(&b, "かばう");
  log.Append(&a, "スナイプ");
  log.Append(&b, "かばう");
  // Append skips an exact repeat of a (unit, name) pair, so the five calls leave three entries in
  // the order they first appeared.
  ASSERT_EQ(log.list.size(), 3u);
  EXPECT_EQ(log.list[0].unit, &a);
  EXPECT_EQ(log.list[0].skillName, "かばう");
  EXPECT_EQ(log.list[1].unit, &b);
  EXPECT_EQ(log.list[1].skillName, "かばう");
  EXPECT_EQ(log.list[2].unit, &a);
  EXPECT_EQ(log.list[2].skillName, "スナイプ");
}

TEST(Command, IsCoveringLooksAtEveryEntry) {
  Unit a, b;
  Command c;
  EXPECT_FALSE(c.isCovering());  // a map never made
  c.effect = CommandEffectMap::Make();
  EXPECT_FALSE(c.isCovering());
  c.effect.Covered(&a);
  c.effect.Damage(&b, 3);
  // Only an isCovering flag counts; a covered unit or a damage entry does not.
  EXPECT_FALSE(c.isCovering());
  c.effect.Covering(&b);
  EXPECT_TRUE(c.isCovering());
  // A default Command has the enemy-attack type.
  EXPECT_EQ(c.commandType, CommandTypeEnemyAttack);
}

// Two parties of chosen camps, each with one living member unless told.
struct TwoParties {
  // Each unit starts with 10 hit points so both parties count as alive; mover is party 0 and
  // stander is party 1.
  Unit moverUnit, standerUnit;
  Party mover, stander;
  Battle b;
  TwoParties(Camp moverCamp, Camp standerCamp) {
    moverUnit.hitPoint = 10;
    standerUnit.hitPoint = 10;
    mover.camp = moverCamp;
    mover.member = {&moverUnit};
    stander.camp = standerCamp;
    stander.member = {&standerUnit};
    b.party = {&mover, &stander};
  }
};

TEST(Battle, AFreshBattleHasNoSupports) {
  Battle b;
  for (const BattleSupport& s : b.battleSupport) {
    EXPECT_EQ(s.typ, NoBattleSupport);
    EXPECT_EQ(s.owner, nullptr);
    EXPECT_FALSE(s.valid);
  }
  EXPECT_EQ(b.state, BattleStarting);
  EXPECT_FALSE(b.ambushed);
}

TEST(Battle, SidesAndTurnOrder) {
  struct Case {
    const char* name;
    Camp moverCamp, standerCamp;
    bool ambushed;
    // 'm' the mover, 's' the stander, '-' none
    char player, notPlayer, first, second, left, right;
    bool playerBattle;
  } cases[] = {
      {"player attacks", Player, Enemy, false, 'm', 's', 'm', 's', 's', 'm', true},
      {"player defends", Enemy, Player, false, 's', 'm', 'm', 's', 'm', 's', true},
      {"player defends from an ambush", Enemy, Player, true, 's', 'm', 's', 'm', 'm', 's', true},
      {"enemy moves onto the third force", Enemy, ThirdForce, false, '-', 'm', 'm', 's', 's', 'm', false},
      {"third force ambushes the enemy", Enemy, ThirdForce, true, '-', 'm', 's', 'm', 's', 'm', false},
  };
  for (const auto& c : cases) {
    TwoParties t(c.moverCamp, c.standerCamp);
    t.b.ambushed = c.ambushed;
    auto pick = [&](char which) -> Party* {
      return which == 'm' ? &t.mover : which == 's' ? &t.stander : nullptr;
    };
    EXPECT_EQ(t.b.GetPlayerParty(), pick(c.player)) << c.name;
    EXPECT_EQ(t.b.GetNotPlayerParty(), pick(c.notPlayer)) << c.name;
    EXPECT_EQ(t.b.IsPlayerBattle(), c.playerBattle) << c.name;
    EXPECT_EQ(t.b.GetFirstTurnParty(), pick(c.first)) << c.name;
    EXPECT_EQ(t.b.GetSecondTurnParty(), pick(c.second)) << c.name;
    EXPECT_EQ(t.b.GetNTurnParty(0), pick(c.first)) << c.name;
    EXPECT_EQ(t.b.GetNTurnParty(1), pick(c.second)) << c.name;
    EXPECT_EQ(t.b.GetMovingParty(), &t.mover) << c.name;
    EXPECT_EQ(t.b.GetLeftParty(), pick(c.left)) << c.name;
    EXPECT_EQ(t.b.GetRightParty(), pick(c.right)) << c.name;
    EXPECT_EQ(t.b.GetLeftRightParty(0), pick(c.left)) << c.name;
    EXPECT_EQ(t.b.GetLeftRightParty(1), pick(c.right)) << c.name;
    // In the first turn the first-turn party attacks; in the second turn the roles swap.
    t.b.state = FirstTurn;
    EXPECT_EQ(t.b.GetCurrentAttackerDefenderParty(), std::make_pair(pick(c.first), pick(c.second))) << c.name;
    t.b.state = SecondTurn;
    EXPECT_EQ(t.b.GetCurrentAttackerDefenderParty(), std::make_pair(pick(c.second), pick(c.first))) << c.name;
  }
}

TEST(Battle, PartyIndexSupportsAndSurvival) {
  TwoParties t(Player, Enemy);
  // The index is the party's position in b.party, found by comparing pointers.
  EXPECT_EQ(t.b.GetPartyIndex(&t.mover), 0);
  EXPECT_EQ(t.b.GetPartyIndex(&t.stander), 1);
  // battleSupport is indexed like b.party, so slot 1 belongs to the stander.
  t.b.battleSupport[1] = {Block, &t.standerUnit, true};
  EXPECT_EQ(t.b.GetBattleSupportOf(&t.stander).typ, Block);
  EXPECT_EQ(t.b.GetBattleSupportOf(&t.mover).typ, NoBattleSupport);
  // GetBattleSupportOf returns a reference into battleSupport, so writing through it changes the
  // stored entry.
  t.b.GetBattleSupportOf(&t.mover).typ = InFight;  // the support choice writes through it
  EXPECT_EQ(t.b.battleSupport[0].typ, InFight);
  // The same party on both sides: index 0 is compared first.
  t.b.party = {&t.mover, &t.mover};
  EXPECT_EQ(t.b.GetPartyIndex(&t.mover), 0);
  EXPECT_EQ(t.b.GetBattleSupportOf(&t.mover).typ, InFight);

  struct Case {
    const char* name;
    int64 moverHp, standerHp;
    bool standerEmpty;
    bool alive;
  } cases[] = {
      {"both stand", 1, 1, false, true},
      {"mover down", 0, 1, false, false},
      {"stander down", 1, 0, false, false},
      {"stander without members", 1, 1, true, false},
  };
  for (const auto& c : cases) {
    TwoParties p(Player, Enemy);
    p.moverUnit.hitPoint = c.moverHp;
    p.standerUnit.hitPoint = c.standerHp;
    if (c.standerEmpty) p.stander.member.clear();
    EXPECT_EQ(p.b.IsEveryPartyAlive(), c.alive) << c.name;
  }
}

TEST(BattleDeathTest, GettersStopOnValuesThatCannotOccur) {
  TwoParties t(Player, Enemy);
  Party stranger;
  struct Case {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { t.b.GetPartyIndex(&stranger); }, "unreachable!"},
      {[&] { t.b.GetNTurnParty(2); }, "Unreachable here ... GetNTurnParty"},
      {[&] {
         t.b.state = SecondTurnArtsChoosing;
         t.b.GetCurrentAttackerDefenderParty();
       },
       "unreachable! 5"},
      {[&] { t.b.GetLeftRightParty(-1); }, "GetLeftRightParty に 0/1 以外が渡された！"},
      {[&] { t.b.GetBattleSupportOf(&stranger); }, "GetBattleSupportOf に無効なパーティのアドレスが渡された！"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          test::LogToStderr();
          c.call();
        },
        testing::ExitedWithCode(1), c.message);
  }
}

}  // namespace
}  // namespace vs
