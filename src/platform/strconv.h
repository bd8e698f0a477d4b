#pragma once
// Strict text-to-number conversion for the built-in tables: a decimal integer
// is an optional sign and ASCII digits, nothing else (no blanks, no full-width
// digits, no prefixes); a float is plain decimal notation with an optional
// exponent. On failure the error text names the input; table loaders append
// it to their own messages.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

template <typename T>
struct Parsed {
  T value{};
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

Parsed<std::int64_t> ParseInt(std::string_view text);
Parsed<double> ParseFloat(std::string_view text);

}  // namespace platform
