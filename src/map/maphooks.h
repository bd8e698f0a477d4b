#pragma once
// What the map's turn flow needs from the layers above it (the campaign state
// and the management screens), registered by them at start-up; an empty hook
// leaves its step out (a screen that cannot open answers with the unable
// sound). The battle, drawing and sparkle hooks replace this layer's own
// (tests hand in battles that end at once).
#include <functional>
#include <memory>
#include <vector>

#include "map/model/globalmapscene.h"
#include "rules/party.h"
#include "rules/unit.h"
#include "shell/main.h"

namespace vs {

// How the map's party menu opens a status screen over a party's members.
struct MapStatusRequest {
  std::vector<Unit*> members;  // member order; the first one is shown
  bool readOnlyMode = false;
  bool enemyMode = false;
  int64 chosenIndex = -1;  // -1: the screen's default item
};

struct MapHooks {
  // The campaign state's roster, in roster order.
  std::function<std::vector<Unit*>(GameState*)> rosterUnits;
  // Builds and restarts the next chapter (the map scene is replaced).
  std::function<void(GameState*)> goToNextChapter;
  // Rewrites the campaign state's formation from the map's Player parties.
  std::function<void(GlobalMapScene&)> saveFormation;

  // The screens the map opens; each returns to the map by itself.
  std::function<std::shared_ptr<Scene>(GlobalMapScene&, const MapStatusRequest&)> makeStatusScene;
  std::function<std::shared_ptr<Scene>(GlobalMapScene&)> makeOrganizationScene;
  std::function<std::shared_ptr<Scene>(GlobalMapScene&)> makePreparationScene;
  std::function<std::shared_ptr<Scene>(std::shared_ptr<Scene> from)> makeConfigScene;
  std::function<std::shared_ptr<Scene>(std::shared_ptr<Scene> from)> makeTipsScene;

  // The battle between the party that moved and the one that stood on the
  // spot. Empty: the battle layer's BattleScene.
  std::function<std::shared_ptr<Scene>(GlobalMapScene&, Party* attacker, Party* defense)> makeBattleScene;

  // The map's picture. Empty: DrawGlobalMapScene.
  std::function<void(GlobalMapScene&, platform::Image&)> draw;
  // A heal sparkle at a spot's position (empty: AppendMapHealEffect), and the
  // per-frame step of the map's screen effects (empty: the scene's effect
  // list steps itself).
  std::function<void(GlobalMapScene&, int64 x, int64 y)> addHealEffect;
  std::function<void(GlobalMapScene&)> updateEffects;
};

extern MapHooks mapHooks;

}  // namespace vs
