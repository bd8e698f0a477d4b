// The battle screen's interface: the status strip (slots, highlight, frame,
// hit-point trough and bezel), the command menu, the art-name plaque, the
// skill banners, the target cursor, and the pop-up labels and digits.
#include <cmath>
#include <string>

#include "pictures/draw.h"
#include "pictures/picture.h"
#include "pictures/text.h"
#include "pictures/ui_style.h"

namespace assetgen {
namespace {

using namespace ui;

// ---- Status strip: ten 640×36 slots from y 540 -----------------------------

void PaintGaugeField(cairo_t* cr, int w, int h) {
  cairo_rectangle(cr, 0, 0, w, h);
  SetLinear(cr, 0, 0, 0, h, {{0, Hex(0x1C2440, 0.92)}, {1, Hex(0x0E1324, 0.94)}});
  cairo_fill(cr);
  // The icon well at the left.
  RoundRect(cr, 1.5, 2.5, 33, 33, 3);
  SetColor(cr, Hex(0x070A14, 0.85));
  cairo_fill(cr);
  // A faint top light and a dark bottom edge: each slot reads as a plate.
  cairo_rectangle(cr, 0, 0, w, 1);
  SetColor(cr, Color{1, 1, 1, 0.10});
  cairo_fill(cr);
  cairo_rectangle(cr, 0, h - 1, w, 1);
  SetColor(cr, Color{0, 0, 0, 0.6});
  cairo_fill(cr);
}

void PaintGaugeFieldActor(cairo_t* cr, int w, int h) {
  // The acting or targeted unit's slot: a warm glow under its texts.
  cairo_rectangle(cr, 0, 0, w, h);
  SetLinear(cr, 0, 0, w, 0,
            {{0, Hex(0xFFC850, 0.42)}, {0.45, Hex(0xFF9A30, 0.26)}, {1, Hex(0xFF8331, 0.12)}});
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  SetLinear(cr, 0, 0, 0, h, {{0, Color{1, 1, 1, 0.16}}, {0.5, Color{1, 1, 1, 0}}, {1, Color{0, 0, 0, 0.1}}});
  cairo_fill(cr);
  cairo_rectangle(cr, 1, 1, w - 2, h - 2);
  SetColor(cr, Hex(0xFFD870, 0.95));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void PaintGaugeFieldFrame(cairo_t* cr, int w, int h) {
  const double top = 540;
  // Rows: hairlines between the five slots of each side.
  for (int j = 1; j < 5; ++j) {
    cairo_rectangle(cr, 0, top + 36 * j - 0.5, w, 1);
    SetColor(cr, Hex(0xC8A046, 0.28));
    cairo_fill(cr);
  }
  // The centre divider between the two sides.
  cairo_rectangle(cr, 637, top, 6, h - top);
  SetLinear(cr, 637, 0, 643, 0, {{0, Hex(0x6A4A14)}, {0.5, Hex(0xF0CC6A)}, {1, Hex(0x6A4A14)}});
  cairo_fill(cr);
  // The strip's top border: a gold bar with a dark underside, ornaments at the middle.
  cairo_rectangle(cr, 0, top - 4, w, 5);
  SetLinear(cr, 0, top - 4, 0, top + 1, {{0, Hex(0xFFE8A0)}, {0.5, Hex(0xE2B340)}, {1, Hex(0x6A4A14)}});
  cairo_fill(cr);
  cairo_rectangle(cr, 0, top + 1, w, 3);
  SetLinear(cr, 0, top + 1, 0, top + 4, {{0, Color{0, 0, 0, 0.55}}, {1, Color{0, 0, 0, 0}}});
  cairo_fill(cr);
  Diamond(cr, 640, top - 1.5, 14, 9);
  FillStroke(cr, Hex(0xE2B340), Hex(0x5A3A0A), 1.2);
  Diamond(cr, 640, top - 1.5, 6, 4);
  SetColor(cr, Hex(0xC8323C));
  cairo_fill(cr);
  // The outer edges.
  for (double x : {0.0, w - 3.0}) {
    cairo_rectangle(cr, x, top, 3, h - top);
    SetColor(cr, Hex(0xC8A046, 0.9));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, h - 3, w, 3);
  SetColor(cr, Hex(0x8A6A24));
  cairo_fill(cr);
}

// The hit-point bar lies at (261, 11) to (618, 31) of these two pictures.
void PaintGaugeBack(cairo_t* cr, int, int) {
  RoundRect(cr, 258, 8, 363, 26, 5);
  SetColor(cr, Hex(0x05070E, 0.9));
  cairo_fill(cr);
  cairo_rectangle(cr, 261, 11, 357, 20);
  SetLinear(cr, 0, 11, 0, 31, {{0, Hex(0x3A1620)}, {1, Hex(0x1E0A10)}});
  cairo_fill(cr);
  // Quarter marks in the empty trough.
  for (int q = 1; q < 4; ++q) {
    cairo_rectangle(cr, 261 + 357 * q / 4.0 - 0.5, 12, 1, 18);
    SetColor(cr, Color{1, 1, 1, 0.08});
    cairo_fill(cr);
  }
}

void PaintGaugeFrame(cairo_t* cr, int, int) {
  // Gloss over the bar: light on the upper half, shade at the bottom.
  cairo_rectangle(cr, 261, 11, 357, 9);
  SetLinear(cr, 0, 11, 0, 20, {{0, Color{1, 1, 1, 0.30}}, {1, Color{1, 1, 1, 0.0}}});
  cairo_fill(cr);
  cairo_rectangle(cr, 261, 25, 357, 6);
  SetLinear(cr, 0, 25, 0, 31, {{0, Hex(0x101830, 0.0)}, {1, Hex(0x101830, 0.32)}});
  cairo_fill(cr);
  // Bezel.
  RoundRect(cr, 259.5, 9.5, 360, 23, 4);
  SetLinear(cr, 0, 9, 0, 33, {{0, Hex(0xF4DC90)}, {0.5, Hex(0xC8A046)}, {1, Hex(0x6A4A14)}});
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  RoundRect(cr, 257.5, 7.5, 364, 27, 5.5);
  SetColor(cr, Hex(0x05070E, 0.8));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// ---- Menus and banners --------------------------------------------------------

void PaintMenu(cairo_t* cr, int, int) {
  const double x = 64, y = 80, w = 580, h = 444;
  Window(cr, x, y, w, h, 12);
  Rule(cr, x + 24, 146, w - 48, 1.5);
  Rule(cr, x + 24, 414, w - 48, 1.2, Hex(0xC8A046));
}

void PaintArtName(cairo_t* cr, int, int) {
  const double x = 478, y = 30, w = 324, h = 60;
  DropShadow(cr, 1280, 140, 2, 4, 6, Color{0, 0, 0, 0.5}, [&](cairo_t* c) {
    RoundRect(c, x, y, w, h, 10);
    SetColor(c, Color{0, 0, 0, 1});
    cairo_fill(c);
  });
  PanelStyle s;
  s.radius = 10;
  s.corners = false;
  Panel(cr, x, y, w, h, s);
  // Wing ornaments at both ends.
  for (int k : {-1, 1}) {
    const double ex = k < 0 ? x : x + w;
    Polygon(cr, {{ex, y + h / 2 - 12}, {ex + k * 22, y + h / 2}, {ex, y + h / 2 + 12}});
    FillStroke(cr, Hex(0xE2B340), Hex(0x5A3A0A), 1.2);
    Polygon(cr, {{ex + k * 6, y + h / 2 - 5}, {ex + k * 14, y + h / 2}, {ex + k * 6, y + h / 2 + 5}});
    SetColor(cr, Hex(0xC8323C));
    cairo_fill(cr);
  }
}

void PaintSkillBanner(cairo_t* cr, int w, int, bool friendSide) {
  // One row's band at rows 98 to 138 (the game moves it down by 46 per row).
  const double y = 98, h = 40, len = 430;
  const Color c = friendSide ? Hex(0x2A62B8) : Hex(0xA8243A);
  const double x0 = friendSide ? w - len : 0, x1 = friendSide ? w : len;
  const double fade0 = friendSide ? x0 : x1, solid = friendSide ? x1 : x0;
  cairo_rectangle(cr, x0, y, len, h);
  SetLinear(cr, fade0, 0, solid, 0, {{0, WithAlpha(c, 0)}, {0.45, WithAlpha(c, 0.75)}, {1, WithAlpha(Shade(c, 0.2), 0.95)}});
  cairo_fill(cr);
  cairo_rectangle(cr, x0, y, len, h / 2);
  SetLinear(cr, 0, y, 0, y + h / 2, {{0, Color{1, 1, 1, 0.18}}, {1, Color{1, 1, 1, 0}}});
  cairo_fill(cr);
  for (double ly : {y, y + h - 2}) {
    cairo_rectangle(cr, x0, ly, len, 2);
    SetLinear(cr, fade0, 0, solid, 0, {{0, Hex(0xE2B340, 0)}, {0.5, Hex(0xE2B340, 0.8)}, {1, Hex(0xFFE08A)}});
    cairo_fill(cr);
  }
  // A small crest at the screen edge.
  const double cx = friendSide ? w - 8 : 8;
  Diamond(cr, cx, y + h / 2, 6, 10);
  FillStroke(cr, Hex(0xFFE08A), Hex(0x5A3A0A), 1);
}

void PaintTargetCursor(cairo_t* cr, int w, int) {
  // A downward chevron pointing at the target's head.
  const double cx = w / 2.0;
  Polygon(cr, {{cx - 18.5, 8.5}, {cx + 1.5, 22.5}, {cx + 21.5, 8.5}, {cx + 21.5, 20.5}, {cx + 1.5, 44.5}, {cx - 18.5, 20.5}});
  SetColor(cr, Color{0, 0, 0, 0.35});
  cairo_fill(cr);
  Polygon(cr, {{cx - 20, 6}, {cx, 20}, {cx + 20, 6}, {cx + 20, 18}, {cx, 42}, {cx - 20, 18}});
  SetLinear(cr, 0, 6, 0, 42, {{0, Hex(0xFFF2B0)}, {0.45, Hex(0xFF9A30)}, {1, Hex(0xD8401A)}});
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x5A1A08));
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  Polygon(cr, {{cx - 17, 9}, {cx, 21}, {cx, 25}, {cx - 17, 13}});
  SetColor(cr, Color{1, 1, 1, 0.55});
  cairo_fill(cr);
}

// ---- Pop-ups ------------------------------------------------------------------

void PaintStateLabel(cairo_t* cr, int w, int h, const std::string& text, Color c) {
  double size = 38;
  TextStyle m;
  m.size = size;
  TextBox b = MeasureText(text, m);
  if (b.w > w - 14) {
    size *= (w - 14) / b.w;
    m.size = size;
    b = MeasureText(text, m);
  }
  const double x = w / 2.0 - b.w / 2 - b.x, y = h / 2.0 - b.h / 2 - b.y;
  // A soft dark halo for contrast on any background.
  Glow(cr, w, h, 4, Color{0, 0, 0, 0.7}, [&](cairo_t* g) {
    TextPath(g, text, x, y, Font::Text, size);
    cairo_set_line_width(g, 6);
    cairo_stroke_preserve(g);
    cairo_fill(g);
  });
  TextPath(cr, text, x, y, Font::Text, size);
  SetColor(cr, Mix(Darken(c, 0.6), Hex(0x100818), 0.3));
  cairo_set_line_width(cr, 5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  SetLinear(cr, 0, y + b.y, 0, y + b.y + b.h, {{0, Hex(0xFFFFFF)}, {0.45, Lighten(c, 0.55)}, {1, c}});
  cairo_fill(cr);
}

void PaintMiss(cairo_t* cr, int w, int h) {
  const std::string text = "MISS";
  const double size = 36;
  TextStyle m;
  m.size = size;
  m.tracking = 3;
  TextBox b = MeasureText(text, m);
  const double x = w / 2.0 - (b.w) / 2 - b.x, y = h / 2.0 - b.h / 2 - b.y;
  Glow(cr, w, h, 4, Color{0, 0, 0, 0.6}, [&](cairo_t* g) {
    TextPath(g, text, x, y, Font::Text, size, 3);
    cairo_set_line_width(g, 6);
    cairo_stroke_preserve(g);
    cairo_fill(g);
  });
  TextPath(cr, text, x, y, Font::Text, size, 3);
  SetColor(cr, Hex(0x1A2A48));
  cairo_set_line_width(cr, 4.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  SetLinear(cr, 0, y + b.y, 0, y + b.y + b.h, {{0, Hex(0xFFFFFF)}, {1, Hex(0x9ABCE8)}});
  cairo_fill(cr);
}

void PaintDigit(cairo_t* cr, int w, int h, int d) {
  // Retro dot digits: the figure font at 48 pixels (3-pixel dots), a square
  // dark-red outline, and a white-to-gold fill, all without anti-aliasing.
  const std::string s = std::to_string(d);
  TextStyle m;
  m.font = Font::Figure;
  m.size = 48;
  TextBox b = MeasureText(s, m);
  const double x = std::round(w / 2.0 - b.w / 2 - b.x), y = std::round(h / 2.0 - b.h / 2 - b.y);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  TextPath(cr, s, x, y, Font::Figure, 48);
  // One dot of emboldening (a 3-pixel stroke in the fill) under a 3-pixel outline.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_width(cr, 9);
  SetColor(cr, Hex(0x4A0C0C));
  cairo_stroke_preserve(cr);
  SetLinear(cr, 0, y + b.y, 0, y + b.y + b.h, {{0, Hex(0xFFFFFF)}, {0.5, Hex(0xFFF4C0)}, {1, Hex(0xFFC040)}});
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
}

Registrar reg([] {
  ui::AddPiece("BattleUI_GaugeField", 640, 36, PaintGaugeField);
  ui::AddPiece("BattleUI_GaugeFieldActor", 640, 36, PaintGaugeFieldActor);
  ui::AddPiece("BattleUI_GaugeFieldFrame", 1280, 720, PaintGaugeFieldFrame);
  ui::AddPiece("BattleUI_GaugeBack", 624, 34, PaintGaugeBack);
  ui::AddPiece("BattleUI_GaugeFrame", 624, 34, PaintGaugeFrame);
  ui::AddPiece("BattleUI_Menu", 1280, 720, PaintMenu);
  ui::AddPiece("BattleUI_ArtName", 1280, 720, PaintArtName);
  ui::AddPiece("BattleUI_SkillNameFriend", 1280, 720, [](cairo_t* cr, int w, int h) { PaintSkillBanner(cr, w, h, true); });
  ui::AddPiece("BattleUI_SkillNameEnemy", 1280, 720, [](cairo_t* cr, int w, int h) { PaintSkillBanner(cr, w, h, false); });
  ui::AddPiece("BattleUI_TargetCursor", 50, 50, PaintTargetCursor);

  struct Label {
    const char* name;
    const char* text;
    std::uint32_t color;
  };
  static const Label labels[] = {
      {"Poisoned", "毒", 0x9A4AD0},  {"Paralyzed", "マヒ", 0xE8B820}, {"Blinded", "暗闇", 0x6A7AA8},
      {"Cursed", "呪い", 0x8A3AB0},  {"Stunned", "スタン", 0xF08A20}, {"Shocked", "ショック", 0xE0303A},
      {"Sealed", "封印", 0x2C8CB0},
  };
  for (const Label& l : labels) {
    std::string text = l.text;
    Color c = Hex(l.color);
    ui::AddPiece(std::string("BattlePopUp_") + l.name, 150, 50,
        [text, c](cairo_t* cr, int w, int h) { PaintStateLabel(cr, w, h, text, c); });
  }
  ui::AddPiece("BattlePopUp_Miss", 150, 50, PaintMiss);
  for (int d = 0; d < 10; ++d) {
    ui::AddPiece("BattlePopUp_Damage" + std::to_string(d), 30, 50, [d](cairo_t* cr, int w, int h) { PaintDigit(cr, w, h, d); });
  }
});

}  // namespace
}  // namespace assetgen
