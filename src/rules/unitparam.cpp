/*
 * Prices growth: gold per unit level grows geometrically, and battle points per art or skill level
 * come from a fixed table.
 */
#include "rules/unitparam.h"

#include <array>
#include <cmath>

namespace vs {

namespace {

// Square-and-multiply over the bits of the exponent's magnitude; a negative exponent returns the
// reciprocal.
double PowInt(double b, int64 e) {
  bool invert = e < 0;
  uint64_t n = invert ? static_cast<uint64_t>(-e) : static_cast<uint64_t>(e);
  double result = 1;
  while (n > 0) {
    if (n & 1) result *= b;
    b *= b;
    n >>= 1;
  }
  return invert ? 1 / result : result;
}

constexpr std::array<int64, 6> kNeedExp = {70, 130, 250, 500, 1050, 0};

}  // namespace

int64 GetNeedGold(int64 level) {
  static const double b = std::pow(2.5, 0.2);
  // b to the fifth power is 2.5, so level 14 gives about 2500; the cast drops any fraction.
  return static_cast<int64>(1000 * PowInt(b, level - 9));
}

int64 GetNeedExp(int64 level) {
  // Enemy art levels come from the enemy table and may lie outside 0-5.
  if (level < 0 || level >= static_cast<int64>(kNeedExp.size())) return 0;
  return kNeedExp[static_cast<size_t>(level)];
}

int64 GetUsedExp(int64 level) {
  int64 sum = 0;
  // Levels past the table add nothing; level 3 sums 70 + 130 + 250 = 450.
  for (int64 i = 0; i < level && i < static_cast<int64>(kNeedExp.size()); ++i) sum += GetNeedExp(i);
  return sum;
}

}  // namespace vs
