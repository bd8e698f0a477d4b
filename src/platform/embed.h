#pragma once
// The read-only files built into the program, opened by path ("img/Title_Logo.png").
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

struct EmbeddedEntry {
  const char* path;
  const unsigned char* begin;
  const unsigned char* end;
};

using Bytes = std::span<const std::uint8_t>;

// The contents of a built-in file, or nothing when the path names none.
std::optional<Bytes> OpenEmbedded(std::string_view path);

// Every built-in path, sorted.
std::vector<std::string_view> EmbeddedPaths();

}  // namespace platform
