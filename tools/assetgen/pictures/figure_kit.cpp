// The figure kit's drawing: geometry, cel-shaded pieces, faces and hair.
#include "pictures/figure_kit.h"

#include <algorithm>
#include <cmath>

namespace assetgen::fig {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Linear interpolation with t unclamped, so t below 0 or above 1 extrapolates; t = 0.5 between
// (0,0) and (10,4) gives (5,2).
P Lerp(P a, P b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
double Len(P a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// A vector shorter than 1e-9 has no direction, so (0,1) is returned instead of dividing by a
// near-zero length; callers such as Lock and Braid therefore always get a finite direction.
P Unit(P a) {
  double l = Len(a);
  return l > 1e-9 ? P{a.x / l, a.y / l} : P{0, 1};
}
// Rotates a vector a quarter turn: (1,0) becomes (0,1) and (0,1) becomes (-1,0).
P Perp(P a) { return {-a.y, a.x}; }
P Mirror(P a) { return {-a.x, a.y}; }

// Converts the packed colour to the three channel values cairo expects and sets it as the current
// source, with the given alpha.
void Set(cairo_t* cr, Hex c, double alpha) {
  cairo_set_source_rgba(cr, cast::Red(c), cast::Green(c), cast::Blue(c), alpha);
}

// Both the shade and the outline colour are derived from the base colour.
Ink InkOf(Hex base) { return {base, cast::Shade(base), cast::Outline(base)}; }
// The outline colour is derived from the given shade, not from the base, so a custom shade also
// darkens the outline.
Ink InkOf(Hex base, Hex shade) { return {base, shade, cast::Outline(shade)}; }
// Skin gets a shade mixed 10% toward a fixed tint and an outline mixed 25% toward another, rather
// than the plain derived colours InkOf would give.
Ink SkinInk(const cast::Skin& s) {
  return {s.base, cast::Mix(s.shadow, 0xB07090, 0.10), cast::Mix(cast::Outline(s.shadow), 0x6A2A2A, 0.25)};
}

// ---- Paths -------------------------------------------------------------------

void Smooth(cairo_t* cr, const std::vector<K>& pts, bool closed, double tension) {
  // Builds a cubic Bézier spline through every key point, Catmull-Rom style: each segment's
  // control points follow the direction between the neighbouring points, scaled by tension/6.
  // Fewer than two points add nothing to the path, not even a move.
  const std::size_t n = pts.size();
  if (n < 2) return;
  auto at = [&](long i) -> const K& {
    // Closed paths wrap indices, so with n = 3 index -1 maps to ((-1 % 3) + 3) % 3 = 2. Open paths
    // clamp, so the first and last points act as their own neighbours.
    if (closed) return pts[static_cast<std::size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
    return pts[static_cast<std::size_t>(std::clamp<long>(i, 0, static_cast<long>(n) - 1))];
  };
  cairo_move_to(cr, pts[0].x, pts[0].y);
  // A closed path needs one more segment than an open one, running from the last point back to the
  // first.
  const long segs = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
  for (long i = 0; i < segs; ++i) {
    const K& p0 = at(i - 1);
    const K& p1 = at(i);
    const K& p2 = at(i + 1);
    const K& p3 = at(i + 2);
    double k = tension / 6.0;
    double c1x = p1.x + (p2.x - p0.x) * k, c1y = p1.y + (p2.y - p0.y) * k;
    double c2x = p2.x - (p3.x - p1.x) * k, c2y = p2.y - (p3.y - p1.y) * k;
    // A sharp point ignores its neighbours: its control point lies a third of the way along the
    // straight chord, so the curve leaves it along the chord and forms a corner.
    if (p1.sharp) c1x = p1.x + (p2.x - p1.x) / 3, c1y = p1.y + (p2.y - p1.y) / 3;
    if (p2.sharp) c2x = p2.x - (p2.x - p1.x) / 3, c2y = p2.y - (p2.y - p1.y) / 3;
    cairo_curve_to(cr, c1x, c1y, c2x, c2y, p2.x, p2.y);
  }
  if (closed) cairo_close_path(cr);
}

// Takes the right half of an outline with x measured from the axis, emits it shifted to cx, then
// walks it backwards mirrored. The result is one closed loop that goes down the right side and
// back up the left.
std::vector<K> Symmetric(const std::vector<K>& right, double cx) {
  std::vector<K> out;
  for (const K& k : right) out.push_back({cx + k.x, k.y, k.sharp});
  for (std::size_t i = right.size(); i-- > 0;) {
    const K& k = right[i];
    if (std::abs(k.x) < 1e-9) continue;  // points on the axis appear once
    out.push_back({cx - k.x, k.y, k.sharp});
  }
  return out;
}

// Straight-edged closed polygon; an empty list adds nothing.
void Poly(cairo_t* cr, const std::vector<P>& pts) {
  if (pts.empty()) return;
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  cairo_close_path(cr);
}

// A unit circle is drawn under a translate, rotate and scale. Cairo keeps path coordinates as they
// were transformed when added, so the restore only resets the matrix and the ellipse stays in the
// path. The new sub-path keeps it from joining the previous point.
void EllipsePath(cairo_t* cr, P c, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// Outline of a stadium-like shape: an arc around each end, joined by the straight lines cairo adds
// between consecutive arcs and on closing.
void Capsule(cairo_t* cr, P a, P b, double ra, double rb) {
  P d = b - a;
  double l = Len(d);
  // With both centres coincident there is no direction, so a circle of the larger radius stands
  // in.
  if (l < 1e-6) {
    EllipsePath(cr, a, std::max(ra, rb), std::max(ra, rb));
    return;
  }
  double ang = std::atan2(d.y, d.x);
  // Tangent angle correction for unequal radii.
  double s = std::clamp((ra - rb) / l, -0.95, 0.95);
  // The clamp keeps the asin argument inside its domain even when one end's radius exceeds the
  // distance between the centres. For example, ra = 10, rb = 5 and l = 50 give s = 0.1 and phi of
  // about 0.100 rad.
  double phi = std::asin(s);
  cairo_new_sub_path(cr);
  cairo_arc(cr, b.x, b.y, rb, ang - kPi / 2 - phi, ang + kPi / 2 + phi);
  cairo_arc(cr, a.x, a.y, ra, ang + kPi / 2 + phi, ang + 3 * kPi / 2 - phi);
  cairo_close_path(cr);
}

// Tapered lock of hair: the root edge is `width` across, the sides bow out to 0.42·width around a
// midpoint pushed `bend` along the normal, and they meet in a point at `tip`. The path closes
// through a point 0.3·width behind the root.
void Lock(cairo_t* cr, P root, P tip, double width, double bend) {
  P d = tip - root;
  P n = Unit(Perp(d));
  P l = root + n * (width / 2), r = root - n * (width / 2);
  P mid = root + d * 0.5 + n * bend;
  P cl = mid + n * (width * 0.42), cr2 = mid - n * (width * 0.42);
  cairo_move_to(cr, l.x, l.y);
  cairo_curve_to(cr, cl.x, cl.y, Lerp(cl, tip, 0.6).x, Lerp(cl, tip, 0.6).y, tip.x, tip.y);
  cairo_curve_to(cr, Lerp(cr2, tip, 0.6).x, Lerp(cr2, tip, 0.6).y, cr2.x, cr2.y, r.x, r.y);
  // The closing curve bulges back past the root, so the root end is rounded rather than cut
  // straight.
  P back = root - Unit(d) * (width * 0.3);
  cairo_curve_to(cr, r.x - d.x * 0.05, r.y - d.y * 0.05, back.x, back.y, l.x, l.y);
  cairo_close_path(cr);
}

// Alternates 2n vertices between the outer and inner radius, starting straight up, turned by rot;
// with n = 5 the vertices are 36° apart.
void Star(cairo_t* cr, P c, double ro, double ri, int n, double rot) {
  for (int i = 0; i < 2 * n; ++i) {
    double a = rot - kPi / 2 + i * kPi / n;
    double r = i % 2 ? ri : ro;
    double x = c.x + r * std::cos(a), y = c.y + r * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// ---- Pieces --------------------------------------------------------------

Canvas MakeCanvas(cairo_t* cr, double outlinePixels) {
  // Converts one device pixel along x into user-space units, so a user scale of 2 gives px = 0.5.
  // The value is captured once, so the transform must already be set before the call.
  double dx = 1, dy = 0;
  cairo_device_to_user_distance(cr, &dx, &dy);
  double px = std::sqrt(dx * dx + dy * dy);
  return Canvas{cr, outlinePixels * px, px};
}

// Cel-shaded fill of one shape. The outline is stroked first at twice the outline width, so the
// fill painted over it leaves only the outer half visible. Everything else is built in a group and
// painted once.
void Piece(Canvas& c, const Shape& shape, const Ink& ink, const Cel& cel) {
  cairo_t* cr = c.cr;
  cairo_save(cr);
  // Winding fill lets overlapping sub-paths of one shape fill as a single union.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  if (cel.outline > 0) {
    cairo_new_path(cr);
    shape(cr);
    Set(cr, ink.line);
    cairo_set_line_width(cr, 2 * c.line * cel.outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  cairo_push_group(cr);
  cairo_new_path(cr);
  shape(cr);
  Set(cr, cel.allShade ? ink.shade : ink.shade);
  cairo_fill(cr);
  // From here on, paints inside the group land only where the shade fill already has coverage, so
  // the base, extra shade and shine stay inside the shape.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  if (!cel.allShade) {
    cairo_save(cr);
    // The base copy is shifted against `light`, which leaves a band of shade exposed along the
    // side the light vector points toward. For example, light (9,6) leaves a shadow crescent on
    // the lower right.
    cairo_translate(cr, -cel.light.x, -cel.light.y);
    cairo_new_path(cr);
    shape(cr);
    Set(cr, ink.base);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // An optional extra shadow region, clipped by the ATOP operator; on an all-shade piece it is one
  // step darker still.
  if (cel.shade) {
    cairo_new_path(cr);
    cel.shade(cr);
    Set(cr, cel.allShade ? cast::Shade(ink.shade) : ink.shade);
    cairo_fill(cr);
  }
  // A soft 5-pixel halo at 45% alpha is stroked first, then the same path is filled at 92% alpha,
  // so the highlight edge blurs slightly.
  if (cel.shine) {
    cairo_new_path(cr);
    cel.shine(cr);
    Set(cr, cast::Shine(ink.base), 0.45);
    cairo_set_line_width(cr, 5 * c.px);
    cairo_stroke_preserve(cr);
    Set(cr, cast::Shine(ink.base), 0.92);
    cairo_fill(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Stroke width is given in device pixels through c.px, so lines keep the same on-screen thickness
// at any drawing scale.
void Line(Canvas& c, const Shape& path, Hex colour, double pixels, double alpha) {
  cairo_t* cr = c.cr;
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  Set(cr, colour, alpha);
  cairo_set_line_width(cr, pixels * c.px);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ---- Expressions -------------------------------------------------------------

Expr Expression(int n) {
  // Case 0 and any unlisted number return the Expr defaults unchanged. The other cases only
  // override the fields they name.
  Expr e;
  switch (n) {
    case 0: break;
    case 1:  // smile
      e.browIn = 3; e.browOut = 1; e.lower = 0.22; e.open = 0.92; e.mouth = Mouth::Grin; e.mouthOpen = 0.8;
      break;
    case 2:  // angry
      e.browIn = -11; e.browOut = 5; e.slant = 0.45; e.open = 0.86; e.mouth = Mouth::Grit; e.mouthW = 0.9;
      e.vein = false;
      break;
    case 3:  // surprised
      e.browY = -11; e.browIn = 4; e.open = 1.22; e.iris = 0.78; e.mouth = Mouth::O; e.mouthOpen = 1.0;
      break;
    case 4:  // sad
      e.browIn = 13; e.browOut = -6; e.slant = -0.12; e.open = 0.8; e.lookY = 4; e.lookX = 2; e.mouth = Mouth::Frown;
      e.tears = true;
      break;
    case 5:  // determined
      e.browIn = -6; e.browOut = 2; e.slant = 0.22; e.open = 0.9; e.mouth = Mouth::Flat; e.mouthW = 0.9;
      break;
    case 6:  // flustered
      e.browIn = 7; e.browOut = -2; e.open = 1.02; e.lookX = -3; e.mouth = Mouth::Wavy; e.blush = true;
      e.sweat = true;
      break;
    case 7:  // pained
      e.browIn = 8; e.browOut = -4; e.shut = true; e.mouth = Mouth::Grit; e.mouthW = 1.05; e.sweat = true;
      break;
    case 8:  // battle shout
      e.browIn = -12; e.browOut = 6; e.slant = 0.5; e.open = 0.98; e.iris = 0.85; e.mouth = Mouth::Shout;
      e.mouthOpen = 1.0; e.vein = false;
      break;
    default: break;
  }
  return e;
}

// Half-lidded eyes with a smirk whose right corner is tilted up by mouthTilt.
Expr Smug() {
  Expr e;
  e.browIn = -3; e.browOut = 5; e.open = 0.72; e.slant = 0.1; e.lower = 0.15;
  e.mouth = Mouth::Smirk; e.mouthTilt = 1;
  return e;
}
// The battle shout with a 1.2× mouth opening and the vein mark turned back on.
Expr Roar() {
  Expr e = Expression(8);
  e.mouthOpen = 1.2; e.vein = true;
  return e;
}
Expr GrimSmile() {
  Expr e;
  e.browIn = -6; e.browOut = 3; e.open = 0.8; e.slant = 0.2; e.lower = 0.2;
  e.mouth = Mouth::Grin; e.mouthOpen = 0.45; e.mouthTilt = 0.5;
  return e;
}

// ---- Faces -------------------------------------------------------------------

namespace {

// Right half of the face from the crown at y = -130 down to the chin, in face units centred on x =
// 0. Symmetric mirrors it into a closed head shape.
std::vector<K> FaceOutline(const Face& f) {
  return Symmetric({{0, -130},
                    {f.width * 0.74, -114},
                    {f.width, -52},
                    {f.width - 1 + f.cheek, 8},
                    {(f.width + f.jaw) / 2 + f.cheek * 0.6, (f.jawY + 8) / 2 + 4},
                    {f.jaw, f.jawY},
                    {f.chinW + (f.jaw - f.chinW) * 0.35, f.chin - 12},
                    {f.chinW, f.chin - 2},
                    {0, f.chin}});
}

// A colour value of 0 counts as "not set", so the override applies only when it is nonzero;
// otherwise the lash colour is derived from the hair's outline colour.
Hex LashColour(const Ctx& x) {
  if (x.face.lashColour) return x.face.lashColour;
  return cast::Mix(cast::Outline(x.look->hair), 0x24161A, 0.55);
}
Hex BrowColour(const Ctx& x) {
  if (x.face.browColour) return x.face.browColour;
  return cast::Mix(x.look->hair, cast::Outline(x.look->hair), 0.7);
}

// Eye key points in face units, with s being the side sign: -1 for the left eye, +1 for the right.
struct EyeGeom {
  P inner, outer, top, bottom;
  double cx, w, h, s;
};

// `side` mirrors every x offset, so the same numbers serve both eyes. Lid heights scale with
// `open`, and y grows downward, so negative values are higher on the face.
EyeGeom EyeShape(const Ctx& x, int side) {
  const Face& f = x.face;
  const Expr& e = x.ex;
  EyeGeom g;
  g.s = side;
  g.cx = side * f.eyeX;
  g.w = f.eyeW;
  g.h = f.eyeH;
  // Per-style tuning: outerLift raises the outer corner, topK and lowK set the upper and lower lid
  // heights as fractions of h, and topShift slides the apex toward the outer corner. Styles not
  // listed keep these defaults.
  double outerLift = 0, topK = 0.62, lowK = 0.36, topShift = 0.08;
  switch (f.eyes) {
    case EyeStyle::Bright: outerLift = 2; topShift = 0.03; break;
    case EyeStyle::Soft: outerLift = -1; topShift = -0.02; break;
    case EyeStyle::Sharp: outerLift = 8; topK = 0.52; lowK = 0.3; topShift = 0.18; break;
    case EyeStyle::Narrow: outerLift = 4; topK = 0.44; lowK = 0.26; topShift = 0.12; break;
    case EyeStyle::Heavy: outerLift = -2; topK = 0.42; lowK = 0.3; topShift = -0.1; break;
    case EyeStyle::Tired: outerLift = -4; topK = 0.36; lowK = 0.3; topShift = -0.16; break;
    case EyeStyle::Round: outerLift = 0; topK = 0.7; lowK = 0.42; topShift = 0; break;
  }
  double open = e.open;
  double innerY = 2;
  double outerY = -outerLift;
  // Anger pulls the inner lid down, sorrow the outer one.
  double topInner = e.slant > 0 ? e.slant * g.h * 0.45 : 0;
  // For example, with h = 20 and slant 0.45, topInner = 4.05 and topOuter = 0. With open = 1,
  // top.y becomes -12.4 + 2.025 - 2 = -12.375.
  double topOuter = e.slant < 0 ? -e.slant * g.h * 0.4 : 0;
  g.inner = {g.cx - side * g.w * 0.5, innerY};
  g.outer = {g.cx + side * g.w * 0.52, outerY};
  // The apex drops by half the slant offsets, so a slanted lid also looks lower.
  g.top = {g.cx + side * g.w * topShift, -g.h * topK * open + (topInner + topOuter) * 0.5 - 2};
  // `open` is clamped to [0.55, 1.1] for the lower lid, so a squint or a wide stare changes the
  // lower lid far less than the upper. `lower` (a smile) pushes the lower lid up.
  g.bottom = {g.cx + side * g.w * 0.05, g.h * lowK * std::max(0.55, std::min(open, 1.1)) - e.lower * g.h * 0.5 + 2};
  // The slant also tilts the apex toward the lowered end.
  g.top.x += side * (topOuter - topInner) * 0.4;
  (void)topOuter;
  return g;
}

// Closed outline of the eye white, with sharp corners at the inner and outer points. It shares its
// upper-lid shoulders with UpperLidPath, so the lash line sits on the white's edge.
void EyePath(cairo_t* cr, const EyeGeom& g, double slantIn, double slantOut) {
  // Upper lid: inner corner, an inner shoulder, the apex, an outer shoulder, the outer corner.
  P si = Lerp(g.inner, g.top, 0.5);
  // The double negative lifts the inner shoulder by 18% of the rise from the corner to the apex,
  // rounding the lid above the straight chord.
  si.y -= (g.top.y - g.inner.y) * -0.18;
  si.y += slantIn;
  P so = Lerp(g.top, g.outer, 0.55);
  so.y -= (g.outer.y - g.top.y) * -0.22;
  so.y += slantOut;
  Smooth(cr,
         {{g.inner.x, g.inner.y, true},
          {si.x, si.y},
          {g.top.x, g.top.y},
          {so.x, so.y},
          {g.outer.x, g.outer.y, true},
          {Lerp(g.outer, g.bottom, 0.55).x, Lerp(g.outer, g.bottom, 0.55).y + 2},
          {g.bottom.x, g.bottom.y},
          {Lerp(g.bottom, g.inner, 0.6).x, Lerp(g.bottom, g.inner, 0.6).y + 1}},
         true);
}

// Open upper-lid curve only. The overshoot carries its end past the outer corner, outward and
// slightly up, to form the lash wing.
void UpperLidPath(cairo_t* cr, const EyeGeom& g, double slantIn, double slantOut, double overshoot) {
  P si = Lerp(g.inner, g.top, 0.5);
  si.y -= (g.top.y - g.inner.y) * -0.18;
  si.y += slantIn;
  P so = Lerp(g.top, g.outer, 0.55);
  so.y -= (g.outer.y - g.top.y) * -0.22;
  so.y += slantOut;
  P out = g.outer + P{g.s * overshoot, -overshoot * 0.3};
  Smooth(cr, {{g.inner.x, g.inner.y}, {si.x, si.y}, {g.top.x, g.top.y}, {so.x, so.y}, {out.x, out.y}}, false);
}

// Drawing order matters: the white, then the lid shadow, iris, pupil and highlights, all clipped
// to the white. Lashes, crease and lower lid are drawn afterwards and unclipped, so they can
// extend past it.
void DrawEye(Ctx& x, int side) {
  cairo_t* cr = x.c.cr;
  const Face& f = x.face;
  const Expr& e = x.ex;
  EyeGeom g = EyeShape(x, side);
  Hex lash = LashColour(x);
  double slantIn = e.slant > 0 ? e.slant * g.h * 0.5 : 0;
  double slantOut = e.slant < 0 ? -e.slant * g.h * 0.45 : 0;
  // A closed eye is a single downward-curving lash stroke with no white.
  if (e.closed) {
    Line(x.c, [&](cairo_t* c) {
      Smooth(c, {{g.inner.x, g.inner.y + 4}, {g.cx, -g.h * 0.32}, {g.outer.x, g.outer.y + 4}}, false);
    }, lash, 5);
    return;
  }
  // e.shut is checked after e.closed, so closed wins when both are set.
  if (e.shut) {
    // Squeezed shut: a chevron pointing at the nose.
    P a = {g.cx + side * g.w * 0.5, -g.h * 0.34};
    P m = {g.cx - side * g.w * 0.42, 2};
    P b = {g.cx + side * g.w * 0.46, g.h * 0.26};
    Line(x.c, [&](cairo_t* c) {
      Smooth(c, {{a.x, a.y}, {Lerp(a, m, 0.5).x, Lerp(a, m, 0.5).y + 2}, {m.x, m.y, true},
                 {Lerp(m, b, 0.5).x, Lerp(m, b, 0.5).y - 1}, {b.x, b.y}}, false);
    }, lash, 5.5);
    return;
  }
  // The white, slightly shaded under the upper lid.
  cairo_save(cr);
  cairo_new_path(cr);
  EyePath(cr, g, slantIn, slantOut);
  Set(cr, 0xFBF8F6);
  cairo_fill_preserve(cr);
  // The clip stays active until the restore after the highlights, which confines the lid shadow,
  // iris, pupil and highlights to the white.
  cairo_clip(cr);
  Set(cr, 0xD8CCE0);
  cairo_new_path(cr);
  cairo_save(cr);
  // The lid curve is copied 0.16·h lower and closed upward to y = -2h, and that region is filled
  // to shade the top of the white.
  cairo_translate(cr, 0, g.h * 0.16);
  UpperLidPath(cr, g, slantIn, slantOut, 0);
  cairo_restore(cr);
  cairo_line_to(cr, g.outer.x + side * 10, -g.h * 2);
  cairo_line_to(cr, g.inner.x - side * 10, -g.h * 2);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Iris.
  Hex iris = x.look->eyes ? x.look->eyes : 0x5A4A3A;
  // The iris fits both the eye's width and height before being scaled by e.iris; it is 1.22 times
  // taller than wide.
  double ir = std::min(g.w * 0.33, g.h * 0.56) * e.iris;
  double iry = ir * 1.22;
  // The iris centres between the lid apex and the bottom, offset by the gaze fields lookX and
  // lookY.
  P ic = {g.cx + side * g.w * 0.02 + e.lookX, (g.top.y + g.bottom.y) * 0.5 + 1 + e.lookY};
  // Lower-lidded styles drop the iris 2 units so the upper lid appears to cover more of it.
  if (f.eyes == EyeStyle::Narrow || f.eyes == EyeStyle::Tired || f.eyes == EyeStyle::Heavy) ic.y += 2;
  cairo_new_path(cr);
  EllipsePath(cr, ic, ir, iry);
  Set(cr, cast::Outline(iris));
  cairo_fill(cr);
  cairo_new_path(cr);
  // The iris is drawn as a dark ring of 1.6 units around the iris colour.
  EllipsePath(cr, ic, ir - 1.6, iry - 1.6);
  Set(cr, iris);
  cairo_fill(cr);
  // The darker top of the iris under the lid, and a light lower crescent.
  cairo_save(cr);
  cairo_new_path(cr);
  EllipsePath(cr, ic, ir - 1.6, iry - 1.6);
  cairo_clip(cr);
  Set(cr, cast::Shade(cast::Shade(iris)));
  cairo_new_path(cr);
  // Iris detail is clipped to the iris itself: an oversized dark ellipse over its top and a light
  // crescent near its bottom.
  EllipsePath(cr, {ic.x, ic.y - iry * 0.95}, ir * 1.4, iry * 0.85);
  cairo_fill(cr);
  Set(cr, cast::Mix(iris, 0xFFFFFF, 0.35), 0.8);
  cairo_new_path(cr);
  EllipsePath(cr, {ic.x + side * 1.0, ic.y + iry * 0.62}, ir * 0.62, iry * 0.3);
  cairo_fill(cr);
  cairo_restore(cr);
  // Pupil.
  cairo_new_path(cr);
  EllipsePath(cr, {ic.x, ic.y + 1}, ir * 0.42, iry * 0.5);
  Set(cr, cast::Mix(cast::Outline(iris), 0x101018, 0.5));
  cairo_fill(cr);
  // Highlights (light from the upper left).
  cairo_new_path(cr);
  EllipsePath(cr, {ic.x - ir * 0.38, ic.y - iry * 0.38}, ir * 0.3, ir * 0.3);
  Set(cr, 0xFFFFFF);
  cairo_fill(cr);
  cairo_new_path(cr);
  EllipsePath(cr, {ic.x + ir * 0.36, ic.y + iry * 0.34}, ir * 0.13, ir * 0.13);
  Set(cr, 0xFFFFFF, 0.9);
  cairo_fill(cr);
  cairo_restore(cr);

  // Upper lash line, thick towards the outer corner.
  double lw = f.lashes ? 6.5 : 5.5;
  // With lashes the line is thicker and overshoots 4 units instead of 1.5.
  Line(x.c, [&](cairo_t* c) { UpperLidPath(c, g, slantIn, slantOut, f.lashes ? 4 : 1.5); }, lash, lw);
  // Outer corner weight.
  cairo_new_path(cr);
  {
    P o = g.outer;
    P t = Lerp(g.top, g.outer, 0.6);
    t.y += slantOut * 0.6 - 1;
    // A filled wedge thickens the lash at the outer corner; with lashes its point reaches 6 units
    // out and 5 units up.
    Smooth(cr, {{t.x, t.y - 1}, {o.x + side * (f.lashes ? 6 : 2), o.y - (f.lashes ? 5 : 1), true},
                {o.x - side * 2, o.y + 3}, {Lerp(t, o, 0.5).x, Lerp(t, o, 0.5).y + 2}}, true);
  }
  Set(cr, lash);
  cairo_fill(cr);
  if (f.lashes) {
    // Two small flicks past the outer corner.
    for (int i = 0; i < 2; ++i) {
      // Each flick starts further inward and higher than the last: 2 and 7 units in from the
      // corner.
      P base = g.outer + P{-side * (2 + i * 5.0), -1.5 - i * 2.5};
      P tip = base + P{side * (8 - i * 1.5), -(5 + i * 3.0)};
      cairo_new_path(cr);
      Lock(cr, base, tip, 3.2, side * 0.8);
      cairo_fill(cr);
    }
  }
  // Lid crease.
  Line(x.c, [&](cairo_t* c) {
    cairo_save(c);
    // The crease is the upper lid moved up 6.5 units, or only 5 for heavy and tired lids, so it
    // sits closer to them.
    cairo_translate(c, 0, -(f.eyes == EyeStyle::Heavy || f.eyes == EyeStyle::Tired ? 5 : 6.5));
    P a = Lerp(g.inner, g.top, 0.55), b = Lerp(g.top, g.outer, 0.75);
    Smooth(c, {{a.x, a.y}, {g.top.x, g.top.y}, {b.x, b.y}}, false);
    cairo_restore(c);
  }, cast::Mix(x.skin.line, x.skin.shade, 0.4), 1.6, 0.7);
  // Lower lid, a light stroke towards the outer side.
  Line(x.c, [&](cairo_t* c) {
    P a = Lerp(g.bottom, g.inner, 0.35), b = Lerp(g.bottom, g.outer, 0.72);
    Smooth(c, {{a.x, a.y + 1}, {g.bottom.x, g.bottom.y + 1.5}, {b.x, b.y + 1}}, false);
  }, lash, 2.0, 0.65);
  // Under-eye line for faces with age above 0.45.
  if (f.age > 0.45) {
    Line(x.c, [&](cairo_t* c) {
      P a = Lerp(g.bottom, g.inner, 0.3), b = Lerp(g.bottom, g.outer, 0.6);
      Smooth(c, {{a.x, a.y + 7}, {g.bottom.x, g.bottom.y + 9}, {b.x, b.y + 7}}, false);
    }, x.skin.line, 1.5, 0.45);
  }
  // Tears add a wet line along the lower lid and a drop hanging below it.
  if (e.tears) {
    P t = Lerp(g.bottom, g.outer, 0.45) + P{0, 3};
    Line(x.c, [&](cairo_t* c) {
      P a = Lerp(g.bottom, g.inner, 0.4), b = Lerp(g.bottom, g.outer, 0.7);
      Smooth(c, {{a.x, a.y + 0.5}, {g.bottom.x, g.bottom.y}, {b.x, b.y}}, false);
    }, 0xBFE6FF, 2.5, 0.9);
    cairo_new_path(cr);
    // The drop's top point is sharp and its sides round, so it reads as a tear shape.
    Smooth(cr, {{t.x, t.y, true}, {t.x + 4, t.y + 10}, {t.x, t.y + 14}, {t.x - 4, t.y + 10}}, true);
    Set(cr, 0xCFEFFF, 0.95);
    cairo_fill_preserve(cr);
    Set(cr, 0x6AA8D8, 0.8);
    cairo_set_line_width(cr, 1.5 * x.c.px);
    cairo_stroke(cr);
  }
}

// A negative alpha is a flag for drawing over hair: a skin-coloured halo is stroked, then the brow
// is filled opaque.
void DrawBrow(Ctx& x, int side, double alpha) {
  const Face& f = x.face;
  const Expr& e = x.ex;
  EyeGeom g = EyeShape(x, side);
  // The brow rests above the eye's upper lid and rises a further 6 units for round eyes; e.browY
  // moves it directly.
  double baseY = -f.eyeH * 0.62 - 16 + e.browY - (f.eyes == EyeStyle::Round ? 6 : 0);
  double L = f.eyeW * 0.62 * f.browLen;
  // Positive browIn and browOut raise the ends, since y grows downward. Angry (browIn = -11) drops
  // the inner end 11 units.
  P in = {g.cx - side * L * 0.95, baseY + 4 - e.browIn};
  P out = {g.cx + side * L * 1.05, baseY + 5 - e.browOut};
  // The peak rises by 35% of the combined end lifts, so a raised brow also arches.
  P peak = {g.cx + side * L * 0.25, baseY - 3 - (e.browIn + e.browOut) * 0.35};
  double t = f.brow;
  cairo_t* cr = x.c.cr;
  cairo_new_path(cr);
  // Closed taper: thickness f.brow at the inner end and the peak, narrowing to a point at the
  // outer end.
  Smooth(cr,
         {{in.x, in.y - t * 0.55, true},
          {peak.x, peak.y - t * 0.5},
          {out.x, out.y, true},
          {peak.x, peak.y + t * 0.5},
          {in.x, in.y + t * 0.55, true}},
         true);
  if (alpha < 0) {
    // Over the fringe: a thin skin-coloured halo keeps the brow readable on hair.
    Set(cr, x.skin.base, 0.9);
    cairo_set_line_width(cr, 4 * x.c.px);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // After the halo the fill is always drawn fully opaque.
    alpha = 1;
  }
  Set(cr, BrowColour(x), alpha);
  cairo_fill(cr);
}

void DrawMouth(Ctx& x) {
  const Face& f = x.face;
  const Expr& e = x.ex;
  cairo_t* cr = x.c.cr;
  double y = f.mouthY;
  // w is the mouth's half-width at the default scale; mouthW 0.9 gives 13.5.
  double w = 15 * e.mouthW;
  Hex lip = cast::Mix(x.skin.line, 0x5A1E24, 0.35);
  Hex inside = 0x6E2630, tongue = 0xD7636E, teeth = 0xFFFDF8;
  // Filled mouth shapes get a lip-coloured outline on top of their fill.
  auto fillLine = [&](const Shape& s, Hex fill) {
    cairo_new_path(cr);
    s(cr);
    Set(cr, fill);
    cairo_fill_preserve(cr);
    Set(cr, lip);
    cairo_set_line_width(cr, 2.4 * x.c.px);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  };
  switch (e.mouth) {
    case Mouth::Line:
      Line(x.c, [&](cairo_t* c) { Smooth(c, {{-w, y}, {0, y + 1.5}, {w, y - 0.5}}, false); }, lip, 2.6);
      break;
    case Mouth::Flat:
      Line(x.c, [&](cairo_t* c) { Smooth(c, {{-w * 1.1, y + 1}, {0, y - 0.5}, {w * 1.1, y + 1}}, false); }, lip, 3);
      break;
    case Mouth::Smile:
      Line(x.c, [&](cairo_t* c) { Smooth(c, {{-w * 1.3, y - 4}, {0, y + 4}, {w * 1.3, y - 4}}, false); }, lip, 3);
      break;
    case Mouth::Frown:
      Line(x.c, [&](cairo_t* c) { Smooth(c, {{-w * 1.05, y + 4}, {0, y - 2}, {w * 1.05, y + 4}}, false); }, lip, 2.8);
      break;
    case Mouth::Smirk: {
      // mouthTilt lifts the right corner: tilt 1 raises it 5 units, and a short second stroke adds
      // a dimple.
      double t = e.mouthTilt;
      Line(x.c, [&](cairo_t* c) {
        Smooth(c, {{-w * 1.1, y + 1}, {w * 0.2, y + 2}, {w * 1.2, y - 5 * t}}, false);
      }, lip, 2.8);
      Line(x.c, [&](cairo_t* c) { Smooth(c, {{w * 1.05, y - 7 * t}, {w * 1.35, y - 3 * t}}, false); }, lip, 2);
      break;
    }
    case Mouth::Wavy:
      Line(x.c, [&](cairo_t* c) {
        Smooth(c, {{-w * 1.1, y + 2}, {-w * 0.55, y - 2}, {0, y + 2}, {w * 0.55, y - 2}, {w * 1.1, y + 2}}, false);
      }, lip, 2.6);
      break;
    case Mouth::Grin: {
      // Opening depth scales with mouthOpen; 0.8 gives 7.2 units below the mouth line. tl tilts
      // the top corners in opposite directions.
      double o = 9 * e.mouthOpen;
      double tl = e.mouthTilt * 4;
      Shape s = [&](cairo_t* c) {
        Smooth(c, {{-w * 1.2, y - 4 + tl, true}, {0, y - 1}, {w * 1.2, y - 4 - tl, true},
                   {w * 0.55, y + o * 0.8}, {0, y + o}, {-w * 0.55, y + o * 0.8}}, true);
      };
      fillLine(s, inside);
      cairo_save(cr);
      cairo_new_path(cr);
      s(cr);
      cairo_clip(cr);
      Set(cr, teeth);
      // The teeth band is clipped to the mouth, so only its top strip shows. It deepens with the
      // opening.
      cairo_rectangle(cr, -w * 2, y - 10, w * 4, 4.5 + o * 0.28);
      cairo_fill(cr);
      Set(cr, tongue);
      EllipsePath(cr, {0, y + o + 3}, w * 0.8, o * 0.55);
      cairo_fill(cr);
      cairo_restore(cr);
      cairo_new_path(cr);
      s(cr);
      Set(cr, lip);
      cairo_set_line_width(cr, 2.4 * x.c.px);
      cairo_stroke(cr);
      break;
    }
    case Mouth::Open:
    case Mouth::O: {
      // O makes a narrower mouth (0.55·w) than Open (0.8·w); both take their height from
      // mouthOpen.
      double rx = w * (e.mouth == Mouth::O ? 0.55 : 0.8), ry = 9 * e.mouthOpen;
      Shape s = [&](cairo_t* c) { EllipsePath(c, {0, y + 3}, rx, ry); };
      fillLine(s, inside);
      cairo_save(cr);
      cairo_new_path(cr);
      s(cr);
      cairo_clip(cr);
      Set(cr, tongue);
      EllipsePath(cr, {0, y + 3 + ry}, rx * 0.8, ry * 0.5);
      cairo_fill(cr);
      cairo_restore(cr);
      break;
    }
    case Mouth::Shout: {
      // A shout opens far deeper than a grin: 26 units at mouthOpen 1.
      double o = 26 * e.mouthOpen;
      Shape s = [&](cairo_t* c) {
        Smooth(c, {{-w * 1.5, y - 6, true}, {0, y - 9}, {w * 1.5, y - 6, true}, {w * 0.9, y + o * 0.75},
                   {0, y + o}, {-w * 0.9, y + o * 0.75}}, true);
      };
      fillLine(s, inside);
      cairo_save(cr);
      cairo_new_path(cr);
      s(cr);
      cairo_clip(cr);
      Set(cr, teeth);
      // Upper teeth: an 8-unit band at the top of the clipped mouth.
      cairo_rectangle(cr, -w * 2, y - 12, w * 4, 8);
      cairo_fill(cr);
      Set(cr, tongue);
      EllipsePath(cr, {0, y + o + 2}, w * 0.9, o * 0.4);
      cairo_fill(cr);
      cairo_restore(cr);
      cairo_new_path(cr);
      s(cr);
      Set(cr, lip);
      cairo_set_line_width(cr, 2.6 * x.c.px);
      cairo_stroke(cr);
      break;
    }
    case Mouth::Grit: {
      double o = 11 * e.mouthOpen;
      Shape s = [&](cairo_t* c) {
        Smooth(c, {{-w * 1.35, y - 1, true}, {0, y - 5}, {w * 1.35, y - 1, true}, {w * 0.9, y + o},
                   {-w * 0.9, y + o}}, true);
      };
      fillLine(s, teeth);
      Line(x.c, [&](cairo_t* c) {
        cairo_move_to(c, -w * 1.2, y + o * 0.45 - 1);
        cairo_line_to(c, w * 1.2, y + o * 0.45 - 1);
        // Five tooth divisions at -2 to +2 times 0.42·w, across the horizontal bite line.
        for (int i = -2; i <= 2; ++i) {
          cairo_move_to(c, i * w * 0.42, y - 3);
          cairo_line_to(c, i * w * 0.42, y + o - 1);
        }
      }, cast::Mix(lip, 0xFFFFFF, 0.4), 1.4);
      cairo_new_path(cr);
      s(cr);
      Set(cr, lip);
      cairo_set_line_width(cr, 2.6 * x.c.px);
      cairo_stroke(cr);
      break;
    }
  }
}

}  // namespace

// Passing -1 as alpha selects DrawBrow's halo mode so the brows stay visible over a fringe.
void DrawBrowsOverHair(Ctx& x) {
  for (int side : {-1, 1}) DrawBrow(x, side, -1);
}

void DrawEars(Ctx& x) {
  const Face& f = x.face;
  for (int side : {-1, 1}) {
    // Ears sit just inside the face width at y = 16, mirrored by side.
    P c = {side * (f.width - 3), 16};
    // Each ear is a cel piece. The Cel's light offset is (0,2) for the right ear and (-4,2) for
    // the left, so their shading is not mirrored.
    Piece(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{c.x - side * 4, c.y - 24}, {c.x + side * 12, c.y - 20}, {c.x + side * 14, c.y}, {c.x + side * 6, c.y + 24},
                  {c.x - side * 6, c.y + 26}}, true);
    }, x.skin, Cel{{side > 0 ? 0.0 : -4.0, 2}});
    Line(x.c, [&](cairo_t* cr) {
      Smooth(cr, {{c.x + side * 2, c.y - 12}, {c.x + side * 8, c.y - 2}, {c.x + side * 2, c.y + 12}}, false);
    }, x.skin.shade, 2.5);
  }
}

void DrawFaceSkin(Ctx& x) {
  const Face& f = x.face;
  auto outline = FaceOutline(f);
  Shape face = [&](cairo_t* cr) { Smooth(cr, outline, true); };
  Cel cel;
  cel.light = {9, 6};
  // Extra face shadow comes from the hair, so a fringe's shadow lands on the forehead. It is
  // captured by reference, which holds because Piece calls it before returning.
  cel.shade = [&](cairo_t* cr) {
    if (x.hair.shadeOnFace) x.hair.shadeOnFace(cr);
  };
  Piece(x.c, face, x.skin, cel);
  cairo_t* cr = x.c.cr;
  // Young faces (age below 0.3) get a faint 0.16-alpha cheek tint even without a blush; a blush
  // uses 0.55 and adds three hatch strokes.
  if (x.ex.blush || f.age < 0.3) {
    double a = x.ex.blush ? 0.55 : 0.16;
    for (int side : {-1, 1}) {
      cairo_new_path(cr);
      EllipsePath(cr, {side * (f.eyeX + 6), 40}, 21, 9);
      Set(cr, 0xF0707A, a);
      cairo_fill(cr);
      if (x.ex.blush) {
        for (int i = 0; i < 3; ++i) {
          Line(x.c, [&](cairo_t* c) {
            double bx = side * (f.eyeX + 6) - 10 + i * 9;
            cairo_move_to(c, bx + 3, 34);
            cairo_line_to(c, bx - 2, 45);
          }, 0xD04A5A, 1.6, 0.7);
        }
      }
    }
  }
  if (f.freckles) {
    for (int side : {-1, 1})
      for (int i = 0; i < 5; ++i) {
        cairo_new_path(cr);
        // Five freckles per cheek in a small cluster: i = 0 sits at (eyeX - 10, 34) and i = 4 at
        // (eyeX + 3, 41), mirrored by side.
        double fx = side * (f.eyeX - 10 + (i % 3) * 9 + (i / 3) * 4), fy = 34 + (i / 3) * 7 + (i % 2) * 2;
        EllipsePath(cr, {fx, fy}, 1.8, 1.5);
        Set(cr, cast::Mix(x.skin.line, x.look->hair, 0.3), 0.7);
        cairo_fill(cr);
      }
  }
  if (f.stubble) {
    cairo_save(cr);
    cairo_new_path(cr);
    Smooth(cr, outline, true);
    cairo_clip(cr);
    cairo_new_path(cr);
    // The jaw region and the upper-lip region are added as two sub-paths and filled together with
    // one translucent colour, clipped to the face.
    Smooth(cr, Symmetric({{0, f.mouthY + 10}, {f.jaw - 4, f.jawY - 24}, {f.jaw + 6, f.jawY - 4}, {f.jaw + 6, f.jawY + 6},
                          {f.chinW + 8, f.chin + 4}, {0, f.chin + 6}}), true);
    cairo_new_sub_path(cr);
    Smooth(cr, Symmetric({{0, f.mouthY - 16}, {20, f.mouthY - 14}, {26, f.mouthY - 6}, {10, f.mouthY - 8}, {0, f.mouthY - 8}}), true);
    Set(cr, cast::Mix(x.skin.shade, cast::Mix(x.look->hair, 0x404048, 0.5), 0.35), 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void DrawFeatures(Ctx& x) {
  const Face& f = x.face;
  cairo_t* cr = x.c.cr;
  // Eyes come before brows, so a brow drawn low overlaps the lid rather than sitting under it.
  for (int side : {-1, 1}) DrawEye(x, side);
  for (int side : {-1, 1}) DrawBrow(x, side, 1.0);
  // Nose: its shaded right side and a tip.
  double n = f.nose;
  // The nose lengthens slightly with f.nose: the bridge end moves from 36·0.85 toward 36 as n
  // rises.
  Line(x.c, [&](cairo_t* c) {
    Smooth(c, {{3 * n, 20}, {6 * n, 36 * (0.85 + 0.15 * n)}, {3 * n, 44 * (0.9 + 0.1 * n)}}, false);
  }, x.skin.shade, 3.0);
  Line(x.c, [&](cairo_t* c) {
    Smooth(c, {{-4 * n, 45 * (0.9 + 0.1 * n)}, {1, 47 * (0.9 + 0.1 * n)}, {5 * n, 44 * (0.9 + 0.1 * n)}}, false);
  }, x.skin.line, 2.0, 0.75);
  // Faces with age above 0.5 get cheek folds and a faint forehead line.
  if (f.age > 0.5) {
    for (int side : {-1, 1})
      Line(x.c, [&](cairo_t* c) {
        Smooth(c, {{side * 16.0, 48}, {side * 24.0, 60}, {side * 26.0, f.mouthY + 2}}, false);
      }, x.skin.line, 1.8, 0.45);
    Line(x.c, [&](cairo_t* c) {
      Smooth(c, {{-16, -52}, {0, -50}, {16, -52}}, false);
    }, x.skin.line, 1.5, 0.3);
  }
  // The mouth is drawn after the nose and age lines, so it covers any fold that reaches it.
  DrawMouth(x);
  if (x.ex.sweat) {
    // The sweat drop sits near the right temple.
    P s = {f.width - 20, -50};
    cairo_new_path(cr);
    Smooth(cr, {{s.x, s.y, true}, {s.x + 8, s.y + 16}, {s.x, s.y + 24}, {s.x - 8, s.y + 16}}, true);
    Set(cr, 0xD8F2FF, 0.95);
    cairo_fill_preserve(cr);
    Set(cr, 0x5A9AD0);
    cairo_set_line_width(cr, 2 * x.c.px);
    cairo_stroke(cr);
  }
  if (x.ex.vein) {
    // The vein mark sits on the upper left forehead as four curved strokes.
    P v = {-f.width + 30, -78};
    Line(x.c, [&](cairo_t* c) {
      for (int i = 0; i < 4; ++i) {
        // Strokes point diagonally at 45°, 135°, 225° and 315°, running from radius 5 to 13.
        double a = i * kPi / 2 + kPi / 4;
        P o = v + P{std::cos(a) * 5, std::sin(a) * 5};
        P e2 = v + P{std::cos(a) * 13, std::sin(a) * 13};
        cairo_move_to(c, o.x, o.y);
        cairo_curve_to(c, o.x + std::cos(a + 0.9) * 4, o.y + std::sin(a + 0.9) * 4, e2.x, e2.y, e2.x, e2.y);
      }
    }, 0xD03040, 3.2);
  }
}

// ---- Hair ----------------------------------------------------------------

void HairCap(Hair& h, double v, double hairlineY, double templeY) {
  // The cap is recorded as a closure and drawn later by DrawHairFront; every value is captured by
  // copy.
  h.cap.push_back([=](cairo_t* cr) {
    double rx = 97 + v, ry = 100 + v, cy = -28;
    std::vector<K> pts;
    // a0 is the ellipse angle that reaches templeY, so the arc starts at the temple height. For
    // example, templeY = -28 equals cy, which gives a0 = 0 and a start at (rx, -28).
    double a0 = std::asin(std::clamp((templeY - cy) / ry, -1.0, 1.0));
    // From the right temple over the top to the left temple.
    for (int i = 0; i <= 12; ++i) {
      // Thirteen points sweep from a0 over the top to the mirrored angle -π - a0; with a0 = 0 they
      // are 15° apart.
      double a = a0 - i * (kPi + 2 * a0) / 12.0;
      pts.push_back({rx * std::cos(a), cy + ry * std::sin(a)});
    }
    // Sharp temple corners keep the arc from rounding into the hairline.
    pts.back().sharp = true;
    pts.front().sharp = true;
    // The hairline returns from the left temple, dipping to hairlineY at the centre and 10 units
    // lower at x = ±58.
    pts.push_back({-rx + 14, templeY - 4});
    pts.push_back({-58, hairlineY + 10});
    pts.push_back({0, hairlineY});
    pts.push_back({58, hairlineY + 10});
    pts.push_back({rx - 14, templeY - 4});
    Smooth(cr, pts, true);
  });
}

namespace {
// A linear congruential step that advances the seed in place, then maps bits 8–23 to [-1, 1]. Each
// call consumes one step, so the same seed and call order always give the same hair.
double Jit(std::uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return ((s >> 8) & 0xFFFF) / 65535.0 * 2 - 1;
}
}  // namespace

void Fringe(Hair& h, int count, double x0, double x1, double tipY, double sweep, double rootY, std::uint32_t seed,
            double widthK) {
  // count = 1 would divide by zero, so the divisor is held at 1; that lone lock then sits at x0.
  double step = (x1 - x0) / std::max(1, count - 1);
  std::vector<std::pair<P, P>> locks;
  for (int i = 0; i < count; ++i) {
    // Each lock's tip is jittered by up to 15% of the spacing in x and 9 units in y; every other
    // lock is also raised 10.
    double tx = x0 + step * i + Jit(seed) * step * 0.15;
    double ty = tipY + Jit(seed) * 9 + ((i % 2) ? -10 : 0);
    // Locks near the temples are shorter and curve outwards.
    double edge = std::abs((tx - (x0 + x1) / 2) / ((x1 - x0) / 2 + 1e-6));
    // Locks are raised by the square of their distance from the centre: 14 units at the edges,
    // none at the middle.
    ty -= edge * edge * 14;
    // Roots are pulled to 55% of the tip x and shifted against the sweep, so the locks fan out
    // from the crown.
    P root = {tx * 0.55 - sweep * 0.6, rootY};
    P tip = {tx + sweep * 0.35, ty};
    locks.push_back({root, tip});
  }
  // Each lock is 1.9 steps wide so neighbours overlap; for example, x0 = -80, x1 = 80 and count 5
  // give step 40 and w = 76·widthK.
  double w = step * 1.9 * widthK;
  for (auto [root, tip] : locks) {
    double bend = (tip.x - root.x) * -0.15;
    h.front.push_back([=](cairo_t* cr) { Lock(cr, root, tip, w, bend); });
  }
  // The fringe's shadow on the forehead: the same locks pushed down and right.
  auto prev = h.shadeOnFace;
  // The previous shadow closure is chained in, so repeated Fringe calls add their shadows
  // together.
  h.shadeOnFace = [=](cairo_t* cr) {
    if (prev) prev(cr);
    for (auto [root, tip] : locks) {
      cairo_new_sub_path(cr);
      Lock(cr, root + P{5, 10}, tip + P{5, 11}, w * 1.05, (tip.x - root.x) * -0.15);
    }
    cairo_new_sub_path(cr);
    // A band from the root line down 55% of the way to the tips shades the forehead under the
    // fringe.
    cairo_rectangle(cr, x0 - 40, rootY, x1 - x0 + 80, (tipY - rootY) * 0.55);
  };
}

void SideLocks(Hair& h, double length, double width, double spread, bool both) {
  for (int side : {-1, 1}) {
    // With both false only the right side (+1) is drawn.
    if (!both && side < 0) continue;
    P root = {side * 80.0, -72};
    P tip = {side * (86 + spread), length};
    h.front.push_back([=](cairo_t* cr) { Lock(cr, root, tip, width, side * -6.0); });
    // A shorter, narrower second lock, starting lower and bending the other way, layers behind the
    // first in the front list.
    P root2 = {side * 90.0, -40};
    P tip2 = {side * (96 + spread * 1.3), length * 0.78};
    h.front.push_back([=](cairo_t* cr) { Lock(cr, root2, tip2, width * 0.7, side * 5.0); });
  }
}

void Spikes(Hair& h, int count, double length, double from, double to, std::uint32_t seed, double widthK) {
  for (int i = 0; i < count; ++i) {
    // Angles run evenly from `from` to `to` in degrees; a single spike takes the midpoint.
    double t = count > 1 ? double(i) / (count - 1) : 0.5;
    double a = (from + (to - from) * t) * kPi / 180.0;
    double l = length * (0.8 + 0.35 * std::abs(Jit(seed)));
    // Tips swing a little clockwise, so the crop reads as tousled rather than a crown.
    double at = a + 0.22 + Jit(seed) * 0.06;
    // Roots lie on a smaller inner ellipse and tips on one enlarged by the jittered length l, both
    // centred at y = -30.
    P root = {std::cos(a) * 66, -30 + std::sin(a) * 70};
    P tip = {std::cos(at) * (98 + l), -30 + std::sin(at) * (100 + l)};
    // Width is the angular spacing in radians times 175. For example, a span of 140° over 7 spikes
    // gives 20°, about 0.349 rad, so w is about 61·widthK.
    double w = (to - from) / std::max(1, count) * kPi / 180.0 * 175 * widthK;
    h.cap.push_back([=](cairo_t* cr) { Lock(cr, root, tip, w, w * 0.22); });
  }
}

// Outline of the hair mass behind the head, from the crown down both sides to a ragged bottom edge
// at `length`.
void BackMass(Hair& h, double length, double width, double flare, int tips) {
  h.back.push_back([=](cairo_t* cr) {
    std::vector<K> pts;
    pts.push_back({0, -132});
    pts.push_back({width * 0.78, -112});
    pts.push_back({width, -50});
    pts.push_back({width + flare * 0.4, (length - 50) * 0.5});
    pts.push_back({width + flare, length, true});
    // Tips between the two bottom corners zigzag across. For example, tips = 4 places points at x
    // = 0.5W, 0 and -0.5W, where W is width + flare; the odd ones are raised 26 and made sharp.
    for (int i = 1; i < tips; ++i) {
      double t = double(i) / tips;
      double xx = (width + flare) * (1 - 2 * t);
      // The whole bottom edge also arches up by as much as 10 units toward the middle.
      double yy = length - ((i % 2) ? 26 : 0) - 10 * std::sin(t * kPi);
      pts.push_back({xx, yy, i % 2 == 1});
    }
    pts.push_back({-(width + flare), length, true});
    pts.push_back({-(width + flare * 0.4), (length - 50) * 0.5});
    pts.push_back({-width, -50});
    pts.push_back({-width * 0.78, -112});
    Smooth(cr, pts, true);
  });
}

void Ponytail(Hair& h, P anchor, P tip, double width, bool inFront) {
  Shape s = [=](cairo_t* cr) {
    P d = tip - anchor;
    // The tail bulges more on the normal's side (0.6·width) than the other (0.45·width), so it
    // curves.
    P n = Unit(Perp(d));
    P mid = anchor + d * 0.45 + n * (width * 0.35);
    Smooth(cr, {{anchor.x + n.x * width * 0.4, anchor.y + n.y * width * 0.4},
                {mid.x + n.x * width * 0.6, mid.y + n.y * width * 0.6},
                {tip.x, tip.y, true},
                {mid.x - n.x * width * 0.45, mid.y - n.y * width * 0.45},
                {anchor.x - n.x * width * 0.4, anchor.y - n.y * width * 0.4}},
           true);
  };
  (inFront ? h.front : h.back).push_back(s);
}

void Braid(Hair& h, const std::vector<P>& path, double width, bool inFront, Hex tie) {
  (void)tie;
  Shape s = [=](cairo_t* cr) {
    // Segments along the path, each a plump lobe leaning alternately.
    double total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += Len(path[i] - path[i - 1]);
    // About one lobe per 0.8·width of path length, and never fewer than three.
    int segs = std::max(3, static_cast<int>(total / (width * 0.8)));
    // Maps a fraction of the total length to a point and direction by walking the segments. The
    // last segment absorbs any remainder, so t = 1 lands on the final point.
    auto at = [&](double t) {
      double want = t * total;
      for (std::size_t i = 1; i < path.size(); ++i) {
        double l = Len(path[i] - path[i - 1]);
        if (want <= l || i + 1 == path.size()) return std::make_pair(Lerp(path[i - 1], path[i], std::min(1.0, want / l)), Unit(path[i] - path[i - 1]));
        want -= l;
      }
      return std::make_pair(path.back(), P{0, 1});
    };
    for (int i = 0; i < segs; ++i) {
      double t = (i + 0.5) / segs;
      auto [c, d] = at(t);
      // Lobes taper to 65% of the width at the end; each is nudged sideways and tilted ±0.5 rad
      // alternately to look plaited.
      double w = width * (1 - 0.35 * t);
      P n = Perp(d);
      P cc = c + n * (w * 0.12 * ((i % 2) ? 1 : -1));
      cairo_new_sub_path(cr);
      EllipsePath(cr, cc, w * 0.62, w * 0.52, std::atan2(d.y, d.x) + ((i % 2) ? 0.5 : -0.5));
    }
    auto [e, d] = at(1.0);
    cairo_new_sub_path(cr);
    // A tuft extends past the end of the braid, starting 6 units back so it overlaps the last
    // lobe.
    Lock(cr, e - d * 6, e + d * (width * 1.2), width * 0.6, 3);
  };
  (inFront ? h.front : h.back).push_back(s);
}

// A single free lock, always drawn in front.
void Ahoge(Hair& h, P root, P tip, double width, double bend) {
  h.front.push_back([=](cairo_t* cr) { Lock(cr, root, tip, width, bend); });
}

// Replaces any previous shine, unlike the fringe shadow, which chains.
void Shine(Hair& h, double y, double span, double thick) {
  h.shine = [=](cairo_t* cr) {
    // A band across the crown with notched lower edge.
    std::vector<K> pts;
    // n = 7 gives eight samples across the band.
    int n = 7;
    for (int i = 0; i <= n; ++i) {
      double t = double(i) / n;
      double x = -span + 2 * span * t;
      // The band arches up 18 units at the centre; the squared term drops it 10 units at the ends.
      double yy = y - 18 * std::sin(t * kPi) + 10 * (t - 0.5) * (t - 0.5) * 4 - 6;
      pts.push_back({x, yy - thick * 0.5});
    }
    for (int i = n; i >= 0; --i) {
      double t = double(i) / n;
      double x = -span + 2 * span * t;
      double yy = y - 18 * std::sin(t * kPi) + 10 * (t - 0.5) * (t - 0.5) * 4 - 6;
      // Odd inner samples dip 1.15·thick below the centre line and are sharp; the rest sit
      // 0.35·thick below it, which notches the lower edge.
      bool notch = i % 2 == 1 && i != 0 && i != n;
      pts.push_back({x, yy + thick * (notch ? 1.15 : 0.35), notch});
    }
    // The two ends of the upper edge are sharp so the band's sides are cut square.
    pts.front().sharp = true;
    pts[n].sharp = true;
    Smooth(cr, pts, true);
  };
}

void DrawHairBack(Ctx& x) {
  if (x.hair.back.empty()) return;
  // The back hair is drawn one tone darker than the front: its base is the hair shade, and its
  // shade is darker again.
  Ink back = {x.hair.ink.shade, cast::Shade(x.hair.ink.shade), x.hair.ink.line};
  auto shapes = x.hair.back;
  // All back shapes form one piece, so they share a single outline and union under the winding
  // fill rule.
  Piece(x.c, [&](cairo_t* cr) {
    for (auto& s : shapes) {
      cairo_new_sub_path(cr);
      s(cr);
    }
  }, back, Cel{{10, 4}});
}

void DrawHairFront(Ctx& x) {
  auto all = x.hair.cap;
  all.insert(all.end(), x.hair.front.begin(), x.hair.front.end());
  if (all.empty()) return;
  cairo_t* cr = x.c.cr;
  // Each shape is filled on its own so overlapping locks never cut holes.
  cairo_save(cr);
  // Every shape is outlined first at twice the width, so the fills that follow leave only the
  // outer half of each line.
  Set(cr, x.hair.ink.line);
  cairo_set_line_width(cr, 2 * x.c.line);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (auto& s : all) {
    cairo_new_path(cr);
    s(cr);
    cairo_stroke(cr);
  }
  // Inside the group each shape gets a shade fill, then an ATOP base fill shifted (-9,-8). That
  // leaves shade showing on the lower right of every shape and nowhere outside the hair.
  cairo_push_group(cr);
  for (auto& s : all) {
    cairo_new_path(cr);
    s(cr);
    Set(cr, x.hair.ink.shade);
    cairo_fill(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  cairo_save(cr);
  cairo_translate(cr, -9, -8);
  for (auto& s : all) {
    cairo_new_path(cr);
    s(cr);
    Set(cr, x.hair.ink.base);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  // The shine is clipped to hair by ATOP: a faint 6-pixel halo stroke, then a 60% fill.
  if (x.hair.shine) {
    cairo_new_path(cr);
    x.hair.shine(cr);
    Set(cr, cast::Shine(x.hair.ink.base), 0.25);
    cairo_set_line_width(cr, 6 * x.c.px);
    cairo_stroke_preserve(cr);
    Set(cr, cast::Shine(x.hair.ink.base), 0.6);
    cairo_fill(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace assetgen::fig
