#pragma once
// The unit status plate: the 300x48 card that shows one unit in lists (class
// icon, name, level, hit points, revival countdown, states), and the reduced
// "ace" card of the mission result.
#include <cstdint>
#include <string_view>

#include "platform/image.h"
#include "rules/party.h"
#include "shell/textfit.h"

namespace vs {

struct Unit;

// Callers stack plates with these.
constexpr int StatusMiniRectWidth = 300;
constexpr int StatusMiniRectHeight = 48;
constexpr int StatusMiniRectIntervalY = 2;  // the gap between two plates

// Where a plate's texts and figures go, from its top-left corner. Both dark
// wells of the box pictures start at wellX, right of the 32-pixel icon slot
// and its lit edge; the name and "LV" start their ink margin pixels inside,
// as much ground as the name keeps under the name well's top edge, and the
// level and "HP" keep their places after "LV". Figures are right-aligned to
// their edge, a digit every digitPitch pixels.
struct StatusPlateLayout {
  int wellX, margin;
  int nameBaseline, lineBaseline;  // the name's; "LV", the level and the hit points'
  int levelRight, hpLabelX, slashX, slashBaseline, hpRight, maxHpRight, comebackRight, digitPitch;
  int textSize, levelSize, hpSize;
  int TextLeft() const { return wellX + margin; }
};
inline constexpr StatusPlateLayout PlateLayout{.wellX = 33,
                                               .margin = 3,
                                               .nameBaseline = 20,
                                               .lineBaseline = 44,
                                               .levelRight = 81,
                                               .hpLabelX = 86,
                                               .slashX = 167,
                                               .slashBaseline = 41,
                                               .hpRight = 165,
                                               .maxHpRight = 222,
                                               .comebackRight = 296,
                                               .digitPitch = 10,
                                               .textSize = 16,
                                               .levelSize = 18,
                                               .hpSize = 20};

// The brightness of a plate's class icon and texts: full for a unit that
// stands, dimmed for one at 0 hit points.
constexpr std::uint8_t StandingPlateBrightness = 255;
constexpr std::uint8_t FallenPlateBrightness = 100;

// The box picture: the unit's own by name, else the blank one; with
// monsterBox a monster class's box replaces it.
std::string_view StatusBoxName(const Unit& u, bool monsterBox);

// The unit's name on a plate at (x, y), both kinds: its ink from the text
// margin inside the name well, and left of where the state icons start
// (x + 191).
FittedText StatusPlateName(const Unit& u, int x, int y);

// The full plate with its top-left corner at (x, y); camp is the camp of the
// party the unit is shown in (a monster recruit wears its class box on the
// player's side, and only the player's fallen units show their countdown).
void DrawStatus(const Unit& u, platform::Image& screen, int x, int y, Camp camp);
// Class icon, name and level only; camp is not consulted.
void DrawAce(const Unit& u, platform::Image& screen, int x, int y, Camp camp);

}  // namespace vs
