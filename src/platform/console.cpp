/*
 * Routes console text to a test capture hook when one is installed, else drops it while discarding
 * (the default in VS_RELEASE builds), else writes it to stdout, wrapping coloured text in an ANSI
 * colour code that is reset afterwards.
 */
#include "platform/console.h"

#include <unistd.h>

#include <atomic>
#include <string>

namespace platform {

namespace {
#ifdef VS_RELEASE
std::atomic<bool> discard{true};
#else
std::atomic<bool> discard{false};
#endif
std::atomic<ConsoleCapture> capture{nullptr};
std::atomic<void*> captureUser{nullptr};

void WriteAll(std::string_view s) {
  // One write call per line keeps lines from two threads whole in practice.
  while (!s.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, s.data(), s.size());
    // A failed or zero-byte write drops the rest of the text without retrying.
    if (n <= 0) return;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
}
}  // namespace

void ConsoleWrite(ConsoleColor color, std::string_view text) {
  if (auto c = capture.load()) {
    c(captureUser.load(), color, true, text);
    return;
  }
  if (discard.load()) return;
  std::string out = "\x1b[" + std::to_string(static_cast<int>(color)) + "m";
  out.append(text);
  out += "\x1b[0m";
  WriteAll(out);
}

void ConsoleWritePlain(std::string_view text) {
  if (auto c = capture.load()) {
    c(captureUser.load(), ConsoleColor::White, false, text);
    return;
  }
  if (discard.load()) return;
  WriteAll(text);
}

void ConsoleSetDiscard(bool d) { discard.store(d); }
bool ConsoleDiscarding() { return discard.load(); }
bool ConsoleWouldWrite() { return capture.load() != nullptr || !discard.load(); }

// The user pointer is stored before the hook, so a writer that loads the new hook then reads this
// user pointer, not an older one.
void ConsoleSetCapture(ConsoleCapture fn, void* user) {
  captureUser.store(user);
  capture.store(fn);
}

}  // namespace platform
