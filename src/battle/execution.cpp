/*
 * Update moves t and the status on each frame: CommandExecuting, then Focusing, then Covering
 * (only for covering commands), then AttackExecuting, then CoverFinalizing (only for covering
 * commands), then Defocusing. The command's effect map, filled by StartCommand, is all that
 * ApplyCommand later writes onto the units. Finalize and StartSecondTurn can drop this scene from
 * battleScene->subscene, so neither touches this object afterwards.
 */
#include "battle/execution.h"

#include <algorithm>

#include "battle/animation.h"
#include "battle/battlescene.h"
#include "data/img.h"
#include "map/model/globalmapscene.h"
#include "shell/audio.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/logger.h"

namespace vs {

Command* BattleCommandExecScene::GetCurrentCommand() {
  if (commandIndex < 0 || commandIndex >= static_cast<int64>(commandList.size())) return nullptr;
  return &commandList[static_cast<size_t>(commandIndex)];
}

MaybeError BattleCommandExecScene::Update() {
  if (conf.Pad.IsJustKeyPressed(Y) && battleScene->IsCurrentScene()) HighSpeedMode = !HighSpeedMode;
  // A reset t becomes 1 on the next update whatever the speed, so every status counts from 1;
  // later updates add GetSpeed().
  t = t == 0 ? 1 : t + GetSpeed();
  battleScene->partyInfo.Update();
  battleSceneEffectList.Update();

  switch (status) {
    case CommandExecuting: {
      Command* c = GetCurrentCommand();
      // An empty list, or an index past its end, goes straight to Finalize.
      if (!c) {
        Finalize();
        break;
      }
      StartCommand(*c);
      status = Focusing;
      t = 0;
      break;
    }
    case Focusing:
      if (t >= FocusingTime) {
        status = GetCurrentCommand()->isCovering() ? Covering : AttackExecuting;
        t = 0;
      }
      break;
    case Covering:
      if (t >= CoveringTime) {
        status = AttackExecuting;
        t = 0;
      }
      break;
    case AttackExecuting:
      // Odd frames only in high-speed mode: the results land on 31 there.
      if (t == ArtEffectTime || (HighSpeedMode && t == ArtEffectTime + 1)) {
        ApplyCommand(*GetCurrentCommand());
      } else if (t >= AttackExecutingTime) {
        status = GetCurrentCommand()->isCovering() ? CoverFinalizing : Defocusing;
        t = 0;
      }
      break;
    case CoverFinalizing:
      if (t >= CoverFinalizingTime) {
        status = Defocusing;
        t = 0;
      }
      break;
    case Defocusing:
      if (t >= DefocusingTime) Finalize();
      break;
    default:
      Unreachable("unreachable here");
  }
  return std::nullopt;
}

void BattleCommandExecScene::StartCommand(Command& c) {
  Battle& battle = battleScene->battle;
  Unit* u = c.from;
  Info("%sは「%s」する", u->Name, c.art.Name);
  // A fired Unguardian sets canRetarget to false for this command.
  if (u->JudgeSkillActivation(Unguardian, &c.skillLog).fired) c.canRetarget = false;
  auto [attacker, defender] = battle.GetCurrentAttackerDefenderParty();

  // A paralysed attacker loses its turn when Intn(100) is below 30, that is 30% of the time. Its
  // targets are cleared, so the dead-target swap below finds nothing.
  if (u->status[Paralyzed].isValid && random.Intn(100) < 30) {
    c.effect.Paralyzed(u);
    c.target.clear();
  }
  // Only a single target is swapped: a dead one is replaced by a random living defender. Area
  // commands keep their dead entries and skip them in the loop below.
  if (c.target.size() == 1 && c.target[0] != nullptr && c.target[0]->hitPoint == 0) {
    c.target[0] = defender->GetOneLivingMemberAtRandom();
  }
  const BattleSupport& ds = battle.GetBattleSupportOf(defender);
  // On a 25% roll after the defender's Reflex Action support activates, the attacker is shocked at
  // once (degree and level 0) and hits nobody. The shock is also put in the effect map, so
  // ApplyCommand shows it.
  if (ds.JudgeActivation(ReflexAction) && random.Float64() < 0.25) {
    Info("%sの反応射撃が発動", ds.owner->Name);
    Info("%sはショック状態になった", u->Name);
    c.effect.Reflecting(ds.owner);
    c.effect.Reflected(u);
    Abnormity shock;
    shock.isValid = true;
    shock.abnormality = 0;
    shock.skillLevel = 0;
    u->status[Shocked] = shock;
    c.effect.Abnormity(u, Shocked, shock);
    c.target.clear();
  }

  if (c.target.empty()) {
    Info("%sは痺れている！", u->Name);
  } else if (c.target.size() == 1) {
    Info("単体攻撃！（or 全体攻撃だけど相手が一人！）");
  } else {
    Info("全体攻撃！");
  }
  const BattleSupport& as = battle.GetBattleSupportOf(attacker);
  // Resolution may append nothing to the list, but copy it to be safe with what it reads.
  const std::vector<Unit*> targets = c.target;
  for (Unit* v : targets) {
    if (v != nullptr && v->hitPoint > 0) v->ReceiveCommand(c, as, ds);
  }
}

namespace {

// The side, index and party size of a unit on screen; false when it stands on neither side.
bool FindOnScreen(const Battle& b, const Unit* v, bool& isLeft, int64& m, int64& n, const Party*& p) {
  for (int64 s = 0; s < 2; ++s) {
    const Party* side = b.GetLeftRightParty(s);
    for (size_t i = 0; i < side->member.size(); ++i) {
      if (side->member[i] == v) {
        isLeft = s == 0;
        m = static_cast<int64>(i);
        n = static_cast<int64>(side->member.size());
        p = side;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void BattleCommandExecScene::ApplyCommand(Command& c) {
  Battle& battle = battleScene->battle;
  const bool playerBattle = battle.IsPlayerBattle();
  Party* player = battle.GetPlayerParty();
  Party* other = battle.GetNotPlayerParty();
  // The art's use is spent here, at the effect frame, not when the command started.
  c.from->Use(c.art);

  int64 k = 0;
  for (auto& [v, e] : c.effect) {
    v->hitPoint = std::max<int64>(0, v->hitPoint + e.hpDiff);
    // In a player battle, every entry left at 0 plays the death sound. A fallen unit outside the
    // player party also earns the player party kill experience.
    if (v->hitPoint == 0 && playerBattle) {
      if (!player->Contains(v)) other->GiveExp(*player, ExpEventKill);
      PlaySEdelay(SeDeath, 400);
    }

    for (int64 i = 0; i < AbnormityTypeCount; ++i) {
      const Abnormity& got = e.abnormity[static_cast<size_t>(i)];
      if (!got.isValid) continue;
      Abnormity& own = v->status[static_cast<size_t>(i)];
      int64 degree = got.abnormality;
      int64 level = got.skillLevel;
      // An existing state keeps the higher degree: an own 3 against an incoming 2 stays 3. The
      // level comes from the incoming state, except for the seal, where the higher level also
      // stays.
      if (own.isValid && own.abnormality > degree) {
        Info("現在の%sの異常度（%d）がスキルの異常度（%d）より高い", String(static_cast<AbnormityType>(i)),
             own.abnormality, got.abnormality);
        degree = own.abnormality;
      }
      if (i == SkillSealed && own.isValid && own.skillLevel > level) {
        Info("現在の封印レベル（%d）がスキルの封印レベル（%d）より高い", own.skillLevel, got.skillLevel);
        level = own.skillLevel;
      }
      own.isValid = true;
      own.abnormality = degree;
      own.skillLevel = level;
      // Experience is granted once per valid incoming state, whichever side received it.
      if (playerBattle) other->GiveExp(*player, ExpEventAbnormity);
    }

    bool isLeft = false;
    int64 m = 0, n = 0;
    const Party* side = nullptr;
    if (!FindOnScreen(battle, v, isLeft, m, n, side)) continue;
    auto [x, y] = GetUnitDrawnPlace(isLeft, m, n);
    // A coverer's pop-ups appear at its cover place. The first member of its side marked covered
    // gives the spot returned by GetCovererDrawnPlace at 1.
    if (e.isCovering) {
      for (size_t j = 0; j < side->member.size(); ++j) {
        const CommandEffect* f = c.effect.Find(side->member[j]);
        if (f && f->isCovered) {
          std::tie(x, y) = GetCovererDrawnPlace(isLeft, m, static_cast<int64>(j), n, 1);
          break;
        }
      }
    }
    if (e.isCovered) continue;
    // These outcomes show no damage number, and only reflecting and prideOfMordex play a sound.
    if (e.isReflected || e.isReflecting || e.isSpoiled || e.isParalyzed || e.prideOfMordex) {
      if (e.isReflecting) {
        PlaySE(SeAttackBow);
      } else if (e.prideOfMordex) {
        PlaySE(SeAttackAxe);
      }
    } else {
      battleSceneEffectList.Append(MakeCharacterDamagePopupEffect(x, y, LightGreen, e.damage));
      // k counts damage pop-ups so that their sounds are staggered: the third plays with delay
      // 240. A damage of 0 plays the miss sound.
      PlaySEdelay(e.damage != 0 ? SearchSeByArtName(c.art.Name) : SeMiss, static_cast<int>(120 * k));
      ++k;
    }
    for (int64 i = 0; i < AbnormityTypeCount; ++i) {
      if (e.abnormity[static_cast<size_t>(i)].isValid) {
        battleSceneEffectList.Append(MakeCharacterStatePopupEffect(x, y, static_cast<AbnormityType>(i)));
      }
    }
  }

  // Each skill log entry whose unit is in a player-camp party adds 1; the break stops an entry
  // from counting twice.
  for (const SkillLogEntry& s : c.skillLog.list) {
    for (Party* p : battle.party) {
      if (IsPlayer(p->camp) && p->Contains(s.unit)) {
        battleScene->playerSkillCount += 1;
        break;
      }
    }
  }
}

void BattleCommandExecScene::Finalize() {
  Battle& battle = battleScene->battle;
  t = 0;
  commandIndex += 1;
  status = CommandExecuting;
  // If commands remain and every party is alive, the next update starts the next command.
  if (commandIndex < static_cast<int64>(commandList.size()) && battle.IsEveryPartyAlive()) return;
  if (battle.state == FirstTurn && battle.IsEveryPartyAlive()) {
    StartSecondTurn();
    return;
  }
  if (battle.state != FirstTurn && battle.state != SecondTurn) Unreachable("unreachable here");
  // The turns end here. Resetting the sub-scene is done last, because it may end this object.
  commandIndex = 0;
  battle.state = BattleFinalizing;
  battleScene->t = 0;
  battleScene->subscene.reset();
}

void BattleCommandExecScene::StartSecondTurn() {
  Battle& battle = battleScene->battle;
  commandIndex = 0;
  battle.state = SecondTurnArtsChoosing;
  battleScene->t = 0;
  BattleScene* bs = battleScene;
  // Removing the sub-scene may end this object: only bs is used from here on.
  std::shared_ptr<Scene> keep = bs->subscene;
  bs->subscene.reset();
  CommandEffectMap m = CommandEffectMap::Make();
  SkillLog log;
  for (Unit* u : bs->battle.GetSecondTurnParty()->member) {
    // Each second-turn member is told the turn begins, using a fresh effect map and log that are
    // then discarded. One brave-hearted member is enough to switch the state.
    u->NotifyBattleTurnStart(m, &log);
    const CommandEffect* e = m.Find(u);
    if (e && e->braveHearted) bs->battle.state = SecondTurnBraveHearting;
  }
}

void BattleCommandExecScene::Draw(platform::Image& screen) { DrawCommandExecution(screen, *this); }

}  // namespace vs
