// Unit status plates: the unit's main colour at about 40% over a deep ground,
// its accent as a 3 px stripe along the bottom, a dark slot for the 32 px
// class icon at the left, and the top right (x 191 on) left plain for the
// state icons. The game writes name, level and hit points over it in white.
#include <cmath>
#include <string>

#include "pictures/cast_palette.h"
#include "pictures/picture.h"

namespace assetgen {
namespace {

using cast::Hex;

constexpr Hex kGround = 0x141826;

void Set(cairo_t* cr, Hex c, double a = 1) { cairo_set_source_rgba(cr, cast::Red(c), cast::Green(c), cast::Blue(c), a); }

void Rect(cairo_t* cr, double x, double y, double w, double h, Hex c, double a = 1) {
  cairo_rectangle(cr, x, y, w, h);
  Set(cr, c, a);
  cairo_fill(cr);
}

struct PlateLook {
  Hex main, accent, mark;  // mark: the small signature colour beside the stripe (0: none)
};

void PaintPlate(cairo_t* cr, int w, int h, const PlateLook& p) {
  const double stripe = 3;
  Hex ground = cast::Mix(kGround, p.main, 0.4);
  // Ground: a gentle fall from the lit top edge to the stripe.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h - stripe);
  Hex top = cast::Mix(ground, 0xFFFFFF, 0.10), bottom = cast::Mix(ground, kGround, 0.25);
  cairo_pattern_add_color_stop_rgb(g, 0, cast::Red(top), cast::Green(top), cast::Blue(top));
  cairo_pattern_add_color_stop_rgb(g, 1, cast::Red(bottom), cast::Green(bottom), cast::Blue(bottom));
  cairo_rectangle(cr, 0, 0, w, h - stripe);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Bevel: light top and left edges, dark right edge.
  Rect(cr, 0, 0, w, 1, 0xFFFFFF, 0.28);
  Rect(cr, 0, 1, w, 1, 0xFFFFFF, 0.08);
  Rect(cr, w - 1, 0, 1, h - stripe, 0x000000, 0.35);
  Rect(cr, 0, h - stripe - 1, w, 1, 0x000000, 0.35);
  // A soft diagonal sheen through the name area, kept clear of the icon corner.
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
  // The icon slot.
  if (h >= 40) {
    Rect(cr, 0, 0, 32, h - stripe, cast::Mix(kGround, 0x000000, 0.35), 0.88);
    Rect(cr, 32, 0, 1, h - stripe, cast::Mix(p.main, 0xFFFFFF, 0.25), 0.45);
    Rect(cr, 1, 7, 30, 1, 0x000000, 0.4);
    Rect(cr, 1, 40, 30, 1, 0xFFFFFF, 0.08);
  }
  // The accent stripe with a lit upper half.
  Rect(cr, 0, h - stripe, w, stripe, p.accent);
  Rect(cr, 0, h - stripe, w, 1, cast::Mix(p.accent, 0xFFFFFF, 0.35));
  // The signature colour as a small diamond set on the stripe's left end.
  if (p.mark && h >= 40) {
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

void AddPlate(const std::string& stem, PlateLook look) {
  Add("StatusBox_" + stem, 300, 48, [look](cairo_t* cr, int w, int h) { PaintPlate(cr, w, h, look); });
}

Registrar reg([] {
  AddPlate("Blank", {0x5A6478, 0x8A94A8, 0});
  for (const char* stem : {"Dean", "Ted", "Sidney", "Luce", "Ernest", "Claude", "Keith", "Adam", "David", "Robert",
                           "Viola", "Sarah", "Stella", "Valerie", "Gilbert", "Miles", "Harrison", "Mabel", "Kitty",
                           "Garcia", "Ludger", "Scarlet", "Annie", "Schwein", "Regulus", "Dolk", "Maxim"}) {
    const cast::Look& l = cast::LookOf(stem);
    AddPlate(stem, {l.main, l.accent, l.prop});
  }
  // Monsters: body as the ground, their most telling second colour as accent.
  AddPlate("Slime", {0x8FD14F, 0xE4FFB0, 0});
  AddPlate("SquidMan", {0xA0528C, 0xF2C230, 0});
  AddPlate("LizardSherman", {0x3E8C6A, 0x8E5BD6, 0});
  AddPlate("CandleLady", {0xC9A878, 0xFF9A2E, 0});
  AddPlate("KillerRabbit", {0xCFC6D6, 0xE0262E, 0});
  // The reserve name tag: the player's camp.
  Add("StatusBox_Reserve", 150, 23,
      [](cairo_t* cr, int w, int h) { PaintPlate(cr, w, h, {cast::PlayerMain, cast::PlayerAccent, 0}); });
});

}  // namespace
}  // namespace assetgen
