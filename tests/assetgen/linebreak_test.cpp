#include "pictures/linebreak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace assetgen {
namespace {

// A full-width character is one unit wide, an ASCII one half.
double Units(const std::string& s) {
  double w = 0;
  for (const std::string& c : SplitChars(s)) w += c.size() == 1 ? 0.5 : 1;
  return w;
}

TEST(LineBreak, WrapsOnlyBetweenPhrases) {
  struct Case {
    const char* marked;
    double width;
    std::vector<std::string> lines;
    const char* fault;  // a part of the fault's text, or "" for none
  };
  const Case cases[] = {
      // Marks, and the breaks after 、 that need no mark; each line takes as many phrases as fit.
      {"決定キーで|決定、キャンセルキーで|取り消したり、前の画面に|戻ったりします。",
       12,
       {"決定キーで決定、", "キャンセルキーで", "取り消したり、前の画面に", "戻ったりします。"},
       ""},
      {"決定キーで|決定、キャンセルキーで|取り消したり、前の画面に|戻ったりします。", 40,
       {"決定キーで決定、キャンセルキーで取り消したり、前の画面に戻ったりします。"}, ""},
      // Between a closing and an opening bracket a line may break unmarked.
      {"「自軍フェイズ」「敵軍フェイズ」「第三勢力フェイズ」の|順に進みます。",
       17,
       {"「自軍フェイズ」「敵軍フェイズ」", "「第三勢力フェイズ」の", "順に進みます。"},
       ""},
      // No break after 。 when a closing bracket follows it: the bracket would start the line.
      {"はい。」|次へ", 3, {}, "「はい。」」 is wider than a line"},
      // A phrase too wide for the line is a fault, never a split word.
      {"ゲームパッドにも|対応しており", 6, {}, "「ゲームパッドにも」 is wider than a line"},
      {"ゲームパッドにも対応しており", 10, {}, "「ゲームパッドにも対応しており」"},
      // A mark inside a word is a fault even where the line does not break.
      {"結ぶ「ルー|ト」で", 40, {}, "the break mark at 「結ぶ「ルー│ト」で」: it splits a run of katakana"},
      {"「待機」を命|じます。", 40, {}, "parts a word from its ending or particle"},
      // Latin letters and digits count by their own width.
      {"アーツのレベル（最大5）は|「実戦値」で|上げます。LV20まで", 14,
       {"アーツのレベル（最大5）は", "「実戦値」で上げます。", "LV20まで"}, ""},
      {"", 10, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    const Wrapped w = WrapPhrases(c.marked, Units, c.width);
    EXPECT_EQ(w.lines, c.lines);
    if (*c.fault) {
      EXPECT_NE(w.fault.find(c.fault), std::string::npos) << w.fault;
    } else {
      EXPECT_EQ(w.fault, "");
      EXPECT_EQ(CheckLines(c.marked, w.lines, Units, c.width), "");
    }
  }
}

TEST(LineBreak, CheckFindsLinesThatSplitAWord) {
  struct Case {
    const char* marked;
    std::vector<std::string> lines;
    const char* fault;  // a part of the fault's text, or "" for none
  };
  const Case cases[] = {
      {"城壁に|囲まれた地点は|「拠点」です。", {"城壁に囲まれた地点は", "「拠点」です。"}, ""},
      {"部隊は1回の移動で、となりの地点へ", {"部隊は1回の移動で、", "となりの地点へ"}, ""},
      // The splits players saw on the tips pages.
      {"結ぶ「ルート」でできています。", {"結ぶ「ルー", "ト」でできています。"}, "line 1 breaks at 「結ぶ「ルー│ト」でできて」: it splits a run of katakana"},
      {"旗の立つ地点は出撃地点、", {"旗の立つ地点は出", "撃地点、"}, "kanji compound"},
      {"山賊や野生の魔物", {"山賊や野", "生の魔物"}, "kanji compound"},
      {"「第三勢力フェイズ」の順に", {"「第三勢", "力フェイズ」の順に"}, "kanji compound"},
      {"「待機」を命じます。", {"「待機」を命", "じます。"}, "parts a word from its ending or particle"},
      {"「ターン終了」を選びましょう。", {"「ター", "ン終了」を選びましょう。"}, "run of katakana"},
      {"便利な機能に使います。", {"便利な機", "能に使います。"}, "kanji compound"},
      {"ゲームパッドにも", {"ゲーム", "パッドにも"}, "run of katakana"},
      {"スロットは10個あります。", {"ス", "ロットは10個あります。"}, "run of katakana"},
      // Other words: katakana with kanji, a number with its counter, a noun and its particle.
      {"ボス撃破は", {"ボス", "撃破は"}, "splits a word"},
      {"1回だけ", {"1", "回だけ"}, "splits a word"},
      {"毒・マヒから", {"毒・", "マヒから"}, "splits a word"},
      {"キャンセルキーで|取り消せます", {"キャンセルキー", "で取り消せます"}, "line 1 breaks at 「ャンセルキー│で取り消せま」: it parts a word"},
      // Brackets hold together even around hiragana.
      {"「つづきから」を選ぶ", {"「つづ", "きから」を選ぶ"}, "inside the bracketed 「つづきから」"},
      // Line-start and line-end rules.
      {"決定、取り消し", {"決定", "、取り消し"}, "a line would start with 「、」"},
      {"ボスを|倒しても|ミッションは", {"ボスを倒しても", "ミッションは"}, ""},
      {"選ぶと「|攻撃」", {"選ぶと「", "攻撃」"}, "a line would end with 「「」"},
      {"一つ、ショック", {"一つ、シ", "ョック"}, "a line would start with 「ョ」"},
      // A break between two hiragana must be one the text marks.
      {"戻ります。", {"戻り", "ます。"}, "line 1 breaks at 「戻り│ます。」: the text marks no break there"},
      // Lines that lose text, or do not fit.
      {"決定キーで|決定、", {"決定キーで"}, "do not spell the text"},
      {"決定キーで|決定、キャンセルキーで", {"決定キーで決定、キャンセルキーで"}, "line 1 「決定キーで決定、キャンセルキーで」 is 16 px wide, more than 12"},
      {"決定キーで|決定、", {"決定キーで", "", "決定、"}, "line 2 is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    const std::string fault = CheckLines(c.marked, c.lines, Units, 12);
    if (*c.fault) {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    } else {
      EXPECT_EQ(fault, "");
    }
  }
}

TEST(LineBreak, CheckNumbersLinesFromTheFirstLineGiven) {
  const std::string fault = CheckLines("「ルート」|です", {"「ルー", "ト」です"}, Units, 12, 7);
  EXPECT_EQ(fault.rfind("line 7 breaks", 0), 0u) << fault;
}

}  // namespace
}  // namespace assetgen
