// The two battle grounds, seen from the side: a forest clearing and an
// imperial fort's courtyard. Units stand on the ground plane from about
// y 230 to 540; the strip below 540 is covered by the status plates.
#include <cmath>

#include "pictures/bg_paint.h"
#include "pictures/draw.h"
#include "pictures/picture.h"

namespace assetgen {
namespace {

using namespace bg;

void BattleForest(cairo_t* cr, int w, int h) {
  const Light l = Day();
  const double horizon = 200;
  Sky(cr, w, h, l, horizon);
  SunGlow(cr, 160, 0, 520, Hex(0xFFF6D8));
  Cloud(cr, 980, 60, 260, l, 81, 0.8);
  Mountains(cr, w, horizon - 20, 90, 82, horizon + 20, Lit(l, Hex(0x8AA2C8), 0.85), Dim(l, Hex(0x7A8AB8), 0.85));
  Haze(cr, w, horizon - 70, horizon + 10, l.haze, 0.35);
  // Woods closing round the clearing: far, then nearer rows.
  TreeLine(cr, -20, w + 20, horizon + 20, 90, Lit(l, Hex(0x4A7A50), 0.45), Dim(l, Hex(0x4A7A50), 0.45), true, 83, 1.6);
  TreeLine(cr, -40, w + 40, horizon + 44, 120, Lit(l, Hex(0x3E6E42), 0.25), Dim(l, Hex(0x3E6E42), 0.25), true, 84, 1.3);
  // The clearing floor: lit grass with a worn patch in the middle.
  cairo_rectangle(cr, 0, horizon + 30, w, h - horizon - 30);
  SetLinear(cr, 0, horizon + 30, 0, h, {{0, Lit(l, Hex(0x88AE58), 0.3)}, {0.5, Lit(l, Hex(0x76A04A))}, {1, Lit(l, Hex(0x5E8A3E))}});
  cairo_fill(cr);
  Ellipse(cr, 640, 400, 560, 120);
  SetRadial(cr, 640, 400, 0, 560, {{0, Hex(0xC8B080, 0.55)}, {0.6, Hex(0xB8A070, 0.3)}, {1, Hex(0xB8A070, 0)}});
  cairo_fill(cr);
  // Long soft shadows of the trees beyond the clearing's edges.
  Rng r(85);
  for (auto [x, y, rx] : {std::tuple{60.0, 340.0, 180.0}, {1230.0, 350.0, 200.0}, {640.0, 262.0, 120.0}}) {
    cairo_save(cr);
    cairo_translate(cr, x + rx * 0.3, y);
    cairo_scale(cr, 1, 0.16);
    Circle(cr, 0, 0, rx);
    SetRadial(cr, 0, 0, 0, rx, {{0, Color{0.05, 0.15, 0.05, 0.28}}, {1, Color{0.05, 0.15, 0.05, 0}}});
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Trees and bushes at the edges, away from where units stand.
  for (auto [x, base, hh] : {std::tuple{30.0, 330.0, 300.0}, {1250.0, 340.0, 320.0}, {620.0, 250.0, 150.0}}) {
    RoundTree(cr, x, base, hh, Lit(l, Hex(0x4E8A3E)), Dim(l, Hex(0x4E8A3E)), Dim(l, Hex(0x5A4030)), r.Next());
  }
  Conifer(cr, 150, 262, 210, Lit(l, Hex(0x3A6A44)), Dim(l, Hex(0x3A6A44)));
  Conifer(cr, 1130, 258, 200, Lit(l, Hex(0x3A6A44)), Dim(l, Hex(0x3A6A44)));
  for (auto [x, y, s] : {std::tuple{40.0, 560.0, 70.0}, {1240.0, 560.0, 80.0}, {640.0, 270.0, 30.0}, {520.0, 262.0, 24.0}}) {
    Bush(cr, x, y, s, Lit(l, Hex(0x5A9A46)), Dim(l, Hex(0x5A9A46)));
  }
  GrassTufts(cr, 0, w, 260, 560, 220, Dim(l, Hex(0x6A9A44)), 86);
  // Flowers.
  for (int i = 0; i < 60; ++i) {
    double x = r.Uniform(0, w), y = r.Uniform(270, 540);
    Circle(cr, x, y, r.Uniform(1.2, 2.4));
    const Color fl[] = {Hex(0xFFF2A0), Hex(0xF0F0F8), Hex(0xE890B0)};
    SetColor(cr, fl[r.Int(3)]);
    cairo_fill(cr);
  }
}

void BattleFort(cairo_t* cr, int w, int h) {
  const Light l = Day();
  const double horizon = 120;
  Sky(cr, w, h, l, horizon + 60);
  Cloud(cr, 300, 50, 220, l, 91, 0.8);
  const Color stone = Hex(0xA8A49C);
  // The inner keep and towers behind the courtyard wall.
  for (double x : {200.0, 1080.0}) {
    TowerRound(cr, x, 250, 120, 180, stone, Color{0, 0, 0, 0}, l);
    Flag(cr, x + 30, 54, 44, 56, 30, Hex(0xA8243A), Hex(0xC8A046), 4);
  }
  Wall(cr, -10, w + 10, 110, 262, stone, l, 16);
  // A gate in the middle of the back wall.
  cairo_new_path(cr);
  cairo_move_to(cr, 590, 262);
  cairo_line_to(cr, 590, 190);
  cairo_arc(cr, 640, 190, 50, M_PI, 2 * M_PI);
  cairo_line_to(cr, 690, 262);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x1A1A22));
  cairo_fill(cr);
  for (double x = 598; x < 690; x += 13) cairo_rectangle(cr, x, 145, 3, 117);
  for (double y = 160; y < 262; y += 17) cairo_rectangle(cr, 590, y, 100, 3);
  SetColor(cr, Hex(0x4A4448));
  cairo_fill(cr);
  // Crimson banners along the wall.
  for (double x : {340.0, 450.0, 790.0, 900.0}) Banner(cr, x, 128, 46, 110, Hex(0xA8243A), Hex(0xC8A046), 0);
  Rng r0(93);
  // The courtyard: flagstones in perspective.
  cairo_rectangle(cr, 0, 262, w, h - 262);
  SetLinear(cr, 0, 262, 0, h, {{0, Lit(l, Hex(0xB0A89A))}, {1, Lit(l, Hex(0x8A8276))}});
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 262, w, 16);
  SetLinear(cr, 0, 262, 0, 278, {{0, Color{0, 0, 0, 0.3}}, {1, Color{0, 0, 0, 0}}});
  cairo_fill(cr);
  double y = 270;
  for (int row = 0; row < 14 && y < h; ++row) {
    const double gap = 10 + row * 4.2;
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
    const double step = 60 + row * 16;
    for (double x = (row % 2) * step / 2 - 200; x < w + 200; x += step) {
      const double x0 = 640 + (x - 640) * (1 + row * 0.02), x1 = 640 + (x - 640) * (1 + (row + 1) * 0.02);
      cairo_move_to(cr, x0, y);
      cairo_line_to(cr, x1, y + gap);
    }
    y += gap;
  }
  SetColor(cr, WithAlpha(Dim(l, Hex(0x6A6458)), 0.55));
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  // Worn stones, moss in the joints near the walls, and the keep's shadow.
  for (int i = 0; i < 40; ++i) {
    const double x = r0.Uniform(0, w), yy = r0.Uniform(280, h);
    const double rx = r0.Uniform(20, 60) * (0.6 + (yy - 262) / 500);
    cairo_save(cr);
    cairo_translate(cr, x, yy);
    cairo_scale(cr, 1, 0.35);
    Circle(cr, 0, 0, rx);
    SetColor(cr, r0.Chance(0.5) ? Color{1, 1, 1, 0.06} : Color{0.2, 0.18, 0.14, 0.08});
    cairo_fill(cr);
    cairo_restore(cr);
  }
  for (int i = 0; i < 30; ++i) {
    const double x = r0.Uniform(0, w), yy = r0.Uniform(268, 330);
    Ellipse(cr, x, yy, r0.Uniform(6, 18), 2.5);
    SetColor(cr, Hex(0x5A7A3A, 0.45));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, 262, w, 60);
  SetLinear(cr, 0, 262, 0, 322, {{0, Color{0.1, 0.1, 0.18, 0.28}}, {1, Color{0.1, 0.1, 0.18, 0}}});
  cairo_fill(cr);
  // Torches on the wall and a few crates and barrels at the sides.
  for (double x : {560.0, 720.0}) Torch(cr, w, h, x, 200, 18);
  Rng r(92);
  for (auto [x, base, s] : {std::tuple{40.0, 330.0, 46.0}, {90.0, 320.0, 36.0}, {1190.0, 330.0, 46.0}}) {
    cairo_rectangle(cr, x, base - s, s, s);
    SetColor(cr, Lit(l, Hex(0xA07A4A)));
    cairo_fill(cr);
    cairo_rectangle(cr, x + 3, base - s + 3, s - 6, s - 6);
    SetColor(cr, Dim(l, Hex(0x7A5A34)));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
  for (double x : {1240.0}) {
    Ellipse(cr, x, 300, 22, 30);
    SetLinear(cr, x - 22, 0, x + 22, 0, {{0, Lit(l, Hex(0x8A6A44))}, {1, Dim(l, Hex(0x8A6A44))}});
    cairo_fill(cr);
  }
  // Light from the upper left across the yard.
  cairo_rectangle(cr, 0, 0, w, h);
  SetLinear(cr, 0, 0, w, h, {{0, Hex(0xFFF0D0, 0.10)}, {1, Hex(0x202040, 0.12)}});
  cairo_fill(cr);
}

Registrar reg([] {
  Add("Background_BattleForest", 1280, 720, BattleForest);
  Add("Background_BattleFort", 1280, 720, BattleFort);
});

}  // namespace
}  // namespace assetgen
