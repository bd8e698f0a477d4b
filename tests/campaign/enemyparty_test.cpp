/*
 * Tests the enemy table loader and the building of a chapter's enemies from it.
 * LoadEnemyPartyTable reads tab-separated rows: the first eight cells describe a party (chapter,
 * place, strategy with its list and number cells, camp, base experience and a flag), and unit
 * cells follow. Rows made only of Random units become monster templates in
 * MonsterPartyTemplateList, and the rest become fixed parties in EnemyParty. GetEnemyParty later
 * sorts a chapter's fixed parties by camp and asks MonsterPartyGenerator for fresh monster
 * parties. Action patterns must be loaded before the table, so the fixture loads them first and
 * restores the patterns and shipped table after each test.
 */
#include "campaign/enemyparty.h"

#include <gtest/gtest.h>

#include <set>

#include "../rules/tables.h"
#include "campaign/gamestate.h"
#include "harness/harness.h"
#include "map/model/globalmapscene.h"
#include "platform/tsv.h"
#include "rules/enemyunit.h"
#include "screens/startup.h"
#include "shell/logger.h"

namespace vs {
namespace {

using test::ErrorText;

class EnemyTable : public test::RealTables {
 protected:
  // Loads the action patterns the unit rows refer to, and clears the generator so a test only gets
  // one it sets itself.
  void SetUp() override {
    test::RealTables::SetUp();
    ASSERT_EQ(ErrorText(EnemyActionPatternInit()), "");
    MonsterPartyGenerator = nullptr;
  }
  GameState state;
  // Clears the generator before the globals are rebuilt, then reloads patterns before enemy units,
  // in the same order as at start-up.
  void TearDown() override {
    MonsterPartyGenerator = nullptr;
    test::RealTables::TearDown();
    ASSERT_EQ(ErrorText(EnemyActionPatternInit()), "");
    ASSERT_EQ(ErrorText(EnemyUnitInit()), "");
  }
};

// Party cells, then the first unit's eight cells.
constexpr const char* kRow = "1\t2\t待機\t\t\t所属なし\t20\tFALSE\t山賊\tファイター\t3\t1\t0\tザコ山賊\t力ずく\t0";
// A monster row: chapter 4, place 11, experience 60, with Random in the name, class, pattern and
// skill cells.
constexpr const char* kMonsterRow = "4\t11\t待機\t\t\t所属なし\t60\tFALSE\tRandom\tRandom\t5\t1\t1\tRandom\tRandom\t1";

// kRow (or another row) with cell i replaced.
std::string With(size_t i, const std::string& cell, std::string row = kRow) {
  while (!row.empty() && (row.back() == '\n' || row.back() == '\r')) row.pop_back();
  // Trailing CR and LF are stripped first so the last cell does not keep them; a short row is
  // padded with empty cells, so With(16, ...) on the sixteen-cell kRow gives seventeen cells.
  std::vector<std::string> cells = platform::Split(row, "\t");
  if (cells.size() <= i) cells.resize(i + 1);
  cells[i] = cell;
  std::string s;
  for (size_t k = 0; k < cells.size(); ++k) s += (k ? "\t" : "") + cells[k];
  // Each result ends in CR LF, so several can be joined directly into one table text.
  return s + "\r\n";
}

// --- the shipped table --------------------------------------------------------

TEST_F(EnemyTable, ShippedTableLoadsEveryChapter) {
  // Captures the log so warnings for skipped rows can be searched.
  test::LogCapture log;
  ASSERT_EQ(ErrorText(EnemyUnitInit()), "");

  // Rows per chapter, counting fixed parties and monster templates together; chapters 13, 15, 19
  // and 20 are absent because their rows hold only a chapter number.
  const std::map<int64, size_t> rows = {{1, 4},   {2, 7},   {3, 8},   {4, 10},  {5, 13},  {6, 12},
                                        {7, 13},  {8, 15},  {9, 13},  {10, 17}, {11, 21}, {12, 16},
                                        {14, 16}, {16, 19}, {17, 19}, {18, 12}, {21, 1}};
  std::map<int64, size_t> got;
  for (const auto& [chapter, list] : EnemyParty) got[chapter] = list.size();
  for (const auto& [chapter, list] : MonsterPartyTemplateList) got[chapter] += list.size();
  EXPECT_EQ(got, rows);

  // The chapter-only rows are skipped with their record numbers.
  for (auto [record, chapter] : {std::pair{150, 13}, {167, 15}, {218, 19}, {219, 20}}) {
    // Each skipped row is reported at warning level with its record number and chapter, and no
    // error is logged.
    EXPECT_NE(log.Text().find(Sprintf("[Warn  ] 敵ユニットデータ（data/enemy.tsv）の%d行目は章番号（%d）しかないためスキップ。未設定の可能性あり\n",
                                      static_cast<int64>(record), static_cast<int64>(chapter))),
              std::string::npos)
        << chapter;
  }
  EXPECT_EQ(EnemyParty.count(13), 0u);
  EXPECT_EQ(log.Text().find("[Error]"), std::string::npos) << log.Text();

  // Chapters 1 to 3 belong to bandits; every computer camp's indices run in order.
  for (const auto& [chapter, list] : EnemyParty) {
    // Counts parties per camp, so each party's idInCamp must equal the number of earlier parties
    // of its camp in that chapter: 0, 1, 2 and so on.
    std::array<int64, CampCount> next{};
    for (const Party& p : list) {
      if (chapter <= 3) {
        EXPECT_EQ(p.camp, ThirdForce) << chapter;
      }
      EXPECT_EQ(p.idInCamp, next[static_cast<size_t>(p.camp)]++) << chapter;
      ASSERT_FALSE(p.member.empty()) << chapter;
      EXPECT_TRUE(p.strategy) << chapter;
      for (const Unit* u : p.member) {
        // Fixed units keep Id 0, start at full health and have one art for each action of their
        // pattern.
        EXPECT_EQ(u->Id, 0) << u->Name;
        EXPECT_EQ(u->hitPoint, u->GetMaxHitPoint()) << u->Name;
        EXPECT_EQ(u->Art.size(), u->actionPattern.action.size()) << u->Name;
      }
    }
  }
  // Chapter 12's enemy-camp parties all use the random strategy.
  for (const Party& p : EnemyParty.at(12)) {
    if (p.camp == Enemy) {
      EXPECT_NE(dynamic_cast<RandomStrategy*>(p.GetStrategy()), nullptr);
    }
  }
}

// Lists each chapter's boss parties by place and first unit name; chapter 16 has two and chapters
// 10 and 21 have none.
TEST_F(EnemyTable, ShippedBossesStandWhereTheStoryNeedsThem) {
  ASSERT_EQ(ErrorText(EnemyUnitInit()), "");
  std::map<int64, std::vector<std::pair<int64, std::string>>> bosses;
  for (const auto& [chapter, list] : EnemyParty) {
    for (const Party& p : list) {
      if (p.isBoss) bosses[chapter].push_back({p.place, p.member.front()->Name});
    }
  }
  using B = std::vector<std::pair<int64, std::string>>;
  const std::map<int64, B> want = {
      {1, {{6, "ハーゲン"}}},   {2, {{9, "ゴンザレス"}}},     {3, {{10, "トビー"}}},
      {4, {{14, "オットー"}}},  {5, {{9, "フリッツ"}}},       {6, {{8, "グレーテ"}}},
      {7, {{17, "ルトガー"}}},  {8, {{17, "ソロモン"}}},      {9, {{17, "帝国兵"}}},
      {11, {{15, "スカーレット"}}}, {12, {{15, "ジュリアス"}}}, {14, {{20, "アニー"}}},
      {16, {{6, "ユルゲン"}, {14, "アンドレアス"}}}, {17, {{11, "エスタバン"}}}, {18, {{4, "シュバイン"}}},
  };
  EXPECT_EQ(bosses, want);

  // Finds a chapter's boss party by its first unit's name, or null if there is none.
  auto boss = [](int64 chapter, const std::string& first) -> const Party* {
    for (const Party& p : EnemyParty.at(chapter)) {
      if (p.isBoss && p.member.front()->Name == first) return &p;
    }
    return nullptr;
  };
  // The axe general waits for the fall of the third enemy party.
  auto* ludger = dynamic_cast<AssaultStrategy*>(boss(7, "ルトガー")->GetStrategy());
  ASSERT_NE(ludger, nullptr);
  EXPECT_EQ(ludger->friend_, 2);
  // Chapter 9's boss is the patrol whose last unit is the enchanted blade.
  const Party* patrol = boss(9, "帝国兵");
  auto* route = dynamic_cast<PatrolStrategy*>(patrol->GetStrategy());
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->route, (std::vector<int64>{17, 16, 14, 15}));
  EXPECT_EQ(patrol->member.back()->Name, "クライド");
  // The younger brother marches when the elder's party is sent off the map.
  auto* andreas = dynamic_cast<AssaultStrategy*>(boss(16, "アンドレアス")->GetStrategy());
  ASSERT_NE(andreas, nullptr);
  // friend_ holds the elder boss party's index within its camp, so the younger one acts once that
  // party is gone.
  EXPECT_EQ(andreas->friend_, boss(16, "ユルゲン")->idInCamp);
}

// Unit ids 20 to 44 go to the monster templates in table order, five per template, so chapter 4
// takes 20 to 24 and chapter 8 takes 25 to 29.
TEST_F(EnemyTable, ShippedMonsterTemplatesTakeIdsTwentyToFortyFour) {
  ASSERT_EQ(_unitID, 20);
  ASSERT_EQ(ErrorText(EnemyUnitInit()), "");
  struct Want {
    int64 chapter, place, exp, level, artLevel, classSkillLevel;
  };
  const Want want[] = {{4, 11, 60, 5, 1, 1}, {8, 18, 100, 8, 2, 0}, {9, 11, 100, 10, 2, 2},
                       {12, 16, 120, 11, 3, 0}, {16, 21, 160, 16, 5, 3}};
  UnitId id = 20;
  size_t seen = 0;
  for (const Want& w : want) {
    ASSERT_EQ(MonsterPartyTemplateList.count(w.chapter), 1u) << w.chapter;
    const auto& list = MonsterPartyTemplateList.at(w.chapter);
    ASSERT_EQ(list.size(), 1u);
    const MonsterPartyTemplate& t = list.front();
    EXPECT_EQ(t.chapter, w.chapter);
    EXPECT_EQ(t.party.camp, ThirdForce);
    EXPECT_EQ(t.party.place, w.place);
    EXPECT_EQ(t.party.baseExp, w.exp);
    // Templates hold no units; units are made from unitTemplate only when a chapter is built.
    EXPECT_TRUE(t.party.member.empty());
    EXPECT_NE(dynamic_cast<WaitingStrategy*>(t.party.GetStrategy()), nullptr);
    ASSERT_EQ(t.unitTemplate.size(), 5u);
    for (const MonsterUnitTemplate& u : t.unitTemplate) {
      EXPECT_EQ(u.id, id++);
      EXPECT_EQ(u.level, w.level);
      EXPECT_EQ(u.hpOffsetCoeff, 1.0);
      EXPECT_EQ(u.artLevel, w.artLevel);
      EXPECT_EQ(u.classSkillLevel, w.classSkillLevel);
    }
    seen += 1;
  }
  // Exactly these five chapters have monster templates, and the id counter ends at 45 after 25
  // units.
  EXPECT_EQ(seen, MonsterPartyTemplateList.size());
  EXPECT_EQ(_unitID, 45);
}

// --- rows and cells -------------------------------------------------------------

TEST_F(EnemyTable, StrategyCellsMakeTheirStrategies) {
  // Reads one strategy and returns it as an assault, or a default assault so the checks below can
  // still run and fail.
  auto assault = [](const char* name, const char* list, const char* number) {
    auto [s, err] = ReadEnemyPartyStrategy(name, list, number);
    EXPECT_EQ(ErrorText(err), "") << name;
    auto* a = dynamic_cast<AssaultStrategy*>(s.get());
    EXPECT_NE(a, nullptr) << name;
    return a ? *a : AssaultStrategy{};
  };
  struct Case {
    const char *name, *list, *number;
    std::vector<int64> area;
    int64 turn, target, friend_;
    bool intercepting;
  };
  // Each assault kind fills only its own field: the comma list becomes the area, the number cell
  // becomes the turn, target or friendly party index, and unused fields stay 0 or -1.
  const Case cases[] = {
      {"突撃", "", "", {}, 0, -1, -1, false},
      {"エリア侵入突撃", "3,12,4", "", {3, 12, 4}, 0, -1, -1, false},
      {"ターン経過突撃", "", "5", {}, 5, -1, -1, false},
      {"迎撃ターン経過突撃", "", "7", {}, 7, -1, -1, true},
      {"特定ユニット狙い", "", "18", {}, 0, 18, -1, false},
      {"特定部隊撃破突撃", "", "2", {}, 0, -1, 2, false},
  };
  for (const Case& c : cases) {
    AssaultStrategy a = assault(c.name, c.list, c.number);
    EXPECT_EQ(a.area, c.area) << c.name;
    EXPECT_EQ(a.turn, c.turn) << c.name;
    EXPECT_EQ(a.target, c.target) << c.name;
    EXPECT_EQ(a.friend_, c.friend_) << c.name;
    EXPECT_EQ(a.isIntercepting, c.intercepting) << c.name;
    // No assault starts active.
    EXPECT_FALSE(a.isActive) << c.name;
  }

  auto [patrol, err] = ReadEnemyPartyStrategy("巡回", "6,4,8,4", "");
  ASSERT_EQ(ErrorText(err), "");
  auto* p = dynamic_cast<PatrolStrategy*>(patrol.get());
  ASSERT_NE(p, nullptr);
  // A patrol route keeps its spots in order, repeats included.
  EXPECT_EQ(p->route, (std::vector<int64>{6, 4, 8, 4}));
  EXPECT_NE(dynamic_cast<WaitingStrategy*>(ReadEnemyPartyStrategy("待機", "", "").first.get()), nullptr);
  EXPECT_NE(dynamic_cast<InterceptionStrategy*>(ReadEnemyPartyStrategy("迎撃", "", "").first.get()), nullptr);
  EXPECT_NE(dynamic_cast<RandomStrategy*>(ReadEnemyPartyStrategy("ランダム", "", "").first.get()), nullptr);
}

TEST_F(EnemyTable, FaultyLinesGiveTheirMessages) {
  const std::string syntax = ": invalid syntax";
  struct Case {
    std::string line;
    std::string message;
  };
  // Each row carries one bad cell, and the message quotes it with the parser's reason. Strategy
  // lists are split on commas without trimming, so "3, 5" fails on " 5". Unit cells come in level,
  // HP factor, art level, pattern and skill order, and monster rows word their errors differently.
  // A strategy name without an implementation, such as 徘徊, is reported with its list and number
  // cells.
  const Case cases[] = {
      {"1\t2\"x\r\n", "エラー：敵ユニットデータの読み込みに失敗しましたline 1, column 4: bare \" in non-quoted field"},
      {With(0, "一"), "エラー：敵ユニットデータ中に不正な章番号が検出されました（'一'）\nparsing \"一\"" + syntax},
      {With(1, "2a"), "エラー：敵ユニットデータ中に不正な頂点番号が検出されました（'2a'）\nparsing \"2a\"" + syntax},
      {With(6, "多い"), "エラー：敵ユニットデータ中に不正な経験値が検出されました（'多い'）\nparsing \"多い\"" + syntax},
      {With(3, "6,4,x", With(2, "巡回")),
       "エラー：敵パーティ戦略「巡回」のデータ（'6,4,x'）が不正です\nparsing \"x\"" + syntax},
      {With(3, "3, 5", With(2, "エリア侵入突撃")),
       "エラー：敵パーティ戦略「エリア侵入突撃」のデータ（' 5'）が不正です\nparsing \" 5\"" + syntax},
      {With(4, "三", With(2, "ターン経過突撃")),
       "エラー：敵パーティ戦略「ターン経過突撃」のデータ（'三'）が不正です\nparsing \"三\"" + syntax},
      {With(4, "", With(2, "特定ユニット狙い")),
       "エラー：敵パーティ戦略「特定ユニット狙い」のデータ（''）が不正です\nparsing \"\"" + syntax},
      {With(4, "2.0", With(2, "特定部隊撃破突撃")),
       "エラー：敵パーティ戦略「特定部隊撃破突撃」のデータ（'2.0'）が不正です\nparsing \"2.0\"" + syntax},
      {With(4, "x", With(2, "迎撃ターン経過突撃")),
       "エラー：敵パーティ戦略「迎撃ターン経過突撃」のデータ（'x'）が不正です\nparsing \"x\"" + syntax},
      {With(4, "9", With(3, "1,2", With(2, "徘徊"))), "エラー：未実装の行動パターンデータが使用されています（徘徊 1,2 9）"},
      {With(10, "Lv3"), "エラー：通常敵パーティのデータのレベルが不正です（'Lv3'）\nparsing \"Lv3\"" + syntax},
      {With(11, "1.5倍"), "エラー：通常敵パーティのデータのHP補正値が不正です（'1.5倍'）\nparsing \"1.5倍\"" + syntax},
      {With(12, "-"), "エラー：通常敵パーティのデータのアーツレベルが不正です（'-'）\nparsing \"-\"" + syntax},
      {With(13, "大魔導（将）"), "エラー：敵パーティデータ中に不正なクラスが検出されました（ファイター：大魔導（将））"},
      {With(15, "一"), "エラー：敵パーティデータ中のスキルレベルが不正です（'一'）\nparsing \"一\"" + syntax},
      {With(17, "max", With(16, "怒り")),
       "エラー：通常敵パーティのデータのスキルレベルが不正です（'max'）\nparsing \"max\"" + syntax},
      {With(10, "x", kMonsterRow), "エラー：魔物パーティデータのレベルが不正です（'x'）\nparsing \"x\"" + syntax},
      {With(11, "y", kMonsterRow), "エラー：魔物パーティデータのHP補正係数が不正です（'y'）\nparsing \"y\"" + syntax},
      {With(12, "z", kMonsterRow), "エラー：魔物パーティデータのアーツレベルが不正です（'z'）\nparsing \"z\"" + syntax},
      {With(15, "w", kMonsterRow), "エラー：魔物パーティデータのスキルレベルが不正です（'w'）\nparsing \"w\"" + syntax},
      {With(13, "ザコ山賊", kMonsterRow),
       "エラー：生成魔物部隊にRandomではないものがいる：[4 11 待機   所属なし 60 FALSE Random Random 5 1 1 ザコ山賊 "
       "Random 1]\nRandom\nRandom\nザコ山賊\nRandom"},
  };
  for (const Case& c : cases) {
    // Each case is a one-row table, so the first error met is the one returned.
    EXPECT_EQ(ErrorText(LoadEnemyPartyTable(c.line)), c.message) << c.line;
  }
}

TEST_F(EnemyTable, AFaultyRowStopsTheLoadAndEarlierPartiesStay) {
  const std::string text = std::string(kRow) + "\r\n" + With(10, "x");
  // The second row's level cell is bad, so the load fails after the first row is stored.
  EXPECT_NE(ErrorText(LoadEnemyPartyTable(text)), "");
  ASSERT_EQ(EnemyParty.count(1), 1u);
  EXPECT_EQ(EnemyParty.at(1).size(), 1u);  // the faulty party is not added
}

TEST_F(EnemyTable, FixedUnitsTakeTheirPatternAndOrbs) {
  // Two units: the first with orbs in slots 0 and 1, the second lacking its orb
  // cells; then a unit whose first orb cell is empty.
  const std::string row1 = std::string(kRow) + "\t怒り\t2\t集中\t1\t\t\t帝国兵\tメイジ\t7\t1.5\t3\t標準\t魔力集中\t4";
  // Empty cells 16 and 17 stop the orb list, so the later orbs are ignored.
  const std::string row2 = std::string(kRow) + "\t\t\t集中\t3\t毒耐性\t1";
  ASSERT_EQ(ErrorText(LoadEnemyPartyTable(row1 + "\r\n" + row2 + "\r\n")), "");
  const std::vector<Party>& list = EnemyParty.at(1);
  ASSERT_EQ(list.size(), 2u);
  ASSERT_EQ(list[0].member.size(), 2u);

  const Unit& bandit = *list[0].member[0];
  EXPECT_EQ(bandit.Name, "山賊");
  EXPECT_EQ(bandit.Class.Typ, Fighter);
  EXPECT_EQ(bandit.Level, 3);
  ASSERT_EQ(bandit.Orb.size(), 2u);
  // Orbs come in cell order with their levels.
  EXPECT_EQ(bandit.Orb[0].Skill.Typ, Rage);
  EXPECT_EQ(bandit.Orb[0].Skill.Level, 2);
  EXPECT_EQ(bandit.Orb[1].Skill.Typ, Concentration);
  EXPECT_EQ(bandit.Orb[1].Skill.Level, 1);

  const Unit& mage = *list[0].member[1];
  EXPECT_EQ(mage.Class.Typ, Mage);
  EXPECT_EQ(mage.Level, 7);
  EXPECT_EQ(mage.HpOffsetCoeff, 1.5);
  EXPECT_EQ(mage.Class.Orb.Skill.Level, 4);
  EXPECT_TRUE(mage.Orb.empty());
  // The pattern name joins the class name and the pattern cell, as in "メイジ：標準".
  EXPECT_EQ(mage.actionPattern.name, "メイジ：標準");
  ASSERT_EQ(mage.Art.size(), 2u);
  // Each of the pattern's arts is given the unit's art level, 3 here.
  for (const Art& a : mage.Art) EXPECT_EQ(a.Level, 3);
  EXPECT_EQ(mage.Art[0].Name, "メテオストライク");
  EXPECT_EQ(mage.Art[1].Name, "サンダーフォール");
  EXPECT_EQ(mage.hitPoint, mage.GetMaxHitPoint());
  // The table's pattern is untouched by the unit's art level.
  for (const EnemyAction& a : EnemyActionPatternList.at("メイジ：標準").action) EXPECT_EQ(a.art.Level, 0);

  EXPECT_TRUE(list[1].member[0]->Orb.empty());  // an empty first orb ends the list
}

TEST_F(EnemyTable, IndicesCountFixedPartiesOfTheSameChapterAndCamp) {
  // Camp cell "帝国軍" makes an enemy-camp party; kRow's "所属なし" makes a third-force one.
  const std::string enemy = With(5, "帝国軍");
  // Every With call ends in CR LF, but kMonsterRow and kRow need one added by hand before the next
  // row.
  const std::string text = std::string(kRow) + "\r\n" + enemy + kMonsterRow + "\r\n" + With(0, "4", enemy) +
                           With(0, "4") + std::string(kMonsterRow) + "\r\n" + With(0, "4");
  ASSERT_EQ(ErrorText(LoadEnemyPartyTable(text)), "");
  auto ids = [](int64 chapter) {
    std::vector<std::pair<Camp, int64>> v;
    for (const Party& p : EnemyParty.at(chapter)) v.push_back({p.camp, p.idInCamp});
    return v;
  };
  EXPECT_EQ(ids(1), (std::vector<std::pair<Camp, int64>>{{ThirdForce, 0}, {Enemy, 0}}));
  // In chapter 4 the enemy party and the two third-force parties are numbered separately within
  // their camps.
  EXPECT_EQ(ids(4), (std::vector<std::pair<Camp, int64>>{{Enemy, 0}, {ThirdForce, 0}, {ThirdForce, 1}}));
  const auto& monsters = MonsterPartyTemplateList.at(4);
  ASSERT_EQ(monsters.size(), 2u);
  // A template takes the count of fixed parties of its camp seen so far in that chapter, without
  // moving that count.
  EXPECT_EQ(monsters[0].party.idInCamp, 0);  // before any fixed party of the chapter
  EXPECT_EQ(monsters[1].party.idInCamp, 1);  // after one third-force party; the next one takes 1 too
}

TEST_F(EnemyTable, AnUnknownCampEndsTheProcess) {
  // An unknown camp name ends the process with code 1 and names the cell.
  EXPECT_EXIT(
      {
        test::LogToStderr();
        readPartyCamp("王国軍");
      },
      ::testing::ExitedWithCode(1), "'王国軍'は有効な所属ではない");
}

// --- handing parties to a chapter ---------------------------------------------

TEST_F(EnemyTable, ChapterCopiesShareUnitsAndStrategies) {
  // Builds chapter 1 twice to show the builds share units and strategies rather than copying them.
  ASSERT_EQ(ErrorText(EnemyUnitInit()), "");
  ChapterEnemies a = GetEnemyParty(1, state);
  ChapterEnemies b = GetEnemyParty(1, state);
  // Chapter 1 has only third-force bandits, so the other camps' lists are empty.
  EXPECT_TRUE(a.party[Player].empty());
  EXPECT_TRUE(a.party[Enemy].empty());
  ASSERT_EQ(a.party[ThirdForce].size(), 4u);
  Unit* u = a.party[ThirdForce][0].member[0];
  EXPECT_EQ(b.party[ThirdForce][0].member[0], u);
  EXPECT_EQ(a.party[ThirdForce][0].strategy, b.party[ThirdForce][0].strategy);
  u->hitPoint = 1;  // hurt in one build, hurt in the other
  EXPECT_EQ(b.party[ThirdForce][0].member[0]->hitPoint, 1);
  // Reset on either build's party restores the shared unit's health.
  b.party[ThirdForce][0].Reset();
  EXPECT_EQ(u->hitPoint, u->GetMaxHitPoint());

  GlobalMapScene scene;
  // Chapter 1 has no monster templates, so no events are made.
  EXPECT_TRUE(a.makeMonsterEvents(scene).empty());
  EXPECT_EXIT(
      {
        test::LogToStderr();
        GetEnemyParty(13, state);
      },
      ::testing::ExitedWithCode(1), "EnemyParty の　chapter 13 は登録されていない");
}

TEST_F(EnemyTable, MonsterPartiesComeFreshAfterTheFixedOnes) {
  ASSERT_EQ(ErrorText(EnemyUnitInit()), "");
  {
    test::LogCapture log;
    // Chapter 4 has only a monster template, so with no generator set it builds no third-force
    // party and logs a warning.
    ChapterEnemies without = GetEnemyParty(4, state);
    EXPECT_TRUE(without.party[ThirdForce].empty());
    EXPECT_NE(log.Text().find("[Warn  ]"), std::string::npos);
  }

  // A deque keeps earlier units at fixed addresses as more are added, so member pointers stay
  // valid.
  std::deque<Unit> made;
  std::vector<int64> events;
  MonsterPartyGenerator = [&](const MonsterPartyTemplate& t, GameState&) {
    GeneratedMonsterParty g;
    g.party = t.party;
    for (const MonsterUnitTemplate& ut : t.unitTemplate) {
      Unit& u = made.emplace_back();
      u.Id = ut.id;
      g.party.member.push_back(&u);
    }
    // n counts all units made so far, so the first build's party records 5 and the second's 10.
    const int64 n = static_cast<int64>(made.size());
    g.makeEvent = [&events, n](GlobalMapScene&) {
      events.push_back(n);
      return std::make_shared<EventFunc>(alwaysTrue, [](GlobalMapScene&) {});
    };
    return g;
  };
  ChapterEnemies first = GetEnemyParty(8, state);
  ChapterEnemies second = GetEnemyParty(8, state);
  // Chapter 8: the fixed bandits, then the monsters.
  ASSERT_EQ(first.party[ThirdForce].size(), 2u);
  EXPECT_EQ(first.party[ThirdForce][0].member[0]->Name, "山賊");
  const Party& monsters = first.party[ThirdForce][1];
  ASSERT_EQ(monsters.member.size(), 5u);
  // Chapter 8's template takes ids 25 to 29, after chapter 4's five.
  EXPECT_EQ(monsters.member[0]->Id, 25);
  EXPECT_EQ(monsters.place, 18);
  EXPECT_NE(second.party[ThirdForce][1].member[0], monsters.member[0]);  // fresh at every build

  GlobalMapScene scene;
  // Only the second build's event runs, so the list holds just 10.
  EXPECT_EQ(second.makeMonsterEvents(scene).size(), 1u);
  EXPECT_EQ(events, (std::vector<int64>{10}));
}

TEST_F(EnemyTable, StartUpLoadsTheTableAfterThePatterns) {
  // The loader at index 5 leaves EnemyParty empty, and the one at index 6 fills it from the table,
  // which needs the patterns loaded first.
  StartupHooks hooks = GameStartupHooks();
  ASSERT_GE(hooks.loaders.size(), 7u);
  EnemyActionPatternList.clear();
  EnemyParty.clear();
  ASSERT_EQ(ErrorText(hooks.loaders[5]()), "");
  EXPECT_TRUE(EnemyParty.empty());
  ASSERT_EQ(ErrorText(hooks.loaders[6]()), "");
  EXPECT_EQ(EnemyParty.size(), 17u);  // chapters 1-12, 14, 16-18 and 21
}

}  // namespace
}  // namespace vs
