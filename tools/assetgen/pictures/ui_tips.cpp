// The sixteen tips pages: a paper sheet with a heading, a few short
// paragraphs on how the game plays, and a picture made from the game's own
// pieces (tiles, markers, icons, banners) on a dark inset.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "pictures/draw.h"
#include "pictures/picture.h"
#include "pictures/text.h"
#include "pictures/tips_game.h"
#include "pictures/ui_style.h"

namespace assetgen {
namespace {

using namespace ui;

// The ink colours of the paper sheet: body text, the TIPS tab and the footer and caption.
const Color kPaperInk = Hex(0x243A68);
const Color kRed = Hex(0xA8243A);
const Color kBrown = Hex(0x6A4A24);

// The dark inset where a page's picture goes.
const double kIx = 676, kIy = 138, kIw = 528, kIh = 452;

// The text column left of the inset: first baseline, width, and the lowest
// baseline that keeps the descenders clear of the footer rule (y 638).
const double kTextTop = 164, kTextWidth = 560, kTextBottom = 620;
// The baseline pitch inside a paragraph, plus an extra gap after each paragraph. Both feed the
// y-advance and the check against kTextBottom.
const double kLineHeight = 35, kParagraphGap = 12;

// A text style in paper ink for the sheet's own texts, as opposed to Light for texts on the dark
// inset.
TextStyle Body(double size = 22, Color c = kPaperInk) {
  TextStyle t;
  t.size = size;
  t.color = c;
  return t;
}

TextStyle Light(double size, Color c = Hex(0xF2EAD6)) {
  TextStyle t;
  t.size = size;
  t.color = c;
  return t;
}

// A page's picture; its texts are the page's tips::PageText.
struct Page {
  // The painter works in whole-page coordinates and is expected to place its ink inside the
  // rectangle kIx, kIy, kIw, kIh.
  std::function<void(cairo_t*)> picture;  // drawn inside the inset
  // Set on a page after it is pushed. It makes Sheet skip CheckInsideInset and rely on the inset
  // clip alone.
  bool cutOut = false;                    // a cut-out of a bigger screen, cropped by the inset
};

// The ink of a page's picture, drawn unclipped on a scratch sheet: every
// picture but a cut-out must fit in the inset.
void CheckInsideInset(const std::string& name, const Page& p, int w, int h) {
  // The scratch surface is page-sized and unclipped, so any ink outside the inset is recorded
  // rather than cut off.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  p.picture(cr);
  cairo_destroy(cr);
  // The surface is flushed so that the pixel data read below reflects everything the picture drew.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    // Rows are stride bytes apart, which can exceed 4 × w. Each ARGB32 pixel is one native 32-bit
    // word with alpha in its top byte.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      // Any non-zero alpha counts as ink, including antialiased fringes.
      if ((row[x] >> 24) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  cairo_surface_destroy(s);
  // A picture that drew nothing has no bounds and passes.
  if (x1 < 0) return;
  // x1 and y1 are the last inked pixels, so they are compared with +1 against the exclusive right
  // and bottom edges. Ink ending at column 1203 gives 1204, which equals kIx + kIw and is
  // accepted.
  if (x0 < kIx || y0 < kIy || x1 + 1 > kIx + kIw || y1 + 1 > kIy + kIh) {
    char why[160];
    std::snprintf(why, sizeof why, "the picture spans x %d to %d, y %d to %d, beyond its inset (x %g to %g, y %g to %g)", x0,
                  x1 + 1, y0, y1 + 1, kIx, kIx + kIw, kIy, kIy + kIh);
    Fail(name, why);
  }
}

// Paints one whole tips page at 1280×720. It checks the picture's bounds, lays the paper over the
// backdrop, adds the tab and title, and wraps and checks each paragraph while drawing it. Then it
// draws the inset with the clipped picture and its caption, and finally the footer.
void Sheet(cairo_t* cr, int w, int h, int index, const tips::PageText& text, const Page& p) {
  char name[16];
  // The name matches the one Registrar gives the piece (Tips_00 to Tips_15), so each failure names
  // its page.
  std::snprintf(name, sizeof name, "Tips_%02d", index);
  if (!p.cutOut) CheckInsideInset(name, p, w, h);
  Backdrop(cr, w, h, Hex(0x3A5A8A));
  DropShadow(cr, w, h, 4, 8, 10, Color{0, 0, 0, 0.55}, [](cairo_t* c) {
    RoundRect(c, 36, 26, 1208, 668, 16);
    SetColor(c, Color{0, 0, 0, 1});
    cairo_fill(c);
  });
  Paper(cr, 36, 26, 1208, 668, 16);
  // The "TIPS" tab and the page heading.
  RoundRect(cr, 72, 52, 104, 40, 6);
  SetLinear(cr, 0, 52, 0, 92, {{0, Lighten(kRed, 0.15)}, {1, Shade(kRed, 0.25)}});
  cairo_fill(cr);
  TextStyle tab = Light(20, Hex(0xFFF4E0));
  tab.tracking = 5;
  // The tab's text is centred on its box: 124 = 72 + 104 / 2 across, and 72 = 52 + 40 / 2 down.
  DrawTextCentered(cr, "TIPS", 124, 72, tab);
  TextStyle head = Body(38);
  head.color = Hex(0x1C2C52);
  DrawText(cr, text.title, 196, 86, head);
  Rule(cr, 72, 110, 1136, 1.5, Hex(0xB89040));
  // Paragraphs, broken between phrases only. The laid-out lines are checked
  // on their own, so a text edit that would split a word stops the build.
  const TextStyle body = Body();
  // CheckLines measures lines by their advance, in the same body style the page draws with.
  const MeasureFn width = [&body](const std::string& line) { return MeasureText(line, body).advance; };
  double y = kTextTop;
  // A 1-based line count running across all paragraphs, so a fault can name the page's line rather
  // than the paragraph's.
  int line = 1;
  for (std::size_t k = 0; k < text.paragraphs.size(); ++k) {
    const std::string& para = text.paragraphs[k];
    const std::string where = "paragraph " + std::to_string(k + 1) + ": ";
    const Wrapped w = WrapText(para, body, kTextWidth);
    // A paragraph that cannot be wrapped is reported and skipped, and y does not move for it.
    if (!w.fault.empty()) {
      Fail(name, where + w.fault);
      continue;
    }
    const std::string fault = CheckLines(para, w.lines, width, kTextWidth, line);
    if (!fault.empty()) Fail(name, where + fault);
    line += static_cast<int>(w.lines.size());
    // DrawParagraph's result is taken to be the baseline after its last line, so the gap is added
    // to it to start the next paragraph.
    y = DrawParagraph(cr, w.lines, 84, y, kLineHeight, body) + kParagraphGap;
  }
  // Removing the last gap and one line pitch gives the last baseline drawn. A single paragraph of
  // L lines ends at 164 + 35(L - 1), so up to 14 lines fit under 620. Each further paragraph costs
  // another 12 pixels.
  if (const double last = y - kParagraphGap - kLineHeight; last > kTextBottom) {
    Fail(name, "the text runs down to baseline " + std::to_string(static_cast<int>(last)) + ", past " +
                   std::to_string(static_cast<int>(kTextBottom)) + " above the footer");
  }
  // The picture.
  RoundRect(cr, kIx, kIy, kIw, kIh, 10);
  // The inset's ground is filled before the clip, so cut-out pictures crop against it.
  SetLinear(cr, 0, kIy, 0, kIy + kIh, {{0, Hex(0x1E2844)}, {1, Hex(0x10162A)}});
  cairo_fill(cr);
  // Clipping to the rounded inset crops a cut-out to its window. Pictures that passed
  // CheckInsideInset lose only what falls in the rounded corners.
  cairo_save(cr);
  RoundRect(cr, kIx, kIy, kIw, kIh, 10);
  cairo_clip(cr);
  p.picture(cr);
  cairo_restore(cr);
  // The border is drawn after the picture so it covers any edge the picture touches.
  RoundRect(cr, kIx + 0.5, kIy + 0.5, kIw - 1, kIh - 1, 10);
  SetColor(cr, Hex(0x8A6A2A));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Pages with an empty caption get nothing under the inset.
  if (!text.caption.empty()) {
    DrawTextAligned(cr, text.caption, kIx + kIw / 2, kIy + kIh + 30, Body(17, kBrown), Align::Center);
  }
  // Footer.
  Rule(cr, 72, 638, 1136, 1, Hex(0xB89040));
  DrawText(cr, tips::kFooter, 84, 670, Body(18, kBrown));
  TextStyle num = Body(20, kBrown);
  // The page number is 1-based, out of a fixed 16.
  DrawTextAligned(cr, std::to_string(index + 1) + " / 16", 1196, 670, num, Align::Right);
}

// ---- Picture helpers -------------------------------------------------------------

void Label(cairo_t* cr, const std::string& s, double x, double y, double size = 18, Color c = Hex(0xF2EAD6),
           Align a = Align::Left) {
  // A dark outline keeps labels readable over tiles and icons on the dark inset.
  TextStyle t = Light(size, c);
  t.outline = 2;
  t.outlineColor = Hex(0x0A0E1C, 0.9);
  DrawTextAligned(cr, s, x, y, t, a);
}

// Two strokes on the same line: a dark 10-wide stroke under a light 6-wide one, leaving a 2-pixel
// border on each side.
void Road(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColor(cr, Hex(0x4A3420, 0.9));
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColor(cr, Hex(0xE0CCA0));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

void Tile(cairo_t* cr, const std::string& name, double cx, double cy, double s = 1) {
  // Tiles are placed as 64×64 pieces centred on (cx, cy). At scale 2 the corner lands 64 pixels up
  // and left of the centre.
  DrawPiece(cr, name, cx - 32 * s, cy - 32 * s, s);
}

// A marker standing on a spot centre (its bottom on the centre line).
void Marker(cairo_t* cr, const std::string& name, double cx, double cy, double s = 1) {
  // A name containing "Player" is placed as a 40×40 piece, and any other as 60×50. MapTip_Enemy at
  // scale 1.4 therefore lands 42 left of cx and 70 above cy.
  const bool small = name.find("Player") != std::string::npos;
  const double w = small ? 40 : 60, h = small ? 40 : 50;
  DrawPiece(cr, name, cx - w / 2 * s, cy - h * s, s);
}

void Keycap(cairo_t* cr, double x, double y, double w, const std::string& key, const std::string& what) {
  // A dark copy offset by (2, 4) under the cap serves as its shadow; the lighter face inset above
  // it gives the key its rim.
  RoundRect(cr, x + 2, y + 4, w, 46, 8);
  SetColor(cr, Color{0, 0, 0, 0.45});
  cairo_fill(cr);
  RoundRect(cr, x, y, w, 46, 8);
  SetLinear(cr, 0, y, 0, y + 46, {{0, Hex(0xF4F0E8)}, {1, Hex(0xB8B2A8)}});
  cairo_fill(cr);
  RoundRect(cr, x + 4, y + 3, w - 8, 34, 6);
  SetLinear(cr, 0, y, 0, y + 37, {{0, Hex(0xFFFFFF)}, {1, Hex(0xE4E0D8)}});
  cairo_fill(cr);
  TextStyle k = Body(20, Hex(0x2A2A34));
  DrawTextCentered(cr, key, x + w / 2, y + 21, k);
  // The description goes 14 pixels right of the cap, on a baseline 30 below its top. Arrow keys
  // pass an empty string for it.
  Label(cr, what, x + w + 14, y + 30, 19);
}

void Band(cairo_t* cr, double x, double y, double w, double h, Color c, const std::string& text) {
  cairo_rectangle(cr, x, y, w, h);
  // The band fades in and out at its ends and is solid between its quarter points.
  SetLinear(cr, x, 0, x + w, 0, {{0, WithAlpha(c, 0)}, {0.25, WithAlpha(c, 0.95)}, {0.75, WithAlpha(c, 0.95)}, {1, WithAlpha(c, 0)}});
  cairo_fill(cr);
  // The 2-pixel gold rules above and below cover the middle 80% of the band's width.
  for (double yy : {y - 2, y + h}) {
    cairo_rectangle(cr, x + w * 0.1, yy, w * 0.8, 2);
    SetColor(cr, Hex(0xE2B340, 0.9));
    cairo_fill(cr);
  }
  TextStyle t = Light(22, Hex(0xFFFFFF));
  t.tracking = 4;
  t.outline = 2;
  t.outlineColor = Shade(c, 0.6);
  DrawTextCentered(cr, text, x + w / 2, y + h / 2, t);
}

// A unit's status plate as the game draws it: the box, the class icon, the
// name, "LV" with the level, "HP" with the hit points and the most, the
// figures right-aligned at the game's pitch; a fallen unit's all dimmed to
// grey 100 but for its countdown, in red.
void GamePlate(cairo_t* cr, double x, double y, const tips::Plate& u) {
  const tips::PlateLayout& l = tips::kPlateLayout;
  // The box is drawn at full brightness even for a fallen unit; only the icon and texts are
  // dimmed.
  DrawPiece(cr, u.box, x, y);
  // b is 1 for a living unit. A unit at 0 HP gets 100/255, about 0.392, which scales the icon and
  // turns the white text grey.
  const double b = u.hp > 0 ? 1.0 : 100.0 / 255.0;
  // The icon is drawn into a group so it can be painted once and then masked with its own alpha.
  // Black at 1 - b (about 0.608) over the opaque parts scales a white icon down to b without
  // darkening its surroundings.
  cairo_push_group(cr);
  DrawPiece(cr, u.classIcon, x, y + 8);
  cairo_pattern_t* icon = cairo_pop_group(cr);
  cairo_set_source(cr, icon);
  cairo_paint(cr);
  if (b < 1) {
    cairo_set_source_rgba(cr, 0, 0, 0, 1 - b);
    cairo_mask(cr, icon);
  }
  cairo_pattern_destroy(icon);
  const Color ink{b, b, b, 1};
  TextStyle text = Body(l.textSize, ink);
  // The name and "LV" by their ink, as the game sets them.
  auto inkAt = [&](const std::string& s, double baseline) {
    // Shifting by the ink's x-offset makes the visible letters start exactly at textLeft.
    DrawText(cr, s, x + l.textLeft - MeasureText(s, text).x, y + baseline, text);
  };
  inkAt(u.name, l.nameBaseline);
  inkAt("LV", l.lineBaseline);
  DrawText(cr, "HP", x + l.hpLabelX, y + l.lineBaseline, text);
  DrawText(cr, "/", x + l.slashX, y + l.slashBaseline, text);
  auto number = [&](int n, double size, double right, Color c) {
    TextStyle t;
    t.font = Font::Figure;
    t.size = size;
    t.color = c;
    const std::string digits = std::to_string(n);
    // Digits are laid right to left at a fixed pitch, starting from the last one. With right 100
    // and pitch 10, 123 puts '3' at 90, '2' at 80 and '1' at 70.
    for (std::size_t k = 0; k < digits.size(); ++k) {
      DrawText(cr, std::string(1, digits[digits.size() - 1 - k]), right - l.digitPitch * static_cast<double>(k + 1),
               y + l.lineBaseline, t);
    }
  };
  number(u.level, l.levelSize, x + l.levelRight, ink);
  number(u.hp, l.hpSize, x + l.hpRight, ink);
  number(u.maxHp, l.hpSize, x + l.maxHpRight, ink);
  // The countdown appears only when positive, always in full red, whatever b is.
  if (u.comeback > 0) number(u.comeback, l.hpSize, x + l.comebackRight, Hex(0xFF0000));
}

void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, Color c) {
  // The shaft stops 10 pixels short of the tip so its square end stays inside the 16-long
  // arrowhead.
  const double a = std::atan2(y1 - y0, x1 - x0);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1 - 10 * std::cos(a), y1 - 10 * std::sin(a));
  SetColor(cr, c);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, x1, y1);
  cairo_rotate(cr, a);
  Polygon(cr, {{0, 0}, {-16, -9}, {-16, 9}});
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---- The pages --------------------------------------------------------------------

std::vector<Page> Pages() {
  std::vector<Page> p;
  // The inset's horizontal centre, 676 + 264 = 940, shared by the pages that centre their content.
  const double cx = kIx + kIw / 2;

  // Page 1 shows the buttons as keycaps in a column, followed by the cross of arrow keys.
  p.push_back({[](cairo_t* cr) {
                 // Named as the settings screen names the default keys: the
                 // first four stacked, L and R side by side.
                 const double x = kIx + 40, y0 = kIy + 28;
                 for (std::size_t i = 0; i < tips::kButtonKeys.size(); ++i) {
                   const tips::KeyCap& k = tips::kButtonKeys[i];
                   // A keycap is at least 60 wide, or else as wide as its key text's advance
                   // rounded up, plus 26.
                   const double w = std::max(60.0, std::ceil(MeasureText(k.key, Body(20)).advance) + 26);
                   // The first four keys stack down the column. Each later key sits on the fifth
                   // row (min(i, 4)), 220 pixels further right than the one before.
                   const double kx = i < 4 ? x : x + 220.0 * static_cast<double>(i - 4);
                   Keycap(cr, kx, y0 + 56.0 * static_cast<double>(std::min<std::size_t>(i, 4)), w, k.key, k.button);
                 }
                 // Up, Right, Down, Left as the cross of arrow keys.
                 const double ax = x + 10, ay = y0 + 290;
                 // Offsets of Up, Right, Down and Left in steps of 52, with Up above Down and the
                 // other two beside it.
                 const double at[4][2] = {{52, 0}, {104, 52}, {52, 52}, {0, 52}};
                 // Arrow keys beyond the fourth have no place in the cross and are not drawn.
                 for (std::size_t i = 0; i < tips::kArrowKeys.size() && i < 4; ++i) {
                   Keycap(cr, ax + at[i][0], ay + at[i][1], 46, tips::kArrowKeys[i].arrow, "");
                 }
                 Label(cr, tips::kArrowsLabel, ax + 172, ay + 82, 19);
               }});

  // Page 2 is a small map: the roads first, then the spot tiles over their ends, then the markers
  // standing on the spots, and finally the labels.
  p.push_back({[cx](cairo_t* cr) {
                 const double y = kIy;
                 Road(cr, kIx + 90, y + 360, kIx + 230, y + 250);
                 Road(cr, kIx + 230, y + 250, kIx + 400, y + 300);
                 Road(cr, kIx + 230, y + 250, kIx + 300, y + 120);
                 Road(cr, kIx + 400, y + 300, kIx + 450, y + 150);
                 Tile(cr, "MapTip_VertexStart", kIx + 90, y + 360);
                 Tile(cr, "MapTip_Vertex", kIx + 230, y + 250);
                 Tile(cr, "MapTip_VertexStrong", kIx + 400, y + 300);
                 Tile(cr, "MapTip_Vertex", kIx + 300, y + 120);
                 Tile(cr, "MapTip_VertexGoal", kIx + 450, y + 150);
                 // Two player markers share the start spot, 20 pixels apart.
                 Marker(cr, "MapTip_Player1", kIx + 80, y + 360);
                 Marker(cr, "MapTip_Player2", kIx + 100, y + 360);
                 Marker(cr, "MapTip_Enemy", kIx + 400, y + 300);
                 Marker(cr, "MapTip_EnemyBoss", kIx + 450, y + 150);
                 Marker(cr, "MapTip_Other", kIx + 300, y + 120);
                 Label(cr, "出撃地点", kIx + 90, y + 418, 17, Hex(0xF2EAD6), Align::Center);
                 Label(cr, "地点", kIx + 230, y + 300, 17, Hex(0xF2EAD6), Align::Center);
                 Label(cr, "拠点", kIx + 400, y + 356, 17, Hex(0xF2EAD6), Align::Center);
                 Label(cr, "目的地・ボス", kIx + 450, y + 206, 17, Hex(0xF2EAD6), Align::Center);
                 Label(cr, "第三勢力", kIx + 300, y + 176, 17, Hex(0xF2EAD6), Align::Center);
                 Label(cr, "自軍", kIx + 90, y + 296, 17, Hex(0xA8C8FF), Align::Center);
                 (void)cx;
               }});

  // Page 3 shows the three phase bands stacked, with arrows between them and a curve leading back
  // to the top.
  p.push_back({[cx](cairo_t* cr) {
                 Band(cr, kIx + 20, kIy + 60, kIw - 40, 46, Hex(0x3576D0), "PLAYER PHASE");
                 Band(cr, kIx + 20, kIy + 190, kIw - 40, 46, Hex(0xA8243A), "ENEMY PHASE");
                 Band(cr, kIx + 20, kIy + 320, kIw - 40, 46, Hex(0x6F8F3A), "OTHER PHASE");
                 Arrow(cr, cx, kIy + 118, cx, kIy + 180, Hex(0xE2B340));
                 Arrow(cr, cx, kIy + 248, cx, kIy + 310, Hex(0xE2B340));
                 // The curve returns from the last band to the first. Its control points lie past
                 // the inset's right edge, but the curve itself only reaches about 4.5 pixels
                 // short of it at its middle.
                 cairo_move_to(cr, kIx + kIw - 50, kIy + 343);
                 cairo_curve_to(cr, kIx + kIw + 10, kIy + 343, kIx + kIw + 10, kIy + 83, kIx + kIw - 46, kIy + 83);
                 SetColor(cr, Hex(0xE2B340, 0.8));
                 cairo_set_line_width(cr, 3);
                 cairo_stroke(cr);
                 Label(cr, "次のターンへ", kIx + kIw - 70, kIy + 420, 17, Hex(0xF2EAD6), Align::Right);
               }});

  p.push_back({[cx](cairo_t* cr) {
                 // The strong spot is shown at twice its size, with a player marker at 1.6
                 // standing on its centre.
                 Tile(cr, "MapTip_VertexStrong", cx, kIy + 150, 2.0);
                 Marker(cr, "MapTip_Player1", cx, kIy + 150, 1.6);
                 for (int i = 0; i < 5; ++i) {
                   // Five heal sparkles alternate between 70 and 100 below the inset top, 50
                   // pixels apart.
                   const double sx = cx - 110 + i * 50, sy = kIy + 70 + (i % 2) * 30;
                   cairo_save(cr);
                   cairo_translate(cr, sx, sy);
                   // After scaling, the clip keeps a 13×13 window, and the piece is shifted so
                   // that its 13-wide cell at index 3, 4 or 5 (counting from 0) shows in that
                   // window.
                   cairo_scale(cr, 2.2, 2.2);
                   cairo_rectangle(cr, -6.5, -6.5, 13, 13);
                   cairo_clip(cr);
                   DrawPiece(cr, "MapEffect_Heal", -6.5 - 13 * (3 + i % 3), -6.5);
                   cairo_restore(cr);
                 }
                 Label(cr, "HP ＋" + std::to_string(tips::kStrongSpotHeal) + "％", cx + 100, kIy + 150, 24, Hex(0xB8FF90));
                 const tips::PlateColumn& column = tips::kRestingColumn;
                 // The resting plates stack down the column at its pitch.
                 for (std::size_t i = 0; i < tips::kRestingPlates.size(); ++i) {
                   GamePlate(cr, column.x, column.y + column.pitch * static_cast<double>(i), tips::kRestingPlates[i]);
                 }
                 Label(cr, "復活まで", kIx + 410, kIy + 400, 16, Hex(0xFFB0B0), Align::Right);
               }});

  p.push_back({[](cairo_t* cr) {
                 // A cut-out: the confirmation screen is drawn at its page offset and scale. The
                 // same transform is then applied so the plate columns can use the confirmation's
                 // own coordinates.
                 const tips::CutOut& at = tips::kConfirmOnPage;
                 DrawPiece(cr, "MapUI_AttackConfirm", at.x, at.y, at.scale);
                 cairo_save(cr);
                 cairo_translate(cr, at.x, at.y);
                 cairo_scale(cr, at.scale, at.scale);
                 // Where the map's confirmation puts the two parties' plates.
                 for (const auto& [plates, column] : {std::pair{&tips::kDefenders, &tips::kDefendersColumn},
                                                      std::pair{&tips::kAttackers, &tips::kAttackersColumn}}) {
                   // The defenders are drawn first, then the attackers.
                   for (std::size_t i = 0; i < plates->size(); ++i) {
                     GamePlate(cr, column->x, column->y + column->pitch * static_cast<double>(i), (*plates)[i]);
                   }
                 }
                 cairo_restore(cr);
               }});
  // This applies to the page just pushed, the confirmation cut-out, which Sheet then does not
  // bounds-check.
  p.back().cutOut = true;

  p.push_back({[cx](cairo_t* cr) {
                 Label(cr, "先攻", kIx + 120, kIy + 60, 24, Hex(0xFFD870), Align::Center);
                 Label(cr, "後攻", kIx + kIw - 120, kIy + 60, 24, Hex(0xFFD870), Align::Center);
                 for (int i = 0; i < 3; ++i) {
                   // Two columns of three class icons at scale 1.8, rows 70 apart.
                   DrawPiece(cr, i == 0 ? "Class_Hero" : i == 1 ? "Class_Fighter" : "Class_Mage", kIx + 90, kIy + 100 + i * 70, 1.8);
                   DrawPiece(cr, i == 0 ? "Class_Soldier" : i == 1 ? "Class_Guard" : "Class_Slime", kIx + kIw - 150, kIy + 100 + i * 70, 1.8);
                 }
                 // A blue arrow runs left to right at y + 150 and a red one right to left at y +
                 // 260, each under its numbered label.
                 Arrow(cr, kIx + 170, kIy + 150, kIx + kIw - 170, kIy + 150, Hex(0x58B6EA));
                 Label(cr, "① 全員が攻撃", cx, kIy + 138, 18, Hex(0xA8D8FF), Align::Center);
                 Arrow(cr, kIx + kIw - 170, kIy + 260, kIx + 170, kIy + 260, Hex(0xE8505A));
                 Label(cr, "② 全員が反撃", cx, kIy + 248, 18, Hex(0xFFB0B0), Align::Center);
                 DrawPiece(cr, "BattlePopUp_Damage1", kIx + 180, kIy + 320);
                 DrawPiece(cr, "BattlePopUp_Damage2", kIx + 200, kIy + 320);
                 DrawPiece(cr, "BattlePopUp_Damage8", kIx + 220, kIy + 320);
                 DrawPiece(cr, "BattlePopUp_Miss", kIx + 300, kIy + 320);
                 DrawPiece(cr, "MapUI_HighSpeed", cx - 30, kIy + 382);
               }});

  p.push_back({[](cairo_t* cr) {
                 for (std::size_t i = 0; i < tips::kSupports.size(); ++i) {
                   const tips::SupportRow& row = tips::kSupports[i];
                   // Rows are 52 apart from 24 below the inset top. Even rows get a faint 50-high
                   // band starting 6 pixels above the row.
                   const double y = kIy + 24 + 52.0 * static_cast<double>(i);
                   if (i % 2 == 0) {
                     cairo_rectangle(cr, kIx + 10, y - 6, kIw - 20, 50);
                     SetColor(cr, Color{1, 1, 1, 0.04});
                     cairo_fill(cr);
                   }
                   DrawPiece(cr, row.classIcon, kIx + 20, y + 2);
                   Label(cr, row.name, kIx + 66, y + 26, 19, Hex(0xFFD870));
                   Label(cr, row.what, kIx + 204, y + 26, 16);
                 }
               }});

  p.push_back({[](cairo_t* cr) {
                 const double x = kIx + 40, y = kIy + 40;
                 // The window sits 14 pixels outside the menu origin on the top and left, and is
                 // kIw - 52 = 476 wide.
                 Window(cr, x - 14, y - 14, kIw - 52, 300, 10);
                 // The battle's art menu: the weapon between its arrows, each
                 // art with its uses left and its most, the cursor's row in
                 // vermilion as the menu draws it.
                 const tips::ArtMenu& menu = tips::kArtMenu;
                 DrawPiece(cr, menu.weaponIcon, x + 330, y + 4);
                 DrawPiece(cr, "UI_CursorLeft", x + 305, y + 24);
                 DrawPiece(cr, "UI_CursorRight", x + 385, y + 24);
                 Label(cr, menu.weapon, x + 420, y + 40, 22);
                 for (std::size_t i = 0; i < menu.arts.size(); ++i) {
                   const tips::ArtUse& a = menu.arts[i];
                   const Color c = static_cast<int>(i) == menu.chosen ? Hex(0xFF8331) : Hex(0xFFFFFF);
                   const double by = y + 100 + 46.0 * static_cast<double>(i);
                   Label(cr, a.name, x + 10, by, 24, c);
                   TextStyle n;
                   n.font = Font::Figure;
                   n.size = 32;
                   n.color = c;
                   // The uses left are right-aligned at x + 342, the slash sits at 352, and the
                   // maximum is right-aligned at 410.
                   DrawTextAligned(cr, std::to_string(a.left), x + 342, by, n, Align::Right);
                   Label(cr, "/", x + 352, by - 3, 24, c);
                   DrawTextAligned(cr, std::to_string(a.max), x + 410, by, n, Align::Right);
                 }
                 Label(cr, "残り回数 / 上限", x + 410, y + 260, 16, Hex(0xC8C0A8), Align::Right);
                 const char* icons[] = {"Arm_Sword", "Arm_Axe", "Arm_Spear", "Arm_Bow", "Arm_Incantation", "Arm_Alchemy"};
                 // Six weapon icons in a row, 76 pixels apart, under the window.
                 for (int i = 0; i < 6; ++i) DrawPiece(cr, icons[i], kIx + 46 + i * 76, kIy + 360);
               }});

  p.push_back({[](cairo_t* cr) {
                 // Each rank and the experience that reaches it, over the arts
                 // a weapon at that rank knows, one box per art marked with the
                 // rank that teaches it; one weapon's arts named below.
                 const std::vector<tips::RankStep>& steps = tips::kRankSteps;
                 // Each rank gets a column 116 pixels wide, with a medallion of radius 30 and its
                 // experience below it.
                 for (std::size_t i = 0; i < steps.size(); ++i) {
                   const double x = kIx + 50 + 116.0 * static_cast<double>(i), y = kIy + 46;
                   Circle(cr, x + 30, y + 30, 30);
                   // The last rank's medallion is gold and the others silver.
                   const Color metal = i + 1 == steps.size() ? Hex(0xE2B340) : Hex(0xA8B0C0);
                   SetRadial2(cr, x + 20, y + 18, 2, x + 30, y + 30, 31, {{0, Hex(0xFFF2C0)}, {0.6, metal}, {1, Hex(0x4A4A58)}});
                   cairo_fill(cr);
                   DrawTextCentered(cr, steps[i].letter, x + 30, y + 30, Body(32, Hex(0x1A1A24)));
                   Label(cr, "経験値" + std::to_string(steps[i].exp), x + 30, y + 92, 15, Hex(0xE8DCC0), Align::Center);
                   if (i + 1 < steps.size()) Arrow(cr, x + 66, y + 30, x + 108, y + 30, Hex(0xE2B340));
                   // Column i holds one box for each rank up to its own, so the third column has
                   // three boxes, reading down in rank order.
                   for (std::size_t k = 0; k <= i; ++k) {
                     const double by = y + 112 + 27.0 * static_cast<double>(k);
                     RoundRect(cr, x + 8, by, 44, 22, 4);
                     SetColor(cr, Hex(0x3576D0, 0.85));
                     cairo_fill(cr);
                     DrawTextCentered(cr, steps[k].letter, x + 30, by + 11, Light(14, Hex(0xE8F0FF)));
                   }
                 }
                 Label(cr, tips::kRankWeapon + "のアーツ", kIx + kIw / 2, kIy + 330, 17, Hex(0xC8C0A8), Align::Center);
                 for (std::size_t k = 0; k < steps.size(); ++k) {
                   // The arts are named in two columns 240 apart and rows 36 apart, so k = 3 lands
                   // in the right column of the second row.
                   const double x = kIx + 44 + 240.0 * static_cast<double>(k % 2);
                   const double y = kIy + 372 + 36.0 * static_cast<double>(k / 2);
                   Label(cr, steps[k].letter, x, y, 18, Hex(0xFFD870));
                   Label(cr, steps[k].art, x + 26, y, 17);
                 }
               }});

  p.push_back({[](cairo_t* cr) {
                 // The four that stay on the map above the rule, the three a
                 // battle's end clears below it.
                 for (std::size_t i = 0; i < tips::kStates.size(); ++i) {
                   const tips::StateRow& row = tips::kStates[i];
                   const double y = kIy + 28 + 60.0 * static_cast<double>(i);
                   // The separator sits 10 pixels above the fifth row.
                   if (i == 4) {
                     cairo_rectangle(cr, kIx + 16, y - 10, kIw - 32, 1.5);
                     SetColor(cr, Hex(0xE2B340, 0.6));
                     cairo_fill(cr);
                   }
                   DrawPiece(cr, row.icon, kIx + 24, y, 1.6);
                   Label(cr, row.name, kIx + 80, y + 28, 20, Hex(0xFFD870));
                   Label(cr, row.what, kIx + 170, y + 28, 17);
                 }
               }});

  p.push_back({[](cairo_t* cr) {
                 const double y = kIy + 60;
                 DrawPiece(cr, "Orb_Class", kIx + 40, y, 1.6);
                 Label(cr, "クラスオーブ", kIx + 140, y + 32, 22, Hex(0xFFD870));
                 Label(cr, "職業の武器とスキル", kIx + 140, y + 62, 17);
                 DrawPiece(cr, "Orb_Skill", kIx + 40, y + 120, 1.6);
                 Label(cr, "スキルオーブ", kIx + 140, y + 152, 22, Hex(0xFFD870));
                 Label(cr, "スキルを一つ", kIx + 140, y + 182, 17);
                 DrawPiece(cr, "Orb_EmptySlot", kIx + 40, y + 240, 1.6);
                 Label(cr, "空きスロット", kIx + 140, y + 272, 22, Hex(0xFFD870));
                 Label(cr, "装備できる枠は3つ", kIx + 140, y + 302, 17);
               }});

  p.push_back({[](cairo_t* cr) {
                 const double x = kIx + 40, y = kIy + 76;
                 DrawPiece(cr, "Resource_Gold", x, y + 6, 1.6);
                 Label(cr, "金貨 → ユニットのレベル", x + 46, y + 30, 21, Hex(0xFFD700));
                 DrawPiece(cr, "Resource_BattlePoint", x, y + 86, 1.6);
                 Label(cr, "実戦値 → アーツ・スキルのレベル", x + 46, y + 110, 21, Hex(0xFF8331));
                 // An art's row as the status sheet lays it out: the name, its
                 // level in boxes, the explanation, and on its line the price
                 // of the next level ending where the boxes end.
                 const tips::GrowthRow& row = tips::kGrowthRow;
                 // The level boxes are 52 wide at a 55 pitch, so barEnd = bar + 272 is the right
                 // edge of the fifth box, where the cost line ends.
                 const double bar = x + 170, barEnd = bar + 4 * 55 + 52, line = y + 241;
                 Label(cr, row.art, x, y + 200, 20);
                 for (int i = 0; i < 5; ++i) {
                   cairo_rectangle(cr, bar + i * 55, y + 182, 52, 20);
                   SetColor(cr, Hex(0xFFFFFF));
                   // Boxes up to the level are filled and the rest are only outlined.
                   if (i < row.level) {
                     cairo_fill(cr);
                   } else {
                     cairo_set_line_width(cr, 2);
                     cairo_stroke(cr);
                   }
                 }
                 Label(cr, row.explanation, x + 30, line, 16);
                 TextStyle n;
                 n.font = Font::Figure;
                 n.size = 16;
                 n.color = Hex(0xFF8331);
                 const std::string cost = std::to_string(row.cost);
                 DrawTextAligned(cr, cost, barEnd, line, n, Align::Right);
                 // costX is where the right-aligned cost begins, by its advance. The point icon
                 // goes 22 pixels before it and the level-up label 100 before it.
                 const double costX = barEnd - MeasureText(cost, n).advance;
                 DrawPiece(cr, "Resource_BattlePoint", costX - 22, line - 16);
                 Label(cr, "▲LVUP", costX - 100, line, 16, Hex(0xFF8331));
               }});

  p.push_back({[](cairo_t* cr) {
                 const Color marker[4] = {Hex(0x3576D0), Hex(0x2FA3A0), Hex(0x6A5CC9), Hex(0x58B6EA)};
                 for (int b = 0; b < 4; ++b) {
                   // The four party boxes form a 2×2 grid, 170 apart across and 210 down.
                   const double x = kIx + 24 + (b % 2) * 170, y = kIy + 34 + (b / 2) * 210;
                   RoundRect(cr, x, y, 150, 24, 4);
                   SetColor(cr, marker[b]);
                   cairo_fill(cr);
                   Label(cr, "第" + std::to_string(b + 1) + "部隊", x + 8, y + 18, 15, Hex(0xFFFFFF));
                   for (int k = 0; k < 5; ++k) {
                     RoundRect(cr, x, y + 30 + k * 32, 150, 28, 3);
                     // Party b shows 5 - b filled slots: five for the first party, two for the
                     // fourth.
                     SetColor(cr, Color{1, 1, 1, k < 5 - b ? 0.18 : 0.05});
                     cairo_fill(cr);
                   }
                 }
                 const double rx = kIx + 370;
                 RoundRect(cr, rx, kIy + 34, 136, 24, 4);
                 SetColor(cr, Hex(0x5A5A66));
                 cairo_fill(cr);
                 Label(cr, "リザーブ", rx + 8, kIy + 52, 15, Hex(0xFFFFFF));
                 // The reserve shows twelve slots, and only the first six are filled.
                 for (int k = 0; k < 12; ++k) {
                   RoundRect(cr, rx, kIy + 64 + k * 30, 136, 24, 3);
                   SetColor(cr, Color{1, 1, 1, k < 6 ? 0.15 : 0.05});
                   cairo_fill(cr);
                 }
                 // The orange outline frames the first party's first slot, with a 1-pixel margin
                 // all round (152×30 around 150×28).
                 RoundRect(cr, kIx + 23, kIy + 63, 152, 30, 3);
                 SetColor(cr, Hex(0xFF8331));
                 cairo_set_line_width(cr, 2);
                 cairo_stroke(cr);
               }});

  p.push_back({[cx](cairo_t* cr) {
                 Road(cr, kIx + 90, kIy + 220, kIx + 330, kIy + 220);
                 Tile(cr, "MapTip_Vertex", kIx + 330, kIy + 220, 1.6);
                 // The trapped spot is drawn dark.
                 Circle(cr, kIx + 330, kIy + 220, 31);
                 // The dark disc of radius 31 covers the centre of the tile at scale 1.6.
                 SetColor(cr, Color{0, 0, 0, 0.45});
                 cairo_fill(cr);
                 // The trap: a venom cloud rising from the spot.
                 for (auto [dx, dy, rr] : {std::tuple{-26.0, -30.0, 22.0}, {8.0, -44.0, 26.0}, {34.0, -22.0, 20.0}, {-6.0, -12.0, 18.0}}) {
                   // Four overlapping puffs form the cloud, each one fading from purple at its
                   // centre to a faint green at its rim.
                   Circle(cr, kIx + 330 + dx, kIy + 220 + dy, rr);
                   SetRadial(cr, kIx + 330 + dx, kIy + 220 + dy, 0, rr, {{0, Hex(0xA86AE0, 0.55)}, {1, Hex(0x6AC040, 0.08)}});
                   cairo_fill(cr);
                 }
                 DrawPiece(cr, "Abnormity_Poisoned", kIx + 310, kIy + 120, 1.6);
                 Label(cr, "罠", kIx + 400, kIy + 230, 22, Hex(0xD8B0FF));
                 Marker(cr, "MapTip_Enemy", kIx + 110, kIy + 220, 1.4);
                 Arrow(cr, kIx + 160, kIy + 250, kIx + 270, kIy + 250, Hex(0xE8505A));
                 // The party menu's trap item with its states, the chosen one
                 // bright and the others dim, as the menu shows them.
                 Label(cr, tips::kTrap.skill, cx, kIy + 306, 20, Hex(0xFF8331), Align::Center);
                 const std::vector<std::string>& icons = tips::kTrap.stateIcons;
                 // The icons are 58 apart and centred on cx. With three icons they start at cx -
                 // 79, cx - 21 and cx + 37.
                 const double left = cx - 29.0 * static_cast<double>(icons.size()) + 8;
                 for (std::size_t i = 0; i < icons.size(); ++i) {
                   // Each icon goes into its own group so that paint_with_alpha dims it as a
                   // whole: the first at full strength, the rest at half.
                   cairo_push_group(cr);
                   DrawPiece(cr, icons[i], left + 58.0 * static_cast<double>(i), kIy + 322, 1.8);
                   cairo_pop_group_to_source(cr);
                   cairo_paint_with_alpha(cr, i == 0 ? 1.0 : 0.5);
                 }
                 Label(cr, tips::kTrap.hint, cx, kIy + 406, 18, Hex(0xF2EAD6), Align::Center);
               }});

  p.push_back({[](cairo_t* cr) {
                 for (std::size_t i = 0; i < tips::kMonsters.size(); ++i) {
                   // One monster per row, 80 apart, with the icon at twice its size and the name
                   // beside it.
                   const double y = kIy + 36 + 80.0 * static_cast<double>(i);
                   DrawPiece(cr, tips::kMonsters[i].classIcon, kIx + 60, y, 2.0);
                   Label(cr, tips::kMonsters[i].name, kIx + 150, y + 42, 24, Hex(0xFFD870));
                 }
                 Marker(cr, "MapTip_Other", kIx + 440, kIy + 120, 1.4);
               }});

  p.push_back({[cx](cairo_t* cr) {
                 // A plain white strip across the inset serves as the banner band behind the
                 // title.
                 cairo_rectangle(cr, kIx, kIy + 50, kIw, 44);
                 SetColor(cr, Hex(0xFFFFFF));
                 cairo_fill(cr);
                 TextStyle t = Body(28, Hex(0x8A5A10));
                 t.tracking = 5;
                 t.outline = 1.5;
                 t.outlineColor = Hex(0x3A2408);
                 DrawTextCentered(cr, "MISSION COMPLETE", cx, kIy + 72, t);
                 for (std::size_t i = 0; i < tips::kClearRanks.size(); ++i) {
                   const tips::ClearRank& r = tips::kClearRanks[i];
                   // Rank rows are 66 apart, and only the first rank's box is gold.
                   const double y = kIy + 140 + 66.0 * static_cast<double>(i);
                   RoundRect(cr, kIx + 90, y, 52, 52, 8);
                   SetColor(cr, i == 0 ? Hex(0xE2B340) : Hex(0x8A92A8));
                   cairo_fill(cr);
                   DrawTextCentered(cr, r.letter, kIx + 116, y + 26, Body(30, Hex(0x1A1A24)));
                   Label(cr, r.when, kIx + 168, y + 34, 18);
                   Label(cr, r.bonus, kIx + kIw - 60, y + 34, 20, Hex(0xFFD700), Align::Right);
                 }
               }});
  return p;
}

Registrar reg([] {
  // The pages are built once and kept static, so the painter lambdas can refer to them when they
  // run long after this registrar has returned.
  static const std::vector<Page> pages = Pages();
  for (int i = 0; i < 16; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Tips_%02d", i);
    const auto k = static_cast<std::size_t>(i);
    // The count check runs on every pass, so a mismatch fails every page name and registers none
    // of them.
    if (pages.size() != tips::kPages.size()) {
      Fail(name, "the pictures and the texts count different pages");
      continue;
    }
    // i numbers the sheet, and k indexes both the texts and the pictures.
    AddPiece(name, 1280, 720, [i, k](cairo_t* cr, int w, int h) { Sheet(cr, w, h, i, tips::kPages[k], pages[k]); });
  }
});

}  // namespace
}  // namespace assetgen
