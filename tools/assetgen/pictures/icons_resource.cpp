// Small resource icons: gold coin, battle points, and the window icon.
#include <cmath>

#include "pictures/draw.h"
#include "pictures/picture.h"
#include "pictures/ui_style.h"
#include "pictures/text.h"

namespace assetgen {
namespace {

void PaintGold(cairo_t* cr, int w, int h) {
  const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 1;
  Circle(cr, cx, cy + 0.6, r);
  SetColor(cr, Hex(0x6B4A10));
  cairo_fill(cr);
  Circle(cr, cx, cy, r);
  SetRadial2(cr, cx - r * 0.4, cy - r * 0.4, 0, cx, cy, r,
             {{0, Hex(0xFFF2A8)}, {0.45, Hex(0xF2C640)}, {1, Hex(0xB07A18)}});
  cairo_fill(cr);
  Circle(cr, cx, cy, r * 0.64);
  SetColor(cr, Hex(0x9A6A14, 0.8));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A crown-less "G" mark reads as money at this size: a small star.
  Star(cr, cx, cy + 0.3, r * 0.48, r * 0.2, 4);
  SetColor(cr, Hex(0xFFF6CC));
  cairo_fill(cr);
  Circle(cr, cx, cy, r - 0.5);
  SetColor(cr, Hex(0x7A5212));
  cairo_stroke(cr);
}

void PaintBattlePoint(cairo_t* cr, int w, int h) {
  const double cx = w / 2.0, cy = h / 2.0;
  // A crimson crystal with a gold rim: the points earned in battle.
  Diamond(cr, cx, cy, w / 2.0 - 2, h / 2.0 - 0.5);
  SetLinear(cr, 0, 0, w, h, {{0, Hex(0xFF9A7A)}, {0.45, Hex(0xD8303E)}, {1, Hex(0x6A1020)}});
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0xE2B340));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // Facets.
  Polygon(cr, {{cx, 1.5}, {cx - (w / 2.0 - 3), cy}, {cx, cy - 1}});
  SetColor(cr, Color{1, 1, 1, 0.45});
  cairo_fill(cr);
  Polygon(cr, {{cx, cy + 1}, {cx + (w / 2.0 - 3), cy}, {cx, h - 1.5}});
  SetColor(cr, Color{0, 0, 0, 0.25});
  cairo_fill(cr);
}

void PaintWindowIcon(cairo_t* cr, int w, int h) {
  // The game's emblem: a venom-green spearhead on an azure shield-square.
  RoundRect(cr, 2, 2, w - 4, h - 4, 9);
  SetLinear(cr, 0, 0, 0, h, {{0, Hex(0x4F8FE6)}, {1, Hex(0x1F4E96)}});
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0xE2B340));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  const double cx = w / 2.0;
  // Shaft.
  cairo_rectangle(cr, cx - 2, 26, 4, 19);
  SetColor(cr, Hex(0x7A4E2C));
  cairo_fill(cr);
  // Cross guard.
  RoundRect(cr, cx - 10, 25, 20, 5, 2);
  SetColor(cr, Hex(0xE2B340));
  cairo_fill(cr);
  // Blade: leaf shape, silver with a green venom edge.
  cairo_move_to(cr, cx, 5);
  cairo_curve_to(cr, cx + 10, 14, cx + 9, 21, cx, 27);
  cairo_curve_to(cr, cx - 9, 21, cx - 10, 14, cx, 5);
  cairo_close_path(cr);
  SetLinear(cr, cx - 9, 0, cx + 9, 0, {{0, Hex(0xF4F8FF)}, {0.5, Hex(0xC0CCD8)}, {0.51, Hex(0x8A96A8)}, {1, Hex(0x6A7688)}});
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x7BC043));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // Venom drop.
  cairo_move_to(cr, cx + 7, 30);
  cairo_curve_to(cr, cx + 11, 35, cx + 11, 39, cx + 7, 39);
  cairo_curve_to(cr, cx + 3, 39, cx + 3, 35, cx + 7, 30);
  SetColor(cr, Hex(0x8FD14F));
  cairo_fill(cr);
}

// An orb: a lit crystal sphere in a metal setting.
void Orb(cairo_t* cr, int w, int h, Color core, Color rim, bool crest) {
  const double cx = w / 2.0, cy = h / 2.0;
  // Setting.
  Circle(cr, cx, cy + 1, 23);
  SetColor(cr, Color{0, 0, 0, 0.35});
  cairo_fill(cr);
  Circle(cr, cx, cy, 23);
  SetLinear(cr, 0, 0, w, h, {{0, Lighten(rim, 0.4)}, {0.5, rim}, {1, Shade(rim, 0.4)}});
  cairo_fill(cr);
  // Sphere.
  Circle(cr, cx, cy, 18.5);
  SetRadial2(cr, cx - 6, cy - 7, 1, cx, cy, 19,
             {{0, Lighten(core, 0.75)}, {0.35, Lighten(core, 0.15)}, {0.8, core}, {1, Shade(core, 0.45)}});
  cairo_fill(cr);
  // Inner glow at the lower right, as light passes through.
  Circle(cr, cx, cy, 18.5);
  SetRadial(cr, cx + 6, cy + 7, 0, 12, {{0, WithAlpha(Lighten(core, 0.5), 0.55)}, {1, WithAlpha(core, 0)}});
  cairo_fill(cr);
  if (crest) {
    Star(cr, cx, cy + 1, 8.5, 3.6, 4);
    SetColor(cr, Hex(0xFFF2C0, 0.9));
    cairo_fill(cr);
  } else {
    // A rune: three strokes of light.
    cairo_move_to(cr, cx - 5, cy + 6);
    cairo_line_to(cr, cx, cy - 6);
    cairo_line_to(cr, cx + 5, cy + 6);
    cairo_move_to(cr, cx - 6, cy + 1);
    cairo_line_to(cr, cx + 6, cy + 1);
    SetColor(cr, Hex(0xFFF2E0, 0.9));
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  // Specular highlight.
  Ellipse(cr, cx - 7, cy - 8, 5, 3.2);
  SetColor(cr, Color{1, 1, 1, 0.85});
  cairo_fill(cr);
  Circle(cr, cx, cy, 18.5);
  SetColor(cr, Shade(rim, 0.5));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void PaintEmptySlot(cairo_t* cr, int w, int h) {
  const double cx = w / 2.0, cy = h / 2.0;
  Circle(cr, cx, cy, 23);
  SetLinear(cr, 0, 0, w, h, {{0, Hex(0xB8C0CC)}, {0.5, Hex(0x7A8290)}, {1, Hex(0x4A505C)}});
  cairo_fill(cr);
  Circle(cr, cx, cy, 18.5);
  SetRadial2(cr, cx + 5, cy + 6, 1, cx, cy, 19, {{0, Hex(0x2A2E3A)}, {1, Hex(0x0E1016)}});
  cairo_fill(cr);
  // A dashed ring where an orb would sit.
  Circle(cr, cx, cy, 12);
  double dash[] = {3, 3};
  cairo_set_dash(cr, dash, 2, 0);
  SetColor(cr, Hex(0x8A92A0, 0.8));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

Registrar reg([] {
  ui::AddPiece("Orb_Class", 50, 50, [](cairo_t* cr, int w, int h) { Orb(cr, w, h, Hex(0x3A8AE0), Hex(0xE2B340), true); });
  ui::AddPiece("Orb_Skill", 50, 50, [](cairo_t* cr, int w, int h) { Orb(cr, w, h, Hex(0xC83A4A), Hex(0xB8C0CC), false); });
  ui::AddPiece("Orb_EmptySlot", 50, 50, PaintEmptySlot);
  ui::AddPiece("Resource_Gold", 20, 20, PaintGold);
  ui::AddPiece("Resource_BattlePoint", 20, 20, PaintBattlePoint);
  ui::AddPiece("Windowicon", 48, 48, PaintWindowIcon);
});

}  // namespace
}  // namespace assetgen
