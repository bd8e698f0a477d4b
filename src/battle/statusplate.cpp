/*
 * Draws the unit status plate from PlateLayout offsets. DrawStatus lays down the box picture from
 * StatusBoxName, the class icon, name, level, hit points, the player's revival count and the state
 * icons, dimming the icon and texts of a fallen unit; DrawAce draws only box, icon, name and
 * level, in white. The name is sized by StatusPlateName, and both the name and "LV" are placed by
 * where their ink starts rather than their pen, via InkAt, so the two share one left margin.
 */
#include "battle/statusplate.h"

#include <array>
#include <cstdint>
#include <string>

#include "data/img.h"
#include "rules/unit.h"
#include "shell/color.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/logger.h"

namespace vs {

namespace {

// The characters with a box of their own, in the order of the box list from entry 1.
constexpr std::array<std::string_view, 27> boxNames = {
    "ディーン", "テッド",   "シドニー", "ルーチェ",   "アーネスト", "クロード",   "キース",
    "アダム",   "デヴィッド", "ロバート", "ヴィオラ",   "セーラ",     "ステラ",     "ヴァレリー",
    "ギルバート", "マイルズ", "ハリソン", "メイベル",   "キティ",     "ガルシア",   "ルトガー",
    "スカーレット", "アニー", "シュバイン", "レグルス", "ドルク",     "マクシム"};
// Box 0 is the blank one and boxes 1 to 27 the named ones, so monster boxes begin at entry 28.
constexpr std::size_t monsterBoxStart = 1 + boxNames.size();

platform::Image ClassIconWithFallback(const Unit& u) {
  const int64 t = u.Class.Typ;
  // A class outside the icon table skips the load and the warning and goes straight to the Hero
  // icon.
  if (t >= 0 && t < ClassCount) {
    auto [img, err] = data::TryLoadImage(data::ClassIcon[static_cast<std::size_t>(t)]);
    if (!err) return img;
    Warn("%sのアイコンがないのでHeroで代替", String(static_cast<ClassType>(t)));
  }
  return data::LoadImage("Class_Hero");
}

// bright scales red, green and blue alike and leaves alpha, so 1 draws the picture unchanged.
void DrawPicture(platform::Image& screen, const platform::Image& img, int x, int y, float bright = 1) {
  platform::DrawImageOptions op;
  op.geoM.Translate(x, y);
  op.colorScale.Scale(bright, bright, bright, 1);
  screen.DrawImage(img, op);
}

// The pen position that starts a text's ink, not its pen, at x: glyphs
// differ in how far their ink stands off the pen (up to 4 pixels among the
// names), and the margin is the ground the eye sees.
int InkAt(platform::Face& face, std::string_view text, int x) { return x - TextBox(face, text).minX; }

}  // namespace

FittedText StatusPlateName(const Unit& u, int x, int y) {
  const StatusPlateLayout& l = PlateLayout;
  // 191 is where the state icons start; the name stops 2 pixels short of it.
  const int left = x + l.TextLeft(), right = x + 191 - 2;
  // Fitted with the pen at the margin, against a right edge moved by each
  // size's own bearing, then moved back onto its ink.
  FittedText t = FitText(u.Name, l.textSize, TextAlign::Left, left, y + l.nameBaseline, left,
                         [&](int size) { return right + TextBox(GetGennoMinchoFont(size), u.Name).minX; });
  // After fitting, the pen is moved so the ink starts at left; a glyph whose ink stands 2 pixels
  // off the pen gets its pen at left minus 2.
  t.x = InkAt(GetGennoMinchoFont(t.size), t.text, left);
  return t;
}

std::string_view StatusBoxName(const Unit& u, bool monsterBox) {
  if (monsterBox && u.Class.IsMonster()) {
    // Monster classes map onto boxes in class order from Slime: Slime itself takes entry 28.
    return data::StatusBox[monsterBoxStart + static_cast<std::size_t>(u.Class.Typ - Slime)];
  }
  // The first name that matches wins; a name with no box of its own falls to the blank box 0.
  for (std::size_t i = 0; i < boxNames.size(); ++i) {
    if (u.Name == boxNames[i]) return data::StatusBox[1 + i];
  }
  return data::StatusBox[0];
}

void DrawStatus(const Unit& u, platform::Image& screen, int x, int y, Camp camp) {
  const StatusPlateLayout& l = PlateLayout;
  // A monster's class box is used only when the plate is shown in the player's camp.
  DrawPicture(screen, data::LoadImage(StatusBoxName(u, camp == Player)), x, y);

  const std::uint8_t b = u.hitPoint != 0 ? StandingPlateBrightness : FallenPlateBrightness;
  const Color plate{b, b, b, 255};
  // A fallen unit's icon is drawn at 100 / 255, about 0.39 of full brightness.
  const float bright = static_cast<float>(b) / 255.f;
  platform::Face& text = GetGennoMinchoFont(l.textSize);
  const int line = y + l.lineBaseline;

  DrawPicture(screen, ClassIconWithFallback(u), x, y + 8, bright);
  if (u.comeback > 0 && camp == Player) {
    // The count is drawn in red, right-aligned at x + 296, and only when it is above 0.
    DrawNumberbyDigit(screen, u.comeback, GetRetlogoFont(l.hpSize), x + l.comebackRight, l.digitPitch, line, Red);
  }
  StatusPlateName(u, x, y).Draw(screen, plate);
  platform::DrawText(screen, "LV", text, InkAt(text, "LV", x + l.TextLeft()), line, plate);
  DrawNumberbyDigit(screen, u.Level, GetRetlogoFont(l.levelSize), x + l.levelRight, l.digitPitch, line, plate);
  platform::DrawText(screen, "HP", text, x + l.hpLabelX, line, plate);
  platform::DrawText(screen, "/", text, x + l.slashX, y + l.slashBaseline, plate);
  DrawNumberbyDigit(screen, u.hitPoint, GetRetlogoFont(l.hpSize), x + l.hpRight, l.digitPitch, line, plate);
  DrawNumberbyDigit(screen, u.GetMaxHitPoint(), GetRetlogoFont(l.hpSize), x + l.maxHpRight, l.digitPitch, line, plate);

  // k rises before each draw, so the first shown state sits at x + 191 and the next at x + 215;
  // states that are not set leave no gap.
  int k = 0;
  for (int64 s = 0; s < AbnormityTypeCount; ++s) {
    if (!u.status[static_cast<std::size_t>(s)].isValid) continue;
    ++k;
    DrawPicture(screen, data::LoadImage(data::AbnormityIcon[static_cast<std::size_t>(s)]), x + 167 + 24 * k, y);
  }
}

// The camp is ignored, and a monster always wears its class box here.
void DrawAce(const Unit& u, platform::Image& screen, int x, int y, Camp) {
  const StatusPlateLayout& l = PlateLayout;
  DrawPicture(screen, data::LoadImage(StatusBoxName(u, true)), x, y);
  DrawPicture(screen, ClassIconWithFallback(u), x, y + 8);
  platform::Face& text = GetGennoMinchoFont(l.textSize);
  const int line = y + l.lineBaseline;
  StatusPlateName(u, x, y).Draw(screen, White);
  platform::DrawText(screen, "LV", text, InkAt(text, "LV", x + l.TextLeft()), line, White);
  DrawNumberbyDigit(screen, u.Level, GetRetlogoFont(l.levelSize), x + l.levelRight, l.digitPitch, line, White);
}

}  // namespace vs
