// The cast: every person with a story portrait or a status figure, described
// once and drawn by the figure kit in each framing.
#include "pictures/people_cast.h"

#include <cmath>


namespace assetgen::fig {

namespace {

// Used for the angles of the curl rings and the sag of the bead string below.
constexpr double kPi = 3.14159265358979323846;

// ---- Face and build presets ---------------------------------------------

void Youth(Person& p) {
  // Sets face proportions only, so build keeps Person's defaults unless the caller changes it, as
  // Dean and Toby do with shoulder.
  p.face.width = 86;
  p.face.jaw = 54;
  p.face.eyeW = 47;
  p.face.eyeH = 38;
}
void Girl(Person& p) {
  // Sets both face and build. Woman and several cast members start from this and then change
  // single fields.
  p.face.width = 84;
  p.face.jaw = 50;
  p.face.jawY = 62;
  p.face.chin = 98;
  p.face.chinW = 11;
  p.face.eyeW = 50;
  p.face.eyeH = 44;
  p.face.lashes = true;
  p.face.brow = 5;
  p.face.nose = 0.8;
  p.face.mouthY = 70;
  p.build.shoulder = 106;
  p.build.chest = 92;
  p.build.waist = 70;
  p.build.hip = 92;
  p.build.neck = 24;
  p.build.arm = 23;
  p.build.leg = 36;
  p.build.bust = 10;
}
void Woman(Person& p) {
  // Girl runs first and the later lines overwrite what it set, so this order must stay.
  Girl(p);
  p.face.eyes = EyeStyle::Sharp;
  p.face.eyeH = 38;
  p.face.jaw = 52;
  p.face.chin = 101;
  p.build.bust = 14;
}
void Man(Person& p, double age) {
  // Stores age on the face. The cast passes values from 0.1 to 0.95.
  p.face.width = 88;
  p.face.jaw = 60;
  p.face.jawY = 66;
  p.face.chin = 106;
  p.face.chinW = 20;
  p.face.eyeW = 44;
  p.face.eyeH = 32;
  p.face.eyes = EyeStyle::Narrow;
  p.face.brow = 9;
  p.face.nose = 1.15;
  p.face.mouthY = 76;
  p.face.age = age;
  p.build.shoulder = 134;
  p.build.chest = 110;
  p.build.waist = 92;
  p.build.hip = 100;
  p.build.neck = 33;
  p.build.arm = 32;
}
// Widens the build by k and the jaw by half as much. Example: Man's jaw 60 with k=1.25 gives
// 60*(1+0.125)=67.5. Height is not scaled. Any face or build override written after Big replaces
// the scaled value, as Adam's jaw=70 does.
void Big(Person& p, double k) {
  p.build.shoulder *= k;
  p.build.chest *= k;
  p.build.waist *= k;
  p.build.hip *= k;
  p.build.neck *= k;
  p.build.arm *= k;
  p.build.leg *= k;
  p.face.jaw *= 1 + (k - 1) * 0.5;
}

// ---- Shared pieces ---------------------------------------------------------

Ink I(Hex h) { return InkOf(h); }

// The outline runs from the left temple down the jaw to a point length below the chin, back up the
// right side, and then returns under the mouth (mouthY+16..+22). The mouth therefore sits above
// the inner edge of the filled shape.
void Beard(Ctx& x, Hex colour, double length, double width, bool braided = false, bool moustache = true) {
  const Face& f = x.face;
  Ink ink = I(colour);
  Piece(x.c, [&](cairo_t* cr) {
    Smooth(cr, {{-f.jaw - 8, f.jawY - 50, true}, {-f.jaw + 2, f.jawY + 4}, {-width * 0.55, f.chin + length * 0.6},
                {0, f.chin + length, braided}, {width * 0.55, f.chin + length * 0.6}, {f.jaw - 2, f.jawY + 4},
                {f.jaw + 8, f.jawY - 50, true}, {f.jaw - 8, f.jawY - 20}, {30, f.mouthY + 16}, {0, f.mouthY + 22},
                {-30, f.mouthY + 16}, {-f.jaw + 8, f.jawY - 20}},
           true);
  }, ink, Cel{{6, 4}});
  if (moustache) {
    Piece(x.c, [&](cairo_t* cr) {
      // The tips sit at x=±36 and droop to mouthY-4 from a top edge at mouthY-22.
      Smooth(cr, {{0, f.mouthY - 22}, {18, f.mouthY - 22}, {36, f.mouthY - 4, true}, {16, f.mouthY - 12}, {0, f.mouthY - 14},
                  {-16, f.mouthY - 12}, {-36, f.mouthY - 4, true}, {-18, f.mouthY - 22}}, true);
    }, ink, Cel{{3, 2}});
  }
  if (braided) {
    // The braid's bands.
    for (int i = 0; i < 3; ++i) {
      // Three bands are placed at 45%, 65% and 85% of the beard's length below the chin, each
      // narrower than the last. Example: Ludger's length 170 puts them at chin+76.5, +110.5 and
      // +144.5, with width factors 0.34, 0.29 and 0.24 of 110.
      double y = f.chin + length * (0.45 + i * 0.2);
      Piece(x.c, [&](cairo_t* cr) { EllipsePath(cr, {0, y}, width * (0.34 - i * 0.05), 7); }, I(0xC8A046), Cel{{1, 1}});
    }
  }
}

void Moustache(Ctx& x, Hex colour, double span) {
  const Face& f = x.face;
  Piece(x.c, [&](cairo_t* cr) {
    // The tips are at ±span. Goatee passes 24, and Harrison passes 48 for a wider one.
    Smooth(cr, {{0, f.mouthY - 15}, {span * 0.5, f.mouthY - 17}, {span, f.mouthY - 2, true}, {span * 0.45, f.mouthY - 7},
                {0, f.mouthY - 8}, {-span * 0.45, f.mouthY - 7}, {-span, f.mouthY - 2, true}, {-span * 0.5, f.mouthY - 17}},
           true);
  }, I(colour), Cel{{3, 2}});
}

void Goatee(Ctx& x, Hex colour) {
  const Face& f = x.face;
  Piece(x.c, [&](cairo_t* cr) {
    // A chin tuft that reaches 26 below the chin, with its moustache added by the call below.
    Smooth(cr, {{-12, f.chin - 14}, {12, f.chin - 14}, {8, f.chin + 16}, {0, f.chin + 26, true}, {-8, f.chin + 16}}, true);
  }, I(colour), Cel{{2, 2}});
  Moustache(x, colour, 24);
}

void Scar(Ctx& x, P a, P b, double w = 3.0) {
  // The main stroke goes from a to b, then three cross-stitches follow in the same mixed colour.
  Line(x.c, [&](cairo_t* cr) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
  }, cast::Mix(x.skin.line, 0xB04050, 0.3), w, 0.85);
  Line(x.c, [&](cairo_t* cr) {
    // The stitches sit at 1/4, 1/2 and 3/4 of the way from a to b. Each is 10 long (±5 along the
    // unit perpendicular), so they keep their size whatever the scar's length.
    for (int i = 1; i < 4; ++i) {
      P m = Lerp(a, b, i / 4.0);
      P n = Unit(Perp(b - a)) * 5;
      cairo_move_to(cr, (m - n).x, (m - n).y);
      cairo_line_to(cr, (m + n).x, (m + n).y);
    }
  }, cast::Mix(x.skin.line, 0xB04050, 0.3), 1.6, 0.7);
}

void Glasses(Ctx& x, Hex frame) {
  for (int side : {-1, 1}) {
    // Each lens is centred on an eye at ±eyeX and sized from eyeW and eyeH, so the glasses follow
    // the face preset.
    Line(x.c, [&](cairo_t* cr) { EllipsePath(cr, {side * x.face.eyeX, 2}, x.face.eyeW * 0.62, x.face.eyeH * 0.66); }, frame, 3.2);
    // The path is cleared before the glint is added, so the glint fill does not pick up a leftover
    // path.
    cairo_new_path(x.c.cr);
    EllipsePath(x.c.cr, {side * x.face.eyeX - 8, -6}, 8, 5, -0.6);
    Set(x.c.cr, 0xFFFFFF, 0.45);
    cairo_fill(x.c.cr);
  }
  Line(x.c, [&](cairo_t* cr) {
    // The bridge joins the inner edges of the two lenses, eyeX-eyeW*0.62 from the centre on each
    // side.
    cairo_move_to(cr, -x.face.eyeX + x.face.eyeW * 0.62, -2);
    cairo_curve_to(cr, -6, -8, 6, -8, x.face.eyeX - x.face.eyeW * 0.62, -2);
  }, frame, 3);
}

void Headband(Ctx& x, Hex colour, double y, bool tails) {
  Ink ink = I(colour);
  // The tails are drawn before the band, so the band is drawn over their roots at x=96.
  if (tails) {
    Piece(x.c, [&](cairo_t* cr) {
      Lock(cr, {96, y + 4}, {150, y + 70}, 18, -10);
      cairo_new_sub_path(cr);
      Lock(cr, {96, y + 8}, {140, y + 100}, 16, 8);
    }, ink);
  }
  Piece(x.c, [&](cairo_t* cr) {
    Smooth(cr, {{-100, y + 8, true}, {0, y - 6}, {100, y + 8, true}, {100, y + 26, true}, {0, y + 12}, {-100, y + 26, true}}, true);
  }, ink, Cel{{0, 4}});
}

void Bandana(Ctx& x, Hex colour, double y) {
  Ink ink = I(colour);
  Piece(x.c, [&](cairo_t* cr) {
    // The two knot tails hang at screen-left and come before the cloth, which is then drawn over
    // where they start.
    Lock(cr, {-98, y + 10}, {-150, y + 60}, 24, 10);
    cairo_new_sub_path(cr);
    Lock(cr, {-98, y + 10}, {-136, y + 84}, 20, -6);
  }, ink);
  Piece(x.c, [&](cairo_t* cr) {
    Smooth(cr, {{-104, y + 18, true}, {-96, y - 50}, {0, y - 108}, {96, y - 50}, {104, y + 18, true}, {0, y + 4}}, true);
  }, ink, Cel{{8, 6}, [&](cairo_t* cr) {
    // Three folds are set 50 apart, alternating 10 lower for each odd i.
    for (int i = 0; i < 3; ++i) {
      cairo_new_sub_path(cr);
      Lock(cr, {-70.0 + i * 50, y - 30 + (i % 2) * 10}, {-40.0 + i * 50, y - 2}, 8, 3);
    }
  }});
  // A few dots of the print.
  for (int i = 0; i < 6; ++i) {
    cairo_new_path(x.c.cr);
    EllipsePath(x.c.cr, {-70.0 + i * 28, y - 38 - (i % 2) * 18}, 4, 4);
    Set(x.c.cr, cast::Mix(colour, 0xFFFFFF, 0.45), 0.8);
    cairo_fill(x.c.cr);
  }
}

void Circlet(Ctx& x, Hex metal, Hex gem, double y) {
  // The same curve is stroked twice, first 7 wide in the outline colour and then 4 wide in metal,
  // which leaves a rim 1.5 wide on each edge.
  Line(x.c, [&](cairo_t* cr) { Smooth(cr, {{-98, y + 14}, {0, y - 2}, {98, y + 14}}, false); }, cast::Outline(metal), 7);
  Line(x.c, [&](cairo_t* cr) { Smooth(cr, {{-98, y + 14}, {0, y - 2}, {98, y + 14}}, false); }, metal, 4);
  Gem(x.c, {0, y - 2}, 9, gem);
}

// A hood lying on the shoulders behind the neck, its point up at one side.
void HoodDown(Ctx& x, const Ink& ink) {
  // The outer points are placed from build.shoulder, so the hood widens with Big and with shoulder
  // overrides.
  const Build& b = x.build;
  Piece(x.c, [&](cairo_t* cr) {
    Smooth(cr, {{-(b.shoulder - 10), 190}, {-(b.shoulder - 20), 110}, {-96, 40}, {-70, -10}, {-140, -40, true}, {-118, 60},
                {0, 90}, {118, 60}, {110, 150}, {b.shoulder - 10, 190}, {0, 210}}, true);
  }, ink, Cel{{-8, 0}, nullptr, nullptr, 1, true});
}

void Collar(Ctx& x, const Ink& ink, double height, double width) {
  // The flaps are mirrored by side, and the lit edge is offset differently on each side.
  for (int side : {-1, 1}) {
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{side * 8.0, 150, true}, {side * (x.build.neck + 4), 130 - height}, {side * (x.build.neck + width), 120 - height * 0.7, true},
                  {side * (x.build.neck + width * 0.8), 170, true}}, true);
    }, ink, Cel{{side > 0 ? 6.0 : -2.0, 4}});
  }
}

void Fur(Ctx& x, const Ink& ink, double y, double width, double depth) {
  // A ring of tufts around the shoulders.
  Piece(x.c, [&](cairo_t* cr) {
    // Eleven tufts are spread evenly from -width to +width. With u=2t-1, the centre (u=0) lies at
    // y-0.14*depth and the ends (u=±1) at y+0.5*depth. Example: depth 90 gives about y-12.6 in the
    // middle and y+45 at the ends, so the ring droops at the shoulders.
    int n = 11;
    for (int i = 0; i < n; ++i) {
      double t = double(i) / (n - 1);
      double xx = -width + 2 * width * t;
      double yy = y + depth * 0.35 * (1 - std::pow(2 * t - 1, 2)) * -0.4 + std::pow(2 * t - 1, 2) * depth * 0.5;
      cairo_new_sub_path(cr);
      EllipsePath(cr, {xx, yy}, width * 0.2, depth * 0.45);
    }
  }, ink, Cel{{6, 8}});
}

void Breastplate(Ctx& x, const Ink& metal, double top, double bottom, double w) {
  Cel cel;
  cel.light = {10, 4};
  // The shine ellipse is placed from w and top, so it follows the plate's own size.
  cel.shine = [&](cairo_t* cr) { EllipsePath(cr, {-w * 0.4, top + 60}, w * 0.16, 34, 0.3); };
  Piece(x.c, [&](cairo_t* cr) {
    // Only the points with x≥0 are listed, running from the neck (top+6) to a point 14 below
    // bottom. A ridge line then runs down the middle.
    Smooth(cr, Symmetric({{0, top + 6}, {w * 0.55, top}, {w, top + 30, true}, {w * 0.98, (top + bottom) / 2}, {w * 0.8, bottom, true},
                          {0, bottom + 14}}), true);
  }, metal, cel);
  Line(x.c, [&](cairo_t* cr) {
    cairo_move_to(cr, 0, top + 14);
    cairo_line_to(cr, 0, bottom + 6);
  }, metal.line, 2, 0.6);
}

void Tabard(Ctx& x, const Ink& ink, double top, double w) {
  Piece(x.c, [&](cairo_t* cr) {
    // The tabard reaches y=900 and flares 6 wider at the hem on both sides.
    Smooth(cr, {{-w, top, true}, {w, top, true}, {w + 6, 900, true}, {-w - 6, 900, true}}, true);
  }, ink, Cel{{6, 0}});
}

void Strap(Ctx& x, const Ink& ink, P a, P b, double w) {
  Piece(x.c, [&](cairo_t* cr) {
    // The band is a quad around segment a–b, offset ±w/2 along its unit perpendicular. Example:
    // a=(-30,112), b=(30,112), w=10 gives corners 5 above and 5 below that line.
    P n = Unit(Perp(b - a)) * (w / 2);
    Poly(cr, {a + n, b + n, b - n, a - n});
  }, ink, Cel{{0, 3}});
}

// ---- Figure poses ------------------------------------------------------------

// The screen-right hand holds a shaft upright at the hip.
void PoseHoldUpright(Skeleton& s, double reach = 60, double height = 0) {
  // The wrist ends reach right of the shoulder and 110+height below it. Example: reach 36 gives
  // elbow (38,150) and wrist (36,110) from the shoulder.
  s.elR = s.shR + P{38, 150};
  s.wrR = s.elR + P{reach - 38, -40 + height};
  s.fistR = true;
}
// The screen-right hand holds a blade low and forward, the other hand rests.
void PoseSwordReady(Skeleton& s) {
  // The wrist lands 58 right and 320 below the shoulder, low beside the hip.
  s.elR = s.shR + P{44, 170};
  s.wrR = s.elR + P{14, 150};
  s.fistR = true;
}
// The screen-left hand holds a bow upright.
void PoseBow(Skeleton& s) {
  // The left wrist lands at (-42,270) from the shoulder, a mirror of the spear hold but lower.
  s.elL = s.shL + P{-36, 150};
  s.wrL = s.elL + P{-6, 120};
  s.fistL = true;
}
// The fist centre lies 20 beyond the wrist along the forearm, elbow to wrist, so held items follow
// the arm's angle. The elbow and wrist must not coincide, or the direction has no length.
P FistR(const Skeleton& s) { return s.wrR + Unit(s.wrR - s.elR) * 20; }
P FistL(const Skeleton& s) { return s.wrL + Unit(s.wrL - s.elL) * 20; }

// ---- Weapons for the status figures ---------------------------------------

void ArmSpear(Person& p, Hex wood, bool winged, double reach = 36) {
  p.pose = [reach](Skeleton& s) { PoseHoldUpright(s, reach); };
  p.weaponFront = [wood, winged](Ctx& x) {
    P f = FistR(x.sk);
    // The shaft runs from 300 below the fist to 330 above it, and the head is placed exactly at
    // its top.
    Shaft(x.c, f + P{0, 300}, f + P{0, -330}, 8, I(wood));
    SpearHead(x.c, f + P{0, -330}, 0, 120, 30, I(x.look->metal), winged);
    DrawHandFist(x, f, 0, 19);
  };
}
void ArmSword(Person& p, double len, double width, bool curved, Hex gem = 0) {
  p.pose = [](Skeleton& s) { PoseSwordReady(s); };
  p.weaponFront = [len, width, curved, gem](Ctx& x) {
    P f = FistR(x.sk);
    // When the look's accent is 0xF2EFE6 the guard is drawn in 0xC8A046; otherwise it uses the
    // look's prop colour.
    Blade(x.c, f, 0.08, len, width, I(x.look->metal), I(x.look->accent == 0xF2EFE6 ? 0xC8A046 : x.look->prop), I(x.look->leather),
          gem, curved);
    DrawHandFist(x, f, 0.08, 19);
  };
}
// Held in the screen-left hand, the head raised beside the shoulder: the
// figure's right side stays clear of the status screen's arts panel.
void ArmGreatAxe(Person& p, bool dbl, bool crescent, double size = 66) {
  p.pose = [](Skeleton& s) {
    s.elL = s.shL + P{-50, 150};
    s.wrL = s.elL + P{-10, 110};
    s.fistL = true;
  };
  p.weaponFront = [dbl, crescent, size](Ctx& x) {
    P f = FistL(x.sk);
    // With a=-0.55, d≈(-0.52,-0.85) points up and to screen-left. The shaft runs 200 behind the
    // fist to 420 ahead of it, and the head sits at 360 along d.
    double a = -0.55;
    P d = {std::sin(a), -std::cos(a)};
    Shaft(x.c, f - d * 200, f + d * 420, 9, I(0x6A4A2E));
    AxeHead(x.c, f + d * 360, a, size, I(x.look->metal), dbl, crescent, true);
    DrawHandFist(x, f, a, 21);
  };
}
void ArmBow(Person& p, Hex wood, Hex string, bool glow) {
  p.pose = [](Skeleton& s) { PoseBow(s); };
  p.weaponFront = [wood, string, glow](Ctx& x) {
    P f = FistL(x.sk);
    // The bow is tilted 0.06 and is 540 long. Sidney and Stella call Bow directly with their own
    // lengths instead.
    Bow(x.c, f, 0.06, 540, I(wood), string, glow);
    DrawHandFist(x, f, 0.06, 17);
  };
}
void ArmStaff(Person& p, Hex wood, Hex orb, bool fireBowl = false) {
  p.pose = [](Skeleton& s) { PoseHoldUpright(s, 36); };
  p.weaponFront = [wood, orb, fireBowl](Ctx& x) {
    P f = FistR(x.sk);
    Shaft(x.c, f + P{0, 300}, f + P{0, -330}, 8, I(wood));
    P top = f + P{0, -360};
    cairo_t* cr = x.c.cr;
    // The glow is drawn first, as a radial gradient of the orb colour from alpha 0.55 at the
    // centre to 0 at radius 80. Every piece of the head drawn after it sits on top.
    cairo_new_path(cr);
    EllipsePath(cr, top, 80, 80);
    cairo_pattern_t* g = cairo_pattern_create_radial(top.x, top.y, 0, top.x, top.y, 80);
    cairo_pattern_add_color_stop_rgba(g, 0, cast::Red(orb), cast::Green(orb), cast::Blue(orb), 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, cast::Red(orb), cast::Green(orb), cast::Blue(orb), 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // With fireBowl the flame comes first and the metal bowl second, so the bowl covers the
    // flame's base. Otherwise a metal crown is drawn and then the orb.
    if (fireBowl) {
      Piece(x.c, [&](cairo_t* c2) { Lock(c2, top + P{0, 30}, top + P{6, -70}, 60, 8); }, I(0xFF9A2E), Cel{{0, 0}, [&](cairo_t* c2) {
        Lock(c2, top + P{4, 26}, top + P{8, -30}, 30, 4);
      }});
      Piece(x.c, [&](cairo_t* c2) {
        Smooth(c2, {{top.x - 44, top.y + 10, true}, {top.x + 44, top.y + 10, true}, {top.x + 20, top.y + 44}, {top.x - 20, top.y + 44}}, true);
      }, I(x.look->metal));
    } else {
      Piece(x.c, [&](cairo_t* c2) {
        Smooth(c2, {{top.x - 30, top.y + 40, true}, {top.x - 34, top.y - 10}, {top.x, top.y - 52, true}, {top.x + 34, top.y - 10}, {top.x + 30, top.y + 40, true}, {top.x, top.y + 26}}, false);
      }, I(x.look->metal), Cel{{0, 0}, nullptr, nullptr, 1.0});
      Piece(x.c, [&](cairo_t* c2) { EllipsePath(c2, top, 24, 24); }, I(orb), Cel{{0, 0}, [&](cairo_t* c2) {
        EllipsePath(c2, top + P{8, 8}, 20, 20);
      }, [&](cairo_t* c2) { EllipsePath(c2, top + P{-8, -9}, 7, 5, -0.6); }});
    }
    DrawHandFist(x, f, 0, 18);
  };
}
void ArmKnives(Person& p, bool reverse) {
  p.pose = [](Skeleton& s) {
    s.elR = s.shR + P{44, 150};
    s.wrR = s.elR + P{10, 140};
    s.fistR = true;
    s.elL = s.shL + P{-44, 150};
    s.wrL = s.elL + P{-10, 140};
    s.fistL = true;
  };
  p.weaponFront = [reverse](Ctx& x) {
    for (bool left : {true, false}) {
      P f = left ? FistL(x.sk) : FistR(x.sk);
      // The knives tilt outward, -0.28 on the left and +0.28 on the right, and reverse turns each
      // blade by half a turn.
      double a = left ? -0.28 : 0.28;
      if (reverse) a += 3.14159;
      Blade(x.c, f, a, 150, 22, I(x.look->metal), I(x.look->accent), I(x.look->leather), 0, false);
      DrawHandFist(x, f, a, 17);
    }
  };
}

// ---- The cast ----------------------------------------------------------------

Person Dean() {
  // Each cast function builds a fresh Person: set the stem, apply a preset, then override single
  // fields. The overrides must follow the preset, which writes the same fields.
  Person p;
  p.stem = "Dean";
  Youth(p);
  // Youth leaves build at the defaults, so only the shoulder width is changed here.
  p.build.shoulder = 126;
  p.hair = [](Hair& h) {
    BackMass(h, 30, 96, 8, 5);
    HairCap(h, 8);
    Spikes(h, 5, 30, 200, 335, 11);
    Fringe(h, 7, -74, 74, -36, 12, -104, 3);
    SideLocks(h, 26, 26, 4);
    Ahoge(h, {8, -118}, {46, -182}, 24, 14);
    Shine(h, -92, 66, 12);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink tunic = I(l.main), white = I(l.accent), leather = I(l.leather);
    DrawLegs(x, I(l.under), leather);
    DrawTorso(x, tunic, 640, 12);
    DrawNeckline(x, I(l.under), 46, 28);
    DrawBelt(x, x.sk.waistY, leather, 22, l.metal);
    DrawArm(x, true, tunic, 0.8, 0, &white);
    DrawArm(x, false, tunic, 0.8, 0, &white);
    DrawHand(x, true);
    DrawHand(x, false, &leather);
    DrawPauldron(x, true, leather, 40, 1);
    DrawScarf(x, white, 250);
  };
  // The sword is set up by hand instead of with ArmSword: the guard is always 0xC8A046 and the
  // look's prop colour goes to the gem argument.
  p.pose = [](Skeleton& s) { PoseSwordReady(s); };
  p.weaponFront = [](Ctx& x) {
    P f = FistR(x.sk);
    Blade(x.c, f, 0.08, 330, 30, I(x.look->metal), I(0xC8A046), I(x.look->leather), x.look->prop);
    DrawHandFist(x, f, 0.08, 20, nullptr);
  };
  return p;
}

Person Ted() {
  Person p;
  p.stem = "Ted";
  // Man comes first, then Big scales its build and jaw by 1.08, and then the eye fields are
  // overwritten with fixed values.
  Man(p, 0.1);
  Big(p, 1.08);
  p.face.eyes = EyeStyle::Bright;
  p.face.eyeW = 44;
  p.face.eyeH = 33;
  p.hair = [](Hair& h) {
    HairCap(h, 4, -70);
    Spikes(h, 9, 24, 190, 350, 5, 1.2);
    Fringe(h, 5, -60, 60, -62, 6, -104, 9, 0.9);
  };
  // The scar runs across the face from (-26,22) to (30,30), a little thicker than the default 3.0.
  p.faceExtra = [](Ctx& x) { Scar(x, {-26, 22}, {30, 30}, 3.5); };
  p.front = [](Ctx& x) { Headband(x, x.look->accent, -78, true); };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink vest = I(l.main), shirt = I(l.accent);
    DrawLegs(x, I(l.under), I(l.leather));
    DrawArm(x, true, vest, 0);
    DrawArm(x, false, vest, 0);
    DrawTorso(x, shirt, 600);
    // Open leather vest.
    for (int side : {-1, 1}) {
      Piece(x.c, [&](cairo_t* cr) {
        // side is copied into a double so that every product in the brace list is a double; an int
        // product there would be a narrowing conversion inside braces. The same points mirror
        // across x=0 for each side.
        double s = side;
        Smooth(cr, {{s * 30, 134, true}, {s * x.build.shoulder * 0.62, 150}, {s * (x.build.shoulder - 4), 196, true},
                    {s * x.build.chest, 300}, {s * x.build.waist, x.sk.waistY}, {s * (x.build.hip + 4), 600, true},
                    {s * 40, 600, true}, {s * 36, 330}, {s * 20, 180, true}}, true);
      }, vest, Cel{{side > 0 ? 10.0 : 4.0, 4}});
    }
    DrawBelt(x, x.sk.waistY, I(l.leather), 26, l.metal);
    DrawHand(x, true);
    DrawHand(x, false);
    // Bracers.
    for (bool left : {true, false}) {
      // Each bracer covers the forearm from 45% of the way along it to the wrist, and is slightly
      // narrower than the arm at the wrist end.
      P el = left ? x.sk.elL : x.sk.elR, wr = left ? x.sk.wrL : x.sk.wrR;
      Piece(x.c, [&](cairo_t* cr) { Capsule(cr, Lerp(el, wr, 0.45), wr, x.build.arm * 0.78, x.build.arm * 0.66); }, I(l.leather));
    }
  };
  // Sets pose and weaponFront last, as every Arm helper replaces both.
  ArmGreatAxe(p, false, false, 62);
  return p;
}

Person Sidney() {
  Person p;
  p.stem = "Sidney";
  Girl(p);
  p.face.eyes = EyeStyle::Bright;
  p.hair = [](Hair& h) {
    Ponytail(h, {60, -100}, {170, 170}, 70);
    HairCap(h, 6);
    Fringe(h, 6, -70, 66, -34, -14, -106, 4);
    SideLocks(h, 50, 24, 2);
    Shine(h, -94, 62, 11);
  };
  p.back = [](Ctx& x) { HoodDown(x, I(x.look->main)); };
  p.faceExtra = [](Ctx& x) {
    // Feather earring.
    P e = {-x.face.width - 2, 44};
    Line(x.c, [&](cairo_t* cr) {
      cairo_move_to(cr, e.x, e.y);
      cairo_line_to(cr, e.x - 2, e.y + 14);
    }, 0xC8A046, 2);
    Piece(x.c, [&](cairo_t* cr) { Lock(cr, e + P{-2, 12}, e + P{-10, 62}, 14, -4); }, I(x.look->prop), Cel{{2, 2}});
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink cape = I(l.main), cream = I(l.accent);
    DrawLegs(x, I(l.under), I(l.leather), 0.4);
    DrawTorso(x, cream, 600);
    DrawArm(x, true, cream, 0.9);
    DrawArm(x, false, cream, 0.9);
    DrawHand(x, true, nullptr);
    DrawHand(x, false);
    DrawBelt(x, x.sk.waistY, I(l.leather), 16, 0xC8A046);
    // The capelet over the shoulders with its clasp.
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-30, 132}, {30, 132}, {x.build.shoulder + 14, 200}, {x.build.shoulder + 22, 286, true}, {60, 262},
                  {0, 290, true}, {-60, 262}, {-(x.build.shoulder + 22), 286, true}, {-(x.build.shoulder + 14), 200}}, true);
    }, cape, Cel{{10, 6}});
    Gem(x.c, {0, 160}, 10, 0xC8A046);
    // A strap runs diagonally from the upper left of the chest down toward the right hip.
    Strap(x, I(l.leather), {-70, 240}, {80, 470}, 14);
  };
  // The bow is built by hand, not with ArmBow, so its length (520) and colours are fixed here.
  p.pose = [](Skeleton& s) { PoseBow(s); };
  p.weaponFront = [](Ctx& x) {
    P f = FistL(x.sk);
    Bow(x.c, f, 0.06, 520, I(0x8A5A32), 0xF0E8D0);
    DrawHandFist(x, f, 0.06, 16);
  };
  return p;
}

Person Ren() {
  Person p;
  p.stem = "Ren";
  Girl(p);
  p.face.eyes = EyeStyle::Soft;
  p.face.freckles = false;
  p.hair = [](Hair& h) {
    HairCap(h, 5);
    Fringe(h, 7, -72, 72, -34, 8, -104, 7);
    // Ren has no pose or weapon set, so the figure keeps Person's default pose and draws no
    // weapon.
    SideLocks(h, 40, 22, 0, true);
    Braid(h, {{-70, 40}, {-96, 130}, {-100, 230}, {-90, 330}}, 40, true);
    Shine(h, -94, 62, 11);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink dress = I(l.main), apron = I(l.accent);
    DrawLegs(x, dress, I(l.leather));
    DrawTorso(x, dress, 700, 40);
    DrawNeckline(x, I(l.under), 30, 36, true);
    DrawArm(x, true, I(l.under), 0.3, 10);
    DrawArm(x, false, I(l.under), 0.3, 10);
    DrawHand(x, true);
    DrawHand(x, false);
    // Apron bib and skirt.
    Piece(x.c, [&](cairo_t* cr) {
      // The bib starts at y=236, widens at the waist and ends at 720. Its two top corners are
      // where the straps below begin.
      Smooth(cr, {{-42, 236, true}, {42, 236, true}, {54, x.sk.waistY, true}, {100, 720, true}, {-100, 720, true},
                  {-54, x.sk.waistY, true}}, true);
    }, apron, Cel{{8, 4}});
    // Each strap runs from a top corner of the bib (±42,240) up to (±64,146), mirrored.
    Strap(x, apron, {-42, 240}, {-64, 146}, 12);
    Strap(x, apron, {42, 240}, {64, 146}, 12);
    DrawBelt(x, x.sk.waistY, apron, 16);
  };
  return p;
}

Person Luce() {
  Person p;
  p.stem = "Luce";
  Girl(p);
  p.face.eyes = EyeStyle::Round;
  p.face.eyeW = 52;
  p.face.eyeH = 48;
  p.face.width = 84;
  p.face.chin = 94;
  p.face.jawY = 58;
  // Youth-like proportions are set over Girl: no bust, narrower shoulders and a height factor of
  // 0.92.
  p.build.bust = 0;
  p.build.shoulder = 100;
  p.build.height = 0.92;
  p.hair = [](Hair& h) {
    BackMass(h, 40, 100, 10, 6);
    HairCap(h, 10);
    Fringe(h, 8, -76, 76, -30, 0, -100, 21);
    SideLocks(h, 40, 30, 8);
    Ahoge(h, {-6, -124}, {-44, -180}, 16, -16);
    Shine(h, -90, 64, 11);
  };
  p.front = [](Ctx& x) {
    // Floppy wide hat, tipped.
    Ink hat = I(x.look->main), band = I(x.look->accent);
    // The hat is built in three layers: the brim, the tipped crown over it, then the band across
    // the crown's base.
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-200, -70, true}, {-140, -122}, {0, -140}, {150, -128}, {214, -84, true}, {150, -84}, {0, -92}, {-140, -80}}, true);
    }, hat, Cel{{0, -6}});
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-96, -112, true}, {-84, -170}, {-20, -200}, {60, -206, true}, {40, -184}, {84, -160}, {98, -118, true}, {0, -128}}, true);
    }, hat, Cel{{10, 4}});
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-98, -118, true}, {0, -134}, {100, -124, true}, {98, -104, true}, {0, -112}, {-98, -98, true}}, true);
    }, band);
    Star(x.c.cr, {60, -124}, 16, 7, 5, 0.2);
    Set(x.c.cr, 0xFFE27A);
    // The star is filled with fill_preserve so the same path can then be stroked in its outline
    // colour. The line width is scaled by x.c.px.
    cairo_fill_preserve(x.c.cr);
    Set(x.c.cr, cast::Outline(0xFFE27A));
    cairo_set_line_width(x.c.cr, 2.5 * x.c.px);
    cairo_stroke(x.c.cr);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink coat = I(l.main), sky = I(l.accent);
    DrawLegs(x, I(l.under), I(0x6A5A8A));
    DrawTorso(x, coat, 800, 60);
    DrawNeckline(x, I(l.under), 30, 30, true);
    // Huge sleeves.
    DrawArm(x, true, coat, 1.0, 22, &sky);
    DrawArm(x, false, coat, 1.0, 22, &sky);
    Collar(x, sky, 10, 40);
    Piece(x.c, [&](cairo_t* cr) {
      cairo_rectangle(cr, -10, 180, 20, 700);
    }, sky, Cel{{0, 0}});
  };
  p.pose = [](Skeleton& s) { PoseHoldUpright(s, 40); };
  p.weaponFront = [](Ctx& x) {
    P f = FistR(x.sk);
    Shaft(x.c, f + P{0, 260}, f + P{0, -330}, 8, I(0xB08A5A));
    // The star's top sits 380 above the fist, 50 past the shaft's end at 330, and the gem marks
    // its centre.
    Piece(x.c, [&](cairo_t* cr) { Star(cr, f + P{0, -380}, 54, 24, 5, 0); }, I(0x9FE0FF), Cel{{0, 0}, nullptr, [&](cairo_t* cr) {
      EllipsePath(cr, f + P{-14, -396}, 12, 8, -0.5);
    }});
    Gem(x.c, f + P{0, -380}, 14, 0xFFE27A);
    DrawHandFist(x, f, 0, 18);
  };
  return p;
}

Person Ernest() {
  Person p;
  p.stem = "Ernest";
  Man(p, 0.15);
  p.face.eyes = EyeStyle::Tired;
  p.face.eyeW = 44;
  p.face.eyeH = 32;
  // These overrides replace Man's face width and jaw, so the face is narrower than the preset.
  p.face.width = 84;
  p.face.jaw = 54;
  p.build.shoulder = 118;
  p.hair = [](Hair& h) {
    BackMass(h, 70, 98, 6, 6);
    HairCap(h, 6);
    // A long fringe swept over one eye.
    Fringe(h, 6, -50, 90, 10, 30, -108, 5, 1.2);
    SideLocks(h, 70, 26, 4);
    Shine(h, -96, 60, 10);
  };
  p.front = [](Ctx& x) { Glasses(x, 0x8A7A50); };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink coat = I(l.main), green = I(l.accent);
    DrawLegs(x, I(l.under), I(l.leather));
    DrawTorso(x, I(0xE8E4D8), 600);
    DrawArm(x, true, coat, 1.0, 4, &green);
    DrawArm(x, false, coat, 1.0, 4, &green);
    for (int side : {-1, 1}) {
      Piece(x.c, [&](cairo_t* cr) {
        double s = side;
        // The coat panels reach y=720 and leave a gap between x=±26..30, where the light torso
        // drawn above shows through.
        Smooth(cr, {{s * 24, 132, true}, {s * x.build.shoulder * 0.6, 150}, {s * (x.build.shoulder - 2), 196, true},
                    {s * x.build.chest, 300}, {s * (x.build.hip + 20), 720, true}, {s * 26, 720, true}, {s * 30, 260, true}}, true);
      }, coat, Cel{{side > 0 ? 10.0 : 4.0, 4}});
    }
    Collar(x, coat, 36, 34);
    // Vial bandolier.
    Strap(x, I(l.leather), {-100, 190}, {90, 470}, 18);
    for (int i = 0; i < 4; ++i) {
      // Four vials sit at 18%, 38%, 58% and 78% of the way along the bandolier. Odd ones are
      // 0xC05AD0 and even ones take the look's prop colour.
      P v = Lerp(P{-100, 190}, P{90, 470}, 0.18 + i * 0.2);
      Piece(x.c, [&](cairo_t* cr) { cairo_rectangle(cr, v.x - 7, v.y - 22, 14, 34); }, I(i % 2 ? 0xC05AD0 : l.prop),
            Cel{{0, 0}, nullptr, [&](cairo_t* cr) { cairo_rectangle(cr, v.x - 5, v.y - 16, 3, 20); }});
      Piece(x.c, [&](cairo_t* cr) { cairo_rectangle(cr, v.x - 5, v.y - 30, 10, 8); }, I(0x8A6A4A));
    }
  };
  p.pose = [](Skeleton& s) {
    s.elR = s.shR + P{40, 140};
    // The wrist is placed 70 above the elbow, which raises the hand. The flask below is built
    // upward from this fist.
    s.wrR = s.elR + P{30, -70};
    s.fistR = true;
  };
  p.weaponFront = [](Ctx& x) {
    P f = FistR(x.sk);
    // A glowing flask held up.
    cairo_t* cr = x.c.cr;
    cairo_new_path(cr);
    EllipsePath(cr, f + P{0, -70}, 70, 70);
    // The glow is centred 70 above the fist with radius 70, matching the ellipse filled just
    // before it.
    cairo_pattern_t* g = cairo_pattern_create_radial(f.x, f.y - 70, 0, f.x, f.y - 70, 70);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.48, 0.75, 0.26, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.48, 0.75, 0.26, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Piece(x.c, [&](cairo_t* c2) {
      Smooth(c2, {{f.x - 8, f.y - 110, true}, {f.x + 8, f.y - 110, true}, {f.x + 8, f.y - 84}, {f.x + 34, f.y - 50}, {f.x, f.y - 20},
                  {f.x - 34, f.y - 50}, {f.x - 8, f.y - 84}}, true);
    }, I(x.look->prop), Cel{{4, 4}, nullptr, [&](cairo_t* c2) { EllipsePath(c2, f + P{-14, -58}, 6, 10, 0.3); }});
    DrawHandFist(x, f, 0, 18);
  };
  return p;
}

// ---- More of the cast ------------------------------------------------------

Person Claude() {
  Person p;
  p.stem = "Claude";
  Man(p, 0.2);
  p.build.height = 1.08;
  p.face.eyes = EyeStyle::Sharp;
  p.hair = [](Hair& h) {
    BackMass(h, 40, 98, 4, 5);
    HairCap(h, 8, -88);
    // Swept back: locks running from the brow to the crown.
    for (int i = 0; i < 5; ++i) {
      // Five locks start 30 apart at x=-60..60. Each tip lies at x0*1.2+20 (-52, -16, 20, 56, 92),
      // so the locks fan out as they run back.
      double x0 = -60 + i * 30;
      h.cap.push_back([x0](cairo_t* cr) { Lock(cr, {x0, -84}, {x0 * 1.2 + 20, -150}, 40, -8); });
    }
    h.front.push_back([](cairo_t* cr) { Lock(cr, {30, -84}, {52, -10}, 16, -8); });
    Shine(h, -104, 60, 10);
  };
  // Both cape arguments take the look's accent colour.
  p.back = [](Ctx& x) { DrawCape(x, I(x.look->accent), I(x.look->accent), 640, 180); };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink metal = I(l.metal), azure = I(l.accent), under = I(l.under);
    DrawLegs(x, under, I(l.leather));
    DrawTorso(x, under, 640, 10);
    DrawArm(x, true, under, 1.0, 0, &metal);
    DrawArm(x, false, under, 1.0, 0, &metal);
    DrawHand(x, true, &metal);
    DrawHand(x, false, &metal);
    Breastplate(x, metal, 150, 430, 100);
    DrawBelt(x, x.sk.waistY, I(l.leather), 20, 0xC8A046);
    DrawPauldron(x, true, metal, 48, 2);
    DrawPauldron(x, false, metal, 48, 2);
    Collar(x, azure, 6, 30);
    Piece(x.c, [&](cairo_t* cr) { Star(cr, {-50, 230}, 16, 7, 5); }, I(0xE8ECF4));
  };
  // winged=true is passed to SpearHead. Keith passes false for a plain head.
  ArmSpear(p, 0x5A3A7A, true);
  return p;
}

Person Keith() {
  Person p;
  p.stem = "Keith";
  Man(p, 0.15);
  p.face.eyes = EyeStyle::Soft;
  p.hair = [](Hair& h) {
    HairCap(h, 4);
    Fringe(h, 5, -72, 40, -44, 20, -104, 12);
    SideLocks(h, 24, 22, 2);
  };
  p.front = [](Ctx& x) {
    // Brimmed kettle helmet.
    Ink iron = I(x.look->metal);
    // The brim comes first, then the dome over it with its own shine ellipse, then a rim line in
    // the iron's line colour.
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-150, -68, true}, {-110, -84}, {0, -90}, {110, -84}, {150, -68, true}, {100, -56}, {0, -60}, {-100, -56}}, true);
    }, iron, Cel{{0, -4}});
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-100, -78, true}, {-96, -150}, {0, -194}, {96, -150}, {100, -78, true}, {0, -88}}, true);
    }, iron, Cel{{12, 6}, nullptr, [&](cairo_t* cr) { EllipsePath(cr, {-40, -150}, 26, 12, -0.5); }});
    Line(x.c, [&](cairo_t* cr) { Smooth(cr, {{-98, -100}, {0, -110}, {98, -100}}, false); }, iron.line, 2.5);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink mail = I(l.under), coat = I(l.main), white = I(l.accent);
    DrawLegs(x, mail, I(l.leather));
    DrawTorso(x, mail, 640);
    DrawArm(x, true, mail, 1.0);
    DrawArm(x, false, mail, 1.0);
    DrawHand(x, true, &white);
    DrawHand(x, false, &white);
    Tabard(x, coat, 140, 86);
    // A gold diamond with a smaller white one inside it; the inner shape is 10 to 14 narrower on
    // each side, which leaves a gold border.
    Piece(x.c, [&](cairo_t* cr) { Poly(cr, {{0, 200}, {44, 270}, {0, 340}, {-44, 270}}); }, I(0xE2B340), Cel{{0, 0}});
    Piece(x.c, [&](cairo_t* cr) { Poly(cr, {{0, 214}, {34, 270}, {0, 326}, {-34, 270}}); }, white, Cel{{0, 0}});
    DrawBelt(x, x.sk.waistY, I(l.leather), 20, 0xC8A046);
    // Mail rings on the shoulders.
    for (int side : {-1, 1})
      for (int i = 0; i < 4; ++i)
        Line(x.c, [&](cairo_t* cr) {
          // Four arcs per side step outward and downward as i grows, forming a short row of mail
          // lines on each shoulder.
          Smooth(cr, {{side * (90.0 + i * 10), 170.0 + i * 20}, {side * (110.0 + i * 8), 180.0 + i * 22}, {side * (128.0 + i * 4), 192.0 + i * 24}}, false);
        }, mail.line, 2, 0.5);
  };
  ArmSpear(p, 0x7A5232, false);
  // Copies the weaponFront that ArmSpear just set, so the new lambda can draw the spear first and
  // then add the cord. Moving this above ArmSpear would capture an empty function.
  auto weapon = p.weaponFront;
  p.weaponFront = [weapon](Ctx& x) {
    weapon(x);
    // The prayer cord under the head.
    P f = FistR(x.sk) + P{0, -310};
    Line(x.c, [&](cairo_t* cr) { Smooth(cr, {{f.x, f.y}, {f.x + 16, f.y + 40}, {f.x + 10, f.y + 80}}, false); }, 0xF2EFE6, 4);
    Gem(x.c, f + P{10, 84}, 8, 0xC8A046);
  };
  return p;
}

Person Adam() {
  Person p;
  p.stem = "Adam";
  Man(p, 0.35);
  // Big 1.25 turns Man's jaw of 60 into 67.5, and the override two lines down then sets it to 70.
  Big(p, 1.25);
  p.face.eyes = EyeStyle::Soft;
  p.face.width = 94;
  p.face.jaw = 70;
  p.hair = [](Hair& h) {
    BackMass(h, 20, 104, 10, 7);
    HairCap(h, 10, -70);
    for (int i = 0; i < 11; ++i) {
      // Eleven curls at angles from 1.05π to 1.95π on radius 96 around (0,-30). Sine is negative
      // there and y grows downward in cairo, so the curls form an arch over the head.
      double a = kPi * (1.05 + i * 0.09);
      P c = {std::cos(a) * 96, -30 + std::sin(a) * 96};
      h.cap.push_back([c](cairo_t* cr) { EllipsePath(cr, c, 26, 24); });
    }
    for (int i = 0; i < 5; ++i) {
      // Five front curls, 28 apart from x=-56, with every other one 6 lower.
      P c = {-56.0 + i * 28, -76.0 + (i % 2) * 6};
      h.front.push_back([c](cairo_t* cr) { EllipsePath(cr, c, 20, 17); });
    }
    Shine(h, -104, 56, 10);
  };
  p.faceExtra = [](Ctx& x) { Beard(x, x.look->hair, 40, 130); };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink leather = I(l.main), iron = I(l.metal), moss = I(l.accent);
    DrawLegs(x, I(l.under), I(l.leather));
    DrawTorso(x, moss, 640);
    DrawArm(x, true, moss, 0.45);
    DrawArm(x, false, moss, 0.45);
    DrawHand(x, true, &leather);
    DrawHand(x, false, &leather);
    Piece(x.c, [&](cairo_t* cr) {
      // The jerkin outline is given for one side only. It reaches the hips at y=640 and is drawn
      // after the torso and arms.
      Smooth(cr, Symmetric({{0, 170}, {60, 150}, {x.build.chest - 4, 230, true}, {x.build.waist, x.sk.waistY}, {x.build.hip, 640, true}, {0, 640}}), true);
    }, leather, Cel{{10, 4}});
    DrawBelt(x, x.sk.waistY, I(l.leather), 30, l.metal);
    DrawPauldron(x, true, iron, 62, 3);
    DrawPauldron(x, false, iron, 62, 3);
    Piece(x.c, [&](cairo_t* cr) { Smooth(cr, {{70, 470}, {120, 470}, {126, 540}, {96, 556}, {66, 540}}, true); }, I(l.prop));
  };
  p.pose = [](Skeleton& s) { PoseHoldUpright(s, 30); };
  p.weaponFront = [](Ctx& x) {
    // Tower shield on the left, spear on the right.
    P f = FistR(x.sk);
    Shaft(x.c, f + P{0, 300}, f + P{0, -300}, 9, I(0x6A4A2E));
    SpearHead(x.c, f + P{0, -300}, 0, 110, 32, I(x.look->metal), false);
    DrawHandFist(x, f, 0, 22);
    Ink iron = I(x.look->metal);
    // Held before the left hip, so the figure stays narrow.
    P c = x.sk.wrL + P{40, -30};
    Piece(x.c, [&](cairo_t* cr) { cairo_rectangle(cr, c.x - 90, c.y - 230, 180, 470); }, iron, Cel{{10, 6}, nullptr, [&](cairo_t* cr) {
      cairo_rectangle(cr, c.x - 78, c.y - 220, 14, 300);
    }});
    // The accent panel is 20 smaller than the iron rim on each side and is then covered by the
    // boss in its upper middle.
    Piece(x.c, [&](cairo_t* cr) { cairo_rectangle(cr, c.x - 70, c.y - 210, 140, 430); }, I(x.look->accent), Cel{{6, 6}});
    Piece(x.c, [&](cairo_t* cr) { EllipsePath(cr, c + P{0, -10}, 36, 36); }, iron, Cel{{4, 4}, nullptr, [&](cairo_t* cr) {
      EllipsePath(cr, c + P{-12, -22}, 10, 6, -0.6);
    }});
  };
  return p;
}

Person David() {
  Person p;
  p.stem = "David";
  Man(p, 0.15);
  p.face.eyes = EyeStyle::Sharp;
  p.face.eyeH = 28;
  p.build.shoulder = 120;
  p.hair = [](Hair& h) {
    // Unlike Sidney's and Jacob's, this ponytail starts low, at (0,40), and hangs nearly straight
    // to (30,260).
    Ponytail(h, {0, 40}, {30, 260}, 40);
    HairCap(h, 4);
    Fringe(h, 6, -70, 70, -30, -18, -104, 17);
    SideLocks(h, 50, 20, 0);
    Shine(h, -96, 56, 9);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink navy = I(l.main), silver = I(l.accent);
    DrawLegs(x, navy, I(l.leather));
    DrawTorso(x, navy, 640);
    DrawArm(x, true, navy, 1.0, 0, &silver);
    DrawArm(x, false, navy, 1.0, 0, &silver);
    DrawHand(x, true, &navy);
    DrawHand(x, false, &navy);
    Strap(x, silver, {-100, 180}, {80, 440}, 10);
    DrawBelt(x, x.sk.waistY, I(l.leather), 18, l.metal);
    // Chin scarf, pulled up to the jaw.
    Piece(x.c, [&](cairo_t* cr) {
      // The scarf's top edge runs at y=96..118, up under the jaw, and one tail hangs to
      // screen-right.
      Smooth(cr, {{-70, 96}, {0, 118}, {70, 96}, {86, 150}, {0, 186}, {-86, 150}}, true);
    }, I(l.prop), Cel{{8, 6}});
    Piece(x.c, [&](cairo_t* cr) { Lock(cr, {60, 150}, {120, 300}, 30, 8); }, I(l.prop));
  };
  // reverse=true gives both knives the half-turn grip.
  ArmKnives(p, true);
  return p;
}

Person Robert() {
  Person p;
  p.stem = "Robert";
  Man(p, 0.7);
  // Robert is the first of the cast to turn on stubble; Jacob, Bandit and Miles also do.
  p.face.stubble = true;
  p.face.eyes = EyeStyle::Heavy;
  p.hair = [](Hair& h) {
    BackMass(h, 40, 100, 6, 5);
    HairCap(h, 5);
    Fringe(h, 5, -70, 60, -50, -10, -104, 31);
    SideLocks(h, 30, 22, 4);
  };
  p.faceExtra = [](Ctx& x) {
    Scar(x, {32, -60}, {52, -10}, 3);
    // The moustache colour is the hair colour mixed with 0x303030 at 0.3.
    Moustache(x, cast::Mix(x.look->hair, 0x303030, 0.3), 28);
  };
  p.front = [](Ctx& x) {
    Ink hat = I(0x4A3A2E), band = I(x.look->accent);
    // The feather is drawn before the hat, so the brim and crown drawn after it cover its root.
    Piece(x.c, [&](cairo_t* cr) { Lock(cr, {70, -120}, {190, -220}, 30, -30); }, I(x.look->prop), Cel{{2, 2}});
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-200, -70, true}, {-120, -110}, {0, -118}, {120, -110}, {200, -70, true}, {120, -80}, {0, -84}, {-120, -80}}, true);
    }, hat, Cel{{0, -4}});
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-92, -100, true}, {-84, -170}, {0, -190}, {84, -170}, {92, -100, true}, {0, -110}}, true);
    }, hat, Cel{{10, 4}});
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-92, -104, true}, {0, -114}, {92, -104, true}, {90, -122, true}, {0, -132}, {-90, -122, true}}, true);
    }, band);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink coat = I(l.main), mustard = I(l.accent);
    DrawLegs(x, I(l.under), I(l.leather));
    DrawTorso(x, I(0xD8CFB8), 640);
    DrawArm(x, true, coat, 1.0, 4, &mustard);
    DrawArm(x, false, coat, 1.0, 4, &mustard);
    DrawHand(x, true, &coat);
    DrawHand(x, false);
    for (int side : {-1, 1})
      Piece(x.c, [&](cairo_t* cr) {
        double s = side;
        Smooth(cr, {{s * 24, 132, true}, {s * x.build.shoulder * 0.6, 150}, {s * (x.build.shoulder - 2), 196, true},
                    {s * x.build.chest, 300}, {s * (x.build.hip + 30), 800, true}, {s * 30, 800, true}, {s * 34, 250, true}}, true);
      }, coat, Cel{{side > 0 ? 10.0 : 4.0, 4}});
    DrawScarf(x, mustard, 120);
    DrawBelt(x, x.sk.waistY, I(l.leather), 20, l.metal);
  };
  // Robert's coat reaches y=800, longer than Jacob's and Bandit's vests at 640.
  ArmBow(p, 0x5A3A22, 0xE8E0D0, false);
  return p;
}

Person Cornelius() {
  Person p;
  p.stem = "Cornelius";
  Man(p, 0.9);
  p.face.eyes = EyeStyle::Heavy;
  p.face.brow = 11;
  p.hair = [](Hair& h) {
    BackMass(h, 90, 100, 10, 6);
    HairCap(h, 4, -92);
    SideLocks(h, 70, 28, 10);
    Shine(h, -110, 50, 8);
  };
  // The beard is 130 long, the second longest in the cast after Ludger's 170.
  p.faceExtra = [](Ctx& x) { Beard(x, x.look->hair, 130, 120); };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink coat = I(l.main), gold = I(l.accent);
    DrawLegs(x, coat, I(l.leather));
    DrawTorso(x, coat, 800, 40);
    DrawArm(x, true, coat, 1.0, 14, &gold);
    DrawArm(x, false, coat, 1.0, 14, &gold);
    DrawHand(x, true);
    DrawHand(x, false);
    Collar(x, gold, 20, 40);
    // A gold strip 24 wide runs from y=150 down the robe's front, over the coat.
    Piece(x.c, [&](cairo_t* cr) { cairo_rectangle(cr, -12, 150, 24, 700); }, gold, Cel{{0, 0}});
  };
  ArmStaff(p, 0x6A4A2E, 0x9FD0FF);
  return p;
}

Person Viola() {
  Person p;
  p.stem = "Viola";
  Woman(p);
  // Big 1.12 scales Woman's build, and the next line then replaces the scaled arm width with 30.
  Big(p, 1.12);
  p.build.arm = 30;
  p.hair = [](Hair& h) {
    HairCap(h, 8);
    Fringe(h, 6, -74, 60, -40, 14, -104, 41);
    SideLocks(h, 30, 24, 2, false);
    // The braid hangs on screen-right here, while Ren's and Mabel's hang on screen-left.
    Braid(h, {{80, 20}, {110, 120}, {120, 230}, {110, 340}}, 56, true);
    Shine(h, -94, 62, 11);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink plum = I(l.main), bronze = I(l.accent);
    DrawLegs(x, I(l.under), I(l.leather));
    DrawArm(x, true, plum, 0);
    DrawArm(x, false, plum, 0);
    DrawTorso(x, plum, 640);
    DrawNeckline(x, x.skin, 40, 30, true);
    DrawHand(x, true, &bronze);
    DrawHand(x, false, &bronze);
    DrawPauldron(x, true, bronze, 46, 2);
    DrawBelt(x, x.sk.waistY, bronze, 26, 0xE0A630);
    Strap(x, I(l.leather), {110, 170}, {-70, 430}, 16);
  };
  ArmGreatAxe(p, false, true, 80);
  return p;
}

Person Sarah() {
  Person p;
  p.stem = "Sarah";
  Girl(p);
  p.face.eyes = EyeStyle::Soft;
  p.face.lashColour = 0x6A6A80;
  p.face.browColour = 0xA8A8B8;
  p.hair = [](Hair& h) {
    // Long hair: a back mass of 700, with side locks of 200.
    BackMass(h, 700, 110, 40, 7);
    HairCap(h, 6);
    Fringe(h, 7, -70, 70, -30, 0, -104, 51);
    SideLocks(h, 200, 30, 14);
    Shine(h, -94, 62, 11);
  };
  p.front = [](Ctx& x) { Circlet(x, x.look->metal, x.look->accent, -66); };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink robe = I(l.main), teal = I(l.accent);
    DrawLegs(x, robe, robe);
    DrawTorso(x, robe, 800, 60);
    DrawArm(x, true, robe, 1.0, 34, &teal);
    DrawArm(x, false, robe, 1.0, 34, &teal);
    DrawNeckline(x, teal, 24, 34, true);
    Piece(x.c, [&](cairo_t* cr) { cairo_rectangle(cr, -14, 160, 28, 700); }, teal, Cel{{0, 0}});
    DrawBelt(x, x.sk.waistY, teal, 14, 0xD4B060);
  };
  p.pose = [](Skeleton& s) {
    s.elR = s.shR + P{30, 140};
    // The wrist is raised 40 above the elbow, and the lantern hangs from this fist.
    s.wrR = s.elR + P{24, -40};
    s.fistR = true;
  };
  p.weaponFront = [](Ctx& x) {
    P f = FistR(x.sk);
    // Ward lantern hanging from the hand.
    Line(x.c, [&](cairo_t* cr) { cairo_move_to(cr, f.x, f.y); cairo_line_to(cr, f.x, f.y + 60); }, 0x8A6A30, 4);
    P c = f + P{0, 120};
    cairo_t* cr = x.c.cr;
    cairo_new_path(cr);
    EllipsePath(cr, c, 90, 90);
    // The glow radius is 90, the same as the ellipse filled just before it. The gradient goes from
    // alpha 0.6 at the centre to 0 at the edge.
    cairo_pattern_t* g = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, 90);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.92, 0.6, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.92, 0.6, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Piece(x.c, [&](cairo_t* c2) { Smooth(c2, {{c.x - 30, c.y - 50, true}, {c.x + 30, c.y - 50, true}, {c.x + 36, c.y + 40}, {c.x, c.y + 56}, {c.x - 36, c.y + 40}}, true); },
          I(0xFFE9A0), Cel{{0, 0}, [&](cairo_t* c2) { EllipsePath(c2, c + P{0, 0}, 14, 30); }});
    Piece(x.c, [&](cairo_t* c2) { Smooth(c2, {{c.x - 40, c.y - 50, true}, {c.x, c.y - 76}, {c.x + 40, c.y - 50, true}}, true); }, I(x.look->metal));
    // The cross bars span the lantern's height (c.y-50 to c.y+54) and its width (±34).
    Line(x.c, [&](cairo_t* c2) {
      cairo_move_to(c2, c.x, c.y - 50);
      cairo_line_to(c2, c.x, c.y + 54);
      cairo_move_to(c2, c.x - 34, c.y);
      cairo_line_to(c2, c.x + 34, c.y);
    }, cast::Outline(x.look->metal), 3);
    DrawHandFist(x, f, 0, 16);
  };
  return p;
}

Person Jacob() {
  Person p;
  p.stem = "Jacob";
  Man(p, 0.3);
  p.face.eyes = EyeStyle::Sharp;
  p.face.stubble = true;
  p.hair = [](Hair& h) {
    Ponytail(h, {60, -90}, {150, 170}, 44);
    HairCap(h, 6);
    Spikes(h, 5, 16, 200, 340, 81);
    Fringe(h, 5, -60, 60, -50, 10, -104, 83);
    SideLocks(h, 40, 22, 2);
    Shine(h, -96, 56, 9);
  };
  p.front = [](Ctx& x) { Headband(x, x.look->under, -82, true); };
  p.faceExtra = [](Ctx& x) {
    // The gold rectangle beside the mouth is drawn only when the expression's mouth is Smirk or
    // Grit; other mouths show no gold.
    if (x.ex.mouth == Mouth::Smirk || x.ex.mouth == Mouth::Grit) {
      double y = x.face.mouthY;
      cairo_new_path(x.c.cr);
      cairo_rectangle(x.c.cr, 6, y - 2, 7, 6);
      Set(x.c.cr, 0xE8C040);
      cairo_fill(x.c.cr);
    }
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink leather = I(l.main), amber = I(l.accent);
    // Jacob's legs and torso use fixed colours; the look is used for the vest, belt and boots.
    DrawLegs(x, I(0x5A4A3A), I(l.leather));
    DrawTorso(x, I(0xC8B898), 640);
    DrawNeckline(x, x.skin, 60, 30);
    DrawArm(x, true, I(0xC8B898), 0.5, 6);
    DrawArm(x, false, I(0xC8B898), 0.5, 6);
    DrawHand(x, true);
    DrawHand(x, false);
    for (int side : {-1, 1})
      Piece(x.c, [&](cairo_t* cr) {
        double s = side;
        Smooth(cr, {{s * 34, 134, true}, {s * x.build.shoulder * 0.6, 150}, {s * (x.build.shoulder - 6), 196, true},
                    {s * x.build.chest, 300}, {s * (x.build.hip + 4), 640, true}, {s * 40, 640, true}, {s * 44, 250, true}}, true);
      }, leather, Cel{{side > 0 ? 10.0 : 4.0, 4}});
    DrawBelt(x, x.sk.waistY, amber, 22, 0xC8A046);
  };
  return p;
}

Person Toby() {
  Person p;
  p.stem = "Toby";
  Youth(p);
  p.face.freckles = true;
  p.face.eyes = EyeStyle::Sharp;
  p.face.width = 82;
  p.build.shoulder = 116;
  p.hair = [](Hair& h) {
    BackMass(h, 30, 92, 6, 5);
    HairCap(h, 6);
    // The Spikes and Fringe calls here pass 61 and 63 as their last arguments; the other hair
    // calls pass other numbers.
    Spikes(h, 4, 22, 210, 330, 61);
    Fringe(h, 6, -70, 70, -34, 22, -104, 63);
    SideLocks(h, 20, 22, 2);
    Shine(h, -92, 60, 10);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink coat = I(l.main), amber = I(l.accent);
    DrawLegs(x, I(l.under), I(l.leather));
    DrawTorso(x, coat, 700, 20);
    DrawArm(x, true, coat, 1.0, 2);
    DrawArm(x, false, coat, 1.0, 2);
    DrawHand(x, true);
    DrawHand(x, false);
    DrawScarf(x, amber, 200);
    DrawBelt(x, x.sk.waistY, I(l.leather), 20, l.metal);
  };
  return p;
}

Person Ludger() {
  Person p;
  p.stem = "Ludger";
  Man(p, 0.6);
  // Big 1.32, then face width, jaw and brow are set directly, overriding the scaled jaw.
  Big(p, 1.32);
  p.face.width = 94;
  p.face.jaw = 72;
  p.face.brow = 12;
  p.face.eyes = EyeStyle::Narrow;
  // An empty hair function, so no hair is drawn.
  p.hair = [](Hair&) {};
  p.faceExtra = [](Ctx& x) {
    // Bald crown with a highlight, then the braided beard.
    Piece(x.c, [&](cairo_t* cr) { EllipsePath(cr, {0, -40}, 1, 1); }, x.skin, Cel{{0, 0}, nullptr, nullptr, 0});
    cairo_new_path(x.c.cr);
    // A white highlight at 35% alpha on the crown, the same ellipse that Garcia and Dolk use.
    EllipsePath(x.c.cr, {-34, -100}, 30, 14, -0.4);
    Set(x.c.cr, 0xFFFFFF, 0.35);
    cairo_fill(x.c.cr);
    Scar(x, {-60, -90}, {-20, -40}, 3);
    // braided=true adds the three bands along this beard, which is 170 long.
    Beard(x, x.look->hair, 170, 110, true);
  };
  // The fur behind the figure is wider (shoulder+40) and deeper (120) than the one drawn in body
  // (shoulder+10, depth 90).
  p.back = [](Ctx& x) { Fur(x, I(x.look->prop), 150, x.build.shoulder + 40, 120); };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink iron = I(l.metal), crimson = I(l.accent);
    DrawLegs(x, I(l.under), I(l.leather));
    DrawTorso(x, I(l.under), 640);
    DrawArm(x, true, iron, 1.0);
    DrawArm(x, false, iron, 1.0);
    DrawHand(x, true, &iron);
    DrawHand(x, false, &iron);
    // The tabard comes before the breastplate, which is drawn over its top.
    Tabard(x, crimson, 200, 80);
    Breastplate(x, iron, 170, 400, 110);
    DrawBelt(x, x.sk.waistY, I(l.leather), 30, 0xC8A046);
    DrawPauldron(x, true, iron, 70, 3);
    DrawPauldron(x, false, iron, 70, 3);
    Fur(x, I(l.prop), 150, x.build.shoulder + 10, 90);
  };
  ArmGreatAxe(p, true, false, 76);
  return p;
}

Person Bandit() {
  Person p;
  p.stem = "Bandit";
  Man(p, 0.4);
  p.face.stubble = true;
  p.face.eyes = EyeStyle::Narrow;
  p.hair = [](Hair& h) {
    HairCap(h, 4);
    SideLocks(h, 20, 24, 6);
  };
  p.front = [](Ctx& x) { Bandana(x, x.look->accent, -66); };
  p.faceExtra = [](Ctx& x) {
    // The gap in the grin.
    cairo_new_path(x.c.cr);
    // A dark rectangle left of centre in the mouth, drawn on every expression, unlike Jacob's
    // tooth, which depends on the mouth.
    cairo_rectangle(x.c.cr, -6, x.face.mouthY - 4, 7, 6);
    Set(x.c.cr, 0x5A1E24);
    cairo_fill(x.c.cr);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    DrawLegs(x, I(l.under), I(l.leather));
    DrawArm(x, true, I(l.main), 0);
    DrawArm(x, false, I(l.main), 0);
    DrawTorso(x, I(0xA89878), 640);
    DrawNeckline(x, x.skin, 50, 26);
    for (int side : {-1, 1})
      Piece(x.c, [&](cairo_t* cr) {
        double s = side;
        // The vest panels stop at x=±50, so a gap of 100 shows the shirt drawn before them.
        Smooth(cr, {{s * 34, 134, true}, {s * x.build.shoulder * 0.6, 150}, {s * (x.build.shoulder - 6), 196, true},
                    {s * x.build.chest, 300}, {s * (x.build.hip + 4), 640, true}, {s * 50, 640, true}, {s * 50, 250, true}}, true);
      }, I(l.main), Cel{{side > 0 ? 10.0 : 4.0, 4}});
    DrawHand(x, true);
    DrawHand(x, false);
  };
  return p;
}

Person Soldier() {
  Person p;
  p.stem = "Soldier";
  Man(p, 0.2);
  p.face.eyes = EyeStyle::Narrow;
  // No hair is drawn; the helm in front covers the head.
  p.hair = [](Hair&) {};
  p.front = [](Ctx& x) {
    Ink iron = I(x.look->metal);
    // Visored helm, the visor raised.
    Piece(x.c, [&](cairo_t* cr) {
      // The helm opens between y=-40 and 80, where the face shows; its cheek guards come down to
      // y=70..80.
      Smooth(cr, {{-104, 70, true}, {-110, -60}, {0, -150}, {110, -60}, {104, 70, true}, {80, 80}, {86, -24}, {0, -40}, {-86, -24}, {-80, 80}}, true);
    }, iron, Cel{{12, 6}, nullptr, [&](cairo_t* cr) { EllipsePath(cr, {-50, -96}, 28, 12, -0.6); }});
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-100, -30, true}, {0, -56}, {100, -30, true}, {96, -60, true}, {0, -86}, {-96, -60, true}}, true);
    }, iron, Cel{{0, 4}});
    Line(x.c, [&](cairo_t* cr) { cairo_move_to(cr, 0, -150); cairo_line_to(cr, 0, -90); }, iron.line, 3);
    // The plume rises from the helm's top at (0,-146) and leans to screen-left.
    Piece(x.c, [&](cairo_t* cr) { Lock(cr, {0, -146}, {-40, -200}, 20, -10); }, I(x.look->main));
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink iron = I(l.metal);
    DrawLegs(x, I(l.accent), I(l.leather));
    DrawTorso(x, I(l.accent), 640);
    DrawArm(x, true, iron, 1.0);
    DrawArm(x, false, iron, 1.0);
    DrawHand(x, true, &iron);
    DrawHand(x, false, &iron);
    Tabard(x, I(l.main), 150, 84);
    // A four-pointed star emblem in the look's prop colour sits on the tabard at y=280.
    Piece(x.c, [&](cairo_t* cr) { Star(cr, {0, 280}, 30, 12, 4); }, I(l.prop));
    DrawPauldron(x, true, iron, 46, 2);
    DrawPauldron(x, false, iron, 46, 2);
  };
  return p;
}

Person LadyFighter() {
  Person p;
  p.stem = "LadyFighter";
  Woman(p);
  p.build.height = 1.06;
  p.hair = [](Hair& h) {
    // The ponytail rises from the top of the head, at (0,-150), and falls to screen-right.
    Ponytail(h, {0, -150}, {120, 120}, 60);
    HairCap(h, 4, -70);
    Fringe(h, 5, -60, 50, -44, -20, -106, 71);
    SideLocks(h, 30, 20, 0);
    Shine(h, -96, 58, 10);
  };
  p.front = [](Ctx& x) {
    Piece(x.c, [&](cairo_t* cr) { EllipsePath(cr, {0, -132}, 20, 12); }, I(x.look->prop));
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink iron = I(l.under), crimson = I(l.main);
    DrawLegs(x, iron, I(l.leather));
    DrawTorso(x, iron, 640);
    DrawArm(x, true, iron, 1.0);
    DrawArm(x, false, iron, 1.0);
    DrawHand(x, true, &iron);
    DrawHand(x, false, &iron);
    Tabard(x, crimson, 150, 70);
    DrawBelt(x, x.sk.waistY, I(l.leather), 18, l.prop);
    // Only the false-side pauldron is drawn for this figure.
    DrawPauldron(x, false, iron, 44, 2);
    Collar(x, iron, 20, 26);
  };
  // A curved sword, 300 long and 26 wide.
  ArmSword(p, 300, 26, true);
  return p;
}
// ---- People seen only as status figures ------------------------------------

Person Stella() {
  Person p;
  p.stem = "Stella";
  Woman(p);
  p.face.eyes = EyeStyle::Bright;
  p.hair = [](Hair& h) {
    BackMass(h, 50, 100, 8, 6);
    HairCap(h, 6);
    Fringe(h, 7, -72, 72, -30, -10, -104, 91);
    SideLocks(h, 60, 26, 6);
    Shine(h, -94, 60, 10);
  };
  // A small star in the look's eye colour sits at the upper left of the head.
  p.front = [](Ctx& x) { Piece(x.c, [&](cairo_t* cr) { Star(cr, {-70, -70}, 18, 8, 5); }, I(x.look->eyes)); };
  p.back = [](Ctx& x) { DrawCape(x, I(x.look->accent), I(x.look->accent), 560, 150); };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink jacket = I(l.main), white = I(l.accent);
    DrawLegs(x, I(l.under), I(l.leather));
    DrawTorso(x, jacket, 600, 14);
    DrawNeckline(x, white, 40, 26);
    DrawArm(x, true, jacket, 0.95, 0, &white);
    DrawArm(x, false, jacket, 0.95, 0, &white);
    DrawHand(x, true);
    DrawHand(x, false);
    DrawBelt(x, x.sk.waistY, I(l.leather), 18, l.prop);
  };
  p.pose = [](Skeleton& s) {
    PoseBow(s);
  };
  p.weaponFront = [](Ctx& x) {
    P f = FistL(x.sk);
    Bow(x.c, f, 0.06, 500, I(0x4A3A2A), 0xF0E8D0);
    DrawHandFist(x, f, 0.06, 16);
    // Star buckler on the other arm.
    P c = Lerp(x.sk.elR, x.sk.wrR, 0.6) + P{-10, 0};
    Piece(x.c, [&](cairo_t* cr) { EllipsePath(cr, c, 62, 62); }, I(x.look->metal), Cel{{6, 6}, nullptr, [&](cairo_t* cr) {
      EllipsePath(cr, c + P{-22, -24}, 14, 8, -0.6);
    }});
    Piece(x.c, [&](cairo_t* cr) { Star(cr, c, 44, 18, 5); }, I(x.look->prop), Cel{{2, 2}});
  };
  return p;
}

Person Valerie() {
  Person p;
  p.stem = "Valerie";
  Woman(p);
  Big(p, 1.15);
  // The jaw is set after Big, which replaces the value Big scaled.
  p.face.jaw = 58;
  p.hair = [](Hair& h) {
    HairCap(h, 4, -70);
    Fringe(h, 5, -60, 60, -52, 14, -104, 101);
    SideLocks(h, 10, 22, 2);
  };
  p.front = [](Ctx& x) {
    Ink steel = I(x.look->metal);
    Piece(x.c, [&](cairo_t* cr) {
      // Five crest locks rise from just behind the helm's top, each leaning a little further right
      // and sitting lower as i grows.
      for (int i = 0; i < 5; ++i) {
        cairo_new_sub_path(cr);
        Lock(cr, {-10.0 + i * 5, -150}, {60.0 + i * 18, -250.0 + i * 10}, 26, -10);
      }
    }, I(x.look->accent));
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-102, -50, true}, {-104, -110}, {0, -158}, {104, -110}, {102, -50, true}, {0, -68}}, true);
    }, steel, Cel{{12, 6}, nullptr, [&](cairo_t* cr) { EllipsePath(cr, {-44, -120}, 24, 10, -0.5); }});
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink steel = I(l.metal), teal = I(l.accent);
    DrawLegs(x, steel, steel);
    DrawTorso(x, I(l.under), 620);
    DrawArm(x, true, steel, 1.0);
    DrawArm(x, false, steel, 1.0);
    DrawHand(x, true, &steel);
    DrawHand(x, false, &steel);
    Breastplate(x, steel, 150, 420, 100);
    DrawPauldron(x, true, steel, 56, 3);
    DrawPauldron(x, false, steel, 56, 3);
    DrawBelt(x, x.sk.waistY, teal, 20, 0xC8A046);
  };
  p.pose = [](Skeleton& s) { PoseHoldUpright(s, 40); };
  p.weaponFront = [](Ctx& x) {
    P f = FistR(x.sk);
    Shaft(x.c, f + P{0, 300}, f + P{0, -330}, 9, I(0x5A4A3A));
    SpearHead(x.c, f + P{0, -330}, 0, 130, 32, I(x.look->metal), false);
    DrawHandFist(x, f, 0, 20);
    // Kite shield with the teal diamond.
    P c = x.sk.wrL + P{30, -40};
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{c.x - 90, c.y - 150, true}, {c.x + 90, c.y - 150, true}, {c.x + 84, c.y + 20}, {c.x, c.y + 210, true}, {c.x - 84, c.y + 20}}, true);
    }, I(x.look->metal), Cel{{10, 6}});
    // The diamond is 50 wide on each side of the shield's centre line.
    Piece(x.c, [&](cairo_t* cr) { Poly(cr, {{c.x, c.y - 110}, {c.x + 50, c.y - 10}, {c.x, c.y + 90}, {c.x - 50, c.y - 10}}); }, I(x.look->accent));
  };
  return p;
}

Person Gilbert() {
  Person p;
  p.stem = "Gilbert";
  Man(p, 0.45);
  p.face.eyes = EyeStyle::Sharp;
  p.face.width = 82;
  p.face.jaw = 50;
  p.face.chin = 110;
  p.build.shoulder = 120;
  p.build.height = 1.1;
  p.hair = [](Hair& h) {
    HairCap(h, 3, -84);
    for (int i = 0; i < 6; ++i) {
      // Six locks start 30 apart from x=-80 and each ends 60 to the right, so the hair sweeps
      // toward screen-right.
      double x0 = -80 + i * 30;
      h.cap.push_back([x0](cairo_t* cr) { Lock(cr, {x0, -80}, {x0 + 60, -140}, 40, -6); });
    }
    h.front.push_back([](cairo_t* cr) { Lock(cr, {-40, -86}, {10, -128}, 22, -4); });
    Shine(h, -104, 50, 8);
  };
  p.faceExtra = [](Ctx& x) {
    Goatee(x, x.look->hair);
    // The white streak.
    Line(x.c, [&](cairo_t* cr) { Smooth(cr, {{-40, -84}, {-10, -116}, {20, -128}}, false); }, 0xF0F0F0, 8);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink coat = I(l.main), gold = I(l.accent);
    DrawLegs(x, coat, I(l.leather));
    DrawTorso(x, coat, 720, 30);
    DrawArm(x, true, coat, 1.0, 4, &gold);
    DrawArm(x, false, coat, 1.0, 4, &gold);
    DrawHand(x, true, &coat);
    DrawHand(x, false, &coat);
    Collar(x, coat, 60, 40);
    Piece(x.c, [&](cairo_t* cr) { cairo_rectangle(cr, -8, 150, 16, 700); }, gold, Cel{{0, 0}});
    // Four accent gems run down the gold strip at y=200, 260, 320 and 380.
    for (int i = 0; i < 4; ++i) Gem(x.c, {0, 200.0 + i * 60}, 7, l.accent);
  };
  // height=60 puts the wrist at (50,170) from the shoulder, lower than the other upright holds.
  p.pose = [](Skeleton& s) { PoseHoldUpright(s, 50, 60); };
  p.weaponFront = [](Ctx& x) {
    P f = FistR(x.sk);
    // The cane runs from 240 below the fist to 60 above it, and its knob sits at 70 above.
    Shaft(x.c, f + P{0, 240}, f + P{0, -60}, 6, I(0x1A1A20));
    Piece(x.c, [&](cairo_t* cr) { EllipsePath(cr, f + P{0, -70}, 18, 18); }, I(x.look->accent), Cel{{3, 3}, nullptr, [&](cairo_t* cr) {
      EllipsePath(cr, f + P{-6, -78}, 6, 4, -0.5);
    }});
    DrawHandFist(x, f, 0, 17);
  };
  return p;
}

Person Miles() {
  Person p;
  p.stem = "Miles";
  Man(p, 0.25);
  p.face.eyes = EyeStyle::Tired;
  p.face.stubble = true;
  p.hair = [](Hair& h) {
    BackMass(h, 40, 100, 10, 6);
    HairCap(h, 10);
    Spikes(h, 6, 20, 200, 340, 111);
    Fringe(h, 6, -74, 74, -30, 4, -104, 113);
    SideLocks(h, 30, 26, 8);
    Shine(h, -94, 60, 10);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink coat = I(l.main), rust = I(l.accent);
    DrawLegs(x, I(l.under), I(l.leather));
    DrawTorso(x, I(0xD8D0C0), 640);
    DrawArm(x, true, coat, 0.9, 6, &rust);
    DrawArm(x, false, coat, 0.9, 6, &rust);
    DrawHand(x, true);
    DrawHand(x, false);
    for (int side : {-1, 1})
      Piece(x.c, [&](cairo_t* cr) {
        double s = side;
        Smooth(cr, {{s * 28, 132, true}, {s * x.build.shoulder * 0.6, 150}, {s * (x.build.shoulder - 2), 196, true},
                    {s * x.build.chest, 300}, {s * (x.build.hip + 24), 760, true}, {s * 36, 760, true}, {s * 40, 260, true}}, true);
      }, coat, Cel{{side > 0 ? 10.0 : 4.0, 4}});
    DrawBelt(x, x.sk.waistY, rust, 20, l.metal);
  };
  p.pose = [](Skeleton& s) {
    s.elR = s.shR + P{54, 110};
    // The wrist is set from the shoulder, not the elbow as in the other poses, so the fist sits
    // high at the shoulder and the elbow juts out below it.
    s.wrR = s.shR + P{20, 30};
    s.fistR = true;
  };
  p.weaponBack = [](Ctx& x) {
    // Greatsword resting on the shoulder, blade up and back.
    P f = FistR(x.sk);
    // The blade goes in weaponBack and only the fist in weaponFront. Both use angle -0.5 at the
    // same FistR point, so the hand lines up with the grip.
    Blade(x.c, f, -0.5, 420, 44, I(x.look->metal), I(x.look->accent), I(x.look->leather));
  };
  p.weaponFront = [](Ctx& x) { DrawHandFist(x, FistR(x.sk), -0.5, 20); };
  return p;
}

Person Harrison() {
  Person p;
  p.stem = "Harrison";
  Man(p, 0.9);
  p.face.eyes = EyeStyle::Round;
  p.face.eyeW = 40;
  p.face.eyeH = 34;
  p.face.brow = 11;
  p.build.shoulder = 118;
  p.hair = [](Hair& h) {
    for (int i = 0; i < 9; ++i) {
      // Nine round curls from 0.95π in steps of 0.14π, reaching about 2.07π. The radii are 104
      // across and 90 high, centred at (0,-40).
      double a = kPi * (0.95 + i * 0.14);
      P c = {std::cos(a) * 104, -40 + std::sin(a) * 90};
      h.cap.push_back([c](cairo_t* cr) { EllipsePath(cr, c, 38, 34); });
    }
    Shine(h, -120, 50, 10);
  };
  p.faceExtra = [](Ctx& x) { Moustache(x, x.look->hair, 48); };
  p.front = [](Ctx& x) {
    // Brass goggles pushed up on the forehead.
    Ink brass = I(x.look->metal);
    // The strap runs across the forehead, and the two lenses sit on it at x=±34.
    Strap(x, I(0x4A3A2A), {-100, -78}, {100, -78}, 14);
    for (int side : {-1, 1}) {
      Piece(x.c, [&](cairo_t* cr) { EllipsePath(cr, {side * 34.0, -84}, 26, 22); }, brass);
      Piece(x.c, [&](cairo_t* cr) { EllipsePath(cr, {side * 34.0, -84}, 16, 13); }, I(0x7AB8D8), Cel{{0, 0}, nullptr, [&](cairo_t* cr) {
        EllipsePath(cr, {side * 34.0 - 5, -89}, 5, 3, -0.5);
      }});
    }
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink coat = I(l.main), purple = I(l.accent);
    DrawLegs(x, I(l.under), I(l.leather));
    DrawTorso(x, purple, 640);
    DrawArm(x, true, coat, 1.0, 8);
    DrawArm(x, false, coat, 1.0, 8);
    DrawHand(x, true);
    DrawHand(x, false);
    for (int side : {-1, 1})
      Piece(x.c, [&](cairo_t* cr) {
        double s = side;
        Smooth(cr, {{s * 24, 132, true}, {s * x.build.shoulder * 0.6, 150}, {s * (x.build.shoulder - 2), 196, true},
                    {s * x.build.chest, 300}, {s * (x.build.hip + 26), 800, true}, {s * 30, 800, true}, {s * 34, 240, true}}, true);
      }, coat, Cel{{side > 0 ? 10.0 : 4.0, 4}});
    Collar(x, coat, 24, 40);
  };
  p.pose = [](Skeleton& s) {
    s.elR = s.shR + P{40, 140};
    s.wrR = s.elR + P{30, -70};
    s.fistR = true;
  };
  p.weaponFront = [](Ctx& x) {
    P f = FistR(x.sk);
    Piece(x.c, [&](cairo_t* c2) {
      Smooth(c2, {{f.x - 9, f.y - 120, true}, {f.x + 9, f.y - 120, true}, {f.x + 9, f.y - 90}, {f.x + 40, f.y - 46}, {f.x, f.y - 14},
                  {f.x - 40, f.y - 46}, {f.x - 9, f.y - 90}}, true);
    }, I(x.look->prop), Cel{{4, 4}, nullptr, [&](cairo_t* c2) { EllipsePath(c2, f + P{-16, -56}, 6, 10, 0.3); }});
    // Three bubbles rise up and to the right above the flask, with radii 6, 8 and 10.
    for (int i = 0; i < 3; ++i) {
      cairo_new_path(x.c.cr);
      EllipsePath(x.c.cr, f + P{-10.0 + i * 14, -150.0 - i * 24}, 6 + i * 2, 6 + i * 2);
      Set(x.c.cr, 0xC8F0A0, 0.7);
      cairo_fill(x.c.cr);
    }
    DrawHandFist(x, f, 0, 18);
  };
  return p;
}

Person Mabel() {
  Person p;
  p.stem = "Mabel";
  Woman(p);
  p.build.height = 1.08;
  p.hair = [](Hair& h) {
    HairCap(h, 6);
    Fringe(h, 6, -70, 70, -40, 10, -104, 121);
    SideLocks(h, 40, 22, 2);
    Braid(h, {{-70, 30}, {-96, 140}, {-100, 260}, {-90, 380}}, 42, true);
    Shine(h, -94, 60, 10);
  };
  p.front = [](Ctx& x) {
    // Blindfold with the eye sigil; its tails fly out at the side.
    Ink cloth = I(x.look->main);
    // The tails are drawn before the band, so the band covers where they meet it at x=96.
    Piece(x.c, [&](cairo_t* cr) {
      Lock(cr, {96, -10}, {180, 40}, 24, -10);
      cairo_new_sub_path(cr);
      Lock(cr, {96, -4}, {170, 90}, 20, 8);
    }, cloth);
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-100, -28, true}, {0, -36}, {100, -28, true}, {100, 26, true}, {0, 20}, {-100, 26, true}}, true);
    }, cloth, Cel{{0, 6}});
    Line(x.c, [&](cairo_t* cr) {
      // The sigil's outline is stroked in the look's metal colour, and a pupil in the prop colour
      // is filled at its centre.
      Smooth(cr, {{-22, -4}, {0, -16}, {22, -4}, {0, 8}}, true);
    }, x.look->metal, 3);
    cairo_new_path(x.c.cr);
    EllipsePath(x.c.cr, {0, -4}, 6, 6);
    Set(x.c.cr, x.look->prop);
    cairo_fill(x.c.cr);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink indigo = I(l.main), silver = I(l.accent);
    DrawLegs(x, I(l.under), I(l.leather));
    DrawTorso(x, indigo, 640, 16);
    DrawArm(x, true, indigo, 1.0, 0, &silver);
    DrawArm(x, false, indigo, 1.0, 0, &silver);
    DrawHand(x, true);
    DrawHand(x, false);
    Collar(x, silver, 10, 30);
    DrawBelt(x, x.sk.waistY, silver, 16, l.metal);
  };
  ArmBow(p, 0x2A2A3A, 0xC0C6D0, false);
  return p;
}

Person Kitty() {
  Person p;
  p.stem = "Kitty";
  Girl(p);
  p.face.eyes = EyeStyle::Sharp;
  p.face.eyeW = 50;
  p.face.eyeH = 40;
  p.build.height = 0.9;
  p.build.bust = 4;
  p.hair = [](Hair& h) {
    BackMass(h, 40, 100, 10, 6);
    HairCap(h, 8);
    // Cat-ear tufts.
    h.cap.push_back([](cairo_t* cr) { Lock(cr, {-70, -110}, {-90, -190}, 54, -6); });
    h.cap.push_back([](cairo_t* cr) { Lock(cr, {70, -110}, {90, -190}, 54, 6); });
    Fringe(h, 7, -72, 72, -34, 0, -104, 131);
    SideLocks(h, 50, 24, 4);
    Shine(h, -94, 60, 10);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink black = I(l.main), magenta = I(l.accent);
    DrawLegs(x, black, black);
    DrawTorso(x, black, 600);
    DrawArm(x, true, black, 1.0, 0, &magenta);
    DrawArm(x, false, black, 1.0, 0, &magenta);
    DrawHand(x, true, &black);
    DrawHand(x, false, &black);
    DrawBelt(x, x.sk.waistY, magenta, 16);
    // Bell choker.
    Strap(x, magenta, {-30, 112}, {30, 112}, 10);
    Piece(x.c, [&](cairo_t* cr) { EllipsePath(cr, {0, 126}, 11, 11); }, I(l.prop), Cel{{2, 2}, nullptr, [&](cairo_t* cr) {
      EllipsePath(cr, {-3, 122}, 3, 2);
    }});
  };
  ArmKnives(p, false);
  return p;
}

Person Garcia() {
  Person p;
  p.stem = "Garcia";
  Man(p, 0.6);
  // The largest build scale after Maxim's 1.4, with face width, jaw and brow set directly
  // afterwards.
  Big(p, 1.35);
  p.face.width = 96;
  p.face.jaw = 74;
  p.face.brow = 12;
  p.hair = [](Hair&) {};
  p.faceExtra = [](Ctx& x) {
    cairo_new_path(x.c.cr);
    // A 25% white highlight, dimmer than Ludger's and Dolk's at 35%.
    EllipsePath(x.c.cr, {-34, -100}, 30, 14, -0.4);
    Set(x.c.cr, 0xFFFFFF, 0.25);
    cairo_fill(x.c.cr);
    Beard(x, x.look->hair, 70, 140);
  };
  p.back = [](Ctx& x) { DrawCape(x, I(x.look->accent), I(x.look->accent), 700, 220); };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink bronze = I(l.metal);
    DrawLegs(x, I(l.under), I(l.leather));
    DrawTorso(x, I(l.under), 640);
    DrawArm(x, true, bronze, 1.0);
    DrawArm(x, false, bronze, 1.0);
    DrawHand(x, true, &bronze);
    DrawHand(x, false, &bronze);
    Breastplate(x, bronze, 160, 420, 120);
    DrawPauldron(x, true, bronze, 70, 3);
    DrawPauldron(x, false, bronze, 70, 3);
    Fur(x, I(0x8A7A6A), 150, x.build.shoulder + 10, 90);
    // Prayer beads.
    for (int i = 0; i < 9; ++i) {
      // Nine beads from x=-60, 15 apart. y=200+30*sin(iπ/8) gives 200 at both ends and 230 at i=4,
      // so the string sags in the middle.
      P b = {-60.0 + i * 15, 200.0 + 30 * std::sin(i / 8.0 * kPi)};
      Piece(x.c, [&](cairo_t* cr) { EllipsePath(cr, b, 8, 8); }, I(l.prop), Cel{{2, 2}});
    }
  };
  ArmGreatAxe(p, true, false, 84);
  return p;
}

Person Scarlet() {
  Person p;
  p.stem = "Scarlet";
  Woman(p);
  p.hair = [](Hair& h) {
    BackMass(h, 330, 120, 40, 7);
    HairCap(h, 10);
    Fringe(h, 6, -74, 60, -30, 20, -104, 141);
    SideLocks(h, 150, 34, 18);
    Shine(h, -94, 62, 11);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink robe = I(l.main), crimson = I(l.accent);
    DrawLegs(x, robe, robe);
    DrawTorso(x, robe, 800, 60);
    // Flame-cut hems.
    Piece(x.c, [&](cairo_t* cr) {
      // Seven flames, 50 apart from x=-150, rise from the hem at y=800. Even ones reach 640 and
      // odd ones 600.
      for (int i = 0; i < 7; ++i) {
        cairo_new_sub_path(cr);
        Lock(cr, {-150.0 + i * 50, 800}, {-140.0 + i * 50, 640.0 - (i % 2) * 40}, 46, 8);
      }
    }, crimson);
    DrawArm(x, true, robe, 1.0, 20, &crimson);
    DrawArm(x, false, robe, 1.0, 20, &crimson);
    DrawNeckline(x, x.skin, 60, 34);
    DrawBelt(x, x.sk.waistY, crimson, 18, l.metal);
  };
  // Fire bowl on top of a dark staff, with an orange glow.
  ArmStaff(p, 0x2A2020, 0xFF8A2E, true);
  return p;
}

Person Annie() {
  Person p;
  p.stem = "Annie";
  Girl(p);
  p.face.eyes = EyeStyle::Round;
  p.face.chin = 94;
  p.build.height = 0.86;
  p.build.bust = 0;
  p.hair = [](Hair& h) {
    BackMass(h, 40, 100, 10, 6);
    HairCap(h, 8);
    Fringe(h, 8, -76, 76, -26, 0, -104, 151);
    SideLocks(h, 40, 28, 6);
    Shine(h, -94, 60, 10);
  };
  p.front = [](Ctx& x) {
    // The half mask over the left side of the face.
    Piece(x.c, [&](cairo_t* cr) {
      // The mask covers the face from x=-96 to just left of centre (-4), and the eye hole is
      // filled dark at (-45,0).
      Smooth(cr, {{-4, -50, true}, {-60, -46}, {-96, -20}, {-94, 30}, {-60, 50}, {-4, 36, true}}, true);
    }, I(0xE8E4EE), Cel{{4, 4}});
    cairo_new_path(x.c.cr);
    EllipsePath(x.c.cr, {-45, 0}, 16, 10);
    Set(x.c.cr, 0x1E1A22);
    cairo_fill(x.c.cr);
    Line(x.c, [&](cairo_t* cr) { Smooth(cr, {{-80, 20}, {-60, 34}, {-40, 30}}, false); }, 0xA8243A, 3);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink black = I(l.main), crimson = I(l.accent);
    DrawLegs(x, black, black);
    DrawTorso(x, black, 620);
    DrawArm(x, true, black, 1.0, 0);
    DrawArm(x, false, black, 1.0, 0);
    DrawHand(x, true, &black);
    DrawHand(x, false, &black);
    // Trailing crimson wraps.
    Piece(x.c, [&](cairo_t* cr) {
      Lock(cr, {-60, 300}, {-200, 700}, 40, -30);
      cairo_new_sub_path(cr);
      Lock(cr, {60, 320}, {180, 760}, 36, 30);
    }, crimson);
    DrawBelt(x, x.sk.waistY, crimson, 20);
  };
  ArmSword(p, 240, 24, true);
  return p;
}

Person Schwein() {
  Person p;
  p.stem = "Schwein";
  Man(p, 0.4);
  Big(p, 1.12);
  p.face.eyes = EyeStyle::Narrow;
  p.hair = [](Hair& h) {
    HairCap(h, 4, -70);
    Spikes(h, 9, 30, 190, 350, 161, 1.1);
  };
  p.front = [](Ctx& x) {
    // Boar-tusk helm band.
    Ink iron = I(x.look->metal);
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-104, -40, true}, {-100, -96}, {0, -120}, {100, -96}, {104, -40, true}, {0, -70}}, true);
    }, iron, Cel{{10, 6}});
    for (int side : {-1, 1})
      Piece(x.c, [&](cairo_t* cr) { Lock(cr, {side * 90.0, -60}, {side * 150.0, -130}, 28, side * -14.0); }, I(0xF2E7C9));
    Line(x.c, [&](cairo_t* cr) {
      cairo_move_to(cr, -60, -90);
      cairo_line_to(cr, -30, -104);
      cairo_line_to(cr, -10, -86);
      cairo_line_to(cr, 20, -104);
    }, x.look->prop, 5);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink iron = I(l.metal), crimson = I(l.accent);
    DrawLegs(x, I(l.under), iron);
    DrawTorso(x, I(l.under), 640);
    DrawArm(x, true, iron, 1.0);
    DrawArm(x, false, iron, 1.0);
    DrawHand(x, true, &iron);
    DrawHand(x, false, &iron);
    Tabard(x, crimson, 200, 76);
    Breastplate(x, iron, 160, 380, 104);
    // Yellow zigzags.
    Line(x.c, [&](cairo_t* cr) {
      cairo_move_to(cr, -80, 300);
      // Six segments, each 27 wide, from x=-80. Odd steps rise to y=278 and even ones return to
      // 300.
      for (int i = 1; i <= 6; ++i) cairo_line_to(cr, -80 + i * 27, 300 + (i % 2 ? -22 : 0));
    }, l.prop, 7);
    DrawPauldron(x, true, iron, 56, 2);
    DrawPauldron(x, false, iron, 56, 2);
  };
  p.pose = [](Skeleton& s) { PoseHoldUpright(s, 40); };
  p.weaponFront = [](Ctx& x) {
    // The lance: a long cone with a vamplate.
    P f = FistR(x.sk);
    // The lance cone is 60 wide at the fist and narrows to a point 520 above it. The vamplate
    // ellipse at the fist is drawn after the cone, so it covers the cone's base.
    Piece(x.c, [&](cairo_t* cr) { Poly(cr, {f + P{-30, -10}, f + P{30, -10}, f + P{0, -520}}); }, I(x.look->metal), Cel{{6, 0}, nullptr,
          [&](cairo_t* cr) { Poly(cr, {f + P{-16, -30}, f + P{-8, -30}, f + P{-1, -400}}); }});
    Line(x.c, [&](cairo_t* cr) {
      cairo_move_to(cr, f.x - 22, f.y - 120);
      cairo_line_to(cr, f.x + 4, f.y - 200);
      cairo_line_to(cr, f.x - 10, f.y - 280);
    }, x.look->prop, 5);
    Piece(x.c, [&](cairo_t* cr) { EllipsePath(cr, f + P{0, -14}, 50, 16); }, I(x.look->metal));
    Shaft(x.c, f + P{0, -6}, f + P{0, 160}, 10, I(0x4A3A2A));
    // The fist is drawn 20 below the lance's fist point, on the grip shaft that runs down from the
    // vamplate.
    DrawHandFist(x, f + P{0, 20}, 0, 20);
  };
  return p;
}

Person Regulus() {
  Person p;
  p.stem = "Regulus";
  Man(p, 0.3);
  p.face.eyes = EyeStyle::Sharp;
  p.build.height = 1.06;
  p.hair = [](Hair& h) {
    // This ponytail hangs from (0,60) almost straight down to y=380.
    Ponytail(h, {0, 60}, {-20, 380}, 46);
    HairCap(h, 6);
    Fringe(h, 5, -60, 60, -40, -10, -104, 171);
    SideLocks(h, 80, 22, 4);
    Shine(h, -94, 56, 9);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink coat = I(l.main), brass = I(l.accent);
    DrawLegs(x, I(l.under), I(l.leather));
    DrawTorso(x, coat, 760, 30);
    DrawArm(x, true, coat, 1.0, 4, &brass);
    DrawArm(x, false, coat, 1.0, 4, &brass);
    DrawHand(x, true, &brass);
    DrawHand(x, false);
    Collar(x, I(l.under), 30, 34);
    DrawBelt(x, x.sk.waistY, brass, 18, l.metal);
    Piece(x.c, [&](cairo_t* cr) { cairo_rectangle(cr, -10, 150, 20, 600); }, I(l.under), Cel{{0, 0}});
  };
  // The bow glows; the string colour is 0xFF5A4A.
  ArmBow(p, 0x2A1A1A, 0xFF5A4A, true);
  return p;
}

Person Dolk() {
  Person p;
  p.stem = "Dolk";
  Man(p, 0.95);
  p.face.eyes = EyeStyle::Heavy;
  p.face.brow = 12;
  p.build.shoulder = 116;
  p.hair = [](Hair&) {};
  p.faceExtra = [](Ctx& x) {
    cairo_new_path(x.c.cr);
    EllipsePath(x.c.cr, {-34, -100}, 30, 14, -0.4);
    Set(x.c.cr, 0xFFFFFF, 0.35);
    cairo_fill(x.c.cr);
    Beard(x, x.look->hair, 110, 110);
    // A gold ring around the eye at +eyeX, with a chain drawn from its side down to y=120.
    Line(x.c, [&](cairo_t* cr) { EllipsePath(cr, {x.face.eyeX, 2}, 26, 24); }, 0xC8A046, 3.5);
    Line(x.c, [&](cairo_t* cr) { Smooth(cr, {{x.face.eyeX + 24, 12}, {x.face.eyeX + 34, 60}, {x.face.eyeX + 24, 120}}, false); }, 0xC8A046, 2);
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink robe = I(l.main), gold = I(l.accent);
    DrawLegs(x, robe, robe);
    DrawTorso(x, robe, 800, 60);
    DrawArm(x, true, robe, 1.0, 18, &gold);
    DrawArm(x, false, robe, 1.0, 18, &gold);
    Collar(x, I(l.under), 20, 40);
  };
  ArmStaff(p, 0x3A2A1A, 0xFF8A2E, true);
  return p;
}

Person Maxim() {
  Person p;
  p.stem = "Maxim";
  Man(p, 0.85);
  // Big 1.4 is the largest scale in the cast, with a height factor of 1.12 on top.
  Big(p, 1.4);
  p.build.height = 1.12;
  p.face.eyes = EyeStyle::Sharp;
  p.face.brow = 12;
  p.face.width = 94;
  p.face.jaw = 70;
  p.hair = [](Hair& h) {
    BackMass(h, 200, 130, 40, 7);
    HairCap(h, 6, -84);
    SideLocks(h, 110, 34, 24);
  };
  p.faceExtra = [](Ctx& x) { Beard(x, x.look->hair, 40, 120); };
  p.back = [](Ctx& x) { DrawCape(x, I(x.look->under), I(x.look->under), 820, 300); };
  p.front = [](Ctx& x) {
    // A crown grown into a horned helm.
    Ink iron = I(x.look->main), gold = I(x.look->accent);
    for (int side : {-1, 1})
      Piece(x.c, [&](cairo_t* cr) {
        // Horns mirrored by side, rising from the helm's sides to tips at x=±176, y=-250.
        Smooth(cr, {{side * 80.0, -110, true}, {side * 150.0, -150}, {side * 176.0, -250, true}, {side * 130.0, -170}, {side * 70.0, -140, true}}, true);
      }, iron, Cel{{6, 4}});
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-104, -56, true}, {-104, -140}, {-70, -130, true}, {-50, -190, true}, {-24, -140, true}, {0, -210, true},
                  {24, -140, true}, {50, -190, true}, {70, -130, true}, {104, -140}, {104, -56, true}, {0, -76}}, true);
    }, iron, Cel{{10, 6}});
    Line(x.c, [&](cairo_t* cr) { Smooth(cr, {{-100, -80}, {0, -100}, {100, -80}}, false); }, x.look->accent, 6);
    Gem(x.c, {0, -118}, 14, x.look->prop);
    (void)gold;
  };
  p.body = [](Ctx& x) {
    const auto& l = *x.look;
    Ink iron = I(l.main), gold = I(l.accent);
    DrawLegs(x, iron, iron);
    DrawTorso(x, iron, 680);
    DrawArm(x, true, iron, 1.0, 0, &gold);
    DrawArm(x, false, iron, 1.0, 0, &gold);
    DrawHand(x, true, &iron);
    DrawHand(x, false, &iron);
    Breastplate(x, iron, 160, 440, 130);
    Line(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{-90, 210}, {-40, 250}, {0, 230}, {40, 250}, {90, 210}}, false);
      Smooth(cr, {{-70, 330}, {0, 370}, {70, 330}}, false);
    }, l.accent, 4);
    DrawPauldron(x, true, iron, 92, 3);
    DrawPauldron(x, false, iron, 92, 3);
    DrawBelt(x, x.sk.waistY, gold, 26, l.prop);
  };
  p.pose = [](Skeleton& s) { PoseHoldUpright(s, 20); };
  p.weaponFront = [](Ctx& x) {
    P f = FistR(x.sk);
    Shaft(x.c, f + P{0, 300}, f + P{0, -400}, 10, I(0x2A2A30));
    // The axe head sits at 310 and the spear head at the shaft's top, 400 above the fist. The gem
    // is placed on the axe head's centre point.
    AxeHead(x.c, f + P{0, -310}, 0, 80, I(0xB8C0CC), false, true);
    SpearHead(x.c, f + P{0, -400}, 0, 110, 30, I(0xB8C0CC), false);
    Gem(x.c, f + P{0, -310}, 16, x.look->prop);
    DrawHandFist(x, f, 0, 24);
  };
  return p;
}

}  // namespace

// Builds each person fresh and returns all 34 in this fixed order.
std::vector<Person> Cast() {
  return {Dean(), Ted(), Sidney(), Ren(), Luce(), Ernest(), Claude(), Keith(), Adam(), David(), Robert(), Cornelius(),
          Viola(), Sarah(), Jacob(), Toby(), Ludger(), Bandit(), Soldier(), LadyFighter(), Stella(),
          Valerie(), Gilbert(), Miles(), Harrison(), Mabel(), Kitty(), Garcia(), Scarlet(), Annie(), Schwein(),
          Regulus(), Dolk(), Maxim()};
}

}  // namespace assetgen::fig
