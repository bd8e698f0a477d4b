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
#include "pictures/ui_style.h"

namespace assetgen {
namespace {

using namespace ui;

const Color kPaperInk = Hex(0x243A68);
const Color kRed = Hex(0xA8243A);
const Color kBrown = Hex(0x6A4A24);

// The dark inset where a page's picture goes.
const double kIx = 676, kIy = 138, kIw = 528, kIh = 452;

// The text column left of the inset: first baseline, width, and the lowest
// baseline that keeps the descenders clear of the footer rule (y 638).
const double kTextTop = 164, kTextWidth = 560, kTextBottom = 620;
const double kLineHeight = 35, kParagraphGap = 12;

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

struct Page {
  std::string title;
  // Each paragraph marks with '|' where a line may break between its phrases
  // (after 、。 and between 」「 it may anyway); the marks are not drawn.
  std::vector<std::string> paragraphs;
  std::string caption;                         // under the picture
  std::function<void(cairo_t*)> picture;       // drawn inside the inset
  bool cutOut = false;                         // a cut-out of a bigger screen, cropped by the inset
};

// The ink of a page's picture, drawn unclipped on a scratch sheet: every
// picture but a cut-out must fit in the inset.
void CheckInsideInset(const std::string& name, const Page& p, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  p.picture(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  cairo_surface_destroy(s);
  if (x1 < 0) return;
  if (x0 < kIx || y0 < kIy || x1 + 1 > kIx + kIw || y1 + 1 > kIy + kIh) {
    char why[160];
    std::snprintf(why, sizeof why, "the picture spans x %d to %d, y %d to %d, beyond its inset (x %g to %g, y %g to %g)", x0,
                  x1 + 1, y0, y1 + 1, kIx, kIx + kIw, kIy, kIy + kIh);
    Fail(name, why);
  }
}

void Sheet(cairo_t* cr, int w, int h, int index, const Page& p) {
  char name[16];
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
  DrawTextCentered(cr, "TIPS", 124, 72, tab);
  TextStyle head = Body(38);
  head.color = Hex(0x1C2C52);
  DrawText(cr, p.title, 196, 86, head);
  Rule(cr, 72, 110, 1136, 1.5, Hex(0xB89040));
  // Paragraphs, broken between phrases only. The laid-out lines are checked
  // on their own, so a text edit that would split a word stops the build.
  const TextStyle body = Body();
  const MeasureFn width = [&body](const std::string& line) { return MeasureText(line, body).advance; };
  double y = kTextTop;
  int line = 1;
  for (std::size_t k = 0; k < p.paragraphs.size(); ++k) {
    const std::string& para = p.paragraphs[k];
    const std::string where = "paragraph " + std::to_string(k + 1) + ": ";
    const Wrapped w = WrapText(para, body, kTextWidth);
    if (!w.fault.empty()) {
      Fail(name, where + w.fault);
      continue;
    }
    const std::string fault = CheckLines(para, w.lines, width, kTextWidth, line);
    if (!fault.empty()) Fail(name, where + fault);
    line += static_cast<int>(w.lines.size());
    y = DrawParagraph(cr, w.lines, 84, y, kLineHeight, body) + kParagraphGap;
  }
  if (const double last = y - kParagraphGap - kLineHeight; last > kTextBottom) {
    Fail(name, "the text runs down to baseline " + std::to_string(static_cast<int>(last)) + ", past " +
                   std::to_string(static_cast<int>(kTextBottom)) + " above the footer");
  }
  // The picture.
  RoundRect(cr, kIx, kIy, kIw, kIh, 10);
  SetLinear(cr, 0, kIy, 0, kIy + kIh, {{0, Hex(0x1E2844)}, {1, Hex(0x10162A)}});
  cairo_fill(cr);
  cairo_save(cr);
  RoundRect(cr, kIx, kIy, kIw, kIh, 10);
  cairo_clip(cr);
  p.picture(cr);
  cairo_restore(cr);
  RoundRect(cr, kIx + 0.5, kIy + 0.5, kIw - 1, kIh - 1, 10);
  SetColor(cr, Hex(0x8A6A2A));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  if (!p.caption.empty()) {
    DrawTextAligned(cr, p.caption, kIx + kIw / 2, kIy + kIh + 30, Body(17, kBrown), Align::Center);
  }
  // Footer.
  Rule(cr, 72, 638, 1136, 1, Hex(0xB89040));
  DrawText(cr, "左右キー／LRキー：ページ切替　キャンセルキー：戻る", 84, 670, Body(18, kBrown));
  TextStyle num = Body(20, kBrown);
  DrawTextAligned(cr, std::to_string(index + 1) + " / 16", 1196, 670, num, Align::Right);
}

// ---- Picture helpers -------------------------------------------------------------

void Label(cairo_t* cr, const std::string& s, double x, double y, double size = 18, Color c = Hex(0xF2EAD6),
           Align a = Align::Left) {
  TextStyle t = Light(size, c);
  t.outline = 2;
  t.outlineColor = Hex(0x0A0E1C, 0.9);
  DrawTextAligned(cr, s, x, y, t, a);
}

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
  DrawPiece(cr, name, cx - 32 * s, cy - 32 * s, s);
}

// A marker standing on a spot centre (its bottom on the centre line).
void Marker(cairo_t* cr, const std::string& name, double cx, double cy, double s = 1) {
  const bool small = name.find("Player") != std::string::npos;
  const double w = small ? 40 : 60, h = small ? 40 : 50;
  DrawPiece(cr, name, cx - w / 2 * s, cy - h * s, s);
}

void Keycap(cairo_t* cr, double x, double y, double w, const std::string& key, const std::string& what) {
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
  Label(cr, what, x + w + 14, y + 30, 19);
}

void Band(cairo_t* cr, double x, double y, double w, double h, Color c, const std::string& text) {
  cairo_rectangle(cr, x, y, w, h);
  SetLinear(cr, x, 0, x + w, 0, {{0, WithAlpha(c, 0)}, {0.25, WithAlpha(c, 0.95)}, {0.75, WithAlpha(c, 0.95)}, {1, WithAlpha(c, 0)}});
  cairo_fill(cr);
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

void MiniPlate(cairo_t* cr, double x, double y, const std::string& name, const std::string& icon, double hpFrac,
               Color side, int comeback = 0, double pw = 230) {
  const double barW = pw - 80;
  RoundRect(cr, x, y, pw, 40, 4);
  SetLinear(cr, 0, y, 0, y + 40, {{0, WithAlpha(Lighten(side, 0.1), 0.55)}, {1, WithAlpha(Shade(side, 0.3), 0.6)}});
  cairo_fill(cr);
  cairo_rectangle(cr, x, y + 37, pw, 3);
  SetColor(cr, side);
  cairo_fill(cr);
  DrawPiece(cr, icon, x + 4, y + 4);
  const double dim = comeback > 0 ? 0.45 : 1;
  Label(cr, name, x + 44, y + 19, 16, Color{dim, dim, dim, 1});
  cairo_rectangle(cr, x + 44, y + 26, barW, 7);
  SetColor(cr, Hex(0x1A0A10));
  cairo_fill(cr);
  cairo_rectangle(cr, x + 44, y + 26, barW * hpFrac, 7);
  SetColor(cr, Color{dim, dim, dim, 1});
  cairo_fill(cr);
  if (comeback > 0) {
    TextStyle t;
    t.font = Font::Figure;
    t.size = 16;
    t.color = Hex(0xFF0000);
    DrawText(cr, std::to_string(comeback), x + pw - 22, y + 32, t);
  }
}

void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, Color c) {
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
  const double cx = kIx + kIw / 2;

  p.push_back({"基本操作",
               {"決定キーで|決定、キャンセルキーで|取り消したり、前の画面に|戻ったりします。",
                "サブキーは|マップで|全体メニューを|開くなど、便利な機能に|使います。スキップキーは|イベントのスキップや|早送りに|使います。",
                "Lキー・Rキーで|部隊や|ユニットを|切り替えます。ゲームパッドにも|対応しており、キーの|割り当ては|「設定」で|いつでも|変更できます。",
                "スキップキーと|Lキーと|Rキーを|同時に|押すと、タイトル画面に|戻ります。"},
               "初期設定のキー割り当て",
               [](cairo_t* cr) {
                 // Named as the settings screen names the default keys.
                 const double x = kIx + 40, y0 = kIy + 28;
                 Keycap(cr, x, y0, 60, "Z", "決定キー");
                 Keycap(cr, x, y0 + 56, 60, "X", "キャンセルキー");
                 Keycap(cr, x, y0 + 112, 60, "C", "サブキー");
                 Keycap(cr, x, y0 + 168, 124, "ShiftLeft", "スキップキー");
                 Keycap(cr, x, y0 + 224, 60, "A", "Lキー");
                 Keycap(cr, x + 220, y0 + 224, 60, "S", "Rキー");
                 const double ax = x + 10, ay = y0 + 290;
                 Keycap(cr, ax + 52, ay, 46, "↑", "");
                 Keycap(cr, ax, ay + 52, 46, "←", "");
                 Keycap(cr, ax + 52, ay + 52, 46, "↓", "");
                 Keycap(cr, ax + 104, ay + 52, 46, "→", "");
                 Label(cr, "方向キー：カーソル移動", ax + 172, ay + 82, 19);
               }});

  p.push_back({"戦略マップ",
               {"マップは|「地点」と、地点どうしを|結ぶ|「ルート」で|できています。部隊は|1回の|移動で、となりの|地点へ|ルートを|1本だけ|進めます。",
                "青い盾は|自軍の|部隊、赤い盾は|敵軍、緑の盾は|山賊や|野生の|魔物などの|第三勢力です。王冠の|ついた盾は|ボスの|部隊です。",
                "城壁に|囲まれた|地点は|「拠点」です。旗の|立つ地点は|出撃地点、星の|地点は|目的地です。"},
               "地点・ルート・部隊",
               [cx](cairo_t* cr) {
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

  p.push_back({"フェイズとターン",
               {"1ターンは|「自軍フェイズ」「敵軍フェイズ」「第三勢力フェイズ」の|順に|進みます。",
                "自軍フェイズでは|部隊を|選び、「移動」か|「待機」を|命じます。どの部隊も、1フェイズに|1回だけ|行動できます。",
                "行動を|終えたら、サブキーで|全体メニューを|開いて|「ターン終了」を|選びましょう。全体メニューでは|目標と|目標ターン、現在の|ターンも|確かめられます。"},
               "フェイズは三つの陣営で順番に回ります",
               [cx](cairo_t* cr) {
                 Band(cr, kIx + 20, kIy + 60, kIw - 40, 46, Hex(0x3576D0), "PLAYER PHASE");
                 Band(cr, kIx + 20, kIy + 190, kIw - 40, 46, Hex(0xA8243A), "ENEMY PHASE");
                 Band(cr, kIx + 20, kIy + 320, kIw - 40, 46, Hex(0x6F8F3A), "OTHER PHASE");
                 Arrow(cr, cx, kIy + 118, cx, kIy + 180, Hex(0xE2B340));
                 Arrow(cr, cx, kIy + 248, cx, kIy + 310, Hex(0xE2B340));
                 cairo_move_to(cr, kIx + kIw - 50, kIy + 343);
                 cairo_curve_to(cr, kIx + kIw + 10, kIy + 343, kIx + kIw + 10, kIy + 83, kIx + kIw - 46, kIy + 83);
                 SetColor(cr, Hex(0xE2B340, 0.8));
                 cairo_set_line_width(cr, 3);
                 cairo_stroke(cr);
                 Label(cr, "次のターンへ", kIx + kIw - 70, kIy + 420, 17, Hex(0xF2EAD6), Align::Right);
               }});

  p.push_back({"拠点と回復",
               {"拠点に|いる|部隊は、フェイズの|始めに|HPが|最大値の|10％回復し、アーツの|使用回数も|少し|戻ります。",
                "拠点で|「待機」するか、動かずに|ターンを|終えると、さらに|HPが|25％回復し、状態異常も|軽くなります。拠点で|迎え撃つと、受ける|ダメージが|1割減ります。",
                "倒れた|味方は、拠点で|フェイズの|始めを|迎えるたびに|赤い|数字が|減り、0になると|復活します。倒れるたびに|復活までの|時間は|長くなります。"},
               "拠点で休む部隊と、復活を待つ味方",
               [cx](cairo_t* cr) {
                 Tile(cr, "MapTip_VertexStrong", cx, kIy + 150, 2.0);
                 Marker(cr, "MapTip_Player1", cx, kIy + 150, 1.6);
                 for (int i = 0; i < 5; ++i) {
                   const double sx = cx - 110 + i * 50, sy = kIy + 70 + (i % 2) * 30;
                   cairo_save(cr);
                   cairo_translate(cr, sx, sy);
                   cairo_scale(cr, 2.2, 2.2);
                   cairo_rectangle(cr, -6.5, -6.5, 13, 13);
                   cairo_clip(cr);
                   DrawPiece(cr, "MapEffect_Heal", -6.5 - 13 * (3 + i % 3), -6.5);
                   cairo_restore(cr);
                 }
                 Label(cr, "HP ＋10％", cx + 100, kIy + 150, 24, Hex(0xB8FF90));
                 MiniPlate(cr, kIx + 150, kIy + 280, "テッド", "Class_Fighter", 0.8, Hex(0x3576D0));
                 MiniPlate(cr, kIx + 150, kIy + 330, "シドニー", "Class_Hunter", 0.0, Hex(0x3576D0), 2);
                 Label(cr, "復活まで", kIx + 392, kIy + 395, 16, Hex(0xFFB0B0));
               }});

  p.push_back({"攻撃と迎撃",
               {"ほかの|陣営の|部隊が|いる|地点へ|移動すると|戦闘になり、その前に|確認画面が|開きます。",
                "確認画面では、決定キーで|2人を|選ぶと|隊列を|入れ替えられます。準備が|できたら|「攻撃開始」を|選ぶか、サブキーで|戦闘を|始めます。キャンセルキーで|移動を|取り消せます。",
                "攻め込まれた|ときは、迎え撃つ|部隊を|左右キーで|選べます。攻め込んだ|側が|勝ち、その地点に|敵が|残っていなければ、部隊は|その地点へ|進みます。"},
               "戦闘の確認画面",
               [](cairo_t* cr) {
                 const double s = 0.62;
                 const double ox = kIx + 264 - 640 * s, oy = kIy + 100 - 28 * s;
                 DrawPiece(cr, "MapUI_AttackConfirm", ox, oy, s);
                 cairo_save(cr);
                 cairo_translate(cr, ox, oy);
                 cairo_scale(cr, s, s);
                 const char* names[] = {"ディーン", "テッド", "シドニー"};
                 const char* icons[] = {"Class_Hero", "Class_Fighter", "Class_Hunter"};
                 for (int i = 0; i < 3; ++i) {
                   MiniPlate(cr, 270, 114 + 50 * i, "山賊", "Class_Fighter", 0.9, Hex(0xA8243A), 0, 300);
                   MiniPlate(cr, 710, 114 + 50 * i, names[i], icons[i], 1.0, Hex(0x3576D0), 0, 300);
                 }
                 cairo_restore(cr);
               }});
  p.back().cutOut = true;

  p.push_back({"戦闘の流れ",
               {"戦闘では、ふつうは|攻め込んだ|部隊が|先攻です。先攻の|部隊の全員が|1回ずつ|行動し、続いて|後攻の|部隊の全員が|1回ずつ|反撃して、戦闘は|終わります。",
                "味方の|番には、ユニットごとに|武器と|アーツ、攻撃する相手を|選びます。どちらかの|部隊が|全滅すると、その時点で|戦闘は|終わります。",
                "戦闘中に|スキップキーを|押すと|加速モードに|なり、2倍の|速さで|進みます。"},
               "先攻がすべて動いてから、後攻が反撃します",
               [cx](cairo_t* cr) {
                 Label(cr, "先攻", kIx + 120, kIy + 60, 24, Hex(0xFFD870), Align::Center);
                 Label(cr, "後攻", kIx + kIw - 120, kIy + 60, 24, Hex(0xFFD870), Align::Center);
                 for (int i = 0; i < 3; ++i) {
                   DrawPiece(cr, i == 0 ? "Class_Hero" : i == 1 ? "Class_Fighter" : "Class_Mage", kIx + 90, kIy + 100 + i * 70, 1.8);
                   DrawPiece(cr, i == 0 ? "Class_Soldier" : i == 1 ? "Class_Guard" : "Class_Slime", kIx + kIw - 150, kIy + 100 + i * 70, 1.8);
                 }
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

  p.push_back({"サポート技能",
               {"戦闘の|始めに、部隊の|中から|人間の|ユニットを|1人選ぶと、その職業の|サポート技能が|戦闘の間ずっと働きます。",
                "選んだ|ユニットが|倒れたり|スタンしたりすると、その間は|効果が|なくなります。",
                "敵の|顔ぶれと|戦い方に|合わせて|選びましょう。"},
               "職業とサポート技能",
               [](cairo_t* cr) {
                 struct Row {
                   const char* icon;
                   const char* name;
                   const char* what;
                 };
                 const Row rows[] = {{"Class_Hero", "インファイト", "互いの攻撃が必中、自身の威力1.5倍"},
                                     {"Class_Fighter", "意気軒昂", "味方の物理攻撃の威力1.25倍"},
                                     {"Class_Soldier", "一撃離脱", "被弾率0.75倍、反撃系スキル無効"},
                                     {"Class_Guard", "ブロック", "かばう発動率1.5倍、被害0.75倍"},
                                     {"Class_Hunter", "反応射撃", "25％で敵の攻撃を封じる"},
                                     {"Class_Assassin", "待ち伏せ", "迎撃時でも先制攻撃"},
                                     {"Class_Mage", "魔力解放", "味方の魔法攻撃の威力1.25倍"},
                                     {"Class_Alchemist", "生命力回復", "戦闘後にHP1/8回復、状態異常回復"}};
                 for (int i = 0; i < 8; ++i) {
                   const double y = kIy + 24 + i * 52;
                   if (i % 2 == 0) {
                     cairo_rectangle(cr, kIx + 10, y - 6, kIw - 20, 50);
                     SetColor(cr, Color{1, 1, 1, 0.04});
                     cairo_fill(cr);
                   }
                   DrawPiece(cr, rows[i].icon, kIx + 20, y + 2);
                   Label(cr, rows[i].name, kIx + 66, y + 26, 19, Hex(0xFFD870));
                   Label(cr, rows[i].what, kIx + 196, y + 26, 16);
                 }
               }});

  p.push_back({"アーツ",
               {"アーツは|武器ごとの|技です。使うたびに|使用回数が減り、その回数は|ミッションが|終わるまで|持ち越されます。",
                "使用回数の|上限は、その武器の|ランクが|上がるほど|増えます。拠点で|フェイズの|始めを|迎えると、回数の一部が|戻ります。",
                "武器は|左右キーで|切り替えます。物理の|アーツは|筋力と守備で、魔法の|アーツは|魔力と魔防で|ダメージが決まります。"},
               "武器を切り替えて、アーツを選ぶ",
               [](cairo_t* cr) {
                 const double x = kIx + 40, y = kIy + 40;
                 Window(cr, x - 14, y - 14, kIw - 52, 300, 10);
                 DrawPiece(cr, "Arm_Sword", x + 330, y + 4);
                 DrawPiece(cr, "UI_CursorLeft", x + 305, y + 24);
                 DrawPiece(cr, "UI_CursorRight", x + 385, y + 24);
                 Label(cr, "剣", x + 420, y + 40, 22);
                 const char* arts[] = {"斬撃", "二段斬り", "渾身斬り"};
                 const char* uses[] = {"6 / 6", "3 / 4", "0 / 2"};
                 for (int i = 0; i < 3; ++i) {
                   const Color c = i == 1 ? Hex(0xFF8331) : (i == 2 ? Hex(0x8A8A8A) : Hex(0xFFFFFF));
                   Label(cr, arts[i], x + 10, y + 100 + i * 46, 24, c);
                   TextStyle n;
                   n.font = Font::Figure;
                   n.size = 32;
                   n.color = c;
                   DrawTextAligned(cr, uses[i], x + 420, y + 100 + i * 46, n, Align::Right);
                 }
                 Label(cr, "残り回数 / 上限", x + 420, y + 260, 16, Hex(0xC8C0A8), Align::Right);
                 const char* icons[] = {"Arm_Sword", "Arm_Axe", "Arm_Spear", "Arm_Bow", "Arm_Incantation", "Arm_Alchemy"};
                 for (int i = 0; i < 6; ++i) DrawPiece(cr, icons[i], kIx + 46 + i * 76, kIy + 360);
               }});

  p.push_back({"武器ランク",
               {"武器ランクは|D・C・B・Aの|4段階です。アーツを|使うたびに、その武器の|経験値が|たまります。",
                "ミッションを|終えると|経験値に|応じて|ランクが|上がり、新しい|アーツを|覚えます。経験値300でC、600でB、900でAに|なります。",
                "使える|武器は、職業の|オーブと|装備した|オーブで|決まります。"},
               "ランクが上がるとアーツが増え、使用回数も増えます",
               [](cairo_t* cr) {
                 const char* ranks[] = {"D", "C", "B", "A"};
                 const char* exp[] = {"0", "300", "600", "900"};
                 for (int i = 0; i < 4; ++i) {
                   const double x = kIx + 50 + i * 116, y = kIy + 80;
                   Circle(cr, x + 30, y + 30, 30);
                   SetRadial2(cr, x + 20, y + 18, 2, x + 30, y + 30, 31,
                              {{0, Hex(0xFFF2C0)}, {0.6, i == 3 ? Hex(0xE2B340) : Hex(0xA8B0C0)}, {1, Hex(0x4A4A58)}});
                   cairo_fill(cr);
                   TextStyle t = Body(32, Hex(0x1A1A24));
                   DrawTextCentered(cr, ranks[i], x + 30, y + 30, t);
                   Label(cr, std::string("経験値") + exp[i], x + 30, y + 92, 15, Hex(0xE8DCC0), Align::Center);
                   if (i < 3) Arrow(cr, x + 66, y + 30, x + 108, y + 30, Hex(0xE2B340));
                   for (int k = 0; k <= i; ++k) {
                     RoundRect(cr, x + 8, y + 120 + k * 30, 44, 22, 4);
                     SetColor(cr, Hex(0x3576D0, 0.85));
                     cairo_fill(cr);
                   }
                 }
                 Label(cr, "覚えているアーツ", kIx + kIw / 2, kIy + 350, 17, Hex(0xC8C0A8), Align::Center);
                 DrawPiece(cr, "Arm_Spear", kIx + 200, kIy + 370);
                 DrawPiece(cr, "Arm_Bow", kIx + 260, kIy + 370);
                 DrawPiece(cr, "Arm_Axe", kIx + 320, kIy + 370);
               }});

  p.push_back({"状態異常",
               {"攻撃や|スキルで、右の|七つの|状態異常に|かかることがあります。",
                "スタン・ショック・封印は、戦闘が|終わると|治ります。",
                "毒・マヒ・暗闇・呪いは|マップの|上でも|残りますが、フェイズの|始めに|自然に|治る|ことが|あります。拠点で|待機すると|治りが|早くなります。"},
               "",
               [](cairo_t* cr) {
                 struct Row {
                   const char* icon;
                   const char* name;
                   const char* what;
                 };
                 const Row rows[] = {{"Abnormity_Poisoned", "毒", "筋力と魔力が0.6倍になる"},
                                     {"Abnormity_Paralyzed", "マヒ", "守備と魔防が0.5倍になる"},
                                     {"Abnormity_Blinded", "暗闇", "命中率が半分になり、回避できない"},
                                     {"Abnormity_Cursed", "呪い", "攻撃するたびに反動ダメージを受ける"},
                                     {"Abnormity_Stunned", "スタン", "行動できず、回避もできない"},
                                     {"Abnormity_Shocked", "ショック", "受けるダメージが1.5倍になる"},
                                     {"Abnormity_Sealed3", "封印", "封印レベル以下のスキルが働かない"}};
                 for (int i = 0; i < 7; ++i) {
                   const double y = kIy + 28 + i * 60;
                   if (i == 4) {
                     cairo_rectangle(cr, kIx + 16, y - 10, kIw - 32, 1.5);
                     SetColor(cr, Hex(0xE2B340, 0.6));
                     cairo_fill(cr);
                   }
                   DrawPiece(cr, rows[i].icon, kIx + 24, y, 1.6);
                   Label(cr, rows[i].name, kIx + 80, y + 28, 20, Hex(0xFFD870));
                   Label(cr, rows[i].what, kIx + 170, y + 28, 17);
                 }
               }});

  p.push_back({"スキルとオーブ",
               {"スキルは、条件が|そろうと|自動で|働く|能力です。オーブには|それぞれ|スキルが|一つ|宿っています。",
                "ユニットは|職業の|オーブと|固有の|オーブに|加えて、オーブを|3つまで|装備できます。同じ|オーブは|二つ装備できません。",
                "人間の|ユニットは、ほかの|職業の|オーブを|装備すると、その職業の|武器も|使えるように|なります。オーブの装備は|ステータス画面で|行います。"},
               "オーブの種類",
               [](cairo_t* cr) {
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

  p.push_back({"ユニットの成長",
               {"ユニットの|レベルは、金貨を|払って|上げられます（最大LV20）。レベルが|高いほど、必要な金貨も|増えます。",
                "アーツと|スキルの|レベル（最大5）は|「実戦値」で|上げます。実戦値は|敵との|戦闘で|手に入り、ミッションの|終わりに|受け取れます。",
                "500ゴールドで、オーブと|実戦値の|使い方を|やり直せます。武器ランクは|そのままです。ミッション中は|成長できません。"},
               "金貨でレベル、実戦値でアーツとスキル",
               [](cairo_t* cr) {
                 const double x = kIx + 40, y = kIy + 50;
                 DrawPiece(cr, "Resource_Gold", x, y + 6, 1.6);
                 Label(cr, "金貨 → ユニットのレベル", x + 46, y + 30, 21, Hex(0xFFD700));
                 DrawPiece(cr, "Resource_BattlePoint", x, y + 86, 1.6);
                 Label(cr, "実戦値 → アーツ・スキルのレベル", x + 46, y + 110, 21, Hex(0xFF8331));
                 Label(cr, "二段斬り", x, y + 200, 20);
                 for (int i = 0; i < 5; ++i) {
                   cairo_rectangle(cr, x + 120 + i * 63, y + 182, 60, 20);
                   if (i < 2) {
                     SetColor(cr, Hex(0xFFFFFF));
                     cairo_fill(cr);
                   } else {
                     SetColor(cr, Hex(0xFFFFFF));
                     cairo_set_line_width(cr, 2);
                     cairo_stroke(cr);
                   }
                 }
                 Label(cr, "▲LVUP", x + 120, y + 240, 17, Hex(0xFF8331));
                 DrawPiece(cr, "Resource_BattlePoint", x + 200, y + 224);
                 TextStyle n;
                 n.font = Font::Figure;
                 n.size = 16;
                 n.color = Hex(0xFF8331);
                 DrawText(cr, "250", x + 226, y + 240, n);
               }});

  p.push_back({"部隊編成",
               {"部隊は|最大4つ、1部隊に|5人までです。部隊に入らないユニットは、リザーブで|待機します。",
                "編成画面では、二つの|枠を|順に|選ぶと|入れ替えや|移動が|できます。スキップキーで|リザーブとの|出し入れ、サブキーで|成長画面を|開きます。",
                "ミッション中も|マップの|「編成」で、同じ|地点に|いる|未行動の|部隊を|組み替えられます。ただし、リザーブは|使えません。組み替えた|部隊は|行動済みに|なります。"},
               "4つの部隊とリザーブ",
               [](cairo_t* cr) {
                 const Color marker[4] = {Hex(0x3576D0), Hex(0x2FA3A0), Hex(0x6A5CC9), Hex(0x58B6EA)};
                 for (int b = 0; b < 4; ++b) {
                   const double x = kIx + 24 + (b % 2) * 170, y = kIy + 34 + (b / 2) * 210;
                   RoundRect(cr, x, y, 150, 24, 4);
                   SetColor(cr, marker[b]);
                   cairo_fill(cr);
                   Label(cr, "第" + std::to_string(b + 1) + "部隊", x + 8, y + 18, 15, Hex(0xFFFFFF));
                   for (int k = 0; k < 5; ++k) {
                     RoundRect(cr, x, y + 30 + k * 32, 150, 28, 3);
                     SetColor(cr, Color{1, 1, 1, k < 5 - b ? 0.18 : 0.05});
                     cairo_fill(cr);
                   }
                 }
                 const double rx = kIx + 370;
                 RoundRect(cr, rx, kIy + 34, 136, 24, 4);
                 SetColor(cr, Hex(0x5A5A66));
                 cairo_fill(cr);
                 Label(cr, "リザーブ", rx + 8, kIy + 52, 15, Hex(0xFFFFFF));
                 for (int k = 0; k < 12; ++k) {
                   RoundRect(cr, rx, kIy + 64 + k * 30, 136, 24, 3);
                   SetColor(cr, Color{1, 1, 1, k < 6 ? 0.15 : 0.05});
                   cairo_fill(cr);
                 }
                 RoundRect(cr, kIx + 23, kIy + 63, 152, 30, 3);
                 SetColor(cr, Hex(0xFF8331));
                 cairo_set_line_width(cr, 2);
                 cairo_stroke(cr);
               }});

  p.push_back({"ベノムトラップ",
               {"スキル|「ベノムトラップ」を|持つ|ユニットが|いれば、その部隊は|今いる|地点に|罠を|仕掛けられます。",
                "部隊の|メニューで|「ベノムトラップ」を|選び、サブキーで|毒・マヒ・暗闇・呪いから|種類を|選びます。",
                "敵や|第三勢力の|部隊が|罠の|ある|地点に|入るか|攻め込むと|罠が|働き、部隊の|全員を|状態異常に|する|ことが|あります。一人が|仕掛けられる|罠は|一つだけです。"},
               "罠のある地点は暗く表示されます",
               [cx](cairo_t* cr) {
                 Road(cr, kIx + 90, kIy + 220, kIx + 330, kIy + 220);
                 Tile(cr, "MapTip_Vertex", kIx + 330, kIy + 220, 1.6);
                 // The trapped spot is drawn dark.
                 Circle(cr, kIx + 330, kIy + 220, 31);
                 SetColor(cr, Color{0, 0, 0, 0.45});
                 cairo_fill(cr);
                 // The trap: a venom cloud rising from the spot.
                 for (auto [dx, dy, rr] : {std::tuple{-26.0, -30.0, 22.0}, {8.0, -44.0, 26.0}, {34.0, -22.0, 20.0}, {-6.0, -12.0, 18.0}}) {
                   Circle(cr, kIx + 330 + dx, kIy + 220 + dy, rr);
                   SetRadial(cr, kIx + 330 + dx, kIy + 220 + dy, 0, rr, {{0, Hex(0xA86AE0, 0.55)}, {1, Hex(0x6AC040, 0.08)}});
                   cairo_fill(cr);
                 }
                 DrawPiece(cr, "Abnormity_Poisoned", kIx + 310, kIy + 120, 1.6);
                 Label(cr, "罠", kIx + 400, kIy + 230, 22, Hex(0xD8B0FF));
                 Marker(cr, "MapTip_Enemy", kIx + 110, kIy + 220, 1.4);
                 Arrow(cr, kIx + 160, kIy + 250, kIx + 270, kIy + 250, Hex(0xE8505A));
                 const char* icons[] = {"Abnormity_Poisoned", "Abnormity_Paralyzed", "Abnormity_Blinded", "Abnormity_Cursed"};
                 for (int i = 0; i < 4; ++i) DrawPiece(cr, icons[i], cx - 110 + i * 58, kIy + 320, 1.8);
                 Label(cr, "サブキーで種類を切り替え", cx, kIy + 400, 18, Hex(0xF2EAD6), Align::Center);
               }});

  p.push_back({"魔物を仲間にする",
               {"いくつかの|章では、野生の|魔物の|部隊が|第三勢力として現れます。",
                "敵軍より|先に|自軍の|部隊が|魔物の|いる|地点に|たどり着くと、魔物を|1体仲間に|できます。候補の中から|決定キーで|選びましょう。",
                "仲間に|なった|魔物も、レベルや|アーツ、スキルを|成長させられます。ただし、職業の|オーブは|装備できません。"},
               "仲間になる魔物たち",
               [](cairo_t* cr) {
                 const char* icons[] = {"Class_Slime", "Class_SquidMan", "Class_LizardSherman", "Class_CandleLady", "Class_KillerRabbit"};
                 const char* names[] = {"スライム", "スクイッドマン", "リザードシャーマン", "キャンドルレディ", "キラーラビット"};
                 for (int i = 0; i < 5; ++i) {
                   const double y = kIy + 36 + i * 80;
                   DrawPiece(cr, icons[i], kIx + 60, y, 2.0);
                   Label(cr, names[i], kIx + 150, y + 42, 24, Hex(0xFFD870));
                 }
                 Marker(cr, "MapTip_Other", kIx + 440, kIy + 120, 1.4);
               }});

  p.push_back({"ミッションとセーブ",
               {"章ごとに|勝利条件|（ボス撃破・敵全滅・地点到達）が|あります。「ボス撃破」は|ボスの|いる|部隊を|全滅させたときに|達成となり、ボスだけを|倒しても|ミッションは|続きます。自軍の|部隊が|マップから|いなくなると|敗北となり、章の|最初から|やり直しです。",
                "クリアした|ターン数で|評価が|A〜Dに|決まり、評価が|高いほど|報酬の|金貨に|ボーナスが|つきます。いちばん多く|ダメージを|与えた|ユニットは|ACEです。",
                "セーブは|出撃準備の|「セーブ」と|章の|終わりに|でき、スロットは|10個あります。"},
               "クリア評価と金貨のボーナス",
               [cx](cairo_t* cr) {
                 cairo_rectangle(cr, kIx, kIy + 50, kIw, 44);
                 SetColor(cr, Hex(0xFFFFFF));
                 cairo_fill(cr);
                 TextStyle t = Body(28, Hex(0x8A5A10));
                 t.tracking = 5;
                 t.outline = 1.5;
                 t.outlineColor = Hex(0x3A2408);
                 DrawTextCentered(cr, "MISSION COMPLETE", cx, kIy + 72, t);
                 const char* rank[] = {"A", "B", "C", "D"};
                 const char* bonus[] = {"＋15％", "＋10％", "＋5％", "なし"};
                 for (int i = 0; i < 4; ++i) {
                   const double y = kIy + 140 + i * 66;
                   RoundRect(cr, kIx + 90, y, 52, 52, 8);
                   SetColor(cr, i == 0 ? Hex(0xE2B340) : Hex(0x8A92A8));
                   cairo_fill(cr);
                   DrawTextCentered(cr, rank[i], kIx + 116, y + 26, Body(30, Hex(0x1A1A24)));
                   Label(cr, i == 3 ? "第3目標ターンより後" : (std::string("第") + std::to_string(i + 1) + "目標ターン以内"), kIx + 168, y + 34, 18);
                   Label(cr, bonus[i], kIx + kIw - 60, y + 34, 20, Hex(0xFFD700), Align::Right);
                 }
               }});
  return p;
}

Registrar reg([] {
  static const std::vector<Page> pages = Pages();
  for (int i = 0; i < 16; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Tips_%02d", i);
    AddPiece(name, 1280, 720, [i](cairo_t* cr, int w, int h) { Sheet(cr, w, h, i, pages[static_cast<std::size_t>(i)]); });
  }
});

}  // namespace
}  // namespace assetgen
