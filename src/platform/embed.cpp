/*
 * Looks up built-in files by path in a table that the linker may or may not supply. Table builds,
 * once, a vector of pointers to the entries sorted by path. OpenEmbedded binary-searches that
 * vector and EmbeddedPaths lists the paths in the same order.
 */
#include "platform/embed.h"

#include <algorithm>

// Programs that link no built-in files (most unit tests) see an empty set.
extern "C" {
extern const platform::EmbeddedEntry vs_embedded_files[] __attribute__((weak));
extern const std::size_t vs_embedded_file_count __attribute__((weak));
}

namespace platform {

namespace {
// Sorted by path once, whatever order the generated table has.
const std::vector<const EmbeddedEntry*>& Table() {
  static const std::vector<const EmbeddedEntry*> sorted = [] {
    std::vector<const EmbeddedEntry*> v;
    // Weak symbols are null when no table is linked, so both addresses are checked before the
    // count is read.
    if (&vs_embedded_file_count != nullptr && vs_embedded_files != nullptr) {
      for (std::size_t i = 0; i < vs_embedded_file_count; ++i) v.push_back(&vs_embedded_files[i]);
    }
    std::sort(v.begin(), v.end(),
              [](const EmbeddedEntry* a, const EmbeddedEntry* b) { return std::string_view(a->path) < b->path; });
    return v;
  }();
  return sorted;
}
}  // namespace

std::optional<Bytes> OpenEmbedded(std::string_view path) {
  auto table = Table();
  auto it = std::lower_bound(table.begin(), table.end(), path,
                             [](const EmbeddedEntry* e, std::string_view p) { return std::string_view(e->path) < p; });
  // Only an exact match counts: "img" finds "img/a.png" as its lower bound and gives nothing.
  if (it == table.end() || std::string_view((*it)->path) != path) return std::nullopt;
  return Bytes((*it)->begin, static_cast<std::size_t>((*it)->end - (*it)->begin));
}

std::vector<std::string_view> EmbeddedPaths() {
  std::vector<std::string_view> out;
  for (const auto* e : Table()) out.emplace_back(e->path);
  return out;
}

}  // namespace platform
