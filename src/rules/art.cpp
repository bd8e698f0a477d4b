/*
 * Loads the art table into the global ArtList and computes level-dependent art values.
 * LoadArtTable resets the list and id counter, splits the text into lines, and hands each data
 * line to ToArt. ToArt parses the TAB-separated cells into an Art, stopping at the first bad cell.
 * Ids are given in order of successful lines, so each Id equals its index in ArtList.
 */
#include "rules/art.h"

#include <algorithm>

#include "platform/strconv.h"
#include "platform/tsv.h"
#include "rules/tables.h"
#include "shell/logger.h"

namespace vs {

std::vector<Art> ArtList;
int64 _artID = 0;

// A linear search over every row.
const Art* FindArtById(int64 id) {
  for (const Art& row : ArtList) {
    if (row.Id == id) return &row;
  }
  return nullptr;
}

namespace {

constexpr size_t kArtCells = 22;
// The flag mark of the table is U+25EF; any other mark, U+25CB included, is no flag.
constexpr std::string_view kFlagMark = "◯";

// Integer interpolation from min at level 0 to max at level 5, truncating: min 10, max 30, level 3
// gives 10+20*3/5 = 22.
int64 Interpolate5(int64 min, int64 max, int64 level) { return min + (max - min) * level / 5; }

// The message names the column and quotes the offending cell; callers append the reason.
std::string ArtError(std::string_view what, std::string_view cell) {
  return Sprintf("エラー：不正なアーツデータが検出されました（%s'%s'）\n", what, cell);
}

// The state of a table word, or AbnormityTypeCount.
AbnormityType StateFromString(std::string_view text) {
  // Goes through every state slot and compares it with its display string.
  for (int64 i = 0; i < AbnormityTypeCount; ++i) {
    if (String(static_cast<AbnormityType>(i)) == text) return static_cast<AbnormityType>(i);
  }
  return AbnormityTypeCount;
}

}  // namespace

int64 Effect::GetPossibility(int64 level) const { return Interpolate5(PossibilityMin, PossibilityMax, level); }
int64 Effect::GetAbnormality(int64 level) const { return Interpolate5(AbnormalityMin, AbnormalityMax, level); }

int64 Art::GetPower(int64 level) const { return Interpolate5(PowerMin, PowerMax, level); }

// Ranks above 4 count as 4, so the multiplier runs from 2 to 6. CountBase 3 at rank 2 gives 12.
int64 Art::GetMaxCount(int64 rank) const { return CountBase * (std::min<int64>(rank, 4) + 2); }

std::pair<Art, MaybeError> ToArt(std::string_view line) {
  std::string clean;
  for (char c : line) {
    // CRs are removed so that a CRLF line does not leave one in the last cell.
    if (c != '\r') clean += c;
  }
  const std::vector<std::string> cells = platform::Split(clean, "\t");
  auto fail = [](std::string text) { return std::pair<Art, MaybeError>{Art{}, GameError{std::move(text)}}; };
  // At least 22 cells are needed (0 to 21); extra cells are ignored.
  if (cells.size() < kArtCells) {
    return fail(Sprintf("エラー：不正なアーツデータが検出されました（列数が%dで、%d列に足りません）\n%s",
                        static_cast<int64>(cells.size()), static_cast<int64>(kArtCells), clean));
  }
  Art a;
  auto parseInt = [&](size_t cell, std::string_view what, int64& out) -> MaybeError {
    auto v = platform::ParseInt(cells[cell]);
    if (!v.ok()) return GameError{ArtError(what, cells[cell]) + v.error};
    out = v.value;
    return std::nullopt;
  };
  auto parseFloat = [&](size_t cell, std::string_view what, double& out) -> MaybeError {
    auto v = platform::ParseFloat(cells[cell]);
    if (!v.ok()) return GameError{ArtError(what, cells[cell]) + v.error};
    out = v.value;
    return std::nullopt;
  };

  if (auto e = parseInt(4, "威力", a.PowerMin)) return {Art{}, e};
  if (auto e = parseInt(5, "威力", a.PowerMax)) return {Art{}, e};
  if (auto e = parseInt(6, "命中", a.Accuracy)) return {Art{}, e};
  // Any cell other than the all-enemies mark means one enemy.
  a.Target = cells[7] == "全" ? AllEnemies : OneEnemy;
  // An unknown grade leaves AcquiredLevel at 0.
  if (cells[1] == "A") {
    a.AcquiredLevel = 4;
  } else if (cells[1] == "B") {
    a.AcquiredLevel = 3;
  } else if (cells[1] == "C") {
    a.AcquiredLevel = 2;
  } else if (cells[1] == "D") {
    a.AcquiredLevel = 1;
  }

  // Cell 12 lists states separated by "/", and a dash ends the list. Every listed state takes the
  // same rate and degree from cells 13 to 16.
  for (const std::string& part : platform::Split(cells[12], "/")) {
    if (part == "－") break;
    Effect e;
    // An unknown word would become an index past the seven state slots.
    e.Typ = StateFromString(part);
    if (e.Typ == AbnormityTypeCount) return fail(ArtError("付与ステート", part) + "そのような状態異常はありません");
    if (auto err = parseInt(13, "付与率", e.PossibilityMin)) return {Art{}, err};
    if (auto err = parseInt(14, "付与率", e.PossibilityMax)) return {Art{}, err};
    if (auto err = parseInt(15, "異常度", e.AbnormalityMin)) return {Art{}, err};
    if (auto err = parseInt(16, "異常度", e.AbnormalityMax)) return {Art{}, err};
    a.Effect.push_back(e);
  }

  if (cells[17] != "－") {
    Effect e;
    e.Typ = StateFromString(cells[17]);
    if (e.Typ == AbnormityTypeCount) {
      return fail(ArtError("自身ステート", cells[17]) + "そのような状態異常はありません");
    }
    // A self state always applies, at a fixed 100% rate and degree 50.
    e.PossibilityMin = e.PossibilityMax = 100;
    e.AbnormalityMin = e.AbnormalityMax = 50;
    a.SelfEffect.push_back(e);
  }

  if (auto e = parseInt(18, "回数（基本値）", a.CountBase)) return {Art{}, e};
  if (auto e = parseFloat(20, "ヒットストップX方向係数", a.HitShakeFactorX)) return {Art{}, e};
  if (auto e = parseFloat(21, "ヒットストップY方向係数", a.HitShakeFactorY)) return {Art{}, e};

  // Checked before the id is taken, so a failed line uses up no number.
  a.Arm = ArmFromString(cells[0]);
  if (a.Arm == ArmCount) return fail(ArtError("武器", cells[0]) + "そのような武器はありません");

  a.Id = _artID;
  _artID += 1;
  a.Name = cells[2];
  a.IsPhysical = cells[3] == "物理";
  // This one is inverted: the flag mark means the art cannot retarget.
  a.CanRetarget = cells[8] != kFlagMark;
  a.Recoil = cells[9] == kFlagMark;
  a.Rage = cells[10] == kFlagMark;
  a.GuardKill = cells[11] == kFlagMark;
  a.Explanation = cells[19];
  a.Level = 0;
  return {a, std::nullopt};
}

MaybeError ArtInit() {
  constexpr std::string_view path = "data/arts.tsv";
  auto text = EmbeddedTable(path);
  if (!text) return GameError{MissingTableMessage(path)};
  return LoadArtTable(*text);
}

// Lines are split only at LF; ToArt drops any CR. On the first bad line the error is returned and
// ArtList keeps the arts read before it.
MaybeError LoadArtTable(std::string_view text) {
  ArtList.clear();
  _artID = 0;
  const std::vector<std::string> lines = platform::Split(text, "\n");
  // The first two lines are skipped.
  for (size_t li = 2; li < lines.size(); ++li) {
    // A line without a single TAB (such as after a trailing line break) holds no art.
    if (lines[li].find('\t') == std::string::npos) continue;
    auto [art, err] = ToArt(lines[li]);
    if (err) return err;
    ArtList.push_back(std::move(art));
  }
  return std::nullopt;
}

}  // namespace vs
