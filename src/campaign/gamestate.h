#pragma once
// The campaign state: one play-through's chapter number, roster, gold, spare
// orbs, last formation and the wild-monster names still to give, with the live
// map scene of the current chapter. g.currentGameState holds the one in play.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/model/globalmapscene.h"
#include "platform/image.h"
#include "rules/orb.h"
#include "rules/party.h"
#include "rules/unit.h"
#include "shell/main.h"
#include "shell/recordstream.h"
#include "shell/util.h"

namespace vs {

// The stored form of one player party: its units' ids in order and its start spot.
struct SavedParty {
  std::vector<UnitId> Member;
  int64 Place = 0;

  // "{[0 1 2] 0}", for the log.
  std::string String() const;
};

inline const rs::RecordType& DescribeRecord(rs::Tag<SavedParty>) {
  static const rs::RecordType t = rs::Record<SavedParty>("SavedParty", rs::Field("Member", &SavedParty::Member),
                                                         rs::Field("Place", &SavedParty::Place));
  return t;
}

constexpr int64 NewGameGold = 500;

struct GameState {
  int64 CurrentChapterIndex = 1;  // 1-based
  // Rebuilt from CurrentChapterIndex, never saved.
  std::shared_ptr<GlobalMapScene> currentChapter;
  // In joining order. Map parties point at these units, so the roster never
  // moves one (a deque) and holds at most RosterCapacity; add through JoinUnit.
  UnitRoster UnitList;
  int64 Gold = 0;
  std::array<int64, OrbCount> UnusedOrbList{};  // spare orbs by catalogue index
  std::vector<SavedParty> LastOrganizedParty;   // one entry per player party
  std::vector<std::string> UnusedMonsterName;

  // Builds the current chapter afresh, restarts it (which makes its map the
  // current scene and fires its first event), then gives every roster unit
  // full hit points and a clean battle state.
  void ResetChapter();
  // The next chapter, built and restarted; the map's restart clears the
  // roster's battle state itself.
  void GoToNextChapter();
  // Brings the stored arts of every roster unit up to date with the art table;
  // a unit keeps its own art levels.
  void UpdateSavedInfo();
  // The current chapter's map; nothing without one.
  void Draw(platform::Image& screen);

  // The first roster unit with the id, or null.
  Unit* FindUnit(UnitId id);
  // Appends a copy to the roster and returns where it stands; null (with a
  // warning) when the roster is full, so no stored unit can ever move. A unit
  // whose id a roster unit already has (a monster recruited again) joins
  // under NewUnitId: formations know units by id alone.
  Unit* JoinUnit(Unit u);
  // No unit can join any more.
  bool IsRosterFull() const { return static_cast<int64>(UnitList.size()) >= RosterCapacity; }
  // The smallest id past the unit table and the monster templates that no
  // roster unit has.
  UnitId NewUnitId() const;
};

inline const rs::RecordType& DescribeRecord(rs::Tag<GameState>) {
  static const rs::RecordType t = rs::Record<GameState>(
      "GameState", rs::Field("CurrentChapterIndex", &GameState::CurrentChapterIndex),
      rs::Field("UnitList", &GameState::UnitList), rs::Field("Gold", &GameState::Gold),
      rs::Field("UnusedOrbList", &GameState::UnusedOrbList),
      rs::Field("LastOrganizedParty", &GameState::LastOrganizedParty),
      rs::Field("UnusedMonsterName", &GameState::UnusedMonsterName));
  return t;
}

// The wild-monster names of a new campaign, in the order they are given.
extern const std::array<const char*, 43> InitialMonsterNames;

// A new campaign: chapter 1, an empty roster, 500 gold, no spare orbs, one
// stored party of units 0, 1 and 2 on spot 0, every monster name; chapter 1 is
// already built and restarted. Store it as g.currentGameState once it returns.
std::shared_ptr<GameState> MakeGameState();

// The chapter builder: the map scene of a chapter number for a campaign state.
// It lives above this file and registers itself here; while none is
// registered, GetChapter gives null and a campaign has no map.
using ChapterBuilder = std::function<std::shared_ptr<GlobalMapScene>(int64 chapter, GameState& state)>;
extern ChapterBuilder chapterBuilder;
std::shared_ptr<GlobalMapScene> GetChapter(int64 chapter, GameState& state);

// The stored form of a player party; a party of another camp ends the process.
SavedParty ToSavedParty(const Party& p);
// A player party on the stored spot whose members are the first units of the
// state's roster with the stored ids; an id the roster lacks is left out,
// with a warning (the party may end up empty).
Party ToParty(const SavedParty& s, GameState& state);
// The same, over the game's current campaign state.
Party ToParty(const SavedParty& s);

// A party in its natural form for the log.
std::string PartyString(const Party& p);

}  // namespace vs
