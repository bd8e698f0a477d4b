#pragma once
// The three log calls. Each writes one line: a frame-stamped prefix, the text
// (formatted only when arguments are given, printf-style with %v and %T), and a
// line break when the text lacks one.
#include <concepts>
#include <cstdio>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/console.h"

namespace vs {

namespace logfmt {

// One argument of a formatted line, captured with its natural form and type name.
struct Arg {
  enum class Kind { Int, Uint, Float, Bool, String, Other };
  Kind kind = Kind::Other;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  double f = 0;
  bool b = false;
  std::string s;         // strings, and the natural form of every other kind
  std::string typeName;  // for %T
};

template <typename T>
concept HasStringFn = requires(const T& v) {
  { String(v) } -> std::convertible_to<std::string>;
};

template <typename T>
concept HasStringMethod = requires(const T& v) {
  { v.String() } -> std::convertible_to<std::string>;
};

template <typename T>
std::string TypeName() {
  if constexpr (std::is_same_v<T, bool>) {
    return "bool";
  } else if constexpr (std::is_floating_point_v<T>) {
    return "float64";
  } else if constexpr (std::is_integral_v<T>) {
    return std::is_signed_v<T> ? "int" : "uint";
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    return "string";
  } else {
    return typeid(T).name();
  }
}

std::string NaturalFloat(double v);

template <typename T>
Arg MakeArg(const T& v) {
  using D = std::decay_t<T>;
  Arg a;
  a.typeName = TypeName<D>();
  if constexpr (std::is_same_v<D, bool>) {
    a.kind = Arg::Kind::Bool;
    a.b = v;
    a.s = v ? "true" : "false";
  } else if constexpr (std::is_enum_v<D>) {
    a.kind = Arg::Kind::Int;
    a.i = static_cast<std::int64_t>(v);
    if constexpr (HasStringFn<D>) {
      a.s = String(v);
    } else {
      a.s = std::to_string(a.i);
    }
  } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
    a.kind = Arg::Kind::Int;
    a.i = v;
    a.s = std::to_string(a.i);
  } else if constexpr (std::is_integral_v<D>) {
    a.kind = Arg::Kind::Uint;
    a.u = v;
    a.s = std::to_string(a.u);
  } else if constexpr (std::is_floating_point_v<D>) {
    a.kind = Arg::Kind::Float;
    a.f = v;
    a.s = NaturalFloat(a.f);
  } else if constexpr (std::is_convertible_v<D, std::string_view>) {
    a.kind = Arg::Kind::String;
    a.s = std::string(std::string_view(v));
  } else if constexpr (std::is_pointer_v<D>) {
    a.kind = Arg::Kind::Other;
    a.s = v ? "0x" + [&] {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(v)));
      return std::string(buf);
    }()
            : "<nil>";
  } else if constexpr (HasStringMethod<D>) {
    a.kind = Arg::Kind::String;
    a.s = v.String();
  } else if constexpr (HasStringFn<D>) {
    a.kind = Arg::Kind::String;
    a.s = String(v);
  } else {
    static_assert(sizeof(D) == 0, "this type cannot be logged");
  }
  return a;
}

// Formats with the verbs %v %T %d %s %f %g %x %q %t %c %% (flags, width and
// precision as printf); a missing argument gives "%!d(MISSING)".
std::string Format(std::string_view fmt, std::span<const Arg> args);

enum class Level { Info, Warn, Error };
void WriteLine(Level level, std::string_view text, std::span<const Arg> args, bool hasArgs);

}  // namespace logfmt

template <typename... A>
std::string Sprintf(std::string_view fmt, const A&... args) {
  const logfmt::Arg list[] = {logfmt::MakeArg(args)..., logfmt::Arg{}};
  return logfmt::Format(fmt, std::span<const logfmt::Arg>(list, sizeof...(A)));
}

namespace logfmt {
template <Level level, typename... A>
void Log(std::string_view fmt, const A&... args) {
  // Release builds discard the log: format nothing then.
  if (!platform::ConsoleWouldWrite()) return;
  const Arg list[] = {MakeArg(args)..., Arg{}};
  WriteLine(level, fmt, std::span<const Arg>(list, sizeof...(A)), sizeof...(A) > 0);
}
}  // namespace logfmt

template <typename... A>
void Info(std::string_view fmt, const A&... args) {
  logfmt::Log<logfmt::Level::Info>(fmt, args...);
}
template <typename... A>
void Warn(std::string_view fmt, const A&... args) {
  logfmt::Log<logfmt::Level::Warn>(fmt, args...);
}
template <typename... A>
void Error(std::string_view fmt, const A&... args) {
  logfmt::Log<logfmt::Level::Error>(fmt, args...);
}

// A plain white line without the prefix (the picture registry's load errors).
void LogPlain(std::string_view text);

// "The program stops": one Error line with the message, then exit status 1.
[[noreturn]] void StopProgram(std::string_view message);
// A value that cannot occur: aborts with the message.
[[noreturn]] void Unreachable(std::string_view message = "unreachable!");

}  // namespace vs
