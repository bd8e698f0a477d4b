#include "battle/statusplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/img.h"
#include "harness/harness.h"
#include "platform/embed.h"
#include "rules/battlefixture.h"
#include "rules/tables.h"
#include "shell/color.h"

namespace vs {
namespace {

class StatusPlate : public test::RealTables {};

TEST_F(StatusPlate, BoxByNameAndMonsterClassBoxWhereAsked) {
  struct Case {
    std::string name;
    ClassType cls;
    bool monsterBox;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"ディーン", Hero, true, "StatusBox_Dean"},
      {"ヴァレリー", Guard, false, "StatusBox_Valerie"},
      {"ガルシア", Guard, false, "StatusBox_Garcia"},
      {"ルトガー", Fighter, true, "StatusBox_Ludger"},
      {"マクシム", Mordex, true, "StatusBox_Maxim"},
      // A human without a box of its own.
      {"ハーゲン", Fighter, true, "StatusBox_Blank"},
      // A recruit named by the campaign: its class box on the player's side
      // and in the ace plate, the name's box (here none) elsewhere.
      {"ルビー", Slime, true, "StatusBox_Slime"},
      {"ルビー", Slime, false, "StatusBox_Blank"},
      {"サンゴ", SquidMan, true, "StatusBox_SquidMan"},
      {"ヒスイ", LizardSherman, true, "StatusBox_LizardSherman"},
      {"コハク", CandleLady, true, "StatusBox_CandleLady"},
      {"シンジュ", KillerRabbit, true, "StatusBox_KillerRabbit"},
      // A named character in a monster class keeps its box only where the class box does not apply.
      {"アニー", KillerRabbit, false, "StatusBox_Annie"},
      {"アニー", KillerRabbit, true, "StatusBox_KillerRabbit"},
  };
  for (const Case& c : cases) {
    Unit u = test::MakeUnit(c.name, c.cls, 1);
    EXPECT_EQ(StatusBoxName(u, c.monsterBox), c.want) << c.name << " " << c.monsterBox;
  }
}

class StatusPlateDrawing : public StatusPlate {
 protected:
  void SetUp() override {
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
    StatusPlate::SetUp();
  }
  void TearDown() override {
    data::SetImageFileSourceForTests(nullptr);
    data::ClearImageCacheForTests();
    StatusPlate::TearDown();
  }
  // A plate drawn alone at (10, 10) on a transparent picture.
  std::vector<std::uint8_t> Plate(const Unit& u, Camp camp, bool ace = false) {
    auto img = platform::Image::Create(320, 70);
    if (ace) {
      DrawAce(u, img, 10, 10, camp);
    } else {
      DrawStatus(u, img, 10, 10, camp);
    }
    return img.ReadPixels();
  }
  // The icon's pixels as drawn alone at (x, y).
  std::vector<std::uint8_t> Alone(std::string_view name, int x, int y) {
    auto img = platform::Image::Create(320, 70);
    platform::DrawImageOptions op;
    op.geoM.Translate(x, y);
    img.DrawImage(data::LoadImage(name), op);
    return img.ReadPixels();
  }
  static int CountRed(const std::vector<std::uint8_t>& px, int x0, int x1) {
    int n = 0;
    for (int y = 30; y < 58; ++y) {
      for (int x = x0; x < x1; ++x) n += test::PixelAt(px, 320, x, y) == Red;
    }
    return n;
  }
};

TEST_F(StatusPlateDrawing, AFallenPlayerUnitIsDimmedButItsCountdownIsNot) {
  Unit u = test::MakeUnit("ディーン", Hero, 3);
  u.hitPoint = 0;
  u.comeback = 2;
  auto fallen = Plate(u, Player);
  // The countdown digit sits just left of x + 296, in pure red.
  EXPECT_GT(CountRed(fallen, 10 + 276, 10 + 296), 5);
  // The enemy side shows no countdown.
  EXPECT_EQ(CountRed(Plate(u, Enemy), 10 + 276, 10 + 296), 0);

  // The class icon at (x, y + 8): 100/255 of its standing brightness.
  u.hitPoint = 1;
  auto standing = Plate(u, Player);
  int compared = 0;
  for (int dy = 0; dy < 32; ++dy) {
    for (int dx = 0; dx < 32; ++dx) {
      platform::Color s = test::PixelAt(standing, 320, 10 + dx, 18 + dy);
      platform::Color f = test::PixelAt(fallen, 320, 10 + dx, 18 + dy);
      if (s.r < 150 || s.a != 255) continue;
      EXPECT_LT(f.r, s.r * 0.5) << dx << "," << dy;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

TEST_F(StatusPlateDrawing, StateIconsRunAlongTheTopEdgeUndimmed) {
  Unit u = test::MakeUnit("ハーゲン", Fighter, 3);
  u.hitPoint = 0;  // icons stay bright on a fallen unit
  u.status[Poisoned].isValid = true;
  u.status[SkillSealed].isValid = true;
  u.status[SkillSealed].skillLevel = 4;  // the plate shows the plain seal
  auto got = Plate(u, Enemy);
  auto poison = Alone("Abnormity_Poisoned", 10 + 191, 10);
  auto seal = Alone("Abnormity_Sealed", 10 + 215, 10);
  for (int y = 10; y < 34; ++y) {
    for (int dx = 0; dx < 24; ++dx) {
      // The box lies under the icons, so compare only where an icon is opaque.
      platform::Color p = test::PixelAt(poison, 320, 201 + dx, y);
      if (p.a == 255) {
        EXPECT_EQ(test::PixelAt(got, 320, 201 + dx, y), p) << "poison " << dx << "," << y;
      }
      platform::Color s = test::PixelAt(seal, 320, 225 + dx, y);
      if (s.a == 255) {
        EXPECT_EQ(test::PixelAt(got, 320, 225 + dx, y), s) << "seal " << dx << "," << y;
      }
    }
  }
}

TEST_F(StatusPlateDrawing, AMissingClassIconFallsBackToTheHerosWithAWarning) {
  data::ClearImageCacheForTests();
  data::SetImageFileSourceForTests([](std::string_view p) -> std::optional<platform::Bytes> {
    if (p == "img/Class_Slime.png") return std::nullopt;
    return platform::OpenEmbedded(p);
  });
  Unit u = test::MakeUnit("ルビー", Slime, 1);
  test::LogCapture log;
  for (bool ace : {false, true}) {
    auto got = Plate(u, Player, ace);
    auto hero = Alone("Class_Hero", 10, 18);
    for (int dy = 0; dy < 32; ++dy) {
      for (int dx = 0; dx < 32; ++dx) {
        platform::Color h = test::PixelAt(hero, 320, 10 + dx, 18 + dy);
        if (h.a == 255) {
        ASSERT_EQ(test::PixelAt(got, 320, 10 + dx, 18 + dy), h) << ace << " " << dx << "," << dy;
      }
      }
    }
  }
  EXPECT_NE(log.Text().find("スライムのアイコンがないのでHeroで代替"), std::string::npos) << log.Text();
}

TEST_F(StatusPlateDrawing, TheAcePlateShowsNoHitPointsNorStates) {
  Unit u = test::MakeUnit("ディーン", Hero, 3);
  u.hitPoint = 0;
  u.comeback = 3;
  u.status[Poisoned].isValid = true;
  auto ace = Plate(u, Player, true);
  auto box = Alone("StatusBox_Dean", 10, 10);
  // Right of the level everything is the bare box: no hit points, countdown or icons.
  for (int y = 10; y < 58; ++y) {
    for (int x = 10 + 100; x < 10 + 300; ++x) {
      ASSERT_EQ(test::PixelAt(ace, 320, x, y), test::PixelAt(box, 320, x, y)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace vs
