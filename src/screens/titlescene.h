#pragma once
#include <memory>

#include "shell/main.h"

namespace vs {

using TitleSceneChoice = std::int64_t;
constexpr TitleSceneChoice FromBeginning = 0;
constexpr TitleSceneChoice FromSaveData = 1;

// A plain stand-in for the title screen, until the real one is built.
class TitleScene : public Scene {
 public:
  explicit TitleScene(TitleSceneChoice chosen) : chosen(chosen) {}
  void Draw(platform::Image& screen) override;
  MaybeError Update() override;

  TitleSceneChoice chosen = FromBeginning;
  std::int64_t t = 0;
};

std::shared_ptr<Scene> NewTitleScene(bool preselectContinue);

}  // namespace vs
