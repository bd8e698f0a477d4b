// The map's pop-up menus: which side the party menu opens on, which items
// are offered, greyed or hidden, how the trap icons show, and the whole
// menu's counts.
#include "map/menu.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "mapmodel/smallmap.h"
#include "shell/graphicutil.h"

namespace vs {
namespace {

// A spot from x 0 to 640 puts the menu at x 650, and a spot from 641 up puts it at x 10. The menu
// opens on the screen half away from the spot, and 640 itself still counts as the left half.
TEST(PartyMenu, OpensOnTheHalfAwayFromTheSpot) {
  struct Case {
    int64 x;
    int menuX;
  };
  for (const Case& c : {Case{0, 650}, Case{640, 650}, Case{641, 10}, Case{1279, 10}}) {
    EXPECT_EQ(PartyMenuX(c.x), c.menuX) << c.x;
  }
}

// A party of two, the second able to lay a venom trap when asked.
struct MenuParty {
  // Both members start with 10 hit points and only b can get the VenomTrapper skill, so a test can
  // take the trap away by changing b alone.
  explicit MenuParty(Camp camp, bool trapper) {
    a.hitPoint = b.hitPoint = 10;
    if (trapper) b.Class.Orb.Skill.Typ = VenomTrapper;
    p.camp = camp;
    p.member = {&a, &b};
  }
  Unit a, b;
  Party p;
};

TEST(PartyMenu, ItemsByCampMovedFlagAndMapCheck) {
  using C = std::optional<Color>;
  const C none;
  struct Case {
    const char* what;
    Camp camp;
    bool trapper, moved, readOnly;
    PartyMenuStateType chosen;
    // One colour per party-menu item, indexed by PartyMenuStateType (the stun test reads slot
    // SetTrap). An empty optional means the item is not offered at all.
    std::array<C, 5> colors;
  };
  for (const Case& c : {
           // Rows where the party may not act (another camp, a moved party, or the map check)
           // ignore the chosen item. Every slot is Gray except the third, which is Vermilion, and
           // a trapper's trap slot turns Gray instead of vanishing. Only a fresh player party
           // highlights the chosen item and shows the rest White.
           Case{"enemy", Enemy, true, false, false, FocusMovement, {Gray, Gray, Vermilion, Gray, none}},
           Case{"third force", ThirdForce, false, true, false, SetTrap, {Gray, Gray, Vermilion, Gray, none}},
           Case{"player, fresh, no trapper", Player, false, false, false, FocusMovement,
                {Vermilion, White, White, White, none}},
           Case{"player, fresh, trapper", Player, true, false, false, FocusReorganization,
                {White, White, White, Vermilion, White}},
           Case{"player, trap item chosen", Player, true, false, false, SetTrap, {White, White, White, White, Vermilion}},
           Case{"player, moved, trapper", Player, true, true, false, FocusMovement, {Gray, Gray, Vermilion, Gray, Gray}},
           Case{"player, moved, no trapper", Player, false, true, false, FocusStandBy,
                {Gray, Gray, Vermilion, Gray, none}},
           Case{"player on the map check", Player, true, false, true, FocusMovement, {Gray, Gray, Vermilion, Gray, Gray}},
       }) {
    SCOPED_TRACE(c.what);
    MenuParty mp(c.camp, c.trapper);
    mp.p.hasMoved = c.moved;
    EXPECT_EQ(PartyMenuItemColors(mp.p, c.readOnly, c.chosen), c.colors);
  }
}

// A trapper at 0 hit points, or with a valid Stunned status, removes the trap item entirely (no
// value, not Gray). At 0 hit points the trap icon is hidden as well.
TEST(PartyMenu, AFallenOrStunnedTrapperOffersNoTrap) {
  MenuParty mp(Player, true);
  mp.b.hitPoint = 0;
  EXPECT_FALSE(PartyMenuItemColors(mp.p, false, FocusMovement)[SetTrap].has_value());
  EXPECT_FALSE(TrapIconBrightness(mp.p, FocusMovement, Poisoned).has_value());
  mp.b.hitPoint = 10;
  // Hit points go back to 10 first, so this check sees the stun alone.
  mp.b.status[Stunned].isValid = true;
  EXPECT_FALSE(PartyMenuItemColors(mp.p, false, FocusMovement)[SetTrap].has_value());
}

TEST(PartyMenu, TrapIconsAreDimUntilTheTrapItemIsChosen) {
  using B = std::optional<std::array<float, 4>>;
  struct Case {
    bool trapper;
    PartyMenuStateType chosen;
    AbnormityType kind;
    B brightness;
  };
  // Without a trapper there are no icons. With one, all four values are 0.2 until SetTrap is the
  // chosen item. Then the kind's own slot goes to 1 and the rest to 0.5: Poisoned lights the first
  // slot, Cursed the last.
  for (const Case& c : {Case{false, FocusMovement, Poisoned, std::nullopt},
                        Case{true, FocusMovement, Blinded, std::array<float, 4>{0.2f, 0.2f, 0.2f, 0.2f}},
                        Case{true, SetTrap, Poisoned, std::array<float, 4>{1, 0.5f, 0.5f, 0.5f}},
                        Case{true, SetTrap, Cursed, std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}}}) {
    SCOPED_TRACE(testing::Message() << c.trapper << " " << c.chosen << " " << c.kind);
    MenuParty mp(Player, c.trapper);
    EXPECT_EQ(TrapIconBrightness(mp.p, c.chosen, c.kind), c.brightness);
  }
}

// With no lookup registered the turn is 0. A registered lookup decides it: chapter * 10 + 3 turns
// chapter 3 into 33. Clearing the lookup with nullptr brings back 0, so later tests do not see it.
TEST(WholeMenu, TargetTurnComesFromTheChapterTable) {
  EXPECT_EQ(FirstTargetClearTurn(3), 0);  // nothing registered: 0
  SetTargetClearTurnLookup([](int64 chapter) { return chapter * 10 + 3; });
  EXPECT_EQ(FirstTargetClearTurn(3), 33);
  SetTargetClearTurnLookup(nullptr);
  EXPECT_EQ(FirstTargetClearTurn(3), 0);
}

// ---------------------------------------------------------------- drawn

class MenuPicture : public ::testing::Test {
 protected:
  // Drawing needs a renderer, so the fixture skips when test::EnsureVideo fails, and it calls
  // InitEmptyImage before any test draws.
  void SetUp() override {
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
    InitEmptyImage();
  }
  // The screen is filled with Black before the menus are drawn, so Inked can treat any non-zero
  // colour as drawn.
  platform::Image Draw(GlobalMapScene& m) {
    platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
    screen.Fill(Black);
    DrawPopUpMenu(m, screen);
    return screen;
  }
  // Whether anything was drawn in the rectangle.
  static bool Inked(const platform::Image& img, int x0, int y0, int x1, int y1) {
    auto px = img.SubImage({x0, y0, x1, y1}).ReadPixels();
    // Pixels come as four bytes each and only the first three are tested, so a black pixel counts
    // as empty whatever its fourth byte holds.
    for (size_t i = 0; i < px.size(); i += 4) {
      if (px[i] || px[i + 1] || px[i + 2]) return true;
    }
    return false;
  }
};

// Spot 0 at x 100 sends the party menu to the right. Moving spot 4 to x 900 sends it to the left,
// and spot 4 is put back at x 400 afterwards.
TEST_F(MenuPicture, PartyMenuSideFollowsTheChosenSpot) {
  test::SmallMap s;
  s.Add(Player, 0, {10});
  s.Add(Enemy, 4, {10});
  GlobalMapScene m;
  m.mapInfo = s.m;
  m.mapInfo.mapCursorStateType = FocusParty;
  m.mapInfo.chosenVertex = 0;  // x 100: the menu opens on the right
  platform::Image right = Draw(m);
  EXPECT_TRUE(Inked(right, 660, 20, 880, 270));
  EXPECT_FALSE(Inked(right, 0, 0, 640, 720));
  (*m.mapInfo.vertex)[4].x = 900;  // the enemy on the right: the menu opens on the left
  m.mapInfo.chosenVertex = 4;
  platform::Image left = Draw(m);
  EXPECT_TRUE(Inked(left, 20, 20, 240, 270));
  EXPECT_FALSE(Inked(left, 640, 0, 1280, 720));
  (*m.mapInfo.vertex)[4].x = 400;
}

TEST_F(MenuPicture, NothingOutsideTheTwoMenuStates) {
  test::SmallMap s;
  s.Add(Player, 0, {10});
  GlobalMapScene m;
  m.mapInfo = s.m;
  // None of these five cursor states draws anything anywhere on the screen.
  for (MapCursorStateType st : {FocusVertex, FocusDestinationVertex, PartyMoving, BattleConfirmation, PhaseChanging}) {
    m.mapInfo.mapCursorStateType = st;
    EXPECT_FALSE(Inked(Draw(m), 0, 0, ScreenWidth, ScreenHeight)) << st;
  }
  m.mapInfo.mapCursorStateType = WholeMenu;
  platform::Image whole = Draw(m);
  // The whole menu sits mid-screen, between x 520 and 760, and leaves the left 500 pixels blank.
  EXPECT_TRUE(Inked(whole, 520, 221, 760, 499));
  EXPECT_FALSE(Inked(whole, 0, 0, 500, 720));
}

}  // namespace
}  // namespace vs
