// The story's characters at a full roster: whoever cannot join is named on
// screen when the chapter's joins come, and nothing says they came.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "campaign/chapterbuilder.h"
#include "campaign/storyscene.h"
#include "harness/harness.h"
#include "realcampaign.h"
#include "shell/color.h"
#include "shell/logger.h"

namespace vs {
namespace {

class FullRoster : public test::RealCampaign {
 protected:
  void SetUp() override {
    // The chapter loads its pictures while it is built: with a renderer they are real.
    hasVideo = test::EnsureVideo();
    test::RealCampaign::SetUp();
  }

  // A fresh campaign as a save at the end of chapter `cleared` leaves it:
  // every story unit up to then, and copies of the hero (as recruits would
  // be) until the roster holds n units.
  void Campaign(int64 cleared, std::size_t n) {
    state = std::make_shared<GameState>();
    state->UnusedMonsterName.assign(InitialMonsterNames.begin(), InitialMonsterNames.end());
    AppearUnit(*state, cleared);
    while (state->UnitList.size() < n) ASSERT_NE(state->JoinUnit(state->UnitList.front()), nullptr);
    state->LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
  }

  // Starts chapter n and lets its events run up to and through the joins:
  // the title card and the prologue hand back at once. The scene up after
  // the joins, the map's when nobody was left out.
  std::shared_ptr<Scene> StartUpToTheJoins(int64 n) {
    state->CurrentChapterIndex = n;
    m = BuildChapter(n, *state);
    EXPECT_NE(m, nullptr);
    if (!m) return nullptr;
    state->currentChapter = m;
    m->Reset();  // the title card
    for (int i = 0; i < 2; ++i) {  // the prologue, then the joins
      g.scene = m;
      m->DoEvent();
    }
    return g.scene;
  }

  // Plays a story scene to its end with the decide button pressed every
  // other frame; the lines it showed, in turn, the first one's picture kept.
  std::vector<std::string> Play(const std::shared_ptr<AdventureScene>& scene) {
    std::vector<std::string> lines;
    test::SceneRunner run(scene);
    for (int f = 0; f < 2000 && g.scene == scene; ++f) {
      AdventureInstruction* now = scene->instruction.at(static_cast<std::size_t>(scene->state.index)).get();
      if (auto* say = dynamic_cast<AdventureInstructionSay*>(now); say && (lines.empty() || lines.back() != say->s)) {
        lines.push_back(say->s);
        if (lines.size() == 1 && hasVideo) {
          test::HoldButtons({});
          run.Run(1);  // the line's first frame: its instruction has started
          firstScreen = run.Draw();
        }
      }
      test::HoldButtons(f % 2 ? std::vector<AbstractGamepadButton>{A} : std::vector<AbstractGamepadButton>{});
      run.Run(1);
    }
    test::HoldButtons({});
    handedTo = g.scene;  // the runner clears the current scene as it goes
    return lines;
  }

  bool hasVideo = false;
  std::shared_ptr<GameState> state;
  std::shared_ptr<GlobalMapScene> m;
  platform::Image firstScreen;
  std::shared_ptr<Scene> handedTo;  // the scene current when the last Play ended
};

// Every chapter in which story characters join, at a full roster and one
// place short of it: those left out are named in one narration over the
// chapter's picture, in the recruit's own words; nobody joins or is
// announced beyond the room there was, and with room enough nothing is said.
TEST_F(FullRoster, StoryCharactersLeftOutAreNamedAndNothingClaimsTheyJoined) {
  const std::size_t full = static_cast<std::size_t>(RosterCapacity);
  struct Case {
    const char* what;
    int64 cleared;  // the chapter the save was made at the end of
    std::size_t roster;
    int64 chapter;
    std::vector<UnitId> joined;  // who does come
    std::string line;            // "" when nobody is left out
  };
  const std::vector<Case> cases = {
      {"chapter 3's detached party", 2, full, 3, {}, "控えが満員のため、\nクロード、キース、アダム、デヴィッドを仲間にできません。"},
      {"chapter 8's three", 7, full, 8, {}, "控えが満員のため、\nセーラ、ステラ、ヴァレリーを仲間にできません。"},
      {"chapter 8 with room for one", 7, full - 1, 8, {11}, "控えが満員のため、\nステラ、ヴァレリーを仲間にできません。"},
      {"キティ in chapter 14", 12, full, 14, {}, "控えが満員のため、キティを仲間にできません。"},
      {"キティ with room", 12, full - 1, 14, {18}, ""},
      {"ガルシア in chapter 16", 14, full, 16, {}, "控えが満員のため、ガルシアを仲間にできません。"},
      {"キティ and ガルシア from a save at the end of chapter 12", 12, full, 16, {}, "控えが満員のため、\nキティ、ガルシアを仲間にできません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Campaign(c.cleared, c.roster);
    const std::size_t before = state->UnitList.size();
    test::LogCapture log;
    std::shared_ptr<Scene> up = StartUpToTheJoins(c.chapter);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(state->UnitList.size(), c.roster + c.joined.size());
    for (std::size_t i = 0; i < c.joined.size(); ++i) EXPECT_EQ(state->UnitList[c.roster + i].Id, c.joined[i]);
    if (c.line.empty()) {
      EXPECT_EQ(up, m) << "nobody was left out: the chapter goes on without a word";
      continue;
    }
    auto notice = std::dynamic_pointer_cast<AdventureScene>(up);
    ASSERT_NE(notice, nullptr) << "the player is told who cannot join";
    EXPECT_EQ(Play(notice), std::vector<std::string>{c.line});
    EXPECT_EQ(state->UnitList.size(), before + c.joined.size()) << "nobody joins behind the player's back";
    EXPECT_EQ(log.Text().find("仲間になった"), std::string::npos) << log.Text();
    // The chapter goes on: the formation is deployed, and in chapter 3 the
    // detached party stays away, for none of its units is in the roster.
    EXPECT_EQ(handedTo, m) << "the notice hands back to the map";
    ASSERT_FALSE(m->mapInfo.party[Player].empty());
    if (c.chapter == 3) {
      g.scene = m;
      m->DoEvent();
      EXPECT_EQ(m->mapInfo.party[Player].size(), 1u);
    }

    // A game over replays the chain: the same people are named again.
    m->Reset();
    for (int i = 0; i < 2; ++i) {
      g.scene = m;
      m->DoEvent();
    }
    auto again = std::dynamic_pointer_cast<AdventureScene>(g.scene);
    ASSERT_NE(again, nullptr) << "told again after a restart";
    EXPECT_EQ(Play(again), std::vector<std::string>{c.line});
    EXPECT_EQ(state->UnitList.size(), before + c.joined.size());

    if (!hasVideo) continue;
    // The line stands in the narration box over the chapter's picture, as the
    // recruit's does.
    if (const char* dir = std::getenv("VS_STORY_SHOTS")) {
      const std::string name = Sprintf("/story_join_roster_full_%d_ch%02d.png", static_cast<int64>(&c - cases.data()), c.chapter);
      EXPECT_TRUE(test::WritePNG(std::string(dir) + name, firstScreen));
    }
    int inked = 0;
    for (int y = 290; y < 340; ++y) {
      for (int x = 220; x < 760; ++x) {
        const auto a = firstScreen.At(x, y);
        inked += std::abs(a.r - Indigo.r) < 8 && std::abs(a.g - Indigo.g) < 8 && std::abs(a.b - Indigo.b) < 8;
      }
    }
    EXPECT_GT(inked, 500) << "the line is written in the box";
  }
}

}  // namespace
}  // namespace vs
