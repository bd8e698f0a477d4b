#pragma once
// The story's one interactive instruction: after wild monsters are beaten, the
// player picks one of them and a copy joins the roster.
#include <vector>

#include "campaign/storyinstruction.h"
#include "rules/unit.h"

namespace vs {

class AdventureInstructionChoice : public AdventureInstruction {
 public:
  explicit AdventureInstructionChoice(std::vector<Unit> choice) : choice(std::move(choice)) {}
  void Draw(platform::Image& screen, AdventureState& s) override;
  // Done when the decide button is just pressed (never with an empty list).
  bool Update(AdventureState& s) override;

  std::vector<Unit> choice;  // copies of the beaten monsters
  int chosen = 0;            // the highlighted entry
};

// The two text lines of an entry: class and weapons beside the plate, skills below it.
std::string MonsterChoiceClassText(const Unit& u);
std::string MonsterChoiceSkillText(const Unit& u);

}  // namespace vs
