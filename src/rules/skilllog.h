#pragma once
// The skills that fired while one command ran, in firing order; the battle
// shows them as skill pop-ups. The skill roll itself appends to it.
#include <string>
#include <vector>

namespace vs {

struct Unit;

struct SkillLogEntry {
  Unit* unit = nullptr;
  std::string skillName;
};

struct SkillLog {
  std::vector<SkillLogEntry> list;
  // Adds the pair unless that very pair is already listed.
  void Append(Unit* unit, const std::string& skillName) {
    for (const SkillLogEntry& e : list) {
      if (e.unit == unit && e.skillName == skillName) return;
    }
    list.push_back({unit, skillName});
  }
};

}  // namespace vs
