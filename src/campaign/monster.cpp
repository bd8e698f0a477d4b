#include "campaign/monster.h"

#include <algorithm>
#include <cstdlib>

#include "campaign/chapterinfo.h"
#include "campaign/gamestate.h"
#include "campaign/storychoice.h"
#include "campaign/storyscene.h"
#include "campaign/storyscript.h"
#include "data/img.h"
#include "map/model/globalmapscene.h"
#include "rules/art.h"
#include "rules/enemyunit.h"
#include "shell/logger.h"

namespace vs {

namespace {

// Every draw of the wild-monster rules: a non-negative number reduced modulo
// the list's length.
size_t Draw(size_t n) { return static_cast<size_t>(random.Int() % static_cast<int64>(n)); }

}  // namespace

std::string generateMonsterName(GameState& state) {
  auto& pool = state.UnusedMonsterName;
  if (pool.empty()) return "";
  const size_t i = Draw(pool.size());
  std::string name = std::move(pool[i]);
  pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
  return name;
}

Class generateMonsterClass() {
  const ClassType t = MonsterClasses[Draw(MonsterClasses.size())];
  auto it = ClassList.find(t);
  if (it == ClassList.end()) Unreachable(Sprintf("魔物のクラス %s がクラス表にない", String(t)));
  return it->second;
}

Orb generateMonsterUniqueOrb(ClassType t) {
  auto it = std::find(MonsterClasses.begin(), MonsterClasses.end(), t);
  if (it == MonsterClasses.end()) Unreachable(Sprintf("%s は魔物のクラスではない", String(t)));
  const auto& names = MonsterUniqueOrbNames[static_cast<size_t>(it - MonsterClasses.begin())];
  return GetOrbFromName(names[Draw(names.size())]);
}

std::vector<Orb> generateMonsterEquippedOrb(std::string_view uniqueName) {
  while (true) {
    const std::string_view name = MonsterEquippedOrbNames[Draw(MonsterEquippedOrbNames.size())];
    if (name != uniqueName) return {GetOrbFromName(name)};
  }
}

Unit generateMonsterUnit(const MonsterUnitTemplate& t, int64 c, GameState& state) {
  const chapterInfo& row = GetChapterInfo(c);
  const int64 r = row.monsterArmLevel, e = row.monsterExp;
  if (r == 0 || e == 0) {
    Error("野良魔物部隊が出現するのに、初期武器レベル・実戦値が設定されていないよ\n");
    std::exit(1);
  }
  Unit u;
  u.Id = t.id;
  u.Name = generateMonsterName(state);
  u.Level = t.level;
  u.HpOffsetCoeff = t.hpOffsetCoeff;
  u.Class = generateMonsterClass();
  // A campaign that has given away every name (many rebuilds of monster
  // chapters) still gets its monsters: they go by their kind.
  if (u.Name.empty()) {
    u.Name = u.Class.String();
    Info("魔物の名前が尽きたので、クラス名 %s で呼ぶ\n", u.Name);
  }
  u.UniqueOrb = generateMonsterUniqueOrb(u.Class.Typ);
  u.Orb = generateMonsterEquippedOrb(u.UniqueOrb->String());
  // Without an action pattern yet, the orbs decide the usable weapons.
  for (Arm arm : u.GetUsableArm()) {
    const auto w = static_cast<size_t>(arm);
    u.ArmExp[w] = 300 * (r - 1);
    u.ArmLevel[w] = r;
    for (const Art& a : ArtList) {
      if (a.Arm != arm || a.AcquiredLevel > r) continue;
      Art copy = a;
      copy.Level = t.artLevel;
      u.Art.push_back(std::move(copy));
    }
  }
  u.Exp = e;
  u.actionPattern = GenerateRandomStrategy(u);
  return u;
}

std::string MonsterRecruitBackground(int64 chapter) {
  if (chapter == 4) return "Map04";
  if (chapter >= 1 && chapter <= static_cast<int64>(data::MapBackground.size())) {
    return std::string(data::MapBackground[static_cast<size_t>(chapter - 1)]);
  }
  return "";
}

GeneratedMonsterParty GenerateMonsterParty(const MonsterPartyTemplate& t, GameState& state) {
  auto r = std::make_shared<MonsterRecruit>();
  r->party = t.party;
  r->party.member.clear();
  for (const MonsterUnitTemplate& ut : t.unitTemplate) {
    r->units.push_back(generateMonsterUnit(ut, t.chapter, state));
    r->party.member.push_back(&r->units.back());
  }
  for (const Unit* u : r->party.member) {
    Unit copy = *u;
    copy.actionPattern = {};
    r->candidates.push_back(std::move(copy));
  }
  r->background = MonsterRecruitBackground(state.CurrentChapterIndex);
  // The map's restart resets the party with every other one.
  return {r->party, [r](GlobalMapScene& m) { return r->makeMonsterRecruitEvent(m); }};
}

std::shared_ptr<Event> MonsterRecruit::makeMonsterRecruitEvent(GlobalMapScene& m) {
  auto bg = std::make_shared<AdventureInstructionSetBg>();
  bg->bg = GetImage(background);
  auto choice = std::make_shared<AdventureInstructionChoice>(candidates, MonsterRecruitOutro);
  AdventureInstructionList list = {bg, NarrationLine(MonsterRecruitIntro), choice, choice->outcome};
  AdventureInstructionList full = RosterFullNotice(bg->bg, {"魔物"});
  // The event holds this record, and with it the units the map's party points at.
  auto self = shared_from_this();
  GlobalMapScene* map = &m;
  // Nothing joins during the scene, so the room it starts with is the room at
  // the pick: a full roster is told so before any choice is offered.
  return std::make_shared<EventBase>([self](GlobalMapScene& mm) { return self->canRecruitMonster(mm); },
                                     [map, list, full] {
                                       const bool noRoom = map->gameState && map->gameState->IsRosterFull();
                                       return std::make_shared<AdventureScene>(map, noRoom ? full : list);
                                     });
}

bool MonsterRecruit::canRecruitMonster(GlobalMapScene& m) {
  const int64 spot = party.place;
  auto standsThere = [&](Camp c) {
    for (const Party& p : m.mapInfo.party[static_cast<size_t>(c)]) {
      if (p.place == spot) return true;
    }
    return false;
  };
  if (standsThere(Enemy)) beatenByEnemy = true;
  return standsThere(Player) && !beatenByEnemy;
}

void RegisterMonsters() { MonsterPartyGenerator = GenerateMonsterParty; }

}  // namespace vs
