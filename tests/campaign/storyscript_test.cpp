/*
 * Tests the story-script reader: turning one tab-separated line into an instruction or an error
 * message, cutting one "#header" section out of a script text, and loading a section with its
 * faulty lines logged and dropped. It also tests start-up loading of the built-in script, which
 * reports a missing file as an error instead of exiting. Tests that look pictures up run in a
 * fixture that skips when no renderer is available. Several tests capture the log to check exactly
 * how many error or warning lines a call writes.
 */
#include "campaign/storyscript.h"

#include <gtest/gtest.h>

#include <set>

#include "../rules/tables.h"
#include "campaign/chapterbuilder.h"
#include "data/img.h"
#include "harness/harness.h"
#include "map/maphooks.h"
#include "platform/embed.h"
#include "platform/strconv.h"
#include "screens/startup.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/font.h"

namespace vs {
namespace {

// Gives null when the instruction is of another kind, so a non-null check also checks which
// instruction the parser built.
template <typename T>
T* As(const std::shared_ptr<AdventureInstruction>& p) {
  return dynamic_cast<T*>(p.get());
}

// Returns the parse error's text, or "" when the line parsed, and also checks that exactly one of
// instruction and error is set.
std::string ParseError(const std::string& line) {
  auto [ins, err] = LineToAdventureInstruction(line);
  EXPECT_EQ(ins == nullptr, err.has_value()) << line;
  return err ? err->text : "";
}

// Lines refused before any picture is looked up: no renderer needed.
TEST(ScriptLine, FaultyLinesGiveTheirMessages) {
  // Each case holds the whole expected message, so the order in which the parser checks position
  // and argument count shows in which message wins.
  struct Case {
    std::string line, message;
  } cases[] = {
      {"IN", "'IN'の引数は少なくとも1個！"},
      {"IN\tX\tDean0", "invalid position X in IN\tX\tDean0"},
      {"IN\tQ", "invalid position Q in IN\tQ"},  // the position is checked before its count
      {"IN\tC", "'IN C'の引数は2個！"},
      {"IN\tC\tDean0\tディーン", "'IN C'の引数は2個！"},
      {"IN\tL", "'IN L'の引数は2〜3個！"},
      {"IN\tR\tTed0\tテッド\textra", "'IN R'の引数は2〜3個！"},
      {"IN\tLR\tDean0\tTed0", "'IN LR'の引数は3〜4個！"},
      {"IN\tLR\tDean0\tディーン\tTed0\tテッド\tx", "'IN LR'の引数は3〜4個！"},
      {"OUT", "'OUT'の引数は1個！"},
      {"OUT\tQ\tx", "'OUT'の引数は1個！"},  // the count comes before the position
      {"OUT\tM", "invalid position M in OUT\tM"},
      {"SAY\tL", "SAYの引数は２個"},
      {"SAY\tLR\t二人で", "invalid position LR in SAY\tLR\t二人で"},
      {"SAY\tl\tこんにちは", "invalid position l in SAY\tl\tこんにちは"},
      {"SWAP\tL", "'SWAP'の引数は最低2個！"},
      {"SWAP\tLR\tDean1", "'SWAP LR'の引数がおかしい"},
      {"SWAP\tLR\tDean1\tTed1\tSidney1", "'SWAP LR'の引数がおかしい"},
      {"SWAP\tUP\tDean1", "invalid position UP in SWAP\tUP\tDean1"},
      {"WAIT", "WAITに引数がない"},
      {"SETBG", "'SETBG'の引数は1個！"},
      {"SETBG\tVillage\tForest", "'SETBG'の引数は1個！"},
      {"PLAYSE", "PLAYSEに引数がない"},
      {"PLAYSE\tCursor1\tCursor2", "PLAYSEに引数がない"},
      {"PLAYBGM", "'PLAYBGM'の引数は1個！"},
      {"STOPBGM\tWildRoad", "STOPBGMに無効な引数がある：STOPBGM\tWildRoad"},
      {"BLACKOUT\t30", "BLACKOUTに無効な引数がある：BLACKOUT\t30"},
      {"UNSAY\tL", "unsupported instruction: UNSAY\tL"},
      {"say\tL\tこんにちは", "unsupported instruction: say\tL\tこんにちは"},
      {"INN\tL\tDean0", "unsupported instruction: INN\tL\tDean0"},
      {"", "unsupported instruction: "},
  };
  // Streaming the line names the failing case, since several cases share one message.
  for (const auto& c : cases) EXPECT_EQ(ParseError(c.line), c.message) << c.line;
}

TEST(ScriptLine, PictureFreeInstructionsCarryTheirFields) {
  // In the source "\\n" is a backslash and an n, which SAY turns into a real newline; the fourth
  // field is ignored.
  auto [say, e1] = LineToAdventureInstruction("SAY\tR\t一行目\\n二行目\t後ろは無視");
  ASSERT_FALSE(e1);
  EXPECT_EQ(As<AdventureInstructionSay>(say)->s, "一行目\n二行目");
  EXPECT_EQ(As<AdventureInstructionSay>(say)->pos, AdventureRight);

  struct OutCase {
    std::string word;
    AdventuerPosition pos;
  } outs[] = {{"L", AdventureLeft}, {"R", AdventureRight}, {"LR", AdventureLeftRight}, {"C", AdventureCenter}};
  for (const auto& c : outs) {
    auto [out, err] = LineToAdventureInstruction("OUT\t" + c.word);
    ASSERT_FALSE(err) << c.word;
    EXPECT_EQ(As<AdventureInstructionOut>(out)->pos, c.pos) << c.word;
  }

  auto [se, e2] = LineToAdventureInstruction("PLAYSE\tSword1");
  EXPECT_EQ(As<AdventureInstructionSe>(se)->se, "Sword1");
  auto [bgm, e3] = LineToAdventureInstruction("PLAYBGM\tWildRoad");
  EXPECT_EQ(As<AdventureInstructionBgm>(bgm)->bgm, "WildRoad");
  // STOPBGM and BLACKOUT take no arguments, so the right kind is all there is to check.
  EXPECT_NE(As<AdventureInstructionStopBgm>(LineToAdventureInstruction("STOPBGM").first), nullptr);
  EXPECT_NE(As<AdventureInstructionBlackOut>(LineToAdventureInstruction("BLACKOUT").first), nullptr);
}

TEST(ScriptLine, WaitReadsItsTicksAndLogsABadNumber) {
  test::LogCapture log;
  auto [w, err] = LineToAdventureInstruction("WAIT\t20");
  ASSERT_FALSE(err);
  EXPECT_EQ(As<AdventureInstructionWait>(w)->t, 20);
  EXPECT_EQ(log.Text(), "");

  // A count that is not a number still gives a WAIT; the failure goes only to the log.
  auto [bad, err2] = LineToAdventureInstruction("WAIT\tx");
  ASSERT_FALSE(err2);  // still an instruction: it waits no ticks
  EXPECT_EQ(As<AdventureInstructionWait>(bad)->t, 0);
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The expected text comes from the platform's own ParseInt message, so the test follows that
  // wording.
  EXPECT_NE(lines[0].find("[Error] " + platform::ParseInt("x").error), std::string::npos) << lines[0];
}

TEST(ScriptSection, ReadsOneSectionUpToTheNextHeader) {
  // CRLF line ends; a section runs from its header to the next line starting with "#".
  const std::string script = "#a\r\nSETBG\tVillage\r\n#b\r\nPLAYBGM\tWildRoad\r\nSAY\tC\t二行\r\n#c\r\nSTOPBGM\r\n";
  EXPECT_EQ(loadTextFrom(script, "#a"), (std::vector<std::string>{"SETBG\tVillage"}));
  EXPECT_EQ(loadTextFrom(script, "#b"), (std::vector<std::string>{"PLAYBGM\tWildRoad", "SAY\tC\t二行"}));
  EXPECT_EQ(loadTextFrom(script, "#c"), (std::vector<std::string>{"STOPBGM"}));
  // A header matches only as the whole line, so "b" and a bare "#" find nothing.
  EXPECT_TRUE(loadTextFrom(script, "b").empty());  // the id is the whole header, "#" included
  EXPECT_TRUE(loadTextFrom(script, "#d").empty());
  EXPECT_TRUE(loadTextFrom(script, "#").empty());
}

TEST(ScriptSection, AMissingSectionIsToldFromAnEmptyOne) {
  const std::string script = "#empty\r\n#full\r\nSTOPBGM\r\n";
  // FindSection gives nullopt for an absent header and an empty list for a header with no lines;
  // loadTextFrom returns empty in both cases.
  ASSERT_TRUE(FindSection(script, "#empty").has_value());
  EXPECT_TRUE(FindSection(script, "#empty")->empty());
  EXPECT_EQ(FindSection(script, "#full"), (std::vector<std::string>{"STOPBGM"}));
  EXPECT_FALSE(FindSection(script, "#none").has_value());
  EXPECT_FALSE(FindSection(script, "full").has_value());
}

// A section the built-in script lacks plays nothing and says so once, naming
// it; a section it holds loads without a warning.
TEST(ScriptSection, AMissingSectionOfTheScriptIsWarnedAbout) {
  test::LogCapture log;
  // Loading a missing section writes exactly one warning line, which names the section.
  EXPECT_TRUE(loadAdventureInstruction("#chapter99_prologue").empty());
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u) << log.Text();
  EXPECT_NE(lines[0].find("Warn"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("#chapter99_prologue"), std::string::npos) << lines[0];

  log.Clear();
  // A section that exists loads without writing anything to the log.
  EXPECT_FALSE(loadText("#chapter01_prologue").empty());
  EXPECT_EQ(log.Text(), "");
}

// Start-up finds the script or fails with a message for the error screen;
// the game's last start-up load is the script's.
TEST(ScriptStartup, AMissingScriptIsAStartupErrorNotAnExit) {
  // The message joins the scenario error line and the open error with a newline.
  EXPECT_EQ(test::ErrorText(ScenarioInitFrom("data/no_scenario.txt")),
            "エラー：シナリオファイルの読み込みに失敗しました\nopen data/no_scenario.txt: file does not exist");
  // GameStartupHooks overwrites the global map and chapter-scene hooks, so they are saved here and
  // restored below to keep this test's registrations from reaching other tests.
  const MapHooks savedMap = mapHooks;
  const ChapterSceneHooks savedChapter = chapterSceneHooks;
  StartupHooks hooks = GameStartupHooks();  // it registers the screens' hooks too
  mapHooks = savedMap;
  chapterSceneHooks = savedChapter;
  ASSERT_FALSE(hooks.loaders.empty());
  // The last loader is the script's, and running it succeeds.
  EXPECT_EQ(test::ErrorText(hooks.loaders.back()()), "");
  EXPECT_EQ(test::ErrorText(ScenarioInit()), "");
  EXPECT_FALSE(loadText("#chapter01_epilogue").empty());
}

TEST(ScriptSection, AnOverlongLineEndsTheReadingThere) {
  // With the six-character "SAY\tC\t" prefix this line is longer than MaxScenarioLine, so reading
  // stops before it and the BLACKOUT after it is lost too.
  const std::string script = "#a\r\nSTOPBGM\r\nSAY\tC\t" + std::string(MaxScenarioLine, 'x') + "\r\nBLACKOUT\r\n";
  EXPECT_EQ(loadTextFrom(script, "#a"), (std::vector<std::string>{"STOPBGM"}));
  // Sixteen fewer x's bring the line under the limit, so both lines are read.
  const std::string fits = "#a\r\nSAY\tC\t" + std::string(MaxScenarioLine - 16, 'x') + "\r\nBLACKOUT\r\n";
  EXPECT_EQ(loadTextFrom(fits, "#a").size(), 2u);
}

TEST(ScriptSection, FaultyLinesAreLoggedAndLeftOut) {
  test::LogCapture log;
  // Four spaces are read as a TAB; the blank line is dropped without a log line, although parsing
  // it alone gives an error.
  auto list = loadAdventureInstructionFromLines(
      {"STOPBGM", "SAY    L    四つの空白はTAB", "", "UNSAY\tL", "SAY\tC\t語り", "OUT\tL\tR"});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_NE(As<AdventureInstructionStopBgm>(list[0]), nullptr);
  auto* say = As<AdventureInstructionSay>(list[1]);
  ASSERT_NE(say, nullptr);
  EXPECT_EQ(say->pos, AdventureLeft);
  EXPECT_EQ(say->s, "四つの空白はTAB");
  EXPECT_EQ(As<AdventureInstructionSay>(list[2])->pos, AdventureCenter);
  auto lines = log.Lines();
  // Two log lines, one for UNSAY and one for OUT with too many arguments; the three good lines
  // keep their order.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("[Error] unsupported instruction: UNSAY\tL"), std::string::npos);
  EXPECT_NE(lines[1].find("[Error] 'OUT'の引数は1個！"), std::string::npos);
}

// IN, SWAP and SETBG look their pictures up while parsing, so these tests need a renderer.
class ScriptPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  }
};

TEST_F(ScriptPictures, InFillsTheSidesItNames) {
  // GetImage hands back the registry's cached pictures, which lets SameTexture compare them with
  // what the parser loaded.
  auto dean = GetImage("Dean0"), ted = GetImage("Ted1"), ren = GetImage("Ren2");
  // Eight spaces are two TABs: an empty left caption between them.
  auto list = loadAdventureInstructionFromLines(
      {"IN    LR    Dean0        Ted1    テッド", "IN\tL\tRen2\tレン\\n村の娘", "IN\tR\tTed1", "IN\tC\tRen2"});
  ASSERT_EQ(list.size(), 4u);
  auto* lr = As<AdventureInstructionIn>(list[0]);
  ASSERT_TRUE(lr->left && lr->right);
  EXPECT_TRUE(lr->left->SameTexture(dean));
  EXPECT_TRUE(lr->right->SameTexture(ted));
  EXPECT_EQ(lr->leftTelop, "");
  EXPECT_EQ(lr->rightTelop, "テッド");
  EXPECT_FALSE(lr->center);

  auto* l = As<AdventureInstructionIn>(list[1]);
  EXPECT_TRUE(l->left && l->left->SameTexture(ren));
  EXPECT_EQ(l->leftTelop, "レン\n村の娘");
  EXPECT_FALSE(l->right || l->center);

  auto* r = As<AdventureInstructionIn>(list[2]);
  // IN R with no caption leaves the right caption empty.
  EXPECT_TRUE(r->right && r->rightTelop.empty());
  EXPECT_FALSE(r->left);

  auto* c = As<AdventureInstructionIn>(list[3]);
  EXPECT_TRUE(c->center && c->center->SameTexture(ren));
  EXPECT_FALSE(c->left || c->right);
}

TEST_F(ScriptPictures, SwapAndSetBgTakeRegistryPictures) {
  auto [swap, err] = LineToAdventureInstruction("SWAP\tLR\tDean3\tSidney5");
  ASSERT_FALSE(err);
  auto* s = As<AdventureInstructionSwap>(swap);
  // Short picture names in SWAP resolve to the "Character_" entries.
  EXPECT_TRUE(s->left->SameTexture(data::LoadImage("Character_Dean3")));
  EXPECT_TRUE(s->right->SameTexture(data::LoadImage("Character_Sidney5")));
  EXPECT_FALSE(s->center);
  // SWAP C takes one picture and ignores a further field.
  auto [one, err1] = LineToAdventureInstruction("SWAP\tC\tCornelius1\tignored");
  ASSERT_FALSE(err1);
  EXPECT_TRUE(As<AdventureInstructionSwap>(one)->center->SameTexture(data::LoadImage("Character_Cornelius1")));

  // Backgrounds by their short name and by their full name.
  auto [bg, err2] = LineToAdventureInstruction("SETBG\tForest");
  ASSERT_FALSE(err2);
  // SETBG accepts a short name, resolved to its "Background_" entry, as well as a full name.
  EXPECT_TRUE(As<AdventureInstructionSetBg>(bg)->bg.SameTexture(data::LoadImage("Background_Forest")));
  auto [map, err3] = LineToAdventureInstruction("SETBG\tBackground_Map03");
  ASSERT_FALSE(err3);
  EXPECT_TRUE(As<AdventureInstructionSetBg>(map)->bg.SameTexture(data::LoadImage("Background_Map03")));
}

TEST_F(ScriptPictures, AnUnknownNameGetsALabelledBlackPlaceholderOnce) {
  test::LogCapture log;
  // An unknown name gives a 400 by 100 black picture with the name drawn on it.
  auto first = GetImage("NoSuchPlace");
  EXPECT_EQ(first.Width(), 400);
  EXPECT_EQ(first.Height(), 100);
  EXPECT_EQ(first.At(399, 99), Black);
  // The name is written in white from the left edge, on the baseline at y 50.
  auto px = first.ReadPixels();
  int lit = 0;
  // Counts bright pixels in a band around the baseline near the left edge; more than 30 shows the
  // name was drawn.
  for (int y = 30; y < 55; ++y) {
    for (int x = 0; x < 150; ++x) lit += test::PixelAt(px, 400, x, y).r > 200;
  }
  EXPECT_GT(lit, 30);
  // Only the registry's miss is logged, not a second line for the placeholder.
  EXPECT_EQ(log.Lines().size(), 1u);  // the registry's one miss line

  // The second lookup returns the stored placeholder without logging another miss.
  auto again = GetImage("NoSuchPlace");
  EXPECT_TRUE(again.SameTexture(first));
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace vs
