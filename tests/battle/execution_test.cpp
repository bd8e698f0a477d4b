/*
 * Drives BattleCommandExecScene, the scene that carries out one turn's commands, on a fixture
 * battle set to its first turn. Each test builds commands with Strike and installs the scene as
 * the battle's subscene with Exec. It then steps Update or calls ApplyCommand and reads the
 * outcome: the art use count as the sign that a command's results have landed, the popups left in
 * the scene's effect list, the battle's state and the global HighSpeedMode. The scene leaving the
 * subscene slot, or its command index moving on, marks its end.
 */
#include "battle/execution.h"

#include <gtest/gtest.h>

#include "battle/battlescene.h"
#include "battlescenefixture.h"
#include "harness/harness.h"
#include "platform/input.h"

namespace vs {
namespace {

// One turn's execution on a battle already in its first turn: an attacking
// computer party against a defending player party, both of two units.
class Execution : public test::BattleStage {
 public:
  // Two computer fighters face two heroes, all at level 5, with every skill cleared so only the
  // rules under test act on a command. The state is forced to FirstTurn so that an ending turn
  // leads to the second turn.
  void SetUp() override {
    BattleStage::SetUp();
    // Cases of a table call this again for a fresh stage.
    units.clear();
    foes = Party{};
    heroes = Party{};
    Place(foes, Enemy, 0, 50);
    Place(heroes, Player, 1);
    a0 = Computer(foes, "帝国兵", Fighter, 5, "ファイター：パワー");
    a1 = Computer(foes, "帝国兵", Fighter, 5, "ファイター：パワー");
    h0 = Hero(heroes, 0, 5);
    h1 = Hero(heroes, 1, 5);
    for (Unit* u : {a0, a1, h0, h1}) test::ClearSkills(*u);
    scene = Start(foes, heroes);
    scene->battle.state = FirstTurn;
  }

  // A command of the attacker's first art against the targets.
  Command Strike(Unit* from, std::vector<Unit*> targets) {
    // The effect map starts empty. Tests either let the scene fill it or record results into it
    // themselves before ApplyCommand.
    Command c;
    c.art = from->Art.at(0);
    c.from = from;
    c.fromParty = &foes;
    c.targetParty = &heroes;
    c.target = std::move(targets);
    c.effect = CommandEffectMap::Make();
    return c;
  }
  std::shared_ptr<BattleCommandExecScene> Exec(std::vector<Command> list) {
    // The tests watch the subscene slot: the exec scene is done once the battle's subscene is no
    // longer this scene.
    auto e = std::make_shared<BattleCommandExecScene>(std::move(list), scene.get());
    scene->subscene = e;
    return e;
  }
  static int64 Uses(const Unit* u) {
    // Sums artCount over all arts, so a value of 1 means the attacker's single command has been
    // counted once.
    int64 n = 0;
    for (auto& [id, k] : u->artCount) n += k;
    return n;
  }
  int DamagePopups(BattleCommandExecScene& e) const {
    int n = 0;
    // Counts by dynamic type, since the list holds damage and state popups side by side.
    for (auto& p : e.battleSceneEffectList.list) n += dynamic_cast<CharacterDamagePopupEffect*>(p.get()) != nullptr;
    return n;
  }
  std::vector<CharacterStatePopupEffect*> StatePopups(BattleCommandExecScene& e) const {
    std::vector<CharacterStatePopupEffect*> out;
    for (auto& p : e.battleSceneEffectList.list) {
      if (auto* s = dynamic_cast<CharacterStatePopupEffect*>(p.get())) out.push_back(s);
    }
    return out;
  }

  Party foes, heroes;
  Unit *a0 = nullptr, *a1 = nullptr, *h0 = nullptr, *h1 = nullptr;
  std::shared_ptr<BattleScene> scene;
};

TEST_F(Execution, ACommandTakesItsUpdatesAndLandsOnceAtItsFrame) {
  struct Case {
    const char* what;
    bool fast;
    int toggleAt;  // the update at which high-speed mode flips; 0 never
    int landsAt, endsAt;
  };
  // Normal speed lands at update 61 and ends at 121; high speed lands at 33 and ends at 64. A zero
  // in landsAt or endsAt leaves that value unchecked, because flipping the mode near the frame may
  // move it. Only the single use of the art is demanded then.
  const Case cases[] = {
      {"normal", false, 0, 61, 121},
      {"high speed", true, 0, 33, 64},
      {"switched on just before the frame", false, 58, 0, 0},
      {"switched off just before the frame", true, 31, 0, 0},
      {"switched on right at the frame", false, 61, 61, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    HighSpeedMode = c.fast;
    // Clears every status, so neither paralysis nor another state changes the strike.
    a0->status = {};
    auto e = Exec({Strike(a0, {h0})});
    int landed = 0, ended = 0;
    // Capped at 400 updates so a scene that never ends fails the checks instead of hanging.
    for (int u = 1; u <= 400 && !ended; ++u) {
      if (u == c.toggleAt) HighSpeedMode = !HighSpeedMode;
      e->Update();
      if (!landed && Uses(a0) == 1) landed = u;
      if (scene->subscene != e || e->commandIndex == 1) ended = u;
    }
    EXPECT_EQ(Uses(a0), 1);  // exactly once whatever the switching
    if (c.landsAt) {
      EXPECT_EQ(landed, c.landsAt);
    }
    if (c.endsAt) {
      EXPECT_EQ(ended, c.endsAt);
    }
    EXPECT_GT(ended, landed);
    HighSpeedMode = false;
  }
}

TEST_F(Execution, AnEmptyTurnEndsOnTheFirstUpdateAndTheSecondTurnStarts) {
  auto e = Exec({});
  // An empty list ends at once: the subscene is released, the state moves from FirstTurn to the
  // second turn's art choosing, and the scene's time counter restarts at 0.
  e->Update();
  EXPECT_EQ(scene->subscene, nullptr);
  EXPECT_EQ(scene->battle.state, SecondTurnArtsChoosing);
  EXPECT_EQ(scene->t, 0);
}

TEST_F(Execution, TheLastFallOfASideEndsTheTurnsWithoutASecondTurn) {
  // h0 is already down, so h1 is the heroes' last standing unit.
  h0->hitPoint = 0;
  h1->hitPoint = 1;
  auto e = Exec({Strike(a0, {h1}), Strike(a1, {h1})});
  // The first command fells the last hero; the second never starts.
  for (int u = 0; u < 400 && scene->subscene == e; ++u) {
    e->Update();
    if (h1->hitPoint > 0 && Uses(a0) == 1) h1->hitPoint = 0;  // a miss must not keep this case alive
  }
  // BattleFinalizing, rather than SecondTurnArtsChoosing, shows that the second turn was skipped.
  EXPECT_EQ(scene->battle.state, BattleFinalizing);
  EXPECT_EQ(Uses(a1), 0);
}

TEST_F(Execution, CommandStartSettlesWhoIsHit) {
  struct Case {
    const char* what;
    uint64_t seed;
    bool paralysed, reflexSupport, firstTargetFallen;
    // after the start
    size_t targets;
    bool attackerShocked;
  };
  // Draws: the paralysis roll (below 100) comes first when the attacker is
  // paralysed, then the reflex draw in [0, 1) when the defenders have the support.
  const uint64_t paralysedFails = test::SeedForDraws({10});
  const uint64_t paralysedActs = test::SeedForDraws({70});
  const uint64_t reflexFires = test::SeedWhere([](RandomSource& r) { return r.Float64() < 0.25; });
  const uint64_t reflexIdle = test::SeedWhere([](RandomSource& r) { return r.Float64() >= 0.25; });
  const Case cases[] = {
      {"a paralysed attacker that fails its roll hits nobody", paralysedFails, true, false, false, 0, false},
      {"a paralysed attacker that passes strikes", paralysedActs, true, false, false, 1, false},
      {"a Reflex Action shocks the attacker at once", reflexFires, false, true, false, 0, true},
      {"a Reflex Action that does not fire", reflexIdle, false, true, false, 1, false},
      {"a fallen single target is replaced by a living one", 1, false, false, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.paralysed) a0->status[Paralyzed].isValid = true;
    if (c.reflexSupport) scene->battle.battleSupport[1] = BattleSupport{ReflexAction, h1, true};
    if (c.firstTargetFallen) h0->hitPoint = 0;
    const int64 hp0 = h0->hitPoint;
    auto e = Exec({Strike(a0, {h0})});
    // The seed is set right before the first update, so the draws made at the command's start come
    // from it.
    random.Seed(c.seed);
    e->Update();  // the command's start
    // The first Update runs the command's start. It settles the targets and the attacker's own
    // entry in the effect map before any result lands.
    Command& cmd = *e->GetCurrentCommand();
    EXPECT_EQ(cmd.target.size(), c.targets);
    EXPECT_EQ(a0->status[Shocked].isValid, c.attackerShocked);
    if (c.firstTargetFallen) {
      ASSERT_EQ(cmd.target.size(), 1u);
      EXPECT_EQ(cmd.target[0], h1);
    }
    const CommandEffect* own = cmd.effect.Find(a0);
    // isParalyzed is expected only when the paralysed attacker's roll left it with no target.
    // isReflected is expected only when the attacker was shocked.
    EXPECT_EQ(own != nullptr && own->isParalyzed, c.paralysed && c.targets == 0);
    EXPECT_EQ(own != nullptr && own->isReflected, c.attackerShocked);
    if (c.attackerShocked) {
      ASSERT_NE(cmd.effect.Find(h1), nullptr);
      EXPECT_TRUE(cmd.effect.Find(h1)->isReflecting);
    }
    // Up to the frame the results land: the art's use counts in every case.
    while (Uses(a0) == 0) e->Update();
    if (c.targets == 0) {
      EXPECT_EQ(h0->hitPoint, hp0);
      EXPECT_EQ(DamagePopups(*e), 0);
      // Only the shock's label comes up, for the reflected attacker.
      auto labels = StatePopups(*e);
      ASSERT_EQ(labels.size(), c.attackerShocked ? 1u : 0u);
      if (c.attackerShocked) {
        EXPECT_EQ(labels[0]->a, Shocked);
      }
    } else {
      EXPECT_GE(DamagePopups(*e), 1);
    }
  }
}

TEST_F(Execution, ApplyStepLandsTheRecordedResults) {
  struct Case {
    const char* what;
    // record writes results into the command as if the command's start had computed them. check
    // reads the battle after ApplyCommand has applied them.
    std::function<void(Execution&, Command&)> record;
    std::function<void(Execution&, BattleCommandExecScene&)> check;
  };
  const Case cases[] = {
      {"hit points stop at 0 and a fallen foe gives kill experience",
       [](Execution& f, Command& c) {
         f.a1->hitPoint = 30;
         c.effect.HitPoint(f.a1, -50);
         c.effect.HitPoint(f.a1, -500);  // recoil and counters add up
         c.effect.Damage(f.a1, 550);
       },
       [](Execution& f, BattleCommandExecScene& e) {
         // a1 has 30 hit points and loses 550, so its hit points stop at 0 rather than going
         // negative.
         EXPECT_EQ(f.a1->hitPoint, 0);
         EXPECT_EQ(f.foes.givenExp, 50);
         EXPECT_EQ(f.DamagePopups(e), 1);
       }},
      {"a fallen hero gives no experience",
       [](Execution& f, Command& c) { c.effect.HitPoint(f.h0, -100000); },
       [](Execution& f, BattleCommandExecScene&) {
         EXPECT_EQ(f.h0->hitPoint, 0);
         EXPECT_EQ(f.foes.givenExp, 0);
       }},
      {"a higher degree and seal level already there stay, and still give experience",
       [](Execution& f, Command& c) {
         f.h0->status[Poisoned] = Abnormity{false, true, 80, 0};
         f.h0->status[SkillSealed] = Abnormity{false, true, 10, 4};
         // Poison of degree 30 is below the 80 already present, so 80 stays. The seal takes the
         // higher degree, 50, but keeps its level 4 over the recorded 2.
         c.effect.Abnormity(f.h0, Poisoned, Abnormity{false, true, 30, 0});
         c.effect.Abnormity(f.h0, SkillSealed, Abnormity{false, true, 50, 2});
         c.effect.Abnormity(f.h1, Cursed, Abnormity{false, true, 40, 1});
       },
       [](Execution& f, BattleCommandExecScene& e) {
         EXPECT_EQ(f.h0->status[Poisoned].abnormality, 80);
         EXPECT_EQ(f.h0->status[SkillSealed].abnormality, 50);
         EXPECT_EQ(f.h0->status[SkillSealed].skillLevel, 4);
         EXPECT_TRUE(f.h1->status[Cursed].isValid);
         EXPECT_EQ(f.h1->status[Cursed].abnormality, 40);
         EXPECT_EQ(f.foes.givenExp, 30);  // three states, a fifth of 50 each
         auto labels = f.StatePopups(e);
         ASSERT_EQ(labels.size(), 3u);
         EXPECT_EQ(labels[0]->a, Poisoned);  // slot order within a unit
         EXPECT_EQ(labels[1]->a, SkillSealed);
       }},
      {"a miss shows the miss popup",
       [](Execution& f, Command& c) { c.effect.Dodged(f.h0); },
       [](Execution&, BattleCommandExecScene& e) {
         ASSERT_EQ(e.battleSceneEffectList.list.size(), 1u);
         auto* p = dynamic_cast<CharacterDamagePopupEffect*>(e.battleSceneEffectList.list[0].get());
         ASSERT_NE(p, nullptr);
         // A miss is the damage popup with no digits, the same form that n = 0 produces.
         EXPECT_TRUE(p->digit.empty());
       }},
      {"a covered unit shows nothing; its coverer's popup stands in front of it",
       [](Execution& f, Command& c) {
         c.effect.Covered(f.h0);
         c.effect.Abnormity(f.h0, Blinded, Abnormity{false, true, 10, 0});
         c.effect.Covering(f.h1);
         c.effect.HitPoint(f.h1, -10);
         c.effect.Damage(f.h1, 10);
       },
       [](Execution&, BattleCommandExecScene& e) {
         // Only the coverer's damage popup appears. h0's Blinded state gives no label because h0
         // is covered.
         ASSERT_EQ(e.battleSceneEffectList.list.size(), 1u);
         auto* p = dynamic_cast<CharacterDamagePopupEffect*>(e.battleSceneEffectList.list[0].get());
         ASSERT_NE(p, nullptr);
         auto [cx, cy] = GetUnitDrawnPlace(false, 0, 2);  // heroes stand on the right
         EXPECT_EQ(p->x0, cx - 100);
         EXPECT_EQ(p->y0, cy);
       }},
      {"reflection, recoil, paralysis and Mordex's pride show no number",
       [](Execution& f, Command& c) {
         c.effect.Reflecting(f.h0);
         c.effect.Spoiled(f.a0);
         c.effect.PrideOfMordex(f.h1);
         c.effect.Damage(f.h1, 10);
       },
       [](Execution& f, BattleCommandExecScene& e) { EXPECT_EQ(f.DamagePopups(e), 0); }},
      {"skills of player units count toward the battle's skill total",
       [](Execution& f, Command& c) {
         // Two of the three logged skills belong to heroes, so only those two add to
         // playerSkillCount.
         c.skillLog.Append(f.h0, "見切り");
         c.skillLog.Append(f.h1, "かばう");
         c.skillLog.Append(f.a0, "力ずく");
       },
       [](Execution& f, BattleCommandExecScene&) { EXPECT_EQ(f.scene->playerSkillCount, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The empty exec scene serves only as the receiver of ApplyCommand. No Update runs, so each
    // case sees exactly one application.
    auto e = Exec({});
    Command cmd = Strike(a0, {h0});
    c.record(*this, cmd);
    e->ApplyCommand(cmd);
    // ApplyCommand counts the art's use itself, whatever the recorded results.
    EXPECT_EQ(Uses(a0), 1);
    c.check(*this, *e);
  }
}

TEST_F(Execution, KillsBetweenComputerCampsGiveNoExperience) {
  // With the heroes in ThirdForce neither side is the player's. Neither the kill nor the poison on
  // h1 may add experience to either party.
  heroes.camp = ThirdForce;
  auto e = Exec({});
  Command cmd = Strike(a0, {h0});
  cmd.effect.HitPoint(h0, -100000);
  cmd.effect.Abnormity(h1, Poisoned, Abnormity{false, true, 10, 0});
  e->ApplyCommand(cmd);
  EXPECT_EQ(h0->hitPoint, 0);
  EXPECT_EQ(foes.givenExp + heroes.givenExp, 0);
}

TEST_F(Execution, YTogglesHighSpeedOncePerPressOnlyWhileTheBattleIsCurrent) {
  // Runs once with the battle as the current scene and once with another scene current.
  for (bool current : {true, false}) {
    SCOPED_TRACE(current);
    SetUp();
    HighSpeedMode = false;
    auto e = Exec({Strike(a0, {h0})});
    test::SceneRunner run(scene);
    // A stripe slide bringing the battle in is the current scene then, and toggles by itself.
    if (!current) g.scene = map;
    test::HoldButtons({Y});
    for (int i = 0; i < 3; ++i) {  // held: one toggle only
      platform::InputTick();
      e->Update();
    }
    // Three held updates give one toggle, and only when the battle is current.
    EXPECT_EQ(HighSpeedMode, current);
    test::HoldButtons({});
    platform::InputTick();
    e->Update();
    test::HoldButtons({Y});
    platform::InputTick();
    e->Update();
    // Releasing Y and pressing it again toggles back when the battle is current. When it is not
    // current, the mode was never turned on.
    EXPECT_FALSE(HighSpeedMode);
    HighSpeedMode = false;
  }
}

}  // namespace
}  // namespace vs
