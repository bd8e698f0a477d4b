// Registers every story portrait (Character_*) and status figure
// (StatusCharacter_*) of the cast.
#include <string>

#include "pictures/people_cast.h"
#include "pictures/picture.h"

namespace assetgen {
namespace {

// One row per portrait set: stem picks the cast member and starts each picture name, and count is
// how many numbered pictures are made, from Character_<stem>0 to Character_<stem><count-1>.
struct Portraits {
  const char* stem;
  int count;
  bool villain;  // two pictures: smug, angry
};
constexpr Portraits kPortraits[] = {
    {"Dean", 9, false},     {"Ted", 5, false},      {"Sidney", 9, false}, {"Ren", 6, false},
    {"Luce", 5, false},     {"Ernest", 4, false},   {"Claude", 4, false}, {"Keith", 3, false},
    {"Adam", 4, false},     {"David", 3, false},    {"Robert", 6, false}, {"Cornelius", 4, false},
    {"Viola", 4, false},    {"Sarah", 3, false},    {"Jacob", 2, true},   {"Toby", 2, true},
    {"Ludger", 3, false},   {"Bandit", 1, false},   {"Soldier", 1, false}, {"LadyFighter", 1, false},
};

// A linear search by stem. It returns a pointer into cast, or null when no member has that stem.
// The pointer stays valid because the only caller passes the static cast vector.
const fig::Person* Find(const std::vector<fig::Person>& cast, const std::string& stem) {
  for (const auto& p : cast)
    if (p.stem == stem) return &p;
  return nullptr;
}

// Chooses the expression for picture i. A villain row gets Smug for 0 and Expression(2) otherwise,
// Ludger gets Expression(5), Roar and then GrimSmile, and every other row uses Expression(i), so
// Character_Dean4 paints Expression(4).
fig::Expr PortraitExpr(const Portraits& p, int i) {
  if (p.villain) return i == 0 ? fig::Smug() : fig::Expression(2);
  if (std::string(p.stem) == "Ludger") return i == 0 ? fig::Expression(5) : i == 1 ? fig::Roar() : fig::GrimSmile();
  return fig::Expression(i);
}

Registrar reg([] {
  // Static, so the person pointers captured by the paint lambdas still point at live data when the
  // pictures are painted after registration returns.
  static const std::vector<fig::Person> cast = fig::Cast();
  for (const Portraits& pr : kPortraits) {
    const fig::Person* person = Find(cast, pr.stem);
    // A stem with no cast entry registers no pictures and does not fail.
    if (!person) continue;
    for (int i = 0; i < pr.count; ++i) {
      fig::Expr e = PortraitExpr(pr, i);
      Add("Character_" + std::string(pr.stem) + std::to_string(i), 480, 600,
          [person, e](cairo_t* cr, int, int) { fig::PaintPortrait(cr, *person, e); });
    }
  }
  // The status screen's figures, in its list order.
  static const char* const kFigures[] = {"Dean",   "Ted",     "Sidney", "Luce",     "Ernest",  "Claude", "Keith",
                                         "Adam",   "David",   "Robert", "Viola",    "Sarah",   "Stella", "Valerie",
                                         "Gilbert", "Miles",  "Harrison", "Mabel",  "Kitty",   "Garcia", "Ludger",
                                         "Scarlet", "Annie",  "Schwein", "Regulus", "Dolk",    "Maxim"};
  for (const char* stem : kFigures) {
    const fig::Person* person = Find(cast, stem);
    if (!person) continue;
    Add("StatusCharacter_" + std::string(stem), 600, 675, [person](cairo_t* cr, int, int) { fig::PaintFigure(cr, *person); });
  }
  // Monsters are not looked up in the cast. Each stem is copied into a std::string that the lambda
  // holds by value, and that string is passed to PaintMonsterFigure.
  for (const char* stem : {"Slime", "SquidMan", "LizardSherman", "CandleLady", "KillerRabbit"}) {
    std::string s = stem;
    Add("StatusCharacter_" + s, 600, 675, [s](cairo_t* cr, int, int) { fig::PaintMonsterFigure(cr, s); });
  }
});

}  // namespace
}  // namespace assetgen
