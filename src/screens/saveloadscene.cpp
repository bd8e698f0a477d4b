#include "screens/saveloadscene.h"

namespace vs {

std::shared_ptr<Scene> NewSaveLoadScene(bool, bool, std::shared_ptr<Scene>) { return nullptr; }

}  // namespace vs
