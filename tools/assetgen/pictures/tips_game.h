#pragma once
// What the tips pages say, and the things of the game their pictures show:
// keys, plates, supports, arts with their uses and prices, states, monsters.
// Plain data, no drawing: the tips painter draws it, and the game's tests hold
// it against the game's own tables and default bindings, so a page names no
// art, skill, class or key the game lacks and shows no number it does not give.
#include <string>
#include <vector>

namespace assetgen::tips {

struct PageText {
  std::string title;
  // Each paragraph marks with '|' where a line may break between its phrases
  // (after 、。 and between 」「 it may anyway); the marks are not drawn.
  std::vector<std::string> paragraphs;
  std::string caption;  // under the picture
};
// The sixteen pages in order.
extern const std::vector<PageText> kPages;
extern const std::string kFooter;

// The keyboard's default keys of the buttons A, B, X, Y, L, R in that order:
// the key as the settings screen names it, and the button's row label there.
struct KeyCap {
  std::string key, button;
};
extern const std::vector<KeyCap> kButtonKeys;
// The direction keys of Up, Right, Down, Left, drawn as arrows.
struct ArrowCap {
  std::string key, arrow;
};
extern const std::vector<ArrowCap> kArrowKeys;
extern const std::string kArrowsLabel;

// A unit's status plate as the game draws it: the box picture the game picks
// for the unit on its side, its class icon, name, level and hit points.
struct Plate {
  std::string box, name, classIcon;
  int level = 1, hp = 0, maxHp = 0;
  int comeback = 0;  // phase starts to wait before a fallen unit rises
};
// Where the game puts a plate's texts and figures, from its top-left corner
// (the game's tests hold every number against the game's own): the name's
// and "LV"'s ink starts textLeft in, the figures are right-aligned to their
// edges, a digit every digitPitch.
struct PlateLayout {
  int textLeft;
  int nameBaseline, lineBaseline;
  int levelRight, hpLabelX, slashX, slashBaseline, hpRight, maxHpRight, comebackRight, digitPitch;
  int textSize, levelSize, hpSize;
};
extern const PlateLayout kPlateLayout;
// Plates stacked from (x, y), pitch apart.
struct PlateColumn {
  int x, y, pitch;
};
extern const std::vector<Plate> kRestingPlates;  // on a strong spot
extern const PlateColumn kRestingColumn;         // on its page
extern const int kStrongSpotHeal;                // percent at each phase start
// The battle confirmation: chapter 1's bandits who hold a spot and the party
// coming in.
extern const std::vector<Plate> kDefenders, kAttackers;
// That confirmation as its page shows it: the map screen reduced to scale,
// its top-left corner at (x, y) on the page; on the screen each party's
// plates stack from its column's top.
struct CutOut {
  double scale, x, y;
};
extern const CutOut kConfirmOnPage;
extern const PlateColumn kDefendersColumn, kAttackersColumn;

// A human class's battle support: its name and what it does, in short.
struct SupportRow {
  std::string classIcon, name, what;
};
extern const std::vector<SupportRow> kSupports;

// The battle's art menu for one weapon at one rank: every art a unit of that
// rank knows, with its uses left and its most uses per mission.
struct ArtUse {
  std::string name;
  int left = 0, max = 0;
};
struct ArtMenu {
  std::string weapon, weaponIcon;
  int rank = 1;  // 1 (D) to 4 (A)
  std::vector<ArtUse> arts;
  int chosen = 0;  // the highlighted row
};
extern const ArtMenu kArtMenu;

// The weapon ranks from D up, the experience that reaches each, and the art
// of one weapon each rank teaches.
struct RankStep {
  std::string letter;
  int exp = 0;
  std::string art;
};
extern const std::string kRankWeapon;
extern const std::vector<RankStep> kRankSteps;

// The seven states in type order: icon, name, effect.
struct StateRow {
  std::string icon, name, what;
};
extern const std::vector<StateRow> kStates;

// An art's row on the status sheet at a level, with the price of the next.
struct GrowthRow {
  std::string art, explanation;
  int level = 0, cost = 0;
};
extern const GrowthRow kGrowthRow;

// The venom trap: the skill, the states its trap may carry, and the key that
// switches between them.
struct TrapPicture {
  std::string skill;
  std::vector<std::string> stateIcons;
  std::string hint;
};
extern const TrapPicture kTrap;

// The monster classes that join, in class order.
struct MonsterRow {
  std::string classIcon, name;
};
extern const std::vector<MonsterRow> kMonsters;

// The clear ranks from A down: the turns they take and the bonus on the
// reward gold.
struct ClearRank {
  std::string letter, when, bonus;
};
extern const std::vector<ClearRank> kClearRanks;

}  // namespace assetgen::tips
