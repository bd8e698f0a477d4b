#pragma once
// Shared maths (interpolation, easing, clamping), the speed factor of
// high-speed mode, the text-to-bool reader and the one random source.
#include <cstdint>
#include <random>
#include <string>
#include <utility>

namespace vs {

using int64 = std::int64_t;

int64 linearInterpolate(int64 minX, int64 maxX, int64 minY, int64 maxY, int64 x);
int64 linearInterpolate0(int64 sx, int64 ex, double t);
std::pair<int64, int64> linearInterpolate2(int64 sx, int64 sy, int64 ex, int64 ey, double t);
double linearInterpolateFloat(double sx, double ex, double t);
int64 easeInInterpolate(int64 sx, int64 ex, double t);
int64 halfSigmoidInterpolate(int64 sx, int64 ex, double a, double t);
std::pair<int64, int64> bezierInterpolate(int64 sx, int64 sy, int64 mx, int64 my, int64 ex, int64 ey, double t);
int64 clampInt(int64 x, int64 min, int64 max);
int64 minInt(int64 x, int64 y);
int64 maxInt(int64 x, int64 y);
int64 absInt(int64 x);
int64 divideAndCeil(int64 m, int64 n);
double radianDiff(double a, double b);
bool readBool(const std::string& s);

// The fast-forward flag and its step: 2 while set, else 1.
extern bool HighSpeedMode;
int64 GetSpeed();

// The one pseudo-random generator of the program, seeded once at start-up
// (tests seed it to replay a battle).
class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 1) : eng_(seed) {}
  void Seed(std::uint64_t seed) { eng_.seed(seed); }
  // A uniform integer in [0, n); 0 when n <= 0 (callers test for empty lists).
  int64 Intn(int64 n);
  // A uniform non-negative integer.
  int64 Int();
  // A uniform value in [0, 1).
  double Float64();
  // Fisher-Yates over n elements with a swap function.
  template <typename Swap>
  void Shuffle(int64 n, Swap swap) {
    for (int64 i = n - 1; i > 0; --i) {
      int64 j = Intn(i + 1);
      swap(i, j);
    }
  }

 private:
  std::mt19937_64 eng_;
};

extern RandomSource random;

}  // namespace vs
