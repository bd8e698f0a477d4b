// Command resolution: one command against one target unit. Nothing here
// changes a unit's hit points; the outcome goes into the command's effect map
// and skill log, which the battle scene applies at the attack's apply frame.
// Every roll and draw happens in the order below and only under the conditions
// below: the order of the random draws is part of the game's behaviour.
#include <array>
#include <initializer_list>

#include "rules/battle.h"
#include "rules/party.h"
#include "rules/unit.h"
#include "shell/logger.h"

namespace vs {

namespace {

void ConditionLog(SkillType s) { Info("スキル「%s」の発動条件を満たしている", String(s)); }

// power = n / 100 x power, when the roll fired.
void Scale(double& power, const Skill::Activation& r) {
  if (r.fired) power = static_cast<double>(r.effect) / 100 * power;
}

Abnormity& WorkSlot(Status& s, AbnormityType t) {
  if (t < 0 || t >= AbnormityTypeCount) StopProgram(Sprintf("状態の種類%dは範囲外（0〜6）", static_cast<int64>(t)));
  return s[static_cast<size_t>(t)];
}

// Skill rolled on the resisting unit, and the states it resists; tried from
// the top down.
struct Resistance {
  SkillType skill;
  std::initializer_list<AbnormityType> resists;
};
const std::array<Resistance, 9> kResistanceTable = {{
    {PoisonResistant, {Poisoned}},
    {ParalysisResistant, {Paralyzed}},
    {BlindResistant, {Blinded}},
    {CurseResistant, {Cursed}},
    {StunResistant, {Stunned}},
    {ShockResistant, {Shocked}},
    {InvalidatePoisonAndCurse, {Poisoned, Cursed}},
    {InvalidateParalysisAndStun, {Paralyzed, Stunned}},
    {InvalidateStunAndShock, {Stunned, Shocked}},
}};

bool Resists(Unit& u, AbnormityType t, SkillLog* log) {
  for (const Resistance& row : kResistanceTable) {
    bool listed = false;
    for (AbnormityType r : row.resists) listed = listed || r == t;
    if (listed && u.JudgeSkillActivation(row.skill, log).fired) return true;
  }
  return false;
}

// The state a "近寄るな！" counter puts on the attacker, and the attacker's
// resistances to it in the order they are rolled.
struct CounterState {
  AbnormityType state;
  std::initializer_list<SkillType> resistances;
};
const std::array<CounterState, 4> kStandBackStates = {{
    {Poisoned, {PoisonResistant, InvalidatePoisonAndCurse}},
    {Paralyzed, {ParalysisResistant, InvalidateParalysisAndStun}},
    {Blinded, {BlindResistant}},
    {Cursed, {CurseResistant, InvalidatePoisonAndCurse}},
}};

Abnormity CounterAbnormity(int64 degree) {
  Abnormity a;
  a.isValid = true;
  a.abnormality = degree;
  a.skillLevel = 0;
  return a;
}

}  // namespace

void Unit::ReceiveCommand(Command& c, const BattleSupport& A, const BattleSupport& D) {
  Unit* u = this;
  Unit* a = c.from;
  SkillLog* log = &c.skillLog;

  // 1. The battle scene never passes a fallen target.
  if (u->hitPoint == 0) {
    Info("%sは既に死んでいる！\n", u->Name);
    StopProgram("死んだものがコマンドを受け取っている！");
  }

  // 2. Cover.
  if (c.canRetarget && c.target.size() == 1) {
    Info("%s %v\n", u->Name, c.targetParty);
    for (Unit* m : c.targetParty->member) {
      if (m == u || !m->HasSkill(Coverer)) continue;
      const double coefficient = D.JudgeActivation(Block) ? 1.5 : 1.0;
      if (!m->JudgeSkillActivation2(Coverer, log, coefficient).fired) continue;
      Info("%sへの攻撃を%sがかばう！\n", u->Name, m->Name);
      c.canRetarget = false;
      log->Append(m, String(Coverer));
      c.effect.Covered(u);
      c.effect.Covering(m);
      m->ReceiveCommand(c, A, D);
      return;
    }
  }

  const int64 aMaxHP = a->GetMaxHitPoint();
  const int64 uMaxHP = u->GetMaxHitPoint();

  // 3. Power.
  const int64 L = c.art.Level;
  double power = static_cast<double>(c.art.GetPower(L));
  double f = 1.0;  // how much of the target's defence counts
  if (c.art.GuardKill) {
    Info("防御無視のアーツだ！");
    f = 0;
  }
  if (a->JudgeSkillActivation(NeckCut, log).fired) {
    power *= 1.5;
    f = 0;
  }
  if (u->HasContinuousAbnormity()) Scale(power, a->JudgeSkillActivation(FurtherAttack, log));
  if (2 * a->hitPoint <= aMaxHP) {
    ConditionLog(Rage);
    Scale(power, a->JudgeSkillActivation(Rage, log));
    if (c.art.Rage) {
      Info("怒りで威力が増加！");
      power *= 1.5;
    }
  }
  if (c.art.Recoil) {
    ConditionLog(Kamikaze);
    Scale(power, a->JudgeSkillActivation(Kamikaze, log));
  }
  if (a->status[Shocked].isValid) {
    ConditionLog(Cussedness);
    Scale(power, a->JudgeSkillActivation(Cussedness, log));
  }
  if (auto r = a->JudgeSkillActivation(Magicalize, log); r.fired) {
    c.art.IsPhysical = false;  // for every later target of the command too
    Scale(power, r);
  }
  Scale(power, u->JudgeSkillActivation(Headlong, log));
  Scale(power, a->JudgeSkillActivation(Headlong, log));
  if (a->defend) Scale(power, a->JudgeSkillActivation(SlowStart, log));
  if (u->defend) Scale(power, u->JudgeSkillActivation(ToughGuy, log));
  if (a->status[Blinded].isValid) Scale(power, a->JudgeSkillActivation(MindsEyes, log));

  // 4. Attack and defence points; a monster's tamers lend it their strength.
  int64 pa = a->GetPhysicalAttackPoint();
  int64 ma = a->GetMagicalAttackPoint();
  if (a->Class.IsMonster()) {
    for (Unit* m : c.fromParty->member) {
      if (auto r = m->JudgeSkillActivation(MonsterTamer, log); r.fired) {
        pa += r.effect;
        ma += r.effect;
      }
    }
  }
  int64 pd = u->GetPhysicalDefensePoint();
  int64 md = u->GetMagicalDefensePoint();
  if (u->Class.IsMonster()) {
    for (Unit* m : c.targetParty->member) {
      if (auto r = m->JudgeSkillActivation(MonsterTamer, log); r.fired) {
        pd += r.effect;
        md += r.effect;
      }
    }
  }

  // 5. Attack and defence values.
  double atk = 0;
  double def = 0;
  if (c.art.IsPhysical) {
    atk = a->PhysicalAttackCast() * 100 * static_cast<double>(pa);
    const bool forcefully = a->JudgeSkillActivation(Forcefully, log).fired;
    def = f * ((u->PhysicalDefenseCast() * 100 * static_cast<double>(pd)) / 100);
    if (forcefully) def = 0;
    atk = atk / 100;
    if (A.JudgeActivation(InHighSpirits)) atk *= 1.25;
  } else {
    atk = a->MagicalAttackCast() * 100 * static_cast<double>(ma);
    const bool concentration = a->JudgeSkillActivation(MagicConcentration, log).fired;
    def = f * ((u->MagicalDefenseCast() * 100 * static_cast<double>(md)) / 100);
    if (concentration) power *= 1.5;
    if (auto r = u->JudgeSkillActivation(MagicShield, log); r.fired) {
      Scale(power, r);
      u->magicShieldCount += 1;
    }
    Scale(power, u->JudgeSkillActivation(MagicResitant, log));
    // The attacker's own insulation weakens its magic as well.
    Scale(power, a->JudgeSkillActivation(MagicResitant, log));
    atk = atk / 100;
    if (A.JudgeActivation(RemoveMagicRestriction)) atk *= 1.25;
  }

  // 6. Damage.
  double damage = ((power * atk) / 100) * (1 - def / 500) * u->ReceiveDamageCast();
  // The cover is recorded before the coverer resolves, so this lands on it.
  if (D.JudgeActivation(Block) && c.isCovering()) damage *= 0.75;
  if (A.JudgeActivation(InFight) && a->Class.Typ == Hero) damage *= 1.5;
  Info("補正後攻撃力：%f、補正後防御力： %f、ダメージ： %f", atk, def, damage);

  // 7. Hit chance.
  int64 accuracy = c.art.Accuracy;
  if (auto r = a->JudgeSkillActivation(AxeExpert, log); r.fired && c.art.Arm == Axe) accuracy += r.effect;
  const auto snipe = a->JudgeSkillActivation(Snipe, log);
  double hit = 0.125 * (static_cast<double>(u->Class.ShotValue) *
                        (a->AttackAccuracyCast() * (static_cast<double>(accuracy) / 100)));
  if (snipe.fired) hit *= static_cast<double>(snipe.effect) / 100;
  if (uMaxHP <= 2 * u->hitPoint) {
    ConditionLog(Concentration);
    if (auto r = u->JudgeSkillActivation(Concentration, log); r.fired) hit *= static_cast<double>(r.effect) / 100;
  }
  if (uMaxHP > 2 * u->hitPoint) {
    ConditionLog(SurvivalInstinct);
    if (auto r = u->JudgeSkillActivation(SurvivalInstinct, log); r.fired) hit *= static_cast<double>(r.effect) / 100;
  }
  if (D.JudgeActivation(HitAndAway)) hit *= 0.75;
  if (a->status[Blinded].isValid && a->JudgeSkillActivation(MindsEyes, log).fired) hit = 1.0;
  Info("攻撃成功率[0.0, 1.0)： %f\n", hit);

  // 8. A strong spot shelters its holders.
  if (c.strongVertexBonus) {
    Info("%sは拠点にいるから被ダメージを%f→%fへカット", u->Name, damage, damage * 0.9);
    damage *= 0.9;
  }

  // 9. Hit or miss.
  bool hits = A.JudgeActivation(InFight) || D.JudgeActivation(InFight) || !u->CanEvade();
  if (!hits) hits = hit > random.Float64();

  // 10. Miss.
  if (!hits) {
    Info("%sは回避した\n", u->Name);
    c.effect.Dodged(u);
    return;
  }

  // 11. Hit.
  const auto d = static_cast<int64>(damage);
  Info("%sは%dのダメージを受けた（%d→%d）\n", u->Name, d, u->hitPoint, u->hitPoint - d);
  u->ProcessDamage(c, d);

  // 11.2 The art's states.
  Status work;
  for (const Effect& e : c.art.Effect) {
    double p = static_cast<double>(e.GetPossibility(L)) / 100;
    if (e.Typ == Stunned) {
      ConditionLog(Disturber);
      if (auto r = a->JudgeSkillActivation(Disturber, log); r.fired) p *= static_cast<double>(r.effect) / 100;
    }
    if (e.Typ == Shocked) {
      ConditionLog(Quirky);
      if (auto r = a->JudgeSkillActivation(Quirky, log); r.fired) p *= static_cast<double>(r.effect) / 100;
    }
    Info("%s付与率：%f", String(e.Typ), p);
    if (p > random.Float64()) {
      Abnormity& slot = WorkSlot(work, e.Typ);
      slot.isValid = true;
      slot.abnormality = e.GetAbnormality(L);
      slot.skillLevel = 5;
    }
  }
  // 11.3 The attacker's state skills.
  const std::pair<SkillType, AbnormityType> stateSkills[] = {
      {Poisoner, Poisoned}, {Paralyzer, Paralyzed}, {Stunner, Stunned}, {SurpriseAttacker, Shocked}};
  for (const auto& [skill, state] : stateSkills) {
    if (auto r = a->JudgeSkillActivation(skill, log); r.fired) {
      Abnormity& slot = work[static_cast<size_t>(state)];
      slot.isValid = true;
      if (r.effect > slot.abnormality) slot.abnormality = r.effect;
    }
  }
  // 11.4 The seal.
  if (auto r = a->JudgeSkillActivation(SkillSealer, log); r.fired) {
    Abnormity& slot = work[SkillSealed];
    slot.isValid = true;
    if (slot.skillLevel != 5) slot.skillLevel = r.effect;
  }
  // 11.5 Rot deepens each state; then the target may resist it.
  for (int64 i = 0; i < AbnormityTypeCount; ++i) {
    Abnormity& slot = work[static_cast<size_t>(i)];
    if (!slot.isValid) continue;
    if (auto r = a->JudgeSkillActivation(Rotter, log); r.fired) slot.abnormality += r.effect;
    const auto t = static_cast<AbnormityType>(i);
    if (Resists(*u, t, log)) continue;
    Info("%sは%s状態になった", u->Name, String(t));
    c.effect.Abnormity(u, t, slot);
  }
  // 11.6 States the attacker puts on itself, at once.
  for (const Effect& e : c.art.SelfEffect) {
    Abnormity& slot = WorkSlot(a->status, e.Typ);
    slot.isValid = true;
    slot.abnormality = e.GetAbnormality(L);
    slot.skillLevel = 5;
    Info("%sは%s状態を負った", a->Name, String(e.Typ));
  }
  // 11.7 Recoil.
  if (c.art.Recoil || a->IsCursed()) {
    const int64 k = c.art.Recoil && a->IsCursed() ? 2 : 1;
    const auto r = static_cast<int64>(static_cast<double>(k) * (0.25 * damage));
    Info("%sは%dの反動ダメージを受けた（%d→%d）\n", a->Name, r, a->hitPoint, a->hitPoint - r);
    a->ProcessDamage(c, r);
    c.effect.Spoiled(a);
  }
  // Steps 8 to 10 of the counters are independent: one hit can draw all three.
  // 11.8 The curse veil curses the attacker.
  if (auto veil = u->JudgeSkillActivation(CurseVeil, log); veil.fired) {
    const bool resisted = a->JudgeSkillActivation(CurseResistant, log).fired ||
                          a->JudgeSkillActivation(InvalidatePoisonAndCurse, log).fired;
    if (!resisted) {
      if (A.JudgeActivation(HitAndAway)) {
        Info("%sはカウンターを受けない", a->Name);
      } else {
        c.effect.Abnormity(a, Cursed, CounterAbnormity(veil.effect));
        c.effect.Spoiled(a);
        Info("%sは呪い状態になった", a->Name);
      }
    }
  }
  // 11.9 "近寄るな！" puts one of four states on the attacker.
  if (auto back = u->JudgeSkillActivation(StandBack, log); back.fired) {
    if (A.JudgeActivation(HitAndAway)) {
      Info("%sはカウンターを受けない", a->Name);
    } else {
      const CounterState& cs = kStandBackStates[static_cast<size_t>(random.Intn(4))];
      bool resisted = false;
      for (SkillType s : cs.resistances) {
        if (a->JudgeSkillActivation(s, log).fired) {
          resisted = true;
          break;
        }
      }
      if (!resisted) {
        c.effect.Abnormity(a, cs.state, CounterAbnormity(back.effect));
        c.effect.Spoiled(a);
        Info("%sは%s状態になった", a->Name, String(cs.state));
      }
    }
  }
  // 11.10 A target at a quarter of its hit points or less strikes back.
  if (uMaxHP >= 4 * u->hitPoint) {
    if (A.JudgeActivation(HitAndAway)) {
      Info("%sはカウンターを受けない", a->Name);
    } else if (auto pride = u->JudgeSkillActivation(PrideOfMordex, log); pride.fired) {
      c.effect.PrideOfMordex(u);
      const double atk2 = u->PhysicalAttackCast() * 100 * static_cast<double>(u->GetPhysicalAttackPoint());
      const double def2 = a->PhysicalDefenseCast() * 100 * static_cast<double>(a->GetPhysicalDefensePoint());
      const double counter = a->ReceiveDamageCast() * (((static_cast<double>(pride.effect) * (atk2 / 100)) / 100) *
                                                       (1 - (def2 / 100) / 500));
      const auto d2 = static_cast<int64>(counter);
      Info("%sは%dのダメージを受けた（%d→%d）\n", a->Name, d2, a->hitPoint, a->hitPoint - d2);
      a->ProcessDamage(c, d2);
    }
  }
}

void Unit::ProcessDamage(Command& c, int64 d) {
  const CommandEffect* entry = c.effect.Find(this);
  // The hit points this unit still has in this command.
  const int64 left = hitPoint + (entry ? entry->hpDiff : 0);
  if (left != 0) {
    if (d < left) {
      c.effect.HitPoint(this, -d);
    } else {
      Info("スキル「ド根性」の発動条件を満たしている");
      if (auto r = JudgeSkillActivation(ManOfGuts, &c.skillLog); r.fired) {
        Info("ド根性発動により復活");
        c.effect.HitPoint(this, r.effect * GetMaxHitPoint() / 100 - left);
        manOfGutsCount[0] += 1;
      } else {
        Info("%sは倒れた", Name);
        c.effect.HitPoint(this, -left);
        injuryCount += 1;
        // Each fall keeps the unit down one phase longer.
        comeback = injuryCount;
      }
    }
  }
  c.effect.Damage(this, d);
  // Credit for the mission's ace: damage dealt to others, not recoil or
  // counters the attacker took itself.
  if (this != c.from) c.from->damageSum += d;
}

}  // namespace vs
