// Battle poses of the five monster classes. Each moves its own way: the slime
// squashes and lashes a pseudopod, the squid man whips four tentacle arms, the
// lizard shaman thrusts a bone spear or calls a curse, the candle lady cracks
// her wick whip or throws flame, the killer rabbit springs tusks first.
#include <cmath>

#include "pictures/picture.h"
#include "pictures/pose_kit.h"

namespace assetgen::pose {
namespace {

using namespace cast;

// ---- スライム ------------------------------------------------------------------
struct Blob {
  // w and h are the dome's full width and height in figure units, and the five-field brace forms
  // below also set cx. lean moves the upper outline points more than the lower ones, so a negative
  // lean tips the whole dome forward.
  double w, h, lean;  // lean: the droplet tip's offset (forward is negative)
  double cx = 0;      // body centre on the ground
};

// Builds the twelve outline points in a loop. It runs from the left foot up over the tip, down the
// right side, and back to a point just below the ground under cx. The lean weight grows with
// height: 0.1 near the base, then 0.3, then 0.7, then the full lean at the tip. With the stand
// blob {100, 86, -4}, the first point is (-50, -3) and the tip is (-3, -86).
std::vector<P> BlobPts(const Blob& b) {
  double w = b.w, h = b.h, l = b.lean, x = b.cx;
  return {{x - w * 0.5, -3},         {x - w * 0.53 + l * 0.1, -h * 0.22}, {x - w * 0.43 + l * 0.3, -h * 0.52},
          {x - w * 0.2 + l * 0.7, -h * 0.76}, {x + l - 5, -h * 0.92},          {x + l + 1, -h},
          {x + l + 5, -h * 0.9},     {x + w * 0.2 + l * 0.6, -h * 0.74},   {x + w * 0.45 + l * 0.3, -h * 0.5},
          {x + w * 0.53 + l * 0.1, -h * 0.2}, {x + w * 0.48, -3},              {x, 1}};
}

// A four-point teardrop whose long point sits at 2.2r on its own x axis. Place puts it at c,
// turned by deg. It is followed by a small highlight up and to the left of c in extra1.
void Droplet(Ink& k, P c, double r, double deg, const MonsterLook& m) {
  auto pts = Place({{-r, 0}, {0, -r}, {r * 2.2, 0}, {0, r}}, c, deg);
  k.Part([&](cairo_t* g) { Smooth(g, pts, true); }, {m.body, m.shade, Outline(m.shade)}, r * 0.5);
  k.Flat([&](cairo_t* g) { EllipsePath(g, c + P{-r * 0.3, -r * 0.35}, r * 0.3, r * 0.22); }, m.extra1, 0.9);
}

// Chooses blob shape, eye state, mouth and pseudopod per frame. It then paints in a fixed order:
// shadow, swoosh, the translucent body group, gloss, eyes, mouth, and last the flung droplets on
// top.
void PaintSlime(cairo_t* cr, int f) {
  const MonsterLook& m = MonsterOf("Slime");
  Ink k = BeginFrame(cr, 1);
  Mat body{m.body, m.shade, Outline(m.shade)};
  Blob b{100, 86, -4};
  // The eye state picks the branch in the eye loop below. State 1 replaces the bead with a squint
  // stroke and skips the rest.
  int eyes = 0;  // 0 open, 1 squeezed, 2 fierce
  bool mouthOpen = false;
  std::vector<P> pod;  // pseudopod centre line
  double podW = 16;
  // The default branch covers frame 2 and any other number not matched above.
  switch (f) {
    case kStand: break;
    case kDefend: b = {116, 64, 3}; eyes = 1; break;
    case 0:
      // Wind-up: a tall body leaning back with cx at 6. The pseudopod points below are built from
      // b.cx, so they follow that shift.
      b = {92, 94, 18, 6};
      eyes = 2;
      pod = {{b.cx + 22, -62}, {b.cx + 36, -90}, {b.cx + 52, -104}, {b.cx + 62, -92}, {b.cx + 56, -80}};
      podW = 18;
      break;
    case 1:
      b = {104, 80, -22, -4};
      eyes = 2;
      mouthOpen = true;
      // Frame 1 uses fixed coordinates on the negative, forward side, reaching out to x = -112 in
      // the lash.
      pod = {{-36, -48}, {-58, -70}, {-84, -74}, {-104, -62}, {-112, -46}};
      break;
    default:
      b = {114, 72, -12, -6};
      eyes = 2;
      mouthOpen = true;
      pod = {{-44, -30}, {-66, -30}, {-86, -18}, {-96, -4}};
      podW = 15;
      break;
  }
  // The shadow width follows the blob width: 100 * 0.55 = 55 when standing, 114 * 0.55 ≈ 62.7 in
  // frame 2.
  GroundShadow(k, b.w * 0.55, b.cx);
  // The swoosh is painted before the group is pushed, so it stays fully opaque under the body.
  if (f == 1) Swoosh(k, {-46, -24}, 62, -30, -130, 12, 0xF2FFE0, 0.6);
  // The translucent body: drawn as one group so overlaps don't darken.
  cairo_push_group(cr);
  // In frame 0 the pseudopod goes in before the body so the dome hides its root. Other frames draw
  // it after the body so it lies over it. Both draws land in the same group.
  if (!pod.empty() && f == 0) Strand(k, pod, podW, 7, body, 3);
  auto pts = BlobPts(b);
  k.Part([&](cairo_t* g) { Smooth(g, pts, true); }, body, 14);
  if (!pod.empty() && f != 0) Strand(k, pod, podW, 8, body, 3);
  // Inner core and bubbles.
  k.Flat([&](cairo_t* g) { EllipsePath(g, {b.cx + b.lean * 0.2 + 6, -b.h * 0.3}, b.w * 0.28, b.h * 0.2); }, m.shade, 0.35);
  // Bubble offsets are fractions of the blob: x is a share of width from cx, plus lean weighted by
  // the y share. For the stand blob, bubble 0 sits at x = -18 - 1.2 = -19.2, y = -25.8.
  const P bub[] = {{-0.18, 0.3}, {0.22, 0.46}, {0.08, 0.2}, {0.3, 0.22}, {-0.05, 0.58}};
  const double br[] = {5, 3.5, 2.6, 4.2, 2.2};
  // Each bubble is a faint fill at 0.35 plus a thin rim, both in extra1.
  for (int i = 0; i < 5; ++i) {
    P c{b.cx + bub[i].x * b.w + b.lean * bub[i].y, -bub[i].y * b.h};
    k.Flat([&](cairo_t* g) { EllipsePath(g, c, br[i], br[i]); }, m.extra1, 0.35);
    k.Line([&](cairo_t* g) { EllipsePath(g, c, br[i], br[i]); }, m.extra1, 1, 0.7);
  }
  // Turns everything drawn since the push into one source. It is painted once at 0.88, so
  // overlapping pod, body and bubbles keep one even translucency. The push and pop must stay
  // paired with no early return between them.
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.88);
  // Gloss.
  P gl{b.cx - b.w * 0.26 + b.lean * 0.5, -b.h * 0.68};
  // Gloss and the eyes after it are painted outside the group, at full strength over the
  // translucent body.
  k.Flat([&](cairo_t* g) { EllipsePath(g, gl, 9, 4.5, -50); }, m.extra1, 0.85);
  k.Flat([&](cairo_t* g) { EllipsePath(g, gl + P{9, -7}, 2.4, 2.4); }, 0xFFFFFF, 0.8);
  // Bead eyes on the front of the dome.
  for (int e = 0; e < 2; ++e) {
    // The far eye (e = 0) sits 0.27 of the width back from cx and is slightly narrower. The near
    // eye sits at 0.08. Both shift by 0.35 of the lean so they stay on the dome's face.
    P c{b.cx - b.w * (e ? 0.08 : 0.27) + b.lean * 0.35, -b.h * 0.44};
    double rx = e ? 5 : 4, ry = 6.5;
    // The squeezed eye is a ">"-shaped stroke from upper left to a point right of centre and back
    // down.
    if (eyes == 1) {
      k.Line([&](cairo_t* g) { cairo_move_to(g, c.x - rx, c.y - 2); cairo_line_to(g, c.x + rx * 0.6, c.y);
                               cairo_line_to(g, c.x - rx, c.y + 2); },
             m.eyes, 2.4);
      continue;
    }
    k.Flat([&](cairo_t* g) { EllipsePath(g, c, rx, ry); }, m.eyes);
    k.Flat([&](cairo_t* g) { EllipsePath(g, c + P{-1.4, -2.2}, rx * 0.38, ry * 0.3); }, 0xFFFFFF, 0.95);
    // Fierce brows are raised 2.5 at their outer ends: the far eye's left end and the near eye's
    // right end. This makes the inner ends dip into a frown.
    if (eyes == 2)
      k.Line([&](cairo_t* g) { cairo_move_to(g, c.x - rx - 1.5, c.y - ry - 1 - (e ? 0 : 2.5));
                               cairo_line_to(g, c.x + rx + 1.5, c.y - ry - 1 - (e ? 2.5 : 0)); },
             m.eyes, 2.2);
  }
  // The mouth sits below and between the eyes, shifted by 0.3 of the lean.
  P mc{b.cx - b.w * 0.18 + b.lean * 0.3, -b.h * 0.26};
  if (mouthOpen) {
    // An open mouth is a filled dark oval. A closed one is a shallow downward curve 5 units to
    // each side.
    k.Part([&](cairo_t* g) { EllipsePath(g, mc, 6, 4.2); }, M(0x2A5A1A), 1);
  } else {
    k.Line([&](cairo_t* g) { cairo_move_to(g, mc.x - 5, mc.y - 1); cairo_curve_to(g, mc.x - 2, mc.y + 2.5, mc.x + 2, mc.y + 2.5, mc.x + 5, mc.y - 1); },
           m.eyes, 1.8);
  }
  // Frame 2 scatters five droplets with radii 3.2, 4.2, 5.2, 3.2, 4.2. Their turn angles step by
  // 35 degrees from -150 to -10.
  if (f == 2) {
    const P d[] = {{-104, -30}, {-112, -14}, {-84, -40}, {-76, -8}, {-100, -48}};
    for (int i = 0; i < 5; ++i) Droplet(k, d[i], 3.2 + (i % 3), -150 + i * 35.0, m);
  }
  // A single larger droplet flies off the end of the frame 1 lash.
  if (f == 1) Droplet(k, {-104, -72}, 4, 200, m);
}

// ---- スクイッドマン -----------------------------------------------------------
void SquidTentacle(Ink& k, const std::vector<P>& c, double w0, const MonsterLook& m) {
  // The strand tapers from w0 to 2.5. The sucker widths below assume that same linear taper.
  Mat skin{m.body, Shade(m.body), Outline(m.body)};
  Strand(k, c, w0, 2.5, skin, 2.5);
  // Suckers along the underside of the last two thirds.
  auto s = SampleSmooth(c, 6);
  // Starts a third of the way along and takes every third sample. It stops while i + 1 is still
  // valid, so a tentacle too short to reach that far gets no suckers.
  for (std::size_t i = s.size() / 3; i + 1 < s.size(); i += 3) {
    // d is the local direction of the smoothed line and n its perpendicular. Suckers are pushed to
    // one side along n.
    P d = Norm(s[i + 1] - s[i]), n = Rot(d, 90);
    // t is the share of the sample count passed so far. The width there is interpolated: for w0 =
    // 10 at t = 0.5 that gives 6.25.
    double t = static_cast<double>(i) / s.size();
    double w = w0 + (2.5 - w0) * t;
    // The sucker sits 0.32 of the local width off the centre line. Its radius is 0.16 of the width
    // but never below 0.9.
    k.Flat([&](cairo_t* g) { EllipsePath(g, s[i] + n * (w * 0.32), std::max(0.9, w * 0.16), std::max(0.9, w * 0.16)); },
           m.shade, 0.95);
  }
}

// Builds a human-figure kit with the arms turned off. The four tentacles are drawn by the back and
// front hooks from one shared arms table, so far and near pairs layer around the torso.
void PaintSquidMan(cairo_t* cr, int f) {
  const MonsterLook& m = MonsterOf("SquidMan");
  // The spear-and-shield motion supplies the stance only. No weapon is set on the kit.
  Style s = Style::SpearShield;  // borrows the upright stance
  Pose p = Motion(s, f);
  Kit kit;
  kit.scale = 0.96;
  kit.bulk = 1.05;
  kit.skin = M(m.body);
  kit.thigh = M(m.body);
  kit.shin = M(m.body);
  kit.boot = M(Shade(m.body));
  kit.bootTop = 0;
  kit.torso = M(m.body);
  kit.skirt = M(0x3A2A4A);
  kit.skirtLen = 18;
  kit.skirtFlare = 6;
  kit.belt = M(0x5A4A3A);
  // With the arms off, the tentacles painted by the back and front hooks are the only limbs from
  // the shoulders.
  kit.drawArms = false;
  // A copy of the frame number for the lambdas below to capture by value.
  int frame = f;
  // Where the four arms reach, frame by frame (upper pair from the shoulders,
  // lower pair from the ribs), in figure space.
  auto arms = [frame](const Joints& j) {
    // Result order is fixed and indexed by the hooks: 0 far shoulder, 1 far rib, 2 near rib, 3
    // near shoulder.
    std::vector<std::vector<P>> a;
    // The shoulder roots come from the joints. The rib roots are torso-space points 10 units to
    // either side at height -22.
    P sN = j.shN, sF = j.shF, rN = j.T(10, -22), rF = j.T(-10, -22);
    switch (frame) {
      // Standing, all four hang down and curl slightly at the tips.
      case kStand:
        a = {{sF, sF + P{-10, 14}, sF + P{-14, 32}, sF + P{-8, 44}, sF + P{-14, 48}},
             {rF, rF + P{-8, 12}, rF + P{-6, 30}, rF + P{-14, 38}},
             {rN, rN + P{8, 14}, rN + P{12, 32}, rN + P{20, 36}},
             {sN, sN + P{10, 14}, sN + P{14, 34}, sN + P{8, 46}, sN + P{14, 52}}};
        break;
      // Defending, the arms fold forward (negative x) and up in front of the body.
      case kDefend:
        a = {{sF, sF + P{-12, -4}, sF + P{-18, 8}, sF + P{-10, 18}, sF + P{-2, 12}},
             {rF, rF + P{-14, -2}, rF + P{-18, 10}, rF + P{-8, 16}},
             {rN, rN + P{-12, 4}, rN + P{-20, -6}, rN + P{-14, -16}},
             {sN, sN + P{-14, 2}, sN + P{-26, -6}, sN + P{-24, -18}, sN + P{-14, -20}}};
        break;
      // The wind-up raises both shoulder arms back over the body. The far rib arm only droops.
      case 0:
        a = {{sF, sF + P{8, -18}, sF + P{22, -28}, sF + P{36, -22}, sF + P{34, -10}},
             {rF, rF + P{-10, 8}, rF + P{-14, 22}},
             {rN, rN + P{14, 4}, rN + P{26, 14}, rN + P{30, 26}},
             {sN, sN + P{14, -16}, sN + P{30, -30}, sN + P{46, -28}, sN + P{50, -14}}};
        break;
      // The lash throws both shoulder arms far forward, the near one reaching about 104 units
      // ahead of its shoulder.
      case 1:
        a = {{sF, sF + P{-24, -6}, sF + P{-52, -10}, sF + P{-80, -4}, sF + P{-96, 4}},
             {rF, rF + P{-12, 10}, rF + P{-14, 24}},
             {rN, rN + P{-20, 2}, rN + P{-44, 4}, rN + P{-66, 14}},
             {sN, sN + P{-26, -14}, sN + P{-56, -22}, sN + P{-86, -20}, sN + P{-104, -8}}};
        break;
      // Frame 2 and any other value let the arms drape forward and down after the strike.
      default:
        a = {{sF, sF + P{-22, 4}, sF + P{-42, 16}, sF + P{-48, 32}, sF + P{-38, 38}},
             {rF, rF + P{-12, 10}, rF + P{-14, 24}},
             {rN, rN + P{-18, 6}, rN + P{-34, 18}, rN + P{-36, 30}},
             {sN, sN + P{-24, -6}, sN + P{-48, 0}, sN + P{-62, 14}, sN + P{-56, 26}, sN + P{-46, 24}}};
        break;
    }
    return a;
  };
  // The far pair is painted behind the body, rib arm first so the shoulder arm overlaps it. The
  // shoulder arms start thicker (10 against 8).
  kit.back = [arms, m](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto a = arms(j);
    SquidTentacle(ink, a[1], 8, m);
    SquidTentacle(ink, a[0], 10, m);
  };
  // A shaded belly plate with three slanted grooves and three spots, all placed in torso space.
  kit.chest = [m](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto belly = TorsoPts(j, {{-13, -34}, {-4, -36}, {3, -30}, {4, -14}, {-2, -8}, {-12, -10}});
    ink.Part([&](cairo_t* c) { Smooth(c, belly, true); }, M(m.shade), 2);
    for (double y : {-28.0, -21.0, -14.0}) {
      P a = j.T(-12, y), b = j.T(2, y - 1);
      ink.Line([&](cairo_t* c) { cairo_move_to(c, a.x, a.y); cairo_line_to(c, b.x, b.y); }, Shade(m.shade), 1.1);
    }
    const P spots[] = {{8, -34}, {12, -24}, {6, -18}};
    for (P s0 : spots) ink.Flat([&](cairo_t* c) { EllipsePath(c, j.T(s0.x, s0.y), 2.2, 1.6); }, m.extra1, 0.8);
  };
  // Draws the mantle, fin, spots, the five-strand beard, then the eyes, so the eyes sit on top.
  kit.head = [m, frame](Ink& ink, const Joints& j, const Pose& p, const Kit&) {
    Mat skin{m.body, Shade(m.body), Outline(m.body)};
    // The mantle: a tall cone leaning back, fins at its tip.
    double sway = p.flutter * 4;
    // Only the top points take the flutter sway, so the mantle tip swings while its base stays on
    // the head.
    auto mantle = HeadPts(j, {{-12, 6}, {-13, -6}, {-9, -18}, {-2, -30}, {6 + sway, -40}, {12 + sway, -38},
                              {14, -26}, {14, -10}, {12, 4}, {0, 10}});
    ink.Part([&](cairo_t* c) { Smooth(c, mantle, true); }, skin, 5);
    // The fin rides the same sway at 1.5 times its amount on its outer point.
    auto fin = HeadPts(j, {{6 + sway, -37}, {20 + sway * 1.5, -44}, {18 + sway, -31}, {12, -28}});
    ink.Part([&](cairo_t* c) { Smooth(c, fin, true); }, skin, 2);
    const P spots[] = {{4, -26}, {8, -17}, {2, -33}, {10, -8}, {-4, -18}};
    for (P s0 : spots) ink.Flat([&](cairo_t* c) { EllipsePath(c, j.H(s0.x, s0.y), 2, 1.5); }, m.extra1, 0.7);
    // Tentacle beard.
    for (int i = 0; i < 5; ++i) {
      // Beard strands alternate their swing direction: even strands go negative, odd positive. The
      // size is 6 in the lash frame and 2 otherwise, so strand 0 of a standing pose swings by -2.
      double x = -11 + i * 4.2, sw = (frame == 1 ? 6 : 2) * (i % 2 ? 1 : -1);
      // Odd strands end 3 units shorter (y 23 instead of 26), giving the beard a ragged edge.
      std::vector<P> b = {j.H(x, 3), j.H(x - 1 + sw * 0.3, 12), j.H(x + sw * 0.6 - 2, 20), j.H(x + sw - 4, 26 - i % 2 * 3)};
      Strand(ink, b, 4.5, 1.8, skin, 1.2);
    }
    // Big golden eyes with slit pupils.
    for (int e = 0; e < 2; ++e) {
      // The far eye (e = 0) is at x -10 and slightly smaller; the near eye is at -3.
      P c = j.H(e ? -3 : -10, -3);
      double rx = e ? 3.6 : 2.8, ry = 4.2;
      // Eye and pupil ellipses are turned with the head, so the slit stays upright relative to it.
      ink.Part([&](cairo_t* g) { EllipsePath(g, c, rx, ry, j.headDeg + 90); }, M(m.eyes), 1);
      ink.Flat([&](cairo_t* g) { EllipsePath(g, c, rx * 0.28, ry * 0.85, j.headDeg + 90); }, 0x1E1420);
      ink.Flat([&](cairo_t* g) { EllipsePath(g, c + P{-1, -1.6}, 0.9, 0.8); }, 0xFFFFFF, 0.9);
      // The brow line is added only when the frame number is zero or more, which covers the attack
      // frames 0, 1 and 2.
      if (frame >= 0)
        ink.Line([&](cairo_t* g) { P a = j.H(e ? -7 : -13.5, -8.5 + (e ? 0.8 : 0)), b = j.H(e ? 0.5 : -6.5, -7.5 - (e ? 0 : 0.8));
                                   cairo_move_to(g, a.x, a.y); cairo_line_to(g, b.x, b.y); },
                 Outline(m.body), 2);
    }
  };
  // The near pair goes over the body, rib arm first, then the thicker shoulder arm.
  kit.front = [arms, m, frame](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    auto a = arms(j);
    SquidTentacle(ink, a[2], 8, m);
    SquidTentacle(ink, a[3], 10, m);
    if (frame == 1) {
      Swoosh(ink, j.shN + P{-10, 10}, 78, -60, -170, 12, 0xF4E0F0, 0.6);
      // The streaks start at the tip of the near shoulder arm. Every row of the table has points,
      // so back() always has an element.
      Streaks(ink, a[3].back(), 185, 30, 3, 6, 0xFFFFFF, 0.6);
    }
    if (frame == 2) {
      // Ink splashed where the tentacles landed.
      const P d[] = {{-70, -40}, {-80, -28}, {-62, -24}, {-88, -44}};
      // Four small ink blots with sizes alternating between 3.5 and 2.5, turned in 40-degree
      // steps.
      for (int i = 0; i < 4; ++i)
        ink.Part([&](cairo_t* c) { EllipsePath(c, d[i], 3.5 - (i % 2), 2.6, i * 40.0); }, M(0x2A1A3A), 1);
    }
  };
  // The hooks captured above run inside the human-figure drawing at their layers.
  DrawHuman(cr, kit, p);
}

// ---- リザードシャーマン ---------------------------------------------------------
void PaintLizard(cairo_t* cr, int f, bool occult) {
  // The look key must match the name used at registration below.
  const MonsterLook& m = MonsterOf("LizardSherman");
  // The occult variant takes the magic motion; the spear variant the spear motion.
  Style s = occult ? Style::Magic : Style::Spear;
  Pose p = Motion(s, f);
  // Hunched: more lean, head carried forward.
  p.lean += 14;
  p.tilt -= 16;
  p.hip.y += 4;
  Kit kit;
  kit.scale = 1.0;
  kit.bulk = 1.02;
  // One scale material shared by skin, forearms, hands, legs and the tail and head hooks.
  Mat scale{m.body, Shade(m.body), Outline(m.body)};
  kit.skin = scale;
  kit.upperArm = M(m.extra1);
  kit.foreArm = scale;
  kit.hand = scale;
  kit.thigh = scale;
  kit.shin = scale;
  kit.boot = M(Shade(m.body));
  kit.bootTop = 0;
  kit.torso = M(m.extra1);
  kit.skirt = M(m.extra1);
  kit.skirtLen = 26;
  kit.skirtFlare = 6;
  kit.belt = M(0x5A3A2A);
  // The occult form carries a staff as the off-hand weapon. The spear form fills the main weapon
  // slot instead, so each form gets only one weapon.
  if (occult) {
    kit.offWeapon.kind = Arm::Staff;
    kit.offWeapon.haft = M(0x8A6A4A);
    kit.offWeapon.trim = M(m.extra2);
    kit.offWeapon.gem = m.extra3;
  } else {
    kit.weapon.kind = Arm::Spear;
    kit.weapon.haft = M(0x7A5A3A);
    kit.weapon.blade = M(m.extra2);
    kit.weapon.trim = M(m.extra3);
  }
  kit.back = [m, scale](Ink& ink, const Joints& j, const Pose& pp, const Kit&) {
    // The long tail sweeping back to the ground.
    double sw = pp.flutter * 10;
    // The tail starts in torso space, then switches to hip-relative points. Its last two points
    // use fixed heights near the ground, so it sweeps down wherever the hips are. Flutter raises
    // the tip up to 14 units.
    std::vector<P> tail = {j.T(6, -2), j.T(16, 10), j.hip + P{40, 14 + sw * 0.3}, P{j.hip.x + 62, -8 - sw},
                           P{j.hip.x + 82, -4 - sw * 1.4}};
    Strand(ink, tail, 16, 3, scale, 4);
  };
  kit.chest = [m](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // Bone-bead necklace over the robe.
    for (int i = 0; i < 9; ++i) {
      // Beads run across the chest. sin(t * pi) sags the middle: bead 4 at t = 0.5 sits at y -28
      // against -36 at the ends. Odd beads are round, even ones small capsules.
      double t = i / 8.0;
      P c = j.T(-13 + 26 * t, -36 + 8 * std::sin(t * 3.14159));
      if (i % 2) ink.Part([&](cairo_t* g) { EllipsePath(g, c, 2.2, 2.2); }, M(m.extra2), 0.8);
      else ink.Part([&](cairo_t* g) { Capsule(g, c + P{0, -1.8}, c + P{0, 2.6}, 1.4, 1.1); }, M(m.extra2), 0.6);
    }
    auto sash = TorsoPts(j, {{-14, -10}, {14, -12}, {15, -4}, {-14, -2}});
    // The sash takes a brown when extra3 is zero and a plum otherwise.
    ink.Part([&](cairo_t* c) { Poly(c, sash); }, M(m.extra3 == 0 ? 0x5A3A2A : 0x4A2A3A), 1);
  };
  kit.head = [m, scale](Ink& ink, const Joints& j, const Pose& pp, const Kit&) {
    // Feather headdress behind.
    for (int i = 0; i < 5; ++i) {
      // Five feathers fan from one root behind the head, angles stepping by 22 degrees. Lengths
      // 16, 19, 22, 19, 16 make the middle one tallest. Colours alternate by index.
      double a = -60 + i * 22;
      P r = j.H(6, -8);
      P tip = r + Dir(j.headDeg - a + 60) * (22 - std::abs(i - 2) * 3);
      auto fe = std::vector<P>{r, Lerp(r, tip, 0.5) + Dir(j.headDeg - a + 150) * 3, tip, Lerp(r, tip, 0.5) + Dir(j.headDeg - a - 30) * 3};
      ink.Part([&](cairo_t* c) { Smooth(c, fe, true); }, M(i % 2 ? 0xD8C070 : 0xC8503A), 1.5);
    }
    // Head with a long snout forward.
    auto h = HeadPts(j, {{10, -8}, {4, -12}, {-6, -10}, {-14, -6}, {-24, -2}, {-27, 2}, {-24, 6}, {-14, 8}, {-4, 10},
                         {6, 9}, {11, 3}});
    // The head outline ends in the snout near x -27. The jaw, eye and nostril below are placed on
    // it in head space.
    ink.Part([&](cairo_t* c) { Smooth(c, h, true); }, scale, 4);
    auto jaw = HeadPts(j, {{-24, 4}, {-14, 6.5}, {-2, 8.5}, {6, 8}, {-2, 10.5}, {-14, 9.5}});
    ink.Part([&](cairo_t* c) { Smooth(c, jaw, true); }, M(m.shade), 1);
    // A mouth value of 1 adds a dark triangular gape under the snout.
    if (pp.mouth == 1) {
      auto mo = HeadPts(j, {{-24, 4}, {-6, 5}, {-10, 10}});
      ink.Flat([&](cairo_t* c) { Poly(c, mo); }, 0x5A1E2A);
    }
    // Eye ridge and the yellow eye.
    P e = j.H(-6, -4);
    // A round yellow eye with a slit pupil turned with the head, then a brow ridge and a nostril
    // dot at the snout tip.
    ink.Part([&](cairo_t* c) { EllipsePath(c, e, 3.4, 3.0); }, M(m.eyes), 1);
    ink.Flat([&](cairo_t* c) { EllipsePath(c, e, 0.9, 2.4, j.headDeg + 90); }, 0x1E1A10);
    ink.Line([&](cairo_t* c) { P a = j.H(-11, -7.5), b = j.H(-2, -8.5); cairo_move_to(c, a.x, a.y); cairo_line_to(c, b.x, b.y); },
             Outline(m.body), 2);
    ink.Flat([&](cairo_t* c) { EllipsePath(c, j.H(-24, 0), 0.9, 0.7); }, Outline(m.body));
    // Head scales.
    for (int i = 0; i < 3; ++i)
      ink.Flat([&](cairo_t* c) { EllipsePath(c, j.H(2 + i * 3, -6 + i * 3), 1.6, 1.2); }, Shade(m.body), 0.9);
  };
  // The spear form hands its effects to the shared motion effects. The occult form draws its own
  // curse effects per frame and never calls them.
  kit.front = [m, s, f, occult](Ink& ink, const Joints& j, const Pose& pp, const Kit& kk) {
    if (!occult) {
      MotionFx(ink, s, f, j, pp, kk);
      return;
    }
    // The curse: violet light and wisps, not the white of human magic.
    P h = j.hN + Norm(j.hN - j.elN) * 3;
    // Every curse effect uses extra3, so a look whose extra3 is zero gives black glows.
    Hex glow = m.extra3;
    if (f == kStand) Glow(ink, h, 8, glow, 0.5);
    if (f == kDefend) {
      Glow(ink, h, 14, glow, 0.7);
      // Defending, six sparkles climb a zigzag column beside the hips, 14 units apart.
      for (int i = 0; i < 6; ++i) Sparkle(ink, j.hip + P{-34.0 + (i % 2) * 4, -30.0 - i * 14}, 3, glow, 0.7, i * 20.0);
    }
    if (f == 0) {
      Glow(ink, h, 16, glow, 0.9);
      // The charge: five wisps start on a ring of radius 16, spaced 72 degrees. Each curves into
      // the hand through a control point pushed 5 units sideways.
      for (int i = 0; i < 5; ++i) {
        P a = h + Dir(i * 72.0) * 16;
        ink.Line([&](cairo_t* c) { P m2 = Lerp(a, h, 0.5) + Dir(i * 72.0 + 90) * 5; cairo_move_to(c, a.x, a.y);
                                   cairo_curve_to(c, m2.x, m2.y, m2.x, m2.y, h.x, h.y); },
                 glow, 1.6, 0.8);
      }
    }
    if (f == 1) {
      Glow(ink, h, 26, glow, 0.95);
      // The thrown orb is placed 26 units ahead of the hand, with streaks trailing behind it.
      P orb = h + P{-26, 0};
      Glow(ink, orb, 20, glow, 0.9);
      ink.Flat([&](cairo_t* c) { EllipsePath(c, orb, 7, 7); }, Mix(glow, 0xFFFFFF, 0.5), 0.95);
      Streaks(ink, orb, 180, 30, 3, 6, glow, 0.7);
    }
    if (f == 2) {
      // Three nearly full rings (0 to 5.5 radians) drift back from the target. Each is 3 units
      // wider and 0.15 fainter than the one before.
      for (int i = 0; i < 3; ++i) {
        P c = {-70.0 - i * 8, -90.0 + i * 14};
        ink.Line([&](cairo_t* g) { cairo_arc(g, c.x, c.y, 10 + i * 3, 0, 5.5); }, glow, 2.2, 0.7 - i * 0.15);
      }
      Glow(ink, {-76, -86}, 26, glow, 0.6);
      Glow(ink, h, 10, glow, 0.6);
    }
  };
  DrawHuman(cr, kit, p);
}

// ---- キャンドルレディ -----------------------------------------------------------
void Flame(Ink& k, P base, double h, double w, double lean, double alpha = 1) {
  // Colours always come from the candle lady's look, whatever figure calls it.
  const MonsterLook& m = MonsterOf("CandleLady");
  // The outer tongue is w to each side at the base, with its tip at (lean, -h). It dips 0.22h
  // below the base to round the bottom.
  auto outer = std::vector<P>{base + P{-w, 0}, base + P{-w * 0.9, -h * 0.4}, base + P{-w * 0.3 + lean * 0.5, -h * 0.75},
                              base + P{lean, -h}, base + P{w * 0.4 + lean * 0.6, -h * 0.6}, base + P{w, -h * 0.25},
                              base + P{w * 0.6, h * 0.15}, base + P{0, h * 0.22}};
  Glow(k, base + P{lean * 0.4, -h * 0.4}, h * 0.7, m.extra1, 0.35 * alpha);
  // A linear gradient along the flame's own axis: extra2 at the base to extra1 at the tip, both at
  // the given alpha.
  cairo_pattern_t* g = cairo_pattern_create_linear(base.x, base.y, base.x + lean, base.y - h);
  cairo_pattern_add_color_stop_rgba(g, 0, Red(m.extra2), Green(m.extra2), Blue(m.extra2), alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, Red(m.extra1), Green(m.extra1), Blue(m.extra1), alpha);
  // Clears any leftover path so the fill covers only this outline. The fill runs straight on k.cr
  // with the gradient as source.
  cairo_new_path(k.cr);
  Smooth(k.cr, outer, true);
  cairo_set_source(k.cr, g);
  cairo_fill(k.cr);
  // Drops this function's reference after the fill. Cairo keeps its own reference while the
  // pattern is the source.
  cairo_pattern_destroy(g);
  auto inner = std::vector<P>{base + P{-w * 0.45, 0}, base + P{lean * 0.5, -h * 0.55}, base + P{w * 0.45, 0},
                              base + P{0, h * 0.12}};
  // A pale inner core at 0.9 of the alpha, reaching about half the flame's height.
  k.Flat([&](cairo_t* c) { Smooth(c, inner, true); }, 0xFFF4C8, 0.9 * alpha);
}

// Uses the magic motion for both forms. The whip form overrides the near hand and elbow per attack
// frame, and the front hook draws either fire spells or the whip from the hand point.
void PaintCandleLady(cairo_t* cr, int f, bool fire) {
  const MonsterLook& m = MonsterOf("CandleLady");
  Style s = Style::Magic;
  Pose p = Motion(s, f);
  // Only attack frames 0, 1 and 2 are reshaped: hand cocked high behind, then flung forward, then
  // dropped. Frame 2 keeps the motion's elbow.
  if (!fire) {
    // The whip hand works from the shoulder: a cocked arm, a crack, a recoil.
    if (f == 0) { p.handN = {14, -136}; p.elbowN = {1, -0.3}; }
    if (f == 1) { p.handN = {-46, -100}; p.elbowN = {0.3, 1}; }
    if (f == 2) { p.handN = {-32, -82}; }
  }
  Kit kit;
  kit.scale = 1.0;
  // Wax covers every limb and the boots, so the figure reads as one candle body.
  Mat wax{m.body, m.shade, Outline(m.shade)};
  kit.skin = wax;
  kit.upperArm = wax;
  kit.foreArm = wax;
  kit.hand = wax;
  kit.thigh = wax;
  kit.shin = wax;
  kit.boot = wax;
  kit.bootTop = 0;
  kit.torso = wax;
  kit.hasBelt = false;
  kit.robe = 1;
  kit.robeMat = {Mix(m.body, m.shade, 0.25), m.shade, Outline(m.shade)};
  kit.farFist = true;
  // An empty hook, so nothing is drawn at that layer.
  kit.overLegs = [](Ink&, const Joints&, const Pose&, const Kit&) {};
  kit.chest = [m](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // A melted collar across the shoulders, drips hanging from it.
    auto collar = TorsoPts(j, {{-17, -42}, {17, -42}, {17, -36}, {12, -34}, {10, -26}, {7, -33}, {2, -32}, {0, -22},
                               {-3, -31}, {-8, -32}, {-11, -27}, {-14, -34}, {-17, -35}});
    ink.Part([&](cairo_t* c) { Smooth(c, collar, true); }, M(Mix(m.body, 0xFFFFFF, 0.35)), 2);
    // The melted hem: a ring of wax puddles around the skirt's foot.
    for (int i = 0; i < 6; ++i) {
      // Six wax puddles spaced evenly from 10 left of the far foot to 10 right of the near foot.
      // Their heights alternate -1.5 and -3. Feet at -10 and 10 give x -20 to 20 in steps of 8.
      P c{j.footF.x - 10 + i * (j.footN.x - j.footF.x + 20) / 5.0, -1.5 - (i % 2) * 1.5};
      ink.Part([&](cairo_t* g) { EllipsePath(g, c, 7, 3); }, M(Mix(m.body, m.shade, 0.3)), 1);
    }
  };
  kit.head = [m, wax](Ink& ink, const Joints& j, const Pose& pp, const Kit& kk) {
    // Flame hair rising from the crown.
    Flame(ink, j.H(2, -8), 34 + pp.flutter * 6, 13, 8 + pp.flutter * 10);
    ink.Part([&](cairo_t* c) { HeadShape(c, j, kk.build.headR); }, kk.skin, 3);
    // The wick at the crown.
    P w0 = j.H(1, -12), w1 = j.H(3, -20);
    ink.Line([&](cairo_t* c) { cairo_move_to(c, w0.x, w0.y); cairo_line_to(c, w1.x, w1.y); }, m.extra3, 2.2);
    // Closed eyes with long lashes, and a wax tear under each.
    for (double x : {-2.6, -8.7}) {
      // The far eye (x -8.7) gets a narrower lid (1.5) than the near one (2.1).
      double rx = x < -5 ? 1.5 : 2.1;
      P a = j.H(x - rx, 0.6), mm = j.H(x, 2.3), b = j.H(x + rx, 0.6);
      ink.Line([&](cairo_t* c) { cairo_move_to(c, a.x, a.y); cairo_curve_to(c, mm.x, mm.y, mm.x, mm.y, b.x, b.y); },
               Outline(m.shade), 1.4);
      P t = j.H(x - 0.2, 4.6);
      auto tear = std::vector<P>{t + P{0, -1.8}, t + P{1.2, 0.7}, t + P{0, 1.8}, t + P{-1.2, 0.7}};
      ink.Flat([&](cairo_t* c) { Smooth(c, tear, true); }, Mix(m.body, 0xFFFFFF, 0.6));
      ink.Line([&](cairo_t* c) { Smooth(c, tear, true); }, m.shade, 0.8);
    }
    // Only mouth state 1 opens the mouth; any other value draws it closed.
    DrawMouth(ink, j, pp.mouth == 1 ? 1 : 0, 0xC87A6A);
    (void)wax;
  };
  kit.front = [m, f, fire](Ink& ink, const Joints& j, const Pose&, const Kit&) {
    // The spell and whip origin is 3 units past the near hand, along the elbow-to-hand direction.
    P h = j.hN + Norm(j.hN - j.elN) * 3;
    if (fire) {
      if (f == kStand) Flame(ink, h + P{0, -2}, 10, 4, 1, 0.9);
      if (f == kDefend) {
        Glow(ink, h, 14, m.extra1, 0.6);
        // Defending, five small flames rise in a zigzag column 26 units apart.
        for (int i = 0; i < 5; ++i) Flame(ink, P{-34.0 + (i % 2) * 6, -14.0 - i * 26}, 14, 5, -2, 0.8);
      }
      if (f == 0) Flame(ink, h + P{0, -2}, 22, 8, 3);
      if (f == 1) {
        // The fireball is thrown 30 units ahead of the hand, trailing streaks.
        P ball = h + P{-30, -4};
        Streaks(ink, ball, 182, 34, 3, 7, m.extra1, 0.7);
        Flame(ink, ball + P{8, 6}, 22, 12, 20);
        Glow(ink, ball, 22, m.extra2, 0.7);
      }
      if (f == 2) {
        // The burst is at a fixed figure-space spot. Six flames ring it every 60 degrees, leaning
        // -12 to 8, with a larger central flame on top.
        P burst{-80, -98};
        Glow(ink, burst, 34, m.extra1, 0.8);
        for (int i = 0; i < 6; ++i) Flame(ink, burst + Dir(i * 60.0 + 15) * 14, 18, 6, (i - 3) * 4.0, 0.95);
        Flame(ink, burst + P{0, 6}, 30, 12, -4);
      }
      return;
    }
    // The wick whip, its tip alight.
    std::vector<P> whip;
    // Each frame's whip path starts at the hand. The default branch (frame 2 and any other value)
    // curls the lash back on itself.
    switch (f) {
      case kStand: whip = {h, h + P{-4, 16}, h + P{2, 34}, h + P{12, 44}, h + P{22, 42}}; break;
      case kDefend: whip = {h, h + P{-12, -6}, h + P{-18, 10}, h + P{-8, 20}, h + P{4, 10}}; break;
      case 0: whip = {h, h + P{18, 6}, h + P{36, 20}, h + P{48, 38}, h + P{46, 56}}; break;
      case 1: whip = {h, h + P{-18, -9}, h + P{-38, -11}, h + P{-54, -4}, h + P{-68, 5}, h + P{-78, 2}}; break;
      default: whip = {h, h + P{-14, 14}, h + P{-32, 22}, h + P{-46, 14}, h + P{-40, 2}, h + P{-28, 8}}; break;
    }
    // Two strokes along the same path: a wide dark outline, then a narrower wick-coloured core
    // over it.
    ink.Line([&](cairo_t* c) { Smooth(c, whip, false); }, Outline(m.extra3), 4.2);
    ink.Line([&](cairo_t* c) { Smooth(c, whip, false); }, m.extra3, 2.4);
    // The tip flame is larger and leans more on the crack frame.
    Flame(ink, whip.back(), f == 1 ? 14 : 9, f == 1 ? 5 : 3.5, f == 1 ? 6 : 1);
    if (f == 1) {
      Sparkle(ink, whip.back() + P{-4, 0}, 10, 0xFFF4C8, 0.95, 0);
      Swoosh(ink, h + P{0, 20}, 58, -60, -185, 8, m.extra2, 0.55);
    }
    // Every path above has at least five points, so whip[3] exists.
    if (f == 2)
      for (int i = 0; i < 4; ++i) Sparkle(ink, whip[3] + P{-10.0 - i * 7, -6.0 + (i % 2) * 10}, 3, m.extra2, 0.9, i * 25.0);
  };
  DrawHuman(cr, kit, p);
}

// ---- キラーラビット -------------------------------------------------------------
void PaintRabbit(cairo_t* cr, int f) {
  // Drawn directly, not as a human figure. Everything from tail to whiskers is built in a local
  // frame moved, turned and stretched per pose. Effects in figure space come after that frame is
  // restored.
  const MonsterLook& m = MonsterOf("KillerRabbit");
  Ink k = BeginFrame(cr, 1);
  Mat fur{m.body, m.shade, Outline(m.shade)};
  // Body pose: root on the ground under the haunch, a body tilt, a hop height.
  P root{6, 0};
  // Pose defaults: no tilt, no hop, no stretch, ears upright, fierce eye, closed mouth.
  double tilt = 0, hop = 0, stretch = 1, earBack = 0;
  bool fierce = true, open = false;
  switch (f) {
    case kStand: break;
    case kDefend: tilt = 8; stretch = 0.9; earBack = 30; fierce = false; break;
    case 0: root = {12, 0}; tilt = 14; stretch = 0.86; earBack = 40; break;
    // The spring: root moved forward, lifted 30, tipped nose-down by 24 degrees, stretched 1.28,
    // mouth open.
    case 1: root = {-34, 0}; hop = 30; tilt = -24; stretch = 1.28; earBack = 55; open = true; break;
    default: root = {-44, 0}; tilt = 10; stretch = 1.05; earBack = 20; open = true; break;
  }
  // The shadow uses root.x but ignores the hop, so it stays on the ground under a jumping rabbit.
  GroundShadow(k, 26, root.x - 4);
  if (f == 1) Streaks(k, root + P{-26, -hop - 24}, 200, 40, 4, 10, 0xFFFFFF, 0.6);
  // Matched by the restore after the whiskers. Every body part in between is in the rabbit's own
  // frame.
  cairo_save(cr);
  // The hop is subtracted because y grows downward here.
  cairo_translate(cr, root.x, root.y - hop);
  // Tilt is in degrees and converted to radians for cairo.
  cairo_rotate(cr, tilt * 3.14159 / 180);
  // Width is scaled by stretch and height by its inverse square root. At 1.28 that is 1.28 by
  // about 0.884, so the body lengthens and flattens a little rather than keeping its area.
  cairo_scale(cr, stretch, 1 / std::sqrt(stretch));
  // Tail, haunch, body, head: built from its own frame (ground under the haunch).
  k.Part([](cairo_t* c) { EllipsePath(c, {22, -22}, 7, 7); }, fur, 2);
  // The body and haunch outline sit on the local ground line y 0, under the haunch.
  k.Part([](cairo_t* c) { Smooth(c, {{-18, -4}, {-24, -26}, {-12, -42}, {6, -44}, {20, -34}, {22, -14}, {14, -2}, {-4, 0}}, true); },
         fur, 8);
  // Hind leg and big foot.
  k.Part([](cairo_t* c) { Smooth(c, {{4, -6}, {8, -26}, {20, -22}, {18, -4}, {6, 0}}, true); }, fur, 4);
  // The big hind foot lies flat along the local ground line.
  k.Part([](cairo_t* c) { Smooth(c, {{-12, 0}, {-10, -5}, {12, -5}, {16, -1}, {6, 1}}, true); }, fur, 2);
  // Front paw.
  k.Part([](cairo_t* c) { Capsule(c, {-14, -24}, {-20, -3}, 4.4, 3.6); }, fur, 2);
  // Ears: one straight, one notched, laid back as the rabbit springs.
  for (int e = 0; e < 2; ++e) {
    // The two ears start 18 degrees apart at -100 and -82 degrees. earBack adds to both, up to 55
    // in the spring.
    double a = -100 + e * 18 + earBack;
    P base{-14 + e * 6.0, -52};
    P tip = base + Dir(a) * 34;
    P side = Dir(a + 90);
    std::vector<P> ear = {base - side * 4, Lerp(base, tip, 0.5) - side * 6, tip, Lerp(base, tip, 0.5) + side * 5.5, base + side * 4};
    // The second ear gets a notch: three extra points at 72% of its length cut a V into one edge.
    if (e == 1) {
      P n = Lerp(base, tip, 0.72);
      ear = {base - side * 4, Lerp(base, tip, 0.5) - side * 6, n - side * 5, n - side * 1.5 + Dir(a) * 2, n - side * 5 + Dir(a) * 5,
             tip, Lerp(base, tip, 0.5) + side * 5.5, base + side * 4};
    }
    k.Part([&](cairo_t* c) { Smooth(c, ear, true); }, fur, 3);
    // A pink inner ear runs from 15% to 85% of the length, offset a little toward one side.
    auto inner = std::vector<P>{Lerp(base, tip, 0.15), Lerp(base, tip, 0.5) + side * 2.6, Lerp(base, tip, 0.85),
                                Lerp(base, tip, 0.5) - side * 1.8};
    k.Flat([&](cairo_t* c) { Smooth(c, inner, true); }, 0xE8B8C4, 0.9);
  }
  // Head.
  k.Part([](cairo_t* c) { Smooth(c, {{-6, -58}, {-20, -60}, {-32, -50}, {-34, -40}, {-26, -32}, {-12, -30}, {0, -38}, {2, -50}}, true); },
         fur, 5);
  // Sabre tusks.
  for (int t = 0; t < 2; ++t) {
    // Two tusks 6 units apart hang from y -36. They are 16 long with the mouth open, 13 closed.
    double x = -30 + t * 6.0;
    double len = open ? 16 : 13;
    std::vector<P> tusk = {{x - 2, -36}, {x + 2.4, -36}, {x + 1, -36 + len * 0.6}, {x - 1.5, -36 + len}, {x - 2.5, -36 + len * 0.5}};
    k.Part([&](cairo_t* c) { Smooth(c, tusk, true); }, M(m.extra1), 1);
  }
  if (open) k.Flat([](cairo_t* c) { EllipsePath(c, {-26, -34}, 5, 2.4); }, 0x5A1E2A);
  // Nose, eye and the scar across it.
  k.Flat([](cairo_t* c) { EllipsePath(c, {-33, -45}, 1.8, 1.4); }, 0xD07080);
  P eye{-22, -48};
  // The fierce eye is a bead with a dark pupil, a highlight and an angry brow. Otherwise a squint
  // stroke is drawn.
  if (fierce) {
    k.Flat([&](cairo_t* c) { EllipsePath(c, eye, 3.6, 3.2); }, m.eyes);
    k.Flat([&](cairo_t* c) { EllipsePath(c, eye + P{0.3, 0}, 1.3, 2.4); }, 0x2A0A10);
    k.Flat([&](cairo_t* c) { EllipsePath(c, eye + P{-1.2, -1.2}, 0.8, 0.7); }, 0xFFFFFF);
    k.Line([](cairo_t* c) { cairo_move_to(c, -28, -53); cairo_line_to(c, -17, -50.5); }, Outline(m.shade), 1.8);
  } else {
    k.Line([&](cairo_t* c) { cairo_move_to(c, eye.x - 3.5, eye.y); cairo_line_to(c, eye.x + 3.5, eye.y - 1); }, m.eyes, 2);
  }
  // The scar stroke crosses the eye on both eye branches.
  k.Line([](cairo_t* c) { cairo_move_to(c, -25, -55); cairo_line_to(c, -19, -41); }, 0xB05A6A, 1.4);
  // Whiskers.
  for (int i = 0; i < 2; ++i)
    k.Line([i](cairo_t* c) { cairo_move_to(c, -30, -42.0 + i * 2); cairo_line_to(c, -40, -44.0 + i * 4); }, Outline(m.shade), 0.8, 0.8);
  // Ends the rabbit's local frame. The gash marks and sparkles below are placed in plain figure
  // space.
  cairo_restore(cr);
  if (f == 2) {
    // The bite's gash marks hang in the air.
    for (int i = 0; i < 3; ++i) {
      // Three parallel claw curves, 7 units apart, hanging ahead of the landing spot.
      P a{-86.0 + i * 7, -66}, b{-96.0 + i * 7, -26};
      k.Line([&](cairo_t* c) { cairo_move_to(c, a.x, a.y); cairo_curve_to(c, a.x - 6, -50, b.x - 2, -40, b.x, b.y); }, 0xFFFFFF, 2.6, 0.85);
    }
    Sparkle(k, {-92, -46}, 9, 0xFFFFFF, 0.9, 10);
  }
  // Frame 0 adds a glint near the tusks, in figure space.
  if (f == 0) Sparkle(k, {-20, -30}, 5, 0xFFFFFF, 0.9, 0);
}

// Registration runs in this static object's constructor. The lizard and candle lady each get one
// set plus one further attack. Both come from the same painter, with the flag choosing the form.
Registrar reg([] {
  AddSet("Slime", "Mucus", PaintSlime);
  AddSet("SquidMan", "Tentacle", PaintSquidMan);
  AddSet("LizardSherman", "Spear", [](cairo_t* cr, int f) { PaintLizard(cr, f, false); });
  AddAttack("LizardSherman", "Occult", [](cairo_t* cr, int f) { PaintLizard(cr, f, true); });
  AddSet("CandleLady", "Whip", [](cairo_t* cr, int f) { PaintCandleLady(cr, f, false); });
  AddAttack("CandleLady", "Fire", [](cairo_t* cr, int f) { PaintCandleLady(cr, f, true); });
  AddSet("KillerRabbit", "Tusk", PaintRabbit);
});

}  // namespace
}  // namespace assetgen::pose
