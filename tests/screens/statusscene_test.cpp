// The status screen's picture: what the sheet and each dialog show for the
// cursor's row and the screen's mode, where it goes, that nothing leaves the
// screen, and a few pixels where a layout or blur fault would show.
#include "screens/statusscene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../campaign/recruits.h"
#include "../rules/tables.h"
#include "campaign/enemyparty.h"
#include "campaign/monster.h"
#include "data/img.h"
#include "harness/harness.h"
#include "map/maphooks.h"
#include "platform/input.h"
#include "rules/art.h"
#include "rules/enemyunit.h"
#include "rules/skill.h"
#include "rules/unitparam.h"
#include "screens/startup.h"
#include "screens/statusblur.h"
#include "screens/statusdraw.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "statusfixture.h"

namespace vs {
namespace {

using Op = StatusDrawOp;

// Every text or picture step with this text (or picture name); numbers
// drawn digit by digit are found by NumbersAt.
std::vector<const Op*> All(const StatusDrawList& l, const std::string& text) {
  // Collects pointers into l, so they stay valid only while that list lives and is not changed.
  // Digit steps are skipped even if their text matches, because their value is held in op.number;
  // tests look those up by column with NumbersAt.
  std::vector<const Op*> out;
  for (const Op& op : l) {
    if (op.kind != Op::Digits && op.text == text) out.push_back(&op);
  }
  return out;
}
// Returns the first match in draw order, or nullptr. Tests that dereference the result check it
// with ASSERT_TRUE first, or rely on a step the case is built to show.
const Op* Find(const StatusDrawList& l, const std::string& text) {
  auto v = All(l, text);
  return v.empty() ? nullptr : v.front();
}
// True when at least one non-digit step carries exactly this text; a step whose text only contains
// it does not count.
bool Has(const StatusDrawList& l, const std::string& text) { return Find(l, text) != nullptr; }
// Keeps the draw list's order, so index 0 is the first step of that kind that was drawn.
std::vector<const Op*> OfKind(const StatusDrawList& l, Op::Kind k) {
  std::vector<const Op*> out;
  for (const Op& op : l) {
    if (op.kind == k) out.push_back(&op);
  }
  return out;
}
// The cursor frames (Vermilion outlines).
std::vector<const Op*> Cursors(const StatusDrawList& l) {
  // Only Frame steps are checked for the colour, so Vermilion text such as a highlighted option is
  // never taken for a cursor. Every test that uses this expects exactly one frame.
  std::vector<const Op*> out;
  for (const Op* op : OfKind(l, Op::Frame)) {
    if (op->color == Vermilion) out.push_back(op);
  }
  return out;
}
// The digit numbers ending at x.
std::vector<int64> NumbersAt(const StatusDrawList& l, int x) {
  // Matches on op->x exactly and keeps draw order. Tests therefore pick rows with front() or at(i)
  // in the order the rows are drawn, e.g. column 606 is the current value and 746 the next one in
  // the art dialog.
  std::vector<int64> out;
  for (const Op* op : OfKind(l, Op::Digits)) {
    if (op->x == x) out.push_back(op->number);
  }
  return out;
}
// The numbers of a cost line after its slash: what there is to pay with.
std::vector<int64> HeldAfterSlash(const StatusDrawList& l) {
  // Only digit steps on the cost line's row (y 482, the same row CostLinePartsNeverMeet reads)
  // whose left edge lies past the slash's right edge count. With no slash in the list the result
  // is empty, so a dialog without a cost line fails the comparison instead of crashing.
  std::vector<int64> out;
  const Op* slash = Find(l, "/");
  for (const Op* op : OfKind(l, Op::Digits)) {
    if (slash && op->y == 482 && StatusOpBounds(*op).x0 > StatusOpBounds(*slash).x1) out.push_back(op->number);
  }
  return out;
}
// True when the two boxes overlap or come within margin pixels of each other.
bool Meet(platform::Rect a, platform::Rect b, int margin) {
  // Grows a by margin on every side and intersects the result with b. An empty box never meets
  // anything, so steps with no size drop out of every overlap check. With margin 0 this tests
  // plain overlap.
  const platform::Rect grown{a.x0 - margin, a.y0 - margin, a.x1 + margin, a.y1 + margin};
  return !a.Empty() && !b.Empty() && !grown.Intersect(b).Empty();
}
// Formats a box for failure messages, e.g. {1, 2, 3, 4} gives "(1,2)-(3,4)".
std::string BoxText(platform::Rect b) {
  return "(" + std::to_string(b.x0) + "," + std::to_string(b.y0) + ")-(" + std::to_string(b.x1) + "," +
         std::to_string(b.y1) + ")";
}
// What a step shows, for messages.
std::string StepText(const Op& op) {
  // Digit steps are named by their number, and steps with no text (frames, underlines) by "a
  // frame". The bounds follow so a failing overlap names both boxes.
  return (op.kind == Op::Digits ? std::to_string(op.number) : op.text.empty() ? "a frame" : op.text) + " " +
         BoxText(StatusOpBounds(op));
}

// Each case flips the two mode flags and lists which optional parts of the sheet must appear: the
// support skill text, the level purchase line, the battle points, the cost column and the reset
// help.
TEST_F(StatusDrawing, WhatEachModeShows) {
  struct Case {
    const char* what;
    bool readOnly, enemy;
    bool support, purchase, battlePoints, costs, resetHelp;
  };
  for (const Case& c : {
           Case{"editable", false, false, true, true, true, true, true},
           Case{"in a mission", true, false, true, true, true, true, false},
           Case{"another camp's unit", true, true, false, false, false, false, false},
       }) {
    SCOPED_TRACE(c.what);
    // Rebuilds the rules for every case so that mode flags and cursor state from the previous case
    // do not carry over; the fixture's gold in state stays.
    r = StatusRules{};
    r.gameState = &state;
    r.t = 1;
    // Empties the roster so Join(0) gives the only unit and the sheet shows it.
    state.UnitList.clear();
    Unit& u = Join(0);
    // A value no other step on the sheet shows, so finding the text "321" proves the battle points
    // are drawn.
    u.Exp = 321;
    r.readOnlyMode = c.readOnly;
    r.enemyMode = c.enemy;
    const auto l = Sheet();
    EXPECT_EQ(Has(l, "サポート技能　インファイト\n互いの攻撃必中化　自身の攻撃威力1.5倍"), c.support);
    // The purchase line starts at x 300; the cost column has its own purchase marks at x 1092,
    // checked separately below.
    EXPECT_EQ(Has(l, "▲LVUP") && Find(l, "▲LVUP")->x == 300, c.purchase);
    const Op* bp = Find(l, "321");
    EXPECT_EQ(bp != nullptr, c.battlePoints);
    if (bp) {
      // Right-aligned: its left x plus its width in the 20-point font lands on 1212, whatever the
      // digit count.
      EXPECT_EQ(bp->x + TextBox(GetRetlogoFont(20), "321").W(), 1212);
    }
    const auto up = All(l, "▲LVUP");
    // The cost column exists only where costs are shown; its purchase marks are recognised by x
    // 1092.
    EXPECT_EQ(std::any_of(up.begin(), up.end(), [](const Op* o) { return o->x == 1092; }), c.costs);
    EXPECT_EQ(Has(l, "スキップキー: スキルリセット"), c.resetHelp);
    // Shown in every mode.
    for (const char* text : {"ディーン", "ヒーロー", "LV", "HP", "筋力", "魔力", "守備", "魔防", "アーツ", "スキル",
                             "LRキー: ユニット切替　　サブキー: 武器切替", "StatusCharacter_Dean", "Arm_Sword"}) {
      EXPECT_TRUE(Has(l, text)) << text;
    }
    // The unit's name is drawn at size 48 at (60, 78) in every mode. The level column ends at 240
    // and the maximum HP at 360.
    const Op* name = Find(l, "ディーン");
    EXPECT_EQ(name->size, 48);
    EXPECT_EQ(std::make_pair(name->x, name->y), std::make_pair(60, 78));
    EXPECT_EQ(NumbersAt(l, 240).front(), u.Level);
    EXPECT_EQ(NumbersAt(l, 360), std::vector<int64>{u.GetMaxHitPoint()});
  }
}

TEST_F(StatusDrawing, LevelPurchaseLineAndItsFrame) {
  struct Case {
    int64 level;
    const char* line;
    bool price;
  };
  // Level 10 is below the cap, so the purchase line comes with a gold picture and price. Level 20
  // shows the other line and neither.
  for (const Case& c : {Case{10, "▲LVUP", true}, Case{20, "MAX LV!", false}}) {
    SCOPED_TRACE(c.level);
    r.unitList.clear();
    Join(0).Level = c.level;
    r.chosenIndex = 0;
    const auto l = Sheet();
    // Width of the line in the 16-point font; the picture, price and frame are all placed from it.
    const int w1 = TextBox(GetGennoMinchoFont(16), c.line).W();
    ASSERT_TRUE(Has(l, c.line));
    EXPECT_EQ(Find(l, c.line)->color, Gold);
    const Op* gold = nullptr;
    // Keeps the last gold picture in the list; the fixture's gold counter uses another picture
    // name, so at most this one is expected.
    for (const Op* op : All(l, std::string(data::Gold))) gold = op;
    EXPECT_EQ(gold != nullptr, c.price);
    const std::string price = std::to_string(GetNeedGold(c.level));
    int w2 = 0;
    if (c.price) {
      // The gold picture sits 30 px past the end of a line drawn from x 300 (300 + w1 + 30), and
      // the price 20 px further on.
      EXPECT_EQ(std::make_pair(gold->x, gold->y), std::make_pair(330 + w1, 164));
      ASSERT_TRUE(Has(l, price));
      EXPECT_EQ(Find(l, price)->x, 350 + w1);
      w2 = TextBox(GetRetlogoFont(20), price).W();
    }
    const auto frames = Cursors(l);
    // The frame spans the line, the gold picture and the price: x 295, y 159, width w1 + 20 + w2 +
    // 39. At level 20 w2 stays 0, so it is w1 + 59 wide.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(std::make_tuple(frames[0]->x, frames[0]->y, frames[0]->w, frames[0]->h),
              std::make_tuple(295, 159, w1 + 20 + w2 + 39, 25));
  }
}

TEST_F(StatusDrawing, CursorFrameFollowsTheRow) {
  Unit& u = Join(0);
  // An orb is set so that the unit has something in its orb slots and the rows after its arts.
  u.SetOrb(GetNthOrb(ClassOrbCount + Rage));
  // How many art rows come between the first art row (index 4) and the rows after them depends on
  // the chosen weapon's arts.
  const auto arts = static_cast<int>(r.GetDrawnArtList().size());
  ASSERT_GE(arts, 1);
  struct Case {
    int64 chosenIndex;
    int x, y, w;
  };
  // Indexes 1 to 3 are rows in the left column, 60 px apart from y 445. Index 4 is the first art
  // at (643, 148). The two rows after the arts sit at y 408 and 459 whatever the art count.
  std::vector<Case> cases = {
      {1, 55, 445, 405}, {2, 55, 505, 405}, {3, 55, 565, 405}, {4, 643, 148, 572}, {4 + arts, 643, 408, 572},
      {5 + arts, 643, 459, 572},
  };
  // A second art row at y 199 (51 px below the first) exists only when the weapon has more than
  // one art.
  if (arts > 1) cases.push_back({5, 643, 199, 572});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosenIndex);
    r.chosenIndex = c.chosenIndex;
    const auto sheet = Sheet();
    const auto frames = Cursors(sheet);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(std::make_tuple(frames[0]->x, frames[0]->y, frames[0]->w), std::make_tuple(c.x, c.y, c.w));
  }
}

TEST_F(StatusDrawing, CarouselIsCentred) {
  struct Case {
    int n, index, first, left, right;
  };
  // Dots stand 20 px apart and centred on x 640, so the first is at 640 - 10n: 630 for one unit,
  // 590 for five, 440 for twenty. The L arrow is 25 px before the first dot and the R arrow 5 px
  // after the last one's slot, e.g. 440 + 400 + 5 = 845.
  for (const Case& c : {Case{1, 0, 630, 605, 655}, Case{5, 4, 590, 565, 695}, Case{20, 3, 440, 415, 845}}) {
    SCOPED_TRACE(c.n);
    r.unitList.clear();
    state.UnitList.clear();
    // Rosters longer than the unit table repeat its rows, so any n can be built.
    for (int i = 0; i < c.n; ++i) Join(static_cast<size_t>(i) % UnitList.size());
    r.unitIndex = c.index;
    const auto l = Sheet();
    std::vector<int> dots;
    for (const Op& op : l) {
      if (op.text == data::CarouselSelected || op.text == data::CarouselNotSelected) dots.push_back(op.x);
    }
    ASSERT_EQ(dots.size(), static_cast<size_t>(c.n));
    EXPECT_EQ(dots.front(), c.first);
    // The selected dot replaces the plain one at the unit's slot, 20 px per index from the first.
    EXPECT_EQ(Find(l, std::string(data::CarouselSelected))->x, c.first + 20 * c.index);
    EXPECT_EQ(Find(l, std::string(data::CarouselL))->x, c.left);
    EXPECT_EQ(Find(l, std::string(data::CarouselR))->x, c.right);
  }
}

TEST_F(StatusDrawing, WeaponRowWaitsForTheFirstUpdateAndPutsTheEquippedWeaponFirst) {
  Unit& u = Join(0);  // the hero: sword
  u.SetOrb(ClassOrb[Soldier]);  // opens spear and bow
  ASSERT_EQ(u.GetUsableArm(), (std::vector<Arm>{Sword, Spear, Bow}));
  u.EquipArm = Spear;
  // Before the first update (t 0) the weapon row and the art header are not drawn yet, while the
  // skill header is.
  r.t = 0;
  EXPECT_FALSE(Has(Sheet(), "アーツ"));
  EXPECT_TRUE(OfKind(Sheet(), Op::Underline).empty());
  EXPECT_TRUE(Has(Sheet(), "スキル"));

  r.t = 1;
  // chosenArmIndex counts in the displayed order, where the equipped spear comes first: Spear,
  // Bow, Sword. Index 2 would be the sword in GetUsableArm's order, so this proves the row is
  // reordered.
  r.chosenArmIndex = 2;  // the bow is shown, the spear stays first
  const auto l = Sheet();
  struct Want {
    Arm arm;
    int x;
    bool chosen;
  };
  // Icons stand 90 px apart from x 640 at y 40; only the chosen one is drawn at full scale, the
  // others at half.
  for (const Want& w : {Want{Spear, 640, false}, Want{Bow, 730, true}, Want{Sword, 820, false}}) {
    SCOPED_TRACE(String(w.arm));
    const Op* icon = Find(l, std::string(data::ArmIcon[w.arm]));
    ASSERT_TRUE(icon);
    EXPECT_EQ(std::make_pair(icon->x, icon->y), std::make_pair(w.x, 40));
    EXPECT_FLOAT_EQ(icon->scale.a, w.chosen ? 1.f : 0.5f);
  }
  const auto lines = OfKind(l, Op::Underline);
  ASSERT_EQ(lines.size(), 1u);
  // The one underline runs under the bow's icon at x 730, 3 px tall.
  EXPECT_EQ(StatusOpBounds(*lines[0]), (platform::Rect{727, 93, 803, 96}));
  // The arts listed are the bow's.
  for (const Art* a : r.GetDrawnArtList()) {
    ASSERT_EQ(a->Arm, Bow);
    EXPECT_TRUE(Has(l, a->Name)) << a->Name;
  }
}

TEST_F(StatusDrawing, PortraitByNameOrByMonsterClass) {
  struct Case {
    const char* what;
    std::string name;
    ClassType cls;
    bool enemy;
    std::optional<std::string> portrait;
  };
  // From the cases: a recruited monster shows its class's figure even when named after a
  // character, the same unit on the enemy side is looked up by name, wild monsters and soldiers
  // get none, and a character whose class is not a monster shows its own figure.
  for (const Case& c : {
           Case{"a character", "ヴァレリー", Guard, false, "StatusCharacter_Valerie"},
           Case{"a recruited slime named like a character", "ディーン", Slime, false, "StatusCharacter_Slime"},
           Case{"the same slime on the enemy's side", "ディーン", Slime, true, "StatusCharacter_Dean"},
           Case{"a recruited rabbit", "ウサ吉", KillerRabbit, false, "StatusCharacter_KillerRabbit"},
           Case{"a wild monster", "スライム", Slime, true, std::nullopt},
           Case{"an imperial soldier", "帝国兵", Soldier, true, std::nullopt},
           Case{"the emperor's class is no monster", "マクシム", Mordex, false, "StatusCharacter_Maxim"},
       }) {
    SCOPED_TRACE(c.what);
    Unit u;
    u.Name = c.name;
    u.Class = ClassList.at(c.cls);
    EXPECT_EQ(StatusPortrait(u, c.enemy), c.portrait);
  }
}

TEST_F(StatusDrawing, LevelBarsAndCostColumn) {
  Unit& u = Join(0);
  struct Case {
    int64 level;
    int filled;
    const char* cost;  // nullptr: LVMAX
  };
  // Art level 0 fills no bars and level 5 fills all five; the cost column shows the price of the
  // next level, or LVMAX at level 5.
  for (const Case& c : {Case{0, 0, "70"}, Case{3, 3, "500"}, Case{5, 5, nullptr}}) {
    SCOPED_TRACE(c.level);
    for (Art& a : u.Art) a.Level = c.level;
    // Skills are put at level 5 so that they add only LVMAX and no price that could match the
    // art's.
    for (Skill* s : u.GetSkillList()) s->Level = 5;  // the skills show LVMAX only
    const auto l = Sheet();
    int filled = 0, outlined = 0;
    for (const Op* op : OfKind(l, Op::Frame)) {
      // The first art's bars lie on y 150 from x 900, one every 63 px (60 wide plus a 3 px gap).
      if (op->y != 150 || op->x < 900) continue;  // the first art's bar
      EXPECT_EQ((op->x - 900) % 63, 0);
      EXPECT_EQ(std::make_pair(op->w, op->h), std::make_pair(60, 20));
      (op->fill == White ? filled : outlined) += 1;
    }
    EXPECT_EQ(filled, c.filled);
    EXPECT_EQ(outlined, 5 - c.filled);
    if (c.cost) {
      const Op* cost = Find(l, c.cost);
      ASSERT_TRUE(cost);
      EXPECT_EQ(cost->y, 191);
      // The price sits on y 191 and is right-aligned on 1212 in the 16-point font, with its
      // purchase mark at x 1092 on the same line.
      EXPECT_EQ(cost->x + TextBox(GetRetlogoFont(16), c.cost).W(), 1212);
      const auto up = All(l, "▲LVUP");
      EXPECT_TRUE(std::any_of(up.begin(), up.end(), [](const Op* o) { return o->x == 1092 && o->y == 191; }));
    } else {
      // At level 5 every art and every skill reads LVMAX, so the count is their sum.
      EXPECT_EQ(All(l, "LVMAX").size(), r.GetDrawnArtList().size() + u.GetSkillList().size());
    }
  }
}

TEST_F(StatusDrawing, UnitWithoutArtsOrOrbs) {
  Unit& u = Join(0);
  u.Art.clear();
  u.Orb.clear();
  // With no arts, asking for the first art row puts the cursor on the row above where the arts
  // would be.
  r.SetCursor(CursorArt, 0);  // no arts: the third orb slot
  const auto l = Sheet();
  // Each of the three orb slots shows the empty text and the empty orb icon.
  EXPECT_EQ(All(l, "オーブ未装備").size(), 3u);
  EXPECT_EQ(All(l, std::string(data::OrbIcon[EmptyOrbType])).size(), 3u);
  EXPECT_TRUE(Has(l, "アーツ"));
  EXPECT_TRUE(Has(l, String(u.GetSkillList().front()->Typ)));
  EXPECT_TRUE(Has(l, "スキップキー: スキルリセット"));
  const auto frames = Cursors(l);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(std::make_pair(frames[0]->x, frames[0]->y), std::make_pair(55, 565));

  // A filled slot: picture, name, the weapons it opens and its skill.
  u.SetOrb(ClassOrb[Soldier]);
  const auto l2 = Sheet();
  EXPECT_EQ(All(l2, "オーブ未装備").size(), 2u);
  // Setting one class orb fills the first slot; the other two stay empty.
  const Op* name = Find(l2, ClassOrb[Soldier].String());
  ASSERT_TRUE(name);
  EXPECT_EQ(std::make_pair(name->x, name->y), std::make_pair(120, 470));
  const Op* arms = Find(l2, "槍/弓装備追加");
  ASSERT_TRUE(arms);
  // The weapons the orb opens follow its name 40 px after the name's end, with the name at x 120.
  EXPECT_EQ(arms->x, 160 + TextBox(GetGennoMinchoFont(20), name->text).W());
  // With an orb set, the help line names the orb reset too.
  EXPECT_TRUE(Has(l2, "スキップキー: オーブ・スキルリセット"));
}

// ---- dialogs ----

TEST_F(StatusDrawing, NoDialogDrawsNothing) {
  // The fixture leaves no dialog open, so the dialog list is empty and Draw shows only the sheet.
  Join(0);
  EXPECT_TRUE(Dialog().empty());
}

TEST_F(StatusDrawing, GrowthMessagesAndWhenTheOptionsShow) {
  struct Case {
    const char* what;
    StatusCursorState row;
    bool readOnly, enemy;
    int64 level, gold, exp;
    const char* message;
  };
  // The confirmation text; only with it does the dialog show the OK option, the arrow and the cost
  // label.
  const char* ok = "以下の内容で成長を行います。よろしいですか？";
  for (const Case& c : {
           // Cases cover each refusal and the exact-price boundary: one gold below GetNeedGold(5)
           // is refused, GetNeedGold(5) itself is offered. For arts at level 1, 129 points are
           // short and 130 enough; a skill at level 4 costs exactly 1050 points.
           Case{"level, mission", CursorLevel, true, false, 5, 100000, 0, "ミッション中は強化できません"},
           Case{"level, enemy", CursorLevel, true, true, 5, 100000, 0, "ミッション中は強化できません"},
           Case{"level at the cap", CursorLevel, false, false, 20, 100000000, 0, "既に最大レベルです"},
           Case{"level, one gold short", CursorLevel, false, false, 5, GetNeedGold(5) - 1, 0, "金貨が不足しています"},
           Case{"level, exact gold", CursorLevel, false, false, 5, GetNeedGold(5), 0, ok},
           Case{"art, enemy", CursorArt, true, true, 0, 0, 5000, "敵ユニットの情報です"},
           Case{"art, mission", CursorArt, true, false, 0, 0, 5000, "ミッション中は強化できません"},
           Case{"art at five", CursorArt, false, false, 5, 0, 5000, "既に最大レベルです"},
           Case{"art, short of points", CursorArt, false, false, 1, 0, 129, "実戦値が不足しています"},
           Case{"art, exact points", CursorArt, false, false, 1, 0, 130, ok},
           Case{"skill, enemy", CursorSkill, true, true, 0, 0, 5000, "敵ユニットの情報です"},
           Case{"skill, exact points", CursorSkill, false, false, 4, 0, 1050, ok},
       }) {
    SCOPED_TRACE(c.what);
    r.unitList.clear();
    Unit& u = Join(0);
    r.readOnlyMode = c.readOnly;
    r.enemyMode = c.enemy;
    state.Gold = c.gold;
    u.Exp = c.exp;
    // The cursor is set before the chosen art or skill is looked up, since GetChosenArt and
    // GetChosenSkill follow it.
    r.SetCursor(c.row, 0);
    if (c.row == CursorLevel) u.Level = c.level;
    if (c.row == CursorArt) r.GetChosenArt()->Level = c.level;
    if (c.row == CursorSkill) r.GetChosenSkill()->Level = c.level;
    // Both highlight states are drawn so the option colours and the arrow can be compared.
    for (SubWindowStatus w : {SubWindowOK, SubWindowNG}) {
      r.subWindowStatus = w;
      const auto l = Dialog();
      ASSERT_FALSE(l.empty());
      // The popup window is the first step, so everything else of the dialog is drawn over it.
      EXPECT_EQ(l.front().text, data::PopUpWindow);
      const Op* m = Find(l, c.message);
      ASSERT_TRUE(m);
      // Every message, refusal or confirmation, starts at (350, 200).
      EXPECT_EQ(std::make_pair(m->x, m->y), std::make_pair(350, 200));
      const bool buy = c.message == ok;
      EXPECT_EQ(Has(l, "OK"), buy);
      EXPECT_EQ(Has(l, "→"), buy);
      // The level row pays gold and the art and skill rows pay battle points, each with its own
      // label.
      EXPECT_EQ(Has(l, c.row == CursorLevel ? "消費金貨" : "消費実戦値"), buy);
      if (buy) {
        EXPECT_EQ(Find(l, "OK")->color, w == SubWindowOK ? Vermilion : White);
        EXPECT_EQ(Find(l, "キャンセル")->color, w == SubWindowOK ? White : Vermilion);
        // The highlighted option is Vermilion and the other White; the arrow stands at x 730
        // before OK and 820 before cancel.
        EXPECT_EQ(Find(l, std::string(data::CursorRight))->x, w == SubWindowOK ? 730 : 820);
      }
    }
  }
}

TEST_F(StatusDrawing, LevelTableWithItsPrice) {
  Unit& u = Join(0);
  u.Level = 10;
  state.Gold = 2000;
  r.subWindowStatus = SubWindowOK;
  // The unit can afford the next level, so the dialog shows the table and the cost line.
  ASSERT_GE(state.Gold, GetNeedGold(10));
  const auto l = Dialog();
  const Class& k = u.Class;
  // The current column ends at 630: level, HP, then the four class points at level 10. HP is the
  // class value scaled by the unit's offset and truncated toward zero by the cast.
  EXPECT_EQ(NumbersAt(l, 630),
            (std::vector<int64>{10, static_cast<int64>(static_cast<double>(k.GetMaxHitPoint(10)) * u.HpOffsetCoeff),
                                k.GetPhysicalAttackPoint(10), k.GetMagicalAttackPoint(10),
                                k.GetPhysicalDefensePoint(10), k.GetMagicalDefensePoint(10)}));
  // The next column ends at 770 with level 11 first; at(2) is the physical attack at level 11.
  EXPECT_EQ(NumbersAt(l, 770).front(), 11);
  EXPECT_EQ(NumbersAt(l, 770).at(2), k.GetPhysicalAttackPoint(11));
  // The price column ends at 800, and the amount after the slash is the gold held.
  EXPECT_EQ(NumbersAt(l, 800), std::vector<int64>{GetNeedGold(10)});
  EXPECT_EQ(HeldAfterSlash(l), std::vector<int64>{2000});
  EXPECT_EQ(Find(l, "/")->color, Gold);
  EXPECT_EQ(Find(l, "消費金貨")->color, Vermilion);
  const Op* label = Find(l, "魔防");
  // Labels are right-aligned on x 540 and 36 px apart from y 256, so the sixth row's label sits at
  // 256 + 36 * 5 = 436.
  EXPECT_EQ(label->x + TextBox(GetGennoMinchoFont(20), "魔防").W(), 540);
  EXPECT_EQ(label->y, 256 + 36 * 5);
}

// The cost line of the level, art and skill dialogs at every price the rules
// ask and amounts held up to the most the game keeps, and of every art and
// skill of the tables at their largest price: its label, picture, price, slash
// and amount keep clear of each other and of every other step of the dialog,
// and stay on the window's panel (UI_PopUpWindow spans x 280 to 1000, its rim
// the outer 8 pixels).
TEST_F(StatusDrawing, CostLinePartsNeverMeet) {
  // Minimum gap in pixels between any two steps, and the right edge of the window's inner area
  // (1000 minus its 8 px rim).
  constexpr int Clear = 2;
  constexpr int PanelRight = 1000 - 8;
  Unit& u = Join(0);
  // The dialog on the cursor's row, with the purchase the price asks for.
  auto check = [&](int64 price, int64 have) {
    // The level row spends gold and the others battle points; the other amount is zeroed so only
    // one pool is shown after the slash.
    const bool level = r.GetCursorInfo().first == CursorLevel;
    state.Gold = level ? have : 0;
    u.Exp = level ? 0 : have;
    r.subWindowStatus = SubWindowOK;
    const auto l = Dialog();
    const Op* label = Find(l, level ? "消費金貨" : "消費実戦値");
    const Op* picture = Find(l, std::string(level ? data::Gold : data::BattlePoint));
    const Op* slash = Find(l, "/");
    ASSERT_TRUE(label && picture && slash);
    std::vector<const Op*> numbers;
    for (const Op* op : OfKind(l, Op::Digits)) {
      // The cost line's price and amount are the only digit steps on y 482, price first.
      if (op->y == 482) numbers.push_back(op);
    }
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0]->number, price);
    EXPECT_EQ(numbers[1]->number, have);
    // One look for every amount: the slash stands as far after the price as
    // the amount starts after it, however many digits either has.
    const platform::Rect priceBox = StatusOpBounds(*numbers[0]), slashBox = StatusOpBounds(*slash),
                         amountBox = StatusOpBounds(*numbers[1]);
    // Equal gaps on both sides of the slash mean the slash is placed from the price's end and the
    // amount from the slash's end, so neither width moves the other.
    EXPECT_EQ(amountBox.x0 - slashBox.x1, slashBox.x0 - priceBox.x1)
        << price << " " << BoxText(priceBox) << " / " << have << " " << BoxText(amountBox);
    const std::vector<const Op*> parts = {label, picture, numbers[0], slash, numbers[1]};
    for (const Op* a : parts) {
      // Every part of the cost line must end inside the panel, even at the largest amount.
      EXPECT_LE(StatusOpBounds(*a).x1, PanelRight) << StepText(*a);
      for (const Op& b : l) {
        // The step itself and the popup window picture are skipped, since the panel lies under
        // every step.
        if (&b == a || (b.kind == Op::Picture && b.text == data::PopUpWindow)) continue;
        // Each pair of parts once; every other step against each part.
        const bool part = std::find(parts.begin(), parts.end(), &b) != parts.end();
        // Parts are compared with each other only once: all pointers lie in the same list, so the
        // address order picks one of each pair.
        if (part && &b < a) continue;
        EXPECT_FALSE(Meet(StatusOpBounds(*a), StatusOpBounds(b), Clear)) << StepText(*a) << " meets " << StepText(b);
      }
    }
  };
  // Amounts held for a price: the price itself, MaxAmount, every all-nines number (widest digits)
  // above the price and every power of ten (narrowest lead digit) above it. For a price of 500
  // that gives 500, MaxAmount, 999, 9999, … and 1000, 10000, ….
  auto amounts = [](int64 price) {
    std::vector<int64> v = {price, MaxAmount};
    for (int64 a = 9; a < MaxAmount; a = a * 10 + 9) {
      if (a > price) v.push_back(a);
    }
    // Led by the narrowest digit too.
    for (int64 a = 1; a < MaxAmount; a *= 10) {
      if (a > price) v.push_back(a);
    }
    return v;
  };
  for (StatusCursorState row : {CursorLevel, CursorArt, CursorSkill}) {
    const bool level = row == CursorLevel;
    // Every level that still has a next price: 1 up to below MaxLevel for the unit, 0 up to below
    // MaxArtLevel for arts and skills.
    for (int64 lv = level ? 1 : 0; lv < (level ? MaxLevel : MaxArtLevel); ++lv) {
      r.SetCursor(row, 0);
      if (level) u.Level = lv;
      if (row == CursorArt) r.GetChosenArt()->Level = lv;
      if (row == CursorSkill) r.GetChosenSkill()->Level = lv;
      const int64 price = level ? GetNeedGold(lv) : GetNeedExp(lv);
      for (int64 have : amounts(price)) {
        SCOPED_TRACE(testing::Message() << "row " << row << " at level " << lv << ", held " << have);
        check(price, have);
      }
    }
  }
  // Every art with a weapon the unit is given, every skill as its unique orb's.
  const int64 top = MaxArtLevel - 1;
  // Each art of the table, given to the unit alone at its top priced level.
  for (const Art& a : ArtList) {
    SCOPED_TRACE(a.Name);
    u.Orb.clear();
    // Adds class orbs until the art's weapon is usable; no orb is added once the unit can already
    // use it.
    for (const Orb& o : ClassOrb) {
      if (o.CanUse(a.Arm) && !u.CanUse(a.Arm)) u.Orb.push_back(o);
    }
    u.Art = {a};
    u.Art[0].Level = top;
    const auto arms = u.GetUsableArm();
    // The art's weapon must be chosen for its art to be listed; the assertion stops the case if
    // the orbs did not open it.
    r.chosenArmIndex = std::find(arms.begin(), arms.end(), a.Arm) - arms.begin();
    ASSERT_LT(r.chosenArmIndex, static_cast<int64>(arms.size()));
    r.SetCursor(CursorArt, 0);
    check(GetNeedExp(top), MaxAmount);
  }
  u.Orb.clear();
  r.chosenArmIndex = 0;
  // Each skill type in turn as the unit's unique orb, found at index ClassOrbCount + t.
  for (int64 t = 0; t < SkillCount; ++t) {
    u.UniqueOrb = GetNthOrb(ClassOrbCount + t);
    u.UniqueOrb->Skill.Level = top;
    SCOPED_TRACE(String(u.UniqueOrb->Skill.Typ));
    r.SetCursor(CursorSkill, 0);
    check(GetNeedExp(top), MaxAmount);
  }
}

TEST_F(StatusDrawing, ArtTableRowsAndItsPropertyLine) {
  struct Case {
    const char* what;
    std::vector<AbnormityType> states;
    bool canRetarget, recoil;
    const char* label;   // the state row's label, nullptr: none
    bool degree;         // the 異常度 row
    int propertyY;
    const char* property;
  };
  for (const Case& c : {
           // Each case sets the art's states and flags, and gives where the property line must
           // land. It sits at y 400 when no state row is drawn, 436 under one state row and 472
           // under the state and degree rows.
           Case{"no states, cannot be covered", {}, false, false, nullptr, false, 400, "相手の『かばう』を無視する"},
           Case{"stun only", {Stunned}, true, true, "スタン付与率", false, 436, "1/4の反動ダメージを受ける"},
           Case{"poison and paralysis", {Poisoned, Paralyzed}, false, false, "毒/マヒ付与率", true, 472,
                "相手の『かばう』を無視する"},
           Case{"no property", {Shocked}, true, false, "ショック付与率", false, 0, nullptr},
       }) {
    SCOPED_TRACE(c.what);
    r.unitList.clear();
    Unit& u = Join(0);
    r.SetCursor(CursorArt, 0);
    Art& a = FirstArt();
    a.Effect.clear();
    // Every state gets the same effect entry, so one rate row covers all of them.
    for (AbnormityType t : c.states) a.Effect.push_back(Effect{10, 60, 1, 6, t});
    a.SelfEffect.clear();
    a.CanRetarget = c.canRetarget;
    a.Recoil = c.recoil;
    a.GuardKill = a.Rage = false;
    a.Level = 2;
    a.IsPhysical = true;
    // Enough points that the dialog offers the purchase and shows its cost line.
    u.Exp = 100000;
    r.subWindowStatus = SubWindowOK;
    const auto l = Dialog();
    // The name is followed by a marker for physical arts.
    EXPECT_TRUE(Has(l, a.Name + " 【物理】"));
    // Column 606 holds the current level's values and 746 the next level's: level, power,
    // accuracy, then the state rate.
    EXPECT_EQ(NumbersAt(l, 606).at(0), 2);
    EXPECT_EQ(NumbersAt(l, 606).at(1), a.GetPower(2));
    EXPECT_EQ(NumbersAt(l, 746).at(1), a.GetPower(3));
    EXPECT_EQ(NumbersAt(l, 606).at(2), a.Accuracy);
    EXPECT_EQ(NumbersAt(l, 746).at(2), a.Accuracy);
    if (c.label) {
      const Op* label = Find(l, c.label);
      ASSERT_TRUE(label);
      EXPECT_EQ(label->y, 400);
      // At level 2 the rate shown is 10 + 50 * 2 / 5 = 30.
      EXPECT_EQ(NumbersAt(l, 606).at(3), 10 + 50 * 2 / 5);
      // A state row has a percent sign after both its current and next values.
      EXPECT_EQ(All(l, "％").size(), 2u);
    } else {
      EXPECT_FALSE(Has(l, "％"));
    }
    // Only the case with two states shows the degree row.
    EXPECT_EQ(Has(l, "異常度"), c.degree);
    if (c.property) {
      const Op* p = Find(l, c.property);
      ASSERT_TRUE(p);
      EXPECT_EQ(std::make_pair(p->x, p->y), std::make_pair(510, c.propertyY));
    }
    // An art at level 2 costs GetNeedExp(2), with the 100000 points held after the slash.
    EXPECT_EQ(NumbersAt(l, 800), std::vector<int64>{GetNeedExp(2)});
    EXPECT_EQ(HeldAfterSlash(l), std::vector<int64>{100000});
  }
}

TEST_F(StatusDrawing, SkillTableShowsOnlyTheRowsThatGrow) {
  Unit& u = Join(0);
  r.SetCursor(CursorSkill, 0);
  Skill& s = *r.GetChosenSkill();
  u.Exp = 0;
  s.Level = 1;
  // Equal minimum and maximum values do not grow with level, so their rows are left out.
  s.PossibilityMin = s.PossibilityMax = 30;
  s.EffectMin = s.EffectMax = 10;
  s.DoubledCountMin = s.DoubledCountMax = 2;
  s.EffectName = "効果量";
  s.EffectUnit = "%";
  r.subWindowStatus = SubWindowOK;
  auto l = Dialog();
  // Only the level is left in the current column, and the skill's name is drawn at x 380.
  EXPECT_EQ(NumbersAt(l, 606), std::vector<int64>{1});
  EXPECT_FALSE(Has(l, "発動率"));
  EXPECT_TRUE(Has(l, String(s.Typ)));
  EXPECT_EQ(Find(l, String(s.Typ))->x, 380);

  // Now the effect grows from 10 to 60 and the count from 2 to 12, so both rows appear.
  s.EffectMax = 60;
  s.DoubledCountMax = 12;
  l = Dialog();
  // At level 1 the effect is 10 + 50 / 5 = 20 and the count (2 + 10 / 5) / 2 = 2.
  EXPECT_EQ(NumbersAt(l, 606), (std::vector<int64>{1, 10 + 50 / 5, (2 + 10 / 5) / 2}));
  EXPECT_EQ(Find(l, "効果量")->y, 400);
  EXPECT_EQ(Find(l, "回数")->y, 436);
  // The effect row uses the skill's unit, shown as a full-width percent sign at x 610.
  EXPECT_EQ(Find(l, "％")->x, 610);
}

TEST_F(StatusDrawing, OrbListWindowAndItsScrollMarks) {
  Join(0);
  struct Case {
    int entries;
    int64 top, chosen;
    bool up, down;
  };
  // At most 7 rows show. Up and down marks appear only when entries lie above top or below the
  // last shown row, e.g. 8 entries from top 1 need the up mark only.
  for (const Case& c : {Case{3, 0, 2, false, false}, Case{8, 0, 0, false, true}, Case{8, 1, 7, true, false},
                        Case{12, 2, 5, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.entries << " entries from " << c.top);
    r.subWindowStatus = SubWindowOrbChoice;
    r.orbWindowState = {};
    // Entry i has a stock of i + 1, so the first shown row reads ×(top + 1).
    for (int i = 0; i < c.entries; ++i) r.orbWindowState.orbList.push_back({ClassOrbCount + i, i + 1});
    r.orbWindowState.top = c.top;
    r.orbWindowState.chosen = c.chosen;
    const auto l = Dialog();
    EXPECT_EQ(l.front().text, data::OrbSelectWindow);
    // Rows shown: the 7 a page holds, or fewer when the list ends sooner.
    const int rows = std::min<int>(7, c.entries - static_cast<int>(c.top));
    std::vector<int> ys;
    for (const Op* op : OfKind(l, Op::Text)) {
      // Counts are the texts starting with ×, all at x 800 with the first at y 180.
      if (op->text.rfind("×", 0) == 0) {
        EXPECT_EQ(op->x, 800);
        ys.push_back(op->y);
      }
    }
    ASSERT_EQ(ys.size(), static_cast<size_t>(rows));
    EXPECT_EQ(ys.front(), 180);
    EXPECT_TRUE(Has(l, "×" + std::to_string(c.top + 1)));  // the first visible entry's count
    EXPECT_EQ(Has(l, std::string(data::ScrollUp)), c.up);
    EXPECT_EQ(Has(l, std::string(data::ScrollDown)), c.down);
    if (c.up) {
      // The up mark ends at y 153, just above the first row; the down mark starts at y 559.
      EXPECT_EQ(StatusOpBounds(*Find(l, std::string(data::ScrollUp))).y1, 153);
    }
    if (c.down) {
      EXPECT_EQ(Find(l, std::string(data::ScrollDown))->y, 559);
    }
    const auto frames = Cursors(l);
    ASSERT_EQ(frames.size(), 1u);
    // The cursor frame starts at x 344, y 154, one row every 56 px from the top shown row.
    EXPECT_EQ(std::make_pair(frames[0]->x, frames[0]->y),
              std::make_pair(344, 154 + 56 * static_cast<int>(c.chosen - c.top)));
  }
}

// Every orb of the catalogue in the list, at stocks up to the most the game
// keeps, with the highlight on each row in turn: the count stays inside the
// row's frame with a margin like the row's left one, and clear of the orb's
// picture, name and explanation.
TEST_F(StatusDrawing, OrbListCountsStayInsideTheirFrame) {
  constexpr int Clear = 2;
  // A human unit can set class orbs too, so every orb of the catalogue is a valid entry.
  Join(0);  // a human sees the class orbs too
  r.subWindowStatus = SubWindowOrbChoice;
  for (int64 count : {int64{1}, int64{99999}, int64{9999999}, MaxAmount}) {
    auto& w = r.orbWindowState;
    w = {};
    for (int64 i = 0; i < OrbCount; ++i) w.orbList.push_back({i, count});
    for (w.chosen = 0; w.chosen < OrbCount; ++w.chosen) {
      // Pages through the list a page at a time, so the chosen row lands at every position a page
      // has.
      w.top = w.chosen - w.chosen % SubWindowMaxDrawnOrbCount;
      SCOPED_TRACE(testing::Message() << GetNthOrb(w.chosen).String() << " ×" << count);
      const auto l = Dialog();
      const auto frames = Cursors(l);
      ASSERT_EQ(frames.size(), 1u);
      const platform::Rect frame = StatusOpBounds(*frames[0]);
      const int t = frames[0]->thickness;
      // The frame's inner box, shrunk by its line thickness on every side.
      const platform::Rect inside{frame.x0 + t, frame.y0 + t, frame.x1 - t, frame.y1 - t};
      const Op* shown = Find(l, "×" + std::to_string(count));
      const Op* counted = nullptr;
      for (const Op* op : All(l, "×" + std::to_string(count))) {
        // Count texts outside the highlighted row are ignored; exactly one must lie on it.
        if (!Meet(StatusOpBounds(*op), frame, 0)) continue;
        EXPECT_EQ(counted, nullptr) << "two counts in one row";
        counted = op;
      }
      ASSERT_TRUE(shown && counted);
      const platform::Rect b = StatusOpBounds(*counted);
      EXPECT_EQ(b.Intersect(inside), b) << StepText(*counted) << " leaves the frame " << BoxText(inside);
      // As far inside the frame's right edge as the row's texts start inside its left one.
      const Op* name = nullptr;
      for (const Op* op : All(l, GetNthOrb(w.chosen).String())) {
        if (op->y == counted->y) name = op;
      }
      ASSERT_TRUE(name);
      // The left margin from the frame's edge to the orb name; the count must leave at least as
      // much on the right.
      const int left = name->x - frames[0]->x;
      EXPECT_GE(frames[0]->x + frames[0]->w - b.x1, left) << StepText(*counted);
      for (const Op& op : l) {
        // Only steps that touch the row's frame are checked against the count; the list window
        // picture lies under every row and is skipped.
        if (&op == counted || &op == frames[0] || !Meet(StatusOpBounds(op), frame, 0)) continue;
        if (op.kind == Op::Picture && op.text == data::OrbSelectWindow) continue;
        EXPECT_FALSE(Meet(b, StatusOpBounds(op), Clear)) << StepText(*counted) << " meets " << StepText(op);
      }
    }
  }
}

// An orb line of the orb-set and reset dialogs: its name and, beneath it, its
// skill's explanation keep 2 pixels clear of each other.
void ExpectOrbLineApart(const StatusDrawList& l, const Orb& orb) {
  const Op* name = Find(l, orb.String());
  const Op* explanation = Find(l, orb.Skill.Explanation);
  ASSERT_TRUE(name && explanation);
  // The explanation must lie below the name and keep 2 px clear of it.
  EXPECT_GT(explanation->y, name->y);
  EXPECT_FALSE(Meet(StatusOpBounds(*name), StatusOpBounds(*explanation), 2))
      << StepText(*name) << " meets " << StepText(*explanation);
}

TEST_F(StatusDrawing, OrbSetAndResetDialogs) {
  Unit& u = Join(0);
  r.orbWindowState.orbList = {{ClassOrbCount + Rage, 2}, {ClassOrbCount + Snipe, 1}};
  // The second entry, the Snipe orb, is the one offered; its name is drawn at (450, 420).
  r.orbWindowState.chosen = 1;
  // With NG selected the cancel option is the highlighted one.
  r.subWindowStatus = SubWindowOrbChoiceNG;
  auto l = Dialog();
  EXPECT_TRUE(Has(l, "以下のオーブをセットします。\nよろしいですか？"));
  const Op* name = Find(l, String(Snipe));
  ASSERT_TRUE(name);
  EXPECT_EQ(std::make_pair(name->x, name->y), std::make_pair(450, 420));
  ExpectOrbLineApart(l, GetNthOrb(ClassOrbCount + Snipe));
  EXPECT_EQ(Find(l, "キャンセル")->color, Vermilion);

  struct Case {
    const char* what;
    int64 gold;
    int orbs;
    std::string message;
  };
  for (const Case& c : {
           // Cases cover too little gold, a reset with no orbs (points only) and one with orbs,
           // each with its own message. OK stays drawn and highlighted in each case.
           Case{"too little gold", 499, 1, "金貨が不足しています"},
           Case{"no orbs", 1200, 0,
                "現在金貨を1200ゴールド持っています。\n500ゴールドを消費して、\nすべての実戦値の状態をリセットしますか？\n"
                "（武器レベルはリセットされません）"},
           Case{"two orbs", 500, 2,
                "現在金貨を500ゴールド持っています。\n500ゴールドを消費して、\nすべてのオーブ・実戦値の状態をリセットしま"
                "すか？\n（武器レベルはリセットされません）"},
       }) {
    SCOPED_TRACE(c.what);
    u.Orb.clear();
    if (c.orbs > 0) u.SetOrb(GetNthOrb(ClassOrbCount + Rage));
    if (c.orbs > 1) u.SetOrb(ClassOrb[Soldier]);
    state.Gold = c.gold;
    r.subWindowStatus = SubWindowOrbRemovalOK;
    l = Dialog();
    ASSERT_TRUE(Has(l, c.message));
    EXPECT_TRUE(Has(l, "OK"));  // always, even when the gold is short
    EXPECT_EQ(Find(l, "OK")->color, Vermilion);
    // The orbs are listed only when the gold covers the reset and at least one orb is set; the
    // second orb sits at (450, 391).
    const bool listed = c.gold >= OrbResetGold && c.orbs > 0;
    EXPECT_EQ(Has(l, String(Rage)), listed);
    if (listed) {
      for (const Orb& o : u.Orb) ExpectOrbLineApart(l, o);
    }
    if (listed && c.orbs > 1) {
      const Op* second = Find(l, ClassOrb[Soldier].String());
      ASSERT_TRUE(second);
      EXPECT_EQ(std::make_pair(second->x, second->y), std::make_pair(450, 391));
    }
  }
}

TEST_F(StatusDrawing, NothingLeavesTheScreen) {
  const platform::Rect screen{0, 0, ScreenWidth, ScreenHeight};
  // Every unit of the table joins, and 45 orbs past the class orbs get a stock so the orb list has
  // pages to scroll.
  for (size_t row = 0; row < UnitList.size(); ++row) Join(row);
  for (int64 i = 0; i < 45; ++i) state.UnusedOrbList[static_cast<size_t>(ClassOrbCount + i)] = 1;
  state.Gold = 999999;
  auto check = [&](const StatusDrawList& l, const std::string& what) {
    for (const Op& op : l) {
      const platform::Rect b = StatusOpBounds(op);
      // Steps with no size cannot leave the screen and are skipped.
      if (b.Empty()) continue;
      EXPECT_EQ(b.Intersect(screen), b) << what << ": " << op.text << " at " << op.x << "," << op.y;
    }
  };
  for (r.unitIndex = 0; r.unitIndex < static_cast<int64>(r.unitList.size()); ++r.unitIndex) {
    Unit& u = Shown();
    const std::string who = u.Name;
    // Three orbs with the longest weapon lists, every art known.
    u.Orb.clear();
    // Three class orbs with the longest weapon lists, added only when not yet set, so every weapon
    // row and art has the most to show.
    for (ClassType k : {Hunter, Soldier, Mage}) {
      if (!u.HasSameOrb(ClassOrb[k])) u.SetOrb(ClassOrb[k]);
    }
    u.Exp = 99999;
    // Every weapon and every cursor row: the sheet alone, then the dialog for that row, where orb
    // rows get the reset dialog and the others the growth dialog.
    for (r.chosenArmIndex = 0; r.chosenArmIndex < u.UsableArmCount(); ++r.chosenArmIndex) {
      for (r.chosenIndex = 0; r.chosenIndex < r.GetCursorStateCount(); ++r.chosenIndex) {
        r.subWindowStatus = SubWindowNone;
        check(Sheet(), who);
        const auto [row, k] = r.GetCursorInfo();
        r.subWindowStatus = row == CursorOrb ? SubWindowOrbRemovalOK : SubWindowOK;
        check(Dialog(), who + " dialog");
      }
    }
    r.chosenArmIndex = 0;
    r.subWindowStatus = SubWindowOrbChoice;
    r.orbWindowState = {};
    r.orbWindowState.orbList = SpareOrbList(u, state.UnusedOrbList);
    // Scrolls the orb list 3 entries at a time while a full page of 7 still fits.
    for (auto& w = r.orbWindowState; w.top + 7 <= static_cast<int64>(w.orbList.size()); w.top += 3) {
      check(Dialog(), who + " orb list");
    }
    r.orbWindowState.top = r.orbWindowState.chosen = 0;
    r.subWindowStatus = SubWindowOrbChoiceOK;
    check(Dialog(), who + " orb set");
  }
}

// ---- pixels ----

platform::Image Render(StatusScene& s, bool dialog) {
  // A black screen-sized image. With dialog set the scene's full Draw runs, otherwise only the
  // sheet is drawn.
  platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
  screen.Fill(Black);
  if (dialog) {
    s.Draw(screen);
  } else {
    s.DrawUnitStatus(screen);
  }
  return screen;
}

TEST_F(StatusDrawing, PixelsOfTheSheetAndTheBlurredBackdrop) {
  Unit& u = Join(0);
  // Art level 1 fills the first level box only.
  u.Art.at(0).Level = 1;
  // Row 4 is the first art, so the cursor frame stands at y 148.
  r.chosenIndex = 4;
  StatusScene s(r);
  const platform::Image sheet = Render(s, false);
  const auto px = sheet.ReadPixels();
  auto at = [&](const std::vector<std::uint8_t>& p, int x, int y) { return test::PixelAt(p, ScreenWidth, x, y); };
  // The first box covers x 900 to 960; the second starts at 963, so x 993 is inside its outline
  // and x 963 is its left edge.
  EXPECT_EQ(at(px, 930, 160), White);            // the first art's filled level box
  EXPECT_NE(at(px, 993, 160), White);            // the second box is an outline
  EXPECT_EQ(at(px, 963, 160), White);            // ... with its white edge
  EXPECT_EQ(at(px, 700, 148), Vermilion);        // the cursor frame's top edge
  EXPECT_EQ(at(px, 660, 94), White);             // the chosen weapon's underline

  // With no dialog the full drawing is the sheet itself.
  const auto full = Render(s, true).ReadPixels();
  // With no dialog, Draw gives the same pixels as the sheet alone, so no blurred backdrop is
  // drawn.
  EXPECT_EQ(full, px);

}

TEST_F(StatusDrawing, KeptBackdropFollowsTheSheet) {
  Join(0);
  // The orb list dialog shows no gold, so a change in gold can only show through the kept
  // backdrop.
  r.subWindowStatus = SubWindowOrbChoice;  // a dialog that shows no gold itself
  r.orbWindowState.orbList = {{ClassOrbCount + Rage, 1}};
  StatusScene s(r);
  const auto first = Render(s, true).ReadPixels();
  EXPECT_EQ(Render(s, true).ReadPixels(), first);  // the kept copy draws the same
  state.Gold += 1111;                              // the gold beneath changes
  const auto changed = Render(s, true).ReadPixels();
  // The kept backdrop is drawn again from the sheet when the gold changes, and matches what a new
  // scene draws.
  EXPECT_NE(changed, first);
  StatusScene fresh(s.rules);
  EXPECT_EQ(Render(fresh, true).ReadPixels(), changed);
}

TEST_F(StatusDrawing, BlurSpreadsALineAndKeepsFlatAreas) {
  platform::Image im = platform::Image::Create(ScreenWidth, ScreenHeight);
  // Left half black with a one-pixel white line at x 300, right half grey 80.
  im.Fill(Color{80, 80, 80, 255});
  FillRectangle(im, 0, 0, 640, ScreenHeight, Black);
  FillRectangle(im, 300, 0, 1, ScreenHeight, White);
  BlurBackdrop(im);
  const auto p = im.ReadPixels();
  auto red = [&](int x) { return static_cast<int>(test::PixelAt(p, ScreenWidth, x, 360).r); };
  // The line's light is spread to its neighbours but reaches no further than 30 px.
  EXPECT_LT(red(300), 128);
  EXPECT_GT(red(298), 0);
  EXPECT_GT(red(302), 0);
  EXPECT_EQ(red(270), 0);
  EXPECT_EQ(red(330), 0);
  int sum = 0;
  for (int x = 270; x <= 330; ++x) sum += red(x);
  EXPECT_NEAR(sum, 255, 30);  // the line's light is spread, not lost
  // Far from any edge the flat grey stays 80 and fully opaque.
  EXPECT_NEAR(red(900), 80, 1);
  EXPECT_EQ(test::PixelAt(p, ScreenWidth, 900, 360).a, 255);
  // The bottom and right edges fade.
  const platform::Color corner = test::PixelAt(p, ScreenWidth, 900, ScreenHeight - 1);
  // The bottom row darkens to about 80 * 6 / 11 ≈ 43, five rows up it is untouched, and the right
  // column falls to about 69.
  EXPECT_NEAR(corner.r, 80 * 6 / 11, 2);
  EXPECT_NEAR(test::PixelAt(p, ScreenWidth, 900, ScreenHeight - 6).r, 80, 1);
  EXPECT_NEAR(test::PixelAt(p, ScreenWidth, ScreenWidth - 1, 360).r, 69, 2);
  // The grey field's edge is soft.
  EXPECT_GT(red(641), 10);
  EXPECT_LT(red(641), 70);
}

TEST_F(StatusDrawing, WritesTheScreensToLookAt) {
  Unit& dean = Join(0);
  dean.SetOrb(GetNthOrb(ClassOrbCount + Rage));
  dean.Exp = 800;
  dean.Art.at(0).Level = 2;
  Join(1);
  Join(2);
  // Every third orb after the class orbs has a stock of 1 to 10, so the orb list has entries to
  // scroll.
  for (int64 i = 0; i < 10; ++i) state.UnusedOrbList[static_cast<size_t>(ClassOrbCount + 3 * i)] = i + 1;
  state.Gold = 2400;
  auto shot = [&](const std::string& name) {
    StatusScene s(r);
    const platform::Image im = Render(s, true);
    EXPECT_TRUE(test::WritePNG("status_" + name + ".png", im));
  };
  r.chosenIndex = 0;
  shot("level");
  r.subWindowStatus = SubWindowOK;
  shot("level_dialog");
  r.subWindowStatus = SubWindowNone;
  r.chosenIndex = 4;
  shot("art");
  r.subWindowStatus = SubWindowOK;
  shot("art_dialog");
  r.subWindowStatus = SubWindowNone;
  r.SetCursor(CursorSkill, 2);
  shot("skill");
  r.subWindowStatus = SubWindowNG;
  shot("skill_dialog");
  r.subWindowStatus = SubWindowOrbChoice;
  r.orbWindowState = {};
  r.orbWindowState.orbList = SpareOrbList(dean, state.UnusedOrbList);
  // The list is scrolled by one, with the cursor on the fourth entry.
  r.orbWindowState.top = 1;
  r.orbWindowState.chosen = 3;
  shot("orb_list");
  r.subWindowStatus = SubWindowOrbChoiceOK;
  shot("orb_set");
  r.subWindowStatus = SubWindowOrbRemovalOK;
  shot("reset");

  // A new rule set shows a table unit renamed as a soldier, read-only on the enemy side, on its
  // first art row.
  r = StatusRules{};
  r.gameState = &state;
  r.t = 1;
  Unit enemy = UnitList.at(3);
  enemy.Name = "帝国兵";
  enemy.ResetStatus();
  r.unitList = {&enemy};
  r.readOnlyMode = r.enemyMode = true;
  r.chosenIndex = 4;
  shot("enemy");
  r.subWindowStatus = SubWindowOK;
  shot("enemy_dialog");
}

// The longest names the game gives (recruits named after their class once the
// monster names are used up, and the widest of the unit table) at the largest
// amounts it keeps: gold, battle points and every orb's stock at 999,999,999,
// the growth dialogs at their largest prices. Written as status_longest_*.png.
TEST_F(StatusDrawing, WritesTheLongestNamesAtTheLargestAmountsToLookAt) {
  // With no monster names left, recruits are named after their class.
  ASSERT_TRUE(state.UnusedMonsterName.empty());  // so recruits are named after their class
  r.unitList.push_back(state.JoinUnit(test::Recruit(LizardSherman, state, 19)));
  r.unitList.push_back(state.JoinUnit(test::Recruit(CandleLady, state, 19)));
  // The table unit whose name is widest in the 48-point font the sheet draws names with.
  size_t widest = 0;
  for (size_t row = 0; row < UnitList.size(); ++row) {
    auto w = [&](size_t i) { return TextBox(GetGennoMinchoFont(48), UnitList[i].Name).W(); };
    if (w(row) > w(widest)) widest = row;
  }
  Join(widest);
  // Every amount at MaxAmount, levels and art levels one below their caps, so all prices are the
  // largest.
  state.Gold = MaxAmount;
  state.UnusedOrbList.fill(MaxAmount);
  for (Unit* u : r.unitList) {
    u->Level = 19;
    u->Exp = MaxAmount;
    for (Art& a : u->Art) a.Level = MaxArtLevel - 1;
    for (Skill* k : u->GetSkillList()) k->Level = MaxArtLevel - 1;
    u->ResetStatus();
  }
  for (r.unitIndex = 0; r.unitIndex < static_cast<int64>(r.unitList.size()); ++r.unitIndex) {
    const std::string who = std::to_string(r.unitIndex);
    // Shows the equipped weapon first, as the screen does for a unit it switches to.
    r.chosenArmIndex = GetEquipArmIndex(Shown());
    auto shot = [&](const std::string& what) {
      StatusScene s(r);
      EXPECT_TRUE(test::WritePNG("status_longest_" + who + "_" + what + ".png", Render(s, true)));
    };
    r.subWindowStatus = SubWindowNone;
    r.chosenIndex = 0;
    shot("sheet");
    r.subWindowStatus = SubWindowOK;
    shot("level");
    r.SetCursor(CursorArt, 0);
    shot("art");
    r.SetCursor(CursorSkill, 0);
    shot("skill");
    r.subWindowStatus = SubWindowOrbChoice;
    r.orbWindowState = {};
    r.orbWindowState.orbList = SpareOrbList(Shown(), state.UnusedOrbList);
    shot("orbs");
    // The reset lists every equipped orb: three, with the longest weapon lists.
    Shown().Orb.clear();
    for (ClassType k : {Hunter, Soldier, Mage}) {
      if (!Shown().HasSameOrb(ClassOrb[k])) Shown().SetOrb(ClassOrb[k]);
    }
    r.subWindowStatus = SubWindowOrbRemovalOK;
    shot("reset");
  }
  // The level dialog's cost line at amounts of six and seven digits too.
  r.unitIndex = 0;
  r.chosenIndex = 0;
  r.subWindowStatus = SubWindowOK;
  // Amounts of six and seven digits for the level dialog's cost line.
  for (int64 gold : {int64{123456}, int64{1234567}}) {
    state.Gold = gold;
    StatusScene s(r);
    EXPECT_TRUE(test::WritePNG("status_longest_0_level_" + std::to_string(gold) + ".png", Render(s, true)));
  }
}

// The carousel lies on the background's bar at every roster size the screen
// can show it, and the largest gold on the counter's plain ground: neither
// the backdrop nor a corner ornament shows under them.
TEST_F(StatusDrawing, CarouselAndGoldLieOnTheirPlainGround) {
  // The background image the sheet is drawn on, at full screen size.
  const auto bg = data::LoadImage(data::StatusBackground).ReadPixels();
  const platform::Rect screen{0, 0, ScreenWidth, ScreenHeight};
  // Pixels of the background under b that differ from its colour at b's top left.
  auto mottled = [&](platform::Rect b) {
    // The colour at the box's top-left corner is the ground; every pixel in the box that differs
    // counts.
    const platform::Color ground = test::PixelAt(bg, ScreenWidth, b.x0, b.y0);
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y) {
      for (int x = b.x0; x < b.x1; ++x) n += test::PixelAt(bg, ScreenWidth, x, y) != ground;
    }
    return n;
  };
  Unit& u = Join(0);
  const std::string carousel[] = {std::string(data::CarouselSelected), std::string(data::CarouselNotSelected),
                                  std::string(data::CarouselL), std::string(data::CarouselR)};
  int widest = 0;
  // Grows the roster until a carousel box leaves the screen, checking each size below that.
  for (int n = 1;; ++n) {
    // One unit repeated n times is enough: the carousel counts roster entries.
    r.unitList.assign(static_cast<size_t>(n), &u);
    std::vector<platform::Rect> boxes;
    for (const Op& op : Sheet()) {
      if (std::find(std::begin(carousel), std::end(carousel), op.text) != std::end(carousel)) {
        boxes.push_back(StatusOpBounds(op));
      }
    }
    // n dots plus the L and R arrows.
    ASSERT_EQ(boxes.size(), static_cast<size_t>(n) + 2);
    if (std::any_of(boxes.begin(), boxes.end(), [&](platform::Rect b) { return b.Intersect(screen) != b; })) break;
    // One box over them all: the bar runs under the gaps between them too.
    platform::Rect all = boxes.front();
    for (platform::Rect b : boxes) {
      all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
    }
    EXPECT_EQ(mottled(all), 0) << n << " units: the carousel from x " << all.x0 << " to " << all.x1
                               << " leaves the bar";
    widest = n;
  }
  EXPECT_GT(widest, 23);  // past the roster sizes where it used to outgrow its bar

  state.Gold = MaxAmount;
  const StatusDrawList sheet = Sheet();
  const Op* gold = Find(sheet, std::to_string(MaxAmount));
  ASSERT_TRUE(gold);
  platform::Rect b = StatusOpBounds(*gold);
  // The gold counter at MaxAmount, grown by 2 px, must lie on a plain ground.
  b = {b.x0 - 2, b.y0 - 2, b.x1 + 2, b.y1 + 2};
  EXPECT_EQ(mottled(b), 0) << "the gold from x " << b.x0 << " to " << b.x1;
}

// Every roster unit's sheet with its figure (each playable unit and a recruit
// of each monster class, with its first weapon chosen), and each enemy's that
// has a figure, to see that the figures leave every text readable.
TEST_F(StatusDrawing, WritesEveryUnitsSheetToLookAt) {
  // Every table unit and one recruit of each monster class, each shot named after its figure.
  for (size_t row = 0; row < UnitList.size(); ++row) Join(row);
  for (ClassType k : MonsterClasses) r.unitList.push_back(state.JoinUnit(test::Recruit(k, state)));
  auto shot = [&](const std::string& prefix) {
    const auto portrait = StatusPortrait(Shown(), r.enemyMode);
    ASSERT_TRUE(portrait) << Shown().Name;
    r.chosenArmIndex = GetEquipArmIndex(Shown());  // as the screen shows a unit switched to
    StatusScene s(r);
    // The file name is the figure's name after its first underscore.
    EXPECT_TRUE(test::WritePNG(prefix + portrait->substr(portrait->find('_') + 1) + ".png", Render(s, true)));
  };
  for (r.unitIndex = 0; r.unitIndex < static_cast<int64>(r.unitList.size()); ++r.unitIndex) shot("status_unit_");

  // The enemy tables are loaded first, and each must load without error.
  ASSERT_FALSE(EnemyActionPatternInit().has_value());
  ASSERT_FALSE(EnemyUnitInit().has_value());
  std::set<std::string> shown;
  for (const auto& [chapter, parties] : EnemyParty) {
    for (const Party& p : parties) {
      for (Unit* e : p.member) {
        // Only enemies with a figure, each name once.
        if (!StatusPortrait(*e, true) || !shown.insert(e->Name).second) continue;
        r = StatusRules{};
        r.gameState = &state;
        r.t = 1;
        r.unitList = {e};
        r.readOnlyMode = r.enemyMode = true;
        r.chosenIndex = 4;
        shot("status_enemy_");
      }
    }
  }
  // Exactly 7 distinct enemies with a figure are written.
  EXPECT_EQ(shown.size(), 7u);
}

// ---- wiring ----

class Parent : public Scene {
 public:
  // Draws nothing and ends no frame with an error.
  void Draw(platform::Image&) override {}
  MaybeError Update() override { return std::nullopt; }
};

TEST_F(StatusDrawing, TheScreenRunsItsRulesAndHandsBack) {
  // Input is scripted for this test and put back to unscripted at the end.
  platform::InputSetScripted(true);
  Join(0);
  Join(1);
  auto parent = std::make_shared<Parent>();
  r.parentScene = parent;
  // Starts before the first update, as a newly opened screen does.
  r.t = 0;
  auto s = std::make_shared<StatusScene>(r);
  test::SceneRunner run(s);
  // R switches to the second unit and the scene stays current.
  run.Run(2, {{1, {R}}, {2, {}}});
  EXPECT_EQ(s->rules.unitIndex, 1);
  EXPECT_EQ(g.scene, s);
  const auto shown = s->rules.GetCurrentUnit()->Name;
  EXPECT_TRUE(Has(StatusSheetDrawList(s->rules), shown));
  // B hands control back to the parent scene.
  run.Run(2, {{3, {B}}, {4, {}}});
  EXPECT_EQ(g.scene, parent);
  // Releases every button so no press carries over to later tests.
  test::HoldButtons({});
  platform::InputSetScripted(false);
}

TEST_F(StatusDrawing, MapPartyMenuOpensTheStatusScreen) {
  // Startup installs the hook the map uses to make the status screen.
  GameStartupHooks();
  ASSERT_TRUE(mapHooks.makeStatusScene);
  auto map = std::make_shared<GlobalMapScene>();
  Unit& u = Join(0);
  MapStatusRequest req;
  req.members = {&u};
  req.readOnlyMode = true;
  req.enemyMode = true;
  // The request's members, modes and parent are carried into the rules; an enemy view opens on row
  // 4, the first art row.
  auto s = std::dynamic_pointer_cast<StatusScene>(mapHooks.makeStatusScene(*map, req));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rules.parentScene, map);
  EXPECT_EQ(s->rules.unitList, std::vector<Unit*>{&u});
  EXPECT_TRUE(s->rules.enemyMode);
  EXPECT_EQ(s->rules.chosenIndex, 4);
}

}  // namespace
}  // namespace vs
