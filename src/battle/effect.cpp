/*
 * Runs the battle pop-ups. The list steps each effect and drops finished ones. A damage number
 * hops digit by digit and then fades, while a state label waits, rises and fades. Each effect's
 * clock moves on by GetSpeed() per update, and each is drawn with its alpha scaled by its own fade
 * value.
 */
#include "battle/effect.h"

#include <algorithm>
#include <cstdlib>

#include "data/img.h"

namespace vs {

void SceneEffectList::Append(std::unique_ptr<SceneEffect> e) { list.push_back(std::move(e)); }

void SceneEffectList::Update() {
  std::vector<std::unique_ptr<SceneEffect>> next;
  next.reserve(list.size());
  for (auto& e : list) {
    e->Update();
    if (!e->IsFinished()) next.push_back(std::move(e));
  }
  list = std::move(next);
}

void SceneEffectList::Draw(platform::Image& screen) {
  for (auto& e : list) e->Draw(screen);
}

namespace {

void DrawScaled(platform::Image& screen, const platform::Image& img, int64 x, int64 y, float scale) {
  platform::DrawImageOptions op;
  op.geoM.Translate(static_cast<double>(x), static_cast<double>(y));
  op.colorScale.ScaleAlpha(scale);
  screen.DrawImage(img, op);
}

}  // namespace

std::unique_ptr<CharacterDamagePopupEffect> MakeCharacterDamagePopupEffect(int64 x, int64 y, Color c, int64 n) {
  auto e = std::make_unique<CharacterDamagePopupEffect>();
  e->x0 = x;
  e->y0 = y;
  e->color = c;
  e->n = n;
  // Takes the digits of |n| by repeated division: -123 gives 3, 2, 1.
  for (int64 m = std::llabs(n); m > 0; m /= 10) e->digit.push_back(m % 10);
  e->fontSize = 32;
  return e;
}

void CharacterDamagePopupEffect::Update() {
  t += GetSpeed();
  if (t < 30) {
    color.a = 255;
  } else {
    // f runs from 0 at t 30 to 1 at t 60. At t 45 the alpha is 255 - 127 = 128, and it reaches 0
    // as IsFinished turns true.
    const double f = std::min(static_cast<double>(t - 30) / 30.0, 1.0);
    color.a = static_cast<std::uint8_t>(255 + static_cast<int64>(-255.0 * f));
  }
}

bool CharacterDamagePopupEffect::IsFinished() const { return t >= 60; }

// y0 + 3a² - 25a, capped at y0. An age of 4 puts the top 52 pixels above y0; from age 9 the sum is
// positive, so the picture rests at y0.
int64 CharacterDamagePopupEffect::Hop(int64 a) const { return std::min(y0, y0 + 3 * a * a - 25 * a); }

void CharacterDamagePopupEffect::Draw(platform::Image& screen) {
  const float alpha = static_cast<float>(color.a) / 255.f;
  if (digit.empty()) {
    platform::Image miss = data::LoadImage(data::MissPopup);
    DrawScaled(screen, miss, x0 - miss.Width() / 2, Hop(t) - miss.Height() / 2, alpha);
    return;
  }
  const int64 k = static_cast<int64>(digit.size());
  platform::Image zero = data::LoadImage(data::DamagePopup[0]);
  const int64 w0 = zero.Width(), h0 = zero.Height();
  for (int64 j = 0; j < k; ++j) {
    // Each digit starts 3 frames after the one before it, so the digits hop in a ripple from the
    // left.
    const int64 a = t - 3 * j;
    if (a < 0) break;  // this digit and the later ones have not come out yet
    const int64 value = digit[static_cast<size_t>(k - 1 - j)];
    platform::Image img = data::LoadImage(data::DamagePopup[static_cast<size_t>(value)]);
    const int64 w = img.Width();
    // The row is centred on x0 by allowing the zero's width less 10 for each gap. Each digit then
    // moves right by its own width less 10, so neighbours overlap by 10 pixels.
    const int64 x = x0 - (k - 1) * (w0 - 10) / 2 + j * (w - 10);
    DrawScaled(screen, img, x, Hop(a) - h0 / 2, alpha);
  }
}

std::unique_ptr<CharacterStatePopupEffect> MakeCharacterStatePopupEffect(int64 x, int64 y, AbnormityType a) {
  auto e = std::make_unique<CharacterStatePopupEffect>();
  e->x = x;
  e->y = y;
  e->vx = 0;
  e->vy = -2;
  e->delay = 30;
  e->a = a;
  e->transparency = 0;
  return e;
}

void CharacterStatePopupEffect::Update() {
  const int64 s = GetSpeed();
  t += s;
  // Before the delay nothing moves, and transparency keeps its initial 0, so the label cannot be
  // seen.
  if (t < delay) return;
  x += vx;
  y += vy * s;
  // The label stays fully visible for 30 after the delay, then loses 1/60 per unit. At delay + 45
  // it is 0.75, and it is 0.5 when IsFinished turns true at delay + 60.
  transparency = t < delay + 30 ? 1.f : 1.f - static_cast<float>(t - delay - 30) / 60.f;
}

bool CharacterStatePopupEffect::IsFinished() const { return t >= delay + 60; }

void CharacterStatePopupEffect::Draw(platform::Image& screen) {
  if (a < 0 || a >= AbnormityTypeCount) return;
  platform::Image img = data::LoadImage(data::AbnormityPopup[static_cast<size_t>(a)]);
  DrawScaled(screen, img, x - img.Width() / 2, y - img.Height() / 2, transparency);
}

}  // namespace vs
