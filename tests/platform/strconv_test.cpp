/*
 * Tests that ParseInt and ParseFloat accept only plain ASCII decimal text and report failures with
 * fixed error texts that quote the input. Each result exposes ok(), value and error, and value
 * stays 0 when parsing fails.
 */
#include "platform/strconv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

// The accepted form is one optional sign and then ASCII digits; leading zeros are fine and the
// range is exactly int64, so INT64_MIN parses without overflow.
TEST(ParseInt, AcceptsOnlySignAndAsciiDigits) {
  struct Case {
    std::string in;
    bool ok;
    std::int64_t value;
  } cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"+7", true, 7},
      {"-15", true, -15},
      {"007", true, 7},
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"1\r", false, 0},
      {"1.0", false, 0},
      {"1e3", false, 0},
      {"0x10", false, 0},
      {"１２", false, 0},  // full-width digits
      {"－", false, 0},
      {"+-1", false, 0},
      {"1_000", false, 0},
  };
  for (const auto& c : cases) {
    auto r = ParseInt(c.in);
    EXPECT_EQ(r.ok(), c.ok) << "'" << c.in << "'";
    if (c.ok) {
      EXPECT_EQ(r.value, c.value) << c.in;
    }
  }
}

TEST(ParseInt, ErrorTextsNameTheInput) {
  // Syntax errors and range errors give different texts; one past INT64_MAX or INT64_MIN is a
  // range error, not a syntax error.
  EXPECT_EQ(ParseInt("abc").error, "parsing \"abc\": invalid syntax");
  EXPECT_EQ(ParseInt("9223372036854775808").error, "parsing \"9223372036854775808\": value out of range");
  EXPECT_EQ(ParseInt("-9223372036854775809").error, "parsing \"-9223372036854775809\": value out of range");
  EXPECT_EQ(ParseInt("abc").value, 0);
}

TEST(ParseFloat, DecimalNotationOnly) {
  struct Case {
    std::string in;
    bool ok;
    double value;
  } cases[] = {
      {"4", true, 4},      {"0", true, 0},         {"-2.5", true, -2.5}, {"+.5", true, 0.5}, {"3.", true, 3},
      {"1e2", true, 100},  {"1.5E-1", true, 0.15}, {"", false, 0},       {".", false, 0},    {"1e", false, 0},
      {"e5", false, 0},    {" 1", false, 0},       {"1,5", false, 0},    {"inf", false, 0},  {"nan", false, 0},
      {"0x1p3", false, 0}, {"４", false, 0},
  };
  for (const auto& c : cases) {
    auto r = ParseFloat(c.in);
    EXPECT_EQ(r.ok(), c.ok) << "'" << c.in << "'";
    if (c.ok) {
      // DOUBLE_EQ is used because values such as 0.15 have no exact binary form.
      EXPECT_DOUBLE_EQ(r.value, c.value) << c.in;
    }
  }
  EXPECT_EQ(ParseFloat("x").error, "parsing \"x\": invalid syntax");
  // 1e999 is well-formed but too large for a double, so it reports out of range.
  EXPECT_EQ(ParseFloat("1e999").error, "parsing \"1e999\": value out of range");
}

}  // namespace
}  // namespace platform
