#pragma once
// One side's turn played out: the acting party's commands one after another,
// each through a fixed run of timed statuses. At a command's start it settles
// who is hit (retargeting, paralysis, the Reflex Action support) and has every
// living target resolve the command into its effect map; at a fixed frame of
// the attack it applies those results: art use, hit points, falls, states,
// experience, pop-ups and sounds. After the last command it starts the second
// turn or ends the battle's turns.
#include <vector>

#include "battle/effect.h"
#include "platform/image.h"
#include "rules/battle.h"
#include "shell/main.h"
#include "shell/util.h"

namespace vs {

class BattleScene;

enum BattleCommandExecSceneStatus : int64 {
  CommandExecuting = 0,
  Focusing = 1,
  Covering = 2,
  AttackExecuting = 3,
  CoverFinalizing = 4,
  Dying = 5,  // declared, never entered
  Defocusing = 6,
};

constexpr int64 FocusingTime = 30;
constexpr int64 CoveringTime = 15;
constexpr int64 ArtEffectTime = 30;  // the frame of AttackExecuting at which a command takes effect
constexpr int64 AttackExecutingTime = 60;
constexpr int64 CoverFinalizingTime = 15;
constexpr int64 DefocusingTime = 30;
// Attack picture frames within AttackExecuting.
constexpr int64 AttackGraphicSwitchTiming1 = 11;
constexpr int64 AttackGraphicSwitchTiming2 = 22;
constexpr int64 AttackGraphicSwitchTiming3 = 30;

class BattleCommandExecScene : public Scene {
 public:
  BattleCommandExecScene(std::vector<Command> commandList, BattleScene* battleScene)
      : commandList(std::move(commandList)), battleScene(battleScene) {}

  int64 t = 0;  // frames in the current status
  std::vector<Command> commandList;
  int64 commandIndex = 0;
  BattleScene* battleScene = nullptr;
  BattleCommandExecSceneStatus status = CommandExecuting;
  SceneEffectList battleSceneEffectList;  // this turn's pop-ups

  MaybeError Update() override;
  void Draw(platform::Image& screen) override;

  // The command being run; null past the end of the list.
  Command* GetCurrentCommand();
  // Ends the current command; after the last one, starts the second turn or
  // ends the battle's turns.
  void Finalize();
  void StartSecondTurn();

  // The command's start: who is hit, and each living target's resolution.
  void StartCommand(Command& c);
  // The command's results land on the units.
  void ApplyCommand(Command& c);
};

}  // namespace vs
