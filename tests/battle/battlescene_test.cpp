/*
 * Drives whole battles through the battle scene on the stage fixture's two-spot map. Each test
 * builds two parties, starts a battle and steps the scene with a scripted pad. For whole battles,
 * RunBattle keeps going until the recording driver makes the map current again. It records each
 * distinct state in order and checks every unit's hit points after each update. The tests then
 * check the driver's single report, the experience lines written to the log, which turn states
 * were reached, the Brave Heart pause, the ambush, the chosen music and the drawn pixels. Tests
 * that step only a few updates read the scene's battle and subscene directly.
 */
#include "battle/battlescene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/commandchoice.h"
#include "battle/execution.h"
#include "battle/supportchoice.h"
#include "battlescenefixture.h"
#include "data/img.h"
#include "harness/harness.h"
#include "shell/audio.h"

namespace vs {
namespace {

using test::BattleStage;

// Presses A on every other frame, so each press is a fresh one.
test::PadScript TapA(int frames) {
  // Odd frames press A and even frames release it. For frames = 4 this gives {1: A, 2: none, 3: A,
  // 4: none}. An odd count also writes a release at frames + 1.
  test::PadScript s;
  for (int f = 1; f <= frames; f += 2) {
    s[f] = {A};
    s[f + 1] = {};
  }
  return s;
}

// states keeps only changes, so a state that is left and entered again appears twice.
// hitPointsInRange turns false for good once any unit's hit points fall outside [0, max] after any
// update.
struct RunResult {
  std::vector<BattleState> states;  // after each update, repeats dropped
  bool handedBack = false;
  bool hitPointsInRange = true;
  int updates = 0;
};

// Attacker members come first, then defenders. The pointers are copied, not the units.
std::vector<Unit*> Everyone(const Party& a, const Party& b) {
  std::vector<Unit*> all = a.member;
  all.insert(all.end(), b.member.begin(), b.member.end());
  return all;
}

// Runs the battle until it hands the screen back (or the frame budget ends),
// watching every unit's hit points after every update.
RunResult RunBattle(const std::shared_ptr<BattleScene>& b, const std::vector<Unit*>& all,
                    const test::PadScript& pad = {}, int budget = 20000) {
  // updates counts the update that handed the screen back, because the loop breaks only after
  // counting it.
  RunResult r;
  test::SceneRunner run(b);
  while (r.updates < budget) {
    run.Run(1, pad);
    ++r.updates;
    // The first entry is the state after the first update, not the state the scene was built in.
    if (r.states.empty() || r.states.back() != b->battle.state) r.states.push_back(b->battle.state);
    for (const Unit* u : all) {
      if (u->hitPoint < 0 || u->hitPoint > u->GetMaxHitPoint()) r.hitPointsInRange = false;
    }
    // The recording driver switches g.scene to the map on a report or a return, so any change away
    // from b ends the run.
    if (g.scene != b) {
      r.handedBack = true;
      break;
    }
  }
  // A scene error fails the test, but the partial result is still returned for the caller's
  // checks.
  EXPECT_FALSE(run.lastError.has_value());
  return r;
}

// True if the state appears anywhere in the recorded order.
bool Visited(const RunResult& r, BattleState s) { return std::find(r.states.begin(), r.states.end(), s) != r.states.end(); }

// ---- whole battles --------------------------------------------------------

class WholeBattle : public BattleStage {};

TEST_F(WholeBattle, ComputerCampsFightToTheEndAndReportTheWinner) {
  struct Case {
    const char* what;
    uint64_t seed;
    int64 attackerLevel, defenderLevel;
    int attackers, defenders;
    // -1 checks only that the report matches the outcome, not which side won.
    int expectWin;  // 1 attacker wins, 0 defender holds, -1 either
  };
  const Case cases[] = {
      {"veterans crush a lone recruit", 1, 20, 1, 3, 1, 1},
      {"a lone recruit cannot take a strong band", 2, 1, 20, 1, 3, 0},
      {"even bands, seed 3", 3, 8, 8, 3, 3, -1},
      {"even bands, seed 4", 4, 8, 8, 3, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    units.clear();
    driver->reports.clear();
    // Seeding per case makes each case's fight repeatable, whatever ran before it.
    random.Seed(c.seed);
    Party attacker, defense;
    // Enemy and ThirdForce are both computer camps, so no pad input is given. Both parties carry a
    // base experience of 40.
    Place(attacker, Enemy, 0, 40);
    Place(defense, ThirdForce, 1, 40);
    for (int i = 0; i < c.attackers; ++i) Computer(attacker, "帝国兵", Fighter, c.attackerLevel, "ファイター：パワー", 5);
    for (int i = 0; i < c.defenders; ++i) Computer(defense, "山賊", Soldier, c.defenderLevel, "ソルジャー：パワー", 0);
    // Only the first case expects a win, and it has exactly one defender.
    if (c.expectWin == 1) defense.member[0]->hitPoint = 1;  // any hit fells it
    auto b = Start(attacker, defense);
    RunResult r = RunBattle(b, Everyone(attacker, defense));

    // An ASSERT here stops the whole test, including the later cases.
    ASSERT_TRUE(r.handedBack);
    EXPECT_EQ(g.scene, nullptr);  // the runner dropped the map it was handed back
    ASSERT_EQ(driver->reports.size(), 1u);
    // The report is true exactly when every defender has fallen.
    EXPECT_EQ(driver->reports[0], defense.IsAllDead());
    if (c.expectWin >= 0) {
      EXPECT_EQ(driver->reports[0], c.expectWin == 1);
    }
    EXPECT_TRUE(r.hitPointsInRange);
    EXPECT_EQ(b->battle.state, FinishedBattle);
    // No support choice and no experience between computer camps.
    EXPECT_FALSE(b->battle.battleSupport[0].valid);
    EXPECT_FALSE(b->battle.battleSupport[1].valid);
    // A base experience of 40 is set, yet no experience may be handed out.
    EXPECT_EQ(attacker.givenExp + defense.givenExp, 0);
    for (const Unit* u : Everyone(attacker, defense)) EXPECT_EQ(u->recievedExp, 0);
    for (const Unit* u : attacker.member) EXPECT_FALSE(u->defend);
    for (const Unit* u : defense.member) EXPECT_TRUE(u->defend);
    // Some art was used by each side that stood when its turn came.
    int64 uses = 0;
    for (const Unit* u : attacker.member) {
      for (auto& [id, n] : u->artCount) uses += n;
    }
    EXPECT_GT(uses, 0);
    // The first recorded state is already arts choosing. No Brave Heart pause comes first, because
    // the battle starts within one update.
    EXPECT_EQ(r.states.front(), FirstTurnArtsChoosing);
    EXPECT_EQ(r.states.back(), FinishedBattle);
  }
}

// The experience lines the parties write: (amount, event).
std::vector<std::pair<int64, int64>> ExpGrants(const std::string& log) {
  // Each match reads an integer right after the mark. It then reads another integer after the next
  // '('. For text "10 (2)" following the mark, this gives {10, 2}.
  std::vector<std::pair<int64, int64>> out;
  const std::string mark = "実戦値ゲット ";
  for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
    size_t p = at + mark.size();
    size_t used = 0;
    // stoll skips leading spaces, and used tells how far the amount ran, so the '(' search starts
    // after it.
    const int64 amount = std::stoll(log.substr(p), &used);
    p = log.find('(', p + used);
    const int64 event = std::stoll(log.substr(p + 1));
    out.emplace_back(amount, event);
  }
  return out;
}

TEST_F(WholeBattle, PlayerBattleGrantsMeetingKillStateAndSkillExperience) {
  for (uint64_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    units.clear();
    driver->reports.clear();
    random.Seed(seed);
    Party player, enemy;
    Place(player, Player, 0);
    // A base experience of 50 sets the expected grant sizes checked below.
    Place(enemy, Enemy, 1, 50);
    Hero(player, 0, 12);  // ディーン
    Hero(player, 1, 12);  // テッド
    Computer(enemy, "山賊", Fighter, 2, "ファイター：ザコ山賊", 1);
    Computer(enemy, "山賊", Fighter, 2, "ファイター：ザコ山賊", 1);
    test::LogCapture log;
    auto b = Start(player, enemy);
    // Pressing A every other frame confirms whatever each menu currently highlights, so the player
    // side never stalls.
    RunResult r = RunBattle(b, Everyone(player, enemy), TapA(20000));
    ASSERT_TRUE(r.handedBack);
    ASSERT_EQ(driver->reports.size(), 1u);
    EXPECT_EQ(driver->reports[0], enemy.IsAllDead());
    EXPECT_TRUE(r.hitPointsInRange);
    // The player named a support: Dean's class gives In Fight.
    EXPECT_TRUE(b->battle.battleSupport[0].valid);
    EXPECT_EQ(b->battle.battleSupport[0].owner, player.member[0]);
    EXPECT_FALSE(b->battle.battleSupport[1].valid);

    auto grants = ExpGrants(log.Text());
    ASSERT_GE(grants.size(), 2u);
    EXPECT_EQ(grants.front().second, ExpEventBattle);
    EXPECT_EQ(grants.front().first, 10);  // a fifth of 50
    // The last grant is always a skill bonus, of either kind.
    EXPECT_TRUE(grants.back().second == ExpEventSkillBonusLessThanFour || grants.back().second == ExpEventSkillBonusMore);
    int64 kills = 0, sum = 0, share = 0;
    for (auto [amount, event] : grants) {
      if (event == ExpEventKill) {
        ++kills;
        // Each kill grant equals the base experience of 50.
        EXPECT_EQ(amount, 50);
      }
      sum += amount;
      share += (amount + 1) / 2;  // two members share each grant, rounding up
    }
    int64 fallen = 0;
    // A bool adds as 0 or 1, so this counts the enemies at exactly 0 hit points.
    for (const Unit* u : enemy.member) fallen += u->hitPoint == 0;
    EXPECT_EQ(kills, fallen);
    EXPECT_EQ(sum, enemy.givenExp);
    EXPECT_LE(enemy.givenExp, 500);
    // Grants of 10 and 50 give each hero 5 + 25 = 30.
    for (const Unit* u : player.member) EXPECT_EQ(u->recievedExp, share);
    // Every player command earned its unit weapon experience before it ran.
    for (const Unit* u : player.member) {
      int64 exp = 0;
      for (int64 e : u->ArmExp) exp += e;
      int64 uses = 0;
      for (auto& [id, n] : u->artCount) uses += n;
      // At least 10 weapon experience per art use.
      EXPECT_GE(exp, 10 * uses);
    }
  }
}

// ---- state transitions that can go wrong -----------------------------------

class BattleFlow : public BattleStage {};

TEST_F(BattleFlow, TransitionsOfTurnsAndPauses) {
  struct Case {
    const char* what;
    // build takes the fixture so the lambdas can call its Computer helper.
    std::function<void(BattleFlow&, Party& attacker, Party& defense)> build;
    std::vector<BattleState> mustVisit, mustNotVisit;
  };
  const Case cases[] = {
      {"a side wiped out in the first turn skips the second",
       [](BattleFlow& f, Party& a, Party& d) {
         for (int i = 0; i < 3; ++i) f.Computer(a, "帝国兵", Fighter, 20, "ファイター：パワー", 5);
         // Computer returns the new unit, so its hit points can be set in the same expression.
         f.Computer(d, "山賊", Soldier, 1, "ソルジャー：パワー", 0)->hitPoint = 1;
       },
       {FirstTurn, BattleFinalizing, FinishedBattle},
       {SecondTurnBraveHearting, SecondTurnArtsChoosing, SecondTurn}},
      {"nobody able to act in the first turn: the second turn follows at once",
       [](BattleFlow& f, Party& a, Party& d) {
         Unit* u = f.Computer(a, "帝国兵", Fighter, 5, "ファイター：パワー");
         // A stunned lone attacker leaves the first turn with nothing to do.
         u->status[Stunned].isValid = true;
         f.Computer(d, "山賊", Soldier, 5, "ソルジャー：パワー");
       },
       {FirstTurn, SecondTurnArtsChoosing, SecondTurn, BattleFinalizing, FinishedBattle},
       {}},
      {"a Brave Heart at the first turn's start pauses the battle",
       [](BattleFlow& f, Party& a, Party& d) {
         Unit* u = f.Computer(a, "帝国兵", Fighter, 5, "ファイター：パワー");
         test::ClearSkills(*u);
         // The third argument is the firing chance, set to 100 here.
         test::SetClassSkill(*u, test::FixedSkill(BraveHeart, 5, 100, 0));
         // A bad status is set as in the pause test, where Brave Heart clears one.
         u->status[Poisoned].isValid = true;
         f.Computer(d, "山賊", Soldier, 5, "ソルジャー：パワー");
       },
       {FirstTurnBraveHearting, FirstTurnArtsChoosing, FirstTurn}, {}},
      {"a Brave Heart of the answering side pauses before the second turn",
       [](BattleFlow& f, Party& a, Party& d) {
         f.Computer(a, "帝国兵", Fighter, 5, "ファイター：パワー");
         Unit* u = f.Computer(d, "山賊", Soldier, 20, "ソルジャー：パワー");
         test::ClearSkills(*u);
         test::SetClassSkill(*u, test::FixedSkill(BraveHeart, 5, 100, 0));
         u->status[Poisoned].isValid = true;
       },
       {SecondTurnBraveHearting, SecondTurnArtsChoosing, SecondTurn}, {FirstTurnBraveHearting}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    units.clear();
    // One seed for every case keeps each case's path fixed.
    random.Seed(5);
    Party attacker, defense;
    Place(attacker, Enemy, 0, 40);
    Place(defense, ThirdForce, 1, 40);
    c.build(*this, attacker, defense);
    auto b = Start(attacker, defense);
    RunResult r = RunBattle(b, Everyone(attacker, defense));
    ASSERT_TRUE(r.handedBack);
    // The streamed state prints as its enum number.
    for (BattleState s : c.mustVisit) EXPECT_TRUE(Visited(r, s)) << "state " << s;
    for (BattleState s : c.mustNotVisit) EXPECT_FALSE(Visited(r, s)) << "state " << s;
  }
}

TEST_F(BattleFlow, BraveHeartPauseLastsSixtyUpdatesAlsoInHighSpeedMode) {
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast);
    units.clear();
    Party attacker, defense;
    Place(attacker, Enemy, 0);
    Place(defense, ThirdForce, 1);
    Unit* u = Computer(attacker, "帝国兵", Fighter, 5, "ファイター：パワー");
    test::ClearSkills(*u);
    test::SetClassSkill(*u, test::FixedSkill(BraveHeart, 5, 100, 0));
    u->status[Blinded].isValid = true;
    Computer(defense, "山賊", Soldier, 5, "ソルジャー：パワー");
    auto b = Start(attacker, defense);
    test::SceneRunner run(b);
    // Set after the runner is made but before the first update, so the whole pause runs in this
    // mode.
    HighSpeedMode = fast;
    run.Run(1);  // the battle's start: the turn order is fixed at once
    ASSERT_EQ(b->battle.state, FirstTurnBraveHearting);
    EXPECT_FALSE(u->status[Blinded].isValid);  // Brave Heart shook it off
    // After 1 + 59 updates the battle is still paused. The 61st update ends the pause, so the
    // pause spans 60 updates in both modes.
    run.Run(59);
    EXPECT_EQ(b->battle.state, FirstTurnBraveHearting);
    run.Run(1);
    EXPECT_EQ(b->battle.state, FirstTurnArtsChoosing);
    // The scene's timer starts again from zero for the next state.
    EXPECT_EQ(b->t, 0);
    // Reset here as well as in TearDown, so the slow case does not inherit fast mode.
    HighSpeedMode = false;
  }
}

TEST_F(BattleFlow, AmbushLetsADefendingPlayerStrikeFirst) {
  struct Case {
    const char* what;
    bool playerDefends;
    bool attackerHasAssassin;
    bool assassinStunned;
    bool ambushed;
  };
  const Case cases[] = {
      {"a defending player's Assassin ambushes", true, false, false, true},
      {"an attacking player needs no ambush", false, false, false, false},
      {"a living Assassin on the other side sees it coming", true, true, false, false},
      {"a stunned Assassin cannot ambush", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    units.clear();
    Party player, enemy;
    // The player sits on spot 1 when defending, and the enemy on spot 0.
    Place(player, Player, c.playerDefends ? 1 : 0);
    Place(enemy, Enemy, c.playerDefends ? 0 : 1, 30);
    Unit* assassin = Hero(player, 18, 5);  // キティ, an Assassin
    ASSERT_EQ(assassin->Class.Typ, Assassin);
    if (c.assassinStunned) assassin->status[Stunned].isValid = true;
    Computer(enemy, "帝国兵", c.attackerHasAssassin ? Assassin : Fighter, 5,
             c.attackerHasAssassin ? "アサシン：トドメ" : "ファイター：パワー");
    // Start takes the attacker first, so this swaps who attacks.
    auto b = c.playerDefends ? Start(enemy, player) : Start(player, enemy);
    test::SceneRunner run(b);
    run.Run(1);  // experience for meeting; the support choice opens
    // The support menu opens only because the player's side is in the battle.
    ASSERT_NE(dynamic_cast<BattleSupportChoiceScene*>(b->subscene.get()), nullptr);
    // The runner's next frame is 2, so A confirms the first support row.
    run.Run(1, {{2, {A}}});
    EXPECT_EQ(b->battle.ambushed, c.ambushed);
    // The player moves first if ambushed or if the player attacks. For example, a defending player
    // without an ambush goes second.
    EXPECT_EQ(b->battle.GetFirstTurnParty() == &player, c.ambushed || !c.playerDefends);
    // The side acting second is the defending one, whatever the map says.
    for (const Unit* u : b->battle.GetSecondTurnParty()->member) EXPECT_TRUE(u->defend);
    for (const Unit* u : b->battle.GetFirstTurnParty()->member) EXPECT_FALSE(u->defend);
    EXPECT_EQ(b->battle.state, FirstTurnArtsChoosing);
  }
}

TEST_F(BattleFlow, BattleMusicFollowsTheBossRules) {
  struct Case {
    const char* what;
    bool useBoss, bossParty, heldBefore;
    std::string type;
    std::string playing;  // "" when the music was left alone
    bool heldAfter;
  };
  const Case cases[] = {
      {"no boss music in this chapter", false, true, false, "Turn", "Battle05", false},
      {"a boss with the Turn mode holds the track", true, true, false, "Turn", "BloodyCrescent", true},
      {"a boss with the Permanent mode holds the track", true, true, false, "Permanent", "BloodyCrescent", true},
      {"a boss with the Normal mode plays it but holds nothing", true, true, false, "Normal", "BloodyCrescent", false},
      {"no boss while the boss track is held: it goes on", true, false, true, "Turn", "", true},
      {"no boss, nothing held", true, false, false, "Turn", "Battle05", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A sentinel track, so a case that leaves the music alone can be told apart from one that
    // changes it.
    NowPlaying = "SilentAvalon";
    map->chapterBgm.useBossBGM = c.useBoss;
    map->chapterBgm.bossBgmType = c.type;
    map->chapterBgm.startBossBattle = c.heldBefore;
    Party a, d;
    Place(a, Player, 0);
    Place(d, Enemy, 1);
    d.isBoss = c.bossParty;
    // Building the scene alone picks the music; no update is run.
    Start(a, d);
    EXPECT_EQ(NowPlaying, c.playing.empty() ? "SilentAvalon" : c.playing);
    // startBossBattle carries the held boss track across battles in this chapter.
    EXPECT_EQ(map->chapterBgm.startBossBattle, c.heldAfter);
  }
}

// The defending party has no members at all.
TEST_F(BattleFlow, AnEmptyDefenderCountsAsWipedOut) {
  Party attacker, defense;
  Place(attacker, Enemy, 0);
  Place(defense, ThirdForce, 1);
  Computer(attacker, "帝国兵", Fighter, 5, "ファイター：パワー");
  auto b = Start(attacker, defense);
  RunResult r = RunBattle(b, Everyone(attacker, defense));
  ASSERT_TRUE(r.handedBack);
  ASSERT_EQ(driver->reports.size(), 1u);
  // True means the attackers won.
  EXPECT_TRUE(driver->reports[0]);
}

TEST_F(BattleFlow, BothSidesFallenCountsAsTheAttackersWin) {
  // The defender strikes back hard enough to fell the last attacker in the second turn.
  Party attacker, defense;
  Place(attacker, Enemy, 0);
  Place(defense, ThirdForce, 1);
  Computer(attacker, "帝国兵", Fighter, 5, "ファイター：パワー");
  Computer(defense, "山賊", Soldier, 5, "ソルジャー：パワー");
  auto b = Start(attacker, defense);
  test::SceneRunner run(b);
  run.Run(1);
  // After one update the first turn is choosing arts, so the forced jump below starts from a known
  // state.
  ASSERT_EQ(b->battle.state, FirstTurnArtsChoosing);
  // Everybody falls outside the commands (as after recoil): the end test
  // of the second turn's set-up stops the battle, and party[1] decides.
  attacker.member[0]->hitPoint = 0;
  defense.member[0]->hitPoint = 0;
  // The state is forced past the first turn, so no command runs.
  b->battle.state = SecondTurnArtsChoosing;
  // Three updates are enough for the set-up's end check to reach the driver.
  run.Run(3);
  ASSERT_EQ(driver->reports.size(), 1u);
  EXPECT_TRUE(driver->reports[0]);
}

// ---- the picture ------------------------------------------------------------

TEST_F(WholeBattle, DrawsTheFieldTheStripAndTheSupportMenu) {
  // Drawing needs a renderer; without one the test is skipped, not failed.
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  map->battleBackground = data::LoadImage(data::BattleBackground[0]);
  Party player, enemy;
  Place(player, Player, 0);
  Place(enemy, Enemy, 1, 30);
  Hero(player, 0, 5);
  Hero(player, 1, 5);
  Hero(player, 2, 5);
  Computer(enemy, "山賊", Fighter, 3, "ファイター：ザコ山賊");
  Computer(enemy, "山賊", Fighter, 3, "ファイター：ザコ山賊");
  auto b = Start(player, enemy);
  test::SceneRunner run(b);
  run.Run(1);
  platform::Image shot = run.Draw();
  // The shots are written for a person to look at; only the heading check below is asserted.
  test::WritePNG("/tmp/battle_support.png", shot);
  auto px = shot.ReadPixels();
  // The menu panel darkens the field; the heading is white text near (100, 132).
  bool heading = false;
  // Scans x 100..399 and y 105..134 for any pixel above 200 in all three channels. The outer loop
  // stops at the first hit, and 1280 is the image width used to index the pixels.
  for (int x = 100; x < 400 && !heading; ++x) {
    for (int y = 105; y < 135; ++y) {
      platform::Color c = test::PixelAt(px, 1280, x, y);
      if (c.r > 200 && c.g > 200 && c.b > 200) heading = true;
    }
  }
  EXPECT_TRUE(heading);
  // Into the first turn: the player's command menu.
  run.Run(3, {{2, {A}}, {3, {}}});
  ASSERT_NE(dynamic_cast<BattleCommandChoiceScene*>(b->subscene.get()), nullptr);
  test::WritePNG("/tmp/battle_command.png", run.Draw());
  // Into the execution: decide the art, then the target, and let it strike.
  run.Run(4, {{5, {A}}, {6, {}}, {7, {A}}, {8, {}}});
  // Up to 200 press-and-release pairs, timed from the runner's current frame, until the execution
  // subscene replaces the menu.
  for (int i = 0; i < 200 && !dynamic_cast<BattleCommandExecScene*>(b->subscene.get()); ++i) {
    run.Run(2, {{run.Frame() + 1, {A}}, {run.Frame() + 2, {}}});
  }
  auto* exec = dynamic_cast<BattleCommandExecScene*>(b->subscene.get());
  ASSERT_NE(exec, nullptr);
  while (exec->status != AttackExecuting || exec->t < 34) run.Run(1);
  test::WritePNG("/tmp/battle_exec.png", run.Draw());
}

}  // namespace
}  // namespace vs
