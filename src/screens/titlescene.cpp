#include "screens/titlescene.h"

#include "platform/font.h"
#include "shell/audio.h"

namespace vs {

void TitleScene::Draw(platform::Image& screen) {
  screen.Fill(platform::Color{16, 24, 48, 255});
  platform::DebugPrint(screen, chosen == FromSaveData ? "ヴェノスピア\nつづきから" : "ヴェノスピア\nはじめから");
}

MaybeError TitleScene::Update() {
  if (t == 0) ChangeBgm(BgmTitle);
  ++t;
  return std::nullopt;
}

std::shared_ptr<Scene> NewTitleScene(bool preselectContinue) {
  return std::make_shared<TitleScene>(preselectContinue ? FromSaveData : FromBeginning);
}

}  // namespace vs
