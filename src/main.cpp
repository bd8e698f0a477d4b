// The process entry. The start-up order lives in screens/startup.cpp.
#include "campaign/chapterinfo.h"
#include "map/menu.h"
#include "screens/startup.h"
#include "shell/main.h"

int main() {
  vs::SetTargetClearTurnLookup([](vs::int64 chapter) { return vs::GetChapterInfo(chapter).targetClearTurn[0]; });
  return vs::RunMain(vs::GameStartupHooks());
}
