#pragma once
// The menu before each mission, over the chapter's map: organise and grow the
// units, look over the map, settings, tips, save, and the sortie. The screens
// it opens come back to it; the map check and the sortie go to the map.
#include <functional>
#include <memory>
#include <string_view>

#include "map/model/globalmapscene.h"
#include "platform/image.h"
#include "shell/audio.h"
#include "shell/main.h"
#include "shell/util.h"

namespace vs {

enum class PreparationMenu : int64 {
  PartyOrganization = 0,
  MapCheck = 1,
  GoToConfig = 2,
  GoToTips = 3,
  Save = 4,
  Go = 5,
};
constexpr int64 PreparationMenuCount = 6;

// The entry's text.
std::string_view String(PreparationMenu m);

class PreparationScene : public Scene, public std::enable_shared_from_this<PreparationScene> {
 public:
  explicit PreparationScene(std::shared_ptr<GlobalMapScene> map) : globalMapScene(std::move(map)) {}
  void Draw(platform::Image& screen) override;
  MaybeError Update() override;

  std::shared_ptr<GlobalMapScene> globalMapScene;
  PreparationMenu chosenMenu = PreparationMenu::PartyOrganization;
  int64 t = 0;  // updates since the scene was made
  // The chapter chain's menu writes its entry here, so the menu the chain
  // opens again after a restart starts where this one was left.
  std::shared_ptr<int64> rememberedEntry;
  // Sound effects go through here, so tests can hear them.
  std::function<void(const SoundInfo&)> playSE = PlaySE;

 private:
  void Decide();
  void Sortie();
};

// The preparation menu the end of the map check opens: coming back from this
// map's check, "マップ確認" is highlighted.
std::shared_ptr<Scene> NewPreparationScene(GlobalMapScene& m);
// The chain's menu: it opens on the remembered entry and keeps it up to date.
std::shared_ptr<Scene> NewChainPreparationScene(GlobalMapScene& m, std::shared_ptr<int64> rememberedEntry);

}  // namespace vs
