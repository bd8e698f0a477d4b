/*
 * Tests enemy action patterns: the shape and content of the built-in table, the loader's errors
 * and its handling of short rows and repeated keys, the strategies that pick a target, weighted
 * command choice, and the patterns generated for units without one. Many cases steer the shared
 * generator: they search for a seed whose first draws land where the case needs. Others reseed
 * with the same value to replay a draw and compare. ActionPatterns reloads the built-in table
 * before and after each test, so a test that loads its own rows leaves the real table behind.
 */
#include "rules/enemyunit.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>

#include "battlefixture.h"
#include "harness/harness.h"
#include "platform/tsv.h"
#include "screens/startup.h"
#include "tables.h"

namespace vs {
namespace {

using test::ErrorText;

// A seed whose first draw passes the test, so a case can ask for a draw.
std::uint64_t SeedFor(const std::function<bool()>& firstDrawFits) {
  // Each candidate seed is set and the predicate consumes the draw. On success the generator is
  // seeded again, so the code under test sees that same first draw. After 99,999 misses the test
  // fails and 0 is returned.
  for (std::uint64_t seed = 1; seed < 100000; ++seed) {
    random.Seed(seed);
    if (firstDrawFits()) {
      random.Seed(seed);
      return seed;
    }
  }
  ADD_FAILURE() << "no seed gives that draw";
  return 0;
}
// Leaves the generator seeded so that its next Float64 falls in [lo, hi).
void SeedFloat(double lo, double hi) {
  SeedFor([lo, hi] {
    const double r = random.Float64();
    return r >= lo && r < hi;
  });
}

// True when the strategy object is a T or derives from it. A null pointer gives false.
template <typename T>
bool Is(const std::shared_ptr<EnemyActionTargetStrategy>& s) {
  return dynamic_cast<T*>(s.get()) != nullptr;
}

class ActionPatterns : public test::RealTables {
 protected:
  // The real tables are set up first, because the pattern loader looks up arts by name.
  void SetUp() override {
    test::RealTables::SetUp();
    ASSERT_EQ(ErrorText(EnemyActionPatternInit()), "");
  }
  // Reloading after the base teardown puts the built-in patterns back over any table a test
  // loaded.
  void TearDown() override {
    test::RealTables::TearDown();
    ASSERT_EQ(ErrorText(EnemyActionPatternInit()), "");
  }
};

// ---- the built-in table ----------------------------------------------------

TEST_F(ActionPatterns, StartUpLoadsThePatternsAfterTheUnits) {
  // Clearing the list and then running the first six loaders in order must rebuild all 50
  // patterns. The index in the failure message names the loader that failed.
  StartupHooks hooks = GameStartupHooks();
  ASSERT_GE(hooks.loaders.size(), 6u);
  EnemyActionPatternList.clear();
  for (size_t i = 0; i < 6; ++i) ASSERT_EQ(ErrorText(hooks.loaders[i]()), "") << i;
  EXPECT_EQ(EnemyActionPatternList.size(), 50u);
}

// The 50 pattern keys in file order. Each is a class name and a label joined by a full-width
// colon.
const char* const kKeys[] = {
    "ファイター：ザコ山賊", "ファイター：パワー", "ファイター：撹乱", "ファイター：剣士",
    "ファイター：斧の名手（将）", "ソルジャー：パワー", "ソルジャー：封殺", "ソルジャー：異常",
    "ソルジャー：弓使い", "ソルジャー：神速（将）", "ガード：標準", "ガード：スタン", "ガード：異常",
    "ガード：豪快", "ガード：ジェネラル（将）", "ハンター：標準", "ハンター：撹乱", "ハンター：トドメ",
    "ハンター：トリガーハッピー", "ハンター：魔弓（将）", "アサシン：毒", "アサシン：トドメ", "アサシン：パワー",
    "アサシン：殺意（将）", "メイジ：標準", "メイジ：トドメ", "メイジ：凶暴", "メイジ：大魔導（将）",
    "アルケミスト：封殺", "アルケミスト：トドメ", "アルケミスト：凶暴", "アルケミスト：参謀（将）",
    "スライム：撹乱", "スライム：魔法", "スライム：とりあえず油", "スクイッドマン：撹乱", "スクイッドマン：トドメ",
    "スクイッドマン：凶暴", "リザードシャーマン：標準", "リザードシャーマン：物理", "リザードシャーマン：魔法",
    "リザードシャーマン：撹乱", "キャンドルレディ：標準", "キャンドルレディ：トドメ", "キャンドルレディ：撹乱",
    "キャンドルレディ：凶暴", "キラーラビット：標準", "キラーラビット：撹乱", "キラーラビット：凶暴",
    "モルデクス：標準",
};

// Reads the raw file, not the loaded list. The first record is the header. A record with an empty
// first cell must be empty throughout and counts as a separator. Every other record holds one to
// four actions, each with weights in steps of 5 that sum to 100. The final counts balance: 63
// records = 1 header + 12 separators + 50 patterns.
TEST_F(ActionPatterns, TableShapeKeysAndContent) {
  const std::string text = test::TableText("data/enemyactionpattern.tsv");
  platform::DelimitedReader reader(text, '\t');
  std::vector<std::string> cells;
  std::string err;
  std::vector<std::string> keys;
  std::map<std::string, int> words;
  int records = 0, separators = 0, actions = 0;
  while (reader.Read(cells, err) == platform::DelimitedReader::Status::Record) {
    ++records;
    ASSERT_EQ(cells.size(), 13u) << records;
    if (records == 1) {
      EXPECT_EQ(cells[0], "戦闘パターン名");
      EXPECT_EQ(cells[1], "アーツ1");
      EXPECT_EQ(cells[11], "確率");
      EXPECT_EQ(cells[12], "優先対象");
      continue;
    }
    if (cells[0].empty()) {
      for (const std::string& c : cells) EXPECT_EQ(c, "");
      ++separators;
      continue;
    }
    keys.push_back(cells[0]);
    // The class is the text before the full-width colon. With no colon, find gives npos and substr
    // keeps the whole key.
    const std::string cls = cells[0].substr(0, cells[0].find("："));
    const Orb& orb = ClassList.at(ToClassType(cls)).Orb;
    int n = 0, sum = 0;
    // Action k fills cells 3k+1 to 3k+3: art, weight and target word. Reading stops at the first
    // empty art cell, and n counts the actions read.
    for (size_t k = 0; k < 4 && !cells[3 * k + 1].empty(); ++k, ++n) {
      SCOPED_TRACE(cells[0] + " " + cells[3 * k + 1]);
      const Art* art = nullptr;
      // No break, so the last art with the name wins.
      for (const Art& a : ArtList) {
        if (a.Name == cells[3 * k + 1]) art = &a;
      }
      ASSERT_NE(art, nullptr);
      EXPECT_TRUE(orb.CanUse(art->Arm)) << "a weapon the class orb does not open";
      const int w = std::stoi(cells[3 * k + 2]);
      EXPECT_EQ(w % 5, 0);
      sum += w;
      const std::string& word = cells[3 * k + 3];
      // The word for the whole party must appear exactly when the art's own target is AllEnemies.
      EXPECT_EQ(word == "全体", art->Target == AllEnemies) << word;
      words[word] += 1;
    }
    // Every cell after the last action must be empty, so an action after a gap would be caught.
    for (size_t c = static_cast<size_t>(3 * n + 1); c < 13; ++c) EXPECT_EQ(cells[c], "") << cells[0];
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 4);
    EXPECT_EQ(sum, 100) << cells[0];
    actions += n;
  }
  EXPECT_EQ(records, 63);
  EXPECT_EQ(separators, 12);
  EXPECT_EQ(actions, 136);
  EXPECT_EQ(keys, std::vector<std::string>(std::begin(kKeys), std::end(kKeys)));
  // Tally of target words over all 136 actions: 55+28+18+8+7+7+6+5+2 = 136.
  EXPECT_EQ(words, (std::map<std::string, int>{{"なし", 55},
                                               {"低HP", 28},
                                               {"全体", 18},
                                               {"ガード", 8},
                                               {"ファイター", 7},
                                               {"高HP", 7},
                                               {"異常", 6},
                                               {"1番目", 5},
                                               {"メイジ", 2}}));
}

TEST_F(ActionPatterns, TellingRows) {
  struct Action {
    std::string art;
    int64 p;
    std::function<bool(const std::shared_ptr<EnemyActionTargetStrategy>&)> rule;
  };
  // Returns a predicate that accepts only a class strategy holding class c.
  auto cls = [](ClassType c) {
    return [c](const std::shared_ptr<EnemyActionTargetStrategy>& s) {
      auto* t = dynamic_cast<TargetStrategyClass*>(s.get());
      return t && t->c == c;
    };
  };
  // Rows chosen to cover each strategy type, class targets, a repeated art, a single action and
  // four actions.
  const std::map<std::string, std::vector<Action>> rows = {
      {"ファイター：ザコ山賊",
       {{"レイジングスラッシュ", 50, Is<TargetStrategyRandom>}, {"グランドヒット", 50, Is<TargetStrategyRandom>}}},
      {"ソルジャー：異常",
       {{"ブリッツランサー", 30, cls(Guard)},
        {"ポイゾナスアロー", 40, cls(Fighter)},
        {"シャインアロー", 30, Is<TargetStrategyRandom>}}},
      {"アサシン：トドメ",
       {{"スナイプエッジ", 50, Is<TargetStrategyDying>}, {"スナイプエッジ", 50, Is<TargetStrategyAbnormal>}}},
      {"スライム：とりあえず油", {{"油地獄", 100, Is<TargetStrategyRandom>}}},
      {"リザードシャーマン：撹乱",
       {{"薙ぎ払い", 25, Is<TargetStrategyFirst>},
        {"ブリッツランサー", 25, Is<TargetStrategyRandom>},
        {"イビルウィスパー", 25, cls(Fighter)},
        {"サイコニードル", 25, cls(Guard)}}},
      {"モルデクス：標準",
       {{"スウィフトヒット", 30, Is<TargetStrategyRandom>},
        {"ペネトレイション", 30, Is<TargetStrategyDying>},
        {"パワースウィング", 20, Is<TargetStrategyRandom>},
        {"ヴァンダライズ", 20, Is<TargetStrategyRandom>}}},
  };
  for (const auto& [key, actions] : rows) {
    SCOPED_TRACE(key);
    const EnemyActionPattern& p = EnemyActionPatternList.at(key);
    EXPECT_EQ(p.name, key);
    ASSERT_EQ(p.action.size(), actions.size());
    for (size_t i = 0; i < actions.size(); ++i) {
      EXPECT_EQ(p.action[i].art.Name, actions[i].art);
      EXPECT_EQ(p.action[i].p, actions[i].p);
      EXPECT_TRUE(actions[i].rule(p.action[i].targetStrategy)) << i;
    }
  }
  // The actions carry copies of the art table's rows.
  const EnemyActionPattern& m = EnemyActionPatternList.at("モルデクス：標準");
  EXPECT_EQ(m.action[2].art.Target, AllEnemies);
  EXPECT_EQ(m.action[2].art.Id, 50);
}

TEST_F(ActionPatterns, ArtListAndLevel) {
  // The pattern is copied out of the table, which is why setting its level leaves the table's
  // entry at 0.
  EnemyActionPattern p = EnemyActionPatternList.at("アサシン：トドメ");
  p.SetArtLevel(3);
  std::vector<Art> arts = p.GetArtList();
  ASSERT_EQ(arts.size(), 2u);
  for (const Art& a : arts) {
    EXPECT_EQ(a.Name, "スナイプエッジ");
    EXPECT_EQ(a.Level, 3);
  }
  EXPECT_EQ(EnemyActionPatternList.at("アサシン：トドメ").action[0].art.Level, 0);  // the table keeps its own
}

// ---- the loader's errors ---------------------------------------------------

const std::string kHeader =
    "戦闘パターン名\tアーツ1\t確率\t優先対象\tアーツ2\t確率\t優先対象\tアーツ3\t確率\t優先対象\tアーツ4\t確率\t優先対象\r\n";
// A separator row: 13 empty cells, hence 12 tabs.
const std::string kBlank = "\t\t\t\t\t\t\t\t\t\t\t\t\r\n";

// Row numbers in the messages count data rows from 1 after the header, and separators count too,
// so the first case reports row 2. The sum message lists the row's cells separated by spaces,
// empty ones included.
TEST_F(ActionPatterns, LoaderErrors) {
  struct Case {
    std::string rows;
    std::string error;
    bool prefix = false;  // the reader's own text follows
  } cases[] = {
      {kBlank + "ファイター：試し\tレイジングスラッシュ\t50\tなし\tギガスラッシュ\t50\tなし\t\t\t\t\t\t\r\n",
       "エラー：敵行動パターンのアーツ名（'ギガスラッシュ'）が不正です。enemyactionpattern.tsv:2"},
      {"ファイター：試し\tレイジングスラッシュ\t50\tなし\tグランドヒット\t45\tなし\t\t\t\t\t\t\r\n",
       "エラー：敵行動パターンの確率の合計（95）が不正です。enemyactionpattern.tsv:1, "
       "[ファイター：試し レイジングスラッシュ 50 なし グランドヒット 45 なし      ]"},
      {"ファイター：試し\tレイジングスラッシュ\t100\tランダム\t\t\t\t\t\t\t\t\t\r\n",
       "エラー：敵行動パターンデータのターゲットが不正です（'ランダム'）\n"},
      {"ファイター：試し\tレイジングスラッシュ\t五十\tなし\tグランドヒット\t50\tなし\r\n",
       "エラー：敵行動パターンデータのアーツ発動確率が不正です（'五十'）\n"
       "parsing \"五十\": invalid syntax"},
      // The second action lacks its target cell.
      {"ファイター：試し\tレイジングスラッシュ\t50\tなし\tグランドヒット\t50\r\n",
       "敵行動パターンデータが不完全です\n{art: p:0 targetStrategy:<nil>}\n"},
      // A key and nothing else: no action, sum 0.
      {"ファイター：試し\r\n", "エラー：敵行動パターンの確率の合計（0）が不正です。enemyactionpattern.tsv:1, [ファイター：試し]"},
      {"ファイター：試し\t\"レイジング\"スラッシュ\t100\tなし\r\n",
       "エラー：敵行動パターンデータの読み込みに失敗しました\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // The header is added in front of each case so its rows start at data row 1.
    const std::string got = ErrorText(LoadEnemyActionPatternTable(kHeader + c.rows));
    if (c.prefix) {
      EXPECT_EQ(got.substr(0, c.error.size()), c.error);
      EXPECT_GT(got.size(), c.error.size());
    } else {
      EXPECT_EQ(got, c.error);
    }
  }
}

// The first guard row has only four cells. The second row with the same key replaces it, so two
// patterns remain. The Mage row's empty fifth cell ends its actions, and the cells after it are
// never read.
TEST_F(ActionPatterns, ShortRowsAndRepeatedKeys) {
  const std::string table = kHeader +
                            "ガード：試し\tグランドヒット\t100\tなし\r\n" +  // cells after the last action may be absent
                            kBlank + "ガード：試し\t薙ぎ払い\t60\t1番目\tグランドヒット\t40\tメイジ\r\n" +
                            "メイジ：試し\tメテオストライク\t100\tヒーロー\t\tこの先は\t読まない\r\n";
  ASSERT_EQ(ErrorText(LoadEnemyActionPatternTable(table)), "");
  ASSERT_EQ(EnemyActionPatternList.size(), 2u);
  const EnemyActionPattern& g = EnemyActionPatternList.at("ガード：試し");  // the later row wins
  ASSERT_EQ(g.action.size(), 2u);
  EXPECT_EQ(g.action[0].art.Name, "薙ぎ払い");
  EXPECT_TRUE(Is<TargetStrategyFirst>(g.action[0].targetStrategy));
  auto* mage = dynamic_cast<TargetStrategyClass*>(g.action[1].targetStrategy.get());
  ASSERT_NE(mage, nullptr);
  EXPECT_EQ(mage->c, Mage);
  const EnemyActionPattern& m = EnemyActionPatternList.at("メイジ：試し");
  ASSERT_EQ(m.action.size(), 1u);  // an empty art cell ends the actions
  auto* hero = dynamic_cast<TargetStrategyClass*>(m.action[0].targetStrategy.get());
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->c, Hero);
}

// Every class name maps to a class strategy holding that class. The whole-party word maps to a
// random pick, because the art itself hits everyone.
TEST(TargetWords, EveryWordAndClass) {
  EXPECT_TRUE(Is<TargetStrategyRandom>(TargetStrategyFromWord("なし")));
  EXPECT_TRUE(Is<TargetStrategyRandom>(TargetStrategyFromWord("全体")));
  EXPECT_TRUE(Is<TargetStrategyDying>(TargetStrategyFromWord("低HP")));
  EXPECT_TRUE(Is<TargetStrategyNotDying>(TargetStrategyFromWord("高HP")));
  EXPECT_TRUE(Is<TargetStrategyAbnormal>(TargetStrategyFromWord("異常")));
  EXPECT_TRUE(Is<TargetStrategyFirst>(TargetStrategyFromWord("1番目")));
  for (int64 c = 0; c < ClassCount; ++c) {
    auto s = TargetStrategyFromWord(String(static_cast<ClassType>(c)));
    auto* t = dynamic_cast<TargetStrategyClass*>(s.get());
    ASSERT_NE(t, nullptr) << c;
    EXPECT_EQ(t->c, c);
  }
  // Unknown words, the empty word included, give null. The loader reports null as a bad target.
  EXPECT_EQ(TargetStrategyFromWord("１番目"), nullptr);  // full-width digit
  EXPECT_EQ(TargetStrategyFromWord(""), nullptr);
}

// ---- target rules ----------------------------------------------------------

class TargetRules : public test::RealTables {
 protected:
  // Units live in a deque, so the pointers kept in p.member stay valid as more are added. Hit
  // points are set directly, without a status reset.
  Unit* U(const std::string& name, int64 hp, ClassType c = Fighter) {
    Unit& u = units.emplace_back();
    u.Name = name;
    u.Class = ClassList.at(c);
    u.hitPoint = hp;
    p.member.push_back(&u);
    return &u;
  }
  std::deque<Unit> units;
  Party p;
};

// Every strategy must return null and leave the generator untouched when nobody is alive.
TEST_F(TargetRules, NobodyLivingMeansNoTargetAndNoDraw) {
  U("A", 0);
  U("B", 0);
  TargetStrategyRandom random_;
  TargetStrategyFirst first;
  TargetStrategyDying dying;
  TargetStrategyNotDying notDying;
  TargetStrategyAbnormal abnormal;
  TargetStrategyClass cls(Fighter);
  for (EnemyActionTargetStrategy* s : std::initializer_list<EnemyActionTargetStrategy*>{
           &random_, &first, &dying, &notDying, &abnormal, &cls}) {
    // The next Int after Choose must equal the first Int from the same seed, which shows Choose
    // drew nothing.
    random.Seed(3);
    EXPECT_EQ(s->Choose(&p), nullptr);
    const int64 next = random.Int();
    random.Seed(3);
    EXPECT_EQ(random.Int(), next);
  }
}

// First skips the fallen A. NotDying takes the highest hit points, and a tie goes to the earlier
// member.
TEST_F(TargetRules, FirstAndStrongest) {
  U("A", 0);
  Unit* b = U("B", 40);
  Unit* c = U("C", 90);
  Unit* d = U("D", 90);
  (void)d;
  EXPECT_EQ(TargetStrategyFirst().Choose(&p), b);
  EXPECT_EQ(TargetStrategyNotDying().Choose(&p), c);  // the first of the two strongest
}

TEST_F(TargetRules, AbnormalPrefersTheWeakestSufferer) {
  Unit* a = U("A", 80);
  Unit* b = U("B", 30);
  Unit* c = U("C", 50);
  Unit* d = U("D", 30);
  b->status[Stunned].isValid = true;  // stun does not count
  // Nobody poisoned, paralysed, blinded or cursed: a random pick.
  random.Seed(11);
  // With no sufferer the pick is one Intn(4) over the members, all four living here, so replaying
  // the seed gives the same member.
  Unit* pick = TargetStrategyAbnormal().Choose(&p);
  random.Seed(11);
  EXPECT_EQ(pick, p.member[static_cast<size_t>(random.Intn(4))]);

  a->status[Poisoned].isValid = true;
  c->status[Cursed].isValid = true;
  // Among sufferers the one with the fewest hit points wins: C at 50 beats A at 80.
  EXPECT_EQ(TargetStrategyAbnormal().Choose(&p), c);
  d->status[Blinded].isValid = true;
  b->status[Paralyzed].isValid = true;
  // Once B falls it is skipped, and D, the other 30, is chosen.
  EXPECT_EQ(TargetStrategyAbnormal().Choose(&p), b);  // 30 and 30: the first
  b->hitPoint = 0;
  EXPECT_EQ(TargetStrategyAbnormal().Choose(&p), d);
}

// The first living guard is taken, skipping the fallen one. When no member has the class, the pick
// is a random one among the living members, A and C here, drawn with Intn(2).
TEST_F(TargetRules, ClassRuleFallsBackToRandom) {
  U("A", 50, Fighter);
  Unit* g1 = U("B", 0, Guard);
  Unit* g2 = U("C", 50, Guard);
  (void)g1;
  EXPECT_EQ(TargetStrategyClass(Guard).Choose(&p), g2);  // the first living guard
  random.Seed(2);
  Unit* pick = TargetStrategyClass(Mage).Choose(&p);
  random.Seed(2);
  EXPECT_EQ(pick, p.GetLivingMemberList()[static_cast<size_t>(random.Intn(2))]);
}

TEST_F(TargetRules, DyingWithOneOrTwo) {
  test::LogCapture log;
  Unit* a = U("A", 60);
  EXPECT_EQ(TargetStrategyDying().Choose(&p), a);
  EXPECT_EQ(log.Text(),
            "[        0][Info  ] A(HP60)はHPが低い方から数えて1番目\n"
            "[        0][Info  ] 相手が一人しかいないからAを狙うよ\n");

  Unit* b = U("B", 20);
  struct Case {
    double lo, hi;
    Unit* want;
    std::string line;
  } cases[] = {
      {0.0, 0.05, b, "相手は二人。70％の確率でHPが低い方のBを狙う"},
      {0.65, 0.6999, b, "相手は二人。70％の確率でHPが低い方のBを狙う"},
      {0.7, 0.75, a, "相手は二人。30％の確率でHPが高い方のAを狙う"},
  };
  for (const Case& c : cases) {
    log.Clear();
    SeedFloat(c.lo, c.hi);
    EXPECT_EQ(TargetStrategyDying().Choose(&p), c.want) << c.lo;
    EXPECT_EQ(log.Lines().back(), "[        0][Info  ] " + c.line) << c.lo;
  }

  // Equal hit points and the 30 % draw: the first member, without a line.
  b->hitPoint = 60;
  log.Clear();
  // The draw falls in the 30 % band. With the hit points equal, the first member comes back.
  SeedFloat(0.8, 0.9);
  EXPECT_EQ(TargetStrategyDying().Choose(&p), a);
  EXPECT_EQ(log.Lines().size(), 2u);  // the two rank lines only
}

TEST_F(TargetRules, DyingWithThreeOrMore) {
  test::LogCapture log;
  Unit* a = U("A", 50);
  Unit* b = U("B", 30);
  Unit* c = U("C", 40);
  U("D", 0);  // fallen: not ranked
  struct Case {
    double lo, hi;
    Unit* want;
    std::string line;
  } cases[] = {
      {0.0, 0.1, b, "50％の確率でHPが1番目に低いBを狙う"},
      {0.45, 0.4999, b, "50％の確率でHPが1番目に低いBを狙う"},
      {0.5, 0.55, c, "35％の確率でHPが2番目に低いCを狙う"},
      {0.8, 0.8499, c, "35％の確率でHPが2番目に低いCを狙う"},
      {0.85, 0.9, a, "15％の確率でHPが3番目に低いAを狙う"},
      {0.95, 1.0, a, "15％の確率でHPが3番目に低いAを狙う"},
  };
  for (const Case& k : cases) {
    log.Clear();
    SeedFloat(k.lo, k.hi);
    EXPECT_EQ(TargetStrategyDying().Choose(&p), k.want) << k.lo;
    std::vector<std::string> lines = log.Lines();
    // Three rank lines in member order, then one choice line. The fallen D has no rank line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[        0][Info  ] A(HP50)はHPが低い方から数えて3番目");
    EXPECT_EQ(lines[1], "[        0][Info  ] B(HP30)はHPが低い方から数えて1番目");
    EXPECT_EQ(lines[3], "[        0][Info  ] " + k.line);
  }

  // 30, 30, 50: ranks 0, 0, 2; nobody holds rank 1.
  a->hitPoint = 30;
  b->hitPoint = 30;
  c->hitPoint = 50;
  log.Clear();
  // Ties share the lower rank, so the 35 % band finds nobody. The error line is logged and A, the
  // first member, is returned.
  SeedFloat(0.5, 0.85);
  EXPECT_EQ(TargetStrategyDying().Choose(&p), a);
  EXPECT_EQ(log.Lines().back(), "[        0][Error] ここには来ないはず");
}

// ---- command choice --------------------------------------------------------

class CommandChoice : public ActionPatterns {
 protected:
  // An enemy as the enemy table builds one: the pattern's arts at an art level.
  Unit* Enemy(const std::string& key, ClassType c, int64 artLevel = 2) {
    // Built like a table enemy: the pattern is copied, its art level is set, the unit takes the
    // resulting arts, and the pattern is stored on the unit.
    Unit& u = units.emplace_back(test::MakeUnit("帝国兵", c, 5));
    EnemyActionPattern p = EnemyActionPatternList.at(key);
    p.SetArtLevel(artLevel);
    u.Art = p.GetArtList();
    u.actionPattern = p;
    own.member.push_back(&u);
    return &u;
  }
  Unit* Foe(const std::string& name, ClassType c, int64 hp) {
    Unit& u = units.emplace_back(test::MakeUnit(name, c, 5));
    u.hitPoint = hp;
    foes.member.push_back(&u);
    return &u;
  }
  // Takes the first art with the name. An unknown name fails the test and gives an empty action.
  static EnemyAction Act(const std::string& art, int64 p, std::shared_ptr<EnemyActionTargetStrategy> rule) {
    for (const Art& a : ArtList) {
      if (a.Name == art) return {a, std::move(rule), p};
    }
    ADD_FAILURE() << art;
    return {};
  }
  std::deque<Unit> units;
  Party own, foes;
};

// A draw below 100 picks the first action whose running weight total exceeds it. With weights 40,
// 30 and 30 that means 0–39, 40–69 and 70–99, and the cases test both ends of each band.
TEST_F(CommandChoice, WeightDrawsAtTheBoundaries) {
  Unit* u = Enemy("ファイター：撹乱", Fighter);  // arts of three weapons' worth
  u->actionPattern.action = {Act("レイジングスラッシュ", 40, TargetStrategyFromWord("1番目")),
                             Act("グランドヒット", 30, TargetStrategyFromWord("1番目")),
                             Act("スネークバイト", 30, TargetStrategyFromWord("1番目"))};
  u->Art = u->actionPattern.GetArtList();
  Foe("ディーン", Hero, 100);
  for (auto [draw, chosen] : {std::pair<int64, size_t>{0, 0}, {39, 0}, {40, 1}, {69, 1}, {70, 2}, {99, 2}}) {
    random.Seed(test::SeedForDraws({draw}));
    Command c = u->actionPattern.ChooseCommand(u, &own, &foes);
    EXPECT_EQ(c.art.Name, u->Art[chosen].Name) << "draw " << draw;
  }
}

// The weights are 50/50, so a draw of 75 picks the second action. Its art comes from the unit's
// own list, where the level was lowered to 1.
TEST_F(CommandChoice, CommandTakesTheUnitsOwnArt) {
  Unit* u = Enemy("アサシン：トドメ", Assassin, 4);
  u->Art[1].Level = 1;  // the unit's copy, not the pattern's, decides
  Unit* dean = Foe("ディーン", Hero, 300);
  Foe("テッド", Fighter, 0);
  random.Seed(test::SeedForDraws({75}));
  Command c = u->actionPattern.ChooseCommand(u, &own, &foes);
  EXPECT_EQ(c.commandType, CommandTypeEnemyAttack);
  EXPECT_EQ(c.art.Name, "スナイプエッジ");
  EXPECT_EQ(c.art.Level, 1);
  EXPECT_FALSE(c.canRetarget);  // this art cannot be covered
  EXPECT_EQ(c.from, u);
  EXPECT_EQ(c.fromParty, &own);
  EXPECT_EQ(c.targetParty, &foes);
  EXPECT_TRUE(c.effect.IsMade());
  EXPECT_TRUE(c.effect.empty());
  EXPECT_FALSE(c.strongVertexBonus);
  EXPECT_EQ(c.target, std::vector<Unit*>{dean});  // the only living foe
}

// An art aimed at the whole party targets every living foe in party order and skips the fallen,
// and such a command may be retargeted.
TEST_F(CommandChoice, WholePartyArtsStrikeEveryLivingFoe) {
  Unit* u = Enemy("スライム：とりあえず油", Slime);
  Unit* a = Foe("A", Hero, 10);
  Unit* b = Foe("B", Fighter, 0);
  Unit* c = Foe("C", Mage, 20);
  random.Seed(1);
  Command cmd = u->actionPattern.ChooseCommand(u, &own, &foes);
  EXPECT_EQ(cmd.art.Target, AllEnemies);
  EXPECT_EQ(cmd.target, (std::vector<Unit*>{a, c}));
  EXPECT_TRUE(cmd.canRetarget);
  a->hitPoint = 0;
  cmd = u->actionPattern.ChooseCommand(u, &own, &foes);
  EXPECT_EQ(cmd.target, std::vector<Unit*>{c});  // one living foe: one target
  (void)b;
}

// With only a fallen foe, the command's target list is empty whichever draw is made.
TEST_F(CommandChoice, NoLivingFoeLeavesTheTargetsEmpty) {
  Unit* u = Enemy("ガード：スタン", Guard);
  Foe("A", Hero, 0);
  for (int64 draw : {10, 90}) {
    random.Seed(test::SeedForDraws({draw}));
    Command c = u->actionPattern.ChooseCommand(u, &own, &foes);
    EXPECT_TRUE(c.target.empty()) << draw;  // used to hold one null target
  }
}

// The draw picks the second action but the unit holds only one art. The command then uses the
// pattern's own copy at the pattern's level 3 and logs an error.
TEST_F(CommandChoice, PatternLongerThanTheUnitsArts) {
  test::LogCapture log;
  Unit* u = Enemy("ハンター：撹乱", Hunter, 3);
  u->Art.resize(1);
  Unit* f = Foe("ディーン", Hero, 100);
  random.Seed(test::SeedForDraws({50}));  // the second action
  Command c = u->actionPattern.ChooseCommand(u, &own, &foes);
  EXPECT_EQ(c.art.Name, "シャインアロー");  // the pattern's own copy
  EXPECT_EQ(c.art.Level, 3);
  EXPECT_EQ(c.target, std::vector<Unit*>{f});
  EXPECT_NE(log.Text().find("[Error] 帝国兵はアーツを1個しか持たないのに行動パターンの2番目が選ばれた"),
            std::string::npos)
      << log.Text();
}

// The weights total 95, so draws 95–99 pass every action and the choice dies. An empty pattern
// dies for every draw.
TEST_F(CommandChoice, WeightsShortOfTheDrawAreUnreachable) {
  Unit* u = Enemy("ガード：標準", Guard);
  Foe("A", Hero, 100);
  u->actionPattern.action[1].p = 45;  // 95 in all
  const std::uint64_t seed = test::SeedForDraws({97});
  EXPECT_DEATH(
      {
        random.Seed(seed);
        u->actionPattern.ChooseCommand(u, &own, &foes);
      },
      "UNREACHABLE");
  EnemyActionPattern empty;
  EXPECT_DEATH(empty.ChooseCommand(u, &own, &foes), "UNREACHABLE");
}

// Commands come only from members that are alive, not stunned and carrying a pattern. A member
// with an empty pattern logs a line and sits the turn out. The flag passed in becomes each
// command's strongVertexBonus.
TEST_F(CommandChoice, PartyCommandsForEveryAbleMember) {
  test::LogCapture log;
  Unit* a = Enemy("ファイター：ザコ山賊", Fighter);
  Unit* b = Enemy("ファイター：ザコ山賊", Fighter);
  Unit* c = Enemy("ファイター：ザコ山賊", Fighter);
  Unit* d = Enemy("ファイター：ザコ山賊", Fighter);
  Unit* e = Enemy("ファイター：ザコ山賊", Fighter);
  b->hitPoint = 0;
  c->status[Stunned].isValid = true;
  e->actionPattern = EnemyActionPattern{};  // a monster without arts
  e->Name = "ボール";
  Foe("ディーン", Hero, 100);
  std::vector<Command> cmds = own.GetAiCommand(&foes, true);
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].from, a);
  EXPECT_EQ(cmds[1].from, d);
  for (const Command& cmd : cmds) {
    EXPECT_TRUE(cmd.strongVertexBonus);
    EXPECT_EQ(cmd.fromParty, &own);
  }
  EXPECT_NE(log.Text().find("ボールには行動パターンがないので、このターンは何もしない"), std::string::npos);
  EXPECT_FALSE(own.GetAiCommand(&foes, false)[0].strongVertexBonus);

  // Once no member is able to act, the list is empty.
  a->hitPoint = 0;
  d->status[Stunned].isValid = true;
  EXPECT_TRUE(own.GetAiCommand(&foes, false).empty());
}

// ---- generated patterns ----------------------------------------------------

TEST_F(ActionPatterns, GeneratedPatternWeights) {
  // Each weight is 100 divided by the art count, truncated, and the last action takes the
  // remainder so the weights sum to 100. Three arts give 33, 33 and 34. Six give 16 five times,
  // then 100 - 80 = 20.
  struct Case {
    size_t arts;
    std::vector<int64> weights;
  } cases[] = {
      {1, {100}}, {2, {50, 50}}, {3, {33, 33, 34}}, {4, {25, 25, 25, 25}}, {6, {16, 16, 16, 16, 16, 20}},
  };
  for (const Case& c : cases) {
    Unit u;
    u.Name = "スライム";
    for (size_t i = 0; i < c.arts; ++i) u.Art.push_back(ArtList[24 + i]);
    EnemyActionPattern p = GenerateRandomStrategy(u);
    EXPECT_EQ(p.name, "");
    ASSERT_EQ(p.action.size(), c.arts);
    for (size_t i = 0; i < c.arts; ++i) {
      EXPECT_EQ(p.action[i].p, c.weights[i]) << c.arts << " " << i;
      EXPECT_EQ(p.action[i].art.Name, u.Art[i].Name);
      EXPECT_TRUE(Is<TargetStrategyRandom>(p.action[i].targetStrategy));
    }
  }
}

// Without arts there is no weight to share. The result has no actions, which is the empty pattern
// GetAiCommand skips with its do-nothing line.
TEST_F(ActionPatterns, MonsterWithoutArtsGetsAnEmptyPattern) {
  test::LogCapture log;
  Unit u;
  u.Name = "ボール";
  EnemyActionPattern p = GenerateRandomStrategy(u);  // used to divide by zero
  EXPECT_TRUE(p.action.empty());
  EXPECT_NE(log.Text().find("ボールはアーツを一つも持たない"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace vs
