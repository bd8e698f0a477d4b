#pragma once
// Opening the files the game reads from the working directory (settings,
// save slots).
#include <cstdio>
#include <string>

namespace platform {

// Opens path for reading in binary mode, only when it is a regular file.
// Anything else (a FIFO, a device, a directory) counts as missing, so a reader
// never waits in open or read for a writer that never comes. On failure
// returns nullptr and, when error is given, sets it to "open <path>: <why>".
std::FILE* OpenRegularFile(const std::string& path, std::string* error = nullptr);

}  // namespace platform
