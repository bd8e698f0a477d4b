/*
 * Forwards the scene's frame work to its driver, fires chapter events and provides the clear tests
 * the chapter chains use.
 */
#include "map/model/globalmapscene.h"

#include "shell/logger.h"

namespace vs {

void GlobalMapScene::Draw(platform::Image& screen) {
  if (driver) driver->Draw(*this, screen);
}

MaybeError GlobalMapScene::Update() {
  if (!driver) return std::nullopt;
  return driver->Update(*this);
}

void GlobalMapScene::Reset() {
  if (!driver) Unreachable("map scene without its driver: Reset");
  driver->Reset(*this);
}

void GlobalMapScene::ReturnToMap(bool slide) {
  if (!driver) Unreachable("map scene without its driver: ReturnToMap");
  driver->ReturnToMap(*this, slide);
}

void GlobalMapScene::FinishedBattle(bool attackerWin) {
  if (!driver) Unreachable("map scene without its driver: FinishedBattle");
  driver->FinishedBattle(*this, attackerWin);
}

bool GlobalMapScene::DoEvent() {
  // Held by index and shared pointer: an event may change the list or the scene.
  for (size_t i = 0; i < event.size(); ++i) {
    std::shared_ptr<Event> e = event[i];
    if (e && e->WillOccur(*this)) return e->Occur(*this);
  }
  return false;
}

namespace {

template <typename Test>
bool AnyComputerParty(GlobalMapScene& m, Test test) {
  // Only the Enemy and ThirdForce camps are searched, whether their parties are on the map or off
  // it.
  for (Camp c : {Enemy, ThirdForce}) {
    for (const Party& p : m.mapInfo.party[static_cast<size_t>(c)]) {
      if (test(p)) return true;
    }
  }
  return false;
}

}  // namespace

bool AreAllBossDead(GlobalMapScene& m) {
  return !AnyComputerParty(m, [](const Party& p) { return p.isBoss && !p.IsAllDead(); });
}

bool AreAllEnemyDead(GlobalMapScene& m) {
  return !AnyComputerParty(m, [](const Party& p) { return !p.IsAllDead(); });
}

bool IsReachedGoal(GlobalMapScene& m) {
  MapInfo& info = m.mapInfo;
  for (int64 v = 0; v < info.VertexCount(); ++v) {
    if (!(*info.vertex)[static_cast<size_t>(v)].isGoal) continue;
    std::vector<Party*> here = info.GetPartyListAt(v);
    // Only the first party listed on a goal spot counts, so a Player party listed behind another
    // camp's party does not.
    if (!here.empty() && here.front()->camp == Player) return true;
  }
  return false;
}

}  // namespace vs
