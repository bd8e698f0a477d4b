#pragma once
// The player's settings: volumes, the pad bindings and the opacity of window pictures.
#include <cstdint>

#include "shell/input.h"

namespace vs {

struct GlobalConfig {
  std::int64_t VolBgm = 0;
  std::int64_t VolSe = 0;
  AbstractGamePad Pad;
  std::int64_t Transparency = 0;

  static GlobalConfig Defaults();
};

// The settings in force; zero until start-up fills them.
extern GlobalConfig conf;

}  // namespace vs

namespace vs {
// Start-up: the settings from the file, or the defaults when it cannot be read.
void ConfigInit();
}  // namespace vs
