/*
 * Reads the enemy table into fixed parties and wild-monster templates per chapter. Each row holds
 * a chapter number, a spot, three strategy cells, the camp, experience and a boss flag in cells 0
 * to 7, followed by 14-cell unit slots. LoadEnemyPartyTable builds the party header from those
 * cells. It then passes the row to initMonsterParty when cell 8 is "Random", or to initNormalParty
 * otherwise. Fixed units live in the enemyUnits deque, and parties hold pointers into it.
 * GetEnemyParty copies a chapter's fixed parties by camp, generates its monster parties through
 * MonsterPartyGenerator and wraps their event makers into one closure.
 */
#include "campaign/enemyparty.h"

#include <algorithm>
#include <cstdlib>

#include "platform/strconv.h"
#include "platform/tsv.h"
#include "rules/class.h"
#include "rules/enemyunit.h"
#include "rules/orb.h"
#include "rules/skill.h"
#include "rules/tables.h"
#include "shell/logger.h"

namespace vs {

std::map<int64, std::vector<Party>> EnemyParty;
std::map<int64, std::vector<MonsterPartyTemplate>> MonsterPartyTemplateList;
MonsterPartyGeneratorFn MonsterPartyGenerator;

namespace {

constexpr std::string_view kTablePath = "data/enemy.tsv";
// Cells 0 to 7 are the party header; unit slot k starts at 8 + 14 * k and may carry up to three
// orb name and level pairs.
constexpr size_t kPartyCells = 8;
constexpr size_t kUnitCells = 14;
constexpr int64 kMaxEquippedOrbs = 3;

// The fixed enemy units; parties point into it, so it must never move them.
std::deque<Unit> enemyUnits;

// A cell of the row, or "" past its end (a short row then fails on the cell
// it lacks instead of reading past the record).
const std::string& Cell(const std::vector<std::string>& row, size_t i) {
  // A function-local static, so the returned reference stays valid after the call.
  static const std::string empty;
  return i < row.size() ? row[i] : empty;
}

// The unit slots of a row: the last one may lack its six orb cells.
size_t UnitSlots(const std::vector<std::string>& row) { return (row.size() + 5) / kUnitCells; }

// The format takes the bad cell, and the parser's reason follows the formatted text.
std::string Bad(std::string_view format, const std::string& cell, const std::string& why) {
  return Sprintf(format, cell) + why;
}

}  // namespace

GeneratedMonsterParty MonsterPartyTemplate::generate(GameState& state) const {
  // An empty generator ends the program here rather than returning a party without members.
  if (!MonsterPartyGenerator) Unreachable("野良魔物の生成が登録されていない");
  return MonsterPartyGenerator(*this, state);
}

Camp readPartyCamp(const std::string& cell) {
  if (cell == "帝国軍") return Enemy;
  if (cell == "所属なし") return ThirdForce;
  Error("'%s'は有効な所属ではない\n", cell);
  std::exit(1);
}

std::pair<std::shared_ptr<PartyStrategy>, MaybeError> ReadEnemyPartyStrategy(const std::string& name,
                                                                           const std::string& list,
                                                                           const std::string& number) {
  using Result = std::pair<std::shared_ptr<PartyStrategy>, MaybeError>;
  // Every strategy failure gives a null strategy and a message naming the strategy and the
  // offending cell.
  auto strategyError = [&](const std::string& cell, const std::string& why) -> Result {
    return {nullptr, GameError{Bad("エラー：敵パーティ戦略「" + name + "」のデータ（'%s'）が不正です\n", cell, why)}};
  };
  // A number cell of the assaults: (value, error).
  auto readNumber = [&](int64& out) -> MaybeError {
    auto n = platform::ParseInt(number);
    if (!n.ok()) return strategyError(number, n.error).second;
    out = n.value;
    return std::nullopt;
  };

  // These four strategies need neither the list cell nor the number cell.
  if (name == "待機") return {std::make_shared<WaitingStrategy>(), std::nullopt};
  if (name == "迎撃") return {std::make_shared<InterceptionStrategy>(), std::nullopt};
  if (name == "ランダム") return {std::make_shared<RandomStrategy>(), std::nullopt};
  if (name == "突撃") return {std::make_shared<AssaultStrategy>(), std::nullopt};
  // The patrol route is parsed element by element and stops at the first bad one. Its message
  // quotes the whole list, unlike the area form below, which quotes the single element.
  if (name == "巡回") {
    auto s = std::make_shared<PatrolStrategy>();
    for (const std::string& e : platform::Split(list, ",")) {
      auto v = platform::ParseInt(e);
      // The patrol's message quotes the whole list.
      if (!v.ok()) return strategyError(list, v.error);
      s->route.push_back(v.value);
    }
    return {s, std::nullopt};
  }
  if (name == "エリア侵入突撃") {
    auto s = std::make_shared<AssaultStrategy>();
    for (const std::string& e : platform::Split(list, ",")) {
      auto v = platform::ParseInt(e);
      if (!v.ok()) return strategyError(e, v.error);
      s->area.push_back(v.value);
    }
    return {s, std::nullopt};
  }
  // Both names read the turn from the number cell; isIntercepting is set only for the second name.
  if (name == "ターン経過突撃" || name == "迎撃ターン経過突撃") {
    auto s = std::make_shared<AssaultStrategy>();
    if (auto err = readNumber(s->turn)) return {nullptr, err};
    s->isIntercepting = name == "迎撃ターン経過突撃";
    return {s, std::nullopt};
  }
  if (name == "特定ユニット狙い") {
    auto s = std::make_shared<AssaultStrategy>();
    if (auto err = readNumber(s->target)) return {nullptr, err};
    return {s, std::nullopt};
  }
  if (name == "特定部隊撃破突撃") {
    auto s = std::make_shared<AssaultStrategy>();
    if (auto err = readNumber(s->friend_)) return {nullptr, err};
    return {s, std::nullopt};
  }
  // Any other name is an error that lists all three cells.
  return {nullptr, GameError{Sprintf("エラー：未実装の行動パターンデータが使用されています（%s %s %s）", name, list,
                                     number)}};
}

MaybeError initNormalParty(int64 chapter, const std::vector<std::string>& row, Party p) {
  // A slot counts when the row reaches at least its first eight cells. A 16-cell row, one unit
  // without orbs, gives (16 + 5) / 14 = 1 slot, and 36 cells give 41 / 14 = 2. Within a slot, b is
  // the name, b+1 the class, b+2 the level, b+3 the HP coefficient, b+4 the art level, b+5 the
  // pattern label and b+7 the class skill level.
  for (size_t k = 0; k < UnitSlots(row); ++k) {
    const size_t b = kPartyCells + kUnitCells * k;
    auto level = platform::ParseInt(Cell(row, b + 2));
    if (!level.ok()) return GameError{Bad("エラー：通常敵パーティのデータのレベルが不正です（'%s'）\n", Cell(row, b + 2), level.error)};
    auto coeff = platform::ParseFloat(Cell(row, b + 3));
    if (!coeff.ok()) {
      return GameError{Bad("エラー：通常敵パーティのデータのHP補正値が不正です（'%s'）\n", Cell(row, b + 3), coeff.error)};
    }

    Unit u;
    u.Name = Cell(row, b);
    const ClassType ct = ToClassType(Cell(row, b + 1));
    auto cls = ClassList.find(ct);
    // An unknown class stops the program, while the other bad cells return an error.
    if (cls == ClassList.end()) StopProgram("クラス「" + String(ct) + "」が読み込まれていない");
    u.Class = cls->second;
    u.Level = level.value;
    u.HpOffsetCoeff = coeff.value;
    u.Id = 0;  // fixed enemy units have no id of their own

    auto artLevel = platform::ParseInt(Cell(row, b + 4));
    if (!artLevel.ok()) {
      return GameError{Bad("エラー：通常敵パーティのデータのアーツレベルが不正です（'%s'）\n", Cell(row, b + 4), artLevel.error)};
    }
    // Patterns are keyed by the class string and the row's label, joined by the separator "：".
    const std::string key = u.Class.String() + "：" + Cell(row, b + 5);
    auto found = EnemyActionPatternList.find(key);
    if (found == EnemyActionPatternList.end()) {
      return GameError{Sprintf("エラー：敵パーティデータ中に不正なクラスが検出されました（%s）", key)};
    }
    // The unit's own copy: units of one pattern may fight at different art levels.
    EnemyActionPattern pattern = found->second;
    // The pattern is copied before SetArtLevel, so the shared entry in EnemyActionPatternList
    // keeps its own level.
    pattern.SetArtLevel(artLevel.value);
    for (const Art& a : pattern.GetArtList()) u.Art.push_back(a);
    u.actionPattern = std::move(pattern);

    auto skillLevel = platform::ParseInt(Cell(row, b + 7));
    if (!skillLevel.ok()) {
      return GameError{Bad("エラー：敵パーティデータ中のスキルレベルが不正です（'%s'）\n", Cell(row, b + 7), skillLevel.error)};
    }
    u.Class.Orb.Skill.Level = skillLevel.value;

    for (int64 o = 0; o < kMaxEquippedOrbs; ++o) {
      const size_t skillCell = b + 8 + 2 * static_cast<size_t>(o);
      // The first missing orb ends the list, whatever follows it.
      if (skillCell + 1 >= row.size() || row[skillCell].empty()) break;
      auto orbLevel = platform::ParseInt(row[skillCell + 1]);
      if (!orbLevel.ok()) {
        return GameError{Bad("エラー：通常敵パーティのデータのスキルレベルが不正です（'%s'）\n", row[skillCell + 1], orbLevel.error)};
      }
      // The orb comes from the SkillOrb catalogue by skill type, and the row's level replaces the
      // catalogue level.
      Orb orb = SkillOrb[static_cast<size_t>(ToSkillType(row[skillCell]))];
      orb.Skill.Level = orbLevel.value;
      u.Orb.push_back(std::move(orb));
    }

    u.ResetStatus();
    // A deque keeps earlier elements in place when appending at the end, so pointers held by
    // parties from earlier rows stay valid while the table is read.
    p.member.push_back(&enemyUnits.emplace_back(std::move(u)));
  }
  // The party is reset after all members are in; operator[] creates the chapter's list on its
  // first party.
  p.Reset();
  EnemyParty[chapter].push_back(std::move(p));
  return std::nullopt;
}

// Every slot must say "Random" in its name, class, label and skill cells. Only the level, HP
// coefficient, art level and class skill level are kept, for the generator to use later.
MaybeError initMonsterParty(int64 chapter, const std::vector<std::string>& row, Party p) {
  MonsterPartyTemplate t;
  t.chapter = chapter;
  for (size_t k = 0; k < UnitSlots(row); ++k) {
    const size_t b = kPartyCells + kUnitCells * k;
    auto level = platform::ParseInt(Cell(row, b + 2));
    if (!level.ok()) return GameError{Bad("エラー：魔物パーティデータのレベルが不正です（'%s'）\n", Cell(row, b + 2), level.error)};
    auto coeff = platform::ParseFloat(Cell(row, b + 3));
    if (!coeff.ok()) {
      return GameError{Bad("エラー：魔物パーティデータのHP補正係数が不正です（'%s'）\n", Cell(row, b + 3), coeff.error)};
    }
    auto artLevel = platform::ParseInt(Cell(row, b + 4));
    if (!artLevel.ok()) {
      return GameError{Bad("エラー：魔物パーティデータのアーツレベルが不正です（'%s'）\n", Cell(row, b + 4), artLevel.error)};
    }
    auto skillLevel = platform::ParseInt(Cell(row, b + 7));
    if (!skillLevel.ok()) {
      return GameError{Bad("エラー：魔物パーティデータのスキルレベルが不正です（'%s'）\n", Cell(row, b + 7), skillLevel.error)};
    }
    MonsterUnitTemplate u;
    // Ids come from the running _unitID counter, one per template unit, so every monster template
    // unit across all chapters gets a distinct id.
    u.id = _unitID;
    _unitID += 1;
    const std::string& name = Cell(row, b);
    const std::string& cls = Cell(row, b + 1);
    const std::string& label = Cell(row, b + 5);
    const std::string& skill = Cell(row, b + 6);
    if (name != "Random" || cls != "Random" || label != "Random" || skill != "Random") {
      return GameError{Sprintf("エラー：生成魔物部隊にRandomではないものがいる：%v\n%s\n%s\n%s\n%s", CellsString(row), name, cls,
                               label, skill)};
    }
    u.level = level.value;
    u.hpOffsetCoeff = coeff.value;
    u.artLevel = artLevel.value;
    u.classSkillLevel = skillLevel.value;
    t.unitTemplate.push_back(u);
  }
  // The template keeps no members; generate supplies fresh ones at each build.
  p.member.clear();
  p.Reset();
  t.party = std::move(p);
  MonsterPartyTemplateList[chapter].push_back(std::move(t));
  return std::nullopt;
}

MaybeError EnemyUnitInit() {
  auto text = EmbeddedTable(kTablePath);
  if (!text) {
    return GameError{"エラー：敵ユニットデータファイルの読み込みに失敗しました" + ("open " + std::string(kTablePath)) +
                     ": file does not exist"};
  }
  return LoadEnemyPartyTable(*text);
}

MaybeError LoadEnemyPartyTable(std::string_view text) {
  EnemyParty.clear();
  MonsterPartyTemplateList.clear();
  // All three stores are cleared together, so no party is left pointing at units from an earlier
  // load.
  enemyUnits.clear();
  platform::DelimitedReader reader(text, '\t');
  std::vector<std::string> row;
  std::string readError;
  // count is the 1-based row number shown in the skip warning.
  for (int64 count = 1;; ++count) {
    auto st = reader.Read(row, readError);
    if (st == platform::DelimitedReader::Status::End) return std::nullopt;
    if (st == platform::DelimitedReader::Status::Error) {
      return GameError{"エラー：敵ユニットデータの読み込みに失敗しました" + readError};
    }
    // The chapter cell is parsed before trailing empties are trimmed, so a row with an empty first
    // cell is an error, not a skip.
    auto chapter = platform::ParseInt(Cell(row, 0));
    if (!chapter.ok()) return GameError{Bad("エラー：敵ユニットデータ中に不正な章番号が検出されました（'%s'）\n", Cell(row, 0), chapter.error)};
    while (!row.empty() && row.back().empty()) row.pop_back();
    // After trimming, a row holding only its chapter number is skipped with a warning instead of
    // failing the load.
    if (row.size() <= 1) {
      Warn("敵ユニットデータ（data/enemy.tsv）の%d行目は章番号（%d）しかないためスキップ。未設定の可能性あり", count, chapter.value);
      continue;
    }

    auto vertex = platform::ParseInt(Cell(row, 1));
    if (!vertex.ok()) return GameError{Bad("エラー：敵ユニットデータ中に不正な頂点番号が検出されました（'%s'）\n", Cell(row, 1), vertex.error)};
    auto [strategy, strategyErr] = ReadEnemyPartyStrategy(Cell(row, 2), Cell(row, 3), Cell(row, 4));
    if (strategyErr) return strategyErr;
    const Camp camp = readPartyCamp(Cell(row, 5));
    auto exp = platform::ParseInt(Cell(row, 6));
    if (!exp.ok()) return GameError{Bad("エラー：敵ユニットデータ中に不正な経験値が検出されました（'%s'）\n", Cell(row, 6), exp.error)};
    const bool boss = readBool(Cell(row, 7));

    Party p;
    p.camp = camp;
    p.baseExp = exp.value;
    p.place = vertex.value;
    p.strategy = std::move(strategy);
    p.isBoss = boss;
    // Counted over the fixed parties only: a monster row takes the next index without using it up.
    if (auto fixed = EnemyParty.find(chapter.value); fixed != EnemyParty.end()) {
      p.idInCamp = std::count_if(fixed->second.begin(), fixed->second.end(),
                                 [&](const Party& q) { return q.camp == camp; });
    }

    // Cell 8 is the first slot's name cell, so the first unit's name alone selects the kind of
    // row.
    MaybeError err = Cell(row, 8) == "Random" ? initMonsterParty(chapter.value, row, std::move(p))
                                              : initNormalParty(chapter.value, row, std::move(p));
    if (err) return err;
  }
}

ChapterEnemies GetEnemyParty(int64 chapter, GameState& state) {
  auto fixed = EnemyParty.find(chapter);
  // A chapter whose rows are all monster rows has no entry here either, and it also ends the
  // process.
  if (fixed == EnemyParty.end()) {
    Error("EnemyParty の　chapter %d は登録されていない\n", chapter);
    std::exit(1);
  }
  ChapterEnemies out;
  // Copies share the table's units and strategy objects.
  for (const Party& p : fixed->second) out.party[static_cast<size_t>(p.camp)].push_back(p);

  std::vector<MonsterEventMaker> makers;
  auto templates = MonsterPartyTemplateList.find(chapter);
  if (templates != MonsterPartyTemplateList.end()) {
    for (const MonsterPartyTemplate& t : templates->second) {
      // Checked for each template, so every skipped monster party gets its own warning.
      if (!MonsterPartyGenerator) {
        Warn("野良魔物の生成がまだないため、%d章の魔物部隊（地点%d）は出ない", chapter, t.party.place);
        continue;
      }
      GeneratedMonsterParty g = t.generate(state);
      out.party[static_cast<size_t>(g.party.camp)].push_back(std::move(g.party));
      if (g.makeEvent) makers.push_back(std::move(g.makeEvent));
    }
  }
  // The makers are captured by copy, so the closure can run after this call. Each run makes one
  // event per maker, in template order.
  out.makeMonsterEvents = [makers](GlobalMapScene& m) {
    std::vector<std::shared_ptr<Event>> events;
    for (const MonsterEventMaker& make : makers) events.push_back(make(m));
    return events;
  };
  return out;
}

}  // namespace vs
