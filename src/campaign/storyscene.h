#pragma once
// The story cut-scene: runs its instructions one at a time, each until it is
// done, over a background, up to three portraits and their name captions.
// When the last is done, or the player skips with Y, the music goes back to
// the chapter's, high speed goes off and the map takes over again.
#include <memory>

#include "campaign/storyinstruction.h"
#include "shell/main.h"

namespace vs {

class GlobalMapScene;

class AdventureScene : public Scene {
 public:
  // The map is not owned: it owns the chain that makes this scene.
  AdventureScene(GlobalMapScene* map, AdventureInstructionList instructions);

  void Draw(platform::Image& screen) override;
  MaybeError Update() override;

  GlobalMapScene* globalMapScene = nullptr;
  AdventureInstructionList instruction;
  AdventureState state;

 private:
  void End();
};

}  // namespace vs
