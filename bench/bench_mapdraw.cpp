// One frame of the strategy map on a map of chapter size (18 spots, 20
// routes, the ground picture, ten parties), in the states that cost the most:
// the free cursor, the party menu with its plates, the battle confirmation,
// the phase banner sliding in and the mission start with its band wipe. Each
// frame is read back by one pixel, so the time includes the GPU's work.
// Prints milliseconds per frame; the aim is under one 60 Hz frame (16.7 ms)
// of drawing beyond the clear and read-back every row pays. On the software
// renderer the cost is the full-screen passes: the base picture, and in the
// mission start the frozen copy and the band's scratch picture.
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "benchutil.h"
#include "data/img.h"
#include "map/draw.h"
#include "platform/image.h"
#include "rules/art.h"
#include "rules/class.h"
#include "rules/orb.h"
#include "rules/skill.h"
#include "rules/unit.h"
#include "shell/config.h"
#include "shell/graphicutil.h"
#include "shell/transitionscene.h"

namespace {

using vs::int64;

struct World {
  std::deque<vs::Unit> units;
  std::shared_ptr<vs::GlobalMapScene> m = std::make_shared<vs::GlobalMapScene>();
};

void Build(World& w) {
  vs::VertexList spots = {{257, 494}, {214, 344}, {264, 192}, {392, 329}, {423, 103}, {560, 345},
                          {598, 209}, {583, 91},  {727, 322}, {862, 208}, {746, 117}, {385, 565},
                          {547, 609}, {718, 577}, {874, 525}, {1010, 441}, {1066, 308}, {1023, 178}};
  for (int i : {0, 6, 9, 17}) spots[static_cast<size_t>(i)].isStrong = true;
  spots[0].isStart = true;
  vs::MapInfo& m = w.m->mapInfo;
  m.SetMap(spots, {{0, 1},   {0, 11},  {1, 2},   {1, 3},   {2, 4},   {3, 5},   {4, 7},
                   {5, 6},   {5, 8},   {6, 7},   {7, 10},  {8, 9},   {9, 10},  {9, 17},
                   {11, 12}, {12, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}});
  w.m->background = vs::data::LoadImage(vs::data::MapBackground[4]);
  w.m->clearTarget = "ボス撃破";
  auto add = [&](vs::Camp camp, int64 place, int n, vs::ClassType cls) {
    vs::Party p;
    p.camp = camp;
    p.place = place;
    for (int k = 0; k < n; ++k) {
      vs::Unit& u = w.units.emplace_back();
      u.Name = "兵士";
      u.Class = vs::ClassList.at(cls);
      u.Level = 5;
      u.ResetStatus();
      u.hitPoint = u.GetMaxHitPoint();
      p.member.push_back(&u);
    }
    auto& list = m.party[static_cast<size_t>(camp)];
    p.idInCamp = static_cast<int64>(list.size());
    list.push_back(p);
  };
  add(vs::Player, 0, 5, vs::Fighter);
  add(vs::Player, 0, 4, vs::Mage);
  add(vs::Player, 3, 5, vs::Soldier);
  for (int64 s : {5, 8, 9, 17, 17}) add(vs::Enemy, s, 5, vs::Soldier);
  add(vs::ThirdForce, 12, 3, vs::Slime);
  add(vs::ThirdForce, 14, 2, vs::KillerRabbit);
  m.party[vs::Enemy][4].isBoss = true;
}

}  // namespace

int main() {
  if (auto err = platform::InitVideo(platform::VideoOptions{1280, 720, "bench_mapdraw", true})) {
    std::fprintf(stderr, "no renderer: %s\n", err->c_str());
    return 1;
  }
  if (vs::SkillInit() || vs::ClassInit()) return 1;
  vs::OrbInit();
  vs::conf = vs::GlobalConfig::Defaults();
  vs::InitEmptyImage();
  vs::GraphicInit();
  World w;
  Build(w);
  vs::MapInfo& m = w.m->mapInfo;
  platform::Image screen = platform::Image::Create(vs::ScreenWidth, vs::ScreenHeight);

  struct Case {
    const char* what;
    vs::MapCursorStateType state;
    int64 clock;
  };
  const Case cases[] = {
      {"free cursor", vs::FocusVertex, 20},       {"party menu", vs::FocusParty, 20},
      {"battle confirmation", vs::BattleConfirmation, 20}, {"phase banner sliding", vs::PhaseChanging, 7},
      {"mission start, band wipe", vs::MissionStarting, 45},
  };
  int sink = 0;
  // What every row pays besides the drawing: the clear and the read-back.
  const double floor = bench::BestNanosPerCall([&] {
    screen.Fill(vs::Black);
    sink += screen.At(640, 360).r;
  });
  std::printf("%-26s %6.2f ms/frame\n", "clear and read-back only", floor / 1e6);
  bool met = true;
  for (const Case& c : cases) {
    m.mapCursorStateType = c.state;
    m.clock = c.clock;
    m.chosenVertex = 0;
    m.chosenParty = 0;
    m.chosenDestination = 1;
    m.confirmationState.enemyParty = &m.party[vs::Enemy][0];
    m.confirmationState.playerParty = {&m.party[vs::Player][0]};
    const double ns = bench::BestNanosPerCall([&] {
      screen.Fill(vs::Black);
      vs::DrawGlobalMapScene(*w.m, screen);
      sink += screen.At(640, 360).r;
    });
    std::printf("%-26s %6.2f ms/frame (drawing %.2f)\n", c.what, ns / 1e6, (ns - floor) / 1e6);
    met = met && ns - floor < 16.7e6;
  }
  std::printf("target under 16.7 ms of drawing per frame: %s (%d)\n", met ? "met" : "MISSED", sink % 7);
  platform::ShutdownVideo();
  return met ? 0 : 1;
}
