/*
 * Tests the built-in chapter maps. GetChapterMap returns, by value, a chapter's spots with their
 * coordinates and flags, its routes, its pictures, clear label and condition, first cursor state
 * and music, while HasChapterMap says which chapter numbers have one. Built hands a map's spots
 * and routes to MapInfo::SetMap so the tests can check the resulting graph through IsConnected,
 * GetNextVertex and VertexCount. Each call makes fresh spots, so changing one result never reaches
 * another.
 */
#include "campaign/chaptermap.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

// Takes the spots by move, since the local ChapterMap is not used again; the routes are passed as
// they are.
MapInfo Built(int64 chapter) {
  ChapterMap c = GetChapterMap(chapter);
  MapInfo mi;
  mi.SetMap(std::move(c.spots), c.routes);
  return mi;
}

// For each chapter with a map, checks the expected spot and route counts and that the graph is
// well formed.
TEST(ChapterMaps, EveryChapterWithContentHasItsSpotsAndSymmetricRoutes) {
  struct Row {
    int64 chapter;
    std::size_t spots, routes;
  };
  // Chapters 13 and 15 are absent here and checked below as having no map.
  const Row rows[] = {{1, 7, 6},    {2, 10, 9},   {3, 11, 11},  {4, 15, 18},  {5, 18, 20},  {6, 21, 24},
                      {7, 18, 20},  {8, 19, 20},  {9, 18, 20},  {10, 12, 11}, {11, 16, 18}, {12, 17, 25},
                      {14, 22, 27}, {16, 22, 22}, {17, 14, 17}, {18, 15, 16}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.chapter);
    ASSERT_TRUE(HasChapterMap(r.chapter));
    ChapterMap c = GetChapterMap(r.chapter);
    EXPECT_EQ(c.spots.size(), r.spots);
    EXPECT_EQ(c.routes.size(), r.routes);
    MapInfo mi = Built(r.chapter);
    std::size_t connected = 0;
    // No spot links to itself, no spot is left without a neighbour, and links go both ways.
    for (int64 i = 0; i < mi.VertexCount(); ++i) {
      EXPECT_FALSE(mi.IsConnected(i, i));
      EXPECT_FALSE(mi.GetNextVertex(i).empty()) << "spot " << i << " is cut off";
      for (int64 j = 0; j < mi.VertexCount(); ++j) {
        EXPECT_EQ(mi.IsConnected(i, j), mi.IsConnected(j, i));
        connected += mi.IsConnected(i, j);
      }
    }
    // Each route links two spots both ways, so chapter 1's six routes must give twelve connected
    // ordered pairs; a duplicated route would break this count.
    EXPECT_EQ(connected, 2 * r.routes) << "a route is listed twice";
    // Spot 0 alone is the start, and it is strong; only chapter 14 has a goal.
    for (std::size_t i = 0; i < c.spots.size(); ++i) {
      EXPECT_EQ(c.spots[i].isStart, i == 0);
      EXPECT_EQ(c.spots[i].isGoal, r.chapter == 14 && i == 9);
      EXPECT_FALSE(c.spots[i].IsTrapped());
    }
    EXPECT_TRUE(c.spots[0].isStrong);
  }
  // Both missing chapters inside the range and numbers outside it, including a negative one, have
  // no map.
  for (int64 none : {0, 13, 15, 19, -1}) EXPECT_FALSE(HasChapterMap(none)) << none;
}

TEST(ChapterMaps, FirstChapterPlacesAndNeighbours) {
  MapInfo mi = Built(1);
  // Spot 3 of chapter 1 links to spots 2, 4 and 5, in that order.
  EXPECT_EQ(mi.GetNextVertex(3), (std::vector<int64>{2, 4, 5}));
  ChapterMap c = GetChapterMap(1);
  EXPECT_EQ(c.spots[6].x, 966);
  EXPECT_EQ(c.spots[6].y, 116);
  EXPECT_TRUE(c.spots[4].isStrong);
  EXPECT_FALSE(c.spots[5].isStrong);
  // The goal spot of chapter 14 is also strong.
  EXPECT_TRUE(GetChapterMap(14).spots[9].isStrong);
}

// Checks each listed chapter's pictures, clear label, first cursor state and music, and which
// clear function it uses.
TEST(ChapterMaps, GroundsLabelsCursorAndMusic) {
  struct Row {
    int64 chapter;
    const char* map;
    const char* battle;
    const char* label;
    MapCursorStateType cursor;
    const char* prep;
    const char* strategy;
    const char* normal;
    const char* boss;
    const char* mode;
  };
  const Row rows[] = {
      {1, "Background_Map01", "Background_BattleForest", "ボス撃破", PhaseChanging, "WanderersCity", "WildRoad",
       "Conflict", "Battle05", "Normal"},
      {6, "Background_Map06", "Background_BattleFort", "ボス撃破", PhaseChanging, "WanderersCity", "DeadlySins",
       "Conflict", "Battle05", "Normal"},
      {7, "Background_Map07", "Background_BattleForest", "ボス撃破", PhaseChanging, "WanderersCity", "WildRoad",
       "Conflict", "Memoria", "Turn"},
      {9, "Background_Map01", "Background_BattleForest", "ボス撃破", PhaseChanging, "WanderersCity",
       "MystyValley", "Conflict", "Battle05", "Normal"},
      {10, "Background_Map01", "Background_BattleForest", "敵全滅", FocusVertex, "WanderersCity", "MystyValley",
       "Conflict", "Battle05", "Normal"},
      {11, "Background_Map01", "Background_BattleFort", "ボス撃破", FocusVertex, "MainTheme03", "DeadlySins",
       "Conflict", "Memoria", "Turn"},
      {12, "Background_Map01", "Background_BattleForest", "ボス撃破", FocusVertex, "MainTheme03",
       "EverlastingSnow", "Ariadne", "Battle05", "Normal"},
      {14, "Background_Map01", "Background_BattleForest", "地点到達", FocusVertex, "MainTheme03",
       "EverlastingSnow", "Ariadne", "Memoria", "Turn"},
      {17, "Background_Map01", "Background_BattleForest", "ボス撃破", FocusVertex, "MainTheme03", "AncientCry",
       "Ariadne", "Battle05", "Normal"},
      {18, "Background_Map01", "Background_BattleForest", "ボス撃破", FocusVertex, "MainTheme03", "AncientCry",
       "Ariadne", "Memoria", "Turn"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.chapter);
    ChapterMap c = GetChapterMap(r.chapter);
    EXPECT_EQ(c.mapPicture, r.map);
    EXPECT_EQ(c.battlePicture, r.battle);
    EXPECT_EQ(c.clearLabel, r.label);
    EXPECT_EQ(c.initialCursor, r.cursor);
    EXPECT_EQ(c.music.preparation, r.prep);
    EXPECT_EQ(c.music.strategyMap, r.strategy);
    EXPECT_EQ(c.music.normalBattle, r.normal);
    EXPECT_EQ(c.music.bossBattle, r.boss);
    EXPECT_EQ(c.music.bossBgmType, r.mode);
    // Every listed chapter enables its boss music and none begins with a boss battle.
    EXPECT_TRUE(c.music.useBossBGM);
    EXPECT_FALSE(c.music.startBossBattle);
  }
  // Clear conditions are function pointers, so they are compared by address.
  EXPECT_EQ(GetChapterMap(10).clear, &AreAllEnemyDead);
  EXPECT_EQ(GetChapterMap(14).clear, &IsReachedGoal);
  EXPECT_EQ(GetChapterMap(1).clear, &AreAllBossDead);
}

// A trapper set on one copy's spot must not show up in a second copy or in a later call.
TEST(ChapterMaps, EachCallGivesItsOwnSpots) {
  ChapterMap a = GetChapterMap(2), b = GetChapterMap(2);
  Unit trapper;
  a.spots[4].trapper = &trapper;
  EXPECT_FALSE(b.spots[4].IsTrapped());
  EXPECT_FALSE(GetChapterMap(2).spots[4].IsTrapped());
}

}  // namespace
}  // namespace vs
