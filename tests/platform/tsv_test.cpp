/*
 * Tests DelimitedReader, which splits tab-separated text (or another separator) into records of
 * string fields with quote handling. Each call to Read fills one record and returns Record, End or
 * Error; an error gives a message with line and column and then repeats on later calls. ReadAll
 * drives that loop for the table cases. Split is checked separately as a plain splitter that keeps
 * empty pieces.
 */
#include "platform/tsv.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Records = std::vector<std::vector<std::string>>;

// Reads every record; the error text (if any) ends the list.
Records ReadAll(std::string_view text, std::string* error = nullptr) {
  DelimitedReader r(text);
  Records out;
  std::vector<std::string> fields;
  std::string err;
  while (true) {
    // fields is reused between calls; Read refills it for each record.
    auto st = r.Read(fields, err);
    if (st == DelimitedReader::Status::End) break;
    // Records read before the error stay in out; the error ends the list.
    if (st == DelimitedReader::Status::Error) {
      if (error) *error = err;
      break;
    }
    out.push_back(fields);
  }
  return out;
}

TEST(DelimitedReader, RecordShapes) {
  struct Case {
    const char* name;
    std::string text;
    Records want;
  } cases[] = {
      {"crlf dropped", "a\tb\r\nc\r\n", {{"a", "b"}, {"c"}}},
      {"last line without end", "a\tb\r\nc\td", {{"a", "b"}, {"c", "d"}}},
      {"variable field count", "a\nb\tc\td\ne", {{"a"}, {"b", "c", "d"}, {"e"}}},
      {"empty lines skipped", "\r\n\na\r\n\r\n\r\nb\n\n", {{"a"}, {"b"}}},
      {"tabs only is a record", "\t\t\r\nx", {{"", "", ""}, {"x"}}},
      {"trailing tab keeps an empty cell", "a\t\r\n", {{"a", ""}}},
      {"lone CR inside a field stays", "a\rb\n", {{"a\rb"}}},
      {"quoted separator and line break", "\"a\tb\"\t\"c\r\nd\"\ne", {{"a\tb", "c\nd"}, {"e"}}},
      {"doubled quote", "\"say \"\"hi\"\"\"\t1", {{"say \"hi\"", "1"}}},
      {"empty quoted field", "\"\"\tx", {{"", "x"}}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(ReadAll(c.text, &err), c.want) << c.name;
    EXPECT_EQ(err, "") << c.name;
  }
}

TEST(DelimitedReader, QuoteErrorsNameLineAndColumn) {
  struct Case {
    std::string text, want;
  } cases[] = {
      {"ok\r\nab\"c\td", "line 2, column 3: bare \" in non-quoted field"},
      {"\"ab\"c\td", "line 1, column 5: extraneous \" after quoted field"},
      {"x\n\"open\tfield", "line 2, column 12: missing closing \" in quoted field"},
  };
  for (const auto& c : cases) {
    std::string err;
    ReadAll(c.text, &err);
    EXPECT_EQ(err, c.want) << c.text;
  }
}

TEST(DelimitedReader, ErrorSticksAndRecordLineCountsSkippedLines) {
  DelimitedReader r("\r\n\r\na\tb\r\nbad\"\r\nc");
  std::vector<std::string> f;
  std::string err;
  ASSERT_EQ(r.Read(f, err), DelimitedReader::Status::Record);
  // RecordLine is the line the record began on, after the two skipped blank lines.
  EXPECT_EQ(r.RecordLine(), 3);
  EXPECT_EQ(r.Read(f, err), DelimitedReader::Status::Error);
  // A failed Read clears fields, and a second Read repeats the same error instead of moving on.
  EXPECT_TRUE(f.empty());
  EXPECT_EQ(r.Read(f, err), DelimitedReader::Status::Error);
  EXPECT_EQ(err, "line 4, column 4: bare \" in non-quoted field");
}

TEST(DelimitedReader, OtherSeparator) {
  DelimitedReader r("a,b\tc", ',');
  std::vector<std::string> f;
  std::string err;
  ASSERT_EQ(r.Read(f, err), DelimitedReader::Status::Record);
  // With ',' as the separator, a tab is an ordinary character.
  EXPECT_EQ(f, (std::vector<std::string>{"a", "b\tc"}));
}

TEST(Split, EveryOccurrence) {
  // Empty input gives one empty piece, and a trailing separator gives a trailing empty piece.
  EXPECT_EQ(Split("", "\n"), (std::vector<std::string>{""}));
  EXPECT_EQ(Split("a\r\nb\r\n", "\n"), (std::vector<std::string>{"a\r", "b\r", ""}));
  EXPECT_EQ(Split("a//b", "/"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Split("スタン/ショック", "/"), (std::vector<std::string>{"スタン", "ショック"}));
}

}  // namespace
}  // namespace platform
