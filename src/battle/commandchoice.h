#pragma once
// The player's turn: one command for each able unit, in member order: a
// weapon, an art of it with uses left, and a target. Decisions can be taken
// back step by step; after the last unit's target, every command earns its
// unit weapon experience and the turn goes to the execution scene.
#include <vector>

#include "platform/image.h"
#include "rules/battle.h"
#include "rules/orb.h"
#include "rules/party.h"
#include "shell/main.h"
#include "shell/textfit.h"
#include "shell/util.h"

namespace vs {

class BattleScene;

class BattleCommandChoiceScene : public Scene {
 public:
  BattleCommandChoiceScene(BattleScene* battleScene, Party* party) : battleScene(battleScene), party(party) {}

  int64 t = 0;  // since creation or the last target move: the cursor's blink
  BattleScene* battleScene = nullptr;
  Party* party = nullptr;             // the acting (player) party
  std::vector<Command> chosenCommand;  // one per able unit so far
  int64 currentMemberIndex = -1;       // -1: nobody can act
  Arm chosenArm = Sword;
  int64 chosenMenuIndex = 0;  // an art row, or a target-party member while choosing a target
  bool isChoosingTarget = false;

  void Initialize();
  MaybeError Update() override;
  void Draw(platform::Image& screen) override;
  // Grants the weapon experience and hands the commands to the execution scene.
  void TransitionToBattleCommandExecScene();

  Party* TargetParty() const;
  // Has hit points, is not stunned and some art has uses left.
  static bool IsAble(const Unit& u);
  // The art list of chosenArm for the current unit, repaired when empty.
  std::vector<Art*> CurrentArtList();

 private:
  void SelectUnit(Unit* u);
  int64 NextAble(int64 from) const;      // the first able member after from; -1 when none
  int64 PreviousAble(int64 from) const;  // the last able member before from; -1 when none
  void MoveTarget(int64 step);
  void MoveArm(int64 step);
  void FirstLivingTarget();
  void Decide();
  void Cancel();
};

// The acting unit's name at the top of the menu, inside the menu's rules
// (BattleUI_Menu spans x 64 to 644; its rules end 24 pixels inside it).
FittedText ActorName(const Unit& u);

// Uses left of an art for a unit, and its maximum at the unit's rank.
int64 ArtUsesLeft(const Unit& u, const Art& a);
int64 ArtMaxCount(const Unit& u, const Art& a);

}  // namespace vs
