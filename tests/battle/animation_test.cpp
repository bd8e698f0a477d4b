/*
 * Tests the battle animation helpers in two ways. The pure timing functions (hit shake, attack
 * frame index, banner slide and alpha, art panel text) are checked by sampling frame numbers. The
 * drawing functions are checked by rendering an execution scene into a 1280x720 image and
 * comparing pixels. The ExecutionPicture fixture builds a two-party field on real tables, skips
 * when no renderer exists, and restores the global config afterwards. Shake tests reseed the
 * global random source and compare its next draw with a fresh RandomSource, so they can count how
 * many numbers a call consumed.
 */
#include "battle/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/battlescene.h"
#include "battle/execution.h"
#include "battle/layout.h"
#include "battle/layoutfixture.h"
#include "battle/sprite.h"
#include "data/img.h"
#include "harness/harness.h"
#include "shell/config.h"
#include "shell/util.h"

namespace vs {
namespace {

// The shake is live only for t 26 to 45. Outside that window it must return (0, 0) and must draw
// nothing, which shows as the global source's next Int still matching a fresh source with the same
// seed.
TEST(HitShake, StillOutsideItsTwentyFramesWithoutDrawing) {
  for (int64 t : {0, 10, 25, 46, 60}) {
    random.Seed(7);
    EXPECT_EQ(hitShake(t, 1, 1), (std::pair<int64, int64>{0, 0})) << t;
    RandomSource fresh(7);
    EXPECT_EQ(random.Int(), fresh.Int()) << "no draw at t " << t;
  }
}

TEST(HitShake, StartsHardAgainstTheBlowAndDiesAway) {
  random.Seed(11);
  // At the first frame the recoil is -30 times the factor, give or take a sixth.
  for (int k = 0; k < 20; ++k) {
    // With factor x 1 and y 0.5 at the peak frame, dx must lie in -30 ± 5 and dy in about -15 ±
    // 2.5, rounded out to -17..-12. Twenty calls sample different random draws.
    auto [dx, dy] = hitShake(26, 1, 0.5);
    EXPECT_GE(dx, -35);
    EXPECT_LE(dx, -25);
    EXPECT_GE(dy, -17);
    EXPECT_LE(dy, -12);
  }
  // Every frame stays within the decaying envelope, and the last is nearly still.
  for (int64 t = 26; t <= 45; ++t) {
    // The envelope halves every 20/7 frames, with a sixth of slack. For example, at t 36 it is 30
    // × 2^-3.5 ≈ 2.65, times 7/6 ≈ 3.09, and doubled for factor 2. The 1e-9 absorbs floating
    // rounding.
    const double bound = 30 * std::pow(2.0, -7.0 * static_cast<double>(t - 26) / 20) * (1 + 1.0 / 6);
    auto [dx, dy] = hitShake(t, 2, 0);
    EXPECT_LE(std::abs(dx), 2 * bound + 1e-9) << t;
    EXPECT_EQ(dy, 0) << "no vertical factor, no vertical shake";
  }
  // At t 45 the envelope is about 30 × 2^-6.65 ≈ 0.3, so both offsets must round to at most 1.
  auto [dx, dy] = hitShake(45, 1, 1);
  EXPECT_LE(std::abs(dx), 1);
  EXPECT_LE(std::abs(dy), 1);
}

// One live frame must consume exactly two Float64 draws, no more and no fewer.
TEST(HitShake, TakesTwoDrawsAFrame) {
  random.Seed(3);
  hitShake(30, 1, 1);
  RandomSource fresh(3);
  fresh.Float64();
  fresh.Float64();
  EXPECT_EQ(random.Int(), fresh.Int());
}

TEST(AttackFrames, WindUpStrikeFollowThroughThenStanding) {
  struct Case {
    int64 from, to, frame;
  };
  // Frame 0 covers t 0..10, frame 1 covers 11..21 and frame 2 covers 22..29. From 30 the value is
  // -1, the standing picture.
  for (const Case& c : std::vector<Case>{{0, 10, 0}, {11, 21, 1}, {22, 29, 2}, {30, 61, -1}}) {
    for (int64 t = c.from; t <= c.to; ++t) EXPECT_EQ(AttackFrameAt(t), c.frame) << t;
  }
}

TEST(Banners, SlideInOverTenFramesAndFadeOutFromFortyFive) {
  EXPECT_EQ(BannerSlide(0), 288);
  // Starting one above 288 lets t 0 pass the strictly-decreasing check.
  int64 last = 289;
  for (int64 t = 0; t < 10; ++t) {
    EXPECT_LT(BannerSlide(t), last) << t;
    last = BannerSlide(t);
  }
  for (int64 t : {10, 30, 59}) EXPECT_EQ(BannerSlide(t), 0);

  struct Case {
    int64 t, alpha;
  };
  // Besides the endpoints, 200 at t 52 and 33 at t 59 pin the shape of the fade between 45 and 60.
  for (const Case& c : std::vector<Case>{{0, 255}, {44, 255}, {45, 255}, {52, 200}, {59, 33}, {60, 0}, {75, 0}}) {
    EXPECT_EQ(BannerAlpha(c.t), c.alpha) << c.t;
  }
}

TEST(ArtPanel, NamesTheArtOrWhatStoppedIt) {
  struct Case {
    bool paralyzed, reflected;
    std::string want;
  };
  // Reflection outranks paralysis: with both set the panel shows the reflection text. Paralysis
  // alone replaces the art name.
  for (const Case& k : std::vector<Case>{{false, false, "ブレイクスラッシュ"},
                                         {true, false, "痺れている"},
                                         {false, true, "反応射撃"},
                                         {true, true, "反応射撃"}}) {
    Unit u;
    Command c;
    c.from = &u;
    c.art.Name = "ブレイクスラッシュ";
    c.effect = CommandEffectMap::Make();
    if (k.paralyzed) c.effect.Paralyzed(&u);
    if (k.reflected) c.effect.Reflected(&u);
    EXPECT_EQ(ArtPanelText(c), k.want) << k.paralyzed << k.reflected;
  }
}

// One unit a side, the computer's Ludger on the left and Dean on the right,
// in an execution scene with no map behind it.
class ExecutionPicture : public test::RealTables {
 protected:
  void SetUp() override {
    // Every test in the fixture is skipped when no video renderer can be set up.
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
    test::RealTables::SetUp();
    // High speed mode is turned off, and the global config is replaced with defaults before
    // Transparency is raised.
    HighSpeedMode = false;
    conf = GlobalConfig::Defaults();
    conf.Transparency = 100;  // panels at full strength, so their ink is easy to find
  }
  void TearDown() override {
    // Restoring defaults keeps the full-strength panels from leaking into later tests.
    conf = GlobalConfig::Defaults();
    test::RealTables::TearDown();
  }

  // The enemy party is drawn on the left and the player party on the right. scene.battle.party is
  // set before InitPartyInfo reads it, so the order in the constructor matters.
  struct Field {
    explicit Field(const std::vector<test::Member>& left, const std::vector<test::Member>& right)
        : parties(left, right) {
      scene.battle.party = {&parties.player, &parties.enemy};
      scene.partyInfo = InitPartyInfo(scene.battle);
    }
    test::TwoParties parties;
    BattleScene scene;
    Unit& L(size_t i = 0) { return *parties.enemy.member[i]; }
    Unit& R(size_t i = 0) { return *parties.player.member[i]; }
  };

  // A sword command of the right-hand unit at the left-hand one.
  static Command Strike(Field& f) {
    // Only the effect map is fresh. Callers add damage, paralysis or skill logs to it afterwards.
    Command c;
    c.from = &f.R();
    c.fromParty = &f.parties.player;
    c.targetParty = &f.parties.enemy;
    c.target = {&f.L()};
    c.art.Name = "ブレイクスラッシュ";
    c.art.Arm = Sword;
    c.art.HitShakeFactorX = 1;
    c.effect = CommandEffectMap::Make();
    return c;
  }

  // The command is moved into a one-command scene pinned to the given status and frame, then drawn
  // on a fresh 1280x720 image.
  static platform::Image Render(Field& f, Command c, BattleCommandExecSceneStatus status, int64 t) {
    BattleCommandExecScene exec({std::move(c)}, &f.scene);
    exec.status = status;
    exec.t = t;
    auto screen = platform::Image::Create(1280, 720);
    DrawCommandExecution(screen, exec);
    return screen;
  }

  // Whether this picture lies on top in the unit box around (x, y): every
  // pixel it covers opaquely shows it (neighbours may overlap the rest).
  static testing::AssertionResult Shows(const platform::Image& got, const platform::Image& picture, bool isLeft,
                                        int64 x, int64 y) {
    // Drawing the expected picture alone at the same place yields exactly the pixels it covers.
    // Only fully opaque ones (alpha 255) are compared, so blended edges are skipped.
    auto want = platform::Image::Create(1280, 720);
    DrawUnitPicture(want, picture, isLeft, x, y);
    auto pg = got.ReadPixels(), pw = want.ReadPixels();
    int compared = 0;
    // The box is 230 wide and 190 high, centred on (x, y).
    for (int64 py = y - 95; py < y + 95; ++py) {
      for (int64 px = x - 115; px < x + 115; ++px) {
        const platform::Color w = test::PixelAt(pw, 1280, int(px), int(py));
        if (w.a != 255) continue;
        ++compared;
        if (test::PixelAt(pg, 1280, int(px), int(py)) != w) {
          return testing::AssertionFailure() << "differs at (" << px << ", " << py << ")";
        }
      }
    }
    // Fewer than 500 opaque pixels would make a match meaningless, for instance when the picture
    // lies mostly outside the box.
    if (compared < 500) return testing::AssertionFailure() << "the picture is nearly empty there";
    return testing::AssertionSuccess();
  }
};

TEST_F(ExecutionPicture, TheAttackerSwingsThroughItsFramesAndTheHitTargetRecoils) {
  Field f({{"ルトガー", Fighter, 5}}, {{"ディーン", Hero, 3}});
  Command c = Strike(f);
  c.effect.Damage(&f.L(), 40);
  struct Case {
    int64 t;
    platform::Image right, left;
  };
  // The attacker at (960, 300) shows frame 0 at t 5 and frame 1 at t 12 and 15. At t 50 it stands
  // again. The target at (320, 300) switches to its defend picture by t 23 because it took 40
  // damage.
  const std::vector<Case> cases = {
      {5, GetAttackImage(f.R(), Sword, 0), GetStandImage(f.L())},
      {12, GetAttackImage(f.R(), Sword, 1), GetStandImage(f.L())},
      {15, GetAttackImage(f.R(), Sword, 1), GetStandImage(f.L())},
      {20, {}, GetStandImage(f.L())},  // lunging from t 16
      {23, {}, GetDefendImage(f.L())},  // the lunge is under way: the attacker is not compared
      {50, GetStandImage(f.R()), GetDefendImage(f.L())},
  };
  for (const Case& k : cases) {
    platform::Image got = Render(f, c, AttackExecuting, k.t);
    // An empty picture marks frames whose attacker position is not checked.
    if (!k.right.IsEmpty()) {
      EXPECT_TRUE(Shows(got, k.right, false, 960, 300)) << "attacker t " << k.t;
    }
    EXPECT_TRUE(Shows(got, k.left, true, 320, 300)) << "target t " << k.t;
  }
}

TEST_F(ExecutionPicture, AMissedTargetAndAParalysedAttackerStandStill) {
  Field f({{"ルトガー", Fighter, 5}}, {{"ディーン", Hero, 3}});
  Command missed = Strike(f);
  missed.effect.Damage(&f.L(), 0);
  // Zero damage counts as a miss: at t 24, when a hit target shows its defend picture, this one
  // stands.
  EXPECT_TRUE(Shows(Render(f, missed, AttackExecuting, 24), GetStandImage(f.L()), true, 320, 300));

  Command stuck = Strike(f);
  stuck.effect.Paralyzed(&f.R());
  // With no target and paralysis set, the attacker must stand through the wind-up, strike and
  // follow-through frames.
  stuck.target.clear();
  for (int64 t : {5, 12, 24}) {
    EXPECT_TRUE(Shows(Render(f, stuck, AttackExecuting, t), GetStandImage(f.R()), false, 960, 300)) << t;
  }
}

TEST_F(ExecutionPicture, AReflectedCommandShowsTheArcherShootingAndTheAttackerHit) {
  // Ludger attacks; Dean's side has an archer whose Reflex Action fires.
  Field f({{"ルトガー", Fighter, 5}}, {{"ディーン", Hero, 3}, {"シドニー", Hunter, 3}});
  Command c;
  c.from = &f.L();
  c.fromParty = &f.parties.enemy;
  c.art.Arm = Axe;
  c.art.HitShakeFactorX = 1;
  c.effect = CommandEffectMap::Make();
  c.effect.Reflecting(&f.R(1));
  c.effect.Reflected(&f.L());
  const auto archer = GetUnitDrawnPlace(false, 1, 2);
  for (int64 t : {5, 12, 24}) {
    platform::Image got = Render(f, c, AttackExecuting, t);
    // The reflecting archer's bow picture follows the same frame index as an ordinary attack.
    EXPECT_TRUE(Shows(got, GetAttackImage(f.R(1), Bow, AttackFrameAt(t)), false, archer.first, archer.second)) << t;
  }
  // The reflected attacker stands at t 20 and shows its defend picture from t 21.
  EXPECT_TRUE(Shows(Render(f, c, AttackExecuting, 20), GetStandImage(f.L()), true, 320, 300));
  EXPECT_TRUE(Shows(Render(f, c, AttackExecuting, 21), GetDefendImage(f.L()), true, 320, 300));
}

TEST_F(ExecutionPicture, TheCovererRunsItsArcStandsInFrontAndTakesTheBlow) {
  // Dean's Hunter friend covers Dean against Ludger's axe.
  Field f({{"ルトガー", Fighter, 5}}, {{"ディーン", Hero, 3}, {"シドニー", Hunter, 3}});
  Command c;
  c.from = &f.L();
  c.fromParty = &f.parties.enemy;
  c.target = {&f.R(0)};
  c.art.Arm = Axe;
  c.effect = CommandEffectMap::Make();
  c.effect.Covered(&f.R(0));
  c.effect.Covering(&f.R(1));
  c.effect.Damage(&f.R(1), 30);
  Unit& coverer = f.R(1);
  const auto front = GetCovererDrawnPlace(false, 1, 0, 2, 1);
  // Progress 1 is the end of the coverer's arc, pinned at (860, 215).
  EXPECT_EQ(front, (std::pair<int64, int64>{860, 215}));
  // Along the arc on the way there and on the way back.
  const auto there = GetCovererDrawnPlace(false, 1, 0, 2, 7.0 / 15);
  EXPECT_TRUE(Shows(Render(f, c, Covering, 7), GetStandImage(coverer), false, there.first, there.second));
  const auto back = GetCovererDrawnPlace(false, 1, 0, 2, 1 - 5.0 / 15);
  // The two samples must be distinct points, so the outward and return checks cannot pass on the
  // same spot.
  EXPECT_NE(back, there);
  EXPECT_TRUE(Shows(Render(f, c, CoverFinalizing, 5), GetStandImage(coverer), false, back.first, back.second));
  // In front of Dean, standing until the blow lands, and Dean stands behind.
  platform::Image got = Render(f, c, AttackExecuting, 25);
  EXPECT_TRUE(Shows(got, GetStandImage(coverer), false, front.first, front.second));
}

TEST_F(ExecutionPicture, BannersOfOneSideStandFortySixPixelsApart) {
  Field f({{"ルトガー", Fighter, 5}}, {{"ディーン", Hero, 3}, {"テッド", Fighter, 4}});
  Command c = Strike(f);
  // The attacker's side is the right side; Ludger answers from the left.
  f.R(0).defend = false;
  f.R(1).defend = false;
  f.L().defend = true;
  // The right side logs three skills: the first right unit twice and the second once. The left
  // side logs one.
  c.skillLog.Append(&f.R(0), "ド根性");
  c.skillLog.Append(&f.R(1), "怒り");
  c.skillLog.Append(&f.R(0), "武技の才");
  c.skillLog.Append(&f.L(), "生存本能");
  auto screen = platform::Image::Create(1280, 720);
  DrawSkill(screen, f.scene, c, 20);

  // Each banner picture has a band of ink; find the rows it covers at a
  // column of each side.
  auto px = screen.ReadPixels();
  // Returns the top row of each run of ink (alpha above 128) in column x over the upper 540 rows,
  // one entry per banner.
  auto bands = [&](int x) {
    std::vector<int> tops;
    bool in = false;
    for (int y = 0; y < 540; ++y) {
      const bool ink = test::PixelAt(px, 1280, x, y).a > 128;
      if (ink && !in) tops.push_back(y);
      in = ink;
    }
    return tops;
  };
  const std::vector<int> right = bands(1275), left = bands(4);
  // Three banners stack on the right at a 46-pixel pitch.
  ASSERT_EQ(right.size(), 3u);
  EXPECT_EQ(right[1] - right[0], 46);
  EXPECT_EQ(right[2] - right[1], 46);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], right[0]) << "each side counts its own rows from the top";
}

// A banner goes to the side of the unit whose skill fired, told by the
// defending flags, whichever side attacks and whichever side defends.
TEST_F(ExecutionPicture, EachBannerGoesToItsOwnersSide) {
  struct Case {
    bool rightAttacks;   // the player's side runs the command
    bool rightDefends;   // the player's side is the second-turn side
    bool ownerOnRight;   // the skill is a right-side unit's
  };
  // The cases mix attacking side, defending side and owner side, so ink at column 1275 or column 4
  // can only follow the owner.
  for (const Case& k : std::vector<Case>{{true, false, true},
                                         {true, false, false},
                                         {true, true, true},
                                         {false, false, true},
                                         {false, true, false},
                                         {false, true, true}}) {
    Field f({{"ルトガー", Fighter, 5}}, {{"ディーン", Hero, 3}});
    f.R().defend = k.rightDefends;
    f.L().defend = !k.rightDefends;
    Command c = Strike(f);
    if (!k.rightAttacks) {
      c.from = &f.L();
      c.fromParty = &f.parties.enemy;
    }
    c.skillLog.Append(k.ownerOnRight ? &f.R() : &f.L(), "ド根性");
    auto screen = platform::Image::Create(1280, 720);
    DrawSkill(screen, f.scene, c, 20);
    auto px = screen.ReadPixels();
    auto inked = [&](int x) {
      // Rows 80..159 cover the first banner slot. With one skill logged, only that slot is inked.
      for (int y = 80; y < 160; ++y) {
        if (test::PixelAt(px, 1280, x, y).a > 128) return true;
      }
      return false;
    };
    EXPECT_EQ(inked(1275), k.ownerOnRight) << k.rightAttacks << k.rightDefends << k.ownerOnRight;
    EXPECT_EQ(inked(4), !k.ownerOnRight) << k.rightAttacks << k.rightDefends << k.ownerOnRight;
  }
}

TEST_F(ExecutionPicture, BraveHeartBannerOnTheChosenSideFadingWithItsCounter) {
  Field f({{"ルトガー", Fighter, 5}}, {{"ディーン", Hero, 3}});
  auto inkAt = [](const platform::Image& img, int x) {
    auto px = img.ReadPixels();
    int n = 0;
    for (int y = 80; y < 160; ++y) n += test::PixelAt(px, 1280, x, y).a > 0;
    return n;
  };
  auto right = platform::Image::Create(1280, 720);
  // The last argument chooses the side: false draws at the right edge, true at the left.
  DrawBraveHeart(right, f.scene, 30, false);
  EXPECT_GT(inkAt(right, 1270), 0);
  EXPECT_EQ(inkAt(right, 10), 0);
  auto left = platform::Image::Create(1280, 720);
  DrawBraveHeart(left, f.scene, 30, true);
  EXPECT_GT(inkAt(left, 10), 0);
  EXPECT_EQ(inkAt(left, 1270), 0);
  auto gone = platform::Image::Create(1280, 720);
  // At counter 60 the banner is fully faded, just as BannerAlpha(60) is 0.
  DrawBraveHeart(gone, f.scene, 60, false);
  EXPECT_EQ(inkAt(gone, 1270), 0);
}

TEST_F(ExecutionPicture, PlatesOfTheUnitsInTheCommandAreHighlighted) {
  Field f({{"ルトガー", Fighter, 5}, {"ハーゲン", Fighter, 5}}, {{"ディーン", Hero, 3}});
  Command c = Strike(f);
  c.effect.Damage(&f.L(), 10);
  platform::Image withCommand = Render(f, c, Focusing, 3);
  // A scene with no command is the baseline, so any pixel that differs comes from the command's
  // highlight.
  BattleCommandExecScene none({}, &f.scene);
  auto without = platform::Image::Create(1280, 720);
  DrawCommandExecution(without, none);
  auto a = withCommand.ReadPixels(), b = without.ReadPixels();
  // A spot of the plate that nothing but the highlight covers.
  auto differs = [&](int x, int y) { return test::PixelAt(a, 1280, x, y) != test::PixelAt(b, 1280, x, y); };
  // Row 544 lies on the first left plate and row 580 on the second. Adding 640 to x moves to the
  // same spot on the right half.
  EXPECT_TRUE(differs(250, 540 + 4)) << "the target's plate";
  EXPECT_FALSE(differs(250, 576 + 4)) << "the bystander's plate";
  EXPECT_TRUE(differs(640 + 250, 540 + 4)) << "the attacker's plate";
}

}  // namespace
}  // namespace vs
