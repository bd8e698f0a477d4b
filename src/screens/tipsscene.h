#pragma once
// The tips: sixteen full-screen pages, turned with left and right (or L and
// R) in a ring; the cancel button goes back.
#include <cstdint>
#include <memory>

#include "platform/image.h"
#include "shell/main.h"

namespace vs {

constexpr std::int64_t TipsPageCount = 16;

class TipsScene : public Scene {
 public:
  explicit TipsScene(std::shared_ptr<Scene> from) : from(std::move(from)) {}
  void Draw(platform::Image& screen) override;
  MaybeError Update() override;

  std::int64_t idx = 0;  // the page shown
  std::shared_ptr<Scene> from;
};

// Opened from the map's whole menu and the pre-sortie menu, on the first page.
std::shared_ptr<Scene> NewTipsScene(std::shared_ptr<Scene> from);

}  // namespace vs
