#pragma once
// The map's two pop-up menus: the party menu (what the chosen party may do,
// the venom-trap choice and the members' plates) and the whole menu (turn end
// or sortie, settings, tips, with the mission's target and turn counts). What
// the items do is the turn flow's; here only what is shown.
#include <array>
#include <functional>
#include <optional>

#include "map/model/globalmapscene.h"
#include "platform/image.h"
#include "rules/party.h"
#include "rules/unit.h"
#include "shell/color.h"

namespace vs {

// The party menu in FocusParty, the whole menu in WholeMenu, else nothing.
void DrawPopUpMenu(GlobalMapScene& m, platform::Image& screen);

// The party menu opens on the half of the screen away from the spot.
int PartyMenuX(int64 spotX);

// The colours of the party menu's five items for party p; an item without a
// colour is not shown.
std::array<std::optional<Color>, PartyMenuStateTypeCount> PartyMenuItemColors(const Party& p, bool isReadOnly,
                                                                              PartyMenuStateType chosenMenu);

// How the four trap icons show: not at all, all dim, or the chosen kind
// bright and the others at half brightness. Brightness scales red, green and blue.
std::optional<std::array<float, 4>> TrapIconBrightness(const Party& p, PartyMenuStateType chosenMenu,
                                                       AbnormityType chosenTrap);

// The chapter table lives above the map: it hands the map menu the first
// target clear turn of a chapter. Until one is set the menu shows 0.
using TargetClearTurnLookup = std::function<int64(int64 chapter)>;
void SetTargetClearTurnLookup(TargetClearTurnLookup lookup);
int64 FirstTargetClearTurn(int64 chapter);

}  // namespace vs
