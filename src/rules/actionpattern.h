#pragma once
// The records of an enemy action pattern, which every computer unit carries:
// up to four arts, each with a weight and a rule for its target. The pattern
// table, the weighted choice and the target rules live with the enemy AI.
#include <memory>
#include <string>
#include <vector>

#include "rules/art.h"
#include "shell/util.h"

namespace vs {

struct Unit;
struct Party;

class EnemyActionTargetStrategy {
 public:
  virtual ~EnemyActionTargetStrategy() = default;
  // The target among the party's living members; null when none lives.
  virtual Unit* Choose(Party* party) = 0;
};

struct EnemyAction {
  vs::Art art;
  // Target rules hold no state, so copies of a pattern may share them.
  std::shared_ptr<EnemyActionTargetStrategy> targetStrategy;
  int64 p = 0;  // weight in percent
};

struct EnemyActionPattern {
  std::string name;
  std::vector<EnemyAction> action;
};

}  // namespace vs
