#pragma once
// The game-over screen: the lost map at half strength, the banner fading in
// and a blinking hint; the decide button restarts the chapter.
#include <cstdint>
#include <memory>

#include "platform/image.h"
#include "shell/main.h"

namespace vs {

class GlobalMapScene;

constexpr std::int64_t GameoverFadeInTime = 60;

class GameoverScene : public Scene {
 public:
  explicit GameoverScene(std::shared_ptr<GlobalMapScene> map) : globalMapScene(std::move(map)) {}
  void Draw(platform::Image& screen) override;
  MaybeError Update() override;

  std::shared_ptr<GlobalMapScene> globalMapScene;
  std::int64_t t = 0;
  platform::Image background;  // the map as it was lost, taken on the first draw
};

// The banner's opacity at frame t: rising along t squared over the fade-in.
double GameoverBannerScale(std::int64_t t);
// Whether the hint shows at frame t: from 120 on, in 60-frame halves.
bool GameoverHintShown(std::int64_t t);

inline constexpr const char* GameoverHint = "決定ボタンで章の最初に戻ります";
inline constexpr const char* GameoverBgm = "Reminiscence";

// Made by the chapter builder for its defeat event.
std::shared_ptr<Scene> NewGameoverScene(std::shared_ptr<GlobalMapScene> map);

}  // namespace vs
