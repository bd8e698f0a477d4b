#pragma once
// Shared drawing helpers: solid and framed rectangles, the horizontal mirror of
// battle pictures, right-aligned numbers with a fixed digit pitch, filled paths,
// the high-speed icon and the window-opacity convention.
#include <cstdint>

#include "platform/font.h"
#include "platform/image.h"
#include "platform/path.h"
#include "shell/color.h"

namespace vs {

// A small picture and its 1x1 inner part (1,1)-(2,2). Start-up fills the
// picture opaque white, making the inner part the white source of every filled
// path and triangle. Both are empty until InitEmptyImage runs with a renderer.
extern platform::Image emptyImage;
extern platform::Image emptySubImage;
// Makes the two pictures and fills emptyImage white, once there is a renderer;
// later calls do nothing. The shell calls it at start-up, before any scene draws.
void InitEmptyImage();

// A solid rectangle with its top-left corner at (x, y), drawn source-over.
void FillRectangle(platform::Image& screen, int x, int y, int width, int height, Color c);
// A filled rectangle with a frame of the given thickness centred on its edges.
void FillRectangleWithFrame(platform::Image& screen, int x, int y, int width, int height, Color fill, int thickness,
                            Color frame);
// The frame alone (a transparent fill).
void DrawRectangle(platform::Image& screen, int x, int y, int width, int height, int thickness, Color c);

// Mirrors the picture horizontally within width pixels: appends a scale by
// (-1, 1) and a move by (width, 0) to the options' transform.
void MirrorX(platform::DrawImageOptions& op, int width);

// Draws a non-negative number right-aligned: the k-th digit from the right (k
// from 1) at baseline point (x - interval * k, y), whatever the glyph widths.
// A negative number draws nothing.
void DrawNumberbyDigit(platform::Image& screen, std::int64_t i, platform::Face& face, int x, int interval, int y,
                       Color c);

// Fills a path (even-odd, anti-aliased) in the colour, through emptySubImage.
void FillPath(platform::Image& screen, const platform::Path& path, Color c);

// The high-speed icon at the top right (right edge 1270, top 10), only while
// HighSpeedMode is set.
void DrawHighSpeedIcon(platform::Image& screen);

// Window and panel pictures follow the player's window opacity: all four
// channels scaled by Transparency / 100, on top of any fade already set.
float WindowOpacity();
void ApplyWindowOpacity(platform::DrawImageOptions& op);

}  // namespace vs
