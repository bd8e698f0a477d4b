/*
 * Implements the party operations used by battle and map. A computer party's GiveExp turns battle
 * events into experience, capped by its own baseExp, and credits it to the player party's members;
 * Reset clears the running total behind that cap. GetAiCommand asks each able member's action
 * pattern for a command. Recover, Trapped and the member queries work through member pointers,
 * which the party does not own.
 */
#include "rules/party.h"

#include <algorithm>
#include <cstdlib>

#include "shell/logger.h"

namespace vs {

std::string String(Camp c) {
  switch (c) {
    case Player: return "Player";
    case Enemy: return "Enemy";
    case ThirdForce: return "Others";
    default: StopProgram("unreachable");
  }
}

bool IsPlayer(Camp c) { return c == Player; }

void Party::GiveExp(Party& q, ExpEvent e) {
  const int64 b = baseExp;
  // The cap is what remains of ten times baseExp after earlier grants since Reset: with baseExp 50
  // and 490 already given, a kill yields min(50, 10) = 10.
  const int64 cap = 10 * b - givenExp;
  int64 exp = 0;
  switch (e) {
    case ExpEventBattle:
    case ExpEventAbnormity:
    case ExpEventSkillBonusLessThanFour:
      // The fraction is truncated: baseExp 7 gives 0.2 × 7 = 1.4, so 1 point.
      exp = std::min(static_cast<int64>(0.2 * static_cast<double>(b)), cap);
      break;
    case ExpEventKill:
      exp = std::min(b, cap);
      break;
    case ExpEventSkillBonusMore:
      exp = std::min(static_cast<int64>(0.4 * static_cast<double>(b)), cap);
      break;
    default:
      Error("invalid ExpEvent: %v\n", static_cast<int64>(e));
      std::exit(1);
  }
  Info("実戦値ゲット %d (%v)\n", exp, static_cast<int64>(e));
  givenExp += exp;
  // A party without members has nobody to share with.
  if (q.member.empty()) return;
  // Every member, fallen ones included, is credited the same share computed from exp and the
  // member count.
  const int64 share = divideAndCeil(exp, static_cast<int64>(q.member.size()));
  for (Unit* m : q.member) {
    Info("%sが実戦値%dゲット\n", m->Name, share);
    m->recievedExp += share;
  }
}

void Party::GiveExpBySkillCount(Party& q, int64 count) {
  // More than three fired skills earn 0.4 × baseExp, and three or fewer earn 0.2 × baseExp; both
  // stay under the cap.
  GiveExp(q, count > 3 ? ExpEventSkillBonusMore : ExpEventSkillBonusLessThanFour);
}

void Party::Reset() {
  if (strategy) strategy->Reset();
  hasMoved = false;
  givenExp = 0;
  for (Unit* m : member) m->ResetStatus();
}

void Party::Recover(int64 x, bool turnStart) {
  // Cleared first so that healed reflects only this call.
  healed = false;
  const bool isPlayer = IsPlayer(camp);
  for (Unit* m : member) {
    // Only computer parties skip fallen members; player members at 0 hit points still go through
    // Unit::Recover.
    if (!isPlayer && m->hitPoint == 0) continue;
    m->Recover(x, isPlayer, turnStart);
    if (m->healed) healed = true;
    // Runs once per member processed, so a party of n lowers each degree by 20n.
    if (isPlayer && !turnStart) {
      for (Unit* n : member) {
        for (Abnormity& a : n->status) {
          if (a.isValid) a.abnormality -= 20;
        }
      }
    }
  }
}

void Party::Trapped(const Skill& trap, AbnormityType t) {
  for (Unit* m : member) m->Trapped(trap, t);
}

std::vector<Command> Party::GetAiCommand(Party* enemy, bool strongVertexBonus) {
  std::vector<Command> commands;
  for (Unit* m : member) {
    // Fallen and stunned members issue no command and are not logged; only a standing member
    // without a pattern is logged.
    if (m->hitPoint == 0 || m->IsStunned()) continue;
    if (m->actionPattern.action.empty()) {
      Info("%sには行動パターンがないので、このターンは何もしない", m->Name);
      continue;
    }
    Command c = m->actionPattern.ChooseCommand(m, this, enemy);
    // Each command carries the spot bonus, which resolution applies as a 0.9 factor on the damage
    // its target takes.
    c.strongVertexBonus = strongVertexBonus;
    commands.push_back(std::move(c));
  }
  return commands;
}

bool Party::Contains(const Unit* u) const { return std::find(member.begin(), member.end(), u) != member.end(); }

// Removes every entry equal to u, so a unit appended twice leaves entirely.
void Party::Remove(const Unit* u) { std::erase(member, u); }

// No duplicate check is made.
void Party::Append(Unit* u) { member.push_back(u); }

bool Party::IsAllDead() const {
  return std::all_of(member.begin(), member.end(), [](const Unit* m) { return m->hitPoint == 0; });
}

Unit* Party::GetTrapper() const {
  for (Unit* m : member) {
    // The first qualifying member in formation order is returned.
    if (m->hitPoint > 0 && !m->IsStunned() && m->HasSkill(VenomTrapper)) return m;
  }
  return nullptr;
}

bool Party::CanSetTrap() const { return GetTrapper() != nullptr; }

std::vector<Unit*> Party::GetLivingMemberList() const {
  std::vector<Unit*> list;
  for (Unit* m : member) {
    if (m->hitPoint != 0) list.push_back(m);
  }
  return list;
}

std::vector<Unit*> Party::GetLivingHumanMemberList() const {
  std::vector<Unit*> list;
  for (Unit* m : member) {
    if (m->hitPoint != 0 && !m->Class.IsMonster()) list.push_back(m);
  }
  return list;
}

Unit* Party::GetOneLivingMemberAtRandom() const {
  const std::vector<Unit*> living = GetLivingMemberList();
  if (living.empty()) return nullptr;
  // One draw over the living members only, so fallen members never take up a chance.
  return living[static_cast<size_t>(random.Intn(static_cast<int64>(living.size())))];
}

bool Party::CanAmbushDetect() const {
  return std::any_of(member.begin(), member.end(),
                     [](const Unit* m) { return m->hitPoint != 0 && m->Class.Typ == Assassin; });
}

data::ImgInfo Party::GetTipImageName() const {
  switch (camp) {
    case Player:
      // Only the player's marker depends on idInCamp; an index outside PlayerPartyTips stops the
      // program.
      if (idInCamp < 0 || idInCamp >= static_cast<int64>(data::PlayerPartyTips.size())) {
        StopProgram(Sprintf("自軍部隊の番号%dに対応するマップチップがない", idInCamp));
      }
      return data::ImgInfo(data::PlayerPartyTips[static_cast<size_t>(idInCamp)]);
    case Enemy: return isBoss ? "MapTip_EnemyBoss" : "MapTip_Enemy";
    case ThirdForce: return isBoss ? "MapTip_OtherBoss" : "MapTip_Other";
    default: StopProgram("UNREACHABLE");
  }
}

platform::Image Party::GetTipImage() const { return data::LoadImage(GetTipImageName()); }

}  // namespace vs
