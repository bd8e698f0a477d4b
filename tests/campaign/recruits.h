#pragma once
// Test helper: a recruited wild monster of a chosen class, made by the
// wild-monster rules themselves (they draw the class; the draw is repeated
// until it is the one asked for). Needs the real rule tables.
#include <gtest/gtest.h>

#include "campaign/chapterinfo.h"
#include "campaign/gamestate.h"
#include "campaign/monster.h"

namespace vs::test {

// A recruit as the choice scene hands it over: no action pattern, named from
// the state's pool (or after its class once the pool is empty).
inline Unit Recruit(ClassType k, GameState& state, int64 level = 8) {
  static const bool loaded = !ChapterInfoInit().has_value();
  EXPECT_TRUE(loaded);
  const MonsterUnitTemplate t{20, level, 1.0, 1, 1};
  for (int tries = 0; tries < 1000; ++tries) {
    GameState scratch;
    Unit u = generateMonsterUnit(t, 4, scratch);
    if (u.Class.Typ != k) continue;
    u.Name = generateMonsterName(state);
    if (u.Name.empty()) u.Name = u.Class.String();
    u.actionPattern = {};
    u.ResetStatus();
    return u;
  }
  ADD_FAILURE() << "the rules never drew class " << String(k);
  return Unit{};
}

}  // namespace vs::test
