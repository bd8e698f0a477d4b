#pragma once
// Test helpers: the real rule tables, and copies of them to break.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/embed.h"
#include "rules/art.h"
#include "rules/class.h"
#include "rules/orb.h"
#include "rules/skill.h"
#include "rules/unit.h"

namespace vs::test {

inline std::string TableText(std::string_view path) {
  auto bytes = platform::OpenEmbedded(path);
  EXPECT_TRUE(bytes.has_value()) << path;
  if (!bytes) return "";
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

// The error text, or "" when the load succeeded.
inline std::string ErrorText(const MaybeError& e) { return e ? e->text : ""; }

// Loads the built-in tables in start-up order; a test that broke a table
// calls it again so later tests see the real data.
inline void LoadRealTables() {
  ASSERT_EQ(ErrorText(SkillInit()), "");
  OrbInit();
  ASSERT_EQ(ErrorText(ClassInit()), "");
  ASSERT_EQ(ErrorText(ArtInit()), "");
  ASSERT_EQ(ErrorText(UnitInit()), "");
}

// Sends the log to stderr, where death tests look for the stop message; call
// it inside the statement of EXPECT_EXIT.
inline void LogToStderr() {
  platform::ConsoleSetCapture([](void*, platform::ConsoleColor, bool,
                                 std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); },
                              nullptr);
}

// Replaces the first occurrence of from (which must occur) with to.
inline std::string Replace(std::string text, std::string_view from, std::string_view to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The art of the art table with this name (a test failure when there is none).
inline const Art& TableArt(const std::string& name) {
  for (const Art& a : ArtList) {
    if (a.Name == name) return a;
  }
  static Art none;
  ADD_FAILURE() << "no art named " << name;
  return none;
}

// Every test of this program starts from the real tables.
class RealTables : public ::testing::Test {
 protected:
  void SetUp() override { LoadRealTables(); }
  void TearDown() override { LoadRealTables(); }
};

}  // namespace vs::test
