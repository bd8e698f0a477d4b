// One frame of the status screen: the sheet of a unit with three orbs, two
// arts and five skills, and the same sheet under each kind of dialog, whose
// blurred backdrop is the costly part. Each frame is read back by one pixel,
// so the time includes the GPU's work. Prints milliseconds per frame beyond
// the clear and read-back every row pays; the aim is a few milliseconds, also
// with an art explanation of a megabyte.
#include <cstdio>
#include <memory>

#include "benchutil.h"
#include "campaign/gamestate.h"
#include "platform/image.h"
#include "rules/art.h"
#include "rules/class.h"
#include "rules/orb.h"
#include "rules/skill.h"
#include "rules/unit.h"
#include "screens/statusblur.h"
#include "screens/statusdraw.h"
#include "screens/statusscene.h"
#include "shell/config.h"
#include "shell/graphicutil.h"

int main() {
  if (auto err = platform::InitVideo(platform::VideoOptions{1280, 720, "bench_statusdraw", true})) {
    std::fprintf(stderr, "no renderer: %s\n", err->c_str());
    return 1;
  }
  if (vs::SkillInit()) return 1;
  vs::OrbInit();
  if (vs::ClassInit() || vs::ArtInit() || vs::UnitInit()) return 1;
  vs::conf = vs::GlobalConfig::Defaults();
  vs::InitEmptyImage();

  vs::GameState state;
  state.Gold = 12345;
  vs::Unit* u = state.JoinUnit(vs::UnitList.at(0));
  u->SetOrb(vs::ClassOrb[vs::Soldier]);
  u->SetOrb(vs::GetNthOrb(vs::ClassOrbCount + vs::Rage));
  u->SetOrb(vs::GetNthOrb(vs::ClassOrbCount + vs::Snipe));
  u->ResetStatus();
  u->Exp = 2000;
  for (int64_t i = 0; i < 12; ++i) state.UnusedOrbList[static_cast<size_t>(vs::ClassOrbCount + i)] = 1;

  vs::StatusRules r;
  r.gameState = &state;
  r.unitList = {u, u, u};
  r.t = 1;
  r.chosenIndex = 4;
  vs::StatusScene scene(r);
  scene.rules.orbWindowState.orbList = vs::SpareOrbList(*u, state.UnusedOrbList);
  platform::Image screen = platform::Image::Create(vs::ScreenWidth, vs::ScreenHeight);

  struct Case {
    const char* what;
    vs::SubWindowStatus dialog;
  };
  const Case cases[] = {
      {"sheet", vs::SubWindowNone},
      {"growth dialog", vs::SubWindowOK},
      {"orb list", vs::SubWindowOrbChoice},
      {"reset dialog", vs::SubWindowOrbRemovalOK},
  };
  int sink = 0;
  const double floor = bench::BestNanosPerCall([&] {
    screen.Fill(vs::Black);
    sink += screen.At(640, 360).r;
  });
  std::printf("%-26s %6.2f ms/frame\n", "clear and read-back only", floor / 1e6);
  for (const Case& c : cases) {
    scene.rules.subWindowStatus = c.dialog;
    const double ns = bench::BestNanosPerCall([&] {
      screen.Fill(vs::Black);
      scene.Draw(screen);
      sink += screen.At(640, 360).r;
    });
    std::printf("%-26s %6.2f ms/frame (drawing %.2f)\n", c.what, ns / 1e6, (ns - floor) / 1e6);
  }
  // The parts: building the lists (text measuring included) and the blur.
  scene.rules.subWindowStatus = vs::SubWindowOK;
  std::size_t n = 0;
  const double sheet = bench::BestNanosPerCall([&] { n += vs::StatusSheetDrawList(scene.rules).size(); });
  const double dialog = bench::BestNanosPerCall([&] { n += vs::StatusDialogDrawList(scene.rules).size(); });
  const double blur = bench::BestNanosPerCall([&] {
    vs::BlurBackdrop(screen);
    sink += screen.At(640, 360).r;
  });
  std::printf("%-26s %6.2f ms\n%-26s %6.2f ms\n%-26s %6.2f ms (with read-back)\n", "sheet list", sheet / 1e6,
              "growth dialog list", dialog / 1e6, "blur", blur / 1e6);
  // A text far longer than a line (a save refuses one; the text layer must
  // not depend on that): the sheet with a megabyte art explanation.
  scene.rules.subWindowStatus = vs::SubWindowNone;
  u->Art.at(0).Explanation.assign(1 << 20, 'a');
  const double longText = bench::BestNanosPerCall([&] {
    screen.Fill(vs::Black);
    scene.Draw(screen);
    sink += screen.At(640, 360).r;
  });
  std::printf("%-26s %6.2f ms/frame (drawing %.2f)\n", "sheet, 1 MB explanation", longText / 1e6,
              (longText - floor) / 1e6);
  std::printf("(%d)\n", static_cast<int>((sink + n) % 7));
  platform::ShutdownVideo();
  return 0;
}
