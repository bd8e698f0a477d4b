// Built into the game and every test program: leaks that belong to the system libraries
// under the GL driver, not to the game, so LeakSanitizer does not fail on them
// however the program is started.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
