#pragma once
#include <memory>

#include "platform/image.h"
#include "shell/main.h"

namespace vs {

using TitleSceneChoice = std::int64_t;
constexpr TitleSceneChoice FromBeginning = 0;
constexpr TitleSceneChoice FromSaveData = 1;
constexpr TitleSceneChoice Configuration = 2;
constexpr TitleSceneChoice Credit = 3;
constexpr TitleSceneChoice Exit = 4;
constexpr TitleSceneChoice TitleChoiceCount = 5;

constexpr std::int64_t TitleBackGroundFadingInTime = 45;
constexpr std::int64_t TitleLogoFadingInTime = 45;
constexpr std::int64_t TitleChoiceFadingInTime = 30;
constexpr std::int64_t TitleTotalFadingInTime = 120;

// Set once the title music has been started in this process.
extern bool GameLaunch;

// The first screen: background, logo and the five-entry menu fade in. The
// load screen, the settings and the credits open over it; the new game fades
// out into chapter 1; the last entry ends the game.
class TitleScene : public Scene {
 public:
  explicit TitleScene(TitleSceneChoice chosen) : chosen(chosen) {}
  void Draw(platform::Image& screen) override;
  MaybeError Update() override;

  std::int64_t t = 0;
  TitleSceneChoice chosen = FromBeginning;
  bool fadeOut = false;
  platform::Image pseudoScreen;  // the layers as the fade-out darkens them, made at its first frame
  std::int64_t t2 = 0;
};

std::shared_ptr<Scene> NewTitleScene(bool preselectContinue);
// The title as the reset chord opens it (a fresh title on "つづきから" when a
// save file opens, the battle menu's memory cleared, the title music from its
// start); the chord's own latch is left to the pad.
void ReturnToTitle();

}  // namespace vs
