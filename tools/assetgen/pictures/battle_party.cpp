// Battle poses of the playable units that have their own: Dean (who has no
// class set to fall back on), Ted, Sidney and Luce of the first parties, and
// Valerie, whose standing and defending files carry the stem "Varelie". The
// other playable units fight in their class's poses. Each wears the player
// camp's badge.
#include <cmath>

#include "pictures/picture.h"
#include "pictures/pose_kit.h"

namespace assetgen::pose {
namespace {

using namespace cast;

// Builds the battle poses of five party members and registers them under the names the pose sets
// are looked up by. PartyBase turns a character's Look into a starting Kit: limb and skin
// materials, boots, belt, the badge flag and the weapon's blade, haft and trim. Each Paint
// function overrides fields of that Kit and attaches lambdas for the back, chest and head layers,
// which draw extra shapes through Ink at points placed relative to the Joints. It then sets the
// front effect hook and calls DrawHuman with a Motion built from the same Style and frame f. The
// Registrar lambda at the end binds each painter to a set, attack or stand-and-defend entry.
Kit PartyBase(const Look& L) {
  Kit k;
  k.skin = M(L.skin);
  k.torso = M(L.main);
  k.upperArm = M(L.main);
  k.foreArm = M(L.main);
  k.hand = M(L.skin);
  k.thigh = M(L.under);
  k.shin = M(L.under);
  k.boot = M(L.leather);
  // bootTop is a fraction, not a length; every painter keeps 0.55 except Valerie, who lowers it to
  // 0.35.
  k.bootTop = 0.55;
  k.belt = M(L.leather);
  // No painter below clears this flag, so all five characters wear the badge.
  k.badge = true;
  k.weapon.blade = Shiny(L.metal);
  k.weapon.haft = M(L.leather);
  // Trim is one fixed colour for everyone rather than a Look colour; only Sidney replaces it.
  k.weapon.trim = M(0xC8A046);
  return k;
}

// ---- Dean ---------------------------------------------------------------------
void PaintDean(cairo_t* cr, int f) {
  // The lambdas below capture L by value, which copies the whole Look into each closure instead of
  // holding the reference.
  const Look& L = LookOf("Dean");
  Kit k = PartyBase(L);
  k.foreArm = M(L.accent);
  k.hand = M(L.leather);
  k.skirt = M(L.main);
  k.skirtLen = 20;
  k.weapon.kind = Arm::Sword;
  k.weapon.gem = L.prop;
  // Length and the last argument move in opposite directions with flutter: at flutter 0 they are
  // 30 and 3.4, at flutter 1 they are 52 and 1.2.
  k.back = [L](Ink& ink, const Joints& j, const Pose& p, const Kit&) {
    // The long white scarf streams out behind him.
    Tails(ink, j.H(9, 11), 30 + p.flutter * 22, 7, p.flutter, M(L.accent), 2, 3.4 - p.flutter * 2.2);
  };
  k.chest = [L](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // The scarf wrapped at the neck.
    auto wrap = TorsoPts(j, {{-12, -45}, {-4, -48}, {8, -47}, {13, -42}, {8, -37}, {-4, -36}, {-12, -39}});
    ink.Part([&](cairo_t* c) { Smooth(c, wrap, true); }, M(L.accent), 3);
    auto fall = TorsoPts(j, {{-9, -40}, {-4, -40}, {-6, -24}, {-10, -25}});
    ink.Part([&](cairo_t* c) { Smooth(c, fall, true); }, M(L.accent), 1.5);
  };
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    // The last argument is f >= 0, so a negative frame index switches it off; Ted passes true
    // instead.
    DrawFace(ink, j, p, kit, L.eyes, Outline(L.hair), f >= 0);
    Mat hair = M(L.hair);
    HairMass(ink, j, {{-13, -1}, {-14.5, -8}, {-11, -15}, {-4, -18.5}, {4, -18}, {11, -14}, {14.5, -6}, {14, 2},
                      {11.5, 8}, {8, 5}, {6, -1}, {3, -4}, {1, -8}, {-2, -5}, {-5, -9}, {-7, -5}, {-10, -8}, {-11.5, -3}},
             hair);
    // The upswept lock.
    auto lock = HeadPts(j, {{-10, -13}, {-16, -19}, {-15, -25}, {-10, -21}, {-4, -16}});
    ink.Part([&](cairo_t* c) { Smooth(c, lock, true); }, hair, 2);
  };
  // FxHook and Motion get the same style and frame, so the effect layer and the body pose stay
  // matched.
  k.front = FxHook(Style::Sword, f);
  DrawHuman(cr, k, Motion(Style::Sword, f));
}

// ---- Ted ----------------------------------------------------------------------
void PaintTed(cairo_t* cr, int f, bool axe) {
  const Look& L = LookOf("Ted");
  Kit k = PartyBase(L);
  k.bulk = 1.08;
  k.torso = M(L.accent);
  k.upperArm = M(L.skin);   // bare arms
  k.foreArm = M(L.leather); // bracers
  k.hand = M(L.skin);
  k.skirt = M(L.main);
  k.skirtLen = 12;
  // One flag sets both kind and length: axe gives Axe at 46, otherwise Sword at 48.
  k.weapon.kind = axe ? Arm::Axe : Arm::Sword;
  k.weapon.len = axe ? 46 : 48;
  k.back = [L](Ink& ink, const Joints& j, const Pose& p, const Kit&) {
    Tails(ink, j.H(12, -7), 24 + p.flutter * 8, 4, p.flutter, M(L.accent), 2, 0.8);
  };
  k.chest = [L](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // The leather vest, open over the orange shirt.
    for (double side : {-1.0, 1.0}) {
      // Multiplying each x by side mirrors the same five points, giving one vest panel on each
      // side with shared y values.
      auto v = TorsoPts(j, {{side * 18, -42}, {side * 7, -42}, {side * 5, -24}, {side * 7, -8}, {side * 14.5, -8}});
      ink.Part([&](cairo_t* c) { Smooth(c, v, true); }, M(L.main), 3);
    }
  };
  // f is captured only to be silenced by the (void)f cast; Ted's face takes true whatever the
  // frame.
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawFace(ink, j, p, kit, L.eyes, Outline(L.hair), true);
    // Scar across the nose.
    P a = j.H(-12.2, -0.5), b = j.H(-8, 2.5);
    // The scar is stroked in the skin material's line colour at width 1.3, so it follows the skin
    // rather than a fixed colour.
    ink.Line([&](cairo_t* c) { cairo_move_to(c, a.x, a.y); cairo_line_to(c, b.x, b.y); }, kit.skin.line, 1.3);
    Mat hair = M(L.hair);
    HairMass(ink, j, {{-13, -3}, {-15, -10}, {-12, -13}, {-13, -19}, {-7, -16}, {-4, -23}, {0, -17}, {5, -22}, {8, -16},
                      {14, -17}, {12.5, -10}, {15.5, -5}, {13, 2}, {10, 6}, {7, 0}, {3, -5}, {-4, -6}, {-9, -5}},
             hair, true);
    auto band = HeadPts(j, {{-13.6, -8}, {13.8, -10}, {14, -5.5}, {-13.4, -4}});
    ink.Part([&](cairo_t* c) { Poly(c, band); }, M(L.accent), 1);
    (void)f;
  };
  // The style is chosen once so the effect hook and the motion cannot disagree.
  Style s = axe ? Style::Axe : Style::Sword;
  k.front = FxHook(s, f);
  DrawHuman(cr, k, Motion(s, f));
}

// ---- Sidney -------------------------------------------------------------------
void PaintSidney(cairo_t* cr, int f) {
  const Look& L = LookOf("Sidney");
  Kit k = PartyBase(L);
  k.bulk = 0.94;
  k.torso = M(L.accent);
  k.upperArm = M(L.accent);
  k.foreArm = M(L.leather);
  k.skirt = M(L.accent);
  k.skirtLen = 18;
  k.skirtFlare = 4;
  k.weapon.kind = Arm::Bow;
  k.weapon.haft = M(0x8A5A32);
  k.weapon.trim = M(L.accent);
  k.weapon.len = 36;
  // Built once and captured by both the back and chest lambdas, so the hood and the collar cape
  // share one material.
  Mat cape = M(L.main);
  k.back = [L, cape](Ink& ink, const Joints& j, const Pose& p, const Kit&) {
    // Quiver, then the ponytail behind the head.
    P a = j.T(6, -44), b = j.T(12, -12);
    ink.Part([&](cairo_t* c) { Capsule(c, a, b, 4.4, 4); }, M(L.leather), 2);
    for (int i = 0; i < 3; ++i) {
      // Three fletchings sit above the quiver's top end: x offsets −2.5, 0.1 and 2.7, y offsets
      // −6, −8 and −6, because i % 2 lifts only the middle one.
      auto fl = Place({{0, 0}, {-1.6, -4.5}, {1.6, -4.5}}, a + P{-2.5 + i * 2.6, -6.0 - (i % 2) * 2}, 0);
      ink.Part([&](cairo_t* c) { Poly(c, fl); }, M(L.prop), 0.6);
    }
    double fl = p.flutter;
    // Flutter pushes only the lower two points outward: at flutter 1 the tail ends at H(30, 18)
    // instead of H(22, 18).
    Strand(ink, {j.H(10, -9), j.H(19, -5), j.H(23 + fl * 4, 6), j.H(22 + fl * 8, 18)}, 9, 3, M(L.hair), 2.5);
    // The hood lying back.
    auto hood = HeadPts(j, {{4, 8}, {14, 2}, {22 + fl * 4, 10}, {16, 16}, {6, 16}});
    ink.Part([&](cairo_t* c) { Smooth(c, hood, true); }, cape, 3);
  };
  k.chest = [L, cape](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto c1 = TorsoPts(j, {{-19, -38}, {-10, -45}, {6, -46}, {18, -40}, {19, -28}, {8, -22}, {-6, -24}, {-19, -27}});
    ink.Part([&](cairo_t* c) { Smooth(c, c1, true); }, cape, 3.5);
    ink.Part([&](cairo_t* c) { EllipsePath(c, j.T(-6, -38), 2.2, 2.2); }, M(0xC8A046), 0.8);
    auto strap = TorsoPts(j, {{-13, -26}, {-9, -27}, {12, -10}, {9, -8}});
    ink.Part([&](cairo_t* c) { Poly(c, strap); }, M(L.leather), 1);
  };
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawFace(ink, j, p, kit, L.eyes, Outline(L.hair), f >= 0);
    Mat hair = M(L.hair);
    HairMass(ink, j, {{-13, -1}, {-14, -8}, {-10, -15}, {-2, -17.5}, {6, -16}, {12, -11}, {14, -3}, {13, 5}, {9, 3},
                      {6, -3}, {2, -6}, {-3, -7.5}, {-6, -5}, {-9, -7.5}, {-12, -3}},
             hair);
    auto side = HeadPts(j, {{-1, -6}, {1.5, 3}, {-0.5, 8}, {-3, 0}});
    ink.Part([&](cairo_t* c) { Smooth(c, side, true); }, hair, 1);
    // Feather earring.
    P e = j.H(4, 6);
    ink.Part([&](cairo_t* c) { Smooth(c, {e, e + P{-2, 5}, e + P{0, 11}, e + P{2, 5}}, true); }, M(L.prop), 1);
  };
  k.front = FxHook(Style::Bow, f);
  DrawHuman(cr, k, Motion(Style::Bow, f));
}

// ---- Luce ---------------------------------------------------------------------
void PaintLuce(cairo_t* cr, int f) {
  const Look& L = LookOf("Luce");
  Kit k = PartyBase(L);
  // Scale 0.88 makes Luce the only smaller figure here; bulk and the enlarged arm radius widen the
  // sleeves on that smaller frame.
  k.scale = 0.88;
  k.bulk = 0.95;
  k.build.armR = 8.2;   // the huge sleeves
  k.handScale = 0.62;
  k.upperArm = M(L.main);
  k.foreArm = M(L.main);
  k.robe = 4;
  k.robeMat = M(L.main);
  k.belt = M(L.accent);
  // The staff goes in offWeapon; weapon keeps the PartyBase values because Luce never sets its
  // kind.
  k.offWeapon.kind = Arm::Staff;
  k.offWeapon.haft = M(0x9A7A5A);
  k.offWeapon.trim = M(0xC8D0E0);
  k.offWeapon.gem = L.prop;
  k.chest = [L](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // Sky trim down the coat's front and a bow at the collar.
    auto trim = TorsoPts(j, {{-7, -42}, {-4.5, -42}, {-4.5, 2}, {-7, 2}});
    ink.Flat([&](cairo_t* c) { Poly(c, trim); }, L.accent, 0.95);
    P b = j.T(-6, -44);
    // Two triangles mirrored by side from the collar point b, each reaching 6 units out, form the
    // bow's two loops.
    for (double side : {-1.0, 1.0})
      ink.Part([&](cairo_t* c) { Poly(c, {b, b + P{side * 6, -3}, b + P{side * 6, 3}}); }, M(L.accent), 1);
  };
  k.head = [L, f](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawFace(ink, j, p, kit, L.eyes, Outline(L.hair), f >= 0);
    Mat hair = M(L.hair);
    HairMass(ink, j, {{-13, 2}, {-14.5, -7}, {-11, -14}, {-3, -17}, {6, -16}, {12, -11}, {14.5, -3}, {14, 7}, {11, 12},
                      {7, 10}, {6, 2}, {3, -5}, {-2, -7}, {-7, -5}, {-10, -7}, {-12, -2}, {-12, 5}, {-10, 8}},
             hair);
    // The floppy wide hat: brim, crown, sky band, drooping tip.
    double fl = p.flutter;
    Mat hat = M(L.main);
    P bc = j.H(0, -13);
    // The brim ellipse is rotated by headDeg + 94 degrees, so it tilts with the head.
    ink.Part([&](cairo_t* c) { EllipsePath(c, bc, 25, 6.5, j.headDeg + 90 + 4); }, hat, 3);
    // Only the hat's tip moves with flutter: at flutter 1 the outer points shift by 4 and 6 units.
    auto crown = HeadPts(j, {{-11, -13}, {-9, -22}, {-2, -28}, {8, -29}, {16 + fl * 4, -24}, {20 + fl * 6, -17},
                             {16, -19}, {11, -18}, {11, -13}});
    ink.Part([&](cairo_t* c) { Smooth(c, crown, true); }, hat, 4);
    auto band = HeadPts(j, {{-11, -14.5}, {11, -14.5}, {11.2, -18}, {-10.6, -18}});
    ink.Part([&](cairo_t* c) { Poly(c, band); }, M(L.accent), 1);
  };
  k.front = FxHook(Style::Magic, f);
  DrawHuman(cr, k, Motion(Style::Magic, f));
}

// ---- Valerie --------------------------------------------------------------------
void PaintValerie(cairo_t* cr, int f, bool spear) {
  const Look& L = LookOf("Valerie");
  Kit k = PartyBase(L);
  k.bulk = 1.12;
  // One shiny steel material serves the torso, forearms, hands, shins, pauldrons and shield rim,
  // and the chest and head lambdas capture it.
  Mat steel = Shiny(L.main);
  k.torso = steel;
  k.upperArm = M(L.under);
  k.foreArm = steel;
  k.hand = steel;
  k.thigh = M(L.under);
  k.shin = steel;
  k.boot = Shiny(Shade(L.main));
  k.bootTop = 0.35;
  k.skirt = M(L.accent);
  k.skirtLen = 18;
  k.pauldron = steel;
  k.pauldronR = 9.5;
  // A kite shield is built from fixed face and rim materials plus the accent colour.
  k.shield = {Shield::Kite, M(0xE8ECF0), steel, L.accent, 1.2};
  // With spear false the weapon is an axe; this same variant is used for standing, defending and
  // the axe attack.
  k.weapon.kind = spear ? Arm::Spear : Arm::Axe;
  k.weapon.blade = Shiny(0xC8CED8);
  k.chest = [L, steel](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto plate = TorsoPts(j, {{-15, -40}, {-4, -44}, {10, -41}, {11, -20}, {6, -12}, {-11, -12}, {-15, -24}});
    ink.Part([&](cairo_t* c) { Smooth(c, plate, true); }, steel, 4);
    // The highlight is turned by the torso angle plus 90 degrees, so it stays aligned with the
    // plate as the body leans.
    ink.Shine(j.T(-9, -33), 3, 6, j.torsoDeg + 90, L.main, 0.6);
    auto diamond = TorsoPts(j, {{-4, -34}, {0, -28}, {-4, -22}, {-8, -28}});
    ink.Part([&](cairo_t* c) { Poly(c, diamond); }, M(L.accent), 1);
  };
  k.head = [L, f, steel](Ink& ink, const Joints& j, const Pose& p, const Kit& kit) {
    DrawFace(ink, j, p, kit, L.eyes, Outline(L.hair), f >= 0);
    Mat hair = M(L.hair);
    HairMass(ink, j, {{-12, -2}, {-8, -6}, {2, -6}, {7, -3}, {13, -3}, {13, 6}, {9, 8}, {5, 2}, {-2, -3}}, hair, false);
    // Open helm with cheek pieces, and the tall plume.
    double fl = p.flutter;
    // The plume is drawn before the helm; flutter swings its back points by up to 6 and 10 units.
    auto plume = HeadPts(j, {{2, -17}, {0, -30}, {6, -40}, {16 + fl * 6, -38}, {24 + fl * 10, -28}, {20 + fl * 10, -22},
                             {12, -26}, {8, -18}});
    ink.Part([&](cairo_t* c) { Smooth(c, plume, true); }, M(L.accent), 4);
    auto helm = HeadPts(j, {{-14, -4}, {-13, -11}, {-7, -16.5}, {2, -18}, {11, -14.5}, {14.5, -6}, {14.5, 2}, {6, 2},
                            {4, -5}, {-4, -6}});
    ink.Part([&](cairo_t* c) { Smooth(c, helm, true); }, steel, 3.5);
    ink.Shine(j.H(-4, -12), 4, 1.6, j.headDeg + 70, L.main, 0.7);
    auto cheek = HeadPts(j, {{4, -5}, {10, -4}, {10, 8}, {5, 10}, {3, 4}});
    ink.Part([&](cairo_t* c) { Smooth(c, cheek, true); }, steel, 1.5);
  };
  // As with Ted, one flag picks both the FxHook and the Motion style.
  Style s = spear ? Style::SpearShield : Style::AxeShield;
  k.front = FxHook(s, f);
  DrawHuman(cr, k, Motion(s, f));
}

Registrar reg([] {
  AddSet("Dean", "Sword", PaintDean);
  // Ted registers a full sword set plus an extra axe attack, both through PaintTed with different
  // flags.
  AddSet("Ted", "Sword", [](cairo_t* cr, int f) { PaintTed(cr, f, false); });
  AddAttack("Ted", "Axe", [](cairo_t* cr, int f) { PaintTed(cr, f, true); });
  AddSet("Sidney", "Bow", PaintSidney);
  AddSet("Luce", "Magic", PaintLuce);
  // Standing and defending under "Varelie", attacks under "Valerie": the names
  // the battle-character table asks for.
  AddStandDefend("Varelie", [](cairo_t* cr, int f) { PaintValerie(cr, f, false); });
  // Both Valerie attacks share one painter and differ only in the spear flag; the stand-and-defend
  // entry uses the axe variant.
  AddAttack("Valerie", "Axe", [](cairo_t* cr, int f) { PaintValerie(cr, f, false); });
  AddAttack("Valerie", "Spear", [](cairo_t* cr, int f) { PaintValerie(cr, f, true); });
});

}  // namespace
}  // namespace assetgen::pose
