/*
 * Splits delimited text into records of string fields, and splits strings at a separator. A
 * DelimitedReader keeps its position, the current line number and a stored error across calls to
 * Read. Each call yields the next record, End, or Error; after the first error, every call repeats
 * it.
 */
#include "platform/tsv.h"

namespace platform {

DelimitedReader::DelimitedReader(std::string_view text, char separator) : text_(text), sep_(separator) {}

// fields is cleared on every call, so it is empty after End and after Error.
DelimitedReader::Status DelimitedReader::Read(std::vector<std::string>& fields, std::string& error) {
  fields.clear();
  if (!failed_.empty()) {
    error = failed_;
    return Status::Error;
  }
  // A CR counts as a line end only when an LF or the end of the text follows it. A lone CR
  // elsewhere is field data.
  auto atLineEnd = [&](size_t p) {
    return p >= text_.size() || text_[p] == '\n' ||
           (text_[p] == '\r' && (p + 1 == text_.size() || text_[p + 1] == '\n'));
  };
  // Skip empty lines (a lone CR before LF counts as empty too).
  while (pos_ < text_.size()) {
    if (text_[pos_] == '\n') {
      ++pos_;
      ++line_;
    } else if (text_[pos_] == '\r' && atLineEnd(pos_)) {
      // The LF after this CR is taken on the next turn, which also counts the line.
      pos_ += 1;
    } else {
      break;
    }
  }
  if (pos_ >= text_.size()) return Status::End;

  // The line where the record starts, kept before quoted line breaks move line_.
  recordLine_ = line_;
  size_t lineStart = pos_;
  auto fail = [&](size_t at, std::string_view what) {
    failed_ =
        "line " + std::to_string(line_) + ", column " + std::to_string(at - lineStart + 1) + ": " + std::string(what);
    error = failed_;
    fields.clear();
    return Status::Error;
  };
  auto endLine = [&]() {
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') {
      ++pos_;
      ++line_;
    }
  };

  while (true) {
    std::string field;
    if (pos_ < text_.size() && text_[pos_] == '"') {
      ++pos_;
      while (true) {
        if (pos_ >= text_.size()) return fail(pos_, "missing closing \" in quoted field");
        char c = text_[pos_];
        if (c == '"') {
          // A doubled quote is one literal quote, so "x""y" in quotes reads as x"y.
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
            field += '"';
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
          ++pos_;
          continue;  // CR LF inside quotes is a plain line break
        }
        if (c == '\n') {
          ++line_;
          // Keeps error columns relative to the physical line.
          lineStart = pos_ + 1;
        }
        field += c;
        ++pos_;
      }
      fields.push_back(std::move(field));
      if (atLineEnd(pos_)) {
        endLine();
        return Status::Record;
      }
      if (text_[pos_] != sep_) return fail(pos_, "extraneous \" after quoted field");
      ++pos_;
      continue;
    }
    while (!atLineEnd(pos_) && text_[pos_] != sep_) {
      if (text_[pos_] == '"') return fail(pos_, "bare \" in non-quoted field");
      field += text_[pos_];
      ++pos_;
    }
    fields.push_back(std::move(field));
    if (atLineEnd(pos_)) {
      endLine();
      return Status::Record;
    }
    // A trailing separator leaves pos_ at the line end, and the next turn pushes one empty last
    // field: "a" followed by a TAB reads as "a" and "".
    ++pos_;  // separator
  }
}

// "a,,b" split at "," gives "a", "", "b".
std::vector<std::string> Split(std::string_view text, std::string_view sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

}  // namespace platform
