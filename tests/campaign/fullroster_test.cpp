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
#include "shell/font.h"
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

// The longest list the game can make: the roster can first be full once
// chapter 4's monsters have been recruited (again and again, after retries),
// and at chapter 18 everyone who joins after chapter 4 is refused at once.
// With the story before it skipped, the notice still comes, and page by page
// it names every one of them in the narration box, each name whole on its
// line, every line's ink inside the box.
TEST_F(FullRoster, TheLongestListComesWholeInsideTheNarrationBoxPageByPage) {
  if (!hasVideo) GTEST_SKIP() << "no renderer";
  struct Case {
    const char* what;
    int64 cleared;  // the roster is full from the end of this chapter on
    UnitId firstRefused;
  };
  const std::vector<Case> cases = {
      {"the longest list the game makes", 4, 9},
      // More than the game can refuse at once (its story characters of
      // chapters 3 to 18): the notice runs over pages all the same.
      {"a roster full from chapter 2 on", 2, 5},
  };
  platform::Face& face = GetGennoMinchoFont(story::SpeechSize);
  const platform::FaceMetrics fm = face.Metrics();
  // The narration box's paper (inside its shadow margin), and the room its
  // text keeps: the left margin of the text on both sides, and clear of the
  // flourishes along the box's foot.
  const int boxLeft = story::NarrationX + 10, boxRight = story::NarrationX + 960 - 10;
  const int roomLeft = story::NarrationTextX, roomRight = boxRight - (story::NarrationTextX - boxLeft);
  const int roomTop = story::NarrationY + 10, roomBottom = story::NarrationY + 240 - 28 - 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Campaign(c.cleared, static_cast<std::size_t>(RosterCapacity));
    std::vector<std::string> refused;
    for (const Unit& u : UnitList) {
      if (u.Id >= c.firstRefused && u.Chapter > 0) {
        refused.push_back(u.Name);
      }
    }
    std::string sentence = "控えが満員のため、";
    for (std::size_t i = 0; i < refused.size(); ++i) sentence += (i ? "、" : "") + refused[i];
    sentence += "を仲間にできません。";

    state->CurrentChapterIndex = 18;
    m = BuildChapter(18, *state);
    ASSERT_NE(m, nullptr);
    state->currentChapter = m;
    m->Reset();  // the title card
    test::SceneRunner run(g.scene);
    auto tap = [&](AbstractGamepadButton b) { run.Run(2, {{run.Frame() + 1, {b}}, {run.Frame() + 2, {}}}); };
    tap(Y);  // the title card
    auto prologue = std::dynamic_pointer_cast<AdventureScene>(g.scene);
    ASSERT_NE(prologue, nullptr);
    tap(Y);  // the whole prologue
    auto notice = std::dynamic_pointer_cast<AdventureScene>(g.scene);
    ASSERT_NE(notice, nullptr) << "the notice follows a skipped story";
    ASSERT_NE(notice, prologue);

    std::vector<std::string> pages;
    for (int f = 0; f < 40 && g.scene == notice; ++f) {
      auto* say = dynamic_cast<AdventureInstructionSay*>(
          notice->instruction.at(static_cast<std::size_t>(notice->state.index)).get());
      if (!say) {
        run.Run(1);
        continue;
      }
      pages.push_back(say->s);
      SCOPED_TRACE("page " + std::to_string(pages.size()));
      const platform::Image shot = run.Draw();
      EXPECT_TRUE(test::WritePNG(Sprintf("roster_full_%d_page%d.png", static_cast<int64>(&c - cases.data()),
                                         static_cast<int64>(pages.size())),
                                 shot));
      // The ink: what the page's words add to the box drawn with none.
      const std::string words = say->s;
      say->s.clear();
      const platform::Image bare = run.Draw();
      say->s = words;
      const std::vector<std::uint8_t> a = shot.ReadPixels(), b = bare.ReadPixels();
      std::vector<std::string> lines;
      for (std::size_t at = 0;;) {
        const std::size_t nl = words.find('\n', at);
        lines.push_back(words.substr(at, nl == std::string::npos ? nl : nl - at));
        if (nl == std::string::npos) break;
        at = nl + 1;
      }
      std::vector<platform::Rect> ink(lines.size(), platform::Rect{ScreenWidth, ScreenHeight, 0, 0});
      int stray = 0;
      for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
          const platform::Color p = test::PixelAt(a, ScreenWidth, x, y), q = test::PixelAt(b, ScreenWidth, x, y);
          if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 24) continue;
          // Which line's band: from its ascent to its descent.
          int k = -1;
          for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            const int base = story::NarrationTextY + i * fm.lineHeight;
            if (y >= base - fm.ascent && y <= base + fm.descent) k = i;
          }
          if (k < 0) {
            ++stray;
            continue;
          }
          platform::Rect& r = ink[static_cast<std::size_t>(k)];
          r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
        }
      }
      EXPECT_EQ(stray, 0) << "ink outside every line";
      EXPECT_LE(lines.size(), 3u) << "the box holds three lines";
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const platform::Rect& r = ink[i];
        SCOPED_TRACE(lines[i]);
        ASSERT_LT(r.x0, r.x1) << "line " << i << " is drawn";
        EXPECT_GE(r.x0, roomLeft);
        EXPECT_LE(r.x1, roomRight);
        EXPECT_GE(r.y0, roomTop);
        EXPECT_LE(r.y1, roomBottom);
        // Drawn whole: as far right as the line (and on the last, its marker) reaches.
        const std::string drawn = lines[i] + (i + 1 == lines.size() ? "▼" : "");
        const platform::TextBounds tb = TextBox(face, drawn);
        EXPECT_NEAR(r.x1, story::NarrationTextX + tb.maxX, 2) << "the line is cut";
      }
      tap(A);
    }
    EXPECT_NE(g.scene, notice) << "every page is confirmed in turn, and then the chapter goes on";
    ASSERT_FALSE(pages.empty());
    std::string shown;
    for (const std::string& p : pages) {
      for (char ch : p) {
        if (ch != '\n') shown += ch;
      }
    }
    EXPECT_EQ(shown, sentence) << "every name and the closing words, in order";
    // A line ends after the reason or between names, never inside one.
    for (std::size_t i = 0; i < pages.size(); ++i) {
      std::string text = pages[i];
      for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at) {
        EXPECT_EQ(text.substr(at - 3, 3), "、") << text;
      }
      if (i + 1 < pages.size()) {
        EXPECT_EQ(text.substr(text.size() - 3), "、") << text;
      }
    }
    if (c.firstRefused == 5) {
      EXPECT_GT(pages.size(), 1u) << "more than one box's worth";
    }
  }
}

}  // namespace
}  // namespace vs
