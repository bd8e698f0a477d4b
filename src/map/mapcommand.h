#pragma once
// The player's commands on the map: the free cursor, the party menu, the
// choice of destination, the battle confirmation panel and the whole menu.
// Each runs once per tick as the work of its cursor state.
#include "map/model/globalmapscene.h"
#include "shell/util.h"

namespace vs {

// The free cursor (the player phase's FocusVertex, and the read-only map's).
void UpdateFocusVertex(GlobalMapScene& m);
void UpdateFocusParty(GlobalMapScene& m);
void UpdateFocusDestinationVertex(GlobalMapScene& m);
void UpdateBattleConfirmation(GlobalMapScene& m);
void UpdateWholeMenu(GlobalMapScene& m);

// The cursor goes to the first standing Player party (none: it stays).
void ChoosePlayerFirstParty(GlobalMapScene& m);
// Steps diff (+1 or -1) through the standing parties of the chosen party's camp.
void ChooseNextParty(GlobalMapScene& m, int64 diff);

}  // namespace vs
