#pragma once
// The ten abstract buttons every screen reads, each bound to one key and one
// standard-layout button of gamepad 0; the directions also follow the left stick.
#include <array>
#include <cstdint>

namespace vs {

using AbstractGamepadButton = std::int64_t;
constexpr AbstractGamepadButton A = 0;  // decide
constexpr AbstractGamepadButton B = 1;  // cancel
constexpr AbstractGamepadButton X = 2;  // sub-menu
constexpr AbstractGamepadButton Y = 3;  // skip and high speed
constexpr AbstractGamepadButton L = 4;
constexpr AbstractGamepadButton R = 5;
constexpr AbstractGamepadButton Up = 6;
constexpr AbstractGamepadButton Right = 7;
constexpr AbstractGamepadButton Down = 8;
constexpr AbstractGamepadButton Left = 9;
constexpr AbstractGamepadButton AbstractGamepadButtonCount = 10;  // also "no direction"

constexpr std::int64_t WaitTime = 30;
constexpr std::int64_t DurationTime = 8;
constexpr std::int64_t DurationTimeFast = 2;

// Key codes the settings file stores (0..104); a few named for the defaults.
namespace key {
constexpr std::int64_t A = 0, C = 2, S = 18, X = 23, Z = 25, AltLeft = 26, ArrowDown = 28, ArrowLeft = 29,
                       ArrowRight = 30, ArrowUp = 31, Digit0 = 43, Escape = 56, F1 = 57, ShiftLeft = 100,
                       Space = 103, Tab = 104;
constexpr std::int64_t Count = 105;
}  // namespace key
constexpr std::int64_t GamepadButtonCount = 17;

struct AbstractGamePad {
  std::array<std::int64_t, 10> KeyMap{};
  std::array<std::int64_t, 10> PadMap{};

  static AbstractGamePad Defaults();

  bool IsKeyPressed(AbstractGamepadButton b) const;
  bool IsJustKeyPressed(AbstractGamepadButton b) const;
  bool IsJustAnyKeyPressed() const;
  bool IsKeyLongPressed(AbstractGamepadButton b) const;
};

struct GamePadLeftStick {
  double nowAxisHorizontal = 0;
  double nowAxisVertical = 0;
  std::int64_t duraion = 0;
  double getRad() const;
  bool IsTilted() const;
};

struct GamePadLeftStickCross {
  bool beforeTilted = false;
  bool nowTilted = false;
  std::int64_t duraion = 0;
};

extern GamePadLeftStick gamePadLeftStick;
extern std::array<GamePadLeftStickCross, 4> gamePadLeftStickCross;

AbstractGamepadButton GamePadLeftStickCrossAxis(int id, double axisLimit);
bool IsGamePadLeftStickCrossTilted(int id, AbstractGamepadButton b);
bool IsGamePadLeftStickCrossJustTilted(int id, AbstractGamepadButton b);
std::int64_t GamePadLeftStickCrossTiltedDuration(int id, AbstractGamepadButton b);

// The per-frame refresh of the stick state.
void InputUpdate();
// Clears the stick state (tests start from rest).
void ResetStickState();

}  // namespace vs
