/*
 * Plays one story cut-scene over a shared AdventureState. Each frame, Update hands the state to
 * the current instruction until that instruction reports it is done, then moves on to the next.
 * After the last instruction, or when the player presses Y, End restores the chapter music and
 * hands control back to the map. Draw paints what the state holds: the background, three portrait
 * slots and two captions. The current instruction then draws on top.
 */
#include "campaign/storyscene.h"

#include <cmath>

#include "map/model/globalmapscene.h"
#include "platform/font.h"
#include "shell/audio.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/util.h"

namespace vs {

namespace {

// Coeff dims only the colours, while transparency scales the colours and alpha together, which a
// premultiplied picture needs to fade evenly. For example, coeff 0.5 with transparency 0.8 gives
// colours ×0.4 and alpha ×0.8. An empty slot draws nothing.
void DrawPortrait(platform::Image& screen, const std::optional<platform::Image>& img, int x, float coeff,
                  float transparency) {
  if (!img) return;
  platform::DrawImageOptions op;
  op.geoM.Translate(x, story::PortraitY);
  const float c = coeff * transparency;
  op.colorScale.Scale(c, c, c, transparency);
  screen.DrawImage(*img, op);
}

// A black copy drawn 2 pixels down and to the right acts as a shadow. Both copies fade with the
// alpha TelopAlpha gives for tau, the caption's frame count. An empty caption or an alpha of 0 or
// less draws nothing.
void DrawTelop(platform::Image& screen, const std::string& text, int x, int tau) {
  if (text.empty()) return;
  const float a = story::TelopAlpha(tau);
  if (a <= 0) return;
  auto& face = GetGennoMinchoFont(story::TelopSize);
  // The alpha is truncated, so a = 0.5 gives 127.
  const auto alpha = static_cast<std::uint8_t>(std::trunc(255 * a));
  platform::DrawText(screen, text, face, x + 2, story::TelopY + 2, platform::Color{0, 0, 0, alpha});
  platform::DrawImageOptions op;
  op.geoM.Translate(x, story::TelopY);
  op.colorScale.ScaleAlpha(a);
  platform::DrawTextWithOptions(screen, text, face, op);
}

}  // namespace

AdventureScene::AdventureScene(GlobalMapScene* map, AdventureInstructionList instructions)
    : globalMapScene(map), instruction(std::move(instructions)) {}

MaybeError AdventureScene::Update() {
  // t is 0 whenever an instruction starts, so each instruction finds the map through the state.
  if (state.t == 0) state.globalMapScene = globalMapScene;
  // The chapter data never gives an empty scene; one simply hands back at once.
  if (conf.Pad.IsJustKeyPressed(Y) || instruction.empty()) {
    End();
    return std::nullopt;
  }
  // An index past the end starts the list again from the first instruction.
  if (state.index >= static_cast<int>(instruction.size())) state.index = 0;
  // False means the instruction is still running. The frame count and both caption clocks grow
  // only on such frames.
  if (!instruction[static_cast<std::size_t>(state.index)]->Update(state)) {
    ++state.t;
    ++state.leftTelopTime;
    ++state.rightTelopTime;
    return std::nullopt;
  }
  // Once an instruction is done, the next one starts at t 0. After the last one, the scene ends.
  ++state.index;
  state.t = 0;
  if (state.index < static_cast<int>(instruction.size())) return std::nullopt;
  End();
  return std::nullopt;
}

// The index goes back to 0, so a replay starts from the first instruction. The map's isInMission
// flag picks the strategy-map music or the preparation music.
void AdventureScene::End() {
  state.index = 0;
  if (globalMapScene) {
    const auto& bgm = globalMapScene->chapterBgm;
    ChangeBgmbyName(globalMapScene->isInMission ? bgm.strategyMap : bgm.preparation);
  }
  HighSpeedMode = false;
  if (globalMapScene) globalMapScene->ReturnToMap(false);
}

// Drawing order: background, left, right and center portraits, both captions, then the current
// instruction over everything.
void AdventureScene::Draw(platform::Image& screen) {
  if (state.background) {
    platform::DrawImageOptions op;
    op.colorScale.ScaleAlpha(state.backgroundTransparency);
    screen.DrawImage(*state.background, op);
  }
  DrawPortrait(screen, state.left, story::LeftPortraitX + state.leftOffsetX, state.leftColorCoeff,
               state.leftTransparency);
  DrawPortrait(screen, state.right, story::RightPortraitX, state.rightColorCoeff, state.rightTransparency);
  DrawPortrait(screen, state.center, story::CenterPortraitX, state.centerColorCoeff, state.centerTransparency);
  DrawTelop(screen, state.leftTelop, story::LeftTelopX, state.leftTelopTime);
  DrawTelop(screen, state.rightTelop, story::RightTelopX, state.rightTelopTime);
  // Only an index inside the list draws an instruction.
  if (state.index >= 0 && state.index < static_cast<int>(instruction.size())) {
    instruction[static_cast<std::size_t>(state.index)]->Draw(screen, state);
  }
}

}  // namespace vs
