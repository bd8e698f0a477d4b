#pragma once
// Text in the game's two fonts, through cairo-ft (never the system font lookup,
// so every build sets the same glyphs). The text font is the Japanese face of
// Noto Serif CJK SemiBold; the figure font is DotGothic16, drawn without
// anti-aliasing so its dots stay crisp (keep its size a multiple of 16 and its
// origin on whole pixels for the cleanest dots), but smooth where its dots come
// out smaller than a pixel (a piece shown reduced), which a crisp fill would
// drop. Each painting thread gets its
// own FreeType faces, so painters may call these from any thread.
#include <cairo.h>

#include <string>
#include <vector>

#include "pictures/draw.h"
#include "pictures/linebreak.h"

namespace assetgen {

enum class Font { Text, Figure };

struct TextStyle {
  Font font = Font::Text;
  double size = 24;              // pixels (72 dpi: one pixel per point)
  Color color = Hex(0xFFFFFF);
  double tracking = 0;           // extra advance after every glyph, pixels
  double outline = 0;            // stroke width drawn under the fill (0: none)
  Color outlineColor = Hex(0x000000);
  double shadowDx = 0, shadowDy = 0;  // a hard shadow copy (0, 0: none)
  Color shadowColor = Hex(0x000000, 0.6);
};

// Ink box and advance of a single line, relative to the origin on the baseline.
struct TextBox {
  double x = 0, y = 0, w = 0, h = 0;  // ink bounds (y negative above the baseline)
  double advance = 0;                 // pen advance, tracking included
};

TextBox MeasureText(const std::string& utf8, const TextStyle& style);

// One line at a baseline origin.
void DrawText(cairo_t* cr, const std::string& utf8, double x, double baseline, const TextStyle& style);

enum class Align { Left, Center, Right };
// One line aligned by its advance on x (Center: x is the middle).
void DrawTextAligned(cairo_t* cr, const std::string& utf8, double x, double baseline, const TextStyle& style,
                     Align align);

// One line whose ink box is centred on (cx, cy).
void DrawTextCentered(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style);

// Appends the glyph outlines of a line to the current path, for custom fills
// (gradient letters, engraved logos). Figure-font callers should fill with
// CAIRO_ANTIALIAS_NONE.
void TextPath(cairo_t* cr, const std::string& utf8, double x, double baseline, Font font, double size,
              double tracking = 0);

// Breaks a paragraph into lines no wider than maxWidth, only between the
// phrases its break marks set apart (pictures/linebreak.h).
Wrapped WrapText(const std::string& marked, const TextStyle& style, double maxWidth);

// Lines from baseline y down, lineHeight apart; returns the baseline after the last line.
double DrawParagraph(cairo_t* cr, const std::vector<std::string>& lines, double x, double baseline,
                     double lineHeight, const TextStyle& style);

}  // namespace assetgen
