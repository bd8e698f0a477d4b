/*
 * Holds the per-tick Update of each story instruction and the drawing of speech. The scene calls
 * Update with s.t counting the ticks spent in the current instruction, and an instruction is done
 * when Update returns true. Entrances, exits and the blackout move colour, transparency and offset
 * over story::FadeTicks, and holding the decide button jumps them to the end. Speech waits for the
 * decide button. Most other instructions act once and finish on their first tick.
 */
#include "campaign/storyinstruction.h"

#include <cmath>

#include "data/img.h"
#include "platform/font.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/graphicutil.h"

namespace vs {

namespace story {
// For example, tau 45 gives 0.5 while fading in, and tau 255 gives 0.5 while fading out.
float TelopAlpha(int tau) {
  if (tau < 30) return 0;
  if (tau < 60) return static_cast<float>(tau - 30) / 30.f;
  if (tau < 240) return 1;
  if (tau < 270) return 1 - static_cast<float>(tau - 240) / 30.f;
  return 0;
}
}  // namespace story

namespace {

// Holding the decide button fast-forwards at the pad's repeat rate.
bool Decide() { return conf.Pad.IsKeyLongPressed(A); }

// t 15 of 30 gives 0.5; Decide sets t to FadeTicks, which gives exactly 1.
float Progress(int t) { return static_cast<float>(t) / static_cast<float>(story::FadeTicks); }

}  // namespace

bool AdventureInstructionIn::Update(AdventureState& s) {
  // On the first tick the new portraits start as black silhouettes (coefficient 0). A caption's
  // timer restarts only when the caption is not empty, so a portrait without a caption keeps its
  // old caption timing.
  if (s.t == 0) {
    if (left) {
      s.left = left;
      s.leftTelop = leftTelop;
      s.leftColorCoeff = 0;
      if (!leftTelop.empty()) s.leftTelopTime = 0;
    }
    if (right) {
      s.right = right;
      s.rightTelop = rightTelop;
      s.rightColorCoeff = 0;
      if (!rightTelop.empty()) s.rightTelopTime = 0;
    }
    if (center) {
      s.center = center;
      s.centerColorCoeff = 0;
      s.centerTransparency = 1;
    }
  }
  if (Decide()) s.t = story::FadeTicks;
  const float p = Progress(s.t);
  if (left) {
    s.leftTransparency = 1;
    s.leftColorCoeff = p;
  }
  if (right) {
    s.rightTransparency = 1;
    s.rightColorCoeff = p;
  }
  if (center) {
    s.centerTransparency = 1;
    s.centerColorCoeff = p;
    // A centre portrait pushes the left one aside as it fades in: p 0.5 moves it by -80, and the
    // full push is -160.
    s.leftOffsetX = -static_cast<int>(std::trunc(p * story::CenterPush));
  }
  return s.t >= story::FadeTicks;
}

bool AdventureInstructionOut::Update(AdventureState& s) {
  const bool sideL = pos == AdventureLeft || pos == AdventureLeftRight;
  const bool sideR = pos == AdventureRight || pos == AdventureLeftRight;
  if (s.t == 0) {
    // The captions vanish at once when an exit starts, while the portraits fade.
    if (sideL) s.leftTelop.clear();
    if (sideR) s.rightTelop.clear();
  }
  if (Decide()) s.t = story::FadeTicks;
  // x runs from 1 down to 0 and dims transparency and colour together. For the centre it also lets
  // the left portrait slide back, from -160 to 0.
  const float x = static_cast<float>(story::FadeTicks - s.t) / static_cast<float>(story::FadeTicks);
  if (sideL) s.leftTransparency = s.leftColorCoeff = x;
  if (sideR) s.rightTransparency = s.rightColorCoeff = x;
  if (pos == AdventureCenter) {
    s.centerTransparency = x;
    s.leftOffsetX = -static_cast<int>(std::trunc(static_cast<float>(story::CenterPush) * x));
  }
  if (s.t < story::FadeTicks) return false;
  // Only after the fade are the images dropped, so a LeftRight exit clears both sides and a Center
  // exit clears only the centre.
  if (sideL) {
    s.left.reset();
    s.leftTelop.clear();
  }
  if (sideR) {
    s.right.reset();
    s.rightTelop.clear();
  }
  if (pos == AdventureCenter) s.center.reset();
  return true;
}

void AdventureInstructionSay::Draw(platform::Image& screen, AdventureState& st) {
  // The marker switches glyphs every MarkerTicks ticks: ticks 0 to 19 show one glyph and 20 to 39
  // the other.
  const std::string text = s + ((st.t / story::MarkerTicks) % 2 == 0 ? "▼" : "▽");
  std::string_view box = pos == AdventureLeft    ? data::LeftBalloon
                         : pos == AdventureRight ? data::RightBalloon
                                                 : data::Narration;
  platform::DrawImageOptions op;
  if (pos == AdventureCenter) {
    op.geoM.Translate(story::NarrationX, story::NarrationY);
  } else {
    op.geoM.Translate(story::BalloonX, story::BalloonY);
  }
  ApplyWindowOpacity(op);
  screen.DrawImage(data::LoadImage(box), op);
  auto& face = GetGennoMinchoFont(story::SpeechSize);
  if (pos == AdventureCenter) {
    platform::DrawText(screen, text, face, story::NarrationTextX, story::NarrationTextY, Indigo);
  } else {
    // Balloon text is drawn first in black 2 pixels down and right as a shadow, then in white on
    // top.
    platform::DrawText(screen, text, face, story::BalloonTextX + 2, story::BalloonTextY + 2, Black);
    platform::DrawText(screen, text, face, story::BalloonTextX, story::BalloonTextY, White);
  }
}

bool AdventureInstructionSay::Update(AdventureState&) {
  if (!Decide()) return false;
  PlaySE(SeProgressMessage);
  return true;
}

bool AdventureInstructionSwap::Update(AdventureState& s) {
  // Only the sides that are set are replaced, and with no fade, so the other portraits and all
  // coefficients stay as they were.
  if (left) s.left = left;
  if (right) s.right = right;
  if (center) s.center = center;
  return true;
}

// A wait of 0 ends on its first update.
bool AdventureInstructionWait::Update(AdventureState& s) { return s.t >= t; }

bool AdventureInstructionSetBg::Update(AdventureState& s) {
  s.background = bg;
  // Setting the background restores its full transparency, undoing an earlier blackout for the
  // background.
  s.backgroundTransparency = 1;
  return true;
}

bool AdventureInstructionSe::Update(AdventureState&) {
  PlaySEbyName(se);
  return true;
}

bool AdventureInstructionBgm::Update(AdventureState&) {
  ChangeBgmbyName(bgm);
  return true;
}

bool AdventureInstructionStopBgm::Update(AdventureState&) {
  StopBgm();
  return true;
}

bool AdventureInstructionBlackOut::Update(AdventureState& s) {
  const float x = 1 - Progress(s.t);
  // Every layer fades together, but the portrait images stay in the state; a later entrance, or
  // SetBg for the background, brings them back.
  s.backgroundTransparency = s.leftTransparency = s.rightTransparency = s.centerTransparency = x;
  return s.t >= story::FadeTicks;
}

}  // namespace vs
