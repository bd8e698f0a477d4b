#pragma once
// The stripe slide: the old picture is wiped sideways in 2-pixel stripes, each
// at its own jittering speed with a soft edge, over the scene being entered,
// which already runs underneath. Also the two alpha masks that other wipes use.
#include <memory>

#include "platform/image.h"
#include "shell/main.h"

namespace vs {

// Width of the soft edge of the masks.
constexpr int fadeW = 60;

// Builds the two masks (the last start-up step, when every table loaded).
// Their pictures are made on first use, so this may run before the window.
void GraphicInit();
// The 1340x720 mask and the 1340x2 mask: columns 0..1280 transparent, then a
// ramp to almost opaque. Empty pictures until GraphicInit has run.
const platform::Image& SlideFadeImage();
const platform::Image& SlideFade2pxImage();
// Alpha of mask column x.
int SlideFadeAlpha(int x);

class StripeSlideTransitionScene : public Scene {
 public:
  int t = 0;
  int maxT = 0;
  bool leftToRight = true;
  std::shared_ptr<Scene> from, to;
  platform::Image dummyScreen, fromScreen;

  void Draw(platform::Image& screen) override;
  MaybeError Update() override;
};

// A slide of t frames from `from` (the scene current now) to `to`; the caller
// makes it the current scene.
std::shared_ptr<StripeSlideTransitionScene> MakeStripeSlideTransitionScene(std::shared_ptr<Scene> from,
                                                                           std::shared_ptr<Scene> to,
                                                                           bool leftToRight, int t);

}  // namespace vs
