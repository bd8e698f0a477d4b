// The status figures of the five monster classes (600x675, no portraits).
#include <cmath>

#include "pictures/people_cast.h"

namespace assetgen::fig {

namespace {

constexpr double kPi = 3.14159265358979323846;

Ink I(Hex h) { return InkOf(h); }

void Glow(cairo_t* cr, P c, double r, Hex colour, double alpha) {
  cairo_new_path(cr);
  EllipsePath(cr, c, r, r);
  cairo_pattern_t* g = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, r);
  cairo_pattern_add_color_stop_rgba(g, 0, cast::Red(colour), cast::Green(colour), cast::Blue(colour), alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, cast::Red(colour), cast::Green(colour), cast::Blue(colour), 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void BeadEye(Canvas& c, P at, double r, Hex colour) {
  Piece(c, [&](cairo_t* cr) { EllipsePath(cr, at, r, r * 1.25); }, I(colour), Cel{{0, 0}, nullptr, nullptr, 0.7});
  cairo_new_path(c.cr);
  EllipsePath(c.cr, at + P{-r * 0.35, -r * 0.45}, r * 0.32, r * 0.32);
  Set(c.cr, 0xFFFFFF);
  cairo_fill(c.cr);
}

void SlitEye(Canvas& c, P at, double r, Hex iris, double tilt) {
  Piece(c, [&](cairo_t* cr) { EllipsePath(cr, at, r * 1.3, r, tilt); }, I(iris), Cel{{0, 0}, [&](cairo_t* cr) {
    EllipsePath(cr, at + P{0, -r * 0.7}, r * 1.5, r * 0.6, tilt);
  }});
  cairo_new_path(c.cr);
  EllipsePath(c.cr, at, r * 0.22, r * 0.85, tilt);
  Set(c.cr, 0x1A1012);
  cairo_fill(c.cr);
  cairo_new_path(c.cr);
  EllipsePath(c.cr, at + P{-r * 0.5, -r * 0.35}, r * 0.2, r * 0.2);
  Set(c.cr, 0xFFFFFF);
  cairo_fill(c.cr);
}

void Slime(cairo_t* cr) {
  const auto& m = cast::MonsterOf("Slime");
  Canvas c = MakeCanvas(cr);
  Ink body = {m.body, m.shade, cast::Outline(m.shade)};
  Shape dome = [](cairo_t* c2) {
    Smooth(c2, {{300, 150, true}, {334, 230}, {445, 330}, {496, 500}, {470, 620}, {300, 650}, {130, 620}, {104, 500}, {155, 330}, {266, 230}}, true);
  };
  cairo_new_path(cr);
  EllipsePath(cr, {300, 650}, 215, 22);
  Set(cr, 0x000000, 0.18);
  cairo_fill(cr);
  Cel cel;
  cel.light = {26, 20};
  cel.shine = [](cairo_t* c2) {
    Smooth(c2, {{170, 380}, {220, 300}, {270, 270}, {250, 320}, {200, 400}}, true);
  };
  cairo_push_group(cr);
  Piece(c, dome, body, cel);
  // Inner bubbles.
  for (auto [x, y, r] : {std::tuple{380.0, 520.0, 22.0}, {190.0, 560.0, 14.0}, {420.0, 420.0, 12.0}, {250.0, 600.0, 9.0}}) {
    Line(c, [&](cairo_t* c2) { EllipsePath(c2, {x, y}, r, r); }, m.extra1, 3, 0.8);
    cairo_new_path(cr);
    EllipsePath(cr, {x - r * 0.3, y - r * 0.3}, r * 0.25, r * 0.25);
    Set(cr, m.extra1);
    cairo_fill(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.94);
  BeadEye(c, {245, 450}, 20, m.eyes);
  BeadEye(c, {355, 450}, 20, m.eyes);
  Line(c, [](cairo_t* c2) { Smooth(c2, {{270, 510}, {300, 526}, {330, 510}}, false); }, m.eyes, 4);
  // The pseudopod lash.
  Piece(c, [](cairo_t* c2) { Lock(c2, {470, 480}, {520, 300}, 42, -24); }, body);
}

// A tentacle along a spine of points, from a root of radius r0 tapering to
// r1 at its tip.
Shape TentaclePath(const std::vector<P>& spine, double r0, double r1) {
  return [spine, r0, r1](cairo_t* c2) {
    const std::size_t n = spine.size();
    std::vector<K> out;
    std::vector<K> back;
    for (std::size_t i = 0; i < n; ++i) {
      const P d = Unit(spine[std::min(i + 1, n - 1)] - spine[i > 0 ? i - 1 : 0]);
      const double r = r0 + (r1 - r0) * static_cast<double>(i) / static_cast<double>(n - 1);
      const P a = spine[i] + Perp(d) * r, b = spine[i] - Perp(d) * r;
      out.push_back({a.x, a.y});
      back.push_back({b.x, b.y});
    }
    // Round ends: the tip, and the root where it leaves the body.
    const P tip = spine[n - 1] + Unit(spine[n - 1] - spine[n - 2]) * r1;
    const P root = spine[0] - Unit(spine[1] - spine[0]) * (r0 * 0.6);
    out.push_back({tip.x, tip.y});
    for (std::size_t i = n; i-- > 0;) out.push_back(back[i]);
    out.push_back({root.x, root.y});
    Smooth(c2, out, true);
  };
}

// Its suckers, along one side (side 1 or -1) of the spine.
void Suckers(cairo_t* cr, const std::vector<P>& spine, double r0, double r1, int side, Hex colour) {
  const std::size_t n = spine.size();
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const P d = Unit(spine[i + 1] - spine[i - 1]);
    const double r = r0 + (r1 - r0) * static_cast<double>(i) / static_cast<double>(n - 1);
    const P at = spine[i] + Perp(d) * (side * r * 0.55);
    cairo_new_path(cr);
    EllipsePath(cr, at, r * 0.32, r * 0.26, std::atan2(d.y, d.x));
    Set(cr, colour, 0.9);
    cairo_fill(cr);
  }
}

// Drawn at frame size, standing as tall as the room over the sheet lets
// anyone stand: the pointed mantle at the top, two arms spread wide into the
// room beside the stats, two held close to the narrow robe that runs into the
// fade below the orb rows.
void SquidMan(cairo_t* cr) {
  const auto& m = cast::MonsterOf("SquidMan");
  Canvas c = MakeCanvas(cr);
  Ink skin = I(m.body), belly = I(m.shade);
  const Hex sucker = m.shade, spots = m.extra1;
  struct Arm {
    std::vector<P> spine;
    double r0, r1;
    int side;  // which side the suckers run along
  };
  // Behind the body: one arm raised high to the left, one spread lower, one
  // hanging down the right side.
  const Arm back[] = {
      {{{392, 330}, {350, 318}, {306, 296}, {268, 268}, {242, 238}, {236, 216}, {248, 206}, {259, 216}}, 20, 4, 1},
      {{{384, 360}, {344, 368}, {304, 366}, {272, 352}, {254, 330}, {258, 310}, {274, 308}}, 17, 4, 1},
      {{{466, 340}, {478, 380}, {481, 430}, {478, 480}, {472, 530}, {466, 568}, {458, 580}}, 14, 3, -1},
  };
  for (const Arm& a : back) {
    Piece(c, TentaclePath(a.spine, a.r0, a.r1), skin, Cel{{4, 3}});
    Suckers(cr, a.spine, a.r0, a.r1, a.side, sucker);
  }
  // The robe of its own skin, the pale belly down its front.
  Piece(c, [](cairo_t* c2) {
    Smooth(c2, Symmetric({{0, 292, true}, {50, 300}, {62, 340}, {56, 420}, {58, 520}, {66, 620}, {70, 690, true}}, 425), true);
  }, skin, Cel{{10, 0}});
  Piece(c, [](cairo_t* c2) {
    Smooth(c2, Symmetric({{0, 300, true}, {28, 310}, {32, 420}, {36, 560}, {40, 690, true}}, 425), true);
  }, belly, Cel{{6, 0}});
  for (int i = 0; i < 5; ++i) {
    Line(c, [&](cairo_t* c2) { Smooth(c2, {{397.0, 360.0 + i * 62}, {425, 368.0 + i * 62}, {453.0, 360.0 + i * 62}}, false); },
         cast::Outline(m.shade), 1.5, 0.6);
  }
  for (auto [x, y] : {std::pair{376.0, 400.0}, {474.0, 452.0}, {380.0, 520.0}, {470.0, 590.0}, {372.0, 630.0}}) {
    cairo_new_path(cr);
    EllipsePath(cr, {x, y}, 6, 4.5);
    Set(cr, spots, 0.8);
    cairo_fill(cr);
  }
  // The tentacle beard, over the robe's neck.
  for (int i = 0; i < 6; ++i) {
    const double x = 392 + i * 13.0, sway = (i - 2.5) * 5;
    const double len = 80 + (i % 2) * 34 + (i == 2 || i == 3) * 20;
    std::vector<P> spine = {{x, 280}, {x + sway * 0.4, 280 + len * 0.4}, {x + sway, 280 + len * 0.75}, {x + sway * 0.6, 280 + len}};
    Piece(c, TentaclePath(spine, 9, 2.5), skin, Cel{{2, 0}});
  }
  // The mantle head: a tall point, two fins near its top.
  for (int side : {-1, 1}) {
    Piece(c, [&](cairo_t* c2) {
      Smooth(c2, {{425 + side * 26.0, 140}, {425 + side * 70.0, 120, true}, {425 + side * 58.0, 170}, {425 + side * 40.0, 192}}, true);
    }, skin, Cel{{3, 2}});
  }
  Piece(c, [](cairo_t* c2) {
    Smooth(c2, Symmetric({{0, 100, true}, {22, 140}, {44, 200}, {56, 248}, {52, 280}, {30, 298}, {0, 302}}, 425), true);
  }, skin, Cel{{10, 6}, nullptr, [](cairo_t* c2) { EllipsePath(c2, {406, 176}, 10, 34, 0.25); }});
  for (auto [x, y, r] : {std::tuple{414.0, 150.0, 5.0}, {440.0, 186.0, 7.0}, {404.0, 214.0, 6.0}, {452.0, 232.0, 5.0}}) {
    cairo_new_path(cr);
    EllipsePath(cr, {x, y}, r, r * 0.75);
    Set(cr, spots, 0.8);
    cairo_fill(cr);
  }
  SlitEye(c, {404, 262}, 13, m.eyes, -0.2);
  SlitEye(c, {446, 262}, 13, m.eyes, 0.2);
  // In front: an arm curled across the belly from the right.
  const Arm front = {{{468, 336}, {472, 380}, {462, 420}, {438, 444}, {410, 446}, {394, 430}, {398, 412}, {412, 414}}, 16, 4, -1};
  Piece(c, TentaclePath(front.spine, front.r0, front.r1), skin, Cel{{4, 3}});
  Suckers(cr, front.spine, front.r0, front.r1, front.side, sucker);
}

// Drawn at frame size: a lizard as tall as the people, hunched in its robe,
// the staff-spear upright in one claw and a curse cupped in the other, raised
// into the room above the orb rows; the tail curls round the hem.
void LizardSherman(cairo_t* cr) {
  const auto& m = cast::MonsterOf("LizardSherman");
  Canvas c = MakeCanvas(cr);
  Ink scales = I(m.body), belly = I(m.shade), robe = I(m.extra1), bone = I(m.extra2), wood = I(0x6A5A3A);
  const Cel soft{{6, 4}};
  // The staff-spear, upright at the side, bone head, feathers tied under it.
  Shaft(c, {482, 700}, {482, 150}, 5, wood);
  SpearHead(c, {482, 152}, 0, 64, 19, bone, false);
  for (int side : {-1, 1})
    Piece(c, [&](cairo_t* c2) { Lock(c2, {482, 176}, {482 + side * 14.0, 236}, 13, side * -5.0); },
          I(side < 0 ? 0xD9972B : m.extra1), Cel{{2, 2}});
  for (int i = 0; i < 3; ++i)
    Piece(c, [&](cairo_t* c2) { EllipsePath(c2, {482, 166.0 + i * 11}, 7, 5.5); }, bone, Cel{{1, 1}});
  // Hunched body in the robe: the shoulders high, the hem in the fade.
  Piece(c, [](cairo_t* c2) {
    Smooth(c2, {{376, 300, true}, {420, 286}, {466, 294, true}, {482, 360}, {484, 470}, {492, 690, true},
                {350, 690, true}, {356, 470}, {360, 360}}, true);
  }, robe, Cel{{10, 4}});
  // Robe folds.
  Line(c, [](cairo_t* c2) { Smooth(c2, {{380, 470}, {376, 560}, {372, 680}}, false); }, cast::Outline(m.extra1), 2);
  Line(c, [](cairo_t* c2) { Smooth(c2, {{462, 480}, {468, 580}, {474, 680}}, false); }, cast::Outline(m.extra1), 2);
  // The tail, out from under the hem and curled round in front of it.
  Piece(c, [](cairo_t* c2) { Lock(c2, {490, 612}, {350, 556}, 44, -32); }, scales, soft);
  // The belly scales in the robe's opening, banded.
  Piece(c, [](cairo_t* c2) {
    Smooth(c2, {{402, 296, true}, {444, 296, true}, {452, 420}, {424, 472, true}, {396, 420}}, true);
  }, belly, Cel{{4, 2}});
  for (int i = 0; i < 4; ++i) {
    const double y = 330 + i * 34.0, hw = 22 - i * 3.0;
    Line(c, [&](cairo_t* c2) { Smooth(c2, {{424 - hw, y}, {424, y + 6}, {424 + hw, y}}, false); },
         cast::Outline(m.shade), 1.5, 0.7);
  }
  // A sash of bone beads across the chest.
  for (int i = 0; i < 9; ++i) {
    const double t = i / 8.0;
    P b = {384 + t * 86, 318 + 40 * std::sin(t * kPi)};
    Piece(c, [&](cairo_t* c2) { EllipsePath(c2, b, 6.5, 8.5); }, bone, Cel{{1.5, 1.5}});
  }
  // The arm at the spear: a wide sleeve, the claw round the shaft.
  Piece(c, [](cairo_t* c2) { Capsule(c2, {456, 312}, {476, 410}, 21, 17); }, robe, Cel{{5, 3}});
  Piece(c, [](cairo_t* c2) { EllipsePath(c2, {482, 424}, 13, 12); }, scales);
  for (int k = 0; k < 3; ++k)
    Piece(c, [&](cairo_t* c2) { Lock(c2, {471, 418.0 + k * 8}, {466, 426.0 + k * 8}, 5, 0); }, bone,
          Cel{{0, 0}, nullptr, nullptr, 0.6});
  // The raised arm, the curse in its claw.
  Glow(cr, {290, 250}, 70, m.extra3, 0.7);
  Piece(c, [](cairo_t* c2) { Capsule(c2, {382, 312}, {334, 352}, 21, 17); }, robe, Cel{{5, 3}});
  Piece(c, [](cairo_t* c2) { Capsule(c2, {334, 352}, {302, 282}, 13, 10); }, scales, soft);
  Piece(c, [](cairo_t* c2) { EllipsePath(c2, {300, 272}, 14, 12); }, scales);
  for (int k = 0; k < 4; ++k) {
    const double a = -2.2 + k * 0.42;
    const P dir = {std::cos(a), std::sin(a)};
    Piece(c, [&](cairo_t* c2) { Lock(c2, P{300, 272} + dir * 12, P{300, 272} + dir * 27, 6, 2); }, bone,
          Cel{{0, 0}, nullptr, nullptr, 0.6});
  }
  // The curse: wisps rising from the claw.
  for (int k = 0; k < 3; ++k) {
    Line(c, [&](cairo_t* c2) {
      Smooth(c2, {{292.0 + k * 8, 252}, {276.0 + k * 12, 226}, {296.0 + k * 6, 202}, {284.0 + k * 10, 180}}, false);
    }, 0xD8C0FF, 2.5, 0.8);
  }
  // The head, turned to the raised claw: a long snout thrust forward and low.
  Piece(c, [](cairo_t* c2) {
    Smooth(c2, {{398, 204}, {442, 198}, {470, 226}, {468, 268}, {442, 300}, {384, 298}, {340, 284, true},
                {334, 266, true}, {360, 244}, {382, 222}}, true);
  }, scales, Cel{{8, 5}});
  Line(c, [](cairo_t* c2) { Smooth(c2, {{340, 280}, {384, 288}, {428, 284}}, false); }, cast::Outline(m.body), 2.5);
  cairo_new_path(cr);
  EllipsePath(cr, {346, 266}, 3, 2.2);
  Set(cr, cast::Outline(m.body));
  cairo_fill(cr);
  // Scale spots on the crown and snout.
  for (auto [x, y] : {std::pair{420.0, 214.0}, {440.0, 226.0}, {452.0, 248.0}, {380.0, 246.0}, {396.0, 262.0}}) {
    cairo_new_path(cr);
    EllipsePath(cr, {x, y}, 4, 3);
    Set(cr, cast::Outline(m.body), 0.5);
    cairo_fill(cr);
  }
  SlitEye(c, {414, 240}, 11, m.eyes, -0.15);
  // The feather headdress on a band of bone beads.
  for (int i = 0; i < 7; ++i) {
    const Hex col = i % 2 ? 0xD9972B : m.extra1;
    const double x = 392 + i * 11.0;
    Piece(c, [&](cairo_t* c2) { Lock(c2, {x, 212}, {352.0 + i * 22, 136.0 + std::abs(i - 3) * 10}, 17, -3); }, I(col),
          Cel{{2, 2}});
  }
  for (int i = 0; i < 6; ++i)
    Piece(c, [&](cairo_t* c2) { EllipsePath(c2, {394.0 + i * 12, 212.0 - (i == 0 || i == 5) * 2}, 5, 5); }, bone,
          Cel{{1, 1}});
}

void CandleLady(cairo_t* cr) {
  const auto& m = cast::MonsterOf("CandleLady");
  Canvas c = MakeCanvas(cr);
  Ink wax = {m.body, m.shade, cast::Outline(m.shade)};
  Glow(cr, {300, 120}, 150, m.extra2, 0.45);
  // Flame hair.
  for (int i = 0; i < 7; ++i) {
    double x = 220 + i * 27.0;
    Piece(c, [&](cairo_t* c2) { Lock(c2, {x, 170}, {x + (i - 3) * 14, 30.0 + (i % 2) * 50}, 50, (i - 3) * 4.0); }, I(m.extra1),
          Cel{{0, 0}, [&](cairo_t* c2) { Lock(c2, {x, 176}, {x + (i - 3) * 8, 110.0 + (i % 2) * 20}, 22, 0); }});
  }
  // Melted skirt with drips.
  Piece(c, [](cairo_t* c2) {
    std::vector<K> pts = {{250, 330, true}, {350, 330, true}, {410, 520}};
    for (int i = 0; i <= 8; ++i) pts.push_back({455 - i * 38.75, 690.0 - (i % 2) * 30, i % 2 == 0});
    pts.push_back({212, 520});
    Smooth(c2, pts, true);
  }, wax, Cel{{14, 0}});
  // Wax torso, head and arms.
  Piece(c, [](cairo_t* c2) { Smooth(c2, {{262, 230, true}, {338, 230, true}, {360, 350}, {240, 350}}, true); }, wax);
  Piece(c, [](cairo_t* c2) { Capsule(c2, {350, 250}, {420, 380}, 20, 16); }, wax);
  Piece(c, [](cairo_t* c2) { Capsule(c2, {250, 250}, {226, 372}, 20, 16); }, wax);
  Piece(c, [](cairo_t* c2) { Smooth(c2, {{300, 120}, {352, 150}, {356, 210}, {300, 250}, {244, 210}, {248, 150}}, true); }, wax, Cel{{10, 6}});
  // Drips on the shoulders and chest.
  for (auto [x, l] : {std::pair{262.0, 60.0}, {300.0, 40.0}, {336.0, 80.0}})
    Piece(c, [&](cairo_t* c2) { Capsule(c2, {x, 262}, {x, 262 + l}, 8, 10); }, wax, Cel{{3, 0}, nullptr, nullptr, 0.6});
  // Closed eyes, wax tears.
  for (int side : {-1, 1}) {
    Line(c, [&](cairo_t* c2) { Smooth(c2, {{300 + side * 12.0, 184}, {300 + side * 24.0, 190}, {300 + side * 36.0, 184}}, false); }, 0x6A4A3A, 3.5);
    Piece(c, [&](cairo_t* c2) { Capsule(c2, {300 + side * 26.0, 196}, {300 + side * 28.0, 226}, 4, 6); }, wax, Cel{{1, 0}, nullptr, nullptr, 0.6});
  }
  // Wick whip.
  Line(c, [](cairo_t* c2) { Smooth(c2, {{420, 390}, {446, 470}, {436, 560}, {400, 630}, {440, 664}}, false); }, m.extra3, 7);
  Glow(cr, {440, 664}, 30, m.extra1, 0.8);
}

void KillerRabbit(cairo_t* cr) {
  const auto& m = cast::MonsterOf("KillerRabbit");
  Canvas c = MakeCanvas(cr);
  Ink fur = {m.body, m.shade, cast::Outline(m.shade)};
  cairo_new_path(cr);
  EllipsePath(cr, {300, 640}, 175, 20);
  Set(cr, 0x000000, 0.18);
  cairo_fill(cr);
  // Ears, one notched.
  Piece(c, [](cairo_t* c2) { Lock(c2, {240, 330}, {170, 80}, 70, -20); }, fur, Cel{{6, 4}, [](cairo_t* c2) { Lock(c2, {240, 320}, {182, 120}, 30, -14); }});
  Piece(c, [](cairo_t* c2) {
    Smooth(c2, {{330, 320, true}, {340, 200}, {380, 110}, {410, 96, true}, {404, 140, true}, {424, 150, true}, {410, 230}, {380, 340, true}}, true);
  }, fur, Cel{{6, 4}});
  // Crouched body and head.
  Piece(c, [](cairo_t* c2) { EllipsePath(c2, {300, 520}, 160, 130); }, fur, Cel{{20, 16}});
  Piece(c, [](cairo_t* c2) { EllipsePath(c2, {290, 390}, 120, 100); }, fur, Cel{{16, 12}});
  Piece(c, [](cairo_t* c2) { EllipsePath(c2, {215, 612}, 60, 30); }, fur);
  Piece(c, [](cairo_t* c2) { EllipsePath(c2, {330, 620}, 60, 28); }, fur);
  // Red eyes, the scar over one.
  for (int side : {-1, 1}) {
    P e = {290 + side * 50.0, 380};
    Piece(c, [&](cairo_t* c2) { EllipsePath(c2, e, 17, 20); }, I(m.eyes), Cel{{0, 0}, [&](cairo_t* c2) { EllipsePath(c2, e + P{0, -10}, 20, 10); }});
    cairo_new_path(cr);
    EllipsePath(cr, e + P{-5, -6}, 5, 5);
    Set(cr, 0xFFFFFF);
    cairo_fill(cr);
    Line(c, [&](cairo_t* c2) { cairo_move_to(c2, e.x - side * 26, e.y - 30); cairo_line_to(c2, e.x + side * 12, e.y - 18); }, 0x4A1A20, 6);
  }
  Line(c, [](cairo_t* c2) { cairo_move_to(c2, 220, 330); cairo_line_to(c2, 270, 420); }, 0xB04050, 4);
  // Nose and sabre tusks.
  cairo_new_path(cr);
  EllipsePath(cr, {290, 430}, 10, 7);
  Set(cr, 0xE07080);
  cairo_fill(cr);
  for (int side : {-1, 1})
    Piece(c, [&](cairo_t* c2) { Lock(c2, {290 + side * 14.0, 446}, {290 + side * 26.0, 530}, 18, side * 6.0); }, I(m.extra1), Cel{{2, 0}});
}

}  // namespace

void PaintMonsterFigure(cairo_t* cr, const std::string& stem) {
  // Each monster is drawn about its bottom centre (300, 675), then scaled and
  // set into the frame like the people's figures.
  struct Placement {
    const char* stem;
    void (*paint)(cairo_t*);
    double scale;
    // Where the drawing's bottom line lands: the tall ones run into the fade
    // like the people; the small ones, drawn whole, sit down on the lit floor
    // in it (the backdrop's glow), their bases half faded.
    double ground;
  };
  static const Placement kPlacements[] = {
      {"Slime", Slime, 0.5, 636},           {"SquidMan", SquidMan, 1.0, 675},  {"LizardSherman", LizardSherman, 1.0, 675},
      {"CandleLady", CandleLady, 0.72, 675}, {"KillerRabbit", KillerRabbit, 0.5, 636},
  };
  for (const Placement& p : kPlacements) {
    if (stem != p.stem) continue;
    PaintInFigureFrame(cr, "StatusCharacter_" + stem, [&](cairo_t* c) {
      cairo_translate(c, 300, p.ground);
      cairo_scale(c, p.scale, p.scale);
      cairo_translate(c, -300, -675);
      p.paint(c);
    });
  }
}

}  // namespace assetgen::fig
