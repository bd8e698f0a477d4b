// Resolving one command against a full enemy party, from the real tables:
// the hero with an art for all enemies against five computer units, each
// side holding the skills that make resolution roll the most. Logging is
// discarded as in release builds. Prints the mean time per command (one
// command = five targets); the aim is under 5 us.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "rules/art.h"
#include "rules/battle.h"
#include "rules/class.h"
#include "rules/orb.h"
#include "rules/party.h"
#include "rules/skill.h"
#include "rules/unit.h"
#include "shell/util.h"

namespace {

using namespace vs;

const Art& FindArt(const std::string& name) {
  for (const Art& a : ArtList) {
    if (a.Name == name) return a;
  }
  std::printf("no art %s\n", name.c_str());
  std::exit(1);
}

Orb SkillOrbAt(SkillType t, int64 level) {
  Orb o = SkillOrb[static_cast<size_t>(t)];
  o.Skill.Level = level;
  return o;
}

Unit MakeEnemy(const std::string& name, ClassType c, int64 level, std::vector<std::pair<SkillType, int64>> skills) {
  Unit u;
  u.Name = name;
  u.Class = ClassList.at(c);
  u.Level = level;
  u.HpOffsetCoeff = 1.5;
  for (const auto& [t, l] : skills) u.Orb.push_back(SkillOrbAt(t, l));
  u.ResetStatus();
  return u;
}

}  // namespace

int main() {
  platform::ConsoleSetDiscard(true);
  if (SkillInit()) return 1;
  OrbInit();
  if (ClassInit() || ArtInit() || UnitInit()) return 1;

  Unit hero = UnitList.at(0);  // ディーン
  hero.Level = 12;
  hero.Orb = {SkillOrbAt(Snipe, 3), SkillOrbAt(Headlong, 2), SkillOrbAt(Poisoner, 4)};
  hero.ResetStatus();
  hero.defend = true;

  std::vector<Unit> enemies = {
      MakeEnemy("山賊頭", Fighter, 12, {{Coverer, 2}, {PoisonResistant, 3}, {Concentration, 2}}),
      MakeEnemy("槍兵", Soldier, 10, {{StandBack, 2}, {ManOfGuts, 0}, {Headlong, 1}}),
      MakeEnemy("重装兵", Guard, 11, {{CurseVeil, 3}, {InvalidateParalysisAndStun, 2}, {ToughGuy, 2}}),
      MakeEnemy("弓兵", Hunter, 10, {{SurvivalInstinct, 2}, {BlindResistant, 2}, {MagicShield, 2}}),
      MakeEnemy("スライム", Slime, 9, {{MonsterTamer, 3}, {PrideOfMordex, 0}, {Rotter, 1}}),
  };
  Party players;
  players.camp = Player;
  players.member = {&hero};
  Party foes;
  foes.camp = Enemy;
  for (Unit& u : enemies) foes.member.push_back(&u);
  const BattleSupport attackSupport{InHighSpirits, &hero, true};
  const BattleSupport defendSupport;

  Command prototype;
  prototype.art = FindArt("ワールウィンド");
  prototype.art.Level = 3;
  prototype.canRetarget = prototype.art.CanRetarget;
  prototype.from = &hero;
  prototype.fromParty = &players;
  prototype.targetParty = &foes;
  prototype.target = foes.member;

  auto resolveOnce = [&] {
    Command c = prototype;
    c.effect = CommandEffectMap::Make();
    for (Unit* t : c.target) {
      if (t->hitPoint != 0) t->ReceiveCommand(c, attackSupport, defendSupport);
    }
    // What resolution changes on the units directly, so every round starts alike.
    for (Unit* u : foes.member) {
      u->magicShieldCount = 0;
      u->manOfGutsCount = {0, 0};
      u->injuryCount = 0;
      u->comeback = 0;
    }
    hero.damageSum = 0;
    hero.injuryCount = 0;
    hero.comeback = 0;
    return c.effect.size();
  };

  vs::random.Seed(20240601);
  size_t sink = 0;
  for (int i = 0; i < 2000; ++i) sink += resolveOnce();

  // Best of several runs of many commands each, so one slow slice of the
  // machine does not decide the figure.
  constexpr int kCommands = 20000;
  double best = 1e30;
  double total = 0;
  constexpr int kRuns = 7;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCommands; ++i) sink += resolveOnce();
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kCommands;
    best = std::min(best, us);
    total += us;
  }
  std::printf("resolve one command against %zu targets: mean %.3f us (best run %.3f us), %d commands x %d runs\n",
              foes.member.size(), total / kRuns, best, kCommands, kRuns);
  std::printf("target: under 5 us per command: %s\n", total / kRuns < 5 ? "met" : "MISSED");
  return sink == 0 ? 1 : 0;
}
