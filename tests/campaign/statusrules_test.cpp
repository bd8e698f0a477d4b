/*
 * Tests the status screen's purchase, orb and cursor rules. Free functions such as BuyLevel,
 * BuyGrowthLevel, SetOrbFromStock, SpareOrbList and BuyGrowthReset are called directly, while
 * StatusRules is driven one frame at a time through scripted gamepad input. The fixture swaps the
 * global config and scene out in SetUp and puts them back in TearDown. It also points the rules at
 * a GameState it owns and records the file name of each sound the screen plays. Each test first
 * joins units through Hero, then presses buttons and checks cursor, sub-window, gold, points, orb
 * stock and sounds.
 */
#include "campaign/statusrules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../rules/tables.h"
#include "harness/harness.h"
#include "platform/input.h"
#include "rules/unitparam.h"
#include "shell/config.h"

namespace vs {
namespace {

// One row of the level-purchase table: a label for SCOPED_TRACE, the starting level, the gold held
// and whether the purchase should go through.
struct Level {
  const char* what;
  int64 level;
  int64 gold;
  bool bought;
};

// At 19, exactly GetNeedGold(19) buys level 20 and leaves 0 gold, while one gold less is refused.
// At 20, even a billion gold is refused, so 20 is the cap these cases show.
TEST(StatusPurchases, UnitLevelsCostGoldUpToTheCap) {
  const std::vector<Level> cases = {
      {"exact price at 19 buys the cap", 19, GetNeedGold(19), true},
      {"one short at 19", 19, GetNeedGold(19) - 1, false},
      {"at the cap no price is enough", 20, 1'000'000'000, false},
      {"level 0", 0, GetNeedGold(0), true},
      {"no gold", 5, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Unit u;
    u.Level = c.level;
    int64 gold = c.gold;
    EXPECT_EQ(BuyLevel(u, gold), c.bought);
    // A success raises the level by one and takes the price of the starting level; a refusal
    // leaves both level and gold as they were.
    EXPECT_EQ(u.Level, c.bought ? c.level + 1 : c.level);
    EXPECT_EQ(gold, c.bought ? c.gold - GetNeedGold(c.level) : c.gold);
  }
}

// The cases give the point costs: 70 from level 0 (69 is refused), 130 from level 1 (200 leaves
// 70), more than 499 from level 3, and 1050 from level 4 (1050 leaves 0). Level 5 refuses any
// amount.
TEST(StatusPurchases, ArtAndSkillLevelsCostBattlePointsUpToFive) {
  struct Case {
    int64 level, exp;
    bool bought;
    int64 expAfter;
  };
  const std::vector<Case> cases = {
      {0, 70, true, 0}, {0, 69, false, 69}, {1, 200, true, 70}, {3, 499, false, 499},
      {4, 1050, true, 0}, {5, 100000, false, 100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.exp << " points");
    Unit u;
    u.Exp = c.exp;
    int64 level = c.level;
    // The level passes by reference and the points come from the unit's Exp, so the function
    // changes both only on success.
    EXPECT_EQ(BuyGrowthLevel(u, level), c.bought);
    EXPECT_EQ(level, c.bought ? c.level + 1 : c.level);
    EXPECT_EQ(u.Exp, c.expAfter);
  }
}

// A status screen over units of a campaign state, its sounds written down.
class StatusScreen : public test::RealTables {
 protected:
  // The base tables come up first. Input goes scripted before the stick state is reset, and conf
  // and scene are saved before conf is replaced by known defaults, so pad mappings do not depend
  // on a user's config. Gold starts at 0, so a purchase fails unless a test funds it.
  void SetUp() override {
    test::RealTables::SetUp();
    platform::InputSetScripted(true);
    ResetStickState();
    savedConf = conf;
    conf = GlobalConfig::Defaults();
    savedScene = g.scene;
    state.Gold = 0;
    r.gameState = &state;
    r.playSE = [this](const SoundInfo& s) { sounds.emplace_back(s.FileName); };
  }
  // Buttons are released before scripted input is switched off, then the saved config and scene
  // are restored, in the reverse of SetUp's order.
  void TearDown() override {
    test::HoldButtons({});
    platform::InputSetScripted(false);
    conf = savedConf;
    g.scene = savedScene;
    test::RealTables::TearDown();
  }

  // A copy of the first table unit (the hero) with exactly these sword arts.
  Unit& Hero(int64 swordArts) {
    // Takes the first sword arts of ArtList in table order, fewer if the table holds fewer. The
    // reference returned is the unit JoinUnit gave back, which is also pushed onto the screen's
    // unit list, so edits made through it are what the screen sees.
    Unit u = UnitList.at(0);
    u.Art.clear();
    for (const Art& a : ArtList) {
      if (a.Arm == Sword && static_cast<int64>(u.Art.size()) < swordArts) u.Art.push_back(a);
    }
    Unit* at = state.JoinUnit(u);
    r.unitList.push_back(at);
    return *at;
  }
  // One frame with the button pressed, then one with nothing held.
  void Press(AbstractGamepadButton b) {
    // Update runs only on the pressed frame. The release frame leaves the buttons up, so two
    // Press(A) calls count as two separate presses rather than one held button.
    test::HoldButtons({b});
    platform::InputTick();
    r.Update(conf.Pad);
    test::HoldButtons({});
    platform::InputTick();
  }
  // Gives an empty string when no sound has played yet.
  std::string Last() const { return sounds.empty() ? "" : sounds.back(); }
  static std::string Name(const SoundInfo& s) { return std::string(s.FileName); }
  // The catalogue index of a skill orb the unit does not carry yet.
  static int64 NewSkillOrb(const Unit& u, int64 from = ClassOrbCount) {
    // Scans from the given index, which by default is the first index past the class orbs, and
    // returns the first orb the unit does not already hold.
    for (int64 i = from; i < OrbCount; ++i) {
      if (!u.HasSameOrb(GetNthOrb(i))) return i;
    }
    ADD_FAILURE() << "no orb left";
    return -1;
  }

  GameState state;
  StatusRules r;
  std::vector<std::string> sounds;
  GlobalConfig savedConf;
  std::shared_ptr<Scene> savedScene;
};

// The first A opens the confirm dialog with the dialogue sound, and the second A buys: level 20,
// gold GetNeedGold(19) - GetNeedGold(19) = 0, and hit points refilled.
TEST_F(StatusScreen, LevelPurchaseAtTheCapRestoresHitPoints) {
  Unit& u = Hero(1);
  u.Level = 19;
  u.hitPoint = 1;
  state.Gold = GetNeedGold(19);
  Press(A);
  EXPECT_EQ(r.subWindowStatus, SubWindowOK);
  EXPECT_EQ(Last(), Name(SeDialogue));
  Press(A);
  EXPECT_EQ(r.subWindowStatus, SubWindowNone);
  EXPECT_EQ(Last(), Name(SeLevelUP));
  EXPECT_EQ(u.Level, 20);
  EXPECT_EQ(state.Gold, 0);
  EXPECT_EQ(u.hitPoint, u.GetMaxHitPoint());

  // Refused at the cap: the cancel sound, yet the unit still stands refreshed.
  u.hitPoint = 1;
  // Even with a billion gold, the capped purchase plays the cancel sound and keeps level and gold,
  // yet hit points are still refilled.
  state.Gold = 1'000'000'000;
  Press(A);
  Press(A);
  EXPECT_EQ(Last(), Name(SeCancel));
  EXPECT_EQ(u.Level, 20);
  EXPECT_EQ(state.Gold, 1'000'000'000);
  EXPECT_EQ(u.hitPoint, u.GetMaxHitPoint());
}

TEST_F(StatusScreen, ArtPurchaseSpendsBattlePointsAndStopsAtFive) {
  Unit& u = Hero(2);
  r.chosenIndex = 5;  // the second sword art
  Press(Down);
  Press(Up);
  // Down then Up returns to index 5, which the screen reports as art 1. The rest of the test
  // depends on this, so it is an ASSERT.
  ASSERT_EQ(r.GetCursorInfo(), (std::pair<StatusCursorState, int64>{CursorArt, 1}));
  u.Art[1].Level = 4;
  // 1050 points is exactly the price from level 4, as in the table above, so the purchase leaves
  // 0.
  u.Exp = 1050;
  Press(A);
  Press(A);
  EXPECT_EQ(u.Art[1].Level, 5);
  EXPECT_EQ(u.Exp, 0);
  EXPECT_EQ(Last(), Name(SeLevelUP));
  u.Exp = 5000;
  Press(A);
  Press(A);
  EXPECT_EQ(u.Art[1].Level, 5);
  EXPECT_EQ(u.Exp, 5000);
  EXPECT_EQ(Last(), Name(SeCancel));

  // A skill level lands in the unit's own orb record.
  r.SetCursor(CursorSkill, 0);
  Skill* s = r.GetChosenSkill();
  const int64 before = s->Level;
  // Exactly the skill's price, so success leaves 0 points.
  u.Exp = GetNeedExp(before);
  Press(A);
  Press(A);
  // Read back through the screen's current unit, which shows the level landed in the unit's own
  // skill record.
  EXPECT_EQ(r.GetCurrentUnit()->GetSkillList()[0]->Level, before + 1);
  EXPECT_EQ(u.Exp, 0);
}

// Unlike the capped purchase above, a read-only refusal also leaves the 3 hit points and the
// poison untouched.
TEST_F(StatusScreen, ReadOnlyScreensBuyNothingAndLeaveTheBattleState) {
  Unit& u = Hero(1);
  r.readOnlyMode = true;
  u.hitPoint = 3;
  u.status[Poisoned].isValid = true;
  state.Gold = 1'000'000;
  Press(A);  // the dialog opens even here; its confirm refuses
  ASSERT_EQ(r.subWindowStatus, SubWindowOK);
  Press(A);
  EXPECT_EQ(Last(), Name(SeCancel));
  EXPECT_EQ(r.subWindowStatus, SubWindowNone);
  EXPECT_EQ(u.Level, UnitList.at(0).Level);
  EXPECT_EQ(state.Gold, 1'000'000);
  EXPECT_EQ(u.hitPoint, 3);
  EXPECT_TRUE(u.status[Poisoned].isValid);

  // Y does nothing and plays nothing; Left and Right keep the cursor.
  sounds.clear();
  Press(Y);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(r.subWindowStatus, SubWindowNone);
  // With one art in read-only mode, both directions leave the cursor on 0, but each still plays
  // the change-choice sound.
  for (auto b : {Left, Right}) {
    Press(b);
    EXPECT_EQ(r.chosenIndex, 0);
    EXPECT_EQ(Last(), Name(SeChangeChoice));
  }
}

TEST_F(StatusScreen, EquippingTakesTheLastOrbOfItsKindFromTheStock) {
  Unit& u = Hero(1);
  const int64 i = NewSkillOrb(u);
  const auto orbsBefore = u.Orb.size();

  // Index 0 is the level row and index 1 + k is orb slot k, so 1 + the orb count is the first
  // empty slot.
  r.chosenIndex = 1 + static_cast<int64>(orbsBefore);  // the first empty slot
  Press(A);  // an empty stock: no list
  EXPECT_EQ(r.subWindowStatus, SubWindowNone);
  EXPECT_EQ(Last(), Name(SeUnable));

  // One orb in stock makes a one-entry list carrying the orb's catalogue index and its count.
  state.UnusedOrbList[static_cast<size_t>(i)] = 1;
  Press(A);
  ASSERT_EQ(r.subWindowStatus, SubWindowOrbChoice);
  EXPECT_EQ(Last(), Name(SeEnter));
  ASSERT_EQ(r.orbWindowState.orbList.size(), 1u);
  EXPECT_EQ(r.orbWindowState.orbList[0].index, i);
  EXPECT_EQ(r.orbWindowState.orbList[0].count, 1);
  Press(A);
  // The choice leads to a confirm dialog; only its A equips the orb, empties the stock and appends
  // the orb last.
  ASSERT_EQ(r.subWindowStatus, SubWindowOrbChoiceOK);
  Press(A);
  EXPECT_EQ(r.subWindowStatus, SubWindowNone);
  EXPECT_EQ(Last(), Name(SeOrbSet));
  EXPECT_EQ(state.UnusedOrbList[static_cast<size_t>(i)], 0);
  ASSERT_EQ(u.Orb.size(), orbsBefore + 1);
  EXPECT_EQ(u.Orb.back().String(), GetNthOrb(i).String());

  // Carrying it now, the same orb is refused both from the stock and in the list.
  state.UnusedOrbList[static_cast<size_t>(i)] = 1;
  // The orb is offered in the list because the stock holds one, but choosing it keeps the list
  // open, plays the unable sound and takes nothing from the stock.
  EXPECT_FALSE(SetOrbFromStock(u, state.UnusedOrbList, i));
  r.chosenIndex = 1 + static_cast<int64>(u.Orb.size());
  Press(A);
  ASSERT_EQ(r.subWindowStatus, SubWindowOrbChoice);
  Press(A);
  EXPECT_EQ(r.subWindowStatus, SubWindowOrbChoice);
  EXPECT_EQ(Last(), Name(SeUnable));
  EXPECT_EQ(state.UnusedOrbList[static_cast<size_t>(i)], 1);
}

TEST_F(StatusScreen, TheLiveStockDecidesNotTheListsSnapshot) {
  Unit& u = Hero(1);
  const int64 i = NewSkillOrb(u);
  state.UnusedOrbList[static_cast<size_t>(i)] = 2;
  r.chosenIndex = 1 + static_cast<int64>(u.Orb.size());
  Press(A);
  Press(A);
  ASSERT_EQ(r.subWindowStatus, SubWindowOrbChoiceOK);
  // The dialog is already confirming when the stock drops to 0; the final A reads the live count,
  // so it is refused and the dialog stays open.
  state.UnusedOrbList[static_cast<size_t>(i)] = 0;  // spent elsewhere meanwhile
  const auto orbs = u.Orb.size();
  Press(A);
  EXPECT_EQ(r.subWindowStatus, SubWindowOrbChoiceOK);
  EXPECT_EQ(Last(), Name(SeUnable));
  EXPECT_EQ(u.Orb.size(), orbs);
  EXPECT_EQ(state.UnusedOrbList[static_cast<size_t>(i)], 0);
}

TEST_F(StatusScreen, AFourthOrbIsRefused) {
  Unit& u = Hero(1);
  // The table hero may start with orbs already, so the loop only adds until MaxSkillOrbCount is
  // reached.
  while (static_cast<int64>(u.Orb.size()) < MaxSkillOrbCount) {
    const int64 i = NewSkillOrb(u);
    state.UnusedOrbList[static_cast<size_t>(i)] = 1;
    ASSERT_TRUE(SetOrbFromStock(u, state.UnusedOrbList, i));
  }
  const int64 extra = NewSkillOrb(u);
  state.UnusedOrbList[static_cast<size_t>(extra)] = 1;
  EXPECT_FALSE(SetOrbFromStock(u, state.UnusedOrbList, extra));
  EXPECT_EQ(state.UnusedOrbList[static_cast<size_t>(extra)], 1);
  EXPECT_EQ(static_cast<int64>(u.Orb.size()), MaxSkillOrbCount);
}

TEST_F(StatusScreen, MonstersSeeNoClassOrbsButTheEmperorDoes) {
  // Two Fighter class orbs and one skill orb at ClassOrbCount + 3. Slime and KillerRabbit list
  // only the skill orb; Mordex and Hero list both, in index order.
  std::array<int64, OrbCount> stock{};
  stock[Fighter] = 2;
  stock[ClassOrbCount + 3] = 1;
  struct Case {
    ClassType c;
    std::vector<int64> listed;
  };
  for (const Case& c : {Case{Slime, {ClassOrbCount + 3}}, Case{KillerRabbit, {ClassOrbCount + 3}},
                        Case{Mordex, {Fighter, ClassOrbCount + 3}}, Case{ClassType::Hero, {Fighter, ClassOrbCount + 3}}}) {
    SCOPED_TRACE(String(c.c));
    Unit u;
    u.Class = ClassList.at(c.c);
    std::vector<int64> listed;
    for (const auto& e : SpareOrbList(u, stock)) listed.push_back(e.index);
    EXPECT_EQ(listed, c.listed);
  }
}

TEST_F(StatusScreen, TheOrbListScrollsSevenAtATime) {
  Unit& u = Hero(1);
  const int64 slot = 1 + static_cast<int64>(u.Orb.size());
  // Three spare kinds: Down stops at the third.
  int64 from = ClassOrbCount;
  for (int n = 0; n < 3; ++n) {
    from = NewSkillOrb(u, from);
    // Stepping past the orb just stocked makes the next search find a different kind, giving three
    // distinct entries.
    state.UnusedOrbList[static_cast<size_t>(from++)] = 1;
  }
  r.chosenIndex = slot;
  Press(A);
  ASSERT_EQ(r.subWindowStatus, SubWindowOrbChoice);
  // The fourth Down stays on entry 2, and the window top does not move while every entry fits.
  for (int n = 0; n < 4; ++n) Press(Down);
  EXPECT_EQ(r.orbWindowState.chosen, 2);
  EXPECT_EQ(r.orbWindowState.top, 0);
  EXPECT_EQ(Last(), Name(SeChangeChoice));
  Press(B);

  // A long list: the eighth entry brings the window down by one.
  for (int64 i = ClassOrbCount; i < OrbCount; ++i) state.UnusedOrbList[static_cast<size_t>(i)] = 1;
  Press(A);
  ASSERT_EQ(r.orbWindowState.chosen, 0);  // rebuilt on every opening
  for (int n = 0; n < 6; ++n) Press(Down);
  EXPECT_EQ(r.orbWindowState.top, 0);
  Press(Down);
  EXPECT_EQ(r.orbWindowState.chosen, 7);
  EXPECT_EQ(r.orbWindowState.top, 1);
  for (int n = 0; n < 7; ++n) Press(Up);
  EXPECT_EQ(r.orbWindowState.chosen, 0);
  EXPECT_EQ(r.orbWindowState.top, 0);
  Press(Up);
  EXPECT_EQ(r.orbWindowState.chosen, 0);
  EXPECT_EQ(Last(), Name(SeChangeChoice));
}

// Equips n new skill orbs straight from a stock of their own.
void EquipOrbs(Unit& u, int n) {
  std::array<int64, OrbCount> stock{};
  for (int k = 0; k < n; ++k) {
    for (int64 i = ClassOrbCount; i < OrbCount; ++i) {
      if (u.HasSameOrb(GetNthOrb(i))) continue;
      stock[static_cast<size_t>(i)] = 1;
      ASSERT_TRUE(SetOrbFromStock(u, stock, i));
      break;
    }
  }
}

TEST_F(StatusScreen, AResetRefundsEveryLevelAndReturnsEveryOrb) {
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // State and unit list are reset on each seed, so Hero's unit is the only one at index 0. Its
    // table orbs are then cleared, leaving exactly two equipped orbs.
    state = GameState{};
    r.unitList.clear();
    Unit& u = Hero(1);
    u.Orb.clear();
    EquipOrbs(u, 2);
    auto skills = u.GetSkillList();
    ASSERT_GE(skills.size(), 2u);
    for (Skill* s : skills) s->Level = 0;
    skills[0]->Level = 2;
    skills[1]->Level = 2;
    for (Art& a : u.Art) a.Level = 0;
    u.Art[0].Level = 3;
    u.Exp = 10;
    u.Level = 7;
    state.Gold = 600;
    const std::array<int64, 2> returned = {GetOrbIndex(u.Orb[0]), GetOrbIndex(u.Orb[1])};

    // The same seed, drawn ahead: one draw per orb decides its bonus.
    random.Seed(seed);
    std::array<int64, 2> bonus{};
    for (auto& b : bonus) b = random.Int() % 100 < OrbResetBonusPercent ? 1 : 0;
    random.Seed(seed);

    r.chosenIndex = 1;  // on an equipped orb: the reset dialog
    sounds.clear();
    Press(A);
    ASSERT_EQ(r.subWindowStatus, SubWindowOrbRemovalOK);
    Press(A);
    EXPECT_EQ(sounds, (std::vector<std::string>{Name(SeDialogue), Name(SeOrbReset), Name(SeEnter)}));
    // The refund is two skills at level 2 (70 + 130 = 200 each) plus an art at level 3 (70 + 130 +
    // 250 = 450), added to the 10 points held. Gold falls from 600 to 100, a price of 500.
    EXPECT_EQ(u.Exp, 10 + 200 + 200 + 450);
    EXPECT_EQ(state.Gold, 100);
    EXPECT_TRUE(u.Orb.empty());
    for (size_t k = 0; k < returned.size(); ++k) {
      EXPECT_EQ(state.UnusedOrbList[static_cast<size_t>(returned[k])], 1 + bonus[k]);
    }
    for (Skill* s : u.GetSkillList()) EXPECT_EQ(s->Level, 0);
    for (const Art& a : u.Art) EXPECT_EQ(a.Level, 0);
    EXPECT_EQ(u.Level, 7);  // gold spent on levels stays spent
    EXPECT_EQ(r.chosenArmIndex, 0);
  }
}

TEST_F(StatusScreen, AResetWithoutFiveHundredGoldChangesNothing) {
  Unit& u = Hero(1);
  EquipOrbs(u, 1);
  u.Art[0].Level = 2;
  state.Gold = OrbResetGold - 1;
  const auto orbs = u.Orb.size();
  sounds.clear();
  // Y opens the reset dialog from anywhere, with the enter sound. Confirming without the price
  // plays enter again, closes the dialog and changes nothing.
  Press(Y);
  ASSERT_EQ(r.subWindowStatus, SubWindowOrbRemovalOK);
  Press(A);
  EXPECT_EQ(sounds, (std::vector<std::string>{Name(SeEnter), Name(SeEnter)}));
  EXPECT_EQ(r.subWindowStatus, SubWindowNone);
  EXPECT_EQ(state.Gold, OrbResetGold - 1);
  EXPECT_EQ(u.Orb.size(), orbs);
  EXPECT_EQ(u.Art[0].Level, 2);

  // Exactly the price is enough, and leaves nothing.
  state.Gold = OrbResetGold;
  EXPECT_TRUE(BuyGrowthReset(u, state.Gold, state.UnusedOrbList));
  EXPECT_EQ(state.Gold, 0);
  EXPECT_FALSE(BuyGrowthReset(u, state.Gold, state.UnusedOrbList));
}

TEST_F(StatusScreen, AResetOnTheThirdOrbsSkillLeavesTheCursorOnTheLastSkill) {
  Unit& u = Hero(2);
  EquipOrbs(u, 3);
  state.Gold = OrbResetGold;
  // Before the cursor is placed, the last skill is the third orb's skill. After the reset the list
  // is shorter, and the cursor is kept on its new last index.
  Press(Up);  // any first update: the shown weapon is settled
  const auto skills = static_cast<int64>(u.GetSkillList().size());
  r.SetCursor(CursorSkill, skills - 1);
  ASSERT_EQ(r.GetChosenSkill(), &u.Orb[2].Skill);
  Press(Y);
  Press(A);
  ASSERT_TRUE(u.Orb.empty());
  const auto [state_, k] = r.GetCursorInfo();
  EXPECT_EQ(state_, CursorSkill);
  EXPECT_EQ(k, static_cast<int64>(u.GetSkillList().size()) - 1);
}

TEST_F(StatusScreen, TheCursorWrapsWithinEachColumn) {
  Unit& u = Hero(2);
  // Two drawn arts and three skills in all.
  u.Orb.clear();
  while (u.GetSkillList().size() < 3) EquipOrbs(u, 1);
  u.Art.resize(2);
  // Both arts are set to the equipped arm, so both are drawn for the weapon shown.
  for (Art& a : u.Art) a.Arm = GetEquipArm(u);
  Press(Up);  // first update; the left column wraps: 0 -> 3
  // Nine cursor rows: four on the left (level row at 0, orb slots at 1–3) and five on the right
  // (arts at 4–5, skills at 6–8). Each column wraps on its own.
  ASSERT_EQ(r.GetCursorStateCount(), 2 + 3 + 4);
  EXPECT_EQ(r.chosenIndex, 3);
  Press(Down);
  EXPECT_EQ(r.chosenIndex, 0);
  r.chosenIndex = 8;  // the last skill
  Press(Down);
  EXPECT_EQ(r.chosenIndex, 4);
  Press(Up);
  EXPECT_EQ(r.chosenIndex, 8);

  // Across the columns: skill k <-> orb slot k, art <-> level row.
  Press(Right);
  // Right from skill k (index 6 + k) goes to orb slot k (index 1 + k), and Left comes back. Art 1
  // at index 5 goes to the level row, and Right from there goes to the first art at 4.
  EXPECT_EQ(r.chosenIndex, 3);  // skill 2 -> orb slot 2
  Press(Left);
  EXPECT_EQ(r.chosenIndex, 8);
  r.chosenIndex = 5;
  Press(Right);
  EXPECT_EQ(r.chosenIndex, 0);
  Press(Right);
  EXPECT_EQ(r.chosenIndex, 4);
}

TEST_F(StatusScreen, AWeaponWithoutArtsPutsTheCursorOnTheThirdSlot) {
  Unit& u = Hero(0);
  ASSERT_EQ(u.UsableArmCount(), 1);
  // With no arts, Right from the level row lands on index 3.
  Press(Right);
  EXPECT_EQ(r.chosenIndex, 3);
  // A single weapon: X keeps it and still sounds.
  r.chosenIndex = 0;
  Press(X);
  EXPECT_EQ(r.chosenArmIndex, 0);
  EXPECT_EQ(r.chosenIndex, 0);
  EXPECT_EQ(Last(), Name(SeChangeChoice));
}

TEST_F(StatusScreen, SwitchingUnitsWrapsAndPlacesTheCursor) {
  for (int n = 0; n < 5; ++n) Hero(1).Name = "unit" + std::to_string(n);
  r.readOnlyMode = true;
  r.enemyMode = true;
  r.chosenIndex = 4;
  // In read-only enemy mode, L from unit 0 wraps to the last unit and keeps the cursor, and R from
  // the last unit wraps to 0. In normal mode R moves on one unit and resets the cursor to 0.
  Press(L);
  EXPECT_EQ(r.unitIndex, 4);
  EXPECT_EQ(r.GetCurrentUnit()->Name, "unit4");
  EXPECT_EQ(r.chosenIndex, 4);
  Press(R);
  EXPECT_EQ(r.unitIndex, 0);
  r.readOnlyMode = r.enemyMode = false;
  r.chosenIndex = 2;
  Press(R);
  EXPECT_EQ(r.unitIndex, 1);
  EXPECT_EQ(r.chosenIndex, 0);
}

TEST_F(StatusScreen, BPutsTheParentSceneBack) {
  Hero(1);
  auto parent = std::make_shared<GlobalMapScene>();
  r.parentScene = parent;
  // A single tick with B held is enough. Update returns true, hands the scene back to the parent
  // and plays the cancel sound.
  test::HoldButtons({B});
  platform::InputTick();
  EXPECT_TRUE(r.Update(conf.Pad));
  EXPECT_EQ(g.scene, parent);
  EXPECT_EQ(Last(), Name(SeCancel));
}

TEST(StatusOpening, EachOpenerStartsWhereTheScreenExpects) {
  Unit a, b;
  auto parent = std::make_shared<GlobalMapScene>();
  struct Case {
    const char* what;
    StatusRules r;
    bool readOnly, enemy;
    int64 index, cursor;
  };
  // Organisation screens open on the given unit index, read-only when the flag is set. In every
  // map case here the screen opens on unit 0. The request's second and third fields give read-only
  // and enemy, and a row of -1 puts the cursor at 4 when read-only and at 0 otherwise, while a row
  // of 2 puts it at 2.
  const std::vector<Case> cases = {
      {"organisation", StatusRulesFromOrganization(parent, {&a, &b}, 1, false), false, false, 1, 0},
      {"organisation in a mission", StatusRulesFromOrganization(parent, {&a, &b}, 1, true), true, false, 1, 0},
      {"map, another camp", StatusRulesFromMap(parent, MapStatusRequest{{&a, &b}, true, true, -1}), true, true, 0, 4},
      {"map, check before a sortie", StatusRulesFromMap(parent, MapStatusRequest{{&a, &b}, false, false, -1}), false,
       false, 0, 0},
      {"map, in a mission", StatusRulesFromMap(parent, MapStatusRequest{{&a, &b}, true, false, -1}), true, false, 0, 4},
      {"map, a named row", StatusRulesFromMap(parent, MapStatusRequest{{&a, &b}, true, false, 2}), true, false, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.r.parentScene, parent);
    EXPECT_EQ(c.r.unitList, (std::vector<Unit*>{&a, &b}));
    EXPECT_EQ(c.r.readOnlyMode, c.readOnly);
    EXPECT_EQ(c.r.enemyMode, c.enemy);
    EXPECT_EQ(c.r.unitIndex, c.index);
    EXPECT_EQ(c.r.chosenIndex, c.cursor);
    EXPECT_EQ(c.r.subWindowStatus, SubWindowNone);
    EXPECT_EQ(c.r.t, 0);
  }
}

}  // namespace
}  // namespace vs
