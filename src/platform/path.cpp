/*
 * Turns vector paths into filled triangles. Path flattens lines and Bezier curves into polygons,
 * opening a new polygon at the pen position on the first drawing call after MoveTo or Close.
 * RasterizePath samples each pixel row at 16 sub-rows, finds where polygon edges cross each
 * sub-row, and accumulates even-odd span coverage per pixel. CoverageQuads quantises that coverage
 * to 8 bits and merges equal runs into rectangles, and AppendQuad turns each rectangle into two
 * triangles whose vertex colour is the colour times the coverage. FillPath draws these in batches
 * that fit 16-bit indices.
 */
#include "platform/path.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr int SubRows = 16;
// A multiple of four just under the 16-bit index limit, so a batch ends on a whole quad and every
// index fits a uint16.
constexpr std::size_t MaxVerticesPerDraw = 65532;

// One segment per 1.5 units of control-polygon length, kept between 4 and 128: length 30 gives 20,
// length 3 gives 4 and length 600 gives 128.
int SegmentsFor(float len) { return std::clamp(static_cast<int>(std::ceil(len / 1.5f)), 4, 128); }
float Dist(float ax, float ay, float bx, float by) { return std::hypot(bx - ax, by - ay); }

struct Quad {
  int x0, y0, x1, y1;
  std::uint8_t cover;  // 1 to 255
};

// Pixel rectangles of constant coverage, row runs merged down while rows repeat.
std::vector<Quad> CoverageQuads(const Coverage& cov) {
  std::vector<Quad> out;
  struct Run {
    int x0, x1;
    std::uint8_t c;
    bool operator==(const Run&) const = default;
  };
  std::vector<Run> open, row;
  int openY = 0;
  // Emits each run still open as a quad from the row it started on down to y1.
  auto flush = [&](int y1) {
    for (const Run& r : open) out.push_back(Quad{r.x0, openY, r.x1, y1, r.c});
  };
  for (int y = 0; y < cov.height; ++y) {
    row.clear();
    const float* v = &cov.values[static_cast<std::size_t>(y) * cov.width];
    for (int x = 0; x < cov.width;) {
      // Each value is clamped to 0..1 and rounded to 0..255; neighbours with the same byte join
      // one run, and zero runs are dropped, so cover is 1..255.
      auto q = static_cast<std::uint8_t>(std::lround(std::clamp(v[x], 0.f, 1.f) * 255.f));
      int e = x + 1;
      while (e < cov.width && static_cast<std::uint8_t>(std::lround(std::clamp(v[e], 0.f, 1.f) * 255.f)) == q) ++e;
      if (q > 0) row.push_back(Run{cov.x0 + x, cov.x0 + e, q});
      x = e;
    }
    // A row with exactly the same runs as the one above extends the open quads downward; any
    // difference closes them all here and starts new ones. A pixel-aligned 10x10 opaque square
    // gives a single quad.
    if (row != open) {
      flush(cov.y0 + y);
      open = row;
      openY = cov.y0 + y;
    }
  }
  flush(cov.y0 + cov.height);
  return out;
}

void AppendQuad(const Quad& q, Color c, float sx, float sy, std::vector<Vertex>& vs, std::vector<std::uint16_t>& is) {
  // Coverage scales all four premultiplied channels: cover 128 with opaque white gives about 0.502
  // in each.
  const float k = q.cover / 255.f;
  const float r = c.r / 255.f * k, g = c.g / 255.f * k, b = c.b / 255.f * k, a = c.a / 255.f * k;
  // Indices are relative to the vertices already in vs and are cast to 16 bits, so they are
  // correct only while vs stays below 65536 entries.
  auto base = static_cast<std::uint16_t>(vs.size());
  // Corners go top-left, top-right, bottom-left, bottom-right, so triangles (0,1,2) and (1,3,2)
  // cover the rectangle.
  const float xs[4] = {float(q.x0), float(q.x1), float(q.x0), float(q.x1)};
  const float ys[4] = {float(q.y0), float(q.y0), float(q.y1), float(q.y1)};
  for (int i = 0; i < 4; ++i) vs.push_back(Vertex{xs[i], ys[i], sx, sy, r, g, b, a});
  is.insert(is.end(), {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                       static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 3),
                       static_cast<std::uint16_t>(base + 2)});
}
}  // namespace

std::vector<PathPoint>& Path::Current() {
  // A new polygon starts at the pen position, which is remembered in start_ for Close; consecutive
  // MoveTo calls therefore leave no empty polygons.
  if (!open_) {
    polys_.emplace_back();
    polys_.back().push_back(last_);
    start_ = last_;
    open_ = true;
  }
  return polys_.back();
}

void Path::MoveTo(float x, float y) {
  open_ = false;
  last_ = PathPoint{x, y};
}

void Path::LineTo(float x, float y) {
  Current().push_back(PathPoint{x, y});
  last_ = PathPoint{x, y};
}

void Path::QuadTo(float cx, float cy, float x, float y) {
  auto& poly = Current();
  const PathPoint p0 = last_;
  int n = SegmentsFor(Dist(p0.x, p0.y, cx, cy) + Dist(cx, cy, x, y));
  // Starting at i = 1 keeps the start point from being pushed twice; at i = n, u is 0, so the last
  // point is exactly (x, y).
  for (int i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / n, u = 1 - t;
    poly.push_back(PathPoint{u * u * p0.x + 2 * u * t * cx + t * t * x, u * u * p0.y + 2 * u * t * cy + t * t * y});
  }
  last_ = PathPoint{x, y};
}

void Path::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  auto& poly = Current();
  const PathPoint p0 = last_;
  int n = SegmentsFor(Dist(p0.x, p0.y, c1x, c1y) + Dist(c1x, c1y, c2x, c2y) + Dist(c2x, c2y, x, y));
  for (int i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / n, u = 1 - t;
    float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    poly.push_back(PathPoint{a * p0.x + b * c1x + c * c2x + d * x, a * p0.y + b * c1y + c * c2y + d * y});
  }
  last_ = PathPoint{x, y};
}

void Path::Close() {
  // The pen returns to the sub-path start and no point is appended, since the rasteriser already
  // joins each polygon's last point to its first.
  if (open_) last_ = start_;
  open_ = false;
}

bool Path::Empty() const {
  for (const auto& p : polys_) {
    // Same threshold RasterizePath applies, which skips polygons with fewer than three points.
    if (p.size() >= 3) return false;
  }
  return true;
}

Coverage RasterizePath(const Path& path) {
  Coverage cov;
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  struct Edge {
    float x0, y0, x1, y1;
  };
  std::vector<Edge> edges;
  for (const auto& poly : path.Polygons()) {
    if (poly.size() < 3) continue;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const PathPoint& a = poly[i];
      const PathPoint& b = poly[(i + 1) % poly.size()];
      // Every point is checked as a at some index, so any NaN or infinite point makes the whole
      // fill empty.
      if (!std::isfinite(a.x) || !std::isfinite(a.y)) return Coverage{};
      minX = std::min(minX, a.x);
      maxX = std::max(maxX, a.x);
      minY = std::min(minY, a.y);
      maxY = std::max(maxY, a.y);
      // Horizontal edges cross no sample row and would divide by zero below, so they are left out.
      if (a.y != b.y) edges.push_back(Edge{a.x, a.y, b.x, b.y});
    }
  }
  if (edges.empty()) return cov;
  // Keep the raster to a sane area whatever the coordinates.
  constexpr float Limit = 16384;
  cov.x0 = static_cast<int>(std::floor(std::clamp(minX, -Limit, Limit)));
  cov.y0 = static_cast<int>(std::floor(std::clamp(minY, -Limit, Limit)));
  const int x1 = static_cast<int>(std::ceil(std::clamp(maxX, -Limit, Limit)));
  const int y1 = static_cast<int>(std::ceil(std::clamp(maxY, -Limit, Limit)));
  cov.width = x1 - cov.x0;
  cov.height = y1 - cov.y0;
  // For example, all points on the vertical line x = 5 give width 0 and an empty coverage.
  if (cov.width <= 0 || cov.height <= 0) return Coverage{};
  cov.values.assign(static_cast<std::size_t>(cov.width) * cov.height, 0.f);

  std::vector<float> xs, full(static_cast<std::size_t>(cov.width) + 1);
  const float w = 1.f / SubRows;
  for (int py = 0; py < cov.height; ++py) {
    float* row = &cov.values[static_cast<std::size_t>(py) * cov.width];
    std::fill(full.begin(), full.end(), 0.f);
    for (int s = 0; s < SubRows; ++s) {
      // Sample rows sit at the centres of 16 equal bands of the pixel row.
      const float sy = static_cast<float>(cov.y0 + py) + (s + 0.5f) * w;
      xs.clear();
      for (const Edge& e : edges) {
        const float lo = std::min(e.y0, e.y1), hi = std::max(e.y0, e.y1);
        // The half-open test counts a vertex shared by two edges once for a sample row passing
        // through it.
        if (sy < lo || sy >= hi) continue;
        xs.push_back(e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
      }
      std::sort(xs.begin(), xs.end());
      // Even-odd: inside between each pair of crossings.
      for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        float a = std::clamp(xs[k] - cov.x0, 0.f, static_cast<float>(cov.width));
        float b = std::clamp(xs[k + 1] - cov.x0, 0.f, static_cast<float>(cov.width));
        if (b <= a) continue;
        // With w = 1/16, a span from 2.25 to 5.5 on one sub-row adds 0.75*w to pixel 2, w to
        // pixels 3 and 4 through the difference array full, and 0.5*w to pixel 5.
        int ia = static_cast<int>(a), ib = static_cast<int>(b);
        if (ia == ib) {
          row[ia] += (b - a) * w;
          continue;
        }
        row[ia] += (ia + 1 - a) * w;
        full[static_cast<std::size_t>(ia) + 1] += w;
        full[static_cast<std::size_t>(ib)] -= w;
        // b equal to width gives ib == width, which names no pixel; full has width + 1 slots, so
        // full[ib] above is still in range.
        if (ib < cov.width) row[ib] += (b - ib) * w;
      }
    }
    float run = 0;
    // A running sum of full adds the fully covered pixels of every span in one pass.
    for (int x = 0; x < cov.width; ++x) {
      run += full[static_cast<std::size_t>(x)];
      row[x] += run;
    }
  }
  return cov;
}

void AppendVerticesAndIndicesForFilling(const Path& path, Color color, float srcX, float srcY,
                                        std::vector<Vertex>& vs, std::vector<std::uint16_t>& is) {
  // Does no batching: every quad goes into vs and is at once.
  for (const Quad& q : CoverageQuads(RasterizePath(path))) AppendQuad(q, color, srcX, srcY, vs, is);
}

void FillPath(Image& dst, const Path& path, Color color, const Image& white) {
  // Nothing is drawn without a source or for a fully transparent colour, which under the default
  // source-over blend would leave dst unchanged.
  if (white.IsEmpty() || color == Color{}) return;
  const Rect wb = white.Bounds();
  // The centre of white's bounds: a 1x1 view at (10, 10) samples (10.5, 10.5), the middle of its
  // one pixel.
  const float sx = (wb.x0 + wb.x1) * 0.5f, sy = (wb.y0 + wb.y1) * 0.5f;
  std::vector<Vertex> vs;
  std::vector<std::uint16_t> is;
  auto draw = [&] {
    if (!vs.empty()) dst.DrawTriangles(vs, is, white, DrawTrianglesOptions{});
    vs.clear();
    is.clear();
  };
  for (const Quad& q : CoverageQuads(RasterizePath(path))) {
    // Draws the batch before it would pass MaxVerticesPerDraw, so the next quad's indices start
    // again from zero.
    if (vs.size() + 4 > MaxVerticesPerDraw) draw();
    AppendQuad(q, color, sx, sy, vs, is);
  }
  draw();
}

}  // namespace platform
