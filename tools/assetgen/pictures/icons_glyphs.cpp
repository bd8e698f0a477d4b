/*
 * Draws small weapon and class emblems with cairo, each built around the origin in a box of
 * roughly ±50 units that the caller places and scales, with line as the outline width in those
 * units. Every part follows one pattern: build a path, then either Paint it (a top-left-lit
 * gradient fill plus an outline in Edge of its colour) or fill or stroke it in a flat colour.
 * Weapon and ClassGlyph pick a drawing by index, and several class glyphs reuse weapon drawings
 * (Sword, Spear, Bow, Alchemy, Blade) under an extra transform. Drawings that rotate or scale wrap
 * that in cairo_save/cairo_restore so the caller's transform comes back unchanged, but join and
 * cap settings made outside such a pair stay on the context.
 */
#include "pictures/icons_glyphs.h"

#include <cmath>

namespace assetgen::glyph {

namespace {

// The outline colour for a fill c: c darkened by 0.55, then mixed with factor 0.25 with the fixed
// dark tone 0x2A1E3C, so outlines of different fills are pulled toward one shared dark tone.
Color Edge(Color c) { return Mix(Darken(c, 0.55), Hex(0x2A1E3C), 0.25); }

// Fills the current path with a top-left-lit gradient of c and outlines it in
// its own darkened colour.
void Paint(cairo_t* cr, Color c, double line, double x0 = -40, double y0 = -40, double x1 = 40, double y1 = 40) {
  // The gradient runs from (x0, y0) to (x1, y1) in the current user space: lightened at 0, c
  // itself at 0.55, shaded at 1. The default ±40 box suits a whole glyph. Small parts pass their
  // own box so the full lit-to-shaded range falls across them; Blade, for example, passes (-hw, 0,
  // hw, 0) for a left-to-right shift.
  SetLinear(cr, x0, y0, x1, y1, {{0, Lighten(c, 0.28)}, {0.55, c}, {1, Shade(c, 0.22)}});
  // fill_preserve keeps the path so the same outline can be stroked. The stroke is centred on the
  // path, so half the line width lies over the fill's edge.
  cairo_fill_preserve(cr);
  SetColor(cr, Edge(c));
  cairo_set_line_width(cr, line);
  // Round joins stay set on cr after returning, because nothing here saves the state, so later
  // strokes in the same context inherit them.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Shared metal, wood and leather tones used by several weapons and class glyphs.
const Color kSteel = Hex(0xC9D2DE);
const Color kSteelDark = Hex(0x7E8A9C);
const Color kGoldC = Hex(0xE2B340);
const Color kWood = Hex(0x8A5A32);
const Color kLeather = Hex(0x6B4A2E);

// A straight blade from (0, top) to (0, bottom) of half width hw, with a ridge.
void Blade(cairo_t* cr, double top, double bottom, double hw, double line) {
  // The blade outline has its tip at (0, top), straight edges down to shoulders hw * 1.8 below the
  // tip, then parallel sides to a flat base. For Sword's Blade(-50, 14, 7), the shoulders sit at y
  // -37.4 and the base spans x -7..7 at y 14.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, top);
  cairo_line_to(cr, hw, top + hw * 1.8);
  cairo_line_to(cr, hw, bottom);
  cairo_line_to(cr, -hw, bottom);
  cairo_line_to(cr, -hw, top + hw * 1.8);
  cairo_close_path(cr);
  Paint(cr, kSteel, line, -hw, 0, hw, 0);
  // Ridge: the lit half and the shaded half.
  cairo_move_to(cr, 0, top + line);
  // Paint's stroke cleared the path, so this starts a fresh shape: the right half, inset from the
  // outline by a fraction of the line width and filled with translucent dark steel, so the blade
  // reads as a ridge lit from the left.
  cairo_line_to(cr, hw - line * 0.6, top + hw * 1.8);
  cairo_line_to(cr, hw - line * 0.6, bottom - line * 0.5);
  cairo_line_to(cr, 0, bottom - line * 0.5);
  cairo_close_path(cr);
  SetColor(cr, WithAlpha(kSteelDark, 0.55));
  cairo_fill(cr);
  // A white highlight line runs down the lit half. It starts just below the shoulders and stops 3
  // units short of the base.
  cairo_move_to(cr, -hw * 0.45, top + hw * 2.2);
  cairo_line_to(cr, -hw * 0.45, bottom - 3);
  SetColor(cr, Color{1, 1, 1, 0.8});
  cairo_set_line_width(cr, line * 0.7);
  cairo_stroke(cr);
}

void Shaft(cairo_t* cr, double top, double bottom, double hw, Color c, double line) {
  // A rounded bar from top to bottom whose corner radius hw equals its half width, so both ends
  // are full semicircles; Paint's gradient runs across its width.
  cairo_new_path(cr);
  RoundRect(cr, -hw, top, hw * 2, bottom - top, hw);
  Paint(cr, c, line, -hw, 0, hw, 0);
}

}  // namespace

// A sword tilted by π/4. Cairo's rotation is clockwise in y-down space, so the blade tip at (0,
// -50) lands near (35.4, -35.4) and points up and to the right. Parts are painted back to front:
// blade, then the gold guard over its base, then the grip, then the pommel gem at y 45.
void Sword(cairo_t* cr, double line) {
  cairo_save(cr);
  cairo_rotate(cr, M_PI / 4);
  Blade(cr, -50, 14, 7, line);
  // Guard.
  cairo_new_path(cr);
  RoundRect(cr, -20, 13, 40, 8, 3);
  Paint(cr, kGoldC, line);
  // Grip with wraps.
  cairo_new_path(cr);
  RoundRect(cr, -4.5, 21, 9, 19, 2);
  Paint(cr, kLeather, line);
  // Three wraps at y 25, 30 and 35, each a short diagonal dropping 2 units; all three go into one
  // path and are stroked together.
  for (double y = 25; y < 39; y += 5) {
    cairo_move_to(cr, -4, y);
    cairo_line_to(cr, 4, y + 2);
  }
  SetColor(cr, Darken(kLeather, 0.4));
  cairo_set_line_width(cr, line * 0.6);
  cairo_stroke(cr);
  // Pommel gem.
  cairo_new_path(cr);
  Circle(cr, 0, 45, 6.5);
  Paint(cr, Hex(0x7CC8F0), line);
  cairo_restore(cr);
}

// An axe turned by π/7: a wooden shaft, a steel head, the edge highlight, a back spike, and last a
// collar drawn over the place where head and shaft meet.
void Axe(cairo_t* cr, double line) {
  cairo_save(cr);
  cairo_rotate(cr, M_PI / 7);
  Shaft(cr, -42, 50, 4.5, kWood, line);
  // Head: a broad crescent on the right, a short spike on the left.
  cairo_new_path(cr);
  cairo_move_to(cr, 2, -34);
  cairo_curve_to(cr, 14, -38, 26, -48, 30, -50);
  cairo_curve_to(cr, 44, -30, 44, -6, 30, 12);
  cairo_curve_to(cr, 24, 4, 14, -6, 2, -10);
  cairo_close_path(cr);
  // The gradient box (0, -50)–(40, 10) matches the head's bounds, so the light-to-shade range
  // spans the head instead of the default ±40 square.
  Paint(cr, kSteel, line, 0, -50, 40, 10);
  // Cutting edge highlight.
  cairo_new_path(cr);
  cairo_move_to(cr, 31, -45);
  cairo_curve_to(cr, 41, -28, 41, -8, 31, 7);
  SetColor(cr, Color{1, 1, 1, 0.85});
  cairo_set_line_width(cr, line * 0.8);
  cairo_stroke(cr);
  // The back spike sits left of the shaft and is painted in the darker steel.
  cairo_new_path(cr);
  Polygon(cr, {{-2, -32}, {-20, -24}, {-2, -14}});
  Paint(cr, kSteelDark, line);
  // Collar.
  cairo_new_path(cr);
  RoundRect(cr, -7, -38, 14, 30, 3);
  Paint(cr, Hex(0x5A5F6A), line);
  cairo_restore(cr);
}

// A spear turned by π/5. The shaft starts at y -18, so the gold socket (y -18 to -9) covers its
// top end and the leaf head's base at y -16.
void Spear(cairo_t* cr, double line) {
  cairo_save(cr);
  cairo_rotate(cr, M_PI / 5);
  Shaft(cr, -18, 52, 3.6, kWood, line);
  // Leaf-shaped head.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -54);
  cairo_curve_to(cr, 9, -42, 10, -28, 0, -16);
  cairo_curve_to(cr, -10, -28, -9, -42, 0, -54);
  cairo_close_path(cr);
  Paint(cr, kSteel, line, -9, 0, 9, 0);
  // A central rib runs from near the point to near the base of the head; it starts a new path
  // because Paint's stroke cleared the previous one.
  cairo_move_to(cr, 0, -50);
  cairo_line_to(cr, 0, -20);
  SetColor(cr, WithAlpha(kSteelDark, 0.9));
  cairo_set_line_width(cr, line * 0.6);
  cairo_stroke(cr);
  // Socket and red tassel.
  cairo_new_path(cr);
  RoundRect(cr, -5, -18, 10, 9, 2);
  Paint(cr, kGoldC, line);
  cairo_new_path(cr);
  // The tassel starts at the socket's lower left corner, curls out to the left down to about y 14,
  // and returns to the shaft.
  cairo_move_to(cr, -3, -9);
  cairo_curve_to(cr, -14, -2, -16, 8, -12, 14);
  cairo_curve_to(cr, -8, 6, -5, 0, 2, -8);
  cairo_close_path(cr);
  Paint(cr, Hex(0xC8323C), line);
  cairo_restore(cr);
}

// A bow drawn unrotated, with its belly to the left and its string to the right; Hunter turns it
// by π/4. The limbs are one closed crescent: the outer curve bulges to x -26 and the inner curve
// returns along x -16, so the two tips meet at (6, ±48).
void Bow(cairo_t* cr, double line) {
  cairo_save(cr);
  // Limbs: a recurve arc on the left, the string on the right.
  cairo_new_path(cr);
  cairo_move_to(cr, 6, -48);
  cairo_curve_to(cr, -6, -44, -26, -26, -24, 0);
  cairo_curve_to(cr, -26, 26, -6, 44, 6, 48);
  cairo_curve_to(cr, -2, 40, -16, 24, -16, 0);
  cairo_curve_to(cr, -16, -24, -2, -40, 6, -48);
  cairo_close_path(cr);
  Paint(cr, Hex(0x9A6A3A), line);
  // Grip.
  cairo_new_path(cr);
  // The grip straddles the crescent at mid height, from x -27 to -15, covering both limb edges.
  RoundRect(cr, -27, -8, 12, 16, 3);
  Paint(cr, kLeather, line);
  // String.
  cairo_move_to(cr, 5, -46);
  cairo_line_to(cr, 14, 0);
  cairo_line_to(cr, 5, 46);
  SetColor(cr, Hex(0xF2EFE6));
  cairo_set_line_width(cr, line * 0.8);
  cairo_stroke(cr);
  // Arrow, nocked, pointing up-left past the bow.
  cairo_save(cr);
  cairo_translate(cr, 14, 0);
  cairo_rotate(cr, -M_PI / 2 + 0.0);
  cairo_new_path(cr);
  cairo_rectangle(cr, -2, -2, 44, 4);
  cairo_restore(cr);
  cairo_new_path(cr);
  // The arrow shaft is stroked twice along the same line: first wider in an edge colour, then
  // narrower in the wood colour. This leaves an edge band of (2.2 - 1.0) / 2 = 0.6 line on each
  // side.
  cairo_move_to(cr, 16, 2);
  cairo_line_to(cr, -34, 2);
  SetColor(cr, Edge(Hex(0xC8A070)));
  cairo_set_line_width(cr, line * 2.2);
  cairo_stroke(cr);
  cairo_move_to(cr, 16, 2);
  cairo_line_to(cr, -34, 2);
  SetColor(cr, Hex(0xD8B080));
  cairo_set_line_width(cr, line * 1.0);
  cairo_stroke(cr);
  cairo_new_path(cr);
  // The head sits at the shaft's left end (x -46 to -34) and the fletching at its right end around
  // x 12 to 26.
  Polygon(cr, {{-46, 2}, {-34, -4}, {-36, 2}, {-34, 8}});
  Paint(cr, kSteel, line);
  cairo_new_path(cr);
  Polygon(cr, {{12, 2}, {22, -6}, {26, -6}, {18, 2}, {26, 10}, {22, 10}});
  Paint(cr, Hex(0xE84848), line * 0.8);
  cairo_restore(cr);
}

// Order matters here: the soft radial glow first, then a ring on it, a large star, a smaller white
// star over that, and a centre dot last, so each part covers the one before.
void Incantation(cairo_t* cr, double line) {
  // Heavenly magic: a halo and a white-gold eight-point star.
  cairo_new_path(cr);
  Circle(cr, 0, 0, 34);
  // The glow reaches alpha 0 at radius 40, but the filled disc stops at 34. At 34 (0.85 of the
  // way), the linear interpolation between the 0.6 and 1 stops gives alpha of about 0.17, so the
  // disc's edge is already faint rather than hard.
  SetRadial(cr, 0, 0, 0, 40, {{0, Hex(0xFFF6C8, 0.9)}, {0.6, Hex(0x8FC8FF, 0.45)}, {1, Hex(0x5CB8F0, 0.0)}});
  cairo_fill(cr);
  cairo_new_path(cr);
  Circle(cr, 0, 0, 30);
  SetColor(cr, Hex(0xFFE27A, 0.9));
  cairo_set_line_width(cr, line * 1.1);
  cairo_stroke(cr);
  cairo_new_path(cr);
  Star(cr, 0, 0, 44, 11, 4);
  Paint(cr, Hex(0xFFF4C0), line, -30, -30, 30, 30);
  cairo_new_path(cr);
  Star(cr, 0, 0, 26, 8, 4, M_PI / 4);
  Paint(cr, Hex(0xFFFFFF), line * 0.8, -20, -20, 20, 20);
  cairo_new_path(cr);
  Circle(cr, 0, 0, 6);
  SetColor(cr, Hex(0x7CC8F0));
  cairo_fill(cr);
}

// The flask is one closed outline that runs up the neck at x ±8 to y -34; the stopper, painted
// later, covers that top.
void Alchemy(cairo_t* cr, double line) {
  // Life magic: a round flask of green elixir with a sprouting leaf.
  cairo_new_path(cr);
  cairo_move_to(cr, -8, -34);
  cairo_line_to(cr, -8, -14);
  cairo_curve_to(cr, -30, -6, -36, 22, -22, 38);
  cairo_curve_to(cr, -12, 48, 12, 48, 22, 38);
  cairo_curve_to(cr, 36, 22, 30, -6, 8, -14);
  cairo_line_to(cr, 8, -34);
  cairo_close_path(cr);
  Paint(cr, Hex(0xD8F0F4), line);
  // Liquid.
  cairo_save(cr);
  // The same body outline without the neck becomes a clip, so the liquid rectangle from y 6 down
  // is cut to the flask's rounded bottom. The cairo_restore below drops the clip before the
  // stopper and leaf are drawn.
  cairo_new_path(cr);
  cairo_move_to(cr, -8, -14);
  cairo_curve_to(cr, -30, -6, -36, 22, -22, 38);
  cairo_curve_to(cr, -12, 48, 12, 48, 22, 38);
  cairo_curve_to(cr, 36, 22, 30, -6, 8, -14);
  cairo_close_path(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, -40, 6, 80, 50);
  SetLinear(cr, 0, 6, 0, 46, {{0, Hex(0xA8E860)}, {1, Hex(0x3E9A2E)}});
  cairo_fill(cr);
  // Three bubbles inside the liquid, still under the clip; each fill consumes its circle's path,
  // so the circles do not pile into one path.
  for (auto [x, y, r] : {std::tuple{-8.0, 22.0, 4.0}, {6.0, 30.0, 3.0}, {10.0, 16.0, 2.5}}) {
    Circle(cr, x, y, r);
    SetColor(cr, Color{1, 1, 1, 0.7});
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // Stopper.
  cairo_new_path(cr);
  RoundRect(cr, -11, -44, 22, 12, 3);
  Paint(cr, Hex(0xA87A4A), line);
  // Leaf.
  cairo_new_path(cr);
  cairo_move_to(cr, 10, -40);
  cairo_curve_to(cr, 22, -56, 40, -50, 44, -44);
  cairo_curve_to(cr, 34, -34, 20, -34, 10, -40);
  cairo_close_path(cr);
  Paint(cr, Hex(0x7BC043), line);
  // Glass gloss.
  cairo_new_path(cr);
  // The gloss is an open curve on the flask's left side, stroked only.
  cairo_move_to(cr, -22, 4);
  cairo_curve_to(cr, -28, 14, -26, 26, -20, 32);
  SetColor(cr, Color{1, 1, 1, 0.75});
  cairo_set_line_width(cr, line * 1.2);
  cairo_stroke(cr);
}

void Mucus(cairo_t* cr, double line) {
  // A drop with centre (cx, cy) and radius r. The point sits 1.9r above the centre, the sides
  // curve out to full width at cy, and cairo_arc from 0 to π sweeps the lower half through the
  // bottom in y-down space. Each drop gets its own gradient box and a small highlight up and to
  // the left.
  auto drop = [&](double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r * 1.9);
    cairo_curve_to(cr, cx + r * 0.5, cy - r * 1.1, cx + r, cy - r * 0.5, cx + r, cy);
    cairo_arc(cr, cx, cy, r, 0, M_PI);
    cairo_curve_to(cr, cx - r, cy - r * 0.5, cx - r * 0.5, cy - r * 1.1, cx, cy - r * 1.9);
    cairo_close_path(cr);
    Paint(cr, Hex(0x8FD14F), line, cx - r, cy - r, cx + r, cy + r);
    cairo_new_path(cr);
    Ellipse(cr, cx - r * 0.38, cy - r * 0.2, r * 0.22, r * 0.34);
    SetColor(cr, Hex(0xE4FFB0, 0.95));
    cairo_fill(cr);
  };
  // A puddle with two drops falling into it.
  cairo_new_path(cr);
  // The puddle is painted first, then the drops from largest and lowest to smallest and highest,
  // so each later drop sits over the earlier ones.
  Ellipse(cr, 0, 36, 38, 10);
  Paint(cr, Hex(0x6CB83C), line);
  drop(-12, 14, 17);
  drop(20, -14, 11);
  drop(-8, -32, 7);
}

void Tentacle(cairo_t* cr, double line) {
  // One thick tentacle curling up into a spiral, suckers on its inner side.
  std::vector<Pt> spine;
  // The spine has 41 points. As t goes from 0 to 1, the angle runs from -0.1π to 2.2π (more than
  // one full turn) while the radius shrinks from 34 to about 9.5. The (1 - t) offsets push the
  // early points right and down, so the base trails away from the coil; at t = 0 the point is
  // about (31.1, 46.5).
  for (int i = 0; i <= 40; ++i) {
    double t = i / 40.0;
    double a = -M_PI * 0.1 + t * M_PI * 2.3;
    double r = 34 * (1 - t * 0.72);
    spine.push_back({-6 + r * std::cos(a) * 0.9 + (1 - t) * 8, 8 - r * std::sin(a) + (1 - t) * 28});
  }
  // Body as a thick stroke that narrows: draw discs along the spine.
  Color skin = Hex(0xA0528C);
  // All outline discs (radius w + line, edge colour) are drawn first, then all body discs. Drawing
  // both per point would let later outline discs cover body already drawn. The width w falls from
  // 16 at the base to 3 at the tip.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < spine.size(); ++i) {
      double t = static_cast<double>(i) / (spine.size() - 1);
      double w = 13 * (1 - t) + 3;
      cairo_new_path(cr);
      Circle(cr, spine[i].x, spine[i].y, pass == 0 ? w + line : w);
      // In the body pass the colour is a Mix of lightened skin and skin with factor t, so the
      // shade changes gradually along the spine.
      SetColor(cr, pass == 0 ? Edge(skin) : Mix(Lighten(skin, 0.2), skin, t));
      cairo_fill(cr);
    }
  }
  // Suckers.
  for (std::size_t i = 3; i < spine.size() - 8; i += 5) {
    double t = static_cast<double>(i) / (spine.size() - 1);
    double w = 13 * (1 - t) + 3;
    cairo_new_path(cr);
    Circle(cr, spine[i].x, spine[i].y, w * 0.42);
    SetColor(cr, Hex(0xF0C8D8));
    cairo_fill_preserve(cr);
    SetColor(cr, Edge(skin));
    cairo_set_line_width(cr, line * 0.6);
    cairo_stroke(cr);
  }
}

// A curse sigil built from the back forward: a fading glow, a ring, eight rune ticks, then the
// eye, the iris and the slit pupil.
void Occult(cairo_t* cr, double line) {
  // A curse: a violet eye inside a ring of runes.
  cairo_new_path(cr);
  Circle(cr, 0, 0, 40);
  SetRadial(cr, 0, 0, 0, 44, {{0, Hex(0x8E5BD6, 0.75)}, {0.7, Hex(0x4A2A7A, 0.5)}, {1, Hex(0x2A1A4A, 0.0)}});
  cairo_fill(cr);
  cairo_new_path(cr);
  Circle(cr, 0, 0, 36);
  SetColor(cr, Hex(0xC8A8FF));
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
  // Runes: short ticks around the ring.
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    cairo_save(cr);
    cairo_rotate(cr, a);
    cairo_move_to(cr, -4, -44);
    cairo_line_to(cr, 0, -38);
    cairo_line_to(cr, 4, -44);
    cairo_restore(cr);
  }
  SetColor(cr, Hex(0xE0C8FF));
  cairo_set_line_width(cr, line * 0.9);
  cairo_stroke(cr);
  // The eye.
  cairo_new_path(cr);
  // The eye is a lens shape: two curves meeting at x ±28 on y 0.
  cairo_move_to(cr, -28, 0);
  cairo_curve_to(cr, -14, -20, 14, -20, 28, 0);
  cairo_curve_to(cr, 14, 20, -14, 20, -28, 0);
  cairo_close_path(cr);
  Paint(cr, Hex(0xF0E6FF), line);
  cairo_new_path(cr);
  Circle(cr, 0, 0, 11);
  Paint(cr, Hex(0x8E2BD6), line * 0.7);
  cairo_new_path(cr);
  Ellipse(cr, 0, 0, 3, 9);
  SetColor(cr, Hex(0x14081E));
  cairo_fill(cr);
}

// A whip whose lash is an open curve stroked three times and whose handle is a rotated rounded bar
// with a gold band.
void Whip(cairo_t* cr, double line) {
  // Handle at the lower left, the lash coiling up and to the right.
  cairo_new_path(cr);
  cairo_move_to(cr, -24, 34);
  cairo_curve_to(cr, -10, 10, 40, 20, 34, -6);
  cairo_curve_to(cr, 28, -30, -24, -16, -18, -36);
  cairo_curve_to(cr, -14, -48, 10, -48, 22, -40);
  // The lash uses round caps and is stroked with stroke_preserve at widths line * 2 + 7, then 7,
  // then 2. Each narrower pass covers the wider one, leaving an edge band of width line on each
  // side and a thin highlight down the middle.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, Edge(Hex(0x7A4A2A)));
  cairo_set_line_width(cr, line * 2 + 7);
  cairo_stroke_preserve(cr);
  SetColor(cr, Hex(0x9A6234));
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  SetColor(cr, Hex(0xC89060, 0.8));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The cap is context state and is not covered by any save here, so it is set back to butt;
  // otherwise the Paint outlines that follow would get round ends.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // Handle.
  cairo_save(cr);
  // The handle is moved to (-30, 40) and turned by -π/3.2, counter-clockwise on screen in y-down
  // space.
  cairo_translate(cr, -30, 40);
  cairo_rotate(cr, -M_PI / 3.2);
  cairo_new_path(cr);
  RoundRect(cr, -6, -18, 12, 30, 4);
  Paint(cr, Hex(0x3A2A20), line);
  cairo_new_path(cr);
  RoundRect(cr, -8, -22, 16, 6, 2);
  Paint(cr, kGoldC, line);
  cairo_restore(cr);
  // Popper at the tip.
  cairo_new_path(cr);
  // The popper starts at (22, -40), the lash's end point.
  Polygon(cr, {{22, -40}, {32, -46}, {30, -36}});
  Paint(cr, Hex(0xD9972B), line);
}

// A flame with its tip at (cx, base - h) and its bottom at (cx, base), about w wide; the right
// side bulges a little further (0.62w control) than the left. The fill is a vertical gradient
// spanning exactly from tip to base, and a lighter core fills the lower 55% of the height.
void Flame(cairo_t* cr, double cx, double base, double w, double h, double line) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx, base - h);
  cairo_curve_to(cr, cx + w * 0.1, base - h * 0.7, cx + w * 0.62, base - h * 0.55, cx + w * 0.5, base - h * 0.22);
  cairo_curve_to(cr, cx + w * 0.45, base, cx + w * 0.2, base + h * 0.02, cx, base);
  cairo_curve_to(cr, cx - w * 0.2, base + h * 0.02, cx - w * 0.5, base, cx - w * 0.5, base - h * 0.25);
  cairo_curve_to(cr, cx - w * 0.52, base - h * 0.45, cx - w * 0.3, base - h * 0.5, cx - w * 0.22, base - h * 0.62);
  cairo_curve_to(cr, cx - w * 0.14, base - h * 0.5, cx - w * 0.06, base - h * 0.62, cx, base - h);
  cairo_close_path(cr);
  SetLinear(cr, 0, base - h, 0, base, {{0, Hex(0xFFD35A)}, {0.5, Hex(0xFF9A2E)}, {1, Hex(0xE0401E)}});
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0xA02A14));
  cairo_set_line_width(cr, line);
  // Round joins are set here too, since this stroke does not go through Paint.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Inner core.
  cairo_new_path(cr);
  cairo_move_to(cr, cx, base - h * 0.55);
  cairo_curve_to(cr, cx + w * 0.3, base - h * 0.3, cx + w * 0.25, base - h * 0.02, cx, base - h * 0.04);
  cairo_curve_to(cr, cx - w * 0.25, base - h * 0.02, cx - w * 0.28, base - h * 0.3, cx, base - h * 0.55);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xFFF2B0));
  cairo_fill(cr);
}

// With base 44 and height 94, the tip reaches y -50, filling the same ±50 band as the other
// weapons.
void Fire(cairo_t* cr, double line) { Flame(cr, 0, 44, 70, 94, line); }

// A tusk outline from a root at the lower left, curving to its point at (30, -46); ridges, a
// tinted glint at the point and a wrap over the root follow.
void Tusk(cairo_t* cr, double line) {
  // A curved ivory fang, root at the bottom left.
  cairo_new_path(cr);
  cairo_move_to(cr, -30, 40);
  cairo_curve_to(cr, -34, 0, -10, -36, 30, -46);
  cairo_curve_to(cr, 8, -24, -4, 10, 2, 44);
  cairo_curve_to(cr, -8, 48, -22, 46, -30, 40);
  cairo_close_path(cr);
  Paint(cr, Hex(0xF2E7C9), line, -30, -40, 30, 40);
  // Ridges.
  for (double t : {0.25, 0.45}) {
    cairo_move_to(cr, -30 + t * 10, 40 - t * 50);
    cairo_line_to(cr, -4 + t * 10, 40 - t * 40);
  }
  SetColor(cr, Hex(0xB8A478));
  cairo_set_line_width(cr, line * 0.7);
  cairo_stroke(cr);
  // Blood-red tip glint.
  cairo_new_path(cr);
  cairo_move_to(cr, 30, -46);
  cairo_curve_to(cr, 22, -40, 16, -34, 12, -28);
  cairo_line_to(cr, 18, -34);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xE0262E, 0.85));
  cairo_fill(cr);
  // Root wrap.
  cairo_new_path(cr);
  RoundRect(cr, -34, 34, 38, 12, 4);
  Paint(cr, Hex(0x6A4A34), line);
}

// A halberd turned by π/9: dark shaft, top spike, a crescent blade to the right and a back hook to
// the left, then a gold collar and a gem covering the joints.
void Halberd(cairo_t* cr, double line) {
  cairo_save(cr);
  cairo_rotate(cr, M_PI / 9);
  Shaft(cr, -30, 54, 3.8, Hex(0x3A2A24), line);
  // Spike.
  cairo_new_path(cr);
  Polygon(cr, {{0, -56}, {5, -40}, {4, -26}, {-4, -26}, {-5, -40}});
  Paint(cr, kSteel, line);
  // Crescent blade on the right.
  cairo_new_path(cr);
  cairo_move_to(cr, 3, -28);
  cairo_curve_to(cr, 16, -34, 28, -36, 34, -42);
  cairo_curve_to(cr, 46, -22, 44, 0, 32, 14);
  cairo_curve_to(cr, 26, 6, 16, 0, 3, -2);
  cairo_close_path(cr);
  Paint(cr, Hex(0xD8DEE8), line, 0, -40, 44, 10);
  // Back hook.
  cairo_new_path(cr);
  Polygon(cr, {{-3, -22}, {-18, -26}, {-12, -18}, {-3, -10}});
  Paint(cr, kSteelDark, line);
  // Gold collar and crimson gem.
  cairo_new_path(cr);
  RoundRect(cr, -7, -30, 14, 32, 3);
  Paint(cr, Hex(0xD4A73A), line);
  cairo_new_path(cr);
  Diamond(cr, 0, -14, 5, 7);
  Paint(cr, Hex(0xD0243A), line * 0.7);
  cairo_restore(cr);
}

// Picks a weapon drawing by index 0 to 11; any other value, negative or above 11, draws the
// halberd.
void Weapon(cairo_t* cr, int arm, double line) {
  switch (arm) {
    case 0: Sword(cr, line); break;
    case 1: Axe(cr, line); break;
    case 2: Spear(cr, line); break;
    case 3: Bow(cr, line); break;
    case 4: Incantation(cr, line); break;
    case 5: Alchemy(cr, line); break;
    case 6: Mucus(cr, line); break;
    case 7: Tentacle(cr, line); break;
    case 8: Occult(cr, line); break;
    case 9: Whip(cr, line); break;
    case 10: Fire(cr, line); break;
    case 11: Tusk(cr, line); break;
    default: Halberd(cr, line); break;
  }
}

// A round shield made of three discs (rim, face and central boss), each painted over the last; the
// inner two get thinner outlines.
void Shield(cairo_t* cr, Color face, Color rim, double line) {
  cairo_new_path(cr);
  Circle(cr, 0, 0, 30);
  Paint(cr, rim, line);
  cairo_new_path(cr);
  Circle(cr, 0, 0, 24);
  Paint(cr, face, line * 0.6);
  cairo_new_path(cr);
  Circle(cr, 0, 0, 8);
  Paint(cr, rim, line * 0.6);
}

void Helmet(cairo_t* cr, Color metal, double line) {
  // Face opening in shadow first, then the dome, cheek guards and nasal bar.
  cairo_new_path(cr);
  RoundRect(cr, -22, -6, 44, 34, 8);
  SetColor(cr, Hex(0x1A1A24));
  cairo_fill(cr);
  // The dome wraps the head and returns along the sides and top of the opening (x ±18 to ±20, y 2
  // to 30). The dark opening painted first therefore stays visible below y 2.
  cairo_new_path(cr);
  cairo_move_to(cr, -32, 30);
  cairo_curve_to(cr, -36, -20, -16, -40, 0, -40);
  cairo_curve_to(cr, 16, -40, 36, -20, 32, 30);
  cairo_line_to(cr, 20, 30);
  cairo_line_to(cr, 18, 2);
  cairo_line_to(cr, -18, 2);
  cairo_line_to(cr, -20, 30);
  cairo_close_path(cr);
  Paint(cr, metal, line);
  cairo_new_path(cr);
  RoundRect(cr, -5, -6, 10, 30, 3);
  Paint(cr, metal, line);
  cairo_new_path(cr);
  // An open brow band stroked across the dome, wider than the outlines.
  cairo_move_to(cr, -33, -2);
  cairo_curve_to(cr, -10, -8, 10, -8, 33, -2);
  SetColor(cr, Edge(metal));
  cairo_set_line_width(cr, line * 1.4);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, -18, -28);
  cairo_curve_to(cr, -12, -34, -6, -35, 2, -35);
  SetColor(cr, Color{1, 1, 1, 0.75});
  cairo_set_line_width(cr, line * 1.2);
  cairo_stroke(cr);
}

// A padlock. The shackle comes first: a ring-shaped path made of an outer arc of radius 20 and an
// inner arc of radius 11 drawn back the other way. Then the body is painted over the shackle's
// feet, and the keyhole goes last.
void Padlock(cairo_t* cr, Color body, double line) {
  cairo_new_path(cr);
  cairo_arc(cr, 0, -10, 20, M_PI, 2 * M_PI);
  cairo_line_to(cr, 20, 4);
  cairo_line_to(cr, 11, 4);
  cairo_line_to(cr, 11, -10);
  cairo_arc_negative(cr, 0, -10, 11, 0, M_PI);
  cairo_line_to(cr, -11, 4);
  cairo_line_to(cr, -20, 4);
  cairo_close_path(cr);
  Paint(cr, Hex(0xC9D2DE), line);
  cairo_new_path(cr);
  RoundRect(cr, -30, -2, 60, 46, 7);
  Paint(cr, body, line);
  cairo_new_path(cr);
  // The keyhole's circle and trapezoid are two subpaths of one path, filled together in one
  // darkened colour.
  Circle(cr, 0, 15, 7);
  cairo_move_to(cr, -3, 18);
  cairo_line_to(cr, -5, 32);
  cairo_line_to(cr, 5, 32);
  cairo_line_to(cr, 3, 18);
  cairo_close_path(cr);
  SetColor(cr, Darken(body, 0.6));
  cairo_fill(cr);
}

namespace {

// Two eyes at x0 and x1 on height y: a disc of colour c with a white highlight a third of its
// radius, set up and to the left.
void MonsterEyes(cairo_t* cr, double x0, double x1, double y, double r, Color c) {
  for (double x : {x0, x1}) {
    cairo_new_path(cr);
    Circle(cr, x, y, r);
    SetColor(cr, c);
    cairo_fill(cr);
    cairo_new_path(cr);
    Circle(cr, x - r * 0.35, y - r * 0.35, r * 0.35);
    SetColor(cr, Color{1, 1, 1, 0.9});
    cairo_fill(cr);
  }
}

// The two wings are one outline drawn under cairo_scale(s, 1) for s = -1 and 1, which mirrors it
// about x = 0. The sword is drawn last, widened 10% horizontally, so it stands over the wing
// roots.
void Hero(cairo_t* cr, double line) {
  // An upright sword between two gold wings: the hero's crest.
  for (int s : {-1, 1}) {
    cairo_save(cr);
    cairo_scale(cr, s, 1);
    cairo_new_path(cr);
    cairo_move_to(cr, 6, 6);
    cairo_curve_to(cr, 20, -18, 36, -26, 48, -30);
    cairo_curve_to(cr, 44, -18, 42, -14, 36, -10);
    cairo_curve_to(cr, 42, -8, 40, -2, 34, 2);
    cairo_curve_to(cr, 38, 4, 34, 10, 28, 12);
    cairo_curve_to(cr, 20, 16, 12, 16, 6, 14);
    cairo_close_path(cr);
    Paint(cr, kGoldC, line);
    cairo_restore(cr);
  }
  cairo_save(cr);
  cairo_scale(cr, 1.1, 1.0);
  Blade(cr, -50, 16, 7, line);
  cairo_new_path(cr);
  RoundRect(cr, -16, 14, 32, 8, 3);
  Paint(cr, kGoldC, line);
  cairo_new_path(cr);
  RoundRect(cr, -4.5, 22, 9, 16, 2);
  Paint(cr, Hex(0x3576D0), line);
  cairo_new_path(cr);
  Circle(cr, 0, 43, 7);
  Paint(cr, Hex(0x7CC8F0), line);
  cairo_restore(cr);
}

// Sword and shield are set side by side. Scaling by 0.9 also scales the outline width, so line /
// 0.9 is passed to keep it at line in the caller's units; the shield does the same with 1.05.
void Fighter(cairo_t* cr, double line) {
  cairo_save(cr);
  cairo_translate(cr, 10, -6);
  cairo_scale(cr, 0.9, 0.9);
  Sword(cr, line / 0.9);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, -12, 14);
  cairo_scale(cr, 1.05, 1.05);
  Shield(cr, Hex(0x8A5A32), Hex(0x9AA0A8), line / 1.05);
  cairo_restore(cr);
}

// The spear keeps its size, while the helmet is shrunk to 0.78 and given line / 0.78 so its
// outline width is unchanged.
void Soldier(cairo_t* cr, double line) {
  cairo_save(cr);
  cairo_translate(cr, 10, -4);
  Spear(cr, line);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, -12, 14);
  cairo_scale(cr, 0.78, 0.78);
  Helmet(cr, Hex(0xA8AEB8), line / 0.78);
  cairo_restore(cr);
}

void Guard(cairo_t* cr, double line) {
  // A tall rectangular shield with a cross and rivets.
  cairo_new_path(cr);
  cairo_move_to(cr, -30, -44);
  cairo_line_to(cr, 30, -44);
  cairo_line_to(cr, 32, 24);
  cairo_curve_to(cr, 20, 40, 6, 46, 0, 50);
  cairo_curve_to(cr, -6, 46, -20, 40, -32, 24);
  cairo_close_path(cr);
  Paint(cr, Hex(0x8A929E), line);
  cairo_new_path(cr);
  cairo_move_to(cr, -22, -36);
  cairo_line_to(cr, 22, -36);
  cairo_line_to(cr, 24, 20);
  cairo_curve_to(cr, 14, 32, 6, 37, 0, 40);
  cairo_curve_to(cr, -6, 37, -14, 32, -24, 20);
  cairo_close_path(cr);
  Paint(cr, Hex(0x3576D0), line * 0.6);
  cairo_new_path(cr);
  // Both rectangles go into one path and are filled once. They wind the same way, so under cairo's
  // default winding rule the overlap fills as one cross rather than leaving a hole.
  cairo_rectangle(cr, -4, -36, 8, 74);
  cairo_rectangle(cr, -23, -10, 46, 8);
  SetColor(cr, Hex(0xE2B340));
  cairo_fill(cr);
  // Rivets at the outer shield's four corners.
  for (auto [x, y] : {std::pair{-26.0, -40.0}, {26.0, -40.0}, {-28.0, 20.0}, {28.0, 20.0}}) {
    cairo_new_path(cr);
    Circle(cr, x, y, 3);
    SetColor(cr, Hex(0xE8ECF4));
    cairo_fill(cr);
  }
}

void Hunter(cairo_t* cr, double line) {
  cairo_save(cr);
  cairo_rotate(cr, M_PI / 4);
  Bow(cr, line);
  cairo_restore(cr);
}

void Assassin(cairo_t* cr, double line) {
  // A dark hood crescent with two eyes, and a reverse-grip dagger.
  cairo_new_path(cr);
  cairo_move_to(cr, -34, 30);
  cairo_curve_to(cr, -40, -20, -14, -44, 0, -44);
  cairo_curve_to(cr, 14, -44, 40, -20, 34, 30);
  cairo_curve_to(cr, 20, 20, -20, 20, -34, 30);
  cairo_close_path(cr);
  Paint(cr, Hex(0x2A2A3C), line);
  // The dark face opening is filled first, and the eyes are drawn on it.
  cairo_new_path(cr);
  cairo_move_to(cr, -22, -4);
  cairo_curve_to(cr, -12, -12, 12, -12, 22, -4);
  cairo_curve_to(cr, 12, 4, -12, 4, -22, -4);
  SetColor(cr, Hex(0x0E0E16));
  cairo_fill(cr);
  MonsterEyes(cr, -9, 9, -4, 3.2, Hex(0xB8D4E0));
  // The dagger is moved to (22, 24) and turned by 2.5 radians, so the blade tip at (0, -34) lands
  // about 20 right and 27 below that point, near (42, 51).
  cairo_save(cr);
  cairo_translate(cr, 22, 24);
  cairo_rotate(cr, 2.5);
  Blade(cr, -34, 6, 5, line);
  cairo_new_path(cr);
  RoundRect(cr, -11, 5, 22, 6, 2);
  Paint(cr, Hex(0xC0C6D0), line);
  cairo_new_path(cr);
  RoundRect(cr, -4, 11, 8, 14, 2);
  Paint(cr, Hex(0x1F2A44), line);
  cairo_restore(cr);
}

// The brim comes first, then the cone over it, leaning right to its point at (20, -48). A gold
// band near the cone's foot and the star on the cone follow.
void Mage(cairo_t* cr, double line) {
  // A tall pointed hat with a star, and a crystal tip.
  cairo_new_path(cr);
  cairo_move_to(cr, -40, 34);
  cairo_curve_to(cr, -20, 24, 20, 24, 40, 34);
  cairo_curve_to(cr, 20, 44, -20, 44, -40, 34);
  cairo_close_path(cr);
  Paint(cr, Hex(0x4A3A8A), line);
  cairo_new_path(cr);
  cairo_move_to(cr, -24, 30);
  cairo_curve_to(cr, -16, 0, -4, -30, 20, -48);
  cairo_curve_to(cr, 10, -30, 14, 0, 24, 30);
  cairo_curve_to(cr, 8, 34, -8, 34, -24, 30);
  cairo_close_path(cr);
  Paint(cr, Hex(0x5A4AA8), line);
  cairo_new_path(cr);
  cairo_move_to(cr, -22, 22);
  cairo_curve_to(cr, -8, 26, 8, 26, 22, 22);
  cairo_line_to(cr, 23, 28);
  cairo_curve_to(cr, 8, 32, -8, 32, -23, 28);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xE2B340));
  cairo_fill(cr);
  cairo_new_path(cr);
  Star(cr, 0, 4, 11, 4.5, 5);
  Paint(cr, Hex(0xFFE27A), line * 0.7);
}

// The alchemist's class glyph is the same drawing as the Alchemy weapon.
void Alchemist(cairo_t* cr, double line) { Alchemy(cr, line); }

// A blob with a pulled-up peak at (6, -50), a highlight on its upper left and two eyes.
void SlimeG(cairo_t* cr, double line) {
  cairo_new_path(cr);
  cairo_move_to(cr, -40, 34);
  cairo_curve_to(cr, -44, 0, -20, -20, -4, -30);
  cairo_curve_to(cr, 0, -40, 4, -46, 6, -50);
  cairo_curve_to(cr, 8, -40, 10, -34, 14, -28);
  cairo_curve_to(cr, 36, -16, 46, 8, 40, 34);
  cairo_curve_to(cr, 14, 42, -14, 42, -40, 34);
  cairo_close_path(cr);
  Paint(cr, Hex(0x8FD14F), line);
  cairo_new_path(cr);
  Ellipse(cr, -18, -8, 6, 10);
  SetColor(cr, Hex(0xE4FFB0, 0.9));
  cairo_fill(cr);
  MonsterEyes(cr, -12, 12, 8, 6, Hex(0x1E3A14));
}

void SquidManG(cairo_t* cr, double line) {
  Color skin = Hex(0xA0528C);
  // Five tentacles at x -24 to 24, drawn before the head so the head covers their roots. Their
  // tips shift by (i - 2) · 6, so the outer ones splay out by 12 each way and the middle one hangs
  // straight.
  for (int i = 0; i < 5; ++i) {
    double x = -24 + i * 12;
    cairo_new_path(cr);
    cairo_move_to(cr, x - 5, 8);
    cairo_curve_to(cr, x - 6, 26, x + (i - 2) * 4, 40, x + (i - 2) * 6, 48);
    cairo_curve_to(cr, x + 2, 40, x + 5, 26, x + 5, 8);
    cairo_close_path(cr);
    Paint(cr, Darken(skin, 0.08), line);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -52);
  cairo_curve_to(cr, 20, -36, 30, -10, 30, 8);
  cairo_curve_to(cr, 20, 18, -20, 18, -30, 8);
  cairo_curve_to(cr, -30, -10, -20, -36, 0, -52);
  cairo_close_path(cr);
  Paint(cr, skin, line);
  // Each eye is a flat ellipse with a thin horizontal bar for a pupil.
  for (double x : {-13.0, 13.0}) {
    cairo_new_path(cr);
    Ellipse(cr, x, -2, 7, 6);
    SetColor(cr, Hex(0xF2C230));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x - 5, -3.2, 10, 2.4);
    SetColor(cr, Hex(0x1A0A10));
    cairo_fill(cr);
  }
  for (auto [x, y] : {std::pair{-6.0, -30.0}, {8.0, -22.0}, {0.0, -40.0}}) {
    cairo_new_path(cr);
    Circle(cr, x, y, 2.6);
    SetColor(cr, Hex(0x5A2A5A));
    cairo_fill(cr);
  }
}

void LizardG(cairo_t* cr, double line) {
  Color scales = Hex(0x3E8C6A);
  // Feather headdress.
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    cairo_translate(cr, -6 + i * 8, -26);
    cairo_rotate(cr, -0.5 + i * 0.35);
    cairo_new_path(cr);
    Ellipse(cr, 0, -16, 5, 16);
    Paint(cr, i == 1 ? Hex(0x8E5BD6) : Hex(0x8A3B2A), line * 0.8);
    cairo_restore(cr);
  }
  // Head in profile facing left: snout forward.
  cairo_new_path(cr);
  cairo_move_to(cr, 30, 40);
  cairo_curve_to(cr, 34, 10, 30, -20, 10, -28);
  cairo_curve_to(cr, -8, -34, -24, -24, -40, -8);
  cairo_curve_to(cr, -46, 0, -44, 8, -36, 10);
  cairo_curve_to(cr, -22, 12, -10, 12, 2, 18);
  cairo_curve_to(cr, 8, 26, 6, 36, 4, 44);
  cairo_close_path(cr);
  Paint(cr, scales, line);
  // Belly / jaw.
  cairo_new_path(cr);
  // The jaw patch reuses the head's lower curve from (-36, 10) to (2, 18), so its top edge sits
  // exactly on that part of the outline.
  cairo_move_to(cr, -36, 10);
  cairo_curve_to(cr, -22, 12, -10, 12, 2, 18);
  cairo_curve_to(cr, -10, 22, -26, 20, -36, 10);
  SetColor(cr, Hex(0xD8C98A));
  cairo_fill(cr);
  cairo_new_path(cr);
  // The eye is an ellipse with a narrow upright rectangle for a slit pupil.
  Ellipse(cr, -6, -12, 6, 5);
  SetColor(cr, Hex(0xF2D040));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, -7.5, -16, 3, 8);
  SetColor(cr, Hex(0x10200A));
  cairo_fill(cr);
  // Bone beads.
  for (int i = 0; i < 4; ++i) {
    cairo_new_path(cr);
    Circle(cr, 8 + i * 6, 30 - i * 2, 3.4);
    Paint(cr, Hex(0xEDE3C8), line * 0.5);
  }
}

// A candle: the body, a lighter drip layer over its top, a wick from y -6 to -16, and a flame
// whose bottom at y -12 overlaps the wick's top.
void CandleG(cairo_t* cr, double line) {
  cairo_new_path(cr);
  cairo_move_to(cr, -18, -6);
  cairo_line_to(cr, 18, -6);
  cairo_line_to(cr, 20, 42);
  cairo_curve_to(cr, 8, 48, -8, 48, -20, 42);
  cairo_close_path(cr);
  Paint(cr, Hex(0xF3E6C8), line, -20, 0, 20, 0);
  // Drips.
  cairo_new_path(cr);
  // The drip shape shares the body's top edge and hangs down in uneven tongues reaching y 18 and
  // 24.
  cairo_move_to(cr, -18, -6);
  cairo_line_to(cr, 18, -6);
  cairo_line_to(cr, 18, 4);
  cairo_curve_to(cr, 14, 4, 12, 18, 8, 18);
  cairo_curve_to(cr, 4, 18, 4, 6, 0, 6);
  cairo_curve_to(cr, -6, 6, -6, 24, -11, 24);
  cairo_curve_to(cr, -16, 24, -14, 6, -18, 6);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xFFF6E4));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -6);
  cairo_line_to(cr, 0, -16);
  SetColor(cr, Hex(0x3A2A20));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Flame(cr, 0, -12, 30, 40, line);
}

void RabbitG(cairo_t* cr, double line) {
  Color fur = Hex(0xF4F1EC);
  // Ears (the left one notched).
  cairo_new_path(cr);
  cairo_move_to(cr, -18, -12);
  cairo_curve_to(cr, -30, -40, -24, -54, -16, -52);
  cairo_curve_to(cr, -10, -50, -6, -30, -6, -14);
  cairo_close_path(cr);
  Paint(cr, fur, line);
  cairo_new_path(cr);
  // This ear's outline steps in to (20, -42) between two straight segments, which cuts the notch.
  cairo_move_to(cr, 6, -14);
  cairo_curve_to(cr, 8, -34, 16, -52, 24, -50);
  cairo_line_to(cr, 20, -42);
  cairo_line_to(cr, 27, -40);
  cairo_curve_to(cr, 26, -28, 22, -20, 18, -12);
  cairo_close_path(cr);
  Paint(cr, fur, line);
  // Head.
  cairo_new_path(cr);
  // The head is drawn after the ears so it covers their bases; its gradient box is shifted down to
  // match the ellipse centred at y 8.
  Ellipse(cr, 0, 8, 32, 28);
  Paint(cr, fur, line, -30, -20, 30, 36);
  MonsterEyes(cr, -12, 12, 2, 5, Hex(0xE0262E));
  // Scar over the right eye.
  cairo_move_to(cr, 8, -10);
  cairo_line_to(cr, 18, 12);
  SetColor(cr, Hex(0xA0606A));
  cairo_set_line_width(cr, line * 0.8);
  cairo_stroke(cr);
  // Sabre tusks.
  for (int s : {-1, 1}) {
    cairo_new_path(cr);
    cairo_move_to(cr, s * 4, 20);
    cairo_curve_to(cr, s * 6, 32, s * 10, 40, s * 14, 46);
    cairo_curve_to(cr, s * 14, 36, s * 12, 26, s * 11, 20);
    cairo_close_path(cr);
    Paint(cr, Hex(0xF2E7C9), line * 0.8);
  }
  cairo_new_path(cr);
  Polygon(cr, {{-4, 12}, {4, 12}, {0, 17}});
  SetColor(cr, Hex(0xE08A9A));
  cairo_fill(cr);
}

void MordexG(cairo_t* cr, double line) {
  // The emperor: a horned crown-helm of black iron and gold, a crimson gem.
  Color iron = Hex(0x2A2A36);
  Color gold = Hex(0xD4A73A);
  // Horns first, mirrored by cairo_scale(s, 1). Then come the helm, the crown band, the gem and
  // the eye slit.
  for (int s : {-1, 1}) {
    cairo_save(cr);
    cairo_scale(cr, s, 1);
    cairo_new_path(cr);
    cairo_move_to(cr, 18, -6);
    cairo_curve_to(cr, 34, -14, 44, -30, 40, -52);
    cairo_curve_to(cr, 50, -34, 46, -10, 28, 6);
    cairo_close_path(cr);
    Paint(cr, Hex(0xE8E0C8), line);
    cairo_restore(cr);
  }
  cairo_new_path(cr);
  // The helm outline turns up and across at x ±12 to ±14 between y 14 and 40, so that region is
  // left unpainted below the helm.
  cairo_move_to(cr, -30, 40);
  cairo_curve_to(cr, -34, 0, -24, -22, 0, -24);
  cairo_curve_to(cr, 24, -22, 34, 0, 30, 40);
  cairo_line_to(cr, 14, 40);
  cairo_line_to(cr, 12, 14);
  cairo_line_to(cr, -12, 14);
  cairo_line_to(cr, -14, 40);
  cairo_close_path(cr);
  Paint(cr, iron, line);
  // Crown points.
  cairo_new_path(cr);
  cairo_move_to(cr, -28, -10);
  cairo_line_to(cr, -22, -34);
  cairo_line_to(cr, -12, -18);
  cairo_line_to(cr, 0, -42);
  cairo_line_to(cr, 12, -18);
  cairo_line_to(cr, 22, -34);
  cairo_line_to(cr, 28, -10);
  cairo_curve_to(cr, 10, -16, -10, -16, -28, -10);
  cairo_close_path(cr);
  Paint(cr, gold, line);
  cairo_new_path(cr);
  Diamond(cr, 0, -4, 7, 9);
  Paint(cr, Hex(0xD0243A), line * 0.7);
  // Eye slit glow.
  cairo_new_path(cr);
  cairo_rectangle(cr, -20, 8, 40, 4);
  SetColor(cr, Hex(0xE8C860));
  cairo_fill(cr);
}

}  // namespace

// Picks a class glyph by index 0 to 12; any other value, negative or above 12, draws MordexG.
void ClassGlyph(cairo_t* cr, int c, double line) {
  switch (c) {
    case 0: Hero(cr, line); break;
    case 1: Fighter(cr, line); break;
    case 2: Soldier(cr, line); break;
    case 3: Guard(cr, line); break;
    case 4: Hunter(cr, line); break;
    case 5: Assassin(cr, line); break;
    case 6: Mage(cr, line); break;
    case 7: Alchemist(cr, line); break;
    case 8: SlimeG(cr, line); break;
    case 9: SquidManG(cr, line); break;
    case 10: LizardG(cr, line); break;
    case 11: CandleG(cr, line); break;
    case 12: RabbitG(cr, line); break;
    default: MordexG(cr, line); break;
  }
}

}  // namespace assetgen::glyph
