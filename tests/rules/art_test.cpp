/*
 * Tests the arts table: that the loaded ArtList has its rows in Id order with their values, state
 * effects and level formulas, and that LoadArtTable and ToArt turn bad cells into errors. ArtTable
 * checks the table as loaded. ArtLoader edits the text of data/arts.tsv with Replace before
 * reloading it, and reads the outcome with ErrorText, which gives the empty string when there is
 * no error. ToArt converts one line and returns the art together with its error.
 */
#include "rules/art.h"

#include <gtest/gtest.h>

#include "tables.h"

namespace vs {
namespace {

using test::ErrorText;
using test::Replace;
using test::TableText;

class ArtTable : public test::RealTables {
 protected:
  // Linear search by name; on a miss it records a non-fatal failure and returns a default Art kept
  // in a static, so the caller gets a valid reference and the test can go on.
  static const Art& Named(const std::string& name) {
    for (const Art& a : ArtList) {
      if (a.Name == name) return a;
    }
    ADD_FAILURE() << "no art " << name;
    static Art none;
    return none;
  }
};

TEST_F(ArtTable, FiftyTwoRowsFourPerWeaponInRankOrder) {
  ASSERT_EQ(ArtList.size(), 52u);
  for (size_t i = 0; i < ArtList.size(); ++i) {
    const Art& a = ArtList[i];
    EXPECT_EQ(a.Id, static_cast<int64>(i));
    // Row 51, for example, gives Arm 12 and AcquiredLevel 4.
    EXPECT_EQ(a.Arm, static_cast<int64>(i / 4)) << a.Name;  // Id = 4 x weapon + rank position
    EXPECT_EQ(a.AcquiredLevel, static_cast<int64>(i % 4 + 1)) << a.Name;
    EXPECT_EQ(a.Level, 0);
    EXPECT_FALSE(a.Explanation.empty()) << a.Name;
    // Comparing each name with all earlier ones proves every name is distinct.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(ArtList[j].Name, a.Name);
  }
  EXPECT_EQ(ArtList[0].Explanation, "威力の高い攻撃");
  EXPECT_EQ(Named("ヴァンダライズ").Id, 51);
}

TEST_F(ArtTable, ExpandedRows) {
  struct Case {
    const char* name;
    int64 powerMin, powerMax, accuracy, count;
    ArtTarget target;
    bool physical, retarget, recoil, rage, guardKill;
    double shakeX, shakeY;
  } cases[] = {
      {"レイジングスラッシュ", 200, 350, 110, 4, OneEnemy, true, true, false, false, false, 4, 2},
      {"スナイプエッジ", 175, 300, 140, 3, OneEnemy, true, false, false, false, false, 4, 0},
      {"ワールウィンド", 85, 160, 90, 2, AllEnemies, true, true, false, false, false, 6, 3},
      {"ヘヴィブレイク", 305, 480, 75, 2, OneEnemy, true, true, false, false, false, 0, 8},
      {"ブリッツランサー", 200, 300, 100, 3, OneEnemy, false, true, false, false, false, 4, 2},
      {"アサルトチャージ", 285, 460, 120, 2, OneEnemy, true, true, true, false, false, 8, 0},
      {"ブラストキャノン", 305, 480, 100, 1, OneEnemy, false, true, true, false, false, 6, 3},
      {"油地獄", 80, 130, 80, 3, AllEnemies, true, true, false, false, false, 1, 0},
      {"竜巻落とし", 300, 500, 90, 2, OneEnemy, true, true, false, false, false, 1, 0},
      {"ソニックブーム", 195, 320, 200, 2, OneEnemy, true, true, false, false, false, 1, 0},
      {"ラビッドタスク", 270, 420, 80, 1, OneEnemy, true, true, false, true, false, 1, 0},
      {"スウィフトヒット", 400, 400, 110, 4, OneEnemy, true, false, false, false, false, 6, 3},
      {"ペネトレイション", 300, 300, 110, 3, OneEnemy, false, true, false, false, true, 8, 0},
      {"ヴァンダライズ", 570, 570, 150, 3, OneEnemy, true, true, false, false, false, 8, 6},
  };
  for (const auto& c : cases) {
    const Art& a = Named(c.name);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(a.PowerMin, c.powerMin);
    EXPECT_EQ(a.PowerMax, c.powerMax);
    EXPECT_EQ(a.Accuracy, c.accuracy);
    EXPECT_EQ(a.CountBase, c.count);
    EXPECT_EQ(a.Target, c.target);
    EXPECT_EQ(a.IsPhysical, c.physical);
    EXPECT_EQ(a.CanRetarget, c.retarget);
    EXPECT_EQ(a.Recoil, c.recoil);
    EXPECT_EQ(a.Rage, c.rage);
    EXPECT_EQ(a.GuardKill, c.guardKill);
    EXPECT_EQ(a.HitShakeFactorX, c.shakeX);
    EXPECT_EQ(a.HitShakeFactorY, c.shakeY);
  }
}

TEST_F(ArtTable, StateEffects) {
  struct E {
    AbnormityType t;
    int64 pMin, pMax, aMin, aMax;
    // Effects match on type and the four bounds; the loops below compare them in list order.
    bool operator==(const Effect& e) const {
      return t == e.Typ && pMin == e.PossibilityMin && pMax == e.PossibilityMax && aMin == e.AbnormalityMin &&
             aMax == e.AbnormalityMax;
    }
  };
  struct Case {
    const char* name;
    std::vector<E> effects, self;
  } cases[] = {
      {"レイジングスラッシュ", {}, {}},
      {"スネークバイト", {{Poisoned, 20, 50, 50, 50}}, {}},
      {"ポイゾナスアロー", {{Poisoned, 40, 40, 30, 70}}, {}},
      {"ファントムペイン", {{Stunned, 10, 30, 0, 0}, {Shocked, 10, 30, 0, 0}}, {}},
      {"ブラッドレイン", {}, {{Paralyzed, 100, 100, 50, 50}}},
      {"ソウルフリーズ", {{SkillSealed, 15, 35, 0, 0}}, {}},
      {"竜巻落とし", {{Stunned, 30, 50, 0, 0}}, {{Paralyzed, 100, 100, 50, 50}}},
      {"ソーンバインド", {{Paralyzed, 10, 30, 50, 50}, {Stunned, 10, 30, 50, 50}}, {}},
      {"フラッシュファイア", {{Blinded, 10, 20, 30, 70}}, {}},
      {"パワースウィング", {{Paralyzed, 25, 25, 60, 60}}, {}},
  };
  for (const auto& c : cases) {
    const Art& a = Named(c.name);
    SCOPED_TRACE(c.name);
    ASSERT_EQ(a.Effect.size(), c.effects.size());
    for (size_t i = 0; i < c.effects.size(); ++i) EXPECT_TRUE(c.effects[i] == a.Effect[i]) << i;
    ASSERT_EQ(a.SelfEffect.size(), c.self.size());
    for (size_t i = 0; i < c.self.size(); ++i) EXPECT_TRUE(c.self[i] == a.SelfEffect[i]) << i;
  }
}

TEST_F(ArtTable, LevelFormulas) {
  const Art& slash = Named("レイジングスラッシュ");
  const int64 power[] = {200, 230, 260, 290, 320, 350};
  // The power array has six entries, so this loop relies on MaxArtLevel being 5; power rises by
  // (350-200)/5 = 30 per level.
  for (int64 l = 0; l <= MaxArtLevel; ++l) EXPECT_EQ(slash.GetPower(l), power[l]);
  const Effect& poison = Named("ポイゾナスアロー").Effect[0];
  EXPECT_EQ(poison.GetPossibility(3), 40);
  EXPECT_EQ(poison.GetAbnormality(3), 54);  // 30 + 40 * 3 / 5
  const Effect& blind = Named("フラッシュファイア").Effect[0];
  // With the bounds 10 and 20, each level adds a fifth of the gap: 12 at level 1, 14 at level 2.
  EXPECT_EQ(blind.GetPossibility(1), 12);
  EXPECT_EQ(blind.GetPossibility(2), 14);

  Art four;
  four.CountBase = 4;
  // The counts checked fit twice CountBase at level 0, one more CountBase per level, and six times
  // CountBase from level 4 up.
  const int64 counts[][2] = {{0, 8}, {1, 12}, {4, 24}, {5, 24}, {9, 24}};
  for (const auto& c : counts) EXPECT_EQ(four.GetMaxCount(c[0]), c[1]) << c[0];
  Art three;
  three.CountBase = 3;
  EXPECT_EQ(three.GetMaxCount(1), 9);
  EXPECT_EQ(three.GetMaxCount(4), 18);
}

class ArtLoader : public test::RealTables {
 protected:
  std::string text = TableText("data/arts.tsv");
  // This matches the first eight cells of the first row, so Replace edits that row.
  static constexpr const char* kSlash = "剣\tD\tレイジングスラッシュ\t物理\t200\t350\t110\t単";
};

TEST_F(ArtLoader, BadCellsEndTheLoad) {
  const std::string snake = "剣\tC\tスネークバイト\t物理\t150\t250\t100\t単\t\t\t\t\t毒\t20\t50\t50\t50\t－\t3\t";
  struct Case {
    const char* name;
    std::string from, to, want;
  } cases[] = {
      {"full-width power", kSlash, "剣\tD\tレイジングスラッシュ\t物理\t２００\t350\t110\t単",
       "エラー：不正なアーツデータが検出されました（威力'２００'）\nparsing \"２００\": invalid syntax"},
      {"accuracy", kSlash, "剣\tD\tレイジングスラッシュ\t物理\t200\t350\t11O\t単",
       "エラー：不正なアーツデータが検出されました（命中'11O'）\nparsing \"11O\": invalid syntax"},
      {"rate", snake, "剣\tC\tスネークバイト\t物理\t150\t250\t100\t単\t\t\t\t\t毒\t20%\t50\t50\t50\t－\t3\t",
       "エラー：不正なアーツデータが検出されました（付与率'20%'）\nparsing \"20%\": invalid syntax"},
      {"degree", snake, "剣\tC\tスネークバイト\t物理\t150\t250\t100\t単\t\t\t\t\t毒\t20\t50\t－\t50\t－\t3\t",
       "エラー：不正なアーツデータが検出されました（異常度'－'）\nparsing \"－\": invalid syntax"},
      {"count", snake, "剣\tC\tスネークバイト\t物理\t150\t250\t100\t単\t\t\t\t\t毒\t20\t50\t50\t50\t－\t三\t",
       "エラー：不正なアーツデータが検出されました（回数（基本値）'三'）\nparsing \"三\": invalid syntax"},
      {"shake x", "威力の高い攻撃\t4\t2", "威力の高い攻撃\t4,0\t2",
       "エラー：不正なアーツデータが検出されました（ヒットストップX方向係数'4,0'）\nparsing \"4,0\": invalid syntax"},
      {"shake y", "威力の高い攻撃\t4\t2", "威力の高い攻撃\t4\t",
       "エラー：不正なアーツデータが検出されました（ヒットストップY方向係数''）\nparsing \"\": invalid syntax"},
      {"unknown weapon", kSlash, "刀\tD\tレイジングスラッシュ\t物理\t200\t350\t110\t単",
       "エラー：不正なアーツデータが検出されました（武器'刀'）\nそのような武器はありません"},
      {"unknown state", snake, "剣\tC\tスネークバイト\t物理\t150\t250\t100\t単\t\t\t\t\t猛毒\t20\t50\t50\t50\t－\t3\t",
       "エラー：不正なアーツデータが検出されました（付与ステート'猛毒'）\nそのような状態異常はありません"},
      {"unknown second state", snake,
       "剣\tC\tスネークバイト\t物理\t150\t250\t100\t単\t\t\t\t\t毒/眠り\t20\t50\t50\t50\t－\t3\t",
       "エラー：不正なアーツデータが検出されました（付与ステート'眠り'）\nそのような状態異常はありません"},
      {"unknown self state", snake,
       "剣\tC\tスネークバイト\t物理\t150\t250\t100\t単\t\t\t\t\t毒\t20\t50\t50\t50\t疲労\t3\t",
       "エラー：不正なアーツデータが検出されました（自身ステート'疲労'）\nそのような状態異常はありません"},
  };
  for (const auto& c : cases) {
    // Each error text gives the column label and the bad cell, then the parse or lookup message on
    // a second line.
    EXPECT_EQ(ErrorText(LoadArtTable(Replace(text, c.from, c.to))), c.want) << c.name;
  }
}

TEST_F(ArtLoader, ShortLinesAreErrorsAndLinesWithoutCellsAreSkipped) {
  const std::string shortLine = "剣\tD\tレイジングスラッシュ\t物理\t200\t350\t110\t単";
  // The short line comes before the first row, so the failed load leaves no arts at all.
  std::string broken = Replace(text, kSlash, shortLine + "\r\n" + kSlash);
  EXPECT_EQ(ErrorText(LoadArtTable(broken)),
            "エラー：不正なアーツデータが検出されました（列数が8で、22列に足りません）\n" + shortLine);
  EXPECT_TRUE(ArtList.empty());

  // Trailing empty lines make no records, so the load still gives 52 arts.
  ASSERT_EQ(ErrorText(LoadArtTable(text + "\r\n\r\n")), "");
  EXPECT_EQ(ArtList.size(), 52u);
}

TEST_F(ArtLoader, FailedLinesTakeNoIdAndEarlierArtsStay) {
  std::string broken = Replace(text, "斧\tD\tグランドヒット\t物理\t220", "斧\tD\tグランドヒット\t物理\tx");
  EXPECT_NE(ErrorText(LoadArtTable(broken)), "");
  ASSERT_EQ(ArtList.size(), 4u);
  // The four rows before the broken line keep Ids 0 to 3, and the failed line does not advance
  // _artID.
  EXPECT_EQ(_artID, 4);
  EXPECT_EQ(ArtList[3].Name, "ワールウィンド");
}

TEST_F(ArtLoader, CellRules) {
  // The last cell ends in \r, yet -1.25e1 still parses to -12.5.
  auto [art, err] = ToArt("槍\tE\t試し\t物理 \t1\t2\t3\t全体\t○\t◯\t◯\t◯\t－\tx\tx\tx\tx\t－\t2\t説明\t0.5\t-1.25e1\r");
  ASSERT_EQ(ErrorText(err), "");
  EXPECT_EQ(art.Arm, Spear);
  EXPECT_EQ(art.AcquiredLevel, 0);  // only "A" to "D" give a rank
  // The physical cell has a trailing space, so it is not read as physical.
  EXPECT_FALSE(art.IsPhysical);     // exactly "物理"
  EXPECT_EQ(art.Target, OneEnemy);  // exactly "全"
  EXPECT_TRUE(art.CanRetarget);     // U+25CB is no mark
  EXPECT_TRUE(art.Recoil);
  EXPECT_TRUE(art.Rage);
  EXPECT_TRUE(art.GuardKill);
  // The state cell is "－", so the rate, degree and level cells after it are never parsed, though
  // they hold x.
  EXPECT_TRUE(art.Effect.empty());  // rate cells unread after "－"
  EXPECT_EQ(art.Explanation, "説明");
  EXPECT_EQ(art.HitShakeFactorX, 0.5);
  EXPECT_EQ(art.HitShakeFactorY, -12.5);

  auto [walk, err2] = ToArt("槍\tA\t試し\t魔法\t1\t2\t3\t単\t\t\t\t\tマヒ/－/毒\t1\t2\t3\t4\tショック\t2\t説明\t0\t0");
  ASSERT_EQ(ErrorText(err2), "");
  // The slash-separated state list is read only up to "－", so 毒 after it gives no effect.
  ASSERT_EQ(walk.Effect.size(), 1u);  // "－" ends the walk
  EXPECT_EQ(walk.Effect[0].Typ, Paralyzed);
  ASSERT_EQ(walk.SelfEffect.size(), 1u);
  EXPECT_EQ(walk.SelfEffect[0].Typ, Shocked);
  // A self state gets fixed bounds, possibility 100 and degree 50, the same as the self effects in
  // StateEffects.
  EXPECT_EQ(walk.SelfEffect[0].PossibilityMin, 100);
  EXPECT_EQ(walk.SelfEffect[0].AbnormalityMax, 50);
}

}  // namespace
}  // namespace vs
