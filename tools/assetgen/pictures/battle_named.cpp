// Battle poses of the named enemies and rivals: Jacob, Toby, Grete (stem
// LadyFighter), Ludger, Scarlet, Annie, Schwein, Regulus, Dolk and the emperor
// (stem Maxim), each in the weapons the battle-character table names for them.
#include <cmath>

#include "pictures/picture.h"
#include "pictures/pose_kit.h"

namespace assetgen::pose {
namespace {

using namespace cast;

// Paints the battle poses of the named enemies as layered cairo drawings. Each Paint function
// starts from the Kit that this function fills from the character's Look palette, then overrides
// proportions, materials and weapon. It then attaches lambdas for the back, chest, head and front
// layers, and passes the Kit with a Pose from Motion(style, frame) to DrawHuman. The lambdas
// capture the Look by value and the frame index f, and get the joints and pose of the frame being
// drawn. The registrar at the end binds each character and weapon-set name to a painter of
// signature (cairo_t*, int frame).
Kit Base(const Look& L) {
  Kit k;
  k.skin = M(L.skin);
  k.torso = M(L.main);
  k.upperArm = M(L.main);
  k.foreArm = M(L.main);
  k.hand = M(L.skin);
  k.thigh = M(L.under);
  k.shin = M(L.under);
  k.boot = M(L.leather);
  k.bootTop = 0.55;
  k.belt = M(L.leather);
  k.weapon.blade = Shiny(L.metal);
  k.weapon.haft = M(L.leather);
  k.weapon.trim = M(L.accent);
  return k;
}

// len scales only the lower contour points. At len 1 they sit at (-11.5, 8) and (-7, 16); at
// Dolk's 2.2 they reach (-11.5, 17.6) and (-7, 19.6), so the beard hangs longer. The upper points
// stay fixed.
void Beard(Ink& k, const Joints& j, const Mat& m, double len = 1) {
  HairMass(k, j, {{-12.5, 2}, {-11.5, 8 * len}, {-7, 13 + 3 * len}, {0, 13 + 2 * len}, {6, 8}, {5, 3}, {2, 6}, {-4, 7},
                  {-8, 5}},
           m, false);
}

// Draws one closed smooth jaw shape in head coordinates at 0.28 opacity, so the skin shows through
// as a shadow rather than a solid patch.
void Stubble(Ink& k, const Joints& j, Hex c) {
  auto q = HeadPts(j, {{-12, 4}, {-9, 11}, {-2, 12.5}, {4, 9}, {3, 5}, {-5, 8}});
  k.Flat([&](cairo_t* g) { Smooth(g, q, true); }, c, 0.28);
}

// ---- ジェイコブ: bandit lieutenant ----------------------------------------------
void PaintJacob(cairo_t* cr, int f, bool axe) {
  // axe picks the variant registered through AddAttack. f is the frame index, passed unchanged to
  // FxHook and Motion so the effect and the pose stay on the same frame.
  const Look& L = LookOf("Jacob");
  Kit k = Base(L);
  k.torso = M(0xE4D8B8);     // the shirt under the vest
  k.upperArm = M(0xE4D8B8);
  // The forearm is leather while the upper arm keeps the shirt colour, giving rolled sleeves over
  // bracers.
  k.foreArm = M(L.leather);
  k.thigh = M(0x4A3A2A);
  k.shin = M(0x4A3A2A);
  k.skirt = M(L.accent);
  k.skirtLen = 10;
  k.weapon.kind = axe ? Arm::Axe : Arm::Sabre;
  k.weapon.trim = M(L.prop);
  // The strand's lower points move right with flutter. At flutter 1 the end goes from (18, 24) to
  // (28, 24) in head space, and the bandana tails lengthen from 20 to 28.
  k.back = [L](Ink& ink, const Joints& j, const Pose& p, const Kit&) {
    double fl = p.flutter;
    Strand(ink, {j.H(10, -6), j.H(18, 0), j.H(20 + fl * 6, 12), j.H(18 + fl * 10, 24)}, 7, 3, M(L.hair), 2);
    Tails(ink, j.H(12, -6), 20 + fl * 8, 4, fl, M(L.under), 2, 1);
  };
  // side mirrors one vest panel. The x values are multiplied by -1 and +1, giving two panels
  // either side of an open front, and the sash is painted after them so it overlaps their lower
  // edges.
  k.chest = [L](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    for (double side : {-1.0, 1.0}) {
      auto v = TorsoPts(j, {{side * 18, -42}, {side * 6, -42}, {side * 3, -26}, {side * 6, -9}, {side * 14.5, -9}});
      ink.Part([&](cairo_t* c) { Smooth(c, v, true); }, M(L.main), 3);
    }
    auto sash = TorsoPts(j, {{-14, -12}, {14, -13}, {14.5, -5}, {-14.5, -4}});
    ink.Part([&](cairo_t* c) { Poly(c, sash); }, M(L.accent), 1.5);
  };
  // The sash painted in chest takes the belt's place, so the kit's own belt is switched off.
  k.hasBelt = false;
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawFace(ink, j, p, kit, L.eyes, Outline(L.hair), true);
    Stubble(ink, j, L.hair);
    // The gold tooth is placed at a slightly different point when mouth equals 1, so it stays on
    // the lip line for that mouth shape.
    if (p.mouth != 1) ink.Flat([&](cairo_t* c) { EllipsePath(c, j.H(-5.8, 7.4), 0.9, 0.8); }, L.prop);  // gold tooth
    else ink.Flat([&](cairo_t* c) { EllipsePath(c, j.H(-5.6, 6.8), 0.9, 0.7); }, L.prop);
    HairMass(ink, j, {{-12, -3}, {-13, -8}, {-9, -14}, {0, -16}, {9, -13}, {13.5, -6}, {13, 3}, {9, 4}, {5, -3}, {-6, -5}},
             M(L.hair));
    // Olive bandana knotted at the back.
    auto band = HeadPts(j, {{-13.6, -5}, {-12, -12}, {-4, -16.2}, {6, -15.5}, {12.5, -10}, {14, -4}, {6, -6},
                            {-4, -6.5}});
    ink.Part([&](cairo_t* c) { Smooth(c, band, true); }, M(L.under), 3);
    ink.Part([&](cairo_t* c) { EllipsePath(c, j.H(13, -7), 2.6, 2.2); }, M(L.under), 1);
    (void)f;
  };
  // A single style value feeds both the effect hook and the motion, so swapping the weapon changes
  // both together.
  Style s = axe ? Style::Axe : Style::Sword;
  k.front = FxHook(s, f);
  DrawHuman(cr, k, Motion(s, f));
}

// ---- トビー: the unaffiliated band's young boss ---------------------------------
void PaintToby(cairo_t* cr, int f, bool bow) {
  // bow selects the attack-only variant. Both branches below share haft and trim and differ only
  // in the weapon kind.
  const Look& L = LookOf("Toby");
  Kit k = Base(L);
  k.bulk = 0.94;
  k.foreArm = M(L.leather);
  k.skirt = M(L.main);
  k.skirtLen = 28;
  k.skirtFlare = 6;
  if (bow) {
    k.weapon.kind = Arm::Bow;
    k.weapon.haft = M(0x7A5432);
    k.weapon.trim = M(L.accent);
  } else {
    k.weapon.kind = Arm::Spear;
    k.weapon.haft = M(0x7A5432);
    k.weapon.trim = M(L.accent);
  }
  k.back = [L](Ink& ink, const Joints& j, const Pose& p, const Kit&) {
    // The tails start at the head point (8, 12) and grow from 34 at flutter 0 to 48 at flutter 1,
    // while the last argument shrinks from 2.4 to 1.4.
    Tails(ink, j.H(8, 12), 34 + p.flutter * 14, 7, p.flutter, M(L.accent), 1, 2.4 - p.flutter);
  };
  k.chest = [L](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // A placket line runs from collar to hem in torso space, with three buttons spaced 10 apart at
    // y -34, -24 and -14 beside it.
    P a = j.T(-2, -40), b = j.T(-3, 2);
    ink.Line([&](cairo_t* c) { cairo_move_to(c, a.x, a.y); cairo_line_to(c, b.x, b.y); }, Outline(L.main), 1.5);
    for (double y : {-34.0, -24.0, -14.0}) ink.Flat([&](cairo_t* c) { EllipsePath(c, j.T(-4.5, y), 1.2, 1.2); }, 0xC8A046);
    auto wrap = TorsoPts(j, {{-12, -45}, {-4, -48}, {8, -47}, {13, -42}, {8, -37}, {-4, -36}, {-12, -39}});
    ink.Part([&](cairo_t* c) { Smooth(c, wrap, true); }, M(L.accent), 3);
  };
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    // The last argument is true for every frame index not below zero. Jacob, Ludger, Schwein and
    // Maxim pass true unconditionally instead.
    DrawFace(ink, j, p, kit, L.eyes, Outline(L.hair), f >= 0);
    // Four freckle dots step 1.6 right across the cheek, and every odd one drops 0.8. For example,
    // i=0 gives (-10.5, 4) and i=1 gives (-8.9, 4.8).
    for (int i = 0; i < 4; ++i)
      ink.Flat([&](cairo_t* c) { EllipsePath(c, j.H(-10.5 + i * 1.6, 4 + (i % 2) * 0.8), 0.5, 0.5); }, 0xB8703A, 0.9);
    HairMass(ink, j, {{-13, -3}, {-16, -8}, {-12, -12}, {-14, -18}, {-7, -16}, {-4, -22}, {1, -17}, {6, -21}, {9, -15},
                      {15, -14}, {13, -8}, {15, -2}, {12, 5}, {8, 2}, {5, -4}, {0, -5}, {-4, -8}, {-8, -5}},
             M(L.hair));
  };
  Style s = bow ? Style::Bow : Style::Spear;
  k.front = FxHook(s, f);
  DrawHuman(cr, k, Motion(s, f));
}

// ---- グレーテ (LadyFighter): the fort's captain ---------------------------------
void PaintLadyFighter(cairo_t* cr, int f) {
  const Look& L = LookOf("LadyFighter");
  Kit k = Base(L);
  k.scale = 1.04;
  k.bulk = 0.96;
  // One shiny material made from the under colour is shared by every armour piece, so the plates
  // all highlight alike.
  Mat iron = Shiny(L.under);
  k.upperArm = iron;
  k.foreArm = iron;
  k.hand = M(L.leather);
  k.thigh = iron;
  k.shin = iron;
  k.boot = M(L.leather);
  k.torso = iron;
  k.skirt = M(L.main);
  k.skirtLen = 30;
  k.skirtFlare = 5;
  k.pauldron = iron;
  k.weapon.kind = Arm::Sabre;
  // A blade length of 52 is set here, while Annie's sabre gets 40.
  k.weapon.len = 52;
  k.weapon.trim = M(L.prop);
  k.back = [L](Ink& ink, const Joints& j, const Pose& p, const Kit&) {
    double fl = p.flutter;
    // The high platinum ponytail.
    Strand(ink, {j.H(4, -16), j.H(12, -20), j.H(20 + fl * 6, -12), j.H(22 + fl * 10, 2), j.H(18 + fl * 12, 14)}, 9, 3,
           M(L.hair), 2.5);
  };
  k.chest = [L](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // The tabard, collar and stripe are painted in that order, so each overlaps the one before.
    // The stripe uses a flat 0.9-opacity fill instead of a shaded part.
    auto tab = TorsoPts(j, {{-13, -44}, {-5, -46}, {6, -45}, {11, -40}, {10, -8}, {-12, -8}});
    ink.Part([&](cairo_t* c) { Smooth(c, tab, true); }, M(L.main), 3.5);
    auto col = TorsoPts(j, {{-9, -47}, {6, -48}, {7, -43}, {-9, -42}});
    ink.Part([&](cairo_t* c) { Poly(c, col); }, M(L.accent), 1);
    auto stripe = TorsoPts(j, {{-5, -44}, {-2, -44}, {-2, -9}, {-5, -9}});
    ink.Flat([&](cairo_t* c) { Poly(c, stripe); }, L.prop, 0.9);
  };
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawFace(ink, j, p, kit, L.eyes, Outline(L.hair), f >= 0);
    HairMass(ink, j, {{-13, -1}, {-14, -8}, {-10, -15}, {-2, -17.5}, {6, -16}, {12, -11}, {14, -3}, {12, 3}, {8, 0},
                      {5, -5}, {0, -7}, {-5, -8}, {-9, -5}, {-12, 2}},
             M(L.hair));
    ink.Part([&](cairo_t* c) { EllipsePath(c, j.H(5, -16), 3, 2.4); }, M(L.prop), 1);  // hair clasp
  };
  k.front = FxHook(Style::Sword, f);
  DrawHuman(cr, k, Motion(Style::Sword, f));
}

// ---- ルトガー: the axe general --------------------------------------------------
void PaintLudger(cairo_t* cr, int f) {
  const Look& L = LookOf("Ludger");
  Kit k = Base(L);
  // scale 1.1 and bulk 1.24 make him taller and broader than the base figure.
  k.scale = 1.1;
  k.bulk = 1.24;
  Mat iron = Shiny(L.metal);
  k.torso = iron;
  k.upperArm = M(L.under);
  k.foreArm = iron;
  k.hand = M(L.leather);
  k.thigh = M(L.under);
  k.shin = iron;
  k.boot = M(L.leather);
  k.bootTop = 0.4;
  k.skirt = M(L.accent);
  k.skirtLen = 24;
  k.skirtFlare = 6;
  k.weapon.kind = Arm::TwinAxe;
  k.weapon.blade = Shiny(0xB8BEC8);
  k.weapon.haft = M(0x4A3020);
  k.weapon.trim = M(EmpireBrass);
  k.chest = [L](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto plate = TorsoPts(j, {{-15, -40}, {-4, -44}, {10, -41}, {11, -18}, {-13, -16}});
    ink.Part([&](cairo_t* c) { Smooth(c, plate, true); }, Shiny(L.metal), 4);
    ink.Shine(j.T(-9, -32), 3, 6, j.torsoDeg + 90, L.metal, 0.55);
    // The bear-fur mantle over both shoulders.
    std::vector<P> fur;
    // The top edge of the fur runs 11 points from x -20 to 20 at y = -52 + 6(2t-1)^2. That puts
    // -46 at both ends and -52 in the middle, so the edge rises over the shoulders.
    for (int i = 0; i <= 10; ++i) {
      double t = i / 10.0, x = -20 + 40 * t;
      fur.push_back(j.T(x, -52 + 6 * std::pow(2 * t - 1, 2)));
    }
    // The bottom edge walks back right to left so the outline closes. Odd points shift 2 right and
    // 4 down and even points 2 left, which makes a ragged hem. For example, i=1 gives x -14, y -34
    // + 4 + 2.56 = -27.44.
    for (int i = 10; i >= 0; --i) {
      double t = i / 10.0, x = -20 + 40 * t;
      fur.push_back(j.T(x + (i % 2 ? 2 : -2), -34 + (i % 2 ? 4 : 0) + 4 * std::pow(2 * t - 1, 2)));
    }
    ink.Part([&](cairo_t* c) { Smooth(c, fur, true); }, M(L.prop), 4);
  };
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawFace(ink, j, p, kit, L.eyes, Outline(L.hair), true);
    ink.Shine(j.H(-3, -10), 4.5, 2, j.headDeg + 70, L.skin.base, 0.7);
    // The braided copper beard.
    Beard(ink, j, M(L.hair), 1.2);
    // Three braid knots hang below the beard. Each is offset further along the head's axis as i
    // grows, and its width shrinks 3.2, 2.8, 2.4.
    P b0 = j.H(-5, 15);
    for (int i = 0; i < 3; ++i) {
      P c = b0 + Dir(j.headDeg + 180) * (-4.5 * i);
      ink.Part([&](cairo_t* g) { EllipsePath(g, c + Dir(j.headDeg) * (-4.0 * i), 3.2 - i * 0.4, 2.8); }, M(L.hair), 1);
    }
    // A dark mouth interior is filled only for mouth shape 1, the same test Maxim uses.
    if (p.mouth == 1) ink.Flat([&](cairo_t* c) { EllipsePath(c, j.H(-6.3, 7.6), 2.4, 1.8); }, 0x4A1A20);
    (void)f;
  };
  k.front = FxHook(Style::HeavyAxe, f);
  DrawHuman(cr, k, Motion(Style::HeavyAxe, f));
}

// ---- スカーレット: the crimson flame --------------------------------------------
void PaintScarlet(cairo_t* cr, int f) {
  const Look& L = LookOf("Scarlet");
  Kit k = Base(L);
  k.scale = 1.02;
  k.bulk = 0.94;
  // The robe replaces the separate skirt and leg layers for this figure. overLegs is set below to
  // an empty lambda, so nothing is painted over the robe's legs.
  k.robe = 2;
  k.robeMat = M(L.main);
  k.hand = M(L.skin);
  k.belt = M(L.accent);
  k.offWeapon.kind = Arm::Staff;
  k.offWeapon.haft = M(0x3A2A2A);
  k.offWeapon.trim = M(L.metal);
  k.offWeapon.gem = L.prop;
  k.back = [L](Ink& ink, const Joints& j, const Pose& p, const Kit&) {
    double fl = p.flutter;
    // Long scarlet waves to the waist.
    HairMass(ink, j, {{4, -14}, {14, -10}, {18 + fl * 4, 4}, {16 + fl * 8, 18}, {20 + fl * 10, 32}, {12 + fl * 8, 40},
                      {4, 30}, {2, 14}},
             M(L.hair), false);
  };
  k.overLegs = [](Ink&, const Joints&, const Pose&, const Kit&) {};
  k.chest = [L](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // Flame-cut crimson hem along the robe's foot.
    std::vector<P> hem;
    // The hem uses absolute coordinates taken from the foot joints, not TorsoPts, so it spans from
    // 11 past the far foot to 11 past the near foot whatever the torso's angle.
    double x0 = j.footF.x - 11, x1 = j.footN.x + 11;
    hem.push_back({x0, -2});
    // Even points sit at y -8, and odd points at -22 - (i%4)*3, which alternates -25 and -31. The
    // flames therefore alternate short and tall between the two base corners at y -2.
    for (int i = 0; i <= 8; ++i) {
      double x = x0 + (x1 - x0) * i / 8.0;
      hem.push_back({x, i % 2 ? -22.0 - (i % 4) * 3 : -8.0});
    }
    hem.push_back({x1, -2});
    ink.Part([&](cairo_t* c) { Poly(c, hem); }, M(L.accent), 2);
    auto col = TorsoPts(j, {{-10, -46}, {7, -47}, {8, -40}, {-10, -39}});
    ink.Part([&](cairo_t* c) { Poly(c, col); }, M(L.accent), 1);
  };
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawFace(ink, j, p, kit, L.eyes, Outline(L.hair), f >= 0);
    HairMass(ink, j, {{-13, 2}, {-14.5, -7}, {-11, -14.5}, {-3, -17.5}, {6, -16}, {12, -11}, {14.5, -3}, {14, 8}, {10, 14},
                      {7, 6}, {4, -4}, {-3, -9}, {-8, -6}, {-11, -1}, {-10, 6}},
             M(L.hair));
  };
  k.front = FxHook(Style::Magic, f);
  DrawHuman(cr, k, Motion(Style::Magic, f));
}

// ---- アニー: the creeping shadow ------------------------------------------------
void PaintAnnie(cairo_t* cr, int f) {
  const Look& L = LookOf("Annie");
  Kit k = Base(L);
  // At 0.84 this is the smallest figure in the set.
  k.scale = 0.84;
  k.bulk = 0.88;
  k.hand = M(L.skin);
  k.skirt = M(L.main);
  k.skirtLen = 14;
  k.weapon.kind = Arm::Sabre;
  k.weapon.len = 40;
  k.weapon.trim = M(L.accent);
  k.back = [L](Ink& ink, const Joints& j, const Pose& p, const Kit&) {
    // Trailing crimson wraps from the waist and the neck.
    Tails(ink, j.T(10, -8), 46 + p.flutter * 20, 6, p.flutter, M(L.accent), 2, 2.4 - p.flutter);
    // A shorter second pair of wraps trails from the neck with a fixed last argument of 1.6, while
    // the waist pair's value falls as flutter rises.
    Tails(ink, j.H(8, 10), 30 + p.flutter * 14, 5, p.flutter, M(L.accent), 1, 1.6);
  };
  k.chest = [L](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // Three diagonal bands step 8 down the torso. Each rises 6 from left to right, so i=0 runs
    // from y -30 at x -14 to -36 at x 14.
    for (int i = 0; i < 3; ++i) {
      auto w = TorsoPts(j, {{-14, -30 + i * 8.0}, {14, -36 + i * 8.0}, {14, -33 + i * 8.0}, {-14, -27 + i * 8.0}});
      ink.Part([&](cairo_t* c) { Poly(c, w); }, M(L.accent), 1);
    }
  };
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    // The face outline uses a fixed grey instead of the hair colour used by the other faces here.
    DrawFace(ink, j, p, kit, L.eyes, Outline(0x8A8A94), f >= 0);
    // The half mask over the far eye.
    auto mask = HeadPts(j, {{-13, -6}, {-6, -8}, {-5.5, 2}, {-7, 6}, {-12.5, 5}});
    ink.Part([&](cairo_t* c) { Smooth(c, mask, true); }, M(L.prop), 1.5);
    // A dark eye-hole is cut into the mask, and a slash in the accent colour is drawn under it.
    ink.Flat([&](cairo_t* c) { EllipsePath(c, j.H(-9, 0.5), 1.4, 1.1); }, 0x1E1A22);
    ink.Line([&](cairo_t* c) { P a = j.H(-12, 3), b = j.H(-7, 4.5); cairo_move_to(c, a.x, a.y); cairo_line_to(c, b.x, b.y); },
             L.accent, 1.2);
    HairMass(ink, j, {{-13, 2}, {-14.5, -7}, {-11, -14}, {-3, -17}, {6, -16}, {12, -11}, {14.5, -3}, {14, 7}, {11, 11},
                      {7, 9}, {6, 1}, {3, -5}, {-2, -8}, {-6, -6}, {-10, -8}, {-12, -2}},
             M(L.hair));
  };
  k.front = FxHook(Style::Knife, f);
  DrawHuman(cr, k, Motion(Style::Knife, f));
}

// ---- シュバイン: the lightning raid ---------------------------------------------
void PaintSchwein(cairo_t* cr, int f) {
  const Look& L = LookOf("Schwein");
  Kit k = Base(L);
  k.scale = 1.02;
  k.bulk = 1.18;
  Mat iron = Shiny(L.metal);
  k.torso = iron;
  k.upperArm = M(L.under);
  k.foreArm = iron;
  k.hand = M(L.leather);
  k.thigh = M(L.under);
  k.shin = iron;
  k.bootTop = 0.35;
  k.boot = M(L.leather);
  k.skirt = M(L.accent);
  k.skirtLen = 20;
  k.pauldron = iron;
  // A pauldron radius of 10 is set here, while Maxim's is 12.
  k.pauldronR = 10;
  k.weapon.kind = Arm::Lance;
  k.weapon.len = 80;
  k.weapon.blade = Shiny(0x9AA0AA);
  k.weapon.trim = iron;
  k.weapon.haft = M(0x4A3020);
  k.weapon.gem = L.prop;
  k.chest = [L](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto tab = TorsoPts(j, {{-12, -42}, {8, -43}, {10, -8}, {-12, -8}});
    ink.Part([&](cairo_t* c) { Smooth(c, tab, true); }, M(L.accent), 3);
    // Yellow lightning zigzag down the tabard.
    auto z = TorsoPts(j, {{-3, -40}, {3, -40}, {-1, -30}, {4, -30}, {-4, -12}, {-1, -24}, {-6, -24}});
    ink.Part([&](cairo_t* c) { Poly(c, z); }, M(L.prop), 1);
  };
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawFace(ink, j, p, kit, L.eyes, Outline(L.hair), true);
    Stubble(ink, j, 0x6A6A70);
    // Spiky silver hair under the helm.
    HairMass(ink, j, {{4, -10}, {12, -14}, {18, -8}, {15, -4}, {20, 0}, {14, 3}, {16, 8}, {10, 6}, {6, -2}}, M(L.hair), false);
    auto helm = HeadPts(j, {{-14, -4}, {-13, -11}, {-6, -17}, {3, -18}, {11, -14}, {13, -6}, {6, -4}, {-4, -6}});
    ink.Part([&](cairo_t* c) { Smooth(c, helm, true); }, Shiny(L.metal), 3.5);
    ink.Shine(j.H(-4, -12), 3.8, 1.5, j.headDeg + 70, L.metal, 0.7);
    // Boar tusks curving up from the brow band, a snout-plate over the nose.
    for (double x : {-11.0, -3.0}) {
      auto t = HeadPts(j, {{x, -5}, {x - 3, -6}, {x - 5.5, -12}, {x - 3.5, -13}, {x + 1, -7}});
      ink.Part([&](cairo_t* c) { Smooth(c, t, true); }, M(0xF2E7C9), 1);
    }
    auto snout = HeadPts(j, {{-14.5, -6}, {-10, -6.5}, {-10.5, 1}, {-14, 0.5}});
    ink.Part([&](cairo_t* c) { Smooth(c, snout, true); }, Shiny(L.metal), 1);
    (void)f;
  };
  // This replaces FxHook with a custom lambda. It calls MotionFx itself first, so the lance's
  // normal effects still appear, and adds the bolt only on frame 1.
  k.front = [f, L](Ink& ink, const Joints& j, const Pose& p, const Kit& kk) {
    MotionFx(ink, Style::Lance, f, j, p, kk);
    if (f == 1) {
      // Lightning along the charge.
      P tip = j.hN + Dir(p.weapon) * Reach(kk.weapon);
      std::vector<P> bolt;
      // Seven points start 8 past the tip and step 12 in x, alternating 7 up and 5 down. The x
      // offsets run from 8 to 80.
      for (int i = 0; i < 7; ++i) bolt.push_back(tip + P{8.0 + i * 12, (i % 2 ? -7.0 : 5.0)});
      ink.Line([&](cairo_t* c) { cairo_move_to(c, bolt[0].x, bolt[0].y); for (P b : bolt) cairo_line_to(c, b.x, b.y); },
               L.prop, 2.4, 0.9);
    }
  };
  DrawHuman(cr, k, Motion(Style::Lance, f));
}

// ---- レグルス: the crimson archer -----------------------------------------------
void PaintRegulus(cairo_t* cr, int f) {
  const Look& L = LookOf("Regulus");
  Kit k = Base(L);
  k.scale = 1.04;
  k.foreArm = M(L.under);
  k.hand = M(L.leather);
  k.skirt = M(L.main);
  k.skirtLen = 36;
  k.skirtFlare = 7;
  k.weapon.kind = Arm::Bow;
  k.weapon.len = 38;
  k.weapon.haft = M(0x2A2020);
  k.weapon.trim = M(L.accent);
  // The bow colours the glow painted on frame 1 by the front hook below.
  k.weapon.gem = L.prop;  // the glowing string
  k.back = [L](Ink& ink, const Joints& j, const Pose& p, const Kit&) {
    double fl = p.flutter;
    Strand(ink, {j.H(10, -4), j.H(16, 4), j.H(18 + fl * 6, 18), j.H(16 + fl * 10, 32)}, 7, 3, M(L.hair), 2);
  };
  k.chest = [L](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    P a = j.T(-3, -42), b = j.T(-4, 2);
    ink.Line([&](cairo_t* c) { cairo_move_to(c, a.x, a.y); cairo_line_to(c, b.x, b.y); }, L.accent, 1.6);
    for (double y : {-36.0, -28.0, -20.0, -12.0}) ink.Flat([&](cairo_t* c) { EllipsePath(c, j.T(-6, y), 1.3, 1.3); }, L.accent);
    auto col = TorsoPts(j, {{-12, -47}, {6, -48}, {9, -40}, {-12, -39}});
    ink.Part([&](cairo_t* c) { Poly(c, col); }, M(L.under), 1);
  };
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    // The eye colour is fixed here rather than read from the Look.
    DrawFace(ink, j, p, kit, 0x5A3A2A, Outline(L.hair), f >= 0);
    HairMass(ink, j, {{-13, -2}, {-14, -9}, {-9, -15.5}, {0, -17}, {9, -14}, {13.5, -6}, {13.5, 4}, {9, 2}, {5, -4},
                      {-2, -7}, {-7, -6}, {-11, -4}},
             M(L.hair));
  };
  // MotionFx runs first, then on frame 1 a glow of radius 12 in the gem colour is laid at the far
  // hand.
  k.front = [f](Ink& ink, const Joints& j, const Pose& p, const Kit& kk) {
    MotionFx(ink, Style::Bow, f, j, p, kk);
    if (f == 1) Glow(ink, j.hF, 12, kk.weapon.gem, 0.6);
  };
  DrawHuman(cr, k, Motion(Style::Bow, f));
}

// ---- ドルク: the old fire sorcerer ----------------------------------------------
void PaintDolk(cairo_t* cr, int f) {
  const Look& L = LookOf("Dolk");
  Kit k = Base(L);
  k.bulk = 0.96;
  k.robe = 2;
  k.robeMat = M(L.main);
  // The narrower arm radius and smaller hands give a frail build under the robe.
  k.build.armR = 7.2;
  k.handScale = 0.8;
  k.belt = M(L.accent);
  k.offWeapon.kind = Arm::Staff;
  k.offWeapon.haft = M(0x5A4030);
  k.offWeapon.trim = M(L.metal);
  k.offWeapon.gem = 0;
  // As with Scarlet, the empty overLegs lambda keeps anything from being painted over the robe's
  // legs.
  k.overLegs = [](Ink&, const Joints&, const Pose&, const Kit&) {};
  k.chest = [L](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto stole = TorsoPts(j, {{-9, -46}, {-4, -46}, {-5, 0}, {-10, 0}});
    ink.Part([&](cairo_t* c) { Poly(c, stole); }, M(L.accent), 1);
  };
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawFace(ink, j, p, kit, L.eyes, Outline(L.hair), f >= 0);
    ink.Shine(j.H(-3, -10), 4.5, 2, j.headDeg + 70, L.skin.base, 0.7);
    // Grey fringe at the back, long beard, monocle.
    HairMass(ink, j, {{5, -6}, {12, -8}, {14, 2}, {10, 8}, {6, 2}}, M(L.hair), false);
    Beard(ink, j, M(L.hair), 2.2);
    // The monocle ring sits over the near eye, with a short chain hanging down and to the right
    // from its lower edge.
    P mo = j.H(-2.6, 0.8);
    ink.Line([&](cairo_t* c) { EllipsePath(c, mo, 3, 3.2); }, L.metal, 1.4);
    ink.Line([&](cairo_t* c) { cairo_move_to(c, mo.x + 2.5, mo.y + 2); cairo_line_to(c, mo.x + 6, mo.y + 14); }, L.metal, 0.8);
  };
  k.front = [f, L](Ink& ink, const Joints& j, const Pose& p, const Kit& kk) {
    // The fire bowl atop the staff.
    P top = j.hF + Dir(p.offhand) * 54;
    ink.Part([&](cairo_t* c) { Smooth(c, Place({{-6, -2}, {6, -2}, {3, 4}, {-3, 4}}, top, 0), true); }, Shiny(0x8A7A5A), 1.5);
    Glow(ink, top + P{0, -6}, 14, L.prop, 0.6);
    auto fl = std::vector<P>{top + P{-5, -2}, top + P{-3, -10}, top + P{1, -16}, top + P{4, -8}, top + P{5, -2}};
    ink.Flat([&](cairo_t* c) { Smooth(c, fl, true); }, L.prop, 0.95);
    ink.Flat([&](cairo_t* c) { EllipsePath(c, top + P{0, -5}, 2.2, 3.2); }, 0xFFE08A, 0.95);
    // MotionFx is called last, so the spell effects are painted over the bowl and flame.
    MotionFx(ink, Style::Magic, f, j, p, kk);
  };
  // The stock magic pose is adjusted after Motion: lean +10, tilt -8 and the hip 3 lower in
  // cairo's downward y. This gives a stooped stance on every frame.
  Pose p = Motion(Style::Magic, f);
  p.lean += 10;
  p.tilt -= 8;
  p.hip.y += 3;
  DrawHuman(cr, k, p);
}

// ---- マクシム: the emperor -------------------------------------------------------
void PaintMaxim(cairo_t* cr, int f) {
  const Look& L = LookOf("Maxim");
  Kit k = Base(L);
  // scale 1.13 and bulk 1.26 make him the largest figure in this set.
  k.scale = 1.13;
  k.bulk = 1.26;
  // One dark plate material covers torso, limbs, hands, boots and skirt, so only the thighs, cape
  // and gold trim break it up.
  Mat plate = Shiny(0x2E2E38);
  k.torso = plate;
  k.upperArm = plate;
  k.foreArm = plate;
  k.hand = plate;
  k.thigh = M(0x24242C);
  k.shin = plate;
  k.boot = plate;
  k.bootTop = 0.45;
  k.skirt = plate;
  k.skirtLen = 22;
  k.skirtFlare = 6;
  k.belt = M(L.accent);
  k.pauldron = plate;
  k.pauldronR = 12;
  k.weapon.kind = Arm::Halberd;
  k.weapon.len = 58;
  k.weapon.blade = Shiny(0xC8CED8);
  k.weapon.haft = M(0x1E1E26);
  k.weapon.trim = M(L.accent);
  k.weapon.gem = L.prop;
  k.back = [L](Ink& ink, const Joints& j, const Pose& p, const Kit&) {
    Cape(ink, j, p, 0.95, M(L.under), M(0xF2EFE6));
  };
  k.chest = [L](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto breast = TorsoPts(j, {{-15, -40}, {-4, -44}, {10, -41}, {11, -18}, {-13, -16}});
    ink.Part([&](cairo_t* c) { Smooth(c, breast, true); }, Shiny(0x343440), 4);
    // Gold filigree: a crest line and scrolls.
    auto crest = TorsoPts(j, {{-12, -36}, {-6, -32}, {0, -36}, {6, -32}});
    // The crest is drawn as an open smooth stroke. The scrolls are arcs from 0 to 4.7 radians,
    // short of a full circle, centred at torso x -9 and 3.
    ink.Line([&](cairo_t* c) { Smooth(c, crest, false); }, L.accent, 1.4);
    for (double side : {-1.0, 1.0}) {
      P c0 = j.T(-3 + side * 6, -24);
      ink.Line([&](cairo_t* c) { cairo_arc(c, c0.x, c0.y, 3, 0, 4.7); }, L.accent, 1.2);
    }
    P a = j.T(-3, -44), b = j.T(-3, -17);
    ink.Line([&](cairo_t* c) { cairo_move_to(c, a.x, a.y); cairo_line_to(c, b.x, b.y); }, L.accent, 1.2);
    // The cloak's clasp.
    ink.Part([&](cairo_t* c) { EllipsePath(c, j.T(-10, -42), 2.8, 2.8); }, M(L.prop), 1);
  };
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    // The silver-white mane behind.
    HairMass(ink, j, {{4, -12}, {14, -10}, {19, 0}, {18 + p.flutter * 4, 14}, {12, 20}, {6, 12}, {3, 2}}, M(L.hair), false);
    DrawFace(ink, j, p, kit, L.eyes, Outline(L.hair), true);
    Beard(ink, j, M(L.hair), 0.8);
    if (p.mouth == 1) ink.Flat([&](cairo_t* c) { EllipsePath(c, j.H(-6.3, 7.6), 2.2, 1.7); }, 0x4A1A20);
    // The crown grown into a horned helm.
    Mat iron = Shiny(0x2E2E38);
    for (double side : {-1.0, 1.0}) {
      // The horn bases sit at x ±8 and the points are mirrored by side. For side 1 the tip reaches
      // (24, -29) and for side -1 it reaches (-24, -29).
      double bx = side < 0 ? -8 : 8;
      auto horn = HeadPts(j, {{bx - 3, -12}, {bx + side * 4, -19}, {bx + side * 11, -24}, {bx + side * 16, -29},
                              {bx + side * 8, -25}, {bx + 3, -17}});
      ink.Part([&](cairo_t* c) { Smooth(c, horn, true); }, M(0xE8E0C8), 2);
    }
    auto helm = HeadPts(j, {{-14, -3}, {-13.5, -10}, {-7, -16}, {2, -17.5}, {11, -14}, {14.5, -6}, {14, 1}, {6, -3},
                            {-3, -5}});
    ink.Part([&](cairo_t* c) { Smooth(c, helm, true); }, iron, 3.5);
    // Crown points in gold around the brow.
    std::vector<P> cr = {{-14, -6}, {-13, -13}, {-10, -9}, {-7, -17}, {-3, -11}, {1, -19}, {5, -12}, {9, -17},
                         {11, -10}, {14, -13}, {14.5, -4}};
    auto q = HeadPts(j, cr);
    ink.Part([&](cairo_t* c) { Poly(c, q); }, Shiny(L.accent), 1.5);
    ink.Part([&](cairo_t* c) { EllipsePath(c, j.H(-4, -9), 1.8, 1.8); }, M(L.prop), 0.8);
    (void)f;
  };
  k.front = FxHook(Style::Halberd, f);
  DrawHuman(cr, k, Motion(Style::Halberd, f));
}

// Jacob and Toby each get a set plus a second weapon through AddAttack, with the bool choosing the
// variant. The others pass their painter directly, since it already takes (cairo_t*, int).
Registrar reg([] {
  AddSet("Jacob", "Sword", [](cairo_t* cr, int f) { PaintJacob(cr, f, false); });
  AddAttack("Jacob", "Axe", [](cairo_t* cr, int f) { PaintJacob(cr, f, true); });
  AddSet("Toby", "Spear", [](cairo_t* cr, int f) { PaintToby(cr, f, false); });
  AddAttack("Toby", "Bow", [](cairo_t* cr, int f) { PaintToby(cr, f, true); });
  AddSet("LadyFighter", "Sword", PaintLadyFighter);
  AddSet("Ludger", "Axe", PaintLudger);
  AddSet("Scarlet", "Magic", PaintScarlet);
  AddSet("Annie", "Sword", PaintAnnie);
  AddSet("Schwein", "Spear", PaintSchwein);
  AddSet("Regulus", "Bow", PaintRegulus);
  AddSet("Dolk", "Magic", PaintDolk);
  AddSet("Maxim", "Halberd", PaintMaxim);
});

}  // namespace
}  // namespace assetgen::pose
