#include "rules/battle.h"

#include <algorithm>

#include "shell/logger.h"

namespace vs {

CommandEffectMap CommandEffectMap::Make() {
  CommandEffectMap m;
  m.entries_ = std::make_shared<std::deque<Entry>>();
  return m;
}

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
  return std::any_of(effect.begin(), effect.end(), [](const CommandEffectMap::Entry& e) { return e.second.isCovering; });
}

}  // namespace vs
