#include "screens/titlescene.h"

#include "campaign/gamestate.h"
#include "data/img.h"
#include "platform/loop.h"
#include "screens/creditscene.h"
#include "screens/saveloadscene.h"
#include "screens/settingsscene.h"
#include "shell/audio.h"
#include "shell/config.h"

namespace vs {

bool GameLaunch = false;

namespace {
// Red, green and blue scaled by f; f below 0 hides the picture entirely.
platform::DrawImageOptions Fade(double f) {
  platform::DrawImageOptions op;
  if (f < 0) {
    op.colorScale.Scale(0, 0, 0, 0);
  } else if (f < 1) {
    auto s = static_cast<float>(f);
    op.colorScale.Scale(s, s, s, 1);
  }
  return op;
}
}  // namespace

MaybeError TitleScene::Update() {
  if (t == 0 && !GameLaunch) {
    ChangeBgm(BgmTitle);
    GameLaunch = true;
  }
  t += 1;
  const auto& pad = conf.Pad;
  if (t < TitleTotalFadingInTime && pad.IsJustAnyKeyPressed()) {
    t += TitleTotalFadingInTime;
    return std::nullopt;
  }
  if (fadeOut) {
    t2 += 1;
    if (pad.IsJustAnyKeyPressed()) t2 = FadeOutTime;
    if (t2 >= FadeOutTime) {
      // The new campaign builds its first chapter and makes its first screen current.
      g.scene = nullptr;
      g.currentGameState = MakeGameState();
    }
    return std::nullopt;
  }
  if (pad.IsJustKeyPressed(A)) {
    if (chosen == FromBeginning) {
      PlaySE(SeEnterBig);
      fadeOut = true;
      t2 = 0;
    } else if (chosen == Exit) {
      platform::RequestQuit();
    } else if (chosen == Configuration) {
      g.scene = NewConfigScene(g.scene);
      PlaySE(SeEnter);
    } else if (chosen == Credit) {
      g.scene = NewCreditScene(g.scene);
      PlaySE(SeEnter);
    } else if (auto load = NewSaveLoadScene(false, false, g.scene)) {
      g.scene = std::move(load);
      PlaySE(SeEnter);
    } else {
      PlaySE(SeUnable);
    }
    return std::nullopt;
  }
  if (pad.IsJustKeyPressed(B)) return std::nullopt;
  if (pad.IsKeyLongPressed(Up)) {
    chosen -= 1;
    PlaySE(SeChangeChoice);
  } else if (pad.IsKeyLongPressed(Down)) {
    chosen += 1;
    PlaySE(SeChangeChoice);
  }
  chosen = (chosen + TitleChoiceCount) % TitleChoiceCount;
  return std::nullopt;
}

void TitleScene::Draw(platform::Image& screen) {
  auto phase = [&](std::int64_t start, std::int64_t length) {
    if (t < start) return -1.0;
    if (t < start + length) return static_cast<double>(t - start) / static_cast<double>(length);
    return 1.0;
  };
  auto drawLayers = [&](platform::Image& onto) {
    onto.DrawImage(data::LoadImage(data::TitleBack), Fade(phase(0, TitleBackGroundFadingInTime)));
    onto.DrawImage(data::LoadImage(data::TitleLogo), Fade(phase(TitleBackGroundFadingInTime, TitleLogoFadingInTime)));
    onto.DrawImage(data::LoadImage(data::TitleMenu[static_cast<std::size_t>(chosen)]),
                   Fade(phase(TitleBackGroundFadingInTime + TitleLogoFadingInTime, TitleChoiceFadingInTime)));
  };
  // Only the fade-out darkens the layers as one picture. Otherwise the layers
  // go straight onto the screen, sparing a full-screen pass: over the black
  // screen they give the same pixels as over a transparent picture drawn there.
  if (!fadeOut) {
    drawLayers(screen);
    return;
  }
  // The fade-out starts after the fade-in and the choice is made: the layers
  // stay as they are, so they are put together once.
  if (pseudoScreen.IsEmpty()) {
    pseudoScreen = platform::Image::Create(ScreenWidth, ScreenHeight);
    drawLayers(pseudoScreen);
  }
  screen.DrawImage(pseudoScreen, Fade(1.0 - static_cast<double>(t2) / FadeOutTime));
}

std::shared_ptr<Scene> NewTitleScene(bool preselectContinue) {
  return std::make_shared<TitleScene>(preselectContinue ? FromSaveData : FromBeginning);
}

void ReturnToTitle() {
  const bool latch = resetGameFlag;
  g.Reset();
  resetGameFlag = latch;
}

}  // namespace vs
