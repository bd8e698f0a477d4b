/*
 * Runs two timed scenes that each hand control back to their map scene when they end. The chapter
 * title card fades its two text lines in and out over ChapterTitleTime ticks. The mission-complete
 * banner dims the map, sweeps a band across it and zooms in its telop. Both count ticks in t and
 * do their one-time setup on the update where t is still 0. Either scene can be cut short with the
 * Y button.
 */
#include "campaign/missionscenes.h"

#include <algorithm>

#include "data/img.h"
#include "map/draw.h"
#include "platform/font.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/logger.h"

namespace vs {

// Example: tick 9 gives 9 * 255 / 45 = 51, ticks 45 to 134 give 255, and tick 160 gives (180 -
// 160) * 255 / 45 = 113; negative ticks and ticks from 180 on give 0.
int ChapterTitleBrightness(int t) {
  if (t < 45) return std::max(0, t) * 255 / 45;
  if (t < 135) return 255;
  return std::max(0, ChapterTitleTime - t) * 255 / 45;
}

MaybeError ChapterTitleScene::Update() {
  if (t == 0) {
    PlaySE(SeChapter);
    // The chapter's music starts afresh with its next scene.
    StopBgm();
  }
  t += 1;
  if (t > ChapterTitleTime || conf.Pad.IsJustKeyPressed(Y)) {
    // Resetting t means a further update on this scene starts over with the first-tick setup.
    t = 0;
    if (globalMapScene) globalMapScene->ReturnToMap(false);
  }
  return std::nullopt;
}

void ChapterTitleScene::Draw(platform::Image& screen) {
  platform::Face& face = GetGennoMinchoFont(48);
  const std::string first = Sprintf("第%d章", chapter);
  const platform::TextBounds b1 = platform::BoundString(face, first);
  const platform::TextBounds b2 = platform::BoundString(face, title);
  const int h1 = b1.H(), h2 = b2.H();
  const auto level = static_cast<std::uint8_t>(ChapterTitleBrightness(t));
  const Color c{level, level, level, 255};
  // Each line is centred by subtracting its bounds' left edge and half its width, and both lines
  // are placed vertically from multiples of the two line heights.
  platform::DrawText(screen, first, face, ScreenWidth / 2 - b1.minX - b1.W() / 2, 3 * h1 + 2 * h2, c);
  platform::DrawText(screen, title, face, ScreenWidth / 2 - b2.minX - b2.W() / 2, 5 * h1 + 2 * h2, c);
}

std::shared_ptr<Event> MakeChapterTitleEvent(GlobalMapScene& m, int64 chapter, const std::string& title) {
  GlobalMapScene* map = &m;
  // The map is captured as a raw pointer, so each created scene relies on the map outliving it.
  return std::make_shared<EventBase>(alwaysTrue, [map, chapter, title] {
    return std::make_shared<ChapterTitleScene>(map, static_cast<int>(chapter), title);
  });
}

double MissionCompleteDim(int t) {
  if (t >= 30) return 0.5;
  const double p = std::min(static_cast<double>(t) / 30.0, 1.0);
  // Example: t = 15 gives p = 0.5 and (255 - 64) / 255, about 0.75; the int cast keeps the factor
  // on whole grey levels.
  return (255 + static_cast<int>(-128 * p)) / 255.0;
}

MaybeError MissionCompleteScene::Update() {
  if (t == 0 && globalMapScene) {
    globalMapScene->mapInfo.mapCursorStateType = Cleared;
    // The map stands still, and the defeat event can no longer fire.
    globalMapScene->isReadOnly = true;
    PauseBgm();
    // The music pauses at once, while the fanfare waits MissionCompleteFanfareDelay milliseconds.
    PlaySEdelay(SeMissionComplete, MissionCompleteFanfareDelay);
  }
  t += 1;
  if ((conf.Pad.IsJustKeyPressed(Y) || t > MissionCompleteTime) && globalMapScene) {
    globalMapScene->ReturnToMap(false);
  }
  return std::nullopt;
}

void MissionCompleteScene::Draw(platform::Image& screen) {
  // The off-screen copy is created once at the screen's size and then cleared and redrawn every
  // frame, so the dim factor scales the whole map image in one draw.
  if (background.IsEmpty()) background = platform::Image::Create(screen.Width(), screen.Height());
  background.Clear();
  if (globalMapScene) globalMapScene->Draw(background);
  {
    platform::DrawImageOptions op;
    const auto dim = static_cast<float>(MissionCompleteDim(t));
    op.colorScale.Scale(dim, dim, dim, 1);
    screen.DrawImage(background, op);
  }

  if (t >= 30 && t < 50) {
    if (maskedImage.IsEmpty()) maskedImage = platform::Image::Create(ScreenWidth, ScreenHeight);
    // The band's width grows from 0 to 1340 over ticks 30 to 49; from tick 50 the finished telop
    // background replaces it.
    DrawMaskedBand(screen, maskedImage, static_cast<int>(1340 * std::min((t - 30) / 20.0, 1.0)));
  } else if (t >= 50) {
    screen.DrawImage(data::LoadImage(data::TelopBack), {});
  }

  if (t >= 30 && t < 40) {
    const double p = std::min((t - 30) / 10.0, 1.0);
    // Alpha is rounded down to whole levels out of 255 while the telop shrinks from 1.5 to 1 times
    // its size over ticks 30 to 39.
    const auto alpha = static_cast<float>(static_cast<int>(255 * p) / 255.0);
    DrawZoomedTelop(screen, data::MissionComplete, 1.5 - 0.5 * p, alpha);
  } else if (t >= 40) {
    screen.DrawImage(data::LoadImage(data::MissionComplete), {});
  }
}

}  // namespace vs
