#pragma once
// The delimited-text reader of the built-in tables (RFC 4180 rules with a
// chosen separator, TAB for every table of the game), and the plain string
// split that the line-based loaders use.
//
// Reader rules: records end at LF; a CR right before a line end is dropped;
// truly empty lines are skipped and are not records; a line of separators only
// is a record of empty cells; records may have any number of fields; a field
// that starts with a double quote runs to the closing quote, may hold
// separators and line breaks, and writes a quote as two quotes; a quote in an
// unquoted field, or anything but a separator or line end after a closing
// quote, is an error.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DelimitedReader {
 public:
  explicit DelimitedReader(std::string_view text, char separator = '\t');

  enum class Status { Record, End, Error };
  // Reads the next record into fields. On Error, error holds the text (with
  // line and column) and every later call returns Error again.
  Status Read(std::vector<std::string>& fields, std::string& error);
  // The line (1-based) on which the record last read began.
  int RecordLine() const { return recordLine_; }

 private:
  std::string_view text_;
  char sep_;
  size_t pos_ = 0;
  int line_ = 1;
  int recordLine_ = 0;
  std::string failed_;
};

// Splits at every occurrence of sep (which must not be empty); n separators
// give n + 1 parts, so an empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, std::string_view sep);

}  // namespace platform
