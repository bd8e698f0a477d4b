#pragma once
// Timing and figures shared by the benchmark programs.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

// Milliseconds of CPU time on a clock: CLOCK_THREAD_CPUTIME_ID for the calling
// thread, CLOCK_PROCESS_CPUTIME_ID for every thread of the process.
inline double CpuMillis(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The value percent of the way up a sorted, non-empty list (50: its middle).
inline double AtPercent(const std::vector<double>& sorted, std::size_t percent) {
  return sorted[sorted.size() * percent / 100];
}

// The middle value (the upper of two), or 0 for none.
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return AtPercent(v, 50);
}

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
