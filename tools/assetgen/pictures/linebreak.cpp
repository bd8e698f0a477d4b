/*
 * Splits UTF-8 text, mostly Japanese, into display lines at phrase boundaries, and checks such
 * splits. Parse turns kBreakMark characters into per-character flags and adds implicit break
 * points after sentence stops and between brackets. WrapPhrases first rejects any mark that
 * WordSplitAt finds unsound, then packs phrases greedily using a caller-supplied width measure;
 * CheckLines holds a given split to the same rules. Faults come back as readable messages, an
 * empty string meaning none.
 */
#include "pictures/linebreak.h"

#include <cstdio>

namespace assetgen {

// The lead byte sets the piece length: below 0x80 one byte, 110xxxxx two, 1110xxxx three, anything
// else four, stray continuation bytes included. For é the lead 0xC3 gives 0xC3 >> 5 == 6, so two
// bytes. substr clamps, so a sequence cut short at the end yields a shorter piece.
std::vector<std::string> SplitChars(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

std::string StripBreakMarks(const std::string& marked) {
  std::string out;
  for (char c : marked)
    if (c != kBreakMark) out += c;
  return out;
}

namespace {

// Masks off the lead byte's length bits and keeps six bits from each continuation byte; any other
// length gives 0. For あ (E3 81 82): 3 << 12 | 1 << 6 | 2 = 0x3042.
char32_t CodePoint(const std::string& c) {
  const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(c[i])); };
  switch (c.size()) {
    case 1: return b(0);
    case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    case 4: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    default: return 0;
  }
}

enum class Kind { Hiragana, Katakana, Kanji, Latin, Joiner, Other };

// The joiner test runs first, so ・, which lies in the katakana block, counts as a joiner.
Kind KindOf(const std::string& c) {
  const char32_t u = CodePoint(c);
  if (u == U'・' || u == U'〜' || u == U'～' || u == U'％' || u == U'＋' || u == U'／' || u == '.' || u == ',' ||
      u == '/' || u == '%' || u == '+' || u == '-' || u == ':' || u == '\'')
    return Kind::Joiner;
  if (u >= 0x3041 && u <= 0x309F) return Kind::Hiragana;
  if ((u >= 0x30A0 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF) || (u >= 0xFF66 && u <= 0xFF9F))
    return Kind::Katakana;
  if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || u == U'々' || u == U'〆')
    return Kind::Kanji;
  if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0xFF10 && u <= 0xFF19) ||
      (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A))
    return Kind::Latin;
  return Kind::Other;
}

// Hiragana and Other are not word parts, so a break between two hiragana passes the word tests.
bool IsWordPart(Kind k) { return k == Kind::Katakana || k == Kind::Kanji || k == Kind::Latin || k == Kind::Joiner; }

bool OneOf(const std::string& c, std::initializer_list<const char*> marks) {
  for (const char* m : marks)
    if (c == m) return true;
  return false;
}

bool NoLineStart(const std::string& c) {
  return OneOf(c, {"、", "。", "，", "．", "」", "』", "）", "】", "〉", "》", "！", "？", "ー", "…", "‥", "ゃ", "ゅ",
                   "ょ", "っ", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "ゎ", "ャ", "ュ", "ョ", "ッ", "ァ", "ィ", "ゥ", "ェ", "ォ",
                   "ヮ", "ヵ", "ヶ", "・", "：", "；", "％", "々", "ゝ", "ゞ", "ヽ", "ヾ", "〜", "～", ")", "]", "!",
                   "?", ".", ",", ":", ";"});
}

bool Opening(const std::string& c) { return OneOf(c, {"「", "『", "（", "【", "〈", "《", "(", "["}); }
bool Closing(const std::string& c) { return OneOf(c, {"」", "』", "）", "】", "〉", "》", ")", "]"}); }

std::string Join(const std::vector<std::string>& chars, std::size_t from, std::size_t to) {
  std::string s;
  for (std::size_t i = from; i < to && i < chars.size(); ++i) s += chars[i];
  return s;
}

// A few characters on each side of a break, the break shown as │.
std::string Around(const std::vector<std::string>& chars, std::size_t at) {
  const std::size_t from = at > 6 ? at - 6 : 0;
  return "「" + Join(chars, from, at) + "│" + Join(chars, at, at + 6) + "」";
}

// The characters of a marked text, and whether a line may break before each
// (index chars.size() stands for the end).
struct Marked {
  std::vector<std::string> chars;
  // breakBefore has n + 1 entries so index n, the end, is valid; its first and last entries stay
  // false.
  std::vector<bool> markBefore, breakBefore;
};

// Marks in a row collapse into one, and a trailing mark is dropped since no character follows it.
// No implicit break follows a stop when the next character may not start a line, as with 。 before
// 」.
Marked Parse(const std::string& marked) {
  Marked m;
  bool pending = false;
  for (const std::string& c : SplitChars(marked)) {
    if (c.size() == 1 && c[0] == kBreakMark) {
      pending = true;
      continue;
    }
    m.chars.push_back(c);
    m.markBefore.push_back(pending);
    pending = false;
  }
  const std::size_t n = m.chars.size();
  m.breakBefore.assign(n + 1, false);
  for (std::size_t i = 1; i < n; ++i) {
    const std::string& a = m.chars[i - 1];
    const std::string& b = m.chars[i];
    const bool afterStop = OneOf(a, {"、", "。", "，", "．", "！", "？"}) && !NoLineStart(b);
    const bool betweenBrackets = Closing(a) && Opening(b);
    m.breakBefore[i] = m.markBefore[i] || afterStop || betweenBrackets;
  }
  return m;
}

std::string Fmt(const char* f, double a, double b) {
  char buf[96];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

}  // namespace

// An at of 0 or past the last character counts as sound. The checks run in order: forbidden line
// start, an opening bracket ending the line, two word parts, a word part before hiragana, then an
// enclosing bracket.
std::string WordSplitAt(const std::vector<std::string>& chars, std::size_t at) {
  if (at == 0 || at >= chars.size()) return "";
  const std::string& a = chars[at - 1];
  const std::string& b = chars[at];
  if (NoLineStart(b)) return "a line would start with 「" + b + "」";
  if (Opening(a)) return "a line would end with 「" + a + "」";
  const Kind ka = KindOf(a), kb = KindOf(b);
  if (IsWordPart(ka) && IsWordPart(kb)) {
    if (ka == Kind::Katakana && kb == Kind::Katakana) return "it splits a run of katakana";
    if (ka == Kind::Kanji && kb == Kind::Kanji) return "it splits a kanji compound";
    return "it splits a word";
  }
  if (IsWordPart(ka) && kb == Kind::Hiragana) return "it parts a word from its ending or particle";
  // Inside brackets: an opening bracket before the break is still open.
  std::size_t open = at;
  // Walks back for an unmatched opening bracket, each closing one raising the depth; if none is
  // found, the post-decrement wraps open to the largest size_t, so open < at fails. In （あい│うえ）
  // with at = 3, open stops at 0 and close at 5, naming （あいうえ）.
  for (int depth = 0; open-- > 0;) {
    if (Closing(chars[open])) ++depth;
    if (Opening(chars[open])) {
      if (depth == 0) break;
      --depth;
    }
  }
  if (open < at) {
    std::size_t close = at;
    for (int depth = 0; close < chars.size(); ++close) {
      if (Opening(chars[close])) ++depth;
      if (Closing(chars[close])) {
        if (depth == 0) break;
        --depth;
      }
    }
    return "it falls inside the bracketed " + Join(chars, open, close + 1);
  }
  return "";
}

Wrapped WrapPhrases(const std::string& marked, const MeasureFn& width, double maxWidth) {
  const Marked m = Parse(marked);
  const std::size_t n = m.chars.size();
  Wrapped out;
  if (n == 0) return out;
  // Every mark must be a sound break, used or not: the layout shifts with any
  // edit of the text.
  for (std::size_t i = 1; i < n; ++i) {
    if (!m.markBefore[i]) continue;
    const std::string why = WordSplitAt(m.chars, i);
    if (!why.empty()) {
      out.fault = "the break mark at " + Around(m.chars, i) + ": " + why;
      return out;
    }
  }
  std::vector<std::size_t> points;
  for (std::size_t i = 1; i < n; ++i)
    if (m.breakBefore[i]) points.push_back(i);
  points.push_back(n);
  // Greedy: a line grows phrase by phrase while it fits; fit is the last
  // break point reached that still fits.
  std::size_t start = 0, fit = 0;
  // On overflow k is not advanced, so the same point is retried from the new start. With points 3,
  // 7, 10 where [0, 7) fits but [0, 10) does not: [0, 7) is pushed, start = 7, then [7, 10) fits
  // and the final push adds it. fit == start means one phrase alone is too wide.
  for (std::size_t k = 0; k < points.size();) {
    const std::string line = Join(m.chars, start, points[k]);
    const double w = width(line);
    if (w <= maxWidth) {
      fit = points[k++];
      continue;
    }
    if (fit == start) {
      out.lines.clear();
      out.fault = "「" + line + "」 is wider than a line" + Fmt(" (%.0f px, a line holds %.0f)", w, maxWidth) +
                  ": mark a break point in it";
      return out;
    }
    out.lines.push_back(Join(m.chars, start, fit));
    start = fit;
  }
  out.lines.push_back(Join(m.chars, start, n));
  return out;
}

std::string CheckLines(const std::string& marked, const std::vector<std::string>& lines, const MeasureFn& width,
                       double maxWidth, int firstLine) {
  // Line lengths count characters through SplitChars, so at indexes m.chars; each inner break must
  // pass WordSplitAt and be a marked or implicit break. Messages number lines from firstLine.
  const Marked m = Parse(marked);
  std::string all;
  for (const std::string& l : lines) all += l;
  if (all != Join(m.chars, 0, m.chars.size())) return "the lines do not spell the text: " + all;
  std::size_t at = 0;  // characters before the current line
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int no = firstLine + static_cast<int>(i);
    const std::size_t len = SplitChars(lines[i]).size();
    if (len == 0) return "line " + std::to_string(no) + " is empty";
    const double w = width(lines[i]);
    if (w > maxWidth)
      return "line " + std::to_string(no) + " 「" + lines[i] + "」 is" + Fmt(" %.0f px wide, more than %.0f", w, maxWidth);
    at += len;
    if (i + 1 == lines.size()) break;
    const std::string where = "line " + std::to_string(no) + " breaks at " + Around(m.chars, at) + ": ";
    const std::string why = WordSplitAt(m.chars, at);
    if (!why.empty()) return where + why;
    if (!m.breakBefore[at]) return where + "the text marks no break there";
  }
  return "";
}

}  // namespace assetgen
