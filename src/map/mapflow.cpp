/*
 * Runs the map scene's turn flow each frame as MapFlowDriver. Update toggles high speed, advances
 * mapInfo.clock, fires a chapter event (which ends the frame), steps screen effects, rotates the
 * phase when the current camp is done, then dispatches on mapInfo.mapCursorStateType. Each timed
 * state waits until the clock reaches its length, then sets the clock to 0 and moves to the next
 * state, so states chain through MissionStarting, PhaseChanging, Healing, FocusVertex and, on
 * computer turns, PartyMoving and EnemyWait. The free functions restart the chapter, return from
 * other scenes, end the player's turn and start the mission.
 */
#include "map/mapflow.h"

#include <algorithm>

#include "battle/effect.h"
#include "map/mapbattle.h"
#include "map/mapcommand.h"
#include "map/draw.h"
#include "map/maphooks.h"
#include "shell/audio.h"
#include "shell/config.h"
#include "shell/input.h"
#include "shell/logger.h"
#include "shell/transitionscene.h"
#include "shell/util.h"

namespace vs {

// The single hook table the upper layers fill; each empty hook either falls back to this layer's
// default or leaves its step out.
MapHooks mapHooks;

std::shared_ptr<GlobalMapScene> NewGlobalMapScene() {
  auto m = std::make_shared<GlobalMapScene>();
  m->driver = std::make_shared<MapFlowDriver>();
  m->effect = std::make_shared<SceneEffectList>();
  return m;
}

void TransitionToFocusVertex(GlobalMapScene& m, int64 v) {
  m.mapInfo.mapCursorStateType = FocusVertex;
  m.mapInfo.chosenVertex = v;
}

void AddHealEffect(GlobalMapScene& m, int64 v) {
  // v must be a valid spot index; the sparkle goes to that spot's x and y.
  const Vertex& s = (*m.mapInfo.vertex)[static_cast<size_t>(v)];
  if (mapHooks.addHealEffect) {
    mapHooks.addHealEffect(m, s.x, s.y);
  } else {
    AppendMapHealEffect(m, s.x, s.y);
  }
}

namespace {

bool OnMap(const MapInfo& mi, const Party& p) { return p.place >= 0 && p.place < mi.VertexCount(); }

bool IsStrongSpot(const MapInfo& mi, const Party& p) {
  return OnMap(mi, p) && (*mi.vertex)[static_cast<size_t>(p.place)].isStrong;
}

void ClearMovedFlags(MapInfo& mi) {
  for (Party* p : mi.GetAllPartyList()) p->hasMoved = false;
}

// A state wears off by chance at a phase start; the deeper it is, the less
// likely, and a state that stays grows shallower.
void CureStates(Party& p) {
  for (Unit* u : p.member) {
    for (Abnormity& a : u->status) {
      if (!a.isValid) continue;
      const double r = random.Float64();
      // The chance of a cure is 20/(depth+20), with a negative depth counted as 0. Depth 0 always
      // cures, depth 20 cures half the time and depth 60 a quarter of the time.
      if (r < 20.0 / (static_cast<double>(std::max<int64>(a.abnormality, 0)) + 20.0)) {
        a = Abnormity{};
      } else {
        a.abnormality -= 20;
      }
    }
  }
}

void UpdatePhaseChanging(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  // The clock is 1 only on a state's first frame, because a state change sets it to 0 and Update
  // turns 0 into 1. So the sound plays once per phase, and the turn count rises only as a Player
  // phase begins.
  if (mi.clock == 1) {
    PlaySEdelay(SePhaseStart, HighSpeedMode ? 125 : 250);
    if (mi.phase == Player) mi.turn += 1;
  }
  if (mi.clock >= PhaseChangingTime) {
    mi.clock = 0;
    mi.mapCursorStateType = Healing;
  }
  chapterBgm& bgm = m.chapterBgm;
  // Boss music held on the map gives way to the map music when the Player phase begins, unless the
  // boss music is permanent.
  if (mi.phase == Player && bgm.startBossBattle && bgm.bossBgmType != "Permanent") {
    ChangeBgmbyName(bgm.strategyMap);
    bgm.startBossBattle = false;
  }
}

void UpdateHealing(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  if (mi.clock == 1) {
    // This runs once, on the first frame. Every party of the camp is marked unmoved, even one off
    // the map, but only parties on the map are cured or healed.
    for (Party* p : mi.GetPartyListBelonging(mi.phase)) {
      p->hasMoved = false;
      if (!OnMap(mi, *p)) continue;
      CureStates(*p);
      if (IsStrongSpot(mi, *p)) {
        p->Recover(baseRecoverPercent, true);
        if (p->healed) {
          AddHealEffect(m, p->place);
          mi.healing = true;
        }
      }
    }
  }
  // While sparkles show, normal speed waits up to HealWaitingTime ticks; high speed, or no heal at
  // all, goes straight on.
  if (!HighSpeedMode && mi.clock < HealWaitingTime && mi.healing) return;
  mi.healing = false;
  // The cursor lands on the first standing Player party's spot, or on spot 0 when none stands.
  std::vector<Party*> living = StandingPartiesOnMap(mi, Player);
  int64 v = 0;
  if (!living.empty()) v = living.front()->place;
  TransitionToFocusVertex(m, v);
}

void UpdateEnemyWait(GlobalMapScene& m) {
  if (HighSpeedMode || m.mapInfo.clock >= EnemyWaitingTime) m.mapInfo.mapCursorStateType = FocusVertex;
}

void UpdateMissionStarting(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  if (mi.clock >= MissionStartingTime) {
    mi.clock = 0;
    mi.mapCursorStateType = PhaseChanging;
  }
}

// The computer side of FocusVertex: the first party of the phase's camp that
// has not acted decides its move.
void UpdateComputerFocus(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  Party* actor = nullptr;
  for (Party* p : mi.GetPartyListBelonging(mi.phase)) {
    if (!p->hasMoved && !p->IsAllDead()) {
      actor = p;
      break;
    }
  }
  // With no party left to act, nothing happens here; Update's phase-end test is what leaves this
  // state.
  if (!actor) return;
  // chosenParty counts every party on the spot, whatever its camp.
  const int64 n = IndexOnSpot(mi, actor);
  std::pair<bool, int64> next{false, 0};
  if (PartyStrategy* s = actor->GetStrategy()) {
    // The strategy decides on a copy, so it cannot change the real party. Its answer is whether to
    // move and where to.
    const Party copy = CopyParty(*actor);
    next = s->Next(mi, copy);
  }
  // A party that stays put still uses up its action, and the flow pauses for EnemyWaitingTime.
  if (!next.first) {
    actor->hasMoved = true;
    mi.clock = 0;
    mi.mapCursorStateType = EnemyWait;
    return;
  }
  // The move goes into the same fields the player's menus fill, so PartyMoving handles both sides
  // alike.
  mi.chosenVertex = actor->place;
  mi.chosenParty = n;
  mi.chosenMenu = FocusMovement;
  mi.chosenDestination = next.second;
  mi.clock = 0;
  PlaySE(SeEnterSpace);
  mi.mapCursorStateType = PartyMoving;
}

void UpdatePartyMoving(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  // The move animation runs for MovingTime ticks before the arrival is resolved.
  if (mi.clock < MovingTime) return;
  mi.clock = 0;
  Party* mover = mi.GetChosenParty();
  if (!mover) Unreachable("the moving party is not on its spot");
  const int64 d = mi.chosenDestination;
  std::vector<Party*> there = mi.GetPartyListAt(d);
  Party* found = nullptr;
  // The first party of another camp at the destination is the one met.
  for (Party* p : there) {
    if (p->camp != mover->camp) {
      found = p;
      break;
    }
  }
  // Only the camp met fights, should the spot ever hold another one too.
  BattleConfirmationState& cs = mi.confirmationState;
  // Two computer camps fight at once, without a confirmation screen.
  if (found && mover->camp != Player && found->camp != Player) {
    mover->hasMoved = true;
    g.scene = MakeMapBattle(m, mover, found);
    return;
  }
  // Here the party found is a Player party, so a defense confirmation opens listing every Player
  // party on the spot.
  if (found && mover->camp != Player) {
    cs = BattleConfirmationState{};
    cs.enemyParty = mover;
    for (Party* p : there) {
      if (p->camp == Player) cs.playerParty.push_back(p);
    }
    cs.isDefense = true;
    mi.mapCursorStateType = BattleConfirmation;
    PlaySE(SeWillStartBattle);
    return;
  }
  // Only the player attacking remains: the mover against the party found.
  if (found) {
    cs = BattleConfirmationState{};
    cs.enemyParty = found;
    cs.playerParty = {mover};
    cs.isDefense = false;
    mi.mapCursorStateType = BattleConfirmation;
    PlaySE(SeWillStartBattle);
    return;
  }
  // No one was met, so the party settles on the spot and the cursor follows it. A computer phase
  // then pauses before its next party.
  if (mi.phase == Player) {
    mi.mapCursorStateType = FocusVertex;
  } else {
    mi.clock = 0;
    mi.mapCursorStateType = EnemyWait;
  }
  mover->hasMoved = true;
  mover->place = d;
  mi.chosenVertex = d;
  // The player's own parties walk over traps unharmed.
  if (mover->camp != Player) SpringTrap(m, d, *mover);
}

void UpdateState(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  switch (mi.mapCursorStateType) {
    // FocusVertex is the player's free cursor in the Player phase and the computer's chooser in
    // other phases; Cleared leaves the map still.
    case FocusVertex:
      if (mi.phase == Player) {
        UpdateFocusVertex(m);
      } else {
        UpdateComputerFocus(m);
      }
      break;
    case FocusParty:
      UpdateFocusParty(m);
      break;
    case FocusDestinationVertex:
      UpdateFocusDestinationVertex(m);
      break;
    case PartyMoving:
      UpdatePartyMoving(m);
      break;
    case BattleConfirmation:
      UpdateBattleConfirmation(m);
      break;
    case WholeMenu:
      UpdateWholeMenu(m);
      break;
    case PhaseChanging:
      UpdatePhaseChanging(m);
      break;
    case EnemyWait:
      UpdateEnemyWait(m);
      break;
    case Healing:
      UpdateHealing(m);
      break;
    case Cleared:
      break;
    case MissionStarting:
      UpdateMissionStarting(m);
      break;
  }
}

}  // namespace

PhaseEndTest TestPhaseEnd(GlobalMapScene& m) {
  // The result starts as finished with nothing standing, so a camp with no standing party ends its
  // phase at once. Any standing party that has not moved clears finished.
  PhaseEndTest r;
  for (Party* p : m.mapInfo.GetPartyListBelonging(m.mapInfo.phase)) {
    if (p->IsAllDead()) continue;
    r.hasStanding = true;
    if (!p->hasMoved) r.finished = false;
  }
  return r;
}

MaybeError MapFlowDriver::Update(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  // Y toggles high speed only while this map is the current scene and not read-only.
  if (conf.Pad.IsJustKeyPressed(Y) && !m.isReadOnly && g.scene.get() == &m) HighSpeedMode = !HighSpeedMode;
  // 0 becomes 1 instead of adding the speed, so every state sees clock 1 on its first frame at
  // either speed.
  mi.clock = mi.clock == 0 ? 1 : mi.clock + GetSpeed();
  // A fired event takes the whole frame; the flow resumes on the next frame.
  if (m.DoEvent()) return std::nullopt;
  if (mapHooks.updateEffects) {
    mapHooks.updateEffects(m);
  } else if (m.effect) {
    m.effect->Update();
  }

  const PhaseEndTest end = TestPhaseEnd(m);
  // The Player phase ends as soon as all its parties have moved. A computer phase with standing
  // parties waits EnemyWaitingTime ticks unless high speed is on. The read-only map never changes
  // phase. Camps follow their enum order and wrap back to the first.
  if (end.finished && !m.isReadOnly &&
      (mi.phase == Player || !end.hasStanding || HighSpeedMode || mi.clock >= EnemyWaitingTime)) {
    mi.clock = 0;
    mi.mapCursorStateType = PhaseChanging;
    mi.phase = static_cast<Camp>((mi.phase + 1) % CampCount);
    ClearMovedFlags(mi);
  }
  UpdateState(m);

  // This runs on every frame while isCleared holds and the hook is set.
  if (m.isCleared && mapHooks.goToNextChapter) mapHooks.goToNextChapter(m.gameState);
  return std::nullopt;
}

void MapFlowDriver::Reset(GlobalMapScene& m) {
  // The live map is rebuilt from the start state first; then parties, roster units, traps and
  // events are reset, the map becomes the current scene and the first due event fires.
  m.initialMapInfo.copyTo(m.mapInfo);
  for (Party* p : m.mapInfo.GetAllPartyList()) p->Reset();
  if (mapHooks.rosterUnits) {
    for (Unit* u : mapHooks.rosterUnits(m.gameState)) u->ResetStatus();
  }
  // The spots are shared with the start state, which holds no traps.
  for (Vertex& v : *m.mapInfo.vertex) v.trapper = nullptr;
  for (auto& e : m.event) {
    if (e) e->Reset(m);
  }
  g.scene = m.shared_from_this();
  m.DoEvent();
}

void MapFlowDriver::ReturnToMap(GlobalMapScene& m, bool slide) {
  std::shared_ptr<Scene> self = m.shared_from_this();
  if (slide) {
    // The stripe slide runs into the map from the current scene, or from the map itself when no
    // scene is set.
    g.scene = MakeStripeSlideTransitionScene(g.scene ? g.scene : self, self, true, 30);
  } else {
    g.scene = self;
  }
  m.DoEvent();
}

void MapFlowDriver::FinishedBattle(GlobalMapScene& m, bool attackerWin) { FinishBattle(m, attackerWin); }

void MapFlowDriver::Draw(GlobalMapScene& m, platform::Image& screen) {
  if (mapHooks.draw) {
    mapHooks.draw(m, screen);
  } else {
    DrawGlobalMapScene(m, screen);
  }
}

void TurnEnd(GlobalMapScene& m) {
  MapInfo& mi = m.mapInfo;
  // In a mission, unmoved Player parties on a strong spot rest for standByRecoverPercent. Then
  // every Player party counts as moved, so the next frame's phase-end test ends the phase.
  if (!m.isReadOnly) {
    for (Party* p : mi.GetPartyListBelonging(Player)) {
      if (p->hasMoved || !IsStrongSpot(mi, *p)) continue;
      p->Recover(standByRecoverPercent, false);
      if (p->healed) AddHealEffect(m, p->place);
    }
    for (Party* p : mi.GetPartyListBelonging(Player)) p->hasMoved = true;
    return;
  }
  // On the read-only map this menu item is the sortie.
  Sortie(m);
}

void RetryChapter(GlobalMapScene& m) {
  // The restart itself keeps the flag; the defeat is what ends the mission.
  m.isInMission = false;
  m.Reset();
}

bool Sortie(GlobalMapScene& m, const std::function<void(const SoundInfo&)>& playSE) {
  MapInfo& mi = m.mapInfo;
  // Only the Player party list is checked. An empty list refuses with SeUnable and changes
  // nothing.
  if (mi.party[Player].empty()) {
    playSE(SeUnable);
    return false;
  }
  playSE(SeSortie);
  for (Party* p : mi.GetAllPartyList()) {
    p->hasMoved = false;
    for (Unit* u : p->member) u->ResetStatus();
  }
  ChangeBgmbyName(m.chapterBgm.strategyMap);
  m.isInMission = true;
  m.isReadOnly = false;
  mi.phase = Player;
  mi.clock = 0;
  mi.mapCursorStateType = MissionStarting;
  // High speed is switched off for each new mission.
  HighSpeedMode = false;
  return true;
}

}  // namespace vs
