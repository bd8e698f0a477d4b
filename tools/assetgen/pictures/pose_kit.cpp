/*
 * Builds and paints posed human battle figures with cairo, along with the weapons, shields and
 * motion effects that go with them. Motion turns a Style and a frame number into a Pose: hip,
 * feet, hand targets and weapon angle, in a frame where y = 0 is the ground, negative y points up
 * and negative x is forward. Solve turns that Pose and a Build into Joints by two-bone reach.
 * DrawHuman then paints back to front through Ink and calls the Kit's hooks at fixed points;
 * FxHook lets MotionFx ride in one of those hooks. AddSet and its helpers register each frame as a
 * 240×200 BattleCharacter_ picture.
 */
#include "pictures/pose_kit.h"

#include <algorithm>
#include <cmath>

#include "pictures/picture.h"

namespace assetgen::pose {

namespace {
constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kPi / 180.0; }
double Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
}  // namespace

// ---- Geometry ----------------------------------------------------------------
double Len(P a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// A vector shorter than 1e-9 returns {0, 1} instead of dividing by zero, so callers always get a
// unit vector.
P Norm(P a) {
  double l = Len(a);
  return l > 1e-9 ? a * (1.0 / l) : P{0, 1};
}
// Angles follow cairo's screen axes: 0° is +x and 90° is +y, which points down. So Dir(-90) = {0,
// -1} points up and Dir(180) points forward.
P Dir(double deg) { return {std::cos(Rad(deg)), std::sin(Rad(deg))}; }
// The standard rotation matrix. Because y points down, a positive angle turns clockwise on screen,
// e.g. Rot({1,0}, 90) = {0,1}.
P Rot(P a, double deg) {
  double c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}
P Lerp(P a, P b, double t) { return a + (b - a) * t; }
// The inverse of Dir, giving degrees in (-180, 180]. MotionFx relies on this range when it unwraps
// swing angles.
double AngleOf(P a) { return std::atan2(a.y, a.x) * 180.0 / kPi; }

// ---- Colours -----------------------------------------------------------------
Mat M(Hex base) { return {base, cast::Shade(base), cast::Outline(base)}; }
// The skin's shade leans 8% toward a fixed tint, and its outline comes from the shadow tone rather
// than the base.
Mat M(cast::Skin s) { return {s.base, cast::Mix(s.shadow, 0x8A5A7A, 0.08), cast::Outline(s.shadow)}; }
// Only the base is lightened, by 8% toward white; shade and outline still come from the
// unlightened colour.
Mat Shiny(Hex base) { return {cast::Mix(base, 0xFFFFFF, 0.08), cast::Shade(base), cast::Outline(base)}; }
void SetHex(cairo_t* cr, Hex c, double alpha) {
  cairo_set_source_rgba(cr, cast::Red(c), cast::Green(c), cast::Blue(c), alpha);
}

// ---- Paths -------------------------------------------------------------------
void Capsule(cairo_t* cr, P a, P b, double ra, double rb) {
  P d = b - a;
  double l = Len(d);
  // When the ends coincide, the direction is undefined, so a single circle of the larger radius is
  // drawn instead.
  if (l < 1e-6) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, a.x, a.y, std::max(ra, rb), 0, 2 * kPi);
    cairo_close_path(cr);
    return;
  }
  double ang = std::atan2(d.y, d.x);
  // Tangent correction for unequal end radii.
  double off = std::asin(std::clamp((ra - rb) / l, -0.95, 0.95));
  cairo_new_sub_path(cr);
  // The far end's arc sweeps round the tip, from one side of the axis to the other. The second arc
  // then covers the back of a, so the straight sides are the implied lines between the arcs.
  cairo_arc(cr, b.x, b.y, rb, ang - kPi / 2 - off, ang + kPi / 2 + off);
  cairo_arc(cr, a.x, a.y, ra, ang + kPi / 2 + off, ang + 3 * kPi / 2 - off);
  cairo_close_path(cr);
}

// Draws a unit circle under a temporary translate, rotate and scale. cairo stores path points in
// device space, so the ellipse survives cairo_restore, and a later stroke uses the unscaled line
// width.
void EllipsePath(cairo_t* cr, P c, double rx, double ry, double rotDeg) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, Rad(rotDeg));
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// A closed straight-edged polygon. An empty list leaves the current path untouched.
void Poly(cairo_t* cr, const std::vector<P>& pts) {
  if (pts.empty()) return;
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  cairo_close_path(cr);
}

// Draws a uniform Catmull-Rom spline through every point as cubic Béziers, with control points p1
// + (p2 - p0)/6 and p2 - (p3 - p1)/6. Fewer than two points draw nothing.
void Smooth(cairo_t* cr, const std::vector<P>& pts, bool closed) {
  std::size_t n = pts.size();
  if (n < 2) return;
  // Closed shapes wrap indices in both directions, so at(-1) is the last point; the double modulo
  // handles negative i. Open shapes clamp, repeating the end points.
  auto at = [&](long i) -> P {
    if (closed) return pts[static_cast<std::size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                                    static_cast<long>(n))];
    return pts[static_cast<std::size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
  };
  cairo_move_to(cr, pts[0].x, pts[0].y);
  // A closed shape needs n segments, the last one returning to pts[0]. An open one needs n - 1.
  long segs = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
  for (long i = 0; i < segs; ++i) {
    P p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    P c1 = p1 + (p2 - p0) * (1.0 / 6.0);
    P c2 = p2 - (p3 - p1) * (1.0 / 6.0);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
  }
  if (closed) cairo_close_path(cr);
}

// Samples the same open Catmull-Rom curve as Smooth into a polyline, per points per segment plus
// the final point. So 4 points at per = 8 give 3×8 + 1 = 25 samples; fewer than 2 points are
// returned as they are.
std::vector<P> SampleSmooth(const std::vector<P>& pts, int per) {
  std::size_t n = pts.size();
  if (n < 2) return pts;
  auto at = [&](long i) { return pts[static_cast<std::size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))]; };
  std::vector<P> out;
  for (long i = 0; i + 1 < static_cast<long>(n); ++i) {
    P p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    for (int s = 0; s < per; ++s) {
      double t = static_cast<double>(s) / per, t2 = t * t, t3 = t2 * t;
      // The Catmull-Rom polynomial in t. At t = 0 it yields exactly p1, so each segment starts on
      // a control point.
      out.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                    0.5);
    }
  }
  out.push_back(pts.back());
  return out;
}

// Scales each point in its local axes first, then rotates by deg and moves it to o. Weapon shapes
// are written along +x from the grip and placed this way.
std::vector<P> Place(const std::vector<P>& pts, P o, double deg, double sx, double sy) {
  std::vector<P> r;
  r.reserve(pts.size());
  for (P p : pts) r.push_back(o + Rot({p.x * sx, p.y * sy}, deg));
  return r;
}

// ---- Ink ---------------------------------------------------------------------
void Ink::Cel(const PathFn& path, const Mat& m, double depth) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  cairo_clip(cr);
  SetHex(cr, m.shade);
  cairo_paint(cr);
  cairo_translate(cr, -depth * 0.55, -depth * 0.85);
  cairo_new_path(cr);
  path(cr);
  SetHex(cr, m.base);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

// A cel-shaded fill followed by a 2 px outline in the material's line colour. Nearly every solid
// part of the figure goes through this.
void Ink::Part(const PathFn& path, const Mat& m, double depth) {
  Cel(path, m, depth);
  Outline(path, m.line, 2);
}

void Ink::Flat(const PathFn& path, Hex c, double alpha) {
  cairo_new_path(cr);
  path(cr);
  SetHex(cr, c, alpha);
  cairo_fill(cr);
}

// Divides px by the scale s because BeginFrame scaled the context, so widths stay in device
// pixels. For example, px = 2 at s = 1.25 gives a 1.6 user-unit line.
void Ink::Line(const PathFn& path, Hex c, double px, double alpha) {
  cairo_new_path(cr);
  path(cr);
  SetHex(cr, c, alpha);
  cairo_set_line_width(cr, px / s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void Ink::Outline(const PathFn& path, Hex c, double px) { Line(path, c, px, 1); }

// An elliptical highlight filled with the shine tone derived from base.
void Ink::Shine(P c, double rx, double ry, double rotDeg, Hex base, double alpha) {
  Flat([&](cairo_t* g) { EllipsePath(g, c, rx, ry, rotDeg); }, cast::Shine(base), alpha);
}

// ---- Effects -----------------------------------------------------------------
void Swoosh(Ink& k, P c, double r, double a0, double a1, double thick, Hex col, double alpha) {
  // Paints a curved trail around c at radius r from angle a0 to a1. The band is 0 wide at a0 and
  // thick wide at a1, growing as t^0.7, and it ends with a white leading edge.
  cairo_t* cr = k.cr;
  const int n = 28;
  // Slightly flattened: a swing reads wider than it is tall.
  auto Sq = [](double deg) { P d = Dir(deg); return P{d.x, d.y * 0.84}; };
  std::vector<P> outer, inner;
  for (int i = 0; i <= n; ++i) {
    double t = static_cast<double>(i) / n;
    double a = a0 + (a1 - a0) * t;
    double w = thick * std::pow(t, 0.7);
    outer.push_back(c + Sq(a) * r);
    inner.push_back(c + Sq(a) * (r - w));
  }
  // The band, fading in from the start of the swing.
  cairo_pattern_t* mesh = cairo_pattern_create_mesh();
  for (int i = 0; i < n; ++i) {
    double t0 = static_cast<double>(i) / n, t1 = static_cast<double>(i + 1) / n;
    P o0 = c + Sq(a0 + (a1 - a0) * t0) * (r + 2), o1 = c + Sq(a0 + (a1 - a0) * t1) * (r + 2);
    P i0 = c + Sq(a0 + (a1 - a0) * t0) * (r - thick - 2), i1 = c + Sq(a0 + (a1 - a0) * t1) * (r - thick - 2);
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, o0.x, o0.y);
    cairo_mesh_pattern_line_to(mesh, o1.x, o1.y);
    cairo_mesh_pattern_line_to(mesh, i1.x, i1.y);
    cairo_mesh_pattern_line_to(mesh, i0.x, i0.y);
    double al0 = alpha * t0 * t0, al1 = alpha * t1 * t1;
    auto corner = [&](int idx, double a, double inside) {
      Hex cc = cast::Mix(col, 0xFFFFFF, inside);
      cairo_mesh_pattern_set_corner_color_rgba(mesh, idx, cast::Red(cc), cast::Green(cc), cast::Blue(cc), a);
    };
    // Outer corners are mixed 60% toward white. Inner corners keep the plain colour at 35% of the
    // outer alpha, so the band fades toward the centre of the arc.
    corner(0, al0, 0.6);
    corner(1, al1, 0.6);
    corner(2, al1 * 0.35, 0);
    corner(3, al0 * 0.35, 0);
    cairo_mesh_pattern_end_patch(mesh);
  }
  cairo_save(cr);
  cairo_new_path(cr);
  // The clip runs along the outer edge forward and back along the inner edge, forming the tapering
  // band the mesh is painted through.
  cairo_move_to(cr, outer[0].x, outer[0].y);
  for (int i = 1; i <= n; ++i) cairo_line_to(cr, outer[i].x, outer[i].y);
  for (int i = n; i >= 0; --i) cairo_line_to(cr, inner[i].x, inner[i].y);
  cairo_close_path(cr);
  cairo_clip(cr);
  cairo_set_source(cr, mesh);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(mesh);
  // A bright leading edge along the outside of the arc's last half.
  k.Line(
      [&](cairo_t* g) {
        // n / 2 = 14, so the bright edge covers samples 14 to 28, the second half of the swing.
        cairo_move_to(g, outer[n / 2].x, outer[n / 2].y);
        for (int i = n / 2 + 1; i <= n; ++i) cairo_line_to(g, outer[i].x, outer[i].y);
      },
      0xFFFFFF, 1.6, alpha * 0.8);
}

// Draws n speed lines behind tip, pointing opposite to deg. Each is a gradient that fades from
// alpha at the tip end to 0.
void Streaks(Ink& k, P tip, double deg, double len, int n, double spread, Hex col, double alpha) {
  P back = Dir(deg + 180), side = Dir(deg + 90);
  for (int i = 0; i < n; ++i) {
    // Spreads the lines evenly across -1..1 sideways. For n = 5, f = -1, -0.5, 0, 0.5, 1; a single
    // line is centred, which avoids dividing by zero.
    double f = n == 1 ? 0 : (static_cast<double>(i) / (n - 1) - 0.5) * 2;  // -1..1
    // Outer lines are up to 35% shorter and start up to 4 units further back. Odd-indexed lines
    // are also 75% as long and thinner, so the set looks uneven.
    double l = len * (1.0 - 0.35 * std::fabs(f)) * (i % 2 ? 0.75 : 1.0);
    P a = tip + side * (f * spread) + back * (6 + 4 * std::fabs(f));
    P b = a + back * l;
    cairo_pattern_t* pat = cairo_pattern_create_linear(a.x, a.y, b.x, b.y);
    cairo_pattern_add_color_stop_rgba(pat, 0, cast::Red(col), cast::Green(col), cast::Blue(col), alpha);
    cairo_pattern_add_color_stop_rgba(pat, 1, cast::Red(col), cast::Green(col), cast::Blue(col), 0);
    cairo_new_path(k.cr);
    cairo_move_to(k.cr, a.x, a.y);
    cairo_line_to(k.cr, b.x, b.y);
    cairo_set_source(k.cr, pat);
    cairo_set_line_width(k.cr, (i % 2 ? 1.5 : 2.2) / k.s);
    cairo_set_line_cap(k.cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(k.cr);
    cairo_pattern_destroy(pat);
  }
}

// A radial fade: full alpha at the centre, 55% of it at 0.35 r, and clear at r.
void Glow(Ink& k, P c, double r, Hex col, double alpha) {
  cairo_pattern_t* pat = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, r);
  double R = cast::Red(col), G = cast::Green(col), B = cast::Blue(col);
  cairo_pattern_add_color_stop_rgba(pat, 0, R, G, B, alpha);
  cairo_pattern_add_color_stop_rgba(pat, 0.35, R, G, B, alpha * 0.55);
  cairo_pattern_add_color_stop_rgba(pat, 1, R, G, B, 0);
  cairo_new_path(k.cr);
  cairo_arc(k.cr, c.x, c.y, r, 0, 2 * kPi);
  cairo_set_source(k.cr, pat);
  cairo_fill(k.cr);
  cairo_pattern_destroy(pat);
}

// An eight-point star: four long tips of length r alternating with four short ones of 0.22 r. With
// rotDeg 0 the first tip points straight up.
void Sparkle(Ink& k, P c, double r, Hex col, double alpha, double rotDeg) {
  std::vector<P> pts;
  for (int i = 0; i < 8; ++i) {
    double rr = i % 2 ? r * 0.22 : r;
    pts.push_back(c + Dir(rotDeg + 45.0 * i - 90) * rr);
  }
  k.Flat([&](cairo_t* g) { Poly(g, pts); }, col, alpha);
}

// A flat ellipse centred just below the ground line, 15% as tall as it is wide.
void GroundShadow(Ink& k, double rx, double cx) {
  k.Flat([&](cairo_t* g) { EllipsePath(g, {cx, 0.5}, rx, rx * 0.15); }, 0x2A1E3C, 0.26);
}

// Draws a tapering ribbon along the smoothed centre line. Its width goes linearly from w0 to w1
// across the samples, and it ends in a point w1/2 beyond the last sample. Fewer than two centre
// points draw nothing.
void Strand(Ink& k, const std::vector<P>& centre, double w0, double w1, const Mat& m, double depth) {
  auto c = SampleSmooth(centre, 8);
  std::size_t n = c.size();
  if (n < 2) return;
  std::vector<P> left, right;
  for (std::size_t i = 0; i < n; ++i) {
    // The tangent is a central difference between neighbouring samples, one-sided at either end.
    // The sides are offset along its normal.
    P d = Norm(c[std::min(i + 1, n - 1)] - c[i == 0 ? 0 : i - 1]);
    P nrm = Rot(d, 90);
    double t = static_cast<double>(i) / (n - 1);
    double w = (w0 + (w1 - w0) * t) * 0.5;
    left.push_back(c[i] + nrm * w);
    right.push_back(c[i] - nrm * w);
  }
  P tipDir = Norm(c[n - 1] - c[n - 2]);
  k.Part(
      [&](cairo_t* g) {
        cairo_move_to(g, left[0].x, left[0].y);
        for (std::size_t i = 1; i < n; ++i) cairo_line_to(g, left[i].x, left[i].y);
        P tip = c[n - 1] + tipDir * (w1 * 0.5);
        cairo_line_to(g, tip.x, tip.y);
        for (std::size_t i = n; i-- > 0;) cairo_line_to(g, right[i].x, right[i].y);
        cairo_close_path(g);
      },
      m, depth);
}

// ---- Skeleton ----------------------------------------------------------------
namespace {
// Two-bone reach from root toward target; the joint bends to the hint's side.
void Reach2(P root, P target, double a, double b, P hint, P& joint, P& end) {
  // Clamps the distance so the triangle always exists. It stays at least |a - b| + 0.5 and at most
  // a + b - 0.05, so an unreachable target leaves the limb nearly straight and the end short of
  // it.
  P d = target - root;
  double dist = std::clamp(Len(d), std::fabs(a - b) + 0.5, a + b - 0.05);
  P u = Norm(d);
  // The law of cosines gives the angle at the root. For a = b = 20 and dist = 30, cosA = 0.75 and
  // A ≈ 41.4°.
  double cosA = (a * a + dist * dist - b * b) / (2 * a * dist);
  double A = std::acos(std::clamp(cosA, -1.0, 1.0)) * 180.0 / kPi;
  P j1 = root + Rot(u, A) * a, j2 = root + Rot(u, -A) * a;
  // Of the two mirror-image joints, the one whose offset from the other points along hint wins. A
  // hint of {-1, 0} bends knees forward.
  joint = Dot(j1 - j2, hint) >= 0 ? j1 : j2;
  // The end lies on the straight line to the target at the clamped distance, not necessarily on
  // the target.
  end = root + u * dist;
}
}  // namespace

// Torso-local coordinates: x runs across the body and y runs along it from the hip, negative
// toward the neck. So T(0, -torso) is exactly the neck.
P Joints::T(double x, double y) const { return hip + Dir(torsoDeg + 90) * x + Dir(torsoDeg) * (-y); }
// The same mapping as T, around the head centre along the head's axis. In it, negative x is the
// face side.
P Joints::H(double x, double y) const { return headC + Dir(headDeg + 90) * x + Dir(headDeg) * (-y); }

// Lean 0 stands upright. A positive lean tilts the torso toward -x: lean 20 gives Dir(-110) ≈
// (-0.34, -0.94). Tilt adds to that for the head.
Joints Solve(const Pose& p, const Build& b) {
  Joints j;
  j.hip = p.hip;
  j.torsoDeg = -90 - p.lean;
  j.headDeg = j.torsoDeg - p.tilt;
  j.neck = p.hip + Dir(j.torsoDeg) * b.torso;
  j.headC = j.neck + Dir(j.headDeg) * (b.neck + b.headR * 0.8);
  j.shN = j.T(b.shoulder * 0.5, -b.torso + 5);
  j.shF = j.T(-b.shoulder * 0.42, -b.torso + 5);
  j.hipN = j.T(b.hips * 0.42, -1);
  j.hipF = j.T(-b.hips * 0.42, -1);
  Reach2(j.shN, p.handN, b.upperArm, b.foreArm, p.elbowN, j.elN, j.hN);
  // A non-zero grip2 makes the hold two-handed. The far hand is aimed grip2 units along the weapon
  // from the near hand, and handF is ignored.
  P farTarget = p.grip2 != 0 ? j.hN + Dir(p.weapon) * p.grip2 : p.handF;
  Reach2(j.shF, farTarget, b.upperArm, b.foreArm, p.elbowF, j.elF, j.hF);
  j.footN = p.footN;
  j.footF = p.footF;
  // Ankles are aimed 5 units above the foot point, or 8 with the heel raised.
  P ankN = p.footN + P{0, p.heelUpN ? -8.0 : -5.0};
  P ankF = p.footF + P{0, p.heelUpF ? -8.0 : -5.0};
  Reach2(j.hipN, ankN, b.thigh, b.shin, {-1, 0}, j.knN, j.anN);
  Reach2(j.hipF, ankF, b.thigh, b.shin, {-1, 0}, j.knF, j.anF);
  return j;
}

// ---- Weapons -----------------------------------------------------------------
namespace {
// Lengths used when a Weapon's len is zero or negative.
double DefaultLen(Arm a) {
  switch (a) {
    case Arm::Sword: return 46;
    case Arm::Sabre: return 48;
    case Arm::Greatsword: return 70;
    case Arm::Knife: return 20;
    case Arm::Axe: return 44;
    case Arm::GreatAxe: return 62;
    case Arm::TwinAxe: return 60;
    case Arm::Spear: return 66;
    case Arm::Lance: return 88;
    case Arm::Halberd: return 84;
    case Arm::Staff: return 52;
    case Arm::Bow: return 34;
    case Arm::Flask: return 8;
    case Arm::None: return 0;
  }
  return 0;
}
}  // namespace

// The grip-to-tip distance that effects aim at, made of the length plus a per-kind allowance for
// what is drawn past it. A default spear gives 66 + 14 = 80.
double Reach(const Weapon& w) {
  double l = w.len > 0 ? w.len : DefaultLen(w.kind);
  switch (w.kind) {
    case Arm::Sword: case Arm::Sabre: case Arm::Greatsword: case Arm::Knife: return l + 6;
    case Arm::Spear: return l + 14;
    case Arm::Halberd: return l + 16;
    default: return l;
  }
}

// Draws a weapon in its own axes, x along deg from the grip g and y across it. The helper lambdas
// place polygons, closed splines and shafts in that frame. Kinds None and Bow draw nothing here.
void DrawWeapon(Ink& k, const Weapon& w, P g, double deg) {
  if (w.kind == Arm::None || w.kind == Arm::Bow) return;
  double L = w.len > 0 ? w.len : DefaultLen(w.kind);
  auto pts = [&](std::vector<P> v) { return Place(v, g, deg); };
  auto part = [&](std::vector<P> v, const Mat& m, double depth = 1.5) {
    auto q = pts(std::move(v));
    k.Part([&](cairo_t* c) { Poly(c, q); }, m, depth);
  };
  auto smooth = [&](std::vector<P> v, const Mat& m, double depth = 1.5) {
    auto q = pts(std::move(v));
    k.Part([&](cairo_t* c) { Smooth(c, q, true); }, m, depth);
  };
  auto shaft = [&](double x0, double x1, double r, const Mat& m) {
    P a = g + Dir(deg) * x0, b = g + Dir(deg) * x1;
    k.Part([&](cairo_t* c) { Capsule(c, a, b, r, r); }, m, 1);
  };
  auto at = [&](double x, double y) { return g + Rot({x, y}, deg); };
  auto gem = [&](double x, double r) {
    if (!w.gem) return;
    P c = at(x, 0);
    k.Part([&](cairo_t* cc) { EllipsePath(cc, c, r, r); }, M(w.gem), r * 0.6);
    k.Shine(c + P{-r * 0.35, -r * 0.35}, r * 0.35, r * 0.3, 0, w.gem, 0.8);
  };
  switch (w.kind) {
    case Arm::Sword:
    case Arm::Greatsword:
    case Arm::Knife: {
      // Per-kind blade half-width, guard half-height and pommel distance behind the grip.
      double hw = w.kind == Arm::Greatsword ? 4.2 : (w.kind == Arm::Knife ? 2.7 : 2.8);
      double guard = w.kind == Arm::Greatsword ? 9 : (w.kind == Arm::Knife ? 4 : 6.5);
      double back = w.kind == Arm::Greatsword ? 13 : (w.kind == Arm::Knife ? 5 : 7);
      // The blade starts 5 past the grip and tapers to its point over the last 2.6 half-widths.
      part({{5, -hw}, {5 + L - hw * 2.6, -hw}, {5 + L, 0}, {5 + L - hw * 2.6, hw}, {5, hw}}, w.blade, hw * 0.6);
      k.Line([&](cairo_t* c) { P a = at(7, -hw * 0.15), b = at(3 + L - hw * 3, -hw * 0.15);
                               cairo_move_to(c, a.x, a.y); cairo_line_to(c, b.x, b.y); },
             cast::Shine(w.blade.base), 1.1, 0.9);
      shaft(-back + 1.5, 3, 1.9, w.haft);
      part({{3, -guard}, {5.5, -guard}, {5.5, guard}, {3, guard}}, w.trim, 1);
      // The pommel is the gem when one is set, otherwise a trim-coloured disc.
      if (w.gem) gem(-back, 2.8);
      else k.Part([&](cairo_t* c) { P p = at(-back, 0); EllipsePath(c, p, 2.4, 2.4); }, w.trim, 1);
      break;
    }
    case Arm::Sabre: {
      // Nine samples along the back edge, which curves up by 6t². The edge then returns along the
      // cutting side, with its last sample pulled 4 units in to cut the point.
      std::vector<P> b;
      for (int i = 0; i <= 8; ++i) {
        double t = i / 8.0, x = 5 + L * t, y = -6.0 * t * t;
        b.push_back({x, y - 2.6 * (1 - t * 0.6)});
      }
      for (int i = 8; i >= 0; --i) {
        double t = i / 8.0, x = 5 + L * t, y = -6.0 * t * t;
        b.push_back({x - (i == 8 ? 4 : 0), y + 2.4 * (1 - t)});
      }
      auto q = pts(b);
      k.Part([&](cairo_t* c) { Poly(c, q); }, w.blade, 1.2);
      shaft(-6, 3, 1.9, w.haft);
      // A knuckle bow.
      k.Line([&](cairo_t* c) { P a = at(4, -4), m = at(-1, -7), e = at(-6, -2);
                               cairo_move_to(c, a.x, a.y); cairo_curve_to(c, m.x, m.y, m.x, m.y, e.x, e.y); },
             w.trim.line, 3.4);
      k.Line([&](cairo_t* c) { P a = at(4, -4), m = at(-1, -7), e = at(-6, -2);
                               cairo_move_to(c, a.x, a.y); cairo_curve_to(c, m.x, m.y, m.x, m.y, e.x, e.y); },
             w.trim.base, 1.6);
      part({{3, -5}, {5.5, -5}, {5.5, 4}, {3, 4}}, w.trim, 1);
      break;
    }
    case Arm::Axe:
    case Arm::GreatAxe:
    case Arm::TwinAxe: {
      // Great and twin axes scale every head dimension by 1.45.
      double s = w.kind == Arm::Axe ? 1.0 : 1.45;
      shaft(-10 * s, L + 2, w.kind == Arm::Axe ? 2.0 : 2.6, w.haft);
      // side = 1 puts the blade on the -y side of the haft and -1 mirrors it.
      auto blade = [&](double side) {
        smooth({{L - 9 * s, -2 * side},
                {L - 13 * s, -8 * s * side},
                {L - 17 * s, -16 * s * side},
                {L - 4 * s, -14.5 * s * side},
                {L + 6 * s, -17 * s * side},
                {L + 3.5 * s, -9 * s * side},
                {L + 0.5 * s, -2 * side}},
               w.blade, 2.2);
        k.Line([&](cairo_t* c) { P a = at(L - 15 * s, -14.5 * s * side), m = at(L - 4 * s, -13 * s * side),
                                   e = at(L + 4.5 * s, -15.5 * s * side);
                                 cairo_move_to(c, a.x, a.y); cairo_curve_to(c, m.x, m.y, m.x, m.y, e.x, e.y); },
               cast::Shine(w.blade.base), 1.3, 0.9);
      };
      blade(1);
      // Twin axes get a mirrored second blade; the others get a small back spike instead.
      if (w.kind == Arm::TwinAxe) blade(-1);
      else part({{L - 5 * s, 1.5}, {L - 2 * s, 7 * s}, {L + 1 * s, 1.5}}, w.blade, 1);  // back spike
      part({{L - 10 * s, -3 * s}, {L + 2 * s, -3 * s}, {L + 2 * s, 3 * s}, {L - 10 * s, 3 * s}}, w.trim, 1.2);
      if (w.gem) gem(L - 4 * s, 2.2 * s);
      break;
    }
    case Arm::Spear: {
      shaft(-42, L, 1.8, w.haft);
      smooth({{L - 3, 0}, {L + 2, -3.6}, {L + 9, -2.6}, {L + 16, 0}, {L + 9, 2.6}, {L + 2, 3.6}}, w.blade, 1.3);
      part({{L - 5, -2.6}, {L - 1, -2.6}, {L - 1, 2.6}, {L - 5, 2.6}}, w.trim, 0.8);
      k.Part([&](cairo_t* c) { P p = at(-42, 0); EllipsePath(c, p, 2.4, 2.4); }, w.trim, 0.8);
      break;
    }
    case Arm::Lance: {
      // A cone from 8.5 half-width at x = 6 to a point at L + 4.
      part({{6, -8.5}, {L, -0.6}, {L + 4, 0}, {L, 0.6}, {6, 8.5}}, w.blade, 3);
      // Zigzag bands on the cone.
      for (int z = 0; z < 3; ++z) {
        // Three bands at x = 18, 38 and 58, their height following the cone's taper. With the
        // default L = 88, the first band's h0 = 8.5 × (1 - 12/82) ≈ 7.26.
        double x0 = 18 + z * 20;
        double h0 = 8.5 * (1 - (x0 - 6) / (L - 6)), h1 = 8.5 * (1 - (x0 + 8 - 6) / (L - 6));
        auto q = pts({{x0, -h0}, {x0 + 5, h0 * 0.1}, {x0 + 2, -h0 * 0.1}, {x0 + 8, h1}, {x0 + 10, h1 * 0.7},
                      {x0 + 4, -h0 * 0.0}, {x0 + 7, -h0 * 0.3}, {x0 + 3, -h0}});
        // The bands use the gem colour, or a fixed yellow when there is no gem.
        k.Flat([&](cairo_t* c) { Poly(c, q); }, w.gem ? w.gem : 0xF0D040, 0.95);
      }
      // The outline is stroked again after the bands so they sit inside it.
      k.Outline([&](cairo_t* c) { auto q = pts({{6, -8.5}, {L, -0.6}, {L + 4, 0}, {L, 0.6}, {6, 8.5}}); Poly(c, q); },
                w.blade.line);
      shaft(-14, 6, 2.2, w.haft);
      smooth({{2, -11}, {6, -10}, {7, 0}, {6, 10}, {2, 11}, {1, 0}}, w.trim, 1.5);  // vamplate
      break;
    }
    case Arm::Halberd: {
      // The shaft runs from 52 behind the grip to L + 4, under the spike.
      shaft(-52, L + 4, 2.4, w.haft);
      // Top spike.
      smooth({{L + 2, 0}, {L + 6, -3}, {L + 20, 0}, {L + 6, 3}}, w.blade, 1.2);
      // Crescent blade on the cutting side, hook on the back.
      smooth({{L - 20, -2.5}, {L - 26, -14}, {L - 22, -26}, {L - 10, -22}, {L + 2, -25}, {L + 4, -13},
              {L + 0, -2.5}},
             w.blade, 3);
      k.Line([&](cairo_t* c) { P a = at(L - 22, -24), m = at(L - 10, -20), e = at(L + 1, -23);
                               cairo_move_to(c, a.x, a.y); cairo_curve_to(c, m.x, m.y, m.x, m.y, e.x, e.y); },
             cast::Shine(w.blade.base), 1.5, 0.9);
      part({{L - 10, 2}, {L - 4, 12}, {L - 1, 11}, {L - 2, 2}}, w.blade, 1);
      part({{L - 22, -3.4}, {L + 2, -3.4}, {L + 2, 3.4}, {L - 22, 3.4}}, w.trim, 1.2);
      // Filigree rings down the shaft.
      for (double x : {L - 30.0, 0.0, -44.0})
        part({{x - 2, -3.2}, {x + 2, -3.2}, {x + 2, 3.2}, {x - 2, 3.2}}, w.trim, 0.8);
      if (w.gem) gem(L - 10, 3.2);
      break;
    }
    case Arm::Staff: {
      shaft(-44, L - 2, 2.0, w.haft);
      part({{L - 6, -3}, {L - 1, -3.6}, {L - 1, 3.6}, {L - 6, 3}}, w.trim, 1);
      if (w.gem) {
        // The crystal, its shine and its prongs are drawn only when a gem colour is set; otherwise
        // the staff ends at its trim cap.
        std::vector<P> cr = {{L - 1, 0}, {L + 6, -5}, {L + 16, 0}, {L + 6, 5}};
        auto q = pts(cr);
        k.Part([&](cairo_t* c) { Poly(c, q); }, M(w.gem), 2);
        k.Shine(at(L + 5, -1.5), 2.2, 1.2, deg, w.gem, 0.85);
        // Two prongs cradle the crystal.
        for (double side : {-1.0, 1.0})
          k.Line([&](cairo_t* c) { P a = at(L - 2, 3 * side), m = at(L + 3, 8 * side), e = at(L + 8, 5.5 * side);
                                   cairo_move_to(c, a.x, a.y); cairo_curve_to(c, m.x, m.y, m.x, m.y, e.x, e.y); },
                 w.trim.line, 2.2);
      }
      break;
    }
    case Arm::Flask: {
      // Placed a little off the grip in weapon axes: neck, round body, then liquid in the gem
      // colour or a fixed green, and a white glint.
      P c = at(3, -7);
      k.Part([&](cairo_t* cc) { Capsule(cc, at(2, -1), at(2, -9), 1.8, 1.8); }, M(0xDDE8EE), 0.6);
      k.Part([&](cairo_t* cc) { EllipsePath(cc, c + Dir(deg) * 3, 5.2, 5.2); }, M(0xDDE8EE), 1);
      k.Flat([&](cairo_t* cc) { EllipsePath(cc, c + Dir(deg) * 4.2, 3.8, 3.4, deg); }, w.gem ? w.gem : 0x7BC043, 0.95);
      k.Shine(c + Dir(deg) * 2 + P{-1.5, -1.5}, 1.2, 0.8, 0, 0xFFFFFF, 0.9);
      break;
    }
    default: break;
  }
}

// The shaft is stroked as a 3 px dark line under a 1.4 px light one. The head is placed at the tip
// and two mirrored fletchings sit at the nock.
void DrawArrow(Ink& k, P nock, double deg, double len, const Weapon& w) {
  P tip = nock + Dir(deg) * len;
  k.Line([&](cairo_t* c) { cairo_move_to(c, nock.x, nock.y); cairo_line_to(c, tip.x, tip.y); }, w.haft.line, 3);
  k.Line([&](cairo_t* c) { cairo_move_to(c, nock.x, nock.y); cairo_line_to(c, tip.x, tip.y); }, 0xD8C8A0, 1.4);
  auto head = Place({{0, -2.6}, {7, 0}, {0, 2.6}, {1.5, 0}}, tip, deg);
  k.Part([&](cairo_t* c) { Poly(c, head); }, M(0xC0C6D0), 0.8);
  for (double side : {-1.0, 1.0}) {
    auto f = Place({{1, 0}, {-3, 3.5 * side}, {-8, 3.2 * side}, {-6, 0}}, nock, deg);
    k.Part([&](cairo_t* c) { Poly(c, f); }, w.trim, 0.6);
  }
}

void DrawBow(Ink& k, const Weapon& w, P grip, double deg, P pull, double draw, bool arrow) {
  // The stave crosses deg at the grip, with tips L either side. The tips are pulled back by curl,
  // which grows from 9 to 14 as draw goes from 0 to 1; the default L of 34 at full draw gives 14.
  double L = w.len > 0 ? w.len : DefaultLen(Arm::Bow);
  double curl = 9 + 5 * draw;
  P fwd = Dir(deg), side = Dir(deg + 90);
  P t1 = grip - side * L - fwd * curl, t2 = grip + side * L - fwd * curl;
  P m1 = grip - side * (L * 0.55) + fwd * 1.5, m2 = grip + side * (L * 0.55) + fwd * 1.5;
  // The string first: it runs behind the stave.
  P nock = draw > 0.01 ? pull : Lerp(t1, t2, 0.5);
  if (w.gem) {
    // A glowing string.
    k.Line([&](cairo_t* c) { cairo_move_to(c, t1.x, t1.y); cairo_line_to(c, nock.x, nock.y); cairo_line_to(c, t2.x, t2.y); },
           w.gem, 5, 0.35);
    k.Line([&](cairo_t* c) { cairo_move_to(c, t1.x, t1.y); cairo_line_to(c, nock.x, nock.y); cairo_line_to(c, t2.x, t2.y); },
           w.gem, 2.6, 0.6);
  }
  k.Line([&](cairo_t* c) { cairo_move_to(c, t1.x, t1.y); cairo_line_to(c, nock.x, nock.y); cairo_line_to(c, t2.x, t2.y); },
         0xF4EEDC, 1.1, 0.95);
  std::vector<P> stave = {t1 + side * 0.0 - fwd * 2.5, m1, grip, m2, t2 - fwd * 2.5};
  // The stave is stroked dark and wide, then lighter and narrower on top. Only its first half gets
  // the shine line.
  k.Line([&](cairo_t* c) { Smooth(c, stave, false); }, w.haft.line, 6);
  k.Line([&](cairo_t* c) { Smooth(c, stave, false); }, w.haft.base, 3.6);
  k.Line([&](cairo_t* c) { Smooth(c, {stave[0], stave[1], stave[2]}, false); }, cast::Shine(w.haft.base), 1.2, 0.7);
  for (P t : {t1, t2}) k.Part([&](cairo_t* c) { EllipsePath(c, t, 2, 2); }, w.trim, 0.6);
  k.Part([&](cairo_t* c) { Capsule(c, grip - side * 4, grip + side * 4, 2.6, 2.6); }, w.trim, 0.8);
  // The arrow runs from the nock through the grip and 12 beyond.
  if (arrow) DrawArrow(k, nock, deg, Len(grip - nock) + 12, w);
}

// All shapes are defined at size 1 and scaled by z, then rotated by deg about c. Round and buckler
// shields take their own branch and return early; the other kinds share the outline, face, emblem
// and rivets below.
void DrawShield(Ink& k, const ShieldLook& s, P c, double deg) {
  if (s.kind == Shield::None) return;
  double z = s.size;
  auto at = [&](double x, double y) { return c + Rot({x * z, y * z}, deg); };
  auto shape = [&](double inset) -> std::vector<P> {
    double i = inset;
    switch (s.kind) {
      case Shield::Rect: return {at(-10 + i, -18 + i), at(10 - i, -18 + i), at(10 - i, 17 - i), at(-10 + i, 17 - i)};
      case Shield::Tower: return {at(-13 + i, -27 + i), at(13 - i, -27 + i), at(13 - i, 26 - i), at(-13 + i, 26 - i)};
      case Shield::Kite:
        return {at(-11 + i, -16 + i), at(0, -19 + i), at(11 - i, -16 + i), at(9 - i, 2), at(0, 24 - i * 1.6),
                at(-9 + i, 2)};
      default: return {};
    }
  };
  // Round shields are ellipses 0.78 as wide as tall, with radius 15, or 9 for a buckler. The face
  // is inset by 3.
  bool round = s.kind == Shield::Round || s.kind == Shield::Buckler;
  double r = s.kind == Shield::Buckler ? 9 : 15;
  if (round) {
    k.Part([&](cairo_t* g) { EllipsePath(g, c, r * 0.78 * z, r * z, deg); }, s.rim, 3);
    k.Cel([&](cairo_t* g) { EllipsePath(g, c, (r - 3) * 0.78 * z, (r - 3) * z, deg); }, s.face, 3);
    k.Outline([&](cairo_t* g) { EllipsePath(g, c, (r - 3) * 0.78 * z, (r - 3) * z, deg); }, s.rim.line, 1.2);
    if (s.emblem) {
      for (double a : {0.0, 90.0})
        k.Flat([&](cairo_t* g) {
                 auto q = Place({{-1.6, -(r - 4)}, {1.6, -(r - 4)}, {1.6, r - 4}, {-1.6, r - 4}}, c, deg + a, 0.78 * z, z);
                 Poly(g, q);
               },
               s.emblem, 0.9);
    }
    k.Part([&](cairo_t* g) { EllipsePath(g, c, 3.6 * z, 4.2 * z, deg); }, s.rim, 1.5);
    k.Shine(at(-1.2, -1.6), 1.4 * z, 1.1 * z, deg, s.rim.base, 0.8);
    k.Shine(at(-r * 0.45, -r * 0.5), 2.6 * z, 1.4 * z, deg - 40, s.rim.base, 0.45);
    return;
  }
  // Rim and face come from the same shape list, inset by 0 and 3.
  auto outer = shape(0), inner = shape(3);
  k.Part([&](cairo_t* g) { Smooth(g, outer, true); }, s.rim, 3);
  k.Cel([&](cairo_t* g) { Smooth(g, inner, true); }, s.face, 4);
  k.Outline([&](cairo_t* g) { Smooth(g, inner, true); }, s.rim.line, 1.2);
  if (s.emblem) {
    if (s.kind == Shield::Kite) {
      k.Part([&](cairo_t* g) { Poly(g, {at(0, -10), at(5.5, -1), at(0, 9), at(-5.5, -1)}); }, M(s.emblem), 1.2);
    } else {
      k.Flat([&](cairo_t* g) { Poly(g, {at(-2, -14), at(2, -14), at(2, 13), at(-2, 13)}); }, s.emblem, 0.9);
      k.Flat([&](cairo_t* g) { Poly(g, {at(-7, -4), at(7, -4), at(7, 0), at(-7, 0)}); }, s.emblem, 0.9);
    }
  }
  // Rivets at the corners.
  for (std::size_t i = 0; i < inner.size(); i += (s.kind == Shield::Kite ? 2 : 1)) {
    // One rivet per inner corner, pulled 12% toward the centre. Kites use every second point,
    // because their list holds both corners and edge points.
    P p = Lerp(inner[i], c, 0.12);
    k.Flat([&](cairo_t* g) { EllipsePath(g, p, 1.3, 1.3); }, cast::Shine(s.rim.base), 0.95);
  }
  k.Shine(Lerp(outer[0], c, 0.35), 2.6 * z, 1.2 * z, deg - 30, s.face.base, 0.45);
}

// ---- The human figure --------------------------------------------------------
Ink BeginFrame(cairo_t* cr, double scale) {
  // Clears the whole surface to transparent under the identity matrix, then restores normal
  // painting. The origin goes to (120, 188): the centre of the 240-wide frame and 12 above the
  // bottom of the 200-high frame, so y = 0 is the ground line.
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_translate(cr, 120, 188);
  cairo_scale(cr, scale, scale);
  // The scale goes into Ink so that Line can keep pixel widths constant.
  return Ink(cr, scale);
}

std::vector<P> HeadPts(const Joints& j, const std::vector<P>& pts) {
  std::vector<P> r;
  for (P p : pts) r.push_back(j.H(p.x, p.y));
  return r;
}
std::vector<P> TorsoPts(const Joints& j, const std::vector<P>& pts) {
  std::vector<P> r;
  for (P p : pts) r.push_back(j.T(p.x, p.y));
  return r;
}

// An 11-point outline drawn for radius 12.5 and scaled by r / 12.5, so r = 10 gives k = 0.8. The
// face side is negative x in head coordinates.
void HeadShape(cairo_t* cr, const Joints& j, double r) {
  double k = r / 12.5;
  std::vector<P> pts = {{0, -13}, {8.5, -10}, {11.5, -2}, {9.5, 6}, {4, 11}, {-3, 12.5}, {-8, 11},
                        {-11, 6.5}, {-12, 1.5}, {-11.5, -4}, {-8, -10.5}};
  for (P& p : pts) p = p * k;
  Smooth(cr, HeadPts(j, pts), true);
}

void DrawHeadBase(Ink& k, const Joints& j, const Kit& kit) {
  double r = kit.build.headR;
  k.Part([&](cairo_t* c) { HeadShape(c, j, r); }, kit.skin, 3);
  // A small ear, drawn lighter than the head's outline so it does not read as a ring.
  P ear = j.H(4.2, 1.8);
  // The ear sits at +4.2, the back of the face, rotated to the head's axis.
  k.Cel([&](cairo_t* c) { EllipsePath(c, ear, 2.0, 2.9, j.headDeg + 90); }, kit.skin, 0.8);
  k.Line([&](cairo_t* c) { EllipsePath(c, ear, 2.0, 2.9, j.headDeg + 90); }, kit.skin.shade, 1.1);
  k.Line([&](cairo_t* c) { P a = j.H(3.6, 0.2), m = j.H(5.0, 1.6), b = j.H(3.8, 3.2);
                           cairo_move_to(c, a.x, a.y); cairo_curve_to(c, m.x, m.y, m.x, m.y, b.x, b.y); },
         kit.skin.line, 0.9, 0.7);
}

// Draws two eyes. The near eye sits at x = -2.6 and the far one at -8.7, narrower (1.35 against
// 1.9). Mood 2 draws closed lids as curves; any other mood draws white, iris, pupil, glint and
// lash. Mood 1 lowers each brow's front end by 1.6 and raises its back end by 0.48.
void DrawEyes(Ink& k, const Joints& j, Hex iris, Hex brow, int mood) {
  struct E { double x, rx; };
  for (E e : {E{-2.6, 1.9}, E{-8.7, 1.35}}) {
    P c = j.H(e.x, 0.8);
    if (mood == 2) {
      k.Line([&](cairo_t* g) { P a = j.H(e.x - e.rx, 0.8), m = j.H(e.x, 2.2), b = j.H(e.x + e.rx, 0.8);
                               cairo_move_to(g, a.x, a.y); cairo_curve_to(g, m.x, m.y, m.x, m.y, b.x, b.y); },
             0x3A2A30, 1.3);
    } else {
      k.Flat([&](cairo_t* g) { EllipsePath(g, c, e.rx, 2.5, j.headDeg + 90); }, 0xFFFFFF);
      P ic = j.H(e.x - 0.35, 1.0);
      k.Flat([&](cairo_t* g) { EllipsePath(g, ic, e.rx * 0.85, 2.1, j.headDeg + 90); }, iris);
      k.Flat([&](cairo_t* g) { EllipsePath(g, ic, e.rx * 0.42, 1.1, j.headDeg + 90); }, cast::Outline(iris));
      k.Flat([&](cairo_t* g) { EllipsePath(g, j.H(e.x - 0.8, 0.0), 0.55, 0.6); }, 0xFFFFFF);
      k.Line([&](cairo_t* g) { P a = j.H(e.x - e.rx - 0.4, -1.0), b = j.H(e.x + e.rx + 0.3, -1.6);
                               cairo_move_to(g, a.x, a.y); cairo_line_to(g, b.x, b.y); },
             0x2A1E2A, 1.3);
    }
    double drop = mood == 1 ? 1.6 : 0;
    k.Line([&](cairo_t* g) { P a = j.H(e.x - e.rx - 0.3, -3.6 + drop), b = j.H(e.x + e.rx + 0.4, -4.4 - drop * 0.3);
                             cairo_move_to(g, a.x, a.y); cairo_line_to(g, b.x, b.y); },
           brow, 1.3);
  }
}

// Mouth 1 is open: a dark ellipse with a light band along its top. Otherwise a curve is drawn;
// mouth 2 lifts its middle above the ends, and any other value lets the middle sag below them.
void DrawMouth(Ink& k, const Joints& j, int mouth, Hex lip) {
  if (mouth == 1) {
    P c = j.H(-6.3, 7.6);
    k.Flat([&](cairo_t* g) { EllipsePath(g, c, 2.0, 1.7, j.headDeg + 90); }, 0x5A1E2A);
    k.Flat([&](cairo_t* g) { EllipsePath(g, j.H(-6.3, 6.6), 1.5, 0.5, j.headDeg + 90); }, 0xFFFFFF, 0.9);
  } else {
    double dy = mouth == 2 ? 0.6 : -0.3;
    k.Line([&](cairo_t* g) { P a = j.H(-8.0, 7.6 + dy), m = j.H(-6.5, 7.9 - dy), b = j.H(-4.8, 7.4 + dy);
                             cairo_move_to(g, a.x, a.y); cairo_curve_to(g, m.x, m.y, m.x, m.y, b.x, b.y); },
           lip, 1.2);
  }
}

// A closed spline in head coordinates, with an optional shine near the crown.
void HairMass(Ink& k, const Joints& j, const std::vector<P>& pts, const Mat& m, bool shine) {
  auto q = HeadPts(j, pts);
  k.Part([&](cairo_t* c) { Smooth(c, q, true); }, m, 3);
  if (shine) {
    P c = j.H(-2, -9);
    k.Flat([&](cairo_t* g) { EllipsePath(g, c, 4.2, 1.4, j.headDeg + 90 - 15); }, cast::Shine(m.base), 0.6);
  }
}

// fierce selects eye mood 1, and the pose chooses the mouth. A small shade mark goes at the front
// of the face.
void DrawFace(Ink& k, const Joints& j, const Pose& p, const Kit& kit, Hex iris, Hex brow, bool fierce) {
  DrawHeadBase(k, j, kit);
  DrawEyes(k, j, iris, brow, fierce ? 1 : 0);
  // A touch of shading under the brow line and at the nose tip.
  k.Flat([&](cairo_t* g) { EllipsePath(g, j.H(-12.3, 3.2), 1.1, 1.6, j.headDeg + 90); }, kit.skin.shade, 0.9);
  DrawMouth(k, j, p.mouth, kit.skin.line);
}

// Draws n ribbons from root, last first, so ribbon 0 lies on top. Each further ribbon is 18%
// shorter and hangs 5 lower at the tip; ribbon 2 has l = 0.64 len. Flutter lifts the tips by up to
// 14, and droop scales how far they hang.
void Tails(Ink& k, P root, double len, double width, double flutter, const Mat& m, int n, double droop) {
  for (int i = n - 1; i >= 0; --i) {
    double spread = i * 5.0, l = len * (1 - i * 0.18);
    double lift = flutter * 14;
    std::vector<P> c = {root, root + P{l * 0.3, 4 * droop - lift * 0.3 + spread * 0.3},
                        root + P{l * 0.62, 10 * droop - lift * 0.7 + spread * 0.7 + (i % 2 ? 2 : -2)},
                        root + P{l, 18 * droop - lift + spread + (i % 2 ? -3 : 3)}};
    Strand(k, c, width, width * 0.7, m, 1.5);
  }
}

void Cape(Ink& k, const Joints& j, const Pose& p, double len, const Mat& outside, const Mat& lining) {
  double fl = p.flutter;
  P tl = j.T(-8, -43), tr = j.T(15, -41);
  // len scales the drop below the neck, e.g. 0.5 gives 75.
  double drop = 20 + 110 * len;
  // Flutter pushes the hem back (+x) and up. The min keeps both bottom corners at least 2–3 units
  // above the ground line.
  P br = P{j.hip.x + 30 + fl * 34, std::min(-3.0, j.neck.y + drop - fl * 30)};
  P bl = P{j.hip.x + 6 + fl * 14, std::min(-2.0, j.neck.y + drop + 4 - fl * 12)};
  P mid = Lerp(bl, br, 0.5) + P{0, 4 - fl * 3};
  std::vector<P> body = {tl, tr, Lerp(tr, br, 0.5) + P{6 + fl * 6, 0}, br, mid, bl, Lerp(tl, bl, 0.55) + P{4, 0}};
  k.Part([&](cairo_t* c) { Smooth(c, body, true); }, outside, 6);
  // Lining along the back edge.
  std::vector<P> lin = {Lerp(tr, br, 0.35) + P{4 + fl * 4, 0}, Lerp(tr, br, 0.5) + P{6 + fl * 6, 0}, br,
                        Lerp(br, mid, 0.35) + P{0, -2}, Lerp(tr, br, 0.6) + P{0, 0}};
  k.Part([&](cairo_t* c) { Smooth(c, lin, true); }, lining, 2);
  // Folds.
  for (double t : {0.3, 0.62}) {
    P a = Lerp(tl, tr, t), b = Lerp(bl, br, t) + P{0, -3};
    k.Line([&](cairo_t* c) { cairo_move_to(c, a.x, a.y); cairo_line_to(c, b.x, b.y); }, outside.shade, 1.6);
  }
}

void DrawBadge(Ink& k, P c, double r) {
  // Draws a diamond in PlayerAccent with a 58% inner diamond in PlayerMain. The inner one is
  // cel-shaded only, with no outline.
  auto d = [&](double rr) { return std::vector<P>{c + P{0, -rr}, c + P{rr * 0.75, 0}, c + P{0, rr}, c + P{-rr * 0.75, 0}}; };
  k.Part([&](cairo_t* g) { Poly(g, d(r)); }, M(cast::PlayerAccent), 1);
  k.Cel([&](cairo_t* g) { Poly(g, d(r * 0.58)); }, M(cast::PlayerMain), 1);
}

namespace {
void DrawLeg(Ink& k, const Kit& kit, P hip, P knee, P ankle, P foot, bool heelUp, double W) {
  const Build& b = kit.build;
  // Leg radii taper from thigh (legR) to knee (0.8) to ankle (0.58), all scaled by bulk W.
  double rT = b.legR * W, rK = b.legR * 0.8 * W, rA = b.legR * 0.58 * W;
  k.Part([&](cairo_t* c) { Capsule(c, hip, knee, rT, rK); }, kit.thigh, 3);
  k.Part([&](cairo_t* c) { Capsule(c, knee, ankle, rK * 0.96, rA); }, kit.shin, 2.5);
  // Foot: heel, instep, toe; forward is left.
  double lift = heelUp ? -3 : 0;
  std::vector<P> f = {{foot.x + 5.5, foot.y - 1 + lift}, {foot.x + 5, ankle.y - foot.y + foot.y - 1},
                      {foot.x - 2, foot.y - 7.5}, {foot.x - 9, foot.y - 4}, {foot.x - 12, foot.y - 1.2},
                      {foot.x - 10, foot.y}, {foot.x + 3, foot.y + lift * 0.2}};
  // The instep point follows the solved ankle, so the foot stays joined to the shin when the heel
  // lifts.
  f[1] = ankle + P{4.5, 1};
  if (kit.bootTop > 0) {
    // bootTop is the fraction of the shin, from ankle toward knee, that the boot covers. The cuff
    // widens slightly as it rises.
    P top = Lerp(ankle, knee, kit.bootTop);
    k.Part([&](cairo_t* c) { Capsule(c, top, ankle, rA * 1.22 + 0.6 * kit.bootTop, rA * 1.12); }, kit.boot, 2.2);
    k.Line([&](cairo_t* c) { P d = Norm(knee - ankle), s = Rot(d, 90) * (rA * 1.35 + 0.6);
                             P a = top - s + d * 0.5, e = top + s + d * 0.5;
                             cairo_move_to(c, a.x, a.y); cairo_line_to(c, e.x, e.y); },
           cast::Shine(kit.boot.base), 1.6, 0.8);
  }
  k.Part([&](cairo_t* c) { Smooth(c, f, true); }, kit.boot, 1.8);
}

void DrawTorso(Ink& k, const Joints& j, const Kit& kit, double W) {
  const Build& b = kit.build;
  double T = b.torso, sh = b.shoulder * W, wa = b.waist * W, hp = b.hips * W;
  // The skirt is drawn before the torso so the body overlaps its top.
  if (kit.skirtLen > 0) {
    auto sk = TorsoPts(j, {{-hp - 0.5, -8}, {-hp - kit.skirtFlare, kit.skirtLen}, {0, kit.skirtLen + 1.5},
                           {hp + kit.skirtFlare, kit.skirtLen}, {hp + 0.5, -8}});
    k.Part([&](cairo_t* c) { Smooth(c, sk, true); }, kit.skirt, 3);
    // A centre fold.
    k.Line([&](cairo_t* c) { P a = j.T(-1, -2), e = j.T(-2, kit.skirtLen - 1);
                             cairo_move_to(c, a.x, a.y); cairo_line_to(c, e.x, e.y); },
           kit.skirt.shade, 1.4);
  }
  // The outline goes from the back shoulder down through waist and hip, across the hips, and up
  // the front to the neck. Points near y = -T sit at shoulder height.
  auto t = TorsoPts(j, {{-sh * 0.92, -T + 3}, {-sh * 1.02, -T + 13}, {-wa * 1.04, -14}, {-hp, -1}, {-hp * 0.9, 3},
                        {hp * 0.9, 3}, {hp, -1}, {wa * 0.96, -15}, {sh * 0.95, -T + 12}, {sh * 0.8, -T + 2},
                        {3.5, -T - 1.5}, {-4.5, -T - 1.5}});
  k.Part([&](cairo_t* c) { Smooth(c, t, true); }, kit.torso, 4.5);
  if (kit.hasBelt) {
    // A belt band from waist to hip with a fixed-colour buckle plate near the front.
    auto bt = TorsoPts(j, {{-wa * 1.12 - 0.3, -9}, {wa * 1.08 + 0.3, -10}, {hp * 1.02 + 0.3, -4}, {-hp * 1.04 - 0.3, -3}});
    k.Part([&](cairo_t* c) { Poly(c, bt); }, kit.belt, 1.2);
    auto bk = TorsoPts(j, {{-4.5, -9.2}, {-0.5, -9.4}, {-0.5, -3.4}, {-4.5, -3.2}});
    k.Part([&](cairo_t* c) { Poly(c, bk); }, M(0xC8A046), 0.8);
  }
}

void DrawRobe(Ink& k, const Joints& j, const Kit& kit, double W) {
  const Build& b = kit.build;
  // kit.robe lifts the hem above the feet.
  double wa = b.waist * W, hp = b.hips * W, lift = kit.robe;
  P fL = j.footF + P{-9, -lift}, fR = j.footN + P{9, -lift};
  P mid = Lerp(fL, fR, 0.5) + P{0, 2};
  // The cloth hangs over the knees, so they never poke through.
  double kneeY = (j.knF.y + j.knN.y) * 0.5, r0 = b.legR * W;
  // Each side point goes at least one leg radius plus 1.5 outside the outermost knee. It also sits
  // outside the midpoint of the line from hip to hem, so the side neither pinches in nor lets a
  // knee show.
  P kL{std::min({j.knF.x, j.knN.x, Lerp(j.T(-hp - 3, 2), fL, 0.5).x + 3}) - r0 - 1.5, kneeY};
  P kR{std::max({j.knF.x, j.knN.x, Lerp(j.T(hp + 3, 2), fR, 0.5).x - 4}) + r0 + 1.5, kneeY};
  std::vector<P> r = {j.T(-wa - 1, -14), j.T(-hp - 3, 2), kL, fL,
                      Lerp(fL, mid, 0.5) + P{0, -1.5}, mid, Lerp(mid, fR, 0.5) + P{0, -1.5}, fR,
                      kR, j.T(hp + 3, 2), j.T(wa + 1, -14)};
  k.Part([&](cairo_t* c) { Smooth(c, r, true); }, kit.robeMat, 6);
  // Folds from the knees to the hem.
  for (P kn : {j.knF, j.knN}) {
    // Folds run from just above each knee to the hem, splaying outward in proportion to the knee's
    // offset from the hip.
    P a = Lerp(kn, j.hip, 0.1), e = P{kn.x + (kn.x - j.hip.x) * 0.15, fL.y - 1};
    k.Line([&](cairo_t* c) { cairo_move_to(c, a.x, a.y); cairo_line_to(c, e.x, e.y); }, kit.robeMat.shade, 1.5);
  }
}

void DrawArmPart(Ink& k, const Kit& kit, P sh, P el, P hand, double W) {
  // The arm tapers from r at the shoulder to 0.86 r at the elbow and 0.7 r at the hand.
  double r = kit.build.armR * W;
  k.Part([&](cairo_t* c) { Capsule(c, sh, el, r, r * 0.86); }, kit.upperArm, 2.4);
  k.Part([&](cairo_t* c) { Capsule(c, el, hand, r * 0.86, r * 0.7); }, kit.foreArm, 2.2);
}

void DrawFist(Ink& k, const Kit& kit, P hand, P towards, double W) {
  // An ellipse 1 unit past the hand, away from the elbow, turned along the forearm and sized by
  // handScale.
  double r = kit.build.armR * 0.88 * W * kit.handScale;
  P c = hand + Norm(hand - towards) * 1.0;
  k.Part([&](cairo_t* g) { EllipsePath(g, c, r, r * 0.92, AngleOf(hand - towards)); }, kit.hand, 1.6);
}
}  // namespace

void DrawHuman(cairo_t* cr, const Kit& kit, const Pose& pose) {
  // Paints back to front: shadow, back hook, far arm and off-hand weapon, legs, robe, torso, chest
  // hook, neck, head, shield, near arm with weapon, fists, front hook. Later parts cover earlier
  // ones, so reordering changes what overlaps what.
  Ink k = BeginFrame(cr, kit.scale);
  double W = kit.bulk;
  Joints j = Solve(pose, kit.build);
  double spread = std::fabs(pose.footN.x - pose.footF.x);
  // The shadow widens with the spread of the feet and with bulk, and is centred between them.
  GroundShadow(k, 14 + spread * 0.6 + 6 * W, (pose.footN.x + pose.footF.x) * 0.5);
  if (kit.back) kit.back(k, j, pose, kit);
  // Far arm, behind the body.
  if (kit.drawArms) DrawArmPart(k, kit, j.shF, j.elF, j.hF, W);
  // Only a staff or knife in the off hand is drawn, and behind the body.
  if (kit.offWeapon.kind == Arm::Staff || kit.offWeapon.kind == Arm::Knife) DrawWeapon(k, kit.offWeapon, j.hF, pose.offhand);
  bool bow = kit.weapon.kind == Arm::Bow;
  // The far fist is drawn early only for a one-handed hold without a shield or bow. Two-handed
  // grips draw it again later, over the haft.
  if (kit.drawArms && kit.farFist && kit.shield.kind == Shield::None && !bow) DrawFist(k, kit, j.hF, j.elF, W);
  DrawLeg(k, kit, j.hipF, j.knF, j.anF, j.footF, pose.heelUpF, W);
  DrawLeg(k, kit, j.hipN, j.knN, j.anN, j.footN, pose.heelUpN, W);
  if (kit.overLegs) kit.overLegs(k, j, pose, kit);
  if (kit.robe > 0) DrawRobe(k, j, kit, W);
  DrawTorso(k, j, kit, W);
  if (kit.chest) kit.chest(k, j, pose, kit);
  // The badge sits on the back side of the chest, 12 below the neck line.
  if (kit.badge) DrawBadge(k, j.T(-kit.build.shoulder * 0.45 * W, -kit.build.torso + 12), 3.6);
  // Neck and head.
  k.Part([&](cairo_t* c) { Capsule(c, j.neck + Dir(j.torsoDeg) * -2, j.H(0.5, 9), 4.0 * W, 3.6 * W); }, kit.skin, 2);
  if (kit.head) kit.head(k, j, pose, kit);
  else DrawHeadBase(k, j, kit);
  // Far-hand items in front of the body.
  if (kit.shield.kind != Shield::None) DrawShield(k, kit.shield, j.hF, pose.offhand);
  // The drawing hand shows at the cheek, in front of the face.
  if (bow) DrawFist(k, kit, j.hF, j.elF, W);
  // Near arm and its weapon.
  if (pose.grip2 != 0) DrawWeapon(k, kit.weapon, j.hN, pose.weapon);
  if (kit.drawArms) DrawArmPart(k, kit, j.shN, j.elN, j.hN, W);
  if (kit.pauldron.base) {
    // The pauldron sits 2 along the upper arm and 1 up, turned to the arm's angle.
    P c = j.shN + Norm(j.elN - j.shN) * 2.0 + P{0, -1};
    double a = AngleOf(j.elN - j.shN);
    k.Part([&](cairo_t* g) { EllipsePath(g, c, kit.pauldronR * 0.95 * W, kit.pauldronR * 0.8 * W, a); }, kit.pauldron, 3);
    k.Shine(c + P{-2, -2}, 2.4, 1.2, a, kit.pauldron.base, 0.6);
  }
  // For a bow, the near hand is the grip and the far hand pulls the string.
  if (bow) DrawBow(k, kit.weapon, j.hN, pose.weapon, j.hF, pose.bowDraw, pose.arrow);
  else if (pose.grip2 == 0) DrawWeapon(k, kit.weapon, j.hN, pose.weapon);
  if (kit.drawArms && pose.grip2 != 0 && kit.farFist) DrawFist(k, kit, j.hF, j.elF, W);
  if (kit.drawArms && kit.nearFist) DrawFist(k, kit, j.hN, j.elN, W);
  if (kit.front) kit.front(k, j, pose, kit);
}

// ---- Motion ------------------------------------------------------------------
Pose Motion(Style s, int f) {
  // Frames kStand and kDefend come first. Then frame 0 holds the weapon high or back, 1 reaches
  // furthest forward with the feet spread widest, and any other value falls into the default pose
  // between them. kStand and kDefend must differ from 0 and 1, or the case labels would collide.
  // Fields no case sets keep Pose's defaults.
  Pose p;
  // base sets the hip, the lean and the two feet on the ground line.
  auto base = [&](P hip, double lean, P ff, P fn) {
    p.hip = hip;
    p.lean = lean;
    p.footF = ff;
    p.footN = fn;
  };
  switch (s) {
    case Style::SwordShield:
    case Style::Sword:
    case Style::AxeShield:
    case Style::Axe: {
      bool shield = s == Style::SwordShield || s == Style::AxeShield;
      bool axe = s == Style::AxeShield || s == Style::Axe;
      switch (f) {
        case kStand:
          base({3, -74}, 4, {-16, 0}, {17, 0});
          // Swords at the ready (over the shield's rim, or low before the
          // body); axes shouldered.
          p.handN = axe ? P{14, -86} : (shield ? P{6, -98} : P{-6, -88});
          // Weapon angles use Dir's convention: -64 points up and back over the shoulder, -146 up
          // and forward, -166 almost level forward.
          p.weapon = axe ? -64 : (shield ? -146 : -166);
          p.elbowN = {1, 0.4};
          p.handF = shield ? P{-17, -92} : P{-11, -82};
          p.offhand = 8;
          p.flutter = 0.15;
          break;
        case kDefend:
          base({8, -64}, 14, {-22, 0}, {22, 0});
          p.heelUpN = true;
          p.tilt = 8;
          p.flutter = 0.1;
          if (shield) {
            p.handF = {-24, -106};
            p.offhand = -8;
            p.handN = {16, -76};
            p.weapon = -150;
          } else {
            // A high block: blade or haft levelled over the head, the free
            // hand braced against it.
            p.handN = {8, -136};
            p.weapon = -174;
            // A two-handed high block: the far hand takes the weapon 22 or 26 along it.
            p.grip2 = axe ? 22 : 26;
            p.elbowN = {1, 0.4};
            p.elbowF = {0.2, 1};
          }
          break;
        case 0:
          base({8, -72}, -6, {-18, 0}, {20, 0});
          p.handN = axe ? P{12, -128} : P{16, -134};
          p.weapon = axe ? -38 : -28;
          p.elbowN = {1, -0.3};
          p.handF = shield ? P{-18, -96} : P{-24, -100};
          p.offhand = 10;
          p.mouth = 2;
          p.flutter = 0.35;
          p.tilt = -4;
          break;
        case 1:
          base({-8, -66}, 20, {-36, 0}, {22, 0});
          p.heelUpN = true;
          p.handN = axe ? P{-46, -94} : P{-52, -98};
          // 180 is level forward; axes reach 160, slightly lower.
          p.weapon = axe ? 160 : 178;
          p.elbowN = {0.3, 1};
          p.handF = shield ? P{-8, -94} : P{4, -96};
          p.offhand = 20;
          p.mouth = 1;
          p.flutter = 1;
          break;
        default:
          base({-10, -62}, 26, {-36, 0}, {24, 0});
          p.heelUpN = true;
          p.handN = axe ? P{-32, -60} : P{-36, -66};
          p.weapon = axe ? 100 : 118;
          p.handF = shield ? P{-4, -92} : P{6, -90};
          p.offhand = 14;
          p.mouth = 1;
          p.flutter = 0.7;
          break;
      }
      break;
    }
    case Style::HeavyAxe:
      switch (f) {
        case kStand:
          // Shouldered: the head rests behind the neck.
          base({3, -74}, 5, {-17, 0}, {18, 0});
          p.handN = {8, -80};
          p.weapon = -74;
          // grip2 puts the far hand 18 along the haft, so Solve ignores handF.
          p.grip2 = 18;
          p.elbowF = {0.6, 1};
          p.flutter = 0.15;
          break;
        case kDefend:
          base({8, -64}, 12, {-22, 0}, {22, 0});
          p.heelUpN = true;
          p.tilt = 6;
          p.handN = {10, -104};
          p.weapon = -172;
          p.grip2 = 30;
          p.elbowN = {1, 0.5};
          break;
        case 0:
          base({9, -72}, -10, {-18, 0}, {21, 0});
          p.handN = {16, -124};
          p.weapon = -12;
          p.grip2 = 11;
          p.elbowN = {1, -0.4};
          p.elbowF = {0.4, 1};
          p.mouth = 2;
          p.flutter = 0.4;
          p.tilt = -5;
          break;
        case 1:
          base({-6, -64}, 22, {-36, 0}, {23, 0});
          p.heelUpN = true;
          p.handN = {-32, -96};
          p.weapon = 165;
          p.grip2 = 12;
          p.elbowN = {0.3, 1};
          p.mouth = 1;
          p.flutter = 1;
          break;
        default:
          base({-10, -58}, 30, {-36, 0}, {26, 0});
          p.heelUpN = true;
          p.handN = {-30, -58};
          p.weapon = 102;
          p.grip2 = 12;
          p.mouth = 1;
          p.flutter = 0.7;
          break;
      }
      break;
    case Style::Spear:
      switch (f) {
        case kStand:
          base({3, -74}, 4, {-16, 0}, {17, 0});
          p.handN = {14, -84};
          p.weapon = -132;
          p.grip2 = 22;
          p.flutter = 0.15;
          break;
        case kDefend:
          base({8, -64}, 12, {-22, 0}, {22, 0});
          p.heelUpN = true;
          p.tilt = 6;
          p.handN = {8, -100};
          p.weapon = -168;
          p.grip2 = 30;
          p.elbowN = {1, 0.5};
          break;
        case 0:
          base({9, -72}, -4, {-20, 0}, {20, 0});
          p.handN = {24, -90};
          // A spear thrust levels the shaft forward with both hands on it.
          p.weapon = 178;
          p.grip2 = 20;
          p.mouth = 2;
          p.flutter = 0.3;
          break;
        case 1:
          base({-10, -68}, 16, {-38, 0}, {22, 0});
          p.heelUpN = true;
          p.handN = {-22, -96};
          p.weapon = 180;
          p.grip2 = 24;
          p.mouth = 1;
          p.flutter = 1;
          break;
        default:
          base({-6, -70}, 10, {-34, 0}, {22, 0});
          p.heelUpN = true;
          p.handN = {-8, -92};
          p.weapon = -166;
          p.grip2 = 22;
          p.flutter = 0.6;
          break;
      }
      break;
    case Style::SpearShield:
      switch (f) {
        case kStand:
          base({3, -74}, 4, {-16, 0}, {17, 0});
          p.handN = {15, -86};
          // With a shield the spear is held one-handed. -97 is almost upright, leaning slightly
          // forward.
          p.weapon = -97;
          p.handF = {-17, -92};
          p.offhand = 6;
          p.flutter = 0.15;
          break;
        case kDefend:
          base({8, -64}, 14, {-22, 0}, {22, 0});
          p.heelUpN = true;
          p.tilt = 8;
          p.handF = {-24, -104};
          p.offhand = -6;
          p.handN = {16, -82};
          p.weapon = -100;
          break;
        case 0:
          base({9, -72}, -4, {-20, 0}, {20, 0});
          p.handN = {24, -110};
          p.weapon = 184;
          p.elbowN = {1, 0.2};
          p.handF = {-16, -96};
          p.offhand = 8;
          p.mouth = 2;
          p.flutter = 0.3;
          break;
        case 1:
          base({-8, -68}, 16, {-36, 0}, {22, 0});
          p.heelUpN = true;
          p.handN = {-26, -104};
          p.weapon = 181;
          p.elbowN = {0.4, 1};
          p.handF = {-6, -94};
          p.offhand = 14;
          p.mouth = 1;
          p.flutter = 1;
          break;
        default:
          base({-6, -70}, 10, {-32, 0}, {22, 0});
          p.heelUpN = true;
          p.handN = {-22, -98};
          p.weapon = 172;
          p.handF = {-10, -92};
          p.offhand = 10;
          p.flutter = 0.6;
          break;
      }
      break;
    case Style::Bow:
      // The near hand holds the bow (weapon = the arrow's direction), the far
      // hand draws the string to the cheek.
      switch (f) {
        case kStand:
          base({3, -74}, 2, {-15, 0}, {16, 0});
          p.handN = {-2, -84};
          p.weapon = 118;
          p.elbowN = {1, 0.6};
          p.handF = {-12, -82};
          p.flutter = 0.15;
          break;
        case kDefend:
          base({7, -64}, 14, {-21, 0}, {21, 0});
          p.heelUpN = true;
          p.tilt = 10;
          p.handN = {-18, -100};
          p.weapon = -135;
          p.elbowN = {1, 0.8};
          p.handF = {-10, -90};
          break;
        case 0:
          base({4, -74}, 0, {-17, 0}, {18, 0});
          p.handN = {-34, -106};
          // 180 aims the arrow level forward. The far hand's position is where the string is drawn
          // to.
          p.weapon = 180;
          p.handF = {-22, -106};
          p.elbowF = {0.4, 1};
          p.bowDraw = 0.3;
          p.arrow = true;
          p.flutter = 0.2;
          break;
        case 1:
          base({5, -74}, -2, {-19, 0}, {19, 0});
          p.handN = {-38, -110};
          p.weapon = 180;
          p.handF = {-5, -114};
          p.elbowF = {1, -0.4};
          // Full draw widens the bow's curl to its maximum in DrawBow.
          p.bowDraw = 1;
          p.arrow = true;
          p.mouth = 2;
          p.flutter = 0.25;
          break;
        default:
          base({6, -74}, -4, {-19, 0}, {20, 0});
          p.handN = {-38, -110};
          p.weapon = 182;
          p.handF = {10, -120};
          p.elbowF = {1, -0.2};
          p.mouth = 1;
          p.flutter = 0.6;
          break;
      }
      break;
    case Style::Magic:
    case Style::Flask:
      switch (f) {
        case kStand:
          base({3, -74}, 2, {-14, 0}, {15, 0});
          p.handF = {-16, -90};
          // offhand is the angle of the far-hand item, e.g. a staff, which DrawHuman draws at
          // handF. -93 keeps it almost upright.
          p.offhand = -93;
          p.handN = {13, -82};
          p.weapon = -60;
          p.flutter = 0.15;
          break;
        case kDefend:
          base({6, -68}, 10, {-20, 0}, {20, 0});
          p.tilt = 6;
          p.handF = {-22, -98};
          p.offhand = -108;
          p.handN = {-10, -106};
          p.elbowN = {0.6, 1};
          p.weapon = -80;
          break;
        case 0:
          base({5, -74}, -3, {-16, 0}, {17, 0});
          p.handF = {-18, -96};
          p.offhand = -100;
          // A flask user raises the flask high and forward; a caster holds the near hand in front.
          p.handN = s == Style::Flask ? P{18, -120} : P{-2, -100};
          p.elbowN = s == Style::Flask ? P{1, 0.2} : P{0.6, 1};
          p.weapon = s == Style::Flask ? -40 : -70;
          p.flutter = 0.3;
          p.mouth = 2;
          break;
        case 1:
          base({-4, -72}, 10, {-26, 0}, {20, 0});
          p.heelUpN = true;
          // The staff swings back as the free hand casts.
          p.handF = {12, -92};
          p.offhand = -62;
          p.handN = {-44, -108};
          p.elbowN = {0.3, 1};
          p.weapon = 180;
          p.mouth = 1;
          p.flutter = 0.9;
          break;
        default:
          base({-3, -73}, 6, {-24, 0}, {20, 0});
          p.heelUpN = true;
          p.handF = {10, -94};
          p.offhand = -70;
          p.handN = {-30, -124};
          p.elbowN = {0.4, 1};
          p.weapon = -120;
          p.flutter = 0.6;
          break;
      }
      break;
    case Style::Knife:
      switch (f) {
        case kStand:
          base({5, -66}, 16, {-20, 0}, {21, 0});
          p.heelUpN = true;
          p.handN = {2, -84};
          p.weapon = -150;
          p.handF = {-20, -90};
          p.flutter = 0.2;
          break;
        case kDefend:
          base({9, -60}, 22, {-22, 0}, {22, 0});
          p.heelUpN = true;
          p.tilt = 10;
          p.handN = {-14, -98};
          p.weapon = -70;
          p.elbowN = {0.8, 1};
          p.handF = {-20, -88};
          break;
        case 0:
          base({10, -62}, 24, {-22, 0}, {22, 0});
          p.heelUpN = true;
          p.handN = {20, -92};
          p.weapon = -10;
          p.elbowN = {1, 0.2};
          p.handF = {-24, -94};
          p.flutter = 0.4;
          break;
        case 1:
          base({-16, -62}, 30, {-44, 0}, {20, 0});
          p.heelUpN = true;
          p.handN = {-60, -88};
          p.weapon = 176;
          p.elbowN = {0.3, 1};
          p.handF = {6, -90};
          p.flutter = 1;
          break;
        default:
          base({-18, -64}, 24, {-44, 0}, {18, 0});
          p.heelUpN = true;
          p.handN = {-48, -112};
          p.weapon = -140;
          p.elbowN = {0.3, 1};
          p.handF = {8, -88};
          p.flutter = 0.8;
          break;
      }
      break;
    case Style::Halberd:
      // Kept inside the frame even for a figure of 185 px: the staff leans
      // rather than standing straight up.
      switch (f) {
        case kStand:
          base({3, -74}, 3, {-16, 0}, {18, 0});
          p.handN = {-18, -74};
          p.weapon = -95;
          p.handF = {4, -84};
          p.elbowN = {1, 0.5};
          p.flutter = 0.2;
          break;
        case kDefend:
          base({8, -66}, 10, {-22, 0}, {22, 0});
          p.heelUpN = true;
          p.tilt = 4;
          p.handN = {12, -90};
          p.weapon = -150;
          // In defence the halberd is taken in both hands, 28 apart.
          p.grip2 = 28;
          p.elbowN = {1, 0.5};
          break;
        case 0:
          base({9, -72}, -8, {-19, 0}, {21, 0});
          p.handN = {14, -112};
          p.weapon = -22;
          p.grip2 = 16;
          p.elbowN = {1, -0.4};
          p.elbowF = {0.4, 1};
          p.mouth = 2;
          p.flutter = 0.4;
          break;
        case 1:
          base({-4, -66}, 18, {-32, 0}, {22, 0});
          p.heelUpN = true;
          p.handN = {-22, -100};
          p.weapon = 172;
          p.grip2 = 14;
          p.elbowN = {0.3, 1};
          p.mouth = 1;
          p.flutter = 1;
          break;
        default:
          base({-8, -62}, 26, {-32, 0}, {24, 0});
          p.heelUpN = true;
          p.handN = {-26, -70};
          p.weapon = 136;
          p.grip2 = 14;
          p.mouth = 1;
          p.flutter = 0.7;
          break;
      }
      break;
    case Style::Lance:
      switch (f) {
        case kStand:
          base({3, -74}, 4, {-16, 0}, {17, 0});
          p.handN = {10, -88};
          p.weapon = -152;
          p.handF = {-12, -84};
          p.flutter = 0.2;
          break;
        case kDefend:
          base({8, -64}, 12, {-22, 0}, {22, 0});
          p.heelUpN = true;
          p.tilt = 6;
          p.handN = {12, -92};
          p.weapon = -150;
          // Only the defend frame holds the lance two-handed.
          p.grip2 = 16;
          p.elbowN = {1, 0.5};
          break;
        case 0:
          base({10, -72}, -6, {-20, 0}, {20, 0});
          p.handN = {22, -96};
          p.weapon = 183;
          p.handF = {-16, -94};
          p.mouth = 2;
          p.flutter = 0.4;
          break;
        case 1:
          base({-12, -66}, 18, {-40, 0}, {22, 0});
          p.heelUpN = true;
          p.handN = {-24, -98};
          p.weapon = 180;
          p.handF = {6, -92};
          p.mouth = 1;
          p.flutter = 1;
          break;
        default:
          base({-8, -68}, 12, {-36, 0}, {22, 0});
          p.heelUpN = true;
          p.handN = {-18, -94};
          p.weapon = 174;
          p.handF = {4, -90};
          p.flutter = 0.7;
          break;
      }
      break;
  }
  return p;
}

void MotionFx(Ink& k, Style s, int f, const Joints& j, const Pose& p, const Kit& kit) {
  // The tip is where the weapon would end, reach units from the near hand along its angle.
  const Hex trail = 0xEAF2FF;
  double reach = Reach(kit.weapon);
  P tip = j.hN + Dir(p.weapon) * reach;
  switch (s) {
    case Style::SwordShield:
    case Style::Sword:
    case Style::AxeShield:
    case Style::Axe:
    case Style::HeavyAxe:
    case Style::Halberd:
    case Style::Knife: {
      // Swing trails are arcs around the near shoulder, at 93% of the shoulder-to-tip distance.
      P c = j.shN;
      // Angles run from the back (0) over the top (-90) to the front (-180)
      // and on down (-270): an overhead swing decreases them.
      double r = Len(tip - c) * 0.93, a1 = AngleOf(tip - c);
      // Maps the tip angle into (-420, -60], so that the arc ending at a1 can start at a larger
      // angle and the swing runs toward smaller ones. For example, 30° becomes -330 and -30°
      // becomes -390.
      if (a1 > 0) a1 -= 360;
      if (a1 > -60) a1 -= 360;
      if (f == 0) Sparkle(k, tip, 6, 0xFFFFFF, 0.9, 15);
      if (f == 1) {
        // The strike frame's trail starts 150° back along the swing, or 100° for a knife.
        double a0 = s == Style::Knife ? a1 + 100 : a1 + 150;
        Swoosh(k, c, r, a0, a1, s == Style::Knife ? 9 : (s == Style::Halberd ? 22 : 15), trail, 0.75);
      }
      if (f == 2) {
        if (s == Style::Knife) {
          // A knife's follow-through trail starts 150° beyond a1 and sweeps back the other way.
          Swoosh(k, c, r, a1 - 150, a1, 7, trail, 0.5);
        } else {
          Swoosh(k, c, r, a1 + 70, a1, 10, trail, 0.42);
          if (s == Style::HeavyAxe || s == Style::Halberd || s == Style::Axe || s == Style::AxeShield) {
            // Dust where the blow lands.
            for (int i = 0; i < 5; ++i) {
              // Five puffs spaced 5 apart from 10 before the tip's x, alternating between 3 and 6
              // above the ground.
              P d{tip.x - 10 + i * 5.0, -3.0 - (i % 2) * 3};
              k.Flat([&](cairo_t* c2) { EllipsePath(c2, d, 4 - (i % 3), 2.6 - (i % 2) * 0.8); }, 0xD8CCB8, 0.5);
            }
          }
        }
      }
      break;
    }
    case Style::Spear:
    case Style::SpearShield:
    case Style::Lance:
      if (f == 0) Sparkle(k, tip, 5, 0xFFFFFF, 0.85, 10);
      if (f == 1) {
        // Long streaks behind the tip at the strike, short faint ones on the follow-through.
        Streaks(k, tip, p.weapon, 44, 5, 9, trail, 0.8);
        Sparkle(k, tip + Dir(p.weapon) * 4, 9, 0xFFFFFF, 0.95, 0);
      }
      if (f == 2) Streaks(k, tip, p.weapon, 22, 3, 6, trail, 0.45);
      break;
    case Style::Bow:
      if (f == 1) Sparkle(k, j.hN + Dir(p.weapon) * 14, 5, 0xFFFFFF, 0.8, 0);
      if (f == 2) {
        // The released arrow is drawn at a fixed offset ahead of the near hand, flying level
        // forward.
        P nock = j.hN + P{-38, -2};
        DrawArrow(k, nock, 181, 30, kit.weapon);
        Streaks(k, nock + P{4, 0}, 181, 40, 3, 4, trail, 0.7);
        // The string still shivers.
        k.Line([&](cairo_t* c) {
                 // The fallback 34 matches the bow's default length and 9 matches DrawBow's curl
                 // at zero draw. The string is redrawn 2.5 units back from straight.
                 double L = kit.weapon.len > 0 ? kit.weapon.len : 34;
                 P side = Dir(p.weapon + 90), fwd = Dir(p.weapon);
                 P t1 = j.hN - side * L - fwd * 9, t2 = j.hN + side * L - fwd * 9;
                 P m = Lerp(t1, t2, 0.5) - fwd * 2.5;
                 cairo_move_to(c, t1.x, t1.y);
                 cairo_line_to(c, m.x, m.y);
                 cairo_line_to(c, t2.x, t2.y);
               },
               0xFFFFFF, 1, 0.55);
      }
      break;
    case Style::Magic:
    case Style::Flask: {
      // The glow sits 3 units beyond the near hand, along the forearm.
      P h = j.hN + Norm(j.hN - j.elN) * 3;
      if (f == kStand) Glow(k, h, 7, 0xFFFFFF, 0.35);
      if (f == kDefend) {
        Glow(k, h, 12, 0xFFFFFF, 0.6);
        // A thin ward before the caster.
        P c = {j.hip.x + 14, -96};
        cairo_new_path(k.cr);
        cairo_arc(k.cr, c.x, c.y, 62, kPi * 0.74, kPi * 1.26);
        SetHex(k.cr, 0xEAF4FF, 0.5);
        cairo_set_line_width(k.cr, 3.5 / k.s);
        cairo_stroke(k.cr);
        cairo_new_path(k.cr);
        cairo_arc(k.cr, c.x, c.y, 57, kPi * 0.78, kPi * 1.22);
        SetHex(k.cr, 0xEAF4FF, 0.25);
        cairo_set_line_width(k.cr, 1.5 / k.s);
        cairo_stroke(k.cr);
      }
      if (f == 0) {
        Glow(k, h, 16, 0xFFFFFF, 0.85);
        for (int i = 0; i < 4; ++i) Sparkle(k, h + Dir(40 + 90.0 * i) * 12, 3, 0xFFFFFF, 0.8, 10);
      }
      if (f == 1) {
        if (s == Style::Flask) {
          P fl = h + P{-30, -6};
          Glow(k, fl, 18, 0xFFFFFF, 0.7);
          // The thrown flask is drawn at the glow point 30 ahead of the hand, angled at -150.
          DrawWeapon(k, kit.weapon, fl, -150);
          Streaks(k, fl + P{-4, 0}, 175, 30, 3, 5, 0xFFFFFF, 0.6);
          Glow(k, h, 12, 0xFFFFFF, 0.8);
        } else {
          Glow(k, h, 30, 0xFFFFFF, 0.95);
          for (int i = 0; i < 8; ++i) {
            // Eight rays fan around straight ahead, 18° apart, from -63° to +63°, alternating
            // between two lengths.
            P d = Dir(180 + (i - 3.5) * 18);
            k.Line([&](cairo_t* c) { P a = h + d * 10, b = h + d * (22 + (i % 2) * 10);
                                     cairo_move_to(c, a.x, a.y); cairo_line_to(c, b.x, b.y); },
                   0xFFFFFF, 1.8, 0.8);
          }
          Sparkle(k, h, 12, 0xFFFFFF, 1, 0);
        }
      }
      if (f == 2) {
        if (s == Style::Flask) {
          // The burst is at a fixed spot in the frame rather than relative to the hand.
          P burst = {-78, -108};
          Glow(k, burst, 30, 0xFFFFFF, 0.9);
          for (int i = 0; i < 7; ++i) {
            // Seven sparks at roughly even 51.4° steps, at varying distances and sizes.
            P d = Dir(i * 51.4 + 10);
            Sparkle(k, burst + d * (16 + (i % 3) * 5), 4 + (i % 2) * 2, 0xFFFFFF, 0.9, i * 12.0);
          }
          Glow(k, h, 8, 0xFFFFFF, 0.5);
        } else {
          Glow(k, h, 14, 0xFFFFFF, 0.6);
          for (int i = 0; i < 7; ++i) {
            // Seven sparks trailing forward from the hand, each smaller and fainter than the one
            // before.
            P d = {-12.0 - i * 9.0, -8.0 + ((i * 7) % 5) * 5.0 - 10};
            Sparkle(k, h + d, 5 - i * 0.4, 0xFFFFFF, 0.95 - i * 0.09, i * 20.0);
          }
        }
      }
      break;
    }
  }
}

Hook FxHook(Style s, int frame) {
  // Wraps MotionFx with a fixed style and frame in a Hook, so it can be installed as one of a
  // Kit's hooks and run at that point in DrawHuman.
  return [s, frame](Ink& k, const Joints& j, const Pose& p, const Kit& kit) { MotionFx(k, s, frame, j, p, kit); };
}

// ---- Registration ------------------------------------------------------------
void AddStandDefend(const std::string& stem, const FramePainter& paint) {
  // Picture 0 is the standing frame and 1 the defend frame. The 240×200 size matches the origin
  // BeginFrame sets.
  Add("BattleCharacter_" + stem + "0", 240, 200, [paint](cairo_t* cr, int, int) { paint(cr, kStand); });
  Add("BattleCharacter_" + stem + "1", 240, 200, [paint](cairo_t* cr, int, int) { paint(cr, kDefend); });
}

// Registers <stem><word>0 to 2, painting attack frames 0, 1 and 2. Each lambda holds its own copy
// of paint.
void AddAttack(const std::string& stem, const std::string& word, const FramePainter& paint) {
  for (int f = 0; f < 3; ++f)
    Add("BattleCharacter_" + stem + word + std::to_string(f), 240, 200,
        [paint, f](cairo_t* cr, int, int) { paint(cr, f); });
}

// The full set for one stem: stand, defend and three attack frames, five pictures in all.
void AddSet(const std::string& stem, const std::string& word, const FramePainter& paint) {
  AddStandDefend(stem, paint);
  AddAttack(stem, word, paint);
}

}  // namespace assetgen::pose
