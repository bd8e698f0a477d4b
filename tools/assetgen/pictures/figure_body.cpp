// The figure kit's bodies, clothes and props.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "pictures/figure_kit.h"
#include "pictures/picture.h"

namespace assetgen::fig {

namespace {
constexpr double kPi = 3.14159265358979323846;

// The torso's half width at height y (garment silhouette before flare).
double TorsoWidth(const Ctx& x, double y) {
  // A piecewise-linear lookup over eight (y, half-width) rows running from the neck to 400 below
  // the hip. Above the first row it gives the neck width, and past the last row it gives the last
  // width. The rows must rise in y, with waistY and hipY taken from the skeleton: halfway between
  // the chest row at 310 and waistY, the result is the mean of chest and waist.
  const Build& b = x.build;
  const Skeleton& s = x.sk;
  struct R {
    double y, w;
  } rows[] = {{134, b.neck + 6},        {152, b.shoulder * 0.6},  {170, b.shoulder - 10}, {205, b.shoulder},
              {310, b.chest},           {s.waistY, b.waist},      {s.hipY, b.hip},       {s.hipY + 400, b.hip + 6}};
  if (y <= rows[0].y) return rows[0].w;
  for (std::size_t i = 1; i < std::size(rows); ++i)
    if (y <= rows[i].y) {
      // The max guards a zero-length interval when two rows share a y.
      double t = (y - rows[i - 1].y) / std::max(1e-6, rows[i].y - rows[i - 1].y);
      return rows[i - 1].w + (rows[i].w - rows[i - 1].w) * t;
    }
  return rows[std::size(rows) - 1].w;
}
}  // namespace

// Builds the neutral standing skeleton. The shoulder line is fixed at y 186, and every limb length
// is scaled by the build's height. With height 1: elbows at 406, wrists at 606, waist at 426, hips
// at 526, knees at 866. Fields not set here, such as the fist flags and hand angles, keep
// Skeleton's own defaults.
Skeleton Stand(const Build& b) {
  Skeleton s;
  double h = b.height;
  double shY = 186;
  // The shoulder joint sits an arm-radius-and-a-bit inside the shoulder width, so the arm's
  // capsule stays within the torso's outline.
  double sx = b.shoulder - b.arm * 0.9;
  s.neckTop = {0, 60};
  s.neckBase = {0, 150};
  s.shL = {-sx, shY};
  s.shR = {sx, shY};
  s.elL = {-(sx + 16), shY + 220 * h};
  s.elR = {sx + 16, shY + 220 * h};
  s.wrL = {-(sx + 12), shY + 220 * h + 200 * h};
  s.wrR = {sx + 12, shY + 220 * h + 200 * h};
  s.waistY = shY + 240 * h;
  s.hipY = s.waistY + 100 * h;
  s.hipL = {-b.hip * 0.5, s.hipY};
  s.hipR = {b.hip * 0.5, s.hipY};
  s.knL = {-b.hip * 0.5, s.hipY + 340 * h};
  s.knR = {b.hip * 0.5, s.hipY + 340 * h};
  return s;
}

void DrawNeck(Ctx& x) {
  const Build& b = x.build;
  double n = b.neck;
  Cel cel;
  cel.light = {8, 0};
  // The shadow region is an ellipse just under the jaw plus a strip down the neck's right side.
  cel.shade = [&](cairo_t* cr) {
    EllipsePath(cr, {0, 92}, x.face.jaw * 0.95, 30);
    cairo_new_sub_path(cr);
    Poly(cr, {{n * 0.35, 90}, {n + 10, 90}, {n + 10, 200}, {n * 0.55, 200}});
  };
  Piece(x.c, [&](cairo_t* cr) {
    Smooth(cr, {{-n, 50, true}, {n, 50, true}, {n + 2, 112}, {n + 16, 152, true}, {-(n + 16), 152, true}, {-(n + 2), 112}},
           true);
  }, x.skin, cel);
}

void DrawTorso(Ctx& x, const Ink& ink, double length, double hemFlare, const Cel& cel) {
  const Build& b = x.build;
  const Skeleton& s = x.sk;
  // These are the right half's key points from the neck down to the hip; the same rows that
  // TorsoWidth interpolates.
  std::vector<K> right = {{0, 140}, {b.neck + 6, 134}, {b.shoulder * 0.6, 152}, {b.shoulder - 10, 170},
                          {b.shoulder, 205}, {b.chest, 300}, {b.waist, s.waistY}, {b.hip, s.hipY}};
  std::vector<K> pts;
  for (const K& k : right)
    if (k.y < length) pts.push_back(k);
  double w = TorsoWidth(x, length);
  // A hem below the hip flares by hemFlare: with hipY 526, a length of 600 and a hemFlare of 20,
  // the hem's half width is hip + 20. The centre point then dips 6 lower.
  if (length > s.hipY) w = b.hip + hemFlare;
  pts.push_back({w, length, true});
  pts.push_back({0, length + (hemFlare > 0 ? 6 : 0)});
  auto shape = Symmetric(pts);
  Piece(x.c, [&](cairo_t* cr) { Smooth(cr, shape, true); }, ink, cel);
  // Bust lines are drawn only on a torso reaching past 330, so short tops get none.
  if (b.bust > 0 && length > 330) {
    for (int side : {-1, 1})
      Line(x.c, [&](cairo_t* cr) {
        Smooth(cr, {{side * 8.0, 300 + b.bust}, {side * b.chest * 0.45, 318 + b.bust}, {side * b.chest * 0.85, 300 + b.bust * 0.6}}, false);
      }, ink.shade, 5, 1);
  }
}

void DrawArm(Ctx& x, bool left, const Ink& sleeve, double sleeveEnd, double puff, const Ink* cuff) {
  const Build& b = x.build;
  const Skeleton& s = x.sk;
  P sh = left ? s.shL : s.shR, el = left ? s.elL : s.elR, wr = left ? s.wrL : s.wrR;
  // The arm tapers from b.arm at the shoulder to 0.8 of it at the elbow and 0.56 at the wrist.
  double ra = b.arm, re = b.arm * 0.8, rw = b.arm * 0.56;
  double l1 = Len(el - sh), l2 = Len(wr - el);
  Cel skinCel;
  skinCel.light = {left ? 6.0 : 8.0, 4};
  Piece(x.c, [&](cairo_t* cr) {
    Capsule(cr, sh, el, ra, re);
    Capsule(cr, el, wr, re, rw);
  }, x.skin, skinCel);
  // The bare skin is painted first, so a sleeve covers it. A sleeveEnd of 0 or less stops here and
  // leaves the arm bare.
  if (sleeveEnd <= 0) return;
  // sleeveEnd is a fraction of the whole arm's length. With height 1, the upper arm is about 220.6
  // and the forearm about 200, so 0.4 cuts at about 168, roughly 76% down the upper arm.
  double cut = sleeveEnd * (l1 + l2);
  P end;
  double rEnd;
  // The sleeve stands 3 units proud of the arm plus its puff, and gets wider again at its open
  // end.
  double grow = 3 + puff;
  Shape sl;
  if (cut <= l1) {
    end = Lerp(sh, el, cut / l1);
    rEnd = ra + (re - ra) * (cut / l1);
    sl = [=](cairo_t* cr) { Capsule(cr, sh, end, ra + grow, rEnd + grow + puff * 0.5); };
  } else {
    // The min clamps any sleeveEnd above 1 to the wrist.
    double t = std::min(1.0, (cut - l1) / l2);
    end = Lerp(el, wr, t);
    rEnd = re + (rw - re) * t;
    sl = [=](cairo_t* cr) {
      Capsule(cr, sh, el, ra + grow, re + grow);
      cairo_new_sub_path(cr);
      Capsule(cr, el, end, re + grow, rEnd + grow + puff);
    };
  }
  Cel cel;
  cel.light = {left ? 5.0 : 10.0, 5};
  Piece(x.c, sl, sleeve, cel);
  // A fold at the elbow.
  if (cut > l1 * 0.9) {
    P d = Unit(el - sh);
    P n = Perp(d);
    Line(x.c, [&](cairo_t* cr) {
      P a = el + n * (re * 0.6) - d * 6, c2 = el + n * (re * 0.1) + d * 4;
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, c2.x, c2.y);
    }, sleeve.line, 2, 0.7);
  }
  if (cuff) {
    // The cuff's direction comes from whichever segment the cut falls on. The cuff is a quad 16
    // units long ending at the sleeve's end, a little narrower at its top.
    P d = Unit((cut <= l1 ? el : wr) - (cut <= l1 ? sh : el));
    P nn = Perp(d);
    double r = rEnd + grow + puff + 1;
    P a = end - d * 16;
    Piece(x.c, [&](cairo_t* cr) { Poly(cr, {a + nn * (r * 0.92), end + nn * r, end - nn * r, a - nn * (r * 0.92)}); }, *cuff, Cel{{0, 0}});
  }
}

void DrawHand(Ctx& x, bool left, const Ink* glove) {
  const Skeleton& s = x.sk;
  const Build& b = x.build;
  P el = left ? s.elL : s.elR, wr = left ? s.wrL : s.wrR;
  bool fist = left ? s.fistL : s.fistR;
  double rw = b.arm * 0.56;
  P d = Unit(wr - el);
  double ang = left ? s.handAngL : s.handAngR;
  // A non-zero hand angle replaces the forearm's direction, so an angle of exactly 0 counts as
  // unset. Angle 0 would point straight down anyway, since d is (sin, cos).
  if (ang != 0) d = {std::sin(ang), std::cos(ang)};
  P n = Perp(d);
  const Ink& ink = glove ? *glove : x.skin;
  int side = left ? -1 : 1;
  if (fist) {
    // A fist is a closed blob centred 1.25 wrist radii past the wrist. An open hand is an ellipse
    // 1.5 radii past it, turned so its long axis follows d, with a thumb offset to opposite sides
    // for the left and right hands.
    P c = wr + d * (rw * 1.25);
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{(c - d * (rw * 1.0) + n * (rw * 1.0)).x, (c - d * (rw * 1.0) + n * (rw * 1.0)).y},
                  {(c + d * (rw * 0.9) + n * (rw * 1.1)).x, (c + d * (rw * 0.9) + n * (rw * 1.1)).y},
                  {(c + d * (rw * 1.15)).x, (c + d * (rw * 1.15)).y},
                  {(c + d * (rw * 0.9) - n * (rw * 1.1)).x, (c + d * (rw * 0.9) - n * (rw * 1.1)).y},
                  {(c - d * (rw * 1.0) - n * (rw * 1.0)).x, (c - d * (rw * 1.0) - n * (rw * 1.0)).y}},
             true);
    }, ink, Cel{{5, 4}});
    (void)side;
    return;
  }
  P c = wr + d * (rw * 1.5);
  Piece(x.c, [&](cairo_t* cr) {
    EllipsePath(cr, c, rw * 1.0, rw * 1.55, std::atan2(d.y, d.x) - kPi / 2);
    cairo_new_sub_path(cr);
    P tb = wr + d * (rw * 0.6) - n * (side * rw * 0.7);
    Lock(cr, tb, tb + d * (rw * 1.4) - n * (side * rw * 0.5), rw * 0.7, 0);
  }, ink, Cel{{5, 4}});
}

void DrawHandFist(Ctx& x, P at, double angle, double r, const Ink* glove) {
  // Here angle 0 points up, since d is (sin, -cos), unlike DrawHand where 0 points down.
  P d = {std::sin(angle), -std::cos(angle)};
  P n = Perp(d);
  const Ink& ink = glove ? *glove : x.skin;
  Piece(x.c, [&](cairo_t* cr) {
    Smooth(cr, {{(at - n * r - d * (r * 0.9)).x, (at - n * r - d * (r * 0.9)).y},
                {(at - n * (r * 1.1) + d * (r * 0.8)).x, (at - n * (r * 1.1) + d * (r * 0.8)).y},
                {(at + n * (r * 1.1) + d * (r * 0.8)).x, (at + n * (r * 1.1) + d * (r * 0.8)).y},
                {(at + n * r - d * (r * 0.9)).x, (at + n * r - d * (r * 0.9)).y}},
           true);
  }, ink, Cel{{4, 4}});
  Line(x.c, [&](cairo_t* cr) {
    // Three knuckle creases cut partway across the fist, 0.45 r apart along d.
    for (int i = 1; i < 4; ++i) {
      P a = at - n * r + d * (r * (-0.9 + i * 0.45)), b = a + n * (r * 0.7);
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, b.x, b.y);
    }
  }, ink.line, 1.8, 0.8);
}

void DrawLegs(Ctx& x, const Ink& trousers, const Ink& boots, double bootTop) {
  // bootTop is the fraction from hip to knee where the boot starts. It is raised to at least 0.82,
  // and a value of 1 or more draws no boots at all.
  bootTop = std::max(bootTop, 0.82);
  const Build& b = x.build;
  const Skeleton& s = x.sk;
  double rl = b.leg, rk = b.leg * 0.7;
  P kneeL = s.knL, kneeR = s.knR;
  // A figure may be lifted in its frame: its shins run on into the fade.
  const double shin = x.figure ? 360 : 140;
  P endL = kneeL + P{0, shin}, endR = kneeR + P{0, shin};
  Piece(x.c, [&](cairo_t* cr) {
    // The pelvis fills from waist to hip, with a crotch point 40 below hipY that both leg capsules
    // start from.
    Poly(cr, {{-b.hip, s.waistY}, {b.hip, s.waistY}, {b.hip, s.hipY}, {0, s.hipY + 40}, {-b.hip, s.hipY}});
    cairo_new_sub_path(cr);
    Capsule(cr, s.hipL, endL, rl, rk * 0.9);
    cairo_new_sub_path(cr);
    Capsule(cr, s.hipR, endR, rl, rk * 0.9);
  }, trousers, Cel{{8, 0}});
  Line(x.c, [&](cairo_t* cr) {
    cairo_move_to(cr, 0, s.hipY + 10);
    cairo_line_to(cr, 0, s.hipY + 46);
  }, trousers.line, 2.5);
  if (bootTop < 1) {
    for (P hp : {s.hipL, s.hipR}) {
      P kn = hp.x < 0 ? kneeL : kneeR;
      P e = hp.x < 0 ? endL : endR;
      P top = Lerp(hp, kn, bootTop);
      // The boot top's radius is interpolated between thigh and knee, plus 4: with leg 30 and
      // bootTop 0.9 that is 30 - 8.1 + 4 = 25.9.
      double r = rl + (rk - rl) * bootTop + 4;
      Piece(x.c, [&](cairo_t* cr) {
        Smooth(cr, {{top.x - r, top.y - 6, true}, {top.x + r, top.y + 4, true}, {e.x + rk + 4, e.y}, {e.x - rk - 4, e.y}}, true);
      }, boots, Cel{{7, 0}});
    }
  }
}

void DrawBelt(Ctx& x, double y, const Ink& ink, double width, Hex buckle) {
  // The belt follows the garment's width at its height, 2 units wider, and its centre sags 6
  // units.
  double w = TorsoWidth(x, y) + 2;
  Piece(x.c, [&](cairo_t* cr) {
    Smooth(cr, {{-w, y - width / 2, true}, {0, y - width / 2 + 6}, {w, y - width / 2, true}, {w, y + width / 2, true},
                {0, y + width / 2 + 6}, {-w, y + width / 2, true}}, true);
  }, ink, Cel{{0, 3}});
  // A buckle of 0 means no buckle. Otherwise a plate in the buckle colour is drawn, then an inner
  // square in the belt's ink over it.
  if (buckle) {
    Piece(x.c, [&](cairo_t* cr) { cairo_rectangle(cr, -width * 0.7, y - width * 0.62 + 4, width * 1.4, width * 1.25); },
          InkOf(buckle), Cel{{2, 2}, nullptr, [&](cairo_t* cr) { cairo_rectangle(cr, -width * 0.55, y - width * 0.5 + 4, width * 0.4, width * 0.3); }});
    Piece(x.c, [&](cairo_t* cr) { cairo_rectangle(cr, -width * 0.35, y - width * 0.3 + 4, width * 0.7, width * 0.6); }, ink,
          Cel{{0, 0}, nullptr, nullptr, 0.6});
  }
}

void DrawNeckline(Ctx& x, const Ink& ink, double depth, double width, bool round) {
  Piece(x.c, [&](cairo_t* cr) {
    // Both shapes start at y 134, the torso's top row. round gives a U, and the other shape gives
    // a V with a sharp point at depth.
    if (round)
      Smooth(cr, {{-width, 134, true}, {width, 134, true}, {width * 0.7, 134 + depth * 0.7}, {0, 134 + depth}, {-width * 0.7, 134 + depth * 0.7}}, true);
    else
      Smooth(cr, {{-width, 134, true}, {width, 134, true}, {width * 0.3, 134 + depth * 0.6}, {0, 134 + depth, true}, {-width * 0.3, 134 + depth * 0.6}}, true);
  }, ink, Cel{{4, 6}});
}

void DrawCape(Ctx& x, const Ink& outside, const Ink& lining, double length, double width) {
  const Build& b = x.build;
  // A status figure's cape hangs closer: the sheet leaves its legs a narrow room.
  if (x.figure) width = std::min(width, b.shoulder + 10);
  Piece(x.c, [&](cairo_t* cr) {
    std::vector<K> pts = {{-(b.shoulder - 24), 158}, {b.shoulder - 24, 158}, {b.shoulder + 10, 224}, {width, length, true}};
    // Four hem points sit between the two hem corners, alternately raised 18. For width 100 they
    // fall at x 60, 20, -20 and -60, with the first and third raised.
    int folds = 5;
    for (int i = 1; i < folds; ++i) {
      double t = double(i) / folds;
      pts.push_back({width - 2 * width * t, length - ((i % 2) ? 18 : 0)});
    }
    pts.push_back({-width, length, true});
    pts.push_back({-(b.shoulder + 10), 224});
    Smooth(cr, pts, true);
  }, lining, Cel{{-10, 0}});
  (void)outside;
}

void DrawPauldron(Ctx& x, bool left, const Ink& ink, double size, int plates) {
  const Skeleton& s = x.sk;
  P sh = left ? s.shL : s.shR;
  int side = left ? -1 : 1;
  // Plates are painted from the last to the first, so the top plate overlaps the others. Each
  // lower plate sits 4 units further out and 0.42 size lower, shrinking by 12%: size 40 with 3
  // plates gives radii 40, 35.2 and 30.4.
  for (int i = plates - 1; i >= 0; --i) {
    P c = sh + P{side * (6 + i * 4.0), -8 + i * size * 0.42};
    double r = size * (1 - i * 0.12);
    Cel cel;
    cel.light = {6, 7};
    cel.shine = [=](cairo_t* cr) {
      EllipsePath(cr, c + P{-r * 0.35, -r * 0.35}, r * 0.32, r * 0.14, -0.6);
    };
    Piece(x.c, [=](cairo_t* cr) {
      Smooth(cr, {{c.x - r, c.y + r * 0.45, true}, {c.x - r * 0.85, c.y - r * 0.55}, {c.x, c.y - r * 0.8},
                  {c.x + r * 0.85, c.y - r * 0.55}, {c.x + r, c.y + r * 0.45, true}, {c.x, c.y + r * 0.62}}, true);
    }, ink, cel);
  }
}

void DrawScarf(Ctx& x, const Ink& ink, double tail) {
  const Build& b = x.build;
  double n = b.neck;
  // The tail falls over the left shoulder behind the wrap.
  Piece(x.c, [&](cairo_t* cr) {
    Smooth(cr, {{-n - 4, 150}, {-n - 34, 172}, {-n - 56, 172 + tail * 0.5}, {-n - 36, 172 + tail, true},
                {-n - 92, 172 + tail - 18, true}, {-n - 96, 172 + tail * 0.45}, {-n - 56, 150}}, true);
  }, ink, Cel{{8, 4}});
  // The wrap is drawn after the tail, so it hides the tail's root at the neck.
  Piece(x.c, [&](cairo_t* cr) {
    Smooth(cr, {{-(n + 40), 124}, {0, 146}, {n + 40, 124}, {n + 50, 160}, {0, 196}, {-(n + 50), 162}}, true);
  }, ink, Cel{{6, 8}});
  Line(x.c, [&](cairo_t* cr) {
    Smooth(cr, {{-(n + 34), 150}, {0, 172}, {n + 36, 148}}, false);
  }, ink.line, 2, 0.6);
}

void DrawCoatTails(Ctx& x, const Ink& ink, double from, double to, double flare, bool split) {
  const Build& b = x.build;
  double w = TorsoWidth(x, from) + 2;
  Piece(x.c, [&](cairo_t* cr) {
    // A split tail is two panels meeting 4 units either side of the centre; otherwise one skirt is
    // drawn with its centre dipping 8.
    if (split) {
      for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        Smooth(cr, {{side * 4.0, from, true}, {side * w, from, true}, {side * (b.hip + flare), to, true},
                    {side * (b.hip * 0.2 + flare * 0.3), to - 10, true}}, true);
      }
    } else {
      Smooth(cr, {{-w, from, true}, {w, from, true}, {b.hip + flare, to, true}, {0, to + 8}, {-(b.hip + flare), to, true}}, true);
    }
  }, ink, Cel{{8, 0}});
}

// ---- Props ---------------------------------------------------------------

void Shaft(Canvas& c, P a, P b, double r, const Ink& wood) {
  Piece(c, [&](cairo_t* cr) { Capsule(cr, a, b, r, r); }, wood, Cel{{r * 0.6, 0}});
}

void Blade(Canvas& c, P hilt, double angle, double length, double width, const Ink& metal, const Ink& guard,
           const Ink& grip, Hex gem, bool curved) {
  // Angle 0 points up the screen and grows clockwise: pi/2 points right. n is the side direction
  // the blade's width is measured along.
  P d = {std::sin(angle), -std::cos(angle)};
  P n = Perp(d);
  // The grip runs from 0.6 g behind the hilt point to 0.55 g ahead of it, and the blade starts 0.3
  // widths past the grip. With width 20, g is 48, and the blade base is 26.4 + 6 = 32.4 ahead of
  // the hilt.
  double g = width * 2.4;
  P gripA = hilt - d * (g * 0.6), gripB = hilt + d * (g * 0.55);
  P base = gripB + d * (width * 0.3);
  P tip = base + d * length;
  // Blade.
  Shape blade = [&](cairo_t* cr) {
    // A curved blade bows its midpoint sideways by 1.6 widths, and 0.7 of that 86% of the way up.
    double bow = curved ? width * 1.6 : 0;
    P m1 = base + d * (length * 0.5) + n * bow;
    P near = base + d * (length * 0.86) + n * (bow * 0.7);
    Smooth(cr, {{(base + n * (width * 0.5)).x, (base + n * (width * 0.5)).y, true},
                {(m1 + n * (width * 0.5)).x, (m1 + n * (width * 0.5)).y},
                {(near + n * (width * 0.48)).x, (near + n * (width * 0.48)).y},
                {tip.x, tip.y, true},
                {(near - n * (width * 0.48)).x, (near - n * (width * 0.48)).y, true},
                {(m1 - n * (width * 0.5)).x, (m1 - n * (width * 0.5)).y},
                {(base - n * (width * 0.5)).x, (base - n * (width * 0.5)).y, true}},
           true);
  };
  Cel cel;
  cel.light = {0, 0};
  cel.shade = [&](cairo_t* cr) {
    double bow = curved ? width * 1.6 : 0;
    P m1 = base + d * (length * 0.5) + n * bow;
    Smooth(cr, {{base.x, base.y}, {m1.x, m1.y}, {tip.x, tip.y}, {(m1 - n * width).x, (m1 - n * width).y},
                {(base - n * width).x, (base - n * width).y}}, true);
  };
  cel.shine = [&](cairo_t* cr) {
    double bow = curved ? width * 1.6 : 0;
    P a = base + d * (length * 0.15) + n * (width * 0.28), b = base + d * (length * 0.6) + n * (width * 0.28 + bow);
    Capsule(cr, a, b, width * 0.07, width * 0.05);
  };
  Piece(c, blade, metal, cel);
  // Grip, guard, pommel.
  Piece(c, [&](cairo_t* cr) { Capsule(cr, gripA, gripB, width * 0.26, width * 0.26); }, grip, Cel{{2, 0}});
  Line(c, [&](cairo_t* cr) {
    for (int i = 1; i < 4; ++i) {
      P p = Lerp(gripA, gripB, i / 4.0);
      P a = p - n * (width * 0.24) - d * 3, b = p + n * (width * 0.24) + d * 3;
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, b.x, b.y);
    }
  }, grip.line, 1.5, 0.8);
  Piece(c, [&](cairo_t* cr) {
    Smooth(cr, {{(gripB - n * (width * 1.5)).x, (gripB - n * (width * 1.5)).y},
                {(gripB - n * (width * 1.7) + d * (width * 0.35)).x, (gripB - n * (width * 1.7) + d * (width * 0.35)).y, true},
                {(gripB + d * (width * 0.42)).x, (gripB + d * (width * 0.42)).y},
                {(gripB + n * (width * 1.7) + d * (width * 0.35)).x, (gripB + n * (width * 1.7) + d * (width * 0.35)).y, true},
                {(gripB + n * (width * 1.5)).x, (gripB + n * (width * 1.5)).y},
                {(gripB - d * (width * 0.2)).x, (gripB - d * (width * 0.2)).y}}, true);
  }, guard, Cel{{2, 2}});
  P pom = gripA - d * (width * 0.3);
  Piece(c, [&](cairo_t* cr) { EllipsePath(cr, pom, width * 0.38, width * 0.38); }, guard, Cel{{2, 2}});
  // A gem of 0 means none. Otherwise it sits at the guard's centre, drawn last so it is not
  // covered.
  if (gem) Gem(c, gripB + d * (width * 0.05), width * 0.3, gem);
}

void SpearHead(Canvas& c, P base, double angle, double length, double width, const Ink& metal, bool winged) {
  P d = {std::sin(angle), -std::cos(angle)};
  P n = Perp(d);
  P tip = base + d * length;
  // The wings are drawn before the head so that the head overlaps their roots.
  if (winged) {
    for (int side : {-1, 1}) {
      P r = base + d * (length * 0.08);
      P t = base + n * (side * width * 1.5) - d * (length * 0.12);
      Piece(c, [&](cairo_t* cr) { Lock(cr, r, t, width * 0.55, side * width * 0.3); }, metal, Cel{{1, 1}});
    }
  }
  Cel cel;
  cel.light = {0, 0};
  cel.shade = [&](cairo_t* cr) {
    // The shade is the triangle on the -n half of the head.
    Poly(cr, {base, tip, base - n * width, base - n * width - d * 4});
  };
  cel.shine = [&](cairo_t* cr) {
    P a = base + d * (length * 0.2) + n * (width * 0.22), b = base + d * (length * 0.62) + n * (width * 0.1);
    Capsule(cr, a, b, width * 0.09, width * 0.05);
  };
  Piece(c, [&](cairo_t* cr) {
    Smooth(cr, {{(base - d * 6).x, (base - d * 6).y, true},
                {(base + d * (length * 0.3) + n * (width * 0.5)).x, (base + d * (length * 0.3) + n * (width * 0.5)).y},
                {tip.x, tip.y, true},
                {(base + d * (length * 0.3) - n * (width * 0.5)).x, (base + d * (length * 0.3) - n * (width * 0.5)).y}},
           true);
  }, metal, cel);
  // Socket.
  Piece(c, [&](cairo_t* cr) { Capsule(cr, base - d * 22, base - d * 4, width * 0.2, width * 0.24); }, metal, Cel{{2, 0}});
}

void AxeHead(Canvas& c, P at, double angle, double size, const Ink& metal, bool doubleBlade, bool crescent,
             bool mirrored) {
  P d = {std::sin(angle), -std::cos(angle)};
  P n = Perp(d);
  // The loop draws side 1 and then side -1. A single blade stops after the first pass, and
  // mirrored flips whichever side is drawn.
  for (int side : {1, -1}) {
    if (side < 0 && !doubleBlade) break;
    if (mirrored) side = -side;
    // Crescent blades reach 0.95 size along the haft instead of 0.55, and bulge slightly further
    // out at the edge.
    double horn = crescent ? 0.95 : 0.55;
    P root1 = at + d * (size * 0.22), root2 = at - d * (size * 0.22);
    P edgeTop = at + n * (side * size * 0.95) + d * (size * horn);
    P edgeBot = at + n * (side * size * 0.95) - d * (size * horn);
    P edgeMid = at + n * (side * size * (crescent ? 1.05 : 1.0));
    P neck1 = at + n * (side * size * 0.35) + d * (size * 0.18);
    P neck2 = at + n * (side * size * 0.35) - d * (size * 0.18);
    Cel cel;
    cel.light = {0, 0};
    cel.shade = [=](cairo_t* cr) {
      Poly(cr, {at, at + n * (side * size * 2) - d * (size * 2), at - d * (size * 2)});
    };
    cel.shine = [=](cairo_t* cr) {
      P a = at + n * (side * size * 0.82) + d * (size * horn * 0.6), b = at + n * (side * size * 0.9) - d * (size * 0.1);
      Capsule(cr, a, b, size * 0.05, size * 0.04);
    };
    Piece(c, [=](cairo_t* cr) {
      Smooth(cr, {{root1.x, root1.y, true},
                  {neck1.x, neck1.y},
                  {edgeTop.x, edgeTop.y, true},
                  {edgeMid.x, edgeMid.y},
                  {edgeBot.x, edgeBot.y, true},
                  {neck2.x, neck2.y},
                  {root2.x, root2.y, true}},
             true, 0.9);
    }, metal, cel);
  }
  // The collar round the haft is drawn after both blades, so it covers their roots.
  Piece(c, [&](cairo_t* cr) { Capsule(cr, at - d * (size * 0.3), at + d * (size * 0.3), size * 0.14, size * 0.14); }, metal,
        Cel{{2, 0}});
}

void Bow(Canvas& c, P grip, double angle, double length, const Ink& wood, Hex stringColour, bool glow) {
  P d = {std::sin(angle), -std::cos(angle)};
  P n = Perp(d);
  double L = length / 2;
  P top = grip + d * L + n * (L * 0.28), bot = grip - d * L + n * (L * 0.28);
  cairo_t* cr = c.cr;
  // The glow is four strokes of the string colour at 24, 18, 12 and 6 times c.px wide, drawn
  // widest first so their overlaps build towards the string's line.
  if (glow) {
    cairo_save(cr);
    for (int i = 4; i >= 1; --i) {
      Set(cr, stringColour, 0.12);
      cairo_set_line_width(cr, i * 6 * c.px);
      cairo_move_to(cr, top.x, top.y);
      cairo_line_to(cr, bot.x, bot.y);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  // The string is drawn before the limb, so the limb's tips lie over its ends.
  Line(c, [&](cairo_t* cr2) {
    cairo_move_to(cr2, top.x, top.y);
    cairo_line_to(cr2, bot.x, bot.y);
  }, stringColour, glow ? 3.5 : 2.2);
  auto limb = [&](double t, double off) {
    // t from -1 (bottom) to 1 (top); the bow bows away from the string.
    double bow = (1 - t * t) * L * 0.1 - (std::abs(t) > 0.85 ? (std::abs(t) - 0.85) * L * 0.8 : 0);
    P p = grip + d * (t * L) + n * (L * 0.28 * t * t - bow * 2.6 + L * 0.28 * (1 - t * t) * 0) + n * off;
    return p;
  };
  Piece(c, [&](cairo_t* cr2) {
    std::vector<K> pts;
    int m = 12;
    for (int i = 0; i <= m; ++i) {
      double t = 1 - 2.0 * i / m;
      // The limb is 7 thick at the grip, tapering to 3.15 at the tips. The outline runs down one
      // side and back up the other so that Smooth closes it.
      double th = 7 * (1 - 0.55 * std::abs(t));
      P p = limb(t, -th);
      pts.push_back({p.x, p.y, i == 0});
    }
    for (int i = m; i >= 0; --i) {
      double t = 1 - 2.0 * i / m;
      double th = 7 * (1 - 0.55 * std::abs(t));
      P p = limb(t, th);
      pts.push_back({p.x, p.y, i == 0});
    }
    Smooth(cr2, pts, true);
  }, wood, Cel{{3, 0}, nullptr, [&](cairo_t* cr2) {
    P a = limb(0.75, -2), b = limb(0.25, -2);
    Capsule(cr2, a, b, 1.8, 1.8);
  }});
  // Grip wrap.
  Piece(c, [&](cairo_t* cr2) { Capsule(cr2, limb(0.12, 0), limb(-0.12, 0), 9, 9); }, InkOf(cast::Shade(wood.base)), Cel{{2, 0}});
}

void Gem(Canvas& c, P at, double r, Hex colour) {
  cairo_t* cr = c.cr;
  Ink ink = InkOf(colour);
  Cel cel;
  cel.light = {0, 0};
  cel.shade = [&](cairo_t* cr2) { Poly(cr2, {at, {at.x + r, at.y}, {at.x, at.y + r * 1.2}}); };
  cel.shine = [&](cairo_t* cr2) { EllipsePath(cr2, at + P{-r * 0.3, -r * 0.35}, r * 0.22, r * 0.16, -0.7); };
  // A rhombus r wide and 1.2 r tall on each side of its centre, shaded on its lower-right quarter.
  Piece(c, [&](cairo_t* cr2) { Poly(cr2, {{at.x, at.y - r * 1.2}, {at.x + r, at.y}, {at.x, at.y + r * 1.2}, {at.x - r, at.y}}); },
        ink, cel);
  (void)cr;
}

}  // namespace assetgen::fig

namespace assetgen::fig {

void PaintPerson(cairo_t* cr, const Person& p, const Expr& e, bool figure) {
  Ctx x;
  // Builds one Ctx from the person and expression, then draws its layers back to front in call
  // order. Hooks left empty on the Person are skipped. The look comes from the palette by stem,
  // falling back to the first entry for an unknown stem.
  x.c = MakeCanvas(cr);
  x.look = &cast::LookOf(p.stem);
  x.face = p.face;
  x.build = p.build;
  x.sk = Stand(p.build);
  // The pose, the pull-in below and both weapon hooks apply only to figures; portraits always use
  // the standing skeleton.
  if (figure && p.pose) p.pose(x.sk);
  if (figure) {
    // The hands come in towards the hips: the sheet's orb rows leave a
    // figure a narrow room from the chest down.
    for (P* j : {&x.sk.elL, &x.sk.elR}) j->x *= 0.9;
    for (P* j : {&x.sk.wrL, &x.sk.wrR}) j->x *= 0.8;
  }
  x.ex = e;
  x.figure = figure;
  x.skin = SkinInk(x.look->skin);
  // The hair ink starts from the look's hair colour, and the person's hair hook may then change
  // it.
  x.hair.ink = InkOf(x.look->hair);
  if (p.hair) p.hair(x.hair);
  if (figure && p.weaponBack) p.weaponBack(x);
  if (p.back) p.back(x);
  DrawHairBack(x);
  DrawNeck(x);
  if (p.body) p.body(x);
  DrawEars(x);
  DrawFaceSkin(x);
  DrawFeatures(x);
  if (p.faceExtra) p.faceExtra(x);
  DrawHairFront(x);
  DrawBrowsOverHair(x);
  if (p.front) p.front(x);
  if (figure && p.weaponFront) p.weaponFront(x);
}

void PaintPortrait(cairo_t* cr, const Person& p, const Expr& e) {
  cairo_save(cr);
  // The body-space origin, the neck's centre line, is placed at (240, 210) unscaled.
  cairo_translate(cr, 240, 210);
  PaintPerson(cr, p, e, false);
  cairo_restore(cr);
}

namespace {

// Where the status sheet draws over a figure's frame (frame pixels; the frame
// sits at (120, 45) on the screen), with the longest texts any sheet shows
// there and a pixel or two to spare. The status figure test reads the real
// places from the sheet's own drawing steps.
struct Box {
  // A half-open rectangle in frame pixels, as Sheet::Ink counts it.
  int x0, y0, x1, y1;
};
// The last three boxes lie left of, right of and above the frame, so ink there rules a placement
// out. Below the frame, the fade's cutoff does the same job.
constexpr Box kSheetOverFigure[] = {
    {0, 0, 373, 41},      // the unit's name (a monster's class name is the longest)
    {0, 44, 497, 95},     // the class's support lines
    {0, 102, 341, 144},   // the level price and its cursor frame
    {0, 148, 244, 186},   // level and hit points
    {0, 186, 124, 370},   // the other stats
    {0, 395, 346, 584},   // the orb rows and their cursor frames, the orbs' longest texts
    {0, 596, 273, 641},   // the help lines
    {0, 641, 600, 675},   // the unit carousel at its widest
    {505, 0, 600, 675},   // the arts and skills panel, its rim included
    {-400, -400, 0, 1200}, {600, -400, 1000, 1200}, {-400, -400, 1000, 0},  // off the frame: cut
};
// The fade towards the carousel: full cover above kFadeTop, none from kFadeEnd.
constexpr double kFadeTop = 566, kFadeEnd = 638;
// A pixel the fit keeps out of the boxes: the test counts from 32.
constexpr int kInk = 12;
// These set the sheet's size: 300 spare pixels on each side of the 600-wide frame, and 200 extra
// rows under its 675 for a lifted figure.
constexpr int kSpare = 300;              // sheet room left and right of the frame
constexpr int kSheetW = 600 + 2 * kSpare;
constexpr int kLift = 200;               // how far a figure may be moved up
constexpr int kSheetH = 675 + kLift;     // a lifted figure shows more of its legs

// One painting of a figure on a sheet wider and taller than the frame, with a
// table that counts its ink in any rectangle.
struct Sheet {
  // Owns one image surface. The type is move-only, so exactly one Sheet ever destroys a given
  // surface.
  cairo_surface_t* surface = nullptr;
  // Entry (y + 1, x + 1) holds the ink count of the rectangle [0, x] x [0, y]; row 0 and column 0
  // stay 0.
  std::vector<int> sum;  // (kSheetW + 1) x (kSheetH + 1) prefix sums of ink pixels
  Sheet() = default;
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;
  Sheet(Sheet&& o) noexcept : surface(o.surface), sum(std::move(o.sum)) { o.surface = nullptr; }
  Sheet& operator=(Sheet&& o) noexcept {
    // Swapping hands the old surface to o, whose destructor frees it.
    std::swap(surface, o.surface);
    std::swap(sum, o.sum);
    return *this;
  }
  ~Sheet() {
    if (surface) cairo_surface_destroy(surface);
  }
  // Ink pixels in sheet rectangle [x0, x1) x [y0, y1), clipped to the sheet.
  int Ink(int x0, int y0, int x1, int y1) const {
    // Coordinates are clamped to the sheet first, so boxes reaching far outside count only their
    // part on it; an empty rectangle counts 0.
    x0 = std::clamp(x0, 0, kSheetW), x1 = std::clamp(x1, 0, kSheetW);
    y0 = std::clamp(y0, 0, kSheetH), y1 = std::clamp(y1, 0, kSheetH);
    if (x0 >= x1 || y0 >= y1) return 0;
    auto at = [&](int x, int y) { return sum[static_cast<std::size_t>(y) * (kSheetW + 1) + x]; };
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
  }
};

// Paints the figure shrunk by k about anchor (frame pixels).
Sheet PaintSheet(const std::function<void(cairo_t*)>& paint, double k, P anchor) {
  Sheet s;
  s.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetW, kSheetH);
  cairo_t* sc = cairo_create(s.surface);
  // Shifts by kSpare so the frame's x 0 lands at sheet x 300. The next three steps scale about the
  // anchor: with k = 0.5 and anchor (300, 675), the point (300, 275) lands at (300, 475).
  cairo_translate(sc, kSpare, 0);
  cairo_translate(sc, anchor.x, anchor.y);
  cairo_scale(sc, k, k);
  cairo_translate(sc, -anchor.x, -anchor.y);
  paint(sc);
  cairo_destroy(sc);
  cairo_surface_flush(s.surface);
  const unsigned char* data = cairo_image_surface_get_data(s.surface);
  const int stride = cairo_image_surface_get_stride(s.surface);
  s.sum.assign(static_cast<std::size_t>(kSheetW + 1) * (kSheetH + 1), 0);
  for (int y = 0; y < kSheetH; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    int run = 0;
    for (int x = 0; x < kSheetW; ++x) {
      // A pixel counts as ink once its alpha byte reaches kInk out of 255.
      run += (row[x] >> 24) >= kInk;
      // Row prefix plus the column sum above gives the rectangle sum in one pass.
      s.sum[static_cast<std::size_t>(y + 1) * (kSheetW + 1) + x + 1] =
          s.sum[static_cast<std::size_t>(y) * (kSheetW + 1) + x + 1] + run;
    }
  }
  return s;
}

struct Placement {
  int dx = 0, dy = 0;  // frame = sheet - (kSpare, 0) + (dx, dy)
};

// The lowest ink row of the sheet, plus one (0 for a blank sheet).
int InkBottom(const Sheet& s) {
  // Scans upward from the bottom row, one row rectangle at a time.
  for (int y = kSheetH; y > 0; --y) {
    if (s.Ink(0, y - 1, kSheetW, y) > 0) return y;
  }
  return 0;
}

// The lowest placement of the sheet whose ink leaves every box clear, in the
// middle of the widest free run of shifts at that height; none if there is
// none. A figure is lifted at most until its lowest ink meets the end of the
// fade: where its drawing ends, the fade has already taken it.
std::optional<Placement> Place(const Sheet& s) {
  // Lifting is allowed only as far as the ink extends below the fade's end, capped at kLift: a
  // bottom at 700 allows 62, and one at 900 allows 200.
  const int lift = std::min(kLift, std::max(0, InkBottom(s) - static_cast<int>(kFadeEnd)));
  // dy is negative upward and steps by 2. The first height with any clear shift wins, so the
  // result is the lowest such height.
  for (int dy = 0; dy >= -lift; dy -= 2) {
    int bestStart = 0, bestLen = 0, start = 0, len = 0;
    // Every shift from -300 to 300 is tried, keeping the longest run of consecutive clear shifts.
    for (int dx = -kSpare; dx <= kSpare; ++dx) {
      bool clear = true;
      for (const Box& b : kSheetOverFigure) {
        // The fade leaves nothing below kFadeEnd to count.
        const int y1 = std::min<int>(b.y1, static_cast<int>(kFadeEnd));
        // A frame x is sheet x - kSpare + dx, so a box's sheet column is its frame x + kSpare -
        // dx.
        if (s.Ink(b.x0 - dx + kSpare, b.y0 - dy, b.x1 - dx + kSpare, y1 - dy) > 0) {
          clear = false;
          break;
        }
      }
      if (clear) {
        if (len++ == 0) start = dx;
        if (len > bestLen) bestLen = len, bestStart = start;
      } else {
        len = 0;
      }
    }
    // The middle of the run: a clear run starting at -40 that is 81 long gives dx 0.
    if (bestLen > 0) return Placement{bestStart + bestLen / 2, dy};
  }
  return std::nullopt;
}

// The ink's bottom centre in frame pixels (at most the frame's foot).
P InkFoot(const Sheet& s) {
  // Only rows above 675, the frame's foot, count. x0 becomes the leftmost ink column over all of
  // them and x1 the rightmost plus one. A blank sheet gives (300, 0).
  int x0 = kSheetW, x1 = 0, y1 = 0;
  for (int y = 0; y < 675; ++y) {
    const int row = s.Ink(0, y, kSheetW, y + 1);
    if (row == 0) continue;
    y1 = y + 1;
    // Each row only looks left of the current x0, so it can only widen the span, never shrink it.
    for (int x = 0; x < x0; ++x) {
      if (s.Ink(x, y, x + 1, y + 1)) {
        x0 = x;
        break;
      }
    }
    for (int x = kSheetW; x > x1; --x) {
      if (s.Ink(x - 1, y, x, y + 1)) {
        x1 = x;
        break;
      }
    }
  }
  return {(x0 + x1) / 2.0 - kSpare, static_cast<double>(y1)};
}

}  // namespace

void PaintInFigureFrame(cairo_t* cr, const std::string& name, const std::function<void(cairo_t*)>& paint) {
  // The figure as drawn if it fits; else the least shrinking, to a hundredth,
  // that some placement fits, shrunk about the figure's foot.
  Sheet whole = PaintSheet(paint, 1, {300, 675});
  const P foot = InkFoot(whole);
  Sheet best;
  Placement at;
  if (auto p = Place(whole)) {
    best = std::move(whole);
    at = *p;
  } else {
    // A binary search over hundredths: lo is the largest scale tried that fits (or 40), and hi the
    // smallest that failed (or 100). It needs about six paintings, starting at 70.
    int lo = 40, hi = 100;  // hundredths: lo may fit, hi does not
    bool fitted = false;
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      // Shrinking about the foot keeps the smaller figure standing where the whole one stood.
      Sheet s = PaintSheet(paint, mid / 100.0, foot);
      if (auto p = Place(s)) {
        lo = mid;
        best = std::move(s);
        at = *p;
        fitted = true;
      } else {
        hi = mid;
      }
    }
    // fitted stays false when every tried scale fails. The name is then reported through Fail and
    // nothing is drawn.
    if (!fitted) {
      Fail(name, "no shrink down to 0.4 leaves the status sheet's texts clear");
      return;
    }
  }
  cairo_save(cr);
  // The sheet's column kSpare meets the frame's x 0, and the placement's shift is added on top.
  cairo_set_source_surface(cr, best.surface, at.dx - kSpare, at.dy);
  // A linear gradient pads beyond its ends, so the mask is fully opaque above kFadeTop and clear
  // from kFadeEnd down, matching what Place counted.
  cairo_pattern_t* fade = cairo_pattern_create_linear(0, kFadeTop, 0, kFadeEnd);
  cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
  cairo_mask(cr, fade);
  cairo_pattern_destroy(fade);
  cairo_restore(cr);
}

void PaintFigure(cairo_t* cr, const Person& p) {
  Skeleton sk = Stand(p.build);
  // The figure's bottom is set 30 above the knee: 836 for height 1.
  const double bottom = sk.knL.y - 30;
  // The name given here is the one reported through Fail when no shrink fits.
  PaintInFigureFrame(cr, "StatusCharacter_" + p.stem, [&](cairo_t* c) {
    // Moves that bottom onto the frame's foot at y 675 once scaled, with the body's centre line at
    // x 300.
    cairo_translate(c, 300, 675 - bottom * kFigureScale);
    cairo_scale(c, kFigureScale, kFigureScale);
    PaintPerson(c, p, Expression(0), true);
  });
}

}  // namespace assetgen::fig
