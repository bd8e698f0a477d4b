#pragma once
// The game's interface style, shared by the menu, banner and screen painters:
// deep navy windows with a gold rim, gold rules, serif headings.
#include <cairo.h>

#include <functional>
#include <string>

#include "pictures/draw.h"
#include "pictures/text.h"

namespace assetgen::ui {

// Camp colours of the cast sheet.
inline const Color kAzure = Hex(0x3576D0);
inline const Color kGold = Hex(0xE2B340);
inline const Color kCrimson = Hex(0xA8243A);
inline const Color kIron = Hex(0x2B2B35);
inline const Color kBrass = Hex(0xC8A046);
inline const Color kOlive = Hex(0x6F8F3A);
inline const Color kAmber = Hex(0xD9972B);
inline const Color kVermilion = Hex(0xFF8331);
inline const Color kInk = Hex(0x243A68);  // the game's Indigo, for text on light paper

// A standard window (the default Panel).
void Window(cairo_t* cr, double x, double y, double w, double h, double radius = 10);
// A light paper box (narration, notes): cream body, brown-gold rim.
void Paper(cairo_t* cr, double x, double y, double w, double h, double radius = 12);
// A horizontal gold rule that fades out at both ends.
void Rule(cairo_t* cr, double x, double y, double w, double thickness = 1.5, Color c = Hex(0xE2B340));
// A heading: serif letters with a dark outline and a soft drop shadow.
void Heading(cairo_t* cr, const std::string& text, double x, double baseline, double size,
             Color fill = Hex(0xF6EBD0), Align align = Align::Left);
// A full-screen backdrop for the management screens: a deep gradient with a
// faint diamond lattice and a vignette. tint colours the upper light. Without
// corners the screen sets its own corner filigree (Corner).
void Backdrop(cairo_t* cr, int w, int h, Color tint, bool corners = true);
// The game's crest: a spearhead rising between two wings inside a ring.
// Drawn as one flat colour (for watermarks and stamps), about size wide.
void Crest(cairo_t* cr, double cx, double cy, double size, Color c);
// Gold filigree at the four corners of a w×h screen, inset by m.
void Corners(cairo_t* cr, int w, int h, double m, Color c);
// One corner's filigree with its corner point at (x, y), its arms (70 pixels)
// running right and down, or left (flipX) and up (flipY).
void Corner(cairo_t* cr, double x, double y, bool flipX, bool flipY, Color c);
// A section frame: a thin gold outline box with a translucent dark fill.
void Section(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.55);
// The player's rhombus badge (azure, gold rim), centred.
void Badge(cairo_t* cr, double cx, double cy, double r);

// Registers a picture and keeps its painter, so other pictures (the tips
// pages) can draw it as a piece of their own composition.
void AddPiece(const std::string& name, int w, int h, std::function<void(cairo_t*, int, int)> paint);
// Draws a registered piece with its top-left corner at (x, y), scaled.
// Returns false for a name that was never registered.
bool DrawPiece(cairo_t* cr, const std::string& name, double x, double y, double scale = 1);

}  // namespace assetgen::ui
