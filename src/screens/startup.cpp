#include "screens/startup.h"

#include "screens/titlescene.h"

namespace vs {

StartupHooks GameStartupHooks() {
  StartupHooks hooks;
  // Table loaders, in start-up order; the first error stops the rest.
  hooks.loaders = {};
  hooks.makeTitle = NewTitleScene;
  return hooks;
}

}  // namespace vs
