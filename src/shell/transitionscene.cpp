/*
 * Draws a stripe-slide transition in three steps. The entered scene is drawn first. A white layer
 * then gets its alpha from a 2-pixel mask strip, copied once per row pair with its own random
 * progress. Finally the old scene is kept only where that layer still has alpha. The masks are
 * built lazily, and only after GraphicInit has set masksWanted and video is ready; SlideFadeImage
 * and SlideFade2pxImage share them.
 */
#include "shell/transitionscene.h"

#include <algorithm>
#include <vector>

#include "shell/config.h"
#include "shell/graphicutil.h"
#include "shell/util.h"

namespace vs {

namespace {
// The mask's width; the columns past ScreenWidth form the ramp that SlideFadeAlpha computes.
constexpr int kMaskWidth = 1340;

bool masksWanted = false;
platform::Image slideFadeImade, slideFade2pxImade;

// Every row repeats the same alpha profile, so the 2-pixel strip and the full-height mask differ
// only in height.
platform::Image BuildMask(int height) {
  platform::DecodedImage d;
  d.width = kMaskWidth;
  d.height = height;
  d.premultiplied = true;
  d.pixels.resize(static_cast<std::size_t>(kMaskWidth) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < kMaskWidth; ++x) {
      auto a = static_cast<std::uint8_t>(SlideFadeAlpha(x));
      std::size_t i = (static_cast<std::size_t>(y) * kMaskWidth + static_cast<std::size_t>(x)) * 4;
      // Premultiplied white: only the alpha matters to the wipes.
      d.pixels[i] = d.pixels[i + 1] = d.pixels[i + 2] = d.pixels[i + 3] = a;
    }
  }
  return platform::Image::FromDecoded(d);
}

void MakeMasks() {
  // Before GraphicInit, or before video is ready, nothing is built and the getters return empty
  // images. Once built, each mask is kept.
  if (!masksWanted || !platform::VideoReady()) return;
  if (slideFadeImade.IsEmpty()) slideFadeImade = BuildMask(ScreenHeight);
  if (slideFade2pxImade.IsEmpty()) slideFade2pxImade = BuildMask(2);
}
}  // namespace

int SlideFadeAlpha(int x) {
  if (x <= ScreenWidth) return 0;
  // Rises linearly over fadeW columns and is truncated. With fadeW 60, a column 30 past
  // ScreenWidth gives 30 / 60 * 255 = 127.5, so 127.
  return static_cast<int>(static_cast<double>(x - ScreenWidth) / static_cast<double>(fadeW) * 255.0);
}

void GraphicInit() {
  masksWanted = true;
  MakeMasks();
}

const platform::Image& SlideFadeImage() {
  MakeMasks();
  return slideFadeImade;
}

const platform::Image& SlideFade2pxImage() {
  MakeMasks();
  return slideFade2pxImade;
}

std::shared_ptr<StripeSlideTransitionScene> MakeStripeSlideTransitionScene(std::shared_ptr<Scene> from,
                                                                           std::shared_ptr<Scene> to,
                                                                           bool leftToRight, int t) {
  auto s = std::make_shared<StripeSlideTransitionScene>();
  s->t = 0;
  s->maxT = t;
  s->leftToRight = leftToRight;
  s->from = std::move(from);
  s->to = std::move(to);
  return s;
}

MaybeError StripeSlideTransitionScene::Update() {
  // Progress advances by 2 per frame in high-speed mode, so the slide reaches maxT in half the
  // frames.
  t += static_cast<int>(GetSpeed());
  if (to) (void)to->Update();
  // The entered scene may itself have installed another (a chapter event):
  // that one stays.
  if (t >= maxT && g.scene.get() == this) g.scene = to;
  if (conf.Pad.IsJustKeyPressed(Y)) HighSpeedMode = !HighSpeedMode;
  return std::nullopt;
}

void StripeSlideTransitionScene::Draw(platform::Image& screen) {
  if (to) to->Draw(screen);
  if (dummyScreen.IsEmpty()) dummyScreen = platform::Image::Create(ScreenWidth, ScreenHeight);
  dummyScreen.Fill(platform::Color{255, 255, 255, 255});
  // At least 1, so the division below never divides by zero.
  const int64 T = std::max<int64>(1, maxT / GetSpeed());
  const platform::Image& mask = SlideFade2pxImage();
  for (int y = 0; y < ScreenHeight; y += 2) {
    double f = random.Float64();
    // f lies in [0, 1) and is redrawn every frame for every row pair. A row pair can therefore be
    // up to twice as far along as t / T, and its edge jitters. linearInterpolate0 caps p at 1.
    double p = static_cast<double>(t) * (1.0 + f) / static_cast<double>(T);
    platform::DrawImageOptions op;
    op.blend = platform::Blend::Copy;
    if (leftToRight) {
      // The strip slides from -kMaskWidth to 0. At the start every screen column lies beyond the
      // strip and keeps the opaque white; at the end the strip's transparent columns cover the
      // screen.
      op.geoM.Translate(static_cast<double>(linearInterpolate0(-kMaskWidth, 0, p)), y);
    } else {
      // Mirrored and shifted by ScreenWidth, so the same strip sweeps in from the right edge
      // instead.
      op.geoM.Scale(-1, 1);
      op.geoM.Translate(ScreenWidth, 0);
      op.geoM.Translate(static_cast<double>(linearInterpolate0(kMaskWidth, 0, p)), y);
    }
    // Copy blend replaces the layer's alpha inside the strip, which is why the layer is refilled
    // with white every frame.
    dummyScreen.DrawImage(mask, op);
  }
  if (fromScreen.IsEmpty()) fromScreen = platform::Image::Create(ScreenWidth, ScreenHeight);
  // The old scene as it looked on screen, over black.
  fromScreen.Fill(platform::Color{0, 0, 0, 255});
  if (from) from->Draw(fromScreen);
  platform::DrawImageOptions in;
  in.blend = platform::Blend::SourceIn;
  // SourceIn keeps the old scene's pixels only where the layer has alpha. Where the strip has
  // turned transparent, the entered scene drawn first shows through.
  dummyScreen.DrawImage(fromScreen, in);
  screen.DrawImage(dummyScreen, platform::DrawImageOptions{});
  DrawHighSpeedIcon(screen);
}

}  // namespace vs
