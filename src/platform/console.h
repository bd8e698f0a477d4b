#pragma once
// A coloured console writer whose sinks can be switched to discard everything.
#include <string_view>

namespace platform {

enum class ConsoleColor { White = 37, Yellow = 33, BrightRed = 91 };

// Writes text in a colour to the standard sink (stdout). Write errors are ignored.
void ConsoleWrite(ConsoleColor color, std::string_view text);
// Writes uncoloured text to the standard sink.
void ConsoleWritePlain(std::string_view text);

// Release builds discard all console output; tests may capture it instead.
void ConsoleSetDiscard(bool discard);
bool ConsoleDiscarding();
// A write would reach something: a capture hook, or the console while it is
// not discarding. Lets callers skip building text that nobody will see.
bool ConsoleWouldWrite();

// A capture hook for tests: when set, every write goes to it instead of stdout.
using ConsoleCapture = void (*)(void* user, ConsoleColor color, bool colored, std::string_view text);
void ConsoleSetCapture(ConsoleCapture fn, void* user);

}  // namespace platform
