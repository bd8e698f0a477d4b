/*
 * Strict parsers turning text into an int64 or a double. Each returns a Parsed whose error text
 * quotes the input as a syntax or range error. The sign is handled by hand, and the grammar is
 * checked before any number is built.
 */
#include "platform/strconv.h"

#include <charconv>
#include <system_error>

namespace platform {

namespace {

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string SyntaxError(std::string_view text) { return "parsing " + Quote(text) + ": invalid syntax"; }

std::string RangeError(std::string_view text) { return "parsing " + Quote(text) + ": value out of range"; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Rejects an empty body or any non-digit before accumulating.
Parsed<std::int64_t> ParseInt(std::string_view text) {
  Parsed<std::int64_t> r;
  std::string_view body = text;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body.empty()) {
    r.error = SyntaxError(text);
    return r;
  }
  for (char c : body) {
    if (!IsDigit(c)) {
      r.error = SyntaxError(text);
      return r;
    }
  }
  // Accumulate toward the negative side, which has the larger magnitude.
  constexpr std::int64_t kMin = INT64_MIN;
  std::int64_t acc = 0;
  for (char c : body) {
    int d = c - '0';
    // Before each step this checks that acc*10-d stays at or above INT64_MIN. Integer division
    // rounds toward zero, which gives the needed ceiling for negative values.
    if (acc < (kMin + d) / 10) {
      r.error = RangeError(text);
      return r;
    }
    acc = acc * 10 - d;
  }
  if (!negative) {
    // Only "-9223372036854775808" may reach INT64_MIN; the same digits without a minus sign are
    // out of range.
    if (acc == kMin) {
      r.error = RangeError(text);
      return r;
    }
    acc = -acc;
  }
  r.value = acc;
  return r;
}

// The hand grammar check rejects what from_chars would still take, such as "inf", "nan" or a
// leading "+".
Parsed<double> ParseFloat(std::string_view text) {
  Parsed<double> r;
  std::string_view body = text;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  // digits [ "." digits ] | "." digits, then an optional exponent.
  size_t i = 0, intDigits = 0, fracDigits = 0;
  while (i < body.size() && IsDigit(body[i])) ++i, ++intDigits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && IsDigit(body[i])) ++i, ++fracDigits;
  }
  // "5." and ".5" pass; a bare "." does not.
  bool valid = intDigits + fracDigits > 0;
  if (valid && i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < body.size() && IsDigit(body[i])) ++i, ++expDigits;
    // An exponent needs digits: "1e" and "1e+" fail.
    valid = expDigits > 0;
  }
  if (!valid || i != body.size()) {
    r.error = SyntaxError(text);
    return r;
  }
  double v = 0;
  auto res = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
  // Too large a magnitude, such as "1e400", is a range error.
  if (res.ec == std::errc::result_out_of_range) {
    r.error = RangeError(text);
    return r;
  }
  if (res.ec != std::errc() || res.ptr != body.data() + body.size()) {
    r.error = SyntaxError(text);
    return r;
  }
  // The sign is applied after conversion, so "-0" gives negative zero.
  r.value = negative ? -v : v;
  return r;
}

}  // namespace platform
