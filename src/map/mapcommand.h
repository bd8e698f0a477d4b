#pragma once
// The player's commands on the map: the free cursor, the party menu, the
// choice of destination, the battle confirmation panel and the whole menu.
// Each runs once per tick as the work of its cursor state.
#include <vector>

#include "map/model/globalmapscene.h"
#include "shell/util.h"

namespace vs {

// The free cursor (the player phase's FocusVertex, and the read-only map's).
void UpdateFocusVertex(GlobalMapScene& m);
void UpdateFocusParty(GlobalMapScene& m);
void UpdateFocusDestinationVertex(GlobalMapScene& m);
void UpdateBattleConfirmation(GlobalMapScene& m);
void UpdateWholeMenu(GlobalMapScene& m);

// The parties of a camp with a standing member that stand on a spot, in list
// order: the only ones the cursor is sent to (a standing party can be off the
// map, for one left out of the deployment).
std::vector<Party*> StandingPartiesOnMap(MapInfo& mi, Camp c);

// The index of party p among all the parties on its spot (GetPartyListAt),
// the index chosenParty holds.
int64 IndexOnSpot(MapInfo& mi, const Party* p);

// The cursor goes to the first standing Player party on the map; false, the
// cursor kept, when there is none.
bool ChoosePlayerFirstParty(GlobalMapScene& m);
// Steps diff (+1 or -1) through the standing parties on the map of the chosen
// party's camp.
void ChooseNextParty(GlobalMapScene& m, int64 diff);

}  // namespace vs
