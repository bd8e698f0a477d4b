/*
 * Drives the shell's input layer with scripted keys, pad buttons and stick axes, one frame at a
 * time, and checks what the pad config reports for each abstract button. Before each test the
 * fixture resets the global config to its defaults, switches the platform to scripted input and
 * clears the stick state, so every test starts with nothing held. Tick runs the platform step
 * before InputUpdate because the stick cross is built from the axes the platform has just read.
 * Frame numbers in the tests count Tick calls from 1.
 */
#include "shell/input.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>

#include "harness/harness.h"
#include "platform/input.h"
#include "shell/config.h"

namespace vs {
namespace {

class Pad : public ::testing::Test {
 protected:
  void SetUp() override {
    conf = GlobalConfig::Defaults();
    platform::InputSetScripted(true);
    // Without this, tilt durations left by an earlier test would carry into the next one.
    ResetStickState();
  }
  void TearDown() override { platform::InputSetScripted(false); }
  // One frame as the game runs it: devices, then the stick cross.
  void Tick() {
    platform::InputTick();
    InputUpdate();
  }
  void Stick(double h, double v) {
    platform::InputScriptAxis(0, h);
    platform::InputScriptAxis(1, v);
  }
};

TEST_F(Pad, KeyNamesFollowTheStoredCodes) {
  EXPECT_EQ(platform::KeyName(0), "A");
  EXPECT_EQ(platform::KeyName(26), "AltLeft");
  EXPECT_EQ(platform::KeyName(28), "ArrowDown");
  EXPECT_EQ(platform::KeyName(43), "Digit0");
  EXPECT_EQ(platform::KeyName(56), "Escape");
  EXPECT_EQ(platform::KeyName(57), "F1");
  EXPECT_EQ(platform::KeyName(100), "ShiftLeft");
  EXPECT_EQ(platform::KeyName(103), "Space");
  EXPECT_EQ(platform::KeyName(104), "Tab");
  // A code just past the last named key and a negative code both give an empty name.
  EXPECT_EQ(platform::KeyName(105), "");
  EXPECT_EQ(platform::KeyName(-1), "");
  std::set<std::string_view> names;
  for (int i = 0; i < platform::KeyCodeCount; ++i) names.insert(platform::KeyName(i));
  EXPECT_EQ(names.size(), 105u);  // every code names its own key
}

TEST_F(Pad, JustAndLongPressTiming) {
  std::vector<int> just, longp;
  platform::InputScriptKey(static_cast<int>(conf.Pad.KeyMap[A]), true);
  for (int f = 1; f <= 70; ++f) {
    Tick();
    if (conf.Pad.IsJustKeyPressed(A)) just.push_back(f);
    if (conf.Pad.IsKeyLongPressed(A)) longp.push_back(f);
  }
  EXPECT_EQ(just, std::vector<int>{1});
  // The key is held from frame 1. The long press fires on that first frame, then at 32, then every
  // 8 frames up to 56, then every 2 frames from 60 on.
  EXPECT_EQ(longp, (std::vector<int>{1, 32, 40, 48, 56, 60, 62, 64, 66, 68, 70}));
}

TEST_F(Pad, KeyAndPadButtonRepeatOnTheirOwnDurations) {
  platform::InputScriptKey(static_cast<int>(conf.Pad.KeyMap[B]), true);
  // The key's duration counts from frame 1, so it stands at 10 when the pad button goes down.
  for (int f = 1; f <= 10; ++f) Tick();  // key held 10 frames
  platform::InputScriptPadButton(static_cast<int>(conf.Pad.PadMap[B]), true);
  std::vector<int> longp;
  for (int f = 11; f <= 45; ++f) {
    Tick();
    if (conf.Pad.IsKeyLongPressed(B)) longp.push_back(f);
  }
  // Pad button's first frame (11), its frame 32 (= 42); the key's frames 32 and 40.
  EXPECT_EQ(longp, (std::vector<int>{11, 32, 40, 42}));
}

TEST_F(Pad, RebindingMovesTheButton) {
  conf.Pad.KeyMap[A] = key::Space;
  platform::InputScriptKey(key::Z, true);
  Tick();
  EXPECT_FALSE(conf.Pad.IsJustKeyPressed(A));
  platform::InputScriptKey(key::Space, true);
  Tick();
  EXPECT_TRUE(conf.Pad.IsJustKeyPressed(A));
  conf.Pad.PadMap[A] = 9;  // start
  platform::InputScriptPadButton(9, true);
  Tick();
  Tick();
  // The tick before gave the pad button its just press; on this second held frame it is no longer
  // new.
  EXPECT_FALSE(conf.Pad.IsJustKeyPressed(A));
  platform::InputScriptPadButton(9, false);
  Tick();
  platform::InputScriptPadButton(9, true);
  Tick();
  // Space has been held the whole time, yet a fresh press of the pad button still reads as a just
  // press of A, so each binding is judged on its own.
  EXPECT_TRUE(conf.Pad.IsJustKeyPressed(A));
}

TEST_F(Pad, StickCross) {
  struct Case {
    double h, v;
    AbstractGamepadButton want;
  } cases[] = {
      {0.4, 0.2, AbstractGamepadButtonCount},
      {-0.5, 0.5, Down},
      {0.5, -0.5, Up},
      {0.6, -0.59, Right},
      {-0.7, 0.1, Left},
      {0, -1, Up},
      {0, 0, AbstractGamepadButtonCount},
  };
  for (const auto& c : cases) {
    Stick(c.h, c.v);
    platform::InputTick();
    // Only the platform step runs here, so the cross is read straight from this frame's axes with
    // a threshold of 0.5. An axis at exactly 0.5 counts, and a tie goes to the vertical axis
    // (-0.5, 0.5 gives Down). Otherwise the larger magnitude wins (0.6 beats -0.59, so Right), and
    // a positive v means Down.
    EXPECT_EQ(GamePadLeftStickCrossAxis(0, 0.5), c.want) << c.h << "," << c.v;
  }
}

TEST_F(Pad, StickJustTiltAndRepeat) {
  Stick(0, -1);
  Tick();
  EXPECT_TRUE(conf.Pad.IsJustKeyPressed(Up));
  // The tilted duration is kept per direction and is 1 on the first tilted frame.
  EXPECT_EQ(GamePadLeftStickCrossTiltedDuration(0, Up), 1);
  Tick();
  EXPECT_FALSE(conf.Pad.IsJustKeyPressed(Up));
  for (int f = 3; f <= 32; ++f) Tick();
  EXPECT_TRUE(conf.Pad.IsKeyLongPressed(Up));  // the cross's own duration reached 32
  // Straight from up to right in one frame: Right is new, Up reports no press.
  Stick(1, 0);
  Tick();
  EXPECT_TRUE(conf.Pad.IsJustKeyPressed(Right));
  EXPECT_FALSE(conf.Pad.IsJustKeyPressed(Up));
  EXPECT_TRUE(conf.Pad.IsKeyPressed(Right));
}

TEST_F(Pad, StickAngleAndTilt) {
  Stick(0, 1);
  Tick();
  // A positive v gives pi/2 and a negative v gives 3pi/2, so the angle runs from 0 to 2pi with v
  // counted downward.
  EXPECT_NEAR(gamePadLeftStick.getRad(), std::numbers::pi / 2, 1e-9);
  EXPECT_TRUE(gamePadLeftStick.IsTilted());
  Stick(0, -0.55);
  Tick();
  EXPECT_NEAR(gamePadLeftStick.getRad(), 3 * std::numbers::pi / 2, 1e-9);
  EXPECT_FALSE(gamePadLeftStick.IsTilted());  // 0.55 < 0.6
  EXPECT_EQ(gamePadLeftStick.duraion, 2);     // both frames were at least 0.5
}

TEST_F(Pad, AnyJustPressed) {
  EXPECT_FALSE(conf.Pad.IsJustAnyKeyPressed());
  platform::InputScriptKey(key::ArrowLeft, true);
  Tick();
  EXPECT_TRUE(conf.Pad.IsJustAnyKeyPressed());
  Tick();
  EXPECT_FALSE(conf.Pad.IsJustAnyKeyPressed());
}

TEST_F(Pad, DamagedBindingNeverReadsAsHeld) {
  // A key code far past the table and a negative pad button must both read as released.
  conf.Pad.KeyMap[X] = 9999;
  conf.Pad.PadMap[X] = -3;
  Tick();
  EXPECT_FALSE(conf.Pad.IsKeyPressed(X));
  EXPECT_FALSE(conf.Pad.IsJustKeyPressed(X));
}

// A button index past the abstract buttons ends the process with an unreachable message instead of
// returning false.
TEST_F(Pad, ButtonOutOfRangeStops) { EXPECT_DEATH(conf.Pad.IsKeyPressed(10), "unreachable"); }

}  // namespace
}  // namespace vs
