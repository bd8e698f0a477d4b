/*
 * Builds and draws the map's key guide. OperatingGuideLines picks the key and action pairs that
 * fit the cursor state, and ShowsOperatingGuide decides whether the guide shows at all.
 * DrawOperatingGuide then paints a translucent box sized to the number of lines, with the keys in
 * one column and the actions in a second column whose x comes from GuideActionX.
 */
#include "map/guide.h"

#include "platform/path.h"
#include "shell/color.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/util.h"

namespace vs {

namespace {

constexpr int GuideFontSize = 18;
constexpr int GuideLineHeight = 20;
constexpr Color GuideBox{0, 0, 0, 128};  // premultiplied black at 128/255

}  // namespace

// Lines are pushed in a fixed order, so a state's list keeps the same order every frame. Each
// condition reads only the cursor state, the chosen party's camp, the highlighted menu item and
// the kind of confirmation.
std::vector<GuideLine> OperatingGuideLines(GlobalMapScene& m) {
  MapInfo& info = m.mapInfo;
  const MapCursorStateType s = info.mapCursorStateType;
  const bool party = s == FocusParty;
  const Party* chosen = party ? info.GetChosenParty() : nullptr;
  const bool playerChosen = chosen && chosen->camp == Player;
  const bool confirm = s == BattleConfirmation;
  const bool defense = confirm && info.confirmationState.isDefense;
  const bool attack = confirm && !info.confirmationState.isDefense;

  std::vector<GuideLine> lines;
  if (s == FocusVertex || (party && playerChosen)) lines.push_back({"LRキー：", "部隊切替（自軍全体）"});
  if (party && chosen && !playerChosen) lines.push_back({"LRキー：", "部隊切替（同一陣営）"});
  if (defense) lines.push_back({"LRキー：", "迎撃部隊切替"});
  if (party) lines.push_back({"左右キー：", "部隊切替（同一地点）"});
  if (s == FocusVertex) lines.push_back({"サブキー：", "全体メニュー"});
  if (party && info.chosenMenu == SetTrap) lines.push_back({"サブキー：", "トラップ切替"});
  if (defense) lines.push_back({"サブキー：", "迎撃開始"});
  if (attack) lines.push_back({"サブキー：", "攻撃開始"});
  // Listed in every state unless the map is read-only, and the action text follows the current
  // HighSpeedMode.
  if (!m.isReadOnly) lines.push_back({"スキップキー：", HighSpeedMode ? "加速モードOFF" : "加速モードON"});
  if (attack) lines.push_back({"キャンセルキー：", "移動取消"});
  return lines;
}

bool ShowsOperatingGuide(const GlobalMapScene& m) {
  const MapInfo& info = m.mapInfo;
  switch (info.mapCursorStateType) {
    case PartyMoving:
    case PhaseChanging:
    case Healing:
    case MissionStarting: return false;
    case BattleConfirmation: return true;  // the defence too, in the enemy phase
    // Other states show the guide only in the player phase, and not on a tick where the clock has
    // just been reset to zero.
    default: return info.clock != 0 && info.phase == Player;
  }
}

int GuideActionX(const GlobalMapScene& m) {
  const MapInfo& info = m.mapInfo;
  const bool attack = info.mapCursorStateType == BattleConfirmation && !info.confirmationState.isDefense;
  // This gives 1110 in the attack confirmation and 1090 otherwise.
  return 960 + (attack ? 150 : 130);
}

void DrawOperatingGuide(GlobalMapScene& m, platform::Image& screen) {
  if (!ShowsOperatingGuide(m)) return;
  const std::vector<GuideLine> lines = OperatingGuideLines(m);
  // With no lines, no box is drawn either.
  if (lines.empty()) return;
  const float n = static_cast<float>(lines.size()) * GuideLineHeight;
  // A box with cut corners, growing by one line height per line.
  platform::Path box;
  // For example, three lines give n = 60, so the box spans y 621 to 686 and x 955 to 1265, with
  // its corners cut by 5 pixels.
  box.MoveTo(960, 621);
  box.LineTo(955, 626);
  box.LineTo(955, 621 + n);
  box.LineTo(960, 626 + n);
  box.LineTo(1260, 626 + n);
  box.LineTo(1265, 621 + n);
  box.LineTo(1265, 626);
  box.LineTo(1260, 621);
  box.Close();
  FillPath(screen, box, GuideBox);

  platform::Face& face = GetGennoMinchoFont(GuideFontSize);
  const int actionX = GuideActionX(m);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Rows sit at y 640, 660, 680 and so on, which keeps each one inside the box drawn above.
    const int y = 640 + GuideLineHeight * static_cast<int>(i);
    platform::DrawText(screen, lines[i].key, face, 960, y, White);
    platform::DrawText(screen, lines[i].action, face, actionX, y, White);
  }
}

}  // namespace vs
