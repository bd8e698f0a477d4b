#pragma once
// The map scene's record: one chapter's map, its start state, music set,
// pictures and event chain. The battle and the chapter chain read and write
// it from below the map layer; the map layer supplies what the scene does
// each frame (drawing, turn flow, restart, the battle's report) through a
// GlobalMapSceneDriver, so this library stays plain data and logic.
#include <memory>
#include <string>
#include <vector>

#include "map/model/event.h"
#include "map/model/mapinfo.h"
#include "platform/image.h"
#include "shell/main.h"

namespace vs {

class GlobalMapScene;
class SceneEffectList;  // the battle layer's screen effects

// A chapter's music names and the boss-music state.
struct chapterBgm {
  std::string preparation;
  std::string strategyMap;
  std::string normalBattle;
  std::string bossBattle;
  std::string bossBgmType;  // "Normal", "Turn" or "Permanent"
  bool useBossBGM = false;
  bool startBossBattle = false;  // the boss music is being held on the map
};

// The map layer's half of the map scene.
class GlobalMapSceneDriver {
 public:
  virtual ~GlobalMapSceneDriver() = default;
  virtual void Draw(GlobalMapScene& m, platform::Image& screen) = 0;
  virtual MaybeError Update(GlobalMapScene& m) = 0;
  // Restarts the chapter from the start state.
  virtual void Reset(GlobalMapScene& m) = 0;
  // Makes the map current again (behind a stripe slide or not) and fires the next due event.
  virtual void ReturnToMap(GlobalMapScene& m, bool slide) = 0;
  // The battle's report: attackerWin when the defending party is wiped out.
  virtual void FinishedBattle(GlobalMapScene& m, bool attackerWin) = 0;
};

class GlobalMapScene : public Scene, public std::enable_shared_from_this<GlobalMapScene> {
 public:
  GameState* gameState = nullptr;  // the campaign state the player parties point into; not owned
  int64 chapter = 0;
  std::string clearTarget;
  MapInfo mapInfo;
  MapInfo initialMapInfo;
  platform::Image background;  // empty: none (a white base)
  platform::Image battleBackground;
  platform::Image baseScreen, maskedImage, darkScreen, upper, lower;  // the map drawing's caches
  vs::chapterBgm chapterBgm;
  bool isInMission = false;
  bool isCleared = false;
  std::vector<std::shared_ptr<Event>> event;
  bool isReadOnly = false;
  std::shared_ptr<SceneEffectList> effect;  // the heal sparkles

  std::shared_ptr<GlobalMapSceneDriver> driver;

  // Without a driver the scene draws nothing and stands still.
  void Draw(platform::Image& screen) override;
  MaybeError Update() override;
  // These need the driver; without one the program stops.
  void Reset();
  void ReturnToMap(bool slide);
  void FinishedBattle(bool attackerWin);

  // Fires the first pending event whose condition holds; at most one per call.
  bool DoEvent();
};

// The clear conditions the chapter chains test.
// No boss party of the two computer camps has a standing member.
bool AreAllBossDead(GlobalMapScene& m);
// Every party of the two computer camps is wiped out, on the map or off it.
bool AreAllEnemyDead(GlobalMapScene& m);
// A goal spot's first party is the player's.
bool IsReachedGoal(GlobalMapScene& m);

}  // namespace vs
