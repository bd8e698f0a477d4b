#pragma once
// The settings screen: volumes, window mode, window opacity and the key and
// pad button of each abstract button. Changes act at once; the settings file
// is written when the screen is left. A write that fails keeps the changes in
// force and the old file whole: the screen says so for a moment and is left
// as usual.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/image.h"
#include "shell/main.h"

namespace vs {

using ConfigChoice = std::int64_t;
constexpr ConfigChoice VolBgm = 0;
constexpr ConfigChoice VolSe = 1;
constexpr ConfigChoice WindowSize = 2;
constexpr ConfigChoice Transparency = 3;
constexpr ConfigChoice ButtonDecision = 4;
constexpr ConfigChoice ButtonCancel = 5;
constexpr ConfigChoice ButtonSub = 6;
constexpr ConfigChoice ButtonSkip = 7;
constexpr ConfigChoice ButtonLeftTrigger = 8;
constexpr ConfigChoice ButtonRightTrigger = 9;
constexpr ConfigChoice ButtonUp = 10;
constexpr ConfigChoice ButtonRight = 11;
constexpr ConfigChoice ButtonDown = 12;
constexpr ConfigChoice ButtonLeft = 13;
constexpr ConfigChoice ConfigChoiceCount = 14;

// How long the screen says that the settings could not be saved before it is left.
constexpr int ConfigSaveFailedFrames = 120;
inline constexpr std::string_view ConfigSaveFailedMessage = "設定を保存できませんでした";

// The row labels, by ConfigChoice.
extern const std::array<std::string_view, ConfigChoiceCount> configChoiceLabel;
// What each bindable row's button is for, shown while a new binding is
// awaited; empty for the rows 0 to 3.
extern const std::array<std::string_view, ConfigChoiceCount> keyUsageExplanation;

class ConfigScene : public Scene {
 public:
  explicit ConfigScene(std::shared_ptr<Scene> from) : from(std::move(from)) {}
  void Draw(platform::Image& screen) override;
  // Never an error: a failed write of the settings file is shown, not fatal.
  MaybeError Update() override;

  ConfigChoice chosen = VolBgm;
  bool isKeyWaiting = false;  // the next key or pad button pressed becomes the row's binding
  std::shared_ptr<Scene> from;
  int saveFailedFrames = 0;   // frames left of the failed-save message; the screen is then left

 private:
  void Capture();
  // which: 0 Left, 1 Right, 2 L, 3 R.
  void ChangeValue(int which);
};

// The window state the screen shows on its window-size row.
std::string WindowStateText(bool fullscreen, int width, int height);

// Opened from the title, the map's whole menu and the pre-sortie menu; returns to from.
std::shared_ptr<Scene> NewConfigScene(std::shared_ptr<Scene> from);

}  // namespace vs
