/*
 * Implements the drawing helpers. Rectangles scale a one-pixel coloured image, and path fills use
 * a white 1x1 sub-picture as their source. A frame is four rectangles laid around the fill, and
 * numbers are drawn one digit at a time from the right at a fixed pitch. Opacity comes from the
 * Transparency setting, clamped to 0..1.
 */
#include "shell/graphicutil.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/img.h"
#include "shell/config.h"
#include "shell/util.h"

namespace vs {

platform::Image emptyImage;
platform::Image emptySubImage;

void InitEmptyImage() {
  // Returns early if the pictures already exist or no renderer is ready, so later calls cost
  // nothing and a call made before video starts can simply be repeated.
  if (!emptyImage.IsEmpty() || !platform::VideoReady()) return;
  emptyImage = platform::Image::Create(3, 3);
  if (emptyImage.IsEmpty()) return;
  emptySubImage = emptyImage.SubImage(platform::Rect{1, 1, 2, 2});
  emptyImage.Fill(White);
}

void FillRectangle(platform::Image& screen, int x, int y, int width, int height, Color c) {
  const platform::Image& dot = DotImage(c);
  if (dot.IsEmpty()) return;
  platform::DrawImageOptions op;
  op.geoM.Scale(width, height);
  op.geoM.Translate(x, y);
  screen.DrawImage(dot, op);
}

void FillRectangleWithFrame(platform::Image& screen, int x, int y, int width, int height, Color fill, int thickness,
                            Color frame) {
  FillRectangle(screen, x, y, width, height, fill);
  // Each frame bar starts half a thickness before the edge: with thickness 3 at x = 10, the bars
  // start at 9, because 3 / 2 truncates to 1.
  const int x1 = x - thickness / 2, y1 = y - thickness / 2;
  FillRectangle(screen, x1, y1, width + thickness, thickness, frame);
  FillRectangle(screen, x1, y1 + height, width + thickness, thickness, frame);
  FillRectangle(screen, x1, y1, thickness, height + thickness, frame);
  FillRectangle(screen, x1 + width, y1, thickness, height + thickness, frame);
}

void DrawRectangle(platform::Image& screen, int x, int y, int width, int height, int thickness, Color c) {
  FillRectangleWithFrame(screen, x, y, width, height, Opaque, thickness, c);
}

void MirrorX(platform::DrawImageOptions& op, int width) {
  op.geoM.Scale(-1, 1);
  op.geoM.Translate(width, 0);
}

void DrawNumberbyDigit(platform::Image& screen, std::int64_t i, platform::Face& face, int x, int interval, int y,
                       Color c) {
  if (i < 0) return;
  std::vector<int> digits;
  if (i == 0) digits.push_back(0);
  // Digits are collected least significant first, so digits[0] lands at x - interval. For 205 the
  // digits 5, 0 and 2 go at x - interval, x - 2*interval and x - 3*interval.
  for (; i > 0; i /= 10) digits.push_back(static_cast<int>(i % 10));
  for (std::size_t k = 1; k <= digits.size(); ++k) {
    const char text[2] = {static_cast<char>('0' + digits[k - 1]), 0};
    platform::DrawText(screen, text, face, x - interval * static_cast<int>(k), y, c);
  }
}

void FillPath(platform::Image& screen, const platform::Path& path, Color c) {
  InitEmptyImage();
  platform::FillPath(screen, path, c, emptySubImage);
}

void DrawHighSpeedIcon(platform::Image& screen) {
  if (!HighSpeedMode) return;
  platform::Image icon = data::LoadImage(data::HighSpeedOn);
  platform::DrawImageOptions op;
  op.geoM.Translate(1270 - icon.Width(), 10);
  screen.DrawImage(icon, op);
}

float WindowOpacity() { return std::clamp(static_cast<float>(conf.Transparency) / 100.f, 0.f, 1.f); }

void ApplyWindowOpacity(platform::DrawImageOptions& op) { op.colorScale.ScaleAlpha(WindowOpacity()); }

}  // namespace vs
