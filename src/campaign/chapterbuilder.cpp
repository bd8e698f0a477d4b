#include "campaign/chapterbuilder.h"

#include <algorithm>

#include "campaign/chapterinfo.h"
#include "campaign/chaptermap.h"
#include "campaign/enemyparty.h"
#include "campaign/missionresult.h"
#include "campaign/missionscenes.h"
#include "campaign/monster.h"
#include "campaign/storychoice.h"
#include "campaign/storyscene.h"
#include "campaign/storyscript.h"
#include "data/img.h"
#include "map/mapflow.h"
#include "map/maphooks.h"
#include "shell/logger.h"

namespace vs {

ChapterSceneHooks chapterSceneHooks;

bool IsPlayerAnnihilated(GlobalMapScene& m) { return m.mapInfo.CountPlayerParty() == 0 && !m.isReadOnly; }

bool IsThirdEnemyPartyDefeated(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  if (mi.party[Enemy].size() < 3) return false;
  return mi.party[Enemy][2].IsAllDead() && mi.phase == Enemy && mi.mapCursorStateType == FocusVertex;
}

std::vector<std::string> AppearUnit(GameState& state, int64 c) {
  std::vector<std::string> leftOut;
  for (const Unit& u : UnitList) {
    if (u.Chapter <= 0 || u.Chapter > c || state.FindUnit(u.Id)) continue;
    // A copy: later growth never reaches the table.
    if (!state.JoinUnit(u)) leftOut.push_back(u.Name);
  }
  return leftOut;
}

void AppearUnitOnMap(GlobalMapScene& m, int64 c) {
  const std::vector<std::string> leftOut = AppearUnit(*m.gameState, c);
  if (leftOut.empty()) return;
  // The story goes on to speak of them, so the player hears first that they
  // are not there, in the words and over the picture a recruit gets.
  g.scene = std::make_shared<AdventureScene>(&m, RosterFullNotice(GetImage(MonsterRecruitBackground(c)), leftOut));
}

namespace {

void RenumberPlayerParties(MapInfo& mi) {
  auto& list = mi.party[Player];
  for (std::size_t i = 0; i < list.size(); ++i) list[i].idInCamp = static_cast<int64>(i);
}

// Where a Player party stored on spot v is deployed. A party stored after it
// was wiped (or on a spot this map lacks), or on a spot a computer party holds
// once the chapter has restarted (a formation stored mid-mission, then a retry
// or a load), starts where the pre-sortie organisation puts a new one, free to
// organise: one camp to a spot.
int64 DeploymentSpot(const MapInfo& mi, int64 v) {
  if (v < 0 || v >= mi.VertexCount()) return 0;
  for (const Party* p : mi.GetPartyListAt(v)) {
    if (p->camp != Player) return 0;
  }
  return v;
}

}  // namespace

void LoadLastOrganizedParty(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  mi.party[Player].clear();
  for (const SavedParty& s : m.gameState->LastOrganizedParty) {
    Party p = ToParty(s, *m.gameState);
    if (p.member.empty()) continue;
    p.place = DeploymentSpot(mi, p.place);
    mi.party[Player].push_back(std::move(p));
  }
  RenumberPlayerParties(mi);
}

void AddDistantParty(GlobalMapScene& m, const std::vector<UnitId>& ids, int64 v) {
  MapInfo& mi = m.mapInfo;
  if (ids.empty()) return;
  // A unit stands in one party only: any member already deployed keeps the
  // whole party away.
  for (UnitId id : ids) {
    const Unit* u = m.gameState->FindUnit(id);
    if (!u) continue;
    for (const Party& p : mi.party[Player]) {
      if (p.Contains(u)) return;
    }
  }
  Party detached = ToParty(SavedParty{ids, DeploymentSpot(mi, v)}, *m.gameState);
  if (detached.member.empty()) return;
  if (static_cast<int64>(mi.party[Player].size()) >= MaxPartyCount) mi.party[Player].pop_back();
  mi.party[Player].push_back(std::move(detached));
  RenumberPlayerParties(mi);
}

namespace {

using EventList = std::vector<std::shared_ptr<Event>>;

std::shared_ptr<Event> StoryEvent(GlobalMapScene* m, EventPredicate pred, std::string_view section) {
  AdventureInstructionList list = loadAdventureInstruction(section);
  return std::make_shared<EventBase>(std::move(pred),
                                     [m, list] { return std::make_shared<AdventureScene>(m, list); });
}

// An event that installs the scene a hook makes, or, without the hook, runs
// the stand-in on the map.
std::shared_ptr<Event> HookEvent(GlobalMapScene* m, EventPredicate pred,
                                 const std::function<std::shared_ptr<Scene>(GlobalMapScene&)>& hook,
                                 EventFunc::Function standIn) {
  if (hook) return std::make_shared<EventBase>(std::move(pred), [m, hook] { return hook(*m); });
  return std::make_shared<EventFunc>(std::move(pred), std::move(standIn));
}

struct Sections {
  std::string prologue, epilogue, epilogue2;
};

Sections SectionsOf(int64 n) {
  if (n >= 9) return {"#chapter01_prologue", "#chapter01_epilogue", ""};
  const std::string base = Sprintf("#chapter%02d_", n);
  Sections s{base + "prologue", base + "epilogue", ""};
  if (n == 2 || n == 3 || n == 6 || n == 7) s.epilogue2 = base + "epilogue2";
  return s;
}

EventList Chain(GlobalMapScene* m, int64 n, const std::string& title, ClearPredicate clear) {
  const ChapterSceneHooks& h = chapterSceneHooks;
  const Sections sec = SectionsOf(n);
  EventPredicate P = clear;
  EventList chain;
  chain.push_back(MakeChapterTitleEvent(*m, n, title));
  chain.push_back(StoryEvent(m, alwaysTrue, sec.prologue));
  chain.push_back(std::make_shared<EventFunc>(alwaysTrue, [n](GlobalMapScene& map) { AppearUnitOnMap(map, n); }));
  chain.push_back(std::make_shared<EventFunc>(alwaysTrue, LoadLastOrganizedParty));
  if (n == 3) {
    chain.push_back(std::make_shared<EventFunc>(
        alwaysTrue, [](GlobalMapScene& map) { AddDistantParty(map, {5, 6, 7, 8}, 3); }));
  }
  // Without the preparation screen the mission starts straight away, as its
  // sortie would start it.
  if (h.makePreparation) {
    auto entry = std::make_shared<int64>(0);
    chain.push_back(std::make_shared<EventBase>(
        alwaysTrue, [m, entry, make = h.makePreparation] { return make(*m, entry); }));
  } else {
    chain.push_back(std::make_shared<EventFunc>(alwaysTrue, [](GlobalMapScene& map) {
      map.isReadOnly = true;
      TurnEnd(map);
    }));
  }
  // Without the game-over screen the chapter restarts at once.
  chain.push_back(HookEvent(m, IsPlayerAnnihilated, h.makeGameover, RetryChapter));
  chain.push_back(std::make_shared<EventBase>(P, [m] { return std::make_shared<MissionCompleteScene>(m); }));
  if (n == 7) chain.push_back(StoryEvent(m, IsThirdEnemyPartyDefeated, "#chapter07_movestart"));
  chain.push_back(StoryEvent(m, P, sec.epilogue));
  chain.push_back(std::make_shared<EventBase>(P, [m] { return std::make_shared<MissionResultScene>(m); }));
  if (!sec.epilogue2.empty()) chain.push_back(StoryEvent(m, P, sec.epilogue2));
  chain.push_back(HookEvent(m, P, h.makeChapterEndSave, [](GlobalMapScene& map) { map.isCleared = true; }));
  return chain;
}

}  // namespace

int64 NextChapterWithContent(int64 n) {
  while (n <= LastChapter && !HasChapterMap(n)) ++n;
  return n;
}

std::shared_ptr<GlobalMapScene> BuildChapter(int64 n, GameState& state) {
  // Chapters 13 and 15 tell no story of their own: the campaign goes on with
  // the next one that does.
  if (n >= 1 && !HasChapterMap(n)) {
    const int64 next = NextChapterWithContent(n);
    if (next > LastChapter) {
      Info("chapter %d: the campaign is over\n", n);
      if (chapterSceneHooks.onCampaignEnd) chapterSceneHooks.onCampaignEnd(state);
      return nullptr;
    }
    Info("chapter %d has no content: on to chapter %d\n", n, next);
    state.CurrentChapterIndex = next;
    n = next;
  }
  if (!HasChapterMap(n)) StopProgram(Sprintf("chapter %d has no content", n));
  ChapterEnemies parties = GetEnemyParty(n, state);
  ChapterMap c = GetChapterMap(n);

  std::shared_ptr<GlobalMapScene> m = NewGlobalMapScene();
  m->gameState = &state;
  m->chapter = n;
  m->clearTarget = std::string(c.clearLabel);
  m->background = data::LoadImage(c.mapPicture);
  m->battleBackground = data::LoadImage(c.battlePicture);
  m->chapterBgm = c.music;

  MapInfo& mi = m->initialMapInfo;
  mi.SetMap(std::move(c.spots), c.routes);
  mi.party = std::move(parties.party);
  mi.phase = Player;
  mi.turn = 0;
  static_cast<MapCursorState&>(mi) = MapCursorState{};
  mi.mapCursorStateType = c.initialCursor;

  m->event = Chain(m.get(), n, GetChapterInfo(n).title, c.clear);
  if (parties.makeMonsterEvents) {
    for (auto& e : parties.makeMonsterEvents(*m)) m->event.push_back(std::move(e));
  }
  return m;
}

void RegisterCampaign() {
  chapterBuilder = BuildChapter;
  RegisterMonsters();
  mapHooks.rosterUnits = [](GameState* state) {
    std::vector<Unit*> units;
    if (!state) return units;
    for (Unit& u : state->UnitList) units.push_back(&u);
    return units;
  };
  mapHooks.goToNextChapter = [](GameState* state) {
    if (state) state->GoToNextChapter();
  };
  mapHooks.saveFormation = [](GlobalMapScene& m) {
    if (!m.gameState) return;
    std::vector<SavedParty> formation;
    for (const Party& p : m.mapInfo.party[Player]) formation.push_back(ToSavedParty(p));
    m.gameState->LastOrganizedParty = std::move(formation);
  };
}

}  // namespace vs
