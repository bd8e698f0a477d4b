#pragma once
// The unit status and growth screen: the rules' record with its drawing.
#include <memory>

#include "campaign/statusrules.h"
#include "shell/main.h"

namespace vs {

// A screen over the record as its openers build it (StatusRulesFrom...);
// leaving it puts back the record's parent scene.
std::shared_ptr<Scene> NewStatusScene(StatusRules rules);

}  // namespace vs
