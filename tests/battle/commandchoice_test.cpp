#include "battle/commandchoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/battlescene.h"
#include "battle/execution.h"
#include "battle/supportchoice.h"
#include "battlescenefixture.h"
#include "harness/harness.h"
#include "platform/input.h"
#include "rules/art.h"

namespace vs {
namespace {

// A player party of Dean, Ted and Sidney attacking three bandits, brought to
// its first command choice.
class Choice : public test::BattleStage {
 public:
  void Build(const std::function<void(Choice&)>& tweak = {}) {
    units.clear();
    heroes = Party{};
    foes = Party{};
    Place(heroes, Player, 0);
    Place(foes, Enemy, 1, 40);
    for (size_t row : {0u, 1u, 2u}) Hero(heroes, row, 6);
    for (int i = 0; i < 3; ++i) Computer(foes, "山賊", Fighter, 3, "ファイター：ザコ山賊");
    if (tweak) tweak(*this);
    scene = Start(heroes, foes);
    run.reset();  // the old runner lets go of the pad and the scene first
    run = std::make_unique<test::SceneRunner>(scene);
    run->Run(1);  // the support choice opens
  }
  void TearDown() override {
    platform::InputScriptPadButton(6, false);
    run.reset();
    BattleStage::TearDown();
  }
  // One fresh press and its release.
  void Press(AbstractGamepadButton b) {
    const int f = run->Frame();
    run->Run(2, {{f + 1, {b}}, {f + 2, {}}});
  }
  BattleCommandChoiceScene* Menu() const { return dynamic_cast<BattleCommandChoiceScene*>(scene->subscene.get()); }
  BattleCommandExecScene* Exec() const { return dynamic_cast<BattleCommandExecScene*>(scene->subscene.get()); }

  Party heroes, foes;
  std::shared_ptr<BattleScene> scene;
  std::unique_ptr<test::SceneRunner> run;
};

TEST_F(Choice, SupportRowsWrapAndTheConfirmedRowNamesTheSupport) {
  struct Case {
    const char* what;
    std::vector<AbstractGamepadButton> presses;
    size_t owner;  // member index
  };
  const Case cases[] = {
      {"straight away", {A}, 0},
      {"Up on the first row is the last", {Up, A}, 2},
      {"Down on the last row is the first", {Up, Down, A}, 0},
      {"Down twice", {Down, Down, A}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    for (auto b : c.presses) Press(b);
    const BattleSupport& s = scene->battle.battleSupport[0];
    EXPECT_TRUE(s.valid);
    EXPECT_EQ(s.owner, heroes.member[c.owner]);
    EXPECT_EQ(s.typ, heroes.member[c.owner]->Class.GetBattleSupportType());
    EXPECT_NE(Menu(), nullptr);  // the first turn is the player's
  }
}

TEST_F(Choice, NoHumanCandidateGivesNoSupportAtOnce) {
  Build([](Choice& f) {
    for (Unit* u : f.heroes.member) u->hitPoint = 0;
    f.heroes.member[0]->hitPoint = 1;
    f.heroes.member[0]->Class = ClassList.at(Slime);  // only a monster still stands
  });
  run->Run(1);
  const BattleSupport& s = scene->battle.battleSupport[0];
  EXPECT_TRUE(s.valid);
  EXPECT_EQ(s.typ, NoBattleSupport);
  EXPECT_EQ(s.owner, nullptr);
  EXPECT_NE(scene->battle.state, BattleStarting);
}

TEST_F(Choice, HeldLeftTriggerDecidesEveryMenuOnConsecutiveUpdates) {
  Build();
  platform::InputScriptPadButton(6, true);
  run->Run(1);  // support: the first row
  EXPECT_EQ(scene->battle.battleSupport[0].owner, heroes.member[0]);
  run->Run(1);  // the first turn's commands are set up: the menu opens
  ASSERT_NE(Menu(), nullptr);
  run->Run(6);  // art and target for each of the three
  ASSERT_NE(Exec(), nullptr);
  ASSERT_EQ(Exec()->commandList.size(), 3u);
  for (const Command& c : Exec()->commandList) {
    ASSERT_EQ(c.target.size(), c.art.Target == OneEnemy ? 1u : 3u);
    EXPECT_EQ(c.target[0], foes.member[0]);  // the first living target
  }
}

TEST_F(Choice, TakingDecisionsBack) {
  Build();
  Press(A);  // support
  run->Run(1);
  ASSERT_NE(Menu(), nullptr);
  // Nothing to take back yet.
  Press(B);
  EXPECT_TRUE(Menu()->chosenCommand.empty());
  EXPECT_EQ(Menu()->currentMemberIndex, 0);
  // Dean: second art row, then into the target menu and back out: the same row is highlighted.
  Press(Down);
  Press(A);
  ASSERT_TRUE(Menu()->isChoosingTarget);
  Press(B);
  EXPECT_FALSE(Menu()->isChoosingTarget);
  EXPECT_TRUE(Menu()->chosenCommand.empty());
  EXPECT_EQ(Menu()->chosenMenuIndex, 1);
  // Decide it with a target; Ted's turn; taking Ted's art menu back drops Dean's command.
  Press(A);
  Press(A);
  EXPECT_EQ(Menu()->currentMemberIndex, 1);
  ASSERT_EQ(Menu()->chosenCommand.size(), 1u);
  Press(B);
  EXPECT_EQ(Menu()->currentMemberIndex, 0);
  EXPECT_TRUE(Menu()->chosenCommand.empty());
  EXPECT_EQ(Menu()->chosenMenuIndex, 1);  // remembered for Dean
}

TEST_F(Choice, TargetCursorSkipsFallenFoesAndWraps) {
  Build([](Choice& f) { f.foes.member[1]->hitPoint = 0; });
  Press(A);
  run->Run(1);
  // Dean's first art, which strikes one enemy.
  BattleCommandChoiceScene* m = Menu();
  ASSERT_NE(m, nullptr);
  m->chosenArm = Sword;
  m->chosenMenuIndex = 0;
  Press(A);
  ASSERT_TRUE(m->isChoosingTarget);
  ASSERT_EQ(m->chosenCommand.back().art.Target, OneEnemy);
  struct Step {
    AbstractGamepadButton b;
    int64 at;
  };
  // From the first living foe (0): Down skips the fallen 1 to 2, then wraps to 0; Up wraps back to 2.
  const Step steps[] = {{Down, 2}, {Down, 0}, {Up, 2}, {Left, 0}, {Right, 2}};
  for (const Step& s : steps) {
    Press(s.b);
    EXPECT_EQ(m->chosenMenuIndex, s.at) << "after " << s.b;
    EXPECT_LE(m->t, 1);  // the cursor shows again at once
  }
  Press(A);
  ASSERT_EQ(m->chosenCommand.size(), 1u);
  EXPECT_EQ(m->chosenCommand[0].target, std::vector<Unit*>{foes.member[2]});
}

TEST_F(Choice, ArmChangeKeepsTheRowInsideTheNewList) {
  Build([](Choice& f) {
    // Ted: three sword arts, two axe arts; the third sword art remembered.
    Unit* ted = f.heroes.member[1];
    ted->Art.clear();
    for (auto [arm, n] : {std::pair{Sword, 3}, std::pair{Axe, 2}}) {
      for (const Art& a : ArtList) {
        if (a.Arm != arm || n == 0) continue;
        ted->Art.push_back(a);
        n -= 1;
      }
    }
    lastChosenMenuIndex["テッド"] = 2;
  });
  Press(A);
  run->Run(1);
  BattleCommandChoiceScene* m = Menu();
  ASSERT_NE(m, nullptr);
  Press(A);  // Dean
  Press(A);
  ASSERT_EQ(m->currentMemberIndex, 1);
  Unit* ted = heroes.member[1];
  ASSERT_EQ(ted->GetArtList(Sword).size(), 3u);
  ASSERT_EQ(ted->GetArtList(Axe).size(), 2u);
  ASSERT_EQ(ted->GetUsableArm(), (std::vector<Arm>{Sword, Axe}));
  EXPECT_EQ(m->chosenArm, Sword);
  EXPECT_EQ(m->chosenMenuIndex, 2);
  Press(Right);
  EXPECT_EQ(m->chosenArm, Axe);
  EXPECT_EQ(m->chosenMenuIndex, 1);  // the last row
  Press(Left);
  EXPECT_EQ(m->chosenArm, Sword);
  EXPECT_EQ(m->chosenMenuIndex, 1);
}

TEST_F(Choice, ARememberedRowPastTheUnitsListTakesTheFirstRow) {
  // Rows outlive a new game, whose units may know fewer arts: Dean knows two.
  Build([](Choice&) { lastChosenMenuIndex["ディーン"] = 9; });
  Unit* dean = heroes.member[0];
  ASSERT_EQ(dean->GetArtList(dean->EquipArm).size(), 2u);
  Press(A);  // support
  run->Run(1);
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(Menu()->chosenMenuIndex, 0);
  // The held left trigger no longer stalls on him: the whole party acts.
  platform::InputScriptPadButton(6, true);
  run->Run(6);
  ASSERT_NE(Exec(), nullptr);
  ASSERT_EQ(Exec()->commandList.size(), 3u);
  EXPECT_EQ(Exec()->commandList[0].from, dean);
  EXPECT_EQ(Exec()->commandList[0].art.Id, dean->GetArtList(dean->EquipArm)[0]->Id);
  EXPECT_EQ(lastChosenMenuIndex["ディーン"], 0);
}

TEST_F(Choice, AnEquippedArmWithoutArtsGivesWayToTheFirstUsableArmThatHasSome) {
  // Ted's sword arts are gone, and the sword is both his weapon and his
  // first usable arm: the axe, his next, is listed instead.
  Build([](Choice& f) {
    Unit* ted = f.heroes.member[1];
    std::erase_if(ted->Art, [](const Art& a) { return a.Arm == Sword; });
    ted->EquipArm = Sword;
    for (Unit* u : {f.heroes.member[0], f.heroes.member[2]}) u->hitPoint = 0;
  });
  Unit* ted = heroes.member[1];
  ASSERT_EQ(ted->GetUsableArm().front(), Sword);
  ASSERT_FALSE(ted->GetArtList(Axe).empty());
  Press(A);  // support
  run->Run(1);
  BattleCommandChoiceScene* m = Menu();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->currentMemberIndex, 1);
  Press(A);
  ASSERT_TRUE(m->isChoosingTarget);
  EXPECT_EQ(m->chosenArm, Axe);
  EXPECT_EQ(m->chosenCommand.back().art.Arm, Axe);
  EXPECT_EQ(ted->EquipArm, Axe);
  Press(A);
  ASSERT_NE(Exec(), nullptr);
  EXPECT_EQ(Exec()->commandList.size(), 1u);
}

TEST_F(Choice, ExhaustedArtIsRefused) {
  Build();
  Press(A);
  run->Run(1);
  BattleCommandChoiceScene* m = Menu();
  Unit* dean = heroes.member[0];
  m->chosenArm = Sword;
  m->chosenMenuIndex = 0;
  const Art& a = *dean->GetArtList(Sword).at(0);
  dean->artCount[a.Id] = ArtMaxCount(*dean, a);
  Press(A);
  EXPECT_FALSE(m->isChoosingTarget);
  EXPECT_TRUE(m->chosenCommand.empty());
}

TEST_F(Choice, NobodyAbleHandsAnEmptyTurnOverAtOnce) {
  Build([](Choice& f) {
    for (Unit* u : f.heroes.member) test::ClearSkills(*u);  // no Brave Heart to shake the stun off
    f.heroes.member[0]->status[Stunned].isValid = true;
    f.heroes.member[1]->hitPoint = 0;
    Unit* s = f.heroes.member[2];
    for (const Art& a : s->Art) s->artCount[a.Id] = ArtMaxCount(*s, a);
  });
  Press(A);  // support: Dean, stunned but standing, can still be named; the menu opens
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(Menu()->currentMemberIndex, -1);
  run->Run(1);  // its first update hands an empty turn over
  ASSERT_NE(Exec(), nullptr);
  EXPECT_TRUE(Exec()->commandList.empty());
  run->Run(1);
  EXPECT_EQ(scene->battle.state, SecondTurnArtsChoosing);
}

TEST_F(Choice, WeaponExperienceIsGrantedWhenTheChoiceEnds) {
  struct Case {
    const char* what;
    int64 chance;
    int64 gain;
  };
  const Case cases[] = {{"Martial Arts Genius at 150 fires", 100, 15}, {"it does not fire", 0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build([&](Choice& f) {
      for (Unit* u : f.heroes.member) {
        test::ClearSkills(*u);
        test::SetClassSkill(*u, test::FixedSkill(MartialArtsGenius, 1, c.chance, 150));
      }
      f.heroes.member[1]->hitPoint = 0;
      f.heroes.member[2]->hitPoint = 0;
    });
    Unit* dean = heroes.member[0];
    Press(A);
    run->Run(1);
    ASSERT_NE(Menu(), nullptr);
    const Arm arm = Menu()->chosenArm;
    const int64 before = dean->ArmExp[static_cast<size_t>(arm)];
    Press(A);
    Press(A);
    ASSERT_NE(Exec(), nullptr);
    EXPECT_EQ(dean->ArmExp[static_cast<size_t>(arm)] - before, c.gain);
    EXPECT_EQ(dean->artCount.size(), 0u);  // before any command has run
  }
}

TEST_F(Choice, LooksRightOnScreen) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  map->battleBackground = data::LoadImage(data::BattleBackground[1]);
  Build([](Choice& f) { f.foes.member[1]->hitPoint = 0; });
  Press(A);
  run->Run(1);
  Press(A);
  ASSERT_TRUE(Menu()->isChoosingTarget);
  run->Run(1);
  test::WritePNG("/tmp/battle_target.png", run->Draw());
}

}  // namespace
}  // namespace vs
