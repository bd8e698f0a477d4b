/*
 * Records what one command does to each unit, and answers the questions the battle flow asks about
 * its two parties. A CommandEffectMap is a shared handle over a deque of (unit, effect) pairs:
 * Make gives it storage, every recording method goes through Get, and Find and the iterators only
 * read. Battle's getters work out turn order from the ambush flag, screen sides from which party
 * is the player's, and support records from a party's slot. A party or index outside the two slots
 * stops the program.
 */
#include "rules/battle.h"

#include <algorithm>

#include "rules/party.h"
#include "shell/logger.h"

namespace vs {

CommandEffectMap CommandEffectMap::Make() {
  CommandEffectMap m;
  m.entries_ = std::make_shared<std::deque<Entry>>();
  return m;
}

// A linear search that compares unit pointers, so no two entries share a unit. Every recording
// method reaches the entries only through here.
CommandEffect& CommandEffectMap::Get(Unit* u) {
  if (!entries_) StopProgram("CommandEffect が初期化されていない状態で進行中！");
  for (Entry& e : *entries_) {
    if (e.first == u) return e.second;
  }
  entries_->emplace_back(u, CommandEffect{});
  return entries_->back().second;
}

const CommandEffect* CommandEffectMap::Find(const Unit* u) const {
  if (!entries_) return nullptr;
  for (const Entry& e : *entries_) {
    if (e.first == u) return &e.second;
  }
  return nullptr;
}

void CommandEffectMap::HitPoint(Unit* u, int64 diff) { Get(u).hpDiff += diff; }
void CommandEffectMap::Damage(Unit* u, int64 d) { Get(u).damage += d; }
void CommandEffectMap::Dodged(Unit* u) { Get(u).isDodged = true; }
void CommandEffectMap::Covered(Unit* u) { Get(u).isCovered = true; }
void CommandEffectMap::Covering(Unit* u) { Get(u).isCovering = true; }
void CommandEffectMap::Reflected(Unit* u) { Get(u).isReflected = true; }
void CommandEffectMap::Reflecting(Unit* u) { Get(u).isReflecting = true; }
void CommandEffectMap::Spoiled(Unit* u) { Get(u).isSpoiled = true; }
void CommandEffectMap::Paralyzed(Unit* u) { Get(u).isParalyzed = true; }
void CommandEffectMap::PrideOfMordex(Unit* u) { Get(u).prideOfMordex = true; }
void CommandEffectMap::BraveHearted(Unit* u) { Get(u).braveHearted = true; }

// Kinds outside 0 to AbnormityTypeCount-1 stop the program. Merge example: old degree 3 and level
// 2, then new degree 1 and level 5, leave degree 3 and level 5, with every other field taken from
// the new state.
void CommandEffectMap::Abnormity(Unit* u, AbnormityType t, const vs::Abnormity& a) {
  CommandEffect& e = Get(u);
  if (t < 0 || t >= AbnormityTypeCount) StopProgram(Sprintf("状態の種類%dは範囲外（0〜6）", static_cast<int64>(t)));
  vs::Abnormity& slot = e.abnormity[static_cast<size_t>(t)];
  const int64 degree = std::max(a.abnormality, slot.abnormality);
  const int64 level = std::max(a.skillLevel, slot.skillLevel);
  slot = a;
  slot.abnormality = degree;
  slot.skillLevel = level;
}

namespace {
// What a map never made iterates over: begin and end must come from one container.
std::deque<CommandEffectMap::Entry>& NoEntries() {
  static std::deque<CommandEffectMap::Entry> none;
  return none;
}
}  // namespace

std::deque<CommandEffectMap::Entry>::iterator CommandEffectMap::begin() {
  return entries_ ? entries_->begin() : NoEntries().begin();
}
std::deque<CommandEffectMap::Entry>::iterator CommandEffectMap::end() {
  return entries_ ? entries_->end() : NoEntries().end();
}
std::deque<CommandEffectMap::Entry>::const_iterator CommandEffectMap::begin() const {
  return entries_ ? entries_->cbegin() : NoEntries().cbegin();
}
std::deque<CommandEffectMap::Entry>::const_iterator CommandEffectMap::end() const {
  return entries_ ? entries_->cend() : NoEntries().cend();
}

bool Command::isCovering() const {
  // True if any recorded entry has the covering flag. A map never made has no entries, so it gives
  // false.
  return std::any_of(effect.begin(), effect.end(), [](const CommandEffectMap::Entry& e) { return e.second.isCovering; });
}

Party* Battle::GetPlayerParty() const {
  for (Party* p : party) {
    if (p->camp == Player) return p;
  }
  return nullptr;
}

Party* Battle::GetNotPlayerParty() const {
  for (Party* p : party) {
    if (p->camp != Player) return p;
  }
  return nullptr;
}

bool Battle::IsPlayerBattle() const { return party[0]->camp == Player || party[1]->camp == Player; }

int64 Battle::GetPartyIndex(const Party* p) const {
  if (p == party[0]) return 0;
  if (p == party[1]) return 1;
  StopProgram("unreachable!");
}

Party* Battle::GetFirstTurnParty() const { return ambushed ? party[1] : party[0]; }

Party* Battle::GetSecondTurnParty() const { return ambushed ? party[0] : party[1]; }

// With ambushed set, n 0 gives party[1] and n 1 gives party[0]. Otherwise n maps straight to its
// slot.
Party* Battle::GetNTurnParty(int64 n) const {
  if (n != 0 && n != 1) StopProgram("Unreachable here ... GetNTurnParty");
  return ambushed ? party[static_cast<size_t>(1 - n)] : party[static_cast<size_t>(n)];
}

// Only the two acting states have an attacker. Any other state, such as choosing arts or
// brave-hearting, stops the program.
std::pair<Party*, Party*> Battle::GetCurrentAttackerDefenderParty() const {
  if (state == FirstTurn) return {GetFirstTurnParty(), GetSecondTurnParty()};
  if (state == SecondTurn) return {GetSecondTurnParty(), GetFirstTurnParty()};
  StopProgram(Sprintf("unreachable! %d", static_cast<int64>(state)));
}

// In a player battle the other camp's party goes on the left. Otherwise party[1], the standing
// party, does.
Party* Battle::GetLeftParty() const { return IsPlayerBattle() ? GetNotPlayerParty() : party[1]; }

Party* Battle::GetRightParty() const { return IsPlayerBattle() ? GetPlayerParty() : party[0]; }

Party* Battle::GetLeftRightParty(int64 n) const {
  if (n == 0) return GetLeftParty();
  if (n == 1) return GetRightParty();
  StopProgram("GetLeftRightParty に 0/1 以外が渡された！");
}

BattleSupport& Battle::GetBattleSupportOf(const Party* p) {
  if (p == party[0]) return battleSupport[0];
  if (p == party[1]) return battleSupport[1];
  StopProgram("GetBattleSupportOf に無効なパーティのアドレスが渡された！");
}

const BattleSupport& Battle::GetBattleSupportOf(const Party* p) const {
  // Delegates to the non-const overload, which only compares slots and returns one, so the cast
  // writes nothing.
  return const_cast<Battle*>(this)->GetBattleSupportOf(p);
}

bool Battle::IsEveryPartyAlive() const { return !party[0]->IsAllDead() && !party[1]->IsAllDead(); }

}  // namespace vs
