#include "campaign/missionresult.h"

#include <algorithm>
#include <optional>

#include "battle/statusplate.h"
#include "campaign/chapterinfo.h"
#include "campaign/gamestate.h"
#include "data/img.h"
#include "platform/font.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/logger.h"

namespace vs {

std::string GetRankString(int64 rank) {
  static const char* const letters[] = {"A", "B", "C", "D"};
  return rank >= 0 && rank < 4 ? letters[rank] : "D";
}

int64 MissionResultScene::GetRank() const {
  const chapterInfo& info = GetChapterInfo(globalMapScene->chapter);
  for (int64 i = 0; i < 3; ++i) {
    if (info.targetClearTurn[static_cast<std::size_t>(i)] >= globalMapScene->mapInfo.turn) return i;
  }
  return 3;
}

int64 MissionResultScene::GetBaseGold() const { return GetChapterInfo(globalMapScene->chapter).gold; }

int64 MissionResultScene::GetBonusGold() const { return (3 - GetRank()) * GetBaseGold() * 5 / 100; }

const Unit* MissionResultScene::GetAceUnit() const {
  const Unit* ace = nullptr;
  int64 best = -1;
  for (const Unit& u : globalMapScene->gameState->UnitList) {
    if (u.damageSum > best) {
      best = u.damageSum;
      ace = &u;
    }
  }
  return ace;
}

void MissionResultScene::DistributeExp() {
  for (Unit& u : globalMapScene->gameState->UnitList) {
    if (u.recievedExp == 0) continue;
    Info("%sが実戦値%dを獲得\n", u.Name, u.recievedExp);
    u.Exp = AddAmount(u.Exp, u.recievedExp);
    const std::array<int64, ArmCount> before = u.ArmLevel;
    const std::array<int64, ArmCount> rise = u.ReflectArmExpToLevel();
    for (int64 a = 0; a < ArmCount; ++a) {
      const int64 g = rise[static_cast<std::size_t>(a)];
      if (g <= 0) continue;
      const Arm arm = static_cast<Arm>(a);
      const int64 from = before[static_cast<std::size_t>(a)], to = u.ArmLevel[static_cast<std::size_t>(a)];
      Info("%sの%sの武器レベルが%dアップ（%d→%d）", u.Name, String(arm), g, from, to);
      LevelUpInfo page{u, arm, from, to, {}};
      for (const Art& art : ArtList) {
        if (art.Arm != arm || art.AcquiredLevel > to) continue;
        bool has = false;
        for (const Art& mine : u.Art) has = has || mine.Id == art.Id;
        if (has) continue;
        Info("%sが新たにアーツ「%s」を習得", u.Name, art.Name);
        u.Art.push_back(art);
        page.learnedArt.push_back(art);
      }
      levelUpInfo.push_back(std::move(page));
    }
  }
}

void MissionResultScene::ProcessBonus() {
  GameState& s = *globalMapScene->gameState;
  // Held at MaxAmount, which every save must stay within.
  s.Gold = AddAmount(s.Gold, GetGold());
  for (const Orb& o : GetChapterInfo(globalMapScene->chapter).orb) {
    int64& n = s.UnusedOrbList[static_cast<std::size_t>(GetOrbIndex(o))];
    n = AddAmount(n, 1);
  }
}

MaybeError MissionResultScene::Update() {
  if (t == 0) {
    DistributeExp();
    ProcessBonus();
    globalMapScene->isInMission = false;
    for (SavedParty& p : globalMapScene->gameState->LastOrganizedParty) p.Place = 0;
    PlaySE(SeEnterBig);
  }
  t += 1;
  if (conf.Pad.IsJustKeyPressed(A)) {
    if (state == MissionResultSceneNoWindow) {
      if (!levelUpInfo.empty()) {
        PlaySE(SeLevelUP);
        state = MissionResultSceneLevelUpMessage;
        levelUpInfoIdx = 0;
      } else {
        globalMapScene->ReturnToMap(false);
      }
    } else {
      levelUpInfoIdx += 1;
      if (levelUpInfoIdx < static_cast<int64>(levelUpInfo.size())) {
        PlaySE(SeLevelUP);
      } else {
        globalMapScene->ReturnToMap(false);
      }
    }
  }
  return std::nullopt;
}

namespace {

void Text(platform::Image& screen, std::string_view s, platform::Face& face, int x, int y, Color c) {
  platform::DrawText(screen, s, face, x, y, c);
}

// Centred at x: x - width/2 - the bounds' left edge.
int CentredX(platform::Face& face, std::string_view s, int x) {
  const platform::TextBounds b = platform::BoundString(face, s);
  return x - b.W() / 2 - b.minX;
}

void Picture(platform::Image& screen, std::string_view name, double x, double y, double scale = 1) {
  platform::DrawImageOptions op;
  op.geoM.Scale(scale, scale);
  op.geoM.Translate(x, y);
  screen.DrawImage(data::LoadImage(name), op);
}

// Where the doubled coin before the reward's gold ends: at x 320, a digit's
// pitch clear of gold of up to four digits (ending at 420, 20 apart); a digit's
// pitch before a longer gold's first digit, which would touch it there.
int RewardCoinRight(int64 gold) {
  int digits = 1;
  for (int64 g = gold; g >= 10; g /= 10) ++digits;
  return std::min(320, 420 - 20 * (digits + 1));
}

// Party n's column: its heading's left edge and its rows' top, as the page draws them.
int ColumnX(int n) { return 680 + 320 * (n % 2); }
int ColumnY(int n) { return 200 * (n / 2); }

// The party panel of the background starts at x 656: a column's names may run
// left to 4 pixels inside it, past the heading's edge (the second column's as
// far left of its own heading, well clear of the first column's figures).
constexpr int PartyPanelLeft = 656;

// The reward panel of the background ends at x 646 (its rim on the last
// column); its heading's rule starts 40 pixels inside its left edge, and the
// reward texts end as far inside its right one.
constexpr int RewardPanelRight = 646;
constexpr int RewardPanelMargin = 40;
constexpr int RewardTextRight = RewardPanelRight - RewardPanelMargin;

// A reward orb's texts, its row's top at y: its name, the weapons it unlocks
// after it, and its skill's explanation under them, each at its own size where
// it keeps that margin, else at the largest size that does. The weapons stand
// twice the name's size after it at four fifths of its size (40 pixels on, at
// 16), so a name shrinks with them where the two do not fit.
struct RewardOrbLines {
  FittedText name;
  std::optional<FittedText> arms;
  FittedText explanation;
};

int RewardArmsSize(int nameSize) { return std::max(MinFittedTextSize, nameSize * 4 / 5); }

RewardOrbLines RewardOrbTexts(const Orb& o, int y) {
  const std::string name = o.String();
  RewardOrbLines l{FitText(name, 20, TextAlign::Left, 330, y + 20, 330, RewardTextRight), std::nullopt,
                   FitText(o.Skill.Explanation, 16, TextAlign::Left, 360, y + 46, 360, RewardTextRight)};
  if (o.Arm.empty()) return l;
  std::string arms;
  for (std::size_t i = 0; i < o.Arm.size(); ++i) arms += (i ? "/" : "") + String(o.Arm[i]);
  arms += "装備追加";
  // Where the weapons start after the name at a size.
  auto armsX = [&](int size) { return 330 + 2 * size + TextBox(GetGennoMinchoFont(size), name).W(); };
  // The name's room at a size: as far as leaves the weapons theirs.
  l.name = FitText(name, 20, TextAlign::Left, 330, y + 20, 330, [&](int size) {
    const int armsEnd = armsX(size) + TextBox(GetGennoMinchoFont(RewardArmsSize(size)), arms).maxX;
    return 330 + TextBox(GetGennoMinchoFont(size), name).maxX + RewardTextRight - armsEnd;
  });
  const int x = armsX(l.name.size);
  l.arms = FitText(arms, RewardArmsSize(l.name.size), TextAlign::Left, x, y + 20, x, RewardTextRight);
  return l;
}

}  // namespace

FittedText ResultMemberName(const Unit& u, int n, int k) {
  const int c = ColumnX(n) - 680;
  return FitText(u.Name, 20, TextAlign::Right, 805 + c, 345 + ColumnY(n) + 25 * k, PartyPanelLeft + 4 + c,
                 815 + c - 4);
}

FittedText LevelUpLine(const LevelUpInfo& page) {
  const std::string line = Sprintf("%sの%sレベルがアップ！", page.unit.Name, String(page.arm));
  return FitText(line, 30, TextAlign::Centre, 640, 240, 280 + 8 + 16, 1000 - 8 - 16);
}

void MissionResultScene::Draw(platform::Image& screen) {
  Picture(screen, "UI_MissionResultBackground", 0, 0);

  platform::Face& title = GetGennoMinchoFont(60);
  const platform::TextBounds tb = platform::BoundString(title, "Result");
  const int tx = CentredX(title, "Result", 640), ty = 120 - tb.H() / 2;
  Text(screen, "Result", title, tx + 4, ty + 4, Gray);
  Text(screen, "Result", title, tx, ty, White);

  Text(screen, "クリアターン", GetGennoMinchoFont(24), 260, 180, White);
  Text(screen, std::to_string(globalMapScene->mapInfo.turn), GetGennoMinchoFont(40), 420, 180, White);
  Text(screen, "評価", GetGennoMinchoFont(24), 500, 180, White);
  Text(screen, GetRankString(GetRank()), GetGennoMinchoFont(40), 580, 180, White);
  Text(screen, "ACE", GetGennoMinchoFont(24), 650, 180, White);
  if (const Unit* ace = GetAceUnit()) DrawAce(*ace, screen, 730, 132, Player);

  platform::Face& head = GetGennoMinchoFont(36);
  const int rx = CentredX(head, "獲得リワード", 320);
  Text(screen, "獲得リワード", head, rx + 2, 262, Gray);
  Text(screen, "獲得リワード", head, rx, 260, White);
  const platform::Image gold = data::LoadImage(data::Gold);
  Picture(screen, data::Gold, RewardCoinRight(GetBaseGold()) - 2 * gold.Width(), 330 - 2 * gold.Height(), 2);
  DrawNumberbyDigit(screen, GetBaseGold(), GetRetlogoFont(40), 420, 20, 330, Gold);
  Text(screen, "BONUS", GetGennoMinchoFont(20), 240, 368, Gold);
  DrawNumberbyDigit(screen, GetBonusGold(), GetRetlogoFont(40), 420, 20, 370, Gold);

  const platform::Image slot = data::LoadImage(data::OrbIcon[EmptyOrbType]);
  int y = 420;
  for (const Orb& o : GetChapterInfo(globalMapScene->chapter).orb) {
    Picture(screen, data::OrbIcon[static_cast<std::size_t>(o.GetOrbType())], 320 - slot.Width(), y);
    const RewardOrbLines l = RewardOrbTexts(o, y);
    l.name.Draw(screen, White);
    if (l.arms) l.arms->Draw(screen, White);
    l.explanation.Draw(screen, White);
    y += slot.Height() + 50;
  }

  const int ex = CentredX(head, "獲得実戦値", 960);
  Text(screen, "獲得実戦値", head, ex + 2, 262, Gray);
  Text(screen, "獲得実戦値", head, ex, 260, White);
  const platform::Image point = data::LoadImage(data::BattlePoint);
  const auto& parties = globalMapScene->mapInfo.party[Player];
  for (std::size_t n = 0; n < parties.size() && n < 4; ++n) {
    const int c = ColumnX(static_cast<int>(n)) - 680, r = ColumnY(static_cast<int>(n));
    Text(screen, Sprintf("第%d部隊", n + 1), GetGennoMinchoFont(24), 680 + c, 315 + r, White);
    for (std::size_t k = 0; k < parties[n].member.size(); ++k) {
      const Unit& u = *parties[n].member[k];
      const int row = 25 * static_cast<int>(k);
      ResultMemberName(u, static_cast<int>(n), static_cast<int>(k)).Draw(screen, White);
      Picture(screen, data::BattlePoint, 815 + c, 325 + r + row);
      Text(screen, std::to_string(u.recievedExp), GetRetlogoFont(25), 825 + c + point.Width(), 345 + r + row,
           Vermilion);
    }
  }

  if (state == MissionResultSceneLevelUpMessage && levelUpInfoIdx < static_cast<int64>(levelUpInfo.size())) {
    const LevelUpInfo& page = levelUpInfo[static_cast<std::size_t>(levelUpInfoIdx)];
    platform::DrawImageOptions op;
    ApplyWindowOpacity(op);
    screen.DrawImage(data::LoadImage("UI_PopUpWindow"), op);
    platform::Face& f = GetGennoMinchoFont(30);
    LevelUpLine(page).Draw(screen, White);
    Picture(screen, data::ArmIcon[static_cast<std::size_t>(page.arm)], 560, 280);
    Text(screen, Sprintf("%s → %s", ArmLevelToString(page.beforeLv), ArmLevelToString(page.afterLv)), f, 620, 320,
         White);
    for (std::size_t i = 0; i < page.learnedArt.size(); ++i) {
      const std::string learned = Sprintf("『%s』を習得しました！", page.learnedArt[i].Name);
      Text(screen, learned, f, CentredX(f, learned, 640), 400 + 55 * static_cast<int>(i), White);
    }
  }
}

}  // namespace vs
