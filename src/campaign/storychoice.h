#pragma once
// The story's one interactive instruction: after wild monsters are beaten, the
// player picks one of them and a copy joins the roster. Beside it, the one way
// the story says that someone cannot join because the roster is full.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"

#include "campaign/storyinstruction.h"
#include "rules/unit.h"

namespace vs {

// A line in the narration box.
std::shared_ptr<AdventureInstructionSay> NarrationLine(std::string_view text);

// "控えが満員のため、…を仲間にできません。" for those named ("魔物" for a
// wild monster), page by page as the narration box shows it: a text longer
// than the story's narration lines breaks after the reason, and the names
// run on between names (never inside one) over as many lines and pages as
// they take.
std::vector<std::string> RosterFullPages(const std::vector<std::string>& names);
// What a story scene shows for them: the picture, then those pages in turn.
AdventureInstructionList RosterFullNotice(const platform::Image& background, const std::vector<std::string>& names);

class AdventureInstructionChoice : public AdventureInstruction {
 public:
  // joinedLine: what the narration after the pick says when the pick joins.
  explicit AdventureInstructionChoice(std::vector<Unit> choice, std::string_view joinedLine = "");
  void Draw(platform::Image& screen, AdventureState& s) override;
  // Done when the decide button is just pressed (never with an empty list).
  bool Update(AdventureState& s) override;

  std::vector<Unit> choice;  // copies of the beaten monsters
  int chosen = 0;            // the highlighted entry
  // The narration to run right after the choice: set at each pick to the
  // joined line, or to the roster-full line when the pick found no room.
  std::shared_ptr<AdventureInstructionSay> outcome;
  std::string joinedLine;
};

// The two text lines of an entry: class and weapons beside the plate, skills below it.
std::string MonsterChoiceClassText(const Unit& u);
std::string MonsterChoiceSkillText(const Unit& u);

}  // namespace vs
