#pragma once
// The unit status and growth screen: the rules' record with its drawing.
#include <memory>

#include "campaign/statusrules.h"
#include "shell/main.h"

namespace vs {

// The sheet of the shown unit, with the open dialog over a blurred copy of it.
class StatusScene : public Scene {
 public:
  explicit StatusScene(StatusRules r) : rules(std::move(r)) {}
  void Draw(platform::Image& screen) override;
  MaybeError Update() override;
  // Everything beneath a dialog: background, portrait, gold, carousel, sheet.
  void DrawUnitStatus(platform::Image& screen);
  // The open dialog over the blurred screen; nothing when none is open.
  void DrawSubWindow(platform::Image& screen);

  StatusRules rules;
};

// A screen over the record as its openers build it (StatusRulesFrom...);
// leaving it puts back the record's parent scene.
std::shared_ptr<Scene> NewStatusScene(StatusRules rules);

}  // namespace vs
