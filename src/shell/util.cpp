/*
 * Holds the shared numeric helpers, the high-speed flag with its speed factor, and the single
 * random generator, whose draws can be replayed by seeding it. The interpolators take a fraction t
 * and truncate toward zero when converting back to int64.
 */
#include "shell/util.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>

#include "shell/logger.h"

namespace vs {

bool HighSpeedMode = false;
RandomSource random;

int64 linearInterpolate(int64 minX, int64 maxX, int64 minY, int64 maxY, int64 x) {
  // Equal ends leave nothing to interpolate: the start value, not a trap.
  if (maxX == minX) return minY;
  // Integer division truncates toward zero. For example, minX 0, maxX 10, minY 0, maxY 100 and x 3
  // give 300 / 10 = 30. x is not clamped, so values outside [minX, maxX] extrapolate.
  return minY + (maxY - minY) * (x - minX) / (maxX - minX);
}

int64 linearInterpolate0(int64 sx, int64 ex, double t) {
  // Only values of t above 1 are capped; a negative t extrapolates before sx.
  return sx + static_cast<int64>(static_cast<double>(ex - sx) * std::min(t, 1.0));
}

std::pair<int64, int64> linearInterpolate2(int64 sx, int64 sy, int64 ex, int64 ey, double t) {
  return {sx + static_cast<int64>(static_cast<double>(ex - sx) * t),
          sy + static_cast<int64>(static_cast<double>(ey - sy) * t)};
}

double linearInterpolateFloat(double sx, double ex, double t) { return sx + (ex - sx) * std::min(t, 1.0); }

int64 easeInInterpolate(int64 sx, int64 ex, double t) {
  double u = std::min(t, 1.0);
  // Squaring the capped fraction starts slowly: t 0.5 covers a quarter of the distance.
  return sx + static_cast<int64>(static_cast<double>(ex - sx) * u * u);
}

int64 halfSigmoidInterpolate(int64 sx, int64 ex, double a, double t) {
  double tt = std::min(t, 1.0);
  double e1 = std::exp(-a * tt), e2 = std::exp(-a);
  double s = (1 - e1) * (1 + e2) / (1 + e1 - e2);
  // s is 0 at t 0. The factor (2 - s) * s rises fastest at the start and flattens as s nears 1.
  return sx + static_cast<int64>(static_cast<double>(ex - sx) * ((2 - s) * s));
}

std::pair<int64, int64> bezierInterpolate(int64 sx, int64 sy, int64 mx, int64 my, int64 ex, int64 ey, double t) {
  auto p = linearInterpolate2(sx, sy, mx, my, t);
  auto q = linearInterpolate2(mx, my, ex, ey, t);
  // A quadratic curve built from linear steps between the two interpolated points, each truncated
  // to integers; t is not capped here.
  return linearInterpolate2(p.first, p.second, q.first, q.second, t);
}

int64 minInt(int64 x, int64 y) { return x < y ? x : y; }
int64 maxInt(int64 x, int64 y) { return x > y ? x : y; }
int64 clampInt(int64 x, int64 min, int64 max) { return maxInt(minInt(x, max), min); }
int64 absInt(int64 x) { return x < 0 ? -x : x; }

int64 divideAndCeil(int64 m, int64 n) {
  // A zero divisor yields 0. Otherwise 7 / 2 gives 4 and -7 / 2 gives -3.
  if (n == 0) return 0;
  return static_cast<int64>(std::ceil(static_cast<double>(m) / static_cast<double>(n)));
}

double radianDiff(double a, double b) {
  constexpr double twoPi = 2 * std::numbers::pi;
  double d = std::fabs(a - b);
  while (d > twoPi) d -= twoPi;
  // Folds the difference into [0, pi]; for example, 0 and 3pi/2 give pi/2.
  if (d > std::numbers::pi) d = twoPi - d;
  return d;
}

bool readBool(const std::string& s) {
  std::string l = s;
  std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (l == "true") return true;
  if (l == "false") return false;
  Error("'%s'は有効なbool型の値ではない", l);
  // Any other text, compared lower-cased, is reported through Error and read as false.
  return false;
}

int64 GetSpeed() { return HighSpeedMode ? 2 : 1; }

int64 RandomSource::Intn(int64 n) {
  if (n <= 0) return 0;
  // Rejection keeps the draw uniform and the same on every standard library.
  const std::uint64_t un = static_cast<std::uint64_t>(n);
  // limit is the largest multiple of n not above the maximum. Draws at or above it are redrawn, so
  // each remainder comes from equally many values.
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % un;
  std::uint64_t v;
  do {
    v = eng_();
  } while (v >= limit);
  return static_cast<int64>(v % un);
}

// Dropping the lowest bit leaves 63 bits, so the result is never negative.
int64 RandomSource::Int() { return static_cast<int64>(eng_() >> 1); }

// The top 53 bits scaled by 2^-53 give multiples of 2^-53, from 0 up to just below 1.
double RandomSource::Float64() { return static_cast<double>(eng_() >> 11) * 0x1.0p-53; }

}  // namespace vs
