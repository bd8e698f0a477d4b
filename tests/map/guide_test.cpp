// The key guide: which lines each cursor state lists, when the guide shows,
// and the box that grows with the lines.
#include "map/guide.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "mapmodel/smallmap.h"
#include "shell/graphicutil.h"

namespace vs {
namespace {

// One player party on spot 0 and one enemy party on spot 1, copied into a scene; clock 5 is past
// the first tick, so the guide is shown.
struct GuideMap {
  GuideMap() {
    s.Add(Player, 0, {10});
    s.Add(Enemy, 1, {10});
    m.mapInfo = s.m;
    m.mapInfo.clock = 5;
  }
  test::SmallMap s;
  GlobalMapScene m;
};

// Each expected line pairs a key label with its action, compared as whole vectors in the order
// OperatingGuideLines returns them.
const GuideLine AllOwn{"LRキー：", "部隊切替（自軍全体）"};
const GuideLine SameCamp{"LRキー：", "部隊切替（同一陣営）"};
const GuideLine Defenders{"LRキー：", "迎撃部隊切替"};
const GuideLine SameSpot{"左右キー：", "部隊切替（同一地点）"};
const GuideLine Whole{"サブキー：", "全体メニュー"};
const GuideLine TrapKind{"サブキー：", "トラップ切替"};
const GuideLine Intercept{"サブキー：", "迎撃開始"};
const GuideLine Attack{"サブキー：", "攻撃開始"};
const GuideLine FastOn{"スキップキー：", "加速モードON"};
const GuideLine FastOff{"スキップキー：", "加速モードOFF"};
const GuideLine Undo{"キャンセルキー：", "移動取消"};

TEST(OperatingGuide, LinesByState) {
  struct Case {
    const char* what;
    MapCursorStateType state;
    int64 vertex;  // the chosen spot: 0 holds the player, 1 the enemy
    PartyMenuStateType menu;
    bool defense, readOnly, fast;
    std::vector<GuideLine> lines;
  };
  // In the cases the map check (readOnly) drops the skip-key line, fast mode turns FastOn into
  // FastOff, and the whole menu lists no lines.
  for (const Case& c : {
           Case{"free cursor", FocusVertex, 0, FocusMovement, false, false, false, {AllOwn, Whole, FastOn}},
           Case{"free cursor, fast", FocusVertex, 0, FocusMovement, false, false, true, {AllOwn, Whole, FastOff}},
           Case{"free cursor, map check", FocusVertex, 0, FocusMovement, false, true, false, {AllOwn, Whole}},
           Case{"own party", FocusParty, 0, FocusMovement, false, false, false, {AllOwn, SameSpot, FastOn}},
           Case{"own party, trap item", FocusParty, 0, SetTrap, false, false, false,
                {AllOwn, SameSpot, TrapKind, FastOn}},
           Case{"enemy party", FocusParty, 1, FocusStatusCheck, false, false, false, {SameCamp, SameSpot, FastOn}},
           Case{"destination", FocusDestinationVertex, 0, FocusMovement, false, false, false, {FastOn}},
           Case{"whole menu", WholeMenu, 0, FocusMovement, false, true, false, {}},
           Case{"defence", BattleConfirmation, 0, FocusMovement, true, false, false, {Defenders, Intercept, FastOn}},
           Case{"attack", BattleConfirmation, 0, FocusMovement, false, false, true, {Attack, FastOff, Undo}},
       }) {
    SCOPED_TRACE(c.what);
    GuideMap gm;
    MapInfo& info = gm.m.mapInfo;
    info.mapCursorStateType = c.state;
    info.chosenVertex = c.vertex;
    info.chosenParty = 0;
    info.chosenMenu = c.menu;
    info.confirmationState.isDefense = c.defense;
    gm.m.isReadOnly = c.readOnly;
    // HighSpeedMode is global; it is saved and restored around each case, and EXPECT_EQ does not
    // abort the loop, so the restore always runs.
    const bool saved = HighSpeedMode;
    HighSpeedMode = c.fast;
    EXPECT_EQ(OperatingGuideLines(gm.m), c.lines);
    HighSpeedMode = saved;
  }
}

TEST(OperatingGuide, ShownFromTheSecondTickOfThePlayersStatesAndInEveryConfirmation) {
  struct Case {
    MapCursorStateType state;
    Camp phase;
    int64 clock;
    bool shown;
  };
  // Focus states show only in the player's phase from clock 1, BattleConfirmation shows in either
  // phase even at clock 0, and moving, phase change, healing and mission start never show.
  for (const Case& c : {Case{FocusVertex, Player, 0, false}, Case{FocusVertex, Player, 1, true},
                        Case{FocusVertex, Enemy, 5, false}, Case{FocusParty, Player, 3, true},
                        Case{WholeMenu, ThirdForce, 3, false}, Case{EnemyWait, Enemy, 3, false},
                        Case{BattleConfirmation, Enemy, 0, true}, Case{BattleConfirmation, Player, 0, true},
                        Case{PartyMoving, Player, 5, false}, Case{PhaseChanging, Player, 5, false},
                        Case{Healing, Player, 5, false}, Case{MissionStarting, Player, 5, false}}) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " phase " << c.phase << " clock " << c.clock);
    GuideMap gm;
    gm.m.mapInfo.mapCursorStateType = c.state;
    gm.m.mapInfo.phase = c.phase;
    gm.m.mapInfo.clock = c.clock;
    EXPECT_EQ(ShowsOperatingGuide(gm.m), c.shown);
  }
}

TEST(OperatingGuide, TheAttackConfirmationMovesTheActionColumnRight) {
  GuideMap gm;
  gm.m.mapInfo.mapCursorStateType = BattleConfirmation;
  gm.m.mapInfo.confirmationState.isDefense = false;
  // Only the attack confirmation moves the action column, by 20 pixels, to 1110; defence and the
  // free cursor stay at 1090.
  EXPECT_EQ(GuideActionX(gm.m), 1110);
  gm.m.mapInfo.confirmationState.isDefense = true;
  EXPECT_EQ(GuideActionX(gm.m), 1090);
  gm.m.mapInfo.mapCursorStateType = FocusVertex;
  EXPECT_EQ(GuideActionX(gm.m), 1090);
}

TEST(OperatingGuide, TheBoxGrowsByTwentyPixelsALine) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  InitEmptyImage();
  // The screen starts white, so the scan down column 957 from y=630 stops at the first white pixel
  // below the box, or at ScreenHeight.
  auto boxBottom = [](GlobalMapScene& m) {
    platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
    screen.Fill(White);
    DrawOperatingGuide(m, screen);
    // Down the box's left edge, inside the cut corners, to where the white comes back.
    int y = 630;
    while (y < ScreenHeight && screen.At(957, y) != White) ++y;
    return y;
  };
  GuideMap gm;
  gm.m.mapInfo.mapCursorStateType = FocusVertex;  // three lines
  const int three = boxBottom(gm.m);
  gm.m.isReadOnly = true;  // two lines: no skip key on the map check
  const int two = boxBottom(gm.m);
  EXPECT_EQ(three - two, 20);
  // With two lines the bottom lies between 661 and 666, 40 pixels below the range 621 to 626.
  EXPECT_GE(two, 621 + 40);
  EXPECT_LE(two, 626 + 40);
  gm.m.mapInfo.clock = 0;  // the first tick: no guide
  // At clock 0 nothing is drawn, so the pixel at y=630 is already white and the scan returns 630
  // at once.
  EXPECT_EQ(boxBottom(gm.m), 630);
}

}  // namespace
}  // namespace vs
