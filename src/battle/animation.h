#pragma once
// The picture of a battle command being executed: which picture each unit
// shows in each status of the turn's execution, the attacker's lunge and the
// targets' recoil, the covering unit's run along its arc, the art-name panel,
// the banners naming the skills that fired, and the Brave Heart banner of a
// turn start. Everything here only reads the battle; nothing changes state
// (the shakes draw from the shared random source).
#include <string>
#include <utility>

#include "platform/image.h"
#include "shell/util.h"

namespace vs {

struct Battle;
struct Command;
struct Unit;
class BattleScene;
class BattleCommandExecScene;

// The recoil of a hit at t (moving during t 26 ... 45), scaled by the art's
// factors; (0, 0) outside. Applied as x + dx on the right side, x - dx on the
// left side, and y + dy on both.
std::pair<int64, int64> hitShake(int64 t, double factorX, double factorY);

// Which attack frame shows at t of the attack (0, 1, 2), or -1 from t 30 on,
// when the attacker stands again.
int64 AttackFrameAt(int64 t);

// The banners' slide (pixels still to travel) and alpha at a banner counter t:
// sliding in over the first 10 frames, fading out from 45 until gone at 60.
int64 BannerSlide(int64 t);
int64 BannerAlpha(int64 t);

// A unit picture with its top-left corner at (x - 120, y - 100) of its place;
// left-side pictures are mirrored within their width.
void DrawUnitPicture(platform::Image& screen, const platform::Image& picture, bool isLeft, int64 x, int64 y);

// Every unit of both parties standing at its place, left party first.
void DrawStandingUnits(platform::Image& screen, const Battle& battle);

// The whole picture of the execution scene in its current status: the field
// and its units, the art panel and skill banners while the attack runs, the
// status strip with the highlighted plates of the units in the command, the
// pop-ups and the high-speed icon.
void DrawCommandExecution(platform::Image& screen, BattleCommandExecScene& exec);

// The banners of the skills that fired in the command, on the side of the
// unit that owns each, at the banner counter t.
void DrawSkill(platform::Image& screen, const BattleScene& scene, const Command& c, int64 t);
// The Brave Heart banner of a turn start, on the left or the right.
void DrawBraveHeart(platform::Image& screen, const BattleScene& scene, int64 t, bool isLeft);

// The art panel's text: the art's name, or what kept the attacker from it.
std::string ArtPanelText(const Command& c);

}  // namespace vs
