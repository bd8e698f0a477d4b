#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sounds/render.h"

namespace sounds {

struct EffectSpec {
  std::string name;
  std::function<Stereo(Synth&)> make;
};

// Every effect file, by name.
std::vector<EffectSpec> AllEffects();

}  // namespace sounds
