#pragma once
// Each chapter's strategy map as the chapter builder sets it up: spots and
// routes, the map and battle grounds, the music set, the clear label and
// predicate, and the cursor state the map starts in. Chapters 1 to 12, 14 and
// 16 to 18 have one.
#include <string_view>
#include <utility>
#include <vector>

#include "map/model/globalmapscene.h"
#include "map/model/mapinfo.h"

namespace vs {

using ClearPredicate = bool (*)(GlobalMapScene&);

struct ChapterMap {
  std::string_view mapPicture;
  std::string_view battlePicture;
  std::string_view clearLabel;
  ClearPredicate clear = nullptr;
  MapCursorStateType initialCursor = PhaseChanging;
  vs::chapterBgm music;  // useBossBGM set, startBossBattle clear
  VertexList spots;      // a fresh list on every call
  std::vector<std::pair<int64, int64>> routes;
};

bool HasChapterMap(int64 chapter);
// The chapter's map; a chapter without one stops the program.
ChapterMap GetChapterMap(int64 chapter);

}  // namespace vs
