#pragma once
// The story cut-scene's state and its instructions: each instruction changes
// the state tick by tick until it reports that it is done; the scene draws the
// state (background, portraits, captions) and the current instruction on top.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/image.h"
#include "shell/util.h"

namespace vs {

class GlobalMapScene;

// Where a portrait, a caption or a line of speech goes.
enum AdventuerPosition : int64 {
  AdventureLeft = 0,       // "L"
  AdventureRight = 1,      // "R"
  AdventureLeftRight = 2,  // "LR"
  AdventureCenter = 3,     // "C"
};

// What the instructions change and the scene draws.
struct AdventureState {
  GlobalMapScene* globalMapScene = nullptr;
  int index = 0;  // the current instruction
  int t = 0;      // ticks spent in it, 0 on its first update

  std::optional<platform::Image> background;
  float backgroundTransparency = 1;

  std::optional<platform::Image> left, right, center;
  float leftColorCoeff = 1, rightColorCoeff = 1, centerColorCoeff = 1;  // 0 a black silhouette
  float leftTransparency = 1, rightTransparency = 1, centerTransparency = 1;
  int leftOffsetX = 0;  // the left portrait makes room for a centre one (down to -160)

  std::string leftTelop, rightTelop;  // name captions
  int leftTelopTime = 0, rightTelopTime = 0;
};

// Screen layout of the story scene.
namespace story {
constexpr int LeftPortraitX = 144, RightPortraitX = 656, CenterPortraitX = 304, PortraitY = 120;
constexpr int LeftTelopX = 144, RightTelopX = 656, TelopY = 540, TelopSize = 28;
constexpr int BalloonX = 280, BalloonY = 0, BalloonTextX = 340, BalloonTextY = 80;
constexpr int NarrationX = 160, NarrationY = 240, NarrationTextX = 220, NarrationTextY = 320;
constexpr int NarrationWidth = 960;
// The narration's room: its lines keep the box's left margin on the right
// too, and the box holds three of them, as many as the script ever gives it.
constexpr int NarrationTextRight = NarrationX + NarrationWidth - (NarrationTextX - NarrationX);
constexpr int NarrationLines = 3;
constexpr int SpeechSize = 24;
constexpr int FadeTicks = 30;    // a portrait's entrance or exit, and the blackout
constexpr int CenterPush = 160;  // how far a centre portrait pushes the left one
constexpr int MarkerTicks = 20;  // the speech's page marker blinks at this pace

// A caption's alpha at tau ticks after it was set: fades in from 30 to 60,
// holds until 240, fades out by 270.
float TelopAlpha(int tau);
}  // namespace story

class AdventureInstruction {
 public:
  virtual ~AdventureInstruction() = default;
  virtual void Draw(platform::Image& screen, AdventureState& s) = 0;
  // True when the instruction is done.
  virtual bool Update(AdventureState& s) = 0;
};

using AdventureInstructionList = std::vector<std::shared_ptr<AdventureInstruction>>;

// The instructions that draw nothing.
class SilentInstruction : public AdventureInstruction {
 public:
  void Draw(platform::Image&, AdventureState&) override {}
};

// Portraits enter: the side ones (with captions) or the centre one.
class AdventureInstructionIn : public SilentInstruction {
 public:
  std::optional<platform::Image> left, right, center;
  std::string leftTelop, rightTelop;
  bool Update(AdventureState& s) override;
};

class AdventureInstructionOut : public SilentInstruction {
 public:
  AdventuerPosition pos = AdventureLeft;
  bool Update(AdventureState& s) override;
};

// A line of speech (left or right balloon) or narration (centre box).
class AdventureInstructionSay : public AdventureInstruction {
 public:
  std::string s;
  AdventuerPosition pos = AdventureLeft;
  void Draw(platform::Image& screen, AdventureState& st) override;
  bool Update(AdventureState& st) override;
};

// Replaces portraits at once (a change of expression).
class AdventureInstructionSwap : public SilentInstruction {
 public:
  std::optional<platform::Image> left, right, center;
  bool Update(AdventureState& s) override;
};

class AdventureInstructionWait : public SilentInstruction {
 public:
  int64 t = 0;
  bool Update(AdventureState& s) override;
};

class AdventureInstructionSetBg : public SilentInstruction {
 public:
  platform::Image bg;
  bool Update(AdventureState& s) override;
};

class AdventureInstructionSe : public SilentInstruction {
 public:
  std::string se;
  bool Update(AdventureState& s) override;
};

class AdventureInstructionBgm : public SilentInstruction {
 public:
  std::string bgm;
  bool Update(AdventureState& s) override;
};

class AdventureInstructionStopBgm : public SilentInstruction {
 public:
  bool Update(AdventureState& s) override;
};

// Everything fades to black over 30 ticks.
class AdventureInstructionBlackOut : public SilentInstruction {
 public:
  bool Update(AdventureState& s) override;
};

}  // namespace vs
