#pragma once
// The two built-in faces at any pixel size, and where a text goes when it is
// centred or right-aligned (every placement measures the same bounding box).
#include <string_view>

#include "platform/font.h"

namespace vs {

// The text font (the Japanese serif face) at size pixels; one face per size,
// made on first use. A font that cannot be read logs an Error and gives a face
// that draws nothing.
platform::Face& GetGennoMinchoFont(int size);
// The figures font (the retro display face, rendered as sharp one-bit dots).
platform::Face& GetRetlogoFont(int size);

// How many sizes of each face have been made (for tests of the caches).
std::size_t GennoMinchoFontCount();
std::size_t RetlogoFontCount();

// The text's bounding box relative to its baseline origin (minX and W() are
// the left edge and width every centring uses).
platform::TextBounds TextBox(platform::Face& face, std::string_view text);

// The origin x of a text centred in the span of width w from x0:
// x0 + (w - box width) / 2 - minX, the division truncating toward zero.
int CenteredTextX(platform::Face& face, std::string_view text, int x0, int w);
// The origin x of a text centred on x: x - box width / 2 - minX.
int CenteredOnX(platform::Face& face, std::string_view text, int x);
// The origin x of a text whose box ends at right: right - box width.
int RightAlignedTextX(platform::Face& face, std::string_view text, int right);
// The baseline y that centres the text's box vertically on y: y - h / 2 - minY.
int CenteredOnY(platform::Face& face, std::string_view text, int y);

}  // namespace vs
