// The tips pages against the game: every art, skill, class, support, state,
// unit and key a page names is the game's own, and every number it shows is
// the one the game's tables and rules give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../rules/tables.h"
#include "battle/statusplate.h"
#include "campaign/chapterbuilder.h"
#include "campaign/chapterinfo.h"
#include "campaign/enemyparty.h"
#include "campaign/missionresult.h"
#include "campaign/monster.h"
#include "campaign/statusrules.h"
#include "data/img.h"
#include "harness/harness.h"
#include "harness/plates.h"
#include "map/mapflow.h"
#include "map/model/mapinfo.h"
#include "pictures/linebreak.h"
#include "pictures/tips_game.h"
#include "platform/embed.h"
#include "platform/input.h"
#include "platform/png.h"
#include "rules/battlesupport.h"
#include "rules/enemyunit.h"
#include "rules/party.h"
#include "rules/status.h"
#include "rules/unitparam.h"
#include "screens/preparationscene.h"
#include "screens/settingsscene.h"
#include "shell/config.h"

namespace vs {
namespace {

namespace tips = assetgen::tips;

// The decimal numbers written in a text, as written ("1.25", "25", "8").
std::vector<std::string> NumbersIn(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] < '0' || s[i] > '9') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < s.size() &&
           ((s[j] >= '0' && s[j] <= '9') || (s[j] == '.' && j + 1 < s.size() && s[j + 1] >= '0' && s[j + 1] <= '9'))) {
      ++j;
    }
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// A page's paragraphs as drawn, run together.
std::string PageText(std::size_t page) {
  std::string s;
  for (const std::string& p : tips::kPages.at(page).paragraphs) s += assetgen::StripBreakMarks(p);
  return s;
}

// Every text the pages write that names things: headings, paragraphs,
// captions, the footer and the pictures' own lines.
std::vector<std::string> AllTexts() {
  std::vector<std::string> out = {tips::kFooter, tips::kArrowsLabel, tips::kTrap.hint};
  for (const tips::PageText& p : tips::kPages) {
    out.push_back(p.title);
    out.push_back(p.caption);
    for (const std::string& para : p.paragraphs) out.push_back(assetgen::StripBreakMarks(para));
  }
  return out;
}

class TipsPages : public test::RealTables {
 protected:
  void SetUp() override {
    test::RealTables::SetUp();
    ASSERT_FALSE(ChapterInfoInit().has_value());
    ASSERT_FALSE(EnemyActionPatternInit().has_value());
    ASSERT_FALSE(EnemyUnitInit().has_value());
  }
  void TearDown() override {
    ChapterInfoInit();
    test::RealTables::TearDown();
  }
  static Arm WeaponOf(const std::string& word) {
    const Arm a = ArmFromString(word);
    EXPECT_NE(a, ArmCount) << word << " is no weapon";
    return a;
  }
};

TEST_F(TipsPages, KeysAreTheDefaultBindingsNamedAsTheSettingsScreenNamesThem) {
  const AbstractGamePad pad = GlobalConfig::Defaults().Pad;
  ASSERT_EQ(tips::kButtonKeys.size(), 6u);  // A, B, X, Y, L, R
  for (std::size_t b = 0; b < tips::kButtonKeys.size(); ++b) {
    EXPECT_EQ(tips::kButtonKeys[b].key, platform::KeyName(static_cast<int>(pad.KeyMap[b]))) << "button " << b;
    EXPECT_EQ(tips::kButtonKeys[b].button, configChoiceLabel[static_cast<std::size_t>(ButtonDecision) + b]);
  }
  ASSERT_EQ(tips::kArrowKeys.size(), 4u);  // Up, Right, Down, Left
  for (std::size_t k = 0; k < tips::kArrowKeys.size(); ++k) {
    EXPECT_EQ(tips::kArrowKeys[k].key,
              platform::KeyName(static_cast<int>(pad.KeyMap[static_cast<std::size_t>(Up) + k])))
        << "direction " << k;
  }
}

// Any "…キー" a text writes is a button as the settings screen labels it, or
// a pair of them as the game's own key guides write them; any word in 「」 is
// something the game names: an art, skill, class, support, state or orb, a
// menu entry, a clear condition, or one of the few terms the pages define.
TEST_F(TipsPages, EveryTextNamesOnlyTheGamesOwnKeysAndThings) {
  std::set<std::string> keys = {"左右キー", "LRキー", "方向キー"};
  for (ConfigChoice c = ButtonDecision; c < ConfigChoiceCount; ++c) {
    keys.insert(std::string(configChoiceLabel[static_cast<std::size_t>(c)]));
  }
  std::set<std::string> names = {
      "地点",         "ルート",           "拠点",   "自軍フェイズ",
      "敵軍フェイズ", "第三勢力フェイズ", "実戦値",  // the pages' own terms
      "攻撃開始",                                    // the battle confirmation's button
  };
  for (const Art& a : ArtList) names.insert(a.Name);
  for (int64 t = 0; t < SkillCount; ++t) names.insert(String(static_cast<SkillType>(t)));
  for (int64 k = 0; k < ClassCount; ++k) {
    names.insert(String(static_cast<ClassType>(k)));
    names.insert(String(GetBattleSupportType(static_cast<ClassType>(k))));
  }
  for (int64 t = 0; t < AbnormityTypeCount; ++t) names.insert(String(static_cast<AbnormityType>(t)));
  for (int64 i = 0; i < OrbCount; ++i) names.insert(GetNthOrb(i).String());
  for (int64 m = 0; m < PartyMenuStateTypeCount; ++m) names.insert(String(static_cast<PartyMenuStateType>(m)));
  for (int64 m = 0; m < WholeMenuStateTypeCount; ++m) {
    for (bool readOnly : {false, true}) names.insert(String(static_cast<WholeMenuStateType>(m), readOnly));
  }
  for (int64 m = 0; m < PreparationMenuCount; ++m) names.insert(std::string(String(static_cast<PreparationMenu>(m))));
  for (const chapterInfo& c : chapInfo) {
    if (!c.clearTarget.empty()) names.insert(c.clearTarget);
  }

  const std::string key = "キー";
  for (const std::string& text : AllTexts()) {
    SCOPED_TRACE(text);
    const std::vector<std::string> chars = assetgen::SplitChars(text);
    // The name before each キー: the run of letters, katakana and kanji it ends.
    for (std::size_t i = 0; i + 1 < chars.size(); ++i) {
      if (chars[i] + chars[i + 1] != key) continue;
      std::size_t from = i;
      auto wordChar = [](const std::string& c) {
        if (c.size() == 1) return std::isalnum(static_cast<unsigned char>(c[0])) != 0;
        return c.size() == 3 && c >= "\u30A1" && c <= "\u30FC" && c != "\u30FB";  // katakana and ー, not ・
      };
      auto kanji = [](const std::string& c) { return c.size() == 3 && c >= "\u4E00" && c <= "\u9FFF"; };
      while (from > 0 && (wordChar(chars[from - 1]) || kanji(chars[from - 1]))) --from;
      if (from == i) continue;  // a bare キー: keys in general
      std::string word;
      for (std::size_t k = from; k < i + 2; ++k) word += chars[k];
      EXPECT_TRUE(keys.contains(word)) << "「" << word << "」 is no key of the game";
    }
    // The words in brackets.
    for (std::size_t at = text.find("「"); at != std::string::npos; at = text.find("「", at + 1)) {
      const std::size_t end = text.find("」", at);
      ASSERT_NE(end, std::string::npos);
      const std::string word = text.substr(at + 3, end - at - 3);
      EXPECT_TRUE(names.contains(word)) << "「" << word << "」 is nothing the game names";
    }
  }
}

// The numbers the paragraphs state are the game's: each written as the text
// has it, with the game's value in its place.
TEST_F(TipsPages, ParagraphsGiveTheGamesNumbers) {
  HighSpeedMode = true;
  const int64 fast = GetSpeed();
  HighSpeedMode = false;
  struct Figure {
    std::size_t page;
    const char* before;
    int64 value;
    const char* after;
  };
  const Figure figures[] = {
      {3, "HPが最大値の", baseRecoverPercent, "％回復"},
      {3, "さらにHPが", standByRecoverPercent, "％回復"},
      {5, "なり、", fast, "倍の速さ"},
      {8, "経験値", ArmExpPerLevel, "でC"},
      {8, "、", 2 * ArmExpPerLevel, "でB"},
      {8, "", 3 * ArmExpPerLevel, "でA"},
      {10, "オーブを", MaxSkillOrbCount, "つまで"},
      {11, "最大LV", MaxLevel, "）"},
      {11, "（最大", MaxArtLevel, "）"},
      {11, "", OrbResetGold, "ゴールドで、"},  // as the reset dialog words the price
      {12, "部隊は最大", MaxPartyCount, "つ"},
      {12, "1部隊に", MaxCharacterCountInParty, "人"},
      {15, "スロットは", SaveSlotCount, "個"},
  };
  for (const Figure& f : figures) {
    const std::string want = f.before + std::to_string(f.value) + f.after;
    EXPECT_NE(PageText(f.page).find(want), std::string::npos) << "page " << f.page + 1 << " should say " << want;
  }
  EXPECT_EQ(tips::kStrongSpotHeal, baseRecoverPercent);
}

// Each plate is the one the game draws for its unit: the box it picks for the
// unit on its side, the class icon, the level and the most hit points; the
// player's units as they join, the bandits one party of chapter 1 as it stands.
TEST_F(TipsPages, PlatesAreTheGamesOwnForTheirUnits) {
  auto expectDrawnFor = [](const tips::Plate& p, const Unit& u, Camp camp) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.name, u.Name);
    EXPECT_EQ(p.box, StatusBoxName(u, camp == Player));
    EXPECT_EQ(p.classIcon, data::ClassIcon[static_cast<std::size_t>(u.Class.Typ)]);
    EXPECT_EQ(p.level, u.Level);
    EXPECT_EQ(p.maxHp, u.GetMaxHitPoint());
    EXPECT_GE(p.hp, 0);
    EXPECT_LE(p.hp, p.maxHp);
    // Only the player's fallen units count down.
    EXPECT_EQ(p.comeback > 0, camp == Player && p.hp == 0) << p.comeback;
  };
  for (const auto* plates : {&tips::kRestingPlates, &tips::kAttackers}) {
    for (const tips::Plate& p : *plates) {
      const auto u = std::find_if(UnitList.begin(), UnitList.end(), [&](const Unit& x) { return x.Name == p.name; });
      ASSERT_NE(u, UnitList.end()) << p.name << " is no unit of the unit table";
      expectDrawnFor(p, *u, Player);
    }
  }
  const auto& chapterOne = EnemyParty.at(1);
  const auto party = std::find_if(chapterOne.begin(), chapterOne.end(), [](const Party& q) {
    if (q.member.size() != tips::kDefenders.size()) return false;
    for (std::size_t i = 0; i < q.member.size(); ++i) {
      const tips::Plate& p = tips::kDefenders[i];
      if (q.member[i]->Name != p.name ||
          data::ClassIcon[static_cast<std::size_t>(q.member[i]->Class.Typ)] != p.classIcon) {
        return false;
      }
    }
    return true;
  });
  ASSERT_NE(party, chapterOne.end()) << "the defenders are no party of chapter 1";
  for (std::size_t i = 0; i < tips::kDefenders.size(); ++i) {
    expectDrawnFor(tips::kDefenders[i], *party->member[i], party->camp);
  }
}

TEST_F(TipsPages, SupportsAreEachHumanClassesWithTheirOwnNumbers) {
  ASSERT_EQ(tips::kSupports.size(), 8u);
  for (std::size_t k = 0; k < tips::kSupports.size(); ++k) {
    const tips::SupportRow& row = tips::kSupports[k];
    const BattleSupportType s = GetBattleSupportType(static_cast<ClassType>(k));
    EXPECT_EQ(row.classIcon, data::ClassIcon[k]);
    EXPECT_EQ(row.name, String(s));
    const std::vector<std::string> own = NumbersIn(Explain(s));
    for (const std::string& n : NumbersIn(row.what)) {
      EXPECT_NE(std::find(own.begin(), own.end(), n), own.end())
          << row.name << ": " << n << " is not in " << Explain(s);
    }
  }
}

// The art menu lists what a unit of the weapon's rank knows, each art with
// its uses as the battle counts them.
TEST_F(TipsPages, ArtMenuHoldsTheWeaponsArtsAtItsRank) {
  const tips::ArtMenu& menu = tips::kArtMenu;
  const Arm a = WeaponOf(menu.weapon);
  EXPECT_EQ(menu.weaponIcon, data::ArmIcon[static_cast<std::size_t>(a)]);
  ASSERT_GE(menu.rank, 1);
  ASSERT_LE(menu.rank, MaxArmLevel);
  std::vector<const Art*> known;
  for (const Art& art : ArtList) {
    if (art.Arm == a && art.AcquiredLevel <= menu.rank) known.push_back(&art);
  }
  ASSERT_EQ(menu.arts.size(), known.size());
  for (std::size_t i = 0; i < known.size(); ++i) {
    EXPECT_EQ(menu.arts[i].name, known[i]->Name)
        << "the menu shows " << menu.arts[i].name << " where the table has " << known[i]->Name;
    EXPECT_EQ(menu.arts[i].max, known[i]->GetMaxCount(menu.rank)) << known[i]->Name;
    EXPECT_GE(menu.arts[i].left, 0);
    EXPECT_LE(menu.arts[i].left, menu.arts[i].max);
  }
  EXPECT_LT(static_cast<std::size_t>(menu.chosen), menu.arts.size());
}

TEST_F(TipsPages, RanksAreReachedAtTheirExperienceAndTeachTheirArts) {
  const Arm a = WeaponOf(tips::kRankWeapon);
  ASSERT_EQ(tips::kRankSteps.size(), static_cast<std::size_t>(MaxArmLevel));
  for (std::size_t i = 0; i < tips::kRankSteps.size(); ++i) {
    const tips::RankStep& step = tips::kRankSteps[i];
    const int64 rank = static_cast<int64>(i) + 1;
    EXPECT_EQ(step.letter, ArmLevelToString(rank));
    // The least experience that takes a weapon from D to this rank.
    for (int64 exp : {static_cast<int64>(step.exp), static_cast<int64>(step.exp) - 1}) {
      if (exp < 0) continue;
      Unit u;
      u.ArmLevel[static_cast<std::size_t>(a)] = 1;
      u.ArmExp[static_cast<std::size_t>(a)] = exp;
      u.ReflectArmExpToLevel();
      EXPECT_EQ(u.ArmLevel[static_cast<std::size_t>(a)], exp == step.exp ? rank : rank - 1) << "experience " << exp;
    }
    const auto art = std::find_if(ArtList.begin(), ArtList.end(),
                                  [&](const Art& x) { return x.Arm == a && x.AcquiredLevel == rank; });
    ASSERT_NE(art, ArtList.end());
    EXPECT_EQ(step.art, art->Name) << step.art << " for " << art->Name;
  }
}

TEST_F(TipsPages, StatesAreTheSevenWithTheirOwnMultipliers) {
  ASSERT_EQ(tips::kStates.size(), static_cast<std::size_t>(AbnormityTypeCount));
  for (std::size_t i = 0; i < tips::kStates.size(); ++i) {
    const tips::StateRow& row = tips::kStates[i];
    const auto t = static_cast<AbnormityType>(i);
    EXPECT_EQ(row.name, String(t));
    if (t == SkillSealed) {
      EXPECT_TRUE(row.icon.starts_with(data::AbnormityIcon[i])) << row.icon;  // a seal shows its level
    } else {
      EXPECT_EQ(row.icon, data::AbnormityIcon[i]);
    }
    Status s;
    s[i].isValid = true;
    std::vector<std::string> own;
    for (double m : {s.PhysicalAttackCast(), s.MagicalAttackCast(), s.PhysicalDefenseCast(), s.MagicalDefenseCast(),
                     s.AttackAccuracyCast(), s.ReceiveDamageCast()}) {
      if (m == 1.0) continue;
      char text[32];
      std::snprintf(text, sizeof text, "%g", m);
      own.push_back(text);
    }
    for (const std::string& n : NumbersIn(row.what)) {
      EXPECT_NE(std::find(own.begin(), own.end(), n), own.end()) << row.name << ": " << n;
    }
  }
}

TEST_F(TipsPages, GrowthRowIsAnArtWithItsPrice) {
  const tips::GrowthRow& row = tips::kGrowthRow;
  const Art& a = test::TableArt(row.art);
  EXPECT_EQ(row.explanation, a.Explanation) << row.explanation << " for " << a.Explanation;
  ASSERT_GE(row.level, 0);
  ASSERT_LT(row.level, MaxArtLevel);
  EXPECT_EQ(row.cost, GetNeedExp(row.level));
}

TEST_F(TipsPages, TrapMonstersAndRanksAreTheGames) {
  EXPECT_EQ(tips::kTrap.skill, String(VenomTrapper));
  std::vector<std::string> lasting;  // the states a trap may carry: those that stay on the map
  for (int64 t = 0; t < AbnormityTypeCount; ++t) {
    if (!IsTemporal(static_cast<AbnormityType>(t)))
      lasting.emplace_back(data::AbnormityIcon[static_cast<std::size_t>(t)]);
  }
  EXPECT_EQ(tips::kTrap.stateIcons, lasting);

  ASSERT_EQ(tips::kMonsters.size(), MonsterClasses.size());
  for (std::size_t i = 0; i < MonsterClasses.size(); ++i) {
    EXPECT_EQ(tips::kMonsters[i].classIcon, data::ClassIcon[static_cast<std::size_t>(MonsterClasses[i])]);
    EXPECT_EQ(tips::kMonsters[i].name, String(MonsterClasses[i]));
  }

  // A clear on each target turn, and one after the last.
  ASSERT_EQ(tips::kClearRanks.size(), 4u);
  chapInfo[0].gold = 100;
  chapInfo[0].targetClearTurn = {3, 5, 7};
  GlobalMapScene map;
  map.chapter = 1;
  for (std::size_t i = 0; i < tips::kClearRanks.size(); ++i) {
    const tips::ClearRank& r = tips::kClearRanks[i];
    map.mapInfo.turn = i < 3 ? chapInfo[0].targetClearTurn[i] : chapInfo[0].targetClearTurn[2] + 1;
    const MissionResultScene result(&map);
    EXPECT_EQ(result.GetRank(), static_cast<int64>(i));
    EXPECT_EQ(r.letter, GetRankString(result.GetRank()));
    EXPECT_EQ(r.when, i < 3 ? "第" + std::to_string(i + 1) + "目標ターン以内" : std::string("第3目標ターンより後"));
    const int64 bonus = result.GetBonusGold();  // percent of the 100 gold
    EXPECT_EQ(r.bonus, bonus > 0 ? "＋" + std::to_string(bonus) + "％" : std::string("なし"));
  }
}


// ---- The plates as the pages draw them --------------------------------------------

// The pages' plates are laid out by the tips painter, which cannot use the
// game's code: its numbers must be the game's.
TEST(TipsPlates, LayoutIsTheGames) {
  const tips::PlateLayout& t = tips::kPlateLayout;
  const StatusPlateLayout& g = PlateLayout;
  EXPECT_EQ(t.textLeft, g.TextLeft());
  EXPECT_EQ(t.nameBaseline, g.nameBaseline);
  EXPECT_EQ(t.lineBaseline, g.lineBaseline);
  EXPECT_EQ(t.levelRight, g.levelRight);
  EXPECT_EQ(t.hpLabelX, g.hpLabelX);
  EXPECT_EQ(t.slashX, g.slashX);
  EXPECT_EQ(t.slashBaseline, g.slashBaseline);
  EXPECT_EQ(t.hpRight, g.hpRight);
  EXPECT_EQ(t.maxHpRight, g.maxHpRight);
  EXPECT_EQ(t.comebackRight, g.comebackRight);
  EXPECT_EQ(t.digitPitch, g.digitPitch);
  EXPECT_EQ(t.textSize, g.textSize);
  EXPECT_EQ(t.levelSize, g.levelSize);
  EXPECT_EQ(t.hpSize, g.hpSize);
}

// A picture as built, and its pixels' brightness (the mean of red, green and blue).
struct Built {
  platform::DecodedImage im;
  explicit Built(std::string_view name) {
    auto bytes = platform::OpenEmbedded(data::ImgPath(name));
    if (!bytes) ADD_FAILURE() << name << " is not built";
    auto d = bytes ? platform::DecodePNG(*bytes, false) : std::nullopt;
    if (bytes && !d) ADD_FAILURE() << name << " does not decode";
    if (d) im = std::move(*d);
  }
  int Level(int x, int y) const {
    if (x < 0 || y < 0 || x >= im.width || y >= im.height) return 0;
    const std::uint8_t* p = &im.pixels[(static_cast<std::size_t>(y) * im.width + x) * 4];
    return (p[0] + p[1] + p[2]) / 3;
  }
};

// The plates under the strong spot keep the game's margins in their wells:
// the name and "LV" as far in from the left rim as the name sits under the
// well's top edge (the page's plates once set both texts on the rim).
TEST(TipsPlates, RestingPlatesKeepTheGamesMargins) {
  const Built page("Tips_03");
  ASSERT_GT(page.im.width, 0);
  const tips::PlateColumn& column = tips::kRestingColumn;
  for (std::size_t i = 0; i < tips::kRestingPlates.size(); ++i) {
    const tips::Plate& p = tips::kRestingPlates[i];
    SCOPED_TRACE(p.name);
    const Built box(p.box);
    ASSERT_GT(box.im.width, 0);
    const int x0 = column.x, y0 = column.y + column.pitch * static_cast<int>(i);
    const test::PlateClearance c = test::MeasurePlateClearance(
        [&](int x, int y) { return page.Level(x0 + x, y0 + y); }, [&](int x, int y) { return box.Level(x, y); });
    EXPECT_GE(c.nameTop, 1);
    EXPECT_NEAR(c.nameLeft, c.nameTop, 1);
    EXPECT_NEAR(c.lvLeft, c.nameTop, 1);
  }
}

// Each plate's level stands where the game's own plate for its unit puts it,
// on the strong spot's page and, reduced, on the battle confirmation's (a
// level drawn 4 pixels left of its edge once passed every other test).
TEST_F(TipsPages, PlateLevelsStandWhereTheGamesDo) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";  // the game's plates to measure against
  struct Shown {
    const tips::Plate* plate;
    const Unit* unit;
    Camp camp;
    const char* page;
    tips::CutOut at;  // the plate's corner on its page and its scale
  };
  std::vector<Shown> shown;
  auto player = [](const std::string& name) {
    const auto u = std::find_if(UnitList.begin(), UnitList.end(), [&](const Unit& x) { return x.Name == name; });
    EXPECT_NE(u, UnitList.end()) << name;
    return u == UnitList.end() ? nullptr : &*u;
  };
  const tips::PlateColumn& resting = tips::kRestingColumn;
  for (std::size_t i = 0; i < tips::kRestingPlates.size(); ++i) {
    const tips::Plate& p = tips::kRestingPlates[i];
    shown.push_back({&p, player(p.name), Player, "Tips_03",
                     {1, static_cast<double>(resting.x), resting.y + resting.pitch * static_cast<double>(i)}});
  }
  const tips::CutOut& at = tips::kConfirmOnPage;
  auto onConfirm = [&](const tips::PlateColumn& column, std::size_t i) {
    return tips::CutOut{at.scale, at.x + at.scale * column.x,
                        at.y + at.scale * (column.y + column.pitch * static_cast<double>(i))};
  };
  for (std::size_t i = 0; i < tips::kAttackers.size(); ++i) {
    const tips::Plate& p = tips::kAttackers[i];
    shown.push_back({&p, player(p.name), Player, "Tips_04", onConfirm(tips::kAttackersColumn, i)});
  }
  // The defenders are the chapter-1 party whose members they show, in order.
  for (const Party& q : EnemyParty.at(1)) {
    if (q.member.size() != tips::kDefenders.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < q.member.size(); ++i) same = same && q.member[i]->Name == tips::kDefenders[i].name;
    if (!same) continue;
    for (std::size_t i = 0; i < q.member.size(); ++i) {
      shown.push_back({&tips::kDefenders[i], q.member[i], q.camp, "Tips_04", onConfirm(tips::kDefendersColumn, i)});
    }
    break;
  }
  ASSERT_EQ(shown.size(), tips::kRestingPlates.size() + tips::kAttackers.size() + tips::kDefenders.size());

  for (const Shown& s : shown) {
    ASSERT_NE(s.unit, nullptr);
    SCOPED_TRACE(testing::Message() << s.page << " " << s.plate->name << " LV " << s.plate->level);
    Unit u = *s.unit;
    u.hitPoint = s.plate->hp;
    u.comeback = s.plate->comeback;
    platform::Image game = platform::Image::Create(320, 70);
    DrawStatus(u, game, 10, 10, s.camp);
    const auto px = game.ReadPixels();
    const double want = test::LevelColumn(
        [&](int x, int y) {
          const platform::Color c = test::PixelAt(px, 320, x, y);
          return (c.r + c.g + c.b) / 3;
        },
        10, 10);
    const Built page(s.page);
    ASSERT_GT(page.im.width, 0);
    const double got = test::LevelColumn([&](int x, int y) { return page.Level(x, y); }, s.at.x, s.at.y, s.at.scale);
    EXPECT_NEAR(got, want, 1.5);
  }
}

// The battle confirmation's page shows the map screen at 0.62, its plates'
// figures with it: every digit of every hit point figure there is whole, as
// tall as the others and as heavy as the same digit elsewhere on the page
// (drawn one-bit at that scale, a "1" kept only its flag: テッド's 1152 read
// "ˈ152").
TEST(TipsPlates, ConfirmationFiguresKeepEveryDigitWhole) {
  const Built page("Tips_04");
  ASSERT_GT(page.im.width, 0);
  const tips::CutOut& at = tips::kConfirmOnPage;
  const tips::PlateLayout& l = tips::kPlateLayout;
  struct Digit {
    std::string where;
    char digit;
    int height, weight;  // rows with a bright pixel; the brightness above the well, summed
  };
  std::vector<Digit> digits;
  auto read = [&](const std::string& who, int plateX, int plateY, int value, int right) {
    const std::string figure = std::to_string(value);
    for (std::size_t k = 0; k < figure.size(); ++k) {
      // The digit's cell, right to left, the rows of the lower well between
      // its shaded top edge and the accent stripe (plate rows 29 to 44).
      const double cellRight = right - l.digitPitch * static_cast<double>(k);
      const int xa = static_cast<int>(std::floor(at.x + at.scale * (plateX + cellRight - l.digitPitch)));
      const int xb = static_cast<int>(std::floor(at.x + at.scale * (plateX + cellRight)));
      const int ya = static_cast<int>(std::ceil(at.y + at.scale * (plateY + 29)));
      const int yb = static_cast<int>(std::floor(at.y + at.scale * (plateY + 45)));
      int top = yb, bottom = -1, weight = 0, well = 255;
      for (int y = ya; y < yb; ++y) {
        for (int x = xa; x < xb; ++x) well = std::min(well, page.Level(x, y));
      }
      for (int y = ya; y < yb; ++y) {
        for (int x = xa; x < xb; ++x) {
          const int v = page.Level(x, y);
          weight += std::max(0, v - well);
          if (v < 128) continue;
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
      digits.push_back({who + " " + figure + " digit " + std::to_string(figure.size() - k), figure[figure.size() - 1 - k],
                        bottom < top ? 0 : bottom - top + 1, weight});
    }
  };
  for (const auto& [plates, column] : {std::pair{&tips::kDefenders, &tips::kDefendersColumn},
                                       std::pair{&tips::kAttackers, &tips::kAttackersColumn}}) {
    for (std::size_t i = 0; i < plates->size(); ++i) {
      const tips::Plate& p = (*plates)[i];
      const int y = column->y + column->pitch * static_cast<int>(i);
      read(p.name, column->x, y, p.hp, l.hpRight);
      read(p.name, column->x, y, p.maxHp, l.maxHpRight);
    }
  }
  ASSERT_FALSE(digits.empty());
  int tallest = 0;
  std::map<char, int> heaviest;
  for (const Digit& d : digits) {
    tallest = std::max(tallest, d.height);
    heaviest[d.digit] = std::max(heaviest[d.digit], d.weight);
  }
  EXPECT_GE(tallest, 8);  // the 16 dots of a 20 px figure at 0.62, but for its edges
  for (const Digit& d : digits) {
    EXPECT_GE(d.height, tallest - 1) << d.where << " (" << d.digit << ")";
    EXPECT_GE(d.weight * 3, heaviest[d.digit] * 2) << d.where << " (" << d.digit << ")";
  }
}

}  // namespace
}  // namespace vs
