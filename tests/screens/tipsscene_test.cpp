/*
 * Checks the tips screen: how its page index moves with buttons, that paging plays no sound, that
 * cancel hands control back to the scene it came from, that the map's hooks build it, and that it
 * draws the chosen page's image. Each test drives a TipsScene frame by frame through
 * test::SceneRunner, giving the buttons held on each frame.
 */
#include "screens/tipsscene.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/img.h"
#include "harness/harness.h"
#include "map/maphooks.h"
#include "screens/settingsscene.h"
#include "screens/startup.h"
#include "shell/audio.h"
#include "shell/config.h"

namespace vs {
namespace {

// An empty scene to stand as the screen the tips were opened from.
class Parent : public Scene {
 public:
  void Draw(platform::Image&) override {}
  MaybeError Update() override { return std::nullopt; }
};

TEST(Tips, PagesTurnInARingAndMakeNoSound) {
  struct Case {
    std::int64_t from;
    AbstractGamepadButton button;
    std::int64_t want;
  };
  // Left and L from page 0 wrap to 15, while R and Right from 15 wrap to 0; Up and A leave the
  // page as it is.
  const Case cases[] = {
      {0, Left, 15}, {0, L, 15}, {15, R, 0}, {15, Right, 0}, {0, Right, 1}, {7, L, 6}, {3, Up, 3}, {3, A, 3},
  };
  conf = GlobalConfig::Defaults();
  // An offline audio context, so any sound the paging asks for would show up in ctx->Players().
  auto ctx = platform::AudioContext::CreateOffline(AudioSampleRate);
  g.audioPlayer = NewAudioPlayer(ctx);
  auto parent = std::make_shared<Parent>();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " with button " << c.button);
    auto tips = std::make_shared<TipsScene>(parent);
    tips->idx = c.from;
    test::SceneRunner run(tips);
    // Press on frame 1 and release on frame 2, so each case gives exactly one fresh press.
    run.Run(2, {{1, {c.button}}, {2, {}}});
    EXPECT_EQ(tips->idx, c.want);
    // No tested button leaves the tips screen.
    EXPECT_EQ(g.scene, tips);
  }
  EXPECT_TRUE(ctx->Players().empty());
  CloseAudio();
  g.audioPlayer.reset();
}

TEST(Tips, OpensOnTheFirstPageAndCancelGoesBack) {
  conf = GlobalConfig::Defaults();
  auto parent = std::make_shared<Parent>();
  auto tips = std::static_pointer_cast<TipsScene>(NewTipsScene(parent));
  EXPECT_EQ(tips->idx, 0);
  test::SceneRunner run(tips);
  // Held right turns one page only: paging takes fresh presses.
  run.Run(40, {{1, {Right}}});
  EXPECT_EQ(tips->idx, 1);
  // B on frame 41 hands the scene back to the parent.
  run.Run(2, {{41, {B}}, {42, {}}});
  EXPECT_EQ(g.scene, parent);
}

TEST(Tips, MapMenuOpensTipsAndSettingsThroughItsHooks) {
  GameStartupHooks();
  auto map = std::make_shared<Parent>();
  // Both hooks are empty until GameStartupHooks fills them.
  ASSERT_TRUE(mapHooks.makeTipsScene);
  ASSERT_TRUE(mapHooks.makeConfigScene);
  auto tips = std::dynamic_pointer_cast<TipsScene>(mapHooks.makeTipsScene(map));
  ASSERT_TRUE(tips);
  EXPECT_EQ(tips->idx, 0);
  EXPECT_EQ(tips->from, map);
  auto settings = std::dynamic_pointer_cast<ConfigScene>(mapHooks.makeConfigScene(map));
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->chosen, VolBgm);
  EXPECT_FALSE(settings->isKeyWaiting);
  EXPECT_EQ(settings->from, map);
}

TEST(Tips, DrawsThePageShown) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  // A null parent is enough here, since the test only draws.
  auto tips = std::make_shared<TipsScene>(nullptr);
  test::SceneRunner run(tips);
  for (std::int64_t i : {0, 9, 15}) {
    SCOPED_TRACE(i);
    tips->idx = i;
    auto shot = run.Draw();
    auto page = data::LoadImage(data::Tips[static_cast<std::size_t>(i)]);
    // A corner, the centre and a point near the far corner are compared with the page's own image,
    // channel by channel.
    for (auto [x, y] : {std::pair{40, 40}, {640, 360}, {1200, 690}}) {
      auto a = shot.At(x, y), b = page.At(x, y);
      EXPECT_EQ(a.r, b.r);
      EXPECT_EQ(a.g, b.g);
      EXPECT_EQ(a.b, b.b);
    }
    if (const char* dir = std::getenv("VS_SHOTS")) {
      test::WritePNG(std::string(dir) + "/tips" + std::to_string(i) + ".png", shot);
    }
  }
}

}  // namespace
}  // namespace vs
