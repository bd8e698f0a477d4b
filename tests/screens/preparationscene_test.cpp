#include "screens/preparationscene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../campaign/realcampaign.h"
#include "../map/flowmap.h"
#include "campaign/chapterbuilder.h"
#include "campaign/chapterinfo.h"
#include "campaign/enemyparty.h"
#include "campaign/gamestate.h"
#include "campaign/storyscene.h"
#include "map/draw.h"
#include "rules/enemyunit.h"
#include "screens/gameoverscene.h"
#include "screens/organizationscene.h"
#include "screens/saveloadscene.h"
#include "screens/startup.h"
#include "screens/tipsscene.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"
#include "shell/graphicutil.h"

namespace vs {
namespace {

struct ScreenStub : Scene {
  void Draw(platform::Image&) override {}
  MaybeError Update() override { return std::nullopt; }
};

// The turn-flow test map with a player party on the start spot and an enemy
// on spot 2, and the menu over it as the current scene.
class Preparation : public test::FlowMapTest {
 protected:
  void SetUp() override {
    test::FlowMapTest::SetUp();
    conf = GlobalConfig::Defaults();
    mapHooks.makePreparationScene = NewPreparationScene;
    mapHooks.rosterUnits = [this](GameState*) {
      std::vector<Unit*> all;
      for (Unit& u : units) all.push_back(&u);
      return all;
    };
    map->gameState = &state;
    map->chapter = 1;
  }
  void Open(bool withPlayer = true) {
    if (withPlayer) Add(Player, 0, {Fighter, Mage});
    Add(Enemy, 2, {Fighter}, test::Stays());
    Start(PhaseChanging);
    prep = Listen(std::make_shared<PreparationScene>(map));
    g.scene = prep;
  }
  std::shared_ptr<PreparationScene> Listen(std::shared_ptr<PreparationScene> s) {
    s->playSE = [this](const SoundInfo& se) { heard.push_back(std::string(se.FileName)); };
    return s;
  }
  std::string Last() const { return heard.empty() ? "" : heard.back(); }
  // One frame with the button held (the press), then one without.
  void Tap(AbstractGamepadButton b) { Press(b); }
  void Hurt() {
    for (Party* p : mi().GetAllPartyList()) {
      for (Unit* u : p->member) u->hitPoint = 1;
    }
  }
  bool AllHealed() {
    for (Party* p : mi().GetAllPartyList()) {
      for (Unit* u : p->member) {
        if (u->hitPoint != u->GetMaxHitPoint()) return false;
      }
    }
    return true;
  }

  GameState state;
  std::shared_ptr<PreparationScene> prep;
  std::vector<std::string> heard;
};

TEST_F(Preparation, FirstUpdateRestoresEveryUnitAndScreensItOpensDoNotRepeatIt) {
  Open();
  Hurt();
  Run(1);
  EXPECT_TRUE(AllHealed());
  EXPECT_EQ(prep->t, 1);
  // Tips and back: the same menu goes on.
  prep->chosenMenu = PreparationMenu::GoToTips;
  Tap(A);
  auto tips = std::dynamic_pointer_cast<TipsScene>(g.scene);
  ASSERT_TRUE(tips);
  EXPECT_EQ(tips->from, prep);
  EXPECT_EQ(tips->idx, 0);
  EXPECT_EQ(Last(), std::string(SeEnter.FileName));
  Tap(B);
  ASSERT_EQ(g.scene, prep);
  Hurt();
  Run(2);
  EXPECT_FALSE(AllHealed());
}

struct WrapCase {
  PreparationMenu from;
  AbstractGamepadButton button;
  PreparationMenu to;
};

TEST_F(Preparation, UpAndDownWrapAndYJumpsToTheSortie) {
  Open();
  const WrapCase cases[] = {
      {PreparationMenu::PartyOrganization, Up, PreparationMenu::Go},
      {PreparationMenu::Go, Down, PreparationMenu::PartyOrganization},
      {PreparationMenu::MapCheck, Up, PreparationMenu::PartyOrganization},
      {PreparationMenu::Save, Down, PreparationMenu::Go},
      {PreparationMenu::MapCheck, Y, PreparationMenu::Go},
  };
  for (const WrapCase& c : cases) {
    prep->chosenMenu = c.from;
    heard.clear();
    Tap(c.button);
    EXPECT_EQ(prep->chosenMenu, c.to) << String(c.from);
    EXPECT_EQ(heard, std::vector<std::string>{std::string(SeChangeChoice.FileName)});
  }
  EXPECT_EQ(String(PreparationMenu::Go), "出撃！");
  // Cancel does nothing here.
  Tap(B);
  EXPECT_EQ(g.scene, prep);
}

TEST_F(Preparation, YThenASortiesIntoTheMissionStart) {
  Open();
  Run(1);
  Hurt();
  P(Player, 0).hasMoved = true;
  HighSpeedMode = true;
  NowPlaying.clear();
  Tap(Y);
  EXPECT_EQ(prep->chosenMenu, PreparationMenu::Go);
  EXPECT_TRUE(HighSpeedMode) << "Y here is no high-speed toggle";
  HighSpeedMode = true;
  Run(1, {{runner->Frame() + 1, {A}}});
  EXPECT_EQ(Last(), std::string(SeSortie.FileName));
  EXPECT_EQ(g.scene, map);
  EXPECT_EQ(State(), MissionStarting);
  EXPECT_EQ(mi().clock, 0) << "the animation starts from its first frame";
  EXPECT_EQ(mi().phase, Player);
  EXPECT_TRUE(map->isInMission);
  EXPECT_FALSE(map->isReadOnly);
  EXPECT_FALSE(HighSpeedMode);
  EXPECT_EQ(NowPlaying, "WildRoad");
  EXPECT_TRUE(AllHealed());
  EXPECT_FALSE(P(Player, 0).hasMoved);
  Run(1, {{runner->Frame() + 1, {}}});
  EXPECT_EQ(mi().clock, 1);
}

TEST_F(Preparation, SortieWithoutAPlayerPartyIsRefused) {
  Open(false);
  prep->chosenMenu = PreparationMenu::Go;
  Tap(A);
  EXPECT_EQ(Last(), std::string(SeUnable.FileName));
  EXPECT_EQ(g.scene, prep);
  EXPECT_FALSE(map->isInMission);
  EXPECT_EQ(State(), PhaseChanging);
}

TEST_F(Preparation, MapCheckShowsTheMapReadOnlyAndBackHighlightsIt) {
  Open();
  Tap(Down);
  ASSERT_EQ(prep->chosenMenu, PreparationMenu::MapCheck);
  P(Player, 0).hasMoved = true;
  Tap(A);
  EXPECT_EQ(Last(), std::string(SeEnter.FileName));
  ASSERT_EQ(g.scene, map);
  EXPECT_TRUE(map->isReadOnly);
  EXPECT_FALSE(map->isInMission);
  EXPECT_EQ(State(), FocusVertex);
  EXPECT_EQ(mi().phase, Player);
  EXPECT_FALSE(P(Player, 0).hasMoved);
  Hurt();
  Tap(B);  // the map's own way back
  auto back = std::dynamic_pointer_cast<PreparationScene>(g.scene);
  ASSERT_TRUE(back);
  EXPECT_NE(back, prep) << "a new menu";
  EXPECT_EQ(back->chosenMenu, PreparationMenu::MapCheck);
  EXPECT_EQ(back->t, 1);
  EXPECT_TRUE(AllHealed()) << "the new menu restores the units once more";
  EXPECT_FALSE(map->isReadOnly);
}

TEST_F(Preparation, ASortieFromTheMapCheckLeavesTheNextMenuOnItsFirstEntry) {
  Open();
  prep->chosenMenu = PreparationMenu::MapCheck;
  Tap(A);
  ASSERT_EQ(g.scene, map);
  Tap(X);  // the whole menu, whose first entry sorties on the read-only map
  Tap(A);
  ASSERT_TRUE(map->isInMission);
  // A restart replays the chain, whose menu starts afresh.
  auto again = std::dynamic_pointer_cast<PreparationScene>(NewPreparationScene(*map));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->chosenMenu, PreparationMenu::PartyOrganization);
}

TEST_F(Preparation, OrganisationEditsTheMapsPartiesAndComesBack) {
  Open();
  Add(Player, 3, {Hunter});  // a roster unit in no party of the live map
  for (size_t i = 0; i < units.size(); ++i) units[i].Id = 100 + static_cast<int64>(i);
  mapHooks.rosterUnits = [this](GameState*) {
    return std::vector<Unit*>{P(Player, 0).member[0], P(Player, 0).member[1], &units[3]};
  };
  Run(1);
  P(Player, 0).hasMoved = true;
  P(Enemy, 0).hasMoved = true;
  Tap(A);
  auto org = std::dynamic_pointer_cast<OrganizationScene>(g.scene);
  ASSERT_TRUE(org);
  EXPECT_EQ(Last(), std::string(SeEnter.FileName));
  EXPECT_EQ(org->place, 0);
  EXPECT_FALSE(org->isInMission);
  EXPECT_EQ(org->parentScene, prep);
  EXPECT_EQ(org->unit.size(), 3u);
  EXPECT_FALSE(P(Player, 0).hasMoved);
  EXPECT_FALSE(P(Enemy, 0).hasMoved);
  ASSERT_EQ(org->GetReservedUnitList().size(), 1u);
  Unit* first = P(Player, 0).member[0];
  Unit* reserve = org->GetReservedUnitList()[0];
  // The reserve unit takes the first slot.
  org->cursor = {0, 0};
  Tap(A);
  org->cursor = {4, 0};
  Tap(A);
  Tap(B);
  ASSERT_EQ(g.scene, prep);
  ASSERT_EQ(mi().party[Player].size(), 1u);
  EXPECT_EQ(P(Player, 0).member[0], reserve);
  EXPECT_NE(P(Player, 0).member[0], first);
  ASSERT_EQ(state.LastOrganizedParty.size(), 1u);
  EXPECT_EQ(state.LastOrganizedParty[0].Member[0], reserve->Id);
}

TEST_F(Preparation, SettingsAndSaveOpenOverTheMenu) {
  Open();
  std::shared_ptr<Scene> settingsFrom;
  mapHooks.makeConfigScene = [&](std::shared_ptr<Scene> from) {
    settingsFrom = from;
    return std::make_shared<ScreenStub>();
  };
  prep->chosenMenu = PreparationMenu::GoToConfig;
  Tap(A);
  EXPECT_EQ(settingsFrom, prep);
  EXPECT_EQ(Last(), std::string(SeEnter.FileName));
  g.scene = prep;
  prep->chosenMenu = PreparationMenu::Save;
  const bool saveOpens = NewSaveLoadScene(true, false, prep) != nullptr;
  Tap(A);
  if (saveOpens) {
    EXPECT_NE(g.scene, prep);
    EXPECT_EQ(Last(), std::string(SeEnter.FileName));
  } else {
    EXPECT_EQ(g.scene, prep) << "a save screen that cannot open yet";
    EXPECT_EQ(Last(), std::string(SeUnable.FileName));
  }
}

// The real chapter 1 with the game's hooks: the chain opens the menu after
// the deployment, and the menu draws over the chapter's map.
class PreparationInTheChain : public test::RealCampaign {
 protected:
  void SetUp() override {
    test::RealCampaign::SetUp();
    mapHooks = MapHooks{};
    GameStartupHooks();
  }
  void TearDown() override {
    mapHooks = MapHooks{};
    test::RealCampaign::TearDown();
  }
  // Runs the chapter's chain on to the menu (null if none came).
  static std::shared_ptr<PreparationScene> RunToMenu(const std::shared_ptr<GlobalMapScene>& m) {
    std::shared_ptr<PreparationScene> prep;
    for (int i = 0; i < 6 && !prep; ++i) {
      g.scene = m;
      m->DoEvent();
      prep = std::dynamic_pointer_cast<PreparationScene>(g.scene);
    }
    return prep;
  }
  // The same from the chapter's start.
  static std::shared_ptr<PreparationScene> OpenMenu(const std::shared_ptr<GlobalMapScene>& m) {
    m->Reset();
    return RunToMenu(m);
  }
};

TEST_F(PreparationInTheChain, ChapterOneOpensTheMenuAfterTheDeploymentAndDrawsIt) {
  auto state = std::make_shared<GameState>();
  state->LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
  auto m = BuildChapter(1, *state);
  ASSERT_NE(m, nullptr);
  state->currentChapter = m;
  m->Reset();
  std::shared_ptr<PreparationScene> prep;
  for (int i = 0; i < 6 && !prep; ++i) {
    g.scene = m;
    m->DoEvent();
    prep = std::dynamic_pointer_cast<PreparationScene>(g.scene);
  }
  ASSERT_TRUE(prep);
  EXPECT_EQ(prep->globalMapScene, m);
  EXPECT_EQ(prep->chosenMenu, PreparationMenu::PartyOrganization);
  ASSERT_EQ(m->mapInfo.party[Player].size(), 1u);

  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  prep->chosenMenu = PreparationMenu::MapCheck;
  test::SceneRunner run(prep);
  platform::Image shot = run.Draw();
  test::WritePNG("preparation_menu.png", shot);
  // Vermilion ink stands on the chosen entry's line only.
  auto inkOn = [&](int baseline) {
    int ink = 0;
    for (int y = baseline - 22; y <= baseline + 4; ++y) {
      for (int x = 30; x < 270; ++x) {
        const platform::Color c = shot.At(x, y);
        if (std::abs(c.r - Vermilion.r) < 6 && std::abs(c.g - Vermilion.g) < 6 && std::abs(c.b - Vermilion.b) < 6) ++ink;
      }
    }
    return ink;
  };
  EXPECT_GT(inkOn(199 + 41), 20);
  EXPECT_EQ(inkOn(199), 0);
  EXPECT_EQ(inkOn(199 + 41 * 5), 0);
  // The player's marker stands centred above the start spot.
  const Vertex& start = (*m->mapInfo.vertex)[0];
  const int h = m->mapInfo.party[Player][0].GetTipImage().Height();
  std::vector<Party> parties = std::move(m->mapInfo.party[Player]);
  m->mapInfo.party[Player].clear();
  platform::Image bare = run.Draw();
  m->mapInfo.party[Player] = std::move(parties);
  const int x = static_cast<int>(start.x) + 1, y = static_cast<int>(start.y) - h / 2;
  const platform::Color a = shot.At(x, y), b = bare.At(x, y);
  EXPECT_FALSE(a.r == b.r && a.g == b.g && a.b == b.b);
  const platform::Color below = shot.At(x, static_cast<int>(start.y) + 20), belowBare = bare.At(x, static_cast<int>(start.y) + 20);
  EXPECT_TRUE(below.r == belowBare.r && below.g == belowBare.g && below.b == belowBare.b) << "markers stand on the spot";
}

// Chapter 18's boss shares its spot with a plain shield. The menu's map is
// the first a player sees of the chapter: there too the crowned shield stands
// in front wherever the two overlap.
TEST_F(PreparationInTheChain, ChapterEighteensBossShieldStandsInFrontOnTheMenusMap) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  InitEmptyImage();
  auto state = std::make_shared<GameState>();
  state->CurrentChapterIndex = 18;
  state->LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
  auto m = BuildChapter(18, *state);
  ASSERT_NE(m, nullptr);
  state->currentChapter = m;
  auto prep = OpenMenu(m);
  ASSERT_TRUE(prep);
  test::SceneRunner run(prep);
  const platform::Image shot = run.Draw();
  EXPECT_TRUE(test::WritePNG("preparation_chapter18.png", shot));

  MapInfo& mi = m->mapInfo;
  const Party* boss = nullptr;
  for (const Party* p : mi.GetAllPartyList()) {
    if (p->isBoss) boss = p;
  }
  ASSERT_NE(boss, nullptr);
  const std::vector<Party*> here = mi.GetPartyListAt(boss->place);
  ASSERT_GE(here.size(), 2u) << "the boss shares its spot";
  const Vertex& v = (*mi.vertex)[static_cast<size_t>(boss->place)];
  const int n = static_cast<int>(here.size());
  // A marker's picture and its top-left corner: fanned out by half a width,
  // centred on the spot (+1), bottom on the spot's centre line.
  struct Placed {
    std::vector<std::uint8_t> rgba;
    int w, h, x, y;
  };
  auto placed = [&](int k) {
    const platform::Image tip = here[static_cast<size_t>(k)]->GetTipImage();
    const int w = tip.Width(), h = tip.Height();
    return Placed{tip.ReadPixels(), w, h, (2 * k - n + 1) * w / 4 + static_cast<int>(v.x) - w / 2 + 1,
                  static_cast<int>(v.y) - h};
  };
  auto near = [](platform::Color a, platform::Color b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
  };
  const int b = static_cast<int>(std::find(here.begin(), here.end(), boss) - here.begin());
  const Placed crowned = placed(b);
  const std::vector<std::uint8_t> pixels = shot.ReadPixels();
  for (int k = 0; k < n; ++k) {
    if (k == b) continue;
    SCOPED_TRACE(testing::Message() << "the party at index " << k << " of spot " << boss->place);
    const Placed plain = placed(k);
    // Where both shields are opaque and tell apart, the screen shows the boss's.
    int telling = 0, asBoss = 0, asPlain = 0;
    for (int y = std::max(crowned.y, plain.y); y < std::min(crowned.y + crowned.h, plain.y + plain.h); ++y) {
      for (int x = std::max(crowned.x, plain.x); x < std::min(crowned.x + crowned.w, plain.x + plain.w); ++x) {
        const platform::Color cb = test::PixelAt(crowned.rgba, crowned.w, x - crowned.x, y - crowned.y);
        const platform::Color cp = test::PixelAt(plain.rgba, plain.w, x - plain.x, y - plain.y);
        if (cb.a != 255 || cp.a != 255 || near(cb, cp)) continue;
        ++telling;
        const platform::Color drawn = test::PixelAt(pixels, shot.Width(), x, y);
        if (near(drawn, cb)) ++asBoss;
        if (near(drawn, cp)) ++asPlain;
      }
    }
    EXPECT_GT(telling, 100) << "the two shields overlap";
    EXPECT_EQ(asPlain, 0) << "of " << telling << " pixels where the shields overlap, the plain one shows on "
                          << asPlain;
    EXPECT_EQ(asBoss, telling);
  }
}

}  // namespace
}  // namespace vs

namespace vs {
namespace {

// Every firing of the chain's menu is a fresh scene, but the chain remembers
// the entry its menu was left on: after a defeat and retry the menu opens
// there, as one menu kept for the whole chain would.
TEST_F(PreparationInTheChain, AfterADefeatTheMenuOpensOnTheEntryItWasLeftOn) {
  using Taps = std::vector<AbstractGamepadButton>;
  struct Case {
    const char* name;
    Taps beforeSortie;  // on the chain's menu, before Y and A sortie
    bool viaMapCheck;   // then the map check, B back, and the sortie from that menu
    PreparationMenu reopened;
  } cases[] = {
      {"a plain sortie", {}, false, PreparationMenu::Go},
      {"a sortie after a look at the map", {Down, A}, true, PreparationMenu::MapCheck},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = std::make_shared<GameState>();
    state->LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
    g.currentGameState = state;
    auto m = BuildChapter(1, *state);
    ASSERT_NE(m, nullptr);
    state->currentChapter = m;
    auto first = OpenMenu(m);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->chosenMenu, PreparationMenu::PartyOrganization);

    test::SceneRunner run(first);
    auto tap = [&](AbstractGamepadButton b) { run.Run(2, {{run.Frame() + 1, {b}}, {run.Frame() + 2, {}}}); };
    for (auto b : c.beforeSortie) tap(b);
    if (c.viaMapCheck) {
      ASSERT_EQ(g.scene, m) << "the map check is up";
      tap(B);
      auto back = std::dynamic_pointer_cast<PreparationScene>(g.scene);
      ASSERT_TRUE(back);
      EXPECT_NE(back, first);
    }
    tap(Y);
    tap(A);
    ASSERT_EQ(g.scene, m) << "the mission starts";
    EXPECT_TRUE(m->isInMission);

    // Every player party falls: the game over, then A retries the chapter.
    for (Party& p : m->mapInfo.party[Player]) p.place = Heaven;
    run.Run(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<GameoverScene>(g.scene));
    tap(A);
    auto again = RunToMenu(m);
    ASSERT_TRUE(again);
    EXPECT_NE(again, first) << "a fresh menu";
    EXPECT_EQ(again->chosenMenu, c.reopened);
    EXPECT_EQ(again->t, 0);

    // A rebuilt chapter (a load) starts its menu on the first entry again.
    auto rebuilt = BuildChapter(1, *state);
    state->currentChapter = rebuilt;
    m = rebuilt;
    auto fresh = OpenMenu(m);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->chosenMenu, PreparationMenu::PartyOrganization);
    g.scene.reset();
    g.currentGameState.reset();
  }
}

}  // namespace
}  // namespace vs

namespace vs {
namespace {

// The menu plays the chapter's preparation music whenever it opens: after the
// story, and again after a defeat and the retry, the story read through or
// skipped. The map's music comes with the sortie.
TEST_F(PreparationInTheChain, AfterADefeatAndTheRetryTheMenuPlaysThePreparationMusicAgain) {
  for (AbstractGamepadButton story : {A, Y}) {
    SCOPED_TRACE(story == A ? "the story read through" : "the story skipped");
    auto state = std::make_shared<GameState>();
    state->CurrentChapterIndex = 18;
    state->LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
    g.currentGameState = state;
    auto m = BuildChapter(18, *state);
    ASSERT_NE(m, nullptr);
    state->currentChapter = m;
    const chapterBgm music = m->chapterBgm;
    ASSERT_EQ(music.preparation, "MainTheme03");
    ASSERT_EQ(music.strategyMap, "AncientCry");
    NowPlaying.clear();
    m->Reset();  // the title card

    test::SceneRunner run(g.scene);
    auto tap = [&](AbstractGamepadButton b) { run.Run(2, {{run.Frame() + 1, {b}}, {run.Frame() + 2, {}}}); };
    // From the title card to the menu: the card skipped, the story read or skipped.
    auto toTheMenu = [&] {
      std::shared_ptr<PreparationScene> prep;
      for (int i = 0; i < 1500 && !prep; ++i) {
        tap(std::dynamic_pointer_cast<AdventureScene>(g.scene) ? story : Y);
        prep = std::dynamic_pointer_cast<PreparationScene>(g.scene);
      }
      return prep;
    };
    auto first = toTheMenu();
    ASSERT_TRUE(first);
    EXPECT_EQ(NowPlaying, music.preparation) << "before the defeat";
    tap(Y);
    tap(A);
    ASSERT_EQ(g.scene, m) << "the sortie";
    EXPECT_EQ(NowPlaying, music.strategyMap);

    for (Party& p : m->mapInfo.party[Player]) p.place = Heaven;
    run.Run(2);
    ASSERT_TRUE(std::dynamic_pointer_cast<GameoverScene>(g.scene));
    EXPECT_EQ(NowPlaying, GameoverBgm);
    tap(A);  // the retry
    auto again = toTheMenu();
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_EQ(NowPlaying, music.preparation) << "after the retry";
    // The sortie from it starts the map's music as the first did.
    tap(Y);
    tap(A);
    ASSERT_EQ(g.scene, m);
    EXPECT_TRUE(m->isInMission);
    EXPECT_EQ(NowPlaying, music.strategyMap);
    g.currentGameState.reset();
  }
}

}  // namespace
}  // namespace vs
