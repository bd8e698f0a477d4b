#pragma once
// The campaign as code: for a chapter number, its map scene with the start
// state and the ordered chain of chapter events that carries the player from
// the title card through the mission to the save screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaign/gamestate.h"
#include "map/model/event.h"
#include "map/model/globalmapscene.h"

namespace vs {

constexpr int64 MaxPartyCount = 4;  // player parties on a map
constexpr int64 LastChapter = 18;

// The first chapter from n on that has content; past the last chapter when none.
int64 NextChapterWithContent(int64 n);

// The scenes of the chain that live in other modules or layers. The screens
// register theirs at start-up; while a hook is empty the chain does the
// least that keeps a chapter playable (the stand-ins beside the chain in the .cpp).
struct ChapterSceneHooks {
  std::function<std::shared_ptr<Scene>(GlobalMapScene&)> makeGameover;
  // The pre-sortie menu after the deployment. Each firing gets a fresh menu;
  // the chain keeps `entry` for the build, so after a restart the menu opens
  // on the entry the last one was left on.
  std::function<std::shared_ptr<Scene>(GlobalMapScene&, std::shared_ptr<int64> entry)> makePreparation;
  // The save screen at a chapter's end; leaving it marks the map cleared.
  std::function<std::shared_ptr<Scene>(GlobalMapScene&)> makeChapterEndSave;
  // After the last chapter: what the game shows once the campaign is over
  // (it installs the next scene).
  std::function<void(GameState&)> onCampaignEnd;
};
extern ChapterSceneHooks chapterSceneHooks;

// No Player party stands on the map, and the map is not read-only.
bool IsPlayerAnnihilated(GlobalMapScene& m);
// Chapter 7's mid-mission story: the third Enemy party is down while the
// Enemy phase looks for due events in the free-cursor state.
bool IsThirdEnemyPartyDefeated(GlobalMapScene& m);

// The event functions of the chain.
// Every unit of the unit table that joins by chapter c and is not in the
// roster yet joins it as an independent copy; the names of those the roster
// has no room for, in table order.
std::vector<std::string> AppearUnit(GameState& state, int64 c);
// The same for the map's campaign; anyone left out is named in a story scene
// (the roster-full line), which the event installs.
void AppearUnitOnMap(GlobalMapScene& m, int64 c);
// The stored formation becomes the map's Player parties; a party stored off
// the map, or on a spot that a party of another camp holds, starts on spot 0,
// and one left without roster units stays away.
void LoadLastOrganizedParty(GlobalMapScene& m);
// A detached Player party of the roster units with the ids on spot v, unless
// any of them is already deployed or none is in the roster; the last party
// makes room for it.
void AddDistantParty(GlobalMapScene& m, const std::vector<UnitId>& ids, int64 v);

// Builds chapter n's map scene for the campaign state; the map's Reset then
// copies the start state in. A chapter without content moves the campaign on
// to the next one that has it; past the last chapter the campaign ends
// (onCampaignEnd) and there is no map.
std::shared_ptr<GlobalMapScene> BuildChapter(int64 n, GameState& state);
// Registers BuildChapter as the campaign state's chapter builder, the wild
// monsters' generator, and the campaign's side of the map's hooks (roster,
// next chapter, formation).
void RegisterCampaign();

}  // namespace vs
