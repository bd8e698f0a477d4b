#pragma once
// Growth limits and prices of units: levels bought with gold, art and skill
// levels bought with battle points, weapon ranks from weapon experience.
#include "shell/util.h"

namespace vs {

constexpr int64 MaxSkillOrbCount = 3;  // equipped orbs per unit
constexpr int64 MaxArmLevel = 4;       // weapon rank A
constexpr int64 ArmExpPerLevel = 300;  // weapon experience per rank

// Gold, battle points, weapon experience and spare-orb counts stop here: far
// beyond what a whole campaign earns, and far from overflowing any sum.
constexpr int64 MaxAmount = 999'999'999;
// A gain added to an amount, held at MaxAmount.
constexpr int64 AddAmount(int64 amount, int64 gain) {
  return gain > 0 && amount >= MaxAmount - gain ? MaxAmount : amount + gain;
}

// Gold for the next unit level: 1000 at level 9, 2.5 times that every five levels.
int64 GetNeedGold(int64 level);
// Battle points to raise an art or skill from this level to the next; 0 off the table.
int64 GetNeedExp(int64 level);
// Battle points that levels 0 to level - 1 have cost together.
int64 GetUsedExp(int64 level);

}  // namespace vs
