/*
 * Draws the status screen. With no dialog open, the sheet goes straight onto the screen. With a
 * dialog open, the sheet is drawn, blurred and stored in backdrop_ with the draw list it came
 * from. Later frames copy that picture back while the list and the screen size still match, then
 * draw the dialog on top.
 */
#include "screens/statusscene.h"

#include "screens/statusblur.h"
#include "shell/config.h"

namespace vs {
namespace {

void CopyPicture(platform::Image& dst, const platform::Image& src) {
  platform::DrawImageOptions op;
  // Places the source at the destination's own corner, so a screen whose bounds do not start at
  // 0,0 still gets the picture in place; Copy replaces the pixels instead of blending over them.
  op.geoM.Translate(dst.Bounds().x0, dst.Bounds().y0);
  op.blend = platform::Blend::Copy;
  dst.DrawImage(src, op);
}

}  // namespace

void StatusScene::Draw(platform::Image& screen) {
  StatusDrawList sheet = StatusSheetDrawList(rules);
  const StatusDrawList dialog = StatusDialogDrawList(rules);
  if (dialog.empty()) {
    backdropSheet_.clear();
    DrawStatusList(screen, sheet);
    return;
  }
  const bool kept = !backdrop_.IsEmpty() && backdrop_.Width() == screen.Width() &&
                    backdrop_.Height() == screen.Height() && SameStatusDrawList(sheet, backdropSheet_);
  if (kept) {
    CopyPicture(screen, backdrop_);
  } else {
    DrawStatusList(screen, sheet);
    BlurBackdrop(screen);
    if (backdrop_.Width() != screen.Width() || backdrop_.Height() != screen.Height()) {
      backdrop_ = platform::Image::Create(screen.Width(), screen.Height());
    }
    platform::DrawImageOptions op;
    // Shifts the screen by minus its origin so the blurred pixels land at 0,0 of backdrop_, which
    // is the mirror of the shift CopyPicture applies when putting them back.
    op.geoM.Translate(-screen.Bounds().x0, -screen.Bounds().y0);
    op.blend = platform::Blend::Copy;
    backdrop_.DrawImage(screen, op);
    backdropSheet_ = std::move(sheet);
  }
  DrawStatusList(screen, dialog);
}

void StatusScene::DrawUnitStatus(platform::Image& screen) { DrawStatusList(screen, StatusSheetDrawList(rules)); }

MaybeError StatusScene::Update() {
  rules.Update(conf.Pad);
  return std::nullopt;
}

std::shared_ptr<Scene> NewStatusScene(StatusRules rules) { return std::make_shared<StatusScene>(std::move(rules)); }

}  // namespace vs
