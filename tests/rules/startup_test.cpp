// The rule tables in the game's start-up order.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "screens/startup.h"
#include "shell/main.h"
#include "tables.h"

namespace vs {
namespace {

using test::ErrorText;

// Tests the real start-up hooks. Each test reloads the real tables in TearDown, so a broken table
// does not reach later tests.
class Startup : public test::RealTables {
 protected:
  void TearDown() override {
    // The default hooks must be back before initialize, so that it runs the real loaders again.
    startupHooks = StartupHooks{};
    initialize();  // clears the failed flag for the rest of the program
    test::RealTables::TearDown();
  }
  test::ScratchDir dir;
};

// The first five loaders fill the skill, orb, class, art and unit tables. A class reads its orb
// from ClassOrb, so the orb loader has to run before the class loader.
TEST_F(Startup, LoadsTheRuleTablesInOrder) {
  StartupHooks hooks = GameStartupHooks();
  ASSERT_GE(hooks.loaders.size(), 5u);
  SkillList.clear();
  ClassList.clear();
  ArtList.clear();
  UnitList.clear();
  ClassOrb = {};
  for (size_t i = 0; i < 5; ++i) ASSERT_EQ(ErrorText(hooks.loaders[i]()), "") << i;
  EXPECT_EQ(SkillList.size(), 45u);
  EXPECT_EQ(ClassOrb[Mordex].String(), "モルデクス");
  EXPECT_EQ(ClassList.size(), 14u);
  EXPECT_EQ(ClassList.at(Hero).Orb.Skill.Typ, BraveHeart);  // the class took its orb from the catalogue
  EXPECT_EQ(ArtList.size(), 52u);
  EXPECT_EQ(UnitList.size(), 20u);
}

// A broken skill table makes initialize return its error and mark start-up as failed. The class
// and art loaders after it do not run, so the tables cleared here stay empty.
TEST_F(Startup, FaultySkillTableStopsEveryLaterLoad) {
  startupHooks = GameStartupHooks();
  const std::string broken = test::Replace(test::TableText("data/skills.tsv"), "\t120\t150\t", "\t120\tabc\t");
  startupHooks.loaders[0] = [broken] { return LoadSkillTable(broken); };
  ClassList.clear();
  ArtList.clear();
  MaybeError err = initialize();
  EXPECT_TRUE(InitializationFailed());
  EXPECT_EQ(ErrorText(err),
            "エラー：不正なスキルデータ（効果量'abc'）が検出されました\nparsing \"abc\": invalid syntax");
  EXPECT_TRUE(ClassList.empty());
  EXPECT_TRUE(ArtList.empty());
}

}  // namespace
}  // namespace vs
