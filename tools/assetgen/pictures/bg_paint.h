#pragma once
// Landscape pieces for the painted places: skies, clouds, ridges, trees,
// cottages, walls, towers, banners, tents and fire. Flat two-tone shading with
// light from the upper left; soft gradients only in skies, haze and glows.
#include <cairo.h>

#include <vector>

#include "pictures/draw.h"

namespace assetgen::bg {

// A palette of one time of day, so a place can be painted by day and by night
// from the same layout.
struct Light {
  Color skyTop, skyHorizon;
  Color haze;          // colour distant things fade toward
  Color sunlight;      // tint of lit faces
  Color shadow;        // tint of faces turned away
  double dark = 0;     // 0 day, 1 night: how much to darken local colours
  bool night = false;
};
Light Day();
Light Dusk();
Light Night();

// A local colour seen in this light at a distance (0 near, 1 on the horizon).
Color Lit(const Light& l, Color c, double distance = 0);
Color Dim(const Light& l, Color c, double distance = 0);  // its shadow side

void Sky(cairo_t* cr, int w, int h, const Light& l, double horizon);
void Stars(cairo_t* cr, int w, double bottom, int count, std::uint64_t seed);
void Moon(cairo_t* cr, double x, double y, double r);
void SunGlow(cairo_t* cr, double x, double y, double r, Color c);
// A flat cloud bank: puffs with a lit top and a shaded base.
void Cloud(cairo_t* cr, double x, double y, double w, const Light& l, std::uint64_t seed, double alpha = 1);

// Ridge lines (fill down to bottom). jag 0 gives soft hills, 1 sharp peaks.
void Ridge(cairo_t* cr, double x0, double x1, double base, double amp, double wavelength, double jag, std::uint64_t seed,
           double bottom, Color c);
// Ridge with a lit left slope and a shaded right slope on each peak.
void Mountains(cairo_t* cr, int w, double base, double amp, std::uint64_t seed, double bottom, Color lit, Color dim,
               Color snow = Color{0, 0, 0, 0});

// Trees. base is the ground line; sizes in pixels.
void Conifer(cairo_t* cr, double x, double base, double h, Color c, Color dim);
void RoundTree(cairo_t* cr, double x, double base, double h, Color leaf, Color dim, Color trunk, std::uint64_t seed);
// A row of trees along a wavy line, for woods seen from afar.
void TreeLine(cairo_t* cr, double x0, double x1, double base, double h, Color c, Color dim, bool conifers,
              std::uint64_t seed, double density = 1);
void Bush(cairo_t* cr, double x, double base, double r, Color c, Color dim);

// Buildings.
struct Cottage {
  double x, base, w, h;  // wall box (left edge, ground line, width, wall height)
  Color wall, roof, trim;
  bool chimney = true;
  int windows = 2;
};
void PaintCottage(cairo_t* cr, const Cottage& c, const Light& l, double distance);
// A crenellated stone wall from x0 to x1 between top and base.
void Wall(cairo_t* cr, double x0, double x1, double top, double base, Color stone, const Light& l, double merlon = 14);
// A round tower with a conical roof (roof colour alpha 0: crenellated top).
void TowerRound(cairo_t* cr, double cx, double base, double w, double h, Color stone, Color roof, const Light& l);
// A hanging banner with a simple device (0 crest, 1 none).
void Banner(cairo_t* cr, double x, double top, double w, double h, Color cloth, Color trim, int device);
// A flag on a pole, flying to the right.
void Flag(cairo_t* cr, double x, double base, double poleH, double w, double h, Color cloth, Color trim, double wave);
void Tent(cairo_t* cr, double cx, double base, double w, double h, Color cloth, Color stripe, const Light& l);
void Campfire(cairo_t* cr, int W, int H, double x, double base, double size);
void Torch(cairo_t* cr, int W, int H, double x, double y, double size);
// A window's warm light at night (a soft glow around a small rectangle).
void LitWindow(cairo_t* cr, double x, double y, double w, double h, bool night);

// Scatters short grass strokes over a band (cheap texture with few pixels).
void GrassTufts(cairo_t* cr, double x0, double x1, double y0, double y1, int count, Color c, std::uint64_t seed);
// A haze band that fades distant layers into the sky.
void Haze(cairo_t* cr, int w, double y0, double y1, Color c, double alpha);

}  // namespace assetgen::bg
