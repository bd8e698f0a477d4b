#pragma once
// The battle's first sub-scene when the player takes part: the player names
// one living, non-monster member of the party as the battle's support. Its
// class decides the battle-wide rule; an Assassin's Ambush can let a
// defending party strike first. The choice fixes the turn order.
#include "platform/image.h"
#include "shell/main.h"
#include "shell/textfit.h"
#include "shell/util.h"

namespace vs {

class BattleScene;
struct Unit;

// Candidate k's name in the list, left of its class icon at x 300.
FittedText SupportCandidateName(const Unit& u, int k);

class BattleSupportChoiceScene : public Scene {
 public:
  explicit BattleSupportChoiceScene(BattleScene* battleScene) : battleScene(battleScene) {}

  BattleScene* battleScene = nullptr;
  int64 chosenBattleSupport = 0;  // the highlighted candidate

  MaybeError Update() override;
  void Draw(platform::Image& screen) override;

  // Names the highlighted candidate, applies an ambush, starts the first turn.
  void Confirm();
};

}  // namespace vs
