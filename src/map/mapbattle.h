#pragma once
// The start of a battle on the map and its aftermath: the confirmation
// panel's start action, and the battle's report that clears wiped parties
// off the map, moves the winner in, restores the music and returns to the map.
#include <memory>

#include "map/model/globalmapscene.h"
#include "rules/party.h"
#include "shell/main.h"

namespace vs {

// The battle scene for the party that moved onto a spot and the party that
// stood there (the hook's maker, or the battle layer's).
std::shared_ptr<Scene> MakeMapBattle(GlobalMapScene& m, Party* attacker, Party* defense);

// The confirmation panel's start action: springs a trap on a computer
// attacker, marks the mover moved and enters the battle behind a stripe slide.
void startBattle(GlobalMapScene& m);

// A venom trap on spot v springs on party p and is used up (no trap: nothing).
void SpringTrap(GlobalMapScene& m, int64 v, Party& p);

// The battle's report (the driver's FinishedBattle).
void FinishBattle(GlobalMapScene& m, bool attackerWin);

}  // namespace vs
