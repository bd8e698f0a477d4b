#include "screens/statusblur.h"

#include <array>
#include <cmath>

#include "shell/graphicutil.h"

namespace vs {
namespace {

// Scratch pictures at a half, a quarter and an eighth of the screen, remade only when the
// screen's size changes.
struct Scratch {
  int width = 0, height = 0;
  platform::Image half, quarter, eighth;
};

void Scaled(platform::Image& dst, const platform::Image& src) {
  platform::DrawImageOptions op;
  op.geoM.Scale(static_cast<double>(dst.Width()) / src.Width(), static_cast<double>(dst.Height()) / src.Height());
  op.geoM.Translate(dst.Bounds().x0, dst.Bounds().y0);
  op.blend = platform::Blend::Copy;
  op.filter = platform::Filter::Linear;
  dst.DrawImage(src, op);
}

// How much of the picture is left in the last five rows and columns, from the
// fifth last to the last: the average of 121 shifted copies, drawn one over
// the other, thins out where the copies run off the bottom and right edges.
constexpr std::array<float, 5> BottomFade = {10 / 11.f, 9 / 11.f, 8 / 11.f, 7 / 11.f, 6 / 11.f};
constexpr std::array<float, 5> RightFade = {0.989f, 0.973f, 0.948f, 0.912f, 0.863f};

Color Veil(float left) { return Color{0, 0, 0, static_cast<std::uint8_t>(std::lround((1 - left) * 255))}; }

}  // namespace

void BlurBackdrop(platform::Image& screen) {
  static Scratch s;
  const int w = screen.Width(), h = screen.Height();
  if (w < 8 || h < 8) return;
  if (s.width != w || s.height != h || s.half.IsEmpty()) {
    s.width = w;
    s.height = h;
    s.half = platform::Image::Create(w / 2, h / 2);
    s.quarter = platform::Image::Create(w / 4, h / 4);
    s.eighth = platform::Image::Create(w / 8, h / 8);
  }
  Scaled(s.half, screen);
  Scaled(s.quarter, s.half);
  Scaled(s.eighth, s.quarter);
  Scaled(s.quarter, s.eighth);
  Scaled(s.half, s.quarter);
  Scaled(screen, s.half);
  const platform::Rect b = screen.Bounds();
  for (int i = 0; i < 5; ++i) {
    FillRectangle(screen, b.x0, b.y1 - 5 + i, w, 1, Veil(BottomFade[static_cast<size_t>(i)]));
    FillRectangle(screen, b.x1 - 5 + i, b.y0, 1, h, Veil(RightFade[static_cast<size_t>(i)]));
  }
}

}  // namespace vs
