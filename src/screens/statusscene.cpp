#include "screens/statusscene.h"

#include "screens/statusblur.h"
#include "screens/statusdraw.h"
#include "shell/config.h"

namespace vs {

void StatusScene::Draw(platform::Image& screen) {
  DrawUnitStatus(screen);
  DrawSubWindow(screen);
}

void StatusScene::DrawUnitStatus(platform::Image& screen) { DrawStatusList(screen, StatusSheetDrawList(rules)); }

void StatusScene::DrawSubWindow(platform::Image& screen) {
  const StatusDrawList dialog = StatusDialogDrawList(rules);
  if (dialog.empty()) return;
  BlurBackdrop(screen);
  DrawStatusList(screen, dialog);
}

MaybeError StatusScene::Update() {
  rules.Update(conf.Pad);
  return std::nullopt;
}

std::shared_ptr<Scene> NewStatusScene(StatusRules rules) { return std::make_shared<StatusScene>(std::move(rules)); }

}  // namespace vs
