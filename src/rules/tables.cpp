/*
 * Helpers the table loaders share: fetching a built-in table's text and formatting rows and lines
 * for error messages.
 */
#include "rules/tables.h"

#include "platform/embed.h"

namespace vs {

std::optional<std::string_view> EmbeddedTable(std::string_view path) {
  auto bytes = platform::OpenEmbedded(path);
  if (!bytes) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::string MissingTableMessage(std::string_view path) {
  return "エラー：" + std::string(path) + "が組み込まれていません\n";
}

std::string CellsString(const std::vector<std::string>& cells) {
  std::string s = "[";
  // Separators go only between cells, so an empty list gives "[]".
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) s += ' ';
    s += cells[i];
  }
  return s + "]";
}

std::string QuotedLine(std::string_view line) {
  std::string s;
  for (char c : line) {
    // Line-end characters are dropped wherever they occur, not only at the end.
    if (c != '\r' && c != '\n') s += c;
  }
  return s;
}

}  // namespace vs
