#include "campaign/monster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "../rules/tables.h"
#include "realcampaign.h"
#include "campaign/chapterbuilder.h"
#include "campaign/chapterinfo.h"
#include "campaign/gamestate.h"
#include "campaign/missionresult.h"
#include "campaign/missionscenes.h"
#include "campaign/savedata.h"
#include "campaign/storychoice.h"
#include "campaign/storyscene.h"
#include "campaign/storyscript.h"
#include "harness/harness.h"
#include "map/maphooks.h"
#include "rules/enemyunit.h"
#include "screens/organizationscene.h"
#include "shell/color.h"
#include "shell/config.h"

namespace vs {
namespace {

// The real tables, the real chapters and a campaign with every monster name.
class WildMonsters : public test::RealCampaign {
 protected:
  void SetUp() override {
    // The chapter loads its pictures while it is built: with a renderer they are real.
    hasVideo = test::EnsureVideo();
    test::RealCampaign::SetUp();
    state = std::make_shared<GameState>();
    state->UnusedMonsterName.assign(InitialMonsterNames.begin(), InitialMonsterNames.end());
    state->CurrentChapterIndex = 4;
    random.Seed(7);
  }

  // Chapter 4's generated monster party (the only one on spot 11).
  static const Party* MonsterParty(const std::array<std::vector<Party>, CampCount>& party) {
    for (const Party& p : party[ThirdForce]) {
      if (p.place == 11 && !p.member.empty() && p.member.front()->Class.IsMonster()) return &p;
    }
    return nullptr;
  }

  bool hasVideo = false;
  std::shared_ptr<GameState> state;
};

TEST_F(WildMonsters, ChapterFourMonstersFollowTheTables) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    random.Seed(seed);
    state->UnusedMonsterName.assign(InitialMonsterNames.begin(), InitialMonsterNames.end());
    ChapterEnemies e = GetEnemyParty(4, *state);
    const Party* p = MonsterParty(e.party);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->camp, ThirdForce);
    EXPECT_EQ(p->baseExp, 60);
    ASSERT_EQ(p->member.size(), 5u);
    for (std::size_t i = 0; i < p->member.size(); ++i) {
      const Unit& u = *p->member[i];
      SCOPED_TRACE(u.Name);
      EXPECT_EQ(u.Id, static_cast<UnitId>(20 + i));
      EXPECT_EQ(u.Level, 5);
      EXPECT_EQ(u.Exp, 250);
      EXPECT_EQ(u.Chapter, 0);
      EXPECT_TRUE(u.Class.IsMonster());
      ASSERT_TRUE(u.UniqueOrb.has_value());
      ASSERT_EQ(u.Orb.size(), 1u);
      EXPECT_NE(u.Orb[0].String(), u.UniqueOrb->String());

      // Rank 1 with no experience in exactly the weapons the orbs unlock.
      Unit bare = u;
      bare.actionPattern = {};
      const auto arms = bare.GetUsableArm();
      ASSERT_FALSE(arms.empty());
      for (int64 a = 0; a < ArmCount; ++a) {
        const bool usable = std::find(arms.begin(), arms.end(), static_cast<Arm>(a)) != arms.end();
        EXPECT_EQ(u.ArmLevel[static_cast<std::size_t>(a)], usable ? 1 : 0) << a;
        EXPECT_EQ(u.ArmExp[static_cast<std::size_t>(a)], 0) << a;
      }
      // Every table art of those weapons that rank 1 teaches, in weapon then table order, at level 1.
      std::vector<int64> want;
      for (Arm a : arms) {
        for (const Art& art : ArtList) {
          if (art.Arm == a && art.AcquiredLevel <= 1) want.push_back(art.Id);
        }
      }
      std::vector<int64> got;
      for (const Art& art : u.Art) {
        got.push_back(art.Id);
        EXPECT_LE(art.AcquiredLevel, 1) << art.Name;
        EXPECT_EQ(art.Level, 1) << art.Name;
      }
      EXPECT_EQ(got, want);
      // One random-target action per art; the pattern has no name.
      ASSERT_EQ(u.actionPattern.action.size(), u.Art.size());
      EXPECT_TRUE(u.actionPattern.name.empty());
      int64 sum = 0;
      for (const EnemyAction& a : u.actionPattern.action) sum += a.p;
      EXPECT_EQ(sum, 100);
    }
    // Five names gone, the rest in their first order.
    const auto& pool = state->UnusedMonsterName;
    EXPECT_EQ(pool.size(), 38u);
    auto next = InitialMonsterNames.begin();
    for (const std::string& name : pool) {
      next = std::find(next, InitialMonsterNames.end(), name);
      ASSERT_NE(next, InitialMonsterNames.end()) << name << " out of order";
      ++next;
    }
    for (const Unit* u : p->member) {
      EXPECT_EQ(std::count(pool.begin(), pool.end(), u->Name), 0) << u->Name;
      EXPECT_EQ(std::count(InitialMonsterNames.begin(), InitialMonsterNames.end(), u->Name), 1) << u->Name;
    }
  }
}

TEST_F(WildMonsters, RandomPatternsShareOneHundredOverTheArts) {
  struct Case {
    std::size_t arts;
    std::vector<int64> weights;
  };
  for (const Case& c : {Case{1, {100}}, Case{2, {50, 50}}, Case{3, {33, 33, 34}}, Case{6, {16, 16, 16, 16, 16, 20}}}) {
    Unit u;
    u.Name = "テスト";
    for (std::size_t i = 0; i < c.arts; ++i) u.Art.push_back(ArtList.at(i));
    EnemyActionPattern pattern = GenerateRandomStrategy(u);
    std::vector<int64> weights;
    for (std::size_t i = 0; i < pattern.action.size(); ++i) {
      weights.push_back(pattern.action[i].p);
      EXPECT_EQ(pattern.action[i].art.Id, u.Art[i].Id) << "in art order";
    }
    EXPECT_EQ(weights, c.weights) << c.arts << " arts";
  }
}

TEST_F(WildMonsters, OrbDrawsStayInTheirListsAndReachEveryEntry) {
  // The equipped orb never repeats the unique one; an orb outside the pool
  // leaves all 23 possible.
  std::set<std::string> seen;
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    random.Seed(seed);
    auto orbs = generateMonsterEquippedOrb("スナイプ");
    ASSERT_EQ(orbs.size(), 1u);
    EXPECT_NE(orbs[0].String(), "スナイプ") << seed;
    seen.insert(generateMonsterEquippedOrb("不導体").at(0).String());
  }
  EXPECT_EQ(seen.size(), MonsterEquippedOrbNames.size());
  for (auto name : MonsterEquippedOrbNames) EXPECT_TRUE(seen.count(std::string(name))) << name;

  // A Slime with the unique orb スナイプ, made whole, never wears it twice.
  int sniperSlimes = 0;
  MonsterUnitTemplate t{.id = 20, .level = 5, .hpOffsetCoeff = 1, .artLevel = 1, .classSkillLevel = 1};
  for (std::uint64_t seed = 1; seed <= 600; ++seed) {
    random.Seed(seed);
    state->UnusedMonsterName = {"ルビー"};
    Unit u = generateMonsterUnit(t, 4, *state);
    if (u.Class.Typ != Slime || u.UniqueOrb->String() != "スナイプ") continue;
    ++sniperSlimes;
    EXPECT_NE(u.Orb.at(0).String(), "スナイプ") << seed;
  }
  EXPECT_GT(sniperSlimes, 0) << "no seed made a sniping Slime";

  // Classes: the five monsters, each reachable; unique orbs from the class's four.
  std::set<ClassType> classes;
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    random.Seed(seed);
    Class c = generateMonsterClass();
    EXPECT_TRUE(c.IsMonster());
    EXPECT_EQ(c.Orb.String(), ClassList.at(c.Typ).Orb.String());
    classes.insert(c.Typ);
  }
  EXPECT_EQ(classes.size(), MonsterClasses.size());
  for (std::size_t k = 0; k < MonsterClasses.size(); ++k) {
    std::set<std::string> uniques;
    for (int i = 0; i < 80; ++i) uniques.insert(generateMonsterUniqueOrb(MonsterClasses[k]).String());
    std::set<std::string> want(MonsterUniqueOrbNames[k].begin(), MonsterUniqueOrbNames[k].end());
    EXPECT_EQ(uniques, want) << String(MonsterClasses[k]);
  }
}

TEST_F(WildMonsters, AnEmptyNamePoolNamesTheMonsterAfterItsClass) {
  state->UnusedMonsterName.clear();
  MonsterUnitTemplate t{.id = 22, .level = 5, .hpOffsetCoeff = 1, .artLevel = 1, .classSkillLevel = 1};
  Unit u = generateMonsterUnit(t, 4, *state);
  EXPECT_EQ(u.Name, u.Class.String());
  EXPECT_EQ(u.Id, 22);
  EXPECT_TRUE(state->UnusedMonsterName.empty());

  // The last name goes to the first monster; the next ones go by their kind.
  state->UnusedMonsterName = {"オパール"};
  ChapterEnemies e = GetEnemyParty(4, *state);
  const Party* p = MonsterParty(e.party);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->member[0]->Name, "オパール");
  for (std::size_t i = 1; i < p->member.size(); ++i) EXPECT_EQ(p->member[i]->Name, p->member[i]->Class.String());
}

TEST_F(WildMonsters, AChapterRowWithoutMonsterRanksEndsTheProcess) {
  MonsterUnitTemplate t{.id = 20, .level = 5, .hpOffsetCoeff = 1, .artLevel = 1, .classSkillLevel = 1};
  // The child starts afresh rather than sharing this process's display.
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // Chapter 1's row gives its (absent) monsters neither rank nor battle points.
  EXPECT_EXIT(
      {
        test::LogToStderr();
        generateMonsterUnit(t, 1, *state);
      },
      ::testing::ExitedWithCode(1), "野良魔物部隊が出現するのに、初期武器レベル・実戦値が設定されていないよ");
  // A row with only one of the two is as faulty.
  chapInfo[0].monsterArmLevel = 1;
  EXPECT_EXIT(
      {
        test::LogToStderr();
        generateMonsterUnit(t, 1, *state);
      },
      ::testing::ExitedWithCode(1), "初期武器レベル・実戦値が設定されていない");
  ASSERT_FALSE(ChapterInfoInit().has_value());
}

// The built chapter 4 with its map's own restart.
class RecruitOnTheMap : public WildMonsters {
 protected:
  void SetUp() override {
    WildMonsters::SetUp();
    state->LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
    AppearUnit(*state, 4);
    rosterBefore = state->UnitList.size();
    m = BuildChapter(4, *state);
    ASSERT_NE(m, nullptr);
    state->currentChapter = m;
    recruit = m->event.back();
  }

  // Restarts the chapter as a game over does, and gets the live map back.
  void Restart() {
    m->Reset();
    g.scene = m;
  }
  // A party of a camp placed on a spot of the live map.
  void Stand(Camp c, int64 spot) {
    Party p;
    p.camp = c;
    p.place = spot;
    p.member = {&state->UnitList.front()};
    m->mapInfo.party[static_cast<std::size_t>(c)].push_back(p);
  }
  // Fires the recruit scene and plays it with the decide button pressed every
  // other frame, moving the choice down to entry `pick` first; true when it
  // handed back to the map.
  bool PlayRecruit(int pick) {
    EXPECT_TRUE(recruit->WillOccur(*m));
    recruit->Occur(*m);
    auto scene = std::dynamic_pointer_cast<AdventureScene>(g.scene);
    EXPECT_NE(scene, nullptr) << "the recruit scene is up";
    if (!scene) return false;
    test::SceneRunner run(scene);
    shown.clear();
    sawChoice = false;
    for (int f = 0; f < 2000 && g.scene == scene; ++f) {
      AdventureInstruction* now = scene->instruction.at(static_cast<std::size_t>(scene->state.index)).get();
      if (auto* say = dynamic_cast<AdventureInstructionSay*>(now); say && (shown.empty() || shown.back().text != say->s)) {
        shown.push_back({say->s, hasVideo ? run.Draw() : platform::Image{}});
      }
      auto* choice = dynamic_cast<AdventureInstructionChoice*>(now);
      sawChoice = sawChoice || choice;
      std::vector<AbstractGamepadButton> held;
      if (f % 2) held = {choice && choice->chosen != pick ? Down : A};
      test::HoldButtons(held);
      run.Run(1);
    }
    test::HoldButtons({});
    return g.scene != scene;
  }

  // Joins copies of the first roster unit until the roster holds n units.
  void FillRoster(std::size_t n) {
    while (state->UnitList.size() < n) ASSERT_NE(state->JoinUnit(state->UnitList.front()), nullptr);
  }

  // The lines the last PlayRecruit showed, in turn, each with how it looked.
  struct Shown {
    std::string text;
    platform::Image screen;
  };
  std::vector<Shown> shown;
  bool sawChoice = false;  // the last PlayRecruit offered the choice
  std::shared_ptr<GlobalMapScene> m;
  std::shared_ptr<Event> recruit;
  std::size_t rosterBefore = 0;
};

TEST_F(RecruitOnTheMap, TheSceneShowsTheChapterMapAndItsTwoNarrations) {
  ASSERT_EQ(m->event.size(), 11u) << "the ten chain events, then the recruit";
  Restart();
  ASSERT_NE(MonsterParty(m->mapInfo.party), nullptr) << "the monsters stand on spot 11";
  Stand(Player, 11);
  ASSERT_TRUE(recruit->WillOccur(*m));
  recruit->Occur(*m);
  auto scene = std::dynamic_pointer_cast<AdventureScene>(g.scene);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->instruction.size(), 4u);
  auto* bg = dynamic_cast<AdventureInstructionSetBg*>(scene->instruction[0].get());
  ASSERT_NE(bg, nullptr);
  auto* intro = dynamic_cast<AdventureInstructionSay*>(scene->instruction[1].get());
  auto* choice = dynamic_cast<AdventureInstructionChoice*>(scene->instruction[2].get());
  auto* outro = dynamic_cast<AdventureInstructionSay*>(scene->instruction[3].get());
  ASSERT_TRUE(intro && choice && outro);
  EXPECT_EQ(intro->s, "倒した魔物から1人選んで仲間にすることができます。");
  EXPECT_EQ(intro->pos, AdventureCenter);
  EXPECT_EQ(outro->s, "魔物が仲間に加わりました。控えに送られます。");
  EXPECT_EQ(outro->pos, AdventureCenter);
  // The candidates are copies of the party on the map, without their patterns.
  const Party* p = MonsterParty(m->mapInfo.party);
  ASSERT_EQ(choice->choice.size(), p->member.size());
  for (std::size_t i = 0; i < p->member.size(); ++i) {
    EXPECT_EQ(choice->choice[i].Name, p->member[i]->Name);
    EXPECT_EQ(choice->choice[i].Id, p->member[i]->Id);
    EXPECT_TRUE(choice->choice[i].actionPattern.action.empty());
    EXPECT_FALSE(p->member[i]->actionPattern.action.empty());
  }
  // Chapter 4's map picture is the one the story lookup finds for "Map04".
  EXPECT_EQ(MonsterRecruitBackground(4), "Map04");
  if (hasVideo) {
    const auto want = GetImage("Map04");
    EXPECT_EQ(bg->bg.Width(), want.Width());
    EXPECT_EQ(bg->bg.Height(), want.Height());
    EXPECT_EQ(bg->bg.Width(), 1280) << "a real picture, not the 400x100 placeholder";
  }
}

// What the player sees: the monsters' marker on spot 11 of the chapter-4 map,
// the narration over that map's picture, then the choice.
// VS_MONSTER_SHOTS=<dir> keeps the three pictures for a look.
TEST_F(RecruitOnTheMap, TheMapShowsTheMonstersAndTheSceneItsPicture) {
  if (!hasVideo) GTEST_SKIP() << "no renderer";
  const char* shots = std::getenv("VS_MONSTER_SHOTS");
  auto keep = [&](const platform::Image& img, const char* name) {
    if (shots) test::WritePNG(std::string(shots) + "/" + name + ".png", img);
  };
  Restart();
  const Vertex spot = m->mapInfo.vertex->at(11);
  auto& third = m->mapInfo.party[ThirdForce];
  test::SceneRunner run(m);
  const platform::Image withMonsters = run.Draw();
  keep(withMonsters, "chapter04_map");
  const std::vector<Party> all = third;
  third.erase(std::remove_if(third.begin(), third.end(), [](const Party& p) { return p.place == 11; }), third.end());
  const platform::Image without = run.Draw();
  third = all;
  int changed = 0;
  for (int y = static_cast<int>(spot.y) - 40; y <= spot.y + 40; y += 2) {
    for (int x = static_cast<int>(spot.x) - 40; x <= spot.x + 40; x += 2) {
      const auto a = withMonsters.At(x, y), b = without.At(x, y);
      changed += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  }
  EXPECT_GT(changed, 50) << "a marker stands on spot 11";

  Stand(Player, 11);
  recruit->Occur(*m);
  auto scene = std::dynamic_pointer_cast<AdventureScene>(g.scene);
  ASSERT_NE(scene, nullptr);
  test::SceneRunner story(scene);
  story.Run(3);
  ASSERT_EQ(scene->state.index, 1) << "on the first narration";
  const platform::Image narration = story.Draw();
  keep(narration, "recruit_narration");
  const platform::Image map04 = GetImage("Map04");
  for (auto [x, y] : {std::pair{20, 700}, std::pair{1260, 20}, std::pair{640, 690}}) {
    const auto a = narration.At(x, y), b = map04.At(x, y);
    EXPECT_NEAR(a.r, b.r, 2) << x << "," << y;
    EXPECT_NEAR(a.g, b.g, 2) << x << "," << y;
    EXPECT_NEAR(a.b, b.b, 2) << x << "," << y;
  }
  const int f = story.Frame();
  story.Run(2, {{f + 1, {A}}, {f + 2, {}}});
  ASSERT_EQ(scene->state.index, 2) << "on the choice";
  story.Run(1);
  keep(story.Draw(), "recruit_choice");
}

TEST_F(RecruitOnTheMap, ThePickedMonsterJoinsAndStaysAcrossRestarts) {
  Restart();
  EXPECT_FALSE(recruit->WillOccur(*m)) << "nobody stands on spot 11 yet";
  Stand(Player, 10);
  EXPECT_FALSE(recruit->WillOccur(*m)) << "another spot";
  Stand(Player, 11);
  const Party* p = MonsterParty(m->initialMapInfo.party);
  ASSERT_NE(p, nullptr);
  const Unit picked = *p->member[1];
  ASSERT_TRUE(PlayRecruit(1));
  ASSERT_EQ(state->UnitList.size(), rosterBefore + 1);
  const Unit& joined = state->UnitList.back();
  EXPECT_EQ(joined.Id, picked.Id);
  EXPECT_EQ(joined.Name, picked.Name);
  EXPECT_TRUE(joined.actionPattern.action.empty()) << "a roster unit has no enemy pattern";
  EXPECT_NE(&joined, p->member[1]) << "a copy, not the map's unit";
  EXPECT_FALSE(recruit->WillOccur(*m)) << "fired once per play of the chapter";

  // A lost chapter restarts: the recruit stays, the monsters stand again and
  // the event may fire again.
  Restart();
  EXPECT_EQ(state->UnitList.size(), rosterBefore + 1);
  EXPECT_EQ(state->UnitList.back().Name, picked.Name);
  const Party* again = MonsterParty(m->mapInfo.party);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->IsAllDead());
}

// One place short of the roster's limit the pick joins and the scene says so;
// at the limit the scene says there is no room before any choice, and nobody
// joins.
TEST_F(RecruitOnTheMap, AFullRosterIsToldBeforeTheChoiceAndNobodyJoins) {
  const std::string intro = "倒した魔物から1人選んで仲間にすることができます。";
  const std::string joined = "魔物が仲間に加わりました。控えに送られます。";
  const std::string full = "控えが満員のため、魔物を仲間にできません。";
  struct Case {
    std::size_t roster;
    std::vector<std::string> lines;
  };
  for (const Case& c : {Case{199, {intro, joined}}, Case{200, {full}}}) {
    SCOPED_TRACE("roster of " + std::to_string(c.roster));
    FillRoster(c.roster);
    Restart();
    Stand(Player, 11);
    const Unit picked = *MonsterParty(m->initialMapInfo.party)->member[2];
    test::LogCapture log;
    ASSERT_TRUE(PlayRecruit(2));
    std::vector<std::string> lines;
    for (const Shown& l : shown) lines.push_back(l.text);
    EXPECT_EQ(lines, c.lines);
    const bool room = c.roster < static_cast<std::size_t>(RosterCapacity);
    EXPECT_EQ(sawChoice, room) << "a full roster is told before any choice";
    if (room) {
      ASSERT_EQ(state->UnitList.size(), c.roster + 1);
      EXPECT_EQ(state->UnitList.back().Name, picked.Name);
      continue;
    }
    EXPECT_EQ(state->UnitList.size(), c.roster) << "nobody joins";
    for (const std::string& l : lines) EXPECT_EQ(l.find("加わりました"), std::string::npos) << l;
    EXPECT_EQ(log.Text().find("が仲間になったよ"), std::string::npos) << log.Text();
    if (!hasVideo || shown.empty()) continue;
    // The line stands in the narration box over the chapter's picture.
    const platform::Image& screen = shown.front().screen;
    EXPECT_TRUE(test::WritePNG("recruit_roster_full.png", screen));
    int inked = 0;
    for (int y = 290; y < 340; ++y) {
      for (int x = 220; x < 740; ++x) {
        const auto a = screen.At(x, y);
        inked += std::abs(a.r - Indigo.r) < 8 && std::abs(a.g - Indigo.g) < 8 && std::abs(a.b - Indigo.b) < 8;
      }
    }
    EXPECT_GT(inked, 500) << "the line is written in the box";
  }
}

// The same monster recruited twice across a game over: two roster units, each
// with its own id, both in the organisation's reserve, and a formation of the
// second deploys the second, before and after a save and load.
TEST_F(RecruitOnTheMap, AMonsterRecruitedAgainJoinsUnderAnIdOfItsOwn) {
  test::ScratchDir dir;
  Restart();
  Stand(Player, 11);
  const UnitId templateId = MonsterParty(m->initialMapInfo.party)->member[1]->Id;
  ASSERT_TRUE(PlayRecruit(1));
  Restart();
  Stand(Player, 11);
  test::LogCapture joinLog;
  ASSERT_TRUE(PlayRecruit(1));

  // first and second: the roster positions of the two twins.
  const std::size_t first = rosterBefore, second = rosterBefore + 1;
  auto check = [&](GameState& s, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(s.UnitList.size(), rosterBefore + 2);
    const Unit& a = s.UnitList[first];
    const Unit& b = s.UnitList[second];
    EXPECT_EQ(a.Name, b.Name) << "twins";
    EXPECT_EQ(a.Id, templateId) << "the first keeps its id";
    EXPECT_NE(b.Id, a.Id);
    for (const Unit& u : UnitList) EXPECT_NE(b.Id, u.Id) << "no unit-table id";
    std::set<UnitId> ids;
    for (const Unit& u : s.UnitList) EXPECT_TRUE(ids.insert(u.Id).second) << u.Name << " " << u.Id;
    EXPECT_EQ(s.FindUnit(a.Id), &a);
    EXPECT_EQ(s.FindUnit(b.Id), &b);

    // With the first in a party the second stands in the reserve, and
    // nothing doubts who is who.
    std::vector<Unit*> units;
    for (Unit& u : s.UnitList) units.push_back(&u);
    std::vector<Party> parties = {ToParty(SavedParty{{0, 1, 2, a.Id}, 0}, s)};
    test::LogCapture log;
    auto org = MakeOrganizationScene(units, parties, 0, false, nullptr);
    const std::vector<Unit*> reserve = org->GetReservedUnitList();
    EXPECT_EQ(std::find(reserve.begin(), reserve.end(), &a), reserve.end());
    EXPECT_NE(std::find(reserve.begin(), reserve.end(), &b), reserve.end());
    EXPECT_EQ(log.Text().find("[Warn"), std::string::npos) << log.Text();

    // A formation of the second twin deploys that one.
    ASSERT_NE(s.currentChapter, nullptr);
    s.LastOrganizedParty = {SavedParty{{b.Id, 0}, 0}};
    LoadLastOrganizedParty(*s.currentChapter);
    const auto& deployed = s.currentChapter->mapInfo.party[Player];
    ASSERT_EQ(deployed.size(), 1u);
    EXPECT_EQ(deployed[0].member.at(0), &b);
  };
  EXPECT_NE(joinLog.Text().find("ID " + std::to_string(templateId) + " は使用中"), std::string::npos) << joinLog.Text();
  check(*state, "recruited");

  ASSERT_FALSE(Save(MakeSaveData(state, false), GetSaveFileName(0)));
  SaveSlotSet set;
  ASSERT_FALSE(set.ReloadSlot(0));
  const UnitId secondId = state->UnitList[second].Id;
  LoadSaveData(*set.slot[0]);
  ASSERT_NE(g.currentGameState, state);
  EXPECT_EQ(g.currentGameState->UnitList[second].Id, secondId) << "the save keeps the id";
  check(*g.currentGameState, "loaded");
}

TEST_F(RecruitOnTheMap, AnEnemyOnTheSpotBlocksTheRecruitUntilTheNextBuild) {
  Restart();
  Stand(Enemy, 11);
  EXPECT_FALSE(recruit->WillOccur(*m));
  // The enemy leaves and the player arrives: still blocked.
  m->mapInfo.party[Enemy].pop_back();
  Stand(Player, 11);
  EXPECT_FALSE(recruit->WillOccur(*m));
  // A restart keeps the block.
  Restart();
  Stand(Player, 11);
  EXPECT_FALSE(recruit->WillOccur(*m));
  // A new build (a load, the next visit) starts clean, with new names.
  const std::string before = MonsterParty(m->initialMapInfo.party)->member[0]->Name;
  auto rebuilt = BuildChapter(4, *state);
  state->currentChapter = rebuilt;
  m = rebuilt;
  recruit = m->event.back();
  Restart();
  EXPECT_NE(MonsterParty(m->mapInfo.party)->member[0]->Name, before);
  EXPECT_EQ(state->UnusedMonsterName.size(), InitialMonsterNames.size() - 10);
  Stand(Player, 11);
  EXPECT_TRUE(recruit->WillOccur(*m));
}

TEST_F(WildMonsters, ChapterEightPlaysItsOwnStoryAndEndsWithItsRecruit) {
  state->CurrentChapterIndex = 8;
  AppearUnit(*state, 7);
  state->LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
  auto m = BuildChapter(8, *state);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->event.size(), 11u);
  auto sceneOf = [&](std::size_t i) -> std::shared_ptr<Scene> {
    auto* e = dynamic_cast<EventBase*>(m->event.at(i).get());
    return e ? e->makeScene() : nullptr;
  };
  auto storyOf = [&](std::size_t i) { return std::dynamic_pointer_cast<AdventureScene>(sceneOf(i)); };
  EXPECT_NE(std::dynamic_pointer_cast<ChapterTitleScene>(sceneOf(0)), nullptr) << "title card";
  auto prologue = storyOf(1), epilogue = storyOf(7), recruitScene = storyOf(10);
  ASSERT_TRUE(prologue && epilogue && recruitScene);
  EXPECT_EQ(prologue->instruction.size(), loadAdventureInstruction("#chapter08_prologue").size());
  EXPECT_EQ(epilogue->instruction.size(), loadAdventureInstruction("#chapter08_epilogue").size());
  EXPECT_GT(prologue->instruction.size(), 30u) << "a scene, not just a background";
  EXPECT_GT(epilogue->instruction.size(), 30u);
  EXPECT_NE(dynamic_cast<EventFunc*>(m->event[2].get()), nullptr) << "joins";
  EXPECT_NE(dynamic_cast<EventFunc*>(m->event[3].get()), nullptr) << "deployment";
  EXPECT_NE(std::dynamic_pointer_cast<MissionCompleteScene>(sceneOf(6)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<MissionResultScene>(sceneOf(8)), nullptr);
  ASSERT_EQ(recruitScene->instruction.size(), 4u);
  EXPECT_NE(dynamic_cast<AdventureInstructionChoice*>(recruitScene->instruction[2].get()), nullptr);
  EXPECT_EQ(MonsterRecruitBackground(8), data::MapBackground[7]);

  // The joins bring chapter 8's newcomers.
  m->event[2]->Occur(*m);
  std::set<std::string> names;
  for (const Unit& u : state->UnitList) names.insert(u.Name);
  for (const char* n : {"セーラ", "ステラ", "ヴァレリー"}) EXPECT_TRUE(names.count(n)) << n;
}

}  // namespace
}  // namespace vs
