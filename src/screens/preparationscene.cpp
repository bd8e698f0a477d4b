/*
 * The menu shown before a sortie. Update resets every unit's status on the first frame, moves the
 * highlighted entry with Up and Down, jumps to Go on Y and passes A to Decide. Decide either opens
 * another screen with this menu as the scene to come back to, or sends the map into its map check
 * or its sortie. Draw lays the panel, the chapter's goal lines and the six entries over the map's
 * base screen. The two makers differ only in the entry they start on: NewPreparationScene picks
 * the map check when returning from that map's check, which is recorded in mapUnderCheck, and
 * NewChainPreparationScene restores a shared remembered entry and keeps it written.
 */
#include "screens/preparationscene.h"

#include <string>

#include "campaign/chapterinfo.h"
#include "data/img.h"
#include "map/draw.h"
#include "map/mapflow.h"
#include "map/maphooks.h"
#include "shell/color.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/logger.h"
#include "shell/input.h"
#include "screens/organizationscene.h"
#include "screens/saveloadscene.h"
#include "screens/settingsscene.h"
#include "screens/tipsscene.h"

namespace vs {

namespace {

// The map whose check was opened from the menu. The map hands back through
// the same maker as the chapter chain, so this tells the two apart.
std::weak_ptr<GlobalMapScene> mapUnderCheck;

// A null scene means the screen cannot open. In that case the unable sound plays and the current
// scene stays as it is.
void OpenOrRefuse(const std::shared_ptr<Scene>& s, const std::function<void(const SoundInfo&)>& playSE) {
  if (!s) {
    playSE(SeUnable);
    return;
  }
  playSE(SeEnter);
  g.scene = s;
}

}  // namespace

std::string_view String(PreparationMenu m) {
  switch (m) {
    case PreparationMenu::PartyOrganization:
      return "編成／成長";
    case PreparationMenu::MapCheck:
      return "マップ確認";
    case PreparationMenu::GoToConfig:
      return "設定";
    case PreparationMenu::GoToTips:
      return "TIPS";
    case PreparationMenu::Save:
      return "セーブ";
    case PreparationMenu::Go:
      return "出撃！";
  }
  // Reached only for a value outside the six enumerators, which gets empty text.
  return "";
}

MaybeError PreparationScene::Update() {
  MapInfo& mi = globalMapScene->mapInfo;
  // t is 0 only before the first update, so statuses are reset once for each scene object, not
  // every frame.
  if (t == 0) {
    for (Party* p : mi.GetAllPartyList()) {
      for (Unit* u : p->member) u->ResetStatus();
    }
  }
  t += 1;
  const AbstractGamePad& pad = conf.Pad;
  // c is read before any change. Adding Count - 1 keeps the dividend non-negative: Up from
  // PartyOrganization gives (0 + 6 - 1) % 6 = 5, which is Go.
  const int64 c = static_cast<int64>(chosenMenu);
  if (pad.IsJustKeyPressed(A)) {
    Decide();
  } else if (pad.IsJustKeyPressed(Y)) {
    chosenMenu = PreparationMenu::Go;
    playSE(SeChangeChoice);
  } else if (pad.IsKeyLongPressed(Up)) {
    chosenMenu = static_cast<PreparationMenu>((c + PreparationMenuCount - 1) % PreparationMenuCount);
    playSE(SeChangeChoice);
  } else if (pad.IsKeyLongPressed(Down)) {
    chosenMenu = static_cast<PreparationMenu>((c + 1) % PreparationMenuCount);
    playSE(SeChangeChoice);
  }
  // Written every frame, so the shared entry is current however the scene is left.
  if (rememberedEntry) *rememberedEntry = static_cast<int64>(chosenMenu);
  return std::nullopt;
}

void PreparationScene::Decide() {
  GlobalMapScene& m = *globalMapScene;
  MapInfo& mi = m.mapInfo;
  switch (chosenMenu) {
    case PreparationMenu::PartyOrganization: {
      playSE(SeEnter);
      for (Party* p : mi.GetAllPartyList()) p->hasMoved = false;
      // Without a rosterUnits hook the organization screen gets an empty roster.
      std::vector<Unit*> units = mapHooks.rosterUnits ? mapHooks.rosterUnits(m.gameState) : std::vector<Unit*>{};
      auto s = MakeOrganizationScene(std::move(units), mi.party[Player], 0, false, shared_from_this());
      s->gameState = m.gameState;
      g.scene = s;
      return;
    }
    case PreparationMenu::MapCheck:
      playSE(SeEnter);
      // The check shows the map outside the mission and read-only, on the player's phase at clock
      // 0 with the player's parties unmoved.
      m.isInMission = false;
      m.isReadOnly = true;
      mi.mapCursorStateType = FocusVertex;
      mi.phase = Player;
      mi.clock = 0;
      for (Party& p : mi.party[Player]) p.hasMoved = false;
      // Read and cleared by NewPreparationScene when the map hands back. The pointer is weak, so
      // this record does not keep the map alive.
      mapUnderCheck = globalMapScene;
      m.ReturnToMap(false);
      return;
    case PreparationMenu::GoToConfig:
      // A hook-made config scene takes precedence over the default one. Either way, a null result
      // is refused.
      OpenOrRefuse(mapHooks.makeConfigScene ? mapHooks.makeConfigScene(shared_from_this())
                                            : NewConfigScene(shared_from_this()),
                   playSE);
      return;
    case PreparationMenu::GoToTips:
      OpenOrRefuse(mapHooks.makeTipsScene ? mapHooks.makeTipsScene(shared_from_this())
                                          : NewTipsScene(shared_from_this()),
                   playSE);
      return;
    case PreparationMenu::Save:
      // Null while the save screen cannot open.
      OpenOrRefuse(NewSaveLoadScene(true, false, shared_from_this()), playSE);
      return;
    case PreparationMenu::Go:
      Sortie();
      return;
  }
}

void PreparationScene::Sortie() {
  GlobalMapScene& m = *globalMapScene;
  // When the free function returns false, this menu stays current and nothing more is done here.
  if (!vs::Sortie(m, playSE)) return;
  m.ReturnToMap(false);
}

void PreparationScene::Draw(platform::Image& screen) {
  GlobalMapScene& m = *globalMapScene;
  // Drawn back to front: base screen, markers, the panel at window opacity, then the text.
  screen.DrawImage(GetBaseScreen(m), {});

  // The markers as they stand, never darkened: the menu shows no turn.
  DrawPartyMarkers(m.mapInfo, screen, MarkerView::AsTheyStand);

  platform::DrawImageOptions panel;
  ApplyWindowOpacity(panel);
  screen.DrawImage(data::LoadImage(data::Preparation), panel);

  auto centred = [&](std::string_view text, int size, int baseline, Color c) {
    platform::Face& face = GetGennoMinchoFont(size);
    platform::DrawText(screen, text, face, CenteredTextX(face, text, 30, 240), baseline, c);
  };
  FillRectangle(screen, 54, 45, 192, 1, White);
  centred("出撃準備", 40, 90, White);
  centred("クリア条件　" + m.clearTarget, 20, 117, White);
  // Only the first entry of targetClearTurn is shown.
  centred(Sprintf("目標クリアターン　%d", GetChapterInfo(m).targetClearTurn[0]), 20, 139, White);
  FillRectangle(screen, 54, 148, 192, 1, White);
  for (int64 j = 0; j < PreparationMenuCount; ++j) {
    const auto item = static_cast<PreparationMenu>(j);
    // Entries sit 41 pixels apart from baseline 199, so Go (5) is drawn at 199 + 205 = 404.
    centred(String(item), 25, 199 + 41 * static_cast<int>(j), item == chosenMenu ? Vermilion : White);
  }
}

std::shared_ptr<Scene> NewPreparationScene(GlobalMapScene& m) {
  auto s = std::make_shared<PreparationScene>(std::static_pointer_cast<GlobalMapScene>(m.shared_from_this()));
  // Leaving the check of this map (not a sortie from it) comes back here.
  if (mapUnderCheck.lock().get() == &m && !m.isInMission) s->chosenMenu = PreparationMenu::MapCheck;
  // Cleared on every call, so an old record cannot highlight the map check on a later opening.
  mapUnderCheck.reset();
  return s;
}

std::shared_ptr<Scene> NewChainPreparationScene(GlobalMapScene& m, std::shared_ptr<int64> rememberedEntry) {
  auto s = std::make_shared<PreparationScene>(std::static_pointer_cast<GlobalMapScene>(m.shared_from_this()));
  if (rememberedEntry) {
    const int64 e = *rememberedEntry;
    // Values out of range, such as -1 or 6, are ignored and the menu starts on the first entry.
    if (e >= 0 && e < PreparationMenuCount) s->chosenMenu = static_cast<PreparationMenu>(e);
  }
  // Stored even when null. Update writes through it only when it is non-null.
  s->rememberedEntry = std::move(rememberedEntry);
  return s;
}

}  // namespace vs
