/*
 * Tests the monster-recruit choice, which puts the three candidates built in SetUp under a cursor.
 * Up and Down move the cursor and wrap at both ends, Decide adds the highlighted unit to the
 * campaign state, and Y skips without recruiting. Each test wraps the choice in a one-instruction
 * AdventureScene over a map whose driver counts hand-backs, so each ending is checked by that
 * count reaching one. ChoiceAtTheLimit adds an offline audio context so started sounds can be
 * inspected, and it fills the roster to try picks at RosterCapacity and one below it. The last two
 * tests check the entry texts and where the drawn frame falls.
 */
#include "campaign/storychoice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "../rules/tables.h"
#include "campaign/gamestate.h"
#include "campaign/storyscene.h"
#include "harness/harness.h"
#include "map/model/globalmapscene.h"
#include "platform/audio.h"
#include "rules/class.h"
#include "rules/orb.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"

namespace vs {
namespace {

// Map driver stub that counts hand-backs in returns and makes the map the current scene, which is
// how the tests see the choice finish.
class HandBack : public GlobalMapSceneDriver {
 public:
  void Draw(GlobalMapScene&, platform::Image&) override {}
  MaybeError Update(GlobalMapScene&) override { return std::nullopt; }
  void Reset(GlobalMapScene&) override {}
  void ReturnToMap(GlobalMapScene& m, bool) override {
    ++returns;
    g.scene = m.shared_from_this();
  }
  void FinishedBattle(GlobalMapScene&, bool) override {}
  int returns = 0;
};

class MonsterChoice : public test::RealTables {
 protected:
  void SetUp() override {
    test::RealTables::SetUp();
    conf = GlobalConfig::Defaults();
    map = std::make_shared<GlobalMapScene>();
    map->driver = driver;
    map->gameState = &state;
    // Three candidates of different classes; ids run 20, 21, 22 from the count pushed so far, so a
    // test can tell which one joined by its Id.
    const std::pair<const char*, ClassType> monsters[] = {
        {"ルビー", Slime}, {"サンゴ", SquidMan}, {"ヒスイ", KillerRabbit}};
    for (auto [name, cls] : monsters) {
      Unit u;
      u.Name = name;
      u.Id = 20 + static_cast<int64>(candidates.size());
      u.Level = 5;
      u.Class = ClassList.at(cls);
      u.UniqueOrb = GetOrbFromName("スナイプ");
      u.Orb = {GetOrbFromName("毒耐性"), GetOrbFromName("集中")};
      u.hitPoint = 1;  // hurt in the battle that beat it
      candidates.push_back(u);
    }
  }

  // The choice is the scene's only instruction, so once it ends the scene runs out of instructions
  // and hands back to the map.
  std::shared_ptr<AdventureScene> Scene(std::shared_ptr<AdventureInstructionChoice> choice) {
    return std::make_shared<AdventureScene>(map.get(), AdventureInstructionList{choice});
  }

  GameState state;
  std::shared_ptr<HandBack> driver = std::make_shared<HandBack>();
  std::shared_ptr<GlobalMapScene> map;
  std::vector<Unit> candidates;
};

TEST_F(MonsterChoice, UpAndDownWrapAndDecideJoinsAFreshCopy) {
  auto choice = std::make_shared<AdventureInstructionChoice>(candidates);
  test::SceneRunner run(Scene(choice));
  test::LogCapture log;
  run.Run(2, {{1, {}}, {2, {Up}}});  // from the first entry up to the last
  EXPECT_EQ(choice->chosen, 2);
  // Down on frame 4 wraps entry 2 to entry 0, and Down on frame 6 moves to entry 1; the empty
  // frames between release the button so each Down is a new press.
  run.Run(4, {{3, {}}, {4, {Down}}, {5, {}}, {6, {Down}}});
  EXPECT_EQ(choice->chosen, 1);
  // Moving the cursor recruits nobody; only Decide adds a unit.
  EXPECT_TRUE(state.UnitList.empty());
  run.Run(1, {{7, {A}}});
  ASSERT_EQ(state.UnitList.size(), 1u);
  const Unit& joined = state.UnitList.front();
  EXPECT_EQ(joined.Name, "サンゴ");
  // Id 21 is the second candidate's, so the joined copy keeps the candidate's id.
  EXPECT_EQ(joined.Id, 21);
  EXPECT_EQ(joined.hitPoint, joined.GetMaxHitPoint());  // healed when the choice began
  EXPECT_EQ(driver->returns, 1);
  EXPECT_NE(log.Text().find("サンゴが仲間になったよ"), std::string::npos);
}

TEST_F(MonsterChoice, SkippingTheChoiceRecruitsNobody) {
  auto choice = std::make_shared<AdventureInstructionChoice>(candidates);
  test::SceneRunner run(Scene(choice));
  run.Run(3, {{1, {}}, {2, {Down}}, {3, {Y}}});
  EXPECT_TRUE(state.UnitList.empty());
  EXPECT_EQ(driver->returns, 1);
}

// The choice with an offline sound output whose players show the effects
// started, over a campaign state that already holds n units.
class ChoiceAtTheLimit : public MonsterChoice {
 protected:
  void SetUp() override {
    MonsterChoice::SetUp();
    ctx = platform::AudioContext::CreateOffline(AudioSampleRate);
    g.audioPlayer = NewAudioPlayer(ctx);
  }
  void TearDown() override {
    CloseAudio();
    g.audioPlayer.reset();
    MonsterChoice::TearDown();
  }
  // Joins copies of the last candidate until the roster holds n; a failed join ends Fill early
  // through the assertion.
  void Fill(std::size_t n) {
    while (state.UnitList.size() < n) ASSERT_NE(state.JoinUnit(candidates.back()), nullptr);
  }
  // Whether the effect was started after the first `since` sounds.
  bool PlayedSince(std::size_t since, const SoundInfo& s) const {
    // Only players at index since or later are scanned; the tests pass the size of Players() taken
    // just before the pick.
    const auto players = ctx->Players();
    for (std::size_t i = since; i < players.size(); ++i) {
      if (players[i].label == s.FileName) return true;
    }
    return false;
  }
  std::shared_ptr<platform::AudioContext> ctx;
};

// A pick the roster has no room for: the log does not say it joined and the
// level-up fanfare does not play; one place short of the limit both do.
TEST_F(ChoiceAtTheLimit, APickThatCannotJoinIsNotAnnounced) {
  // One pass with a single free place and one with none: the first pick joins, logs and plays the
  // fanfare, the second does none of these, yet both hand back once.
  for (const std::size_t roster : {static_cast<std::size_t>(RosterCapacity) - 1, static_cast<std::size_t>(RosterCapacity)}) {
    SCOPED_TRACE(roster);
    state.UnitList.clear();
    Fill(roster);
    auto choice = std::make_shared<AdventureInstructionChoice>(candidates);
    test::SceneRunner run(Scene(choice));
    test::LogCapture log;
    const std::size_t soundsBefore = ctx->Players().size();
    run.Run(2, {{1, {}}, {2, {A}}});
    const bool room = roster < static_cast<std::size_t>(RosterCapacity);
    EXPECT_EQ(state.UnitList.size(), room ? roster + 1 : roster);
    EXPECT_EQ(log.Text().find("ルビーが仲間になったよ") != std::string::npos, room) << log.Text();
    EXPECT_EQ(PlayedSince(soundsBefore, SeLevelUP), room);
    EXPECT_EQ(driver->returns, 1);
    // Reset so the next pass counts only its own hand-back.
    driver->returns = 0;
  }
}

// The narration after the pick says what happened: the join as given, or,
// when the roster had no room, the recruit's roster-full line; a later pick
// with room says the join again.
TEST_F(ChoiceAtTheLimit, TheLineAfterThePickSaysWhetherItJoined) {
  const std::string joined = "魔物が仲間に加わりました。控えに送られます。";
  const std::string full = "控えが満員のため、魔物を仲間にできません。";
  // Giving a join line makes the choice build an outcome instruction, a centre narration that the
  // scene below places right after the choice.
  auto choice = std::make_shared<AdventureInstructionChoice>(candidates, joined);
  ASSERT_NE(choice->outcome, nullptr);
  EXPECT_EQ(choice->outcome->pos, AdventureCenter);
  for (const auto& [roster, line] : std::vector<std::pair<std::size_t, std::string>>{
           {static_cast<std::size_t>(RosterCapacity), full}, {static_cast<std::size_t>(RosterCapacity) - 1, joined}}) {
    SCOPED_TRACE(roster);
    state.UnitList.clear();
    Fill(roster);
    // The same choice object serves both passes, so its outcome text has to be set again on each
    // pick; the full roster runs first to show that.
    auto scene = std::make_shared<AdventureScene>(map.get(), AdventureInstructionList{choice, choice->outcome});
    test::SceneRunner run(scene);
    run.Run(2, {{1, {}}, {2, {A}}});
    ASSERT_EQ(scene->state.index, 1) << "the line after the pick is up";
    EXPECT_EQ(choice->outcome->s, line);
    // Frame 4's press ends the narration, and the idle frames after it let the scene run out and
    // hand back, leaving some other scene current.
    run.Run(4, {{3, {}}, {4, {A}}, {5, {}}, {6, {}}});
    EXPECT_NE(g.scene, scene);
  }
}

TEST_F(MonsterChoice, EntriesNameClassWeaponsSkillsAndOrbs) {
  const Unit& u = candidates[0];
  std::string arms;
  // Weapons are joined with a full-width space, the separator the entry text uses.
  for (Arm a : u.GetUsableArm()) arms += (arms.empty() ? "" : "　") + String(a);
  EXPECT_EQ(MonsterChoiceClassText(u), u.Class.Orb.String() + "\n武器：" + arms);
  EXPECT_EQ(MonsterChoiceSkillText(u), "スキル：" + String(u.Class.Orb.Skill.Typ) + "　スナイプ　オーブ：毒耐性，集中");
  Unit plain = u;
  plain.UniqueOrb.reset();
  plain.Orb.clear();
  // With no unique orb and no orbs both fields are empty, but their separators and labels stay.
  EXPECT_EQ(MonsterChoiceSkillText(plain), "スキル：" + String(u.Class.Orb.Skill.Typ) + "　　オーブ：");
}

TEST_F(MonsterChoice, DrawsTheListOverTheMapWithTheChosenEntryFramed) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  // A solid green background lets the frame's colour be told apart from the map behind it.
  map->background = platform::Image::Create(1280, 720);
  map->background.Fill(platform::Color{10, 120, 30, 255});
  auto choice = std::make_shared<AdventureInstructionChoice>(candidates);
  test::SceneRunner run(Scene(choice));
  // Down on frame 2 moves the frame from entry 0 to entry 1.
  run.Run(2, {{1, {}}, {2, {Down}}});
  auto shot = run.Draw();
  if (const char* dir = std::getenv("VS_STORY_SHOTS")) test::WritePNG(std::string(dir) + "/monsterchoice.png", shot);
  EXPECT_EQ(shot.At(339, 240), Vermilion);  // the frame's left edge around entry 1 (y 240)
  EXPECT_NE(shot.At(339, 140), Vermilion);  // entry 0 is not framed
}

}  // namespace
}  // namespace vs
