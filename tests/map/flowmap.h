#pragma once
// A hand-built map of six spots for the turn-flow tests, with parties of all
// three camps added by each test, computer moves read from a script and
// battles that end at once with an outcome the test chooses.
//
//   0 (200,150) strong --- 1 (500,150) --- 2 (800,150)
//   |                      |
//   3 (200,450) ---------- 4 (500,450) --- 5 (800,450) strong
//
// Routes: 0-1, 1-2, 0-3, 1-4, 3-4, 4-5.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "../rules/battlefixture.h"
#include "../rules/tables.h"
#include "harness/harness.h"
#include "map/mapflow.h"
#include "map/maphooks.h"
#include "shell/audio.h"
#include "shell/transitionscene.h"
#include "shell/util.h"

namespace vs::test {

// Answers the map's questions from a list: each call takes the next decision,
// and the party stays once the list is used up.
class ScriptedStrategy : public PartyStrategy {
 public:
  explicit ScriptedStrategy(std::vector<std::pair<bool, int64>> moves = {}) : moves(std::move(moves)) {}
  std::pair<bool, int64> Next(const MapInfo&, const Party&) override {
    asked += 1;
    if (next >= moves.size()) return {false, 0};
    return moves[next++];
  }
  void Reset() override { next = 0; }

  std::vector<std::pair<bool, int64>> moves;
  size_t next = 0;
  int asked = 0;
};

inline std::shared_ptr<ScriptedStrategy> Moves(std::vector<std::pair<bool, int64>> moves) {
  return std::make_shared<ScriptedStrategy>(std::move(moves));
}
inline std::shared_ptr<ScriptedStrategy> Stays() { return std::make_shared<ScriptedStrategy>(); }

// A battle that is over on its first update: the outcome runs on the two
// parties, then the map gets the report the battle scene would give.
class InstantBattle : public Scene {
 public:
  void Draw(platform::Image&) override {}
  MaybeError Update() override {
    if (done) return std::nullopt;
    done = true;
    if (outcome) outcome(*attacker, *defense);
    map->FinishedBattle(defense->IsAllDead());
    return std::nullopt;
  }
  std::shared_ptr<GlobalMapScene> map;
  Party* attacker = nullptr;
  Party* defense = nullptr;
  std::function<void(Party&, Party&)> outcome;
  bool done = false;
};

inline void Wipe(Party& p) {
  for (Unit* u : p.member) u->hitPoint = 0;
}

class FlowMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadRealTables();
    random.Seed(7);
    savedScene = g.scene;
    savedHighSpeed = HighSpeedMode;
    HighSpeedMode = false;
    mapHooks = MapHooks{};
    mapHooks.makeBattleScene = [this](GlobalMapScene& m, Party* a, Party* d) {
      auto b = std::make_shared<InstantBattle>();
      b->map = std::static_pointer_cast<GlobalMapScene>(m.shared_from_this());
      b->attacker = a;
      b->defense = d;
      b->outcome = outcome;
      battles.push_back({a, d});
      lastBattle = b;
      return b;
    };
    mapHooks.addHealEffect = [this](GlobalMapScene&, int64 x, int64 y) { sparkles.push_back({x, y}); };
    VertexList spots = {{200, 150}, {500, 150}, {800, 150}, {200, 450}, {500, 450}, {800, 450}};
    spots[0].isStrong = true;
    spots[5].isStrong = true;
    map->initialMapInfo.SetMap(spots, {{0, 1}, {1, 2}, {0, 3}, {1, 4}, {3, 4}, {4, 5}});
    map->chapterBgm.strategyMap = "WildRoad";
    map->chapterBgm.normalBattle = "Conflict";
    map->chapterBgm.bossBattle = "Battle05";
    map->chapterBgm.bossBgmType = "Normal";
  }
  void TearDown() override {
    runner.reset();
    mapHooks = MapHooks{};
    g.scene = savedScene;
    HighSpeedMode = savedHighSpeed;
  }

  // A party of fighters of the given classes, appended to the start state;
  // returns its index in its camp's list.
  size_t Add(Camp camp, int64 place, std::initializer_list<ClassType> classes = {Fighter},
             std::shared_ptr<PartyStrategy> strategy = nullptr) {
    Party p;
    p.camp = camp;
    p.place = place;
    p.strategy = std::move(strategy);
    for (ClassType c : classes) {
      units.push_back(MakeUnit("兵" + std::to_string(units.size()), c, 5));
      p.member.push_back(&units.back());
    }
    auto& list = map->initialMapInfo.party[static_cast<size_t>(camp)];
    p.idInCamp = static_cast<int64>(list.size());
    list.push_back(p);
    return list.size() - 1;
  }

  // Restarts the chapter from the start state (state, phase and cursor as set
  // in it) and runs it from here with the scripted pad.
  void Start(MapCursorStateType state, Camp phase = Player) {
    map->initialMapInfo.mapCursorStateType = state;
    map->initialMapInfo.phase = phase;
    runner.reset();  // the old runner's end would switch the scripted pad off
    runner = std::make_unique<SceneRunner>(map);
    map->Reset();
  }
  void Run(int frames, const PadScript& script = {}) { runner->Run(frames, script); }
  // One press of a button on the next frame, released on the one after.
  void Press(AbstractGamepadButton b) { Run(2, {{runner->Frame() + 1, {b}}, {runner->Frame() + 2, {}}}); }

  MapInfo& mi() { return map->mapInfo; }
  Party& P(Camp c, size_t i) { return map->mapInfo.party[static_cast<size_t>(c)][i]; }
  Vertex& Spot(int64 v) { return (*map->mapInfo.vertex)[static_cast<size_t>(v)]; }
  MapCursorStateType State() { return map->mapInfo.mapCursorStateType; }
  bool MapIsCurrent() { return g.scene.get() == map.get(); }
  // The stripe slide now current, or null.
  StripeSlideTransitionScene* Slide() { return dynamic_cast<StripeSlideTransitionScene*>(g.scene.get()); }

  std::shared_ptr<GlobalMapScene> map = NewGlobalMapScene();
  std::deque<Unit> units;
  std::unique_ptr<SceneRunner> runner;
  std::function<void(Party&, Party&)> outcome;
  std::vector<std::pair<Party*, Party*>> battles;
  std::shared_ptr<InstantBattle> lastBattle;
  std::vector<std::pair<int64, int64>> sparkles;
  std::shared_ptr<Scene> savedScene;
  bool savedHighSpeed = false;
};

}  // namespace vs::test
