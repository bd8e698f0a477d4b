/*
 * Tests the global map scene's event list, its hand-off to a driver, and the three clear
 * conditions, using SmallMap maps. Events sit in map.event; on each call DoEvent walks the list in
 * order, asks each pending event its condition, fires the first that holds and reports whether one
 * fired. Events may replace g.scene, so the ChapterEvents fixture saves and restores it around
 * each test. Without a driver, Draw and Update return quietly and FinishedBattle ends the process;
 * with one, each call is passed to it.
 */
#include "map/model/globalmapscene.h"

#include <gtest/gtest.h>

#include "../rules/tables.h"
#include "smallmap.h"

namespace vs {
namespace {

// A scene that counts its own frames, as the chain's scenes do.
struct FrameScene : Scene {
  // The frame counter lets a test tell a freshly made scene (0 frames) from one that has already
  // been updated.
  void Draw(platform::Image&) override {}
  MaybeError Update() override {
    frames += 1;
    return std::nullopt;
  }
  int frames = 0;
};

class ChapterEvents : public ::testing::Test {
 protected:
  // Events in these tests replace g.scene; restoring it in TearDown keeps each test's scene out of
  // the next.
  void SetUp() override { saved = g.scene; }
  void TearDown() override { g.scene = saved; }

  // An event whose condition is read from a flag and counted.
  struct Cond {
    bool holds = true;
    int asked = 0;
  };
  // The predicate holds c by reference, so the Cond must outlive the events; each call adds to
  // asked, which shows which conditions DoEvent actually asked.
  EventPredicate When(Cond& c) {
    return [&c](GlobalMapScene&) {
      c.asked += 1;
      return c.holds;
    };
  }

  std::shared_ptr<Scene> saved;
  GlobalMapScene map;
};

TEST_F(ChapterEvents, FiresOncePerCallInListOrder) {
  Cond a, b, c;
  std::vector<int> ran;
  map.event = {
      std::make_shared<EventFunc>(When(a), [&](GlobalMapScene&) { ran.push_back(1); }),
      std::make_shared<EventFunc>(When(b), [&](GlobalMapScene&) { ran.push_back(2); }),
      std::make_shared<EventFunc>(When(c), [&](GlobalMapScene&) { ran.push_back(3); }),
  };
  // With b false, the first call fires a and stops without asking b or c. The second skips a, asks
  // b, which fails, and fires c. The third finds nothing that holds and returns false.
  b.holds = false;
  EXPECT_TRUE(map.DoEvent());
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_EQ(b.asked, 0);  // later events are not asked once one fired
  EXPECT_TRUE(map.DoEvent());
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));  // b is not due: c goes first
  EXPECT_EQ(a.asked, 1);                     // a fired: its condition is no longer asked
  EXPECT_FALSE(map.DoEvent());
  b.holds = true;
  EXPECT_TRUE(map.DoEvent());
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 2}));
  EXPECT_FALSE(map.DoEvent());
  EXPECT_EQ(a.asked, 1);
  EXPECT_EQ(c.asked, 1);
}

TEST_F(ChapterEvents, ResetMakesEveryEventPendingAgain) {
  Cond a, b;
  int fired = 0;
  map.event = {
      std::make_shared<EventFunc>(When(a), [&](GlobalMapScene&) { fired += 1; }),
      std::make_shared<EventFunc>(When(b), [&](GlobalMapScene&) { fired += 10; }),
  };
  // DoEvent is called until nothing fires; both conditions hold, so two calls fire and fired ends
  // at 1 + 10 = 11.
  while (map.DoEvent()) {
  }
  EXPECT_EQ(fired, 11);
  for (auto& e : map.event) EXPECT_FALSE(e->WillOccur(map));
  // Reset makes fired events pending again; the next DoEvent fires the first one in list order, so
  // 11 + 1 gives 12.
  for (auto& e : map.event) e->Reset(map);
  EXPECT_TRUE(map.event[0]->WillOccur(map));
  EXPECT_TRUE(map.DoEvent());
  EXPECT_EQ(fired, 12);
}

TEST_F(ChapterEvents, SceneEventInstallsAFreshSceneEachTime) {
  int made = 0;
  // The factory's result becomes g.scene when the event fires, and the event is then marked
  // hasOccurred.
  auto event = std::make_shared<EventBase>(alwaysTrue, [&] {
    made += 1;
    return std::make_shared<FrameScene>();
  });
  map.event = {event};

  EXPECT_TRUE(map.DoEvent());
  EXPECT_TRUE(event->hasOccurred);
  auto first = std::dynamic_pointer_cast<FrameScene>(g.scene);
  ASSERT_NE(first, nullptr);
  // Two updates put the first scene at frame 2, so if the retry reused it, the frame check below
  // would catch it.
  first->Update();
  first->Update();
  EXPECT_FALSE(map.DoEvent());

  // A retry: the same event shows its scene from its first frame again.
  event->Reset(map);
  // After Reset the factory runs again: a different scene object at frame 0, and made reaches 2.
  EXPECT_TRUE(map.DoEvent());
  auto second = std::dynamic_pointer_cast<FrameScene>(g.scene);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->frames, 0);
  EXPECT_EQ(made, 2);
}

TEST_F(ChapterEvents, FunctionEventMayInstallASceneItself) {
  auto scene = std::make_shared<FrameScene>();
  // The action gets the map itself, so it can change map state and set g.scene; DoEvent keeps both
  // changes.
  map.event = {std::make_shared<EventFunc>(alwaysTrue, [&](GlobalMapScene& m) {
    m.isReadOnly = true;
    g.scene = scene;
  })};
  EXPECT_TRUE(map.DoEvent());
  EXPECT_TRUE(map.isReadOnly);
  EXPECT_EQ(g.scene, scene);
}

TEST_F(ChapterEvents, WithoutADriverTheMapStandsStill) {
  platform::Image screen;
  map.Draw(screen);
  EXPECT_FALSE(map.Update().has_value());
  // Logging goes to stderr inside the death block, so the message containing "driver" reaches the
  // stream that EXPECT_DEATH matches.
  EXPECT_DEATH(
      {
        test::LogToStderr();
        map.FinishedBattle(true);
      },
      "driver");
}

struct RecordingDriver : GlobalMapSceneDriver {
  void Draw(GlobalMapScene&, platform::Image&) override { calls.push_back("Draw"); }
  MaybeError Update(GlobalMapScene&) override {
    calls.push_back("Update");
    // A fixed error with text "x" shows that the scene passes the driver's error back from Update.
    return GameError{"x"};
  }
  void Reset(GlobalMapScene&) override { calls.push_back("Reset"); }
  void ReturnToMap(GlobalMapScene&, bool slide) override { calls.push_back(slide ? "Return+" : "Return"); }
  void FinishedBattle(GlobalMapScene&, bool win) override { calls.push_back(win ? "Won" : "Lost"); }
  std::vector<std::string> calls;
};

TEST_F(ChapterEvents, DriverRunsTheScene) {
  auto d = std::make_shared<RecordingDriver>();
  map.driver = d;
  platform::Image screen;
  map.Draw(screen);
  EXPECT_EQ(map.Update()->text, "x");
  map.Reset();
  map.ReturnToMap(true);
  map.FinishedBattle(false);
  // Calls are recorded in the order made; slide true gives "Return+" and win false gives "Lost".
  EXPECT_EQ(d->calls, (std::vector<std::string>{"Draw", "Update", "Reset", "Return+", "Lost"}));
}

class ClearConditions : public ::testing::Test {
 protected:
  // The map is copied from s.m on each call, so parties added since the last call are seen.
  GlobalMapScene& Map() {
    map.mapInfo = s.m;
    return map;
  }
  test::SmallMap s;
  GlobalMapScene map;
};

// The Enemy party at spot 1 has isBoss false, so it does not count even with 50 hit points. An
// off-map boss with only 0 hit points counts as dead. An off-map Enemy boss with a 5-hit-point
// member keeps the result false.
TEST_F(ClearConditions, Bosses) {
  s.Add(Player, 0, {100});
  s.Add(Enemy, 1, {50}, false);
  s.Add(ThirdForce, Heaven, {0, 0}, true);
  EXPECT_TRUE(AreAllBossDead(Map()));
  s.Add(Enemy, Heaven, {0, 5}, true);  // off the map, yet standing
  EXPECT_FALSE(AreAllBossDead(Map()));
  // Player parties never count as bosses.
  test::SmallMap t;
  t.Add(Player, 0, {100}, true);
  map.mapInfo = t.m;
  EXPECT_TRUE(AreAllBossDead(map));
}

// Enemy parties whose members are all at 0 hit points, that are off the map, or that have no
// members all count as wiped. A ThirdForce party with a 1-hit-point member makes the result false.
TEST_F(ClearConditions, EveryEnemy) {
  s.Add(Player, 0, {100});
  s.Add(Enemy, 1, {0});
  s.Add(Enemy, Heaven, {0, 0});
  s.Add(Enemy, 2, {});  // no members: wiped
  EXPECT_TRUE(AreAllEnemyDead(Map()));
  s.Add(ThirdForce, 5, {0, 1});  // wild monsters still standing
  EXPECT_FALSE(AreAllEnemyDead(Map()));
}

TEST_F(ClearConditions, Goal) {
  (*s.m.vertex)[5].isGoal = true;
  (*s.m.vertex)[4].isGoal = true;
  s.Add(Player, 0, {100});
  EXPECT_FALSE(IsReachedGoal(Map()));
  s.Add(Enemy, 5, {10});
  EXPECT_FALSE(IsReachedGoal(Map()));  // held by a computer party
  // Goals are at spots 4 and 5. The player party on goal 5 counts, even though the Enemy party
  // added above still stands there. s.m is changed and then copied again by Map().
  s.m.party[Player][0].place = 5;
  EXPECT_TRUE(IsReachedGoal(Map()));
  s.m.party[Player][0].place = 4;
  s.m.party[Enemy].clear();
  EXPECT_TRUE(IsReachedGoal(Map()));  // a goal without routes counts all the same
}

}  // namespace
}  // namespace vs
