// The whole campaign over the real tables and screens, driven by the pad as a
// player would: a new game from the title, every chapter's chain from its
// title card to its save screen, and the end of the campaign.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "campaign/chapterbuilder.h"
#include "campaign/chaptermap.h"
#include "campaign/missionresult.h"
#include "campaign/missionscenes.h"
#include "campaign/storyscene.h"
#include "harness/harness.h"
#include "map/maphooks.h"
#include "map/model/globalmapscene.h"
#include "realcampaign.h"
#include "screens/creditscene.h"
#include "screens/gameoverscene.h"
#include "screens/preparationscene.h"
#include "screens/saveloadscene.h"
#include "screens/startup.h"
#include "screens/titlescene.h"
#include "shell/graphicutil.h"
#include "shell/transitionscene.h"

namespace vs {
namespace {

std::string KindOf(const Scene* s) {
  if (!s) return "none";
  if (dynamic_cast<const TitleScene*>(s)) return "title";
  if (dynamic_cast<const ChapterTitleScene*>(s)) return "card";
  if (dynamic_cast<const AdventureScene*>(s)) return "story";
  if (dynamic_cast<const PreparationScene*>(s)) return "prep";
  if (dynamic_cast<const GameoverScene*>(s)) return "gameover";
  if (dynamic_cast<const MissionCompleteScene*>(s)) return "complete";
  if (dynamic_cast<const MissionResultScene*>(s)) return "result";
  if (auto* sl = dynamic_cast<const SaveLoadScene*>(s)) return sl->isSave ? "save" : "load";
  if (auto* c = dynamic_cast<const CreditScene*>(s)) return c->campaignEnd ? "endcredits" : "credits";
  if (dynamic_cast<const StripeSlideTransitionScene*>(s)) return "slide";
  if (dynamic_cast<const GlobalMapScene*>(s)) return "map";
  return "other";
}

// One firing of a chapter event: its place in the chain and what it did.
struct Firing {
  int64 chapter;
  std::size_t index;
  std::string kind;  // the scene it installed, or "func"
};

// Passes everything to the chain's event and writes down each firing.
class RecordedEvent : public Event {
 public:
  RecordedEvent(std::shared_ptr<Event> inner, int64 chapter, std::size_t index, std::vector<Firing>* log)
      : inner(std::move(inner)), chapter(chapter), index(index), log(log) {}
  bool Occur(GlobalMapScene& m) override {
    const Scene* before = g.scene.get();
    const bool r = inner->Occur(m);
    const Scene* after = g.scene.get();
    log->push_back({chapter, index, after == before || after == &m ? "func" : KindOf(after)});
    return r;
  }
  void Reset(GlobalMapScene& m) override { inner->Reset(m); }
  bool WillOccur(GlobalMapScene& m) override { return inner->WillOccur(m); }

 private:
  std::shared_ptr<Event> inner;
  int64 chapter;
  std::size_t index;
  std::vector<Firing>* log;
};

// The chain of chapter n as the builder lays it out, one kind per event.
std::vector<std::string> ChainKinds(int64 n) {
  std::vector<std::string> k = {"card", "story", "func", "func"};
  if (n == 3) k.push_back("func");  // the detached party
  k.insert(k.end(), {"prep", "gameover", "complete"});
  if (n == 7) k.push_back("story");  // the mid-mission story
  k.insert(k.end(), {"story", "result"});
  if (n == 2 || n == 3 || n == 6 || n == 7) k.push_back("story");
  k.push_back("save");
  return k;
}

// What the walk should see fire in chapter n: every event but the game
// over, in list order, except that chapter 7's mid-mission story comes
// before the clear.
std::vector<std::string> ExpectedFirings(int64 n) {
  std::vector<std::string> kinds = ChainKinds(n), want;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == "gameover") continue;
    want.push_back(std::to_string(i) + ":" + kinds[i]);
  }
  if (n == 7) {
    auto complete = std::find_if(want.begin(), want.end(), [](const std::string& f) { return f.ends_with(":complete"); });
    std::iter_swap(complete, complete + 1);
  }
  return want;
}

std::vector<UnitId> TableIdsBy(int64 n) {
  std::vector<UnitId> ids;
  for (const Unit& u : UnitList) {
    if (u.Chapter > 0 && u.Chapter <= n) ids.push_back(u.Id);
  }
  return ids;
}

void Down(Party& p) {
  for (Unit* u : p.member) u->hitPoint = 0;
}

class CampaignWalk : public test::RealCampaign {
 protected:
  void SetUp() override {
    test::RealCampaign::SetUp();
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
    savedMapHooks = mapHooks;
    savedChapterHooks = chapterSceneHooks;
    savedStartup = startupHooks;
    mapHooks = MapHooks{};
    startupHooks = GameStartupHooks();
    random.Seed(20240601);
    HighSpeedMode = false;
    // Every chapter's events go through the recorder.
    chapterBuilder = [this](int64 n, GameState& s) {
      auto m = BuildChapter(n, s);
      if (!m) return m;
      built.push_back(m->chapter);
      chainSize[m->chapter] = m->event.size();
      for (std::size_t i = 0; i < m->event.size(); ++i) {
        m->event[i] = std::make_shared<RecordedEvent>(m->event[i], m->chapter, i, &firings);
      }
      return m;
    };
  }
  void TearDown() override {
    mapHooks = savedMapHooks;
    chapterSceneHooks = savedChapterHooks;
    startupHooks = savedStartup;
    HighSpeedMode = false;
    lastChosenMenuIndex.clear();
    test::RealCampaign::TearDown();
  }

  GlobalMapScene* Map() {
    return g.currentGameState ? g.currentGameState->currentChapter.get() : nullptr;
  }

  // What a player does on the current screen this frame.
  std::vector<AbstractGamepadButton> Decide() {
    Scene* s = g.scene.get();
    const std::string kind = KindOf(s);
    if (kind == "title" || kind == "result") return {A};
    if (kind == "card" || kind == "story" || kind == "complete") return {Y};
    if (kind == "endcredits") return {B};
    if (auto* prep = dynamic_cast<PreparationScene*>(s)) {
      return {prep->chosenMenu == PreparationMenu::Go ? A : Y};
    }
    if (auto* sl = dynamic_cast<SaveLoadScene*>(s)) {
      if (!sl->isSave) return {A};  // load the latest slot, skipping the fade
      // The last chapter's end is saved into the first slot, to be loaded later.
      const bool last = Map() && Map()->chapter == LastChapter;
      if (last && (!sl->dataSet.slot[0] || sl->dialogueState != SaveLoadDialogueNone)) return {A};
      return {B};
    }
    if (GlobalMapScene* m = dynamic_cast<GlobalMapScene*>(s)) return OnTheMap(*m);
    return {};
  }

  // On the map in mission: the clear predicate's foes fall (chapter 7 first
  // downs its third enemy party and ends the turn, for its mid-mission story).
  std::vector<AbstractGamepadButton> OnTheMap(GlobalMapScene& m) {
    if (!m.isInMission || m.isReadOnly) return {};
    MapInfo& mi = m.mapInfo;
    if (m.chapter == 7 && !sawMoveStart) {
      if (mi.party[Enemy].size() < 3) {
        ADD_FAILURE() << "chapter 7 has no third enemy party";
        return {};
      }
      Down(mi.party[Enemy][2]);
      if (GetChapterMap(7).clear(m)) ADD_FAILURE() << "the third party alone clears chapter 7";
      if (mi.mapCursorStateType == WholeMenu) return {A};  // its first item ends the turn
      if (mi.phase == Player && mi.mapCursorStateType == FocusVertex) return {X};
      return {};
    }
    const ClearPredicate clear = GetChapterMap(m.chapter).clear;
    if (clear(m)) return {};
    EXPECT_TRUE(mi.phase == Player || m.chapter == 7) << "chapter " << m.chapter << " left the player phase";
    for (Camp c : {Enemy, ThirdForce}) {
      for (Party& p : mi.party[c]) {
        if (clear == AreAllEnemyDead || (clear == AreAllBossDead && p.isBoss)) Down(p);
      }
    }
    if (clear == IsReachedGoal) {
      for (int64 v = 0; v < mi.VertexCount(); ++v) {
        if (!(*mi.vertex)[static_cast<std::size_t>(v)].isGoal) continue;
        for (Party* p : mi.GetPartyListAt(v)) {
          if (p->camp == Player) continue;
          Down(*p);
          p->place = Heaven;  // as a lost battle sends it off
        }
        mi.party[Player].front().place = v;
        break;
      }
    }
    EXPECT_TRUE(clear(m)) << "chapter " << m.chapter;
    return {};
  }

  std::vector<Firing> firings;
  std::vector<int64> built;
  std::map<int64, std::size_t> chainSize;
  bool sawMoveStart = false;

 private:
  MapHooks savedMapHooks;
  ChapterSceneHooks savedChapterHooks;
  StartupHooks savedStartup;
};

TEST_F(CampaignWalk, EveryChapterFromANewGameToTheCreditsAndTheTitle) {
  test::ScratchDir dir;
  test::LogCapture log;
  test::SceneRunner run(NewTitleScene(false));

  std::vector<std::string> screens;  // every screen shown, in turn (slides and maps left out)
  std::map<int64, std::vector<UnitId>> rosterAtMenu;
  std::map<int64, std::string> deployedAtMenu;  // the Player parties as "{ids @spot}"
  std::vector<AbstractGamepadButton> held;
  constexpr int MaxFrames = 10000;
  int endTitles = 0;
  for (int frame = 0; frame < MaxFrames && endTitles < 2; ++frame) {
    // Each press is let go on the next frame, so every press is a fresh one.
    held = held.empty() ? Decide() : std::vector<AbstractGamepadButton>{};
    run.Run(1, {{run.Frame() + 1, held}});
    ASSERT_FALSE(run.lastError) << run.lastError->text;

    const std::string kind = KindOf(g.scene.get());
    if (kind != "slide" && kind != "map" && (screens.empty() || screens.back() != kind)) {
      screens.push_back(kind);
      if (kind == "story" && Map() && Map()->chapter == 7 && Map()->isInMission) sawMoveStart = true;
      if (kind == "prep" && Map()) {
        std::vector<UnitId> ids;
        for (const Unit& u : g.currentGameState->UnitList) ids.push_back(u.Id);
        rosterAtMenu[Map()->chapter] = ids;
        std::string parties;
        for (const Party& p : Map()->mapInfo.party[Player]) {
          parties += "{";
          for (const Unit* u : p.member) parties += std::to_string(u->Id) + " ";
          parties += "@" + std::to_string(p.place) + "}";
        }
        deployedAtMenu[Map()->chapter] = parties;
      }
      // The title after the end credits: once after the chain, once after the load.
      if (kind == "title" && screens.size() > 1 && screens[screens.size() - 2] == "endcredits") ++endTitles;
    }
  }
  ASSERT_EQ(endTitles, 2) << "the walk did not reach the end; last screen: " << screens.back();

  const std::vector<int64> chapters = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 17, 18};
  EXPECT_EQ(built, chapters);
  for (int64 n : chapters) {
    SCOPED_TRACE("chapter " + std::to_string(n));
    std::vector<std::string> got;
    for (const Firing& f : firings) {
      if (f.chapter == n) got.push_back(std::to_string(f.index) + ":" + f.kind);
    }
    EXPECT_EQ(got, ExpectedFirings(n));
    EXPECT_GE(chainSize[n], ChainKinds(n).size()) << "the wild-monster events follow the chain";
    EXPECT_EQ(rosterAtMenu[n], TableIdsBy(n)) << "the roster when the menu opens";
    // The stored formation (and in chapter 3 the detached party) is deployed.
    EXPECT_EQ(deployedAtMenu[n], n == 3 ? "{0 1 2 @0}{5 6 7 8 @3}" : "{0 1 2 @0}");
  }

  // After the last save: the credits, then the title on "つづきから" (a save
  // was made); loading that chapter-end save plays the same end.
  ASSERT_GE(screens.size(), 6u);
  const std::vector<std::string> end(screens.end() - 6, screens.end());
  EXPECT_EQ(end, (std::vector<std::string>{"save", "endcredits", "title", "load", "endcredits", "title"}));
  auto title = std::dynamic_pointer_cast<TitleScene>(g.scene);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->chosen, FromSaveData);
  EXPECT_TRUE(lastChosenMenuIndex.empty());

  std::string errors;
  for (const std::string& line : log.Lines()) {
    if (line.find("[Error]") != std::string::npos || line.find("シナリオにセクション") != std::string::npos) {
      errors += line + "\n";
    }
  }
  EXPECT_EQ(errors, "");
}

}  // namespace
}  // namespace vs
