#pragma once
// Timing shared by the benchmark programs.
#include <algorithm>
#include <chrono>

namespace bench {

// The best nanoseconds per call of f: batches grow until one takes about
// 50 ms, then the fastest of seven such batches counts.
template <class F>
double BestNanosPerCall(F&& f) {
  using Clock = std::chrono::steady_clock;
  int n = 1;
  for (;;) {
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) f();
    double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    if (us > 50000 || n > (1 << 24)) break;
    n *= 2;
  }
  double best = 1e300;
  for (int round = 0; round < 7; ++round) {
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) f();
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / n);
  }
  return best;
}

}  // namespace bench
