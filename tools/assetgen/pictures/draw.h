#pragma once
// Shared drawing helpers of the picture generator: colours, gradients, path
// shapes, bevelled panels, a seeded random source and a CPU blur for glows.
// Everything here is deterministic: no clock, no global random state.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace assetgen {

// ---- Colours (straight alpha, 0..1, as Cairo takes them) -------------------
struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};

Color Hex(std::uint32_t rgb, double alpha = 1.0);  // 0xRRGGBB
Color Mix(Color a, Color b, double t);             // a at t 0, b at t 1 (alpha too)
Color Darken(Color c, double f);                   // toward black by f (0..1)
Color Lighten(Color c, double f);                  // toward white by f (0..1)
Color Shade(Color c, double f = 0.25);             // the cast sheet's shadow: darker, nudged to violet
Color WithAlpha(Color c, double a);
void SetColor(cairo_t* cr, Color c);

// ---- Gradients: set as the source (Cairo keeps its own reference) ----------
struct Stop {
  double offset;
  Color color;
};
void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const std::vector<Stop>& stops);
void SetRadial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops);
// Radial with separate focus (inner circle centre), for lit spheres.
void SetRadial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
                std::initializer_list<Stop> stops);

// ---- Paths (each starts a new sub-path; the caller fills or strokes) -------
struct Pt {
  double x, y;
};
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Polygon(cairo_t* cr, const std::vector<Pt>& pts);  // closed
void Star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation = 0);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Circle(cairo_t* cr, double cx, double cy, double r);
// A smooth curve through the points (Catmull-Rom turned into Béziers).
void SmoothPath(cairo_t* cr, const std::vector<Pt>& pts, bool closed);
// A diamond (rhombus) centred on (cx, cy).
void Diamond(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path with fill, then strokes it with line (width w).
void FillStroke(cairo_t* cr, Color fill, Color line, double w);

// ---- Panels ----------------------------------------------------------------
// The game's window style: a deep translucent body, a thin gold double rim,
// a light top-left bevel and a dark bottom-right one.
struct PanelStyle {
  Color body = Hex(0x1A2238, 0.88);
  Color bodyBottom = Hex(0x0E1322, 0.92);
  Color rim = Hex(0xE2B340);
  Color rimDark = Hex(0x7A5A1E);
  Color innerLine = Hex(0xF4E3B0, 0.35);
  double radius = 10;
  double rimWidth = 3;
  bool corners = true;  // small gold corner ornaments
};
void Panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& s = PanelStyle{});

// A raised bevelled plate in one colour (buttons, bars, plaques).
void BevelPlate(cairo_t* cr, double x, double y, double w, double h, double r, Color base, double bevel = 3);

// A soft drop shadow under the shape that paint draws (painted into a scratch
// surface of the target's size, blurred, darkened and composited offset).
void DropShadow(cairo_t* cr, int width, int height, double dx, double dy, double radius, Color shadow,
                const std::function<void(cairo_t*)>& paint);
// A glow around the shape that paint draws: its blurred copy in colour c.
void Glow(cairo_t* cr, int width, int height, double radius, Color c, const std::function<void(cairo_t*)>& paint);

// Box blur (three passes ~ Gaussian) of an ARGB32 image surface, in place.
void BlurSurface(cairo_surface_t* s, int radius);

// ---- Deterministic randomness ----------------------------------------------
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  std::uint64_t Next();
  double Uniform(double lo = 0, double hi = 1);  // [lo, hi)
  int Int(int n);                                // [0, n)
  bool Chance(double p) { return Uniform() < p; }

 private:
  std::uint64_t state_;
};

// A smooth 1-D value noise in [-1, 1]: layered for ridge lines and ground.
double Noise1(double x, std::uint64_t seed);
// Fractal sum of Noise1 (octaves halving in amplitude, doubling in frequency).
double Fractal1(double x, std::uint64_t seed, int octaves = 4);

// Fills a path outline of a ridge: from (x0, base) up to height(x) per step and
// down to (x1, base). height returns a y coordinate.
void RidgePath(cairo_t* cr, double x0, double x1, double base, double step,
               const std::function<double(double)>& height);

}  // namespace assetgen
