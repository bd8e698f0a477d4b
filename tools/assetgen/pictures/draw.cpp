/*
 * Implements the drawing helpers on top of Cairo: colour arithmetic on straight-alpha Color
 * values, gradient sources, closed sub-path builders, and the panel and plate ornaments built from
 * them. It also provides a blurred-mask shadow and glow, and seeded noise. The path builders only
 * add geometry, and the caller sets a source and fills or strokes afterwards. Panel, BevelPlate
 * and DropShadow wrap their own state changes in cairo_save/cairo_restore, so the caller's matrix
 * and source survive them. DropShadow and Glow draw the shape into a scratch image through the
 * caller's transform, blur it with BlurSurface and use the result as a mask. Rng, Noise1 and
 * Fractal1 depend only on their seed, so the same seed always gives the same picture.
 */
#include "pictures/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {

Color Hex(std::uint32_t rgb, double alpha) {
  return Color{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Color Mix(Color a, Color b, double t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Darken(Color c, double f) { return Color{c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), c.a}; }

Color Lighten(Color c, double f) {
  return Color{c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

// The violet target is itself dimmed by half of f and then blended in at 12%. With f = 0.25, white
// becomes 0.75 grey and violet becomes (0.2625, 0.175, 0.394), giving about (0.692, 0.681, 0.707):
// blue ends highest, so the shadow leans violet. Alpha is kept as it was.
Color Shade(Color c, double f) {
  // Darker, and a little toward violet so shadows read as cool, not muddy.
  Color d = Darken(c, f);
  Color violet{0.30, 0.20, 0.45, c.a};
  return Mix(d, Color{violet.r * (1 - f * 0.5), violet.g * (1 - f * 0.5), violet.b * (1 - f * 0.5), c.a}, 0.12);
}

Color WithAlpha(Color c, double a) { return Color{c.r, c.g, c.b, a}; }

void SetColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace {
// Stops are added in the order given, with their straight alpha passed through unchanged.
void AddStops(cairo_pattern_t* p, const Stop* b, const Stop* e) {
  for (const Stop* s = b; s != e; ++s) {
    cairo_pattern_add_color_stop_rgba(p, s->offset, s->color.r, s->color.g, s->color.b, s->color.a);
  }
}
// cairo_set_source takes its own reference, so the creation reference is dropped at once; the
// gradient lives as long as the context keeps it as its source.
void SetPattern(cairo_t* cr, cairo_pattern_t* p) {
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}
}  // namespace

void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  AddStops(p, stops.begin(), stops.end());
  SetPattern(cr, p);
}

// Same as the initializer_list form, for stop lists built at run time.
void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const std::vector<Stop>& stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  AddStops(p, stops.data(), stops.data() + stops.size());
  SetPattern(cr, p);
}

void SetRadial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops) {
  // Both circles share one centre, so the gradient runs outward concentrically from radius r0 to
  // r1.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  AddStops(p, stops.begin(), stops.end());
  SetPattern(cr, p);
}

void SetRadial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
                std::initializer_list<Stop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
  AddStops(p, stops.begin(), stops.end());
  SetPattern(cr, p);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is clamped to between 0 and half the shorter side: a 20 x 8 rectangle asked for r
  // 10 gets r 4, so its ends become half circles.
  r = std::max(0.0, std::min(r, std::min(w, h) / 2));
  // A new sub-path keeps cairo_arc from drawing a line from whatever point the path already ended
  // on.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Polygon(cairo_t* cr, const std::vector<Pt>& pts) {
  // An empty list adds nothing; a single point leaves a closed sub-path with no area.
  if (pts.empty()) return;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation) {
  cairo_new_sub_path(cr);
  // There are 2 * points vertices, each pi / points apart, alternating outer and inner radius and
  // starting straight up (-pi/2) plus rotation. For points = 5 that makes 10 vertices 36 degrees
  // apart.
  for (int i = 0; i < points * 2; ++i) {
    double a = rotation - M_PI / 2 + i * M_PI / points;
    double r = (i % 2 == 0) ? rOuter : rInner;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // Non-positive radii add nothing; a zero scale would otherwise leave Cairo with a singular
  // matrix.
  if (rx <= 0 || ry <= 0) return;
  cairo_new_sub_path(cr);
  // The unit circle is traced under a scaled matrix. The path keeps its device coordinates after
  // the restore, so a later stroke has an even width and is not stretched by rx and ry.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void SmoothPath(cairo_t* cr, const std::vector<Pt>& p, bool closed) {
  const std::size_t n = p.size();
  // With fewer than two points there is no segment to draw.
  if (n < 2) return;
  auto at = [&](long i) -> Pt {
    // The double modulo keeps negative indices in range: with n = 4, at(-1) gives (-1 % 4 + 4) % 4
    // = 3. Open paths clamp instead, so each end reuses its own endpoint as the missing neighbour.
    if (closed) return p[static_cast<std::size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
    return p[static_cast<std::size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
  };
  cairo_new_sub_path(cr);
  cairo_move_to(cr, p[0].x, p[0].y);
  // A closed path has n segments, the last of which returns to p[0]; an open one has n - 1.
  long segs = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
  for (long i = 0; i < segs; ++i) {
    Pt p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // This is the Catmull-Rom to Bezier conversion: the control points are p1 + (p2 - p0) / 6 and
    // p2 - (p3 - p1) / 6, so the curve passes through every point with a continuous tangent.
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                   p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
  if (closed) cairo_close_path(cr);
}

void Diamond(cairo_t* cr, double cx, double cy, double rx, double ry) {
  Polygon(cr, {{cx, cy - ry}, {cx + rx, cy}, {cx, cy + ry}, {cx - rx, cy}});
}

void FillStroke(cairo_t* cr, Color fill, Color line, double w) {
  SetColor(cr, fill);
  // fill_preserve keeps the path for the stroke. The stroke then consumes it, and the source and
  // line width stay changed afterwards because nothing is saved.
  cairo_fill_preserve(cr);
  SetColor(cr, line);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

void Panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& s) {
  cairo_save(cr);
  const double r = s.radius;
  // Body.
  RoundRect(cr, x, y, w, h, r);
  SetLinear(cr, x, y, x, y + h, {{0, s.body}, {1, s.bodyBottom}});
  cairo_fill(cr);
  // A faint sheen on the upper part, light from the upper left.
  const double sheen = std::min(h * 0.45, 90.0);
  RoundRect(cr, x + 4, y + 4, w - 8, sheen, std::max(0.0, r - 3));
  SetLinear(cr, x, y, x, y + sheen, {{0, Color{1, 1, 1, 0.09}}, {1, Color{1, 1, 1, 0.0}}});
  cairo_fill(cr);
  // Outer rim: gold, darker toward the lower right (bevel).
  cairo_set_line_width(cr, s.rimWidth);
  // A stroke is centred on its path, so insetting by half the rim width keeps the whole rim inside
  // the panel's box.
  RoundRect(cr, x + s.rimWidth / 2, y + s.rimWidth / 2, w - s.rimWidth, h - s.rimWidth, r);
  SetLinear(cr, x, y, x + w, y + h, {{0, Lighten(s.rim, 0.35)}, {0.45, s.rim}, {1, s.rimDark}});
  cairo_stroke(cr);
  // Dark line just inside the rim, then a thin light line: the bevel's groove.
  double in = s.rimWidth + 1;
  cairo_set_line_width(cr, 1);
  // The + 0.5 and - 1 put the 1-pixel lines on pixel centres when the matrix is the identity, so
  // they stay sharp.
  RoundRect(cr, x + in + 0.5, y + in + 0.5, w - 2 * in - 1, h - 2 * in - 1, std::max(0.0, r - in));
  SetColor(cr, Color{0, 0, 0, 0.45});
  cairo_stroke(cr);
  in += 3;
  RoundRect(cr, x + in + 0.5, y + in + 0.5, w - 2 * in - 1, h - 2 * in - 1, std::max(0.0, r - in));
  SetColor(cr, s.innerLine);
  cairo_stroke(cr);
  // The corner ornaments are skipped unless both sides exceed 60, so small panels stay plain.
  if (s.corners && w > 60 && h > 60) {
    // Small gold diamonds at the four corners.
    const double d = 5;
    const double o = s.rimWidth / 2 + 1;
    for (auto [cx, cy] : {std::pair{x + o + 6, y + o + 6}, std::pair{x + w - o - 6, y + o + 6},
                          std::pair{x + o + 6, y + h - o - 6}, std::pair{x + w - o - 6, y + h - o - 6}}) {
      Diamond(cr, cx, cy, d, d);
      SetColor(cr, Lighten(s.rim, 0.2));
      cairo_fill_preserve(cr);
      SetColor(cr, s.rimDark);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

void BevelPlate(cairo_t* cr, double x, double y, double w, double h, double r, Color base, double bevel) {
  cairo_save(cr);
  RoundRect(cr, x, y, w, h, r);
  SetLinear(cr, x, y, x, y + h, {{0, Lighten(base, 0.18)}, {0.5, base}, {1, Shade(base, 0.22)}});
  cairo_fill(cr);
  // Light top-left edge, dark bottom-right edge.
  cairo_set_line_width(cr, bevel);
  RoundRect(cr, x + bevel / 2, y + bevel / 2, w - bevel, h - bevel, std::max(0.0, r - bevel / 2));
  // The gradient runs from the top-left to a point 30% across the bottom. Its middle stop is
  // transparent, so only the light and dark edges show.
  SetLinear(cr, x, y, x + w * 0.3, y + h,
            {{0, WithAlpha(Lighten(base, 0.55), 0.9)}, {0.5, WithAlpha(base, 0.0)}, {1, WithAlpha(Shade(base, 0.45), 0.9)}});
  cairo_stroke(cr);
  RoundRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  SetColor(cr, Shade(base, 0.55));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

namespace {
// Renders paint into an A8-like scratch surface (ARGB32), blurs it and returns it.
cairo_surface_t* BlurredShape(int width, int height, double radius, const std::function<void(cairo_t*)>& paint,
                              const double* ctm) {
  // The scratch surface starts fully transparent. Replaying the caller's matrix puts the shape on
  // the same device pixels it would cover on the target.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* c = cairo_create(s);
  cairo_matrix_t m;
  cairo_matrix_init(&m, ctm[0], ctm[1], ctm[2], ctm[3], ctm[4], ctm[5]);
  cairo_set_matrix(c, &m);
  paint(c);
  cairo_destroy(c);
  BlurSurface(s, static_cast<int>(std::lround(radius)));
  return s;
}
}  // namespace

void DropShadow(cairo_t* cr, int width, int height, double dx, double dy, double radius, Color shadow,
                const std::function<void(cairo_t*)>& paint) {
  // The scratch surface matches the target, so the shape may be drawn under
  // any transform (a picture painted as a piece of another).
  cairo_surface_t* target = cairo_get_group_target(cr);
  // The width and height arguments are only used when the target is not an image surface;
  // otherwise the target's own size wins.
  if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
    width = cairo_image_surface_get_width(target);
    height = cairo_image_surface_get_height(target);
  }
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // The order follows cairo_matrix_init's parameters (xx, yx, xy, yy, x0, y0).
  double ctm[6] = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
  cairo_surface_t* s = BlurredShape(width, height, radius, paint, ctm);
  cairo_save(cr);
  // With the identity matrix the mask lands pixel for pixel on the target. The user-space offset
  // is therefore scaled by the matrix's xx and yy first.
  cairo_identity_matrix(cr);
  SetColor(cr, shadow);
  cairo_mask_surface(cr, s, dx * m.xx, dy * m.yy);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

void Glow(cairo_t* cr, int width, int height, double radius, Color c, const std::function<void(cairo_t*)>& paint) {
  // A glow is a drop shadow with no offset.
  DropShadow(cr, width, height, 0, 0, radius, c, paint);
}

void BlurSurface(cairo_surface_t* s, int radius) {
  // A radius of 0 or less leaves the surface untouched.
  if (radius <= 0) return;
  // Flushing before touching the raw bytes and calling mark_dirty at the end keep Cairo's view of
  // the pixels in step with the edits.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<std::uint32_t> line(static_cast<std::size_t>(std::max(w, h)));
  std::vector<std::uint32_t> out(line.size());
  // Integer sliding sums: exact and deterministic. Premultiplied data blurs
  // correctly channel by channel.
  auto pass = [&](int n) {
    // The window holds 2 * radius + 1 pixels, and indices past either end are clamped to the edge
    // pixel. Adding win / 2 rounds to nearest: with radius 1, the values 0, 0, 255 average (255 +
    // 1) / 3 = 85.
    const int win = 2 * radius + 1;
    for (int ch = 0; ch < 4; ++ch) {
      const int shift = ch * 8;
      long sum = 0;
      auto get = [&](int i) -> long { return (line[static_cast<std::size_t>(std::clamp(i, 0, n - 1))] >> shift) & 0xFF; };
      for (int i = -radius; i <= radius; ++i) sum += get(i);
      for (int i = 0; i < n; ++i) {
        std::uint32_t v = static_cast<std::uint32_t>((sum + win / 2) / win);
        // Channel 0 writes a fresh word; the later channels replace only their own byte of it.
        out[static_cast<std::size_t>(i)] = (ch == 0 ? 0u : out[static_cast<std::size_t>(i)] & ~(0xFFu << shift)) | (v << shift);
        sum += get(i + radius + 1) - get(i - radius);
      }
    }
  };
  // Three rounds of a horizontal then a vertical box pass.
  for (int rep = 0; rep < 3; ++rep) {
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      // Only w * 4 bytes are copied because a row's stride may be wider than its pixels.
      std::memcpy(line.data(), row, static_cast<std::size_t>(w) * 4);
      pass(w);
      std::memcpy(row, out.data(), static_cast<std::size_t>(w) * 4);
    }
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) {
        line[static_cast<std::size_t>(y)] = *reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
      }
      pass(h);
      for (int y = 0; y < h; ++y) {
        *reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4) = out[static_cast<std::size_t>(y)];
      }
    }
  }
  cairo_surface_mark_dirty(s);
}

std::uint64_t Rng::Next() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::Uniform(double lo, double hi) {
  // The top 53 bits of Next(), times 2^-53, give a value in [0, 1), which is then stretched to
  // [lo, hi).
  return lo + (hi - lo) * (static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0));
}

// n of 0 or less gives 0 instead of a division by zero.
int Rng::Int(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

namespace {
// Hashes the integer lattice point i with the seed into a fixed value in [-1, 1), so the same
// point and seed always give the same value.
double Lattice(long i, std::uint64_t seed) {
  std::uint64_t z = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ (seed * 0xD1B54A32D192ED03ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}
}  // namespace

double Noise1(double x, std::uint64_t seed) {
  double f = std::floor(x);
  long i = static_cast<long>(f);
  double t = x - f;
  // Smoothstep easing gives the curve a zero slope at each lattice point: t = 0.25 becomes
  // 0.15625.
  t = t * t * (3 - 2 * t);
  return Lattice(i, seed) * (1 - t) + Lattice(i + 1, seed) * t;
}

double Fractal1(double x, std::uint64_t seed, int octaves) {
  double sum = 0, amp = 1, norm = 0, freq = 1;
  for (int o = 0; o < octaves; ++o) {
    // Each octave gets its own seed offset, so the layers do not repeat one another.
    sum += amp * Noise1(x * freq, seed + static_cast<std::uint64_t>(o) * 7919);
    norm += amp;
    amp *= 0.5;
    freq *= 2;
  }
  // Dividing by the summed amplitudes keeps the result in [-1, 1]: for 4 octaves, norm is 1.875.
  return sum / norm;
}

void RidgePath(cairo_t* cr, double x0, double x1, double base, double step,
               const std::function<double(double)>& height) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0, base);
  // step must be positive or this loop never ends. The final line to exactly x1 closes the ridge
  // even when step does not divide x1 - x0.
  for (double x = x0; x < x1; x += step) cairo_line_to(cr, x, height(x));
  cairo_line_to(cr, x1, height(x1));
  cairo_line_to(cr, x1, base);
  cairo_close_path(cr);
}

}  // namespace assetgen
