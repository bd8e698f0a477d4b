#pragma once
// Filled vector paths: even-odd fill with anti-aliased edges, turned into
// triangles that sample a white source picture.
//
// The fill is rasterised on the CPU into exact coverage (16 rows of samples per
// pixel, exact spans across each row) and handed out as pixel-aligned quads of
// constant coverage, rows with equal runs merged. So a path costs a handful of
// quads, the quads never overlap (a translucent fill stays even), and what is
// drawn matches the computed coverage to the 8-bit vertex colour.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/image.h"

namespace platform {

struct PathPoint {
  float x = 0, y = 0;
};

class Path {
 public:
  // Starts a new sub-path at (x, y); an open sub-path is closed by the fill.
  void MoveTo(float x, float y);
  void LineTo(float x, float y);
  void QuadTo(float cx, float cy, float x, float y);
  void CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
  void Close();

  // The sub-paths flattened into polygons.
  const std::vector<std::vector<PathPoint>>& Polygons() const { return polys_; }
  bool Empty() const;

 private:
  std::vector<PathPoint>& Current();
  std::vector<std::vector<PathPoint>> polys_;
  PathPoint start_, last_;
  bool open_ = false;
};

// The coverage of a path's even-odd fill over a pixel rectangle.
struct Coverage {
  int x0 = 0, y0 = 0, width = 0, height = 0;
  std::vector<float> values;  // row by row, 0 to 1
  float At(int x, int y) const {
    if (x < x0 || y < y0 || x >= x0 + width || y >= y0 + height) return 0;
    return values[static_cast<std::size_t>(y - y0) * width + (x - x0)];
  }
};
Coverage RasterizePath(const Path& path);

// Appends the quads of the path's fill. Each vertex samples (srcX, srcY) of
// the source and carries the premultiplied colour scaled by its coverage.
// Indices count from the vertices already in vs; at most 65532 vertices fit one
// index list, so callers draw in batches (FillPath does).
void AppendVerticesAndIndicesForFilling(const Path& path, Color color, float srcX, float srcY,
                                        std::vector<Vertex>& vs, std::vector<std::uint16_t>& is);

// Fills the path onto dst in the premultiplied colour, sampling the centre of
// `white`, a picture that must be opaque white (a 1x1 view is enough).
void FillPath(Image& dst, const Path& path, Color color, const Image& white);

}  // namespace platform
