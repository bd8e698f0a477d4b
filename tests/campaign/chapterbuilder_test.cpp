#include "campaign/chapterbuilder.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "../rules/tables.h"
#include "realcampaign.h"
#include "campaign/chapterinfo.h"
#include "campaign/chaptermap.h"
#include "campaign/enemyparty.h"
#include "harness/harness.h"
#include "map/draw.h"
#include "shell/graphicutil.h"
#include "shell/transitionscene.h"
#include "map/maphooks.h"
#include "rules/enemyunit.h"
#include "shell/config.h"

namespace vs {
namespace {

class ChapterChain : public test::RealTables {
 protected:
  void SetUp() override {
    test::RealTables::SetUp();
    map.gameState = &state;
  }
  std::vector<UnitId> Members(const Party& p) {
    std::vector<UnitId> ids;
    for (const Unit* u : p.member) ids.push_back(u->Id);
    return ids;
  }

  GameState state;
  GlobalMapScene map;
};

TEST_F(ChapterChain, UnitsJoinOnceByTheirChapterAsIndependentCopies) {
  AppearUnit(state, 1);
  std::vector<UnitId> ids;
  for (const Unit& u : state.UnitList) ids.push_back(u.Id);
  EXPECT_EQ(ids, (std::vector<UnitId>{0, 1, 2}));

  // A replay after a game over adds nobody twice.
  AppearUnit(state, 1);
  EXPECT_EQ(state.UnitList.size(), 3u);

  // Growth of the roster copy never reaches the table.
  state.UnitList.front().Level += 5;
  state.UnitList.front().Art.clear();
  EXPECT_NE(UnitList.front().Level, state.UnitList.front().Level);
  EXPECT_FALSE(UnitList.front().Art.empty());

  // Later chapters bring everyone whose chapter has come, in table order.
  AppearUnit(state, 3);
  for (std::size_t i = 1; i < state.UnitList.size(); ++i) {
    EXPECT_LE(state.UnitList[i].Chapter, 3);
    EXPECT_GT(state.UnitList[i].Chapter, 0);
  }
  EXPECT_GT(state.UnitList.size(), 3u);
}

TEST_F(ChapterChain, TheStoredFormationBecomesThePlayerParties) {
  AppearUnit(state, 3);
  state.LastOrganizedParty = {SavedParty{{0, 1}, 0}, SavedParty{{2}, 0}};
  Party stale;
  map.mapInfo.party[Player].push_back(stale);
  LoadLastOrganizedParty(map);
  ASSERT_EQ(map.mapInfo.party[Player].size(), 2u);
  EXPECT_EQ(Members(map.mapInfo.party[Player][0]), (std::vector<UnitId>{0, 1}));
  EXPECT_EQ(map.mapInfo.party[Player][1].idInCamp, 1);
  EXPECT_EQ(map.mapInfo.party[Player][0].member[0], state.FindUnit(0)) << "members are the roster's units";
}

TEST_F(ChapterChain, DetachedPartyJoinsUnlessDeployedAndMakesRoom) {
  map.mapInfo.SetMap(GetChapterMap(3).spots, GetChapterMap(3).routes);
  AppearUnit(state, 3);
  ASSERT_NE(state.FindUnit(5), nullptr);

  // Any of its units already deployed (the first or a later one, as a
  // formation organised in chapter 3 and replayed after a defeat holds):
  // nothing changes, so no unit stands in two parties.
  for (const auto& formation : std::vector<std::vector<SavedParty>>{
           {SavedParty{{0, 5}, 0}},
           {SavedParty{{0, 1}, 0}, SavedParty{{6, 2}, 3}},
           {SavedParty{{8}, 0}},
           {SavedParty{{0, 7, 6}, 3}},
       }) {
    SCOPED_TRACE(formation.back().String());
    state.LastOrganizedParty = formation;
    LoadLastOrganizedParty(map);
    AddDistantParty(map, {5, 6, 7, 8}, 3);
    EXPECT_EQ(map.mapInfo.party[Player].size(), formation.size());
    for (UnitId id : {5, 6, 7, 8}) {
      int parties = 0;
      for (const Party& p : map.mapInfo.party[Player]) parties += p.Contains(state.FindUnit(id)) ? 1 : 0;
      EXPECT_LE(parties, 1) << id;
    }
  }

  // Four parties without unit 5: the last one makes room.
  state.LastOrganizedParty = {SavedParty{{0}, 0}, SavedParty{{1}, 0}, SavedParty{{2}, 0}, SavedParty{{3}, 0}};
  LoadLastOrganizedParty(map);
  AddDistantParty(map, {5, 6, 7, 8}, 3);
  auto& list = map.mapInfo.party[Player];
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(Members(list[2]), (std::vector<UnitId>{2}));
  EXPECT_EQ(Members(list[3]), (std::vector<UnitId>{5, 6, 7, 8}));
  EXPECT_EQ(list[3].place, 3);
  EXPECT_EQ(list[3].idInCamp, 3);
}

// A formation stored with a wiped party (off the map) or with members the
// roster lacks deploys whatever it can, never off the map and never a unit
// twice; the detached party then follows its own rule.
TEST_F(ChapterChain, NoStoredPartyIsDeployedOffTheMapOrWithoutItsUnits) {
  map.mapInfo.SetMap(GetChapterMap(3).spots, GetChapterMap(3).routes);
  AppearUnit(state, 3);
  const int64 spots = map.mapInfo.VertexCount();
  auto deployed = [&] {
    std::string s;
    for (const Party& p : map.mapInfo.party[Player]) {
      s += "{";
      for (UnitId id : Members(p)) s += std::to_string(id) + " ";
      s += "@" + std::to_string(p.place) + " #" + std::to_string(p.idInCamp) + "}";
    }
    return s;
  };
  struct Case {
    const char* what;
    std::vector<SavedParty> formation;
    std::string want;
    std::vector<std::pair<Camp, int64>> computer = {};  // computer parties standing at the deployment
  };
  const std::vector<Case> cases = {
      {"the detached party wiped", {SavedParty{{0, 1, 2}, 0}, SavedParty{{5, 6, 7, 8}, Heaven}},
       "{0 1 2 @0 #0}{5 6 7 8 @0 #1}"},
      {"a party wiped on a far spot", {SavedParty{{0, 1}, 4}, SavedParty{{2}, Heaven}},
       "{0 1 @4 #0}{2 @0 #1}{5 6 7 8 @3 #2}"},
      {"a spot the map lacks", {SavedParty{{0}, spots}, SavedParty{{1}, -7}}, "{0 @0 #0}{1 @0 #1}{5 6 7 8 @3 #2}"},
      {"members the roster lacks", {SavedParty{{0, 77, 1}, 0}, SavedParty{{88, 99}, 2}, SavedParty{{2}, 1}},
       "{0 1 @0 #0}{2 @1 #1}{5 6 7 8 @3 #2}"},
      // A formation stored mid-mission on spots the foes had left, deployed
      // after a retry or a load has put them back: one camp to a spot.
      {"spots computer parties hold again", {SavedParty{{0, 1}, 2}, SavedParty{{2}, 4}, SavedParty{{3}, 1}},
       "{0 1 @0 #0}{2 @0 #1}{3 @1 #2}{5 6 7 8 @3 #3}", {{Enemy, 2}, {ThirdForce, 4}}},
      {"the detached party's spot held", {SavedParty{{0, 1, 2}, 0}}, "{0 1 2 @0 #0}{5 6 7 8 @0 #1}", {{Enemy, 3}}},
  };
  std::deque<Unit> foes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::LogCapture log;
    for (auto& list : map.mapInfo.party) list.clear();
    for (auto [camp, v] : c.computer) {
      Party p;
      p.camp = camp;
      p.place = v;
      p.member = {&foes.emplace_back()};
      map.mapInfo.party[static_cast<std::size_t>(camp)].push_back(p);
    }
    state.LastOrganizedParty = c.formation;
    LoadLastOrganizedParty(map);
    AddDistantParty(map, {5, 6, 7, 8}, 3);
    EXPECT_EQ(deployed(), c.want);
  }

  for (auto& list : map.mapInfo.party) list.clear();

  // A roster without the detached units (a full one, or a hand-made save):
  // the party is left out, or goes without the missing members.
  GameState bare;
  AppearUnit(bare, 2);
  map.gameState = &bare;
  bare.LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
  LoadLastOrganizedParty(map);
  {
    test::LogCapture log;
    AddDistantParty(map, {5, 6, 7, 8}, 3);
    EXPECT_EQ(deployed(), "{0 1 2 @0 #0}");
    EXPECT_NE(log.Text().find("[Warn  ] 不正な UnitId(5)"), std::string::npos) << log.Text();
  }
  bare.JoinUnit(*FindUnitById(state.UnitList, 7));
  AddDistantParty(map, {5, 6, 7, 8}, 3);
  EXPECT_EQ(deployed(), "{0 1 2 @0 #0}{7 @3 #1}");
}

// New Player parties start on spot 0 (the deployment's fallback, the
// pre-sortie organisation) and chapter 3's detached party on spot 3: no
// chapter starts a computer party there.
class ChapterStart : public test::RealCampaign {};

TEST_F(ChapterStart, NoComputerPartyStartsWherePlayerPartiesAreDeployed) {
  for (int64 n = 1; n <= LastChapter; ++n) {
    if (!HasChapterMap(n)) continue;
    SCOPED_TRACE("chapter " + std::to_string(n));
    GameState s;
    s.UnusedMonsterName = {"a", "b", "c", "d"};
    ChapterEnemies foes = GetEnemyParty(n, s);
    for (Camp c : {Enemy, ThirdForce}) {
      for (const Party& p : foes.party[static_cast<std::size_t>(c)]) {
        EXPECT_NE(p.place, 0);
        if (n == 3) {
          EXPECT_NE(p.place, 3);
        }
      }
    }
  }
}

TEST_F(ChapterChain, GameOverAndChapterSevenStoryPredicates) {
  map.mapInfo.SetMap(GetChapterMap(1).spots, GetChapterMap(1).routes);
  EXPECT_TRUE(IsPlayerAnnihilated(map));
  map.isReadOnly = true;
  EXPECT_FALSE(IsPlayerAnnihilated(map)) << "mission complete disarms the game over";
  map.isReadOnly = false;
  AppearUnit(state, 1);
  state.LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
  LoadLastOrganizedParty(map);
  EXPECT_FALSE(IsPlayerAnnihilated(map));

  Unit down;
  down.hitPoint = 0;
  MapInfo& mi = map.mapInfo;
  mi.party[Enemy].resize(3);
  mi.party[Enemy][2].member = {&down};
  mi.party[Enemy][2].camp = Enemy;
  struct Case {
    Camp phase;
    MapCursorStateType cursor;
    bool fires;
  };
  for (Case c : {Case{Enemy, FocusVertex, true}, Case{Player, FocusVertex, false}, Case{Enemy, Cleared, false},
                 Case{Enemy, PhaseChanging, false}}) {
    mi.phase = c.phase;
    mi.mapCursorStateType = c.cursor;
    EXPECT_EQ(IsThirdEnemyPartyDefeated(map), c.fires) << c.phase << " " << c.cursor;
  }
  mi.party[Enemy].resize(2);
  mi.phase = Enemy;
  mi.mapCursorStateType = FocusVertex;
  EXPECT_FALSE(IsThirdEnemyPartyDefeated(map)) << "a map without a third party";
}

TEST(ChapterOrder, ChaptersWithoutContentAreSkipped) {
  EXPECT_EQ(NextChapterWithContent(12), 12);
  EXPECT_EQ(NextChapterWithContent(13), 14);
  EXPECT_EQ(NextChapterWithContent(15), 16);
  EXPECT_GT(NextChapterWithContent(19), LastChapter);
}

}  // namespace
}  // namespace vs

namespace vs {
namespace {

// The real chapters over the real tables, with the map's own turn flow.
class BuiltChapter : public test::RealCampaign {
 protected:
  // Builds every chapter that has a map, for the state at that chapter.
  static void ForEachBuiltChapter(GameState& state, const std::function<void(GlobalMapScene&)>& each) {
    for (int64 n = 1; n <= LastChapter; ++n) {
      if (!HasChapterMap(n)) continue;
      SCOPED_TRACE(n);
      state.CurrentChapterIndex = n;
      auto m = BuildChapter(n, state);
      ASSERT_NE(m, nullptr);
      each(*m);
    }
  }
};

TEST_F(BuiltChapter, ChapterOneForANewGame) {
  auto state = std::make_shared<GameState>();
  state->LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
  auto m = BuildChapter(1, *state);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->chapter, 1);
  EXPECT_EQ(m->clearTarget, "ボス撃破");
  EXPECT_EQ(m->chapterBgm.strategyMap, "WildRoad");
  EXPECT_EQ(m->initialMapInfo.VertexCount(), 7);
  EXPECT_TRUE(m->initialMapInfo.party[Player].empty());
  EXPECT_FALSE(m->initialMapInfo.party[Enemy].empty() && m->initialMapInfo.party[ThirdForce].empty());
  EXPECT_EQ(m->initialMapInfo.mapCursorStateType, PhaseChanging);
  EXPECT_TRUE(m->mapInfo.party[Player].empty()) << "the live state waits for the restart";
  // Title, prologue, joins, deployment, (preparation), game over, clear,
  // epilogue, result, save: nothing after them in chapter 1.
  EXPECT_EQ(m->event.size(), 10u);

  // Restarting fires the title card; the joins and the deployment follow
  // once the scenes before them hand back.
  state->currentChapter = m;
  m->Reset();
  EXPECT_NE(g.scene, m) << "the title card is up";
  for (int i = 0; i < 4; ++i) {
    g.scene = m;
    m->DoEvent();
  }
  if (!chapterSceneHooks.makePreparation) {
    g.scene = m;
    m->DoEvent();
    EXPECT_TRUE(m->isInMission) << "without the preparation screen the mission starts at once";
    EXPECT_FALSE(m->isReadOnly);
  }
  std::vector<UnitId> ids;
  for (const Unit& u : state->UnitList) ids.push_back(u.Id);
  EXPECT_EQ(ids, (std::vector<UnitId>{0, 1, 2}));
  ASSERT_EQ(m->mapInfo.party[Player].size(), 1u);
  EXPECT_EQ(m->mapInfo.party[Player][0].place, 0);
  EXPECT_FALSE(IsPlayerAnnihilated(*m));
}

TEST_F(BuiltChapter, EveryChapterWithContentBuilds) {
  auto state = std::make_shared<GameState>();
  ForEachBuiltChapter(*state, [](GlobalMapScene& m) {
    for (const Party* p : m.initialMapInfo.GetAllPartyList()) {
      EXPECT_GE(p->place, 0);
      EXPECT_LT(p->place, m.initialMapInfo.VertexCount());
    }
  });
  // Two builds draw their own spots.
  auto a = BuildChapter(2, *state), b = BuildChapter(2, *state);
  EXPECT_NE(a->initialMapInfo.vertex, b->initialMapInfo.vertex);
}

// A boss party's crowned shield is never hidden behind another party's on
// its spot, whichever camp acts, nor on the pre-sortie menu's map (chapter
// 18's boss shares its spot).
TEST_F(BuiltChapter, BossShieldsStandInFrontOnTheirSpots) {
  // The sizes of the real marker pictures.
  auto size = [](const Party& p) { return p.camp == Player ? MarkerSize{40, 40} : MarkerSize{60, 50}; };
  auto state = std::make_shared<GameState>();
  int shared = 0;
  ForEachBuiltChapter(*state, [&](GlobalMapScene& m) {
    MapInfo& info = m.initialMapInfo;
    for (const Party* p : info.GetAllPartyList()) {
      if (p->isBoss) shared += static_cast<int>(info.GetPartyListAt(p->place).size()) - 1;
    }
    struct Shown {
      Camp phase;
      MarkerView view;
      const char* name;
    };
    for (const Shown& c : {Shown{Player, MarkerView::InPlay, "player phase"},
                           Shown{Enemy, MarkerView::InPlay, "enemy phase"},
                           Shown{ThirdForce, MarkerView::InPlay, "third force's phase"},
                           Shown{Player, MarkerView::AsTheyStand, "pre-sortie menu"}}) {
      info.phase = c.phase;
      const std::vector<PartyMarker> marks = PartyMarkers(info, size, c.view);
      for (std::size_t i = 0; i < marks.size(); ++i) {
        const Party& boss = *marks[i].party;
        if (!boss.isBoss) continue;
        const MarkerSize b = size(boss);
        for (std::size_t j = i + 1; j < marks.size(); ++j) {
          const Party& other = *marks[j].party;
          if (other.place != boss.place) continue;
          const MarkerSize o = size(other);
          const bool overlaps = marks[j].x < marks[i].x + b.w * marks[i].scale &&
                                marks[i].x < marks[j].x + o.w * marks[j].scale &&
                                marks[j].y < marks[i].y + b.h * marks[i].scale &&
                                marks[i].y < marks[j].y + o.h * marks[j].scale;
          EXPECT_FALSE(overlaps) << "on spot " << boss.place << " on the " << c.name
                                 << "'s map a shield is drawn over the boss's";
        }
      }
    }
  });
  EXPECT_GT(shared, 0) << "some boss shares its spot";

  // Chapter 18 at its start, for a look: map_chapter18.png.
  if (!test::EnsureVideo()) return;
  InitEmptyImage();
  GraphicInit();
  state->CurrentChapterIndex = 18;
  auto m = BuildChapter(18, *state);
  m->mapInfo = m->initialMapInfo;
  m->mapInfo.phase = Player;
  m->mapInfo.mapCursorStateType = FocusVertex;
  m->mapInfo.chosenVertex = 4;
  platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
  screen.Fill(Black);
  DrawGlobalMapScene(*m, screen);
  EXPECT_TRUE(test::WritePNG("map_chapter18.png", screen));
}

TEST_F(BuiltChapter, ChaptersWithoutContentMoveTheCampaignOn) {
  auto state = std::make_shared<GameState>();
  state->CurrentChapterIndex = 13;
  auto m = BuildChapter(13, *state);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->chapter, 14);
  EXPECT_EQ(state->CurrentChapterIndex, 14);

  bool ended = false;
  auto savedEnd = chapterSceneHooks.onCampaignEnd;
  chapterSceneHooks.onCampaignEnd = [&](GameState&) { ended = true; };
  EXPECT_EQ(BuildChapter(19, *state), nullptr);
  EXPECT_TRUE(ended);
  chapterSceneHooks.onCampaignEnd = savedEnd;
}

}  // namespace
}  // namespace vs
