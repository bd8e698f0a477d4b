/*
 * Formats log lines in the manner of Go's fmt. Each argument arrives as an Arg holding its kind,
 * raw value, natural text and type name. Format walks the format string, reads flags, width,
 * precision and a verb, then renders the next argument. Wrong kinds give %!verb(type=value),
 * missing ones %!verb(MISSING), and leftovers a trailing %!(EXTRA ...). WriteLine adds the prefix
 * and picks a console colour by level.
 */
#include "shell/logger.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "shell/main.h"

namespace vs {

namespace logfmt {

std::string NaturalFloat(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  // Shortest digits; exponent form only outside [1e-4, 1e21), as Go's %v does.
  char buf[64];
  // Prints in scientific form first, only to read the decimal exponent of the shortest digits.
  // 1e21 has exponent 21 and stays in exponent form as 1e+21, while 0.001 is printed fixed as
  // 0.001.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, r.ptr);
  auto epos = sci.find('e');
  int exp = std::atoi(sci.c_str() + epos + 1);
  if (exp < -4 || exp >= 21) {
    std::string mant = sci.substr(0, epos);
    int e = exp;
    char eb[16];
    // The exponent gets an explicit sign and at least two digits, so 1.5e-7 becomes 1.5e-07.
    std::snprintf(eb, sizeof eb, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    return mant + eb;
  }
  r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

namespace {

struct Spec {
  bool minus = false, plus = false, zero = false, space = false, sharp = false;
  int width = -1, prec = -1;
};

// Pads to sp.width, counting only UTF-8 lead bytes. The minus flag pads on the right. The zero
// flag with numeric text puts zeros after any sign, so -5 at width 4 gives -005. Otherwise spaces
// go on the left.
std::string Pad(std::string s, const Spec& sp, bool numeric) {
  if (sp.width < 0) return s;
  // Width counts characters, not bytes, as Go does with runes.
  int len = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++len;
  if (len >= sp.width) return s;
  std::size_t n = static_cast<std::size_t>(sp.width - len);
  if (sp.minus) return s + std::string(n, ' ');
  if (sp.zero && numeric) {
    std::size_t signLen = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    return s.substr(0, signLen) + std::string(n, '0') + s.substr(signLen);
  }
  return std::string(n, ' ') + s;
}

std::string Int(const Arg& a, const Spec& sp, int base, bool upper) {
  bool neg = false;
  std::uint64_t mag;
  if (a.kind == Arg::Kind::Int) {
    neg = a.i < 0;
    // Negating through unsigned keeps the magnitude of INT64_MIN, which has no positive int64.
    mag = neg ? 0 - static_cast<std::uint64_t>(a.i) : static_cast<std::uint64_t>(a.i);
  } else if (a.kind == Arg::Kind::Uint) {
    mag = a.u;
  } else {
    mag = a.b ? 1 : 0;
  }
  char buf[80];
  auto r = std::to_chars(buf, buf + sizeof buf, mag, base);
  std::string digits(buf, r.ptr);
  if (upper)
    for (auto& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Precision sets a minimum digit count. Zero padding by width is then switched off, because
  // numeric is passed only when no precision is given.
  if (sp.prec >= 0 && static_cast<int>(digits.size()) < sp.prec)
    digits = std::string(static_cast<std::size_t>(sp.prec) - digits.size(), '0') + digits;
  std::string sign = neg ? "-" : (sp.plus ? "+" : (sp.space ? " " : ""));
  return Pad(sign + digits, sp, sp.prec < 0);
}

std::string Float(double v, const Spec& sp, char verb) {
  char fmt[16];
  // Builds a printf format such as %+.*g from the flags and the verb, leaving width to Pad;
  // precision defaults to 6.
  std::snprintf(fmt, sizeof fmt, "%%%s%s.*%c", sp.plus ? "+" : "", sp.space ? " " : "", verb);
  int prec = sp.prec >= 0 ? sp.prec : 6;
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, prec, v);
  return Pad(buf, sp, true);
}

// Escapes quote, backslash and the common controls, and writes other bytes below 0x20 as \xNN.
// Bytes from 0x7f up pass through unchanged.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\x%02x", c);
          out += b;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// The bad-verb form, for example %!d(string=abc) for a string under %d.
std::string Bad(char verb, const Arg& a) { return std::string("%!") + verb + "(" + a.typeName + "=" + a.s + ")"; }

}  // namespace

std::string Format(std::string_view fmt, std::span<const Arg> args) {
  std::string out;
  std::size_t argi = 0;
  for (std::size_t i = 0; i < fmt.size();) {
    char c = fmt[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    ++i;
    Spec sp;
    for (; i < fmt.size(); ++i) {
      char f = fmt[i];
      if (f == '-') sp.minus = true;
      else if (f == '+') sp.plus = true;
      else if (f == '0') sp.zero = true;
      else if (f == ' ') sp.space = true;
      else if (f == '#') sp.sharp = true;
      else break;
    }
    // Reads a width or precision. A * takes the next argument if it is an Int, and otherwise
    // leaves dst alone. Digits are capped at 10000, and no digits give -1.
    auto number = [&](int& dst) {
      if (i < fmt.size() && fmt[i] == '*') {
        ++i;
        if (argi < args.size() && args[argi].kind == Arg::Kind::Int) dst = static_cast<int>(args[argi++].i);
        return;
      }
      int n = -1;
      while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
        n = (n < 0 ? 0 : n) * 10 + (fmt[i] - '0');
        if (n > 10000) n = 10000;
        ++i;
      }
      dst = n;
    };
    number(sp.width);
    if (i < fmt.size() && fmt[i] == '.') {
      ++i;
      number(sp.prec);
      // A bare dot means precision zero, so %.f prints no decimals.
      if (sp.prec < 0) sp.prec = 0;
    }
    if (i >= fmt.size()) {
      out += "%!(NOVERB)";
      break;
    }
    char verb = fmt[i++];
    if (verb == '%') {
      out += '%';
      continue;
    }
    if (argi >= args.size()) {
      out += std::string("%!") + verb + "(MISSING)";
      continue;
    }
    const Arg& a = args[argi++];
    switch (verb) {
      case 'v':
        // %v reformats a float only when a precision is given, using %g. Otherwise it uses the
        // captured natural text, padded as a number for numeric kinds.
        if (a.kind == Arg::Kind::Float && sp.prec >= 0) out += Float(a.f, sp, 'g');
        else out += Pad(a.s, sp, a.kind == Arg::Kind::Int || a.kind == Arg::Kind::Uint || a.kind == Arg::Kind::Float);
        break;
      case 'T':
        out += Pad(a.typeName, sp, false);
        break;
      case 'd':
        if (a.kind == Arg::Kind::Int || a.kind == Arg::Kind::Uint) out += Int(a, sp, 10, false);
        else out += Bad(verb, a);
        break;
      case 'x':
      case 'X':
        if (a.kind == Arg::Kind::Int || a.kind == Arg::Kind::Uint) out += Int(a, sp, 16, verb == 'X');
        else if (a.kind == Arg::Kind::String) {
          std::string h;
          char b[4];
          for (unsigned char ch : a.s) {
            std::snprintf(b, sizeof b, verb == 'x' ? "%02x" : "%02X", ch);
            h += b;
          }
          out += Pad(h, sp, false);
        } else out += Bad(verb, a);
        break;
      case 'f':
      case 'F':
      case 'e':
      case 'g':
        if (a.kind == Arg::Kind::Float) out += Float(a.f, sp, verb == 'F' ? 'f' : verb);
        else out += Bad(verb, a);
        break;
      case 's':
        if (a.kind == Arg::Kind::Int || a.kind == Arg::Kind::Uint || a.kind == Arg::Kind::Float) {
          // Go prints a number under %s as a bad verb; enumerations with a text show it.
          if (a.typeName != "int" && a.typeName != "uint" && a.typeName != "float64") {
            std::string s = a.s;
            if (sp.prec >= 0 && static_cast<int>(s.size()) > sp.prec) s.resize(static_cast<std::size_t>(sp.prec));
            out += Pad(s, sp, false);
          } else {
            out += Bad(verb, a);
          }
        } else {
          std::string s = a.s;
          if (sp.prec >= 0 && static_cast<int>(s.size()) > sp.prec) s.resize(static_cast<std::size_t>(sp.prec));
          out += Pad(s, sp, false);
        }
        break;
      case 'q':
        out += Pad(Quote(a.s), sp, false);
        break;
      case 't':
        if (a.kind == Arg::Kind::Bool) out += Pad(a.s, sp, false);
        else out += Bad(verb, a);
        break;
      case 'c':
        if (a.kind == Arg::Kind::Int || a.kind == Arg::Kind::Uint) {
          // Encodes the value as UTF-8: one byte below 0x80, two below 0x800, three below 0x10000,
          // else four. 0xE9 gives C3 A9.
          std::uint32_t cp = static_cast<std::uint32_t>(a.kind == Arg::Kind::Int ? a.i : static_cast<std::int64_t>(a.u));
          std::string u;
          if (cp < 0x80) u += static_cast<char>(cp);
          else if (cp < 0x800) {
            u += static_cast<char>(0xC0 | (cp >> 6));
            u += static_cast<char>(0x80 | (cp & 0x3F));
          } else if (cp < 0x10000) {
            u += static_cast<char>(0xE0 | (cp >> 12));
            u += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            u += static_cast<char>(0x80 | (cp & 0x3F));
          } else {
            u += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
            u += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            u += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            u += static_cast<char>(0x80 | (cp & 0x3F));
          }
          out += Pad(u, sp, false);
        } else out += Bad(verb, a);
        break;
      default:
        out += Bad(verb, a);
        break;
    }
  }
  // Unused arguments are listed as type=value after the output, so surplus arguments show in the
  // log.
  if (argi < args.size()) {
    out += "%!(EXTRA ";
    for (std::size_t k = argi; k < args.size(); ++k) {
      if (k > argi) out += ", ";
      out += args[k].typeName + "=" + args[k].s;
    }
    out += ")";
  }
  return out;
}

void WriteLine(Level level, std::string_view text, std::span<const Arg> args, bool hasArgs) {
  const char* tag = level == Level::Info ? "Info  " : level == Level::Warn ? "Warn  " : "Error";
  char prefix[64];
  // The prefix holds the value read from g.t, right-aligned in nine columns, followed by the level
  // tag.
  std::snprintf(prefix, sizeof prefix, "[%9llu][%s] ", static_cast<unsigned long long>(g.t.load()), tag);
  std::string fmt(text);
  // The newline is added before formatting, so it sits inside the formatted text and an empty
  // message still prints a line.
  if (fmt.empty() || fmt.back() != '\n') fmt += '\n';
  std::string line = prefix;
  // Without arguments the text is written as it is, so a literal % needs no escaping.
  line += hasArgs ? Format(fmt, args) : fmt;
  auto color = level == Level::Info   ? platform::ConsoleColor::White
               : level == Level::Warn ? platform::ConsoleColor::Yellow
                                      : platform::ConsoleColor::BrightRed;
  platform::ConsoleWrite(color, line);
}

}  // namespace logfmt

void LogPlain(std::string_view text) {
  std::string line(text);
  if (line.empty() || line.back() != '\n') line += '\n';
  platform::ConsoleWritePlain(line);
}

void StopProgram(std::string_view message) {
  Error(message);
  std::exit(1);
}

void Unreachable(std::string_view message) {
  // Writes straight to stderr rather than through the log, then aborts without running exit
  // handlers.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::abort();
}

}  // namespace vs
