/*
 * Creates and maintains the campaign state. A new state gets its starting gold, one stored
 * three-unit party and the full name list, and only then is its first chapter built through the
 * registered chapter builder. Moving between chapters rebuilds the map scene from the chapter
 * index, so that index is the only chapter data a save carries. Units enter the roster through
 * JoinUnit, which renumbers a clashing id with NewUnitId. Stored parties become live parties again
 * by looking their ids up in the roster, and UpdateSavedInfo refreshes a loaded roster's arts from
 * the art table.
 */
#include "campaign/gamestate.h"

#include <algorithm>
#include <set>

#include "rules/art.h"
#include "shell/logger.h"

namespace vs {

// Copied in this order into UnusedMonsterName by MakeGameState; the element count here must match
// the extern declaration in the header.
const std::array<const char*, 43> InitialMonsterNames = {
    "パイン",       "アプリコット",   "チェリー",     "ウィステリア", "アイリス",     "ピオニー",
    "クローバー",   "ミスカンサス",   "クリサンサマム", "メイプル",     "ウィロー",     "パウロニア",
    "ターバン",     "トラウト",       "バニィトゥ",   "シーウッド",   "コッド",       "ウェイブ",
    "ヴェセル",     "コンガー",       "ブリーム",     "サーモンロー", "ヴァサーストフ", "ボール",
    "コーレンストフ", "クロー",         "ツィンク",     "クプファー",   "アイゼン",     "ウォルフラム",
    "ハッシウム",   "ガーネット",     "アメジスト",   "コーラル",     "ダイア",       "ジェイド",
    "ブルームーン", "ルビー",         "サードニクス", "サファイア",   "オパール",     "シトリン",
    "タンザナイト",
};

// Empty until a builder is assigned to it, and an empty std::function tests false.
ChapterBuilder chapterBuilder;

std::shared_ptr<GlobalMapScene> GetChapter(int64 chapter, GameState& state) {
  // Calling an empty std::function throws std::bad_function_call, so an unset builder yields null
  // instead.
  if (!chapterBuilder) return nullptr;
  return chapterBuilder(chapter, state);
}

// Ids are joined by single spaces with none leading, so Member {4, 7} with Place 2 gives "{[4 7]
// 2}".
std::string SavedParty::String() const {
  std::string s = "{[";
  for (size_t i = 0; i < Member.size(); ++i) {
    if (i) s += ' ';
    s += std::to_string(Member[i]);
  }
  return s + "] " + std::to_string(Place) + "}";
}

std::string PartyString(const Party& p) {
  std::string s = "{[";
  for (size_t i = 0; i < p.member.size(); ++i) {
    if (i) s += ' ';
    // A null member slot prints as <nil> instead of being dereferenced.
    s += p.member[i] ? p.member[i]->Name : "<nil>";
  }
  s += "] " + String(p.camp) + " " + std::to_string(p.idInCamp) + " " + std::to_string(p.baseExp) + " " +
       std::to_string(p.place) + " " + (p.hasMoved ? "true" : "false") + " " + (p.healed ? "true" : "false") + " " +
       std::to_string(p.givenExp) + " " + (p.strategy ? "strategy" : "<nil>") + " " + (p.isBoss ? "true" : "false") +
       "}";
  return s;
}

std::shared_ptr<GameState> MakeGameState() {
  auto s = std::make_shared<GameState>();
  s->CurrentChapterIndex = 1;
  s->Gold = NewGameGold;
  s->LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
  s->UnusedMonsterName.assign(InitialMonsterNames.begin(), InitialMonsterNames.end());
  // Runs after every field is set, because the chapter builder is handed this state while it
  // builds.
  s->ResetChapter();
  return s;
}

void GameState::ResetChapter() {
  // The previous scene is released once nothing else holds its shared_ptr.
  currentChapter = GetChapter(CurrentChapterIndex, *this);
  if (currentChapter) currentChapter->Reset();
  for (Unit& u : UnitList) u.ResetStatus();
}

void GameState::GoToNextChapter() {
  CurrentChapterIndex += 1;
  currentChapter = GetChapter(CurrentChapterIndex, *this);
  if (currentChapter) currentChapter->Reset();
}

namespace {

// Copies the table row into the unit's stored art field by field and logs each field that
// differed; Effect and SelfEffect are overwritten without a comparison or a log line.
void RefreshArt(const Unit& u, Art& a, const Art& row) {
  if (a.Name != row.Name) {
    Info("Unit %s のアーツ %s の名前を更新 %s -> %s\n", u.Name, a.Name, a.Name, row.Name);
    a.Name = row.Name;
  }
  // Each helper logs and overwrites only on a difference, so an art that already matches its row
  // produces no log output.
  auto integer = [&](const char* format, int64& mine, int64 theirs) {
    if (mine == theirs) return;
    Info(format, u.Name, a.Name, mine, theirs);
    mine = theirs;
  };
  auto flag = [&](const char* format, bool& mine, bool theirs) {
    if (mine == theirs) return;
    Info(format, u.Name, a.Name, mine, theirs);
    mine = theirs;
  };
  // Not-a-number never equals itself, so it always counts as a change.
  auto real = [&](const char* format, double& mine, double theirs) {
    if (mine == theirs) return;
    Info(format, u.Name, a.Name, mine, theirs);
    mine = theirs;
  };
  integer("Unit %s のアーツ %s のCountBaseを更新 %d -> %d\n", a.CountBase, row.CountBase);
  integer("Unit %s のアーツ %s の PowerMin を更新 %d -> %d\n", a.PowerMin, row.PowerMin);
  integer("Unit %s のアーツ %s の PowerMax を更新 %d -> %d\n", a.PowerMax, row.PowerMax);
  flag("Unit %s のアーツ %s の IsPhysical を更新 %t -> %t\n", a.IsPhysical, row.IsPhysical);
  flag("Unit %s のアーツ %s の CanRetarget を更新 %t -> %t\n", a.CanRetarget, row.CanRetarget);
  flag("Unit %s のアーツ %s の Recoil を更新 %t -> %t\n", a.Recoil, row.Recoil);
  flag("Unit %s のアーツ %s の Rage を更新 %t -> %t\n", a.Rage, row.Rage);
  flag("Unit %s のアーツ %s の GuardKill を更新 %t -> %t\n", a.GuardKill, row.GuardKill);
  integer("Unit %s のアーツ %s の Accuracy を更新 %d -> %d\n", a.Accuracy, row.Accuracy);
  a.Effect = row.Effect;
  a.SelfEffect = row.SelfEffect;
  real("Unit %s のアーツ %s の HitShakeFactorX を更新 %f -> %f\n", a.HitShakeFactorX, row.HitShakeFactorX);
  real("Unit %s のアーツ %s の HitShakeFactorY を更新 %f -> %f\n", a.HitShakeFactorY, row.HitShakeFactorY);
}

}  // namespace

void GameState::UpdateSavedInfo() {
  for (Unit& u : UnitList) {
    for (Art& a : u.Art) {
      // An art whose id is absent from the table keeps its stored values.
      if (const Art* row = FindArtById(a.Id)) RefreshArt(u, a, *row);
    }
  }
}

void GameState::Draw(platform::Image& screen) {
  if (currentChapter) currentChapter->Draw(screen);
}

Unit* GameState::FindUnit(UnitId id) { return FindUnitById(UnitList, id); }

// The unit is taken by value, so it can be renumbered and moved into the roster without touching
// the caller's object.
Unit* GameState::JoinUnit(Unit u) {
  if (IsRosterFull()) {
    Warn("ロスターが満員（%d人）のため %s は加入できない\n", RosterCapacity, u.Name);
    return nullptr;
  }
  // Example: with ids 3 and 4 in the roster, a joining unit with id 3 takes NewUnitId's result, so
  // ids added here stay distinct for lookups by id.
  if (FindUnit(u.Id)) {
    const UnitId id = NewUnitId();
    Info("%s の ID %d は使用中なので ID %d で加入\n", u.Name, u.Id, id);
    u.Id = id;
  }
  UnitList.push_back(std::move(u));
  return &UnitList.back();
}

UnitId GameState::NewUnitId() const {
  // The first id past every table unit and monster template that no roster
  // unit holds: a roster of n units leaves one free within n + 1 steps, so
  // ids stay small whatever a loaded roster holds.
  UnitId id = _unitID;
  // Example: if _unitID is at most 10 and the table's highest id is 9, id starts at 10; roster ids
  // 10 and 11 then push the loop below to 12.
  for (const Unit& u : vs::UnitList) id = std::max(id, u.Id + 1);
  std::set<UnitId> taken;
  for (const Unit& u : UnitList) taken.insert(u.Id);
  while (taken.count(id)) ++id;
  return id;
}

SavedParty ToSavedParty(const Party& p) {
  // Only player parties may be stored; any other camp stops the program, and the message carries
  // the party's log text.
  if (!IsPlayer(p.camp)) {
    StopProgram(Sprintf("敵部隊が保存されようとしている！\n%v", PartyString(p)));
  }
  SavedParty s;
  s.Place = p.place;
  // Members are stored as ids in party order; the units themselves are saved with the roster.
  for (const Unit* u : p.member) s.Member.push_back(u->Id);
  return s;
}

Party ToParty(const SavedParty& s, GameState& state) {
  Party p;
  p.camp = Player;
  p.place = s.Place;
  // Members keep the stored order, minus any ids the roster lacks.
  for (UnitId id : s.Member) {
    Unit* u = state.FindUnit(id);
    if (!u) {
      // A roster that lacks a stored or detached member (a full roster, a
      // hand-made save) leaves it out; the party goes on without it.
      Warn("不正な UnitId(%d) のユニットがセーブされた部隊情報に入っていた！\n%v", id, s);
      continue;
    }
    p.member.push_back(u);
  }
  return p;
}

Party ToParty(const SavedParty& s) {
  // A call made with no current campaign state is treated as unreachable.
  if (!g.currentGameState) Unreachable("no campaign state");
  return ToParty(s, *g.currentGameState);
}

}  // namespace vs
