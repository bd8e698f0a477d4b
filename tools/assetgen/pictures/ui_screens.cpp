// The management screens' pictures: status, settings, save and load, mission
// result, monster choice, party organisation, dialogs and the small cursors.
#include <cmath>
#include <string>

#include "pictures/draw.h"
#include "pictures/icons_glyphs.h"
#include "pictures/picture.h"
#include "pictures/text.h"
#include "pictures/ui_style.h"

namespace assetgen {
namespace {

using namespace ui;

TextStyle Small(double size, Color c = Hex(0xD8CCA8)) {
  TextStyle t;
  t.size = size;
  t.color = c;
  return t;
}

// A caption in letter-spaced capitals, for the English subtitles of screens.
void Caps(cairo_t* cr, const std::string& s, double x, double baseline, double size, Color c, Align a = Align::Left) {
  TextStyle t;
  t.size = size;
  t.color = c;
  t.tracking = size * 0.35;
  DrawTextAligned(cr, s, x, baseline, t, a);
}

void PaintStatusBackground(cairo_t* cr, int w, int h) {
  // The corners are set below, clear of the gold counter and the carousel.
  Backdrop(cr, w, h, Hex(0x3A5A9A), false);
  // A soft stage light behind the figure (its frame drawn at (120, 45); the
  // figures stand in the room right of the sheet's texts).
  SetRadial(cr, 545, 380, 20, 400, {{0, Hex(0x8AA8E0, 0.28)}, {0.6, Hex(0x4A6AA8, 0.10)}, {1, Hex(0x4A6AA8, 0)}});
  cairo_paint(cr);
  // A floor glow where the figure fades out.
  Ellipse(cr, 545, 680, 230, 30);
  SetRadial(cr, 545, 680, 0, 230, {{0, Hex(0xC8D8FF, 0.16)}, {1, Hex(0xC8D8FF, 0)}});
  cairo_fill(cr);
  // The left column fades darker toward the screen edge, for the sheet's texts.
  cairo_rectangle(cr, 0, 0, 520, h);
  SetLinear(cr, 0, 0, 520, 0, {{0, Hex(0x05080F, 0.55)}, {1, Hex(0x05080F, 0)}});
  cairo_fill(cr);
  Rule(cr, 50, 92, 400, 1.5);
  // The right column: weapons, arts and skills.
  Section(cr, 626, 14, 610, 668, 0.62);
  Rule(cr, 644, 378, 574, 1.2, Hex(0xC8A046));
  // The gold counter at the top right, wide enough for the largest amount
  // (nine digits from x 1150 in the number face), on a plain ground.
  RoundRect(cr, 1100, 4, 162, 28, 6);
  SetColor(cr, Hex(0x0A0F1C));
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0xC8A046, 0.8));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 1112, 9);
  Circle(cr, 9, 9, 8);
  SetRadial2(cr, 6, 6, 0, 9, 9, 9, {{0, Hex(0xFFF2A8)}, {0.5, Hex(0xF2C640)}, {1, Hex(0xB07A18)}});
  cairo_fill(cr);
  Star(cr, 9, 9, 4, 1.6, 4);
  SetColor(cr, Hex(0xFFF6CC));
  cairo_fill(cr);
  cairo_restore(cr);
  // Corner filigree at the top: the right one under the gold counter. The
  // carousel's bar closes the foot of the screen instead.
  const Color filigree = Hex(0xC8A046, 0.55);
  Corner(cr, 12, 12, false, false, filigree);
  Corner(cr, w - 12, 44, true, false, filigree);
  // The carousel's bar across the whole foot: the carousel grows from the
  // middle by 20 pixels a unit and fits the screen up to some sixty units.
  cairo_rectangle(cr, 0, 684, w, h - 684);
  SetColor(cr, Hex(0x080C16));
  cairo_fill(cr);
  Rule(cr, 0, 683, w, 1.2, Hex(0xC8A046));
}

void PaintConfigBackground(cairo_t* cr, int w, int h) {
  Backdrop(cr, w, h, Hex(0x4A6A8A));
  Rule(cr, 60, 116, 560, 1.5);
  Caps(cr, "設定", 1220, 100, 26, Hex(0xC8B890), Align::Right);
  // Three groups: sound, screen, keys.
  struct Group {
    double y0, y1;
    const char* name;
  };
  const Group groups[] = {{132, 206, "サウンド"}, {226, 302, "画面"}, {322, 684, "キー設定"}};
  for (const Group& g : groups) {
    Section(cr, 70, g.y0, 1140, g.y1 - g.y0, 0.5);
    TextStyle t = Small(15, Hex(0xC8B890));
    DrawTextAligned(cr, g.name, 1196, g.y0 + 22, t, Align::Right);
  }
  // Row bands for the ten key rows (baselines 350 + 35·k), alternating.
  for (int k = 0; k < 10; ++k) {
    if (k % 2 == 1) continue;
    cairo_rectangle(cr, 76, 350 + 35 * k - 25, 1128, 33);
    SetColor(cr, Color{1, 1, 1, 0.035});
    cairo_fill(cr);
  }
  TextStyle col = Small(14, Hex(0xC8B890));
  DrawText(cr, "キーボード", 400, 317, col);
  DrawText(cr, "ゲームパッド", 800, 317, col);
}

void PaintSaveLoad(cairo_t* cr, int w, int h, bool save) {
  Backdrop(cr, w, h, save ? Hex(0x3A6A9A) : Hex(0x5A4A8A));
  Heading(cr, save ? "セーブ" : "ロード", 60, 96, 56);
  Caps(cr, save ? "SAVE" : "LOAD", 250, 96, 22, Hex(0xC8B890));
  Rule(cr, 60, 116, 560, 1.5);
  Section(cr, 140, 160, 1000, 504, 0.55);
  TextStyle num;
  num.font = Font::Figure;
  num.size = 16;
  num.color = Hex(0xB8A880);
  for (int i = 0; i < 10; ++i) {
    const double r = i * 48;
    // A slot well per row, and the slot number at its left.
    RoundRect(cr, 150, r + 176, 980, 40, 5);
    SetColor(cr, Hex(0x000000, i % 2 ? 0.18 : 0.28));
    cairo_fill(cr);
    DrawText(cr, std::to_string(i), 160, r + 203, num);
    cairo_rectangle(cr, 674, r + 182, 1, 28);
    SetColor(cr, Hex(0xC8A046, 0.25));
    cairo_fill(cr);
  }
  TextStyle hint = Small(16);
  DrawTextAligned(cr,
                  save ? "決定キー：セーブ　サブキー：削除　キャンセルキー：戻る"
                       : "決定キー：ロード　サブキー：削除　キャンセルキー：戻る",
                  1140, 690, hint, Align::Right);
}

void PaintMissionResult(cairo_t* cr, int w, int h) {
  Backdrop(cr, w, h, Hex(0x8A6A3A));
  // Rays of light behind the title.
  cairo_save(cr);
  for (int i = 0; i < 18; ++i) {
    double a0 = M_PI + i * M_PI / 18, a1 = a0 + M_PI / 36;
    cairo_move_to(cr, 640, 130);
    cairo_arc(cr, 640, 130, 900, a0, a1);
    cairo_close_path(cr);
  }
  SetRadial(cr, 640, 130, 0, 700, {{0, Hex(0xFFE8A0, 0.14)}, {1, Hex(0xFFE8A0, 0)}});
  cairo_fill(cr);
  cairo_restore(cr);
  Rule(cr, 380, 132, 520, 1.5);
  // The result line: clear turn, rank and the ace.
  Section(cr, 236, 128, 808, 64, 0.6);
  // Rewards on the left, party experience on the right.
  Section(cr, 160, 214, 486, 482, 0.55);
  Section(cr, 656, 214, 600, 482, 0.55);
  Rule(cr, 200, 276, 240, 1, Hex(0xC8A046));
  Rule(cr, 840, 276, 240, 1, Hex(0xC8A046));
}

void PaintMonsterChoice(cairo_t* cr, int, int) {
  Window(cr, 316, 66, 648, 592, 12);
  Rule(cr, 340, 124, 600, 1.2);
}

void PaintPartyEdit(cairo_t* cr, int w, int h) {
  Backdrop(cr, w, h, Hex(0x3A6A9A));
  Heading(cr, "部隊編成", 80, 64, 36);
  Caps(cr, "FORMATION", 250, 64, 16, Hex(0xC8B890));
  const double boxes[4][2] = {{80, 120}, {480, 120}, {80, 420}, {480, 420}};
  for (int i = 0; i < 4; ++i) {
    const double bx = boxes[i][0], by = boxes[i][1];
    Section(cr, bx - 8, by - 8, 316, 266, 0.5);
    for (int k = 0; k < 5; ++k) {
      RoundRect(cr, bx, by + 50 * k, 300, 48, 4);
      SetColor(cr, Hex(0x000000, 0.25));
      cairo_fill(cr);
    }
    // The party's label tab above its box, in its marker colour.
    const Color marker[4] = {Hex(0x3576D0), Hex(0x2FA3A0), Hex(0x6A5CC9), Hex(0x58B6EA)};
    RoundRect(cr, bx - 8, by - 36, 110, 26, 5);
    SetLinear(cr, 0, by - 36, 0, by - 10, {{0, Lighten(marker[i], 0.15)}, {1, Shade(marker[i], 0.2)}});
    cairo_fill(cr);
    TextStyle t = Small(18, Hex(0xFFFFFF));
    t.outline = 1.2;
    t.outlineColor = Hex(0x101828, 0.8);
    DrawText(cr, "第" + std::to_string(i + 1) + "部隊", bx + 4, by - 16, t);
  }
  // The reserve: two columns of 22 strips.
  Section(cr, 872, 112, 336, 566, 0.5);
  RoundRect(cr, 872, 84, 110, 26, 5);
  SetLinear(cr, 0, 84, 0, 110, {{0, Hex(0x6A6A78)}, {1, Hex(0x44444E)}});
  cairo_fill(cr);
  TextStyle t = Small(18, Hex(0xFFFFFF));
  DrawText(cr, "リザーブ", 884, 104, t);
}

void PaintPopUpWindow(cairo_t* cr, int, int) {
  DropShadow(cr, 1280, 720, 4, 8, 10, Color{0, 0, 0, 0.5}, [](cairo_t* c) {
    RoundRect(c, 280, 140, 720, 440, 14);
    SetColor(c, Color{0, 0, 0, 1});
    cairo_fill(c);
  });
  Window(cr, 280, 140, 720, 440, 14);
}

void PaintOrbSelectWindow(cairo_t* cr, int, int) {
  DropShadow(cr, 1280, 720, 4, 8, 10, Color{0, 0, 0, 0.5}, [](cairo_t* c) {
    RoundRect(c, 320, 92, 640, 530, 14);
    SetColor(c, Color{0, 0, 0, 1});
    cairo_fill(c);
  });
  Window(cr, 320, 92, 640, 530, 14);
  TextStyle t = Small(20, Hex(0xF2E6CC));
  DrawText(cr, "所持オーブ", 350, 134, t);
  // The seven row wells (rows every 56 from y 154).
  for (int j = 0; j < 7; ++j) {
    RoundRect(cr, 344, 154 + 56 * j, 556, 56, 5);
    SetColor(cr, Hex(0x000000, j % 2 ? 0.12 : 0.22));
    cairo_fill(cr);
  }
}

// ---- Small cursors ------------------------------------------------------------

// Light glyphs: the code tints them (orange, or black on paper).
void Triangle(cairo_t* cr, std::vector<Pt> p) {
  Polygon(cr, p);
  SetLinear(cr, 0, 0, 0, 13, {{0, Hex(0xFFFFFF)}, {1, Hex(0xD8D8D8)}});
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x9A9A9A));
  cairo_set_line_width(cr, 0.8);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void PaintCursorRight(cairo_t* cr, int, int) { Triangle(cr, {{2, 1}, {12, 6.5}, {2, 12}}); }
void PaintCursorLeft(cairo_t* cr, int, int) { Triangle(cr, {{11, 1}, {1, 6.5}, {11, 12}}); }

void PaintScroll(cairo_t* cr, int w, int h, bool up) {
  const double cx = w / 2.0, cy = h / 2.0;
  Circle(cr, cx, cy, 22);
  SetColor(cr, Hex(0x0A0E1A, 0.7));
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0xC8A046, 0.9));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // Two stacked chevrons pointing up; the down arrow is the same flipped.
  cairo_save(cr);
  if (!up) {
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
  }
  for (double off : {-5.0, 6.0}) {
    const double y = cy + off;
    Polygon(cr, {{cx - 13, y + 4}, {cx, y - 8}, {cx + 13, y + 4}, {cx + 13, y + 9}, {cx, y - 3}, {cx - 13, y + 9}});
    SetLinear(cr, 0, cy - 14, 0, cy + 14, {{0, Hex(0xFFF2C0)}, {1, Hex(0xE2B340)}});
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x5A3A0A));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void PaintCarouselDot(cairo_t* cr, int w, int h, bool selected) {
  const double cx = w / 2.0, cy = h / 2.0;
  if (selected) {
    Circle(cr, cx, cy, 9.5);
    SetRadial(cr, cx, cy, 2, 9.5, {{0, Hex(0xFFD870, 0.7)}, {1, Hex(0xFFB040, 0)}});
    cairo_fill(cr);
    Diamond(cr, cx, cy, 6, 7);
    SetLinear(cr, 0, cy - 7, 0, cy + 7, {{0, Hex(0xFFF6D0)}, {1, Hex(0xE2A030)}});
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x6A4208));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  } else {
    Diamond(cr, cx, cy, 4, 5);
    SetColor(cr, Hex(0x8A90A0, 0.9));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x2A2E3A));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

void PaintCarouselArrow(cairo_t* cr, int, int, bool left) {
  std::vector<Pt> p = left ? std::vector<Pt>{{15, 3}, {4, 10}, {15, 17}} : std::vector<Pt>{{5, 3}, {16, 10}, {5, 17}};
  Polygon(cr, p);
  SetLinear(cr, 0, 3, 0, 17, {{0, Hex(0xFFF2C0)}, {1, Hex(0xE2B340)}});
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x5A3A0A));
  cairo_set_line_width(cr, 1.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

Registrar reg([] {
  ui::AddPiece("UI_StatusBackground", 1280, 720, PaintStatusBackground);
  ui::AddPiece("UI_ConfigBackground", 1280, 720, PaintConfigBackground);
  ui::AddPiece("UI_SaveBackground", 1280, 720, [](cairo_t* cr, int w, int h) { PaintSaveLoad(cr, w, h, true); });
  ui::AddPiece("UI_LoadBackground", 1280, 720, [](cairo_t* cr, int w, int h) { PaintSaveLoad(cr, w, h, false); });
  ui::AddPiece("UI_MissionResultBackground", 1280, 720, PaintMissionResult);
  ui::AddPiece("UI_MonsterChoice", 1280, 720, PaintMonsterChoice);
  ui::AddPiece("UI_PartyEdit", 1280, 720, PaintPartyEdit);
  ui::AddPiece("UI_PopUpWindow", 1280, 720, PaintPopUpWindow);
  ui::AddPiece("UI_OrbSelectWindow", 1280, 720, PaintOrbSelectWindow);
  ui::AddPiece("UI_CursorRight", 13, 13, PaintCursorRight);
  ui::AddPiece("UI_CursorLeft", 13, 13, PaintCursorLeft);
  ui::AddPiece("UI_ScrollUp", 50, 50, [](cairo_t* cr, int w, int h) { PaintScroll(cr, w, h, true); });
  ui::AddPiece("UI_ScrollDown", 50, 50, [](cairo_t* cr, int w, int h) { PaintScroll(cr, w, h, false); });
  ui::AddPiece("UI_CarouselSelected", 20, 20, [](cairo_t* cr, int w, int h) { PaintCarouselDot(cr, w, h, true); });
  ui::AddPiece("UI_CarouselNotSelected", 20, 20, [](cairo_t* cr, int w, int h) { PaintCarouselDot(cr, w, h, false); });
  ui::AddPiece("UI_CarouselL", 20, 20, [](cairo_t* cr, int w, int h) { PaintCarouselArrow(cr, w, h, true); });
  ui::AddPiece("UI_CarouselR", 20, 20, [](cairo_t* cr, int w, int h) { PaintCarouselArrow(cr, w, h, false); });
});

}  // namespace
}  // namespace assetgen
