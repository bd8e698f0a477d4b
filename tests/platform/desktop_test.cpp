#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// The usable area of the monitor a window stands on: the desktop's one area
// (the screen less its panels) cut to that monitor.
TEST(UsableArea, TheDesktopsAreaOnTheMonitorThatHoldsTheWindow) {
  const std::vector<ScreenRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  // A panel along the bottom of the first monitor only.
  const ScreenRect panelled{0, 0, 3200, 1040};
  struct Case {
    const char* name;
    std::vector<ScreenRect> monitors;
    ScreenRect window, area, want;
  } cases[] = {
      {"one monitor and a panel", {{0, 0, 1366, 768}}, {43, 24, 1282, 745}, {0, 0, 1366, 736}, {0, 0, 1366, 736}},
      {"the first of two", two, {1000, 100, 1282, 745}, panelled, {0, 0, 1920, 1040}},
      {"its centre on the second", two, {1400, 100, 1282, 745}, panelled, {1920, 0, 1280, 1024}},
      {"its centre off every monitor: the one it overlaps most", two, {2600, 900, 1282, 745}, panelled,
       {1920, 0, 1280, 1024}},
      {"no area given: the monitor whole", two, {100, 100, 800, 600}, {}, {0, 0, 1920, 1080}},
      {"an area that misses the monitor: the monitor whole", two, {2000, 100, 800, 600}, {0, 0, 1920, 1080},
       {1920, 0, 1280, 1024}},
      {"no monitors known: the area", {}, {100, 100, 800, 600}, {0, 0, 1366, 736}, {0, 0, 1366, 736}},
  };
  for (const Case& c : cases) {
    const ScreenRect got = UsableAreaFor(c.window, c.monitors.data(), static_cast<int>(c.monitors.size()), c.area);
    EXPECT_EQ(got, c.want) << c.name << ": " << got.w << "x" << got.h << " at " << got.x << "," << got.y;
  }
}

}  // namespace
}  // namespace platform
