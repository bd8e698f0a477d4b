/*
 * Tests party rules on the real tables: camp texts, how a defeated party hands out experience,
 * resetting between battles, member queries, trap and ambush abilities, recovery while standing by
 * or at turn start, sprung traps and map marker names. The PartyRules fixture keeps units in a
 * deque and builds parties that hold raw pointers to them, so the units must outlive those parties
 * within a test. Experience checks read givenExp on the giving party and recievedExp on each
 * receiving member. The cap and rounding cases trace their numbers in their comments.
 */
#include "rules/party.h"

#include <gtest/gtest.h>

#include <deque>

#include "harness/harness.h"
#include "tables.h"

namespace vs {
namespace {

// Fixture that makes units and parties for one test; each test gets a fresh fixture and so an
// empty deque.
class PartyRules : public test::RealTables {
 protected:
  // Units live in a deque so the parties' pointers stay put.
  Unit* Make(const std::string& name, ClassType c, int64 level = 3) {
    // A deque's emplace_back never moves earlier elements, so pointers returned by earlier calls
    // stay valid.
    Unit& u = units.emplace_back();
    u.Name = name;
    u.Class = ClassList.at(c);
    u.Level = level;
    // Called after class and level are set, so the derived status is computed from them; tests
    // then lower hitPoint from that start.
    u.ResetStatus();
    return &u;
  }
  // The camp defaults to Player; the giving and enemy parties pass their own camp.
  Party PartyOf(std::initializer_list<Unit*> members, Camp camp = Player) {
    Party p;
    p.member = members;
    p.camp = camp;
    return p;
  }
  std::deque<Unit> units;
};

// Strategy stub whose Next never acts and which counts Reset calls, so the tests can see
// Party::Reset forward to it.
struct CountingStrategy : PartyStrategy {
  std::pair<bool, int64> Next(const MapInfo&, const Party&) override { return {false, 0}; }
  void Reset() override { resets += 1; }
  int resets = 0;
};

TEST_F(PartyRules, CampTexts) {
  EXPECT_EQ(String(Player), "Player");
  EXPECT_EQ(String(Enemy), "Enemy");
  EXPECT_EQ(String(ThirdForce), "Others");
  EXPECT_TRUE(IsPlayer(Player));
  EXPECT_FALSE(IsPlayer(ThirdForce));
  // Camp value 3 is outside the three camps, so String is expected to exit with code 1.
  EXPECT_EXIT(
      {
        test::LogToStderr();
        (void)String(static_cast<Camp>(3));
      },
      ::testing::ExitedWithCode(1), "unreachable");
}

TEST_F(PartyRules, GrantPerEventAndSharePerMember) {
  struct Case {
    ExpEvent e;
    int64 exp;
  } cases[] = {
      {ExpEventBattle, 21},  // 0.2 x 105 = 21
      {ExpEventKill, 105},
      {ExpEventAbnormity, 21},
      {ExpEventSkillBonusLessThanFour, 21},
      {ExpEventSkillBonusMore, 42},
  };
  // Each case builds fresh parties, so the giving party's pool starts empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int64>(c.e));
    Party enemy = PartyOf({Make("山賊", Fighter)}, ThirdForce);
    enemy.baseExp = 105;
    Unit* a = Make("ディーン", Hero);
    Unit* b = Make("テッド", Fighter);
    b->hitPoint = 0;  // fallen members get their share too
    Party player = PartyOf({a, b});
    enemy.GiveExp(player, c.e);
    EXPECT_EQ(enemy.givenExp, c.exp);
    // Two members split a grant, rounding up: 21 gives each 11, and 105 gives each 53.
    EXPECT_EQ(a->recievedExp, (c.exp + 1) / 2);
    EXPECT_EQ(b->recievedExp, (c.exp + 1) / 2);
  }
}

// The pool of a giving party holds ten times its baseExp, here 150.
TEST_F(PartyRules, GrantsStopAtTenTimesTheBase) {
  test::LogCapture log;
  Party enemy = PartyOf({Make("山賊", Fighter)}, ThirdForce);
  enemy.baseExp = 15;
  Unit* dean = Make("ディーン", Hero);
  Party player = PartyOf({dean});

  enemy.GiveExp(player, ExpEventBattle);
  EXPECT_EQ(enemy.givenExp, 3);  // 0.2 x 15 = 3.0000000000000004, truncated
  // Each grant logs the amount with a number in parentheses, then one line for each member who
  // receives a share.
  EXPECT_EQ(log.Text(), "[        0][Info  ] 実戦値ゲット 3 (0)\n[        0][Info  ] ディーンが実戦値3ゲット\n");
  // Nine kills at 15 each bring the total from 3 to 138.
  for (int i = 0; i < 9; ++i) enemy.GiveExp(player, ExpEventKill);
  EXPECT_EQ(enemy.givenExp, 138);
  enemy.GiveExp(player, ExpEventKill);  // 15 wanted, 12 left
  // The tenth kill hits the cap of 10 × 15 = 150, so it grants only the 12 left.
  EXPECT_EQ(enemy.givenExp, 150);
  EXPECT_EQ(dean->recievedExp, 150);

  log.Clear();
  // Once the pool is spent, a grant gives 0 and still writes both log lines.
  enemy.GiveExp(player, ExpEventSkillBonusMore);
  EXPECT_EQ(enemy.givenExp, 150);
  EXPECT_EQ(dean->recievedExp, 150);
  EXPECT_EQ(log.Text(), "[        0][Info  ] 実戦値ゲット 0 (4)\n[        0][Info  ] ディーンが実戦値0ゲット\n");

  // A reset opens the pool again.
  enemy.Reset();
  // After Reset, givenExp starts again at 0, so a kill grants the full 15.
  enemy.GiveExp(player, ExpEventKill);
  EXPECT_EQ(enemy.givenExp, 15);
}

TEST_F(PartyRules, ShareIsRoundedUp) {
  Party enemy = PartyOf({Make("山賊", Fighter)}, ThirdForce);
  enemy.baseExp = 7;
  Party player = PartyOf({Make("ディーン", Hero), Make("テッド", Fighter), Make("シドニー", Hunter)});
  // Seven split three ways rounds up to 3 each.
  enemy.GiveExp(player, ExpEventKill);
  for (Unit* m : player.member) EXPECT_EQ(m->recievedExp, 3);  // 7 / 3 rounded up, 9 in all
}

TEST_F(PartyRules, SkillCountPicksTheEvent) {
  // Counts below 4 pick the smaller skill bonus (0.2 × 100 = 20); counts of 4 or more pick the
  // larger one (40).
  for (auto [count, exp] : {std::pair<int64, int64>{0, 20}, {3, 20}, {4, 40}, {12, 40}}) {
    Party enemy = PartyOf({Make("山賊", Fighter)}, ThirdForce);
    enemy.baseExp = 100;
    Party player = PartyOf({Make("ディーン", Hero)});
    enemy.GiveExpBySkillCount(player, count);
    EXPECT_EQ(enemy.givenExp, exp) << count;
  }
}

TEST_F(PartyRules, EmptyPlayerPartyReceivesNothing) {
  Party enemy = PartyOf({Make("山賊", Fighter)}, ThirdForce);
  enemy.baseExp = 50;
  Party empty = PartyOf({});
  enemy.GiveExp(empty, ExpEventKill);  // used to divide by zero
  // With no members nobody receives a share, yet the full 50 still counts against the pool.
  EXPECT_EQ(enemy.givenExp, 50);
}

TEST_F(PartyRules, UnknownExpEventStops) {
  Party enemy = PartyOf({Make("山賊", Fighter)}, ThirdForce);
  Party player = PartyOf({Make("ディーン", Hero)});
  // Event value 9 is no ExpEvent, so GiveExp is expected to exit with code 1 and name the value.
  EXPECT_EXIT(
      {
        test::LogToStderr();
        enemy.GiveExp(player, static_cast<ExpEvent>(9));
      },
      ::testing::ExitedWithCode(1), "invalid ExpEvent: 9");
}

TEST_F(PartyRules, ResetKeepsPlaceAndHealed) {
  auto strategy = std::make_shared<CountingStrategy>();
  Unit* a = Make("帝国兵", Soldier);
  a->hitPoint = 1;
  a->status[Poisoned].isValid = true;
  Party p = PartyOf({a}, Enemy);
  p.strategy = strategy;
  p.place = 7;
  p.healed = true;
  p.hasMoved = true;
  p.givenExp = 40;
  Party copy = p;  // copies share the strategy
  copy.Reset();
  // Resetting the copy forwards exactly once to the strategy object shared with the original.
  EXPECT_EQ(strategy->resets, 1);
  // Reset keeps place and healed, clears hasMoved and givenExp, refills each member's hit points
  // and clears their states.
  EXPECT_EQ(copy.place, 7);
  EXPECT_TRUE(copy.healed);
  EXPECT_FALSE(copy.hasMoved);
  EXPECT_EQ(copy.givenExp, 0);
  EXPECT_EQ(a->hitPoint, a->GetMaxHitPoint());
  EXPECT_FALSE(a->status[Poisoned].isValid);
  // The original party still points at the same strategy object.
  EXPECT_EQ(p.GetStrategy(), strategy.get());

  Party player = PartyOf({});
  player.Reset();  // no strategy: nothing to reset
  EXPECT_EQ(player.GetStrategy(), nullptr);
}

TEST_F(PartyRules, MemberQueries) {
  Unit* hero = Make("ディーン", Hero);
  Unit* slime = Make("スライム", Slime);
  Unit* emperor = Make("マクシム", Mordex);
  Unit* fallen = Make("テッド", Fighter);
  fallen->hitPoint = 0;
  Party p = PartyOf({hero, slime, fallen, emperor});

  EXPECT_EQ(p.GetLivingMemberList(), (std::vector<Unit*>{hero, slime, emperor}));
  // The slime is left out as not human; the hero and Mordex count as human members.
  EXPECT_EQ(p.GetLivingHumanMemberList(), (std::vector<Unit*>{hero, emperor}));
  EXPECT_TRUE(p.Contains(fallen));
  // Contains is false for a null pointer that is not a member.
  EXPECT_FALSE(p.Contains(nullptr));
  EXPECT_FALSE(p.IsAllDead());
  for (Unit* m : p.member) m->hitPoint = 0;
  EXPECT_TRUE(p.IsAllDead());
  // A party with no members counts as all dead.
  EXPECT_TRUE(PartyOf({}).IsAllDead());
}

TEST_F(PartyRules, RandomLivingMemberDrawsOnlyWhenSomeoneLives) {
  Unit* a = Make("A", Fighter);
  Unit* b = Make("B", Fighter);
  Unit* c = Make("C", Fighter);
  Party p = PartyOf({a, b, c});
  b->hitPoint = 0;

  // Reseeding to 5 replays the same draw: with b fallen, Intn(2) picks among the living members in
  // order, 0 for a and 1 for c.
  random.Seed(5);
  Unit* pick = p.GetOneLivingMemberAtRandom();
  random.Seed(5);
  const int64 draw = random.Intn(2);
  EXPECT_EQ(pick, draw == 0 ? a : c);

  a->hitPoint = 0;
  c->hitPoint = 0;
  random.Seed(9);
  // With nobody alive the method returns null and takes no draw: the next Int equals the first Int
  // after reseeding to 9.
  EXPECT_EQ(p.GetOneLivingMemberAtRandom(), nullptr);
  const int64 next = random.Int();
  random.Seed(9);
  EXPECT_EQ(random.Int(), next);  // no draw was made
}

TEST_F(PartyRules, TrapperIsTheFirstAbleVenomTrapper) {
  // The alchemist's class orb carries the venom trap.
  Unit* fighter = Make("テッド", Fighter);
  Unit* stunned = Make("錬金A", Alchemist);
  Unit* fallen = Make("錬金B", Alchemist);
  Unit* able = Make("錬金C", Alchemist);
  stunned->status[Stunned].isValid = true;
  fallen->hitPoint = 0;
  Party p = PartyOf({fighter, stunned, fallen, able});
  // The fighter lacks the skill, and stunned or fallen alchemists are passed over, so the first
  // member that is alive, not stunned and holds the skill is picked.
  EXPECT_TRUE(p.CanSetTrap());
  EXPECT_EQ(p.GetTrapper(), able);

  able->hitPoint = 0;
  EXPECT_FALSE(p.CanSetTrap());
  EXPECT_EQ(p.GetTrapper(), nullptr);

  // An equipped orb counts as well.
  fighter->SetOrb(SkillOrb[VenomTrapper]);
  // The fighter is earliest in member order, so it is picked once it holds the skill.
  EXPECT_EQ(p.GetTrapper(), fighter);
}

TEST_F(PartyRules, AmbushDetectionNeedsALivingAssassin) {
  Unit* assassin = Make("デヴィッド", Assassin);
  Party p = PartyOf({Make("ディーン", Hero), assassin});
  EXPECT_TRUE(p.CanAmbushDetect());
  assassin->hitPoint = 0;
  // The check asks for a living assassin: a fallen one no longer counts.
  EXPECT_FALSE(p.CanAmbushDetect());
}

TEST_F(PartyRules, StandingByWearsStatesDownOncePerMember) {
  Unit* a = Make("A", Fighter);
  Unit* b = Make("B", Fighter);
  Unit* c = Make("C", Fighter);
  Unit* d = Make("D", Fighter);
  // b holds a valid poison of degree 50 that standing by will wear down.
  b->status[Poisoned] = {false, true, 50, 0};
  b->status[Blinded] = {false, false, 70, 0};  // not valid: untouched
  Party p = PartyOf({a, b, c, d});
  a->hitPoint -= 1;
  // A standby recovery heals a back to its maximum; with the last argument false, valid states are
  // also worn down.
  p.Recover(standByRecoverPercent, false);
  EXPECT_EQ(b->status[Poisoned].abnormality, 50 - 80);  // 20 for each of the four members
  EXPECT_EQ(b->status[Blinded].abnormality, 70);
  EXPECT_TRUE(p.healed);
  // healed becomes true because at least one member changed.
  EXPECT_EQ(a->hitPoint, a->GetMaxHitPoint());

  p.Recover(standByRecoverPercent, false);
  EXPECT_FALSE(p.healed);  // nobody changed
  p.Recover(10, true);      // a turn start leaves the degrees alone
  // The second standby took another 80 off (50 − 80 − 80 = −110), and the turn-start call left it
  // there.
  EXPECT_EQ(b->status[Poisoned].abnormality, -110);
}

TEST_F(PartyRules, TurnStartRecoveryAndFallenMembers) {
  Unit* enemyUp = Make("E1", Soldier);
  Unit* enemyDown = Make("E2", Soldier);
  enemyUp->hitPoint = 10;
  enemyDown->hitPoint = 0;
  enemyDown->comeback = 2;
  Party enemy = PartyOf({enemyUp, enemyDown}, Enemy);
  // Fallen enemy units are skipped, and the standing one gains a tenth of its maximum, truncated.
  enemy.Recover(10, true);
  EXPECT_EQ(enemyDown->comeback, 2);  // skipped entirely
  EXPECT_EQ(enemyDown->hitPoint, 0);
  EXPECT_EQ(enemyUp->hitPoint, 10 + enemyUp->GetMaxHitPoint() / 10);
  EXPECT_TRUE(enemy.healed);

  Unit* down = Make("P1", Hero);
  down->hitPoint = 0;
  down->comeback = 2;
  Party player = PartyOf({down});
  player.Recover(10, true);
  EXPECT_EQ(down->comeback, 1);  // counted down, still fallen
  EXPECT_EQ(down->hitPoint, 0);
  EXPECT_TRUE(player.healed);
  player.Recover(10, true);
  // On the next turn start the fallen hero comes back at a quarter of its maximum, then gains the
  // 10 % turn-start recovery on top, each part truncated.
  EXPECT_EQ(down->hitPoint, down->GetMaxHitPoint() / 4 + down->GetMaxHitPoint() / 10);
}

TEST_F(PartyRules, TrapSpringsOnEveryMember) {
  Skill trap = SkillList.at(VenomTrapper);
  trap.Level = 5;
  trap.PossibilityMin = trap.PossibilityMax = 99;  // springs on every draw
  Unit* a = Make("A", Fighter);
  Unit* b = Make("B", Fighter);
  b->hitPoint = 0;  // fallen members are not spared
  Party p = PartyOf({a, b}, Enemy);
  // Every member, fallen or not, gets the state at the trap skill's level.
  p.Trapped(trap, Paralyzed);
  for (Unit* m : {a, b}) {
    EXPECT_TRUE(m->status[Paralyzed].isValid) << m->Name;
    EXPECT_EQ(m->status[Paralyzed].skillLevel, 5);
  }
}

TEST_F(PartyRules, MarkerNames) {
  struct Case {
    Camp camp;
    int64 id;
    bool boss;
    std::string name;
  } cases[] = {
      {Player, 0, false, "MapTip_Player1"}, {Player, 3, true, "MapTip_Player4"},
      {Enemy, 2, false, "MapTip_Enemy"},    {Enemy, 0, true, "MapTip_EnemyBoss"},
      {ThirdForce, 5, false, "MapTip_Other"}, {ThirdForce, 1, true, "MapTip_OtherBoss"},
  };
  // Player markers are numbered idInCamp + 1 and ignore isBoss; enemy and third-force markers
  // ignore the id and take a Boss suffix for bosses.
  for (const Case& c : cases) {
    Party p;
    p.camp = c.camp;
    p.idInCamp = c.id;
    p.isBoss = c.boss;
    EXPECT_EQ(p.GetTipImageName(), c.name);
  }
  Party bad;
  // Camp value 5 has no marker, so GetTipImageName is expected to exit with code 1.
  bad.camp = static_cast<Camp>(5);
  EXPECT_EXIT(
      {
        test::LogToStderr();
        (void)bad.GetTipImageName();
      },
      ::testing::ExitedWithCode(1), "UNREACHABLE");
}

}  // namespace
}  // namespace vs
