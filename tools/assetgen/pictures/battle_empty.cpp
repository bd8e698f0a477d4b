// The picture a fallen unit stands as, whoever it was: the spot it held, a
// scuffed shadow on the ground and the last motes of it drifting up.
#include "pictures/picture.h"
#include "pictures/pose_kit.h"

namespace assetgen::pose {
namespace {

void PaintEmpty(cairo_t* cr, int, int) {
  Ink k = BeginFrame(cr, 1);
  // A faint scorch where the unit stood.
  k.Flat([](cairo_t* c) { EllipsePath(c, {0, 0.5}, 34, 5.5); }, 0x2A1E3C, 0.18);
  k.Flat([](cairo_t* c) { EllipsePath(c, {-3, 0.5}, 20, 3.2); }, 0x2A1E3C, 0.16);
  // Dust kicked up by the fall.
  const P dust[] = {{-26, -3}, {-14, -5}, {12, -4}, {25, -2.5}};
  for (P d : dust) k.Flat([&](cairo_t* c) { EllipsePath(c, d, 5, 2.4); }, 0xC8BCA8, 0.28);
  // Motes rising and fading.
  const P motes[] = {{-8, -22}, {6, -40}, {-4, -60}, {10, -78}, {-12, -95}, {2, -112}};
  for (int i = 0; i < 6; ++i) {
    double a = 0.55 - i * 0.08;
    Glow(k, motes[i], 7 - i * 0.6, 0xFFFFFF, a * 0.6);
    Sparkle(k, motes[i], 3.2 - i * 0.3, 0xFFFFFF, a, i * 15.0);
  }
}

Registrar reg([] { Add("BattleCharacter_Empty", 240, 200, PaintEmpty); });

}  // namespace
}  // namespace assetgen::pose
