#pragma once
// The two short scenes around a mission: the chapter's title card, and the
// mission-complete banner over the frozen map. Both hand back to the map,
// which fires the next event of the chapter's chain.
#include <memory>
#include <string>

#include "map/model/event.h"
#include "map/model/globalmapscene.h"
#include "platform/image.h"
#include "shell/main.h"

namespace vs {

constexpr int ChapterTitleTime = 180;
constexpr int MissionCompleteTime = 500;
constexpr int MissionCompleteFanfareDelay = 666;  // milliseconds

class ChapterTitleScene : public Scene {
 public:
  ChapterTitleScene(GlobalMapScene* map, int chapter, std::string title)
      : chapter(chapter), title(std::move(title)), globalMapScene(map) {}
  void Draw(platform::Image& screen) override;
  MaybeError Update() override;

  int chapter = 0;
  std::string title;
  int t = 0;
  GlobalMapScene* globalMapScene = nullptr;  // not owned: the map owns the chain
};

// The text's grey level at tick t: up from black in 45 ticks, held, down by 180.
int ChapterTitleBrightness(int t);

// The title card's event; it shows the whole card each time it fires.
std::shared_ptr<Event> MakeChapterTitleEvent(GlobalMapScene& m, int64 chapter, const std::string& title);

class MissionCompleteScene : public Scene {
 public:
  explicit MissionCompleteScene(GlobalMapScene* map) : globalMapScene(map) {}
  void Draw(platform::Image& screen) override;
  MaybeError Update() override;

  GlobalMapScene* globalMapScene = nullptr;
  int t = 0;
  platform::Image background;
  platform::Image maskedImage;
};

// The map's brightness behind the banner at tick t (1 at first, 0.5 from 30 on).
double MissionCompleteDim(int t);

}  // namespace vs
