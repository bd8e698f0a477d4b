/*
 * Tests the campaign state: how a new campaign and its chapters are built, how the roster joins
 * units and maps saved parties to live ones, how fresh unit ids are found, how saved arts are
 * refreshed from the art table, and what a save record keeps. The fixture swaps the global chapter
 * builder for one that records each chapter it builds and gives every map a counting driver, so
 * tests can see when a map was built, restarted and drawn. The global scene and game state are
 * saved before each test and put back after it.
 */
#include "campaign/gamestate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "../rules/tables.h"
#include "harness/harness.h"
#include "shell/logger.h"

namespace vs {
namespace {

// A map driver that notes each restart, as the real one makes the map current.
struct RestartDriver : GlobalMapSceneDriver {
  // Counts draws so a test can tell that the state's Draw reached this map.
  void Draw(GlobalMapScene&, platform::Image&) override { draws += 1; }
  MaybeError Update(GlobalMapScene&) override { return std::nullopt; }
  // Counts restarts across every map the builder makes; shared_from_this works because the builder
  // creates each map with make_shared.
  void Reset(GlobalMapScene& m) override {
    resets += 1;
    g.scene = m.shared_from_this();
  }
  void ReturnToMap(GlobalMapScene&, bool) override {}
  void FinishedBattle(GlobalMapScene&, bool) override {}
  int resets = 0, draws = 0;
};

// Every test here runs against the real tables, and the globals it overwrites are restored in
// TearDown.
class CampaignState : public test::RealTables {
 protected:
  void SetUp() override {
    test::RealTables::SetUp();
    savedScene = g.scene;
    savedState = g.currentGameState;
    // Each built chapter number is appended to `built` (a rebuild of the same chapter appears
    // twice), and every map shares the one driver, so its counts add up over a whole test.
    chapterBuilder = [this](int64 chapter, GameState& state) {
      built.push_back(chapter);
      auto m = std::make_shared<GlobalMapScene>();
      m->chapter = chapter;
      m->gameState = &state;
      m->driver = driver;
      return m;
    };
  }
  void TearDown() override {
    // The builder lambda captures this fixture, so it is cleared before the fixture goes away.
    chapterBuilder = nullptr;
    g.scene = savedScene;
    g.currentGameState = savedState;
    test::RealTables::TearDown();
  }

  std::shared_ptr<RestartDriver> driver = std::make_shared<RestartDriver>();
  std::vector<int64> built;
  std::shared_ptr<Scene> savedScene;
  std::shared_ptr<GameState> savedState;
};

// A new campaign starts in chapter 1 with 500 gold, an empty roster, no orbs, one saved party of
// units 0, 1 and 2 at place 0, and 43 monster names.
TEST_F(CampaignState, NewCampaignStartsChapterOneWithItsMapCurrent) {
  auto s = MakeGameState();
  EXPECT_EQ(s->CurrentChapterIndex, 1);
  EXPECT_EQ(s->Gold, 500);
  EXPECT_TRUE(s->UnitList.empty());
  for (int64 n : s->UnusedOrbList) EXPECT_EQ(n, 0);
  ASSERT_EQ(s->LastOrganizedParty.size(), 1u);
  EXPECT_EQ(s->LastOrganizedParty[0].Member, (std::vector<UnitId>{0, 1, 2}));
  EXPECT_EQ(s->LastOrganizedParty[0].Place, 0);

  ASSERT_EQ(s->UnusedMonsterName.size(), 43u);
  EXPECT_EQ(s->UnusedMonsterName.front(), "パイン");
  EXPECT_EQ(s->UnusedMonsterName[1], "アプリコット");
  EXPECT_EQ(s->UnusedMonsterName[22], "ヴァサーストフ");
  EXPECT_EQ(s->UnusedMonsterName.back(), "タンザナイト");
  // A set as large as the vector means no name is listed twice.
  EXPECT_EQ(std::set<std::string>(s->UnusedMonsterName.begin(), s->UnusedMonsterName.end()).size(), 43u);

  // Built for chapter 1, restarted once, and that restart made it current.
  EXPECT_EQ(built, (std::vector<int64>{1}));
  ASSERT_NE(s->currentChapter, nullptr);
  EXPECT_EQ(s->currentChapter->gameState, s.get());
  EXPECT_EQ(driver->resets, 1);
  EXPECT_EQ(g.scene, s->currentChapter);
  // The caller, not MakeGameState, installs the state.
  EXPECT_NE(g.currentGameState, s);
  // With no scene current, the game draws the state's map.
  platform::Image screen;
  s->Draw(screen);
  EXPECT_EQ(driver->draws, 1);
}

// GoToNextChapter builds chapter 2 and leaves the units as they were, while ResetChapter rebuilds
// the same chapter and heals its units.
TEST_F(CampaignState, ResetRestoresTheRosterWhileNextChapterLeavesIt) {
  auto s = MakeGameState();
  Unit* u = s->JoinUnit(UnitList.at(0));
  ASSERT_NE(u, nullptr);
  u->Level = 5;
  u->hitPoint = 1;
  u->status[Poisoned].isValid = true;

  s->GoToNextChapter();
  EXPECT_EQ(s->CurrentChapterIndex, 2);
  EXPECT_EQ(s->currentChapter->chapter, 2);
  EXPECT_EQ(driver->resets, 2);
  EXPECT_EQ(u->hitPoint, 1);  // the roster is left to the map's own restart
  EXPECT_TRUE(u->status[Poisoned].isValid);

  s->ResetChapter();
  EXPECT_EQ(built, (std::vector<int64>{1, 2, 2}));
  EXPECT_EQ(driver->resets, 3);
  // ResetChapter heals the unit from 1 hit point to full and clears the poison, but keeps the
  // level of 5.
  EXPECT_EQ(u->hitPoint, u->GetMaxHitPoint());
  EXPECT_FALSE(u->status[Poisoned].isValid);
  EXPECT_EQ(u->Level, 5);
}

// With no builder there is no map, yet drawing does nothing harmful and the chapter index still
// advances.
TEST_F(CampaignState, WithoutABuilderThereIsNoMapAndNothingToDraw) {
  chapterBuilder = nullptr;
  auto s = MakeGameState();
  EXPECT_EQ(s->currentChapter, nullptr);
  platform::Image screen;
  s->Draw(screen);  // must not fail
  s->GoToNextChapter();
  EXPECT_EQ(s->CurrentChapterIndex, 2);
}

// Each pointer that JoinUnit returned still points at its element after the roster is full, so
// pointers taken earlier stay valid while more units join.
TEST_F(CampaignState, RosterUnitsNeverMoveAndTheRosterStopsAtItsRoom) {
  GameState s;
  std::vector<Unit*> seen;
  for (int64 i = 0; i < RosterCapacity; ++i) {
    Unit u;
    u.Id = i;
    Unit* at = s.JoinUnit(u);
    ASSERT_NE(at, nullptr) << i;
    seen.push_back(at);
  }
  for (int64 i = 0; i < RosterCapacity; ++i) {
    EXPECT_EQ(seen[static_cast<size_t>(i)], &s.UnitList[static_cast<size_t>(i)]) << i;
  }
  Unit extra;
  extra.Name = "余り";
  test::LogCapture log;
  // The join past capacity returns null, leaves the size unchanged, and logs the refused unit's
  // name.
  EXPECT_EQ(s.JoinUnit(extra), nullptr);
  EXPECT_EQ(static_cast<int64>(s.UnitList.size()), RosterCapacity);
  EXPECT_NE(log.Text().find("余り"), std::string::npos);
}

// The roster holds ids 3, 1, 3, 2 at indices 0 to 3, so the saved order {3, 2, 1} resolves to
// indices 0, 3, 1; the duplicate 3 at index 2 is never chosen.
TEST_F(CampaignState, StoredPartiesGoByTheFirstUnitOfEachId) {
  GameState s;
  for (UnitId id : {3, 1, 3, 2}) {
    Unit u;
    u.Id = id;
    u.Name = "u" + std::to_string(s.UnitList.size());
    s.JoinUnit(u);
  }
  Party p = ToParty(SavedParty{{3, 2, 1}, 7}, s);
  EXPECT_EQ(p.camp, Player);
  EXPECT_EQ(p.place, 7);
  ASSERT_EQ(p.member.size(), 3u);
  EXPECT_EQ(p.member[0], &s.UnitList[0]);  // not the second unit with id 3
  EXPECT_EQ(p.member[1], &s.UnitList[3]);
  EXPECT_EQ(p.member[2], &s.UnitList[1]);
  EXPECT_EQ(p.idInCamp, 0);
  EXPECT_EQ(p.baseExp, 0);
  EXPECT_FALSE(p.hasMoved || p.healed || p.isBoss);
  EXPECT_EQ(p.strategy, nullptr);

  // The round trip gives back the same ids in the same order, along with the place.
  SavedParty back = ToSavedParty(p);
  EXPECT_EQ(back.Member, (std::vector<UnitId>{3, 2, 1}));
  EXPECT_EQ(back.Place, 7);

  Party empty;
  empty.place = 4;
  SavedParty none = ToSavedParty(empty);
  EXPECT_TRUE(none.Member.empty());
  EXPECT_EQ(none.Place, 4);

  // Without a state of its own, the game's current state is the roster.
  g.currentGameState = std::make_shared<GameState>();
  Unit u;
  u.Id = 9;
  g.currentGameState->JoinUnit(u);
  // With no state given, the roster searched is the one in g.currentGameState.
  Party q = ToParty(SavedParty{{9}, 0});
  ASSERT_EQ(q.member.size(), 1u);
  EXPECT_EQ(q.member[0], &g.currentGameState->UnitList[0]);
}

// Saving an enemy party ends the process with code 1, while unknown ids in a stored party are only
// dropped and logged.
TEST_F(CampaignState, StoringAnEnemyPartyStopsAndAnUnknownIdIsLeftOut) {
  GameState s;
  Unit u;
  u.Id = 1;
  s.JoinUnit(u);
  Party enemy;
  enemy.camp = Enemy;
  // Inside the death test the child logs to stderr so EXPECT_EXIT can match the message; the
  // braces and bracket are escaped because the pattern is a regex.
  EXPECT_EXIT(
      {
        test::LogToStderr();
        ToSavedParty(enemy);
      },
      ::testing::ExitedWithCode(1), "敵部隊が保存されようとしている！\n\\{\\[\\] Enemy");
  // A stored or detached member the roster lacks never ends the game.
  test::LogCapture log;
  // Of ids 5, 1 and 6, only 1 is in the roster; the other two each give a warning, and the place 2
  // is kept.
  Party p = ToParty(SavedParty{{5, 1, 6}, 2}, s);
  ASSERT_EQ(p.member.size(), 1u);
  EXPECT_EQ(p.member[0], &s.UnitList[0]);
  EXPECT_EQ(p.place, 2);
  EXPECT_NE(log.Text().find("[Warn  ] 不正な UnitId(5) のユニットがセーブされた部隊情報に入っていた！\n{[5 1 6] 2}"),
            std::string::npos)
      << log.Text();
  EXPECT_NE(log.Text().find("UnitId(6)"), std::string::npos);
  EXPECT_TRUE(ToParty(SavedParty{{7}, 0}, s).member.empty());
}

// A fresh id is the first free one past the unit table and the monster
// templates, however large the ids a loaded roster holds.
TEST_F(CampaignState, ANewUnitIdIsTheFirstFreeOnePastTheTables) {
  // The expected id is the larger of _unitID and one past the highest table unit id.
  UnitId past = _unitID;
  for (const Unit& t : UnitList) past = std::max(past, t.Id + 1);
  struct Case {
    const char* what;
    std::vector<UnitId> roster;
    UnitId id;
  };
  // A gap is filled, so past, past+2, past+1, past+4 gives past+3; a roster holding the largest
  // UnitId still gives past+1 because the search looks for the first free id, not one past the
  // maximum.
  const Case cases[] = {
      {"an empty roster", {}, past},
      {"table units only", {0, 1, 2}, past},
      {"the first free id taken", {0, past}, past + 1},
      {"a gap is filled", {past, past + 2, past + 1, past + 4}, past + 3},
      {"the largest id there is", {std::numeric_limits<UnitId>::max(), past}, past + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s;
    for (UnitId id : c.roster) {
      Unit u;
      u.Id = id;
      // Units are pushed straight onto UnitList, so these ids are set without going through
      // JoinUnit.
      s.UnitList.push_back(u);
    }
    EXPECT_EQ(s.NewUnitId(), c.id);
  }
}

// A roster unit holding a copy of a table art, changed as a test needs.
class SavedArts : public CampaignState {
 protected:
  // One roster unit carries a copy of the first table art, raised to level 3, in this fixture's
  // own state rather than the global one.
  void SetUp() override {
    CampaignState::SetUp();
    Unit u;
    u.Name = "ディーン";
    u.Art.push_back(ArtList.at(0));
    u.Art[0].Level = 3;
    state.JoinUnit(u);
  }
  Art& stored() { return state.UnitList[0].Art[0]; }
  const Art& row() { return ArtList.at(0); }
  // The captured log lines are returned so tests can count one line per changed field.
  std::vector<std::string> Refresh() {
    test::LogCapture log;
    state.UpdateSavedInfo();
    return log.Lines();
  }
  GameState state;
};

// Changed effect lists are put back to the table's without any log line, and the art's own level
// of 3 is kept.
TEST_F(SavedArts, StatesAreRefreshedSilently) {
  stored().Effect.push_back(Effect{10, 20, 30, 40, Stunned});
  stored().SelfEffect.push_back(Effect{1, 2, 3, 4, Cursed});
  EXPECT_TRUE(Refresh().empty());
  EXPECT_EQ(stored().Effect.size(), row().Effect.size());
  EXPECT_EQ(stored().SelfEffect.size(), row().SelfEffect.size());
  EXPECT_EQ(stored().Level, 3);
}

// The lines follow field order, not the order of the edits: PowerMin comes before PowerMax even
// though PowerMax was changed first.
TEST_F(SavedArts, EachChangedFieldWritesOneLineInFieldOrder) {
  stored().PowerMax += 7;
  stored().PowerMin += 5;
  stored().GuardKill = !row().GuardKill;
  // NaN compares unequal to any value, so this field is always seen as changed and is then given
  // the table's value.
  stored().HitShakeFactorY = std::nan("");
  const auto lines = Refresh();
  ASSERT_EQ(lines.size(), 4u);
  const std::string name = row().Name;
  EXPECT_NE(lines[0].find(Sprintf("Unit ディーン のアーツ %s の PowerMin を更新 %d -> %d", name, row().PowerMin + 5,
                                  row().PowerMin)),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find(Sprintf("の PowerMax を更新 %d -> %d", row().PowerMax + 7, row().PowerMax)),
            std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find(Sprintf("の GuardKill を更新 %t -> %t", !row().GuardKill, row().GuardKill)),
            std::string::npos)
      << lines[2];
  EXPECT_NE(lines[3].find("の HitShakeFactorY を更新 "), std::string::npos) << lines[3];
  EXPECT_EQ(stored().PowerMin, row().PowerMin);
  EXPECT_EQ(stored().PowerMax, row().PowerMax);
  EXPECT_EQ(stored().GuardKill, row().GuardKill);
  EXPECT_EQ(stored().HitShakeFactorY, row().HitShakeFactorY);
  EXPECT_TRUE(Refresh().empty());  // a second pass finds nothing left
}

// The rename is logged under the old name, and every later line uses the new one; Arm and Level
// are left alone.
TEST_F(SavedArts, ARenamedArtGoesByItsNewNameInEveryLaterLine) {
  stored().Name = "旧い名前";
  stored().Accuracy = row().Accuracy + 1;
  stored().Arm = Whip;  // never refreshed, nor the level
  const auto lines = Refresh();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Unit ディーン のアーツ 旧い名前 の名前を更新 旧い名前 -> " + row().Name), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("のアーツ " + row().Name + " の Accuracy を更新"), std::string::npos) << lines[1];
  EXPECT_EQ(stored().Name, row().Name);
  EXPECT_EQ(stored().Arm, Whip);
  EXPECT_EQ(stored().Level, 3);
}

// An id past the end of the table has no row to compare against, so the art keeps its changed
// value and nothing is logged.
TEST_F(SavedArts, AnArtMissingFromTheTableStaysAsItIs) {
  stored().Id = static_cast<int64>(ArtList.size()) + 10;
  stored().PowerMin = -1;
  EXPECT_TRUE(Refresh().empty());
  EXPECT_EQ(stored().PowerMin, -1);
}

// Campaign fields survive an Encode and Decode round trip, including a late orb slot at index 58,
// while the map pointer comes back null and the unit's 17 hit points come back as 0.
TEST_F(CampaignState, SaveRecordKeepsTheCampaignButNotTheMapOrBattleState) {
  GameState s;
  s.CurrentChapterIndex = 4;
  s.Gold = 12345;
  s.UnusedOrbList[0] = 2;
  s.UnusedOrbList[58] = 7;
  s.LastOrganizedParty = {SavedParty{{0, 1}, 3}, SavedParty{{}, 0}};
  s.UnusedMonsterName = {"パイン", "ルビー"};
  s.currentChapter = std::make_shared<GlobalMapScene>();
  Unit* u = s.JoinUnit(UnitList.at(1));
  u->Level = 8;
  u->Exp = 321;
  u->hitPoint = 17;

  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(test::ErrorText(rs::Encode(s, bytes)), "");
  GameState back;
  ASSERT_EQ(test::ErrorText(rs::Decode(bytes, back)), "");
  EXPECT_EQ(back.CurrentChapterIndex, 4);
  EXPECT_EQ(back.Gold, 12345);
  EXPECT_EQ(back.UnusedOrbList, s.UnusedOrbList);
  ASSERT_EQ(back.LastOrganizedParty.size(), 2u);
  EXPECT_EQ(back.LastOrganizedParty[0].Member, (std::vector<UnitId>{0, 1}));
  EXPECT_EQ(back.LastOrganizedParty[0].Place, 3);
  EXPECT_TRUE(back.LastOrganizedParty[1].Member.empty());
  EXPECT_EQ(back.UnusedMonsterName, s.UnusedMonsterName);
  EXPECT_EQ(back.currentChapter, nullptr);
  ASSERT_EQ(back.UnitList.size(), 1u);
  EXPECT_EQ(back.UnitList[0].Name, u->Name);
  EXPECT_EQ(back.UnitList[0].Level, 8);
  EXPECT_EQ(back.UnitList[0].Exp, 321);
  EXPECT_EQ(back.UnitList[0].Art.size(), u->Art.size());
  EXPECT_EQ(back.UnitList[0].hitPoint, 0);
}

}  // namespace
}  // namespace vs
