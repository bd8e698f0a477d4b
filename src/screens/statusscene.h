#pragma once
// The unit status and growth screen: the rules' record with its drawing.
#include <memory>

#include "campaign/statusrules.h"
#include "platform/image.h"
#include "screens/statusdraw.h"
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

  StatusRules rules;

 private:
  // The blurred sheet under the open dialog, and the steps it was drawn from:
  // while a dialog is open the sheet seldom changes, so it is blurred once.
  platform::Image backdrop_;
  StatusDrawList backdropSheet_;
};

// A screen over the record as its openers build it (StatusRulesFrom...);
// leaving it puts back the record's parent scene.
std::shared_ptr<Scene> NewStatusScene(StatusRules rules);

}  // namespace vs
