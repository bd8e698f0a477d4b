// Abnormal-state icons (24×24): a round badge in the state's colour with a
// bold glyph. The seal has one icon per seal level, its digit in the figure font.
#include <cmath>
#include <string>

#include "pictures/draw.h"
#include "pictures/icons_glyphs.h"
#include "pictures/picture.h"
#include "pictures/ui_style.h"
#include "pictures/text.h"

namespace assetgen {
namespace {

// Fills a disc of radius w/2 − 1 (11.5 on a 24-wide icon) with a radial gradient focused up and
// left of centre, so the badge looks lit from the top left, then strokes a 1.2-wide rim just
// inside the edge. The radius comes from w alone; h only sets the vertical centre.
void Badge(cairo_t* cr, double w, double h, Color c) {
  const double cx = w / 2, cy = h / 2, r = w / 2 - 1;
  Circle(cr, cx, cy, r);
  SetRadial2(cr, cx - r * 0.45, cy - r * 0.5, 0, cx, cy, r * 1.05,
             {{0, Lighten(c, 0.35)}, {0.6, c}, {1, Shade(c, 0.3)}});
  cairo_fill(cr);
  Circle(cr, cx, cy, r - 0.5);
  SetColor(cr, Mix(Darken(c, 0.6), Hex(0x1A1024), 0.3));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// Strokes the current path dark, then fills it light: a bold readable glyph.
void Ink(cairo_t* cr, Color fill, Color edge, double w = 1.6) {
  // The stroke goes down first and the fill second, so the fill covers the inner half of the
  // outline and only the outer half shows: 0.8 of the default 1.6. The round join stays set on cr
  // afterwards.
  SetColor(cr, edge);
  cairo_set_line_width(cr, w);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  SetColor(cr, fill);
  cairo_fill(cr);
}

void Poisoned(cairo_t* cr, int w, int h) {
  Badge(cr, w, h, Hex(0x6A2A8A));
  cairo_move_to(cr, 12, 3.5);
  cairo_curve_to(cr, 14, 8, 18, 11, 18, 14.5);
  // In cairo's y-down space, angles from 0 to π sweep through the bottom (π/2 lands at 12, 20.5),
  // rounding the drop's belly before the left curve climbs back to the tip.
  cairo_arc(cr, 12, 14.5, 6, 0, M_PI);
  cairo_curve_to(cr, 6, 11, 10, 8, 12, 3.5);
  cairo_close_path(cr);
  Ink(cr, Hex(0x9BE050), Hex(0x1E3A10));
  Circle(cr, 10, 14, 1.6);
  SetColor(cr, Hex(0xEFFFD0));
  cairo_fill(cr);
  Circle(cr, 18.5, 6, 1.5);
  Circle(cr, 5.5, 8, 1.1);
  SetColor(cr, Hex(0xC8F090));
  cairo_fill(cr);
}

void Paralyzed(cairo_t* cr, int w, int h) {
  Badge(cr, w, h, Hex(0xC89A18));
  Polygon(cr, {{14, 2.5}, {6.5, 13.5}, {11, 13.5}, {9, 21.5}, {17.5, 9.5}, {13, 9.5}, {15.5, 2.5}});
  Ink(cr, Hex(0xFFFBE0), Hex(0x4A3208));
}

void Blinded(cairo_t* cr, int w, int h) {
  Badge(cr, w, h, Hex(0x2E3450));
  cairo_move_to(cr, 3.5, 12);
  cairo_curve_to(cr, 8, 5.5, 16, 5.5, 20.5, 12);
  cairo_curve_to(cr, 16, 18.5, 8, 18.5, 3.5, 12);
  cairo_close_path(cr);
  Ink(cr, Hex(0xE8ECF4), Hex(0x10121C));
  Circle(cr, 12, 12, 3.2);
  SetColor(cr, Hex(0x2A2A3A));
  cairo_fill(cr);
  // The strike-through.
  cairo_move_to(cr, 5, 19);
  cairo_line_to(cr, 19, 5);
  SetColor(cr, Hex(0x10121C));
  // The same line is stroked twice, wide and dark then narrow and light, for an outlined bar; the
  // round cap stays set on cr.
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
  SetColor(cr, Hex(0x9AA6C8));
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
}

void Cursed(cairo_t* cr, int w, int h) {
  Badge(cr, w, h, Hex(0x3E1A56));
  // Skull.
  cairo_move_to(cr, 6, 11);
  cairo_curve_to(cr, 6, 6, 9, 4, 12, 4);
  cairo_curve_to(cr, 15, 4, 18, 6, 18, 11);
  cairo_curve_to(cr, 18, 14, 16.5, 15, 16, 16);
  cairo_line_to(cr, 16, 19);
  cairo_line_to(cr, 8, 19);
  cairo_line_to(cr, 8, 16);
  cairo_curve_to(cr, 7.5, 15, 6, 14, 6, 11);
  cairo_close_path(cr);
  Ink(cr, Hex(0xF0E8F4), Hex(0x140A1E));
  for (double x : {9.5, 14.5}) {
    Circle(cr, x, 11, 2);
    SetColor(cr, Hex(0xB070FF));
    cairo_fill(cr);
  }
  Polygon(cr, {{12, 13}, {13, 15}, {11, 15}});
  SetColor(cr, Hex(0x3A2A44));
  cairo_fill(cr);
  for (double x : {10.0, 12.0, 14.0}) {
    cairo_move_to(cr, x, 17);
    cairo_line_to(cr, x, 19);
  }
  SetColor(cr, Hex(0x3A2A44));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void Stunned(cairo_t* cr, int w, int h) {
  Badge(cr, w, h, Hex(0xD8801E));
  // An orbit with three stars on it.
  Ellipse(cr, 12, 13, 8.5, 3.6);
  SetColor(cr, Hex(0xFFF0C0, 0.8));
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  // Each star is inked on its own, so a later star's outline paints over an earlier one wherever
  // they overlap.
  for (auto [x, y, r] : {std::tuple{12.0, 7.0, 5.2}, {5.5, 14.5, 3.6}, {18.5, 14.5, 3.6}}) {
    Star(cr, x, y, r, r * 0.45, 5);
    Ink(cr, Hex(0xFFF6A0), Hex(0x5A2E08), 1.2);
  }
}

void Shocked(cairo_t* cr, int w, int h) {
  Badge(cr, w, h, Hex(0xC42E36));
  // A jagged impact burst with an exclamation mark.
  std::vector<Pt> p;
  for (int i = 0; i < 16; ++i) {
    // Sixteen points every π/8 from straight up; even ones sit at radius 9.5 and odd ones at 5.5,
    // giving eight spikes. i = 0 gives (12, 2.5) and i = 4 gives (21.5, 12).
    double a = -M_PI / 2 + i * M_PI / 8;
    double r = (i % 2 == 0) ? 9.5 : 5.5;
    p.push_back({12 + r * std::cos(a), 12 + r * std::sin(a)});
  }
  Polygon(cr, p);
  Ink(cr, Hex(0xFFE6A0), Hex(0x4A0A10), 1.2);
  // The bar and the dot of the exclamation mark share one path and one fill.
  RoundRect(cr, 10.8, 6, 2.4, 8, 1.1);
  Circle(cr, 12, 16.8, 1.4);
  SetColor(cr, Hex(0xA01A22));
  cairo_fill(cr);
}

void Sealed(cairo_t* cr, int w, int h, int level) {
  Badge(cr, w, h, Hex(0x2C6C8C));
  cairo_save(cr);
  // A negative level draws the plain padlock larger and centred; a level shrinks it and shifts it
  // up and left to free the bottom-right corner for the digit. Line width 5.5 comes to about 1.2
  // px at 0.22 and 1.05 px at 0.19.
  if (level < 0) {
    cairo_translate(cr, 12, 12.5);
    cairo_scale(cr, 0.22, 0.22);
  } else {
    cairo_translate(cr, 10, 11.5);
    cairo_scale(cr, 0.19, 0.19);
  }
  glyph::Padlock(cr, Hex(0xE2B340), 5.5);
  cairo_restore(cr);
  if (level >= 0) {
    // The seal level, bottom right, crisp dots on a dark chip.
    RoundRect(cr, 14, 12, 10, 12, 2.5);
    SetColor(cr, Hex(0x10141E, 0.92));
    cairo_fill(cr);
    TextStyle t;
    t.font = Font::Figure;
    t.size = 16;
    t.color = Hex(0xFFFFFF);
    DrawText(cr, std::to_string(level), 15, 23, t);
  }
}

Registrar reg([] {
  ui::AddPiece("Abnormity_Poisoned", 24, 24, Poisoned);
  ui::AddPiece("Abnormity_Paralyzed", 24, 24, Paralyzed);
  ui::AddPiece("Abnormity_Blinded", 24, 24, Blinded);
  ui::AddPiece("Abnormity_Cursed", 24, 24, Cursed);
  ui::AddPiece("Abnormity_Stunned", 24, 24, Stunned);
  ui::AddPiece("Abnormity_Shocked", 24, 24, Shocked);
  ui::AddPiece("Abnormity_Sealed", 24, 24, [](cairo_t* cr, int w, int h) { Sealed(cr, w, h, -1); });
  // Levels 0 to 5 become Abnormity_Sealed0 to Abnormity_Sealed5; i is captured by value, so each
  // piece keeps its own level.
  for (int i = 0; i <= 5; ++i) {
    ui::AddPiece("Abnormity_Sealed" + std::to_string(i), 24, 24, [i](cairo_t* cr, int w, int h) { Sealed(cr, w, h, i); });
  }
});

}  // namespace
}  // namespace assetgen
