#pragma once
// The result screen after a cleared mission's epilogue: on its first update it
// settles the mission (battle points, weapon ranks and the arts they teach,
// reward gold with its fast-clear bonus, reward orbs), then shows the result
// page and one page per raised weapon rank.
#include <string>
#include <vector>

#include "map/model/globalmapscene.h"
#include "rules/art.h"
#include "rules/unit.h"
#include "shell/main.h"
#include "shell/textfit.h"

namespace vs {

enum MissionResultSceneState : int64 {
  MissionResultSceneNoWindow = 0,
  MissionResultSceneLevelUpMessage = 1,
};

struct LevelUpInfo {
  Unit unit;  // as it stood when its rank rose
  Arm arm = Sword;
  int64 beforeLv = 0, afterLv = 0;
  std::vector<Art> learnedArt;
};

class MissionResultScene : public Scene {
 public:
  explicit MissionResultScene(GlobalMapScene* map) : globalMapScene(map) {}
  void Draw(platform::Image& screen) override;
  MaybeError Update() override;

  // The settlement, run once from the first update.
  void DistributeExp();
  void ProcessBonus();

  int64 GetRank() const;  // 0 (A) to 3 (D)
  int64 GetBaseGold() const;
  int64 GetBonusGold() const;
  int64 GetGold() const { return GetBaseGold() + GetBonusGold(); }
  // The roster unit that dealt the most damage; the first on ties; null without units.
  const Unit* GetAceUnit() const;

  GlobalMapScene* globalMapScene = nullptr;  // not owned
  int t = 0;
  MissionResultSceneState state = MissionResultSceneNoWindow;
  std::vector<LevelUpInfo> levelUpInfo;
  int64 levelUpInfoIdx = 0;
};

// Member k of player party n (0-3) in the battle-points column: right-aligned
// before its battle-point mark, no further left than the panel allows.
FittedText ResultMemberName(const Unit& u, int n, int k);
// The first line of a level-up page ("…の…レベルがアップ！"), centred on the
// window's panel (UI_PopUpWindow spans x 280 to 1000; the rim takes 8 pixels
// and a text keeps 16 more clear of it).
FittedText LevelUpLine(const LevelUpInfo& page);

// "A", "B", "C" or "D".
std::string GetRankString(int64 rank);

}  // namespace vs
