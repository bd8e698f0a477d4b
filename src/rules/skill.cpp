/*
 * Loads the skill table into SkillList and decides skill activations. LoadSkillTable reads
 * tab-separated rows into one Skill per type and fails unless every type has a row; OrbInit then
 * copies these. A skill's chance, effect and use count each interpolate between a minimum and a
 * maximum by level. JudgeActivation2 combines them with use limits, a seal level and a chance
 * coefficient into one random draw.
 */
#include "rules/skill.h"

#include <array>
#include <vector>

#include "platform/strconv.h"
#include "platform/tsv.h"
#include "rules/skilllog.h"
#include "rules/tables.h"
#include "rules/unit.h"
#include "shell/logger.h"

namespace vs {

std::map<SkillType, Skill> SkillList;

namespace {

// Indexed by SkillType, so the order must match the enum; String and ToSkillType rely on it, and
// table rows name skills by these words.
constexpr std::array<const char*, SkillCount> kSkillText = {
    "ブレイブハート",
    "力ずく",
    "魔力集中",
    "ネックカット",
    "追い打ち",
    "怒り",
    "スロースターター",
    "捨て身",
    "魔導",
    "スナイプ",
    "心眼",
    "斧の名手",
    "狙い撃ち",
    "蝕む毒",
    "神経攻撃",
    "影縫い",
    "不意打ち",
    "封じ",
    "撹乱",
    "奇想天外",
    "腐食",
    "武技の才",
    "ド根性",
    "マジックシールド",
    "精神統一",
    "集中",
    "生存本能",
    "カースヴェール",
    "近寄るな！",
    "意地の一撃",
    "毒耐性",
    "マヒ耐性",
    "暗闇耐性",
    "呪い耐性",
    "スタン耐性",
    "ショック耐性",
    "保護魔法",
    "信念",
    "ロウの体",
    "天の邪鬼",
    "猪突猛進",
    "不導体",
    "かばう",
    "魔物使い",
    "ベノムトラップ",
};

constexpr size_t kSkillCells = 13;

// Integer steps over levels 0 to 5, multiplying before dividing: min 10 and max 30 at level 3 give
// 10 + 20 × 3 / 5 = 22.
int64 Interpolate5(int64 min, int64 max, int64 level) { return min + (max - min) * level / 5; }

}  // namespace

std::string String(SkillType t) {
  if (t < 0 || t >= SkillCount) StopProgram("invalid SkillType");
  return kSkillText[static_cast<size_t>(t)];
}

SkillType ToSkillType(std::string_view text) {
  for (int64 i = 0; i < SkillCount; ++i) {
    if (text == kSkillText[static_cast<size_t>(i)]) return static_cast<SkillType>(i);
  }
  StopProgram("invalid string\t" + std::string(text));
}

int64 Skill::GetPossibility(int64 level) const { return Interpolate5(PossibilityMin, PossibilityMax, level); }

int64 Skill::GetEffect(int64 level) const { return Interpolate5(EffectMin, EffectMax, level); }

// The table stores doubled counts, halved after interpolating: 2 and 6 at level 3 give (2 + 4 × 3
// / 5) / 2 = 2.
int64 Skill::GetCount(int64 level) const { return Interpolate5(DoubledCountMin, DoubledCountMax, level) / 2; }

Skill::Activation Skill::JudgeActivation2(Unit* unit, SkillType asked, int64 sealLevel, SkillLog* log,
                                          double coefficient) const {
  // A skill asked about another type returns the default, unfired activation.
  if (asked != Typ) return {};
  const int64 n = GetCount(Level);
  // The use counters are checked before the seal and before any draw, so a used-up skill consumes
  // no random number.
  if (Typ == ManOfGuts && unit->manOfGutsCount[0] >= n) return {};
  if (Typ == MagicShield && unit->magicShieldCount >= n) return {};
  const int64 p = GetPossibility(Level);
  const std::string name = String(Typ);
  // A seal level at or above the skill's level also blocks the skill without drawing.
  if (sealLevel >= Level) {
    Info("封印（Lv%d）によりスキル「'%s'」不発（確率 %d）", sealLevel, name, p);
    return {};
  }
  const int64 r = random.Intn(100);
  // The coefficient scales the chance, and the result is truncated: chance 40 with coefficient 1.5
  // needs a draw below 60.
  const auto threshold = static_cast<int64>(static_cast<double>(p) * coefficient);
  if (r < threshold) {
    const int64 e = GetEffect(Level);
    Info("スキル「'%s'」発動（確率 %d）（効果量 %d）（確率補正 %f）", name, p, e, coefficient);
    // Only fired skills are logged, under the acting unit.
    if (log) log->Append(unit, name);
    return {true, e};
  }
  Info("スキル「'%s'」不発（確率 %d）", name, p);
  return {};
}

MaybeError SkillInit() {
  constexpr std::string_view path = "data/skills.tsv";
  auto text = EmbeddedTable(path);
  if (!text) return GameError{MissingTableMessage(path)};
  return LoadSkillTable(*text);
}

MaybeError LoadSkillTable(std::string_view text) {
  SkillList.clear();
  const std::vector<std::string> lines = platform::Split(text, "\n");
  // The first two lines are headers; lines with fewer than two cells, such as a blank line, are
  // skipped.
  for (size_t li = 2; li < lines.size(); ++li) {
    const std::vector<std::string> cells = platform::Split(lines[li], "\t");
    if (cells.size() < 2) continue;
    if (cells.size() < kSkillCells) {
      return GameError{Sprintf("エラー：不正なスキルデータが検出されました（%d行目の列数が%dで、%d列に足りません）\n%s",
                               static_cast<int64>(li + 1), static_cast<int64>(cells.size()),
                               static_cast<int64>(kSkillCells), QuotedLine(lines[li]))};
    }
    Skill s;
    // An unknown skill name stops the program rather than returning an error.
    s.Typ = ToSkillType(cells[0]);
    int64* chance[2] = {&s.PossibilityMin, &s.PossibilityMax};
    for (int k = 0; k < 2; ++k) {
      auto v = platform::ParseInt(cells[2 + k]);
      if (!v.ok()) {
        return GameError{Sprintf("エラー：不正なスキルデータ（発動率'%s'）が検出されました\n", cells[2 + k]) + v.error};
      }
      *chance[k] = v.value;
    }
    int64* effect[2] = {&s.EffectMin, &s.EffectMax};
    for (int k = 0; k < 2; ++k) {
      auto v = platform::ParseInt(cells[4 + k]);
      if (!v.ok()) {
        return GameError{Sprintf("エラー：不正なスキルデータ（効果量'%s'）が検出されました\n", cells[4 + k]) + v.error};
      }
      *effect[k] = v.value;
    }
    // "－" marks a skill without a use limit.
    s.DoubledCountMin = platform::ParseInt(cells[6]).value;
    s.DoubledCountMax = platform::ParseInt(cells[7]).value;
    s.Explanation = cells[8];
    s.TimingExplanation = cells[9];
    s.DetailedExplanation = cells[10];
    s.EffectName = cells[11];
    // Carriage returns and newlines are dropped from the last cell, which ends the line.
    for (char c : cells[12]) {
      if (c != '\r' && c != '\n') s.EffectUnit += c;
    }
    s.Level = 0;
    // A repeated skill name overwrites the earlier row.
    SkillList[s.Typ] = s;
  }
  // The orb catalogue copies one skill per type: a type missing here would
  // come out as an empty skill under the wrong name.
  std::string missing;
  for (int64 i = 0; i < SkillCount; ++i) {
    if (SkillList.count(static_cast<SkillType>(i))) continue;
    if (!missing.empty()) missing += "、";
    missing += String(static_cast<SkillType>(i));
  }
  // Every missing skill is listed in one message, joined with "、".
  if (!missing.empty()) return GameError{"エラー：スキルデータに次のスキルの行がありません：" + missing + "\n"};
  return std::nullopt;
}

}  // namespace vs
