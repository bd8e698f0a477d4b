#pragma once
// The map scene's frame: the high-speed toggle, chapter events, the heal
// sparkles, the end of a phase, and the work of the cursor state that runs
// without the player (phase banner, phase-start healing, the computer
// parties' turns, moves and arrivals, the mission start); the chapter restart,
// the return to the map and the turn end. The player's states live in
// mapcommand, the battle's start and aftermath in mapbattle.
#include <functional>
#include <memory>

#include "map/maphooks.h"
#include "map/model/globalmapscene.h"
#include "shell/audio.h"
#include "shell/main.h"

namespace vs {

// Ticks of the map's timed states (halved, rounded up, in high-speed mode,
// where the clock steps by 2).
constexpr int64 MovingTime = 30;         // a move arrives when the clock reaches it
constexpr int64 EnemyWaitingTime = 15;   // pause after a computer action; end-of-phase wait
constexpr int64 HealWaitingTime = 50;    // longest wait for the phase-start sparkles
constexpr int64 PhaseChangingSlideInTime = 15;
constexpr int64 PhaseChangingDisplayTime = 30;
constexpr int64 PhaseChangingFadeOutTime = 15;
constexpr int64 PhaseChangingTime = PhaseChangingSlideInTime + PhaseChangingDisplayTime + PhaseChangingFadeOutTime;
constexpr int64 MissionStartingBlackingTime = 30;
constexpr int64 MissionStartingTitleFadeTime = 30;
constexpr int64 MissionStartingTitleDisplayTime = 45;
constexpr int64 MissionStartingTime = 165;
// Healing of a party standing on a strong spot at its phase start.
constexpr int64 baseRecoverPercent = 10;

// The map layer's half of the map scene.
class MapFlowDriver : public GlobalMapSceneDriver {
 public:
  void Draw(GlobalMapScene& m, platform::Image& screen) override;
  MaybeError Update(GlobalMapScene& m) override;
  void Reset(GlobalMapScene& m) override;
  void ReturnToMap(GlobalMapScene& m, bool slide) override;
  void FinishedBattle(GlobalMapScene& m, bool attackerWin) override;
};

// A map scene with the turn flow as its driver; the chapter builder fills it.
std::shared_ptr<GlobalMapScene> NewGlobalMapScene();

// The cursor goes to spot v in the free-cursor state.
void TransitionToFocusVertex(GlobalMapScene& m, int64 v);
// The whole menu's first item: ends the player phase, or on the read-only
// map starts the mission.
void TurnEnd(GlobalMapScene& m);
// Starts the mission from the pre-sortie state: every party fresh, map music,
// the mission-start banner. False, with the unable sound, while no Player
// party stands on the map.
bool Sortie(GlobalMapScene& m, const std::function<void(const SoundInfo&)>& playSE = PlaySE);
// The retry after a defeat: the lost mission is over, and the chapter starts
// again from its beginning, before its sortie as the first time (so the story
// that replays hands back to the preparation music).
void RetryChapter(GlobalMapScene& m);

// The pieces of the frame, for the other map modules.
// A heal sparkle at spot v.
void AddHealEffect(GlobalMapScene& m, int64 v);
// Has every standing party of the camp moved? (also true without one)
struct PhaseEndTest {
  bool finished = true;
  bool hasStanding = false;
};
PhaseEndTest TestPhaseEnd(GlobalMapScene& m);

}  // namespace vs
