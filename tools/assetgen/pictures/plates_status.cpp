// Unit status plates: a frame in the unit's main colour at about 40% over a
// deep ground, its accent as a 3 px stripe along the bottom, a dark slot for
// the 32 px class icon at the left, and the top right (x 191 on) left plain
// for the state icons. The game writes the name and the level and hit points
// in white, or dimmed to grey 100 for a fallen unit, so both lines sit in dark
// wells of their own, only tinted with the unit's colour.
#include <cmath>
#include <string>

#include "pictures/cast_palette.h"
#include "pictures/draw.h"
#include "pictures/picture.h"
#include "pictures/ui_style.h"

namespace assetgen {
namespace {

using cast::Hex;

constexpr Hex kGround = 0x141826;
constexpr Hex kWellGround = 0x07080C;

void Set(cairo_t* cr, Hex c, double a = 1) { cairo_set_source_rgba(cr, cast::Red(c), cast::Green(c), cast::Blue(c), a); }

void Rect(cairo_t* cr, double x, double y, double w, double h, Hex c, double a = 1) {
  cairo_rectangle(cr, x, y, w, h);
  Set(cr, c, a);
  cairo_fill(cr);
}

// WCAG relative luminance.
double Luminance(Hex c) {
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(cast::Red(c)) + 0.7152 * lin(cast::Green(c)) + 0.0722 * lin(cast::Blue(c));
}

struct PlateLook {
  Hex main, accent, mark;  // mark: the small signature colour beside the stripe (0: none)
};

// The ground: a gentle fall from the lit top edge to the stripe, with a
// bevel: light top and left edges, dark right edge.
void PaintGround(cairo_t* cr, int w, int h, const PlateLook& p, double stripe) {
  Hex ground = cast::Mix(kGround, p.main, 0.4);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h - stripe);
  Hex top = cast::Mix(ground, 0xFFFFFF, 0.10), bottom = cast::Mix(ground, kGround, 0.25);
  cairo_pattern_add_color_stop_rgb(g, 0, cast::Red(top), cast::Green(top), cast::Blue(top));
  cairo_pattern_add_color_stop_rgb(g, 1, cast::Red(bottom), cast::Green(bottom), cast::Blue(bottom));
  cairo_rectangle(cr, 0, 0, w, h - stripe);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  Rect(cr, 0, 0, w, 1, 0xFFFFFF, 0.28);
  Rect(cr, 0, 1, w, 1, 0xFFFFFF, 0.08);
  Rect(cr, w - 1, 0, 1, h - stripe, 0x000000, 0.35);
  Rect(cr, 0, h - stripe - 1, w, 1, 0x000000, 0.35);
}

// The accent stripe with a lit upper half.
void PaintStripe(cairo_t* cr, int w, int h, const PlateLook& p, double stripe) {
  Rect(cr, 0, h - stripe, w, stripe, p.accent);
  Rect(cr, 0, h - stripe, w, 1, cast::Mix(p.accent, 0xFFFFFF, 0.35));
}

// The reserve name tag: ground, a soft diagonal sheen and the stripe.
void PaintTag(cairo_t* cr, int w, int h, const PlateLook& p) {
  const double stripe = 3;
  PaintGround(cr, w, h, p, stripe);
  cairo_save(cr);
  cairo_rectangle(cr, 32, 0, 150, h - stripe);
  cairo_clip(cr);
  cairo_move_to(cr, 96, 0);
  cairo_line_to(cr, 128, 0);
  cairo_line_to(cr, 104, h - stripe);
  cairo_line_to(cr, 72, h - stripe);
  cairo_close_path(cr);
  Set(cr, 0xFFFFFF, 0.045);
  cairo_fill(cr);
  cairo_restore(cr);
  PaintStripe(cr, w, h, p, stripe);
}

// A well's fill: as much of the unit's colour as keeps it this dark.
Hex WellColour(Hex main) {
  constexpr double kDarkest = 0.016;  // grey 100 on it: 2.7:1, white: 16:1
  double t = 0.3;
  while (t > 0 && Luminance(cast::Mix(kWellGround, main, t)) > kDarkest) t -= 0.01;
  return cast::Mix(kWellGround, main, std::max(t, 0.0));
}

// A dark well sunk into the frame, in shadow under its top edge; with
// lowerRim its lower and right edges catch the light.
void Well(cairo_t* cr, double x, double y, double w, double h, Hex fill, Hex rim, bool lowerRim) {
  const double r = 2.5;
  if (lowerRim) {
    RoundRect(cr, x, y, w + 1, h + 1, r);
    Set(cr, rim, 0.85);
    cairo_fill(cr);
  }
  RoundRect(cr, x, y, w, h, r);
  Set(cr, fill);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  Rect(cr, x, y, w, 1, 0x000000, 0.55);
  Rect(cr, x, y + 1, w, 1, 0x000000, 0.25);
  cairo_restore(cr);
}

void PaintPlate(cairo_t* cr, int w, int h, const PlateLook& p) {
  const double stripe = 3;
  PaintGround(cr, w, h, p, stripe);
  // The icon slot.
  Rect(cr, 0, 0, 32, h - stripe, cast::Mix(kGround, 0x000000, 0.35), 0.88);
  Rect(cr, 32, 0, 1, h - stripe, cast::Mix(p.main, 0xFFFFFF, 0.25), 0.45);
  Rect(cr, 1, 7, 30, 1, 0x000000, 0.4);
  Rect(cr, 1, 40, 30, 1, 0xFFFFFF, 0.08);
  // The wells: under the name, up to where the state icons start, its rim in
  // the unit's signature colour (what tells apart units dressed alike); and
  // under the level, hit points and countdown, running under the stripe.
  const Hex fill = WellColour(p.main);
  const Hex rim = p.mark ? p.mark : cast::Mix(cast::Mix(kGround, p.main, 0.4), 0xFFFFFF, 0.3);
  Well(cr, 33, 4, 167, 18, fill, rim, true);
  Well(cr, 33, 27, 264, h - stripe - 27 + 3, fill, rim, false);
  PaintStripe(cr, w, h, p, stripe);
  // The signature colour as a small diamond set on the stripe's left end.
  if (p.mark) {
    double cx = 16, cy = h - stripe - 0.5;
    cairo_move_to(cr, cx, cy - 3.5);
    cairo_line_to(cr, cx + 4.5, cy);
    cairo_line_to(cr, cx, cy + 3.5);
    cairo_line_to(cr, cx - 4.5, cy);
    cairo_close_path(cr);
    Set(cr, p.mark);
    cairo_fill_preserve(cr);
    Set(cr, cast::Outline(p.mark));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

// Pieces, so the tips pages can show the plates the game shows.
void AddPlate(const std::string& stem, PlateLook look) {
  ui::AddPiece("StatusBox_" + stem, 300, 48, [look](cairo_t* cr, int w, int h) { PaintPlate(cr, w, h, look); });
}

Registrar reg([] {
  AddPlate("Blank", {0x5A6478, 0x8A94A8, 0});
  for (const char* stem : {"Dean", "Ted", "Sidney", "Luce", "Ernest", "Claude", "Keith", "Adam", "David", "Robert",
                           "Viola", "Sarah", "Stella", "Valerie", "Gilbert", "Miles", "Harrison", "Mabel", "Kitty",
                           "Garcia", "Ludger", "Scarlet", "Annie", "Schwein", "Regulus", "Dolk", "Maxim"}) {
    const cast::Look& l = cast::LookOf(stem);
    AddPlate(stem, {l.main, l.accent, l.prop});
  }
  // Monsters: body as the frame, their most telling second colour as accent.
  AddPlate("Slime", {0x8FD14F, 0xE4FFB0, 0});
  AddPlate("SquidMan", {0xA0528C, 0xF2C230, 0});
  AddPlate("LizardSherman", {0x3E8C6A, 0x8E5BD6, 0});
  AddPlate("CandleLady", {0xC9A878, 0xFF9A2E, 0});
  AddPlate("KillerRabbit", {0xCFC6D6, 0xE0262E, 0});
  Add("StatusBox_Reserve", 150, 23,
      [](cairo_t* cr, int w, int h) { PaintTag(cr, w, h, {cast::PlayerMain, cast::PlayerAccent, 0}); });
});

}  // namespace
}  // namespace assetgen
