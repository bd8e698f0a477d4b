// Battle poses of the seven human classes: faceless field kit shared by
// bandits, imperial troops and anyone without poses of their own, so no camp
// colour appears on them.
#include <cmath>

#include "pictures/picture.h"
#include "pictures/pose_kit.h"

namespace assetgen::pose {
namespace {

using namespace cast;

// Leather, iron and cloth come from the shared kit palette; the trouser, boot and mail tones
// belong to these classes only.
constexpr Hex kLeather = KitLeather, kIron = KitIron, kCloth = KitCloth;
constexpr Hex kTrouser = 0x615A4E, kBoot = 0x5A4330, kMail = 0x8A9098;

// Every class kit starts from this and overrides only what differs. Fields not set here, such as
// skirt, shield and pauldron, stay at Kit's defaults unless a class sets them.
Kit FieldKit() {
  Kit k;
  k.skin = M(S2);
  k.upperArm = M(kCloth);
  k.foreArm = M(kLeather);
  k.hand = M(0x6A4E34);
  k.thigh = M(kTrouser);
  k.shin = M(kTrouser);
  k.boot = M(kBoot);
  k.bootTop = 0.55;
  k.torso = M(kCloth);
  k.belt = M(0x5A4028);
  k.weapon.blade = Shiny(0xB4BAC4);
  k.weapon.haft = M(0x6B4A2E);
  k.weapon.trim = M(kIron);
  return k;
}

// The shadow a brim or hood casts over the eyes: no face to read.
void EyeShadow(Ink& k, const Joints& j, double top, double bottom, double alpha = 0.9) {
  // Five points from the top line down to the bottom line, given in head space and closed into a
  // smooth band. The band is drawn at 0.45 of alpha, so the skin still reads through it.
  auto q = HeadPts(j, {{-13, top}, {-1, top - 0.5}, {1, bottom - 2}, {-6, bottom}, {-13, bottom - 1}});
  k.Flat([&](cairo_t* c) { Smooth(c, q, true); }, 0x6A4050, alpha * 0.45);
  // Two eye dots sit just below the band's mid-height, turned with the head. The dot at x −8.8 is
  // 0.9 wide, the one at −2.8 is 1.2 wide.
  for (double x : {-2.8, -8.8})
    k.Flat([&](cairo_t* c) { EllipsePath(c, j.H(x, (top + bottom) * 0.5 + 0.6), x < -5 ? 0.9 : 1.2, 1.5, j.headDeg + 90); },
           0x2A1E2A, 0.9);
}

// Mail links: rows of small arcs over a surface given in torso points.
void MailRows(Ink& k, const Joints& j, double x0, double x1, double y0, double y1) {
  // Rows of links 3.2 apart. Each odd row starts 1.6 in, so the links sit in brick order: for y0 =
  // −40, rows fall at −40, −36.8, −33.6 and so on while y < y1.
  for (double y = y0; y < y1; y += 3.2) {
    for (double x = x0 + (static_cast<int>((y - y0) / 3.2) % 2) * 1.6; x < x1; x += 3.2) {
      // Each link is a 2.4-wide arc from a to b that sags 1.6 through m. The points go through
      // torso joints, so the mail follows the torso's pose.
      P a = j.T(x - 1.2, y), b = j.T(x + 1.2, y), m = j.T(x, y + 1.6);
      k.Line([&](cairo_t* c) { cairo_move_to(c, a.x, a.y); cairo_curve_to(c, m.x, m.y, m.x, m.y, b.x, b.y); },
             Shade(kMail), 0.9, 0.8);
    }
  }
}


// ---- ファイター: open iron cap, mail, round shield -------------------------
Kit FighterKit() {
  // Mail replaces the cloth on the torso and upper arms, and the chest hook then draws the links
  // under a leather vest.
  Kit k = FieldKit();
  k.upperArm = M(kMail);
  k.torso = M(kMail);
  k.skirt = M(kLeather);
  k.skirtLen = 18;
  k.skirtFlare = 4;
  k.shield = {Shield::Round, M(kLeather), Shiny(kIron), 0x5E4630, 1.05};
  // The mail is drawn first, so the vest covers its middle. The three studs at x −2.5 are drawn
  // last, on top of the vest.
  k.chest = [](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    MailRows(ink, j, -14, 14, -40, -10);
    // Leather jerkin over the mail.
    auto vest = TorsoPts(j, {{-15, -36}, {-8, -41}, {-3, -33}, {4, -41}, {14, -37}, {13, -12}, {-14, -11}});
    ink.Part([&](cairo_t* c) { Smooth(c, vest, true); }, M(kLeather), 3.5);
    for (double y : {-30.0, -23.0, -16.0}) ink.Flat([&](cairo_t* c) { EllipsePath(c, j.T(-2.5, y), 1.1, 1.1); }, 0xC8B890);
  };
  // Layers go base head, eye shadow, mouth, then cap, band and highlight; each later part covers
  // the earlier ones.
  k.head = [](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawHeadBase(ink, j, kit);
    EyeShadow(ink, j, -4, 3.5);
    DrawMouth(ink, j, p.mouth, kit.skin.line);
    auto cap = HeadPts(j, {{-14, -2}, {-13.5, -8}, {-8, -15}, {1, -17}, {10, -14}, {14, -7}, {14.5, -1}, {0, -2.5}});
    ink.Part([&](cairo_t* c) { Smooth(c, cap, true); }, Shiny(kIron), 3);
    auto band = HeadPts(j, {{-14.3, -4.8}, {14.6, -4}, {14.6, -0.8}, {-14.3, -1.6}});
    ink.Part([&](cairo_t* c) { Poly(c, band); }, M(Shade(kIron)), 0.8);
    ink.Shine(j.H(-4, -12), 4, 1.6, j.headDeg + 70, kIron, 0.7);
  };
  return k;
}

// Serves both Fighter entries: axe picks the Axe weapon and AxeShield motion, otherwise Sword and
// SwordShield. The frame f chooses the pose.
void PaintFighter(cairo_t* cr, int f, bool axe) {
  Kit k = FighterKit();
  k.weapon.kind = axe ? Arm::Axe : Arm::Sword;
  Style s = axe ? Style::AxeShield : Style::SwordShield;
  Pose p = Motion(s, f);
  // The front hook uses the same style and frame as the pose, so its effect matches the motion
  // drawn.
  k.front = [s, f](Ink& ink, const Joints& j, const Pose& pp, const Kit& kk) { MotionFx(ink, s, f, j, pp, kk); };
  DrawHuman(cr, k, p);
}

// ---- ソルジャー: nasal helm, padded coat -----------------------------------
Kit SoldierKit() {
  Kit k = FieldKit();
  // One padded-coat colour covers the torso, arms and skirt; the quilting lines use its Shade.
  k.torso = M(0xA39A84);
  k.upperArm = M(0xA39A84);
  k.skirt = M(0xA39A84);
  k.skirtLen = 20;
  k.skirtFlare = 5;
  k.chest = [](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // Quilting.
    for (double x : {-7.0, -2.0, 3.0, 8.0}) {
      P a = j.T(x, -38), b = j.T(x * 0.85, -10);
      ink.Line([&](cairo_t* c) { cairo_move_to(c, a.x, a.y); cairo_line_to(c, b.x, b.y); }, Shade(0xA39A84), 1.1);
    }
    auto collar = TorsoPts(j, {{-9, -41}, {6, -42}, {8, -37}, {-10, -36}});
    ink.Part([&](cairo_t* c) { Smooth(c, collar, true); }, M(0x8C8474), 1);
  };
  k.overLegs = [](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // Three more seams run from y 2 to 18, fanning out by 1.3 (x 6 reaches 7.8), and carry the
    // quilting over the skirt.
    for (double x : {-6.0, 0.0, 6.0}) {
      P a = j.T(x, 2), b = j.T(x * 1.3, 18);
      ink.Line([&](cairo_t* c) { cairo_move_to(c, a.x, a.y); cairo_line_to(c, b.x, b.y); }, Shade(0xA39A84), 1.0);
    }
  };
  k.head = [](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawHeadBase(ink, j, kit);
    EyeShadow(ink, j, -3.5, 3.5);
    DrawMouth(ink, j, p.mouth, kit.skin.line);
    auto helm = HeadPts(j, {{-13.5, -1}, {-12.5, -9}, {-5, -17.5}, {1, -21}, {6, -17}, {12.5, -9}, {14, -1}, {0, -2}});
    ink.Part([&](cairo_t* c) { Smooth(c, helm, true); }, Shiny(kIron), 3.5);
    auto rim = HeadPts(j, {{-14, -3.6}, {14.3, -2.8}, {14.3, -0.2}, {-14, -1}});
    ink.Part([&](cairo_t* c) { Poly(c, rim); }, M(Shade(kIron)), 0.8);
    // A nose bar from the rim down to about y 6, drawn after the helm and rim so it lies over
    // both.
    auto nasal = HeadPts(j, {{-12.6, -3}, {-10.2, -3}, {-10.6, 5.5}, {-12.2, 6}});
    ink.Part([&](cairo_t* c) { Poly(c, nasal); }, Shiny(kIron), 0.8);
    ink.Shine(j.H(-4, -12), 3.5, 1.5, j.headDeg + 60, kIron, 0.7);
    // Aventail of mail at the neck.
    auto av = HeadPts(j, {{2, 2}, {13.5, 0}, {13, 10}, {5, 14}, {1, 11}});
    ink.Part([&](cairo_t* c) { Smooth(c, av, true); }, M(kMail), 1.5);
  };
  return k;
}

// With bow, the kit gets the Bow weapon, its own haft and trim colours and a back quiver.
// Otherwise it carries a spear in FieldKit's colours.
void PaintSoldier(cairo_t* cr, int f, bool bow) {
  Kit k = SoldierKit();
  Style s = bow ? Style::Bow : Style::Spear;
  if (bow) {
    k.weapon.kind = Arm::Bow;
    k.weapon.haft = M(0x7A5432);
    k.weapon.trim = M(0xC8C0A8);
    k.back = [](Ink& ink, const Joints& j, const Pose&, const Kit&) {
      // Quiver across the back.
      P a = j.T(6, -40), b = j.T(12, -8);
      ink.Part([&](cairo_t* c) { Capsule(c, a, b, 4.6, 4.2); }, M(kLeather), 2);
      for (int i = 0; i < 3; ++i) {
        // Three shafts fan out from the quiver mouth a, each tip 2.5 further across and 1 higher:
        // i = 2 ends at a + (3, −8).
        P t = a + P{-2.0 + i * 2.5, -6.0 - i};
        ink.Line([&](cairo_t* c) { cairo_move_to(c, a.x - 1 + i * 2, a.y + 2); cairo_line_to(c, t.x, t.y); }, 0xE8E0CC,
                 2.2);
      }
    };
  } else {
    k.weapon.kind = Arm::Spear;
  }
  k.front = [s, f](Ink& ink, const Joints& j, const Pose& pp, const Kit& kk) { MotionFx(ink, s, f, j, pp, kk); };
  DrawHuman(cr, k, Motion(s, f));
}

// ---- ガード: slit helm, heavy plate, rectangular shield ---------------------
Kit GuardKit() {
  // Nearly every limb material is replaced with Shiny plate, and pauldrons and a mail skirt are
  // added.
  Kit k = FieldKit();
  k.bulk = 1.12;
  k.torso = Shiny(0x7E848E);
  k.upperArm = Shiny(0x7E848E);
  k.foreArm = Shiny(0x7E848E);
  k.hand = Shiny(0x6E737C);
  k.thigh = Shiny(0x7E848E);
  k.shin = Shiny(0x7E848E);
  k.boot = Shiny(0x6A707A);
  k.bootTop = 0.3;
  k.skirt = M(kMail);
  k.skirtLen = 14;
  k.pauldron = Shiny(0x7E848E);
  k.pauldronR = 9;
  k.shield = {Shield::Rect, M(kLeather), Shiny(kIron), 0x8C8474, 1.15};
  k.belt = M(0x4A3A2A);
  k.chest = [](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto plate = TorsoPts(j, {{-13, -38}, {-4, -41}, {8, -39}, {9, -20}, {5, -12}, {-9, -12}, {-13, -22}});
    ink.Part([&](cairo_t* c) { Smooth(c, plate, true); }, Shiny(0x8A909A), 4);
    P a = j.T(-4.5, -39), b = j.T(-3, -13);
    ink.Line([&](cairo_t* c) { cairo_move_to(c, a.x, a.y); cairo_line_to(c, b.x, b.y); }, Outline(0x8A909A), 1.2);
    ink.Shine(j.T(-9, -32), 3, 5, j.torsoDeg + 90, 0x8A909A, 0.6);
    // Fauld lames.
    for (int i = 0; i < 2; ++i) {
      // Two plates 5 units tall; the second starts at y −6, where the first ends.
      auto l = TorsoPts(j, {{-11.5, -11 + i * 5.0}, {11.5, -11 + i * 5.0}, {12, -6 + i * 5.0}, {-12, -6 + i * 5.0}});
      ink.Part([&](cairo_t* c) { Poly(c, l); }, Shiny(0x7E848E), 1);
    }
  };
  // Skips DrawHeadBase, the eye shadow and the mouth, because the closed helm is the whole head;
  // the pose goes unused.
  k.head = [](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto helm = HeadPts(j, {{-14, -6}, {-10, -15}, {0, -17.5}, {10, -15}, {14.5, -6}, {14.5, 9}, {9, 14},
                            {-5, 15}, {-13.5, 12}, {-14.5, 3}});
    ink.Part([&](cairo_t* c) { Smooth(c, helm, true); }, Shiny(0x848A94), 4);
    auto slit = HeadPts(j, {{-14.4, -1.5}, {-2.5, -2}, {-2.5, 1}, {-14.4, 1.3}});
    ink.Flat([&](cairo_t* c) { Poly(c, slit); }, 0x1E1A24);
    for (int i = 0; i < 3; ++i)
      ink.Flat([&](cairo_t* c) { EllipsePath(c, j.H(-11 + i * 3.0, 7.5), 0.8, 0.8); }, 0x1E1A24);
    P a = j.H(-6, -17), b = j.H(-7.5, 14);
    // A ridge curve from crown to chin, bent toward x −13.5.
    ink.Line([&](cairo_t* c) { P m = j.H(-13.5, 0); cairo_move_to(c, a.x, a.y); cairo_curve_to(c, m.x, m.y, m.x, m.y, b.x, b.y); },
             Outline(0x848A94), 1.2);
    ink.Shine(j.H(-5, -11), 3.5, 1.5, j.headDeg + 60, 0x848A94, 0.75);
  };
  return k;
}

// The flag is false for the registered Axe set and true for the Spear attack.
void PaintGuard(cairo_t* cr, int f, bool spear) {
  Kit k = GuardKit();
  k.weapon.kind = spear ? Arm::Spear : Arm::Axe;
  Style s = spear ? Style::SpearShield : Style::AxeShield;
  k.front = [s, f](Ink& ink, const Joints& j, const Pose& pp, const Kit& kk) { MotionFx(ink, s, f, j, pp, kk); };
  DrawHuman(cr, k, Motion(s, f));
}

// ---- ハンター: hood and mask ----------------------------------------------
void HoodBack(Ink& ink, const Joints& j, Hex col, double flutter) {
  // The capelet's fall behind the shoulders.
  auto q = TorsoPts(j, {{-12, -42}, {12, -43}, {17 + flutter * 6, -24}, {13 + flutter * 8, -16}, {4, -22}, {-10, -30}});
  // The trailing points move out 6 and 8 units per unit of flutter, so the capelet streams back
  // with the pose.
  ink.Part([&](cairo_t* c) { Smooth(c, q, true); }, M(col), 3);
}

Kit HunterKit() {
  Kit k = FieldKit();
  constexpr Hex hood = 0x5E6A4A;
  k.torso = M(kLeather);
  k.upperArm = M(0x6A5A44);
  k.skirt = M(kLeather);
  k.skirtLen = 12;
  k.thigh = M(0x5A5448);
  k.shin = M(0x5A5448);
  k.weapon.kind = Arm::Bow;
  k.weapon.haft = M(0x6A4A2A);
  k.weapon.trim = M(0xB8B09A);
  k.weapon.len = 36;
  // Draws the quiver first, then four fletchings, then the hood's back panel, so the capelet
  // covers the quiver where they overlap.
  k.back = [](Ink& ink, const Joints& j, const Pose& p, const Kit&) {
    P a = j.T(5, -42), b = j.T(11, -10);
    ink.Part([&](cairo_t* c) { Capsule(c, a, b, 4.6, 4.2); }, M(0x5A4028), 2);
    for (int i = 0; i < 4; ++i) {
      // Tips sit 2.2 apart, and every odd one is 2 higher: i = 0 at (−3, −7), i = 1 at (−0.8, −9).
      P t = a + P{-3.0 + i * 2.2, -7.0 - (i % 2) * 2};
      auto fl = Place({{0, 0}, {-1.6, -4}, {1.6, -4}}, t, 0);
      ink.Part([&](cairo_t* c) { Poly(c, fl); }, M(0xD8D0B8), 0.6);
    }
    HoodBack(ink, j, hood, p.flutter);
  };
  k.chest = [](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto cape = TorsoPts(j, {{-13, -42}, {0, -44}, {12, -42}, {12, -28}, {0, -24}, {-13, -28}});
    ink.Part([&](cairo_t* c) { Smooth(c, cape, true); }, M(hood), 3);
    auto strap = TorsoPts(j, {{-11, -30}, {-8, -31}, {10, -10}, {7, -9}});
    ink.Part([&](cairo_t* c) { Poly(c, strap); }, M(0x5A4028), 1);
  };
  k.head = [](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawHeadBase(ink, j, kit);
    EyeShadow(ink, j, -5, 2.5, 0.85);
    auto mask = HeadPts(j, {{-12.5, 2.5}, {2, 2}, {3, 10}, {-3, 13}, {-9, 12}, {-12.5, 7}});
    ink.Part([&](cairo_t* c) { Smooth(c, mask, true); }, M(0x4A4A3E), 1.5);
    double fl = p.flutter;
    // The hood's peak points trail back 3 and 6 units per unit of flutter.
    auto hoodPts = HeadPts(j, {{-13, -3}, {-12, -11}, {-5, -17}, {4, -18}, {12, -13}, {17 + fl * 3, -8},
                               {22 + fl * 6, -2}, {15, 3}, {14, 12}, {6, 16}, {3, 6}, {1, -6}, {-6, -8}});
    ink.Part([&](cairo_t* c) { Smooth(c, hoodPts, true); }, M(hood), 4);
    auto rimIn = HeadPts(j, {{-12.5, -4}, {-6, -8.6}, {1.4, -6.4}});
    ink.Line([&](cairo_t* c) { Smooth(c, rimIn, false); }, Shade(hood), 1.4);
  };
  return k;
}

void PaintHunter(cairo_t* cr, int f) {
  Kit k = HunterKit();
  // The hunter has one style, so the frame alone chooses the pose and its effect.
  k.front = [f](Ink& ink, const Joints& j, const Pose& pp, const Kit& kk) { MotionFx(ink, Style::Bow, f, j, pp, kk); };
  DrawHuman(cr, k, Motion(Style::Bow, f));
}

// ---- アサシン: wrapped face, short blade ------------------------------------
Kit AssassinKit() {
  Kit k = FieldKit();
  constexpr Hex wrap = 0x4A4650, dark = 0x3A3640;
  k.bulk = 0.94;
  k.torso = M(dark);
  k.upperArm = M(dark);
  k.foreArm = M(wrap);
  k.hand = M(0x3A3036);
  k.thigh = M(dark);
  k.shin = M(wrap);
  k.boot = M(0x2E2A30);
  k.bootTop = 0.35;
  k.skirt = M(dark);
  k.skirtLen = 10;
  k.belt = M(0x5A4028);
  k.weapon.kind = Arm::Knife;
  k.weapon.len = 32;
  k.weapon.blade = Shiny(0xC8CED8);
  k.weapon.haft = M(0x2E2A30);
  k.weapon.trim = M(0x6E737C);
  k.back = [](Ink& ink, const Joints& j, const Pose& p, const Kit&) {
    // Scarf tails streaming back from the neck.
    double fl = p.flutter;
    // The scarf is anchored at head point (8, 8) and its far points swing with flutter: at flutter
    // 1, the third point is n + (48, −2).
    P n = j.H(8, 8);
    auto tail = std::vector<P>{n, n + P{14 + fl * 14, 2 - fl * 6}, n + P{26 + fl * 22, 8 - fl * 10},
                               n + P{24 + fl * 20, 12 - fl * 8}, n + P{12 + fl * 10, 8}, n + P{2, 6}};
    ink.Part([&](cairo_t* c) { Smooth(c, tail, true); }, M(0x6A5A5A), 2);
  };
  k.chest = [](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    for (int i = 0; i < 4; ++i) {
      // Four wrapping bands 6 units apart, each with its left edge 4 lower than its right.
      auto w = TorsoPts(j, {{-12, -34 + i * 6.0}, {11, -38 + i * 6.0}, {11, -36 + i * 6.0}, {-12, -32 + i * 6.0}});
      ink.Flat([&](cairo_t* c) { Poly(c, w); }, Shade(0x3A3640), 0.9);
    }
    auto sash = TorsoPts(j, {{-10, -14}, {10, -15}, {11, -9}, {-11, -8}});
    ink.Part([&](cairo_t* c) { Poly(c, sash); }, M(0x5A5060), 1);
  };
  // The belt is turned off, and the sash in the chest hook stands in its place.
  k.hasBelt = false;
  // Replaces DrawHeadBase with a wrapped shape. The pose goes unused, so no mouth is drawn.
  k.head = [](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto h = HeadPts(j, {{0, -14}, {9.5, -11}, {12.5, -2}, {10, 7}, {4, 12}, {-4, 13}, {-9, 11}, {-12, 6},
                         {-12.8, 0}, {-12, -6}, {-8, -12}});
    ink.Part([&](cairo_t* c) { Smooth(c, h, true); }, M(0x4A4650), 3.5);
    // Wrapping turns.
    for (int i = 0; i < 5; ++i) {
      // Five turns from y −10 down, 4.6 apart, each sloping 3 units across the face.
      double y = -10 + i * 4.6;
      auto w = HeadPts(j, {{-12, y + 1.5}, {11, y - 1.5}});
      ink.Line([&](cairo_t* c) { cairo_move_to(c, w[0].x, w[0].y); cairo_line_to(c, w[1].x, w[1].y); }, Shade(0x4A4650), 1.1);
    }
    auto slit = HeadPts(j, {{-12.6, -2.5}, {-0.5, -3}, {-0.5, 1}, {-12.2, 1.5}});
    ink.Flat([&](cairo_t* c) { Smooth(c, slit, true); }, 0x1A1620);
    // Two small light ellipses inside the dark slit act as eye glints.
    ink.Flat([&](cairo_t* c) { EllipsePath(c, j.H(-3.2, -0.8), 1.1, 0.7); }, 0xD8DCE8, 0.9);
    ink.Flat([&](cairo_t* c) { EllipsePath(c, j.H(-9.2, -0.6), 0.8, 0.6); }, 0xD8DCE8, 0.8);
  };
  return k;
}

void PaintAssassin(cairo_t* cr, int f) {
  Kit k = AssassinKit();
  k.front = [f](Ink& ink, const Joints& j, const Pose& pp, const Kit& kk) { MotionFx(ink, Style::Knife, f, j, pp, kk); };
  DrawHuman(cr, k, Motion(Style::Knife, f));
}

// ---- メイジ: pointed-hood robe, crystal staff --------------------------------
Kit MageKit() {
  Kit k = FieldKit();
  constexpr Hex robe = 0x6A6478;
  k.torso = M(robe);
  k.upperArm = M(robe);
  k.foreArm = M(robe);
  k.hand = M(S1);
  k.robe = 3;
  k.robeMat = M(robe);
  k.belt = M(0x8C8474);
  k.offWeapon.kind = Arm::Staff;
  k.offWeapon.haft = M(0x7A5A3A);
  k.offWeapon.trim = M(0xA89A70);
  k.offWeapon.gem = 0xA8D8F0;
  k.build.armR = 5.6;
  // A mantle over the shoulders in the hood's colour.
  k.chest = [](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto mant = TorsoPts(j, {{-13, -41}, {0, -44}, {12, -41}, {14, -28}, {0, -25}, {-14, -28}});
    ink.Part([&](cairo_t* c) { Smooth(c, mant, true); }, M(0x58536A), 3);
  };
  k.head = [](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawHeadBase(ink, j, kit);
    double fl = p.flutter;
    // The hood's tip, at its fifth and sixth points, rises and swings back with flutter.
    auto hood = HeadPts(j, {{-13.5, 2}, {-13, -9}, {-7, -17}, {2, -22}, {10, -27 + fl * 2}, {20 + fl * 6, -26 + fl * 4},
                            {15, -19}, {15, -6}, {15, 10}, {8, 16}, {2, 10}, {0, -2}, {-8, -6}});
    ink.Part([&](cairo_t* c) { Smooth(c, hood, true); }, M(0x58536A), 4);
    // The shadow is drawn over the hood at 0.92 alpha and hides the face, so no mouth is drawn.
    auto shadow = HeadPts(j, {{-13, 1.5}, {-8, -5}, {-0.5, -2}, {1, 6}, {-5, 9}, {-12, 7}});
    ink.Flat([&](cairo_t* c) { Smooth(c, shadow, true); }, 0x221E2C, 0.92);
  };
  return k;
}

void PaintMage(cairo_t* cr, int f) {
  Kit k = MageKit();
  k.front = [f](Ink& ink, const Joints& j, const Pose& pp, const Kit& kk) { MotionFx(ink, Style::Magic, f, j, pp, kk); };
  DrawHuman(cr, k, Motion(Style::Magic, f));
}

// ---- アルケミスト: apron, goggles, flask satchel -----------------------------
Kit AlchemistKit() {
  Kit k = FieldKit();
  constexpr Hex shirt = 0x8C8474, apron = 0x7A5A3A;
  k.torso = M(shirt);
  k.upperArm = M(shirt);
  k.foreArm = M(0xA89A84);
  k.hand = M(0x6A5A4A);
  k.skirt = M(0x6A6458);
  k.skirtLen = 22;
  k.skirtFlare = 5;
  k.farFist = true;
  k.weapon.kind = Arm::Flask;
  k.weapon.gem = 0xE8F4FF;
  k.back = [](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // Satchel strap and bag on the back hip.
    P bag = j.T(12, -8);
    ink.Part([&](cairo_t* c) { EllipsePath(c, bag, 7, 8, j.torsoDeg + 90); }, M(0x6B4A2E), 3);
  };
  k.overLegs = [](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // The apron runs from the waist at y −12 down to 26 and is drawn over the legs.
    auto ap = TorsoPts(j, {{-11, -12}, {4, -12}, {5, 26}, {-13, 26}});
    ink.Part([&](cairo_t* c) { Smooth(c, ap, true); }, M(apron), 3);
  };
  k.chest = [](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto bib = TorsoPts(j, {{-11, -36}, {-2, -37}, {3, -12}, {-11, -12}});
    ink.Part([&](cairo_t* c) { Smooth(c, bib, true); }, M(apron), 2.5);
    auto strap = TorsoPts(j, {{-10, -38}, {-6, -40}, {12, -10}, {9, -8}});
    ink.Part([&](cairo_t* c) { Poly(c, strap); }, M(0x5A4028), 1);
    for (int i = 0; i < 3; ++i) {
      // Three vials on a diagonal, 5 across and 7.5 down apart; the middle one takes a different
      // colour.
      P v = j.T(-6 + i * 5.0, -30 + i * 7.5);
      ink.Part([&](cairo_t* c) { Capsule(c, v + P{0, -3}, v + P{0, 2}, 1.8, 2.2); }, M(i == 1 ? 0xD8E8F0 : 0xC8D890), 0.8);
    }
  };
  k.head = [](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawHeadBase(ink, j, kit);
    DrawMouth(ink, j, p.mouth, kit.skin.line);
    auto cap = HeadPts(j, {{-13, -3}, {-11.5, -11}, {-4, -16}, {5, -16}, {12, -11}, {14, -3}, {10, 2}, {0, -4}});
    ink.Part([&](cairo_t* c) { Smooth(c, cap, true); }, M(0x6A6458), 3);
    auto strap = HeadPts(j, {{-13, -4.5}, {13.5, -6}, {13.5, -3}, {-13, -1}});
    ink.Part([&](cairo_t* c) { Poly(c, strap); }, M(0x4A3A2A), 0.8);
    // Two goggle lenses at x −9 and −2.8. The lens past −5 is narrower (2.6 against 3.3). Each
    // lens gets a rim, glass and a glint.
    for (double x : {-9.0, -2.8}) {
      P c = j.H(x, -1.5);
      // The cairo parameter is named g because c already names the lens centre.
      ink.Part([&](cairo_t* g) { EllipsePath(g, c, x < -5 ? 2.6 : 3.3, 3.3, j.headDeg + 90); }, Shiny(0xB08A3A), 1);
      ink.Flat([&](cairo_t* g) { EllipsePath(g, c, x < -5 ? 1.7 : 2.3, 2.3, j.headDeg + 90); }, 0x8AB8C8);
      ink.Flat([&](cairo_t* g) { EllipsePath(g, c + P{-0.7, -0.8}, 0.8, 0.6); }, 0xFFFFFF, 0.9);
    }
  };
  return k;
}

void PaintAlchemist(cairo_t* cr, int f) {
  Kit k = AlchemistKit();
  // Between throws the flask rides in the hand; the burst frame has let it go.
  if (f == 2 || f == 1) k.weapon.kind = Arm::None;
  // A second kit, copied into the hook, keeps the Flask weapon, so MotionFx still sees it on
  // frames where k's weapon is None.
  Kit fxKit = AlchemistKit();
  k.front = [f, fxKit](Ink& ink, const Joints& j, const Pose& pp, const Kit&) {
    MotionFx(ink, Style::Flask, f, j, pp, fxKit);
  };
  DrawHuman(cr, k, Motion(Style::Flask, f));
}

// Runs when the registrar is built. Fighter, Soldier and Guard each add one set and one attack
// with their other weapon; the other four classes add a set only.
Registrar reg([] {
  AddSet("Fighter", "Sword", [](cairo_t* cr, int f) { PaintFighter(cr, f, false); });
  AddAttack("Fighter", "Axe", [](cairo_t* cr, int f) { PaintFighter(cr, f, true); });
  AddSet("Soldier", "Spear", [](cairo_t* cr, int f) { PaintSoldier(cr, f, false); });
  AddAttack("Soldier", "Bow", [](cairo_t* cr, int f) { PaintSoldier(cr, f, true); });
  AddSet("Guard", "Axe", [](cairo_t* cr, int f) { PaintGuard(cr, f, false); });
  AddAttack("Guard", "Spear", [](cairo_t* cr, int f) { PaintGuard(cr, f, true); });
  // These painters already take (cairo_t*, int), so they are passed directly.
  AddSet("Hunter", "Bow", PaintHunter);
  AddSet("Assassin", "Sword", PaintAssassin);
  AddSet("Mage", "Magic", PaintMage);
  AddSet("Alchemist", "Magic", PaintAlchemist);
});

}  // namespace
}  // namespace assetgen::pose
