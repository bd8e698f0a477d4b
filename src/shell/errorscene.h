/*
 * Declares an error scene that prints one message through the debug printer and never changes
 * state, and the helper that swaps it into a scene slot.
 */
#pragma once
#include <memory>
#include <string>

#include "shell/main.h"

namespace vs {

using ErrorType = std::int64_t;
constexpr ErrorType ErrorUnknown = 0;
constexpr ErrorType ErrorInitialization = 1;
constexpr ErrorType ErrorFatal = 2;
constexpr ErrorType ErrorRecovableButTooMany = 3;

// Shows a start-up error's text until the window is closed.
class ErrorScene : public Scene {
 public:
  ErrorScene(std::shared_ptr<Scene>* lastScene, ErrorType t, std::string message)
      : t(t), message(std::move(message)), lastScene(lastScene) {}
  void Draw(platform::Image& screen) override;
  // Returns no error, so the scene never asks to leave by itself.
  MaybeError Update() override { return std::nullopt; }

  ErrorType t;
  std::string message;
  std::shared_ptr<Scene>* lastScene;  // kept, never read
};

void ToErrorScene(std::shared_ptr<Scene>* slot, ErrorType t, const std::string& text);

}  // namespace vs
