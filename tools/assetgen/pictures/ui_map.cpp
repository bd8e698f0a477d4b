// The strategy map's pieces: spot tiles, the cursor ring, route strip and
// arrows, the party markers of the three camps, the heal sparkle, and the
// map's windows (party menu, party status, preparation, battle confirmation).
#include <cmath>
#include <string>

#include "pictures/draw.h"
#include "pictures/icons_glyphs.h"
#include "pictures/picture.h"
#include "pictures/text.h"
#include "pictures/ui_style.h"

namespace assetgen {
namespace {

using namespace ui;

// ---- Spot tiles (64×64, the tile itself within radius 25) -----------------

void Disc(cairo_t* cr, double cx, double cy, double r, Color stone) {
  // Drop shadow first, so the disc painted next covers all but its lower-right edge: the ellipse
  // is shifted 1.5 right and 3 down and is a little wider than tall (r+1 against 0.95r), so the
  // tile seems to stand off the ground.
  Ellipse(cr, cx + 1.5, cy + 3, r + 1, r * 0.95);
  SetColor(cr, Color{0, 0, 0, 0.35});
  cairo_fill(cr);
  Circle(cr, cx, cy, r);
  // The gradient's light point sits up and to the left of centre (0.4r, 0.45r away). Its outer
  // circle is 1.1r, so the darkest stop falls just beyond the disc's edge and the rim never turns
  // fully to the shade colour.
  SetRadial2(cr, cx - r * 0.4, cy - r * 0.45, 0, cx, cy, r * 1.1,
             {{0, Lighten(stone, 0.35)}, {0.6, stone}, {1, Shade(stone, 0.3)}});
  cairo_fill(cr);
  // Bevel ring.
  Circle(cr, cx, cy, r - 1.5);
  SetLinear(cr, cx - r, cy - r, cx + r, cy + r,
            {{0, Color{1, 1, 1, 0.55}}, {0.5, Color{1, 1, 1, 0}}, {1, Color{0, 0, 0, 0.35}}});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  Circle(cr, cx, cy, r - 0.5);
  SetColor(cr, Shade(stone, 0.6));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// A stone rampart with four round towers: the spot is fortified (a strong spot heals).
void Walls(cairo_t* cr, double cx, double cy, double r, Color stone) {
  // Both circles go into one path and are filled with the even-odd rule, so only the band between
  // them is painted. For r=25 that is a wall from radius 19 to 24, hugging the radius-19 disc the
  // tiles draw first; the stroke outlines both edges.
  Circle(cr, cx, cy, r - 1);
  Circle(cr, cx, cy, r - 6);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetLinear(cr, cx - r, cy - r, cx + r, cy + r, {{0, Lighten(stone, 0.3)}, {0.5, stone}, {1, Shade(stone, 0.35)}});
  cairo_fill_preserve(cr);
  SetColor(cr, Shade(stone, 0.6));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Fill rule is part of the cairo context's state, so it is put back to winding here. Otherwise
  // the tower circles below, and any later fill on this context, would still use even-odd.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  for (int i = 0; i < 4; ++i) {
    // Towers stand at 45°, 135°, 225° and 315°, on radius r-3.5: the middle of the wall band (r-1
    // and r-6 average to r-3.5). For r=25 the 45° tower sits at about (47.2, 47.2), and with its
    // offset shadow it reaches about 53, inside the 64-pixel tile.
    double a = M_PI / 4 + i * M_PI / 2;
    double tx = cx + (r - 3.5) * std::cos(a), ty = cy + (r - 3.5) * std::sin(a);
    Circle(cr, tx + 0.6, ty + 1, 5.2);
    SetColor(cr, Color{0, 0, 0, 0.3});
    cairo_fill(cr);
    Circle(cr, tx, ty, 5);
    SetRadial2(cr, tx - 2, ty - 2, 0, tx, ty, 5.5, {{0, Lighten(stone, 0.45)}, {1, Shade(stone, 0.25)}});
    cairo_fill_preserve(cr);
    SetColor(cr, Shade(stone, 0.6));
    // Strokes with the 1-pixel width set before the loop.
    cairo_stroke(cr);
    Circle(cr, tx, ty, 2.2);
    SetColor(cr, Shade(stone, 0.45));
    cairo_fill(cr);
  }
}

// Pole from y+12 up to y-10. The flag hangs from its top as a triangle pointing right to x+14,
// between y-10 and y-1.
void Pennant(cairo_t* cr, double x, double y, Color flag) {
  cairo_move_to(cr, x, y + 12);
  cairo_line_to(cr, x, y - 10);
  SetColor(cr, Hex(0x3A2A20));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  Polygon(cr, {{x + 1, y - 10}, {x + 14, y - 6}, {x + 1, y - 1}});
  FillStroke(cr, flag, Shade(flag, 0.55), 1);
}

void Tower(cairo_t* cr, double cx, double cy, Color c) {
  // A small keep with three merlons and a door.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 7, cy + 8);
  cairo_line_to(cr, cx - 7, cy - 6);
  // Each pass steps 5.6 along the top and raises a 2.8-wide merlon to cy-9 before dropping back to
  // cy-6.
  for (int i = 0; i < 3; ++i) {
    double x = cx - 7 + i * 5.6;
    cairo_line_to(cr, x, cy - 9);
    cairo_line_to(cr, x + 2.8, cy - 9);
    cairo_line_to(cr, x + 2.8, cy - 6);
    cairo_line_to(cr, x + 5.6, cy - 6);
  }
  cairo_line_to(cr, cx + 7, cy - 9);
  cairo_line_to(cr, cx + 7, cy + 8);
  cairo_close_path(cr);
  FillStroke(cr, c, Shade(c, 0.6), 1);
  // Door: its corner radius of 2.5 is half its width, so its top is a full semicircle. It runs
  // from cy+1 to cy+8, the keep's base.
  RoundRect(cr, cx - 2.5, cy + 1, 5, 7, 2.5);
  SetColor(cr, Shade(c, 0.65));
  cairo_fill(cr);
}

// Every spot tile centres a radius-19 disc in the 64×64 piece; the walls of the other three kinds
// reach radius 25.
void PaintVertex(cairo_t* cr, int, int) { Disc(cr, 32, 32, 19, Hex(0xCFC6B2)); }

// Drawn in layers, each over the last: disc, then the ring of walls around it, then the keep in
// the middle.
void PaintVertexStrong(cairo_t* cr, int, int) {
  Disc(cr, 32, 32, 19, Hex(0xC6B48E));
  Walls(cr, 32, 32, 25, Hex(0x9A8A6A));
  Tower(cr, 32, 32, Hex(0x8A6E4A));
}

// A faint light circle of radius 12.5 brightens the centre. The pennant's pole stands 4 pixels
// left of centre, and its flag reaches right to x 42.
void PaintVertexStart(cairo_t* cr, int, int) {
  Disc(cr, 32, 32, 19, Hex(0x4E8EE0));
  Walls(cr, 32, 32, 25, Hex(0xC8A046));
  Circle(cr, 32, 32, 12.5);
  SetColor(cr, Hex(0xF2EFE6, 0.25));
  cairo_fill(cr);
  Pennant(cr, 28, 33, Hex(0xF2EFE6));
}

// The star is centred one pixel below the middle, at (32, 33).
void PaintVertexGoal(cairo_t* cr, int, int) {
  Disc(cr, 32, 32, 19, Hex(0xE8C050));
  Walls(cr, 32, 32, 25, Hex(0xB08A3A));
  Star(cr, 32, 33, 11, 4.6, 5);
  FillStroke(cr, Hex(0xFFF6C8), Hex(0x8A5A14), 1.2);
}

void PaintDestination(cairo_t* cr, int, int) {
  const double cx = 32, cy = 32;
  // Soft glow, the ring, and four brackets at the diagonals.
  Circle(cr, cx, cy, 31.5);
  // Glow stops in pixels: transparent at radius 22, strongest at 22 + 0.6×10 = 28 (exactly the
  // ring's radius), then transparent again at 32, the tile's edge.
  SetRadial(cr, cx, cy, 22, 32, {{0, Hex(0xFF8331, 0)}, {0.6, Hex(0xFF8331, 0.45)}, {1, Hex(0xFF8331, 0)}});
  cairo_fill(cr);
  // A 5.5-wide dark stroke under a 3.5-wide gradient stroke on the same circle leaves a 1-pixel
  // dark edge on each side of the ring.
  Circle(cr, cx, cy, 28);
  SetColor(cr, Hex(0x7A2A0A));
  cairo_set_line_width(cr, 5.5);
  cairo_stroke(cr);
  Circle(cr, cx, cy, 28);
  SetLinear(cr, 0, 0, 64, 64, {{0, Hex(0xFFE08A)}, {0.5, Hex(0xFF8331)}, {1, Hex(0xE0501E)}});
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  // Each bracket is drawn pointing along +x, from 26 out to its tip at 32, in a frame turned about
  // the centre by 45° plus 90° per step. That places one at each diagonal. Save and restore keep
  // the rotations from adding up.
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, M_PI / 4 + i * M_PI / 2);
    Polygon(cr, {{26, -5}, {32, 0}, {26, 5}});
    FillStroke(cr, Hex(0xFFF2C8), Hex(0x7A2A0A), 1);
    cairo_restore(cr);
  }
}

// The colour depends only on x, so every row of the strip is the same. The stops mirror each other
// about 0.5, and both outer edges are fully transparent.
void PaintEdge(cairo_t* cr, int w, int h) {
  // The road strip across its width: dark verges, packed earth, a lighter middle.
  cairo_rectangle(cr, 0, 0, w, h);
  SetLinear(cr, 0, 0, w, 0,
            {{0, Hex(0x4A3420, 0.0)},
             {0.08, Hex(0x4A3420, 0.85)},
             {0.2, Hex(0xB89868)},
             {0.5, Hex(0xE8D8B0)},
             {0.8, Hex(0xB89868)},
             {0.92, Hex(0x4A3420, 0.85)},
             {1, Hex(0x4A3420, 0.0)}});
  cairo_fill(cr);
}

// Shaft from x 1 to 8 and y 5 to 10. The head runs from x 8 to its tip at (15, 7.5), the vertical
// middle of the 15-pixel piece.
void PaintRouteCursor(cairo_t* cr, int, int) {
  // An arrow pointing right (the map turns it along the route).
  Polygon(cr, {{1, 5}, {8, 5}, {8, 1}, {15, 7.5}, {8, 14}, {8, 10}, {1, 10}});
  SetLinear(cr, 0, 0, 0, 15, {{0, Hex(0xFFF6D0)}, {1, Hex(0xFFB040)}});
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x6A2A08));
  cairo_set_line_width(cr, 1.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// ---- Party markers ----------------------------------------------------------

// A heater shield from (x0, top) to (x1, top), its point at (cx, bottom).
void ShieldPath(cairo_t* cr, double x0, double x1, double top, double bottom) {
  // Sides run straight down to 45% of the height, then curve in to the point. The top edge bows
  // upward: it starts and ends at top+2, with its control points at top-1. Example, the player
  // marker (4, 36, 3, 39): cx is 20 and mid is 3 + 36×0.45 = 19.2.
  const double cx = (x0 + x1) / 2, mid = top + (bottom - top) * 0.45;
  // The path is started afresh, so callers can use it to fill as well as to clip.
  cairo_new_path(cr);
  cairo_move_to(cr, x0, top + 2);
  cairo_curve_to(cr, x0 + (x1 - x0) * 0.25, top - 1, x1 - (x1 - x0) * 0.25, top - 1, x1, top + 2);
  cairo_line_to(cr, x1, mid);
  cairo_curve_to(cr, x1, mid + (bottom - mid) * 0.5, cx + (x1 - cx) * 0.4, bottom - 3, cx, bottom);
  cairo_curve_to(cr, cx - (cx - x0) * 0.4, bottom - 3, x0, mid + (bottom - mid) * 0.5, x0, mid);
  cairo_close_path(cr);
}

// The ground shadow is centred one pixel right of the point and is 0.6 of the shield's width
// across.
void ShieldBody(cairo_t* cr, double x0, double x1, double top, double bottom, Color c, Color rim, double rimW) {
  // Shadow on the ground, then the face, then the rim.
  Ellipse(cr, (x0 + x1) / 2 + 1, bottom - 1.5, (x1 - x0) * 0.3, 2.2);
  SetColor(cr, Color{0, 0, 0, 0.35});
  cairo_fill(cr);
  ShieldPath(cr, x0, x1, top, bottom);
  SetLinear(cr, x0, top, x1, bottom, {{0, Lighten(c, 0.3)}, {0.5, c}, {1, Shade(c, 0.35)}});
  cairo_fill_preserve(cr);
  // The dark stroke is rimW+1.6 wide, and the lighter stroke over it is rimW wide. That leaves 0.8
  // pixels of dark on each side of the rim.
  SetColor(cr, Shade(rim, 0.6));
  cairo_set_line_width(cr, rimW + 1.6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  SetLinear(cr, x0, top, x1, bottom, {{0, Lighten(rim, 0.4)}, {0.5, rim}, {1, Shade(rim, 0.3)}});
  cairo_set_line_width(cr, rimW);
  cairo_stroke(cr);
  // A light sheen on the upper left quarter.
  cairo_save(cr);
  ShieldPath(cr, x0, x1, top, bottom);
  cairo_clip(cr);
  Polygon(cr, {{x0, top}, {(x0 + x1) / 2, top}, {x0, top + (bottom - top) * 0.6}});
  SetColor(cr, Color{1, 1, 1, 0.12});
  cairo_fill(cr);
  cairo_restore(cr);
}

void Crown(cairo_t* cr, double cx, double top, double w) {
  // Height is 0.55 of the width. For the bosses' w=22 this gives h=12.1: from top 1 the base lands
  // at 13.1, at the boss shield's top of 13.
  const double h = w * 0.55;
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w / 2, top + h);
  cairo_line_to(cr, cx - w / 2 - 1, top + h * 0.2);
  cairo_line_to(cr, cx - w / 4, top + h * 0.55);
  cairo_line_to(cr, cx, top);
  cairo_line_to(cr, cx + w / 4, top + h * 0.55);
  cairo_line_to(cr, cx + w / 2 + 1, top + h * 0.2);
  cairo_line_to(cr, cx + w / 2, top + h);
  cairo_close_path(cr);
  SetLinear(cr, 0, top, 0, top + h, {{0, Hex(0xFFF0A0)}, {1, Hex(0xD89A20)}});
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x6A4208));
  cairo_set_line_width(cr, 1.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Jewels sit at the three prong tips. The x == cx test puts the middle jewel at the top and the
  // outer two at top + 0.2h; the outer tips reach one pixel past the crown's width.
  for (double x : {cx - w / 2 - 1, cx, cx + w / 2 + 1}) {
    Circle(cr, x, x == cx ? top : top + h * 0.2, 1.8);
    SetColor(cr, Hex(0xE0262E));
    cairo_fill(cr);
  }
}

void PaintPlayerMarker(cairo_t* cr, int w, int, Color c, int number) {
  // With w=40 the shield spans x 4 to 36 and y 3 to 39. The number is centred at its middle, (20,
  // 19.5).
  ShieldBody(cr, 4, w - 4, 3, 39, c, Hex(0xE2B340), 2);
  TextStyle t;
  t.size = 25;
  t.color = Hex(0xFFFFFF);
  t.outline = 2.2;
  t.outlineColor = Mix(Shade(c, 0.7), Hex(0x101020), 0.4);
  DrawTextCentered(cr, std::to_string(number), w / 2.0, 19.5, t);
}

// Each sword is drawn in a frame turned ±45° about the centre and scaled by s. Coordinates and
// stroke widths are therefore in sword units: tip at -13, guard from 5 to 7.2, grip down to 12.2.
void CrossedSwords(cairo_t* cr, double cx, double cy, double s) {
  for (int k : {-1, 1}) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, k * M_PI / 4);
    cairo_scale(cr, s, s);
    // Blade.
    Polygon(cr, {{0, -13}, {2, -10}, {2, 5}, {-2, 5}, {-2, -10}});
    FillStroke(cr, Hex(0xE8ECF4), Hex(0x3A3A48), 0.9);
    cairo_rectangle(cr, -5, 5, 10, 2.2);
    FillStroke(cr, Hex(0xC8A046), Hex(0x4A3A10), 0.7);
    cairo_rectangle(cr, -1.2, 7.2, 2.4, 5);
    SetColor(cr, Hex(0x3A2A20));
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void Claws(cairo_t* cr, double cx, double cy, double s) {
  // Three tapered claw slashes.
  for (int i = -1; i <= 1; ++i) {
    // The three slashes are spaced 6.5 scaled units apart, about the centre.
    const double x = cx + i * 6.5 * s;
    cairo_new_path(cr);
    cairo_move_to(cr, x - 5 * s, cy - 11 * s);
    // The two curves share their endpoints, which closes the slash into a thin crescent.
    cairo_curve_to(cr, x + 1 * s, cy - 6 * s, x + 3.5 * s, cy + 2 * s, x + 3 * s, cy + 12 * s);
    cairo_curve_to(cr, x + 1 * s, cy + 3 * s, x - 1.5 * s, cy - 4 * s, x - 5 * s, cy - 11 * s);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x2A1E08));
    cairo_set_line_width(cr, 2.2 * s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroke first, then fill. The fill covers the inner half of the 2.2s stroke, leaving a dark
    // outline 1.1s wide.
    cairo_stroke_preserve(cr);
    SetColor(cr, Hex(0xF6D080));
    cairo_fill(cr);
  }
}

void PaintEnemyMarker(cairo_t* cr, int w, int h, bool boss) {
  // A boss's shield starts lower (13 against 3) to leave room for the crown, and is inset 10
  // rather than 8. With 60×50 the boss swords sit at y 13 + 37×0.46 ≈ 30.0; the plain marker's sit
  // at 3 + 47×0.46 ≈ 24.6.
  const double top = boss ? 13 : 3;
  const double x0 = boss ? 10 : 8, x1 = w - x0;
  ShieldBody(cr, x0, x1, top, h - 1, kCrimson, boss ? Hex(0xF0C040) : kIron, boss ? 3 : 2.4);
  // A brass bar across the top, then crossed swords.
  cairo_save(cr);
  ShieldPath(cr, x0, x1, top, h - 1);
  cairo_clip(cr);
  // The brass bar is clipped to the shield outline, so its ends follow the curved top edge; it
  // spans top+1 to top+5.
  cairo_rectangle(cr, 0, top + 1, w, 4);
  SetColor(cr, WithAlpha(kBrass, 0.9));
  cairo_fill(cr);
  cairo_restore(cr);
  CrossedSwords(cr, w / 2.0, top + (h - top) * 0.46, boss ? 1.05 : 1.2);
  if (boss) Crown(cr, w / 2.0, 1, 22);
}

// Same shield layout as the enemy marker, but with claws a little higher (0.45 of the height) and
// no brass bar.
void PaintOtherMarker(cairo_t* cr, int w, int h, bool boss) {
  const double top = boss ? 13 : 3;
  const double x0 = boss ? 10 : 8, x1 = w - x0;
  ShieldBody(cr, x0, x1, top, h - 1, kOlive, boss ? Hex(0xF0C040) : kAmber, boss ? 3 : 2.4);
  Claws(cr, w / 2.0, top + (h - top) * 0.45, boss ? 1.0 : 1.15);
  if (boss) Crown(cr, w / 2.0, 1, 22);
}

void PaintHeal(cairo_t* cr, int, int) {
  // Nine 13×13 frames: a sparkle that swells, flashes and fades.
  const double size[9] = {1.6, 3, 4.5, 6, 6.4, 5.6, 4.4, 3.2, 2};
  const double alpha[9] = {0.9, 1, 1, 1, 1, 0.9, 0.7, 0.5, 0.3};
  for (int f = 0; f < 9; ++f) {
    // Frame f is centred at 13f + 6.5, so the 9 frames fill the 117-pixel strip.
    const double cx = 13 * f + 6.5, cy = 6.5, r = size[f], a = alpha[f];
    // The glow radius is capped at 6.4, which keeps it inside the 13-pixel frame. At f=4, for
    // example, 6.4 × 1.1 = 7.04 is cut to 6.4.
    Circle(cr, cx, cy, std::min(6.4, r * 1.1));
    SetRadial(cr, cx, cy, 0, std::min(6.4, r * 1.1), {{0, Hex(0xC8FFA0, 0.7 * a)}, {1, Hex(0x60E080, 0)}});
    cairo_fill(cr);
    Star(cr, cx, cy, r, r * 0.28, 4);
    SetColor(cr, Hex(0xF4FFE8, a));
    cairo_fill(cr);
    // Only frames 3 to 5, the largest, add a second, smaller star turned 45°: the flash.
    if (f >= 3 && f <= 5) {
      Star(cr, cx, cy, r * 0.6, r * 0.2, 4, M_PI / 4);
      SetColor(cr, Hex(0xB8FF90, a * 0.9));
      cairo_fill(cr);
    }
  }
}

// ---- Windows ----------------------------------------------------------------

void PaintHighSpeed(cairo_t* cr, int w, int h) {
  // The radius-27 disc and its 3-wide ring reach 28.5 from the centre, inside the 60-pixel piece.
  // The shadow is the same disc offset by (1, 2).
  const double cx = w / 2.0, cy = h / 2.0;
  Circle(cr, cx + 1, cy + 2, 27);
  SetColor(cr, Color{0, 0, 0, 0.4});
  cairo_fill(cr);
  Circle(cr, cx, cy, 27);
  SetRadial2(cr, cx - 8, cy - 10, 2, cx, cy, 28, {{0, Hex(0x3A4A78)}, {1, Hex(0x10162A)}});
  cairo_fill_preserve(cr);
  SetLinear(cr, 0, 0, w, h, {{0, Hex(0xFFE8A0)}, {0.5, Hex(0xE2B340)}, {1, Hex(0x8A6418)}});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Two 13-wide triangles at dx -11 and 3 leave a 1-pixel gap between them. Together they span
  // cx-11 to cx+16, and the label sits below them at cy+17.
  for (double dx : {-11.0, 3.0}) {
    Polygon(cr, {{cx + dx, cy - 12}, {cx + dx + 13, cy - 1}, {cx + dx, cy + 10}});
    SetLinear(cr, 0, cy - 12, 0, cy + 10, {{0, Hex(0xFFFFFF)}, {1, Hex(0xFFC860)}});
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x5A3A08));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  TextStyle t;
  t.font = Font::Figure;
  t.size = 16;
  t.color = Hex(0xFFE8A0);
  DrawTextCentered(cr, "x2", cx, cy + 17, t);
}

void PaintPartyMenu(cairo_t* cr, int w, int h) { Window(cr, 0.5, 0.5, w - 1, h - 1); }

void PaintPartyStatus(cairo_t* cr, int w, int h) {
  Window(cr, 0.5, 0.5, w - 1, h - 1);
  TextStyle t;
  t.size = 15;
  t.color = Hex(0xE8D8A8);
  // The rule runs from 120 to w-36 (w-156 long). That mirrors the title's left margin of 36: for
  // w=372 it ends at 336.
  DrawText(cr, "部隊の状態", 36, 27, t);
  Rule(cr, 120, 22, w - 156, 1, Hex(0xC8A046));
}

void PaintPreparation(cairo_t* cr, int, int) {
  // Only the window frame is drawn, at the left of a full-screen canvas.
  Window(cr, 24, 14, 252, 436, 12);
}

void PaintConfirm(cairo_t* cr, int, int, bool defend) {
  // The window spans x 236 to 1044, centred on 640, as are the heading and the rule from 440 to
  // 840.
  const double x = 236, y = 28, w = 808, h = 418;
  Window(cr, x, y, w, h, 12);
  Heading(cr, defend ? "迎撃準備" : "攻撃確認", 640, 74, 30, Hex(0xF6EBD0), Align::Center);
  Rule(cr, 440, 86, 400);
  // Column labels over the two parties: the other camp on the left, ours on the right.
  TextStyle lab;
  lab.size = 20;
  lab.color = Hex(0xF2E6CC);
  DrawText(cr, defend ? "侵攻部隊" : "敵部隊", 270, 104, lab);
  DrawText(cr, defend ? "迎撃部隊" : "自部隊", 710, 104, lab);
  // The two 300-wide columns, 270–570 and 710–1010, sit 70 pixels either side of the centre line.
  cairo_rectangle(cr, 270, 108, 300, 2);
  SetColor(cr, WithAlpha(kCrimson, 0.9));
  cairo_fill(cr);
  cairo_rectangle(cr, 710, 108, 300, 2);
  SetColor(cr, WithAlpha(kAzure, 0.95));
  cairo_fill(cr);
  // Plate wells behind the five rows of each side.
  for (int i = 0; i < 5; ++i) {
    for (double px : {270.0, 710.0}) {
      // Row i's well starts at 114.5 + 50i and is 44 high, leaving 6-pixel gaps. The fifth well
      // ends at 358.5, above the button at 380.
      RoundRect(cr, px, 110 + 50 * i + 0.5 + 4, 300, 44, 4);
      SetColor(cr, Hex(0x000000, 0.22));
      cairo_fill(cr);
    }
  }
  // "VS" between the columns.
  TextStyle vs;
  vs.size = 44;
  vs.color = Hex(0xF4D070);
  vs.outline = 3;
  vs.outlineColor = Hex(0x3A1A0A);
  vs.shadowDx = 2;
  vs.shadowDy = 3;
  DrawTextCentered(cr, "VS", 640, 232, vs);
  // The start button.
  BevelPlate(cr, 850, 380, 160, 40, 6, defend ? Hex(0x2A5AA8) : Hex(0xA02A38), 2);
  TextStyle b;
  b.size = 22;
  b.color = Hex(0xFFFFFF);
  b.outline = 1.5;
  b.outlineColor = Hex(0x10101A, 0.8);
  DrawTextCentered(cr, defend ? "迎撃開始" : "攻撃開始", 930, 400, b);
  TextStyle hint;
  hint.size = 16;
  hint.color = Hex(0xC8C0A8);
  DrawText(cr, defend ? "決定キーで隊列の入れ替え・左右キーで迎撃部隊の切替"
                      : "決定キーで隊列の入れ替え",
           270, 406, hint);
}

// Each name is given the canvas size its painter's fixed coordinates are laid out for, for example
// 117×13 for the nine heal frames.
Registrar reg([] {
  ui::AddPiece("MapTip_Vertex", 64, 64, PaintVertex);
  ui::AddPiece("MapTip_VertexStrong", 64, 64, PaintVertexStrong);
  ui::AddPiece("MapTip_VertexStart", 64, 64, PaintVertexStart);
  ui::AddPiece("MapTip_VertexGoal", 64, 64, PaintVertexGoal);
  ui::AddPiece("MapTip_Destination", 64, 64, PaintDestination);
  ui::AddPiece("MapTip_Edge", 10, 10, PaintEdge);
  ui::AddPiece("MapTip_RouteCursor", 16, 15, PaintRouteCursor);
  const Color markers[4] = {Hex(0x3576D0), Hex(0x2FA3A0), Hex(0x6A5CC9), Hex(0x58B6EA)};
  for (int i = 0; i < 4; ++i) {
    Color c = markers[i];
    // c and i are captured by value, so each of the four pieces keeps its own colour and its
    // number, 1 to 4, after the loop ends.
    ui::AddPiece("MapTip_Player" + std::to_string(i + 1), 40, 40,
        [c, i](cairo_t* cr, int w, int h) { PaintPlayerMarker(cr, w, h, c, i + 1); });
  }
  ui::AddPiece("MapTip_Enemy", 60, 50, [](cairo_t* cr, int w, int h) { PaintEnemyMarker(cr, w, h, false); });
  ui::AddPiece("MapTip_EnemyBoss", 60, 50, [](cairo_t* cr, int w, int h) { PaintEnemyMarker(cr, w, h, true); });
  ui::AddPiece("MapTip_Other", 60, 50, [](cairo_t* cr, int w, int h) { PaintOtherMarker(cr, w, h, false); });
  ui::AddPiece("MapTip_OtherBoss", 60, 50, [](cairo_t* cr, int w, int h) { PaintOtherMarker(cr, w, h, true); });
  ui::AddPiece("MapEffect_Heal", 117, 13, PaintHeal);
  ui::AddPiece("MapUI_HighSpeed", 60, 60, PaintHighSpeed);
  ui::AddPiece("MapUI_PartyMenu", 240, 278, PaintPartyMenu);
  ui::AddPiece("MapUI_PartyStatus", 372, 322, PaintPartyStatus);
  ui::AddPiece("MapUI_Preparation", 1280, 720, PaintPreparation);
  ui::AddPiece("MapUI_AttackConfirm", 1280, 720, [](cairo_t* cr, int w, int h) { PaintConfirm(cr, w, h, false); });
  ui::AddPiece("MapUI_DefendConfirm", 1280, 720, [](cairo_t* cr, int w, int h) { PaintConfirm(cr, w, h, true); });
});

}  // namespace
}  // namespace assetgen
