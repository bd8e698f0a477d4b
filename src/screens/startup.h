#pragma once
#include "shell/main.h"

namespace vs {

// Everything start-up needs from the layers above the shell: the table loaders
// in their fixed order, the title screen and the current chapter's map.
StartupHooks GameStartupHooks();

}  // namespace vs
