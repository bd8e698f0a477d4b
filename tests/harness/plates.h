#pragma once
// Where a status plate's texts stand in the dark wells of its box picture,
// measured on drawn pixels: the game's own plates and the tips pages' copies.
#include <functional>

namespace vs::test {

// Pixels of ground left clear between a well's first row or column and the
// first one a text inks: the name under the name well's top edge and from its
// left rim, and "LV" from the lower well's left rim.
struct PlateClearance {
  int nameTop, nameLeft, lvLeft;
};

// A pixel's brightness (the mean of red, green and blue) at (x, y) from the
// plate's top-left corner.
using PlatePixels = std::function<int(int x, int y)>;

// drawn: the plate with its texts; bare: its box picture alone, at the same
// place. The wells are read off the box picture (right of the 32-pixel icon
// slot, and down column 100, as dark as a well's inside or darker); inked is
// any pixel the texts lift above the bare box.
PlateClearance MeasurePlateClearance(const PlatePixels& drawn, const PlatePixels& bare);

// A picture's pixel brightness at (x, y) of its own grid.
using PicturePixels = std::function<int(int x, int y)>;

// Where a plate's level stands, as a plate column: the mean column of its ink,
// each pixel weighted by how far it rises above the darkest of the level's
// room (from the end of "LV" to the "HP" label, down the lower well from
// under its shaded top edge to the accent stripe, rows 29 to 44). The plate
// is drawn in picture with its top-left corner at (x, y), scaled by scale.
double LevelColumn(const PicturePixels& picture, double x, double y, double scale = 1);

}  // namespace vs::test
