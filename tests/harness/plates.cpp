/*
 * Measures where a status plate's texts stand by comparing a drawn plate with its bare box
 * picture. A pixel belongs to a well when the bare box is no brighter than a reference point in
 * column 100 plus 4, and it is inked when the drawn plate is at least 3 brighter than the bare
 * box. LevelColumn instead finds the brightness-weighted centre column of the level's ink in a
 * picture where the plate may be shifted and scaled.
 */
#include "harness/plates.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/statusplate.h"
#include "shell/font.h"

namespace vs::test {

PlateClearance MeasurePlateClearance(const PlatePixels& drawn, const PlatePixels& bare) {
  // insideY is a row known to lie inside the well; that row's column-100 brightness sets the
  // threshold.
  auto inWell = [&](int x, int y, int insideY) { return bare(x, y) <= bare(100, insideY) + 4; };
  // Walks down column 100 from `from` to the first well pixel, stopping at `inside` at the latest.
  auto wellTop = [&](int from, int inside) {
    int y = from;
    while (y < inside && !inWell(100, y, inside)) ++y;
    return y;
  };
  // Walks along the row from column 32, past the icon slot, to the first well pixel, giving up at
  // column 60.
  auto wellLeft = [&](int row) {
    int x = 32;
    while (x < 60 && !inWell(x, row, row)) ++x;
    return x;
  };
  // The first inked column and row in [xa, xb) x [ya, yb).
  auto ink = [&](int xa, int xb, int ya, int yb) {
    // When nothing is inked, the result stays (xb, yb), one past the searched range.
    int left = xb, top = yb;
    for (int y = ya; y < yb; ++y) {
      for (int x = xa; x < xb; ++x) {
        if (drawn(x, y) - bare(x, y) < 3) continue;
        left = std::min(left, x);
        top = std::min(top, y);
      }
    }
    return std::pair{left, top};
  };
  // Row 12 is taken as inside the name well and row 36 as inside the lower well.
  const int nameTop = wellTop(0, 12), nameLeft = wellLeft(12);
  int nameBottom = 12;
  while (nameBottom < 36 && inWell(100, nameBottom, 12)) ++nameBottom;
  const int lowerLeft = wellLeft(36), lowerTop = wellTop(nameBottom, 36);
  const auto [nx, ny] = ink(32, 191, 0, nameBottom);
  // "LV" is looked for in columns 32 to 59, from the lower well's top down to row 47.
  const int lx = ink(32, 60, lowerTop, 48).first;
  // Each clearance is the first ink minus the well's edge: a well top at row 4 with first ink at
  // row 7 gives nameTop 3.
  return {ny - nameTop, nx - nameLeft, lx - lowerLeft};
}

double LevelColumn(const PicturePixels& picture, double x, double y, double scale) {
  const StatusPlateLayout& l = PlateLayout;
  // The level's room begins in plate columns at the text's left edge plus the width of "LV" in the
  // plate's font and text size.
  const int from = l.TextLeft() + TextBox(GetGennoMinchoFont(l.textSize), "LV").W();
  // floor and ceil keep only whole pixels inside the scaled room: x 10, scale 2, from 60 gives xa
  // 130. Rows 29 to 44 give ya 29 and yb 45 at y 0, scale 1.
  const int xa = static_cast<int>(std::floor(x + scale * from));
  const int xb = static_cast<int>(std::ceil(x + scale * l.hpLabelX));
  const int ya = static_cast<int>(std::ceil(y + scale * 29));
  const int yb = static_cast<int>(std::floor(y + scale * 45));
  // A first pass finds the darkest pixel, so the darkest ground carries zero weight in the second.
  int dark = 255;
  for (int py = ya; py < yb; ++py) {
    for (int px = xa; px < xb; ++px) dark = std::min(dark, picture(px, py));
  }
  double sum = 0, weight = 0;
  for (int py = ya; py < yb; ++py) {
    for (int px = xa; px < xb; ++px) {
      const int rise = picture(px, py) - dark;
      // Weighting at px + 0.5 uses the pixel's centre.
      sum += rise * (px + 0.5);
      weight += rise;
    }
  }
  // Converts back to plate columns: rises of 10 at px 130 and 131, with x 10 and scale 2, give 131
  // and then (131 - 10) / 2 = 60.5. The result is -1 when every pixel equals the darkest.
  return weight > 0 ? (sum / weight - x) / scale : -1;
}

}  // namespace vs::test
