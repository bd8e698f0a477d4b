#pragma once
// The fixed geometry of the battle screen: where each unit stands by party
// size, the arc a covering unit runs along, and the status strip along the
// bottom (ten plates with name, level, hit points, states and an animated
// hit-point bar that follows the unit's real hit points).
#include <array>
#include <utility>
#include <vector>

#include "platform/image.h"
#include "shell/textfit.h"
#include "shell/util.h"

namespace vs {

struct Unit;
struct Battle;

// Every unit picture is this box, centred on the unit's place.
constexpr int SquareWidth = 240;
constexpr int SquareHeight = 200;

// The most hit points a bar moves in one update, either way.
constexpr int64 BarShrinkSpeed = 20;

struct HitPointBar {
  int64 maxWidth = 357;  // the width at full hit points
  int64 height = 20;
  int64 maxHitPoint = 0;      // taken when the battle was made
  int64 currentHitPoint = 0;  // the value shown
  int64 nextHitPoint = 0;     // the unit's hit points as last seen
  Unit* unit = nullptr;

  // Moves the shown value toward the unit's hit points. A bar about to rise
  // copies the unit's Man of Guts use count into its revival mark, so a
  // revived unit's bar turns orange.
  void Update();
  // The filled part, its top-left corner at (x, y).
  void Draw(platform::Image& screen, int x, int y) const;
  // The filled width for the shown value.
  int64 FilledWidth() const;
};

struct PartyInfo {
  // 0: the left party, 1: the right party; one bar per member, member order.
  std::array<std::vector<HitPointBar>, 2> hitPointBar;
  // The battle whose parties are shown; not owned.
  const Battle* battle = nullptr;

  // Every bar, left list first.
  void Update();
  // The ten plates' contents (the empty plates are DrawGaugeField).
  void Draw(platform::Image& screen) const;
};

// One bar per member of the left party, then of the right party, showing the
// hit points they have now. The result keeps a pointer to the battle, which
// must stay where it is while the result is used.
PartyInfo InitPartyInfo(const Battle& battle);

// The centre of member i of n on one side.
std::pair<int64, int64> GetUnitDrawnPlace(bool isLeft, int64 i, int64 n);
// Where a covering unit stands at t (0 its own place, 1 just in front of the
// unit it covers) on a quadratic arc that rises 100 pixels above the covered one.
std::pair<int64, int64> GetCovererDrawnPlace(bool isLeft, int64 coverer, int64 covered, int64 n, double t);

// The unit's name on its plate of side b (0 or 640) and row top y: right of
// the class icon, 5 pixels clear of the "LV" that follows it.
FittedText BattlePlateName(const Unit& u, int b, int y);

// The ten empty plates along the bottom, whatever the party sizes.
void DrawGaugeField(platform::Image& screen);

// The plate strip's geometry: side s starts at x = 640 s, row j at y = 540 + 36 j.
constexpr int GaugeSideWidth = 640;
constexpr int GaugeTop = 540;
constexpr int GaugeRowHeight = 36;
constexpr int GaugeRows = 5;

}  // namespace vs
