/*
 * Lets the player pick one command for each able unit of the acting party, in member order. Each
 * unit goes through two phases: first an art from its arm's list, then a target in the other
 * party. Decide moves a phase forward, and Cancel moves one back or reopens the previous unit.
 * chosenCommand holds one command per finished unit plus any command waiting for a target. After
 * the last unit, arm experience is granted and the commands move into an execution scene that
 * replaces this one as the battle's sub-scene.
 */
#include "battle/commandchoice.h"

#include <algorithm>
#include <cstdlib>

#include "battle/battlescene.h"
#include "battle/execution.h"
#include "data/img.h"
#include "platform/input.h"
#include "shell/audio.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/logger.h"

namespace vs {

namespace {
// Holding pad button 6 counts as A on every update, so it decides each choice in turn while held.
bool LeftTriggerHeld() { return platform::PadButtonDuration(6) > 0; }

int64 UsedCount(const Unit& u, const Art& a) {
  auto it = u.artCount.find(a.Id);
  return it == u.artCount.end() ? 0 : it->second;
}

// The row last decided for the unit's name, when it lies in the unit's list
// for arm; else 0. Rows outlive a new game, whose units may know fewer arts.
int64 RememberedRow(Unit& u, Arm arm) {
  auto it = lastChosenMenuIndex.find(u.Name);
  if (it == lastChosenMenuIndex.end()) return 0;
  const int64 len = static_cast<int64>(u.GetArtList(arm).size());
  return it->second >= 0 && it->second < len ? it->second : 0;
}
}  // namespace

int64 ArtMaxCount(const Unit& u, const Art& a) {
  // The maximum depends on the unit's level in the art's arm; an arm outside the table uses rank
  // 0.
  const int64 rank = a.Arm >= 0 && a.Arm < ArmCount ? u.ArmLevel[static_cast<size_t>(a.Arm)] : 0;
  return a.GetMaxCount(rank);
}

int64 ArtUsesLeft(const Unit& u, const Art& a) { return ArtMaxCount(u, a) - UsedCount(u, a); }

bool BattleCommandChoiceScene::IsAble(const Unit& u) { return u.hitPoint > 0 && !u.IsStunned() && u.CanAttack(); }

Party* BattleCommandChoiceScene::TargetParty() const {
  const Battle& b = battleScene->battle;
  // During FirstTurn the second-turn party is the target; in any other state the first-turn party
  // is.
  return b.state == FirstTurn ? b.GetSecondTurnParty() : b.GetFirstTurnParty();
}

// Scans strictly after from and returns -1 when no able unit follows; NextAble(-1) finds the
// first.
int64 BattleCommandChoiceScene::NextAble(int64 from) const {
  for (int64 i = from + 1; i < static_cast<int64>(party->member.size()); ++i) {
    if (IsAble(*party->member[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

int64 BattleCommandChoiceScene::PreviousAble(int64 from) const {
  for (int64 i = from - 1; i >= 0; --i) {
    if (IsAble(*party->member[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

void BattleCommandChoiceScene::SelectUnit(Unit* u) {
  chosenArm = u->EquipArm;
  chosenMenuIndex = RememberedRow(*u, chosenArm);
}

void BattleCommandChoiceScene::Initialize() {
  currentMemberIndex = NextAble(-1);
  // With no able unit the index stays -1, and the next Update hands the empty command list
  // straight to execution.
  if (currentMemberIndex >= 0) SelectUnit(party->member[static_cast<size_t>(currentMemberIndex)]);
}

std::vector<Art*> BattleCommandChoiceScene::CurrentArtList() {
  Unit* u = party->member[static_cast<size_t>(currentMemberIndex)];
  std::vector<Art*> list = u->GetArtList(chosenArm);
  if (!list.empty()) return list;
  // An arm without arts is never left highlighted: the first usable arm
  // that has some takes its place.
  std::vector<Arm> arms = u->GetUsableArm();
  for (Arm arm : arms) {
    list = u->GetArtList(arm);
    if (list.empty()) continue;
    chosenArm = arm;
    chosenMenuIndex = 0;
    return list;
  }
  // When no usable arm has an art, the unit and arm are logged and the process exits.
  Error("無限ループ：%s, %s", u->Name, String(arms.empty() ? chosenArm : arms.front()));
  std::exit(1);
}

void BattleCommandChoiceScene::FirstLivingTarget() {
  // Only an index of 0, the value set at each phase change, is moved: it jumps to the first living
  // target, or stays 0 when nobody lives. Draw calls this too, so the cursor is placed before the
  // first decide.
  if (chosenMenuIndex != 0) return;
  const Party* tp = TargetParty();
  for (size_t i = 0; i < tp->member.size(); ++i) {
    if (tp->member[i]->hitPoint > 0) {
      chosenMenuIndex = static_cast<int64>(i);
      return;
    }
  }
}

void BattleCommandChoiceScene::MoveTarget(int64 step) {
  const Party* tp = TargetParty();
  const int64 n = static_cast<int64>(tp->member.size());
  for (int64 k = 1; k <= n; ++k) {
    // Tries members step, 2×step and so on away, wrapping, with the cursor's own member last:
    // three targets at 0 with step -1 try 2, then 1, then 0. With nobody alive the cursor stays
    // put. Resetting t makes the blinking cursor show at once.
    const int64 i = ((chosenMenuIndex + step * k) % n + n) % n;
    if (tp->member[static_cast<size_t>(i)]->hitPoint > 0) {
      chosenMenuIndex = i;
      break;
    }
  }
  t = 0;
}

void BattleCommandChoiceScene::MoveArm(int64 step) {
  Unit* u = party->member[static_cast<size_t>(currentMemberIndex)];
  std::vector<Arm> arms = u->GetUsableArm();
  if (arms.empty()) return;
  const int64 n = static_cast<int64>(arms.size());
  auto it = std::find(arms.begin(), arms.end(), chosenArm);
  // An arm missing from the usable list counts as the first, then moves by step with wrapping (two
  // arms at 1 plus 1 gives 0); the menu row is clamped into the new arm's list.
  const int64 at = it == arms.end() ? 0 : static_cast<int64>(it - arms.begin());
  chosenArm = arms[static_cast<size_t>(((at + step) % n + n) % n)];
  const int64 len = static_cast<int64>(u->GetArtList(chosenArm).size());
  chosenMenuIndex = len == 0 ? 0 : clampInt(chosenMenuIndex, 0, len - 1);
}

void BattleCommandChoiceScene::Decide() {
  PlaySE(SeEnter);
  Unit* u = party->member[static_cast<size_t>(currentMemberIndex)];
  // Art phase: a row outside the list, or an art with no uses left, is refused with the unable
  // sound. Otherwise the command is built without targets, the unit's arm and row are remembered,
  // and the target phase starts at row 0.
  if (!isChoosingTarget) {
    std::vector<Art*> list = CurrentArtList();
    if (chosenMenuIndex < 0 || chosenMenuIndex >= static_cast<int64>(list.size())) {
      PlaySE(SeUnable);
      return;
    }
    Art* a = list[static_cast<size_t>(chosenMenuIndex)];
    if (UsedCount(*u, *a) >= ArtMaxCount(*u, *a)) {
      PlaySE(SeUnable);
      return;
    }
    Command c;
    c.commandType = CommandTypeEnemyAttack;
    c.canRetarget = a->CanRetarget;
    c.art = *a;
    c.from = u;
    c.fromParty = party;
    c.targetParty = TargetParty();
    c.strongVertexBonus = battleScene->StrongVertexBonus(c.targetParty);
    c.effect = CommandEffectMap::Make();
    u->EquipArm = a->Arm;
    lastChosenMenuIndex[u->Name] = chosenMenuIndex;
    chosenCommand.push_back(std::move(c));
    chosenMenuIndex = 0;
    isChoosingTarget = true;
    t = 0;
    return;
  }
  Command& c = chosenCommand.back();
  FirstLivingTarget();
  if (UsedCount(*u, c.art) >= ArtMaxCount(*u, c.art)) {
    Warn("アーツ使用回数0なのにターゲット選択に辿り着いたのは意図されていない挙動");
    return;
  }
  Party* tp = TargetParty();
  // A one-enemy art takes the member under the cursor; any other target kind takes every living
  // member of the target party.
  if (c.art.Target == OneEnemy) {
    if (chosenMenuIndex >= 0 && chosenMenuIndex < static_cast<int64>(tp->member.size())) {
      c.target.push_back(tp->member[static_cast<size_t>(chosenMenuIndex)]);
    }
  } else {
    for (Unit* v : tp->member) {
      if (v->hitPoint > 0) c.target.push_back(v);
    }
  }
  isChoosingTarget = false;
  chosenMenuIndex = 0;
  // The next able unit gets its own choice; after the last one the collected commands go to
  // execution.
  currentMemberIndex = NextAble(currentMemberIndex);
  if (currentMemberIndex < 0) {
    TransitionToBattleCommandExecScene();
    return;
  }
  SelectUnit(party->member[static_cast<size_t>(currentMemberIndex)]);
}

void BattleCommandChoiceScene::Cancel() {
  Unit* u = party->member[static_cast<size_t>(currentMemberIndex)];
  // In the target phase, Cancel only drops the command waiting for a target and returns to this
  // unit's art list at its remembered row.
  if (isChoosingTarget) {
    isChoosingTarget = false;
    chosenCommand.pop_back();
    chosenArm = u->EquipArm;
    chosenMenuIndex = RememberedRow(*u, chosenArm);
    PlaySE(SeCancel);
    return;
  }
  if (chosenCommand.empty()) {
    PlaySE(SeUnable);
    return;
  }
  // Otherwise the previous unit's finished command is removed and that unit chooses again. Each
  // finished command belongs to an able unit before the current one, so a non-empty list always
  // has one to return to.
  chosenCommand.pop_back();
  currentMemberIndex = PreviousAble(currentMemberIndex);
  if (currentMemberIndex < 0) Unreachable("UNREACHABLE!");
  SelectUnit(party->member[static_cast<size_t>(currentMemberIndex)]);
  PlaySE(SeCancel);
}

MaybeError BattleCommandChoiceScene::Update() {
  t += 1;
  if (currentMemberIndex == -1) {
    TransitionToBattleCommandExecScene();
    return std::nullopt;
  }
  const AbstractGamePad& pad = conf.Pad;
  // One input acts per update, in this order of priority; Up wins over Down when both are held.
  if (pad.IsJustKeyPressed(A) || LeftTriggerHeld()) {
    Decide();
  } else if (pad.IsJustKeyPressed(B)) {
    Cancel();
  } else if (pad.IsJustKeyPressed(Y)) {
    if (battleScene->IsCurrentScene()) HighSpeedMode = !HighSpeedMode;
  } else if (pad.IsKeyLongPressed(Up) || pad.IsKeyLongPressed(Down)) {
    const int64 step = pad.IsKeyLongPressed(Up) ? -1 : 1;
    PlaySE(SeChangeChoice);
    if (isChoosingTarget) {
      MoveTarget(step);
    } else {
      const int64 n = static_cast<int64>(CurrentArtList().size());
      // Rows wrap, so Up from row 0 goes to the last art.
      chosenMenuIndex = ((chosenMenuIndex + step) % n + n) % n;
    }
  } else if (pad.IsKeyLongPressed(Left) || pad.IsKeyLongPressed(L)) {
    PlaySE(SeChangeChoice);
    if (isChoosingTarget) {
      MoveTarget(-1);
    } else {
      MoveArm(-1);
    }
  } else if (pad.IsKeyLongPressed(Right) || pad.IsKeyLongPressed(R) || pad.IsKeyLongPressed(X)) {
    PlaySE(SeChangeChoice);
    if (isChoosingTarget) {
      MoveTarget(1);
    } else {
      MoveArm(1);
    }
  }
  return std::nullopt;
}

void BattleCommandChoiceScene::TransitionToBattleCommandExecScene() {
  for (Command& c : chosenCommand) {
    // Each command's arm gains 10 experience, or, when the MartialArtsGenius skill fires,
    // effect/100 × 10 truncated: an effect of 150 gives 15.
    Skill::Activation act = c.from->JudgeSkillActivation2(MartialArtsGenius, &c.skillLog, 1);
    const int64 exp = act.fired ? static_cast<int64>(static_cast<double>(act.effect) / 100.0 * 10.0) : 10;
    Info("%sが%sの武器経験値%dを獲得", c.from->Name, String(c.art.Arm), exp);
    int64& armExp = c.from->ArmExp[static_cast<size_t>(c.art.Arm)];
    armExp = AddAmount(armExp, exp);
  }
  // Replacing the sub-scene drops the battle's hold on this scene; BattleScene::Update keeps it
  // alive until this update ends.
  battleScene->subscene = std::make_shared<BattleCommandExecScene>(std::move(chosenCommand), battleScene);
}

FittedText ActorName(const Unit& u) { return FitText(u.Name, 36, TextAlign::Left, 100, 136, 100, 64 + 580 - 24); }

void BattleCommandChoiceScene::Draw(platform::Image& screen) {
  if (currentMemberIndex == -1) return;
  battleScene->DrawField(screen);
  Unit* u = party->member[static_cast<size_t>(currentMemberIndex)];
  platform::DrawImageOptions actor;
  actor.geoM.Translate(640, 540 + 36.0 * static_cast<double>(currentMemberIndex));
  DrawGaugeField(screen);
  screen.DrawImage(data::LoadImage(data::GaugeFieldActor), actor);
  screen.DrawImage(data::LoadImage(data::GaugeFieldFrame), {});
  if (!isChoosingTarget) {
    platform::DrawImageOptions op;
    ApplyWindowOpacity(op);
    screen.DrawImage(data::LoadImage(data::BattleMenu), op);
    ActorName(*u).Draw(screen, White);
    platform::Image icon = data::LoadImage(data::ClassIcon[static_cast<size_t>(u->Class.Typ)]);
    platform::DrawImageOptions io;
    io.geoM.Translate(100, 155);
    screen.DrawImage(icon, io);
    const int h = 32;
    platform::DrawText(screen, "LV", GetGennoMinchoFont(28), 110 + h, 155 + h, White);
    platform::DrawText(screen, std::to_string(u->Level), GetRetlogoFont(32), 155 + h, 155 + h, White);
    platform::Image arm = data::LoadImage(data::ArmIcon[static_cast<size_t>(chosenArm)]);
    platform::DrawImageOptions ao;
    ao.geoM.Translate(470, 155 + h - arm.Height());
    screen.DrawImage(arm, ao);
    // The arm arrows show only when the unit can switch arms; the right arrow sits 80 px right of
    // the left one.
    if (u->UsableArmCount() > 1) {
      platform::DrawImageOptions lo;
      lo.geoM.Translate(470 - 25, 155 + h - arm.Height() + 20);
      screen.DrawImage(data::LoadImage(data::CursorLeft), lo);
      lo.geoM.Translate(80, 0);
      screen.DrawImage(data::LoadImage(data::CursorRight), lo);
    }
    std::vector<Art*> list = CurrentArtList();
    platform::Face& face = GetGennoMinchoFont(28);
    platform::Face& num = GetRetlogoFont(32);
    for (size_t j = 0; j < list.size(); ++j) {
      const Art& a = *list[j];
      const int y = 230 + 38 * static_cast<int>(j);
      const Color c = static_cast<int64>(j) == chosenMenuIndex ? Vermilion : White;
      platform::DrawText(screen, a.Name, face, 100, y, c);
      DrawNumberbyDigit(screen, ArtUsesLeft(*u, a), num, 486, 15, y, c);
      DrawNumberbyDigit(screen, ArtMaxCount(*u, a), num, 534, 15, y, c);
      platform::DrawText(screen, "/", face, 490, y - 3, c);
    }
    if (chosenMenuIndex >= 0 && chosenMenuIndex < static_cast<int64>(list.size())) {
      const Art& a = *list[static_cast<size_t>(chosenMenuIndex)];
      platform::DrawText(screen, "LV", face, 100, 448, White);
      DrawNumberbyDigit(screen, a.Level, num, 180, 15, 448, White);
      platform::DrawText(screen, "威力", face, 200, 448, White);
      // Shown power is interpolated by art level in fifths with integer division: min 10, max 30
      // and level 2 give 10 + 20×2/5 = 18.
      DrawNumberbyDigit(screen, a.PowerMin + (a.PowerMax - a.PowerMin) * a.Level / 5, num, 330, 15, 448, White);
      platform::DrawText(screen, "命中", face, 350, 448, White);
      DrawNumberbyDigit(screen, a.Accuracy, num, 480, 15, 448, White);
      platform::DrawText(screen, a.Explanation, GetGennoMinchoFont(24), 100, 487, White);
    }
    battleScene->partyInfo.Draw(screen);
    DrawHighSpeedIcon(screen);
    return;
  }
  // In the target phase the marks blink, shown while t/30 is even: 30 updates on, 30 off,
  // restarting whenever t is reset.
  if ((t / 30) % 2 == 0 && !chosenCommand.empty()) {
    const Command& c = chosenCommand.back();
    const Party* tp = TargetParty();
    const int64 n = static_cast<int64>(tp->member.size());
    FirstLivingTarget();
    auto mark = [&](int64 i) {
      // Each mark puts the cursor image above the target's place and the highlighted plate on its
      // row at x 0.
      auto [x, y] = GetUnitDrawnPlace(true, i, n);
      platform::DrawImageOptions op;
      op.geoM.Translate(static_cast<double>(x - 25), static_cast<double>(y - 135));
      screen.DrawImage(data::LoadImage(data::TargetCursor), op);
      platform::DrawImageOptions hl;
      hl.geoM.Translate(0, 540 + 36.0 * static_cast<double>(i));
      screen.DrawImage(data::LoadImage(data::GaugeFieldActor), hl);
    };
    if (c.art.Target == OneEnemy) {
      mark(chosenMenuIndex);
    } else {
      for (int64 i = 0; i < n; ++i) {
        if (tp->member[static_cast<size_t>(i)]->hitPoint > 0) mark(i);
      }
    }
  }
  screen.DrawImage(data::LoadImage(data::GaugeFieldFrame), {});
  battleScene->partyInfo.Draw(screen);
  DrawHighSpeedIcon(screen);
}

}  // namespace vs
