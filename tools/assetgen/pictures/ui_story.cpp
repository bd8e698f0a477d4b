// The story player's speech balloons (dark, a tail toward the speaker) and
// the narration box (light paper, also the save screen's dialog).
#include <cmath>

#include "pictures/draw.h"
#include "pictures/picture.h"
#include "pictures/ui_style.h"

namespace assetgen {
namespace {

// A rounded box with a tail leaving its bottom edge between tx0 and tx1 and
// ending at (px, py).
void BalloonPath(cairo_t* cr, double x, double y, double w, double h, double r, double tx0, double tx1, double px,
                 double py) {
  // Clearing the path first matters because DropShadow's callback and the main painter both call
  // this; the outline then runs clockwise from just after the top-left corner.
  cairo_new_path(cr);
  cairo_move_to(cr, x + r, y);
  cairo_line_to(cr, x + w - r, y);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_line_to(cr, x + w, y + h - r);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  // The bottom edge runs right to left, so the tail leaves at tx1 and returns at tx0; for a simple
  // outline tx0 must lie left of tx1, and both must fall on the straight part between x + r and x
  // + w - r.
  cairo_line_to(cr, tx1, y + h);
  // The control points sit part of the way from the tail's base toward its tip (35% and 10%), so
  // the tail bows outward. For the left balloon, tx1 is 196 and px is 44, so the first control x
  // is 196 - 152 × 0.35 = 142.8.
  cairo_curve_to(cr, tx1 - (tx1 - px) * 0.35, y + h + (py - y - h) * 0.35, px + (tx1 - px) * 0.1, py - 6, px, py);
  cairo_curve_to(cr, px + (tx0 - px) * 0.3, py - (py - y - h) * 0.45, tx0, y + h + 6, tx0, y + h);
  cairo_line_to(cr, x + r, y + h);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_line_to(cr, x, y + r);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Draws a speech balloon whose tail points to the bottom-left corner, or to the bottom-right when
// left is false. It builds the outline once for the shadow and once for the body, then strokes the
// rim twice and adds an inner hairline and a top sheen.
void PaintBalloon(cairo_t* cr, int w, int h, bool left) {
  const double x = 14, y = 12, bw = w - 28, bh = 184, r = 26;
  // The tail's base is 100 pixels wide and sits 96 pixels in from the near side. On the 720-wide
  // right balloon, tx0 is 524 and tx1 is 624.
  const double tx0 = left ? 96 : w - 196, tx1 = left ? 196 : w - 96;
  // The tip is 44 pixels from the side and 6 above the picture's foot, so at 240 high py is 234,
  // well below the body's bottom edge at 12 + 184 = 196.
  const double px = left ? 44 : w - 44, py = h - 6;
  // Shadow.
  DropShadow(cr, w, h, 3, 5, 6, Color{0, 0, 0, 0.45}, [&](cairo_t* c) {
    BalloonPath(c, x, y, bw, bh, r, tx0, tx1, px, py);
    SetColor(c, Color{0, 0, 0, 1});
    cairo_fill(c);
  });
  BalloonPath(cr, x, y, bw, bh, r, tx0, tx1, px, py);
  SetLinear(cr, 0, y, 0, y + bh, {{0, Hex(0x222C48, 0.9)}, {1, Hex(0x10162A, 0.93)}});
  cairo_fill_preserve(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, Hex(0x5A4010));
  cairo_set_line_width(cr, 5);
  // The path is kept for a second, narrower gold stroke on top, so 1.25 pixels of the 5-wide dark
  // stroke show on each side of the 2.5-wide gold one.
  cairo_stroke_preserve(cr);
  SetLinear(cr, 0, 0, w, h, {{0, Hex(0xFFE8A0)}, {0.5, Hex(0xE2B340)}, {1, Hex(0x9A7020)}});
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Inner hairline and a soft sheen across the top.
  RoundRect(cr, x + 7, y + 7, bw - 14, bh - 14, r - 6);
  SetColor(cr, Hex(0xF4E3B0, 0.22));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  RoundRect(cr, x + 5, y + 5, bw - 10, 60, r - 4);
  SetLinear(cr, 0, y, 0, y + 65, {{0, Color{1, 1, 1, 0.08}}, {1, Color{1, 1, 1, 0}}});
  cairo_fill(cr);
}

void PaintNarration(cairo_t* cr, int w, int h) {
  const double x = 10, y = 10, bw = w - 20, bh = h - 20;
  DropShadow(cr, w, h, 3, 5, 6, Color{0, 0, 0, 0.4}, [&](cairo_t* c) {
    RoundRect(c, x, y, bw, bh, 14);
    SetColor(c, Color{0, 0, 0, 1});
    cairo_fill(c);
  });
  ui::Paper(cr, x, y, bw, bh, 14);
  // Parchment warmth toward the edges, and two quiet flourishes.
  RoundRect(cr, x + 6, y + 6, bw - 12, bh - 12, 10);
  // The fill is confined to the rounded rect just inside the paper. It is clear out to radius 60
  // from the centre and reaches full warmth at 0.55 of the width, which is 528 pixels on the
  // 960-wide narration box.
  SetRadial(cr, w / 2.0, h / 2.0, 60, w * 0.55, {{0, Color{1, 1, 1, 0}}, {1, Hex(0xC8A060, 0.22)}});
  cairo_fill(cr);
  // k picks the side. Each flourish centre sits 40 pixels inside its end of the box, which is x 50
  // and 910 at width 960. Its 60-long line always runs inward: it starts 8 pixels past the diamond
  // on the left, and ends 8 pixels short of it on the right.
  for (int k : {-1, 1}) {
    const double cx = w / 2.0 + k * (bw / 2 - 40);
    Diamond(cr, cx, h - 28, 5, 5);
    SetColor(cr, Hex(0xB89040, 0.8));
    cairo_fill(cr);
    cairo_rectangle(cr, k < 0 ? cx + 8 : cx - 68, h - 28.5, 60, 1);
    SetColor(cr, Hex(0xB89040, 0.55));
    cairo_fill(cr);
  }
}

Registrar reg([] {
  ui::AddPiece("AdventureUI_BalloonLeft", 720, 240, [](cairo_t* cr, int w, int h) { PaintBalloon(cr, w, h, true); });
  ui::AddPiece("AdventureUI_BalloonRight", 720, 240, [](cairo_t* cr, int w, int h) { PaintBalloon(cr, w, h, false); });
  ui::AddPiece("AdventureUI_Narration", 960, 240, PaintNarration);
});

}  // namespace
}  // namespace assetgen
