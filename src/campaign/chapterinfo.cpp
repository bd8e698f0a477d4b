/*
 * Loads the chapter table from tab-separated text into the fixed chapInfo array and serves its
 * rows by chapter number. ChapterInfoInit fetches the embedded table and passes it to
 * LoadChapterInfoTable. That loader skips two header records and fills the chapter rows in file
 * order from index 0. It stops with a message at the first read error, short record or bad number
 * cell. GetChapterInfo then finds chapter n at index n - 1 after a range check.
 */
#include "campaign/chapterinfo.h"

#include "platform/strconv.h"
#include "platform/tsv.h"
#include "rules/tables.h"
#include "shell/logger.h"

namespace vs {

std::array<chapterInfo, ChapterInfoCount> chapInfo;

namespace {

constexpr std::string_view kPath = "data/chapterinfo.tsv";
// Two header records, then the chapters; records past this count are never read.
constexpr int64 kHeaderRecords = 2;
// With two header records, at most 18 chapter records are read: records 2 to 19 fill indices 0 to
// 17, and indices 18 and 19 always keep their defaults.
constexpr int64 kMaxRecords = 20;
// Cells 0 and 1 are never read; 2 is the title, 3 the clear label, 4 the gold, 5 the orbs, 6 and 7
// the monster values, and 8 to 10 the three target turns, so 11 cells are needed.
constexpr size_t kReadCells = 11;
// The orb cell's word for "no orb".
constexpr std::string_view kNoOrb = "－";

// The cell as a number, or the message with the parser's text after it.
bool ParseCell(const std::string& cell, const char* message, int64& out, MaybeError& err) {
  // On failure, out keeps its old value and err gets the formatted message with the parser's
  // reason appended.
  auto v = platform::ParseInt(cell);
  if (!v.ok()) {
    err = GameError{Sprintf(message, cell) + v.error};
    return false;
  }
  out = v.value;
  return true;
}

}  // namespace

MaybeError ChapterInfoInit() {
  auto text = EmbeddedTable(kPath);
  if (!text) {
    return GameError{"エラー：章データファイルの読み込みに失敗しました\nopen " + std::string(kPath) +
                     ": file does not exist"};
  }
  return LoadChapterInfoTable(*text);
}

MaybeError LoadChapterInfoTable(std::string_view text) {
  // Cleared first, so a second load never mixes in rows from an earlier table.
  chapInfo = {};
  platform::DelimitedReader reader(text, '\t');
  std::vector<std::string> cells;
  std::string readError;
  for (int64 record = 0; record < kMaxRecords; ++record) {
    auto st = reader.Read(cells, readError);
    if (st == platform::DelimitedReader::Status::End) break;
    if (st == platform::DelimitedReader::Status::Error) {
      // record counts from 0 and includes the header records, so the first chapter record is
      // reported as 2.
      return GameError{Sprintf("エラー：章データファイル%d行目の読み込みに失敗しました\n", record) + readError};
    }
    if (record < kHeaderRecords) continue;
    // A record too short to hold the read columns cannot be read as a chapter.
    if (cells.size() < kReadCells) {
      return GameError{Sprintf("エラー：章データファイル%d行目の読み込みに失敗しました\n", record) +
                       Sprintf("列数が%dで、%d列に足りません", static_cast<int64>(cells.size()),
                               static_cast<int64>(kReadCells))};
    }
    // Record 2 lands at index 0, which is chapter 1.
    chapterInfo& c = chapInfo[static_cast<size_t>(record - kHeaderRecords)];
    MaybeError err;
    c.title = cells[2];
    c.clearTarget = cells[3];
    if (!ParseCell(cells[4], "エラー：章データの獲得金貨が不正です（'%s'）", c.gold, err)) return err;
    // The orb cell holds names separated by "/"; a cell holding only the no-orb word gives an
    // empty list.
    for (const std::string& name : platform::Split(cells[5], "/")) {
      if (name == kNoOrb) continue;
      c.orb.push_back(GetOrbFromName(name));
    }
    if (!ParseCell(cells[6], "エラー：章データの魔物武器レベルが不正です（'%s'）", c.monsterArmLevel, err)) return err;
    if (!ParseCell(cells[7], "エラー：章データの魔物経験値が不正です（'%s'）", c.monsterExp, err)) return err;
    // The turns are parsed into a local array and stored only when all three succeed.
    std::array<int64, 3> turns{};
    for (size_t k = 0; k < turns.size(); ++k) {
      if (!ParseCell(cells[8 + k], "エラー：章データの目標クリアターンが不正です（'%s'）", turns[k], err)) return err;
    }
    c.targetClearTurn = turns;
  }
  return std::nullopt;
}

const chapterInfo& GetChapterInfo(int64 chapter) {
  // The range is checked before indexing, so chapter 0 or 21 stops the program instead of reading
  // outside the array.
  if (chapter < 1 || chapter > ChapterInfoCount) {
    StopProgram(Sprintf("章番号%dの章データはありません（1から%dまで）", chapter, ChapterInfoCount));
  }
  return chapInfo[static_cast<size_t>(chapter - 1)];
}

const chapterInfo& GetChapterInfo(const GlobalMapScene& m) { return GetChapterInfo(m.chapter); }

}  // namespace vs
