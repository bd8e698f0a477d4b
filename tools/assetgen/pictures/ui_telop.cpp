// Banners: the white band of the mission wipes, the three phase banners, the
// mission start and mission complete titles, and game over.
#include <cmath>
#include <string>

#include "pictures/draw.h"
#include "pictures/picture.h"
#include "pictures/text.h"
#include "pictures/ui_style.h"

namespace assetgen {
namespace {

using namespace ui;

void PaintWhiteBack(cairo_t* cr, int w, int) {
  // Solid white within rows 342-380, softening to nothing at 335 and 383.
  cairo_rectangle(cr, 0, 335, w, 48);
  // The stops are fractions of the 48-pixel span: 335 + 7 = 342 and 335 + 45 = 380.
  SetLinear(cr, 0, 335, 0, 383,
            {{0, Color{1, 1, 1, 0}}, {7 / 48.0, Color{1, 1, 1, 1}}, {45 / 48.0, Color{1, 1, 1, 1}}, {1, Color{1, 1, 1, 0}}});
  cairo_fill(cr);
}

// Letters filled with a vertical gradient over a dark outline and a soft shadow.
void BannerWord(cairo_t* cr, int w, int h, const std::string& s, double cx, double cy, double size, double tracking,
                Color top, Color bottom, Color edge, double edgeW, bool glow) {
  // Centres a word on (cx, cy) by its ink box rather than its advance. It can add an optional
  // glow, then strokes an outline at twice edgeW under a fill whose gradient spans the ink's exact
  // height.
  TextStyle m;
  m.size = size;
  m.tracking = tracking;
  TextBox b = MeasureText(s, m);
  // Subtracting the box offsets b.x and b.y centres the visible ink, not the pen origin, on (cx,
  // cy).
  const double x = cx - (b.w) / 2 - b.x, y = cy - b.h / 2 - b.y;
  // The glow goes down first so the letters cover it. Its stroke is 4 pixels wider than the
  // outline so the halo reaches past the edge.
  if (glow) {
    Glow(cr, w, h, 6, WithAlpha(edge, 0.6), [&](cairo_t* g) {
      TextPath(g, s, x, y, Font::Text, size, tracking);
      cairo_set_line_width(g, edgeW * 2 + 4);
      cairo_stroke_preserve(g);
      cairo_fill(g);
    });
  }
  TextPath(cr, s, x, y, Font::Text, size, tracking);
  // Round joins stop the doubled-width outline from spiking at sharp glyph corners. The fill
  // covers the stroke's inner half, so only edgeW shows outside.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, edge);
  cairo_set_line_width(cr, edgeW * 2);
  cairo_stroke_preserve(cr);
  // The gradient runs from the ink's top to its bottom, so top and bottom land on the letters
  // whatever the font's ascent.
  SetLinear(cr, 0, y + b.y, 0, y + b.y + b.h, {{0, top}, {1, bottom}});
  cairo_fill(cr);
}

void PaintPhase(cairo_t* cr, int w, int h, const std::string& word, Color main, Color accent) {
  // The band is 52 pixels high with its middle at 360.
  const double top = 334, bottom = 386, mid = (top + bottom) / 2;
  // The band, solid in the middle third and fading to both screen edges.
  cairo_rectangle(cr, 0, top, w, bottom - top);
  // The band is at full strength in the middle, fades to 0.85 with a darker shade at the 22% and
  // 78% stops, and disappears at both screen edges.
  SetLinear(cr, 0, 0, w, 0,
            {{0, WithAlpha(Shade(main, 0.3), 0)},
             {0.22, WithAlpha(Shade(main, 0.2), 0.85)},
             {0.5, WithAlpha(main, 0.95)},
             {0.78, WithAlpha(Shade(main, 0.2), 0.85)},
             {1, WithAlpha(Shade(main, 0.3), 0)}});
  cairo_fill(cr);
  // A white gloss covers the upper half only, fading out by the band's middle line.
  cairo_rectangle(cr, 0, top, w, (bottom - top) / 2);
  SetLinear(cr, 0, top, 0, mid, {{0, Color{1, 1, 1, 0.22}}, {1, Color{1, 1, 1, 0}}});
  cairo_fill(cr);
  // Accent rules above and below, running out to the edges.
  for (double y : {top - 3.0, bottom + 1.0}) {
    // Each 2-pixel rule leaves a 1-pixel gap to the band: the top rule spans 331–333 and the
    // bottom one 387–389.
    cairo_rectangle(cr, 0, y, w, 2);
    SetLinear(cr, 0, 0, w, 0,
              {{0, WithAlpha(accent, 0)}, {0.25, WithAlpha(accent, 0.9)}, {0.5, Lighten(accent, 0.35)},
               {0.75, WithAlpha(accent, 0.9)}, {1, WithAlpha(accent, 0)}});
    cairo_fill(cr);
  }
  // Chevrons flying toward the word from both sides.
  for (int k : {-1, 1}) {
    for (int i = 0; i < 3; ++i) {
      // The rows are centred on x 640 rather than w / 2. The chevrons sit 262, 288 and 314 pixels
      // out on each side, and their alpha drops 0.9, 0.65, 0.4 going outward.
      const double x = 640 + k * (262 + i * 26);
      cairo_save(cr);
      cairo_translate(cr, x, mid);
      // Scaling by -k flips the right-hand chevrons, so the polygon's point at +x faces the centre
      // from both sides.
      cairo_scale(cr, -k, 1);
      Polygon(cr, {{-7, -14}, {3, 0}, {-7, 14}, {-1, 14}, {9, 0}, {-1, -14}});
      SetColor(cr, WithAlpha(Lighten(accent, 0.3), 0.9 - i * 0.25));
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
  // The outline colour is derived from the band's main colour, darkened by 0.6 and mixed toward
  // near-black.
  BannerWord(cr, w, h, word, 640, mid, 40, 9, Hex(0xFFFFFF), Lighten(accent, 0.55), Mix(Shade(main, 0.6), Hex(0x0A0A14), 0.3),
             2.5, false);
}

void PaintMissionStart(cairo_t* cr, int w, int h) {
  // Dark letters for the white band, with thin rules either side.
  for (int k : {-1, 1}) {
    // The left rule covers x 250–410 and the right one 870–1030. Each gradient runs from the outer
    // end inward, so the rules strengthen toward the word, and the diamonds at 416 and 864 cap the
    // inner ends.
    cairo_rectangle(cr, k < 0 ? 250 : 870, 358.5, 160, 2);
    SetLinear(cr, k < 0 ? 250 : 1030, 0, k < 0 ? 410 : 870, 0, {{0, Hex(0xA8243A, 0)}, {1, Hex(0xA8243A, 0.9)}});
    cairo_fill(cr);
    Diamond(cr, k < 0 ? 416 : 864, 359.5, 5, 5);
    SetColor(cr, Hex(0xA8243A));
    cairo_fill(cr);
  }
  // Dark letters with a light outline are used because this title is shown on the white band of
  // Telop_WhiteBack.
  BannerWord(cr, w, h, "MISSION START", 640, 360, 38, 8, Hex(0x2A3A6A), Hex(0x10162E), Hex(0xE8D8A8), 1.5, false);
}

void PaintMissionComplete(cairo_t* cr, int w, int h) {
  for (int k : {-1, 1}) {
    cairo_rectangle(cr, k < 0 ? 180 : 920, 357.5, 180, 2);
    SetLinear(cr, k < 0 ? 180 : 1100, 0, k < 0 ? 360 : 920, 0, {{0, Hex(0xC8A046, 0)}, {1, Hex(0xC8A046, 1)}});
    cairo_fill(cr);
    Star(cr, k < 0 ? 368 : 912, 358.5, 7, 2.8, 4);
    SetColor(cr, Hex(0xC8A046));
    cairo_fill(cr);
  }
  BannerWord(cr, w, h, "MISSION COMPLETE", 640, 358.5, 38, 7, Hex(0xFFE890), Hex(0xC8801E), Hex(0x3A2408), 2.2, false);
}

void PaintGameOver(cairo_t* cr, int w, int h) {
  // A dark band across the middle, then heavy letters.
  cairo_rectangle(cr, 0, 290, w, 150);
  // The dark band is solid between 30% and 70% of its 150-pixel height (y 335 to 395) and clear at
  // both edges.
  SetLinear(cr, 0, 290, 0, 440, {{0, Color{0, 0, 0, 0}}, {0.3, Color{0, 0, 0, 0.55}}, {0.7, Color{0, 0, 0, 0.55}}, {1, Color{0, 0, 0, 0}}});
  cairo_fill(cr);
  for (int k : {-1, 1}) {
    cairo_rectangle(cr, k < 0 ? 120 : 860, 420, 300, 1.5);
    SetLinear(cr, k < 0 ? 120 : 1160, 0, k < 0 ? 420 : 860, 0, {{0, Hex(0xA8243A, 0)}, {1, Hex(0xC83A4A, 0.9)}});
    cairo_fill(cr);
  }
  // Only this banner turns the glow on, tinted by its near-black edge colour at alpha 0.6.
  BannerWord(cr, w, h, "GAME OVER", 640, 362, 92, 14, Hex(0xF0D0D4), Hex(0x8E1B2B), Hex(0x1A0508), 3.5, true);
}

// Registering through AddPiece, rather than Add, keeps each banner's painter so the tips pages can
// draw these banners as pieces.
Registrar reg([] {
  ui::AddPiece("Telop_WhiteBack", 1280, 720, PaintWhiteBack);
  ui::AddPiece("Telop_PlayerPhase", 1280, 720,
      [](cairo_t* cr, int w, int h) { PaintPhase(cr, w, h, "PLAYER PHASE", Hex(0x3576D0), Hex(0xE2B340)); });
  ui::AddPiece("Telop_EnemyPhase", 1280, 720,
      [](cairo_t* cr, int w, int h) { PaintPhase(cr, w, h, "ENEMY PHASE", Hex(0xA8243A), Hex(0xC8A046)); });
  ui::AddPiece("Telop_OtherPhase", 1280, 720,
      [](cairo_t* cr, int w, int h) { PaintPhase(cr, w, h, "OTHER PHASE", Hex(0x6F8F3A), Hex(0xD9972B)); });
  ui::AddPiece("Telop_MissionStart", 1280, 720, PaintMissionStart);
  ui::AddPiece("Telop_MissionComplete", 1280, 720, PaintMissionComplete);
  ui::AddPiece("Telop_GameOver", 1280, 720, PaintGameOver);
});

}  // namespace
}  // namespace assetgen
