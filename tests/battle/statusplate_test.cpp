#include "battle/statusplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "campaign/enemyparty.h"
#include "data/img.h"
#include "harness/harness.h"
#include "harness/plates.h"
#include "platform/embed.h"
#include "platform/png.h"
#include "rules/battlefixture.h"
#include "rules/enemyunit.h"
#include "rules/tables.h"
#include "shell/color.h"
#include "shell/graphicutil.h"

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

// ---- The plate pictures under the texts ----------------------------------------

// WCAG relative luminance of an 8-bit sRGB colour.
double Luminance(int r, int g, int b) {
  auto lin = [](int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// What a text in [x0, x1) x [y0, y1) must stand out from: the luminance that
// the lightest tenth of the plate's pixels there reach (a few light pixels,
// such as an edge or the accent stripe's top, do not count against it).
double LightestTenth(const platform::DecodedImage& im, int x0, int y0, int x1, int y1) {
  std::vector<double> l;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &im.pixels[(static_cast<std::size_t>(y) * im.width + x) * 4];  // B, G, R, A
      l.push_back(Luminance(p[2], p[1], p[0]));
    }
  }
  std::sort(l.begin(), l.end());
  return l[l.size() - l.size() / 10];
}

// A fallen unit's plate is drawn dimmed; its name, level and hit points must
// still read on every plate picture, and a standing unit's white ones read well.
TEST(StatusPlatePictures, StandingAndFallenTextsReadOnEveryPlate) {
  const double standing = Luminance(StandingPlateBrightness, StandingPlateBrightness, StandingPlateBrightness);
  const double fallen = Luminance(FallenPlateBrightness, FallenPlateBrightness, FallenPlateBrightness);
  struct Region {
    const char* what;
    int x0, y0, x1, y1;
  };
  const Region regions[] = {{"name", 32, 5, 200, 21}, {"level and hit points", 32, 28, 290, 46}};
  for (std::string_view name : data::StatusBox) {
    auto bytes = platform::OpenEmbedded(data::ImgPath(name));
    ASSERT_TRUE(bytes) << name;
    const auto im = platform::DecodePNG(*bytes, false);
    ASSERT_TRUE(im && im->width == StatusMiniRectWidth && im->height == StatusMiniRectHeight) << name;
    for (const Region& r : regions) {
      for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
          ASSERT_EQ(im->pixels[(static_cast<std::size_t>(y) * im->width + x) * 4 + 3], 255)
              << name << " is not opaque under its " << r.what << " at " << x << "," << y;
        }
      }
      const double ground = LightestTenth(*im, r.x0, r.y0, r.x1, r.y1);
      EXPECT_GE(Contrast(fallen, ground), 2.3) << name << ": a fallen unit's " << r.what;
      EXPECT_GE(Contrast(standing, ground), 7.0) << name << ": a standing unit's " << r.what;
    }
  }
}

// Every plate picture with a unit of its own on it: the playable units, the
// recruits under their class names (the longest names a plate gets), then the
// enemies, each box worn by the first of them that wears it.
class StatusPlateSheet : public StatusPlateDrawing {
 protected:
  void SetUp() override {
    StatusPlateDrawing::SetUp();
    if (IsSkipped()) return;
    ASSERT_FALSE(EnemyActionPatternInit().has_value());
    ASSERT_FALSE(EnemyUnitInit().has_value());
  }
  struct Shown {
    Unit unit;
    Camp camp;
  };
  static std::vector<Shown> OnePerBox() {
    std::vector<Shown> candidates;
    for (const Unit& u : UnitList) candidates.push_back({u, Player});
    for (ClassType k : {Slime, SquidMan, LizardSherman, CandleLady, KillerRabbit}) {
      candidates.push_back({test::MakeUnit(String(k), k, 10), Player});
    }
    for (const auto& [chapter, parties] : EnemyParty) {
      for (const Party& p : parties) {
        for (const Unit* u : p.member) candidates.push_back({*u, p.camp});
      }
    }
    std::vector<Shown> shown;
    std::set<std::string_view> boxes;
    for (Shown& c : candidates) {
      if (boxes.insert(StatusBoxName(c.unit, c.camp == Player)).second) {
        c.unit.ResetStatus();
        shown.push_back(c);
      }
    }
    return shown;
  }
};

// For a look: plates_sheet.png, each plate standing and fallen.
TEST_F(StatusPlateSheet, EveryPlateStandingAndFallen) {
  const std::vector<Shown> shown = OnePerBox();
  ASSERT_EQ(shown.size(), data::StatusBox.size()) << "every box has a unit to show it";

  const int rows = static_cast<int>(shown.size() + 1) / 2;
  const int cell = StatusMiniRectHeight + StatusMiniRectIntervalY;
  auto sheet = platform::Image::Create(4 * StatusMiniRectWidth + 5 * 16, rows * cell + 30);
  FillRectangle(sheet, 0, 0, sheet.Width(), sheet.Height(), Color{26, 34, 56, 255});
  for (std::size_t i = 0; i < shown.size(); ++i) {
    Unit u = shown[i].unit;
    const int x = 16 + static_cast<int>(i / static_cast<std::size_t>(rows)) * 2 * (StatusMiniRectWidth + 16);
    const int y = 15 + static_cast<int>(i % static_cast<std::size_t>(rows)) * cell;
    DrawStatus(u, sheet, x, y, shown[i].camp);
    u.hitPoint = 0;
    u.comeback = 2;
    DrawStatus(u, sheet, x + StatusMiniRectWidth + 16, y, shown[i].camp);
  }
  EXPECT_TRUE(test::WritePNG("plates_sheet.png", sheet));
}

// ---- The texts' inner margin in the wells -----------------------------------------

// The name and "LV" keep as much ground to the well's left rim as the name
// keeps under the well's top edge, on every plate, standing or fallen, full
// or ace (the old plates started both texts a pixel left of the well).
TEST_F(StatusPlateSheet, TextsKeepTheSameMarginLeftAsAtTheTop) {
  for (const Shown& s : OnePerBox()) {
    for (const bool ace : {false, true}) {
      for (const bool fallen : {false, true}) {
        if (ace && fallen) continue;  // the ace plate is never dimmed
        Unit u = s.unit;
        if (fallen) u.hitPoint = 0;
        const auto drawn = Plate(u, s.camp, ace);
        const auto box = Alone(StatusBoxName(u, ace || s.camp == Player), 10, 10);
        auto level = [](const std::vector<std::uint8_t>& px) {
          return [&px](int x, int y) {
            const platform::Color c = test::PixelAt(px, 320, 10 + x, 10 + y);
            return (c.r + c.g + c.b) / 3;
          };
        };
        const test::PlateClearance c = test::MeasurePlateClearance(level(drawn), level(box));
        SCOPED_TRACE(testing::Message() << u.Name << (ace ? " ace" : "") << (fallen ? " fallen" : ""));
        EXPECT_GE(c.nameTop, 1);
        EXPECT_NEAR(c.nameLeft, c.nameTop, 1);
        EXPECT_NEAR(c.lvLeft, c.nameTop, 1);
      }
    }
  }
}

}  // namespace
}  // namespace vs
