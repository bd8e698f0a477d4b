// The title screen: the key art (a venom spear planted on a crag at dusk,
// the emperor's fortress across the valley), the logo, and the five-entry
// menu painted once per highlighted entry.
#include <cmath>
#include <string>

#include "pictures/bg_paint.h"
#include "pictures/draw.h"
#include "pictures/picture.h"
#include "pictures/text.h"
#include "pictures/ui_style.h"

namespace assetgen {
namespace {

using namespace bg;

// Shared by the spear's glow and the falling drop, so the two greens stay matched.
const Color kVenom = Hex(0x8FE050);

// Every shape is placed relative to (x, base) and scaled by s. With the call below (s = 0.8, base
// = 410), the keep's 230-unit height becomes 184 px.
void Fortress(cairo_t* cr, double x, double base, double s, const Light& l, int W, int H) {
  // The crag.
  Polygon(cr, {{x - 220 * s, base + 200 * s}, {x - 150 * s, base + 40 * s}, {x - 90 * s, base}, {x + 120 * s, base - 10 * s},
               {x + 190 * s, base + 60 * s}, {x + 260 * s, base + 220 * s}});
  // The gradient runs left to right across the crag, from a colour lit by l to one dimmed by l, so
  // one side of the rock reads as lit.
  SetLinear(cr, x - 200 * s, 0, x + 240 * s, 0, {{0, Lit(l, Hex(0x5A4A5A), 0.2)}, {1, Dim(l, Hex(0x3A2A3A), 0.2)}});
  cairo_fill(cr);
  const Color stone = Hex(0x4A4450), roof = Hex(0x3A1A28);
  // Walls and towers, mostly in silhouette against the glow.
  Wall(cr, x - 120 * s, x + 130 * s, base - 70 * s, base + 2, stone, l, 10 * s);
  TowerRound(cr, x - 110 * s, base, 44 * s, 160 * s, stone, roof, l);
  TowerRound(cr, x + 120 * s, base, 40 * s, 140 * s, stone, roof, l);
  // The keep is the tallest tower. It is raised 40·s above the others' base, and the flag above it
  // reuses that 40·s + 230·s to find the tower top.
  TowerRound(cr, x, base - 40 * s, 70 * s, 230 * s, stone, roof, l);
  TowerRound(cr, x + 50 * s, base - 30 * s, 36 * s, 170 * s, stone, roof, l);
  // Crimson banners on the keep.
  Flag(cr, x, base - 40 * s - 230 * s - 77 * s + 2, 50 * s, 60 * s, 30 * s, Hex(0xA8243A), Hex(0xC8A046), 4 * s);
  // The flag height is found as base minus tower height minus a further offset, plus 2. With base
  // = 410 and s = 0.8 this gives 410 − 128 − 38.4 + 2 = 245.6.
  Flag(cr, x - 110 * s, base - 160 * s - 48 * s + 2, 36 * s, 44 * s, 22 * s, Hex(0xA8243A), Hex(0xC8A046), 3 * s);
  Banner(cr, x - 40 * s, base - 62 * s, 22 * s, 56 * s, Hex(0xA8243A), Hex(0xC8A046), 0);
  Banner(cr, x + 60 * s, base - 62 * s, 22 * s, 56 * s, Hex(0xA8243A), Hex(0xC8A046), 0);
  // Lit windows.
  for (auto [dx, dy] : {std::pair{-8.0, -200.0}, {10.0, -160.0}, {-112.0, -110.0}, {118.0, -90.0}, {48.0, -150.0}}) {
    // Window offsets are in unscaled units, so they move with the towers when s changes.
    LitWindow(cr, x + dx * s, base + dy * s, 6 * s, 9 * s, true);
  }
  (void)W;
  (void)H;
}

// Layers are painted strictly back to front. Each later fill covers the earlier ones, so
// reordering the blocks changes what hides what.
void PaintBackground(cairo_t* cr, int w, int h) {
  // Starts from the dusk preset and overrides only the sky and haze colours. The fortress below is
  // lit with Night() instead.
  Light l = Dusk();
  l.skyTop = Hex(0x141838);
  l.skyHorizon = Hex(0xF29A5A);
  l.haze = Hex(0x9A6A8A);
  const double horizon = 470;
  // Twilight: deep blue above, embers at the horizon.
  cairo_rectangle(cr, 0, 0, w, horizon + 4);
  // The sky gradient spans y = 0 to the horizon at 470. The rectangle it fills reaches 4 px lower.
  SetLinear(cr, 0, 0, 0, horizon,
            {{0, Hex(0x0E1230)}, {0.35, Hex(0x2A2A5E)}, {0.62, Hex(0x6A4A7A)}, {0.82, Hex(0xC86A6A)}, {1, Hex(0xF4A85E)}});
  cairo_fill(cr);
  Stars(cr, w, 260, 160, 301);
  Moon(cr, 190, 110, 40);
  // The last light behind the fortress.
  SunGlow(cr, 1000, horizon, 560, Hex(0xFFB060));
  // Long thin clouds lit pink from below by the set sun.
  for (auto [x, y, len, th] : {std::tuple{420.0, 300.0, 360.0, 9.0}, {760.0, 330.0, 420.0, 11.0}, {300.0, 352.0, 260.0, 7.0},
                               {980.0, 268.0, 300.0, 8.0}, {600.0, 380.0, 340.0, 8.0}}) {
    // The cloud is a circle of radius th stretched by len/th on x only. The first cloud's scale is
    // 360/9 = 40, so it spans ±360 px wide by ±9 px high.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, len / th, 1);
    Circle(cr, 0, 0, th);
    // The transform is restored before the fill. The path keeps its ellipse shape, but the
    // gradient is set in unscaled coordinates.
    cairo_restore(cr);
    // The vertical gradient covers only the cloud's own height (y ± th). It grows more opaque
    // toward the lower edge, which faces the set sun.
    SetLinear(cr, 0, y - th, 0, y + th, {{0, Hex(0x6A4A7A, 0.55)}, {0.6, Hex(0xC07090, 0.6)}, {1, Hex(0xF0A080, 0.75)}});
    cairo_fill(cr);
  }
  Mountains(cr, w, horizon - 10, 190, 304, horizon + 40, Hex(0x6A5A88), Hex(0x54467A));
  Haze(cr, w, horizon - 120, horizon + 10, Hex(0xC88080), 0.35);
  Mountains(cr, w, horizon + 10, 110, 305, horizon + 60, Hex(0x4A3E6A), Hex(0x3A305A));
  // The fortress's base (410) sits 60 px above the horizon. It is drawn after both mountain layers
  // so it stands in front of them.
  Fortress(cr, 1030, 410, 0.8, Night(), w, h);
  // The valley: dark woods and a river catching the sky.
  Ridge(cr, 0, w, horizon + 40, 40, 300, 0, 306, h, Hex(0x2A2A48));
  TreeLine(cr, -20, w + 20, horizon + 52, 50, Hex(0x2E3450), Hex(0x22263E), true, 307, 1.4);
  cairo_rectangle(cr, 0, horizon + 50, w, h - horizon - 50);
  SetLinear(cr, 0, horizon + 50, 0, h, {{0, Hex(0x242844)}, {1, Hex(0x14162A)}});
  cairo_fill(cr);
  // The path is cleared before the river outline so that no earlier subpath joins its fill.
  cairo_new_path(cr);
  // The river is 40 px wide at the horizon (560–600) and widens to 700–860 at the bottom edge.
  cairo_move_to(cr, 560, horizon + 52);
  cairo_curve_to(cr, 620, 560, 520, 620, 700, h);
  cairo_line_to(cr, 860, h);
  cairo_curve_to(cr, 700, 620, 760, 560, 600, horizon + 52);
  cairo_close_path(cr);
  SetLinear(cr, 0, horizon, 0, h, {{0, Hex(0xF0A060, 0.85)}, {0.5, Hex(0x8A5A7A, 0.7)}, {1, Hex(0x3A3A6A, 0.6)}});
  cairo_fill(cr);
  // The crag on the left where the spear stands.
  Polygon(cr, {{-20, double(h)}, {-20, 520}, {60, 470}, {170, 452}, {260, 470}, {350, 520}, {430, 600}, {520, double(h)}});
  SetLinear(cr, 0, 450, 520, h, {{0, Hex(0x3A3050)}, {1, Hex(0x16142A)}});
  cairo_fill(cr);
  Polygon(cr, {{60, 470}, {170, 452}, {220, 462}, {150, 500}, {40, 520}});
  SetColor(cr, Hex(0x5A4A6A));
  cairo_fill(cr);
  // The spear: shaft into the rock, a leaf blade glowing with venom.
  const double sx = 210, top = 120, foot = 470;
  // The glow mask is the blade outline with control points at ±26 instead of the ±24 used below.
  // This lets the halo reach past the visible edge.
  Glow(cr, w, h, 24, WithAlpha(kVenom, 0.8), [&](cairo_t* c) {
    cairo_move_to(c, sx, top);
    cairo_curve_to(c, sx + 26, top + 50, sx + 26, top + 100, sx, top + 150);
    cairo_curve_to(c, sx - 26, top + 100, sx - 26, top + 50, sx, top);
    SetColor(c, Color{1, 1, 1, 1});
    cairo_fill(c);
  });
  cairo_rectangle(cr, sx - 7, top + 160, 14, foot - top - 160);
  SetLinear(cr, sx - 7, 0, sx + 7, 0, {{0, Hex(0x6A4A3A)}, {1, Hex(0x2A1A14)}});
  cairo_fill(cr);
  RoundRect(cr, sx - 26, top + 150, 52, 12, 4);
  SetLinear(cr, 0, top + 150, 0, top + 162, {{0, Hex(0xF0D080)}, {1, Hex(0x8A6420)}});
  cairo_fill(cr);
  cairo_move_to(cr, sx, top);
  cairo_curve_to(cr, sx + 24, top + 50, sx + 24, top + 100, sx, top + 150);
  cairo_curve_to(cr, sx - 24, top + 100, sx - 24, top + 50, sx, top);
  // The stops at 0.5 and 0.51 make an almost hard split, giving a pale left face and a dark right
  // face along the blade's spine.
  SetLinear(cr, sx - 24, 0, sx + 24, 0, {{0, Hex(0xF4FFF0)}, {0.5, Hex(0xC8F0B0)}, {0.51, Hex(0x6AB040)}, {1, Hex(0x3A7A2A)}});
  cairo_fill(cr);
  // A venom drop falling from the blade's edge.
  cairo_move_to(cr, sx + 22, top + 120);
  cairo_curve_to(cr, sx + 28, top + 132, sx + 28, top + 140, sx + 22, top + 140);
  cairo_curve_to(cr, sx + 16, top + 140, sx + 16, top + 132, sx + 22, top + 120);
  SetColor(cr, kVenom);
  cairo_fill(cr);
  // Our azure ribbon tied under the blade, streaming in the wind.
  cairo_new_path(cr);
  cairo_move_to(cr, sx + 4, top + 170);
  cairo_curve_to(cr, sx + 80, top + 150, sx + 120, top + 210, sx + 200, top + 180);
  cairo_line_to(cr, sx + 186, top + 200);
  cairo_line_to(cr, sx + 204, top + 214);
  cairo_curve_to(cr, sx + 120, top + 240, sx + 80, top + 180, sx + 4, top + 190);
  cairo_close_path(cr);
  SetLinear(cr, sx, 0, sx + 200, 0, {{0, Hex(0x5A9AF0)}, {0.6, Hex(0x3576D0)}, {1, Hex(0x1E4A90)}});
  cairo_fill(cr);
  // This stroke runs just inside the ribbon's upper edge, a few pixels below it.
  cairo_move_to(cr, sx + 6, top + 175);
  cairo_curve_to(cr, sx + 80, top + 157, sx + 120, top + 215, sx + 196, top + 186);
  SetColor(cr, Hex(0xE2B340, 0.9));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Foreground grass in silhouette and a soft vignette.
  GrassTufts(cr, 0, w, 640, h, 120, Hex(0x0E0E1E), 308);
  cairo_rectangle(cr, 0, 0, w, h);
  // The vignette is clear inside radius h·0.4 around (640, 324) and darkens out to w·0.75 = 960
  // px.
  SetRadial(cr, w / 2.0, h * 0.45, h * 0.4, w * 0.75, {{0, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0.05, 0.5}}});
  cairo_fill(cr);
}

void PaintLogo(cairo_t* cr, int w, int h) {
  const std::string title = "ヴェノスピア";
  const double size = 128, tracking = 6;
  TextStyle m;
  m.size = size;
  m.tracking = tracking;
  TextBox b = MeasureText(title, m);
  // Subtracting b.x cancels the text's left bearing, so the inked glyphs are centred rather than
  // the origin.
  const double x = w / 2.0 - b.w / 2 - b.x, y = 236;
  // A venom-green aura, then layered outlines, then the metal face.
  Glow(cr, w, h, 18, Hex(0x6AC040, 0.75), [&](cairo_t* g) {
    TextPath(g, title, x, y, Font::Text, size, tracking);
    cairo_set_line_width(g, 18);
    cairo_stroke_preserve(g);
    cairo_fill(g);
  });
  // No save/restore follows, so round joins stay set for every later stroke in this function.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // A drop shadow offset by (3, 5), painted before the face so the face covers most of it.
  TextPath(cr, title, x + 3, y + 5, Font::Text, size, tracking);
  SetColor(cr, Hex(0x05060E, 0.7));
  cairo_set_line_width(cr, 16);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  TextPath(cr, title, x, y, Font::Text, size, tracking);
  SetColor(cr, Hex(0x0E1228));
  cairo_set_line_width(cr, 14);
  // Strokes are centred on the path and the final fill covers the inner half. The dark 14 px
  // stroke therefore shows 7 px outside the glyphs, and the gold 7 px stroke shows 3.5 px on top
  // of it.
  cairo_stroke_preserve(cr);
  SetLinear(cr, 0, y - 100, 0, y + 10, {{0, Hex(0xFFF2B0)}, {0.5, Hex(0xE2B340)}, {1, Hex(0x8A5A14)}});
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  // The face gradient is tied to the measured glyph box, so its stops line up with the letters'
  // actual top and bottom.
  SetLinear(cr, 0, y + b.y, 0, y + b.y + b.h,
            {{0, Hex(0xFFFFFF)}, {0.42, Hex(0xD8E4F0)}, {0.5, Hex(0x8FA4C0)}, {0.75, Hex(0xB8C8DC)}, {1, Hex(0x5A6A88)}});
  cairo_fill(cr);
  // The spear under the title: a shaft line ending in a spearhead.
  const double ly = y + 38;
  cairo_rectangle(cr, 300, ly - 2, 640, 4);
  SetLinear(cr, 300, 0, 940, 0, {{0, Hex(0xE2B340, 0)}, {0.2, Hex(0xE2B340)}, {1, Hex(0xF4D88A)}});
  cairo_fill(cr);
  // The spearhead spans x = 930 to 990, overlapping the shaft's end at 940 so there is no gap.
  cairo_move_to(cr, 990, ly);
  cairo_curve_to(cr, 970, ly - 14, 950, ly - 12, 930, ly);
  cairo_curve_to(cr, 950, ly + 12, 970, ly + 14, 990, ly);
  SetLinear(cr, 0, ly - 14, 0, ly + 14, {{0, Hex(0xF4FFF0)}, {0.5, Hex(0xA8E880)}, {1, Hex(0x4A8A30)}});
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x1A2A10));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The English name, small and spaced.
  TextStyle en;
  en.size = 28;
  en.tracking = 18;
  en.color = Hex(0xF2DFA0);
  en.outline = 2.5;
  en.outlineColor = Hex(0x0E1228);
  TextBox eb = MeasureText("VENOSPEAR", en);
  // Centred the same way as the title, with its baseline at ly + 50 = 324.
  DrawText(cr, "VENOSPEAR", w / 2.0 - (eb.w) / 2 - eb.x, ly + 50, en);
}

// Only the entry whose index equals chosen gets the highlight. A value outside 0–4 paints the
// plain menu.
void PaintCommands(cairo_t* cr, int w, int h, int chosen) {
  static const char* const items[5] = {"はじめから", "つづきから", "設定", "クレジット", "終了"};
  // A quiet panel behind the menu.
  const double px = 490, py = 430, pw = 300, ph = 262;
  // The save/restore keeps the panel's line width from carrying into the entries.
  cairo_save(cr);
  RoundRect(cr, px, py, pw, ph, 14);
  SetLinear(cr, 0, py, 0, py + ph, {{0, Hex(0x0A0E22, 0.55)}, {1, Hex(0x0A0E22, 0.7)}});
  cairo_fill(cr);
  RoundRect(cr, px + 0.5, py + 0.5, pw - 1, ph - 1, 14);
  SetColor(cr, Hex(0xC8A046, 0.6));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
  for (int i = 0; i < 5; ++i) {
    const double cy = py + 36 + i * 48;
    const bool on = i == chosen;
    if (on) {
      // A glowing bar with gold diamonds either side.
      cairo_rectangle(cr, px + 12, cy - 20, pw - 24, 40);
      SetLinear(cr, px + 12, 0, px + pw - 12, 0,
                {{0, Hex(0xFF8331, 0)}, {0.5, Hex(0xFF8331, 0.35)}, {1, Hex(0xFF8331, 0)}});
      cairo_fill(cr);
      // Gold rules sit at y = cy − 20 and y = cy + 19, each 1 px tall, so both stay inside the 40
      // px bar.
      for (double y : {cy - 20.0, cy + 19.0}) {
        cairo_rectangle(cr, px + 12, y, pw - 24, 1);
        SetLinear(cr, px + 12, 0, px + pw - 12, 0,
                  {{0, Hex(0xFFD870, 0)}, {0.5, Hex(0xFFD870, 0.9)}, {1, Hex(0xFFD870, 0)}});
        cairo_fill(cr);
      }
      for (double x : {px + 34.0, px + pw - 34}) {
        Diamond(cr, x, cy, 7, 9);
        SetLinear(cr, 0, cy - 9, 0, cy + 9, {{0, Hex(0xFFF2C0)}, {1, Hex(0xE2A030)}});
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x5A3008));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
      }
    }
    TextStyle t;
    t.size = 30;
    t.color = on ? Hex(0xFFB060) : Hex(0xE8E4DC);
    t.outline = on ? 3 : 2.5;
    t.outlineColor = on ? Hex(0x3A1404) : Hex(0x0A0C1A);
    DrawTextCentered(cr, items[i], w / 2.0, cy, t);
  }
  (void)h;
}

// The callback adds seven 1280×720 pieces: background, logo, and one command image per entry. Each
// lambda captures i by value, so it keeps its own highlighted index.
Registrar reg([] {
  ui::AddPiece("Title_Background", 1280, 720, PaintBackground);
  ui::AddPiece("Title_Logo", 1280, 720, PaintLogo);
  for (int i = 0; i < 5; ++i) {
    ui::AddPiece("Title_Command" + std::to_string(i), 1280, 720,
                 [i](cairo_t* cr, int w, int h) { PaintCommands(cr, w, h, i); });
  }
});

}  // namespace
}  // namespace assetgen
