// The story's places: the village by day and night, the forest, the road, our
// camp, and the imperial fort by day and night.
#include <cmath>

#include "pictures/bg_paint.h"
#include "pictures/draw.h"
#include "pictures/picture.h"

namespace assetgen {
namespace {

using namespace bg;

const Color kGrass = Hex(0x6FA04A);
const Color kGrassFar = Hex(0x8AB860);
const Color kEarth = Hex(0xC8A878);
const Color kLeaf = Hex(0x4E8A3E);
const Color kPine = Hex(0x3A6A44);

// A road from the bottom edge winding up to a point on the horizon: a darker
// verge under the packed surface, and two wheel ruts.
void RoadPath(cairo_t* cr, double bx0, double bx1, double hx, double hy, double bend, double grow) {
  // The height is fixed at 720 rather than passed in, matching the registered 1280x720 size; a
  // scene of another height would leave the road's foot off the bottom edge or short of it.
  const double H = 720;
  cairo_new_path(cr);
  // grow widens the road by grow on each side at the bottom but only 0.1*grow at the horizon, so a
  // wider copy forms a verge that tapers with distance; bend shifts the lower control points
  // sideways to curve the road.
  cairo_move_to(cr, bx0 - grow, H);
  cairo_curve_to(cr, bx0 - grow + bend, H - (H - hy) * 0.45, hx - 14 - grow * 0.3 - bend * 0.3, hy + (H - hy) * 0.3,
                 hx - 4 - grow * 0.1, hy);
  cairo_line_to(cr, hx + 4 + grow * 0.1, hy);
  cairo_curve_to(cr, hx + 14 + grow * 0.3 - bend * 0.3, hy + (H - hy) * 0.3, bx1 + grow + bend, H - (H - hy) * 0.45,
                 bx1 + grow, H);
  cairo_close_path(cr);
}

void Road(cairo_t* cr, double bx0, double bx1, double hx, double hy, double bend, Color c, Color edge) {
  // The verge is filled first with grow 14, then the surface is filled with grow 0 over it, so
  // only a 14-pixel rim of the edge colour shows at the bottom.
  RoadPath(cr, bx0, bx1, hx, hy, bend, 14);
  SetColor(cr, WithAlpha(edge, 0.55));
  cairo_fill(cr);
  RoadPath(cr, bx0, bx1, hx, hy, bend, 0);
  // The surface blends a little toward a pale tone at the horizon and reaches the full road colour
  // at y 720, so the far end fades into the haze.
  SetLinear(cr, 0, hy, 0, 720, {{0, Mix(c, Hex(0xD8E0E8), 0.3)}, {1, c}});
  cairo_fill(cr);
  // Two ruts start at 30% and 70% across the base; in Village (540 to 840) that is x 630 and 750.
  // Both meet at (hx, hy), and their upper control points sit 5.6 pixels left and right of hx.
  for (double f : {0.3, 0.7}) {
    const double b = bx0 + (bx1 - bx0) * f;
    cairo_move_to(cr, b, 720);
    cairo_curve_to(cr, b + bend, 720 - (720 - hy) * 0.45, hx - 14 * (1 - 2 * f) - bend * 0.3, hy + (720 - hy) * 0.3, hx, hy);
  }
  // Both rut curves are in one path, so a single stroke draws them.
  SetColor(cr, WithAlpha(edge, 0.35));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// Soft patches of lighter and darker grass across a meadow.
void Meadow(cairo_t* cr, int w, double y0, double y1, const Light& l, Color grass, std::uint64_t seed) {
  // Each meadow gets its own generator, so the patch layout depends only on seed and is the same
  // by day and by night.
  Rng r(seed);
  for (int i = 0; i < 14; ++i) {
    // t runs from 0 at y0 to 1 at y1, so lower patches are larger: rx grows from 120 to 380 and ry
    // from 12 to 52.
    double y = r.Uniform(y0, y1), t = (y - y0) / (y1 - y0);
    double x = r.Uniform(-100, w + 100), rx = 120 + 260 * t, ry = 12 + 40 * t;
    Color c = r.Chance(0.5) ? Lit(l, Lighten(grass, 0.1)) : Dim(l, grass);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Scaling x by rx/ry turns the circle of radius ry into an rx by ry ellipse; the gradient is
    // set after the scale, so it stretches with it. save/restore keeps the transform from reaching
    // later drawing.
    cairo_scale(cr, rx / ry, 1);
    Circle(cr, 0, 0, ry);
    SetRadial(cr, 0, 0, 0, ry, {{0, WithAlpha(c, 0.3)}, {0.7, WithAlpha(c, 0.18)}, {1, WithAlpha(c, 0)}});
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

// A building's cast shadow on the ground, falling to the lower right.
void CastShadow(cairo_t* cr, double x, double base, double w, double len) {
  // A quadrilateral whose top edge lies on the ground line and whose lower edge is pushed right by
  // len and down by len*0.22. For the first near cottage in Village (x 250, w 165.6, len 63) the
  // corners are (250,470), (415.6,470), (478.6,483.9) and (281.5,483.9).
  Polygon(cr, {{x, base}, {x + w, base}, {x + w + len, base + len * 0.22}, {x + len * 0.5, base + len * 0.22}});
  SetColor(cr, Color{0.1, 0.12, 0.2, 0.22});
  cairo_fill(cr);
}

void Ground(cairo_t* cr, int w, int h, double horizon, const Light& l, Color near, Color far) {
  cairo_rectangle(cr, 0, horizon, w, h - horizon);
  // The ground blends from the far colour at distance 0.35 along the horizon to the near colour at
  // the bottom edge.
  SetLinear(cr, 0, horizon, 0, h, {{0, Lit(l, far, 0.35)}, {1, Lit(l, near)}});
  cairo_fill(cr);
}

void Fence(cairo_t* cr, double x0, double y0, double x1, double y1, double postH, Color wood, const Light& l) {
  // The post count follows the fence length: Fence(380,520,520,600,30) spans about 161 pixels, and
  // 161/39 gives 4, plus 1 makes n = 5, so the loop below draws 6 posts.
  const int n = static_cast<int>(std::hypot(x1 - x0, y1 - y0) / (postH * 1.3)) + 1;
  for (int rail = 0; rail < 2; ++rail) {
    // The two rails run at 35% and 70% of postH above the ground line: 10.5 and 21 pixels for
    // postH 30.
    double off = postH * (0.35 + rail * 0.35);
    cairo_move_to(cr, x0, y0 - off);
    cairo_line_to(cr, x1, y1 - off * (y1 > y0 ? 1 : 1));
  }
  // Both rails are in one path and get one stroke in the shaded tone; the posts are then filled
  // over them in the lit tone.
  SetColor(cr, Dim(l, wood));
  cairo_set_line_width(cr, std::max(1.5, postH * 0.1));
  cairo_stroke(cr);
  for (int i = 0; i <= n; ++i) {
    double t = static_cast<double>(i) / n;
    // Posts grow from 80% of postH at the start to 100% at the end, for example 24 to 30 pixels,
    // so the end at (x1, y1) reads as nearer.
    double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t, ph = postH * (0.8 + 0.2 * t);
    cairo_rectangle(cr, x - ph * 0.07, y - ph, ph * 0.14, ph);
  }
  SetColor(cr, Lit(l, wood));
  cairo_fill(cr);
}

void Well(cairo_t* cr, double x, double base, double s, const Light& l) {
  // Painted back to front: a ground ellipse, the drum shaded left to right, its rim, the dark
  // opening, two posts and then the roof. Sizes scale with s, and the roof apex sits 1.45*s above
  // base.
  Ellipse(cr, x, base, s * 0.55, s * 0.14);
  SetColor(cr, Dim(l, Hex(0x8A8070)));
  cairo_fill(cr);
  cairo_rectangle(cr, x - s * 0.55, base - s * 0.4, s * 1.1, s * 0.4);
  SetLinear(cr, x - s * 0.55, 0, x + s * 0.55, 0, {{0, Lit(l, Hex(0xA89C88))}, {1, Dim(l, Hex(0xA89C88))}});
  cairo_fill(cr);
  Ellipse(cr, x, base - s * 0.4, s * 0.55, s * 0.14);
  SetColor(cr, Lit(l, Hex(0xB8AC98)));
  cairo_fill(cr);
  Ellipse(cr, x, base - s * 0.4, s * 0.42, s * 0.09);
  SetColor(cr, Hex(0x1A1A22));
  cairo_fill(cr);
  // The posts stand at plus and minus 0.45*s, each 0.08*s wide, and rise from 0.4*s to 1.1*s above
  // base.
  for (int k : {-1, 1}) cairo_rectangle(cr, x + k * s * 0.45 - s * 0.04, base - s * 1.1, s * 0.08, s * 0.7);
  SetColor(cr, Lit(l, Hex(0x6A4A2E)));
  cairo_fill(cr);
  Polygon(cr, {{x - s * 0.7, base - s * 1.05}, {x, base - s * 1.45}, {x + s * 0.7, base - s * 1.05}});
  SetColor(cr, Lit(l, Hex(0x8A4A2A)));
  cairo_fill(cr);
}

void Village(cairo_t* cr, int w, int h, bool night) {
  // Both variants share every position and seed; only the palette and the sky items differ.
  const Light l = night ? Night() : Day();
  const double horizon = 340;
  // Layers are painted strictly back to front, and each one covers the lower part of the ones
  // before it, so reordering calls changes what is hidden.
  Sky(cr, w, h, l, horizon);
  if (night) {
    Stars(cr, w, horizon, 220, 11);
    Moon(cr, 230, 110, 34);
  } else {
    SunGlow(cr, 120, 40, 420, Hex(0xFFF8E0));
    Cloud(cr, 300, 120, 260, l, 1);
    Cloud(cr, 820, 80, 320, l, 2, 0.95);
    Cloud(cr, 1130, 170, 200, l, 3, 0.9);
  }
  // The snow colour is passed only for the far range; the nearer range uses the default colour
  // with alpha 0.
  Mountains(cr, w, horizon + 10, 170, 21, horizon + 60, Lit(l, Hex(0x8AA2C8), 0.85), Dim(l, Hex(0x7A8AB8), 0.85),
            night ? Hex(0x5A6888) : Hex(0xF4F7FC));
  // The haze sits between the two mountain ranges so the far range reads as more distant.
  Haze(cr, w, horizon - 100, horizon + 20, l.haze, 0.3);
  Mountains(cr, w, horizon + 20, 90, 23, horizon + 60, Lit(l, Hex(0x6A8AA0), 0.6), Dim(l, Hex(0x5A6A90), 0.6));
  Ridge(cr, 0, w, horizon + 30, 50, 220, 0, 5, h, Lit(l, Hex(0x7AA060), 0.55));
  TreeLine(cr, -20, w + 20, horizon + 40, 46, Lit(l, kPine, 0.45), Dim(l, kPine, 0.45), true, 7, 1.3);
  Ground(cr, w, h, horizon + 40, l, kGrass, kGrassFar);
  // A second haze band softens the join of trees and ground by day only.
  if (!night) Haze(cr, w, horizon - 40, horizon + 60, l.haze, 0.3);
  Meadow(cr, w, horizon + 60, h, l, kGrass, 13);
  // Fields in the middle distance: strips of wheat and greens.
  for (auto [x0, x1, y0, y1, c] : {std::tuple{0.0, 380.0, 392.0, 420.0, 0xC8B060u}, {880.0, 1280.0, 396.0, 428.0, 0x9AB85Au},
                                   {1000.0, 1280.0, 428.0, 452.0, 0xD8C070u}}) {
    // Each strip is skewed slightly: the right edge starts 4 pixels lower and the left edge ends 3
    // pixels higher.
    Polygon(cr, {{x0, y0}, {x1, y0 + 4}, {x1, y1}, {x0, y1 - 3}});
    SetColor(cr, Lit(l, Hex(c), 0.3));
    cairo_fill(cr);
  }
  // The road runs from x 540 to 840 at the bottom up to (700, horizon+44), curving left with bend
  // -60.
  Road(cr, 540, 840, 700, horizon + 44, -60, Lit(l, kEarth), Dim(l, Hex(0x9A7A50)));
  // Cottages: far ones near the road's end, near ones at the sides.
  const Cottage far[] = {
      {600, 402, 44, 24, Hex(0xE8DCC0), Hex(0xA0483A), Hex(0x6A4A30), true, 1},
      {760, 398, 38, 20, Hex(0xE0D4B8), Hex(0x6A5A8A), Hex(0x6A4A30), false, 1},
      {520, 410, 52, 28, Hex(0xF0E4C8), Hex(0x8A5A3A), Hex(0x6A4A30), true, 2},
  };
  // Far cottages come before the road-side trees and the near cottages, so those can overlap them.
  for (const auto& c : far) PaintCottage(cr, c, l, 0.35);
  RoundTree(cr, 480, 410, 60, Lit(l, kLeaf, 0.3), Dim(l, kLeaf, 0.3), Dim(l, Hex(0x5A4030), 0.3), 41);
  RoundTree(cr, 840, 406, 54, Lit(l, kLeaf, 0.3), Dim(l, kLeaf, 0.3), Dim(l, Hex(0x5A4030), 0.3), 42);
  const Cottage near[] = {
      {250, 470, 120, 70, Hex(0xF2E6CC), Hex(0xB0503A), Hex(0x6A4A30), true, 2},
      {80, 500, 140, 84, Hex(0xE8D8BC), Hex(0x7A5A8A), Hex(0x5A3A26), true, 2},
      {930, 476, 124, 72, Hex(0xF0E2C4), Hex(0x8A5A3A), Hex(0x6A4A30), true, 2},
      {1090, 512, 150, 90, Hex(0xEADCC2), Hex(0xA0483A), Hex(0x5A3A26), true, 2},
  };
  for (const auto& c : near) {
    // The shadow is drawn first so the cottage covers its inner edge.
    CastShadow(cr, c.x, c.base, c.w * 1.38, c.h * 0.9);
    PaintCottage(cr, c, l, 0.08);
  }
  Well(cr, 860, 560, 56, l);
  Fence(cr, 380, 520, 520, 600, 30, Hex(0x8A6A44), l);
  Fence(cr, 880, 600, 1000, 540, 30, Hex(0x8A6A44), l);
  // Framing tree and bushes.
  Ellipse(cr, 150, 712, 200, 26);
  SetColor(cr, Color{0.05, 0.1, 0.1, 0.25});
  cairo_fill(cr);
  RoundTree(cr, 40, 720, 560, Lit(l, Hex(0x3E7A36)), Dim(l, Hex(0x3E7A36)), Dim(l, Hex(0x5A4030)), 51);
  Bush(cr, 200, 640, 50, Lit(l, Hex(0x4E8A3E)), Dim(l, Hex(0x4E8A3E)));
  Bush(cr, 1220, 660, 60, Lit(l, Hex(0x4E8A3E)), Dim(l, Hex(0x4E8A3E)));
  Bush(cr, 1040, 630, 36, Lit(l, Hex(0x5A9A46)), Dim(l, Hex(0x5A9A46)));
  GrassTufts(cr, 0, w, 560, h, 160, Dim(l, kGrass), 77);
  // The overlay is centred on the moon's position (230, 110), so moving the Moon call needs the
  // same change here.
  if (night) {
    // Moonlight haze and a cool overall cast.
    cairo_rectangle(cr, 0, 0, w, h);
    SetRadial(cr, 230, 110, 0, 900, {{0, Hex(0x8AA0D0, 0.12)}, {1, Hex(0x0A1020, 0.25)}});
    cairo_fill(cr);
  }
  // The foreground darkens toward the bottom edge.
  cairo_rectangle(cr, 0, 600, w, h - 600);
  SetLinear(cr, 0, 600, 0, h, {{0, Color{0.05, 0.08, 0.12, 0}}, {1, Color{0.05, 0.08, 0.12, 0.25}}});
  cairo_fill(cr);
}

// ---- Forest -------------------------------------------------------------------

void Trunk(cairo_t* cr, double x, double base, double w, double top, Color c, double lean, bool roots) {
  cairo_new_path(cr);
  // With roots the base flares out by 0.5*w on the left and 0.6*w on the right. The trunk narrows
  // to 0.84*w at top and shifts by lean there, and only by 0.3*lean at mid height.
  cairo_move_to(cr, x - w / 2 - (roots ? w * 0.5 : 0), base);
  cairo_curve_to(cr, x - w / 2, base - w * 0.6, x - w / 2 + lean * 0.3, base - (base - top) * 0.5, x - w * 0.42 + lean, top);
  cairo_line_to(cr, x + w * 0.42 + lean, top);
  cairo_curve_to(cr, x + w / 2 + lean * 0.3, base - (base - top) * 0.5, x + w / 2, base - w * 0.6, x + w / 2 + (roots ? w * 0.6 : 0), base);
  cairo_close_path(cr);
  // The horizontal gradient is lighter on the left and shaded on the right, keeping light from the
  // left.
  SetLinear(cr, x - w / 2, 0, x + w / 2, 0,
            {{0, Lighten(c, 0.22)}, {0.25, Lighten(c, 0.06)}, {0.6, c}, {1, Shade(c, 0.35)}});
  cairo_fill(cr);
  // Bark lines.
  if (w > 18) {
    // Bark is seeded from the trunk's own x and width rather than the scene's generator, so adding
    // or removing bark does not shift the rest of the scene's layout.
    Rng r(static_cast<std::uint64_t>(x * 13 + w));
    // One line per 9 pixels of width, so a 46-pixel trunk gets 5 lines. y0 is drawn between top
    // and base-40, so the trunk must be more than 40 pixels tall.
    for (int i = 0; i < static_cast<int>(w / 9); ++i) {
      double bx = x - w * 0.3 + r.Uniform(0, w * 0.6);
      double y0 = r.Uniform(top, base - 40), len = r.Uniform(30, 120);
      // The lean offset is full at top and zero at base, interpolated along the line's height, so
      // bark follows the slanted trunk.
      cairo_move_to(cr, bx + lean * (1 - (y0 - top) / (base - top)), y0);
      cairo_line_to(cr, bx + lean * (1 - (y0 + len - top) / (base - top)) + r.Uniform(-3, 3), y0 + len);
    }
    SetColor(cr, WithAlpha(Shade(c, 0.45), 0.55));
    cairo_set_line_width(cr, std::max(1.5, w * 0.04));
    cairo_stroke(cr);
  }
}

void Fern(cairo_t* cr, double x, double base, double s, Color c, Color dim, int side) {
  // Five fronds fan around straight up (-pi/2), 0.42 radians apart; side of 1 or -1 mirrors the
  // fan and tilts it 0.1 radians that way.
  for (int i = -2; i <= 2; ++i) {
    double a = -M_PI / 2 + i * 0.42 * side + 0.1 * side;
    double ex = x + std::cos(a) * s, ey = base + std::sin(a) * s * 0.75;
    cairo_move_to(cr, x, base);
    cairo_curve_to(cr, x + (ex - x) * 0.3, base - s * 0.45, ex - (ex - x) * 0.1, ey - s * 0.1, ex, ey);
    cairo_curve_to(cr, ex - (ex - x) * 0.2, ey + s * 0.12, x + (ex - x) * 0.35, base - s * 0.2, x + 2, base);
    cairo_close_path(cr);
  }
  SetColor(cr, dim);
  // All fronds are filled in the shaded tone, then the same path becomes the clip, and the square
  // to the upper left of the root is filled in the lit tone, so only the left half of the fern is
  // lit.
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, x - s, base - s, s, s);
  SetColor(cr, c);
  cairo_fill(cr);
  // Restoring drops the clip before any later drawing.
  cairo_restore(cr);
}

// The forest uses fixed colours instead of a Light, so it has no night variant.
void Forest(cairo_t* cr, int w, int h) {
  // Light through the canopy: warm gold at the top left, cool green in the depth.
  cairo_rectangle(cr, 0, 0, w, h);
  SetLinear(cr, 0, 0, 0, h, {{0, Hex(0xD8E8B0)}, {0.45, Hex(0xA8C890)}, {0.7, Hex(0x7A9A6A)}, {1, Hex(0x4A6A3E)}});
  cairo_fill(cr);
  SunGlow(cr, 200, 0, 700, Hex(0xFFF4C0));
  // This one generator feeds every random choice below in order, so adding or removing a draw
  // anywhere shifts all the layout after it.
  Rng r(101);
  // Three depths of trunks, each darker and wider than the one behind it.
  struct Layer {
    int n;
    double wmin, wmax;
    Color c;
    double base;
  };
  // Depths run back to front: 22 thin pale trunks with base 470, then 14 with base 520, then 8
  // wide dark ones with base 600.
  const Layer layers[] = {{22, 6, 14, Hex(0x9AB8A0), 470}, {14, 14, 30, Hex(0x6A8870), 520}, {8, 28, 50, Hex(0x4A5A44), 600}};
  int li = 0;
  for (const Layer& L : layers) {
    // Canopy mass at the top of this depth.
    Color leaves = Mix(Hex(0x3E6A3A), L.c, 0.55 - li * 0.2);
    // All canopy circles of one depth share a single path and a single fill. Radii grow by 30% per
    // depth, and nearer canopies may hang lower.
    for (double x = -40; x < w + 40; x += r.Uniform(50, 110)) {
      double rr = r.Uniform(60, 130) * (1 + li * 0.3);
      Circle(cr, x, r.Uniform(-40, 40 + li * 20), rr);
    }
    SetColor(cr, leaves);
    cairo_fill(cr);
    for (int i = 0; i < L.n; ++i) {
      double x = r.Uniform(-20, w + 20);
      // Front trunks that land between 360 and 920 are pushed 300 pixels outward: 500 moves to 200
      // and 800 to 1100, so the path stays clear.
      if (li == 2 && x > 360 && x < 920) x = x < 640 ? x - 300 : x + 300;  // keep the middle open
      double tw = r.Uniform(L.wmin, L.wmax);
      // Trunk tops are at -20, above the image, so every trunk runs out of frame into the canopy.
      Trunk(cr, x, L.base + r.Uniform(-10, 10), tw, -20, L.c, r.Uniform(-10, 10), li == 2);
    }
    // Ground of this depth and a haze veil over everything behind the next.
    Ridge(cr, 0, w, L.base, 14, 120, 0, 200 + li, h, Mix(Hex(0x5A7A44), L.c, 0.5 - li * 0.15));
    // The veil covers the whole image after the first two depths, so the back depth is hazed
    // twice, the middle once and the front not at all.
    if (li < 2) Haze(cr, w, 0, h, Hex(0xC8E0B0), 0.18);
    ++li;
  }
  // The path into the depth.
  cairo_new_path(cr);
  // The path widens from 24 pixels at y 480 to the bottom edge between x 430 and 900.
  cairo_move_to(cr, 430, h);
  cairo_curve_to(cr, 560, 620, 700, 560, 640, 480);
  cairo_line_to(cr, 664, 480);
  cairo_curve_to(cr, 760, 560, 760, 640, 900, h);
  cairo_close_path(cr);
  SetLinear(cr, 0, 480, 0, h, {{0, Hex(0xC8C098)}, {1, Hex(0xA8905E)}});
  cairo_fill(cr);
  // Near trunks framing the scene.
  Trunk(cr, 70, h + 10, 120, -30, Hex(0x4A3A2E), 16, true);
  Trunk(cr, 1210, h + 10, 140, -30, Hex(0x46362A), -20, true);
  Trunk(cr, 300, h - 40, 46, -30, Hex(0x56443A), 6, true);
  // Undergrowth.
  for (int i = 0; i < 26; ++i) {
    double x = r.Uniform(0, w), y = r.Uniform(560, h + 20);
    // Skipped ferns keep the path clear but have already used two draws, which shifts the random
    // sequence for what follows.
    if (x > 480 && x < 860 && y > 600) continue;
    Fern(cr, x, y, r.Uniform(30, 70), Hex(0x6AA050), Hex(0x3E6A34), r.Chance(0.5) ? 1 : -1);
  }
  Bush(cr, 180, 700, 70, Hex(0x5A8A44), Hex(0x3A5E30));
  Bush(cr, 1080, 690, 80, Hex(0x5A8A44), Hex(0x3A5E30));
  // Red-capped mushrooms by the path.
  for (auto [x, y, sz] : {std::tuple{410.0, 690.0, 12.0}, {428.0, 700.0, 8.0}, {930.0, 680.0, 10.0}}) {
    // A stem rectangle, then a half disc drawn from pi to 2*pi, which is the upper half because y
    // grows downward.
    cairo_rectangle(cr, x - sz * 0.2, y - sz * 0.9, sz * 0.4, sz * 0.9);
    SetColor(cr, Hex(0xF0E8D8));
    cairo_fill(cr);
    cairo_arc(cr, x, y - sz * 0.8, sz * 0.7, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xC83A30));
    cairo_fill(cr);
  }
  // Sun rays from the upper left.
  for (int i = 0; i < 6; ++i) {
    // Each ray is 30 to 70 pixels wide at the top and slants right by 280 to 420 pixels at the
    // bottom; its alpha fades from 0.22 to 0.
    double x0 = 60 + i * 150 + r.Uniform(-30, 30), wd = r.Uniform(30, 70);
    Polygon(cr, {{x0, -10}, {x0 + wd, -10}, {x0 + wd + 420, double(h)}, {x0 + 280, double(h)}});
    SetLinear(cr, 0, 0, 0, h, {{0, Hex(0xFFF6C8, 0.22)}, {1, Hex(0xFFF6C8, 0)}});
    cairo_fill(cr);
  }
  // Motes of light.
  for (int i = 0; i < 40; ++i) {
    double x = r.Uniform(100, 1100), y = r.Uniform(80, 560);
    Circle(cr, x, y, r.Uniform(1, 2.5));
    SetColor(cr, Hex(0xFFF8D0, r.Uniform(0.3, 0.8)));
    cairo_fill(cr);
  }
}

// ---- Road ---------------------------------------------------------------------

void Signpost(cairo_t* cr, double x, double base, double s, const Light& l) {
  // The post is 1.6*s tall and 0.1*s wide, centred on x.
  cairo_rectangle(cr, x - s * 0.05, base - s * 1.6, s * 0.1, s * 1.6);
  SetColor(cr, Lit(l, Hex(0x7A5432)));
  cairo_fill(cr);
  // Two arrow boards: at 1.4*s pointing right with length 0.9*s, and at 1.1*s pointing left with
  // length 0.75*s; the tip adds 0.15*s.
  for (auto [y, dir, len] : {std::tuple{1.4, 1, 0.9}, {1.1, -1, 0.75}}) {
    double yy = base - s * y;
    Polygon(cr, {{x, yy - s * 0.1}, {x + dir * s * len, yy - s * 0.1}, {x + dir * s * (len + 0.15), yy}, {x + dir * s * len, yy + s * 0.1}, {x, yy + s * 0.1}});
    SetColor(cr, Lit(l, Hex(0xB08A5A)));
    cairo_fill(cr);
    // A thin groove along each board, drawn in the shaded wood tone.
    cairo_rectangle(cr, x + (dir > 0 ? s * 0.12 : -s * (len - 0.05)), yy - 1, s * (len - 0.25), 2);
    SetColor(cr, Dim(l, Hex(0x6A4A2A)));
    cairo_fill(cr);
  }
}

void Windmill(cairo_t* cr, double x, double base, double s, const Light& l, double d) {
  // d is the distance passed to Lit, so the whole mill fades toward the haze.
  Polygon(cr, {{x - s * 0.22, base}, {x - s * 0.14, base - s}, {x + s * 0.14, base - s}, {x + s * 0.22, base}});
  SetColor(cr, Lit(l, Hex(0xE8DCC8), d));
  cairo_fill(cr);
  Polygon(cr, {{x - s * 0.2, base - s}, {x, base - s * 1.25}, {x + s * 0.2, base - s}});
  SetColor(cr, Lit(l, Hex(0x8A4A3A), d));
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    // The hub is near the top of the body; each sail is drawn in a translated and rotated frame
    // starting at 0.4 radians and stepping by a quarter turn.
    cairo_translate(cr, x, base - s * 0.95);
    cairo_rotate(cr, 0.4 + i * M_PI / 2);
    cairo_rectangle(cr, -s * 0.03, 0, s * 0.06, s * 0.75);
    // A spar plus a wider lattice panel beside it, filled together.
    cairo_rectangle(cr, s * 0.03, s * 0.15, s * 0.12, s * 0.6);
    SetColor(cr, Lit(l, Hex(0x6A5A4A), d));
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void RoadScene(cairo_t* cr, int w, int h) {
  const Light l = Day();
  const double horizon = 360;
  Sky(cr, w, h, l, horizon);
  SunGlow(cr, 140, 60, 480, Hex(0xFFF8E0));
  Cloud(cr, 260, 150, 300, l, 31);
  Cloud(cr, 700, 90, 240, l, 32, 0.9);
  Cloud(cr, 1080, 130, 340, l, 33);
  Mountains(cr, w, horizon + 6, 110, 35, horizon + 40, Lit(l, Hex(0x8AA2C8), 0.85), Dim(l, Hex(0x7A8AB8), 0.85));
  Haze(cr, w, horizon - 80, horizon + 20, l.haze, 0.3);
  Ridge(cr, 0, w, horizon + 18, 40, 260, 0, 36, h, Lit(l, Hex(0x7AA868), 0.5));
  TreeLine(cr, 820, 1300, horizon + 26, 40, Lit(l, kPine, 0.4), Dim(l, kPine, 0.4), true, 37, 1.4);
  TreeLine(cr, -20, 300, horizon + 30, 36, Lit(l, kLeaf, 0.4), Dim(l, kLeaf, 0.4), false, 38, 1.2);
  Ground(cr, w, h, horizon + 30, l, Hex(0x7AAA50), kGrassFar);
  // Patchwork fields running toward the horizon.
  Rng r(39);
  const Color crops[] = {Hex(0xD8C070), Hex(0x9AC060), Hex(0xB8A050), Hex(0x7AA850), Hex(0xE0CC88)};
  for (int row = 0; row < 4; ++row) {
    // Rows move down and grow for perspective: y0 is 394, 416, 462 and 532 and y1 is 404, 440, 500
    // and 574 for rows 0 to 3.
    double y0 = horizon + 34 + row * row * 12 + row * 10, y1 = y0 + 10 + row * 14;
    for (double x = -40 + r.Uniform(0, 80); x < w; x += r.Uniform(160, 300) * (1 + row * 0.3)) {
      double fw = r.Uniform(120, 240) * (1 + row * 0.35);
      // Fields whose left edge falls between 460 and 800 are skipped to leave room for the road; x
      // still advances in the loop step and fw has already been drawn.
      if (x > 460 && x < 800) continue;
      // Lower corners spread by row*10 on each side, and the distance falls from 0.45 to 0.15, so
      // nearer rows are wider and brighter.
      Polygon(cr, {{x, y0}, {x + fw, y0 + 2}, {x + fw + row * 10, y1}, {x - row * 10, y1}});
      SetColor(cr, Lit(l, crops[r.Int(5)], 0.45 - row * 0.1));
      cairo_fill(cr);
    }
  }
  // The windmill is drawn before the road, so the road passes in front of it.
  Windmill(cr, 1040, horizon + 36, 60, l, 0.35);
  Road(cr, 500, 860, 610, horizon + 32, 120, Lit(l, kEarth), Dim(l, Hex(0x9A7A50)));
  RoundTree(cr, 1170, 560, 300, Lit(l, kLeaf), Dim(l, kLeaf), Dim(l, Hex(0x5A4030)), 40);
  Signpost(cr, 930, 610, 70, l);
  Bush(cr, 120, 680, 70, Lit(l, Hex(0x5A9A46)), Dim(l, Hex(0x5A9A46)));
  Bush(cr, 380, 640, 40, Lit(l, Hex(0x5A9A46)), Dim(l, Hex(0x5A9A46)));
  GrassTufts(cr, 0, w, 540, h, 180, Dim(l, Hex(0x7AAA50)), 41);
  cairo_rectangle(cr, 0, 600, w, h - 600);
  SetLinear(cr, 0, 600, 0, h, {{0, Color{0.05, 0.08, 0.12, 0}}, {1, Color{0.05, 0.08, 0.12, 0.22}}});
  cairo_fill(cr);
}

// ---- Camp -----------------------------------------------------------------------

void Palisade(cairo_t* cr, double x0, double x1, double base, double hgt, const Light& l, double d) {
  // Stakes step every 0.16*hgt and are 0.14*hgt wide; with hgt 70 that is 11.2 and 9.8 pixels. The
  // heights vary by up to 8% with sin(x*0.7).
  for (double x = x0; x < x1; x += hgt * 0.16) {
    double hh = hgt * (0.92 + 0.08 * std::sin(x * 0.7));
    // Each stake is a pentagon with a pointed top 0.06*hgt above its shoulders.
    Polygon(cr, {{x, base}, {x, base - hh + hgt * 0.06}, {x + hgt * 0.07, base - hh}, {x + hgt * 0.14, base - hh + hgt * 0.06},
                 {x + hgt * 0.14, base}});
    SetLinear(cr, x, 0, x + hgt * 0.14, 0, {{0, Lit(l, Hex(0x9A7248), d)}, {1, Dim(l, Hex(0x8A6240), d)}});
    cairo_fill(cr);
  }
  // One cross beam at 60% of the height over all stakes.
  cairo_rectangle(cr, x0, base - hgt * 0.6, x1 - x0, hgt * 0.05);
  SetColor(cr, Dim(l, Hex(0x5A3E22), d));
  cairo_fill(cr);
}

void Crate(cairo_t* cr, double x, double base, double s, const Light& l) {
  // The front face, then the shaded right face and the top face, both skewed 0.3*s right and
  // 0.12*s up.
  cairo_rectangle(cr, x, base - s, s, s);
  SetColor(cr, Lit(l, Hex(0xB08A58)));
  cairo_fill(cr);
  Polygon(cr, {{x + s, base}, {x + s, base - s}, {x + s * 1.3, base - s * 1.12}, {x + s * 1.3, base - s * 0.12}});
  SetColor(cr, Dim(l, Hex(0xB08A58)));
  cairo_fill(cr);
  Polygon(cr, {{x, base - s}, {x + s * 0.3, base - s * 1.12}, {x + s * 1.3, base - s * 1.12}, {x + s, base - s}});
  SetColor(cr, Lighten(Lit(l, Hex(0xB08A58)), 0.12));
  cairo_fill(cr);
  // The inset frame and the diagonal brace share one path and one stroke.
  cairo_rectangle(cr, x + 2, base - s + 2, s - 4, s - 4);
  cairo_move_to(cr, x + 2, base - 2);
  cairo_line_to(cr, x + s - 2, base - s + 2);
  SetColor(cr, Dim(l, Hex(0x7A5A34)));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

void SpearRack(cairo_t* cr, double x, double base, double s, const Light& l) {
  for (int i = 0; i < 4; ++i) {
    // Spears stand 0.18*s apart, and each shaft leans 0.12*s right over its 1.3*s height.
    double sx = x + i * s * 0.18;
    cairo_move_to(cr, sx, base);
    cairo_line_to(cr, sx + s * 0.12, base - s * 1.3);
    SetColor(cr, Dim(l, Hex(0x6A4A2E)));
    cairo_set_line_width(cr, 3);
    // Each shaft is stroked on its own because the tip fill follows it in a different colour.
    cairo_stroke(cr);
    Polygon(cr, {{sx + s * 0.12, base - s * 1.46}, {sx + s * 0.16, base - s * 1.3}, {sx + s * 0.08, base - s * 1.3}});
    SetColor(cr, Lit(l, Hex(0xC8D0DA)));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, x - s * 0.1, base - s * 0.7, s * 0.8, s * 0.08);
  SetColor(cr, Lit(l, Hex(0x8A6A44)));
  cairo_fill(cr);
}

void Camp(cairo_t* cr, int w, int h) {
  // A copy of the daylight palette with warmer sunlight, horizon and haze, set before Sky so the
  // sky uses them too.
  Light l = Day();
  l.sunlight = Hex(0xFFE0B0);
  l.skyHorizon = Hex(0xF4E0C0);
  l.haze = Hex(0xE0D0C0);
  const double horizon = 330;
  Sky(cr, w, h, l, horizon);
  SunGlow(cr, 160, 120, 520, Hex(0xFFE8C0));
  Cloud(cr, 420, 110, 280, l, 51, 0.9);
  Cloud(cr, 980, 160, 260, l, 52, 0.85);
  Mountains(cr, w, horizon + 10, 120, 53, horizon + 40, Lit(l, Hex(0x9AA0C0), 0.85), Dim(l, Hex(0x8A88B0), 0.85));
  Haze(cr, w, horizon - 80, horizon + 20, l.haze, 0.3);
  TreeLine(cr, -20, w + 20, horizon + 34, 60, Lit(l, kPine, 0.35), Dim(l, kPine, 0.35), true, 54, 1.3);
  Ground(cr, w, h, horizon + 30, l, Hex(0x8AA050), Hex(0xA0B070));
  // Trodden earth in the middle of the camp.
  Ellipse(cr, 640, 600, 520, 110);
  SetRadial(cr, 640, 600, 0, 520, {{0, WithAlpha(Lit(l, Hex(0xC0A070)), 0.9)}, {0.7, WithAlpha(Lit(l, Hex(0xB09868)), 0.6)}, {1, WithAlpha(Lit(l, Hex(0xB09868)), 0)}});
  cairo_fill(cr);
  // The palisade tops sit 10 pixels above the horizon; the banners at horizon-4 hang in front of
  // them.
  Palisade(cr, -10, w + 10, horizon + 60, 70, l, 0.2);
  // Tents: far row, then near row at the sides.
  const Color cloth = Hex(0xF0EADA), stripe = Hex(0x3576D0);
  // Far tents stand on horizon+100 at 55% to 60% of size 150 by 110.
  for (auto [x, s] : {std::pair{200.0, 0.6}, {420.0, 0.55}, {860.0, 0.55}, {1080.0, 0.6}}) {
    Tent(cr, x, horizon + 100, 150 * s, 110 * s, cloth, stripe, l);
  }
  Flag(cr, 300, horizon + 96, 130, 70, 40, stripe, Hex(0xE2B340), 5);
  Flag(cr, 980, horizon + 96, 130, 70, 40, stripe, Hex(0xE2B340), 6);
  Tent(cr, 130, 560, 230, 170, cloth, stripe, l);
  Tent(cr, 1110, 570, 240, 176, cloth, stripe, l);
  // Our banners on the palisade: azure with the gold device.
  for (double x : {560.0, 700.0}) Banner(cr, x, horizon - 4, 40, 96, Hex(0x3576D0), Hex(0xE2B340), 0);
  Crate(cr, 320, 600, 44, l);
  Crate(cr, 360, 616, 36, l);
  SpearRack(cr, 880, 560, 70, l);
  // The fire is centred at (640, 640); the nine stones sit on an ellipse 44 by 12 around it and
  // are filled in one go.
  Campfire(cr, w, h, 640, 640, 50);
  // Stones around the fire.
  for (int i = 0; i < 9; ++i) {
    double a = i * 2 * M_PI / 9;
    Ellipse(cr, 640 + std::cos(a) * 44, 640 + std::sin(a) * 12, 9, 6);
  }
  SetColor(cr, Lit(l, Hex(0x8A8478)));
  cairo_fill(cr);
  // Smoke curling up to the right.
  for (int i = 0; i < 7; ++i) {
    Circle(cr, 640 + i * 14 + std::sin(i) * 10, 560 - i * 45, 16 + i * 6);
    // Alpha falls by 0.018 per puff, from 0.16 to 0.052 at the seventh, while radius grows from 16
    // to 52.
    SetColor(cr, Hex(0xE8E4E0, 0.16 - i * 0.018));
    cairo_fill(cr);
  }
  GrassTufts(cr, 0, w, 560, h, 120, Dim(l, Hex(0x8AA050)), 55);
}

// ---- Fort -----------------------------------------------------------------------

void Fort(cairo_t* cr, int w, int h, bool night) {
  // As in Village, day and night share the layout and differ in palette, sky items, torches and
  // overlay.
  const Light l = night ? Night() : Day();
  const double horizon = 380;
  Sky(cr, w, h, l, horizon);
  if (night) {
    Stars(cr, w, horizon, 200, 61);
    Moon(cr, 1080, 90, 30);
  } else {
    SunGlow(cr, 120, 40, 420, Hex(0xFFF8E0));
    Cloud(cr, 240, 90, 260, l, 62, 0.9);
    Cloud(cr, 1040, 60, 300, l, 63, 0.85);
  }
  // The mountain base is 10 pixels above the horizon, so the ground painted next covers their
  // lower edge.
  Mountains(cr, w, horizon - 10, 200, 64, horizon + 40, Lit(l, Hex(0x8A9AC0), 0.8), Dim(l, Hex(0x7A80A8), 0.8),
            night ? Hex(0x5A6888) : Hex(0xF0F4FA));
  Haze(cr, w, horizon - 120, horizon, l.haze, 0.3);
  Ground(cr, w, h, horizon, l, Hex(0x7A9A58), Hex(0x90A878));
  const Color stone = Hex(0xA8A49C);
  // Curtain walls, towers and the gatehouse.
  Wall(cr, -10, w + 10, 250, 470, stone, l, 16);
  for (double x : {90.0, 380.0, 900.0, 1190.0}) {
    // Tower tops are at 480-310 = 170.
    TowerRound(cr, x, 480, 110, 310, stone, Hex(0x5A2A32), l);
    // The pole base is 170 - 121 + 2 = 51.
    Flag(cr, x, 170 - 110 * 1.1 + 2, 40, 56, 30, Hex(0xA8243A), Hex(0xC8A046), 5);
  }
  // Gatehouse: a square keep with a dark gate and portcullis.
  cairo_rectangle(cr, 520, 160, 240, 320);
  // The hard stop from 0.55 to 0.56 splits the keep into a lit and a shaded flat tone at x 652.
  SetLinear(cr, 520, 0, 760, 0, {{0, Lit(l, stone)}, {0.55, Lit(l, stone)}, {0.56, Dim(l, stone)}, {1, Dim(l, stone)}});
  cairo_fill(cr);
  // Eight merlons, 18 wide at 30-pixel spacing, from x 520 to 730.
  for (double x = 520; x < 760; x += 30) cairo_rectangle(cr, x, 140, 18, 22);
  SetColor(cr, Lit(l, stone));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 585, 480);
  cairo_line_to(cr, 585, 380);
  // The gate arch has radius 55 about (640, 380), so its sides are x 585 and 695 and its top is y
  // 325.
  cairo_arc(cr, 640, 380, 55, M_PI, 2 * M_PI);
  cairo_line_to(cr, 695, 480);
  cairo_close_path(cr);
  SetColor(cr, night ? Hex(0x0A0A10) : Hex(0x1A1A22));
  cairo_fill(cr);
  // Eight vertical bars from x 592 to 690 and eight cross bars from y 350 to 476 are filled
  // together.
  for (double x = 592; x < 692; x += 14) cairo_rectangle(cr, x, 330, 3, 150);
  for (double y = 350; y < 480; y += 18) cairo_rectangle(cr, 585, y, 110, 3);
  SetColor(cr, Hex(0x4A4448));
  cairo_fill(cr);
  // Crimson banners hanging from the walls.
  for (double x : {200.0, 270.0, 465.0, 790.0, 990.0, 1060.0}) Banner(cr, x, 270, 44, 130, Hex(0xA8243A), Hex(0xC8A046), 0);
  Banner(cr, 605, 190, 70, 110, Hex(0xA8243A), Hex(0xC8A046), 0);
  // The approach: a paved road to the gate.
  Polygon(cr, {{585, 480}, {695, 480}, {900, double(h)}, {380, double(h)}});
  SetLinear(cr, 0, 480, 0, h, {{0, Lit(l, Hex(0xA89C88))}, {1, Lit(l, Hex(0x8A8070))}});
  cairo_fill(cr);
  for (int i = 1; i < 10; ++i) {
    // Seams are spaced by t squared so they bunch toward the gate: the first is at y 482.4 and the
    // last at 674.4.
    double t = i / 10.0, y = 480 + (h - 480) * t * t;
    cairo_move_to(cr, 585 - (585 - 380) * t * t, y);
    cairo_line_to(cr, 695 + (900 - 695) * t * t, y);
  }
  SetColor(cr, WithAlpha(Dim(l, Hex(0x6A6050)), 0.5));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // A dry moat edge in front of the walls.
  cairo_rectangle(cr, 0, 470, 585, 14);
  cairo_rectangle(cr, 695, 470, w - 695, 14);
  SetColor(cr, Dim(l, Hex(0x4A5A3A)));
  cairo_fill(cr);
  Bush(cr, 120, 690, 60, Lit(l, Hex(0x4E7A3E)), Dim(l, Hex(0x4E7A3E)));
  Bush(cr, 1180, 700, 70, Lit(l, Hex(0x4E7A3E)), Dim(l, Hex(0x4E7A3E)));
  // The tufts skip x 380 to 900, which keeps them off the road.
  GrassTufts(cr, 0, 380, 500, h, 70, Dim(l, Hex(0x7A9A58)), 65);
  GrassTufts(cr, 900, w, 500, h, 70, Dim(l, Hex(0x7A9A58)), 66);
  if (night) {
    for (auto [x, y] : {std::pair{560.0, 330.0}, {720.0, 330.0}, {330.0, 230.0}, {950.0, 230.0}, {160.0, 300.0}, {1120.0, 300.0}}) {
      Torch(cr, w, h, x, y, 22);
    }
    cairo_rectangle(cr, 0, 0, w, h);
    // The night overlay is centred on the moon at (1080, 90), after the torches, so they are
    // cooled too.
    SetRadial(cr, 1080, 90, 0, 1000, {{0, Hex(0x8AA0D0, 0.1)}, {1, Hex(0x0A1020, 0.28)}});
    cairo_fill(cr);
  }
}

Registrar reg([] {
  // Each scene is registered under its name with a 1280x720 size; the road helpers assume that
  // height.
  Add("Background_Village", 1280, 720, [](cairo_t* cr, int w, int h) { Village(cr, w, h, false); });
  Add("Background_VillageNight", 1280, 720, [](cairo_t* cr, int w, int h) { Village(cr, w, h, true); });
  Add("Background_Forest", 1280, 720, Forest);
  Add("Background_Road", 1280, 720, RoadScene);
  Add("Background_Camp", 1280, 720, Camp);
  Add("Background_Fort", 1280, 720, [](cairo_t* cr, int w, int h) { Fort(cr, w, h, false); });
  Add("Background_FortNight", 1280, 720, [](cairo_t* cr, int w, int h) { Fort(cr, w, h, true); });
});

}  // namespace
}  // namespace assetgen
