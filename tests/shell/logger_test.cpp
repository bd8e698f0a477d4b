/*
 * Checks the logger's line format, its colour for each level and the printf-like Sprintf,
 * collecting the emitted text through the harness's LogCapture. Each line is prefixed with the
 * frame counter g.t and the level. Tests that set g.t put it back to 0, because later tests expect
 * a counter of 0. The file also checks that arguments go unformatted while output is discarded,
 * and that StopProgram exits with status 1.
 */
#include "shell/logger.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "shell/main.h"

namespace vs {
namespace {

enum class Weapon { Sword, Axe };
// Gives Weapon a String function, which %s and %v use in place of the enum's number, while %d
// still prints the number.
std::string String(Weapon w) { return w == Weapon::Sword ? "剣" : "斧"; }

TEST(LogLine, PrefixFormatsAndAddsOneLineBreak) {
  test::LogCapture log;
  g.t = 5;
  Info("%sを継続して再生します\n", "Title");
  Warn("%d", 7);
  // With no arguments the format is emitted as it stands, so %d survives.
  Error("no args, %d stays");
  g.t = 1234567890;
  Info("wide");
  g.t = 0;
  // The counter is right-aligned in nine columns and widens past them. A format's own trailing
  // line break is not doubled, and one is added where it is missing.
  EXPECT_EQ(log.Text(),
            "[        5][Info  ] Titleを継続して再生します\n"
            "[        5][Warn  ] 7\n"
            "[        5][Error] no args, %d stays\n"
            "[1234567890][Info  ] wide\n");
}

TEST(LogLine, InnerLineBreaksCarryNoPrefix) {
  test::LogCapture log;
  Info("a\nb");
  // Only the start of the message gets the prefix; the line break inside is kept as written.
  EXPECT_EQ(log.Text(), "[        0][Info  ] a\nb\n");
}

TEST(LogLine, ColoursPerLevel) {
  struct Seen {
    std::vector<platform::ConsoleColor> colors;
  } seen;
  // The hook receives the pointer passed with it, here &seen, and one colour per line. Removing it
  // before the check stops later lines from writing into this test's stack.
  platform::ConsoleSetCapture(
      [](void* u, platform::ConsoleColor c, bool, std::string_view) { static_cast<Seen*>(u)->colors.push_back(c); },
      &seen);
  Info("i");
  Warn("w");
  Error("e");
  platform::ConsoleSetCapture(nullptr, nullptr);
  EXPECT_EQ(seen.colors, (std::vector<platform::ConsoleColor>{platform::ConsoleColor::White,
                                                               platform::ConsoleColor::Yellow,
                                                               platform::ConsoleColor::BrightRed}));
}

TEST(Format, Verbs) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {Sprintf("%d/%5d/%-3d|/%03d", 42, 7, 1, -5), "42/    7/1  |/-05"},
      {Sprintf("%v %v %v %v", 3, true, "s", 2.5), "3 true s 2.5"},
      {Sprintf("%v", 1e21), "1e+21"},
      {Sprintf("%v", 1000000.0), "1000000"},
      {Sprintf("%v", 0.0001), "0.0001"},
      {Sprintf("%v", 0.00001), "1e-05"},
      {Sprintf("%f %.2f %6.1f", 1.5, 2.345, -3.25), "1.500000 2.35   -3.2"},
      {Sprintf("%T %T %T %T", 1, 1.0, "x", false), "int float64 string bool"},
      {Sprintf("%s and %v", Weapon::Axe, Weapon::Sword), "斧 and 剣"},
      {Sprintf("%d", Weapon::Axe), "1"},
      {Sprintf("100%%"), "100%"},
      {Sprintf("%d %d", 1), "1 %!d(MISSING)"},
      {Sprintf("%d", "x"), "%!d(string=x)"},
      {Sprintf("%s", 5), "%!s(int=5)"},
      {Sprintf("x", 5), "x%!(EXTRA int=5)"},
      {Sprintf("%q", "a\"b"), "\"a\\\"b\""},
      {Sprintf("%x %X", 255, 255), "ff FF"},
      {Sprintf("%5s|%-5s|", "ab", "ab"), "   ab|ab   |"},
      {Sprintf("%3s|", "剣士"), " 剣士|"},  // width counts characters
  };
  // Under %v, floats switch to exponent form at 1e21 and below 0.0001. Missing, surplus or
  // mismatched arguments are marked in the output instead of failing. Widths count characters, so
  // the two-character 剣士 gets one space at width 3.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Counts how often a log line asked for its text.
struct Costly {
  // Each call to String adds one here, so a test can see whether formatting took place.
  int* asked;
  std::string String() const {
    *asked += 1;
    return "高くつく値";
  }
};

TEST(LogLine, NothingIsFormattedWhileTheLogIsDiscarded) {
  int asked = 0;
  const bool wasDiscarding = platform::ConsoleDiscarding();
  platform::ConsoleSetDiscard(true);
  // With discarding on and no capture hook, nothing would be written, and the three calls below
  // must not call String.
  EXPECT_FALSE(platform::ConsoleWouldWrite());
  Info("%v", Costly{&asked});
  Warn("%v", Costly{&asked});
  Error("%v", Costly{&asked});
  EXPECT_EQ(asked, 0);
  {
    // A capture hook still sees every line, discarding or not.
    test::LogCapture log;
    EXPECT_TRUE(platform::ConsoleWouldWrite());
    Info("%v", Costly{&asked});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(log.Text(), "[        0][Info  ] 高くつく値\n");
  }
  platform::ConsoleSetDiscard(false);
  EXPECT_TRUE(platform::ConsoleWouldWrite());
  // Puts back the state found at the start, so the test leaves the console as it was.
  platform::ConsoleSetDiscard(wasDiscarding);
}

TEST(LogLine, PlainLineHasNoPrefix) {
  test::LogCapture log;
  LogPlain("Background_Nothingという画像は存在しない\n");
  LogPlain("x");
  // A plain line has no prefix. Its own trailing break is not doubled, and a missing one is added.
  EXPECT_EQ(log.Text(), "Background_Nothingという画像は存在しない\nx\n");
}

TEST(StopProgram, LogsAndExitsWithOne) {
  // Other tests of this program may have started the GL driver's threads.
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The exit status must be 1; the empty pattern accepts any output.
  EXPECT_EXIT(StopProgram("壊れた"), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace vs
