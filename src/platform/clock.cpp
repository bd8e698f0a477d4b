/*
 * Serves one process-wide clock through an atomic pointer, which starts at a real clock reading
 * the system and steady clocks, and turns Unix nanoseconds into local calendar fields.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

namespace {
class RealClock final : public Clock {
 public:
  std::int64_t NowUnixNanos() override {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  }
  std::int64_t MonotonicNanos() override {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void SleepMillis(std::int64_t ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};
RealClock realClock;
std::atomic<Clock*> current{&realClock};
}  // namespace

Clock& GetClock() { return *current.load(); }
// A null argument falls back to the real clock, so GetClock never dereferences null.
void SetClock(Clock* clock) { current.store(clock ? clock : &realClock); }

CalendarTime ToLocalTime(std::int64_t unixNanos) {
  std::int64_t secs = unixNanos / 1000000000;
  std::int64_t ns = unixNanos % 1000000000;
  // Division truncates toward zero, so a negative input leaves ns negative; borrowing a second
  // keeps ns in 0..999999999, e.g. -1 ns gives secs -1, ns 999999999.
  if (ns < 0) {
    ns += 1000000000;
    secs -= 1;
  }
  std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return CalendarTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ns,
                      secs, static_cast<int>(tm.tm_gmtoff)};
}

}  // namespace platform
