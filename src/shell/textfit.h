#pragma once
// Texts that must keep to their room, such as the names the game gives its
// units (a recruit named after its class runs to nine katakana): set at their
// own size where they fit, else at the largest size that does, never below a
// floor under which the text face stops reading well.
#include <functional>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "shell/color.h"

namespace vs {

constexpr int MinFittedTextSize = 12;

enum class TextAlign { Left, Right, Centre };

// A text in the text face at a size, with its first baseline origin at (x, y).
struct FittedText {
  std::string text;
  int size = 0;
  int x = 0, y = 0;

  // The pixels its glyphs cover.
  platform::Rect Bounds() const;
  void Draw(platform::Image& screen, Color c) const;
};

// The text on baseline y, starting at x (Left), right-aligned to x or centred
// on x (as RightAlignedTextX and CenteredOnX place it), at the largest size
// from size down to MinFittedTextSize whose box lies between left and right;
// at the floor when none does.
FittedText FitText(std::string_view text, int size, TextAlign align, int x, int y, int left, int right);
// The same with a right edge that depends on the size tried (a gap that
// narrows with the text).
FittedText FitText(std::string_view text, int size, TextAlign align, int x, int y, int left,
                   const std::function<int(int size)>& rightAt);

}  // namespace vs
