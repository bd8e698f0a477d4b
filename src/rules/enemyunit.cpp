/*
 * Loads enemy action patterns from a tab-separated table, picks each enemy's command from its
 * pattern, and builds patterns for units that have no table row. A pattern is a list of weighted
 * actions, each an art with a target rule. The loader requires a row's weights to add up to 100,
 * and ChooseCommand draws a number from random.Intn(100) and walks the running sum. Target rules
 * are small strategy objects that pick one living member of the enemy party, and
 * TargetStrategyFromWord turns the table's target word into one.
 */
#include "rules/enemyunit.h"

#include <algorithm>

#include "platform/strconv.h"
#include "platform/tsv.h"
#include "rules/tables.h"
#include "shell/logger.h"

namespace vs {

std::map<std::string, EnemyActionPattern> EnemyActionPatternList;

std::vector<Art> EnemyActionPattern::GetArtList() const {
  std::vector<Art> arts;
  for (const EnemyAction& a : action) arts.push_back(a.art);
  return arts;
}

// Changes only the pattern's own copies of the arts, not those in any unit's list.
void EnemyActionPattern::SetArtLevel(int64 level) {
  for (EnemyAction& a : action) a.art.Level = level;
}

Command EnemyActionPattern::ChooseCommand(Unit* u, Party* own, Party* enemy) const {
  // With weights 30, 50 and 20, r 29 picks the first action (29 < 30), r 30 the second (30 < 80)
  // and r 85 the third (85 < 100).
  const int64 r = random.Intn(100);
  int64 sum = 0;
  size_t chosen = action.size();
  for (size_t i = 0; i < action.size(); ++i) {
    sum += action[i].p;
    if (sum > r) {
      chosen = i;
      break;
    }
  }
  // The loader makes every table pattern add up to 100.
  if (chosen == action.size()) Unreachable("UNREACHABLE");

  const EnemyAction& a = action[chosen];
  Art art;
  // The chosen action's index also indexes the unit's own arts, so the unit's copy is used
  // whenever it exists.
  if (chosen < u->Art.size()) {
    art = u->Art[chosen];
  } else {
    // The enemy table gives every unit its pattern's arts; fall back to the
    // pattern's own copy rather than read past the unit's list.
    Error("%sはアーツを%d個しか持たないのに行動パターンの%d番目が選ばれた", u->Name,
          static_cast<int64>(u->Art.size()), static_cast<int64>(chosen + 1));
    art = a.art;
  }

  Command c;
  c.commandType = CommandTypeEnemyAttack;
  c.art = art;
  c.targetParty = enemy;
  c.canRetarget = art.CanRetarget;
  c.from = u;
  c.fromParty = own;
  c.effect = CommandEffectMap::Make();
  c.strongVertexBonus = false;
  // An all-enemies art hits every living member. Otherwise the action's rule picks one, and a null
  // pick leaves the target list empty.
  if (art.Target == AllEnemies) {
    c.target = enemy->GetLivingMemberList();
  } else if (Unit* t = a.targetStrategy->Choose(enemy)) {
    c.target.push_back(t);
  }
  return c;
}

std::string String(const EnemyAction& a) {
  return Sprintf("{art:%s p:%d targetStrategy:%s}", a.art.Name, a.p, a.targetStrategy ? "set" : "<nil>");
}

// --- target rules -----------------------------------------------------------

Unit* TargetStrategyRandom::Choose(Party* party) { return party->GetOneLivingMemberAtRandom(); }

Unit* TargetStrategyFirst::Choose(Party* party) {
  const std::vector<Unit*> living = party->GetLivingMemberList();
  return living.empty() ? nullptr : living.front();
}

// Picks the member with the most hit points. On a tie the earlier member stays, since only a
// strictly greater value replaces it.
Unit* TargetStrategyNotDying::Choose(Party* party) {
  Unit* best = nullptr;
  for (Unit* m : party->GetLivingMemberList()) {
    if (!best || m->hitPoint > best->hitPoint) best = m;
  }
  return best;
}

// Picks the member with the fewest hit points among those with a lasting state. If there is none,
// it picks a random living member.
Unit* TargetStrategyAbnormal::Choose(Party* party) {
  const std::vector<Unit*> living = party->GetLivingMemberList();
  if (living.empty()) return nullptr;
  Unit* best = nullptr;
  for (Unit* m : living) {
    // Stun, shock and seal do not count.
    if (!m->HasContinuousAbnormity()) continue;
    if (!best || m->hitPoint < best->hitPoint) best = m;
  }
  return best ? best : party->GetOneLivingMemberAtRandom();
}

// Picks the first living member of class c. If there is none, it picks a random living member.
Unit* TargetStrategyClass::Choose(Party* party) {
  const std::vector<Unit*> living = party->GetLivingMemberList();
  if (living.empty()) return nullptr;
  for (Unit* m : living) {
    if (m->Class.Typ == c) return m;
  }
  return party->GetOneLivingMemberAtRandom();
}

// Members with equal hit points share a rank, so some ranks can be empty: hit points 5, 5 and 9
// give ranks 0, 0 and 2.
Unit* TargetStrategyDying::Choose(Party* party) {
  const std::vector<Unit*> living = party->GetLivingMemberList();
  if (living.empty()) return nullptr;
  // Rank: how many living members have strictly fewer hit points.
  std::vector<int64> rank;
  for (Unit* m : living) {
    const auto weaker =
        std::count_if(living.begin(), living.end(), [&](const Unit* o) { return o->hitPoint < m->hitPoint; });
    rank.push_back(static_cast<int64>(weaker));
    Info("%s(HP%d)はHPが低い方から数えて%d番目", m->Name, m->hitPoint, rank.back() + 1);
  }
  auto firstOfRank = [&](int64 r) -> Unit* {
    for (size_t i = 0; i < living.size(); ++i) {
      if (rank[i] == r) return living[i];
    }
    return nullptr;
  };

  if (living.size() == 1) {
    Info("相手が一人しかいないから%sを狙うよ", living[0]->Name);
    return living[0];
  }
  // With two members, rank 0 is chosen 70% of the time. Otherwise rank 1 is chosen, or living[0]
  // if both share rank 0.
  if (living.size() == 2) {
    const double r = random.Float64();
    if (r < 0.7) {
      Unit* u = firstOfRank(0);
      Info("相手は二人。70％の確率でHPが低い方の%sを狙う", u->Name);
      return u;
    }
    if (Unit* u = firstOfRank(1)) {
      Info("相手は二人。30％の確率でHPが高い方の%sを狙う", u->Name);
      return u;
    }
    return living[0];  // both share the lowest rank
  }

  const double r = random.Float64();
  // With three or more members: rank 0 at 50%, rank 1 at 35% and rank 2 at 15%.
  const int64 want = r < 0.5 ? 0 : r < 0.85 ? 1 : 2;
  Unit* u = firstOfRank(want);
  // A wanted rank is empty when hit points tie, as with 5, 5 and 9 wanting rank 1. Then living[0]
  // is returned after the log.
  if (!u) {
    Error("ここには来ないはず\n");
    return living[0];
  }
  static constexpr const char* kLines[] = {
      "50％の確率でHPが%d番目に低い%sを狙う",
      "35％の確率でHPが%d番目に低い%sを狙う",
      "15％の確率でHPが%d番目に低い%sを狙う",
  };
  Info(kLines[want], want + 1, u->Name);
  return u;
}

std::shared_ptr<EnemyActionTargetStrategy> TargetStrategyFromWord(std::string_view word) {
  // The first two words both give a random living member. A word that matches none of these and no
  // class text gives null, which the loader reports.
  if (word == "なし" || word == "全体") return std::make_shared<TargetStrategyRandom>();
  if (word == "低HP") return std::make_shared<TargetStrategyDying>();
  if (word == "高HP") return std::make_shared<TargetStrategyNotDying>();
  if (word == "異常") return std::make_shared<TargetStrategyAbnormal>();
  if (word == "1番目") return std::make_shared<TargetStrategyFirst>();
  for (int64 c = 0; c < ClassCount; ++c) {
    if (String(static_cast<ClassType>(c)) == word) {
      return std::make_shared<TargetStrategyClass>(static_cast<ClassType>(c));
    }
  }
  return nullptr;
}

// --- the pattern table ------------------------------------------------------

namespace {

constexpr int64 kMaxActions = 4;

bool AllEmpty(const std::vector<std::string>& cells) {
  return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); });
}

const Art* FindArt(std::string_view name) {
  for (const Art& a : ArtList) {
    if (a.Name == name) return &a;
  }
  return nullptr;
}

}  // namespace

MaybeError EnemyActionPatternInit() {
  constexpr std::string_view path = "data/enemyactionpattern.tsv";
  auto text = EmbeddedTable(path);
  if (!text) return GameError{MissingTableMessage(path)};
  return LoadEnemyActionPatternTable(*text);
}

MaybeError LoadEnemyActionPatternTable(std::string_view text) {
  EnemyActionPatternList.clear();
  platform::DelimitedReader reader(text, '\t');
  std::vector<std::string> cells;
  std::string readError;
  for (int64 record = 0;; ++record) {
    auto st = reader.Read(cells, readError);
    // End of text is the normal way out, and every row before it has been stored.
    if (st == platform::DelimitedReader::Status::End) return std::nullopt;
    if (st == platform::DelimitedReader::Status::Error) {
      return GameError{"エラー：敵行動パターンデータの読み込みに失敗しました\n" + readError};
    }
    // Record 0 is the heading row, and fully empty rows are skipped.
    if (record == 0 || AllEmpty(cells)) continue;

    EnemyActionPattern pattern;
    pattern.name = cells[0];
    int64 sum = 0;
    for (int64 k = 0; k < kMaxActions; ++k) {
      // Action k uses cells 3k+1 to 3k+3: art name, weight and target word. For k 1 that means
      // cells 4 to 6, so the row needs at least 7 cells.
      const auto artCell = static_cast<size_t>(3 * k + 1);
      EnemyAction action;
      // A row that ends before a triple begins stops the actions, but a row that ends partway
      // through one is an error.
      if (cells.size() <= artCell + 2) {
        if (cells.size() > artCell) {
          return GameError{Sprintf("敵行動パターンデータが不完全です\n%v\n", String(action))};
        }
        break;
      }
      const std::string& name = cells[artCell];
      // An empty art name ends the row's actions early.
      if (name.empty()) break;
      const Art* art = FindArt(name);
      if (!art) {
        return GameError{Sprintf("エラー：敵行動パターンのアーツ名（'%s'）が不正です。enemyactionpattern.tsv:%d", name,
                                 record)};
      }
      action.art = *art;
      const std::string& weight = cells[artCell + 1];
      auto p = platform::ParseInt(weight);
      if (!p.ok()) {
        return GameError{Sprintf("エラー：敵行動パターンデータのアーツ発動確率が不正です（'%s'）\n", weight) + p.error};
      }
      action.p = p.value;
      sum += p.value;
      const std::string& word = cells[artCell + 2];
      action.targetStrategy = TargetStrategyFromWord(word);
      if (!action.targetStrategy) {
        return GameError{Sprintf("エラー：敵行動パターンデータのターゲットが不正です（'%s'）\n", word)};
      }
      pattern.action.push_back(std::move(action));
    }
    // Checked after all the actions, so a row holding only its name sums to 0 and is rejected.
    if (sum != 100) {
      return GameError{Sprintf("エラー：敵行動パターンの確率の合計（%d）が不正です。enemyactionpattern.tsv:%d, %v", sum,
                               record, CellsString(cells))};
    }
    // A repeated pattern name replaces the earlier one.
    EnemyActionPatternList[pattern.name] = std::move(pattern);
  }
}

// --- wild monsters ----------------------------------------------------------

EnemyActionPattern GenerateRandomStrategy(const Unit& u) {
  EnemyActionPattern pattern;
  const auto n = static_cast<int64>(u.Art.size());
  if (n == 0) {
    Warn("%sはアーツを一つも持たないので、行動パターンは空（戦闘では何もしない）", u.Name);
    return pattern;
  }
  // An even split with the remainder on the last art: three arts give 33, 33 and 34.
  const int64 each = 100 / n;
  for (int64 i = 0; i < n; ++i) {
    EnemyAction a;
    a.art = u.Art[static_cast<size_t>(i)];
    a.targetStrategy = std::make_shared<TargetStrategyRandom>();
    a.p = i + 1 < n ? each : 100 - (n - 1) * each;
    pattern.action.push_back(std::move(a));
  }
  return pattern;
}

}  // namespace vs
