#pragma once
// The cast as figure-kit people, and how many story portraits each has.
#include <string>
#include <vector>

#include "pictures/figure_kit.h"

namespace assetgen::fig {

std::vector<Person> Cast();
// The five monster classes' status figures, by class stem.
void PaintMonsterFigure(cairo_t* cr, const std::string& stem);

}  // namespace assetgen::fig
