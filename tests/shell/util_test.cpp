/*
 * Table tests for the shell's numeric helpers. They give worked values for the interpolations and
 * show where they clamp, extrapolate or truncate. They also cover the small integer and angle
 * helpers, the speed factor, and bool parsing with its logged error. The last tests check that a
 * seeded RandomSource repeats, stays in range and shuffles into a permutation.
 */
#include "shell/util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "harness/harness.h"

namespace vs {
namespace {

TEST(Interpolation, WorkedValues) {
  // Read as the span 0..5 mapped onto 10..35: at 3 this gives 10 + 25·3/5 = 25. The reversed
  // target gives 35 − 15 = 20.
  EXPECT_EQ(linearInterpolate(0, 5, 10, 35, 3), 25);
  EXPECT_EQ(linearInterpolate(0, 5, 35, 10, 3), 20);
  EXPECT_EQ(linearInterpolate(0, 5, 10, 35, 10), 60);  // extrapolates
  EXPECT_EQ(linearInterpolate(3, 3, 7, 9, 3), 7);      // equal ends give the start, no trap
  // t is clamped above at 1, so t = 2 gives the end value 0. It is not clamped below: −0.5 gives
  // −1340 − 670 = −2010.
  EXPECT_EQ(linearInterpolate0(-1340, 0, 0.5), -670);
  EXPECT_EQ(linearInterpolate0(-1340, 0, 2), 0);
  EXPECT_EQ(linearInterpolate0(-1340, 0, -0.5), -2010);
  // Half way in gives a quarter of the distance: 1000·0.5² = 250.
  EXPECT_EQ(easeInInterpolate(0, 1000, 0.5), 250);
  // Both coordinates extrapolate together: 1.5 of the way from (0, 0) to (10, −10).
  EXPECT_EQ(linearInterpolate2(0, 0, 10, -10, 1.5), (std::pair<int64, int64>(15, -15)));
  EXPECT_DOUBLE_EQ(linearInterpolateFloat(1, 3, 4), 3);
}

TEST(Interpolation, HalfSigmoidReachesNearEnd) {
  // At t = 1, (2 - s)s = 1 - e^-4a.
  double a = 5;
  // Truncated to int64 the same way the function returns its result.
  int64 expect = static_cast<int64>(1000 * (1 - std::exp(-4 * a)));
  EXPECT_EQ(halfSigmoidInterpolate(0, 1000, a, 1), expect);
  // t = 3 gives the same value as t = 1.
  EXPECT_EQ(halfSigmoidInterpolate(0, 1000, a, 3), expect);  // clamped above
  EXPECT_EQ(halfSigmoidInterpolate(100, 1000, a, 0), 100);
}

TEST(Interpolation, BezierTruncatesEachStep) {
  // The control points (0,0), (10,20), (20,0) give p = (5,10) and q = (15,10), which meet at
  // (10,10).
  auto [x, y] = bezierInterpolate(0, 0, 10, 20, 20, 0, 0.5);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
  auto [x2, y2] = bezierInterpolate(0, 0, 3, 3, 5, 0, 0.5);
  // p = (1, 1), q = (4, 1), result (1 + int(1.5), 1) = (2, 1)
  EXPECT_EQ(x2, 2);
  EXPECT_EQ(y2, 1);
}

TEST(SmallMaths, Table) {
  EXPECT_EQ(clampInt(5, 10, 0), 10);  // min wins when min > max
  EXPECT_EQ(clampInt(-3, 0, 9), 0);
  EXPECT_EQ(clampInt(12, 0, 9), 9);
  EXPECT_EQ(absInt(-4), 4);
  EXPECT_EQ(minInt(2, 3), 2);
  EXPECT_EQ(maxInt(2, 3), 3);
  struct {
    int64 m, n, want;
  } ceil[] = {{7, 2, 4}, {6, 3, 2}, {0, 3, 0}, {-7, 2, -3}, {5, 0, 0}};
  for (auto c : ceil) EXPECT_EQ(divideAndCeil(c.m, c.n), c.want) << c.m << "/" << c.n;
  // The difference is taken the short way round the circle: 6.1 apart becomes 2π − 6.1, and 0
  // against 3π becomes π.
  EXPECT_NEAR(radianDiff(0.1, 6.2), 2 * std::numbers::pi - 6.1, 1e-9);
  EXPECT_NEAR(radianDiff(0, 3 * std::numbers::pi), std::numbers::pi, 1e-9);
  EXPECT_DOUBLE_EQ(radianDiff(1, 1), 0);
}

TEST(SmallMaths, Speed) {
  HighSpeedMode = false;
  EXPECT_EQ(GetSpeed(), 1);
  HighSpeedMode = true;
  EXPECT_EQ(GetSpeed(), 2);
  HighSpeedMode = false;
}

TEST(ReadBool, AcceptsOnlyTrueAndFalse) {
  test::LogCapture log;
  EXPECT_TRUE(readBool("TRUE"));
  EXPECT_FALSE(readBool("False"));
  EXPECT_TRUE(log.Text().empty());
  EXPECT_FALSE(readBool("Yes"));
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // Only the invalid input logs. The message quotes it in lower case, 'yes' for "Yes".
  EXPECT_NE(lines[0].find("[Error] 'yes'は有効なbool型の値ではない"), std::string::npos);
}

TEST(RandomSource, SeededDrawsRepeatAndStayInRange) {
  RandomSource a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    int64 x = a.Intn(7);
    EXPECT_EQ(x, b.Intn(7));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 7);
    double f = a.Float64();
    EXPECT_EQ(f, b.Float64());
    EXPECT_GE(f, 0);
    EXPECT_LT(f, 1);
    EXPECT_GE(a.Int(), 0);
    b.Int();
  }
  // A bound of 0 or below returns 0.
  EXPECT_EQ(a.Intn(0), 0);  // an empty range is not a trap
  EXPECT_EQ(a.Intn(-5), 0);
}

TEST(RandomSource, ShuffleIsAPermutation) {
  RandomSource r(7);
  std::vector<int> v = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Shuffle gets a count and a swap callback, so the vector changes only through swaps. Equal
  // sorted contents therefore prove a permutation.
  r.Shuffle(static_cast<int64>(v.size()), [&](int64 i, int64 j) { std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)]); });
  auto sorted = v;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
}  // namespace vs
