#pragma once
// The enemy party table: every chapter's computer parties, read once at
// start-up from the built-in table. Fixed parties (the empire's troops,
// bandits, bosses) are made here once and shared: every copy handed to a
// chapter points at the same unit records and strategy object, so a party
// reset clears their battle and run state. Wild-monster rows become templates
// whose units are generated afresh at every build of their chapter.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "map/model/event.h"
#include "map/model/strategy.h"
#include "rules/party.h"
#include "rules/unit.h"
#include "shell/main.h"

namespace vs {

class GlobalMapScene;

struct MonsterUnitTemplate {
  UnitId id = 0;  // fixed when the table is read
  int64 level = 0;
  double hpOffsetCoeff = 1;
  int64 artLevel = 0;
  int64 classSkillLevel = 0;  // kept; the generated unit does not use it
};

// A generated wild-monster party and the maker of its recruit event.
using MonsterEventMaker = std::function<std::shared_ptr<Event>(GlobalMapScene&)>;
struct GeneratedMonsterParty {
  Party party;
  MonsterEventMaker makeEvent;
};

struct MonsterPartyTemplate {
  Party party;  // as read: camp, spot, strategy, experience, boss flag, index; no members
  std::vector<MonsterUnitTemplate> unitTemplate;
  int64 chapter = 0;

  // A fresh party of newly generated monsters and its recruit-event maker,
  // by the wild-monster rules registered in MonsterPartyGenerator (none
  // registered stops the program).
  GeneratedMonsterParty generate(GameState& state) const;
};

// Set by the wild-monster rules, which live above this table.
using MonsterPartyGeneratorFn = std::function<GeneratedMonsterParty(const MonsterPartyTemplate&, GameState&)>;
extern MonsterPartyGeneratorFn MonsterPartyGenerator;

// Chapter number -> that chapter's fixed parties / monster templates, in file order.
extern std::map<int64, std::vector<Party>> EnemyParty;
extern std::map<int64, std::vector<MonsterPartyTemplate>> MonsterPartyTemplateList;

// Loads the built-in table; the class, art, unit and action pattern tables
// must be loaded (the monster templates continue the unit table's ids).
MaybeError EnemyUnitInit();
// Loads a table from text into fresh EnemyParty and MonsterPartyTemplateList.
MaybeError LoadEnemyPartyTable(std::string_view text);

// "帝国軍" Enemy, "所属なし" ThirdForce; anything else ends the process.
Camp readPartyCamp(const std::string& cell);
// The strategy of a row's name, vertex-list and number cells.
std::pair<std::shared_ptr<PartyStrategy>, MaybeError> ReadEnemyPartyStrategy(const std::string& name,
                                                                           const std::string& list,
                                                                           const std::string& number);

// Builds a fixed party's units from its row (trailing empty cells dropped)
// into p and appends it to the chapter's list.
MaybeError initNormalParty(int64 chapter, const std::vector<std::string>& row, Party p);
// Builds a wild-monster template from its row and appends it to the chapter's list.
MaybeError initMonsterParty(int64 chapter, const std::vector<std::string>& row, Party p);

// A chapter's parties by camp (the Player list stays empty; the third force
// lists its fixed parties, then fresh monster parties) and the maker of the
// chapter's monster recruit events. A chapter without fixed parties ends the
// process. While no monster generator is registered, monster templates are
// left out with a warning.
struct ChapterEnemies {
  std::array<std::vector<Party>, CampCount> party;
  std::function<std::vector<std::shared_ptr<Event>>(GlobalMapScene&)> makeMonsterEvents;
};
ChapterEnemies GetEnemyParty(int64 chapter, GameState& state);

}  // namespace vs
