#pragma once
// Weapon, class and state glyphs shared by the icons, the menus and the tips
// pages. Each glyph draws into a 100×100 box centred on the origin (x and y
// from −50 to 50); callers translate and scale. line is the outline width in
// box units (the icon's pixel outline divided by its scale).
#include <cairo.h>

#include "pictures/draw.h"

namespace assetgen::glyph {

// Weapons, in the game's weapon order.
void Sword(cairo_t* cr, double line);
void Axe(cairo_t* cr, double line);
void Spear(cairo_t* cr, double line);
void Bow(cairo_t* cr, double line);
void Incantation(cairo_t* cr, double line);  // heavenly magic: a white-gold star burst
void Alchemy(cairo_t* cr, double line);      // life magic: a green flask with a leaf
void Mucus(cairo_t* cr, double line);
void Tentacle(cairo_t* cr, double line);
void Occult(cairo_t* cr, double line);
void Whip(cairo_t* cr, double line);
void Fire(cairo_t* cr, double line);
void Tusk(cairo_t* cr, double line);
void Halberd(cairo_t* cr, double line);
// Weapon by index 0..12 (the game's weapon order).
void Weapon(cairo_t* cr, int arm, double line);

// Classes, in the game's class order 0..13.
void ClassGlyph(cairo_t* cr, int classType, double line);

// Small shared pieces.
void Shield(cairo_t* cr, Color face, Color rim, double line);  // a round shield, radius 30
void Helmet(cairo_t* cr, Color metal, double line);            // a nasal helm, about 60 wide
void Flame(cairo_t* cr, double cx, double base, double w, double h, double line);
void Padlock(cairo_t* cr, Color body, double line);

}  // namespace assetgen::glyph
