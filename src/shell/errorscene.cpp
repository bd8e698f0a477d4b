/*
 * Replaces the scene in a slot with an error scene that prints its message every frame.
 */
#include "shell/errorscene.h"

#include "platform/font.h"

namespace vs {

void ErrorScene::Draw(platform::Image& screen) { platform::DebugPrint(screen, message); }

void ToErrorScene(std::shared_ptr<Scene>* slot, ErrorType t, const std::string& text) {
  *slot = std::make_shared<ErrorScene>(slot, t, text);
}

}  // namespace vs
