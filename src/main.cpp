// The process entry: hands the start-up order and the first screen to the shell.
#include "screens/titlescene.h"
#include "shell/main.h"

int main() {
  vs::StartupHooks hooks;
  hooks.makeTitle = vs::NewTitleScene;
  return vs::RunMain(std::move(hooks));
}
