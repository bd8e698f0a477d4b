// The strategy-map grounds, seen from above: meadows, woods, hills, rivers
// and lakes, with paths along the routes of the chapters that use them and
// small settlements by the strong spots. The game draws spots and routes on top.
#include <algorithm>
#include <cmath>
#include <vector>

#include "pictures/bg_paint.h"
#include "pictures/draw.h"
#include "pictures/picture.h"

namespace assetgen {
namespace {

// Paints the top-down strategy-map backgrounds, one per MapSpec registered at the end. Chapters()
// holds each chapter's spots and routes, where routes are pairs of spot indices. Clearance
// measures how far a point lies from those spots and routes, so that fields, settlements, woods
// and hills stay off them. PaintMap draws layers in a fixed order from one Rng seeded by the
// theme: ground, blotches, fields, lakes and rivers, then for a chapter map its fort rings, paths,
// bridges and settlements, then woods, hills and peaks, then the frame. Every random piece comes
// from that single Rng in this order, so adding or moving a draw changes everything drawn after
// it.
struct Spot {
  double x, y;
  // A strong spot gets settlements around it, or on chapter 6 a fort ring instead.
  bool strong;
};
struct Route {
  // Indices into the same chapter's spots vector, used without bounds checks by Clearance, Bridges
  // and Paths, so they must be below spots.size().
  int a, b;
};
struct Chapter {
  // ChapterOf searches by this number, not by position; 13 and 15 are absent from the table.
  int number;
  std::vector<Spot> spots;
  std::vector<Route> routes;
};

// The chapters' spots and routes, as the chapter maps place them.
const std::vector<Chapter>& Chapters() {
  // A function-local static is built once on first call, so the Chapter pointers Clearance stores
  // stay valid for the rest of the program.
  static const std::vector<Chapter> c = {
    {1, {{277, 571, true}, {426, 498, false}, {563, 432, false}, {684, 317, false}, {524, 270, true}, {803, 215, false}, {966, 116, true}},
     {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {3, 5}, {5, 6}}},
    {2, {{134, 182, true}, {278, 224, false}, {431, 248, false}, {586, 269, true}, {555, 390, false}, {470, 509, true}, {747, 242, false}, {893, 275, false}, {995, 367, false}, {1054, 479, true}},
     {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {3, 6}, {4, 5}, {6, 7}, {7, 8}, {8, 9}}},
    {3, {{368, 569, true}, {264, 463, false}, {230, 316, false}, {274, 179, true}, {529, 551, false}, {686, 489, false}, {746, 329, true}, {594, 241, false}, {425, 184, false}, {921, 304, false}, {1073, 252, true}},
     {{0, 1}, {0, 4}, {1, 2}, {2, 3}, {3, 8}, {4, 5}, {5, 6}, {6, 7}, {6, 9}, {7, 8}, {9, 10}}},
    {4, {{210, 426, true}, {418, 461, false}, {341, 291, false}, {512, 340, true}, {686, 361, false}, {546, 189, false}, {688, 231, false}, {868, 347, false}, {771, 483, false}, {969, 466, false}, {601, 595, false}, {411, 619, true}, {1047, 277, false}, {876, 175, false}, {1053, 118, true}},
     {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4}, {3, 5}, {4, 6}, {4, 7}, {4, 8}, {5, 6}, {7, 9}, {7, 12}, {7, 13}, {8, 9}, {8, 10}, {10, 11}, {12, 14}, {13, 14}}},
    {5, {{257, 494, true}, {214, 344, false}, {264, 192, false}, {392, 329, false}, {423, 103, false}, {560, 345, false}, {598, 209, true}, {583, 91, false}, {727, 322, false}, {862, 208, true}, {746, 117, false}, {385, 565, false}, {547, 609, false}, {718, 577, false}, {874, 525, false}, {1010, 441, false}, {1066, 308, false}, {1023, 178, true}},
     {{0, 1}, {0, 11}, {1, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 7}, {5, 6}, {5, 8}, {6, 7}, {7, 10}, {8, 9}, {9, 10}, {9, 17}, {11, 12}, {12, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}}},
    {6, {{80, 360, true}, {220, 360, false}, {360, 360, false}, {500, 360, false}, {640, 360, false}, {780, 360, false}, {920, 360, false}, {1060, 360, false}, {1200, 360, true}, {280, 240, false}, {420, 240, true}, {560, 240, false}, {840, 240, false}, {980, 240, true}, {1120, 240, false}, {300, 480, false}, {410, 540, false}, {520, 600, true}, {580, 480, false}, {690, 540, false}, {860, 480, false}},
     {{0, 1}, {1, 2}, {1, 9}, {2, 3}, {2, 15}, {3, 4}, {3, 11}, {4, 5}, {4, 18}, {5, 6}, {5, 12}, {6, 7}, {6, 20}, {7, 8}, {7, 14}, {9, 10}, {10, 11}, {12, 13}, {13, 14}, {15, 16}, {16, 17}, {17, 18}, {17, 19}, {19, 20}}},
    {7, {{427, 613, true}, {310, 504, false}, {242, 380, false}, {234, 234, false}, {155, 117, false}, {557, 525, false}, {647, 418, false}, {662, 274, true}, {385, 337, false}, {518, 298, false}, {708, 572, false}, {863, 551, false}, {956, 420, false}, {822, 297, false}, {1002, 301, true}, {1161, 272, false}, {742, 149, false}, {889, 88, false}},
     {{0, 1}, {0, 5}, {1, 2}, {2, 3}, {2, 8}, {3, 4}, {5, 6}, {5, 10}, {6, 7}, {7, 9}, {7, 13}, {7, 16}, {8, 9}, {10, 11}, {11, 12}, {12, 13}, {12, 14}, {13, 14}, {14, 15}, {16, 17}}},
    {8, {{898, 641, true}, {1012, 538, false}, {1029, 408, false}, {1008, 277, false}, {1097, 160, true}, {846, 203, false}, {664, 158, false}, {744, 592, false}, {600, 506, false}, {489, 399, true}, {571, 270, false}, {335, 423, false}, {240, 528, false}, {267, 660, true}, {208, 326, false}, {215, 193, false}, {506, 124, false}, {320, 91, true}, {420, 650, true}},
     {{0, 1}, {0, 7}, {1, 2}, {2, 3}, {3, 4}, {3, 5}, {5, 6}, {6, 10}, {6, 16}, {7, 8}, {8, 9}, {9, 10}, {9, 11}, {11, 12}, {11, 14}, {12, 13}, {13, 18}, {14, 15}, {15, 17}, {16, 17}}},
    {9, {{143, 122, true}, {294, 138, false}, {439, 164, false}, {574, 192, false}, {634, 92, false}, {772, 101, true}, {160, 240, false}, {310, 274, false}, {490, 302, false}, {473, 413, false}, {440, 531, false}, {290, 570, true}, {718, 233, false}, {656, 327, false}, {844, 246, true}, {804, 340, true}, {955, 252, false}, {933, 356, false}},
     {{0, 1}, {0, 6}, {1, 2}, {2, 3}, {3, 4}, {3, 8}, {3, 12}, {4, 5}, {6, 7}, {7, 8}, {8, 9}, {8, 13}, {9, 10}, {10, 11}, {12, 14}, {13, 15}, {14, 15}, {14, 16}, {15, 17}, {16, 17}}},
    {10, {{1034, 591, true}, {937, 458, false}, {805, 351, false}, {719, 218, true}, {1060, 374, false}, {1084, 232, false}, {1034, 94, false}, {784, 508, false}, {599, 475, false}, {441, 406, false}, {271, 419, false}, {108, 479, false}},
     {{0, 1}, {1, 2}, {1, 4}, {1, 7}, {2, 3}, {4, 5}, {5, 6}, {7, 8}, {8, 9}, {9, 10}, {10, 11}}},
    {11, {{1019, 689, true}, {848, 659, false}, {805, 537, false}, {797, 407, false}, {628, 495, true}, {479, 414, false}, {978, 484, false}, {1101, 384, false}, {957, 258, true}, {816, 142, false}, {653, 284, false}, {611, 141, false}, {432, 240, true}, {260, 332, false}, {209, 165, false}, {381, 63, true}},
     {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 6}, {4, 5}, {5, 10}, {5, 13}, {6, 7}, {7, 8}, {8, 9}, {9, 11}, {10, 11}, {10, 12}, {11, 15}, {12, 13}, {13, 14}, {14, 15}}},
    {12, {{316, 594, true}, {512, 567, false}, {710, 541, false}, {910, 515, false}, {272, 439, false}, {487, 425, true}, {677, 416, false}, {870, 400, false}, {293, 290, false}, {490, 294, false}, {670, 295, true}, {852, 293, false}, {369, 145, false}, {535, 160, false}, {687, 174, false}, {848, 186, true}, {1091, 497, true}},
     {{0, 1}, {0, 4}, {1, 2}, {1, 5}, {2, 3}, {2, 6}, {3, 7}, {3, 16}, {4, 5}, {4, 8}, {5, 6}, {5, 9}, {6, 7}, {6, 10}, {7, 11}, {8, 9}, {8, 12}, {9, 10}, {9, 13}, {10, 11}, {10, 14}, {11, 15}, {12, 13}, {13, 14}, {14, 15}}},
    {14, {{163, 638, true}, {278, 534, false}, {361, 424, false}, {470, 348, false}, {587, 248, false}, {727, 173, false}, {875, 122, false}, {1030, 106, false}, {1050, 220, false}, {1180, 280, true}, {432, 543, false}, {550, 480, true}, {611, 382, false}, {681, 524, false}, {819, 537, false}, {950, 443, false}, {860, 335, false}, {886, 225, false}, {305, 315, false}, {321, 191, false}, {434, 121, false}, {584, 110, false}},
     {{0, 1}, {1, 2}, {1, 10}, {2, 3}, {2, 18}, {3, 4}, {3, 12}, {3, 18}, {4, 5}, {4, 12}, {4, 21}, {5, 6}, {5, 21}, {6, 7}, {6, 17}, {7, 8}, {8, 9}, {10, 11}, {11, 12}, {11, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}, {18, 19}, {19, 20}, {20, 21}}},
    {16, {{207, 464, true}, {311, 525, false}, {430, 563, false}, {570, 578, true}, {703, 586, false}, {846, 592, false}, {987, 581, true}, {255, 362, false}, {301, 284, false}, {365, 207, false}, {456, 155, true}, {554, 119, false}, {666, 109, false}, {788, 116, false}, {915, 122, true}, {1028, 497, false}, {1060, 400, false}, {1046, 310, true}, {1046, 233, false}, {1015, 153, false}, {559, 478, false}, {594, 381, true}},
     {{0, 1}, {0, 7}, {1, 2}, {2, 3}, {3, 4}, {3, 20}, {4, 5}, {5, 6}, {6, 15}, {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 19}, {15, 16}, {16, 17}, {17, 18}, {18, 19}, {20, 21}}},
    {17, {{90, 362, true}, {232, 360, false}, {388, 359, false}, {418, 188, false}, {426, 544, false}, {580, 364, true}, {602, 177, false}, {590, 547, false}, {768, 365, false}, {844, 83, false}, {864, 624, false}, {1073, 358, true}, {974, 172, false}, {1015, 527, false}},
     {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 6}, {5, 7}, {5, 8}, {6, 9}, {7, 10}, {8, 11}, {9, 12}, {10, 13}, {11, 12}, {11, 13}}},
    {18, {{588, 604, true}, {667, 465, true}, {582, 340, false}, {735, 259, false}, {677, 136, true}, {405, 550, true}, {304, 432, false}, {405, 299, false}, {332, 175, false}, {500, 101, false}, {818, 587, true}, {980, 467, false}, {953, 329, false}, {1006, 182, false}, {859, 102, false}},
     {{0, 1}, {0, 5}, {0, 10}, {1, 2}, {2, 3}, {3, 4}, {4, 9}, {4, 14}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {10, 11}, {11, 12}, {12, 13}, {13, 14}}},
  };
  return c;
}

// A linear search by number; any number missing from the table returns the first entry, so
// ChapterOf(13) yields chapter 1.
const Chapter& ChapterOf(int n) {
  for (const Chapter& c : Chapters())
    if (c.number == n) return c;
  return Chapters()[0];
}

// Projects the point onto the segment, clamps the parameter to [0, 1] and measures to that point:
// for segment (0,0)–(10,0), point (5,5) gives t 0.5 and distance 5, and point (15,0) gives t 1.5,
// clamped to 1, and distance 5. A zero-length segment falls back to the distance from a.
double SegDist(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// What a ground must keep clear: the spots and routes of its chapters.
struct Clearance {
  // Non-owning pointers into the static Chapters() table.
  std::vector<const Chapter*> chapters;
  bool shared = false;  // the ground of many chapters: keep off the spots only
  // The smallest distance to any spot of any listed chapter; with no chapters it stays at 1e9, so
  // every clearance test passes.
  double Spot(double x, double y) const {
    double d = 1e9;
    for (auto* c : chapters)
      for (const auto& s : c->spots) d = std::min(d, std::hypot(x - s.x, y - s.y));
    return d;
  }
  // Same as Spot but against every route segment, taking the spot coordinates through the route's
  // indices.
  double Route(double x, double y) const {
    double d = 1e9;
    for (auto* c : chapters)
      for (const auto& r : c->routes) {
        const auto &a = c->spots[static_cast<std::size_t>(r.a)], &b = c->spots[static_cast<std::size_t>(r.b)];
        d = std::min(d, SegDist(x, y, a.x, a.y, b.x, b.y));
      }
    return d;
  }
};

struct Theme {
  Color ground, groundLight, groundDark;
  Color leaf, leafDim;
  Color path;
  // Cover compares a noise value against 1 minus each share, so woods 0.34 turns a point into a
  // tree candidate once its wood value exceeds 0.66.
  double woods = 0.5;      // share of the open ground under trees
  double hills = 0.0;      // share under hills and peaks
  double mounds = 0.0;     // share under low grassy hills (they may lie under routes)
  bool snowPeaks = false;
  // Fields multiplies this by 40 to get the field count: 0.7 gives 28 fields.
  double fields = 0.0;     // farmland patches
  // Seeds the PaintMap Rng and offsets the noise seeds in Cover, so each theme gets its own
  // repeatable layout.
  std::uint64_t seed = 1;
};

// ---- Pieces -------------------------------------------------------------------

void Blotches(cairo_t* cr, int w, int h, const Theme& t, Rng& r) {
  // Centres range 100 past every edge, so blotches cut off by the border still tint the ground
  // near it.
  for (int i = 0; i < 26; ++i) {
    double x = r.Uniform(-100, w + 100), y = r.Uniform(-100, h + 100), rad = r.Uniform(90, 260);
    Color c = r.Chance(0.5) ? t.groundLight : t.groundDark;
    Circle(cr, x, y, rad);
    SetRadial(cr, x, y, 0, rad, {{0, WithAlpha(c, 0.45)}, {1, WithAlpha(c, 0)}});
    cairo_fill(cr);
  }
}

// Four stacked circles: a translucent shadow shifted down and right, the dim body, a lighter inner
// disc toward the upper left and a small highlight.
void TopTree(cairo_t* cr, double x, double y, double r0, const Theme& t) {
  Circle(cr, x + r0 * 0.35, y + r0 * 0.4, r0);
  SetColor(cr, Color{0.05, 0.08, 0.06, 0.28});
  cairo_fill(cr);
  Circle(cr, x, y, r0);
  SetColor(cr, t.leafDim);
  cairo_fill(cr);
  Circle(cr, x - r0 * 0.22, y - r0 * 0.25, r0 * 0.7);
  SetColor(cr, t.leaf);
  cairo_fill(cr);
  Circle(cr, x - r0 * 0.38, y - r0 * 0.42, r0 * 0.28);
  SetColor(cr, Lighten(t.leaf, 0.15));
  cairo_fill(cr);
}

// Draws a soft shadow, the whole triangle in the dim rock colour, then the lit west part over it.
void Peak(cairo_t* cr, double x, double y, double s, const Theme& t) {
  // An oblique peak: lit west face, shaded east face, snow at the tip.
  Ellipse(cr, x + s * 0.25, y + s * 0.08, s * 0.75, s * 0.18);
  SetColor(cr, Color{0.05, 0.05, 0.1, 0.25});
  cairo_fill(cr);
  const Color rock = Hex(0x9A8C78), rockDim = Hex(0x6A5E58);
  Polygon(cr, {{x - s * 0.6, y}, {x - s * 0.05, y - s * 0.95}, {x + s * 0.6, y}});
  SetColor(cr, rockDim);
  cairo_fill(cr);
  Polygon(cr, {{x - s * 0.6, y}, {x - s * 0.05, y - s * 0.95}, {x + s * 0.05, y - s * 0.5}, {x - s * 0.1, y}});
  SetColor(cr, rock);
  cairo_fill(cr);
  // No theme below sets snowPeaks, so snow depends on size alone: Cover makes peaks of 34–60
  // scaled by 1.25 deep in a hill zone, so only scaled bases above 48 pass 60.
  if (t.snowPeaks || s > 60) {
    Polygon(cr, {{x - s * 0.22, y - s * 0.66}, {x - s * 0.05, y - s * 0.95}, {x + s * 0.16, y - s * 0.68}, {x + s * 0.02, y - s * 0.72},
                 {x - s * 0.06, y - s * 0.62}});
    SetColor(cr, Hex(0xF4F6FA));
    cairo_fill(cr);
  }
}

// The vertical scale inside save/restore flattens both circles into ellipses and keeps the scale
// from affecting later drawing.
void Hill(cairo_t* cr, double x, double y, double s, const Theme& t) {
  // A low grassy rise: lit toward the upper left, shaded to the lower right,
  // its rim fading into the meadow.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, 1, 0.55);
  Circle(cr, s * 0.18, s * 0.22, s);
  SetRadial(cr, s * 0.18, s * 0.22, s * 0.3, s, {{0, WithAlpha(t.groundDark, 0.5)}, {1, WithAlpha(t.groundDark, 0)}});
  cairo_fill(cr);
  Circle(cr, 0, 0, s * 0.9);
  // The gradient's focus sits up and left of the centre, so the bright part lies toward the upper
  // left and fades out at the rim.
  SetRadial2(cr, -s * 0.35, -s * 0.35, 0, 0, 0, s * 0.9,
             {{0, WithAlpha(t.groundLight, 0.95)}, {0.6, WithAlpha(t.ground, 0.6)}, {1, WithAlpha(t.ground, 0)}});
  cairo_fill(cr);
  cairo_restore(cr);
}

// Rotated about the house's centre: a shadow offset by (2, 2.5), a lighter upper roof half, a
// shaded lower half and a dark ridge line along y = 0.
void House(cairo_t* cr, double x, double y, double s, double angle, Color roof) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_rectangle(cr, -s * 0.5 + 2, -s * 0.35 + 2.5, s, s * 0.7);
  SetColor(cr, Color{0, 0, 0, 0.3});
  cairo_fill(cr);
  cairo_rectangle(cr, -s * 0.5, -s * 0.35, s, s * 0.35);
  SetColor(cr, Lighten(roof, 0.12));
  cairo_fill(cr);
  cairo_rectangle(cr, -s * 0.5, 0, s, s * 0.35);
  SetColor(cr, Shade(roof, 0.3));
  cairo_fill(cr);
  cairo_rectangle(cr, -s * 0.5, -0.6, s, 1.2);
  SetColor(cr, Darken(roof, 0.45));
  cairo_fill(cr);
  cairo_restore(cr);
}

// Four strokes of the same smooth curve: a wide bank 10 wider than the water, the water, a lighter
// core at 55% width and a thin dashed glint. The path is rebuilt before each stroke because
// cairo_stroke clears it.
void River(cairo_t* cr, const std::vector<Pt>& pts, double width) {
  // Round caps and joins stay set on the context after this returns.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SmoothPath(cr, pts, false);
  SetColor(cr, Hex(0x8A7A50, 0.55));
  cairo_set_line_width(cr, width + 10);
  cairo_stroke(cr);
  SmoothPath(cr, pts, false);
  SetColor(cr, Hex(0x3A78A8));
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  SmoothPath(cr, pts, false);
  SetColor(cr, Hex(0x5A9ACA));
  cairo_set_line_width(cr, width * 0.55);
  cairo_stroke(cr);
  SmoothPath(cr, pts, false);
  SetColor(cr, Hex(0xA8D0EA, 0.6));
  cairo_set_line_width(cr, 1.5);
  double dash[] = {18, 30};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_stroke(cr);
  // Dashing is cleared so that strokes drawn later come out solid.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void Lake(cairo_t* cr, const std::vector<Pt>& pts) {
  SmoothPath(cr, pts, true);
  SetColor(cr, Hex(0x8A7A50, 0.55));
  cairo_set_line_width(cr, 12);
  // stroke_preserve keeps the outline for the fill, which then covers the inner half of the bank
  // stroke.
  cairo_stroke_preserve(cr);
  SetColor(cr, Hex(0x3A78A8));
  cairo_fill(cr);
  // Shallows near the shore, deeper in the middle.
  double cx = 0, cy = 0;
  for (auto p : pts) {
    cx += p.x;
    cy += p.y;
  }
  // The centre is the plain mean of the outline points, not an area centroid.
  cx /= pts.size();
  cy /= pts.size();
  std::vector<Pt> inner;
  // Each point is pulled to 80% of its distance from that centre, giving the deeper inner pool.
  for (auto p : pts) inner.push_back({cx + (p.x - cx) * 0.8, cy + (p.y - cy) * 0.8});
  SmoothPath(cr, inner, true);
  SetColor(cr, Hex(0x2E6898));
  cairo_fill(cr);
  // Five short glint lines, each 40 long, step down by 16 and right by 9 from (cx − 60, cy − 30).
  for (int i = 0; i < 5; ++i) {
    double y = cy - 30 + i * 16;
    cairo_move_to(cr, cx - 60 + i * 9, y);
    cairo_line_to(cr, cx - 20 + i * 9, y);
  }
  SetColor(cr, Hex(0xA8D0EA, 0.5));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// Where a route crosses water, a small bridge along it.
void Bridges(cairo_t* cr, const Chapter& c, const std::vector<Pt>& river) {
  // Sample the river densely as a polyline.
  std::vector<Pt> pl;
  // Each river segment is split into 12 straight steps along its control polygon, and the last
  // point is appended so the end is reached.
  for (std::size_t i = 0; i + 1 < river.size(); ++i)
    for (int k = 0; k < 12; ++k) {
      double t = k / 12.0;
      pl.push_back({river[i].x + (river[i + 1].x - river[i].x) * t, river[i].y + (river[i + 1].y - river[i].y) * t});
    }
  pl.push_back(river.back());
  // For each route, the first river step it crosses gets a bridge, then the break moves on; a
  // route gets at most one bridge per river.
  for (const Route& r : c.routes) {
    const Spot &a = c.spots[static_cast<std::size_t>(r.a)], &b = c.spots[static_cast<std::size_t>(r.b)];
    for (std::size_t i = 0; i + 1 < pl.size(); ++i) {
      // Segment intersection.
      const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y, x3 = pl[i].x, y3 = pl[i].y, x4 = pl[i + 1].x, y4 = pl[i + 1].y;
      const double den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
      // A near-zero denominator means the two lines are parallel and cannot cross at a single
      // point.
      if (std::abs(den) < 1e-9) continue;
      const double t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den;
      const double u = -((x1 - x2) * (y1 - y3) - (y1 - y2) * (x1 - x3)) / den;
      // t places the crossing along the route and u along the river step; both must lie in [0, 1]
      // for the segments themselves to meet.
      if (t < 0 || t > 1 || u < 0 || u > 1) continue;
      const double ix = x1 + t * (x2 - x1), iy = y1 + t * (y2 - y1);
      cairo_save(cr);
      cairo_translate(cr, ix, iy);
      // Rotating to the route's direction lays the bridge's 48-unit length along the route, with
      // planks running across it.
      cairo_rotate(cr, std::atan2(y2 - y1, x2 - x1));
      cairo_rectangle(cr, -24 + 2, -10 + 3, 48, 20);
      SetColor(cr, Color{0, 0, 0, 0.3});
      cairo_fill(cr);
      cairo_rectangle(cr, -24, -10, 48, 20);
      SetColor(cr, Hex(0xA07A4A));
      cairo_fill(cr);
      for (double x = -22; x < 24; x += 6) cairo_rectangle(cr, x, -10, 1.2, 20);
      SetColor(cr, Hex(0x6A4A2A));
      cairo_fill(cr);
      cairo_rectangle(cr, -26, -12, 52, 3);
      cairo_rectangle(cr, -26, 9, 52, 3);
      SetColor(cr, Hex(0x5A3A20));
      cairo_fill(cr);
      cairo_restore(cr);
      break;
    }
  }
}

// Two passes over all routes: a wide 28 dark edge, then an 18 path colour on top. Each pass builds
// every route into one path and strokes it once.
void Paths(cairo_t* cr, const Chapter& c, const Theme& t) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    for (const Route& r : c.routes) {
      const Spot &a = c.spots[static_cast<std::size_t>(r.a)], &b = c.spots[static_cast<std::size_t>(r.b)];
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, b.x, b.y);
    }
    SetColor(cr, pass == 0 ? WithAlpha(t.groundDark, 0.35) : WithAlpha(t.path, 0.7));
    cairo_set_line_width(cr, pass == 0 ? 28 : 18);
    cairo_stroke(cr);
  }
  // A trodden clearing at every spot.
  for (const Spot& s : c.spots) {
    // A 36-radius clearing at each spot, solid path colour out to radius 10 and fading to clear at
    // 36.
    Circle(cr, s.x, s.y, 36);
    SetRadial(cr, s.x, s.y, 10, 36, {{0, WithAlpha(t.path, 0.75)}, {1, WithAlpha(t.path, 0)}});
    cairo_fill(cr);
  }
}

// A walled fort around a strong spot: a square rampart with corner towers
// (the routes run over it, through its gates).
void FortRing(cairo_t* cr, double x, double y) {
  // The rampart is an 88-unit square centred on the spot, drawn as a shadow, the wall and a thin
  // light outer edge.
  const double r = 44;
  RoundRect(cr, x - r + 3, y - r + 4, 2 * r, 2 * r, 6);
  SetColor(cr, Color{0, 0, 0, 0.22});
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  RoundRect(cr, x - r, y - r, 2 * r, 2 * r, 6);
  SetColor(cr, Hex(0x9A968C));
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  RoundRect(cr, x - r - 2.5, y - r - 2.5, 2 * r + 5, 2 * r + 5, 7);
  SetColor(cr, Hex(0xC8C4B8));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of i picks the right side and bit 1 the bottom: i = 0, 1, 2, 3 gives top-left,
    // top-right, bottom-left, bottom-right.
    double tx = x + ((i & 1) ? r : -r), ty = y + ((i & 2) ? r : -r);
    Circle(cr, tx + 2, ty + 3, 9);
    SetColor(cr, Color{0, 0, 0, 0.3});
    cairo_fill(cr);
    Circle(cr, tx, ty, 9);
    SetRadial2(cr, tx - 3, ty - 3, 0, tx, ty, 9, {{0, Hex(0xD8D4C8)}, {1, Hex(0x8A867C)}});
    cairo_fill(cr);
    Circle(cr, tx, ty, 4);
    SetColor(cr, Hex(0xA8243A));
    cairo_fill(cr);
  }
}

// Tries up to 60 random points on a ring 36–62 from each strong spot and keeps up to 5 of them.
void Settlements(cairo_t* cr, const Chapter& c, const Clearance& clear, Rng& r, bool forts = false) {
  for (const Spot& s : c.spots) {
    if (!s.strong) continue;
    int placed = 0;
    for (int tries = 0; tries < 60 && placed < 5; ++tries) {
      double a = r.Uniform(0, 2 * M_PI), d = r.Uniform(36, 62);
      double x = s.x + std::cos(a) * d, y = s.y + std::sin(a) * d;
      // The 34 spot margin never rejects a point for its own spot, since the ring starts at 36; it
      // only keeps houses off neighbouring spots.
      if (clear.Route(x, y) < 16 || clear.Spot(x, y) < 34) continue;
      if (forts) {
        // A square tower of grey stone.
        cairo_rectangle(cr, x - 8 + 2, y - 8 + 3, 16, 16);
        SetColor(cr, Color{0, 0, 0, 0.3});
        cairo_fill(cr);
        cairo_rectangle(cr, x - 8, y - 8, 16, 16);
        SetColor(cr, Hex(0xA8A49C));
        cairo_fill(cr);
        cairo_rectangle(cr, x - 5, y - 5, 10, 10);
        SetColor(cr, Hex(0x7A766E));
        cairo_fill(cr);
        Polygon(cr, {{x + 2, y - 14}, {x + 12, y - 11}, {x + 2, y - 8}});
        SetColor(cr, Hex(0xA8243A));
        cairo_fill(cr);
      } else {
        const Color roofs[] = {Hex(0xB0503A), Hex(0x8A5A3A), Hex(0x7A5A8A), Hex(0xA0483A)};
        // Size, angle and roof colour each take a draw from r.
        House(cr, x, y, r.Uniform(14, 20), r.Uniform(-0.4, 0.4), roofs[r.Int(4)]);
      }
      ++placed;
    }
  }
}

// Keeps drawing random rectangles until it has placed the count or made 2000 tries, so crowded
// maps may get fewer fields.
void Fields(cairo_t* cr, int w, int h, const Clearance& clear, const Theme& t, Rng& r) {
  const Color crops[] = {Hex(0xD8C070), Hex(0xB8C060), Hex(0xC8A858), Hex(0x98B860)};
  int n = static_cast<int>(t.fields * 40);
  for (int i = 0, tries = 0; i < n && tries < 2000; ++tries) {
    double x = r.Uniform(40, w - 40), y = r.Uniform(40, h - 40), fw = r.Uniform(40, 90), fh = r.Uniform(26, 56);
    // The route margin grows with the field: a 90 by 56 field must be 63 from any route. Shared
    // ground skips the route test and only keeps fields 60 from spots.
    if ((!clear.shared && clear.Route(x, y) < std::max(fw, fh) * 0.7) || clear.Spot(x, y) < 60) continue;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, r.Uniform(-0.3, 0.3));
    cairo_rectangle(cr, -fw / 2, -fh / 2, fw, fh);
    SetColor(cr, WithAlpha(crops[r.Int(4)], 0.85));
    cairo_fill(cr);
    // Furrow lines every 6 units starting 4 in from the top edge.
    for (double yy = -fh / 2 + 4; yy < fh / 2; yy += 6) cairo_rectangle(cr, -fw / 2, yy, fw, 1);
    SetColor(cr, Color{0.3, 0.25, 0.1, 0.18});
    cairo_fill(cr);
    cairo_rectangle(cr, -fw / 2, -fh / 2, fw, fh);
    SetColor(cr, WithAlpha(t.groundDark, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    ++i;
  }
}

// Woods and hills by a noise mask, kept off spots and routes, drawn top to bottom.
void Cover(cairo_t* cr, int w, int h, const Clearance& clear, const Theme& t, Rng& r) {
  struct Item {
    double x, y, s;
    int kind;  // 0 tree, 1 hill, 2 peak
  };
  std::vector<Item> items;
  // A 14-unit grid, jittered by up to 6 each way, running slightly past every edge so cover is not
  // cut short at the borders.
  for (double gy = -10; gy < h + 20; gy += 14) {
    for (double gx = -10; gx < w + 20; gx += 14) {
      double x = gx + r.Uniform(-6, 6), y = gy + r.Uniform(-6, 6);
      // Each noise is warped by a second noise along the other axis, which bends its bands instead
      // of leaving them straight.
      double wood = 0.5 + 0.5 * Fractal1(x / 260 + Noise1(y / 300, t.seed + 3) * 1.7, t.seed + 11, 3);
      double hill = 0.5 + 0.5 * Fractal1(y / 240 + Noise1(x / 280, t.seed + 5) * 1.5, t.seed + 17, 3);
      // On shared ground the route distance is set to 1e9, so routes never block cover there.
      const double ds = clear.Spot(x, y), dr = clear.shared ? 1e9 : clear.Route(x, y);
      // Inside a hill zone only peaks may appear, with chance 0.16, and the continue keeps trees
      // and mounds out. With hills 0.45 the zone starts at hill 0.55, and above 0.775 peaks are
      // scaled by 1.25.
      if (t.hills > 0 && hill > 1 - t.hills && ds > 70 && dr > 46) {
        if (r.Chance(0.16)) items.push_back({x, y, r.Uniform(34, 60) * (hill > 1 - t.hills * 0.5 ? 1.25 : 1), 2});
        continue;
      }
      // Mounds are kept only from spots, so they may lie under routes.
      if (t.mounds > 0 && hill > 1 - t.mounds && ds > 40 && r.Chance(0.05)) items.push_back({x, y, r.Uniform(40, 70), 1});
      // Trees fill 80% of the points above the wood threshold that are at least 46 from spots and
      // 24 from routes.
      if (wood > 1 - t.woods && ds > 46 && dr > 24 && r.Chance(0.8)) items.push_back({x, y, r.Uniform(8, 13), 0});
    }
  }
  // Low hills lie under everything; the rest is drawn from the top down.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    // Low hills sort first so they lie under all else; within each group, smaller y first, so
    // nearer items to the bottom overlap those above.
    if ((a.kind == 1) != (b.kind == 1)) return a.kind == 1;
    return a.y < b.y;
  });
  for (const Item& it : items) {
    if (it.kind == 0) TopTree(cr, it.x, it.y, it.s, t);
    else if (it.kind == 1) Hill(cr, it.x, it.y, it.s, t);
    else Peak(cr, it.x, it.y, it.s, t);
  }
  // Lone trees scattered on the open ground.
  for (int i = 0; i < 60; ++i) {
    double x = r.Uniform(0, w), y = r.Uniform(0, h);
    // Shared ground relaxes the spot margin to 30 and drops the route test.
    if (clear.Spot(x, y) > (clear.shared ? 30 : 46) && (clear.shared || clear.Route(x, y) > 22))
      TopTree(cr, x, y, r.Uniform(6, 10), t);
  }
}

void Frame(cairo_t* cr, int w, int h) {
  cairo_rectangle(cr, 0, 0, w, h);
  // A vignette from radius 0.5h to 0.72w around the centre; at 1280 by 720 that is 360 to about
  // 922, so the corners darken most.
  SetRadial(cr, w / 2.0, h / 2.0, h * 0.5, w * 0.72, {{0, Color{0, 0, 0, 0}}, {1, Color{0.1, 0.08, 0.04, 0.4}}});
  cairo_fill(cr);
  cairo_rectangle(cr, 3, 3, w - 6, h - 6);
  SetColor(cr, Hex(0x5A4424, 0.55));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_rectangle(cr, 9.5, 9.5, w - 19, h - 19);
  SetColor(cr, Hex(0xE8D8A8, 0.35));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The base green theme every map starts from; the registrations override single fields on the
// copy.
Theme Meadow(std::uint64_t seed) {
  Theme t;
  t.ground = Hex(0x8AAA5E);
  t.groundLight = Hex(0xA8C474);
  t.groundDark = Hex(0x6A8A4A);
  t.leaf = Hex(0x4E8A3E);
  t.leafDim = Hex(0x2E5A2E);
  t.path = Hex(0xD0B888);
  t.seed = seed;
  return t;
}

struct MapSpec {
  // Chapter 0 clears the spots of ten chapters at once and draws no paths, bridges or settlements.
  int chapter;        // 0: the shared ground (no paths of its own)
  Theme theme;
  // Each river is a list of control points for a smooth, open path, stroked at width 22.
  std::vector<std::vector<Pt>> rivers;
  std::vector<std::vector<Pt>> lakes;
};

void PaintMap(cairo_t* cr, int w, int h, const MapSpec& m) {
  const Theme& t = m.theme;
  Rng r(t.seed);
  Clearance clear;
  // A chapter map clears only its own chapter; otherwise the ten chapters listed share this ground
  // and clear.shared relaxes the route tests.
  if (m.chapter > 0) {
    clear.chapters.push_back(&ChapterOf(m.chapter));
  } else {
    for (int n : {1, 8, 9, 10, 11, 12, 14, 16, 17, 18}) clear.chapters.push_back(&ChapterOf(n));
    clear.shared = true;
  }
  cairo_rectangle(cr, 0, 0, w, h);
  SetColor(cr, t.ground);
  cairo_fill(cr);
  Blotches(cr, w, h, t, r);
  Fields(cr, w, h, clear, t, r);
  for (const auto& l : m.lakes) Lake(cr, l);
  for (const auto& rv : m.rivers) River(cr, rv, 22);
  if (m.chapter > 0) {
    // Chapter 6 gets fort rings around its strong spots before the paths and no settlements.
    if (m.chapter == 6)
      for (const Spot& sp : ChapterOf(6).spots)
        if (sp.strong) FortRing(cr, sp.x, sp.y);
    Paths(cr, ChapterOf(m.chapter), t);
    // Bridges come after the paths so they sit on top of them.
    for (const auto& rv : m.rivers) Bridges(cr, ChapterOf(m.chapter), rv);
    if (m.chapter != 6) Settlements(cr, ChapterOf(m.chapter), clear, r, false);
  }
  // Cover is painted after settlements, so trees and hills may overlap houses even though they
  // keep off spots and routes.
  Cover(cr, w, h, clear, t, r);
  Frame(cr, w, h);
}

Registrar reg([] {
  // The shared plain of most chapters: open meadow with groves and farmland.
  {
    // The lambda copies m, so each registered painter keeps its own spec after this block ends.
    MapSpec m{0, Meadow(701), {}, {}};
    m.theme.woods = 0.34;
    m.theme.fields = 0.7;
    m.theme.mounds = 0.4;
    Add("Background_Map01", 1280, 720, [m](cairo_t* cr, int w, int h) { PaintMap(cr, w, h, m); });
  }
  // Chapter 2: river country, farmland by the towns.
  {
    // The end points lie beyond the 1280 by 720 canvas, so the river runs off both edges.
    MapSpec m{2, Meadow(702), {{{640, -20}, {690, 140}, {660, 330}, {720, 470}, {700, 600}, {760, 740}}}, {}};
    m.theme.woods = 0.3;
    m.theme.fields = 0.6;
    m.theme.mounds = 0.3;
    Add("Background_Map02", 1280, 720, [m](cairo_t* cr, int w, int h) { PaintMap(cr, w, h, m); });
  }
  // Chapter 3: deep woods.
  {
    MapSpec m{3, Meadow(703), {}, {}};
    m.theme.ground = Hex(0x7A9A52);
    m.theme.woods = 0.7;
    m.theme.leaf = Hex(0x3E7A3A);
    m.theme.leafDim = Hex(0x24482A);
    Add("Background_Map03", 1280, 720, [m](cairo_t* cr, int w, int h) { PaintMap(cr, w, h, m); });
  }
  // Chapter 4: lakes and marsh woods.
  {
    // One river in the lower left and two lakes, each given as a closed outline.
    MapSpec m{4, Meadow(704), {{{-20, 520}, {120, 540}, {260, 600}, {330, 740}}},
              {{{760, 560}, {840, 530}, {900, 570}, {880, 640}, {790, 650}, {740, 610}},
               {{180, 120}, {280, 100}, {330, 160}, {290, 220}, {200, 210}, {150, 170}}}};
    m.theme.woods = 0.4;
    m.theme.ground = Hex(0x82A45E);
    Add("Background_Map04", 1280, 720, [m](cairo_t* cr, int w, int h) { PaintMap(cr, w, h, m); });
  }
  // Chapter 5: highlands.
  {
    MapSpec m{5, Meadow(705), {}, {}};
    m.theme.ground = Hex(0x9AA468);
    m.theme.groundLight = Hex(0xB4B880);
    m.theme.groundDark = Hex(0x7A8450);
    m.theme.woods = 0.25;
    m.theme.hills = 0.45;
    Add("Background_Map05", 1280, 720, [m](cairo_t* cr, int w, int h) { PaintMap(cr, w, h, m); });
  }
  // Chapter 6: the fort country: dry ground, stone towers by the strong points.
  {
    // A river runs along the bottom edge, below most of chapter 6's spots.
    MapSpec m{6, Meadow(706), {{{-20, 660}, {200, 640}, {420, 680}, {700, 650}, {980, 690}, {1300, 650}}}, {}};
    m.theme.ground = Hex(0xA8A070);
    m.theme.groundLight = Hex(0xC0B888);
    m.theme.groundDark = Hex(0x888058);
    m.theme.path = Hex(0xC8C0B0);
    m.theme.woods = 0.2;
    m.theme.hills = 0.25;
    Add("Background_Map06", 1280, 720, [m](cairo_t* cr, int w, int h) { PaintMap(cr, w, h, m); });
  }
  // Chapter 7: an autumn valley with a river.
  {
    // The river enters from the right edge and leaves through the top.
    MapSpec m{7, Meadow(707), {{{1300, 480}, {1120, 430}, {960, 360}, {860, 200}, {900, 40}, {860, -20}}}, {}};
    m.theme.ground = Hex(0x9AA05A);
    m.theme.groundLight = Hex(0xB8B870);
    m.theme.groundDark = Hex(0x7A7A48);
    m.theme.leaf = Hex(0xB8803E);
    m.theme.leafDim = Hex(0x7A4E2A);
    m.theme.woods = 0.45;
    m.theme.hills = 0.2;
    Add("Background_Map07", 1280, 720, [m](cairo_t* cr, int w, int h) { PaintMap(cr, w, h, m); });
  }
});

}  // namespace
}  // namespace assetgen
