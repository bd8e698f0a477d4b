#pragma once
// The picture a unit shows in battle: standing, defending, or one of three
// attack frames with a weapon. Pictures made for the unit's own name come
// first, then those of its class; a unit with neither gets a black card naming
// what is missing, so that every unit can fight without artwork.
#include <map>
#include <string>

#include "platform/image.h"
#include "shell/util.h"

namespace vs {

struct Unit;

// The generated cards, by their text; one picture per distinct text, kept for
// the program's life.
extern std::map<std::string, platform::Image, std::less<>> dummyAttackImage;

// A fallen unit stands as the empty picture, whatever its name.
platform::Image GetStandImage(const Unit& u);
platform::Image GetDefendImage(const Unit& u);
// arm is the weapon (0-12), frame 0-2.
platform::Image GetAttackImage(const Unit& u, int64 arm, int64 frame);

}  // namespace vs
