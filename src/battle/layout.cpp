#include "battle/layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "data/img.h"
#include "rules/battle.h"
#include "rules/party.h"
#include "rules/unit.h"
#include "shell/color.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/logger.h"

namespace vs {

namespace {

constexpr Color BarOrange{255, 120, 0, 255};

// k pi / m as the double nearest to it: the places are truncated, and 11 pi / 6
// worked out in doubles lands a pixel off.
constexpr double PiTimes(int k, int m) {
  return static_cast<double>(std::numbers::pi_v<long double> * k / m);
}

// Angles of the members of a party of three, four, and five or more (every
// member past the fifth stands where the fifth does).
constexpr std::array<double, 3> angles3 = {PiTimes(1, 3), PiTimes(1, 1), PiTimes(5, 3)};
constexpr std::array<double, 4> angles4 = {PiTimes(1, 3), PiTimes(5, 6), PiTimes(11, 6), PiTimes(4, 3)};
constexpr std::array<double, 5> angles5 = {PiTimes(2, 5), PiTimes(4, 5), PiTimes(2, 1), PiTimes(6, 5),
                                           PiTimes(8, 5)};

template <std::size_t N>
double AngleOf(const std::array<double, N>& a, int64 i) {
  return a[static_cast<std::size_t>(std::clamp<int64>(i, 0, N - 1))];
}

void DrawScaled(platform::Image& screen, const platform::Image& img, int x, int y, float bright) {
  platform::DrawImageOptions op;
  op.geoM.Translate(x, y);
  op.colorScale.Scale(bright, bright, bright, 1);
  screen.DrawImage(img, op);
}

// The class icon, or the hero's with a warning when the class's cannot be had.
platform::Image ClassIconOf(const Unit& u) {
  const int64 t = u.Class.Typ;
  if (t >= 0 && t < ClassCount) {
    auto [img, err] = data::TryLoadImage(data::ClassIcon[static_cast<std::size_t>(t)]);
    if (!err) return img;
    Warn("%sの ClassIcon が読み込めていない", String(static_cast<ClassType>(t)));
  }
  return data::LoadImage(data::ClassIcon[0]);
}

// The state icons of a plate: valid states in type order, the seal by its level.
std::string_view StateIconName(const Unit& u, AbnormityType s) {
  if (s == SkillSealed) {
    const int64 level = u.status[SkillSealed].skillLevel;
    if (level >= 0 && level <= 5) return data::AbnormityIcon[static_cast<std::size_t>(7 + level)];
  }
  return data::AbnormityIcon[static_cast<std::size_t>(s)];
}

// The name from left (the class icon's right edge) to a gap of two fifths of
// its size before "LV": clearly wider than the name's own glyphs leave between
// themselves, so the two never read as one word. A smaller size needs a
// smaller gap, which lets the longest name keep it at the smallest size.
FittedText PlateName(const Unit& u, int left, int b, int y) {
  const int lv = b + 147 + TextBox(GetGennoMinchoFont(16), "LV").minX;
  return FitText(u.Name, 16, TextAlign::Left, left, y + 18, left, [lv](int size) { return lv - (2 * size + 4) / 5; });
}

void DrawPlate(platform::Image& screen, const HitPointBar& bar, int b, int y) {
  const Unit& u = *bar.unit;
  const uint8_t c = u.hitPoint != 0 ? 255 : 100;
  const float bright = static_cast<float>(c) / 255.f;
  const Color text{c, c, c, 255};
  platform::Face& face16 = GetGennoMinchoFont(16);
  platform::Face& num18 = GetRetlogoFont(18);

  platform::Image icon = ClassIconOf(u);
  DrawScaled(screen, icon, b + 2, y + 3, bright);
  const int w = icon.Width();

  PlateName(u, b + 2 + w, b, y).Draw(screen, text);
  platform::DrawText(screen, "LV", face16, b + 147, y + 18, text);
  DrawNumberbyDigit(screen, u.Level, num18, b + 192, 10, y + 18, text);

  platform::DrawText(screen, "HP", face16, b + 2 + w, y + 35, text);
  DrawNumberbyDigit(screen, u.hitPoint, num18, b + 125, 10, y + 35, text);
  DrawNumberbyDigit(screen, u.GetMaxHitPoint(), num18, b + 192, 10, y + 35, text);
  platform::DrawText(screen, "/", GetGennoMinchoFont(15), b + 127, y + 32, text);

  int k = 0;
  for (int64 s = 0; s < AbnormityTypeCount; ++s) {
    if (!u.status[static_cast<std::size_t>(s)].isValid) continue;
    ++k;
    DrawScaled(screen, data::LoadImage(StateIconName(u, static_cast<AbnormityType>(s))), b + 168 + 24 * k, y + 12,
               bright);
  }

  DrawScaled(screen, data::LoadImage(data::GaugeBack), b + 6, y + 1, bright);
  bar.Draw(screen, b + 267, y + 12);
  DrawScaled(screen, data::LoadImage(data::GaugeFrame), b + 6, y + 1, bright);
}

}  // namespace

FittedText BattlePlateName(const Unit& u, int b, int y) { return PlateName(u, b + 2 + ClassIconOf(u).Width(), b, y); }

void HitPointBar::Update() {
  nextHitPoint = unit->hitPoint;
  if (currentHitPoint < unit->hitPoint) unit->manOfGutsCount[1] = unit->manOfGutsCount[0];
  const int64 diff = nextHitPoint - currentHitPoint;
  currentHitPoint += std::clamp(diff, -BarShrinkSpeed, BarShrinkSpeed);
}

int64 HitPointBar::FilledWidth() const {
  // A unit without maximum hit points has nothing to fill; one healed past its
  // maximum (the maximum is taken when the battle starts) fills no more than the frame.
  if (maxHitPoint <= 0) return 0;
  const auto w =
      static_cast<int64>(static_cast<double>(currentHitPoint * maxWidth) / static_cast<double>(maxHitPoint));
  return std::clamp<int64>(w, 0, maxWidth);
}

void HitPointBar::Draw(platform::Image& screen, int x, int y) const {
  const Color c = unit->manOfGutsCount[1] != 0 ? BarOrange : White;
  FillRectangle(screen, x, y, static_cast<int>(FilledWidth()), static_cast<int>(height), c);
}

void PartyInfo::Update() {
  for (auto& side : hitPointBar) {
    for (auto& bar : side) bar.Update();
  }
}

void PartyInfo::Draw(platform::Image& screen) const {
  for (int s = 0; s < 2; ++s) {
    const int b = GaugeSideWidth * s;
    const auto& side = hitPointBar[static_cast<std::size_t>(s)];
    for (std::size_t j = 0; j < side.size(); ++j) {
      DrawPlate(screen, side[j], b, GaugeTop + GaugeRowHeight * static_cast<int>(j));
    }
  }
}

PartyInfo InitPartyInfo(const Battle& battle) {
  PartyInfo info;
  info.battle = &battle;
  for (int64 s = 0; s < 2; ++s) {
    const Party* p = battle.GetLeftRightParty(s);
    if (p == nullptr) continue;
    for (Unit* u : p->member) {
      HitPointBar bar;
      bar.maxHitPoint = u->GetMaxHitPoint();
      bar.currentHitPoint = bar.nextHitPoint = u->hitPoint;
      bar.unit = u;
      info.hitPointBar[static_cast<std::size_t>(s)].push_back(bar);
    }
  }
  return info;
}

std::pair<int64, int64> GetUnitDrawnPlace(bool isLeft, int64 i, int64 n) {
  const int64 x0 = isLeft ? 320 : 960;
  if (n <= 1) return {x0, 300};
  if (n == 2) return {x0, i == 0 ? 215 : 385};
  const double theta = n == 3 ? AngleOf(angles3, i) : n == 4 ? AngleOf(angles4, i) : AngleOf(angles5, i);
  const auto dx = static_cast<int64>(std::cos(theta) * 128 * 1.1);
  const auto dy = static_cast<int64>(std::sin(theta) * 128);
  return {isLeft ? x0 + dx : x0 - dx, 300 - dy};
}

std::pair<int64, int64> GetCovererDrawnPlace(bool isLeft, int64 coverer, int64 covered, int64 n, double t) {
  const auto [sx, sy] = GetUnitDrawnPlace(isLeft, coverer, n);
  const auto [cx, cy] = GetUnitDrawnPlace(isLeft, covered, n);
  const int64 ex = isLeft ? cx + 100 : cx - 100;
  const int64 ey = cy;
  const int64 mx = (ex + sx) / 2;
  const int64 my = cy - 100;
  return bezierInterpolate(sx, sy, mx, my, ex, ey, t);
}

void DrawGaugeField(platform::Image& screen) {
  const platform::Image field = data::LoadImage(data::GaugeField);
  for (int s = 0; s < 2; ++s) {
    for (int j = 0; j < GaugeRows; ++j) {
      platform::DrawImageOptions op;
      op.geoM.Translate(GaugeSideWidth * s, GaugeTop + GaugeRowHeight * j);
      screen.DrawImage(field, op);
    }
  }
}

}  // namespace vs
