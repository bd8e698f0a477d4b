#pragma once
// Short-lived pictures laid over a scene: the damage numbers and state labels
// that pop out of a unit in battle (and, from the map layer, the heal sparkles).
// A scene keeps them in a SceneEffectList, steps it once per update and draws
// it once per draw; finished effects drop out by themselves.
#include <memory>
#include <vector>

#include "platform/image.h"
#include "rules/status.h"
#include "shell/color.h"
#include "shell/util.h"

namespace vs {

class SceneEffect {
 public:
  virtual ~SceneEffect() = default;
  virtual void Draw(platform::Image& screen) = 0;
  virtual bool IsFinished() const = 0;
  virtual void Update() = 0;
};

class SceneEffectList {
 public:
  // The list owns its effects; later ones are drawn on top.
  std::vector<std::unique_ptr<SceneEffect>> list;

  void Append(std::unique_ptr<SceneEffect> e);
  // Steps every effect, then keeps those not finished, in their old order.
  void Update();
  void Draw(platform::Image& screen);
};

// A damage number hopping out of a unit, digit by digit, then fading; a
// damage of 0 shows the miss picture instead.
class CharacterDamagePopupEffect : public SceneEffect {
 public:
  int64 t = 0;
  int64 x0 = 0, y0 = 0;
  Color color;            // only its alpha matters: the fade of the whole popup
  int64 n = 0;            // the signed damage
  std::vector<int64> digit;  // of |n|, least significant first; none for 0
  int64 fontSize = 32;

  void Draw(platform::Image& screen) override;
  bool IsFinished() const override;
  void Update() override;

  // The top of a picture hopping from y0 at age a: up and back by age 9.
  int64 Hop(int64 a) const;
};

// A state's label rising from a unit after a delay.
class CharacterStatePopupEffect : public SceneEffect {
 public:
  int64 t = 0;
  int64 x = 0, y = 0;
  int64 vx = 0, vy = 0;
  int64 delay = 0;
  AbnormityType a = Poisoned;
  float transparency = 0;  // nothing shows before the delay has passed

  void Draw(platform::Image& screen) override;
  bool IsFinished() const override;
  void Update() override;
};

std::unique_ptr<CharacterDamagePopupEffect> MakeCharacterDamagePopupEffect(int64 x, int64 y, Color c, int64 n);
std::unique_ptr<CharacterStatePopupEffect> MakeCharacterStatePopupEffect(int64 x, int64 y, AbnormityType a);

}  // namespace vs
