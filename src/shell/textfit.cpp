/*
 * Places a text at its requested size and, while its glyph box crosses the left edge or the right
 * edge given for that size, places it again one size smaller. A FittedText keeps only text, size
 * and origin, and Bounds and Draw look the face up again from that size.
 */
#include "shell/textfit.h"

#include "shell/font.h"

namespace vs {

namespace {

// The origin is recomputed at every size, because a right-aligned or centred text moves as its
// width shrinks.
FittedText Place(std::string_view text, int size, TextAlign align, int x, int y) {
  platform::Face& face = GetGennoMinchoFont(size);
  int origin = x;
  if (align == TextAlign::Right) origin = RightAlignedTextX(face, text, x);
  if (align == TextAlign::Centre) origin = CenteredOnX(face, text, x);
  return FittedText{std::string(text), size, origin, y};
}

}  // namespace

platform::Rect FittedText::Bounds() const {
  const platform::TextBounds b = TextBox(GetGennoMinchoFont(size), text);
  if (b.Empty()) return {};
  return {x + b.minX, y + b.minY, x + b.maxX, y + b.maxY};
}

void FittedText::Draw(platform::Image& screen, Color c) const {
  platform::DrawText(screen, text, GetGennoMinchoFont(size), x, y, c);
}

FittedText FitText(std::string_view text, int size, TextAlign align, int x, int y, int left, int right) {
  return FitText(text, size, align, x, y, left, [right](int) { return right; });
}

FittedText FitText(std::string_view text, int size, TextAlign align, int x, int y, int left,
                   const std::function<int(int size)>& rightAt) {
  // An empty glyph box counts as fitting, so the first size is kept.
  auto fits = [&](const FittedText& t) {
    const platform::Rect b = t.Bounds();
    return b.Empty() || (b.x0 >= left && b.x1 <= rightAt(t.size));
  };
  FittedText t = Place(text, size, align, x, y);
  // Hinting does not scale a text's width exactly with its size, so each
  // smaller size is measured in turn; a long name takes a handful.
  for (int s = size - 1; !fits(t) && s >= MinFittedTextSize; --s) t = Place(text, s, align, x, y);
  // When no size fits, t holds the last size tried, MinFittedTextSize. A size already at or below
  // the floor is returned as first placed.
  return t;
}

}  // namespace vs
