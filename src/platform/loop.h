#pragma once
// The frame loop: 60 updates a second from our own fixed-step clock, one draw
// per displayed frame on which something was updated.
#include <functional>
#include <optional>
#include <string>

#include "platform/image.h"

namespace platform {

constexpr int UpdatesPerSecond = 60;

class GameLoop {
 public:
  virtual ~GameLoop() = default;
  // An error text ends the loop.
  virtual std::optional<std::string> Update() = 0;
  virtual void Draw(Image& window) = 0;
  // Takes the outside size and gives the size of the window picture.
  virtual void Layout(int outsideWidth, int outsideHeight, int& width, int& height) = 0;
};

// Runs until the window is closed (no error) or an update returns an error.
std::optional<std::string> RunGameLoop(GameLoop& game);

// Asks the running loop to stop after the current update, as closing the window does.
void RequestQuit();

// Runs before each update reads its input: lets a benchmark drive the real
// loop with scripted input. Empty by default.
void SetBeforeUpdateHook(std::function<void()> hook);

}  // namespace platform
