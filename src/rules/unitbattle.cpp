// The unit's battle hooks: the skill roll over all of its copies, recovery,
// venom traps, turn starts, the battle's end, and its part in a command.
#include <algorithm>

#include "rules/battle.h"
#include "rules/skilllog.h"
#include "rules/unit.h"
#include "shell/logger.h"

namespace vs {

namespace {

int64 RankIn(const Unit& u, Arm arm) {
  if (arm < 0 || arm >= ArmCount) StopProgram(Sprintf("武器の種類%dは範囲外", static_cast<int64>(arm)));
  return u.ArmLevel[static_cast<size_t>(arm)];
}

Abnormity& SlotOf(Status& s, AbnormityType t) {
  if (t < 0 || t >= AbnormityTypeCount) StopProgram(Sprintf("状態の種類%dは範囲外（0〜6）", static_cast<int64>(t)));
  return s[static_cast<size_t>(t)];
}

}  // namespace

Skill::Activation Unit::JudgeSkillActivation(SkillType s, SkillLog* log) { return JudgeSkillActivation2(s, log, 1); }

Skill::Activation Unit::JudgeSkillActivation2(SkillType s, SkillLog* log, double coefficient) {
  if ((hitPoint == 0 || status.IsStunned()) && s != BraveHeart) return {};
  const int64 seal = status.SkillSealedLevel();
  // Copies of other types return at once without a draw; each copy of the
  // asked type that does not fire leaves the next its own draw.
  if (auto r = Class.Orb.Skill.JudgeActivation2(this, s, seal, log, coefficient); r.fired) return r;
  if (UniqueOrb) {
    if (auto r = UniqueOrb->Skill.JudgeActivation2(this, s, seal, log, coefficient); r.fired) return r;
  }
  for (const vs::Orb& o : Orb) {
    if (auto r = o.Skill.JudgeActivation2(this, s, seal, log, coefficient); r.fired) return r;
  }
  return {};
}

void Unit::Recover(int64 x, bool isPlayer, bool turnStart) {
  const int64 maxHP = GetMaxHitPoint();
  Info("%sが%d%%回復：HP%d→%d", Name, x, hitPoint, std::min(maxHP, hitPoint + x * maxHP / 100));
  bool counted = false;
  if (hitPoint == 0 && turnStart) {
    comeback -= 1;
    if (comeback == 0) hitPoint = maxHP / 4;
    counted = true;
  }
  // Still down: the map shows the unit as tended to, and nothing else changes.
  if (comeback > 0) {
    healed = true;
    return;
  }
  bool changed = counted || hitPoint != maxHP;
  hitPoint = std::min(maxHP, hitPoint + x * maxHP / 100);
  if (isPlayer && turnStart) {
    for (const vs::Art& a : Art) {
      auto it = artCount.find(a.Id);
      if (it == artCount.end()) continue;
      const int64 old = it->second;
      if (old != 0) changed = true;
      const int64 m = a.GetMaxCount(RankIn(*this, a.Arm));
      const int64 refund = std::max<int64>(2, (m * x + 99) / 100);
      it->second = std::max<int64>(0, old - refund);
      Info("%sの技%sの使用回数が%d→%d", Name, a.Name, old, it->second);
    }
  }
  healed = changed;
}

void Unit::Trapped(const Skill& trap, AbnormityType t) {
  // A chance of p springs in p + 1 cases out of 100.
  if (random.Int() % 100 <= trap.GetPossibility(trap.Level)) {
    Abnormity& slot = SlotOf(status, t);
    slot.isValid = true;
    slot.abnormality = trap.GetEffect(trap.Level);
    slot.skillLevel = trap.Level;
  }
}

void Unit::Trap(int64 vertex) {
  venomTrapped = true;
  venomTrappedVertex = vertex;
}

Skill* Unit::GetTrapSkill() {
  for (Skill* s : GetSkillList()) {
    if (s->Typ == VenomTrapper) return s;
  }
  StopProgram("UNREACHABLE");
}

void Unit::NotifyBattleTurnStart(CommandEffectMap& m, SkillLog* log) {
  // Rolled by fallen and stunned members too: Brave Heart is the one skill they keep.
  if (!JudgeSkillActivation(BraveHeart, log).fired) return;
  if (!status.HasBadStatus()) return;
  Info("%sのブレイブハートが発動！", Name);
  const std::string before = status.String();
  status.ClearAbnormity();
  Info("\t%s → %s", before, status.String());
  m.BraveHearted(this);
}

void Unit::NotifyBattleEnd(const BattleSupport& b, CommandEffectMap& m) {
  status.ClearTemporalAbnormity();
  if (!b.JudgeActivation(RecoverVitality) || hitPoint == 0) return;
  const int64 old = hitPoint;
  const int64 maxHP = GetMaxHitPoint();
  hitPoint = std::max<int64>(0, std::min(maxHP, old + maxHP / 8));
  Info("サポート技能%sによって%sのHPが回復（%d→%d）", String(RecoverVitality), Name, old, hitPoint);
  // Set here already; the recorded difference is for display only.
  m.HitPoint(this, hitPoint - old);
  status.ClearAbnormity();
}

UnitCommandRelation Unit::IsRelatedTo(const Command* c) const {
  using R = UnitCommandRelation;
  if (c == nullptr) return R::None;
  const CommandEffect* e = c->effect.Find(this);
  if (c->from == this) return e && e->isReflected ? R::AsDefender : R::AsAttacker;
  if (e && e->isReflecting) return R::AsReflecter;
  if (e && e->prideOfMordex) return R::AsMordex;
  if (std::find(c->target.begin(), c->target.end(), this) != c->target.end()) return R::AsDefender;
  if (e && e->isCovering) return R::AsCoverer;
  return R::None;
}

}  // namespace vs
