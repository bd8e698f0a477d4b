/*
 * Shows the defeat screen over a snapshot of the lost map. Update counts frames in t and restarts
 * the chapter on the decide button. Draw layers the map at half alpha, the banner at a rising
 * alpha and a blinking hint.
 */
#include "screens/gameoverscene.h"

#include "data/img.h"
#include "map/mapflow.h"
#include "map/model/globalmapscene.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/util.h"

namespace vs {

double GameoverBannerScale(std::int64_t t) {
  return static_cast<double>(
             easeInInterpolate(0, 1000, static_cast<double>(t) / static_cast<double>(GameoverFadeInTime))) /
         1000.0;
}

// At t 130, 130 / 60 is 2, which is even, so the hint shows; from 60 to 119 the quotient is odd,
// so it first shows at 120.
bool GameoverHintShown(std::int64_t t) { return t >= 66 && (t / 60) % 2 == 0; }

MaybeError GameoverScene::Update() {
  if (conf.Pad.IsJustKeyPressed(A)) {
    t = 0;
    RetryChapter(*globalMapScene);
    return std::nullopt;
  }
  // The music starts only on the first frame, or on the first frame after a retry has reset t.
  if (t == 0) ChangeBgmbyName(GameoverBgm);
  t += 1;
  return std::nullopt;
}

void GameoverScene::Draw(platform::Image& screen) {
  if (background.IsEmpty()) {
    // The map is taken once: its own drawing moves on, the lost moment stays.
    background = platform::Image::Create(ScreenWidth, ScreenHeight);
    globalMapScene->Draw(background);
    // The capture frame draws nothing to the screen.
    return;
  }
  platform::DrawImageOptions half;
  half.colorScale.ScaleAlpha(0.5f);
  screen.DrawImage(background, half);

  platform::DrawImageOptions banner;
  banner.colorScale.ScaleAlpha(static_cast<float>(GameoverBannerScale(t)));
  screen.DrawImage(data::LoadImage(data::GameOver), banner);

  if (GameoverHintShown(t)) {
    auto& face = GetGennoMinchoFont(20);
    platform::DrawText(screen, GameoverHint, face, CenteredOnX(face, GameoverHint, 640), 480, White);
  }
}

std::shared_ptr<Scene> NewGameoverScene(std::shared_ptr<GlobalMapScene> map) {
  return std::make_shared<GameoverScene>(std::move(map));
}

}  // namespace vs
