/*
 * Turns the status rules' record into lists of drawing steps and replays those steps onto the
 * screen. A Builder gathers StatusDrawOp values in draw order. StatusSheetDrawList lays out the
 * unit sheet, and StatusDialogDrawList lays out whichever dialog subWindowStatus selects. Both
 * decode chosenIndex through ListsOf, so the sheet's cursor frame and the dialog agree on the
 * chosen row. DrawStatusList draws the steps in list order, so later steps cover earlier ones.
 * StatusOpBounds measures a step: tests use it, and CostLine and OrbList use it to shift a step
 * after it has been pushed.
 */
#include "screens/statusdraw.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "data/img.h"
#include "platform/font.h"
#include "platform/path.h"
#include "rules/art.h"
#include "rules/class.h"
#include "rules/skill.h"
#include "rules/status.h"
#include "rules/unitparam.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/logger.h"
#include "shell/textfit.h"

namespace vs {
namespace {

// Portraits by name; the number is the figure's place in StatusCharacter.
constexpr std::array<std::pair<std::string_view, int>, 27> PortraitByName = {{
    {"ディーン", 0},  {"テッド", 1},     {"シドニー", 2},  {"ルーチェ", 3},     {"アーネスト", 4}, {"クロード", 5},
    {"キース", 6},    {"アダム", 7},     {"デヴィッド", 8}, {"ロバート", 9},     {"ヴィオラ", 10},  {"セーラ", 11},
    {"ステラ", 12},   {"ヴァレリー", 13}, {"ギルバート", 14}, {"マイルズ", 15},    {"ハリソン", 16},  {"メイベル", 17},
    {"キティ", 18},   {"ガルシア", 19},  {"ルトガー", 20},  {"スカーレット", 21}, {"アニー", 22},    {"シュバイン", 23},
    {"レグルス", 24}, {"ドルク", 25},    {"マクシム", 26},
}};
constexpr int FirstMonsterPortrait = 27;  // Slime; the other monster classes follow in class order

// The support of each human class, as the sheet spells it out.
constexpr std::array<std::string_view, 8> SupportText = {
    "サポート技能　インファイト\n互いの攻撃必中化　自身の攻撃威力1.5倍",
    "サポート技能　意気軒昂\n味方の物理攻撃威力1.25倍",
    "サポート技能　一撃離脱\n味方の被弾率0.75倍　敵の反撃系スキルを無効化",
    "サポート技能　ブロック\n味方のかばう発動率1.5倍　発動時被ダメージ0.75倍",
    "サポート技能　反応射撃\n敵の攻撃を25％で封じ攻撃者にショックを付与",
    "サポート技能　待ち伏せ\n敵にアサシンが居ない時、迎撃時でも先制攻撃",
    "サポート技能　魔力解放\n味方の魔法攻撃威力1.25倍",
    "サポート技能　生命力回復\n戦闘終了時味方のHP1/8回復　状態異常解除",
};

// Row order shared by the sheet and LevelDialog: LV and HP, then the four stats in the same order
// as the stats array in UnitSheet and the values lambda in LevelDialog.
constexpr std::array<std::string_view, 6> StatLabels = {"LV", "HP", "筋力", "魔力", "守備", "魔防"};
// Full-width percent sign; GrowthRow draws it after percentage values.
constexpr std::string_view Percent = "％";

// Every measurement and every draw resolves its face here, so a measured width matches the drawn
// text: Text maps to the Genno Mincho font, Number to the Retlogo font.
platform::Face& FaceOf(StatusFace f, int size) {
  return f == StatusFace::Text ? GetGennoMinchoFont(size) : GetRetlogoFont(size);
}

// Used to right-align text and to place a step just after a piece of text.
int TextW(StatusFace f, int size, std::string_view s) { return TextBox(FaceOf(f, size), s).W(); }

struct PicSize {
  int w = 0, h = 0;
};
// Loads the picture by name only to read its size, so the layout follows whatever the picture
// files actually measure.
PicSize SizeOf(std::string_view name) {
  const platform::Image im = data::LoadImage(name);
  return {im.Width(), im.Height()};
}

// Collects the steps of one picture.
struct Builder {
  // In draw order: a later step is painted over the earlier ones.
  StatusDrawList ops;

  void Picture(std::string_view name, int x, int y, platform::ColorScale s = {}) {
    StatusDrawOp op;
    op.kind = StatusDrawOp::Picture;
    op.text = std::string(name);
    op.x = x;
    op.y = y;
    op.scale = s;
    ops.push_back(std::move(op));
  }
  // Full-screen window picture at the origin, carrying the colour scale that ApplyWindowOpacity
  // sets on fresh options.
  void Window(std::string_view name) {
    platform::DrawImageOptions o;
    ApplyWindowOpacity(o);
    Picture(name, 0, 0, o.colorScale);
  }
  void Text(std::string_view s, int size, int x, int y, Color c = White, StatusFace f = StatusFace::Text) {
    StatusDrawOp op;
    op.kind = StatusDrawOp::Text;
    op.text = std::string(s);
    op.face = f;
    op.size = size;
    op.x = x;
    op.y = y;
    op.color = c;
    ops.push_back(std::move(op));
  }
  // Starts the text at right minus its measured width; a label 60 wide with right 120 starts at x
  // 60.
  void RightText(std::string_view s, int size, int right, int y, Color c = White, StatusFace f = StatusFace::Text) {
    Text(s, size, right - TextW(f, size, s), y, c, f);
  }
  // Keeps the decimal string next to the number so StatusOpBounds can measure each digit that
  // DrawNumberbyDigit will draw.
  void Digits(int64 n, int size, int x, int pitch, int y, Color c = White) {
    StatusDrawOp op;
    op.kind = StatusDrawOp::Digits;
    op.text = Sprintf("%d", n);
    op.number = n;
    op.face = StatusFace::Number;
    op.size = size;
    op.x = x;
    op.pitch = pitch;
    op.y = y;
    op.color = c;
    ops.push_back(std::move(op));
  }
  void Frame(int x, int y, int w, int h, Color fill, int thickness, Color frame) {
    StatusDrawOp op;
    op.kind = StatusDrawOp::Frame;
    op.x = x;
    op.y = y;
    op.w = w;
    op.h = h;
    op.fill = fill;
    op.thickness = thickness;
    op.color = frame;
    ops.push_back(std::move(op));
  }
  // A row highlight: a 2-pixel vermilion frame over an Opaque fill.
  void Cursor(int x, int y, int w, int h) { Frame(x, y, w, h, Opaque, 2, Vermilion); }
  // Five 60 x 20 cells, 63 apart; the first `level` cells are filled white without a frame, the
  // rest are outlined in white. Level 2 fills the cells at x and x + 63; any level of 5 or more
  // fills all of them.
  void LevelBar(int x, int y, int64 level) {
    for (int i = 0; i < 5; ++i) {
      if (i < level) {
        Frame(x + 63 * i, y, 60, 20, White, 0, Opaque);
      } else {
        Frame(x + 63 * i, y, 60, 20, Opaque, 2, White);
      }
    }
  }
};

// Arm names joined by "/", with no separator at either end; an empty vector gives an empty string.
std::string JoinArms(const std::vector<Arm>& arms) {
  std::string s;
  for (Arm a : arms) {
    if (!s.empty()) s += "/";
    s += String(a);
  }
  return s;
}

// The decoded cursor, as the rules decode it, but never stopping the
// program: a drawing only shows where the cursor is.
struct Cursor {
  StatusCursorState state = CursorLevel;
  // Index within the section named by state.
  int64 k = 0;
};
// chosenIndex runs level (0), three orb slots (1 to 3), then arts, then skills. With 2 arts and 3
// skills: 4 and 5 are arts 0 and 1; 6 to 8 are skills 0 to 2; 9 falls on no row. Negative values
// count as the level row.
Cursor DecodeCursor(int64 chosenIndex, int64 arts, int64 skills) {
  if (chosenIndex <= 0) return {CursorLevel, 0};
  if (chosenIndex <= 3) return {CursorOrb, chosenIndex - 1};
  if (chosenIndex < 4 + arts) return {CursorArt, chosenIndex - 4};
  if (chosenIndex < 4 + arts + skills) return {CursorSkill, chosenIndex - 4 - arts};
  return {CursorSkill, -1};  // off every row: no frame
}

// What the drawing needs of the shown unit's lists.
struct Lists {
  std::vector<Arm> arms;
  bool armChosen = false;  // chosenArmIndex names a usable weapon
  std::vector<Art*> arts;
  std::vector<Skill*> skills;
  Cursor cursor;
};
// Needs a non-empty unitList, because it dereferences the current unit. With no chosen weapon the
// art list stays empty, so skills start right at index 4.
Lists ListsOf(const StatusRules& r) {
  Lists l;
  Unit& u = *r.GetCurrentUnit();
  l.arms = u.GetUsableArm();
  l.armChosen = r.chosenArmIndex >= 0 && r.chosenArmIndex < static_cast<int64>(l.arms.size());
  if (l.armChosen) l.arts = u.GetArtList(l.arms[static_cast<size_t>(r.chosenArmIndex)]);
  l.skills = u.GetSkillList();
  l.cursor = DecodeCursor(r.chosenIndex, static_cast<int64>(l.arts.size()), static_cast<int64>(l.skills.size()));
  return l;
}

// The battle-point price of an art or skill row, or LVMAX.
void CostColumn(Builder& b, int y, int64 level) {
  // At or above the art level cap, only a right-aligned LVMAX is shown at x 1212, with no price.
  if (level >= MaxArtLevel) {
    b.RightText("LVMAX", 16, 1212, y + 41, Vermilion);
    return;
  }
  // The price is right-aligned to x 1212 with the battle-point picture just to its left; the
  // level-up label sits at a fixed x 1092.
  const std::string cost = Sprintf("%d", GetNeedExp(level));
  const int w = TextW(StatusFace::Number, 16, cost);
  b.Text(cost, 16, 1212 - w, y + 41, Vermilion, StatusFace::Number);
  const PicSize p = SizeOf(data::BattlePoint);
  b.Picture(data::BattlePoint, 1212 - w - p.w, y + 25);
  b.Text("▲LVUP", 16, 1092, y + 41, Vermilion);
}

void UnitSheet(Builder& b, const StatusRules& r, const Lists& l) {
  Unit& u = *r.GetCurrentUnit();
  // The name keeps above the header rule, which runs from x 50 to 450.
  const FittedText name = FitText(u.Name, 48, TextAlign::Left, 60, 78, 50, 450);
  b.Text(name.text, name.size, name.x, name.y);
  // Clamping keeps the ClassIcon index inside the table even for an out-of-range class type.
  const std::string_view icon = data::ClassIcon[static_cast<size_t>(std::clamp<int64>(u.Class.Typ, 0, ClassCount - 1))];
  b.Picture(icon, 60, 120 - SizeOf(icon).h / 2);
  const std::string className = u.Class.String();
  b.Text(className, 30, 96, 130);
  // Only the player's side, and only the eight class types that have a SupportText entry; the text
  // starts 20 pixels past the class name, which begins at x 96.
  if (!r.enemyMode && u.Class.Typ >= 0 && u.Class.Typ < static_cast<int64>(SupportText.size())) {
    b.Text(SupportText[static_cast<size_t>(u.Class.Typ)], 16, 116 + TextW(StatusFace::Text, 30, className), 110);
  }
  // Labels are right-aligned to x 120 every 46 pixels from baseline 177; the digit rows below sit
  // 3 pixels lower (180, 226, 272, ...).
  for (size_t i = 0; i < StatLabels.size(); ++i) b.RightText(StatLabels[i], 30, 120, 177 + 46 * static_cast<int>(i));
  b.Digits(u.Level, 36, 240, 20, 180);
  b.Digits(u.hitPoint, 36, 240, 19, 226);
  // Current HP ends at x 240, the slash is at 250, and the maximum ends at 360.
  b.Text("/", 30, 250, 222);
  b.Digits(u.GetMaxHitPoint(), 36, 360, 19, 226);
  const int64 stats[] = {u.GetPhysicalAttackPoint(), u.GetMagicalAttackPoint(), u.GetPhysicalDefensePoint(),
                         u.GetMagicalDefensePoint()};
  for (int i = 0; i < 4; ++i) b.Digits(stats[i], 36, 240, 19, 272 + 46 * i);

  if (!r.enemyMode) {
    // At the level cap the price and gold picture are left out, so w2 stays 0.
    const bool max = u.Level >= MaxLevel;
    const std::string_view line = max ? "MAX LV!" : "▲LVUP";
    b.Text(line, 16, 300, 180, Gold);
    const int w1 = TextW(StatusFace::Text, 16, line);
    const PicSize gold = SizeOf(data::Gold);
    int w2 = 0;
    if (!max) {
      b.Picture(data::Gold, 300 + w1 + 30, 184 - gold.h);
      const std::string price = Sprintf("%d", GetNeedGold(u.Level));
      b.Text(price, 20, 330 + w1 + gold.w, 180, Gold, StatusFace::Number);
      w2 = TextW(StatusFace::Number, 20, price);
    }
    // The frame starts 5 pixels left of the label and is widened by the label, gold picture and
    // price widths plus 39 pixels of margins.
    if (l.cursor.state == CursorLevel) b.Cursor(295, 159, w1 + gold.w + w2 + 39, 25);
  }

  // All three slot rows use the empty-orb picture's height, fitted or not; a height of 40 puts
  // them at y 450, 500 and 550.
  const PicSize slot = SizeOf(data::OrbIcon[EmptyOrbType]);
  for (int j = 0; j < 3; ++j) {
    const int y = 450 + j * (slot.h + 10);
    if (j < static_cast<int>(u.Orb.size())) {
      const Orb& orb = u.Orb[static_cast<size_t>(j)];
      b.Picture(data::OrbIcon[static_cast<size_t>(orb.GetOrbType())], 60, y);
      const std::string name = orb.String();
      b.Text(name, 20, 70 + slot.w, y + 20);
      // The extra-weapon note starts 90 pixels past where a name 20 wide ends, measured with the
      // name's own face and size.
      if (!orb.Arm.empty()) b.Text(JoinArms(orb.Arm) + "装備追加", 16, 160 + TextW(StatusFace::Text, 20, name), y + 20);
      b.Text(orb.Skill.Explanation, 16, 150, y + 46);
    } else {
      b.Picture(data::OrbIcon[EmptyOrbType], 60, y);
      b.Text("オーブ未装備", 20, 70 + slot.w, y + 20);
    }
    if (l.cursor.state == CursorOrb && l.cursor.k == j) b.Cursor(55, y - 5, 405, slot.h + 9);
  }

  // Help text at the sheet's foot; the reset hint appears only when upgrades are allowed.
  b.Text("LRキー: ユニット切替　　サブキー: 武器切替", 16, 60, 660);
  if (!r.enemyMode && !r.readOnlyMode) {
    b.Text(u.Orb.empty() ? "スキップキー: スキルリセット" : "スキップキー: オーブ・スキルリセット", 16, 60, 680);
  }

  // The weapon row waits for the first update, which picks the weapon shown.
  if (r.t > 0 && !l.arms.empty()) {
    const auto n = static_cast<int64>(l.arms.size());
    const int64 e = GetEquipArmIndex(u);
    int x = 640;
    int h = 50;
    for (int64 c = 0; c < n; ++c) {
      // Starts at the equipped weapon and wraps, so it is always leftmost: with n 3 and e 1 the
      // order is 1, 2, 0.
      const int64 idx = (e + c) % n;
      const Arm arm = l.arms[static_cast<size_t>(idx)];
      const std::string_view icon = data::ArmIcon[static_cast<size_t>(arm)];
      const PicSize p = SizeOf(icon);
      const std::string rank = ArmLevelToString(u.ArmLevel[static_cast<size_t>(arm)]);
      // The chosen weapon is drawn fully opaque with a white rank and an underline, and its icon
      // height sets h. When no weapon is chosen, h stays 50 and the arts header lands at y 130.
      if (idx == r.chosenArmIndex) {
        b.Picture(icon, x, 40);
        b.Text(rank, 20, x + p.w + 10, p.h / 2 + 50, Color{255, 255, 255, 255});
        StatusDrawOp op;
        op.kind = StatusDrawOp::Underline;
        const float fx = static_cast<float>(x), fw = static_cast<float>(p.w), fh = static_cast<float>(p.h);
        // Corners clockwise: a band 3 pixels tall under the icon and rank, whose bottom edge
        // reaches 3 pixels further out on both sides.
        const float q[8] = {fx, fh + 43, fx + fw + 30, fh + 43, fx + fw + 33, fh + 46, fx - 3, fh + 46};
        std::copy(q, q + 8, op.quad);
        b.ops.push_back(op);
        h = p.h;
      } else {
        platform::ColorScale half;
        half.ScaleAlpha(0.5f);
        b.Picture(icon, x, 40, half);
        b.Text(rank, 20, x + p.w + 10, p.h / 2 + 50, Color{128, 128, 128, 128});
      }
      // The next weapon starts 50 pixels after this icon's right edge.
      x += p.w + 50;
    }
    b.Text("アーツ", 30, 640, h + 80);
    if (!r.enemyMode) {
      const std::string exp = Sprintf("%d", u.Exp);
      const int w = TextW(StatusFace::Number, 20, exp);
      // The unit's battle points are right-aligned to x 1212, with the battle-point picture just
      // left of them.
      b.Text(exp, 20, 1212 - w, h + 70, Vermilion, StatusFace::Number);
      b.Picture(data::BattlePoint, 1212 - SizeOf(data::BattlePoint).w - w, h + 50);
    }
    for (size_t i = 0; i < l.arts.size(); ++i) {
      const Art& a = *l.arts[i];
      // Art rows are 51 pixels apart starting at h + 100; with h 50 the first row is at y 150.
      const int y = h + 100 + 51 * static_cast<int>(i);
      b.Text(a.Name, 20, 645, y + 20);
      b.LevelBar(900, y, a.Level);
      b.Text(a.Explanation, 16, 675, y + 41);
      if (!r.enemyMode) CostColumn(b, y, a.Level);
      if (l.cursor.state == CursorArt && l.cursor.k == static_cast<int64>(i)) b.Cursor(643, y - 2, 572, 48);
    }
  }

  // The skills section is fixed at y 390 whatever the weapon row's height or art count; its rows
  // start at y 410.
  b.Text("スキル", 30, 640, 390);
  for (size_t i = 0; i < l.skills.size(); ++i) {
    const Skill& s = *l.skills[i];
    const int y = 410 + 51 * static_cast<int>(i);
    b.Text(String(s.Typ), 20, 645, y + 20);
    b.LevelBar(900, y, s.Level);
    b.Text(s.Explanation, 16, 675, y + 41);
    if (!r.enemyMode) CostColumn(b, y, s.Level);
    if (l.cursor.state == CursorSkill && l.cursor.k == static_cast<int64>(i)) b.Cursor(643, y - 2, 572, 48);
  }
}

// ---- dialogs ----

void ConfirmOptions(Builder& b, bool ok) {
  platform::Face& f = GetGennoMinchoFont(20);
  // Both options are centred on y 500; the highlighted one is vermilion, and the pointer sits 20
  // pixels left of it.
  b.Text("OK", 20, 750, CenteredOnY(f, "OK", 500), ok ? Vermilion : White);
  b.Text("キャンセル", 20, 840, CenteredOnY(f, "キャンセル", 500), ok ? White : Vermilion);
  const PicSize p = SizeOf(data::CursorRight);
  b.Picture(data::CursorRight, ok ? 730 : 820, 500 - p.h / 2, platform::ColorScale{1, 0.5f, 0.2f, 1});
}

// "消費金貨" or "消費実戦値" with the price, a slash and what there is to pay with.
// The amount held starts after the slash as far from it as the price ends
// before it, whatever its length: right-aligned to x 900 a short amount would
// stand apart and one of seven digits or more would run into the slash.
void CostLine(Builder& b, std::string_view label, std::string_view picture, int pictureY, int64 price, int64 have,
              Color c) {
  b.Text(label, 20, 575, 480, Vermilion);
  b.Picture(picture, 700, pictureY);
  b.Digits(price, 24, 800, 13, 482, c);
  // Read right after the push, because back() moves on with the next step.
  const platform::Rect priceBox = StatusOpBounds(b.ops.back());
  b.Text("/", 20, 802, 479, c);
  const platform::Rect slash = StatusOpBounds(b.ops.back());
  b.Digits(have, 24, 900, 13, 482, c);
  // The reference stays valid because nothing is pushed before the last line adjusts it.
  StatusDrawOp& amount = b.ops.back();
  // Example: a price ending at x 799 and a slash from 804 to 812 give a gap of 5, so the held
  // amount is shifted to start at 817. The gap is never less than 2.
  const int gap = std::max(slash.x0 - priceBox.x1, 2);
  amount.x += slash.x1 + gap - StatusOpBounds(amount).x0;
}

void LevelDialog(Builder& b, const StatusRules& r, bool ok) {
  Unit& u = *r.GetCurrentUnit();
  const int64 gold = r.State().Gold;
  const bool max = u.Level >= MaxLevel;
  // Message priority is read-only, then level cap, then lack of gold; the next-level column, price
  // and options appear only when every check passes.
  const bool buy = !r.readOnlyMode && !max && gold >= GetNeedGold(u.Level);
  if (r.readOnlyMode) {
    b.Text("ミッション中は強化できません", 20, 350, 200);
  } else if (max) {
    b.Text("既に最大レベルです", 20, 350, 200);
  } else if (!buy) {
    b.Text("金貨が不足しています", 20, 350, 200);
  } else {
    b.Text("以下の内容で成長を行います。よろしいですか？", 20, 350, 200);
  }
  // The stats a level would give; HP is scaled by the unit's HpOffsetCoeff and truncated toward
  // zero by the cast.
  auto values = [&](int64 level) {
    return std::array<int64, 6>{level,
                                static_cast<int64>(static_cast<double>(u.Class.GetMaxHitPoint(level)) * u.HpOffsetCoeff),
                                u.Class.GetPhysicalAttackPoint(level),
                                u.Class.GetMagicalAttackPoint(level),
                                u.Class.GetPhysicalDefensePoint(level),
                                u.Class.GetMagicalDefensePoint(level)};
  };
  const auto now = values(u.Level);
  const auto next = values(u.Level + 1);
  // Rows are 36 pixels apart from y 256; the arrow and next value are added only on a purchase.
  for (int j = 0; j < 6; ++j) {
    const int y = 256 + 36 * j;
    b.RightText(StatLabels[static_cast<size_t>(j)], 20, 540, y);
    b.Digits(now[static_cast<size_t>(j)], 24, 630, 13, y);
    if (buy) {
      b.RightText("→", 20, 680, y);
      b.Digits(next[static_cast<size_t>(j)], 24, 770, 13, y);
    }
  }
  if (buy) {
    CostLine(b, "消費金貨", data::Gold, 462, GetNeedGold(u.Level), gold, Gold);
    ConfirmOptions(b, ok);
  }
}

// The message of an art or skill growth; true when it can be bought.
bool GrowthMessage(Builder& b, const StatusRules& r, int64 level) {
  // Checks in fixed priority: enemy view, read-only, level cap, then the unit's battle points
  // against GetNeedExp.
  const Unit& u = *r.GetCurrentUnit();
  std::string_view m;
  bool buy = false;
  if (r.enemyMode) {
    m = "敵ユニットの情報です";
  } else if (r.readOnlyMode) {
    m = "ミッション中は強化できません";
  } else if (level >= MaxArtLevel) {
    m = "既に最大レベルです";
  } else if (u.Exp < GetNeedExp(level)) {
    m = "実戦値が不足しています";
  } else {
    m = "以下の内容で成長を行います。よろしいですか？";
    buy = true;
  }
  b.Text(m, 20, 350, 200);
  return buy;
}

// One number row of an art or skill table: label, value, and on a purchase
// the arrow and the next level's value.
void GrowthRow(Builder& b, std::string_view label, int y, int64 now, int64 next, bool buy, bool percent,
               int percentX) {
  // Columns: label right-aligned to 516, current value ending at 606, arrow right-aligned to 656,
  // next value ending at 746. The second percent sign sits 140 further on, matching the 606 to 746
  // step.
  b.RightText(label, 20, 516, y);
  b.Digits(now, 24, 606, 13, y);
  if (percent) b.Text(Percent, 20, percentX, y);
  if (buy) {
    b.RightText("→", 20, 656, y);
    b.Digits(next, 24, 746, 13, y);
    if (percent) b.Text(Percent, 20, percentX + 140, y);
  }
}

void ArtDialog(Builder& b, const StatusRules& r, const Art& a, bool ok) {
  const bool buy = GrowthMessage(b, r, a.Level);
  const int64 lv = a.Level, nx = a.Level + 1;
  b.Text(Sprintf(a.IsPhysical ? "%s 【物理】" : "%s 【魔法】", a.Name), 20, 510, 250);
  GrowthRow(b, "LV", 292, lv, nx, buy, false, 0);
  GrowthRow(b, "威力", 328, a.GetPower(lv), a.GetPower(nx), buy, false, 0);
  // Accuracy does not depend on level, so both columns show the same value.
  GrowthRow(b, "命中", 364, a.Accuracy, a.Accuracy, buy, false, 0);
  int y = 400;
  if (!a.Effect.empty()) {
    std::string label;
    for (const Effect& e : a.Effect) {
      if (!label.empty()) label += "/";
      label += String(e.Typ);
    }
    const Effect& first = a.Effect.front();
    // The label names every effect, but the rate and abnormality values are taken from the first
    // effect only.
    GrowthRow(b, label + "付与率", 400, first.GetPossibility(lv), first.GetPossibility(nx), buy, true, 610);
    y = 436;
    // The degree row appears only when some effect's type comes before Stunned in the effect enum.
    const bool degree =
        std::any_of(a.Effect.begin(), a.Effect.end(), [](const Effect& e) { return e.Typ < Stunned; });
    if (degree) {
      GrowthRow(b, "異常度", 436, first.GetAbnormality(lv), first.GetAbnormality(nx), buy, false, 0);
      y = 472;
    }
  }
  // Only the first property that applies, in this order, is shown.
  std::string property;
  if (!a.CanRetarget) {
    property = "相手の『かばう』を無視する";
  } else if (a.Recoil) {
    property = "1/4の反動ダメージを受ける";
  } else if (a.GuardKill) {
    property = "相手の防御を無視する";
  } else if (a.Rage) {
    property = "自HP50％以下で威力1.5倍";
  } else if (!a.SelfEffect.empty()) {
    property = Sprintf("自身が%sを負う", String(a.SelfEffect.front().Typ));
  }
  if (!property.empty()) b.Text(property, 20, 510, y);
  if (buy) {
    CostLine(b, "消費実戦値", data::BattlePoint, 460, GetNeedExp(lv), r.GetCurrentUnit()->Exp, Vermilion);
    ConfirmOptions(b, ok);
  }
}

void SkillDialog(Builder& b, const StatusRules& r, const Skill& s, bool ok) {
  const bool buy = GrowthMessage(b, r, s.Level);
  const int64 lv = s.Level, nx = s.Level + 1;
  b.Text(String(s.Typ), 20, 380, 250);
  b.Text(s.TimingExplanation, 20, 350, 286);
  b.Text(s.DetailedExplanation, 20, 350, 322);
  int y = 364;
  GrowthRow(b, "LV", y, lv, nx, buy, false, 0);
  y += 36;
  // Each optional row is drawn only when its minimum and maximum differ; each drawn row pushes
  // later rows down 36 pixels.
  if (s.PossibilityMin != s.PossibilityMax) {
    GrowthRow(b, "発動率", y, s.GetPossibility(lv), s.GetPossibility(nx), buy, true, 610);
    y += 36;
  }
  if (s.EffectMin != s.EffectMax) {
    // Drawn as a percentage only when the effect's unit is the string "%".
    GrowthRow(b, s.EffectName, y, s.GetEffect(lv), s.GetEffect(nx), buy, s.EffectUnit == "%", 610);
    y += 36;
  }
  if (s.DoubledCountMin != s.DoubledCountMax) {
    GrowthRow(b, "回数", y, s.GetCount(lv), s.GetCount(nx), buy, false, 0);
  }
  if (buy) {
    CostLine(b, "消費実戦値", data::BattlePoint, 460, GetNeedExp(lv), r.GetCurrentUnit()->Exp, Vermilion);
    ConfirmOptions(b, ok);
  }
}

// An orb's picture, display name and skill explanation, as the orb dialogs list them.
void OrbLine(Builder& b, const Orb& orb, int x, int y, int textX) {
  b.Picture(data::OrbIcon[static_cast<size_t>(orb.GetOrbType())], x, y);
  b.Text(orb.String(), 20, textX, y + 20);
  // 21 pixels below the name, as in the orb list: 16 below, the two lines would touch.
  b.Text(orb.Skill.Explanation, 16, textX, y + 41);
}

// Where an orb-list row's texts end: as far inside its frame (x 344, 556 wide)
// as they start inside it at the right of the orb's picture.
int OrbListRowRight(int pictureWidth) { return 344 + 556 - (360 + pictureWidth - 344); }

void OrbList(Builder& b, const StatusRules& r) {
  const auto& w = r.orbWindowState;
  const auto entries = static_cast<int64>(w.orbList.size());
  b.Window(data::OrbSelectWindow);
  // Only the visible window of rows from top is drawn, 56 pixels apart; indexes outside the list
  // are skipped.
  for (int j = 0; j < SubWindowMaxDrawnOrbCount; ++j) {
    const int64 e = w.top + j;
    if (e < 0 || e >= entries) continue;
    const OrbStockEntry& entry = w.orbList[static_cast<size_t>(e)];
    const Orb orb = GetNthOrb(entry.index);
    const std::string_view icon = data::OrbIcon[static_cast<size_t>(orb.GetOrbType())];
    const PicSize p = SizeOf(icon);
    b.Picture(icon, 350, 160 + 56 * j);
    if (e == w.chosen) b.Cursor(344, 154 + 56 * j, 556, p.h + 6);
    b.Text(orb.String(), 20, 360 + p.w, 180 + 56 * j);
    // A long count keeps the row's margin, ending no nearer the frame than
    // the name starts from it.
    b.Text(Sprintf("×%d", entry.count), 20, 800, 180 + 56 * j);
    StatusDrawOp& count = b.ops.back();
    // The count starts at x 800 and is moved left only by however far it passes the row's right
    // limit, never to the right.
    count.x -= std::max(0, StatusOpBounds(count).x1 - OrbListRowRight(p.w));
    b.Text(orb.Skill.Explanation, 16, 360 + p.w, 201 + 56 * j);
  }
  // The up arrow appears when rows are hidden above; the down arrow when rows remain below the
  // last visible one.
  if (w.top > 0) {
    const PicSize p = SizeOf(data::ScrollUp);
    b.Picture(data::ScrollUp, 640 - p.w / 2, 153 - p.h);
  }
  if (w.top + SubWindowMaxDrawnOrbCount < entries) {
    b.Picture(data::ScrollDown, 640 - SizeOf(data::ScrollDown).w / 2, 559);
  }
}

void OrbSetDialog(Builder& b, const StatusRules& r, bool ok) {
  const auto& w = r.orbWindowState;
  b.Window(data::PopUpWindow);
  b.Text("以下のオーブをセットします。\nよろしいですか？", 20, 350, 200);
  // The orb line needs chosen inside the list; the message and options are drawn either way.
  if (w.chosen >= 0 && w.chosen < static_cast<int64>(w.orbList.size())) {
    OrbLine(b, GetNthOrb(w.orbList[static_cast<size_t>(w.chosen)].index), 380, 400, 450);
  }
  ConfirmOptions(b, ok);
}

void ResetDialog(Builder& b, const StatusRules& r, bool ok) {
  const Unit& u = *r.GetCurrentUnit();
  const int64 gold = r.State().Gold;
  b.Window(data::PopUpWindow);
  // Lack of gold takes priority; otherwise the fitted orbs are listed 51 pixels apart from y 320,
  // below the message.
  if (gold < OrbResetGold) {
    b.Text("金貨が不足しています", 20, 350, 200);
  } else if (!u.Orb.empty()) {
    b.Text(Sprintf("現在金貨を%dゴールド持っています。\n%dゴールドを消費して、\nすべてのオーブ・実戦値の状態をリセットしますか？\n"
                   "（武器レベルはリセットされません）",
                   gold, OrbResetGold),
           20, 350, 200);
    for (size_t j = 0; j < u.Orb.size(); ++j) OrbLine(b, u.Orb[j], 380, 320 + 51 * static_cast<int>(j), 450);
  } else {
    b.Text(Sprintf("現在金貨を%dゴールド持っています。\n%dゴールドを消費して、\nすべての実戦値の状態をリセットしますか？\n"
                   "（武器レベルはリセットされません）",
                   gold, OrbResetGold),
           20, 350, 200);
  }
  ConfirmOptions(b, ok);
}

// An empty rectangle counts as nothing, so a default Rect can start the union.
platform::Rect Union(platform::Rect a, platform::Rect b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

std::optional<std::string> StatusPortrait(const Unit& u, bool enemyMode) {
  std::optional<std::string> p;
  // No break: a later match would win, but each name in the table appears once.
  for (const auto& [name, i] : PortraitByName) {
    if (u.Name == name) p = std::string(data::StatusCharacter[static_cast<size_t>(i)]);
  }
  // A recruited monster shows its kind, whatever the player named it.
  if (!enemyMode && u.Class.IsMonster()) {
    // A Slime gets portrait 27; each later monster class adds its distance from Slime in class
    // order.
    p = std::string(data::StatusCharacter[static_cast<size_t>(FirstMonsterPortrait + (u.Class.Typ - Slime))]);
  }
  return p;
}

StatusDrawList StatusSheetDrawList(const StatusRules& r) {
  Builder b;
  // Returns before GetCurrentUnit is dereferenced when there are no units.
  if (r.unitList.empty()) return b.ops;
  const Unit& u = *r.GetCurrentUnit();
  b.Picture(data::StatusBackground, 0, 0);
  if (auto p = StatusPortrait(u, r.enemyMode)) b.Picture(*p, 120, 45);
  b.Text(Sprintf("%d", r.State().Gold), 20, 1150, 25, Gold, StatusFace::Number);
  const int n = static_cast<int>(r.unitList.size());
  // Dots 20 apart, centred on x 640: with 4 units w is 40, the dots are at 600 to 660, L at 575
  // and R at 685.
  const int w = 10 * n;
  for (int i = 0; i < n; ++i) {
    b.Picture(i == r.unitIndex ? data::CarouselSelected : data::CarouselNotSelected, 640 - w + 20 * i, 690);
  }
  b.Picture(data::CarouselL, 615 - w, 690);
  b.Picture(data::CarouselR, 645 - w + 20 * n, 690);
  // ListsOf is run again for each list, so the sheet and the dialog decode the same cursor.
  UnitSheet(b, r, ListsOf(r));
  return b.ops;
}

StatusDrawList StatusDialogDrawList(const StatusRules& r) {
  Builder b;
  if (r.unitList.empty()) return b.ops;
  // SubWindowNone leaves the list empty.
  switch (r.subWindowStatus) {
    case SubWindowNone: break;
    case SubWindowOK:
    case SubWindowNG: {
      const Lists l = ListsOf(r);
      const bool ok = r.subWindowStatus == SubWindowOK;
      b.Window(data::PopUpWindow);
      // A skill index of -1 (off every row) and an orb cursor give only the window, with no
      // contents.
      if (l.cursor.state == CursorArt) {
        ArtDialog(b, r, *l.arts[static_cast<size_t>(l.cursor.k)], ok);
      } else if (l.cursor.state == CursorSkill && l.cursor.k >= 0) {
        SkillDialog(b, r, *l.skills[static_cast<size_t>(l.cursor.k)], ok);
      } else if (l.cursor.state == CursorLevel) {
        LevelDialog(b, r, ok);
      }
      break;
    }
    case SubWindowOrbChoice: OrbList(b, r); break;
    case SubWindowOrbChoiceOK:
    case SubWindowOrbChoiceNG: OrbSetDialog(b, r, r.subWindowStatus == SubWindowOrbChoiceOK); break;
    case SubWindowOrbRemovalOK:
    case SubWindowOrbRemovalNG: ResetDialog(b, r, r.subWindowStatus == SubWindowOrbRemovalOK); break;
  }
  return b.ops;
}

void DrawStatusList(platform::Image& screen, const StatusDrawList& list) {
  for (const StatusDrawOp& op : list) {
    switch (op.kind) {
      case StatusDrawOp::Picture: {
        platform::DrawImageOptions o;
        o.geoM.Translate(op.x, op.y);
        o.colorScale = op.scale;
        // The picture is looked up by name each time it is drawn.
        screen.DrawImage(data::LoadImage(op.text), o);
        break;
      }
      case StatusDrawOp::Text: platform::DrawText(screen, op.text, FaceOf(op.face, op.size), op.x, op.y, op.color); break;
      case StatusDrawOp::Digits:
        DrawNumberbyDigit(screen, op.number, FaceOf(op.face, op.size), op.x, op.pitch, op.y, op.color);
        break;
      case StatusDrawOp::Frame:
        // Thickness 0 means a plain fill; LevelBar's filled cells use this.
        if (op.thickness > 0) {
          FillRectangleWithFrame(screen, op.x, op.y, op.w, op.h, op.fill, op.thickness, op.color);
        } else {
          FillRectangle(screen, op.x, op.y, op.w, op.h, op.fill);
        }
        break;
      case StatusDrawOp::Underline: {
        platform::Path path;
        path.MoveTo(op.quad[0], op.quad[1]);
        // Joins the four corners in order and closes the shape back to the first.
        for (int i = 2; i < 8; i += 2) path.LineTo(op.quad[i], op.quad[i + 1]);
        path.Close();
        FillPath(screen, path, White);
        break;
      }
    }
  }
}

bool SameStatusDrawList(const StatusDrawList& a, const StatusDrawList& b) {
  // Compares every field of StatusDrawOp, including each colour-scale component and all eight quad
  // values.
  auto same = [](const StatusDrawOp& x, const StatusDrawOp& y) {
    return x.kind == y.kind && x.text == y.text && x.face == y.face && x.size == y.size && x.x == y.x &&
           x.y == y.y && x.w == y.w && x.h == y.h && x.pitch == y.pitch && x.number == y.number &&
           x.thickness == y.thickness && x.color == y.color && x.fill == y.fill && x.scale.r == y.scale.r &&
           x.scale.g == y.scale.g && x.scale.b == y.scale.b && x.scale.a == y.scale.a &&
           std::equal(std::begin(x.quad), std::end(x.quad), std::begin(y.quad));
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

platform::Rect StatusOpBounds(const StatusDrawOp& op) {
  switch (op.kind) {
    case StatusDrawOp::Picture: {
      const PicSize p = SizeOf(op.text);
      return {op.x, op.y, op.x + p.w, op.y + p.h};
    }
    case StatusDrawOp::Text: {
      const platform::TextBounds t = platform::BoundString(FaceOf(op.face, op.size), op.text);
      if (t.Empty()) return {};
      return {op.x + t.minX, op.y + t.minY, op.x + t.maxX, op.y + t.maxY};
    }
    case StatusDrawOp::Digits: {
      platform::Rect r;
      const std::string& s = op.text;
      // Digits are laid out from the end: k 1 is the last digit, at x - pitch. For "123" at x 240
      // with pitch 19, the 3 is at 221, the 2 at 202 and the 1 at 183.
      for (size_t k = 1; k <= s.size(); ++k) {
        const std::string d(1, s[s.size() - k]);
        const platform::TextBounds t = platform::BoundString(FaceOf(op.face, op.size), d);
        const int x = op.x - op.pitch * static_cast<int>(k);
        r = Union(r, {x + t.minX, op.y + t.minY, x + t.maxX, op.y + t.maxY});
      }
      return r;
    }
    case StatusDrawOp::Frame: {
      // The frame extends half its thickness outward; a thickness of 2 reaches 1 pixel beyond each
      // side.
      const int x = op.x - op.thickness / 2, y = op.y - op.thickness / 2;
      return {x, y, x + op.w + op.thickness, y + op.h + op.thickness};
    }
    case StatusDrawOp::Underline: {
      float x0 = op.quad[0], x1 = op.quad[0], y0 = op.quad[1], y1 = op.quad[1];
      for (int i = 0; i < 8; i += 2) {
        x0 = std::min(x0, op.quad[i]);
        x1 = std::max(x1, op.quad[i]);
        y0 = std::min(y0, op.quad[i + 1]);
        y1 = std::max(y1, op.quad[i + 1]);
      }
      // Corner coordinates are truncated to int.
      return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
    }
  }
  return {};
}

}  // namespace vs
