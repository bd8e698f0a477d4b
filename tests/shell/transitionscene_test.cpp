/*
 * Tests the stripe-slide transition between two single-colour scenes. It checks the alpha ramp of
 * the mask images and the frame count at normal and high speed. It checks that g.scene passes to
 * the entered scene on the last frame, without displacing a scene that the entered scene installs
 * itself. It also covers the Y toggle and which colour shows at chosen columns mid-wipe. Solid
 * counts its updates and can run a hook, and SlideRun builds a red-to-blue slide. Tests that set
 * the global HighSpeedMode put it back to false, so the next test starts at normal speed.
 */
#include "shell/transitionscene.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "shell/util.h"

namespace vs {
namespace {

// A scene of one colour that counts its updates.
class Solid : public Scene {
 public:
  explicit Solid(platform::Color c) : color(c) {}
  void Draw(platform::Image& screen) override { screen.Fill(color); }
  // Counts each call, then runs the optional hook, so a test can change g.scene from inside the
  // entered scene's update.
  MaybeError Update() override {
    ++updates;
    if (onUpdate) onUpdate();
    return std::nullopt;
  }
  platform::Color color;
  int updates = 0;
  std::function<void()> onUpdate;
};

const platform::Color kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

TEST(StripeSlide, MasksAreTransparentThenRampOverSixtyColumns) {
  struct Case {
    int x, alpha;
  };
  // Columns 0 through 1280 are fully transparent. From 1281 the alpha climbs: 1310 gives 127, and
  // 1339, the last column of the 1340-wide mask, gives 250.
  const Case cases[] = {{0, 0}, {1280, 0}, {1281, 4}, {1310, 127}, {1339, 250}};
  for (const auto& c : cases) EXPECT_EQ(SlideFadeAlpha(c.x), c.alpha) << c.x;
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  GraphicInit();
  const auto& big = SlideFadeImage();
  const auto& thin = SlideFade2pxImage();
  ASSERT_EQ(big.Width(), 1340);
  ASSERT_EQ(big.Height(), 720);
  ASSERT_EQ(thin.Width(), 1340);
  ASSERT_EQ(thin.Height(), 2);
  auto px = big.ReadPixels();
  for (const auto& c : cases) {
    // The top, middle and bottom rows must agree, so the ramp is the same down the whole height.
    for (int y : {0, 359, 719}) EXPECT_EQ(test::PixelAt(px, 1340, c.x, y).a, c.alpha) << c.x << "," << y;
  }
  auto tp = thin.ReadPixels();
  for (const auto& c : cases) EXPECT_EQ(test::PixelAt(tp, 1340, c.x, 1).a, c.alpha);
  // SDL leaks when its renderer is destroyed while a texture is the target.
  platform::Image::Window().Fill(platform::Color{0, 0, 0, 255});
}

struct SlideRun {
  std::shared_ptr<Solid> from = std::make_shared<Solid>(kRed), to = std::make_shared<Solid>(kBlue);
  std::shared_ptr<StripeSlideTransitionScene> slide;
  SlideRun(int maxT, bool ltr = true) {
    // Red is the old scene and blue the new one; ltr picks the direction of the wipe.
    slide = MakeStripeSlideTransitionScene(from, to, ltr, maxT);
  }
};

TEST(StripeSlide, InstallsTheNewSceneOnItsLastFrame) {
  struct Case {
    int maxT;
    bool fast;
    int frames;
  };
  // maxT 30 takes 30 frames at speed 1 and 15 at speed 2. maxT 31 at speed 2 needs 16, because 15
  // steps of 2 reach only 30. maxT 1 ends after one frame.
  const Case cases[] = {{30, false, 30}, {30, true, 15}, {31, true, 16}, {1, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxT);
    HighSpeedMode = c.fast;
    SlideRun r(c.maxT);
    test::SceneRunner run(r.slide);
    // One frame before the end, the slide must still be the current scene.
    run.Run(c.frames - 1);
    EXPECT_EQ(g.scene, r.slide);
    run.Run(1);
    EXPECT_EQ(g.scene, r.to);
    EXPECT_EQ(r.to->updates, c.frames);  // the new scene ran underneath all along
    // The old scene is only drawn and is never updated.
    EXPECT_EQ(r.from->updates, 0);
  }
  HighSpeedMode = false;
}

TEST(StripeSlide, ASceneThatTheEnteredSceneInstallsIsKept) {
  HighSpeedMode = false;
  SlideRun r(30);
  auto event = std::make_shared<Solid>(kRed);
  test::SceneRunner run(r.slide);
  run.Run(29);
  // The hook is set after 29 frames, so it fires only in the entered scene's update on the final
  // frame.
  r.to->onUpdate = [&] { g.scene = event; };  // a chapter event fires on the last frame
  run.Run(1);
  EXPECT_EQ(g.scene, event);
}

TEST(StripeSlide, YTogglesHighSpeedOnce) {
  HighSpeedMode = false;
  SlideRun r(30);
  test::SceneRunner run(r.slide);
  run.Run(4, {{2, {Y}}, {4, {}}});
  EXPECT_TRUE(HighSpeedMode);
  // Frames 1 and 2 advance t by 1 each; frames 3 and 4 advance it by 2 each once high speed is on.
  EXPECT_EQ(r.slide->t, 1 + 1 + 2 + 2);  // fast from the frame after the press
  HighSpeedMode = false;
}

TEST(StripeSlide, WipesTheOldPictureFromTheLeadingEdge) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  HighSpeedMode = false;
  GraphicInit();
  // Seeds the shared random source so every run draws the same picture and the expected colours
  // repeat.
  random.Seed(7);
  struct Case {
    bool ltr;
    int t;
    int x;
    platform::Color want;
  };
  // At t 0 nothing is gone; at 15 of 30 every stripe has p >= 0.5, so the old
  // picture has left the first 610 columns; at 30 it is gone everywhere.
  const Case cases[] = {{true, 0, 0, kRed},    {true, 0, 1279, kRed},   {true, 15, 0, kBlue},  {true, 15, 600, kBlue},
                        {true, 30, 1279, kBlue}, {false, 0, 0, kRed},   {false, 15, 1279, kBlue},
                        {false, 15, 680, kBlue}, {false, 30, 0, kBlue}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.ltr ? "ltr" : "rtl") << " t=" << c.t << " x=" << c.x);
    SlideRun r(30, c.ltr);
    // Sets t directly to draw one chosen moment without running frames.
    r.slide->t = c.t;
    auto img = platform::Image::Create(ScreenWidth, ScreenHeight);
    img.Fill(platform::Color{0, 0, 0, 255});
    r.slide->Draw(img);
    auto px = img.ReadPixels();
    // Rows near the top, the middle and the bottom must all show the same colour at this column.
    for (int y : {0, 1, 2, 301, 718, 719}) EXPECT_EQ(test::PixelAt(px, ScreenWidth, c.x, y), c.want) << y;
  }
}

TEST(StripeSlide, AZeroLengthSlideInHighSpeedDrawsWithoutDividingByZero) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  GraphicInit();
  HighSpeedMode = true;
  SlideRun r(1);
  auto img = platform::Image::Create(ScreenWidth, ScreenHeight);
  // t is already past maxT 1 in high-speed mode; the slide must still draw and show only the new
  // scene.
  r.slide->t = 2;
  r.slide->Draw(img);
  EXPECT_EQ(img.At(640, 360), kBlue);
  HighSpeedMode = false;
}

}  // namespace
}  // namespace vs
