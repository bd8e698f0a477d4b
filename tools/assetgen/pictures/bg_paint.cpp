/*
 * Paints the layers of a painted background with cairo: sky, stars, moon, sun glow, clouds,
 * ridges, mountains, trees, bushes, cottages, castle walls and towers, banners, flags, tents,
 * fires, grass and haze. The Day, Dusk and Night presets each fill a Light palette. Lit and Dim
 * pass a base colour through sunlight or shadow, then the dusk or night tint, then haze weighted
 * by a depth d. Most painters build a path, set a colour or gradient and fill it, so each call
 * covers what is already on the surface. Painters that take a seed draw only from their own Rng,
 * so one seed always gives the same shapes.
 */
#include "pictures/bg_paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen::bg {

// Sets only the five colours, so dark and night keep the values a default Light carries.
Light Day() {
  Light l;
  l.skyTop = Hex(0x4A8AD8);
  l.skyHorizon = Hex(0xCFE6F4);
  l.haze = Hex(0xB8D2E6);
  l.sunlight = Hex(0xFFF2D8);
  l.shadow = Hex(0x5A4A8A);
  return l;
}

// Sets dark to 0.35 but leaves night unset, so the tint helper takes its warm branch with weight
// min(1, 0.35 * 1.6) = 0.56.
Light Dusk() {
  Light l;
  l.skyTop = Hex(0x2A2A5A);
  l.skyHorizon = Hex(0xF0A060);
  l.haze = Hex(0xC08A8A);
  l.sunlight = Hex(0xFFC890);
  l.shadow = Hex(0x3A2A5A);
  l.dark = 0.35;
  return l;
}

Light Night() {
  Light l;
  l.skyTop = Hex(0x070B1E);
  l.skyHorizon = Hex(0x24345A);
  l.haze = Hex(0x24345A);
  l.sunlight = Hex(0xB8C8F0);
  l.shadow = Hex(0x0A0E20);
  l.dark = 1;
  l.night = true;
  return l;
}

namespace {
// Tints a colour for the light's darkness and returns it unchanged when dark is 0 or less. It
// always builds the moonlit blend first, scaled by dark.
Color Night(const Light& l, Color c) {
  if (l.dark <= 0) return c;
  // Night: much darker and pulled to moonlit blue.
  Color d = Mix(Darken(c, 0.62 * l.dark), Hex(0x1A2648), 0.38 * l.dark);
  // When night is false, the moonlit blend is replaced by a warm one: c mixed toward a darkened
  // copy tinted 18% by sunlight, with weight dark * 1.6 capped at 1.
  if (!l.night) d = Mix(c, Mix(Darken(c, 0.3), l.sunlight, 0.18), l.dark * 1.6 > 1 ? 1 : l.dark * 1.6);
  return d;
}
}  // namespace

// Mixes 12% toward the halfway point to sunlight, so the net shift is 6% sunlight. After tinting,
// haze is added with weight clamp(d, 0, 1) * 0.72, so even at d = 1 the colour keeps 28% of
// itself.
Color Lit(const Light& l, Color c, double d) {
  Color x = Mix(c, Mix(c, l.sunlight, 0.5), 0.12);
  x = Night(l, x);
  return Mix(x, l.haze, std::clamp(d, 0.0, 1.0) * 0.72);
}

// The shaded twin of Lit: the colour is shaded by 0.28 and pushed 10% toward the shadow colour,
// then takes the same tint and haze steps.
Color Dim(const Light& l, Color c, double d) {
  Color x = Mix(Shade(c, 0.28), l.shadow, 0.1);
  x = Night(l, x);
  return Mix(x, l.haze, std::clamp(d, 0.0, 1.0) * 0.72);
}

void Sky(cairo_t* cr, int w, int, const Light& l, double horizon) {
  // The fill runs 2 pixels below the horizon, so layers drawn later overlap it and leave no seam.
  cairo_rectangle(cr, 0, 0, w, horizon + 2);
  SetLinear(cr, 0, 0, 0, horizon,
            {{0, l.skyTop}, {0.62, Mix(l.skyTop, l.skyHorizon, 0.55)}, {1, l.skyHorizon}});
  cairo_fill(cr);
}

// Each star's alpha is scaled by 1 - 0.6 * y / bottom, so a star at bottom keeps 0.4 of its random
// alpha. Radius 1.6 comes only from the 8% chance branch, because Uniform(0.5, 1.1) can never pass
// the 1.4 test. Only those large stars get the extra pointed shape.
void Stars(cairo_t* cr, int w, double bottom, int count, std::uint64_t seed) {
  Rng r(seed);
  for (int i = 0; i < count; ++i) {
    double x = r.Uniform(0, w), y = r.Uniform(0, bottom);
    double a = r.Uniform(0.3, 0.95) * (1 - y / bottom * 0.6);
    double s = r.Chance(0.08) ? 1.6 : r.Uniform(0.5, 1.1);
    Circle(cr, x, y, s);
    SetColor(cr, Color{0.92, 0.94, 1, a});
    cairo_fill(cr);
    if (s > 1.4) {
      Star(cr, x, y, 5, 0.8, 4);
      SetColor(cr, Color{0.9, 0.93, 1, a * 0.6});
      cairo_fill(cr);
    }
  }
}

void Moon(cairo_t* cr, double x, double y, double r) {
  // The halo runs out to 4r and fades from 0.25 alpha at the disc's edge to none.
  Circle(cr, x, y, r * 4);
  SetRadial(cr, x, y, r, r * 4, {{0, Hex(0xC8D8FF, 0.25)}, {1, Hex(0xC8D8FF, 0)}});
  cairo_fill(cr);
  Circle(cr, x, y, r);
  // The gradient's focus sits 0.3r up and left of centre, so the brightest spot lies toward the
  // upper left.
  SetRadial2(cr, x - r * 0.3, y - r * 0.3, 0, x, y, r, {{0, Hex(0xFFFCF0)}, {1, Hex(0xE0E4F0)}});
  cairo_fill(cr);
  // A few soft maria.
  for (auto [dx, dy, rr] : {std::tuple{0.25, -0.1, 0.28}, {-0.2, 0.3, 0.2}, {0.1, 0.45, 0.14}}) {
    // Offsets and radii come from the tuples as fractions of r, so the maria scale with the moon.
    Circle(cr, x + dx * r, y + dy * r, rr * r);
    SetColor(cr, Hex(0xC8CCDC, 0.55));
    cairo_fill(cr);
  }
}

// Alpha falls from 0.55 at the centre to 0.22 at 30% of r, then to 0 at the rim.
void SunGlow(cairo_t* cr, double x, double y, double r, Color c) {
  Circle(cr, x, y, r);
  SetRadial(cr, x, y, 0, r, {{0, WithAlpha(c, 0.55)}, {0.3, WithAlpha(c, 0.22)}, {1, WithAlpha(c, 0)}});
  cairo_fill(cr);
}

void Cloud(cairo_t* cr, double x, double y, double w, const Light& l, std::uint64_t seed, double alpha) {
  Rng r(seed);
  // The puff count comes from the seeded Rng, so a given seed always gives the same cloud.
  const int n = 5 + r.Int(4);
  std::vector<std::tuple<double, double, double>> puffs;
  for (int i = 0; i < n; ++i) {
    double t = (i + 0.5) / n;
    double px = x + (t - 0.5) * w * 0.9 + r.Uniform(-w * 0.05, w * 0.05);
    // sin(t * pi) makes the middle puffs biggest. A centre puff gets radius w * 0.24 and an end
    // puff about w * 0.14, each scaled by a further 0.8 to 1.2.
    double pr = w * (0.12 + 0.12 * std::sin(t * M_PI)) * r.Uniform(0.8, 1.2);
    puffs.push_back({px, y - pr * 0.45, pr});
  }
  Color lit = l.night ? Hex(0x3A4668) : Mix(Hex(0xFFFFFF), l.sunlight, 0.3);
  Color dim = l.night ? Hex(0x222C48) : Mix(Hex(0xC8D4E8), l.shadow, 0.15);
  // Dusk (dark above 0 without night) replaces the day colours with warm peach and mauve ones.
  if (l.dark > 0 && !l.night) {
    lit = Mix(Hex(0xFFD8B0), l.sunlight, 0.3);
    dim = Mix(Hex(0x9A7A9A), l.shadow, 0.2);
  }
  cairo_save(cr);
  // Drawing into a group and painting it once with alpha stops overlapping puffs from doubling
  // their opacity.
  cairo_push_group(cr);
  // Base (shaded), then the lit tops offset up-left.
  for (auto [px, py, pr] : puffs) Circle(cr, px, py, pr);
  // A flat rounded bar joins the puff bottoms into one level base.
  RoundRect(cr, x - w * 0.48, y - w * 0.06, w * 0.96, w * 0.08, w * 0.04);
  SetColor(cr, dim);
  cairo_fill(cr);
  // The lit copy is 86% size and shifted up and left, so a rim of the dim base shows at the lower
  // right.
  for (auto [px, py, pr] : puffs) Circle(cr, px - pr * 0.18, py - pr * 0.2, pr * 0.86);
  SetColor(cr, lit);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void Ridge(cairo_t* cr, double x0, double x1, double base, double amp, double wl, double jag, std::uint64_t seed,
           double bottom, Color c) {
  // Height is base minus amp, split between rolling fractal noise (weight 1 - jag) and sharp
  // crests from 1 - |noise| (weight jag). jag 0 gives pure rolling hills and jag 1 pure crests.
  // seed + 99 keeps the two noises different.
  RidgePath(cr, x0, x1, bottom, 4, [&](double x) {
    double n = Fractal1(x / wl, seed, 4);
    double sharp = 1 - std::abs(Noise1(x / (wl * 0.7), seed + 99));
    return base - amp * (0.5 + 0.5 * n) * (1 - jag) - amp * sharp * jag;
  });
  SetColor(cr, c);
  cairo_fill(cr);
}

void Mountains(cairo_t* cr, int w, double base, double amp, std::uint64_t seed, double bottom, Color lit, Color dim,
               Color snow) {
  // Massifs of varied width and height; each with a lit west face split from
  // its shaded east face along a jagged spine.
  Rng r(seed);
  // Each peak stores its centre x, height h and width w.
  struct Peak {
    double x, h, w;
  };
  std::vector<Peak> peaks;
  // Peaks span from 100 pixels before 0 to 100 past w, so edges never show a cut slope. Each step
  // is 35–80% of the peak's width, so neighbours always overlap.
  for (double x = -100; x < w + 100;) {
    double pw = r.Uniform(160, 380), ph = amp * r.Uniform(0.4, 1.0);
    peaks.push_back({x + pw / 2, ph, pw});
    x += pw * r.Uniform(0.35, 0.8);
  }
  // Lower peaks first, so the tall ones stand in front.
  std::sort(peaks.begin(), peaks.end(), [](const Peak& a, const Peak& b) { return a.h < b.h; });
  // The Rng is still drawn from after sorting, so every later random value depends on how many
  // peaks were laid out.
  for (const Peak& pk : peaks) {
    const double px = pk.x, ph = pk.h, pw = pk.w, top = base - ph;
    // A skew of up to ±12% of the width moves the summit off centre.
    const double skew = r.Uniform(-0.12, 0.12) * pw;  // summit off-centre
    const double sx = px + skew;
    std::vector<Pt> outline;
    outline.push_back({px - pw / 2, bottom});
    const int steps = 7;
    for (int i = 0; i <= steps; ++i) {
      double t = static_cast<double>(i) / steps;
      // Smoothstep easing: at i = 3, t = 3/7 ≈ 0.43 and e ≈ 0.39, so the slope starts gentle and
      // steepens near the summit.
      double e = t * t * (3 - 2 * t);
      // Jitter of up to ±5% of the height is skipped at the foot and the summit, so both stay
      // exact.
      double jitter = (i == 0 || i == steps) ? 0 : r.Uniform(-0.05, 0.05) * ph;
      outline.push_back({px - pw / 2 + (sx - (px - pw / 2)) * t, base - e * ph + jitter});
    }
    for (int i = 1; i <= steps; ++i) {
      double t = static_cast<double>(i) / steps;
      double e = 1 - t * t * (3 - 2 * t);
      // The right slope starts at i = 1, because the summit point is already in outline.
      double jitter = (i == steps) ? 0 : r.Uniform(-0.05, 0.05) * ph;
      outline.push_back({sx + (px + pw / 2 - sx) * t, base - e * ph + jitter});
    }
    outline.push_back({px + pw / 2, bottom});
    Polygon(cr, outline);
    SetColor(cr, dim);
    cairo_fill(cr);
    // The lit face.
    cairo_new_path(cr);
    cairo_move_to(cr, outline[0].x, outline[0].y);
    // Points 1 through steps + 1 are the left slope from foot to summit, so the lit face starts as
    // the whole west flank.
    for (int i = 1; i <= steps + 1; ++i) cairo_line_to(cr, outline[static_cast<std::size_t>(i)].x, outline[static_cast<std::size_t>(i)].y);
    double spx = sx;
    for (int i = 1; i <= 6; ++i) {
      // The spine takes a random walk biased to the left (−5% to +2% of the width per step) and is
      // pulled a further 4% left per step. The lit face therefore narrows toward the bottom.
      spx += r.Uniform(-pw * 0.05, pw * 0.02);
      cairo_line_to(cr, spx - pw * 0.04 * i, top + (bottom - top) * i / 6.0);
    }
    cairo_close_path(cr);
    SetColor(cr, lit);
    cairo_fill(cr);
    // Snow appears only when the snow colour has alpha and the peak is taller than 70% of amp.
    if (snow.a > 0 && ph > amp * 0.7) {
      const double sh = ph * 0.2;
      cairo_new_path(cr);
      cairo_move_to(cr, sx, top);
      for (int i = 0; i <= 6; ++i) {
        double t = i / 6.0;
        double xx = sx - sh * 0.9 + t * sh * 1.8;
        // The cap is 20% of the height deep. Odd points rise to 75% of that depth, so its lower
        // edge zigzags.
        double yy = top + sh * (1 - std::abs(t - 0.5) * 0.9) * (i % 2 ? 0.75 : 1.0);
        cairo_line_to(cr, xx, yy);
      }
      cairo_close_path(cr);
      SetColor(cr, snow);
      cairo_fill(cr);
    }
  }
}

void Conifer(cairo_t* cr, double x, double base, double h, Color c, Color dim) {
  // Tree width is 42% of its height. The trunk is 12% of that width and 14% of the height tall.
  const double w = h * 0.42;
  // Trunk.
  cairo_rectangle(cr, x - w * 0.06, base - h * 0.14, w * 0.12, h * 0.14);
  SetColor(cr, Mix(Hex(0x4A3020), dim, 0.5));
  cairo_fill(cr);
  // Three tiers, each a jagged triangle; the right half in shade.
  for (int t = 0; t < 3; ++t) {
    // Each tier sits 0.26h higher than the one below and its tip 0.2h higher, and the top tier is
    // raised a further 0.05h. For t = 2 the base is at 0.62h and the tip at 0.95h above the
    // ground.
    const double tb = base - h * 0.1 - t * h * 0.26, tt = base - h * 0.55 - t * h * 0.2 - (t == 2 ? h * 0.05 : 0);
    // Width shrinks 24% per tier, and lower tiers are drawn first so upper ones overlap them.
    const double tw = w * (1 - t * 0.24);
    Polygon(cr, {{x - tw / 2, tb}, {x, tt}, {x + tw / 2, tb}, {x + tw * 0.2, tb - h * 0.03}, {x, tb + h * 0.01},
                 {x - tw * 0.22, tb - h * 0.03}});
    SetColor(cr, dim);
    cairo_fill(cr);
    // The lit polygon covers only the left part of the tier and ends just right of the centre
    // line, leaving the right half in the dim colour.
    Polygon(cr, {{x - tw / 2, tb}, {x, tt}, {x + tw * 0.04, tb - h * 0.02}, {x - tw * 0.22, tb - h * 0.03}});
    SetColor(cr, c);
    cairo_fill(cr);
  }
}

void RoundTree(cairo_t* cr, double x, double base, double h, Color leaf, Color dim, Color trunk, std::uint64_t seed) {
  Rng r(seed);
  const double rx = h * 0.36, ry = h * 0.32;
  // The crown's centre sits ry below the top, so the ellipse's top edge lands exactly h above
  // base.
  const double cy = base - h + ry;
  // Trunk with two limbs into the crown.
  cairo_new_path(cr);
  // The trunk is one closed outline: the left side curves up to a limb at crown height, dips to a
  // fork at half height, and a right limb returns down the right side.
  cairo_move_to(cr, x - h * 0.045, base);
  cairo_curve_to(cr, x - h * 0.03, base - h * 0.25, x - h * 0.03, base - h * 0.4, x - h * 0.12, cy);
  cairo_line_to(cr, x - h * 0.08, cy);
  cairo_line_to(cr, x, base - h * 0.5);
  cairo_line_to(cr, x + h * 0.1, cy + ry * 0.1);
  cairo_line_to(cr, x + h * 0.13, cy + ry * 0.15);
  cairo_curve_to(cr, x + h * 0.03, base - h * 0.4, x + h * 0.03, base - h * 0.25, x + h * 0.045, base);
  cairo_close_path(cr);
  // This gradient runs along x only, so it shades the trunk left to right whatever its y.
  SetLinear(cr, x - h * 0.05, 0, x + h * 0.05, 0, {{0, Lighten(trunk, 0.15)}, {0.5, trunk}, {1, Darken(trunk, 0.25)}});
  cairo_fill(cr);
  // Crown: many small puffs inside an ellipse, shaded mass first.
  struct P {
    // Each crown puff stores its centre and radius.
    double x, y, r;
  };
  std::vector<P> puffs;
  const int n = 16;
  for (int i = 0; i < n; ++i) {
    // Taking the square root of the uniform radius spreads the puffs evenly over the disc's area
    // instead of crowding the centre.
    double a = r.Uniform(0, 2 * M_PI), d = std::sqrt(r.Uniform(0, 1));
    double pr = std::min(rx, ry) * r.Uniform(0.32, 0.48);
    // Pulling each offset in by 0.6 of the puff's radius keeps most of every puff inside the crown
    // ellipse.
    puffs.push_back({x + std::cos(a) * d * (rx - pr * 0.6), cy + std::sin(a) * d * (ry - pr * 0.6), pr});
  }
  // The shaded mass under the puffs, so no sky shows through the crown's
  // middle where the random puffs leave a gap.
  Ellipse(cr, x, cy, rx * 0.7, ry * 0.7);
  // The ellipse and all puffs share one path and one fill.
  for (const P& p : puffs) Circle(cr, p.x, p.y, p.r);
  SetColor(cr, dim);
  cairo_fill(cr);
  // Lit puffs: the ones facing the upper left, drawn a little smaller and offset.
  for (const P& p : puffs) {
    // Positions are normalised to the crown's radii. Since y grows downward, fx + 1.2 fy < 0.35
    // selects puffs on the upper-left side.
    double fx = (p.x - x) / rx, fy = (p.y - cy) / ry;
    if (fx + fy * 1.2 < 0.35) Circle(cr, p.x - p.r * 0.15, p.y - p.r * 0.18, p.r * 0.8);
  }
  SetColor(cr, leaf);
  cairo_fill(cr);
  // Small highlight dabs near the upper-left rim.
  for (int i = 0; i < 4; ++i) {
    // Angles from 1.1π to 1.6π have negative cosine and sine, which places the dabs at the upper
    // left.
    double a = M_PI * 1.1 + r.Uniform(0, M_PI * 0.5), d = r.Uniform(0.45, 0.75);
    Circle(cr, x + std::cos(a) * rx * d, cy + std::sin(a) * ry * d, std::min(rx, ry) * r.Uniform(0.1, 0.16));
  }
  SetColor(cr, Lighten(leaf, 0.14));
  cairo_fill(cr);
}

void TreeLine(cairo_t* cr, double x0, double x1, double base, double h, Color c, Color dim, bool conifers,
              std::uint64_t seed, double density) {
  Rng r(seed);
  for (double x = x0; x < x1;) {
    // Each tree's height varies from 0.7 to 1.15 of h, and its base shifts by up to ±6% of h.
    double th = h * r.Uniform(0.7, 1.15);
    double b = base + r.Uniform(-h * 0.06, h * 0.06);
    if (conifers) Conifer(cr, x, b, th, c, dim);
    else RoundTree(cr, x, b, th, c, dim, Mix(Hex(0x4A3424), dim, 0.5), r.Next());
    // Spacing is 0.28 of the tree's height for conifers or 0.45 for round trees, divided by
    // density. Doubling density halves the gap.
    x += th * (conifers ? 0.28 : 0.45) / density * r.Uniform(0.7, 1.3);
  }
}

void Bush(cairo_t* cr, double x, double base, double r0, Color c, Color dim) {
  // The three dim circles make the bush's full outline.
  for (auto [dx, dy, rr] : {std::tuple{-0.6, -0.3, 0.6}, {0.0, -0.55, 0.75}, {0.6, -0.3, 0.6}}) {
    Circle(cr, x + dx * r0, base + dy * r0, rr * r0);
  }
  SetColor(cr, dim);
  cairo_fill(cr);
  // The three lit circles are smaller and set up and to the left, so shade stays along the right
  // and bottom.
  for (auto [dx, dy, rr] : {std::tuple{-0.7, -0.42, 0.42}, {-0.12, -0.7, 0.55}, {0.45, -0.45, 0.36}}) {
    Circle(cr, x + dx * r0, base + dy * r0, rr * r0);
  }
  SetColor(cr, c);
  cairo_fill(cr);
}

void LitWindow(cairo_t* cr, double x, double y, double w, double h, bool night) {
  if (night) {
    // At night a warm halo 2.2 times the window's larger side is drawn first, so the pane sits on
    // top of it.
    Circle(cr, x + w / 2, y + h / 2, std::max(w, h) * 2.2);
    SetRadial(cr, x + w / 2, y + h / 2, 0, std::max(w, h) * 2.2, {{0, Hex(0xFFC060, 0.35)}, {1, Hex(0xFFA040, 0)}});
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, h);
    SetLinear(cr, 0, y, 0, y + h, {{0, Hex(0xFFE8A0)}, {1, Hex(0xFFB050)}});
    cairo_fill(cr);
  } else {
    cairo_rectangle(cr, x, y, w, h);
    // By day the glass uses a diagonal gradient from pale to dark blue and has no glow.
    SetLinear(cr, x, y, x + w, y + h, {{0, Hex(0x9AB8D0)}, {1, Hex(0x3A4A60)}});
    cairo_fill(cr);
  }
  // Mullions.
  cairo_rectangle(cr, x + w / 2 - 0.75, y, 1.5, h);
  // The mullions are 1.5-pixel bars crossing at the window's centre, drawn over either pane.
  cairo_rectangle(cr, x, y + h / 2 - 0.75, w, 1.5);
  SetColor(cr, night ? Hex(0x4A3020) : Hex(0x4A3A2A));
  cairo_fill(cr);
}

void PaintCottage(cairo_t* cr, const Cottage& c, const Light& l, double d) {
  const double x = c.x, b = c.base, w = c.w, h = c.h;
  // The roof rises half the wall's width and overhangs it by 8% of the width on each side.
  const double roofH = w * 0.5, ov = w * 0.08;
  const double side = w * 0.38;  // the shaded gable-end side, to the right
  // Side wall (shade).
  Polygon(cr, {{x + w, b}, {x + w, b - h}, {x + w + side, b - h - side * 0.18}, {x + w + side, b - side * 0.18}});
  // The side wall rises by 0.18 of its depth as it goes right, which gives the house a slight
  // angled view.
  SetColor(cr, Dim(l, c.wall, d));
  cairo_fill(cr);
  // Front wall (lit).
  cairo_rectangle(cr, x, b - h, w, h);
  SetColor(cr, Lit(l, c.wall, d));
  cairo_fill(cr);
  // Timber trim.
  cairo_rectangle(cr, x, b - h, w, h * 0.08);
  // Top and bottom bands are each 8% of the height, the side posts 5% of the width, and all four
  // share one fill.
  cairo_rectangle(cr, x, b - h * 0.08, w, h * 0.08);
  cairo_rectangle(cr, x, b - h, w * 0.05, h);
  cairo_rectangle(cr, x + w * 0.95, b - h, w * 0.05, h);
  SetColor(cr, Lit(l, c.trim, d));
  cairo_fill(cr);
  // Roof: front slope lit, back slope shaded.
  Polygon(cr, {{x - ov, b - h}, {x + w / 2, b - h - roofH}, {x + w + ov, b - h}});
  SetColor(cr, Lit(l, c.roof, d));
  cairo_fill(cr);
  // The back slope runs from the ridge along the side wall's rise, so it meets the side wall's top
  // edge.
  Polygon(cr, {{x + w / 2, b - h - roofH}, {x + w / 2 + side, b - h - roofH - side * 0.18},
               {x + w + side + ov * 0.6, b - h - side * 0.18}, {x + w + ov, b - h}});
  SetColor(cr, Dim(l, c.roof, d));
  cairo_fill(cr);
  // Roof edge line.
  cairo_move_to(cr, x - ov, b - h);
  cairo_line_to(cr, x + w / 2, b - h - roofH);
  cairo_line_to(cr, x + w + ov, b - h);
  SetColor(cr, Dim(l, Darken(c.roof, 0.2), d));
  // The line width is at least 1 pixel, so small cottages still show a roof edge.
  cairo_set_line_width(cr, std::max(1.0, w * 0.025));
  cairo_stroke(cr);
  if (c.chimney) {
    cairo_rectangle(cr, x + w * 0.68, b - h - roofH * 0.85, w * 0.1, roofH * 0.5);
    SetColor(cr, Lit(l, Hex(0x8A7A6A), d));
    cairo_fill(cr);
  }
  // Door and windows.
  const double dw = w * 0.18, dh = h * 0.55;
  // The door starts at 0.41w and is 0.18w wide, so its centre lands at 0.5w.
  RoundRect(cr, x + w * 0.41, b - dh, dw, dh, dw * 0.3);
  SetColor(cr, Dim(l, Hex(0x5A3A22), d));
  cairo_fill(cr);
  if (c.windows > 0) {
    const double ww = w * 0.16, wh = h * 0.3;
    // A windows count of 1 paints the left window only, 2 or more add the right one, and 0 or less
    // paints none.
    LitWindow(cr, x + w * 0.13, b - h * 0.72, ww, wh, l.night);
    if (c.windows > 1) LitWindow(cr, x + w * 0.7, b - h * 0.72, ww, wh, l.night);
  }
}

void Wall(cairo_t* cr, double x0, double x1, double top, double base, Color stone, const Light& l, double merlon) {
  // Face.
  cairo_rectangle(cr, x0, top, x1 - x0, base - top);
  // The face fades from the lit stone colour at the top to the dim one at the base.
  SetLinear(cr, 0, top, 0, base, {{0, Lit(l, stone)}, {1, Dim(l, stone)}});
  cairo_fill(cr);
  // Merlons along the top.
  for (double x = x0; x < x1 - merlon * 0.5; x += merlon * 1.8) {
    // Merlons are spaced 1.8 merlon widths apart and stop once x reaches x1 - merlon/2. Each is 1
    // pixel taller than 0.9 merlon so it overlaps the face.
    cairo_rectangle(cr, x, top - merlon * 0.9, merlon, merlon * 0.9 + 1);
  }
  SetColor(cr, Lit(l, stone));
  cairo_fill(cr);
  // Shadow under the walk and courses of stone.
  cairo_rectangle(cr, x0, top, x1 - x0, merlon * 0.35);
  // A band 0.35 merlon deep under the merlons shades the wall's top edge.
  SetColor(cr, WithAlpha(Dim(l, stone), 0.9));
  cairo_fill(cr);
  const double course = std::max(8.0, merlon * 0.8);
  int row = 0;
  for (double y = top + course; y < base; y += course, ++row) {
    cairo_rectangle(cr, x0, y, x1 - x0, 1);
    // Joints sit 2.6 courses apart, starting at 1.9 courses on even rows and 1 course on odd rows,
    // which staggers them. Each joint runs up through the course above y.
    for (double x = x0 + (row % 2 ? course : course * 1.9); x < x1; x += course * 2.6) {
      cairo_rectangle(cr, x, y - course, 1, course);
    }
  }
  SetColor(cr, WithAlpha(Dim(l, Darken(stone, 0.25)), 0.45));
  cairo_fill(cr);
}

void TowerRound(cairo_t* cr, double cx, double base, double w, double h, Color stone, Color roof, const Light& l) {
  const double x0 = cx - w / 2, top = base - h;
  cairo_rectangle(cr, x0, top, w, h);
  // The x-only gradient, brightest at the left and darkest at the right, makes the flat rectangle
  // read as a cylinder.
  SetLinear(cr, x0, 0, x0 + w, 0,
            {{0, Lighten(Lit(l, stone), 0.08)}, {0.35, Lit(l, stone)}, {0.7, Dim(l, stone)}, {1, Darken(Dim(l, stone), 0.15)}});
  cairo_fill(cr);
  // Courses.
  for (double y = top + 12; y < base; y += 12) {
    // Courses repeat every 12 pixels whatever the tower's size.
    cairo_rectangle(cr, x0, y, w, 1);
  }
  SetColor(cr, WithAlpha(Dim(l, Darken(stone, 0.3)), 0.35));
  cairo_fill(cr);
  // Arrow slits.
  for (double y = top + h * 0.25; y < base - h * 0.2; y += h * 0.28) {
    // Slits start 0.25h below the top and repeat every 0.28h while above base - 0.2h. A third slit
    // would need 0.81h, which is past 0.8h, so towers get two.
    RoundRect(cr, cx - w * 0.05, y, w * 0.1, h * 0.1, w * 0.04);
    SetColor(cr, l.night ? Hex(0xFFB050) : Hex(0x1A1A24));
    cairo_fill(cr);
  }
  if (roof.a > 0) {
    const double rh = w * 1.1;
    // The cone overhangs 12% of the width on each side and rises 1.1w.
    Polygon(cr, {{x0 - w * 0.12, top}, {cx, top - rh}, {x0 + w * 1.12, top}});
    // The stops 0.45 and 0.46 make a hard edge between the lit and shaded halves.
    SetLinear(cr, x0, 0, x0 + w, 0, {{0, Lit(l, roof)}, {0.45, Lit(l, roof)}, {0.46, Dim(l, roof)}, {1, Dim(l, roof)}});
    cairo_fill(cr);
  } else {
    const double m = w / 7;
    // With m = w/7, merlons at 0, 2m, 4m and 6m, each m wide, span the top exactly.
    for (int i = 0; i < 4; ++i) cairo_rectangle(cr, x0 + i * 2 * m, top - m * 1.2, m, m * 1.2 + 1);
    // A band 12% wider than the tower sits just below the merlons as a parapet ledge.
    cairo_rectangle(cr, x0 - w * 0.06, top - 2, w * 1.12, m * 0.8);
    SetLinear(cr, x0, 0, x0 + w, 0, {{0, Lit(l, stone)}, {0.6, Lit(l, stone)}, {0.61, Dim(l, stone)}, {1, Dim(l, stone)}});
    cairo_fill(cr);
  }
}

void Banner(cairo_t* cr, double x, double top, double w, double h, Color cloth, Color trim, int device) {
  // Rod.
  RoundRect(cr, x - w * 0.1, top - 3, w * 1.2, 5, 2);
  SetColor(cr, Hex(0x3A2A1A));
  cairo_fill(cr);
  // Cloth with a swallow-tail bottom, the right half a touch darker.
  Polygon(cr, {{x, top}, {x + w, top}, {x + w, top + h}, {x + w / 2, top + h * 0.84}, {x, top + h}});
  // The cloth is lightest at the left, plain at 60%, and shaded at the right edge.
  SetLinear(cr, x, 0, x + w, 0, {{0, Lighten(cloth, 0.12)}, {0.6, cloth}, {1, Shade(cloth, 0.25)}});
  cairo_fill(cr);
  // Trim stripes.
  cairo_rectangle(cr, x, top + h * 0.06, w, std::max(1.5, h * 0.04));
  SetColor(cr, trim);
  cairo_fill(cr);
  cairo_move_to(cr, x + w * 0.1, top + h * 0.12);
  cairo_line_to(cr, x + w * 0.1, top + h * 0.9);
  cairo_move_to(cr, x + w * 0.9, top + h * 0.12);
  cairo_line_to(cr, x + w * 0.9, top + h * 0.9);
  SetColor(cr, WithAlpha(trim, 0.8));
  cairo_set_line_width(cr, std::max(1.0, w * 0.04));
  cairo_stroke(cr);
  if (device == 0) {
    // A simple device: a diamond with a smaller one inside.
    Diamond(cr, x + w / 2, top + h * 0.42, w * 0.26, h * 0.17);
    // Only device 0 paints the diamond; any other value leaves the cloth plain.
    SetColor(cr, trim);
    cairo_fill(cr);
    Diamond(cr, x + w / 2, top + h * 0.42, w * 0.12, h * 0.08);
    SetColor(cr, Shade(cloth, 0.2));
    cairo_fill(cr);
  }
}

void Flag(cairo_t* cr, double x, double base, double poleH, double w, double h, Color cloth, Color trim, double wave) {
  // The pole is 3 pixels wide and stands poleH above base, with a 3-pixel round cap just above its
  // top.
  cairo_rectangle(cr, x - 1.5, base - poleH, 3, poleH);
  SetColor(cr, Hex(0x3A2A1A));
  cairo_fill(cr);
  Circle(cr, x, base - poleH - 2, 3);
  SetColor(cr, trim);
  cairo_fill(cr);
  const double t = base - poleH + 2;
  cairo_new_path(cr);
  cairo_move_to(cr, x + 1, t);
  // wave bends the top and bottom edges in opposite directions. Both end wave * 0.3 lower at the
  // fly, and the fly has a notch at 0.86w.
  cairo_curve_to(cr, x + w * 0.35, t - wave, x + w * 0.65, t + wave, x + w, t + wave * 0.3);
  cairo_line_to(cr, x + w * 0.86, t + h * 0.5 + wave * 0.3);
  cairo_line_to(cr, x + w, t + h + wave * 0.3);
  cairo_curve_to(cr, x + w * 0.65, t + h + wave, x + w * 0.35, t + h - wave, x + 1, t + h);
  cairo_close_path(cr);
  SetLinear(cr, x, 0, x + w, 0, {{0, Lighten(cloth, 0.1)}, {0.5, cloth}, {0.7, Shade(cloth, 0.2)}, {1, cloth}});
  cairo_fill(cr);
  // A trim band 12% of the flag's width covers the hoist edge.
  cairo_rectangle(cr, x + 1, t, w * 0.12, h);
  SetColor(cr, WithAlpha(trim, 0.85));
  cairo_fill(cr);
}

void Tent(cairo_t* cr, double cx, double base, double w, double h, Color cloth, Color stripe, const Light& l) {
  // A ridge tent seen at an angle: lit front triangle, shaded long side.
  const double side = w * 0.7;
  // The long side is filled first, so the lit front triangle covers where the two meet.
  Polygon(cr, {{cx, base - h}, {cx + side, base - h * 0.92}, {cx + side + w * 0.45, base}, {cx + w * 0.45, base}});
  SetColor(cr, Dim(l, cloth));
  cairo_fill(cr);
  Polygon(cr, {{cx - w * 0.5, base}, {cx, base - h}, {cx + w * 0.5, base}});
  SetColor(cr, Lit(l, cloth));
  cairo_fill(cr);
  // Door flap and stripe.
  Polygon(cr, {{cx - w * 0.14, base}, {cx, base - h * 0.55}, {cx + w * 0.14, base}});
  SetColor(cr, Dim(l, Darken(cloth, 0.35)));
  cairo_fill(cr);
  // The stripe is a trapezoid 10% of the height tall along the tent's bottom.
  Polygon(cr, {{cx - w * 0.5, base}, {cx - w * 0.44, base - h * 0.1}, {cx + w * 0.44, base - h * 0.1}, {cx + w * 0.5, base}});
  SetColor(cr, Lit(l, stripe));
  cairo_fill(cr);
  cairo_move_to(cr, cx, base - h);
  // A 2-pixel pole stub rises 12% of the height above the peak.
  cairo_line_to(cr, cx, base - h - h * 0.12);
  SetColor(cr, Hex(0x3A2A1A));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void Campfire(cairo_t* cr, int W, int H, double x, double base, double s) {
  // The glow's shape is a white disc of radius 1.6s, drawn on the context Glow passes in and
  // centred 0.5s above the base.
  Glow(cr, W, H, 30, Hex(0xFF9A30, 0.55), [&](cairo_t* c) {
    Circle(c, x, base - s * 0.5, s * 1.6);
    SetColor(c, Color{1, 1, 1, 1});
    cairo_fill(c);
  });
  // Logs.
  for (int k : {-1, 1}) {
    // Saving and restoring around each log keeps the translate and rotate from affecting later
    // drawing.
    cairo_save(cr);
    cairo_translate(cr, x, base - s * 0.12);
    cairo_rotate(cr, k * 0.35);
    RoundRect(cr, -s * 0.6, -s * 0.09, s * 1.2, s * 0.18, s * 0.09);
    SetColor(cr, Hex(0x4A3020));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Flames.
  for (auto [dx, hh, ww, c0, c1] :
       {std::tuple{0.0, 1.2, 0.7, 0xFF8A20u, 0xFFD050u}, {-0.22, 0.8, 0.4, 0xFF6A10u, 0xFFB040u}, {0.2, 0.9, 0.42, 0xFF6A10u, 0xFFB040u},
        {0.0, 0.7, 0.35, 0xFFE080u, 0xFFF8D0u}}) {
    // The four tongues are drawn in order, so the pale short core is painted last on top. Each
    // fills from its tip colour c1 down to the base colour c0.
    const double fx = x + dx * s, fb = base - s * 0.1, fh = hh * s, fw = ww * s;
    cairo_new_path(cr);
    cairo_move_to(cr, fx, fb - fh);
    cairo_curve_to(cr, fx + fw * 0.2, fb - fh * 0.6, fx + fw * 0.55, fb - fh * 0.4, fx + fw * 0.45, fb - fh * 0.12);
    cairo_curve_to(cr, fx + fw * 0.35, fb, fx - fw * 0.35, fb, fx - fw * 0.45, fb - fh * 0.12);
    cairo_curve_to(cr, fx - fw * 0.55, fb - fh * 0.4, fx - fw * 0.15, fb - fh * 0.55, fx, fb - fh);
    cairo_close_path(cr);
    SetLinear(cr, 0, fb - fh, 0, fb, {{0, Hex(c1)}, {1, Hex(c0)}});
    cairo_fill(cr);
  }
}

void Torch(cairo_t* cr, int W, int H, double x, double y, double s) {
  // Same glow pattern as the campfire, with a smaller disc placed 0.6s above y.
  Glow(cr, W, H, 22, Hex(0xFF9A30, 0.6), [&](cairo_t* c) {
    Circle(c, x, y - s * 0.6, s * 1.2);
    SetColor(c, Color{1, 1, 1, 1});
    cairo_fill(c);
  });
  // The handle hangs from y down 0.9s, and the flame rises 0.9s above y.
  cairo_rectangle(cr, x - s * 0.08, y, s * 0.16, s * 0.9);
  SetColor(cr, Hex(0x2A1A10));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x, y - s * 0.9);
  cairo_curve_to(cr, x + s * 0.15, y - s * 0.5, x + s * 0.3, y - s * 0.3, x + s * 0.22, y);
  cairo_line_to(cr, x - s * 0.22, y);
  cairo_curve_to(cr, x - s * 0.3, y - s * 0.3, x - s * 0.1, y - s * 0.5, x, y - s * 0.9);
  cairo_close_path(cr);
  SetLinear(cr, 0, y - s * 0.9, 0, y, {{0, Hex(0xFFE080)}, {1, Hex(0xFF7A20)}});
  cairo_fill(cr);
}

void GrassTufts(cairo_t* cr, double x0, double x1, double y0, double y1, int count, Color c, std::uint64_t seed) {
  Rng r(seed);
  for (int i = 0; i < count; ++i) {
    double x = r.Uniform(x0, x1), y = r.Uniform(y0, y1);
    // Tuft size grows from 2 pixels at y0 to 8 at y1, so lower tufts are bigger. max(1, ...)
    // avoids dividing by zero when y0 equals y1.
    double s = 2 + (y - y0) / std::max(1.0, y1 - y0) * 6;
    cairo_move_to(cr, x - s * 0.6, y);
    cairo_line_to(cr, x - s * 0.3, y - s);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + s * 0.35, y - s * 1.2);
    cairo_line_to(cr, x + s * 0.6, y);
    cairo_close_path(cr);
  }
  // All tufts share one path, so the colour is set and filled once.
  SetColor(cr, c);
  cairo_fill(cr);
}

void Haze(cairo_t* cr, int w, double y0, double y1, Color c, double alpha) {
  cairo_rectangle(cr, 0, y0, w, y1 - y0);
  // Haze fades in from clear at y0 to full alpha at 60% of the band, then eases back to 60% of
  // alpha at y1.
  SetLinear(cr, 0, y0, 0, y1, {{0, WithAlpha(c, 0)}, {0.6, WithAlpha(c, alpha)}, {1, WithAlpha(c, alpha * 0.6)}});
  cairo_fill(cr);
}

}  // namespace assetgen::bg
