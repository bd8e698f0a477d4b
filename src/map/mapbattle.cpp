/*
 * Starts map battles from the confirmation panel and applies their outcome. startBattle picks the
 * attacker and defender from the confirmation state and wraps MakeMapBattle's scene in a stripe
 * slide. FinishBattle runs once the battle reports: it clears wiped parties, settles where the
 * attacker stands and hands control back to the map.
 */
#include "map/mapbattle.h"

#include "battle/battlescene.h"
#include "map/maphooks.h"
#include "shell/audio.h"
#include "shell/logger.h"
#include "shell/transitionscene.h"

namespace vs {

std::shared_ptr<Scene> MakeMapBattle(GlobalMapScene& m, Party* attacker, Party* defense) {
  if (!attacker || !defense || attacker->camp == defense->camp) {
    Unreachable("a battle needs a party of each of two camps");
  }
  // A registered hook builds the scene instead of the battle layer.
  if (mapHooks.makeBattleScene) return mapHooks.makeBattleScene(m, attacker, defense);
  return MakeBattleScene(&m, attacker, defense);
}

void SpringTrap(GlobalMapScene& m, int64 v, Party& p) {
  Vertex& spot = (*m.mapInfo.vertex)[static_cast<size_t>(v)];
  if (!spot.IsTrapped()) return;
  const Skill* trap = spot.trapper->GetTrapSkill();
  p.Trapped(*trap, spot.trapType);
  // Clearing the trapper uses the trap up, so it springs only once.
  spot.trapper = nullptr;
}

void startBattle(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  BattleConfirmationState& cs = mi.confirmationState;
  if (cs.chosenParty < 0 || cs.chosenParty >= static_cast<int64>(cs.playerParty.size()) || !cs.enemyParty) {
    Unreachable("the battle confirmation names no party");
  }
  Party* p = cs.playerParty[static_cast<size_t>(cs.chosenParty)];
  Party* e = cs.enemyParty;
  std::shared_ptr<Scene> battle;
  bool leftToRight = true;
  // In a defence the computer party is the one moving, so any trap laid on the player's spot
  // springs on it as it enters.
  if (cs.isDefense) {
    e->hasMoved = true;
    if (p->place >= 0) SpringTrap(m, p->place, *e);
    battle = MakeMapBattle(m, e, p);
  } else {
    p->hasMoved = true;
    battle = MakeMapBattle(m, p, e);
    leftToRight = false;
  }
  std::shared_ptr<Scene> from = g.scene ? g.scene : m.shared_from_this();
  g.scene = MakeStripeSlideTransitionScene(from, battle, leftToRight, 30);
}

void FinishBattle(GlobalMapScene& m, bool attackerWin) {
  MapInfo& mi = m.mapInfo;
  // The origin is read first because chosenVertex is overwritten below.
  const int64 origin = mi.chosenVertex;
  const int64 d = mi.chosenDestination;
  Party* attacker = mi.GetChosenParty();
  for (Party* p : mi.GetAllPartyList()) {
    // This runs before the emptiness check below, so a wiped defender's place no longer names d.
    if (p->IsAllDead()) p->place = Heaven;
  }
  if (mi.phase == Player) {
    mi.mapCursorStateType = FocusVertex;
  } else {
    mi.clock = 0;
    mi.mapCursorStateType = EnemyWait;
  }
  if (attackerWin && attacker && !attacker->IsAllDead() && mi.GetPartyListAt(d).empty()) {
    attacker->place = d;
    mi.chosenVertex = d;
  } else {
    mi.chosenVertex = origin;
  }
  if (!m.chapterBgm.startBossBattle) ChangeBgmbyName(m.chapterBgm.strategyMap);
  m.ReturnToMap(true);
}

}  // namespace vs
