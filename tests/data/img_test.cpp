#include "data/img.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "../campaign/recruits.h"
#include "../rules/tables.h"
#include "campaign/enemyparty.h"
#include "campaign/gamestate.h"
#include "campaign/monster.h"
#include "harness/harness.h"
#include "platform/png.h"
#include "rules/enemyunit.h"
#include "rules/unitparam.h"
#include "screens/statusdraw.h"

namespace vs::data {
namespace {

struct Listed {
  int width = 0, height = 0;
};

// The picture list kept beside this test: name, width, height per line.
const std::map<std::string, Listed>& PictureList() {
  static const std::map<std::string, Listed> list = [] {
    std::map<std::string, Listed> m;
    std::ifstream f(std::filesystem::path(VS_TEST_DIR) / "pictures.tsv");
    std::string line;
    while (std::getline(f, line)) {
      std::istringstream in(line);
      std::string name;
      Listed l;
      if (std::getline(in, name, '\t') && in >> l.width >> l.height) m.emplace(name, l);
    }
    return m;
  }();
  return list;
}

std::string Group(std::string_view name) { return std::string(name.substr(0, name.find('_'))); }

TEST(PictureList, IsSortedUniqueAndMatchesTheGroupSizes) {
  std::ifstream f(std::filesystem::path(VS_TEST_DIR) / "pictures.tsv");
  ASSERT_TRUE(f) << "tests/data/pictures.tsv is missing";
  std::string line, last;
  while (std::getline(f, line)) {
    std::string name = line.substr(0, line.find('\t'));
    EXPECT_LT(last, name) << "the list must be sorted byte-wise without repeats";
    last = name;
  }
  // Groups with one size for every member.
  const std::map<std::string, Listed> sizes = {
      {"Abnormity", {24, 24}},   {"Arm", {40, 50}},          {"Background", {1280, 720}}, {"BattleCharacter", {240, 200}},
      {"Character", {480, 600}}, {"Class", {32, 32}},        {"Orb", {50, 50}},           {"Resource", {20, 20}},
      {"StatusCharacter", {600, 675}}, {"Telop", {1280, 720}}, {"Tips", {1280, 720}},     {"Title", {1280, 720}},
      {"Windowicon", {48, 48}}};
  std::map<std::string, int> counts;
  for (const auto& [name, l] : PictureList()) {
    ++counts[Group(name)];
    if (auto it = sizes.find(Group(name)); it != sizes.end()) {
      EXPECT_EQ(l.width, it->second.width) << name;
      EXPECT_EQ(l.height, it->second.height) << name;
    }
  }
  const std::map<std::string, int> want = {
      {"Abnormity", 13}, {"AdventureUI", 3}, {"Arm", 13},       {"Background", 16}, {"BattlePopUp", 18},
      {"BattleUI", 10},  {"Character", 79},  {"Class", 14},     {"MapEffect", 1},   {"MapTip", 15},
      {"MapUI", 6},      {"Orb", 3},         {"Resource", 2},   {"StatusBox", 34},  {"StatusCharacter", 32},
      {"Telop", 7},      {"Tips", 16},       {"Title", 7},      {"UI", 17},         {"Windowicon", 1}};
  for (const auto& [group, n] : want) EXPECT_EQ(counts[group], n) << group;
  EXPECT_EQ(counts["BattleCharacter"], 163);
  EXPECT_EQ(PictureList().size(), 470u);
  EXPECT_EQ(PictureList().at("StatusBox_Reserve").width, 150);
  EXPECT_EQ(PictureList().at("StatusBox_Dean").width, 300);
}

TEST(PictureList, RegistryNamesOnlyListedPictures) {
  const auto& list = PictureList();
  auto check = [&](std::string_view what, std::span<const std::string_view> names) {
    for (auto n : names) EXPECT_TRUE(list.contains(std::string(n))) << what << " names " << n;
  };
  check("a named constant", NamedImages);
  check("OrbIcon", OrbIcon);
  check("EnemyPartyTips", EnemyPartyTips);
  check("PlayerPartyTips", PlayerPartyTips);
  check("TitleMenu", TitleMenu);
  check("AbnormityPopup", AbnormityPopup);
  check("DamagePopup", DamagePopup);
  check("AbnormityIcon", AbnormityIcon);
  check("ArmIcon", ArmIcon);
  check("ClassIcon", ClassIcon);
  check("MapBackground", MapBackground);
  check("BattleBackground", BattleBackground);
  check("StatusBox", StatusBox);
  check("StatusCharacter", StatusCharacter);
  check("Tips", Tips);
  std::size_t entries = 0;
  for (const auto& l : ImgList) {
    check("ImgList", l);
    entries += l.size();
  }
  EXPECT_EQ(entries, 7u + 20u + 79u);
  // Every portrait is reachable by the story.
  std::set<std::string_view> inLists;
  for (const auto& l : ImgList) inLists.insert(l.begin(), l.end());
  for (const auto& [name, l] : list) {
    if (Group(name) == "Character") {
      EXPECT_TRUE(inLists.contains(name)) << name;
    }
  }
  std::set<std::string_view> distinct(NamedImages.begin(), NamedImages.end());
  EXPECT_EQ(distinct.size(), 58u);
}

// Every listed pose is reachable from some key of the battle-pose tables.
TEST(PictureList, EveryListedPoseIsNamedByAKey) {
  std::set<std::string> reachable;
  for (const auto& [k, v] : BattleCharacterStand) reachable.insert(v);
  for (const auto& [k, v] : BattleCharacterDefend) reachable.insert(v);
  for (const auto& [k, v] : BattleCharacterAttack) {
    for (const auto& arm : v) reachable.insert(arm.begin(), arm.end());
  }
  for (const auto& [name, l] : PictureList()) {
    if (Group(name) == "BattleCharacter" && name != BattleCharacterEmpty) {
      EXPECT_TRUE(reachable.contains(name)) << name << " is named by no key";
    }
  }
}

// Every class key has every pose its fallback relies on (named characters
// fall back to their class).
TEST(PictureList, BattlePosesCoverTheClassKeys) {
  const auto& list = PictureList();
  const char* classes[] = {"ファイター", "ソルジャー", "ガード", "ハンター", "アサシン", "メイジ",
                           "アルケミスト", "スライム", "スクイッドマン", "リザードシャーマン", "キャンドルレディ",
                           "キラーラビット"};
  for (const char* c : classes) {
    EXPECT_TRUE(list.contains(BattleCharacterStand.at(c))) << c;
    EXPECT_TRUE(list.contains(BattleCharacterDefend.at(c))) << c;
    for (const auto& arm : BattleCharacterAttack.at(c)) {
      for (const auto& name : arm) {
        if (!name.empty()) {
          EXPECT_TRUE(list.contains(name)) << c << " " << name;
        }
      }
    }
  }
}

// A PNG's size from its header, without decoding it.
bool PngSize(platform::Bytes b, int& w, int& h) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin())) return false;
  auto be = [&](std::size_t i) { return int(b[i]) << 24 | int(b[i + 1]) << 16 | int(b[i + 2]) << 8 | int(b[i + 3]); };
  w = be(16);
  h = be(20);
  return true;
}

// Every listed picture is built in at its size, and nothing else is.
TEST(BuiltInPictures, EveryListedPictureExistsWithItsSize) {
  const auto& list = PictureList();
  for (const auto& [name, l] : list) {
    auto bytes = platform::OpenEmbedded(ImgPath(name));
    if (!bytes) {
      ADD_FAILURE() << name << " is not built in";
      continue;
    }
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(*bytes, w, h)) << name << " is not a PNG";
    EXPECT_EQ(w, l.width) << name;
    EXPECT_EQ(h, l.height) << name;
  }
  std::size_t pictures = 0;
  for (auto p : platform::EmbeddedPaths()) {
    if (!p.starts_with("img/")) continue;
    ++pictures;
    std::string name(p.substr(4, p.size() - 8));
    EXPECT_TRUE(p.ends_with(".png") && list.contains(name)) << p << " is built in but not listed";
  }
  EXPECT_EQ(pictures, 470u);
}

// The whole set stays within its budget.
TEST(BuiltInPictures, SetIsUnderSixtyMegabytes) {
  std::size_t bytes = 0;
  for (auto p : platform::EmbeddedPaths()) {
    if (p.starts_with("img/")) bytes += platform::OpenEmbedded(p)->size();
  }
  EXPECT_LT(bytes, 60u * 1000 * 1000);
}

// The status sheet writes its texts, frames, cursors and small pictures over
// the frame of its figure; a figure must leave every one of them on the plain
// backdrop. The places come from the sheet's own steps, for every sheet that
// shows the figure: each unit of the unit table, each recruitable monster
// class under every name it can get, each enemy of the enemy table that has a
// figure; at every level with its price framed, with every orb it may carry in
// all three slots and with none, each weapon chosen with the cursor on every
// row, and the carousel at every roster size that fits the screen.
class StatusFigures : public test::RealTables {
 protected:
  static constexpr int W = 600, H = 675;
  // Under an eighth of cover a figure tints the backdrop beneath a white or
  // gold letter too little to matter; its anti-aliased edges and the fade at
  // the frame's foot fall below that within a pixel or two.
  static constexpr int Ink = 32;
  // The figure keeps this many pixels from every step, so nothing touches.
  static constexpr int Margin = 2;

  void SetUp() override {
    test::RealTables::SetUp();
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";  // the sheet measures its pictures
    ASSERT_FALSE(EnemyActionPatternInit().has_value());
    ASSERT_FALSE(EnemyUnitInit().has_value());
    state.Gold = MaxAmount;  // the widest gold the sheet can show
    state.UnusedOrbList.fill(1);
  }

  // Over each figure's frame: per pixel, the step that covers it (-1 for none).
  struct Cover {
    std::vector<int> step = std::vector<int>(W * H, -1);
    std::vector<std::string> what;
    std::set<std::array<int, 4>> marked;  // most sheets repeat most places
  };

  // Marks every step of the sheet but its backdrop and the figure itself on
  // the cover of the figure it shows.
  void Mark(const StatusRules& r) {
    const StatusDrawList list = StatusSheetDrawList(r);
    const auto figure = std::find_if(list.begin(), list.end(), [](const StatusDrawOp& op) {
      return op.kind == StatusDrawOp::Picture && op.text.starts_with("StatusCharacter_");
    });
    if (figure == list.end()) return;
    Cover& c = covers[figure->text];
    for (const StatusDrawOp& op : list) {
      if (&op == &*figure || (op.kind == StatusDrawOp::Picture && op.text == StatusBackground)) continue;
      const platform::Rect b = StatusOpBounds(op);
      if (b.Empty()) continue;
      const int x0 = std::max(b.x0 - Margin - figure->x, 0), x1 = std::min(b.x1 + Margin - figure->x, W);
      const int y0 = std::max(b.y0 - Margin - figure->y, 0), y1 = std::min(b.y1 + Margin - figure->y, H);
      if (x0 >= x1 || y0 >= y1 || !c.marked.insert({x0, y0, x1, y1}).second) continue;
      const int id = static_cast<int>(c.what.size());
      c.what.push_back((op.text.empty() ? "a frame" : "\"" + op.text + "\"") + " at " + std::to_string(op.x) + "," +
                       std::to_string(op.y) + " (" + r.GetCurrentUnit()->Name + ")");
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) c.step[static_cast<std::size_t>(y * W + x)] = id;
      }
    }
  }

  // Each weapon chosen, and with everyRow the cursor on every row of each.
  // The cursor adds only its frame, whose place follows from the row alone,
  // so sheets that differ only in texts need it on one row.
  void MarkEveryWeapon(StatusRules& r, bool everyRow) {
    for (r.chosenArmIndex = 0; r.chosenArmIndex < r.GetCurrentUnit()->UsableArmCount(); ++r.chosenArmIndex) {
      for (r.chosenIndex = 0; r.chosenIndex < (everyRow ? r.GetCursorStateCount() : 1); ++r.chosenIndex) Mark(r);
    }
  }

  // Every sheet of one unit in the screen's mode.
  void MarkEveryState(const Unit& unit, bool enemyMode) {
    StatusRules r;
    r.gameState = &state;
    r.t = 1;
    r.readOnlyMode = r.enemyMode = enemyMode;
    Unit u = unit;
    r.unitList = {&u};
    MarkEveryWeapon(r, true);
    if (!enemyMode) {
      for (u.Level = 1; u.Level <= MaxLevel; ++u.Level) {
        u.ResetStatus();
        r.chosenIndex = 0;  // the level row, its price framed
        r.chosenArmIndex = GetEquipArmIndex(u);
        Mark(r);
      }
    }
    // An enemy's orbs are its own; a roster unit may carry any it is offered.
    const std::vector<OrbStockEntry> offered =
        enemyMode ? std::vector<OrbStockEntry>{} : SpareOrbList(unit, state.UnusedOrbList);
    // Three orbs bring three skill rows, and some open weapons with their
    // arts rows: the cursor goes over the rows of each set of weapons once.
    std::set<std::vector<Arm>> swept;
    for (const OrbStockEntry& e : offered) {
      u = unit;
      u.Orb.clear();
      for (int j = 0; j < MaxSkillOrbCount; ++j) u.SetOrb(GetNthOrb(e.index));
      MarkEveryWeapon(r, swept.insert(u.GetUsableArm()).second);
    }
    // The carousel at every size the screen shows, once for each figure: it
    // is the same whoever is shown.
    u = unit;
    r.chosenIndex = 0;
    r.chosenArmIndex = GetEquipArmIndex(u);
    const auto figure = StatusPortrait(u, enemyMode);
    if (!figure || !carouselMarked.insert(*figure).second) return;
    for (int n = 1;; ++n) {
      r.unitList.assign(static_cast<std::size_t>(n), &u);
      r.unitIndex = n - 1;
      const StatusDrawList l = StatusSheetDrawList(r);
      const bool fits = std::all_of(l.begin(), l.end(), [](const StatusDrawOp& op) {
        const platform::Rect b = StatusOpBounds(op);
        return b.Empty() || (b.x0 >= 0 && b.x1 <= ScreenWidth);
      });
      if (!fits) break;
      Mark(r);
      widestCarousel = std::max(widestCarousel, n);
    }
  }

  GameState state;
  std::map<std::string, Cover> covers;
  std::set<std::string> carouselMarked;
  int widestCarousel = 0;
};

TEST_F(StatusFigures, NoFigureUnderAnyTextFrameOrCursorOfTheSheet) {
  for (const Unit& row : UnitList) {
    Unit u = row;
    u.ResetStatus();
    MarkEveryState(u, false);
  }
  for (ClassType k : MonsterClasses) {
    GameState names = *MakeGameState();  // the whole pool, then the class's own name
    const std::size_t pool = names.UnusedMonsterName.size();
    const Unit recruit = test::Recruit(k, names);
    MarkEveryState(recruit, false);
    for (std::size_t i = 0; i <= pool; ++i) {
      Unit u = recruit;
      u.Name = i < pool ? InitialMonsterNames[i] : u.Class.String();
      StatusRules r;
      r.gameState = &state;
      r.t = 1;
      r.unitList = {&u};
      Mark(r);
    }
  }
  int enemies = 0;
  for (const auto& [chapter, parties] : EnemyParty) {
    for (const Party& p : parties) {
      for (const Unit* u : p.member) {
        if (StatusPortrait(*u, true)) {
          MarkEveryState(*u, true);
          ++enemies;
        }
      }
    }
  }
  EXPECT_GE(enemies, 7);  // every boss with a figure, the emperor among them
  EXPECT_GT(widestCarousel, 23);  // past the sizes where the carousel outgrew its bar
  ASSERT_EQ(covers.size(), StatusCharacter.size()) << "every figure is shown by some sheet";

  for (std::string_view name : StatusCharacter) {
    auto bytes = platform::OpenEmbedded(ImgPath(name));
    ASSERT_TRUE(bytes) << name;
    const auto im = platform::DecodePNG(*bytes, false);
    ASSERT_TRUE(im && im->width == W && im->height == H) << name;
    const Cover& c = covers.at(std::string(name));
    int hits = 0, first = -1;
    for (int i = 0; i < W * H; ++i) {
      if (c.step[static_cast<std::size_t>(i)] >= 0 && im->pixels[static_cast<std::size_t>(i) * 4 + 3] >= Ink &&
          hits++ == 0) {
        first = i;
      }
    }
    EXPECT_EQ(hits, 0) << name << ": " << hits << " pixels under the sheet's steps, the first at " << first % W << ","
                       << first / W << " of the figure, under "
                       << (first >= 0 ? c.what[static_cast<std::size_t>(c.step[static_cast<std::size_t>(first)])] : "");
  }
}

// Every figure stands on the sheet's lit floor: the people, drawn knees up,
// run into the fade at the frame's foot, where it has taken half their cover by
// y 602; a monster drawn whole sets its base down there too rather than
// floating above the floor on the backdrop.
TEST(StatusFigureFrames, EveryFigureStandsOnTheFloor) {
  constexpr int FloorRow = 598;
  for (std::string_view name : StatusCharacter) {
    auto bytes = platform::OpenEmbedded(ImgPath(name));
    ASSERT_TRUE(bytes) << name;
    const auto im = platform::DecodePNG(*bytes, false);
    ASSERT_TRUE(im) << name;
    int lowest = -1;  // the lowest row where the figure covers half the backdrop or more
    for (int y = im->height - 1; y >= 0 && lowest < 0; --y) {
      for (int x = 0; x < im->width; ++x) {
        if (im->pixels[(static_cast<std::size_t>(y) * im->width + x) * 4 + 3] >= 128) {
          lowest = y;
          break;
        }
      }
    }
    EXPECT_GE(lowest, FloorRow) << name << " ends at y " << lowest << ", above the floor";
  }
}

// A tiny picture file of one premultiplied colour.
std::vector<std::uint8_t> SolidPng(int w, int h, platform::Color c) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
  return platform::EncodePNG(w, h, px);
}

// The registry over a small set of files made by the test, counting opens.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
    ClearImageCacheForTests();
    files["img/Tips_03.png"] = SolidPng(4, 3, {255, 0, 0, 255});
    files["img/Background_Village.png"] = SolidPng(2, 2, {0, 255, 0, 255});
    files["img/Background_Map01.png"] = SolidPng(2, 2, {0, 0, 255, 255});
    files["img/Character_Dean3.png"] = SolidPng(3, 2, {9, 9, 9, 255});
    files["img/Windowicon.png"] = SolidPng(2, 2, {100, 50, 25, 128});  // premultiplied
    files["img/UI_Broken.png"] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    SetImageFileSourceForTests([this](std::string_view path) -> std::optional<platform::Bytes> {
      ++opens[std::string(path)];
      auto it = files.find(std::string(path));
      if (it == files.end()) return std::nullopt;
      return platform::Bytes(it->second);
    });
  }
  void TearDown() override {
    SetImageFileSourceForTests(nullptr);
    ClearImageCacheForTests();
  }
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::map<std::string, int> opens;
};

TEST_F(Registry, LoadImageDecodesOnceAndReturnsTheSamePicture) {
  int before = ImageDecodeCountForTests();
  platform::Image a = LoadImage("Tips_03");
  platform::Image b = LoadImage(Tips[3]);
  EXPECT_EQ(a.Width(), 4);
  EXPECT_EQ(a.Height(), 3);
  EXPECT_TRUE(a.SameTexture(b));
  EXPECT_EQ(ImageDecodeCountForTests() - before, 1);
  EXPECT_EQ(opens["img/Tips_03.png"], 1);
  EXPECT_EQ(a.At(1, 1), (platform::Color{255, 0, 0, 255}));
}

TEST_F(Registry, MissingOrBrokenFileLogsAPlainLineAndGivesTheEmptyPicture) {
  struct Case {
    const char* name;
    const char* logged;
  } cases[] = {{"Title_Nothing", "open img/Title_Nothing.png: file does not exist\n"},
               {"UI_Broken", "png: img/UI_Broken.png:"}};
  for (const auto& c : cases) {
    test::LogCapture log;
    platform::Image img = LoadImage(c.name);
    EXPECT_TRUE(img.IsEmpty()) << c.name;
    EXPECT_EQ(img.Width(), 0);
    EXPECT_TRUE(log.Text().starts_with(c.logged)) << log.Text();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(IsImageCached(c.name));
    // Drawing nothing is harmless.
    platform::Image screen = platform::Image::Create(4, 4);
    screen.DrawImage(img, {});
    EXPECT_EQ(screen.At(0, 0), platform::Color{});
  }
}

TEST_F(Registry, TryLoadImageReportsWithoutLoggingOrCaching) {
  test::LogCapture log;
  auto [img, err] = TryLoadImage("BattleCharacter_TedSpear0");
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->text.find("BattleCharacter_TedSpear0"), std::string::npos);
  EXPECT_TRUE(img.IsEmpty());
  EXPECT_FALSE(IsImageCached("BattleCharacter_TedSpear0"));
  auto again = TryLoadImage("BattleCharacter_TedSpear0");
  EXPECT_TRUE(again.second.has_value());
  EXPECT_EQ(opens["img/BattleCharacter_TedSpear0.png"], 2);  // tried again, not remembered
  EXPECT_TRUE(TryLoadImage("UI_Broken").second.has_value());
  EXPECT_EQ(log.Text(), "");
  // A picture that exists loads and is cached like LoadImage's.
  auto ok = TryLoadImage("Tips_03");
  EXPECT_FALSE(ok.second.has_value());
  EXPECT_TRUE(ok.first.SameTexture(LoadImage("Tips_03")));
}

TEST_F(Registry, AdventureLookupFindsListEntriesAndCachesUnderTheEntry) {
  test::LogCapture log;
  int before = ImageDecodeCountForTests();
  auto [village, ok] = LoadAdventureImage("Village");
  ASSERT_TRUE(ok);
  EXPECT_EQ(village.At(0, 0), (platform::Color{0, 255, 0, 255}));
  EXPECT_TRUE(IsImageCached("Background_Village"));
  EXPECT_FALSE(IsImageCached("Village"));
  auto second = LoadAdventureImage("Village");
  EXPECT_TRUE(second.second);
  EXPECT_TRUE(second.first.SameTexture(village));
  EXPECT_EQ(ImageDecodeCountForTests() - before, 1);

  auto dean = LoadAdventureImage("Dean3");
  ASSERT_TRUE(dean.second);
  EXPECT_EQ(dean.first.Width(), 3);
  EXPECT_TRUE(IsImageCached("Character_Dean3"));
  // Full names are entries too.
  EXPECT_TRUE(LoadAdventureImage("Character_Dean3").first.SameTexture(dean.first));

  auto map = LoadAdventureImage("Map01");
  ASSERT_TRUE(map.second);
  EXPECT_EQ(map.first.At(1, 1), (platform::Color{0, 0, 255, 255}));
  EXPECT_EQ(log.Text(), "");

  auto none = LoadAdventureImage("Nobody");
  EXPECT_FALSE(none.second);
  EXPECT_TRUE(none.first.IsEmpty());
  EXPECT_EQ(log.Text(), "Nobodyという画像は存在しない\n");
}

TEST_F(Registry, AdventureLookupPrefersTheCacheAndStoredPlaceholders) {
  // A listed name without a file is still found (true) but gives no picture.
  test::LogCapture log;
  auto ren = LoadAdventureImage("Ren0");
  EXPECT_TRUE(ren.second);
  EXPECT_TRUE(ren.first.IsEmpty());
  EXPECT_NE(log.Text().find("img/Character_Ren0.png"), std::string::npos);
  // The story stores a placeholder under an unknown name; the lookup finds it first.
  platform::Image placeholder = platform::Image::Create(5, 5);
  StoreImage("Nobody", placeholder);
  auto found = LoadAdventureImage("Nobody");
  EXPECT_TRUE(found.second);
  EXPECT_TRUE(found.first.SameTexture(placeholder));
}

TEST_F(Registry, RawImageIsDecodedButNotUploadedOrCached) {
  auto icon = LoadRawImage("Windowicon");
  EXPECT_EQ(icon.width, 2);
  EXPECT_FALSE(icon.premultiplied);
  ASSERT_EQ(icon.pixels.size(), 16u);
  EXPECT_NEAR(icon.pixels[2], 199, 1);  // straight red, in B, G, R, A order
  EXPECT_EQ(icon.pixels[3], 128);
  EXPECT_FALSE(IsImageCached("Windowicon"));
  test::LogCapture log;
  auto none = LoadRawImage("Nothing");
  EXPECT_EQ(none.width, 0);
  EXPECT_TRUE(none.pixels.empty());
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(Registry, PreloadFillsTheCacheOnce) {
  const std::string_view names[] = {"Tips_03", "Background_Village", "Tips_03", "Title_Nothing"};
  int before = ImageDecodeCountForTests();
  test::LogCapture log;
  PreloadImages(names, 4);
  EXPECT_EQ(ImageDecodeCountForTests() - before, 2);
  EXPECT_TRUE(IsImageCached("Tips_03"));
  EXPECT_TRUE(IsImageCached("Background_Village"));
  EXPECT_FALSE(IsImageCached("Title_Nothing"));
  EXPECT_EQ(log.Text(), "");
  EXPECT_EQ(LoadImage("Tips_03").At(0, 0), (platform::Color{255, 0, 0, 255}));
  EXPECT_EQ(ImageDecodeCountForTests() - before, 2);
}

TEST_F(Registry, PendingPicturesDecodeBeforeTheWindowAndUploadOnFinish) {
  int before = ImageDecodeCountForTests();
  test::LogCapture log;
  {
    PendingImages pending({"Tips_03", "Title_Nothing"});
    pending.Finish();
  }
  EXPECT_EQ(ImageDecodeCountForTests() - before, 1);
  EXPECT_TRUE(IsImageCached("Tips_03"));
  EXPECT_FALSE(IsImageCached("Title_Nothing"));  // left for LoadImage to report
  EXPECT_EQ(log.Text(), "");
  EXPECT_EQ(LoadImage("Tips_03").At(0, 0), (platform::Color{255, 0, 0, 255}));
  EXPECT_EQ(ImageDecodeCountForTests() - before, 1);
  // Dropped without Finish: the worker is joined, nothing is cached.
  { PendingImages unused({"Background_Village"}); }
  EXPECT_FALSE(IsImageCached("Background_Village"));
}

TEST(BattleCharacterMaps, NamesFollowTheTablesQuirks) {
  EXPECT_EQ(BattleCharacterStand.size(), 42u);
  EXPECT_EQ(BattleCharacterDefend.size(), 42u);
  EXPECT_EQ(BattleCharacterAttack.size(), 42u);
  struct Case {
    const char* key;
    int arm, frame;
    const char* want;  // "" for no picture
  } cases[] = {
      {"ヴァレリー", 0, 1, "BattleCharacter_ValerieSword1"},
      {"ディーン", 4, 0, "BattleCharacter_DeanMagic0"},   // Incantation
      {"ディーン", 5, 2, "BattleCharacter_DeanMagic2"},   // Alchemy
      {"ディーン", 6, 0, ""},                             // no mucus
      {"アニー", 1, 0, "BattleCharacter_AnnieSword0"},    // Axe drawn as Sword
      {"アニー", 5, 1, "BattleCharacter_AnnieSword1"},    // Alchemy drawn as Sword
      {"アニー", 2, 0, ""},
      {"レグルス", 5, 2, "BattleCharacter_RegulusBow2"},
      {"ドルク", 10, 0, "BattleCharacter_DolkMagic0"},    // Fire drawn as Magic
      {"ドルク", 4, 1, "BattleCharacter_DolkMagic1"},
      {"グレーテ", 0, 0, "BattleCharacter_LadyFighterSword0"},
      {"マクシム", 12, 2, "BattleCharacter_MaximHalberd2"},
      {"マクシム", 0, 0, ""},
      {"ファイター", 2, 0, ""},
      {"ガード", 2, 0, "BattleCharacter_GuardSpear0"},
      {"リザードシャーマン", 8, 1, "BattleCharacter_LizardShermanOccult1"},
      {"キャンドルレディ", 10, 0, "BattleCharacter_CandleLadyFire0"},
      {"キャンドルレディ", 9, 2, "BattleCharacter_CandleLadyWhip2"},
      {"キラーラビット", 11, 0, "BattleCharacter_KillerRabbitTusk0"},
      {"スクイッドマン", 7, 1, "BattleCharacter_SquidManTentacle1"},
      {"スライム", 6, 0, "BattleCharacter_SlimeMucus0"},
      {"メイジ", 4, 0, "BattleCharacter_MageMagic0"},
      {"メイジ", 5, 0, ""},
      {"アルケミスト", 5, 0, "BattleCharacter_AlchemistMagic0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BattleCharacterAttack.at(c.key)[c.arm][c.frame], c.want) << c.key << " " << c.arm;
  }
  EXPECT_EQ(BattleCharacterStand.at("ヴァレリー"), "BattleCharacter_Varelie0");
  EXPECT_EQ(BattleCharacterDefend.at("ヴァレリー"), "BattleCharacter_Varelie1");
  EXPECT_EQ(BattleCharacterStand.at("キラーラビット"), "BattleCharacter_KillerRabbit0");
  EXPECT_FALSE(BattleCharacterStand.contains("ヒーロー"));
  EXPECT_FALSE(BattleCharacterStand.contains("モルデクス"));
  // Twenty playable units have the six human weapons, and nothing else.
  int six = 0;
  for (const auto& [key, arms] : BattleCharacterAttack) {
    bool all = true;
    for (int a = 0; a < 6; ++a) all = all && !arms[a][0].empty();
    for (int a = 6; a < 13; ++a) all = all && arms[a][0].empty();
    six += all;
  }
  EXPECT_EQ(six, 20);
}

}  // namespace
}  // namespace vs::data
