#pragma once
// One battle on the map: the party that moved onto a spot against the party
// that stood there. Every able unit of the side acting first runs one command,
// then, while both sides still stand, every able unit of the other side
// answers once, and the scene reports the outcome to the map. The support
// choice, the player's command choice and the timed execution of a turn run
// as a sub-scene, which takes over the battle scene's update and draw.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "battle/layout.h"
#include "platform/image.h"
#include "rules/battle.h"
#include "rules/party.h"
#include "rules/unit.h"
#include "shell/main.h"
#include "shell/util.h"

namespace vs {

class GlobalMapScene;

// Frames of the pause that shows a turn's Brave Heart banner.
constexpr int64 BraveHeartTime = 60;
class BattleScene : public Scene {
 public:
  // The owning map scene; it outlives the battle. Read for the background,
  // the music set and the strong spots, and told the outcome at the end.
  GlobalMapScene* globalMapScene = nullptr;
  int64 t = 0;  // updates in the current state
  // party[0] is the attacker (the party that moved), party[1] the defender.
  vs::Battle battle;
  PartyInfo partyInfo;
  // The support choice, the command choice or a turn's execution; none between them.
  std::shared_ptr<Scene> subscene;
  // Skills of player units that fired in this battle.
  int64 playerSkillCount = 0;

  BattleScene() = default;
  BattleScene(const BattleScene&) = delete;
  BattleScene& operator=(const BattleScene&) = delete;

  MaybeError Update() override;
  void Draw(platform::Image& screen) override;

  // The turn order is fixed: marks the defending side, rolls the first
  // side's Brave Heart and lets the first turn's commands be set up.
  void StartFirstTurn();
  // High-speed mode follows Y only while the battle itself is the current
  // scene (a stripe slide bringing it in does its own toggling).
  bool IsCurrentScene() const;
  // The commands of a computer party for this turn, aimed at the other side.
  std::vector<Command> AiCommands(Party* acting, Party* target);
  // Only a standing party on a strong spot is shielded by it.
  bool StrongVertexBonus(const Party* target) const;

  // The battle's background and every unit standing at its place.
  void DrawField(platform::Image& screen) const;
  // The status strip along the bottom: plates, frame and bars.
  void DrawStrip(platform::Image& screen) const;
};

// The battle between the party that moved (attacker) and the party on the
// spot (defense); both stay the map's. Chooses the battle music.
std::shared_ptr<BattleScene> MakeBattleScene(GlobalMapScene* globalMapScene, Party* attacker, Party* defense);

}  // namespace vs
