/*
 * Runs one battle as a state machine advanced by Update, with t counting updates in the current
 * state. The start hands out experience and opens the support choice. Each turn builds a sub-scene
 * that owns update and draw until it moves the battle on: the player's command choice, or an
 * execution of computer commands. Brave Heart pauses last BraveHeartTime updates. The finish
 * notifies every unit, tells the map the outcome and grants skill experience.
 */
#include "battle/battlescene.h"

#include "battle/animation.h"
#include "battle/commandchoice.h"
#include "battle/execution.h"
#include "battle/sprite.h"
#include "battle/supportchoice.h"
#include "data/img.h"
#include "map/model/globalmapscene.h"
#include "shell/audio.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/logger.h"

namespace vs {

// ---- Scene ----

std::shared_ptr<BattleScene> MakeBattleScene(GlobalMapScene* globalMapScene, Party* attacker, Party* defense) {
  auto b = std::make_shared<BattleScene>();
  b->globalMapScene = globalMapScene;
  b->battle.party = {attacker, defense};
  b->battle.state = BattleStarting;
  b->battle.battleSupport = {BattleSupport{}, BattleSupport{}};
  b->battle.ambushed = false;
  b->partyInfo = InitPartyInfo(b->battle);
  b->t = 0;
  b->playerSkillCount = 0;

  // Boss music plays when it is enabled and either party is a boss. A Turn or Permanent type also
  // sets startBossBattle, and while that flag stands a later non-boss battle keeps the playing
  // track instead of switching to the normal one.
  chapterBgm& bgm = globalMapScene->chapterBgm;
  const bool boss = attacker->isBoss || defense->isBoss;
  if (bgm.useBossBGM && boss) {
    ChangeBgmbyName(bgm.bossBattle);
    if (bgm.bossBgmType == "Turn" || bgm.bossBgmType == "Permanent") bgm.startBossBattle = true;
  } else if (bgm.useBossBGM && bgm.startBossBattle) {
    // The boss track goes on.
  } else {
    ChangeBgmbyName(bgm.normalBattle);
  }
  return b;
}

bool BattleScene::IsCurrentScene() const { return g.scene.get() == this; }

bool BattleScene::StrongVertexBonus(const Party* target) const {
  // The moving party never gets the strong-spot bonus, and neither does a party whose place lies
  // outside the map's spot list.
  if (target == battle.GetMovingParty()) return false;
  const VertexList& spots = *globalMapScene->mapInfo.vertex;
  if (target->place < 0 || target->place >= static_cast<int64>(spots.size())) return false;
  return spots[static_cast<size_t>(target->place)].isStrong;
}

std::vector<Command> BattleScene::AiCommands(Party* acting, Party* target) {
  return acting->GetAiCommand(target, StrongVertexBonus(target));
}

void BattleScene::StartFirstTurn() {
  for (Unit* u : battle.GetFirstTurnParty()->member) u->defend = false;
  for (Unit* u : battle.GetSecondTurnParty()->member) u->defend = true;
  t = 0;
  battle.state = FirstTurnArtsChoosing;
  subscene.reset();
  // Each first-turn unit is notified into a fresh effect map; if any of them becomes
  // brave-hearted, the turn opens with the Brave Heart pause.
  CommandEffectMap m = CommandEffectMap::Make();
  SkillLog log;
  for (Unit* u : battle.GetFirstTurnParty()->member) {
    u->NotifyBattleTurnStart(m, &log);
    const CommandEffect* e = m.Find(u);
    if (e && e->braveHearted) battle.state = FirstTurnBraveHearting;
  }
}

MaybeError BattleScene::Update() {
  if (subscene) {
    // The sub-scene may remove itself while it runs.
    std::shared_ptr<Scene> running = subscene;
    return running->Update();
  }
  // States compare the count from before this update, so a pause of BraveHeartTime 60 ends on the
  // 60th update, when u is 59.
  const int64 u = t;
  t += 1;
  switch (battle.state) {
    case BattleStarting: {
      if (battle.IsPlayerBattle()) battle.GetNotPlayerParty()->GiveExp(*battle.GetPlayerParty(), ExpEventBattle);
      if (!battle.IsPlayerBattle()) {
        battle.battleSupport[0].valid = false;
        battle.battleSupport[1].valid = false;
        StartFirstTurn();
      } else {
        // In a player battle only the other party's support is cleared before the player picks
        // theirs.
        const size_t other = battle.party[0] == battle.GetPlayerParty() ? 1 : 0;
        battle.battleSupport[other].valid = false;
        subscene = std::make_shared<BattleSupportChoiceScene>(this);
      }
      break;
    }
    case FirstTurnBraveHearting:
      if (u == BraveHeartTime - 1) {
        battle.state = FirstTurnArtsChoosing;
        t = 0;
      }
      break;
    case FirstTurnArtsChoosing:
    case SecondTurnArtsChoosing: {
      const bool first = battle.state == FirstTurnArtsChoosing;
      // Only the second turn checks for a fallen side; the first turn always runs.
      if (!first && !battle.IsEveryPartyAlive()) {
        battle.state = BattleFinalizing;
        t = 0;
        break;
      }
      Party* acting = first ? battle.GetFirstTurnParty() : battle.GetSecondTurnParty();
      Party* target = first ? battle.GetSecondTurnParty() : battle.GetFirstTurnParty();
      if (battle.IsPlayerBattle() && acting == battle.GetPlayerParty()) {
        auto choice = std::make_shared<BattleCommandChoiceScene>(this, acting);
        choice->Initialize();
        subscene = choice;
      } else {
        subscene = std::make_shared<BattleCommandExecScene>(AiCommands(acting, target), this);
      }
      battle.state = first ? FirstTurn : SecondTurn;
      break;
    }
    case FirstTurn:
    case SecondTurn:
      // The turn's sub-scene leaves these states itself.
      break;
    case SecondTurnBraveHearting:
      if (u == BraveHeartTime - 1) {
        Info("ブレイブハート！");
        battle.state = SecondTurnArtsChoosing;
        t = 0;
      }
      break;
    case BattleFinalizing:
      t = 0;
      battle.state = FinishedBattle;
      break;
    case FinishedBattle: {
      for (Party* p : {battle.GetFirstTurnParty(), battle.GetSecondTurnParty()}) {
        const BattleSupport& support = battle.GetBattleSupportOf(p);
        CommandEffectMap m = CommandEffectMap::Make();
        for (Unit* member : p->member) member->NotifyBattleEnd(support, m);
      }
      // The attacker wins exactly when every unit of party[1], the defender, is dead.
      const bool attackerWin = battle.party[1]->IsAllDead();
      globalMapScene->FinishedBattle(attackerWin);
      if (battle.IsPlayerBattle()) {
        battle.GetNotPlayerParty()->GiveExpBySkillCount(*battle.GetPlayerParty(), playerSkillCount);
      }
      break;
    }
    default:
      Unreachable("Unreachable here!");
  }
  return std::nullopt;
}

void BattleScene::DrawField(platform::Image& screen) const {
  screen.DrawImage(globalMapScene->battleBackground, {});
  DrawStandingUnits(screen, battle);
}

void BattleScene::DrawStrip(platform::Image& screen) const {
  DrawGaugeField(screen);
  screen.DrawImage(data::LoadImage(data::GaugeFieldFrame), {});
  partyInfo.Draw(screen);
}

void BattleScene::Draw(platform::Image& screen) {
  if (subscene) {
    subscene->Draw(screen);
    return;
  }
  // Without a sub-scene, a Brave Heart pause shows its banner on the side of the party whose pause
  // it is.
  screen.DrawImage(globalMapScene->battleBackground, {});
  DrawStrip(screen);
  DrawStandingUnits(screen, battle);
  Party* p = nullptr;
  if (battle.state == FirstTurnBraveHearting) p = battle.GetFirstTurnParty();
  if (battle.state == SecondTurnBraveHearting) p = battle.GetSecondTurnParty();
  if (p) DrawBraveHeart(screen, *this, t, p == battle.GetLeftParty());
}

}  // namespace vs
