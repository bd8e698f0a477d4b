/*
 * Maps each of the ten abstract buttons onto one key code and one gamepad button, and folds the
 * left stick of gamepad 0 into the four directions. InputUpdate must run once per frame before any
 * button is read. It shifts each direction's tilt state, counts how many frames the direction has
 * been held and records the raw stick axes. The press, just-press and repeat queries then OR
 * together the key, pad and stick sources.
 */
#include "shell/input.h"

#include <cmath>
#include <numbers>

#include "platform/input.h"
#include "shell/logger.h"

namespace vs {

GamePadLeftStick gamePadLeftStick;
std::array<GamePadLeftStickCross, 4> gamePadLeftStickCross;

namespace {
void CheckButton(AbstractGamepadButton b) {
  if (b < 0 || b >= AbstractGamepadButtonCount) Unreachable("unreachable!");
}
bool IsDirection(AbstractGamepadButton b) { return b >= Up && b <= Left; }
int KeyFrames(std::int64_t code) { return platform::KeyDuration(static_cast<int>(code)); }
int PadFrames(std::int64_t button) { return platform::PadButtonDuration(static_cast<int>(button)); }
// Auto-repeat fires every DurationTimeFast frames once a button has been held 60 frames, and every
// DurationTime frames from WaitTime on. At 32 frames it fires (32 >= 30 and 32 % 8 == 0); at 34 it
// does not.
bool Repeats(std::int64_t d) { return (d >= 60 && d % DurationTimeFast == 0) || (d >= WaitTime && d % DurationTime == 0); }
}  // namespace

AbstractGamePad AbstractGamePad::Defaults() {
  AbstractGamePad p;
  p.KeyMap = {key::Z, key::X, key::C, key::ShiftLeft, key::A, key::S, key::ArrowUp, key::ArrowRight, key::ArrowDown,
              key::ArrowLeft};
  p.PadMap = {0, 1, 2, 3, 4, 5, 12, 15, 13, 14};
  return p;
}

bool AbstractGamePad::IsKeyPressed(AbstractGamepadButton b) const {
  CheckButton(b);
  auto i = static_cast<std::size_t>(b);
  return KeyFrames(KeyMap[i]) > 0 || PadFrames(PadMap[i]) > 0 || IsGamePadLeftStickCrossTilted(0, b);
}

bool AbstractGamePad::IsJustKeyPressed(AbstractGamepadButton b) const {
  CheckButton(b);
  auto i = static_cast<std::size_t>(b);
  return KeyFrames(KeyMap[i]) == 1 || PadFrames(PadMap[i]) == 1 || IsGamePadLeftStickCrossJustTilted(0, b);
}

bool AbstractGamePad::IsJustAnyKeyPressed() const {
  for (AbstractGamepadButton b = 0; b < AbstractGamepadButtonCount; ++b) {
    if (IsJustKeyPressed(b)) return true;
  }
  return false;
}

bool AbstractGamePad::IsKeyLongPressed(AbstractGamepadButton b) const {
  // The first frame of a press also counts, so a held button fires on frame 1 and then on the
  // repeat schedule.
  if (IsJustKeyPressed(b)) return true;
  auto i = static_cast<std::size_t>(b);
  return Repeats(KeyFrames(KeyMap[i])) || Repeats(PadFrames(PadMap[i])) ||
         Repeats(GamePadLeftStickCrossTiltedDuration(0, b));
}

double GamePadLeftStick::getRad() const {
  double r = std::atan2(nowAxisVertical, nowAxisHorizontal);
  // Shifts atan2's range of (-pi, pi] into [0, 2pi).
  if (r < 0) r += 2 * std::numbers::pi;
  return r;
}

bool GamePadLeftStick::IsTilted() const {
  return std::sqrt(nowAxisHorizontal * nowAxisHorizontal + nowAxisVertical * nowAxisVertical) >= 0.6;
}

// Reads axes 0 and 1 directly. Inside the limit radius it returns AbstractGamepadButtonCount as
// "no direction". An exact diagonal goes to the vertical direction, because the vertical tests use
// >= and the horizontal tests use >.
AbstractGamepadButton GamePadLeftStickCrossAxis(int, double axisLimit) {
  double h = platform::PadAxis(0), v = platform::PadAxis(1);
  if (std::sqrt(h * h + v * v) < axisLimit) return AbstractGamepadButtonCount;
  if (v < 0 && std::fabs(v) >= std::fabs(h)) return Up;
  if (h > 0 && std::fabs(h) > std::fabs(v)) return Right;
  if (v > 0 && std::fabs(v) >= std::fabs(h)) return Down;
  if (h < 0 && std::fabs(h) > std::fabs(v)) return Left;
  return AbstractGamepadButtonCount;
}

bool IsGamePadLeftStickCrossTilted(int, AbstractGamepadButton b) {
  return IsDirection(b) && GamePadLeftStickCrossAxis(0, 0.5) == b;
}

bool IsGamePadLeftStickCrossJustTilted(int, AbstractGamepadButton b) {
  if (!IsDirection(b)) return false;
  const auto& e = gamePadLeftStickCross[static_cast<std::size_t>(b - Up)];
  // True only on the frame the tilt state changed while the stick still points that way, so a
  // release never counts as a new tilt.
  return e.nowTilted != e.beforeTilted && GamePadLeftStickCrossAxis(0, 0.5) == b;
}

std::int64_t GamePadLeftStickCrossTiltedDuration(int, AbstractGamepadButton b) {
  if (!IsDirection(b)) return 0;
  return gamePadLeftStickCross[static_cast<std::size_t>(b - Up)].duraion;
}

void InputUpdate() {
  for (AbstractGamepadButton d = Up; d <= Left; ++d) {
    auto& e = gamePadLeftStickCross[static_cast<std::size_t>(d - Up)];
    e.beforeTilted = e.nowTilted;
    e.nowTilted = IsGamePadLeftStickCrossTilted(0, d);
    e.duraion = e.nowTilted ? e.duraion + 1 : 0;
  }
  double h = platform::PadAxis(0), v = platform::PadAxis(1);
  gamePadLeftStick.nowAxisHorizontal = h;
  gamePadLeftStick.nowAxisVertical = v;
  gamePadLeftStick.duraion = std::sqrt(h * h + v * v) >= 0.5 ? gamePadLeftStick.duraion + 1 : 0;
}

void ResetStickState() {
  gamePadLeftStick = GamePadLeftStick{};
  gamePadLeftStickCross = {};
}

}  // namespace vs
