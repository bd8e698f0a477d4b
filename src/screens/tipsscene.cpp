/*
 * Turns a ring of tip pages with the pad and draws the current page's picture; B puts back the
 * scene it came from.
 */
#include "screens/tipsscene.h"

#include "data/img.h"
#include "shell/config.h"

namespace vs {

MaybeError TipsScene::Update() {
  const auto& pad = conf.Pad;
  if (pad.IsJustKeyPressed(Right) || pad.IsJustKeyPressed(R)) {
    idx = (idx + 1) % TipsPageCount;
  } else if (pad.IsJustKeyPressed(Left) || pad.IsJustKeyPressed(L)) {
    // Adding TipsPageCount before the modulo keeps idx from going negative: from page 0 this gives
    // (0 + 16 - 1) % 16 = 15.
    idx = (idx + TipsPageCount - 1) % TipsPageCount;
  } else if (pad.IsJustKeyPressed(B)) {
    g.scene = from;
  }
  return std::nullopt;
}

void TipsScene::Draw(platform::Image& screen) {
  screen.DrawImage(data::LoadImage(data::Tips[static_cast<std::size_t>(idx)]), {});
}

std::shared_ptr<Scene> NewTipsScene(std::shared_ptr<Scene> from) { return std::make_shared<TipsScene>(std::move(from)); }

}  // namespace vs
