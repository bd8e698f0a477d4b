// The process entry. The start-up order lives in screens/startup.cpp.
#include "screens/startup.h"
#include "shell/main.h"

int main() { return vs::RunMain(vs::GameStartupHooks()); }
