#pragma once
// Shared pieces of the table loaders.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vs {

// The text of a built-in table, or nothing when the build lacks it.
std::optional<std::string_view> EmbeddedTable(std::string_view path);
// The message for a built-in table missing from the build.
std::string MissingTableMessage(std::string_view path);
// A record as the log prints a list of cells: "[a b c]".
std::string CellsString(const std::vector<std::string>& cells);
// A line as quoted in a message, without its line-end characters.
std::string QuotedLine(std::string_view line);

}  // namespace vs
