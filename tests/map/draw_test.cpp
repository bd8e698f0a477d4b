// The map's picture: where markers, cursor, arrows and routes go, how the
// banner, the mission start and the heal sparkle run over their ticks, and a
// few rendered frames read back.
#include "map/draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "data/img.h"
#include "map/mapflow.h"
#include "harness/harness.h"
#include "mapmodel/smallmap.h"
#include "shell/graphicutil.h"
#include "shell/transitionscene.h"

namespace vs {
namespace {

// Marker sizes of the real pictures: the player's are smaller.
MarkerSize FixedSize(const Party& p) { return p.camp == Player ? MarkerSize{40, 40} : MarkerSize{60, 50}; }

// The marker fields the tests check: x and y are the top-left corner of the scaled marker.
struct Placed {
  double x, y, scale;
  bool darkened;
};

// Fields are compared exactly, and `what` labels any failure.
void ExpectPlaced(const PartyMarker& m, Placed want, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_DOUBLE_EQ(m.x, want.x);
  EXPECT_DOUBLE_EQ(m.y, want.y);
  EXPECT_DOUBLE_EQ(m.scale, want.scale);
  EXPECT_EQ(m.darkened, want.darkened);
}

// ---------------------------------------------------------------- markers

TEST(PartyMarkers, PartiesOnOneSpotFanOutWithIndexZeroOnTop) {
  // Three player parties share spot 3, which the expected values place at (200, 200).
  test::SmallMap s;
  s.Add(Player, 3, {10});
  s.Add(Player, 3, {10});
  s.Add(Player, 3, {10});
  // Only index 1 has moved, so only its marker is darkened.
  s.m.party[Player][1].hasMoved = true;
  s.m.mapCursorStateType = FocusVertex;
  auto marks = PartyMarkers(s.m, FixedSize);
  ASSERT_EQ(marks.size(), 3u);
  // Drawn from the last index down, so index 0 ends on top.
  EXPECT_EQ(marks[0].party, &s.m.party[Player][2]);
  EXPECT_EQ(marks[2].party, &s.m.party[Player][0]);
  // Spot (200, 200): centres at -w/2, 0 and +w/2 (+1), bottoms on the spot.
  ExpectPlaced(marks[2], {161, 160, 1, false}, "index 0");
  ExpectPlaced(marks[1], {181, 160, 1, true}, "index 1, moved");
  ExpectPlaced(marks[0], {201, 160, 1, false}, "index 2");
}

// The enemy marker is 60x50 and spot 1 stands at (200, 100), so the top is 100 - 50 = 50.
TEST(PartyMarkers, TwoPartiesOfTheWideMarkerStandHalfAWidthApart) {
  test::SmallMap s;
  s.Add(Enemy, 1, {10});
  s.Add(Enemy, 1, {10});
  s.m.mapCursorStateType = FocusVertex;
  auto marks = PartyMarkers(s.m, FixedSize);
  ASSERT_EQ(marks.size(), 2u);
  // (2i - n + 1) * w / 4 truncates toward zero: -15 and +15.
  ExpectPlaced(marks[1], {200 - 15 - 30 + 1, 50, 1, false}, "index 0");
  ExpectPlaced(marks[0], {200 + 15 - 30 + 1, 50, 1, false}, "index 1");
}

// Each camp sits on its own spot. The expected orders show the camps drawn in turn from the one
// after the acting camp, with the acting camp last.
TEST(PartyMarkers, TheActingCampIsDrawnLastWhateverTheSpotOrder) {
  test::SmallMap s;
  s.Add(Player, 0, {10});      // spot 0
  s.Add(Enemy, 1, {10});       // spot 1
  s.Add(ThirdForce, 2, {10});  // spot 2
  s.m.mapCursorStateType = FocusVertex;
  struct Case {
    Camp phase;
    std::array<Camp, 3> order;
  };
  for (const Case& c : {Case{Player, {Enemy, ThirdForce, Player}}, Case{Enemy, {ThirdForce, Player, Enemy}},
                        Case{ThirdForce, {Player, Enemy, ThirdForce}}}) {
    SCOPED_TRACE(String(c.phase));
    s.m.phase = c.phase;
    auto marks = PartyMarkers(s.m, FixedSize);
    ASSERT_EQ(marks.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(marks[i].party->camp, c.order[i]);
  }
}

// Spot 0 stands at (100, 100). The chosen index 1 is taken out of the drawing order, but the
// others keep the fan places computed for all three.
TEST(PartyMarkers, TheChosenPartyStandsEnlargedOnTopOfItsSpot) {
  test::SmallMap s;
  s.Add(Player, 0, {10});
  s.Add(Player, 0, {10});
  s.Add(Player, 0, {10});
  s.m.chosenVertex = 0;
  s.m.chosenParty = 1;
  for (MapCursorStateType state : {FocusParty, FocusDestinationVertex}) {
    s.m.mapCursorStateType = state;
    auto marks = PartyMarkers(s.m, FixedSize);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].party, &s.m.party[Player][2]);
    EXPECT_EQ(marks[1].party, &s.m.party[Player][0]);
    // The others keep their fan places; the chosen one comes last, at 1.5.
    ExpectPlaced(marks[0], {101, 60, 1, false}, "index 2");
    ExpectPlaced(marks[1], {61, 60, 1, false}, "index 0");
    EXPECT_EQ(marks[2].party, &s.m.party[Player][1]);
    // At scale 1.5 the 40x40 marker is 60x60: left 100 - 30 + 1 = 71 and top 100 - 60 = 40.
    ExpectPlaced(marks[2], {100 - 30 + 1, 100 - 60, 1.5, false}, "chosen");
  }
  // On the free cursor nobody is enlarged.
  s.m.mapCursorStateType = FocusVertex;
  // Every marker is checked, including the one that was chosen before.
  for (const PartyMarker& m : PartyMarkers(s.m, FixedSize)) EXPECT_EQ(m.scale, 1);
}

// Spot 0's lone party gets offset 0: left 100 + 1 - 20 = 81. The chosen party on spot 1 is
// enlarged: 200 - 30 + 1 = 171 and 100 - 60 = 40.
TEST(PartyMarkers, TheChosenPartyOnAnotherSpotLeavesThisSpotAlone) {
  test::SmallMap s;
  s.Add(Player, 0, {10});
  s.Add(Player, 1, {10});
  s.m.mapCursorStateType = FocusParty;
  s.m.chosenVertex = 1;
  s.m.chosenParty = 0;
  auto marks = PartyMarkers(s.m, FixedSize);
  ASSERT_EQ(marks.size(), 2u);
  ExpectPlaced(marks[0], {81, 60, 1, false}, "spot 0, index 0 is not the chosen one");
  ExpectPlaced(marks[1], {171, 40, 1.5, false}, "spot 1");
}

// Spot 0 is at (100, 100) and spot 3 at (200, 200). At clock 29 on 0 to 3, 100 * 29 / 30 = 96. The
// mover's left edge is the centre minus 20, without the fan's +1.
TEST(PartyMarkers, AMovingPartySlidesAtNormalSizeAlongTheRoute) {
  struct Case {
    int64 from, to, clock;
    double x, y;
  };
  // Bottom centre at from + (to - from) * clock / 30, truncated toward zero.
  for (const Case& c : {Case{0, 1, 0, 100 - 20, 100 - 40}, Case{0, 1, 15, 150 - 20, 100 - 40},
                        Case{0, 3, 29, 100 + 96 - 20, 100 + 96 - 40},
                        // -100 * 10 / 30 is -33, not -34.
                        Case{3, 0, 10, 200 - 33 - 20, 200 - 33 - 40}}) {
    SCOPED_TRACE(testing::Message() << c.from << "->" << c.to << " at " << c.clock);
    test::SmallMap s;
    s.Add(Player, c.from, {10});
    s.Add(Player, c.from, {10});
    s.m.mapCursorStateType = PartyMoving;
    s.m.chosenVertex = c.from;
    s.m.chosenParty = 1;
    s.m.chosenDestination = c.to;
    s.m.clock = c.clock;
    auto marks = PartyMarkers(s.m, FixedSize);
    ASSERT_EQ(marks.size(), 2u);
    // With two parties drawn from the last index down, the moving index 1 keeps first place.
    EXPECT_EQ(marks[0].party, &s.m.party[Player][1]);  // in its usual drawing place
    ExpectPlaced(marks[0], {c.x, c.y, 1, false}, "mover");
  }
}

// The attacker is already drawn on destination spot 1 at (200, 100), at 1.5 scale with no +1, and
// after the enemy standing there.
TEST(PartyMarkers, TheConfirmingPartyAlreadyStandsEnlargedOnTheContestedSpot) {
  test::SmallMap s;
  s.Add(Player, 0, {10});
  s.Add(Enemy, 1, {10});
  s.m.mapCursorStateType = BattleConfirmation;
  s.m.chosenVertex = 0;
  s.m.chosenParty = 0;
  s.m.chosenDestination = 1;
  auto marks = PartyMarkers(s.m, FixedSize);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].party->camp, Enemy);
  ExpectPlaced(marks[1], {200 - 30, 100 - 60, 1.5, false}, "attacker on spot 1, no +1");
}

// As they stand (the pre-sortie menu): whatever the cursor's state and the
// phase, every party keeps its fan place at normal size and brightness, and
// the spots go in order.
TEST(PartyMarkers, AsTheyStandNobodyIsChosenMovedOrDarkenedAndTheSpotsGoInOrder) {
  // Spot 2 stands at (100, 200): the 60x50 marker goes to 100 - 30 + 1 = 71 and 200 - 50 = 150.
  test::SmallMap s;
  s.Add(Player, 0, {10});
  s.Add(Player, 0, {10});
  s.Add(Enemy, 1, {10});
  s.Add(ThirdForce, 2, {10}, true);
  s.m.party[Player][1].hasMoved = true;
  s.m.party[Enemy][0].hasMoved = true;
  s.m.chosenVertex = 0;
  s.m.chosenParty = 1;
  s.m.chosenDestination = 1;
  s.m.clock = 15;
  // Every state is paired with every phase; the expected order and places never change.
  for (MapCursorStateType state :
       {FocusVertex, FocusParty, FocusDestinationVertex, PartyMoving, BattleConfirmation, PhaseChanging}) {
    for (Camp phase : {Player, Enemy, ThirdForce}) {
      SCOPED_TRACE(testing::Message() << "state " << state << ", " << String(phase));
      s.m.mapCursorStateType = state;
      s.m.phase = phase;
      auto marks = PartyMarkers(s.m, FixedSize, MarkerView::AsTheyStand);
      ASSERT_EQ(marks.size(), 4u);
      EXPECT_EQ(marks[0].party, &s.m.party[Player][1]);
      EXPECT_EQ(marks[1].party, &s.m.party[Player][0]);
      EXPECT_EQ(marks[2].party, &s.m.party[Enemy][0]);
      EXPECT_EQ(marks[3].party, &s.m.party[ThirdForce][0]);
      // Two parties on spot 0: index 1's offset is (2 - 2 + 1) * 40 / 4 = 10, giving 100 + 10 + 1
      // - 20 = 91, and index 0's is -10, giving 71.
      ExpectPlaced(marks[0], {91, 60, 1, false}, "spot 0, index 1, chosen and moved");
      ExpectPlaced(marks[1], {71, 60, 1, false}, "spot 0, index 0");
      ExpectPlaced(marks[2], {171, 50, 1, false}, "spot 1, moved");
      ExpectPlaced(marks[3], {71, 150, 1, false}, "spot 2, a boss");
    }
  }
}

// Only the party on a real spot gets a marker; the one in Heaven gets none.
TEST(PartyMarkers, PartiesOffTheMapHaveNoMarker) {
  test::SmallMap s;
  s.Add(Player, Heaven, {0});
  s.Add(Enemy, 4, {10});
  auto marks = PartyMarkers(s.m, FixedSize);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].party->camp, Enemy);
}

// ---------------------------------------------------------------- cursor

TEST(CursorMarker, FollowsTheStateAndThePhase) {
  // The cases show the marker on chosenVertex only in the player's phase while focusing a spot or
  // a party, on chosenDestination in any phase while picking a destination, and nowhere in the
  // other states.
  struct Case {
    MapCursorStateType state;
    Camp phase;
    int64 shownAt;  // -1: nowhere
  };
  // chosenVertex 2, chosenDestination 3.
  for (const Case& c : {Case{FocusVertex, Player, 2}, Case{FocusParty, Player, 2}, Case{FocusVertex, Enemy, -1},
                        Case{FocusParty, ThirdForce, -1}, Case{FocusDestinationVertex, Player, 3},
                        Case{FocusDestinationVertex, Enemy, 3}, Case{PartyMoving, Player, -1},
                        Case{BattleConfirmation, Player, -1}, Case{WholeMenu, Player, -1},
                        Case{PhaseChanging, Player, -1}}) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " phase " << c.phase);
    test::SmallMap s;
    s.m.mapCursorStateType = c.state;
    s.m.phase = c.phase;
    s.m.chosenVertex = 2;
    s.m.chosenDestination = 3;
    // Every spot is checked, so a marker showing on any other spot fails too.
    for (int64 i = 0; i < s.m.VertexCount(); ++i) EXPECT_EQ(ShowsCursorMarker(s.m, i), i == c.shownAt) << i;
  }
}

// ---------------------------------------------------------------- base picture

TEST(BasePicture, SpotTilePrecedence) {
  // The order of precedence is start, then goal, then strong, then the plain tile.
  struct Case {
    bool start, goal, strong;
    std::string_view tile;
  };
  for (const Case& c : {Case{false, false, false, data::Vertex}, Case{false, false, true, data::StrongVertex},
                        Case{false, true, true, data::GoalVertex}, Case{true, true, true, data::StartingVertex},
                        Case{true, false, false, data::StartingVertex}}) {
    Vertex v;
    v.isStart = c.start;
    v.isGoal = c.goal;
    v.isStrong = c.strong;
    EXPECT_EQ(VertexTipName(v), c.tile);
  }
}

// EdgeTransform maps a w-by-h tile onto a strip along the route from a to b; the tile's top-centre
// and bottom-centre are traced to find the strip's centre line.
TEST(BasePicture, RouteStripRunsAlongTheRouteForItsFullLength) {
  struct Case {
    Vertex a, b;
  };
  for (const Case& c : {Case{{100, 100}, {400, 100}}, Case{{100, 100}, {100, 300}}, Case{{500, 400}, {200, 100}},
                        Case{{640, 360}, {1000, 200}}}) {
    const int w = 10, h = 10;
    platform::GeoM g = EdgeTransform(c.a, c.b, w, h);
    double tx, ty, bx, by;
    g.Apply(w / 2.0, 0, tx, ty);
    g.Apply(w / 2.0, h, bx, by);
    const double dx = static_cast<double>(c.b.x - c.a.x), dy = static_cast<double>(c.b.y - c.a.y);
    const double d = std::hypot(dx, dy);
    // The strip's centre line has the route's length and direction...
    EXPECT_NEAR(bx - tx, dx, 1e-9);
    EXPECT_NEAR(by - ty, dy, 1e-9);
    // ...starting half a tile height past spot a along it.
    EXPECT_NEAR(tx, static_cast<double>(c.a.x) + dx / d * h / 2, 1e-9);
    EXPECT_NEAR(ty, static_cast<double>(c.a.y) + dy / d * h / 2, 1e-9);
    // Its width stays the tile's, across the route.
    double lx, ly, rx, ry;
    g.Apply(0, 0, lx, ly);
    g.Apply(w, 0, rx, ry);
    EXPECT_NEAR(std::hypot(rx - lx, ry - ly), w, 1e-9);
    // A zero dot product means the tile's width runs across the route. The looser tolerance allows
    // for products of coordinates near a thousand.
    EXPECT_NEAR((rx - lx) * dx + (ry - ly) * dy, 0, 1e-6);
  }
}

// ---------------------------------------------------------------- route arrows

TEST(RouteArrows, TheChosenRouteBlinksInAHundredTickCycle) {
  // The cases show clock % 100 in 10..19 dimming arrow 1 and 20..29 dimming arrow 2, with every
  // other tick fully lit; arrows off the chosen route are always dimmed.
  struct Case {
    int64 clock;
    bool first, second;  // dimmed on the chosen route
  };
  for (const Case& c : {Case{0, false, false}, Case{9, false, false}, Case{10, true, false}, Case{19, true, false},
                        Case{20, false, true}, Case{29, false, true}, Case{30, false, false}, Case{99, false, false},
                        Case{110, true, false}, Case{120, false, true}}) {
    SCOPED_TRACE(c.clock);
    EXPECT_EQ(RouteArrowDimmed(1, c.clock, true), c.first);
    EXPECT_EQ(RouteArrowDimmed(2, c.clock, true), c.second);
    EXPECT_TRUE(RouteArrowDimmed(1, c.clock, false));
    EXPECT_TRUE(RouteArrowDimmed(2, c.clock, false));
  }
}

// ---------------------------------------------------------------- banner and mission start

TEST(PhaseBanner, SlidesInShowsAndFades) {
  struct Case {
    int64 t;
    PhaseBannerLook::Mode mode;
    double upperX, lowerX;
    float alpha;
  };
  // Slide: upperX = -1280 * (15 - t) / 15, so t 3 gives -1024. Held plain from 15 to 44. Fading
  // from 45, with alpha 1 - (t - 45) / 15, so t 54 gives 1 - 9 / 15. Hidden from 60.
  for (const Case& c : {Case{0, PhaseBannerLook::Sliding, -1280, 1280, 1}, Case{3, PhaseBannerLook::Sliding, -1024, 1024, 1},
                        Case{14, PhaseBannerLook::Sliding, -1280.0 / 15, 1280.0 / 15, 1},
                        Case{15, PhaseBannerLook::Plain, 0, 0, 1}, Case{44, PhaseBannerLook::Plain, 0, 0, 1},
                        Case{45, PhaseBannerLook::Fading, 0, 0, 1}, Case{54, PhaseBannerLook::Fading, 0, 0, 1 - 9.f / 15},
                        Case{59, PhaseBannerLook::Fading, 0, 0, 1 - 14.f / 15}, Case{60, PhaseBannerLook::Hidden, 0, 0, 1},
                        Case{61, PhaseBannerLook::Hidden, 0, 0, 1}}) {
    SCOPED_TRACE(c.t);
    PhaseBannerLook l = PhaseBannerAt(c.t);
    EXPECT_EQ(l.mode, c.mode);
    // Offsets are only checked while sliding and alpha only while fading.
    if (c.mode == PhaseBannerLook::Sliding) {
      EXPECT_NEAR(l.upperX, c.upperX, 1e-9);
      EXPECT_NEAR(l.lowerX, c.lowerX, 1e-9);
    }
    if (c.mode == PhaseBannerLook::Fading) {
      EXPECT_NEAR(l.alpha, c.alpha, 1e-6);
    }
  }
  EXPECT_EQ(PhaseBannerName(Player), data::PlayerPhaseTelopImage);
  EXPECT_EQ(PhaseBannerName(Enemy), data::EnemyPhaseTelopImage);
  EXPECT_EQ(PhaseBannerName(ThirdForce), data::OtherPhaseTelopImage);
}

TEST(MissionStart, DimsShowsTheBandAndTitleAndBrightensBack) {
  using L = MissionStartLook;
  struct Case {
    int64 t;
    int dim255;  // the map's brightness in 255ths
    L::Band band;
    int maskX;
    bool title;
    int alpha255;
    double scale;
  };
  // Dimming drops 128 * t / 30, truncated: 64 at t 15. Reveal from t 30: maskX = 1340 * (t - 30) /
  // 30, so t 45 gives 670. Alpha grows by 255ths, 127 at t 45, while the scale shrinks from 1.5 to
  // 1. The band is plain from 60 to 104, hidden again from 105 to 134, and the map brightens back
  // from 127 to 255 by t 165.
  for (const Case& c : {
           Case{0, 255, L::NoBand, 0, false, 0, 1},
           Case{15, 191, L::NoBand, 0, false, 0, 1},  // 255 - 64
           Case{29, 132, L::NoBand, 0, false, 0, 1},  // 255 - trunc(123.7)
           Case{30, -1, L::Masked, 0, true, 0, 1.5},  // -1: exactly one half
           Case{45, -1, L::Masked, 670, true, 127, 1.25},
           Case{59, -1, L::Masked, 1295, true, 246, 1.5 - 0.5 * 29 / 30},
           Case{60, -1, L::PlainBand, 0, true, 255, 1},
           Case{104, -1, L::PlainBand, 0, true, 255, 1},
           Case{105, -1, L::Masked, -1340, true, 255, 1},
           Case{120, -1, L::Masked, -670, true, 128, 1.25},
           Case{134, -1, L::Masked, -45, true, 9, 1 + 0.5 * 29 / 30},
           Case{135, -1, L::NoBand, 0, false, 0, 1},
           Case{150, 191, L::NoBand, 0, false, 0, 1},  // 127 + 64
           Case{165, 255, L::NoBand, 0, false, 0, 1},
           Case{200, 255, L::NoBand, 0, false, 0, 1},
       }) {
    SCOPED_TRACE(c.t);
    L l = MissionStartAt(c.t);
    // -1 marks ticks where the map must be at exactly half brightness.
    if (c.dim255 < 0) {
      EXPECT_FLOAT_EQ(l.dim, 0.5f);
    } else {
      EXPECT_NEAR(l.dim * 255, c.dim255, 1e-3);
    }
    EXPECT_EQ(l.band, c.band);
    if (c.band == L::Masked) {
      EXPECT_EQ(l.maskX, c.maskX);
    }
    EXPECT_EQ(l.title, c.title);
    if (c.title) {
      EXPECT_NEAR(l.titleAlpha * 255, c.alpha255, 1e-3);
      EXPECT_NEAR(l.titleScale, c.scale, 1e-9);
    }
  }
}

// ---------------------------------------------------------------- heal sparkle

TEST(MapHealEffect, StarsStartInTurnAndTheEffectEndsAfterTick46) {
  // The cases show star 0 from tick 0, star 1 from tick 2 and star 5 from tick 18. Star 5's last
  // frame is at tick 46, after which no star shows.
  MapHealEffect e(300, 400);
  struct Seen {
    int64 i, t;
    std::optional<int64> frame;
  };
  for (const Seen& s : {Seen{0, 0, 0}, Seen{0, 3, 1}, Seen{0, 26, 8}, Seen{0, 27, std::nullopt},
                        Seen{1, 1, std::nullopt}, Seen{1, 2, 0}, Seen{1, 6, 0}, Seen{1, 7, 1},
                        Seen{5, 17, std::nullopt}, Seen{5, 18, 0}, Seen{5, 22, 0}, Seen{5, 23, 1},
                        Seen{5, 46, 8}, Seen{5, 47, std::nullopt}}) {
    SCOPED_TRACE(testing::Message() << "star " << s.i << " at " << s.t);
    e.t = s.t;
    auto star = e.StarAt(s.i);
    ASSERT_EQ(star.has_value(), s.frame.has_value());
    if (star) {
      EXPECT_EQ(star->frame, *s.frame);
    }
  }
  e.t = 0;
  // Positions are absolute, not relative to the effect's (300, 400).
  EXPECT_DOUBLE_EQ(e.StarAt(0)->cx, 324);
  EXPECT_DOUBLE_EQ(e.StarAt(0)->cy, 364);
  e.t = 20;
  EXPECT_DOUBLE_EQ(e.StarAt(4)->cx, 337);
  EXPECT_DOUBLE_EQ(e.StarAt(4)->cy, 342);
  EXPECT_FALSE(e.StarAt(6).has_value());
}

TEST(MapHealEffect, LastsFortySevenUpdatesOrTwentyFourInHighSpeed) {
  for (bool fast : {false, true}) {
    // HighSpeedMode is global, so it is saved and put back for the other tests.
    const bool saved = HighSpeedMode;
    HighSpeedMode = fast;
    MapHealEffect e(0, 0);
    int updates = 0;
    while (!e.IsFinished()) {
      e.Update();
      ++updates;
      // The bound stops the loop if IsFinished never turns true.
      ASSERT_LT(updates, 1000);
    }
    HighSpeedMode = saved;
    EXPECT_EQ(updates, fast ? 24 : 47);
  }
}

// ---------------------------------------------------------------- the turn flow's hooks

TEST(MapDrawingInTheTurnFlow, TheMapSceneDrawsThisPictureAndRunsTheSparkles) {
  test::SmallMap s;
  std::shared_ptr<GlobalMapScene> m = NewGlobalMapScene();
  m->mapInfo = s.m;
  // Spot 3's sparkle is placed at the spot's (200, 200).
  AddHealEffect(*m, 3);
  AddHealEffect(*m, 5);
  ASSERT_TRUE(m->effect);
  ASSERT_EQ(m->effect->list.size(), 2u);
  auto* first = dynamic_cast<MapHealEffect*>(m->effect->list[0].get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x, 200);
  EXPECT_EQ(first->y, 200);
  // A sparkle lives 47 updates at normal speed.
  for (int i = 0; i < 46; ++i) m->effect->Update();
  EXPECT_EQ(m->effect->list.size(), 2u);
  m->effect->Update();
  EXPECT_TRUE(m->effect->list.empty());

  // The drawing checks run only when a renderer exists; the effect checks above run regardless.
  if (test::EnsureVideo()) {
    InitEmptyImage();
    platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
    m->mapInfo.phase = Enemy;
    m->Draw(screen);
    EXPECT_EQ(screen.At(1000, 600), White);  // the base picture
    EXPECT_NE(screen.At(200, 150), White);   // a route strip
  }
}

// ---------------------------------------------------------------- rendered frames

class MapPicture : public ::testing::Test {
 protected:
  // Each test gets its own copy of the small map in a fresh scene, and the test is skipped without
  // a renderer.
  void SetUp() override {
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
    InitEmptyImage();
    GraphicInit();
    scene = std::make_shared<GlobalMapScene>();
    scene->mapInfo = s.m;
  }
  // Each call draws onto a new black screen, but the scene keeps its state between calls,
  // including the copy frozen for a mission start.
  platform::Image Frame() {
    platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
    screen.Fill(Black);
    DrawGlobalMapScene(*scene, screen);
    return screen;
  }
  MapInfo& info() { return scene->mapInfo; }
  test::SmallMap s;
  std::shared_ptr<GlobalMapScene> scene;
};

// The sum of the three channels, from 0 to 765.
int Brightness(platform::Color c) { return c.r + c.g + c.b; }

TEST_F(MapPicture, WithoutAGroundTheBaseIsWhiteWithRoutesAndSpots) {
  info().phase = Enemy;  // no cursor marker
  platform::Image f = Frame();
  auto px = f.ReadPixels();
  EXPECT_EQ(test::PixelAt(px, ScreenWidth, 1000, 600), White);  // far from any spot
  EXPECT_EQ(test::PixelAt(px, ScreenWidth, 300, 150), White);   // off every route
  // The middle of route 1-3 is covered by the strip; route 1-2 does not exist.
  EXPECT_NE(test::PixelAt(px, ScreenWidth, 200, 150), White);
  EXPECT_EQ(test::PixelAt(px, ScreenWidth, 150, 150 + 40), White);
  // Spot 4 has a tile, though no route.
  EXPECT_NE(test::PixelAt(px, ScreenWidth, 400, 400), White);
}

TEST_F(MapPicture, ATrappedSpotIsDarkenedUntilTheTrapGoes) {
  info().phase = Enemy;
  Unit trapper;
  const platform::Color plain = Frame().At(400, 400);
  (*info().vertex)[4].trapper = &trapper;
  const platform::Color trapped = Frame().At(400, 400);
  // A trapped spot must lose over 40% of its brightness; removing the trap must give back the
  // exact plain pixel.
  EXPECT_LT(Brightness(trapped), Brightness(plain) * 6 / 10);
  (*info().vertex)[4].trapper = nullptr;
  EXPECT_EQ(Frame().At(400, 400), plain);
}

TEST_F(MapPicture, AMovedPartyIsDrawnAtHalfBrightness) {
  s.Add(Enemy, 4, {10});
  scene->mapInfo = s.m;
  info().phase = Player;
  info().mapCursorStateType = EnemyWait;
  // The opaque pixel nearest the marker's middle.
  const int cx = 400 - 30 + 1 + 30, cy = 400 - 25;
  const platform::Color fresh = Frame().At(cx, cy);
  info().party[Enemy][0].hasMoved = true;
  const platform::Color moved = Frame().At(cx, cy);
  ASSERT_GT(Brightness(fresh), 60);
  // Half of the fresh brightness, within 6 of the channel sum.
  EXPECT_NEAR(Brightness(moved), Brightness(fresh) / 2, 6);
}

TEST_F(MapPicture, MissionStartFreezesTheMapDimsItAndBrightensBack) {
  info().mapCursorStateType = MissionStarting;
  info().phase = Player;
  // The first frame at t 0 takes the frozen copy that later frames draw from.
  EXPECT_EQ(Frame().At(1000, 100), White);  // t 0: the map as it stands
  const platform::Color tile = Frame().At(400, 400);
  // A trap laid now would darken spot 4, but the frozen copy covers it.
  Unit trapper;
  (*info().vertex)[4].trapper = &trapper;
  info().clock = 30;
  platform::Image f = Frame();
  // At t 30 the white map is dimmed to half, 255 to 127, and the tile to half its earlier red,
  // without the trap laid after the freeze.
  EXPECT_NEAR(f.At(1000, 100).r, 127, 1);
  EXPECT_NEAR(f.At(400, 400).r, tile.r / 2, 2);
  info().clock = 80;
  EXPECT_NEAR(Frame().At(1000, 100).r, 127, 1);  // above the band
  info().clock = 150;
  // At t 150 the map has brightened back to 191; at t 165 it is white again.
  EXPECT_NEAR(Frame().At(1000, 100).r, 191, 1);
  info().clock = 165;
  EXPECT_EQ(Frame().At(1000, 100), White);
}

TEST_F(MapPicture, TheBandIsRevealedAndHiddenLeftToRight) {
  info().mapCursorStateType = MissionStarting;
  info().clock = 0;
  Frame();  // takes the frozen copy
  struct Case {
    int64 t;
    bool left, right;  // band shown at x 100, at x 1200
  };
  // The band covers row 359. maskX 670 at t 45 covers x 100 but not x 1200, t 80 falls in the
  // plain band, and at t 120 maskX -670 has hidden the left part again.
  for (const Case& c : {Case{29, false, false}, Case{45, true, false}, Case{80, true, true}, Case{120, false, true},
                        Case{135, false, false}}) {
    SCOPED_TRACE(c.t);
    info().clock = c.t;
    platform::Image f = Frame();
    // The band is white over the map dimmed to half.
    EXPECT_EQ(f.At(100, 359) == White, c.left);
    EXPECT_EQ(f.At(1200, 359) == White, c.right);
    EXPECT_NE(f.At(640, 200), White);
  }
}

// A copy taken by an earlier mission start must be replaced when a new one first draws at a tick
// past 0.
TEST_F(MapPicture, AMissionStartWhoseFirstFrameWasNotDrawnFreezesTheMapAsItIsNow) {
  info().mapCursorStateType = MissionStarting;
  info().clock = 0;
  Frame();
  info().mapCursorStateType = FocusVertex;  // the mission runs, a trap is laid
  info().phase = Enemy;
  Frame();
  Unit trapper;
  (*info().vertex)[4].trapper = &trapper;
  const platform::Color trapped = Frame().At(400, 400);
  // The next sortie's tick 0 is lost behind several updates.
  info().mapCursorStateType = MissionStarting;
  info().clock = 40;
  const platform::Color frozen = Frame().At(400, 400);
  // The frozen map shows the trap laid after the earlier mission, dimmed to half.
  EXPECT_NEAR(frozen.r, trapped.r / 2, 2);
  EXPECT_NEAR(frozen.g, trapped.g / 2, 2);
}

}  // namespace
}  // namespace vs

namespace vs {
namespace {

// The band and the banner halves are drawn the cheap way; they must give
// exactly the pixels of the plain way: every step worked on the whole band in
// a scratch picture, and the halves copied into pictures of their own.
class CheapDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
    GraphicInit();
  }
  // A picture as the game's screens are: opaque, with something on it.
  static platform::Image Screen() {
    platform::Image s = platform::Image::Create(ScreenWidth, ScreenHeight);
    s.Fill(platform::Color{0, 0, 0, 255});
    platform::DrawImageOptions op;
    op.colorScale.Scale(0.5f, 0.5f, 0.5f, 1);
    // Drawing the map's background at half brightness gives every pixel colour, so a blending
    // difference shows up in the readback.
    s.DrawImage(data::LoadImage(data::MapBackground[0]), op);
    return s;
  }
};

TEST_F(CheapDrawing, TheMaskedBandMatchesTheBandWorkedWhole) {
  const platform::Image band = data::LoadImage(data::TelopBack);
  platform::Image scratch = platform::Image::Create(ScreenWidth, ScreenHeight);
  platform::Image whole = platform::Image::Create(ScreenWidth, ScreenHeight);
  // Mask offsets at and around both ends and at a few middle points. The scratch picture is reused
  // across cases, so DrawMaskedBand's output must not depend on what an earlier case left in it.
  for (int maskX : {-1340, -1339, -700, -61, -60, -59, -1, 0, 1, 400, 1279, 1280, 1339, 1340}) {
    SCOPED_TRACE(maskX);
    platform::Image cheap = Screen(), plain = Screen();
    DrawMaskedBand(cheap, scratch, maskX);
    // The plain way: white fill, the slide-fade mask copied in at maskX, the band kept only where
    // the mask has alpha (SourceIn), then the whole band drawn over the screen.
    whole.Fill(White);
    platform::DrawImageOptions mask;
    mask.geoM.Translate(maskX, 0);
    mask.blend = platform::Blend::Copy;
    whole.DrawImage(SlideFadeImage(), mask);
    platform::DrawImageOptions in;
    in.blend = platform::Blend::SourceIn;
    whole.DrawImage(band, in);
    plain.DrawImage(whole, {});
    // Compares the full RGBA readbacks byte for byte.
    EXPECT_TRUE(cheap.ReadPixels() == plain.ReadPixels());
  }
}

TEST_F(CheapDrawing, TheSlidingBannerMatchesItsHalvesCopiedOut) {
  const platform::Image banner = data::LoadImage(PhaseBannerName(Player));
  // Each half is 360 rows high.
  const int half = ScreenHeight / 2;
  platform::Image upper = platform::Image::Create(ScreenWidth, half), lower = platform::Image::Create(ScreenWidth, half);
  // Every tick of the slide-in is checked, since upperX and lowerX change on each one.
  for (int64 t = 0; t < PhaseChangingSlideInTime; ++t) {
    SCOPED_TRACE(t);
    const PhaseBannerLook look = PhaseBannerAt(t);
    platform::Image cheap = Screen(), plain = Screen();
    platform::DrawImageOptions up, down;
    up.geoM.Translate(look.upperX, 0);
    down.geoM.Translate(look.lowerX, half);
    cheap.DrawImage(banner.SubImage({0, 0, ScreenWidth, half}), up);
    cheap.DrawImage(banner.SubImage({0, half, ScreenWidth, ScreenHeight}), down);
    platform::DrawImageOptions copy;
    copy.blend = platform::Blend::Copy;
    // The plain way copies each half into a picture of its own before drawing it, while the cheap
    // way draws the sub-images straight from the banner.
    upper.DrawImage(banner.SubImage({0, 0, ScreenWidth, half}), copy);
    lower.DrawImage(banner.SubImage({0, half, ScreenWidth, ScreenHeight}), copy);
    plain.DrawImage(upper, up);
    plain.DrawImage(lower, down);
    EXPECT_TRUE(cheap.ReadPixels() == plain.ReadPixels());
  }
}

}  // namespace
}  // namespace vs
