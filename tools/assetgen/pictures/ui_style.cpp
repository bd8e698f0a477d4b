/*
 * Implements the shared interface style (panels, fading rules, headings, backdrops, corner
 * filigree and the crest) and a registry of named pieces. AddPiece records each painter with its
 * size in a lazily built map and also passes it to Add. DrawPiece can then replay that painter
 * inside another picture, translated, scaled and clipped to the piece's own size. Several helpers
 * bracket their drawing with cairo_save and cairo_restore so that transforms, sources and fill
 * rules do not leak to the caller. Window and Paper only fill in a PanelStyle and hand it to
 * Panel.
 */
#include "pictures/ui_style.h"

#include <cmath>
#include <map>

#include "pictures/picture.h"

namespace assetgen::ui {

namespace {
// The registered size and painter of one piece, as DrawPiece needs them to replay it.
struct PieceInfo {
  int w, h;
  std::function<void(cairo_t*, int, int)> paint;
};
// Filled while the painters register (one thread), read while they paint.
std::map<std::string, PieceInfo>& Pieces() {
  // Being a function-local static, the map is built on first use, so registrars in other files can
  // call AddPiece during static initialisation whatever order the files are initialised in.
  static std::map<std::string, PieceInfo> p;
  return p;
}
}  // namespace

void AddPiece(const std::string& name, int w, int h, std::function<void(cairo_t*, int, int)> paint) {
  // A repeated name overwrites the earlier entry. The painter is copied into the map before it is
  // moved into Add, because the map needs its own copy before paint is given away.
  Pieces()[name] = PieceInfo{w, h, paint};
  Add(name, w, h, std::move(paint));
}

bool DrawPiece(cairo_t* cr, const std::string& name, double x, double y, double scale) {
  auto it = Pieces().find(name);
  // An unknown name draws nothing and leaves the context untouched.
  if (it == Pieces().end()) return false;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  // The clip uses the piece's unscaled size in scaled units, so a 64×64 tile drawn at scale 1.6
  // covers 102.4 pixels. The new_path then drops the rectangle so the painter starts with an empty
  // path.
  cairo_rectangle(cr, 0, 0, it->second.w, it->second.h);
  cairo_clip(cr);
  cairo_new_path(cr);
  // The painter gets its registered size, not the destination's, so it lays itself out exactly as
  // in its own picture.
  it->second.paint(cr, it->second.w, it->second.h);
  cairo_restore(cr);
  return true;
}

void Window(cairo_t* cr, double x, double y, double w, double h, double radius) {
  PanelStyle s;
  s.radius = radius;
  Panel(cr, x, y, w, h, s);
}

void Paper(cairo_t* cr, double x, double y, double w, double h, double radius) {
  PanelStyle s;
  s.body = Hex(0xFBF5E6, 0.96);
  s.bodyBottom = Hex(0xEFE3C6, 0.96);
  s.rim = Hex(0xC8A046);
  s.rimDark = Hex(0x7A5A2A);
  s.innerLine = Hex(0xB89A60, 0.55);
  s.radius = radius;
  Panel(cr, x, y, w, h, s);
}

void Rule(cairo_t* cr, double x, double y, double w, double t, Color c) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, t);
  // The gradient varies along x only: it is transparent at both ends, at full colour at the 15%
  // and 85% stops, and lightened by 0.3 at the centre.
  SetLinear(cr, x, 0, x + w, 0,
            {{0, WithAlpha(c, 0)}, {0.15, c}, {0.5, Lighten(c, 0.3)}, {0.85, c}, {1, WithAlpha(c, 0)}});
  cairo_fill(cr);
  // The diamond sits at the rule's centre. For example, Rule(50, 92, 400, 1.5) puts it at (250,
  // 92.75).
  Diamond(cr, x + w / 2, y + t / 2, 4, 4);
  SetColor(cr, Lighten(c, 0.3));
  cairo_fill(cr);
  cairo_restore(cr);
}

void Heading(cairo_t* cr, const std::string& text, double x, double baseline, double size, Color fill,
             Align align) {
  TextStyle st;
  st.size = size;
  st.color = fill;
  // The outline and shadow grow with the size but have minimums. At size 56 the outline is about
  // 3.11 and the shadow offset about 2.55; at size 18 both drop to their floors of 1.5 and 1.
  st.outline = std::max(1.5, size / 18);
  st.outlineColor = Hex(0x141828, 0.9);
  st.shadowDx = std::max(1.0, size / 22);
  st.shadowDy = std::max(1.0, size / 22);
  st.shadowColor = Hex(0x000000, 0.45);
  DrawTextAligned(cr, text, x, baseline, st, align);
}

void Backdrop(cairo_t* cr, int w, int h, Color tint, bool corners) {
  cairo_save(cr);
  SetLinear(cr, 0, 0, 0, h, {{0, Mix(Hex(0x1C2640), tint, 0.25)}, {0.55, Hex(0x121A2E)}, {1, Hex(0x0A0E1A)}});
  cairo_paint(cr);
  // A faint diamond lattice: woven-cloth texture that compresses well.
  cairo_set_line_width(cr, 1);
  SetColor(cr, Color{1, 1, 1, 0.028});
  const double step = 48;
  // Starting at d = -h lets the lines that begin off the left edge still cross the screen. Each d
  // adds one line of each slope, so a 1280×720 backdrop gets 57 of each, 48 pixels apart.
  for (double d = -h; d < w + h; d += step) {
    cairo_move_to(cr, d, 0);
    cairo_line_to(cr, d + h, h);
    cairo_move_to(cr, d, h);
    cairo_line_to(cr, d + h, 0);
  }
  cairo_stroke(cr);
  // Light from the upper left.
  SetRadial(cr, w * 0.22, h * 0.05, 0, w * 0.9,
            {{0, WithAlpha(Lighten(tint, 0.2), 0.22)}, {0.5, WithAlpha(tint, 0.06)}, {1, WithAlpha(tint, 0)}});
  cairo_paint(cr);
  // The crest as a faint watermark, low on the right.
  Crest(cr, w * 0.80, h * 0.62, h * 0.78, Color{1, 1, 1, 0.035});
  // Vignette.
  SetRadial(cr, w / 2.0, h / 2.0, h * 0.45, w * 0.75, {{0, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0, 0.45}}});
  cairo_paint(cr);
  // Corners are drawn after the vignette so it does not dim them; the surrounding save and restore
  // also undo the line width set for the lattice.
  if (corners) Corners(cr, w, h, 12, Hex(0xC8A046, 0.55));
  cairo_restore(cr);
}

void Crest(cairo_t* cr, double cx, double cy, double size, Color c) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The crest is drawn in a 200-unit frame centred on (cx, cy). Backdrop at 720 high passes size
  // 561.6, so one unit is 2.808 pixels.
  cairo_scale(cr, size / 200, size / 200);
  cairo_new_path(cr);
  // Ring.
  Circle(cr, 0, 0, 78);
  // With the even-odd rule, the two concentric circles fill as a ring 10 units thick. The rule is
  // then set back to winding so the wings and spear fill solid.
  Circle(cr, 0, 0, 68);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColor(cr, c);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Wings: three feathers a side.
  for (int s : {-1, 1}) {
    for (int f = 0; f < 3; ++f) {
      cairo_save(cr);
      // scale(s, 1) mirrors the left wing. Each later feather sits 18 units lower, turns 0.28
      // radians further and ends 12 units shorter.
      cairo_scale(cr, s, 1);
      cairo_translate(cr, 18, -4 + f * 18);
      cairo_rotate(cr, -0.55 + f * 0.28);
      cairo_new_path(cr);
      cairo_move_to(cr, 0, 0);
      cairo_curve_to(cr, 30, -22, 62, -22, 88 - f * 12, -10);
      cairo_curve_to(cr, 60, 2, 30, 10, 0, 10);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
  // Spear: head, guard and shaft.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -100);
  cairo_curve_to(cr, 20, -70, 20, -45, 0, -22);
  cairo_curve_to(cr, -20, -45, -20, -70, 0, -100);
  cairo_close_path(cr);
  RoundRect(cr, -26, -24, 52, 10, 4);
  cairo_rectangle(cr, -5, -14, 10, 110);
  // The head, guard and shaft are filled in one call, so where they overlap a translucent colour
  // is not applied twice.
  cairo_fill(cr);
  Circle(cr, 0, 100, 8);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Corners(cairo_t* cr, int w, int h, double m, Color c) {
  // Bit 0 of k picks the right side and flips x; bit 1 picks the bottom and flips y. For example,
  // k = 3 puts the corner at (w - m, h - m) with both axes flipped, so its arms point back into
  // the screen.
  for (int k = 0; k < 4; ++k) Corner(cr, (k & 1) ? w - m : m, (k & 2) ? h - m : m, k & 1, k & 2, c);
}

void Corner(cairo_t* cr, double x, double y, bool flipX, bool flipY, Color c) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, flipX ? -1 : 1, flipY ? -1 : 1);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 70);
  cairo_line_to(cr, 0, 8);
  cairo_curve_to(cr, 0, 3, 3, 0, 8, 0);
  cairo_line_to(cr, 70, 0);
  cairo_move_to(cr, 6, 46);
  cairo_line_to(cr, 6, 14);
  cairo_curve_to(cr, 6, 9, 9, 6, 14, 6);
  cairo_line_to(cr, 46, 6);
  SetColor(cr, c);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  Diamond(cr, 14, 14, 4, 4);
  cairo_fill(cr);
  Circle(cr, 70, 0, 2.2);
  Circle(cr, 0, 70, 2.2);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Section(cairo_t* cr, double x, double y, double w, double h, double alpha) {
  cairo_save(cr);
  RoundRect(cr, x, y, w, h, 6);
  SetLinear(cr, x, y, x, y + h, {{0, Hex(0x0E1424, alpha)}, {1, Hex(0x080C18, alpha + 0.1)}});
  cairo_fill(cr);
  // The half-pixel inset centres the 1-wide outline on whole pixels when x and y are integers.
  RoundRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 6);
  SetLinear(cr, x, y, x + w, y + h, {{0, Hex(0xE2B340, 0.75)}, {1, Hex(0x7A5A1E, 0.6)}});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Badge(cairo_t* cr, double cx, double cy, double r) {
  Diamond(cr, cx, cy, r, r * 1.2);
  SetLinear(cr, cx - r, cy - r, cx + r, cy + r, {{0, Lighten(kAzure, 0.3)}, {1, Shade(kAzure, 0.3)}});
  cairo_fill_preserve(cr);
  SetColor(cr, kGold);
  // The rim's width scales as r / 5, with a minimum of 1.
  cairo_set_line_width(cr, std::max(1.0, r / 5));
  cairo_stroke(cr);
}

}  // namespace assetgen::ui
