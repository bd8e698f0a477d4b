#include "battle/sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/img.h"
#include "harness/harness.h"
#include "rules/battlefixture.h"
#include "rules/tables.h"
#include "shell/color.h"
#include "shell/util.h"

namespace vs {
namespace {

class Sprites : public test::RealTables {
 protected:
  void SetUp() override {
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
    test::RealTables::SetUp();
  }
};

// The result is the cached picture of that name.
testing::AssertionResult Is(const platform::Image& got, const std::string& name) {
  auto [want, err] = data::TryLoadImage(name);
  if (err) return testing::AssertionFailure() << name << " has no file";
  if (!got.SameTexture(want)) return testing::AssertionFailure() << "not " << name;
  return testing::AssertionSuccess();
}

// The result is the generated card of that text.
testing::AssertionResult IsCard(const platform::Image& got, const std::string& text) {
  auto it = dummyAttackImage.find(text);
  if (it == dummyAttackImage.end()) return testing::AssertionFailure() << "no card \"" << text << "\"";
  if (!got.SameTexture(it->second)) return testing::AssertionFailure() << "not the card \"" << text << "\"";
  return testing::AssertionSuccess();
}

struct ClassPoses {
  ClassType cls;
  std::string stem;  // empty: the class has no poses
  std::vector<std::pair<Arm, std::string>> arms;  // weapon and its picture word
};

// A nameless unit of every class stands, defends and attacks in its class's
// pictures; the two classes without a set get cards.
TEST_F(Sprites, EveryClassKeyGivesItsOwnPoses) {
  const std::vector<ClassPoses> cases = {
      {Hero, "", {}},
      {Fighter, "Fighter", {{Sword, "Sword"}, {Axe, "Axe"}}},
      {Soldier, "Soldier", {{Spear, "Spear"}, {Bow, "Bow"}}},
      {Guard, "Guard", {{Axe, "Axe"}, {Spear, "Spear"}}},
      {Hunter, "Hunter", {{Bow, "Bow"}}},
      {Assassin, "Assassin", {{Sword, "Sword"}}},
      {Mage, "Mage", {{Incantation, "Magic"}}},
      {Alchemist, "Alchemist", {{Alchemy, "Magic"}}},
      {Slime, "Slime", {{Mucus, "Mucus"}}},
      {SquidMan, "SquidMan", {{Tentacle, "Tentacle"}}},
      {LizardSherman, "LizardSherman", {{Spear, "Spear"}, {Occult, "Occult"}}},
      {CandleLady, "CandleLady", {{Whip, "Whip"}, {Fire, "Fire"}}},
      {KillerRabbit, "KillerRabbit", {{Tusk, "Tusk"}}},
      {Mordex, "", {}},
  };
  for (const ClassPoses& c : cases) {
    Unit u = test::MakeUnit("ハーゲン", c.cls, 5);
    const std::string cls = String(c.cls);
    SCOPED_TRACE(cls);
    if (c.stem.empty()) {
      EXPECT_TRUE(IsCard(GetStandImage(u), "Stand\nハーゲン\n" + cls));
      EXPECT_TRUE(IsCard(GetDefendImage(u), "Defend\nハーゲン\n" + cls));
      EXPECT_TRUE(IsCard(GetAttackImage(u, Sword, 1), "Attack\nハーゲン\n" + cls + "\n1"));
      continue;
    }
    EXPECT_TRUE(Is(GetStandImage(u), "BattleCharacter_" + c.stem + "0"));
    EXPECT_TRUE(Is(GetDefendImage(u), "BattleCharacter_" + c.stem + "1"));
    for (const auto& [arm, word] : c.arms) {
      for (int64 f = 0; f < 3; ++f) {
        EXPECT_TRUE(Is(GetAttackImage(u, arm, f), "BattleCharacter_" + c.stem + word + std::to_string(f)))
            << word << f;
      }
    }
    // A weapon the class has no pictures for: the card, all weapons alike.
    EXPECT_TRUE(IsCard(GetAttackImage(u, Halberd, 2), "Attack\nハーゲン\n" + cls + "\n2"));
  }
}

struct NamedCase {
  std::string name;
  ClassType cls;
  Arm arm;
  std::string stand, defend, attack0;  // picture names; "" for a card
};

// Named characters: their own pictures first, the class's where theirs are
// missing, a card where neither exists.
TEST_F(Sprites, NamedCharactersFallBackToTheirClassThenToACard) {
  const std::vector<NamedCase> cases = {
      // Own pictures for everything shown.
      {"ディーン", Hero, Sword, "BattleCharacter_Dean0", "BattleCharacter_Dean1", "BattleCharacter_DeanSword0"},
      {"ルトガー", Fighter, Axe, "BattleCharacter_Ludger0", "BattleCharacter_Ludger1", "BattleCharacter_LudgerAxe0"},
      // A row of its own whose files do not exist: the class's.
      {"アーネスト", Alchemist, Alchemy, "BattleCharacter_Alchemist0", "BattleCharacter_Alchemist1",
       "BattleCharacter_AlchemistMagic0"},
      {"クロード", Soldier, Spear, "BattleCharacter_Soldier0", "BattleCharacter_Soldier1",
       "BattleCharacter_SoldierSpear0"},
      {"メイベル", Hunter, Bow, "BattleCharacter_Hunter0", "BattleCharacter_Hunter1", "BattleCharacter_HunterBow0"},
      // Own standing pictures under another spelling, own attack pictures.
      {"ヴァレリー", Guard, Spear, "BattleCharacter_Varelie0", "BattleCharacter_Varelie1",
       "BattleCharacter_ValerieSpear0"},
      // Own poses, but a weapon it has none for: the class's.
      {"テッド", Fighter, Axe, "BattleCharacter_Ted0", "BattleCharacter_Ted1", "BattleCharacter_TedAxe0"},
      {"ジェイコブ", Guard, Spear, "BattleCharacter_Jacob0", "BattleCharacter_Jacob1",
       "BattleCharacter_GuardSpear0"},
      // A weapon mapped to the pictures of another.
      {"アニー", Assassin, Axe, "BattleCharacter_Annie0", "BattleCharacter_Annie1", "BattleCharacter_AnnieSword0"},
      {"ドルク", Mage, Fire, "BattleCharacter_Dolk0", "BattleCharacter_Dolk1", "BattleCharacter_DolkMagic0"},
      // Neither own nor class pictures for the weapon: a card.
      {"ディーン", Hero, Bow, "BattleCharacter_Dean0", "BattleCharacter_Dean1", ""},
      {"シドニー", Hunter, Spear, "BattleCharacter_Sidney0", "BattleCharacter_Sidney1", ""},
      // No row at all and a class without poses: cards throughout.
      {"クライド", Hero, Sword, "", "", ""},
  };
  for (const NamedCase& c : cases) {
    Unit u = test::MakeUnit(c.name, c.cls, 5);
    const std::string who = c.name + "\n" + String(c.cls);
    SCOPED_TRACE(c.name + " " + String(c.arm));
    EXPECT_TRUE(c.stand.empty() ? IsCard(GetStandImage(u), "Stand\n" + who) : Is(GetStandImage(u), c.stand));
    EXPECT_TRUE(c.defend.empty() ? IsCard(GetDefendImage(u), "Defend\n" + who) : Is(GetDefendImage(u), c.defend));
    EXPECT_TRUE(c.attack0.empty() ? IsCard(GetAttackImage(u, c.arm, 0), "Attack\n" + who + "\n0")
                                  : Is(GetAttackImage(u, c.arm, 0), c.attack0));
  }
}

TEST_F(Sprites, AFallenUnitStandsEmptyButDefendsAndAttacksAsBefore) {
  for (const std::string& name : {std::string("ディーン"), std::string("クライド")}) {
    Unit u = test::MakeUnit(name, Hero, 3);
    u.hitPoint = 0;
    EXPECT_TRUE(Is(GetStandImage(u), "BattleCharacter_Empty")) << name;
  }
  Unit dean = test::MakeUnit("ディーン", Hero, 3);
  dean.hitPoint = 0;
  EXPECT_TRUE(Is(GetDefendImage(dean), "BattleCharacter_Dean1"));
  EXPECT_TRUE(Is(GetAttackImage(dean, Sword, 2), "BattleCharacter_DeanSword2"));
}

TEST_F(Sprites, CardsAreMadeOncePerTextAndFramesDiffer) {
  Unit a = test::MakeUnit("オットー", Mordex, 5);
  Unit b = test::MakeUnit("オットー", Mordex, 9);
  EXPECT_TRUE(GetStandImage(a).SameTexture(GetStandImage(b)));
  EXPECT_TRUE(GetDefendImage(a).SameTexture(GetDefendImage(b)));
  // Every weapon shares one card per frame; the three frames are three cards.
  std::vector<platform::Image> frames;
  for (int64 f = 0; f < 3; ++f) {
    frames.push_back(GetAttackImage(a, Sword, f));
    EXPECT_TRUE(frames.back().SameTexture(GetAttackImage(b, Halberd, f))) << f;
  }
  EXPECT_FALSE(frames[0].SameTexture(frames[1]));
  EXPECT_FALSE(frames[1].SameTexture(frames[2]));
  EXPECT_FALSE(frames[0].SameTexture(GetStandImage(a)));

  // A card is black with white text from the top left, at the pose size.
  const platform::Image& card = frames[0];
  EXPECT_EQ(card.Width(), 240);
  EXPECT_EQ(card.Height(), 200);
  auto px = card.ReadPixels();
  EXPECT_EQ(test::PixelAt(px, 240, 239, 199), Black);
  int white = 0;
  for (int y = 20; y < 55; ++y) {
    for (int x = 0; x < 120; ++x) white += test::PixelAt(px, 240, x, y) == White;
  }
  EXPECT_GT(white, 20) << "the first line, \"Attack\", is written near the top";
}

}  // namespace
}  // namespace vs
