#pragma once
// Wild monsters: the unaffiliated monster parties of a few chapters, made
// afresh at every build of their chapter (random class and orbs, a name from
// the campaign's pool, ranks and battle points from the chapter table), and
// the story scene that lets the player take one of them into the roster once
// a player party stands on their spot.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/enemyparty.h"
#include "map/model/event.h"
#include "rules/class.h"
#include "rules/orb.h"
#include "rules/party.h"
#include "rules/unit.h"

namespace vs {

class GlobalMapScene;
struct GameState;

inline constexpr std::array<ClassType, 5> MonsterClasses = {Slime, SquidMan, LizardSherman, CandleLady,
                                                            KillerRabbit};
// The unique orbs a monster class draws from, in MonsterClasses order.
inline constexpr std::array<std::array<std::string_view, 4>, 5> MonsterUniqueOrbNames = {{
    {"毒耐性", "スナイプ", "神経攻撃", "不導体"},
    {"マヒ耐性", "精神統一", "生存本能", "不意打ち"},
    {"呪い耐性", "蝕む毒", "マジックシールド", "魔導"},
    {"撹乱", "集中", "追い打ち", "不導体"},
    {"暗闇耐性", "撹乱", "奇想天外", "スナイプ"},
}};
inline constexpr std::array<std::string_view, 23> MonsterEquippedOrbNames = {
    "怒り",     "スロースターター", "捨て身",     "魔導",       "スナイプ",   "蝕む毒",
    "神経攻撃", "影縫い",           "不意打ち",   "撹乱",       "奇想天外",   "武技の才",
    "マジックシールド", "精神統一", "集中",       "生存本能",   "毒耐性",     "マヒ耐性",
    "暗闇耐性", "呪い耐性",         "スタン耐性", "ショック耐性", "猪突猛進"};

inline constexpr std::string_view MonsterRecruitIntro = "倒した魔物から1人選んで仲間にすることができます。";
inline constexpr std::string_view MonsterRecruitOutro = "魔物が仲間に加わりました。控えに送られます。";

// One generated monster party and what its recruit event keeps for the
// lifetime of the built chapter. The party's members point into units, so the
// record is shared by the party's maker and its event and never copied
// (make it with make_shared).
struct MonsterRecruit : std::enable_shared_from_this<MonsterRecruit> {
  std::deque<Unit> units;        // the generated members
  Party party;                   // the generated party, as it was handed to the map
  std::vector<Unit> candidates;  // independent copies without action patterns
  std::string background;        // the story picture name behind the choice
  bool beatenByEnemy = false;    // once set, stays set for this build (restarts included)

  // The story scene: background, a narration, the choice, a narration; with
  // the roster full when it fires, the background and one narration saying
  // so. The picture is looked up now, while the chapter is built.
  std::shared_ptr<Event> makeMonsterRecruitEvent(GlobalMapScene& m);
  // A player party stands on the monsters' spot and no enemy party ever has.
  bool canRecruitMonster(GlobalMapScene& m);
};

// A fresh party of the template's monsters and the maker of its recruit event.
GeneratedMonsterParty GenerateMonsterParty(const MonsterPartyTemplate& t, GameState& state);

// A monster of the template with chapter c's weapon rank and battle points;
// a chapter row without them ends the process.
Unit generateMonsterUnit(const MonsterUnitTemplate& t, int64 c, GameState& state);
// A name taken out of the campaign's pool (the others keep their order); ""
// when the pool is empty (the caller names the monster after its class).
std::string generateMonsterName(GameState& state);
// A copy of one monster class's record from the class table.
Class generateMonsterClass();
Orb generateMonsterUniqueOrb(ClassType t);
// One orb of the pool whose name differs from the unique orb's.
std::vector<Orb> generateMonsterEquippedOrb(std::string_view uniqueName);

// The story picture behind the choice in a chapter: the chapter-4 map's in
// chapter 4, else the chapter's own map picture. A story character the roster
// has no room for is told of over it too.
std::string MonsterRecruitBackground(int64 chapter);

// Installs GenerateMonsterParty as the enemy table's monster generator.
void RegisterMonsters();

}  // namespace vs
