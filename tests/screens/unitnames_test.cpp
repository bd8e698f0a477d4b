// The names the game gives its units (the unit table's, the enemy table's,
// the wild monsters' pool and, once it is used up, their class names), walked
// through every place a unit's name is drawn and measured with the game's own
// font: each stays inside its room, at the place's own size where it fits and
// else at the largest size that does, and the status sheet's name meets none
// of the sheet's other steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../campaign/recruits.h"
#include "../rules/tables.h"
#include "battle/commandchoice.h"
#include "battle/layout.h"
#include "battle/statusplate.h"
#include "battle/supportchoice.h"
#include "campaign/chapterinfo.h"
#include "campaign/enemyparty.h"
#include "campaign/gamestate.h"
#include "campaign/missionresult.h"
#include "campaign/monster.h"
#include "data/img.h"
#include "harness/harness.h"
#include "map/draw.h"
#include "rules/enemyunit.h"
#include "screens/organizationscene.h"
#include "screens/statusdraw.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/graphicutil.h"

namespace vs {
namespace {

// One place a name is drawn: the size it sets names at, how it anchors them,
// and the room between its neighbours.
struct Place {
  const char* where;
  int size;
  TextAlign align;
  int anchor, left, right;
  std::function<FittedText(const Unit&)> name;
  // What the room keeps clear before right at a size (the battle plate's gap before "LV").
  std::function<int(int size)> gap = [](int) { return 0; };
  // Left-aligned by the ink rather than the pen: the name's pixels start at the anchor.
  bool inkAnchored = false;
  int RightAt(int size) const { return right - gap(size); }
};

// The gap a battle plate's name keeps before "LV": two fifths of its size.
int PlateGap(int size) { return (2 * size + 4) / 5; }

// The box of text at a size, placed at the anchor as the game places texts.
platform::Rect BoxAt(const std::string& text, int size, TextAlign a, int anchor, int y, bool inkAnchored = false) {
  platform::Face& f = GetGennoMinchoFont(size);
  const platform::TextBounds b = TextBox(f, text);
  const int x = inkAnchored             ? anchor - b.minX
                : a == TextAlign::Left  ? anchor
                : a == TextAlign::Right ? RightAlignedTextX(f, text, anchor)
                                        : CenteredOnX(f, text, anchor);
  return {x + b.minX, y + b.minY, x + b.maxX, y + b.maxY};
}

std::vector<Place> Places() {
  std::vector<Place> p;
  // A plate (the organisation boxes, the map's party menu and battle
  // confirmation, the monster choice, the result's ace): its ink from the
  // margin inside the name well, 2 pixels before the first state icon at x + 191.
  for (auto [x, y] : {std::pair{270, 110}, {710, 310}}) {
    const int ink = x + PlateLayout.TextLeft();
    Place plate{"status plate", 16, TextAlign::Left, ink, ink, x + 189,
                [x, y](const Unit& u) { return StatusPlateName(u, x, y); }};
    plate.inkAnchored = true;
    p.push_back(plate);
  }
  // The battle's plates: right of the class icon and clear of "LV" at b + 147
  // (the plate test measures that gap on the drawn pixels).
  const int lv = TextBox(GetGennoMinchoFont(16), "LV").minX;
  for (auto [b, row] : {std::pair{0, 0}, {640, 4}}) {
    const int y = 540 + 36 * row;
    p.push_back({"battle plate", 16, TextAlign::Left, b + 34, b + 34, b + 147 + lv,
                 [b, y](const Unit& u) { return BattlePlateName(u, b, y); }, PlateGap});
  }
  // A reserve cell (150 wide): 4 pixels clear of either end.
  for (int c = 0; c < 2; ++c) {
    const int x = ReserveColumnX(c), y = 120 + 25 * 21;
    p.push_back({"reserve cell", 14, TextAlign::Left, x + 4, x + 4, x + 146,
                 [x, y](const Unit& u) { return ReserveCellName(u, x, y); }});
  }
  // The support choice: 4 pixels before the class icon at x 300.
  p.push_back({"support choice", 28, TextAlign::Left, 100, 100, 296,
               [](const Unit& u) { return SupportCandidateName(u, 4); }});
  // The command menu (BattleUI_Menu, x 64 to 644): inside its rules, 24 pixels in.
  p.push_back({"command menu", 36, TextAlign::Left, 100, 100, 620, [](const Unit& u) { return ActorName(u); }});
  // The result's battle-point columns: right-aligned to 805 + c, from 4 pixels
  // inside the panel (UI_MissionResultBackground's right panel starts at x 656;
  // the second column's room starts 320 further right) to 4 pixels before the
  // mark at 815 + c.
  for (int n = 0; n < 4; ++n) {
    const int c = 320 * (n % 2);
    p.push_back({"result column", 20, TextAlign::Right, 805 + c, 656 + 4 + c, 811 + c,
                 [n](const Unit& u) { return ResultMemberName(u, n, 4); }});
  }
  return p;
}

class UnitNames : public test::RealTables {
 protected:
  void SetUp() override {
    test::RealTables::SetUp();
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";  // the sheet measures its pictures
    ASSERT_FALSE(EnemyActionPatternInit().has_value());
    ASSERT_FALSE(EnemyUnitInit().has_value());
  }

  // A unit under every name the game gives, each name once.
  std::vector<Unit> Named() {
    std::vector<Unit> out;
    std::set<std::string> seen;
    auto add = [&](Unit u) {
      if (seen.insert(u.Name).second) out.push_back(std::move(u));
    };
    for (Unit u : UnitList) {
      u.ResetStatus();
      add(u);
    }
    for (const auto& [chapter, parties] : EnemyParty) {
      for (const Party& p : parties) {
        for (const Unit* u : p.member) add(*u);
      }
    }
    GameState pool = *MakeGameState();
    for (size_t i = 0; !pool.UnusedMonsterName.empty(); ++i) {
      add(test::Recruit(MonsterClasses[i % MonsterClasses.size()], pool));
    }
    // With the pool used up, each class names its recruits itself.
    for (ClassType k : MonsterClasses) add(test::Recruit(k, pool));
    return out;
  }
};

TEST_F(UnitNames, EveryNameKeepsToItsRoomEverywhere) {
  const std::vector<Unit> units = Named();
  ASSERT_GE(units.size(), UnitList.size() + InitialMonsterNames.size() + MonsterClasses.size());
  int shrunk = 0;
  for (const Place& place : Places()) {
    for (const Unit& u : units) {
      SCOPED_TRACE(testing::Message() << place.where << ": " << u.Name);
      const FittedText t = place.name(u);
      EXPECT_EQ(t.text, u.Name);  // never cut
      EXPECT_LE(t.size, place.size);
      const platform::Rect b = t.Bounds();
      EXPECT_EQ(b, BoxAt(u.Name, t.size, place.align, place.anchor, t.y, place.inkAnchored));
      EXPECT_GE(b.x0, place.left);
      EXPECT_LE(b.x1, place.RightAt(t.size)) << "at " << t.size << " px";
      if (t.size < place.size) {
        // Smaller only where it must be: one size up it would not fit.
        ++shrunk;
        const platform::Rect up = BoxAt(u.Name, t.size + 1, place.align, place.anchor, t.y, place.inkAnchored);
        EXPECT_TRUE(up.x0 < place.left || up.x1 > place.RightAt(t.size + 1)) << t.size + 1 << " px fits too";
      }
    }
  }
  EXPECT_GT(shrunk, 0);  // the longest names do need it on the battle plates
}

// The columns of pixels between two drawn texts' ink that neither covers.
int BlankColumnsBetween(const FittedText& left, const FittedText& right) {
  // The first and last columns a text covers, drawn 4 pixels into a picture of its box.
  auto ink = [](FittedText t) {
    const platform::Rect b = t.Bounds();
    const int dx = b.x0 - 4;
    t.x -= dx;
    t.y -= b.y0 - 4;
    platform::Image im = platform::Image::Create(b.x1 - b.x0 + 8, b.y1 - b.y0 + 8);
    im.Clear();
    t.Draw(im, White);
    const std::vector<std::uint8_t> px = im.ReadPixels();
    int x0 = im.Width(), x1 = -1;
    for (int y = 0; y < im.Height(); ++y) {
      for (int x = 0; x < im.Width(); ++x) {
        if (test::PixelAt(px, im.Width(), x, y).a == 0) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
      }
    }
    return std::pair{x0 + dx, x1 + dx};
  };
  return ink(right).first - ink(left).second - 1;
}

// On the battle's plates every name stands apart from the "LV" beside it: the
// drawn glyphs leave two fifths of the name's size blank between them, more
// than a name's own glyphs leave, so the two never read as one word
// (キャンドルレディ beside it at 14 pixels left only 5).
TEST_F(UnitNames, BattlePlateNamesStandApartFromTheirLevel) {
  for (const Unit& u : Named()) {
    for (auto [b, y] : {std::pair{0, 540}, {640, 540 + 36 * 4}}) {
      const FittedText name = BattlePlateName(u, b, y);
      const FittedText lv{"LV", 16, b + 147, y + 18};
      SCOPED_TRACE(testing::Message() << u.Name << " at " << name.size << " px");
      EXPECT_GE(BlankColumnsBetween(name, lv), 2 * name.size / 5.0);
    }
  }
}

TEST_F(UnitNames, LevelUpPageKeepsItsFirstLineOnThePanel) {
  for (const Unit& u : Named()) {
    for (int64 arm = 0; arm < ArmCount; ++arm) {
      LevelUpInfo page{u, static_cast<Arm>(arm), 0, 1, {}};
      const FittedText t = LevelUpLine(page);
      SCOPED_TRACE(t.text);
      EXPECT_EQ(t.text.rfind(u.Name, 0), 0u);
      const platform::Rect b = t.Bounds();
      EXPECT_GE(b.x0, 280 + 8 + 16);
      EXPECT_LE(b.x1, 1000 - 8 - 16);
      EXPECT_EQ(t.size, 30);  // every line the game can make fits at its own size
    }
  }
}

// The sheet's name, for each unit on its own side (and an enemy's on the
// enemy's): above the header rule (x 50 to 450), clear of every other step
// but the backdrop and the figure, and only as small as it must be.
TEST_F(UnitNames, TheSheetsNameStaysAboveItsRule) {
  GameState state;
  state.Gold = MaxAmount;
  int shrunk = 0;
  for (Unit u : Named()) {
    StatusRules r;
    r.gameState = &state;
    r.t = 1;
    r.unitList = {&u};
    r.enemyMode = r.readOnlyMode = !u.actionPattern.action.empty();
    u.Exp = MaxAmount;
    SCOPED_TRACE(u.Name);
    const StatusDrawList l = StatusSheetDrawList(r);
    const auto name = std::find_if(l.begin(), l.end(), [&](const StatusDrawOp& op) {
      return op.kind == StatusDrawOp::Text && op.text == u.Name && op.y == 78;
    });
    ASSERT_NE(name, l.end());
    const platform::Rect b = StatusOpBounds(*name);
    EXPECT_GE(b.x0, 50);
    EXPECT_LE(b.x1, 450) << "at " << name->size << " px";
    EXPECT_LE(name->size, 48);
    if (name->size < 48) {
      ++shrunk;
      EXPECT_GT(BoxAt(u.Name, name->size + 1, TextAlign::Left, 60, 78).x1, 450) << name->size + 1 << " px fits too";
    }
    for (const StatusDrawOp& op : l) {
      if (&op == &*name || (op.kind == StatusDrawOp::Picture && (op.text == data::StatusBackground ||
                                                                  op.text.starts_with("StatusCharacter_")))) {
        continue;
      }
      const platform::Rect o = StatusOpBounds(op);
      const platform::Rect grown{b.x0 - 2, b.y0 - 2, b.x1 + 2, b.y1 + 2};
      EXPECT_TRUE(o.Empty() || grown.Intersect(o).Empty()) << "meets " << op.text << " at " << op.x << "," << op.y;
    }
  }
  EXPECT_GT(shrunk, 0);  // リザードシャーマン
}

// The screens that show names, filled with the longest ones, written as
// names_*.png for a look: the organisation screen, the battle's plates, the
// map's battle confirmation and party menu, and the result pages.
TEST_F(UnitNames, WritesTheLongestNamesToLookAt) {
  const GlobalConfig savedConf = conf;
  conf = GlobalConfig::Defaults();
  InitEmptyImage();
  std::vector<Unit> units = Named();
  std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
    return TextBox(GetGennoMinchoFont(16), a.Name).W() > TextBox(GetGennoMinchoFont(16), b.Name).W();
  });
  std::deque<Unit> roster;
  for (size_t i = 0; i < 20; ++i) {
    Unit& u = roster.emplace_back(units[i]);
    u.Id = static_cast<int64>(i);
    u.actionPattern = {};
    u.ResetStatus();
  }
  roster[1].status[Poisoned].isValid = true;
  roster[1].status[Cursed].isValid = true;
  roster[2].hitPoint = 0;
  roster[2].comeback = 2;
  auto screen = [] {
    platform::Image im = platform::Image::Create(ScreenWidth, ScreenHeight);
    im.Fill(Black);
    return im;
  };

  // Parties of the longest names; the organisation screen shows the first and
  // keeps the others' longest in the reserve.
  std::vector<Party> parties(2);
  for (size_t n = 0; n < 2; ++n) {
    parties[n].camp = Player;
    parties[n].idInCamp = static_cast<int64>(n);
    for (size_t k = 0; k < 5; ++k) parties[n].member.push_back(&roster[5 * n + k]);
  }
  std::vector<Unit*> all;
  for (Unit& u : roster) all.push_back(&u);
  GameState state;
  platform::Image im = screen();
  for (size_t n = 0; n < 2; ++n) {
    std::vector<Party> organised = {parties[n]};
    auto org = MakeOrganizationScene(all, organised, 0, false, nullptr);
    org->gameState = &state;
    org->cursor = {4, 0};
    im = screen();
    org->Draw(im);
    EXPECT_TRUE(test::WritePNG(n == 0 ? "names_organization.png" : "names_organization_reserve.png", im));
  }

  // The battle's plates: the first five against the next five.
  Battle battle;
  battle.party = {&parties[0], &parties[1]};
  parties[1].camp = Enemy;
  const PartyInfo info = InitPartyInfo(battle);
  im = screen();
  DrawGaugeField(im);
  info.Draw(im);
  EXPECT_TRUE(test::WritePNG("names_battle.png", im));
  parties[1].camp = Player;

  // The map: the battle confirmation over a third-force party of long names, and the party menu.
  auto m = std::make_shared<GlobalMapScene>();
  VertexList spots = {{400, 400}, {800, 400}};
  spots[0].isStart = true;
  m->mapInfo.SetMap(spots, {{0, 1}});
  Party wild;
  wild.camp = ThirdForce;
  wild.place = 1;
  for (size_t k = 10; k < 15; ++k) wild.member.push_back(&roster[k]);
  m->mapInfo.party[Player] = {parties[0]};
  m->mapInfo.party[ThirdForce] = {wild};
  MapInfo& mi = m->mapInfo;
  mi.phase = Player;
  mi.mapCursorStateType = BattleConfirmation;
  mi.chosenVertex = 0;
  mi.chosenParty = 0;
  mi.chosenDestination = 1;
  mi.confirmationState.enemyParty = &mi.party[ThirdForce][0];
  mi.confirmationState.playerParty = {&mi.party[Player][0]};
  mi.confirmationState.chosen = 1;
  im = screen();
  DrawGlobalMapScene(*m, im);
  EXPECT_TRUE(test::WritePNG("names_map_attack.png", im));
  mi.mapCursorStateType = FocusParty;
  mi.clock = 10;
  im = screen();
  DrawGlobalMapScene(*m, im);
  EXPECT_TRUE(test::WritePNG("names_map_partymenu.png", im));

  // The result page with four parties and the widest reward gold (chapter
  // 18's 50000), and a level-up page.
  ASSERT_FALSE(ChapterInfoInit().has_value());
  m->gameState = &state;
  m->chapter = 18;
  m->mapInfo.party[Player] = {parties[0], parties[1], parties[0], parties[1]};
  for (Unit& u : roster) u.recievedExp = 1234;
  MissionResultScene result(m.get());
  im = screen();
  result.Draw(im);
  EXPECT_TRUE(test::WritePNG("names_result.png", im));
  result.state = MissionResultSceneLevelUpMessage;
  result.levelUpInfo = {LevelUpInfo{roster[0], Incantation, 1, 2, {}}};
  im = screen();
  result.Draw(im);
  EXPECT_TRUE(test::WritePNG("names_result_levelup.png", im));
  conf = savedConf;
}

}  // namespace
}  // namespace vs
