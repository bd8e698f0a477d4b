#pragma once
// The save and load screen over the ten slot files.
#include <memory>

#include "shell/main.h"

namespace vs {

// isSave: the save screen, else the load screen. chapterEnd: opened at a
// chapter's end (lastScene is then the chapter's map). Leaving puts back
// lastScene. Null while the screen cannot open.
std::shared_ptr<Scene> NewSaveLoadScene(bool isSave, bool chapterEnd, std::shared_ptr<Scene> lastScene);

}  // namespace vs
