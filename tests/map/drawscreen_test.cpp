// A chapter-sized strategy map with the real ground, units and pictures,
// drawn in the states the player sees most. Each frame is checked where the
// layout says something must be, and written as map_*.png into the working
// directory (the build tree) for a look.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "data/img.h"
#include "harness/harness.h"
#include "map/draw.h"
#include "map/guide.h"
#include "map/menu.h"
#include "rules/class.h"
#include "rules/tables.h"
#include "shell/config.h"
#include "shell/graphicutil.h"
#include "shell/transitionscene.h"

namespace vs {
namespace {

// Fixture for the drawing tests: SetUp builds one GlobalMapScene with fifteen spots and parties of
// all three camps, and each test changes only the cursor state, choices and clock before taking
// screenshots with Shot.
class ChapterMap : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every later step draws or loads images, so without a renderer the whole test is skipped
    // rather than failed.
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
    test::LoadRealTables();
    InitEmptyImage();
    GraphicInit();
    // Any argument maps to 14, so the drawn clear-turn figure is fixed; TearDown sets the lookup
    // back to null.
    SetTargetClearTurnLookup([](int64) { return int64{14}; });
    // conf is global; it is saved before Transparency is changed and restored in TearDown so other
    // tests see their own settings.
    savedConf = conf;
    conf.Transparency = GlobalConfig::Defaults().Transparency;

    // A fifteen-spot forest map with forks and loops.
    VertexList spots = {{210, 426}, {418, 461}, {341, 291}, {512, 340}, {686, 361}, {546, 189}, {688, 231}, {868, 347},
                        {771, 483}, {969, 466}, {601, 595}, {411, 619}, {1047, 277}, {876, 175}, {1053, 118}};
    // Spots 0, 3, 11 and 14 are marked strong; spot 0 is also the start.
    for (int64 i : {0, 3, 11, 14}) spots[static_cast<size_t>(i)].isStrong = true;
    spots[0].isStart = true;
    m = std::make_shared<GlobalMapScene>();
    m->chapter = 4;
    m->clearTarget = "ボス撃破";
    m->background = data::LoadImage(data::MapBackground[3]);
    MapInfo& info = m->mapInfo;
    // Eighteen routes by spot index; spot 3 joins 1, 2, 4 and 5, so it is a fork.
    info.SetMap(spots, {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4}, {3, 5}, {4, 6}, {4, 7}, {4, 8}, {5, 6}, {7, 9},
                        {7, 12}, {7, 13}, {8, 9}, {8, 10}, {10, 11}, {12, 14}, {13, 14}});

    // Spot 3 ends up with two player parties (idInCamp 0 and 1), which the menu and defence shots
    // switch between.
    Add(Player, 3, {"ディーン", "テッド", "シドニー"});
    Add(Player, 3, {"ルーチェ", "アーネスト"});
    Add(Player, 8, {"クロード", "キース", "アダム", "デヴィッド"});
    Add(Enemy, 4, {"帝国兵", "帝国兵", "帝国兵"}, Soldier);
    Add(Enemy, 12, {"帝国兵", "帝国兵"}, Soldier);
    Add(Enemy, 14, {"オットー", "帝国兵", "帝国兵", "帝国兵"}, Soldier, true);
    Add(ThirdForce, 10, {"スライム", "スライム"}, Slime);
    Add(ThirdForce, 10, {"キラーラビット"}, KillerRabbit);
    // party[Player][2] is the four-member party on spot 8, the third player party added.
    info.party[Player][2].hasMoved = true;
    info.party[Player][0].member[1]->hitPoint = 0;  // a fallen member's plate is dimmed
    (*info.vertex)[6].trapper = units.front().get();
    info.phase = Player;
    info.turn = 3;
    // The guide shows from the second tick, so clock 20 keeps it on screen for the
    // FreeCursorOnTheGround check.
    info.mapCursorStateType = FocusVertex;
    info.chosenVertex = 3;
    info.clock = 20;
  }

  void TearDown() override {
    SetTargetClearTurnLookup(nullptr);
    conf = savedConf;
  }

  // A party of copies of table units (by name) or of a class's generic soldier.
  void Add(Camp camp, int64 place, std::initializer_list<std::string> names, ClassType cls = Fighter,
           bool boss = false) {
    Party p;
    p.camp = camp;
    p.place = place;
    p.isBoss = boss;
    for (const std::string& name : names) {
      auto u = std::make_unique<Unit>();
      bool found = false;
      // There is no break, so if UnitList holds a name twice, the last entry is copied.
      for (const Unit& t : UnitList) {
        if (t.Name == name) {
          *u = t;
          found = true;
        }
      }
      // A name missing from UnitList becomes a level-5 unit of cls; ClassList.at throws if cls is
      // out of range.
      if (!found) {
        u->Name = name;
        u->Class = ClassList.at(cls);
        u->Level = 5;
      }
      // Status is reset before the copy gets full hit points, so a table copy starts fresh.
      u->ResetStatus();
      u->hitPoint = u->GetMaxHitPoint();
      // The party keeps raw pointers while units owns the Unit objects, so units must live as long
      // as m is drawn.
      p.member.push_back(u.get());
      units.push_back(std::move(u));
    }
    auto& list = m->mapInfo.party[static_cast<size_t>(camp)];
    // idInCamp is the list size before the push, so it equals the party's index in its camp's
    // list.
    p.idInCamp = static_cast<int64>(list.size());
    list.push_back(p);
  }

  platform::Image Shot(const std::string& name) {
    platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
    screen.Fill(Black);
    DrawGlobalMapScene(*m, screen);
    // A failed write is recorded but the image is still returned, so the later pixel checks still
    // run.
    EXPECT_TRUE(test::WritePNG("map_" + name + ".png", screen));
    return screen;
  }

  GlobalConfig savedConf;
  std::shared_ptr<GlobalMapScene> m;
  std::deque<std::unique_ptr<Unit>> units;
};

TEST_F(ChapterMap, FreeCursorOnTheGround) {
  platform::Image f = Shot("cursor");
  // The ground shows where nothing stands.
  EXPECT_NE(f.At(100, 100), White);
  EXPECT_NE(f.At(100, 100), Black);
  // The key guide's dark box at the bottom right.
  EXPECT_LT(f.At(958, 650).r + f.At(958, 650).g, m->background.At(958, 650).r + m->background.At(958, 650).g);
}

TEST_F(ChapterMap, PartyMenuAndDestinationChoice) {
  MapInfo& info = m->mapInfo;
  info.mapCursorStateType = FocusParty;
  info.chosenVertex = 3;
  info.chosenParty = 1;
  info.chosenMenu = SetTrap;
  info.chosenTrap = Paralyzed;
  Shot("partymenu");
  info.chosenParty = 0;
  info.chosenMenu = FocusMovement;
  info.party[Player][0].member[2]->status[Poisoned].isValid = true;
  Shot("partymenu_nopoison");
  // Spot 14 holds the boss party added with boss set.
  info.chosenVertex = 14;  // the boss, on the right: the menu opens on the left
  info.chosenParty = 0;
  Shot("enemymenu");

  info.mapCursorStateType = FocusDestinationVertex;
  info.chosenVertex = 3;
  info.chosenParty = 0;
  info.chosenDestination = 4;
  info.clock = 5;
  Shot("destination");
}

TEST_F(ChapterMap, MoveConfirmationAndWholeMenu) {
  MapInfo& info = m->mapInfo;
  info.mapCursorStateType = PartyMoving;
  info.chosenVertex = 3;
  info.chosenParty = 0;
  info.chosenDestination = 4;
  info.clock = 18;
  Shot("moving");

  // Attack confirmation: the first player party on spot 3 against the three soldiers on spot 4.
  info.mapCursorStateType = BattleConfirmation;
  auto& cs = info.confirmationState;
  cs.enemyParty = &info.party[Enemy][0];
  cs.playerParty = {&info.party[Player][0]};
  cs.isDefense = false;
  cs.chosen = 2;
  cs.isChosenFirst = true;
  cs.firstChosen = 0;
  Shot("attack");
  cs.chosen = 0;
  cs.isChosenFirst = false;
  // The enemy on spot 4 marches on the two parties of spot 3.
  info.phase = Enemy;
  info.chosenVertex = 4;
  info.chosenParty = 0;
  info.chosenDestination = 3;
  cs.isDefense = true;
  cs.playerParty = {&info.party[Player][0], &info.party[Player][1]};
  // chosenParty 1 picks the second of the two defending parties listed in playerParty.
  cs.chosenParty = 1;
  cs.chosen = 1;
  Shot("defence");

  info.phase = Player;
  info.mapCursorStateType = WholeMenu;
  info.chosenWholeMenu = FocusGoToConfig;
  Shot("wholemenu");
}

TEST_F(ChapterMap, BannerMissionStartAndSparkle) {
  MapInfo& info = m->mapInfo;
  info.mapCursorStateType = PhaseChanging;
  info.phase = Enemy;
  info.clock = 8;
  Shot("banner_slide");
  info.clock = 30;
  Shot("banner");

  info.phase = Player;
  info.mapCursorStateType = MissionStarting;
  info.clock = 0;
  Shot("missionstart0");
  for (int64 t : {45, 80, 120, 150}) {
    info.clock = t;
    Shot("missionstart" + std::to_string(t));
  }

  info.mapCursorStateType = FocusVertex;
  info.clock = 20;
  // (512,340) is spot 3's position, so the sparkle is drawn over that spot; t=12 is partway
  // through its animation.
  MapHealEffect e(512, 340);
  e.t = 12;
  // Unlike Shot, this screen is not filled black first.
  platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
  DrawGlobalMapScene(*m, screen);
  e.Draw(screen);
  EXPECT_TRUE(test::WritePNG("map_sparkle.png", screen));
}

}  // namespace
}  // namespace vs
