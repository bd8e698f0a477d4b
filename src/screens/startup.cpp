#include "screens/startup.h"

#include "campaign/chapterbuilder.h"
#include "campaign/chapterinfo.h"
#include "campaign/enemyparty.h"
#include "campaign/gamestate.h"
#include "campaign/storyscript.h"
#include "data/img.h"
#include "rules/art.h"
#include "rules/class.h"
#include "rules/enemyunit.h"
#include "rules/orb.h"
#include "rules/skill.h"
#include "rules/unit.h"
#include "map/maphooks.h"
#include "screens/creditscene.h"
#include "screens/gameoverscene.h"
#include "screens/organizationscene.h"
#include "screens/preparationscene.h"
#include "screens/saveloadscene.h"
#include "shell/audio.h"
#include "screens/settingsscene.h"
#include "screens/statusscene.h"
#include "screens/tipsscene.h"
#include "screens/titlescene.h"

namespace vs {

StartupHooks GameStartupHooks() {
  StartupHooks hooks;
  // Table loaders, in start-up order; the first error stops the rest.
  hooks.loaders = {
      SkillInit,
      [] {
        OrbInit();
        return MaybeError{};
      },
      ClassInit,
      ArtInit,
      UnitInit,
      EnemyActionPatternInit,
      EnemyUnitInit,
      ChapterInfoInit,
      // The story script: without it no chapter can tell its story.
      ScenarioInit,
  };
  hooks.makeTitle = NewTitleScene;
  // The settings and tips that the map's whole menu opens.
  mapHooks.makeConfigScene = NewConfigScene;
  mapHooks.makeTipsScene = NewTipsScene;
  mapHooks.makePreparationScene = NewPreparationScene;
  mapHooks.makeOrganizationScene = NewMapOrganizationScene;
  // The party menu's status screen, over the map it returns to.
  mapHooks.makeStatusScene = [](GlobalMapScene& m, const MapStatusRequest& request) {
    return NewStatusScene(StatusRulesFromMap(m.shared_from_this(), request));
  };
  RegisterCampaign();
  chapterSceneHooks.makeGameover = [](GlobalMapScene& m) { return NewGameoverScene(m.shared_from_this()); };
  chapterSceneHooks.makePreparation = NewChainPreparationScene;
  // A chapter ends on the save screen over its map.
  chapterSceneHooks.makeChapterEndSave = [](GlobalMapScene& m) {
    return NewSaveLoadScene(true, true, m.shared_from_this());
  };
  // After the last chapter (its end save played on, or loaded) the credits
  // roll, and then the title opens afresh.
  chapterSceneHooks.onCampaignEnd = [](GameState&) { g.scene = NewEndCreditScene(); };
  hooks.currentMapScene = []() -> Scene* {
    return g.currentGameState ? g.currentGameState->currentChapter.get() : nullptr;
  };
  hooks.firstScenePictures = {std::string(data::TitleBack), std::string(data::TitleLogo),
                              std::string(data::TitleMenu[FromBeginning]), std::string(data::TitleMenu[FromSaveData])};
  return hooks;
}

}  // namespace vs
