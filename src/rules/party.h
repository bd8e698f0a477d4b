#pragma once
// Parties: up to five units standing on one spot of the strategy map, in one
// of three camps. The battle asks a computer party for experience and for its
// members' commands; the map asks for recovery, traps and member queries.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/img.h"
#include "rules/battle.h"
#include "rules/skill.h"
#include "rules/status.h"
#include "rules/unit.h"
#include "shell/util.h"

namespace vs {

enum Camp : int64 {
  Player = 0,
  Enemy = 1,
  ThirdForce = 2,
  CampCount = 3,
};

// "Player", "Enemy", "Others"; stops outside 0-2.
std::string String(Camp c);
bool IsPlayer(Camp c);

// The place of a party that is off the map (wiped out).
constexpr int64 Heaven = -1;
constexpr int64 MaxCharacterCountInParty = 5;
// Healing for standing by (or ending the turn unmoved) on a strong spot.
constexpr int64 standByRecoverPercent = 25;

// The occasions on which a computer party grants experience; logs print the number.
enum ExpEvent : int64 {
  ExpEventBattle = 0,
  ExpEventKill = 1,
  ExpEventAbnormity = 2,
  ExpEventSkillBonusLessThanFour = 3,
  ExpEventSkillBonusMore = 4,
};

struct MapInfo;
struct Party;

// How a computer party moves on the map; the map layer implements it. The
// strategy holds run state, and every copy of a party shares its one object.
class PartyStrategy {
 public:
  virtual ~PartyStrategy() = default;
  // This phase's decision: (moves, destination). The party is read, never changed.
  virtual std::pair<bool, int64> Next(const MapInfo& m, const Party& p) = 0;
  virtual void Reset() = 0;
};

struct Party {
  std::vector<Unit*> member;  // formation order; units are owned elsewhere
  Camp camp = Player;
  int64 idInCamp = 0;  // the player's formation slot 0-3 picks its marker
  int64 baseExp = 0;   // 0 for the player
  int64 place = 0;     // a spot, or Heaven
  bool hasMoved = false;
  bool healed = false;   // the last Recover changed some member
  int64 givenExp = 0;    // granted since the last Reset
  std::shared_ptr<PartyStrategy> strategy;  // computer parties only
  bool isBoss = false;

  // This (computer) party grants experience to the player party q.
  void GiveExp(Party& q, ExpEvent e);
  // The end-of-battle grant by the number of player skills that fired.
  void GiveExpBySkillCount(Party& q, int64 count);
  // Strategy run state, moved flag, granted experience and every member's
  // battle state; place and healed stay.
  void Reset();

  // Heals the members by x percent (a fallen computer member is skipped; a
  // fallen player member counts down its revival at a turn start). A player
  // party healed outside a turn start also wears its members' states down, by
  // 20 degrees for each member processed.
  void Recover(int64 x, bool turnStart);
  // A venom trap springs on every member, fallen ones included.
  void Trapped(const Skill& trap, AbnormityType t);
  // One command for each member that can act, aimed at the enemy party; a
  // member without a pattern does nothing.
  std::vector<Command> GetAiCommand(Party* enemy, bool strongVertexBonus);

  PartyStrategy* GetStrategy() const { return strategy.get(); }
  bool Contains(const Unit* u) const;
  // Takes the unit out of the members; the others keep their order.
  void Remove(const Unit* u);
  // Adds the unit after the last member.
  void Append(Unit* u);
  // Every member at 0 hit points; true without members.
  bool IsAllDead() const;
  // Some standing, unstunned member holds a venom-trap skill.
  bool CanSetTrap() const;
  Unit* GetTrapper() const;

  std::vector<Unit*> GetLivingMemberList() const;
  // Living members outside the monster classes (the emperor counts as human).
  std::vector<Unit*> GetLivingHumanMemberList() const;
  // Null, without a draw, when nobody lives.
  Unit* GetOneLivingMemberAtRandom() const;
  bool CanAmbushDetect() const;

  // The name of the party's map marker, and the marker itself.
  data::ImgInfo GetTipImageName() const;
  platform::Image GetTipImage() const;
};

}  // namespace vs
