/*
 * The settings screen. Update works in one of three modes, checked in order: counting down the
 * failed-save message before leaving, capturing a key or pad button for a binding row, and normal
 * input. In normal input, Up and Down move the row, Left, Right, L and R change its value through
 * ChangeValue, A starts a capture on a binding row, and B writes the settings file and leaves.
 * Bindings live in conf.Pad's KeyMap and PadMap, indexed by row minus ButtonDecision, and Rebind
 * swaps codes so each code stays on one button. Draw reads the same conf values, so a change shows
 * on the next frame.
 */
#include "screens/settingsscene.h"

#include <algorithm>
#include <string>

#include "data/img.h"
#include "platform/desktop.h"
#include "platform/input.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/logger.h"

namespace vs {

// Ordered by ConfigChoice, so configChoiceLabel[c] labels row c.
const std::array<std::string_view, ConfigChoiceCount> configChoiceLabel = {
    "ＢＧＭ音量", "ＳＥ音量", "ゲーム画面サイズ", "ウィンドウの濃さ", "決定キー", "キャンセルキー", "サブキー",
    "スキップキー", "Lキー",    "Rキー",    "上キー",           "右キー",           "下キー",   "左キー",
};

const std::array<std::string_view, ConfigChoiceCount> keyUsageExplanation = {
    "",
    "",
    "",
    "",
    "コマンドを決定したりユニットや部隊を選択するのに使います。",
    "直前の内容をキャンセルしたり前の画面に戻るのに使います。",
    "ミッション中にメニューを開くなどの便利な機能に使います。",
    "イベントのスキップ、早送りなど、手早く進めるための操作に使います。",
    "ステータス画面でのユニットの切り替えや\nマップ画面での部隊の切り替えなどに使います。",
    "ステータス画面でのユニットの切り替えや\nマップ画面での部隊の切り替えなどに使います。",
    "カーソルの移動に使います。",
    "カーソルの移動に使います。",
    "カーソルの移動に使います。",
    "カーソルの移動に使います。",
};

namespace {

// Rows 4 through 13.
bool IsBindingRow(ConfigChoice c) { return c >= ButtonDecision && c < ConfigChoiceCount; }

// The abstract button b takes code; whichever other button held it gets b's
// old code, so no two buttons ever share one.
void Rebind(std::array<std::int64_t, 10>& map, std::size_t b, std::int64_t code) {
  // A swap: with map {5, 7, …}, giving button 0 code 7 sets map[1] to 5 and map[0] to 7. Only the
  // first match is swapped; with codes kept unique there is at most one.
  for (std::size_t j = 0; j < map.size(); ++j) {
    if (j != b && map[j] == code) {
      map[j] = map[b];
      break;
    }
  }
  map[b] = code;
}

// Steps of ten (or five) always give the sample; steps of one only on round
// values, so a held button does not chatter.
bool SampleAfterStep(std::int64_t step, std::int64_t unlimited, std::int64_t bigStep) {
  // The test uses the unclamped value: a step of 1 from 45 to 46 is silent, from 49 to 50 it
  // sounds, and from 100 to 101 it is silent.
  if (step == bigStep || step == -bigStep) return true;
  return unlimited % 10 == 0;
}

}  // namespace

std::string WindowStateText(bool fullscreen, int width, int height) {
  if (fullscreen) return "フルスクリーン";
  // A zero width or height is shown as the default size.
  if (width * height == 0) {
    width = ScreenWidth;
    height = ScreenHeight;
  }
  if (width == ScreenWidth && height == ScreenHeight) return Sprintf("デフォルト（%d × %d）", ScreenWidth, ScreenHeight);
  return Sprintf("カスタム（%d × %d）", width, height);
}

void ConfigScene::Capture() {
  // Row 4 maps to index 0 and row 13 to index 9, within the ten-entry maps.
  const auto b = static_cast<std::size_t>(chosen - ButtonDecision);
  // Keys are scanned before pad buttons, and the lowest code wins. If nothing was pressed this
  // frame, the wait goes on to the next frame. B is captured like any other key, so it does not
  // cancel the wait.
  for (int k = 0; k < platform::KeyCodeCount; ++k) {
    if (platform::KeyDuration(k) == 1) {
      isKeyWaiting = false;
      Rebind(conf.Pad.KeyMap, b, k);
      PlaySE(SeMemberReplace);
      return;
    }
  }
  for (int p = 0; p < platform::PadButtonCount; ++p) {
    if (platform::PadButtonDuration(p) == 1) {
      isKeyWaiting = false;
      Rebind(conf.Pad.PadMap, b, p);
      PlaySE(SeMemberReplace);
      return;
    }
  }
}

void ConfigScene::ChangeValue(int which) {
  // Left, Right, L, R: the volumes move by 1 or 10, the opacity by 1 or 5.
  static constexpr std::int64_t volumeSteps[] = {-1, 1, -10, 10};
  static constexpr std::int64_t opacitySteps[] = {-1, 1, -5, 5};
  // which picks the step: 0 gives -1, 1 gives +1, 2 gives -10 (or -5 for opacity) and 3 gives +10
  // (or +5).
  const auto i = static_cast<std::size_t>(which);
  switch (chosen) {
    case VolBgm: {
      const std::int64_t old = conf.VolBgm;
      // Kept within 0 to 100: 95 + 10 gives 100.
      const std::int64_t next = std::clamp<std::int64_t>(old + volumeSteps[i], 0, 100);
      ChangeBgmVolume(old, next);
      conf.VolBgm = next;
      // A silent track cannot be scaled back up: start it again at the new volume.
      if (old == 0 && next > 0 && !NowPlaying.empty()) {
        // The name is copied out because NowPlaying is cleared before the call.
        std::string name = NowPlaying;
        NowPlaying.clear();
        ChangeBgmbyName(name);
      }
      break;
    }
    case VolSe: {
      const std::int64_t unlimited = conf.VolSe + volumeSteps[i];
      // Only the clamped value is passed on.
      SetSeVolume(std::clamp<std::int64_t>(unlimited, 0, 100));
      if (SampleAfterStep(volumeSteps[i], unlimited, 10)) PlaySE(SeEnter);
      break;
    }
    case Transparency: {
      const std::int64_t unlimited = conf.Transparency + opacitySteps[i];
      // Kept within 50 to 100. Draw shows (value - 50) × 2, so 50 reads 0, 75 reads 50 and 100
      // reads 100.
      conf.Transparency = std::clamp<std::int64_t>(unlimited, 50, 100);
      if (SampleAfterStep(opacitySteps[i], unlimited, 5)) PlaySE(SeEnter);
      break;
    }
    case WindowSize:
      // Any of the four changers toggles fullscreen, whatever its direction.
      ToggleFullscreen();
      break;
    // Binding rows ignore the changers.
    default:
      break;
  }
}

MaybeError ConfigScene::Update() {
  if (saveFailedFrames > 0) {
    // All input is ignored while the message counts down. The scene goes back to from when the
    // count reaches 0.
    if (--saveFailedFrames == 0) g.scene = from;
    return std::nullopt;
  }
  if (isKeyWaiting) {
    Capture();
    return std::nullopt;
  }
  const auto& pad = conf.Pad;
  if (pad.IsJustKeyPressed(A)) {
    // A does nothing on rows 0 to 3.
    if (IsBindingRow(chosen)) {
      isKeyWaiting = true;
      PlaySE(SeMemberReplaceSelect);
    }
  } else if (pad.IsJustKeyPressed(B)) {
    if (auto err = SaveConfig()) {
      // Losing a mission over a settings file would be far worse than losing
      // the file: the settings stay in force, the old file stays as it was.
      Warn("%s", err->text);
      PlaySE(SeUnable);
      saveFailedFrames = ConfigSaveFailedFrames;
    } else {
      PlaySE(SeCancel);
      g.scene = from;
    }
  } else if (pad.IsKeyLongPressed(Up)) {
    chosen = (chosen + ConfigChoiceCount - 1) % ConfigChoiceCount;
    PlaySE(SeChangeChoice);
  } else if (pad.IsKeyLongPressed(Down)) {
    chosen = (chosen + 1) % ConfigChoiceCount;
    PlaySE(SeChangeChoice);
  } else {
    const AbstractGamepadButton changers[] = {Left, Right, L, R};
    // Only the first held changer, in the order Left, Right, L, R, acts in a frame.
    for (int i = 0; i < 4; ++i) {
      if (pad.IsKeyLongPressed(changers[i])) {
        ChangeValue(i);
        break;
      }
    }
  }
  return std::nullopt;
}

void ConfigScene::Draw(platform::Image& screen) {
  screen.DrawImage(data::LoadImage(data::ConfigBackground), {});
  platform::DrawText(screen, "Configuration", GetGennoMinchoFont(64), 60, 100, White);

  auto& face = GetGennoMinchoFont(25);
  auto colorOf = [&](ConfigChoice c) { return c == chosen ? White : Gray; };
  auto label = [&](ConfigChoice c, int y) {
    platform::DrawText(screen, configChoiceLabel[static_cast<std::size_t>(c)], face, 100, y, colorOf(c));
  };

  label(VolBgm, 160);
  platform::DrawText(screen, std::to_string(conf.VolBgm), face, 400, 160, colorOf(VolBgm));
  label(VolSe, 195);
  platform::DrawText(screen, std::to_string(conf.VolSe), face, 400, 195, colorOf(VolSe));

  label(WindowSize, 255);
  int w = 0, h = 0;
  platform::GetWindowSize(w, h);
  const std::string state = WindowStateText(platform::IsFullscreen(), w, h);
  platform::DrawText(screen, "◀", face, 400, 255, colorOf(WindowSize));
  // The state text is centred on x 587, between the arrows at 400 and 750.
  platform::DrawText(screen, state, face, 587 - TextBox(face, state).W() / 2, 255, colorOf(WindowSize));
  platform::DrawText(screen, "▶", face, 750, 255, colorOf(WindowSize));

  label(Transparency, 290);
  platform::DrawText(screen, std::to_string((conf.Transparency - 50) * 2), face, 400, 290, colorOf(Transparency));

  for (ConfigChoice c = ButtonDecision; c < ConfigChoiceCount; ++c) {
    // Binding rows run 35 pixels apart, from y 350 for row 4 to y 665 for row 13.
    const int y = static_cast<int>(35 * c + 210);
    const auto b = static_cast<std::size_t>(c - ButtonDecision);
    label(c, y);
    platform::DrawText(screen, platform::KeyName(static_cast<int>(conf.Pad.KeyMap[b])), face, 400, y, colorOf(c));
    platform::DrawText(screen, Sprintf("GamepadButton%d", conf.Pad.PadMap[b]), face, 800, y, colorOf(c));
  }

  // The pop-up names the chosen row and explains what its button is for.
  if (isKeyWaiting) {
    screen.DrawImage(data::LoadImage(data::PopUpWindow), {});
    const auto row = static_cast<std::size_t>(chosen);
    platform::DrawText(screen, Sprintf("%sに割り当てるキーを押してください。", configChoiceLabel[row]),
                       GetGennoMinchoFont(28), 300, 280, White);
    platform::DrawText(screen, keyUsageExplanation[row], GetGennoMinchoFont(20), 300, 330, White);
  }

  if (saveFailedFrames > 0) {
    screen.DrawImage(data::LoadImage(data::PopUpWindow), {});
    // Centred on the screen, where the pop-up's panel is.
    auto& big = GetGennoMinchoFont(28);
    platform::DrawText(screen, ConfigSaveFailedMessage, big, CenteredTextX(big, ConfigSaveFailedMessage, 0, ScreenWidth),
                       CenteredOnY(big, ConfigSaveFailedMessage, ScreenHeight / 2), White);
  }
}

std::shared_ptr<Scene> NewConfigScene(std::shared_ptr<Scene> from) {
  return std::make_shared<ConfigScene>(std::move(from));
}

}  // namespace vs
