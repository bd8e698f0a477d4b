// The whole campaign over the real tables and screens, driven by the pad as a
// player would: a new game from the title, every chapter's chain from its
// title card to its save screen, and the end of the campaign. A second walk
// saves at every chance, loses two missions on purpose and loads its saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "battle/battlescene.h"
#include "campaign/chapterbuilder.h"
#include "campaign/chapterinfo.h"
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
#include "screens/organizationscene.h"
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

void KnockOut(Party& p) {
  for (Unit* u : p.member) u->hitPoint = 0;
}

std::vector<UnitId> MemberIds(const Party& p) {
  std::vector<UnitId> ids;
  for (const Unit* u : p.member) ids.push_back(u->Id);
  return ids;
}

// A party as "{ids @spot}", and the map's Player parties in a row of those.
std::string PartyText(const Party& p) {
  std::string s = "{";
  for (const Unit* u : p.member) s += std::to_string(u->Id) + " ";
  return s + "@" + std::to_string(p.place) + "}";
}

std::string Deployed(const GlobalMapScene& m) {
  std::string parties;
  for (const Party& p : m.mapInfo.party[Player]) parties += PartyText(p);
  return parties;
}

std::string FormationText(const std::vector<SavedParty>& formation) {
  std::string s;
  for (const SavedParty& p : formation) s += p.String();
  return s;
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
  virtual std::vector<AbstractGamepadButton> Decide() {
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
      KnockOut(mi.party[Enemy][2]);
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
        if (clear == AreAllEnemyDead || (clear == AreAllBossDead && p.isBoss)) KnockOut(p);
      }
    }
    if (clear == IsReachedGoal) {
      for (int64 v = 0; v < mi.VertexCount(); ++v) {
        if (!(*mi.vertex)[static_cast<std::size_t>(v)].isGoal) continue;
        for (Party* p : mi.GetPartyListAt(v)) {
          if (p->camp == Player) continue;
          KnockOut(*p);
          p->place = Heaven;  // as a lost battle sends it off
        }
        mi.party[Player].front().place = v;
        break;
      }
    }
    EXPECT_TRUE(clear(m)) << "chapter " << m.chapter;
    return {};
  }

  // Runs before every frame, whether or not a press is decided on it.
  virtual void BeforeFrame() {}

  // Plays frame by frame until stop() holds or the frames run out; each press
  // is let go on the next frame, so every press is a fresh one. Every screen
  // shown goes into `screens` (slides and maps left out), and onScreen hears
  // each new one.
  void Walk(test::SceneRunner& run, int maxFrames, const std::function<void(const std::string&)>& onScreen,
            const std::function<bool()>& stop) {
    std::vector<AbstractGamepadButton> held;
    for (int frame = 0; frame < maxFrames && !stop(); ++frame) {
      BeforeFrame();
      held = held.empty() ? Decide() : std::vector<AbstractGamepadButton>{};
      run.Run(1, {{run.Frame() + 1, held}});
      ASSERT_FALSE(run.lastError) << run.lastError->text;
      const std::string kind = KindOf(g.scene.get());
      if (kind == "slide" || kind == "map" || (!screens.empty() && screens.back() == kind)) continue;
      screens.push_back(kind);
      if (kind == "story" && Map() && Map()->chapter == 7 && Map()->isInMission) sawMoveStart = true;
      onScreen(kind);
    }
  }

  // The chapters the campaign plays, in order.
  const std::vector<int64> chapters = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 17, 18};

  std::vector<std::string> screens;  // every screen shown, in turn (slides and maps left out)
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

  std::map<int64, std::vector<UnitId>> rosterAtMenu;
  std::map<int64, std::string> deployedAtMenu;  // the Player parties as "{ids @spot}"
  int endTitles = 0;
  Walk(
      run, 10000,
      [&](const std::string& kind) {
        if (kind == "prep" && Map()) {
          std::vector<UnitId> ids;
          for (const Unit& u : g.currentGameState->UnitList) ids.push_back(u.Id);
          rosterAtMenu[Map()->chapter] = ids;
          deployedAtMenu[Map()->chapter] = Deployed(*Map());
        }
        // The title after the end credits: once after the chain, once after the load.
        if (kind == "title" && screens.size() > 1 && screens[screens.size() - 2] == "endcredits") ++endTitles;
      },
      [&] { return endTitles >= 2; });
  if (HasFatalFailure()) return;
  ASSERT_EQ(endTitles, 2) << "the walk did not reach the end; last screen: " << screens.back();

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

// One step of a mission played on purpose; it acts on the party holding `unit`.
struct LossStep {
  enum Kind {
    Take,                 // the party walks onto `spot`, winning every battle on the way
    Split,                // on-map organisation: the party's last member founds a party of its own on the spot
    StoreByOrganisation,  // on-map organisation left as it is, which stores the formation
    Fight,                // the party attacks (or is attacked) and falls
  } kind;
  UnitId unit;
  bool swap = false;  // Fight: its first two members swap in the battle panel first, which stores the formation
  int64 spot = -1;    // Take: where it goes
  bool storesWiped = false;  // Fight with a swap: a party already fell, and the swap stores it off the map
};

AbstractGamepadButton Toward(int64 from, int64 to, int64 count) {
  const int64 forward = ((to - from) % count + count) % count;
  return forward <= count / 2 ? Down : Up;
}

// The walk above, saving as a player does at every chance: at every
// pre-sortie menu (its "セーブ" entry) and at every chapter-end save screen,
// each time into the next of the ten slots. Each save is loaded from the title
// (after the reset chord), except one made at a menu that a load just opened:
// a pre-sortie save plays its chapter again, a chapter-end save goes on with
// the campaign. In chapters 1 and 3 the mission is first lost on purpose: a
// party falls in a battle and goes off the map, the formation is stored from
// the map with it (chapter 1 through the on-map organisation, chapter 3
// through the battle panel's member swap), the last party falls and the
// game-over screen's retry is taken. In chapters 1 and 2 a party first takes a
// spot a computer party starts on, and the formation is stored with it there;
// after the retry and the load, a party takes that spot again, so the mission
// plays on beside the computer party put back on it. Every battle is the
// battle layer's own scene, its menus decided by A; the walk only settles
// who falls, when the second turn is due: in a planned fight the party of
// the player, in a planned taking of a spot its foes, in any other battle
// nobody (the player's party is healed and the second turn left out).
class CampaignSaveWalk : public CampaignWalk {
 protected:
  std::vector<AbstractGamepadButton> Decide() override {
    Scene* s = g.scene.get();
    if (auto* sl = dynamic_cast<SaveLoadScene*>(s)) return sl->isSave ? OnSaveScreen(*sl) : OnLoadScreen(*sl);
    if (auto* prep = dynamic_cast<PreparationScene*>(s)) return OnPreparation(*prep);
    if (auto* org = dynamic_cast<OrganizationScene*>(s)) return OnOrganisation(*org);
    if (dynamic_cast<GameoverScene*>(s)) return OnGameover();
    if (dynamic_cast<BattleScene*>(s)) return {A};
    auto* m = dynamic_cast<GlobalMapScene*>(s);
    if (m && m->mapInfo.mapCursorStateType == BattleConfirmation) {
      const LossStep* step = CurrentStep(*m);
      return InPanel(m->mapInfo, step, step ? PartyOf(*m, step->unit) : nullptr);
    }
    if (m && CurrentStep(*m)) return OnLostMission(*m);
    if (m && m->isInMission && m->mapInfo.phase != Player) return {};  // the computer's turns
    return CampaignWalk::Decide();
  }

  // The planned outcome of the battle now current, once, when its second
  // turn is due.
  void BeforeFrame() override {
    auto* b = dynamic_cast<BattleScene*>(g.scene.get());
    if (b && seen.lock().get() != b) {
      seen = g.scene;
      if (GlobalMapScene* m = Map()) ++battles[{m->chapter, lost.count(m->chapter) > 0}];
    }
    if (!b || settled.lock().get() == b) return;
    Battle& battle = b->battle;
    if (battle.state != SecondTurnArtsChoosing && battle.state != SecondTurnBraveHearting) return;
    settled = g.scene;
    Party* player = battle.GetPlayerParty();
    Party* foes = battle.GetNotPlayerParty();
    GlobalMapScene* m = Map();
    const LossStep* step = m ? CurrentStep(*m) : nullptr;
    if (!player || !foes) return;  // computer camps fight it out
    const bool planned = step && Holds(*player, step->unit);
    auto heal = [](Party& p) {
      for (Unit* u : p.member) u->hitPoint = u->GetMaxHitPoint();
    };
    if (planned && step->kind == LossStep::Fight) {
      KnockOut(*player);
    } else if (planned && step->kind == LossStep::Take) {
      heal(*player);
      KnockOut(*foes);
    } else {
      heal(*player);
      battle.state = BattleFinalizing;
    }
  }

  static bool Holds(const Party& p, UnitId id) {
    return std::any_of(p.member.begin(), p.member.end(), [id](const Unit* u) { return u->Id == id; });
  }
  static Party* PartyOf(GlobalMapScene& m, UnitId id) {
    for (Party& p : m.mapInfo.party[Player]) {
      if (Holds(p, id)) return &p;
    }
    return nullptr;
  }
  static bool StoresAWipedParty(const GameState& s) {
    return std::any_of(s.LastOrganizedParty.begin(), s.LastOrganizedParty.end(),
                       [](const SavedParty& p) { return p.Place == Heaven; });
  }

  // The reset chord: back to the title, to load from there.
  std::vector<AbstractGamepadButton> ToTheTitle(int slot, int64 chapter, const std::string& why) {
    wantLoad = slot;
    expectChapter = chapter;
    prepWhy = why;
    return {L, R, Y};
  }

  // ---- the pre-sortie menu: save, look at the organisation, then sortie ----

  struct PrepVisit {
    std::weak_ptr<Scene> scene;
    std::string where;
    bool saved = false, organised = false, loadAfter = false;
  };

  std::vector<AbstractGamepadButton> OnPreparation(PreparationScene& prep) {
    GlobalMapScene& m = *prep.globalMapScene;
    if (visit.scene.lock().get() != &prep) {
      visit = PrepVisit{};
      visit.scene = g.scene;
      visit.where = "chapter " + std::to_string(m.chapter) + ", pre-sortie menu (" + prepWhy + ")";
      // Its save is loaded, unless the menu itself comes from loading one.
      visit.loadAfter = prepWhy != AfterLoad;
      if (prepWhy == AfterRetry) retried.insert(m.chapter);
      if (prepWhy == AfterLoad) (retried.count(m.chapter) ? reloadedAfterRetry : reloaded).insert(m.chapter);
      if (expectChapter) {
        EXPECT_EQ(m.chapter, expectChapter) << visit.where << ": the chapter the load starts";
      }
      expectChapter = 0;
      prepWhy = "";
      CheckDeployment(m, visit.where);
    }
    auto choose = [&](PreparationMenu e) -> std::vector<AbstractGamepadButton> {
      if (prep.chosenMenu == e) return {A};
      return {Toward(static_cast<int64>(prep.chosenMenu), static_cast<int64>(e), PreparationMenuCount)};
    };
    if (!visit.saved) return choose(PreparationMenu::Save);
    if (!visit.organised) return choose(PreparationMenu::PartyOrganization);
    if (visit.loadAfter) return ToTheTitle(lastSlot, m.chapter, AfterLoad);
    return {prep.chosenMenu == PreparationMenu::Go ? A : Y};
  }

  // Every Player party stands on a spot of this map, no unit twice, and every
  // party of the stored formation is among them.
  void CheckDeployment(GlobalMapScene& m, const std::string& where) {
    const MapInfo& mi = m.mapInfo;
    std::set<UnitId> seen;
    for (const Party& p : mi.party[Player]) {
      EXPECT_TRUE(p.place >= 0 && p.place < mi.VertexCount())
          << where << ": the party " << PartyText(p) << " stands off the map (" << mi.VertexCount() << " spots)";
      for (const Unit* u : p.member) EXPECT_TRUE(seen.insert(u->Id).second) << where << ": unit " << u->Id << " twice";
    }
    for (int64 v = 0; v < mi.VertexCount(); ++v) {
      std::set<Camp> camps;
      for (const Party* p : mi.GetPartyListAt(v)) camps.insert(p->camp);
      EXPECT_LE(camps.size(), 1u) << where << ": spot " << v << " holds " << camps.size() << " camps: " << Deployed(m);
    }
    for (const SavedParty& s : m.gameState->LastOrganizedParty) {
      auto deployed = std::find_if(mi.party[Player].begin(), mi.party[Player].end(),
                                   [&](const Party& p) { return MemberIds(p) == s.Member; });
      if (deployed == mi.party[Player].end()) {
        ADD_FAILURE() << where << ": the stored party " << s.String() << " is not deployed: " << Deployed(m);
        continue;
      }
      const bool taken = s.Place < 0 || s.Place >= mi.VertexCount() || ComputerStartsOn(m, s.Place);
      if (taken) {
        EXPECT_EQ(deployed->place, 0) << where << ": the stored party " << s.String();
      }
    }
  }

  // A computer party of the chapter's start state stands on spot v.
  static bool ComputerStartsOn(const GlobalMapScene& m, int64 v) {
    for (Camp c : {Enemy, ThirdForce}) {
      for (const Party& p : m.initialMapInfo.party[static_cast<std::size_t>(c)]) {
        if (p.place == v) return true;
      }
    }
    return false;
  }

  // ---- the save screens: the next slot in turn, and what it then holds ----

  struct SaveVisit {
    std::weak_ptr<Scene> scene;
    std::string where;
    int slot = 0;
    int64 chapter = 0;
    bool confirmed = false, checked = false;
    std::vector<SavedParty> formation;  // as the campaign held it when saved
  };

  std::vector<AbstractGamepadButton> OnSaveScreen(SaveLoadScene& sl) {
    if (sl.t == 0) return {};  // its first update reads the slots
    if (saving.scene.lock().get() != &sl) {
      saving = SaveVisit{};
      saving.scene = g.scene;
      saving.slot = nextSlot;
      nextSlot = (nextSlot + 1) % SaveSlotCount;
      saving.chapter = g.currentGameState->CurrentChapterIndex;
      saving.where = sl.chapterEnd ? "chapter " + std::to_string(saving.chapter) + ", chapter-end save" : visit.where;
      saving.where += ", slot " + std::to_string(saving.slot);
    }
    if (!saving.confirmed) {
      if (sl.dialogueState == SaveLoadDialogueOK) {
        saving.confirmed = true;
        saving.formation = g.currentGameState->LastOrganizedParty;
        return {A};
      }
      if (sl.dialogueState != SaveLoadDialogueNone) return {B};
      if (sl.choice != saving.slot) return {Toward(sl.choice, saving.slot, SaveSlotCount)};
      return {A};
    }
    if (!saving.checked) {
      saving.checked = true;
      CheckSave(sl);
    }
    if (sl.dialogueState != SaveLoadDialogueNone) return {B};  // closes a failure's message
    lastSlot = saving.slot;
    if (!sl.chapterEnd) {
      visit.saved = true;
      return {B};
    }
    return ToTheTitle(saving.slot, NextChapterWithContent(saving.chapter + 1), AfterChapterEndLoad);
  }

  // The row shows the save, and the slot's file reads back as the save made.
  void CheckSave(const SaveLoadScene& sl) {
    const std::string& where = saving.where;
    ++(sl.chapterEnd ? endSaves : menuSaves)[saving.chapter];
    EXPECT_NE(sl.dialogueState, SaveLoadDialogueMessage) << where << ": the save screen says " << sl.message;
    std::string row = "第" + std::to_string(saving.chapter) + "章　" + GetChapterInfo(saving.chapter).title;
    if (sl.chapterEnd) row += "　クリア";
    EXPECT_EQ(sl.TitleText(saving.slot), row) << where;
    SaveSlotSet fresh;
    const MaybeError err = fresh.ReloadSlot(saving.slot);
    EXPECT_FALSE(err) << where << ": " << err->text;
    const std::shared_ptr<SaveData>& d = fresh.slot[static_cast<std::size_t>(saving.slot)];
    if (!d) {
      ADD_FAILURE() << where << ": the slot holds no record";
      return;
    }
    EXPECT_EQ(d->State->CurrentChapterIndex, saving.chapter) << where;
    EXPECT_EQ(d->Cleared, sl.chapterEnd) << where;
    EXPECT_EQ(FormationText(d->State->LastOrganizedParty), FormationText(saving.formation))
        << where << ": the formation in the file";
  }

  // ---- the load screen, from the title: the slot the walk asked for ----

  std::vector<AbstractGamepadButton> OnLoadScreen(SaveLoadScene& sl) {
    if (sl.t == 0) return {};
    if (sl.fadeOut) return {A};  // starts the loaded game at once
    if (loading.lock().get() != &sl) {
      loading = g.scene;
      if (wantLoad < 0 || !sl.dataSet.slot[static_cast<std::size_t>(wantLoad)]) {
        ADD_FAILURE() << "the load screen shows slot " << wantLoad << " as "
                      << (wantLoad < 0 ? "nothing" : sl.TitleText(wantLoad)) << "; the walk loads the latest save";
        wantLoad = sl.dataSet.LatestSlot();
        expectChapter = 0;
        if (!sl.dataSet.slot[static_cast<std::size_t>(wantLoad)]) {
          ADD_FAILURE() << "no slot can be loaded";
          stuck = true;
          return {};
        }
      }
    }
    if (sl.dialogueState == SaveLoadDialogueOK) {
      wantLoad = -1;
      return {A};
    }
    if (sl.dialogueState != SaveLoadDialogueNone) return {B};
    if (sl.choice != wantLoad) return {Toward(sl.choice, wantLoad, SaveSlotCount)};
    return {A};
  }

  // ---- the organisation screens ----

  std::vector<AbstractGamepadButton> OnOrganisation(OrganizationScene& org) {
    if (!org.isInMission) {
      // Before the sortie a party can be organised unless it stands on
      // another spot of the map (chapter 3's detached party).
      if (!visit.organised) {
        const int64 spots = Map() ? Map()->mapInfo.VertexCount() : 0;
        for (int64 n = 0; n < static_cast<int64>(org.party.size()); ++n) {
          const Party& p = org.party[static_cast<std::size_t>(n)];
          EXPECT_TRUE(!org.IsLocked(n) || (p.place > 0 && p.place < spots))
              << visit.where << ": the box of " << PartyText(p) << " is locked";
        }
        visit.organised = true;
      }
      return {B};
    }
    GlobalMapScene* m = Map();
    const LossStep* s = m ? CurrentStep(*m) : nullptr;
    if (s && s->kind == LossStep::Split && org.party.size() < 2) {
      // Pick the first party's last member, then an empty box beside it.
      if (org.state == ChoosingFirstUnit) {
        const int64 last = static_cast<int64>(org.party.front().member.size()) - 1;
        return {org.cursor == OrganizationCell{0, last} ? A : Down};
      }
      return {org.cursor[0] == 1 ? A : Right};
    }
    if (s && s->kind == LossStep::StoreByOrganisation) storedByOrganisation = true;
    return {B};
  }

  // ---- the mission lost on purpose ----

  // The step of this chapter's lost mission now due, or null when the chapter
  // loses none (any more) or is not in its mission. Steps that are done are
  // passed over here.
  const LossStep* CurrentStep(GlobalMapScene& m) {
    if (!m.isInMission || m.isReadOnly) return nullptr;
    // After the loss, the plan for the mission that the retry's save plays.
    const bool after = lost.count(m.chapter) > 0;
    if (after && !reloadedAfterRetry.count(m.chapter)) return nullptr;
    const auto& plans = after ? afterRetryPlan : lossPlan;
    auto plan = plans.find(m.chapter);
    if (plan == plans.end()) return nullptr;
    std::size_t& i = (after ? afterStepDone : stepDone)[m.chapter];
    const std::string where = "chapter " + std::to_string(m.chapter) + "'s lost mission, step " + std::to_string(i);
    while (i < plan->second.size()) {
      const LossStep& s = plan->second[i];
      Party* p = PartyOf(m, s.unit);
      if (!p) {
        ADD_FAILURE() << where << ": no party holds unit " << s.unit;
        stuck = true;
        return nullptr;
      }
      const bool onMap = g.scene.get() == &m;
      switch (s.kind) {
        case LossStep::Take:
          if (p->place != s.spot) return &s;
          break;
        case LossStep::Split:
          if (!onMap || m.mapInfo.party[Player].size() < 2) return &s;
          break;
        case LossStep::StoreByOrganisation:
          if (!onMap || !storedByOrganisation) return &s;
          EXPECT_TRUE(StoresAWipedParty(*m.gameState))
              << where << ": the formation stored from the map holds no party off the map: "
              << FormationText(m.gameState->LastOrganizedParty);
          break;
        case LossStep::Fight:
          if (p->place != Heaven) return &s;
          EXPECT_TRUE(p->IsAllDead()) << where;
          if (s.swap) {
            EXPECT_TRUE(swapped) << where << ": no swap in the battle panel";
          }
          if (s.storesWiped) {
            EXPECT_TRUE(StoresAWipedParty(*m.gameState))
                << where << ": the formation the swap stored holds no party off the map: "
                << FormationText(m.gameState->LastOrganizedParty);
          }
          break;
      }
      storedByOrganisation = false;
      swapped = false;
      ++i;
    }
    return nullptr;
  }

  std::vector<AbstractGamepadButton> OnLostMission(GlobalMapScene& m) {
    MapInfo& mi = m.mapInfo;
    const LossStep* s = CurrentStep(m);
    if (!s) return {};
    Party* p = PartyOf(m, s->unit);
    if (mi.mapCursorStateType == BattleConfirmation) return InPanel(mi, s, p);
    if (mi.phase != Player) return {};
    // A party that has moved this turn waits for the next one.
    const bool ready = !p->hasMoved && p->place >= 0;
    switch (mi.mapCursorStateType) {
      case WholeMenu:
        return {ready ? B : A};  // its first item ends the turn
      case FocusVertex:
        return {ready ? L : X};  // L opens the first party's menu
      case FocusParty: {
        if (!ready) return {B};
        if (mi.GetChosenParty() != p) return {R};
        const bool moves = s->kind == LossStep::Fight || s->kind == LossStep::Take;
        const PartyMenuStateType want = moves ? FocusMovement : FocusReorganization;
        return {mi.chosenMenu == want ? A : Down};
      }
      case FocusDestinationVertex: {
        const int64 to = s->kind == LossStep::Take ? StepToward(mi, mi.chosenVertex, [&](int64 v) { return v == s->spot; })
                                                   : StepToward(mi, mi.chosenVertex, [&](int64 v) { return HoldsFoes(mi, v); });
        if (to < 0) {
          ADD_FAILURE() << "chapter " << m.chapter << ": no way from spot " << mi.chosenVertex;
          stuck = true;
          return {};
        }
        if (to == mi.chosenDestination) return {A};
        constexpr double pi = std::numbers::pi;
        for (auto [b, angle] : {std::pair{Up, 3 * pi / 2}, std::pair{Down, pi / 2}, std::pair{Left, pi}, std::pair{Right, 0.0}}) {
          if (mi.GetNearestVertex(mi.chosenVertex, angle) == std::pair{true, to}) return {b};
        }
        ADD_FAILURE() << "chapter " << m.chapter << ": no direction leads from spot " << mi.chosenVertex << " to spot " << to;
        stuck = true;
        return {};
      }
      default:
        return {};
    }
  }

  // The battle panel: in a defence the planned party fights; in the swapping
  // fight its first two members swap before the battle starts. Only parties
  // of the player are offered, and the foe is of another camp.
  std::vector<AbstractGamepadButton> InPanel(MapInfo& mi, const LossStep* s, Party* p) {
    BattleConfirmationState& cs = mi.confirmationState;
    const auto parties = static_cast<int64>(cs.playerParty.size());
    if (parties == 0) return {};
    for (const Party* q : cs.playerParty) EXPECT_EQ(q->camp, Player) << "a computer party offered to fight for the player";
    EXPECT_TRUE(cs.enemyParty && cs.enemyParty->camp != Player) << "the player's own party offered as the foe";
    Party* fighting = cs.playerParty[static_cast<std::size_t>(((cs.chosenParty % parties) + parties) % parties)];
    const bool planned = s && std::find(cs.playerParty.begin(), cs.playerParty.end(), p) != cs.playerParty.end();
    if (cs.isDefense && planned && fighting != p) return {Right};
    if (planned && s->swap && fighting == p && !swapped) {
      if (!cs.isChosenFirst) return {cs.chosen == 1 ? A : Down};
      if (cs.chosen != 2) return {Down};
      swapped = true;
      return {A};
    }
    return {cs.chosen == 0 ? A : Up};
  }

  static bool HoldsFoes(MapInfo& mi, int64 v) {
    for (Party* q : mi.GetPartyListAt(v)) {
      if (q->camp != Player) return true;
    }
    return false;
  }

  // The first step on a shortest way from spot `from` to a spot the test
  // picks, or -1.
  static int64 StepToward(MapInfo& mi, int64 from, const std::function<bool(int64)>& goal) {
    std::vector<int64> first(static_cast<std::size_t>(mi.VertexCount()), -1);
    std::deque<int64> queue;
    first[static_cast<std::size_t>(from)] = from;
    for (int64 n : mi.GetNextVertex(from)) {
      if (first[static_cast<std::size_t>(n)] >= 0) continue;
      first[static_cast<std::size_t>(n)] = n;
      queue.push_back(n);
    }
    while (!queue.empty()) {
      const int64 v = queue.front();
      queue.pop_front();
      if (goal(v)) return first[static_cast<std::size_t>(v)];
      for (int64 n : mi.GetNextVertex(v)) {
        if (first[static_cast<std::size_t>(n)] >= 0) continue;
        first[static_cast<std::size_t>(n)] = first[static_cast<std::size_t>(v)];
        queue.push_back(n);
      }
    }
    return -1;
  }

  std::vector<AbstractGamepadButton> OnGameover() {
    GlobalMapScene* m = Map();
    const int64 n = m ? m->chapter : 0;
    if (m && !lost.count(n)) {
      CurrentStep(*m);  // passes over the last fight
      auto plan = lossPlan.find(n);
      EXPECT_TRUE(plan != lossPlan.end() && stepDone[n] == plan->second.size())
          << "chapter " << n << " is lost where the walk did not plan it";
      if (n == 1 || n == 2) {
        const auto& formation = m->gameState->LastOrganizedParty;
        EXPECT_TRUE(std::any_of(formation.begin(), formation.end(),
                                [&](const SavedParty& p) { return p.Place >= 0 && ComputerStartsOn(*m, p.Place); }))
            << "chapter " << n << ": the formation holds no party on a computer party's start spot: "
            << FormationText(formation);
      }
      lost.insert(n);
      prepWhy = AfterRetry;
    }
    return {A};  // retry: the chapter starts again
  }

  // Chapter 1 deploys one party: it takes the bandits' spot 2 and is split
  // there. Chapter 2 deploys the two parties that retry left (0 1 and 2); the
  // first takes the assault bandits' spot 2 and stores the formation there by
  // its swap. Chapter 3 deploys that formation beside its detached party of
  // units 5 to 8.
  const std::map<int64, std::vector<LossStep>> lossPlan = {
      {1,
       {{LossStep::Take, 0, false, 2},
        {LossStep::Split, 0},
        {LossStep::Fight, 2},
        {LossStep::StoreByOrganisation, 0},
        {LossStep::Fight, 0}}},
      {2, {{LossStep::Take, 0, false, 2}, {LossStep::Fight, 0, true}, {LossStep::Fight, 2}}},
      {3, {{LossStep::Fight, 5}, {LossStep::Fight, 0, true, -1, true}, {LossStep::Fight, 2}}},
  };
  // After loading the retry's save, the spot is taken again from the computer
  // party the restart put back on it.
  const std::map<int64, std::vector<LossStep>> afterRetryPlan = {
      {1, {{LossStep::Take, 0, false, 2}}},
      {2, {{LossStep::Take, 0, false, 2}}},
  };
  static constexpr const char* AfterRetry = "after the retry";
  static constexpr const char* AfterLoad = "after loading its save";
  static constexpr const char* AfterChapterEndLoad = "after loading the last chapter-end save";

  std::map<int64, std::size_t> stepDone, afterStepDone;  // steps of each chapter's plans passed
  std::weak_ptr<Scene> settled, seen;  // the battle whose outcome is settled, the last one seen
  std::map<std::pair<int64, bool>, int> battles;  // by chapter, and whether its mission was lost before
  bool storedByOrganisation = false, swapped = false;
  std::set<int64> lost, retried, reloaded, reloadedAfterRetry;
  PrepVisit visit;
  SaveVisit saving;
  std::weak_ptr<Scene> loading;
  std::string prepWhy = "a new game";
  std::map<int64, int> menuSaves, endSaves;  // saves made, by chapter
  int nextSlot = 0, lastSlot = 0, wantLoad = -1;
  int64 expectChapter = 0;
  bool stuck = false;
};

TEST_F(CampaignSaveWalk, EverySaveTheGameWritesReadsBackLoadsAndDeploysEveryPartyOnTheMap) {
  test::ScratchDir dir;
  test::LogCapture log;
  test::SceneRunner run(NewTitleScene(false));

  auto theEnd = [&] {
    return screens.size() > 1 && screens.back() == "title" && screens[screens.size() - 2] == "endcredits";
  };
  Walk(run, 40000, [](const std::string&) {}, [&] { return stuck || theEnd(); });
  if (HasFatalFailure()) return;
  ASSERT_FALSE(stuck);
  ASSERT_TRUE(theEnd()) << "the walk did not reach the end; last screen: " << screens.back();

  for (int64 n : chapters) {
    SCOPED_TRACE("chapter " + std::to_string(n));
    EXPECT_GE(menuSaves[n], 2) << "saves at the pre-sortie menu, before and after loading the first";
    EXPECT_TRUE(reloaded.count(n)) << "the pre-sortie menu after loading its first save";
    EXPECT_EQ(endSaves[n], 1) << "saves at the chapter's end";
  }
  for (int64 n : {1, 2, 3}) {
    SCOPED_TRACE("chapter " + std::to_string(n));
    EXPECT_TRUE(lost.count(n)) << "the lost mission";
    EXPECT_TRUE(retried.count(n)) << "the pre-sortie menu after the retry";
    EXPECT_TRUE(reloadedAfterRetry.count(n)) << "the pre-sortie menu after loading the retry's save";
  }
  for (const auto& [n, plan] : afterRetryPlan) {
    EXPECT_EQ(afterStepDone[n], plan.size()) << "chapter " << n << ": the mission after loading the retry's save";
    EXPECT_GE((battles[std::pair{n, false}]), 2) << "chapter " << n << ": battles before the loss";
    EXPECT_GE((battles[std::pair{n, true}]), 1) << "chapter " << n << ": battles after the retry";
  }

  std::string errors;
  for (const std::string& line : log.Lines()) {
    // A patrolling party logs its steps at the error level.
    if (line.find("[Error]") != std::string::npos && line.find("move from") == std::string::npos) errors += line + "\n";
  }
  EXPECT_EQ(errors, "");
}

}  // namespace
}  // namespace vs
