#include "campaign/storychoice.h"

#include "battle/statusplate.h"
#include "campaign/gamestate.h"
#include "data/img.h"
#include "map/model/globalmapscene.h"
#include "platform/font.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/logger.h"

namespace vs {

namespace {
constexpr int ListX = 340, ListY = 140, RowPitch = 100;
}  // namespace

std::string MonsterChoiceClassText(const Unit& u) {
  std::string arms;
  for (Arm a : u.GetUsableArm()) {
    if (!arms.empty()) arms += "　";
    arms += String(a);
  }
  return Sprintf("%s\n武器：%s", u.Class.Orb.String(), arms);
}

std::string MonsterChoiceSkillText(const Unit& u) {
  std::string orbs;
  for (const auto& o : u.Orb) {
    if (!orbs.empty()) orbs += "，";
    orbs += String(o.Skill.Typ);
  }
  return Sprintf("スキル：%s　%s", String(u.Class.Orb.Skill.Typ), u.UniqueOrb ? u.UniqueOrb->String() : "") +
         Sprintf("　オーブ：%s", orbs);
}

bool AdventureInstructionChoice::Update(AdventureState& s) {
  if (s.t == 0) {
    for (auto& u : choice) u.ResetStatus();
  }
  if (choice.empty()) return true;
  const auto& pad = conf.Pad;
  const int n = static_cast<int>(choice.size());
  if (pad.IsJustKeyPressed(A)) {
    const Unit& u = choice[static_cast<std::size_t>(chosen)];
    Info(u.Name + "が仲間になったよ");
    if (s.globalMapScene && s.globalMapScene->gameState) s.globalMapScene->gameState->JoinUnit(u);
    PlaySE(SeLevelUP);
    return true;
  }
  if (pad.IsJustKeyPressed(Up)) {
    chosen = (chosen + n - 1) % n;
    PlaySE(SeChangeChoice);
  } else if (pad.IsJustKeyPressed(Down)) {
    chosen = (chosen + 1) % n;
    PlaySE(SeChangeChoice);
  }
  return false;
}

void AdventureInstructionChoice::Draw(platform::Image& screen, AdventureState& s) {
  const GlobalMapScene* m = s.globalMapScene;
  if (m && !m->background.IsEmpty()) {
    screen.DrawImage(m->background, {});
  } else {
    screen.Fill(White);
  }
  screen.DrawImage(data::LoadImage(data::MonsterChoice), {});
  platform::DrawText(screen, "仲間にする魔物を選択してください", GetGennoMinchoFont(30), ListX, 110, White);
  auto& small = GetGennoMinchoFont(16);
  for (std::size_t i = 0; i < choice.size(); ++i) {
    const int y0 = ListY + RowPitch * static_cast<int>(i);
    const Unit& u = choice[i];
    DrawStatus(u, screen, ListX, y0, ThirdForce);
    platform::DrawText(screen, MonsterChoiceClassText(u), small, 650, y0 + 21, White);
    platform::DrawText(screen, MonsterChoiceSkillText(u), small, ListX, y0 + 71, White);
    if (static_cast<int>(i) == chosen) DrawRectangle(screen, ListX - 1, y0, 602, 82, 2, Vermilion);
  }
}

}  // namespace vs
