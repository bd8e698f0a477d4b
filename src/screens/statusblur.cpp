#include "screens/statusblur.h"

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
}

}  // namespace vs
