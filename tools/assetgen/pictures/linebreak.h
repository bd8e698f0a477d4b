#pragma once
// Japanese paragraphs broken between phrases, never inside a word. A text
// marks where its lines may break with '|' (the mark is never drawn); lines may
// also break after 、。！？ and between a closing and an opening bracket.
// Nowhere else: a phrase too wide for a line is a fault to fix in the text
// (mark a break in it), not a word to split in half.
//
// Plain logic over a width function, so it needs no fonts and can be tested
// on its own.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

constexpr char kBreakMark = '|';

// The width of a line of text as it will be drawn.
using MeasureFn = std::function<double(const std::string&)>;

struct Wrapped {
  std::vector<std::string> lines;
  std::string fault;  // why the text cannot be laid out (then lines is empty)
};

// Each line takes as many whole phrases as fit in maxWidth. A phrase wider
// than that, or a mark that would split a word (used or not), is a fault.
Wrapped WrapPhrases(const std::string& marked, const MeasureFn& width, double maxWidth);

// A check on laid-out lines that does not trust the layout: the lines spell
// the text, each fits in maxWidth, and each break lies at a break point of the
// text and splits no word by the rules of WordSplitAt. Returns the first fault,
// lines numbered from firstLine, or an empty string.
std::string CheckLines(const std::string& marked, const std::vector<std::string>& lines, const MeasureFn& width,
                       double maxWidth, int firstLine = 1);

// Why a line break before chars[at] would split a word, or an empty string.
// A break may not: start a line with a closing mark, small kana, ー and the
// like, or end one with an opening bracket; fall inside brackets; fall inside
// a run of katakana, kanji, Latin letters and digits (and the ・〜％ that join
// them); or part such a word from the hiragana that follows it (a verb stem
// from its ending, a noun from its particle). Two kanji side by side count as
// one compound: where a phrase ends on a kanji before the next, a 、 or other
// wording is the way to a break. Breaks between two hiragana are left to the
// text's marks.
std::string WordSplitAt(const std::vector<std::string>& chars, std::size_t at);

// UTF-8 split into code points.
std::vector<std::string> SplitChars(const std::string& utf8);

// The text as drawn: without its break marks.
std::string StripBreakMarks(const std::string& marked);

}  // namespace assetgen
