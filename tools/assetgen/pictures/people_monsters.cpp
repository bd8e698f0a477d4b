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

void SquidMan(cairo_t* cr) {
  const auto& m = cast::MonsterOf("SquidMan");
  Canvas c = MakeCanvas(cr);
  Ink skin = I(m.body), belly = I(m.shade);
  // Four tentacle arms behind and beside.
  for (int i = 0; i < 4; ++i) {
    double side = i % 2 ? 1 : -1;
    double k = i / 2;
    P root = {300 + side * 90, 330.0 + k * 60};
    P tip = {300 + side * (145 - k * 5), 570.0 - k * 260};
    Piece(c, [&](cairo_t* c2) { Lock(c2, root, tip, 56 - k * 8, side * 40); }, skin);
  }
  // Body in a robe of its own skin, belly pale.
  Piece(c, [](cairo_t* c2) {
    Smooth(c2, {{230, 300, true}, {370, 300, true}, {410, 500}, {420, 690, true}, {180, 690, true}, {190, 500}}, true);
  }, skin, Cel{{14, 0}});
  Piece(c, [](cairo_t* c2) {
    Smooth(c2, {{260, 320, true}, {340, 320, true}, {360, 690, true}, {240, 690, true}}, true);
  }, belly, Cel{{8, 0}});
  // Mantle head.
  Piece(c, [](cairo_t* c2) {
    Smooth(c2, {{300, 20, true}, {360, 110}, {390, 220}, {370, 300}, {300, 320}, {230, 300}, {210, 220}, {240, 110}}, true);
  }, skin, Cel{{16, 8}, nullptr, [](cairo_t* c2) { EllipsePath(c2, {265, 150}, 18, 50, 0.3); }});
  for (int side : {-1, 1})
    Piece(c, [&](cairo_t* c2) { Lock(c2, {300 + side * 60.0, 90}, {300 + side * 130.0, 60}, 60, side * -10.0); }, skin);
  // Ink spots.
  for (auto [x, y] : {std::pair{280.0, 80.0}, {330.0, 130.0}, {262.0, 200.0}, {345.0, 210.0}}) {
    cairo_new_path(cr);
    EllipsePath(cr, {x, y}, 8, 6);
    Set(cr, m.extra1, 0.8);
    cairo_fill(cr);
  }
  SlitEye(c, {262, 250}, 16, m.eyes, -0.2);
  SlitEye(c, {338, 250}, 16, m.eyes, 0.2);
  // Tentacle beard.
  for (int i = 0; i < 6; ++i) {
    double x = 250 + i * 20.0;
    Piece(c, [&](cairo_t* c2) { Lock(c2, {x, 290}, {x + (i - 2.5) * 12, 400.0 + (i % 2) * 40}, 22, (i % 2 ? 8 : -8)); }, skin, Cel{{4, 0}});
  }
}

void LizardSherman(cairo_t* cr) {
  const auto& m = cast::MonsterOf("LizardSherman");
  Canvas c = MakeCanvas(cr);
  Ink scales = I(m.body), belly = I(m.shade), robe = I(m.extra1), bone = I(m.extra2);
  // Tail.
  Piece(c, [](cairo_t* c2) { Lock(c2, {360, 560}, {445, 668}, 90, -30); }, scales);
  // Curse glow and the staff-spear, held close to the body.
  Glow(cr, {196, 170}, 96, m.extra3, 0.6);
  Shaft(c, {196, 690}, {196, 150}, 8, I(0x6A5A3A));
  SpearHead(c, {196, 150}, 0, 90, 26, bone, false);
  // Hunched body in the robe.
  Piece(c, [](cairo_t* c2) {
    Smooth(c2, {{220, 250, true}, {400, 260}, {450, 420}, {440, 690, true}, {200, 690, true}, {190, 420}}, true);
  }, robe, Cel{{14, 4}});
  Piece(c, [](cairo_t* c2) { Smooth(c2, {{270, 280, true}, {360, 280, true}, {380, 460}, {310, 500}, {250, 460}}, true); }, belly);
  // Bone beads.
  for (int i = 0; i < 9; ++i) {
    P b = {230.0 + i * 22, 300 + 40 * std::sin(i / 8.0 * kPi)};
    Piece(c, [&](cairo_t* c2) { EllipsePath(c2, b, 9, 12); }, bone, Cel{{2, 2}});
  }
  // Arm holding the spear.
  Piece(c, [](cairo_t* c2) { Capsule(c2, {250, 300}, {206, 420}, 34, 26); }, robe);
  Piece(c, [](cairo_t* c2) { EllipsePath(c2, {198, 420}, 26, 22); }, scales);
  // Head: a long snout, low and forward.
  Piece(c, [](cairo_t* c2) {
    Smooth(c2, {{230, 150, true}, {300, 110}, {370, 140}, {390, 210}, {340, 270}, {250, 250}, {170, 230, true}, {180, 190}}, true);
  }, scales, Cel{{12, 8}});
  Line(c, [](cairo_t* c2) { Smooth(c2, {{176, 226}, {250, 236}, {320, 230}}, false); }, cast::Outline(m.body), 3);
  SlitEye(c, {300, 170}, 14, m.eyes, 0);
  // Feather headdress.
  for (int i = 0; i < 5; ++i) {
    Hex col = i % 2 ? 0xD9972B : m.extra1;
    Piece(c, [&](cairo_t* c2) { Lock(c2, {300.0 + i * 16, 120}, {250.0 + i * 40, 10.0 + (i % 2) * 20}, 26, -6); }, I(col), Cel{{2, 2}});
  }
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
    double ground;  // where the drawing's bottom line lands: the small ones sit above the fade
  };
  static const Placement kPlacements[] = {
      {"Slime", Slime, 0.5, 592},           {"SquidMan", SquidMan, 0.72, 675},  {"LizardSherman", LizardSherman, 0.72, 675},
      {"CandleLady", CandleLady, 0.72, 675}, {"KillerRabbit", KillerRabbit, 0.5, 598},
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
