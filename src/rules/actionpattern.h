#pragma once
// The records of an enemy action pattern, which every computer unit carries:
// up to four arts, each with a weight and a rule for its target. The pattern
// table and the weighted choice live with the enemy AI (rules/enemyunit.h).
#include <memory>
#include <string>
#include <vector>

#include "rules/art.h"
#include "rules/class.h"
#include "shell/util.h"

namespace vs {

struct Unit;
struct Party;
struct Command;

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
  std::string name;  // the table key; empty for generated patterns
  std::vector<EnemyAction> action;

  // Draws an action by weight and builds its command: the unit's own art at
  // the action's position, aimed by the action's rule (every living enemy for
  // an art that strikes the whole party; none when nobody lives).
  Command ChooseCommand(Unit* u, Party* own, Party* enemy) const;
  // Copies of the actions' arts, in order.
  std::vector<vs::Art> GetArtList() const;
  void SetArtLevel(int64 level);
};

// The target rules, all over the party's living members in member order.
// Any of them, random.
class TargetStrategyRandom : public EnemyActionTargetStrategy {
 public:
  Unit* Choose(Party* party) override;
};
// The first living member.
class TargetStrategyFirst : public EnemyActionTargetStrategy {
 public:
  Unit* Choose(Party* party) override;
};
// Mostly the weakest, sometimes the next ones up.
class TargetStrategyDying : public EnemyActionTargetStrategy {
 public:
  Unit* Choose(Party* party) override;
};
// The one with the most hit points (the first on ties).
class TargetStrategyNotDying : public EnemyActionTargetStrategy {
 public:
  Unit* Choose(Party* party) override;
};
// The weakest of those poisoned, paralysed, blinded or cursed; else random.
class TargetStrategyAbnormal : public EnemyActionTargetStrategy {
 public:
  Unit* Choose(Party* party) override;
};
// The first of a class; else random.
class TargetStrategyClass : public EnemyActionTargetStrategy {
 public:
  explicit TargetStrategyClass(ClassType c) : c(c) {}
  Unit* Choose(Party* party) override;
  ClassType c;
};

}  // namespace vs
