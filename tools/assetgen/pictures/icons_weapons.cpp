// Weapon icons (40×50) and class icons (32×32): a bevelled tile in the
// weapon's or class's family colour with its glyph on top.
#include <string>

#include "pictures/draw.h"
#include "pictures/icons_glyphs.h"
#include "pictures/picture.h"
#include "pictures/ui_style.h"

namespace assetgen {
namespace {

const char* const kArmNames[13] = {"Sword",   "Axe",  "Spear", "Bow",  "Incantation", "Alchemy", "Mucus",
                                   "Tentacle", "Occult", "Whip", "Fire", "Tusk",        "Halberd"};
const char* const kClassNames[14] = {"Hero",  "Fighter",  "Soldier",       "Guard",      "Hunter",
                                     "Assassin", "Mage",  "Alchemist",     "Slime",      "SquidMan",
                                     "LizardSherman", "CandleLady", "KillerRabbit", "Mordex"};

// The tile colour of a weapon family: steel for arms, deep blue for the
// heavenly arts, green for life arts, moss for beast weapons, violet for curses.
Color ArmTile(int arm) {
  switch (arm) {
    case 4: return Hex(0x2A4C8A);
    case 5: return Hex(0x2A6A4A);
    case 6: case 7: case 11: return Hex(0x4A5A2E);
    case 8: return Hex(0x4A2A6A);
    case 9: case 10: return Hex(0x7A3A22);
    case 12: return Hex(0x5A1E28);
    default: return Hex(0x3A4456);
  }
}

Color ClassTile(int c) {
  switch (c) {
    case 0: return Hex(0x2E62B0);                     // hero: azure
    case 1: case 2: case 3: return Hex(0x4A5466);     // front line: steel
    case 4: case 5: return Hex(0x3A5A3A);             // skirmishers: forest
    case 6: case 7: return Hex(0x4A3A7A);             // casters: violet
    case 13: return Hex(0x5A1622);                    // the emperor: crimson
    default: return Hex(0x4E5A30);                    // monsters: moss
  }
}

void Tile(cairo_t* cr, double w, double h, double r, Color base) {
  RoundRect(cr, 0.5, 0.5, w - 1, h - 1, r);
  SetLinear(cr, 0, 0, w * 0.4, h, {{0, Lighten(base, 0.22)}, {0.55, base}, {1, Shade(base, 0.35)}});
  cairo_fill(cr);
  // Soft light spot behind the glyph, upper left.
  RoundRect(cr, 1, 1, w - 2, h - 2, r);
  SetRadial(cr, w * 0.38, h * 0.35, 0, w * 0.75, {{0, Color{1, 1, 1, 0.16}}, {1, Color{1, 1, 1, 0}}});
  cairo_fill(cr);
  // Bevel: light top-left, dark bottom-right, gold hairline rim.
  cairo_set_line_width(cr, 1);
  RoundRect(cr, 1.5, 1.5, w - 3, h - 3, r - 1);
  SetLinear(cr, 0, 0, w, h, {{0, Color{1, 1, 1, 0.45}}, {0.5, Color{1, 1, 1, 0.05}}, {1, Color{0, 0, 0, 0.35}}});
  cairo_stroke(cr);
  RoundRect(cr, 0.5, 0.5, w - 1, h - 1, r);
  SetColor(cr, Hex(0xC8A046, 0.9));
  cairo_stroke(cr);
}

void PaintArm(cairo_t* cr, int w, int h, int arm) {
  Tile(cr, w, h, 5, ArmTile(arm));
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  // Long diagonal weapons get more of the tile.
  const double s = (arm == 0 || arm == 2 || arm == 12) ? 0.42 : (arm == 1 || arm == 3) ? 0.38 : 0.34;
  cairo_scale(cr, s, s);
  glyph::Weapon(cr, arm, 2.0 / s * 0.75);
  cairo_restore(cr);
}

void PaintClass(cairo_t* cr, int w, int h, int c) {
  Tile(cr, w, h, 5, ClassTile(c));
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0 + 0.5);
  const double s = 0.27;
  cairo_scale(cr, s, s);
  glyph::ClassGlyph(cr, c, 1.6 / s * 0.75);
  cairo_restore(cr);
}

Registrar reg([] {
  for (int i = 0; i < 13; ++i) {
    ui::AddPiece(std::string("Arm_") + kArmNames[i], 40, 50, [i](cairo_t* cr, int w, int h) { PaintArm(cr, w, h, i); });
  }
  for (int i = 0; i < 14; ++i) {
    ui::AddPiece(std::string("Class_") + kClassNames[i], 32, 32, [i](cairo_t* cr, int w, int h) { PaintClass(cr, w, h, i); });
  }
});

}  // namespace
}  // namespace assetgen
