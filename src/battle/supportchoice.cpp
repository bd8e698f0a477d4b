/*
 * Runs the support choice. Update clamps the highlight to the living human members of the player
 * party, moves it with Up and Down, wrapping at either end, and on A or a held left trigger calls
 * Confirm. Confirm stores the chosen unit and its class's support type in the player party's slot,
 * settles the ambush flag and starts the first turn. With no candidates, Update stores an entry
 * with no support and starts the first turn without waiting for input. Draw paints the field and
 * strip, then the menu, the candidates and the highlighted one's explanation.
 */
#include "battle/supportchoice.h"

#include "battle/battlescene.h"
#include "data/img.h"
#include "platform/input.h"
#include "rules/class.h"
#include "shell/audio.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/graphicutil.h"

namespace vs {

namespace {
// The standard layout's front bottom-left button, held, also decides.
bool LeftTriggerHeld() { return platform::PadButtonDuration(6) > 0; }
}  // namespace

void BattleSupportChoiceScene::Confirm() {
  Battle& battle = battleScene->battle;
  Party* player = battle.GetPlayerParty();
  std::vector<Unit*> candidates = player->GetLivingHumanMemberList();
  // Update clamps the index just before calling this, so it falls within the candidate list.
  Unit* owner = candidates[static_cast<size_t>(chosenBattleSupport)];
  BattleSupport& s = battle.battleSupport[static_cast<size_t>(battle.GetPartyIndex(player))];
  s.typ = owner->Class.GetBattleSupportType();
  s.owner = owner;
  s.valid = true;
  PlaySE(SeEnter);
  for (size_t k = 0; k < 2; ++k) {
    const BattleSupport& sk = battle.battleSupport[k];
    Party* pk = battle.party[k];
    Party* otherParty = battle.party[1 - k];
    // A side flips ambushed only when its support is valid, activates Ambush, moves second, and
    // the other party cannot detect ambushes.
    if (sk.valid && sk.JudgeActivation(Ambush) && pk == battle.GetSecondTurnParty() && !otherParty->CanAmbushDetect()) {
      battle.ambushed = !battle.ambushed;
    }
  }
  battleScene->StartFirstTurn();
}

MaybeError BattleSupportChoiceScene::Update() {
  Battle& battle = battleScene->battle;
  Party* player = battle.GetPlayerParty();
  const int64 n = static_cast<int64>(player->GetLivingHumanMemberList().size());
  if (n == 0) {
    BattleSupport& s = battle.battleSupport[static_cast<size_t>(battle.GetPartyIndex(player))];
    // The entry is marked valid with no support type and no owner.
    s = BattleSupport{NoBattleSupport, nullptr, true};
    battleScene->StartFirstTurn();
    return std::nullopt;
  }
  // The list can shrink between frames: an index of 3 with 2 candidates becomes 1.
  chosenBattleSupport = clampInt(chosenBattleSupport, 0, n - 1);
  const AbstractGamePad& pad = conf.Pad;
  if (pad.IsJustKeyPressed(Up)) {
    // Adding n keeps the value non-negative: Up from 0 with 3 candidates gives 2.
    chosenBattleSupport = (chosenBattleSupport - 1 + n) % n;
    PlaySE(SeChangeChoice);
  } else if (pad.IsJustKeyPressed(Down)) {
    chosenBattleSupport = (chosenBattleSupport + 1) % n;
    PlaySE(SeChangeChoice);
  } else if (pad.IsJustKeyPressed(A) || LeftTriggerHeld()) {
    Confirm();
  } else if (pad.IsJustKeyPressed(Y)) {
    // The speed toggles only when the battle scene's own check passes.
    if (battleScene->IsCurrentScene()) HighSpeedMode = !HighSpeedMode;
  }
  return std::nullopt;
}

FittedText SupportCandidateName(const Unit& u, int k) {
  // The baseline is 158 + 38 k + 28 (224 for k = 1); the name fits between x 100 and 296, 4 pixels
  // left of the icon.
  return FitText(u.Name, 28, TextAlign::Left, 100, 158 + 38 * k + 28, 100, 300 - 4);
}

void BattleSupportChoiceScene::Draw(platform::Image& screen) {
  battleScene->DrawField(screen);
  battleScene->DrawStrip(screen);
  platform::DrawImageOptions op;
  ApplyWindowOpacity(op);
  screen.DrawImage(data::LoadImage(data::BattleMenu), op);
  const Battle& battle = battleScene->battle;
  Party* player = battle.GetPlayerParty();
  // Without a player party only the field, strip and menu are drawn.
  if (!player) return;
  platform::DrawText(screen, "サポート技能を選択", GetGennoMinchoFont(32), 100, 132, White);
  std::vector<Unit*> candidates = player->GetLivingHumanMemberList();
  platform::Face& face = GetGennoMinchoFont(28);
  for (size_t k = 0; k < candidates.size(); ++k) {
    const Unit* u = candidates[k];
    const int y = 158 + 38 * static_cast<int>(k);
    const Color c = static_cast<int64>(k) == chosenBattleSupport ? Vermilion : White;
    SupportCandidateName(*u, static_cast<int>(k)).Draw(screen, c);
    platform::DrawText(screen, String(u->Class.GetBattleSupportType()), face, 340, y + 28, c);
    platform::DrawImageOptions icon;
    icon.geoM.Translate(300, y + 2);
    screen.DrawImage(data::LoadImage(data::ClassIcon[static_cast<size_t>(u->Class.Typ)]), icon);
  }
  // Draw does not clamp the index, so it is range-checked before use.
  if (chosenBattleSupport >= 0 && chosenBattleSupport < static_cast<int64>(candidates.size())) {
    const Unit* u = candidates[static_cast<size_t>(chosenBattleSupport)];
    platform::DrawText(screen, Explain(u->Class.GetBattleSupportType()), GetGennoMinchoFont(24), 100, 444, White);
  }
  DrawHighSpeedIcon(screen);
}

}  // namespace vs
