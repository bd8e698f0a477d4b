#pragma once
// The blurred backdrop under the status screen's dialogs.
#include "platform/image.h"

namespace vs {

// Blurs the picture in place, about as much as an 11 x 11 box: three halvings
// with linear filtering (each an exact 2 x 2 mean) and three linear doublings
// back, the bottom and right edges darkened as that box's copies leave them.
// Six small passes instead of 121 full-screen ones; the scratch pictures are
// made on the first call and kept.
void BlurBackdrop(platform::Image& screen);

}  // namespace vs
