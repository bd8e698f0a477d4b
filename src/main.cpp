// The process entry. The start-up order lives in screens/startup.cpp.
#include "map/draw.h"
#include "screens/startup.h"
#include "shell/main.h"

int main() {
  vs::RegisterMapDrawing();
  return vs::RunMain(vs::GameStartupHooks());
}
