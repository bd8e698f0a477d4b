/*
 * Draws the command-execution scene of a battle. DrawCommandExecution picks by execution status
 * what the field shows: standing units, the coverer's run along its arc, or the attack. During the
 * attack, DrawAttackingUnit chooses each unit's picture and shake from its relation to the command
 * and the time t. The art panel and DrawSkill's banners follow while the attack runs. Every status
 * ends with the gauge strip, plates for the units in the command, party info, pop-ups and the
 * high-speed icon.
 */
#include "battle/animation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "battle/battlescene.h"
#include "battle/execution.h"
#include "battle/layout.h"
#include "battle/sprite.h"
#include "data/img.h"
#include "map/model/globalmapscene.h"
#include "rules/battle.h"
#include "rules/party.h"
#include "rules/skill.h"
#include "rules/unit.h"
#include "shell/color.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/logger.h"

namespace vs {

namespace {

using R = UnitCommandRelation;

// The first member of the party that the command hits, or the unit itself
// when none does (it then stays at its own place).
int64 FirstDefenderIndex(const Party& p, const Command* c, int64 own) {
  // Scans in member order, so the lowest-indexed defender wins when several are hit.
  for (std::size_t j = 0; j < p.member.size(); ++j) {
    if (p.member[j]->IsRelatedTo(c) == R::AsDefender) return static_cast<int64>(j);
  }
  return own;
}

struct Side {
  const Party* party;
  bool isLeft;
};

// Left party first, then right; a null party is left out, so callers loop over zero, one or two
// sides.
std::vector<Side> Sides(const Battle& b) {
  std::vector<Side> sides;
  if (const Party* l = b.GetLeftParty()) sides.push_back({l, true});
  if (const Party* r = b.GetRightParty()) sides.push_back({r, false});
  return sides;
}

// Standing units, with coverers placed along their arc at s (0 home, 1 in front).
void DrawCoverRun(platform::Image& screen, const Battle& b, const Command* c, double s) {
  for (const Side& side : Sides(b)) {
    const int64 n = static_cast<int64>(side.party->member.size());
    for (int64 i = 0; i < n; ++i) {
      const Unit& u = *side.party->member[static_cast<std::size_t>(i)];
      auto [x, y] = GetUnitDrawnPlace(side.isLeft, i, n);
      if (u.IsRelatedTo(c) == R::AsCoverer) {
        // The coverer's place is interpolated along its arc between its own slot i and the first
        // defender's slot, which is i itself when nobody on this side is hit.
        std::tie(x, y) = GetCovererDrawnPlace(side.isLeft, i, FirstDefenderIndex(*side.party, c, i), n, s);
      }
      DrawUnitPicture(screen, GetStandImage(u), side.isLeft, x, y);
    }
  }
}

// An attack picture of the weapon by the attack frames, standing from t 30 on.
platform::Image AttackPicture(const Unit& u, int64 arm, int64 t) {
  const int64 frame = AttackFrameAt(t);
  return frame < 0 ? GetStandImage(u) : GetAttackImage(u, arm, frame);
}

void DrawAttackingUnit(platform::Image& screen, const Unit& u, const Command& c, const Side& side, int64 i, int64 n,
                       int64 t) {
  auto [x, y] = GetUnitDrawnPlace(side.isLeft, i, n);
  const CommandEffect* e = c.effect.Find(&u);
  platform::Image picture = GetStandImage(u);
  std::pair<int64, int64> shake{0, 0};
  switch (u.IsRelatedTo(&c)) {
    case R::AsAttacker:
      // A paralyzed attacker keeps standing. Otherwise its lunge is the hit shake ten frames early
      // (moving at t 16 to 35) and horizontal only: at t 16 dx is about -30, so a left attacker
      // shifts 30 px right and a right one 30 px left.
      if (!(e && e->isParalyzed)) {
        picture = AttackPicture(u, c.art.Arm, t);
        shake = hitShake(t + 10, 1, 0);
      }
      break;
    case R::AsDefender:
      // The defender flinches only after t 20, and only when it took the hit itself (not covered)
      // and either lost points or had the attack reflected.
      if (e && !e->isCovered && (e->damage != 0 || e->isReflected) && t > 20) {
        picture = GetDefendImage(u);
        shake = hitShake(t, c.art.HitShakeFactorX, c.art.HitShakeFactorY);
      }
      break;
    case R::AsCoverer:
      // The coverer stays at the front end of its arc (s 1) for the whole attack and flinches from
      // t 30 on.
      std::tie(x, y) = GetCovererDrawnPlace(side.isLeft, i, FirstDefenderIndex(*side.party, &c, i), n, 1);
      if (t > 30) {
        picture = GetDefendImage(u);
        shake = hitShake(t, c.art.HitShakeFactorX, c.art.HitShakeFactorY);
      }
      break;
    case R::AsReflecter:
      // These units use bow or halberd frames whatever the command's art is.
      picture = AttackPicture(u, Bow, t);
      break;
    case R::AsMordex:
      picture = AttackPicture(u, Halberd, t);
      break;
    case R::None:
      break;
  }
  // Subtracting dx on the left mirrors the shake along with the left side's mirrored pictures.
  x += side.isLeft ? -shake.first : shake.first;
  y += shake.second;
  DrawUnitPicture(screen, picture, side.isLeft, x, y);
}

// Per side, the units not covering first, then the coverers on top.
void DrawAttack(platform::Image& screen, const Battle& b, const Command& c, int64 t) {
  for (const Side& side : Sides(b)) {
    const int64 n = static_cast<int64>(side.party->member.size());
    // Two passes per side, non-coverers first, so a coverer standing in front of its defender is
    // painted over it.
    for (bool coverers : {false, true}) {
      for (int64 i = 0; i < n; ++i) {
        const Unit& u = *side.party->member[static_cast<std::size_t>(i)];
        if ((u.IsRelatedTo(&c) == R::AsCoverer) != coverers) continue;
        DrawAttackingUnit(screen, u, c, side, i, n, t);
      }
    }
  }
}

void DrawArtPanel(platform::Image& screen, const Command& c) {
  platform::DrawImageOptions op;
  ApplyWindowOpacity(op);
  screen.DrawImage(data::LoadImage(data::ArtName), op);
  const std::string name = ArtPanelText(c);
  platform::Face& face = GetGennoMinchoFont(26);
  const platform::TextBounds box = TextBox(face, name);
  // Centres the text in a 280 by 40 box at (500, 40); minX and minY cancel the glyph bounds'
  // offset, so a 200-wide name starts at 540 - minX.
  platform::DrawText(screen, name, face, 500 + (280 - box.W()) / 2 - box.minX, 40 + (40 - box.H()) / 2 - box.minY,
                     White);
}

// One banner row: the friend banner slides in from the right, the enemy's from the left.
void DrawBannerRow(platform::Image& screen, const std::string& name, bool right, int64 row, int64 t) {
  const int64 d = BannerSlide(t);
  const int64 a = BannerAlpha(t);
  const float alpha = static_cast<float>(a) / 255.f;
  platform::DrawImageOptions op;
  op.colorScale.ScaleAlpha(alpha);
  ApplyWindowOpacity(op);
  platform::Face& face = GetGennoMinchoFont(26);
  const auto level = static_cast<std::uint8_t>(std::clamp<int64>(a, 0, 255));
  const Color text{level, level, level, level};
  // Rows stack 46 px apart: row 0 has its baseline at 126, row 1 at 172.
  const int baseline = static_cast<int>(126 + 46 * row);
  if (right) {
    op.geoM.Translate(static_cast<double>(d), static_cast<double>(46 * row));
    screen.DrawImage(data::LoadImage(data::SkillNameFriend), op);
    platform::DrawText(screen, name, face, RightAlignedTextX(face, name, static_cast<int>(1260 + d)), baseline, text);
  } else {
    op.geoM.Translate(static_cast<double>(-d), static_cast<double>(46 * row));
    screen.DrawImage(data::LoadImage(data::SkillNameEnemy), op);
    platform::DrawText(screen, name, face, static_cast<int>(20 - d), baseline, text);
  }
}

const Party* PartyOf(const Battle& b, const Unit* u) {
  for (const Party* p : b.party) {
    if (p && p->Contains(u)) return p;
  }
  return nullptr;
}

}  // namespace

std::pair<int64, int64> hitShake(int64 t, double factorX, double factorY) {
  const int64 s = t - 26;
  if (s < 0 || s > 19) return {0, 0};
  const double sd = static_cast<double>(s);
  // k is the amplitude, -30 at s 0 and halving every 20/7 frames (about -2.7 at s 10). The cosine
  // swings it with a period of 3.75 frames, and each axis adds random jitter of up to a sixth of k
  // times its factor either way.
  const double k = -30 * std::pow(2.0, -7 * sd / 20);
  const double wave = std::cos(8 * std::numbers::pi * sd / 15);
  const double r1 = random.Float64();
  const double r2 = random.Float64();
  // The cast truncates toward zero, so at t 26 with factor 1 dx lands between -35 and -25.
  const auto dx = static_cast<int64>(k * factorX * wave + k * factorX * (r1 - 0.5) / 3);
  const auto dy = static_cast<int64>(k * factorY * wave + k * factorY * (r2 - 0.5) / 3);
  return {dx, dy};
}

int64 AttackFrameAt(int64 t) {
  if (t < AttackGraphicSwitchTiming1) return 0;
  if (t < AttackGraphicSwitchTiming2) return 1;
  if (t < AttackGraphicSwitchTiming3) return 2;
  return -1;
}

int64 BannerSlide(int64 t) {
  // From t 10 the banner is at rest; before that it eases from 288 px away toward 0 as t/10 goes
  // from 0 to 0.9.
  if (t >= 10) return 0;
  return halfSigmoidInterpolate(288, 0, 2, static_cast<double>(t) / 10);
}

int64 BannerAlpha(int64 t) {
  // Full opacity through t 45, then 255 times 1 - u²: t 50 gives u 1/3 and 255 - 28 = 227, and
  // from t 60 on it stays 0.
  if (t <= 44) return 255;
  const double u = std::min(static_cast<double>(t - 45) / 15, 1.0);
  return 255 + static_cast<int64>(-255 * u * u);
}

void DrawUnitPicture(platform::Image& screen, const platform::Image& picture, bool isLeft, int64 x, int64 y) {
  platform::DrawImageOptions op;
  if (isLeft) MirrorX(op, SquareWidth);
  // x and y are the picture's centre, so it moves up and left by half the square.
  op.geoM.Translate(static_cast<double>(x - SquareWidth / 2), static_cast<double>(y - SquareHeight / 2));
  screen.DrawImage(picture, op);
}

void DrawStandingUnits(platform::Image& screen, const Battle& battle) { DrawCoverRun(screen, battle, nullptr, 0); }

std::string ArtPanelText(const Command& c) {
  // Looks up the attacker's own effect; the reflected-shot text wins over the paralysis text when
  // both flags are set.
  const CommandEffect* e = c.effect.Find(c.from);
  if (e && e->isReflected) return "反応射撃";
  if (e && e->isParalyzed) return "痺れている";
  return c.art.Name;
}

void DrawCommandExecution(platform::Image& screen, BattleCommandExecScene& exec) {
  BattleScene& bs = *exec.battleScene;
  const Battle& b = bs.battle;
  Command* c = exec.GetCurrentCommand();
  const int64 t = exec.t;

  if (bs.globalMapScene != nullptr) screen.DrawImage(bs.globalMapScene->battleBackground, {});
  switch (exec.status) {
    case Defocusing:
      if (c == nullptr) {
        StopProgram(Sprintf("コマンドリスト長%d >= インデックス%d", static_cast<int64>(exec.commandList.size()),
                            exec.commandIndex));
      }
      DrawStandingUnits(screen, b);
      break;
    case CommandExecuting:
    case Focusing:
      DrawStandingUnits(screen, b);
      break;
    case Covering:
      // s rises from 0 toward 1 over CoveringTime frames, and CoverFinalizing below runs it back
      // from 1 to 0, so the coverer goes out and returns.
      DrawCoverRun(screen, b, c, static_cast<double>(t) / static_cast<double>(CoveringTime));
      break;
    case CoverFinalizing:
      DrawCoverRun(screen, b, c, 1 - static_cast<double>(t) / static_cast<double>(CoverFinalizingTime));
      break;
    case AttackExecuting:
      if (c == nullptr) {
        DrawStandingUnits(screen, b);
        break;
      }
      DrawAttack(screen, b, *c, t);
      DrawArtPanel(screen, *c);
      DrawSkill(screen, bs, *c, t);
      break;
    case Dying:
      break;
  }

  DrawGaugeField(screen);
  const platform::Image actor = data::LoadImage(data::GaugeFieldActor);
  for (const Side& side : Sides(b)) {
    for (std::size_t i = 0; i < side.party->member.size(); ++i) {
      // Every unit with any relation to the current command gets a highlighted plate: x 0 on the
      // left, GaugeSideWidth on the right, one GaugeRowHeight per member index. The frame drawn
      // after lies over the plates.
      if (side.party->member[i]->IsRelatedTo(c) == R::None) continue;
      platform::DrawImageOptions op;
      op.geoM.Translate(side.isLeft ? 0 : GaugeSideWidth, GaugeTop + GaugeRowHeight * static_cast<int>(i));
      screen.DrawImage(actor, op);
    }
  }
  screen.DrawImage(data::LoadImage(data::GaugeFieldFrame), {});
  bs.partyInfo.Draw(screen);
  exec.battleSceneEffectList.Draw(screen);
  DrawHighSpeedIcon(screen);
}

void DrawSkill(platform::Image& screen, const BattleScene& scene, const Command& c, int64 t) {
  const Battle& b = scene.battle;
  const Party* attackerParty = c.fromParty != nullptr ? c.fromParty : PartyOf(b, c.from);
  const bool attackerOnRight = attackerParty != nullptr && attackerParty == b.GetRightParty();
  const bool attackerDefends = c.from != nullptr && c.from->defend;
  int64 rows[2] = {0, 0};  // left, right
  for (const SkillLogEntry& entry : c.skillLog.list) {
    if (entry.unit == nullptr) continue;
    // A logged unit is on the attacker's side when its defend flag matches the attacker's. Its
    // banner goes right when it shares the attacker's side and the attacker is on the right, or
    // when it is on the other side and the attacker is on the left.
    const bool sameSide = entry.unit->defend == attackerDefends;
    const bool right = sameSide == attackerOnRight;
    // Each side has its own row counter, so banners stack from row 0 per side, and entries without
    // a unit take no row. An attacker on the left whose skill fired along with the defender's gets
    // left row 0 and right row 0.
    DrawBannerRow(screen, entry.skillName, right, rows[right ? 1 : 0]++, t);
  }
}

void DrawBraveHeart(platform::Image& screen, const BattleScene&, int64 t, bool isLeft) {
  DrawBannerRow(screen, String(BraveHeart), !isLeft, 0, t);
}

}  // namespace vs
