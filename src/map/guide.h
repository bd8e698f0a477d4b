#pragma once
// The key guide at the bottom right of the map: the keys that act in the
// current cursor state, in a dark box with cut corners.
#include <string>
#include <vector>

#include "map/model/globalmapscene.h"
#include "platform/image.h"

namespace vs {

struct GuideLine {
  std::string key, action;
  friend bool operator==(const GuideLine&, const GuideLine&) = default;
};

// The lines the guide lists now (they may be hidden, see below).
std::vector<GuideLine> OperatingGuideLines(GlobalMapScene& m);
// Whether the guide shows at all in the current state and tick.
bool ShowsOperatingGuide(const GlobalMapScene& m);
// The x where the action texts start: further right in the attack confirmation.
int GuideActionX(const GlobalMapScene& m);

void DrawOperatingGuide(GlobalMapScene& m, platform::Image& screen);

}  // namespace vs
