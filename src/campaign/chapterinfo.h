#pragma once
// The chapter table: each chapter's title, clear label, rewards, the weapon
// rank and battle points of its wild monsters, and the three target clear
// turns of the result grades. Loaded once at start-up, read-only afterwards.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "map/model/globalmapscene.h"
#include "rules/orb.h"
#include "shell/main.h"
#include "shell/util.h"

namespace vs {

struct chapterInfo {
  std::string title;
  std::string clearTarget;  // "ボス撃破", "敵全滅" or "地点到達"
  int64 gold = 0;           // reward gold
  std::vector<Orb> orb;     // reward orbs, in cell order
  int64 monsterArmLevel = 0;
  int64 monsterExp = 0;
  std::array<int64, 3> targetClearTurn{};  // ranks A, B, C
};

constexpr int64 ChapterInfoCount = 20;
// Chapter n at index n - 1; rows the table does not fill stay empty.
extern std::array<chapterInfo, ChapterInfoCount> chapInfo;

// Loads the built-in chapter table into chapInfo; the orb catalogue must be built.
MaybeError ChapterInfoInit();
// Loads a chapter table from text; chapInfo starts afresh, and a failure
// keeps the rows read before it.
MaybeError LoadChapterInfoTable(std::string_view text);

// The row of a chapter number 1-20; any other number ends the process.
const chapterInfo& GetChapterInfo(int64 chapter);
// The row of the map's chapter.
const chapterInfo& GetChapterInfo(const GlobalMapScene& m);

}  // namespace vs
