/*
 * Maps each abnormal state to its word and its stat multiplier, and clears or lists a Status's
 * seven slots; the multipliers read only a slot's validity, so a leftover degree in a cleared slot
 * never counts.
 */
#include "rules/status.h"

namespace vs {

std::string String(AbnormityType t) {
  switch (t) {
    case Poisoned: return "毒";
    case Paralyzed: return "マヒ";
    case Blinded: return "暗闇";
    case Cursed: return "呪い";
    case Stunned: return "スタン";
    case Shocked: return "ショック";
    case SkillSealed: return "封印";
    default: return "";
  }
}

// Any value above Cursed counts, so Stunned, Shocked and SkillSealed are the temporal ones.
bool IsTemporal(AbnormityType t) { return t > Cursed; }

// A poisoned unit keeps 60 %: an attack of 100 becomes 60.
double Status::PhysicalAttackCast() const { return (*this)[Poisoned].isValid ? 0.6 : 1.0; }
double Status::MagicalAttackCast() const { return (*this)[Poisoned].isValid ? 0.6 : 1.0; }
double Status::PhysicalDefenseCast() const { return (*this)[Paralyzed].isValid ? 0.5 : 1.0; }
double Status::MagicalDefenseCast() const { return (*this)[Paralyzed].isValid ? 0.5 : 1.0; }
double Status::AttackAccuracyCast() const { return (*this)[Blinded].isValid ? 0.5 : 1.0; }
// Shock raises damage taken by half: 40 points become 60.
double Status::ReceiveDamageCast() const { return (*this)[Shocked].isValid ? 1.5 : 1.0; }

bool Status::CanEvade() const { return !(*this)[Blinded].isValid && !(*this)[Stunned].isValid; }

bool Status::IsStunned() const { return (*this)[Stunned].isValid; }

int64 Status::SkillSealedLevel() const {
  const Abnormity& seal = (*this)[SkillSealed];
  return seal.isValid ? seal.skillLevel : -1;
}

// Temporal states count too, so a lone seal makes this true.
bool Status::HasBadStatus() const {
  for (const Abnormity& a : *this) {
    if (a.isValid) return true;
  }
  return false;
}

void Status::ClearAbnormity() {
  for (Abnormity& a : *this) a.isValid = false;
}

void Status::ClearTemporalAbnormity() {
  for (AbnormityType t : {Stunned, Shocked, SkillSealed}) {
    (*this)[t].isValid = false;
    (*this)[t].skillLevel = 0;
  }
}

std::string Status::String() const {
  std::string out;
  for (int64 i = 0; i < AbnormityTypeCount; ++i) {
    // Slots are visited in index order, so poison is listed before stun when both hold.
    if (!(*this)[i].isValid) continue;
    if (!out.empty()) out += "，";
    out += vs::String(static_cast<AbnormityType>(i));
  }
  return out;
}

}  // namespace vs
