#pragma once
// The clock: current time, local calendar time, and sleeping. Tests may install
// a fake clock, so anything timed can be stepped without waiting.
#include <cstdint>
#include <string>

namespace platform {

struct CalendarTime {
  int year, month, day, hour, minute, second;
  std::int64_t nanosecond;
  std::int64_t unixSeconds;
  int utcOffsetSeconds;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Nanoseconds since 1970-01-01 UTC.
  virtual std::int64_t NowUnixNanos() = 0;
  // A monotonic reading in nanoseconds, for frame pacing and delays.
  virtual std::int64_t MonotonicNanos() = 0;
  virtual void SleepMillis(std::int64_t ms) = 0;
};

// The clock every caller uses; the real one unless a test installed another.
Clock& GetClock();
// Installs a clock (nullptr restores the real one). The caller keeps ownership.
void SetClock(Clock* clock);

CalendarTime ToLocalTime(std::int64_t unixNanos);

}  // namespace platform
