/*
 * Tests the story scene's instruction loop. Each instruction runs on successive frames until it is
 * done, and then state.index moves on. After the last instruction, or on a Y skip, the scene
 * resets index to 0, clears HighSpeedMode, restarts the map's music and hands back through the
 * driver. ReturnDriver stands in for the map and records the slide flag of each hand-back, and the
 * free functions build single instructions for the lists. TelopAlpha is checked against its fade
 * timeline, while StoryPortraits needs a renderer and checks portrait fades and offsets by state
 * and by drawn pixels, ending with a play-through of every shipped section.
 */
#include "campaign/storyscene.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "campaign/storyscript.h"
#include "harness/harness.h"
#include "map/model/globalmapscene.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"
#include "shell/util.h"

namespace vs {
namespace {

// Stands in for the map layer: remembers each hand-back and makes the map current.
class ReturnDriver : public GlobalMapSceneDriver {
 public:
  void Draw(GlobalMapScene&, platform::Image&) override {}
  MaybeError Update(GlobalMapScene&) override { return std::nullopt; }
  void Reset(GlobalMapScene&) override {}
  // An empty returns means the scene has not ended yet; making the map current mirrors what the
  // real map layer does on a hand-back.
  void ReturnToMap(GlobalMapScene& m, bool slide) override {
    returns.push_back(slide);
    g.scene = m.shared_from_this();
  }
  void FinishedBattle(GlobalMapScene&, bool) override {}
  std::vector<bool> returns;
};

class Story : public ::testing::Test {
 protected:
  void SetUp() override {
    conf = GlobalConfig::Defaults();
    // Turned on so the tests can see the scene clear it when it ends.
    HighSpeedMode = true;
    NowPlaying.clear();
    map = std::make_shared<GlobalMapScene>();
    driver = std::make_shared<ReturnDriver>();
    map->driver = driver;
    // Music names checked after a hand-back: preparation outside a mission, strategyMap inside
    // one.
    map->chapterBgm.preparation = "WanderersCity";
    map->chapterBgm.strategyMap = "WildRoad";
  }
  void TearDown() override { HighSpeedMode = false; }

  std::shared_ptr<AdventureScene> Make(AdventureInstructionList list) {
    return std::make_shared<AdventureScene>(map.get(), std::move(list));
  }
  // Runs until the scene hands back, at most `limit` frames; the frames taken.
  int RunToEnd(test::SceneRunner& run, int limit, const test::PadScript& script = {}) {
    // Runs one frame at a time so it stops on the frame of the hand-back; script entries are keyed
    // by frame number, so passing the same script each frame is harmless.
    for (int i = 0; i < limit && driver->returns.empty(); ++i) run.Run(1, script);
    return run.Frame();
  }

  std::shared_ptr<GlobalMapScene> map;
  std::shared_ptr<ReturnDriver> driver;
};

std::shared_ptr<AdventureInstruction> BlackOut() { return std::make_shared<AdventureInstructionBlackOut>(); }

std::shared_ptr<AdventureInstruction> Say(std::string s, AdventuerPosition pos) {
  auto p = std::make_shared<AdventureInstructionSay>();
  p->s = std::move(s);
  p->pos = pos;
  return p;
}
std::shared_ptr<AdventureInstruction> Wait(int64 t) {
  auto p = std::make_shared<AdventureInstructionWait>();
  p->t = t;
  return p;
}
std::shared_ptr<AdventureInstruction> Bgm(std::string name) {
  auto p = std::make_shared<AdventureInstructionBgm>();
  p->bgm = std::move(name);
  return p;
}
std::shared_ptr<AdventureInstruction> Out(AdventuerPosition pos) {
  auto p = std::make_shared<AdventureInstructionOut>();
  p->pos = pos;
  return p;
}

TEST_F(Story, RunsEachInstructionUntilDoneThenHandsBackWithThePreparationMusic) {
  auto scene = Make({Bgm("TeaTime"), Say("一言目", AdventureLeft), Wait(5), Say("語り", AdventureCenter)});
  test::SceneRunner run(scene);
  run.Run(1);
  EXPECT_EQ(NowPlaying, "TeaTime");
  EXPECT_EQ(scene->state.index, 1);
  // Frames 2 to 4 leave the speech waiting while t counts its frames, reaching 3.
  run.Run(3);  // a speech waits for the decide button
  EXPECT_EQ(scene->state.index, 1);
  EXPECT_EQ(scene->state.t, 3);
  run.Run(2, {{5, {A}}, {6, {}}});
  EXPECT_EQ(scene->state.index, 2);  // frame 5 ended the speech, frame 6 was the wait's first tick
  EXPECT_EQ(scene->state.t, 1);
  run.Run(4);
  EXPECT_EQ(scene->state.index, 2);
  run.Run(1);  // the wait is done when its tick counter reaches 5
  EXPECT_EQ(scene->state.index, 3);
  // Frame 12's press ends the last speech, which ends the list and triggers the hand-back.
  run.Run(1, {{12, {A}}});
  ASSERT_EQ(driver->returns, std::vector<bool>{false});  // no slide
  EXPECT_EQ(g.scene, map);
  EXPECT_EQ(scene->state.index, 0);
  EXPECT_EQ(NowPlaying, "WanderersCity");
  EXPECT_FALSE(HighSpeedMode);
}

TEST_F(Story, SkipEndsAtOnceEvenMidFadeAndResumesTheMapMusicInAMission) {
  // In a mission the hand-back restarts strategyMap rather than preparation.
  map->isInMission = true;
  auto scene = Make({Bgm("BloodyCrescent"), BlackOut(), Say("未読", AdventureRight)});
  test::SceneRunner run(scene);
  // Frames 1 to 6 run the Bgm and part of the blackout, so the skip below lands while the fade is
  // still going.
  run.Run(6);
  EXPECT_EQ(scene->state.index, 1);
  EXPECT_LT(scene->state.backgroundTransparency, 1.f);
  run.Run(1, {{7, {Y}}});
  EXPECT_EQ(driver->returns.size(), 1u);
  EXPECT_EQ(scene->state.index, 0);
  EXPECT_EQ(NowPlaying, "WildRoad");
  EXPECT_FALSE(HighSpeedMode);
}

TEST_F(Story, HoldingDecideAdvancesAtTheRepeatRate) {
  AdventureInstructionList says;
  for (int i = 0; i < 6; ++i) says.push_back(Say("台詞", AdventureLeft));
  auto scene = Make(says);
  test::SceneRunner run(scene);
  // Held from frame 1: the first frame of the press, then the pad's repeats.
  run.Run(40, {{1, {A}}});
  EXPECT_EQ(scene->state.index, 3);  // frames 1, 32 and 40: the pad's first repeats
  RunToEnd(run, 200, {});
  EXPECT_EQ(driver->returns.size(), 1u);
}

TEST_F(Story, ASceneReplaysFromItsFirstInstructionAfterAnEndOrASkip) {
  auto scene = Make({Bgm("TeaTime"), Wait(3), Say("もう一度", AdventureCenter)});
  test::SceneRunner run(scene);
  run.Run(3, {{3, {Y}}});  // skipped during the wait, which leaves its tick count behind
  ASSERT_EQ(driver->returns.size(), 1u);
  EXPECT_EQ(scene->state.index, 0);
  NowPlaying.clear();
  // Making the scene current again replays it; the reset index of 0 starts it at the Bgm even
  // though the skip left the wait's tick count behind.
  g.scene = scene;
  run.Run(1, {{4, {}}});
  EXPECT_EQ(NowPlaying, "TeaTime");  // the chain replays it, from the top
  EXPECT_EQ(scene->state.index, 1);
  // The three-tick wait takes four frames, one more than its count, just as the five-tick wait
  // above took six (frames 6 to 11).
  run.Run(4);
  EXPECT_EQ(scene->state.index, 2);
  run.Run(1, {{9, {A}}});
  EXPECT_EQ(driver->returns.size(), 2u);
  EXPECT_EQ(scene->state.index, 0);
}

TEST_F(Story, AnEmptyScenePlaysNothingAndHandsBack) {
  // An empty list has nothing to run, so it hands back on its first frame.
  auto scene = Make({});
  test::SceneRunner run(scene);
  run.Run(1);
  EXPECT_EQ(driver->returns.size(), 1u);
}

TEST(TelopAlpha, FadesInHoldsAndFadesOut) {
  struct Case {
    int tau;
    float alpha;
  } cases[] = {{0, 0},   {29, 0},     {30, 0},         {45, 0.5f}, {60, 1},
               {239, 1}, {255, 0.5f}, {269, 1.f / 30}, {270, 0},   {999, 0}};
  for (auto c : cases) EXPECT_NEAR(story::TelopAlpha(c.tau), c.alpha, 1e-6) << c.tau;
}

// Portrait fades: pictures are plain coloured squares here.
class StoryPortraits : public Story {
 protected:
  void SetUp() override {
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
    Story::SetUp();
    face = platform::Image::Create(480, 600);
    face.Fill(platform::Color{200, 100, 50, 255});
  }
  std::shared_ptr<AdventureInstruction> In(bool l, bool r, bool c, std::string caption = "") {
    auto p = std::make_shared<AdventureInstructionIn>();
    // The comma operator sets both picture and caption under one if.
    if (l) p->left = face, p->leftTelop = caption;
    if (r) p->right = face, p->rightTelop = caption;
    if (c) p->center = face;
    return p;
  }
  platform::Image face;
};

TEST_F(StoryPortraits, AnEnteringPortraitGoesFromBlackToFullColourWhileItsCaptionWaits) {
  auto scene = Make({In(true, false, false, "ディーン"), Say("…", AdventureLeft)});
  test::SceneRunner run(scene);
  run.Run(1);
  // An entering portrait starts fully opaque but black, with colour coefficient 0 and transparency
  // 1.
  EXPECT_FLOAT_EQ(scene->state.leftColorCoeff, 0);
  EXPECT_FLOAT_EQ(scene->state.leftTransparency, 1);
  EXPECT_EQ(run.Draw().At(300, 400), (platform::Color{0, 0, 0, 255}));  // a black silhouette
  run.Run(15);
  // The coefficient rises 1/30 per frame: 0.5 after 15 more frames and 1 after 30, when the
  // entrance ends.
  EXPECT_FLOAT_EQ(scene->state.leftColorCoeff, 0.5f);
  run.Run(15);
  EXPECT_FLOAT_EQ(scene->state.leftColorCoeff, 1);
  EXPECT_EQ(scene->state.index, 1);
  EXPECT_EQ(run.Draw().At(300, 400), (platform::Color{200, 100, 50, 255}));
  EXPECT_EQ(scene->state.leftTelop, "ディーン");
  EXPECT_EQ(scene->state.leftTelopTime, 30);  // the caption starts to show now
}

TEST_F(StoryPortraits, DecideJumpsAnEntranceOrExitToItsEnd) {
  auto scene = Make({In(false, true, false), Out(AdventureRight), Say("…", AdventureLeft)});
  test::SceneRunner run(scene);
  // Decide on frame 2 finishes the entrance at once, with the coefficient jumping to 1 and the
  // index moving on.
  run.Run(2, {{2, {A}}});
  EXPECT_EQ(scene->state.index, 1);
  EXPECT_FLOAT_EQ(scene->state.rightColorCoeff, 1);
  run.Run(2, {{3, {}}, {4, {A}}});
  EXPECT_EQ(scene->state.index, 2);
  // Once the exit finishes, the right slot is empty.
  EXPECT_FALSE(scene->state.right);
}

TEST_F(StoryPortraits, ACentrePortraitPushesTheLeftOneAsideAndItsExitBringsItBack) {
  auto scene = Make({In(true, false, false), In(false, false, true), Out(AdventureCenter), Say("…", AdventureLeft)});
  test::SceneRunner run(scene);
  // The left entrance ends after 31 frames; the centre entrance then slides the left portrait to
  // -80 after 16 more frames and -160 after 15 more.
  run.Run(31);
  EXPECT_EQ(scene->state.leftOffsetX, 0);
  run.Run(16);
  EXPECT_EQ(scene->state.leftOffsetX, -80);
  run.Run(15);
  EXPECT_EQ(scene->state.leftOffsetX, -160);
  EXPECT_EQ(scene->state.index, 2);
  // Left portrait at 144 - 160: its left edge is now off the screen's left part.
  EXPECT_EQ(run.Draw().At(10, 400), (platform::Color{200, 100, 50, 255}));
  // The centre's exit takes 31 frames, clears the centre slot and returns the left offset to 0.
  run.Run(31);
  EXPECT_EQ(scene->state.leftOffsetX, 0);
  EXPECT_FALSE(scene->state.center);
  EXPECT_TRUE(scene->state.left);
}

TEST_F(StoryPortraits, BlackOutFadesAllAndABackgroundComesBackAloneAtFullStrength) {
  auto bg = std::make_shared<AdventureInstructionSetBg>();
  bg->bg = platform::Image::Create(1280, 720);
  bg->bg.Fill(platform::Color{0, 0, 255, 255});
  auto scene = Make({bg, In(true, true, false), BlackOut(), bg, Say("…", AdventureCenter)});
  test::SceneRunner run(scene);
  // One frame for the background, 31 for both portraits entering together, 31 for the blackout and
  // one for the second background bring the index to the speech.
  run.Run(1 + 31 + 31 + 1);
  EXPECT_EQ(scene->state.index, 4);
  // The blackout took both portraits to transparency 0; the new background comes back at 1.
  EXPECT_FLOAT_EQ(scene->state.backgroundTransparency, 1);
  EXPECT_FLOAT_EQ(scene->state.leftTransparency, 0);
  EXPECT_FLOAT_EQ(scene->state.rightTransparency, 0);
  // Inside the right portrait's square, below the narration box: background only.
  EXPECT_EQ(run.Draw().At(1000, 600), (platform::Color{0, 0, 255, 255}));
}

// Every shipped section plays through with a press per speech, writes each
// speech where it belongs, and hands back to the map exactly once.
// VS_STORY_SHOTS=<dir> keeps a picture of every third speech for a look.
TEST_F(StoryPortraits, EveryShippedSectionPlaysThroughToTheMap) {
  const char* shots = std::getenv("VS_STORY_SHOTS");
  for (auto id : ScenarioSections) {
    auto list = loadAdventureInstruction(id);
    ASSERT_FALSE(list.empty()) << id;
    driver->returns.clear();
    auto scene = Make(list);
    test::SceneRunner run(scene);
    int says = 0;
    // The 40000-frame cap keeps a section that never hands back from looping forever.
    for (int f = 1; f < 40000 && driver->returns.empty(); ++f) {
      auto* say = dynamic_cast<AdventureInstructionSay*>(list[static_cast<std::size_t>(scene->state.index)].get());
      // The frame is drawn and counted at t 39, one frame before the press at t 40 that ends the
      // speech.
      if (say && scene->state.t == 39) {
        ++says;
        auto frame = run.Draw();
        if (say->pos != AdventureCenter) {
          // The speech is written in white inside the balloon.
          auto px = frame.SubImage({340, 60, 940, 180}).ReadPixels();
          int white = 0;
          // Counts RGBA pixels in the balloon area whose red, green and blue all exceed 230; more
          // than 150 of them means text was written there.
          for (std::size_t i = 0; i + 3 < px.size(); i += 4) white += px[i] > 230 && px[i + 1] > 230 && px[i + 2] > 230;
          EXPECT_GT(white, 150) << id << ": " << say->s;
        }
        // says % 3 == 1 keeps speeches 1, 4, 7 and so on.
        if (shots && says % 3 == 1) {
          // id.substr(1) drops the leading # of the section header from the file name.
          test::WritePNG(std::string(shots) + "/" + std::string(id.substr(1)) + "_" + std::to_string(says) + ".png",
                         frame);
        }
      }
      // Only speeches get a press; every other instruction is left to finish by itself.
      const bool press = say && scene->state.t == 40;
      run.Run(
          1, {{run.Frame() + 1, press ? std::vector<AbstractGamepadButton>{A} : std::vector<AbstractGamepadButton>{}}});
    }
    EXPECT_EQ(driver->returns.size(), 1u) << id;
    // An index back at 0 shows the scene reset when it handed back.
    EXPECT_EQ(scene->state.index, 0) << id;
  }
}

}  // namespace
}  // namespace vs
