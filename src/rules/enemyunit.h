#pragma once
// The enemy battle AI: the table of action patterns, the patterns of wild
// monsters, and the weighted choice of a computer unit's command.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "rules/actionpattern.h"
#include "rules/party.h"
#include "rules/unit.h"
#include "shell/main.h"

namespace vs {

// Key: a class text, "：" and a label, such as "ファイター：ザコ山賊".
extern std::map<std::string, EnemyActionPattern> EnemyActionPatternList;

// Loads the built-in pattern table; the art table must be loaded.
MaybeError EnemyActionPatternInit();
// Loads a pattern table from text into a fresh EnemyActionPatternList.
MaybeError LoadEnemyActionPatternTable(std::string_view text);

// The rule of a table's target word, or null for a word the table does not know.
std::shared_ptr<EnemyActionTargetStrategy> TargetStrategyFromWord(std::string_view word);

// A wild monster's pattern: each of its arts, aimed at random, with equal
// weights (the last takes the remainder). A unit without arts gets an empty
// pattern, and then does nothing in battle.
EnemyActionPattern GenerateRandomStrategy(const Unit& u);

// The natural form of an action in log and error texts.
std::string String(const EnemyAction& a);

}  // namespace vs
