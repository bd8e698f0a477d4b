#pragma once
// Two parties facing each other in a battle, built from table classes: the
// computer's on the left, the player's on the right.
#include <deque>
#include <string>
#include <vector>

#include "rules/battle.h"
#include "rules/battlefixture.h"
#include "rules/party.h"
#include "rules/tables.h"
#include "rules/unit.h"

namespace vs::test {

struct Member {
  std::string name;
  ClassType cls;
  int64 level;
};

struct TwoParties {
  std::deque<Unit> units;  // stable addresses for the parties' pointers
  Party enemy, player;
  Battle battle;

  TwoParties(const std::vector<Member>& left, const std::vector<Member>& right) {
    enemy.camp = Enemy;
    player.camp = Player;
    for (const Member& m : left) enemy.member.push_back(&units.emplace_back(MakeUnit(m.name, m.cls, m.level)));
    for (const Member& m : right) player.member.push_back(&units.emplace_back(MakeUnit(m.name, m.cls, m.level)));
    battle.party = {&player, &enemy};
  }
  TwoParties(const TwoParties&) = delete;
  TwoParties& operator=(const TwoParties&) = delete;
};

}  // namespace vs::test
