#include "platform/path.h"

#include <gtest/gtest.h>

#include <numeric>

#include "harness/harness.h"

namespace platform {
namespace {

Path RectPath(float x0, float y0, float x1, float y1) {
  Path p;
  p.MoveTo(x0, y0);
  p.LineTo(x1, y0);
  p.LineTo(x1, y1);
  p.LineTo(x0, y1);
  p.Close();
  return p;
}

double Area(const Coverage& c) { return std::accumulate(c.values.begin(), c.values.end(), 0.0); }

TEST(PathCoverage, PixelAlignedRectangleIsExact) {
  Coverage c = RasterizePath(RectPath(2, 3, 6, 5));
  EXPECT_EQ(c.x0, 2);
  EXPECT_EQ(c.y0, 3);
  EXPECT_EQ(c.width, 4);
  EXPECT_EQ(c.height, 2);
  for (float v : c.values) EXPECT_FLOAT_EQ(v, 1);
  EXPECT_EQ(c.At(1, 3), 0);
  EXPECT_EQ(c.At(6, 3), 0);
}

TEST(PathCoverage, FractionalEdgesGivePartialCover) {
  Coverage c = RasterizePath(RectPath(2.25f, 3, 5.5f, 4.5f));
  EXPECT_NEAR(c.At(2, 3), 0.75, 1e-4);
  EXPECT_NEAR(c.At(3, 3), 1, 1e-4);
  EXPECT_NEAR(c.At(5, 3), 0.5, 1e-4);
  EXPECT_NEAR(c.At(3, 4), 0.5, 1e-4);
  EXPECT_NEAR(c.At(5, 4), 0.25, 1e-4);
  EXPECT_NEAR(Area(c), 3.25 * 1.5, 1e-3);
}

TEST(PathCoverage, EvenOddLeavesHolesAndOverlapsEmpty) {
  struct Case {
    const char* what;
    Path path;
    double area;
    int hx, hy;  // a pixel that must stay empty
  };
  Path ring = RectPath(0, 0, 10, 10);
  ring.MoveTo(3, 3);  // same winding: even-odd still makes a hole
  ring.LineTo(7, 3);
  ring.LineTo(7, 7);
  ring.LineTo(3, 7);
  ring.Close();
  Path overlap = RectPath(0, 0, 6, 6);
  overlap.MoveTo(4, 4);
  overlap.LineTo(10, 4);
  overlap.LineTo(10, 10);
  overlap.LineTo(4, 10);
  overlap.Close();
  Path bow;  // a self-crossing figure of eight: two triangles
  bow.MoveTo(0, 0);
  bow.LineTo(10, 10);
  bow.LineTo(10, 0);
  bow.LineTo(0, 10);
  bow.Close();
  Case cases[] = {{"ring", ring, 100 - 16, 5, 5}, {"overlap", overlap, 36 + 36 - 8, 5, 5},
                  {"bow tie", bow, 50, 5, 1}};
  for (const auto& c : cases) {
    Coverage cov = RasterizePath(c.path);
    EXPECT_NEAR(Area(cov), c.area, 0.05) << c.what;
    EXPECT_EQ(cov.At(c.hx, c.hy), 0) << c.what;
  }
}

TEST(PathCoverage, CurvesAreFlattenedCloseToTheirArea) {
  Path circle;  // four cubic quarters of radius 20
  const float r = 20, k = 0.5522847f * r, cx = 30, cy = 30;
  circle.MoveTo(cx + r, cy);
  circle.CubicTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
  circle.CubicTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
  circle.CubicTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
  circle.CubicTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
  circle.Close();
  EXPECT_NEAR(Area(RasterizePath(circle)), 3.14159265 * r * r, 3.0);
  Path q;
  q.MoveTo(0, 10);
  q.QuadTo(10, -10, 20, 10);
  q.Close();  // a parabola segment: 2/3 of its 20 x 10 box
  EXPECT_NEAR(Area(RasterizePath(q)), 20 * 10 * 2.0 / 3, 1.0);
}

TEST(PathCoverage, DegenerateInputDrawsNothing) {
  Path line;
  line.MoveTo(0, 0);
  line.LineTo(10, 0);
  EXPECT_TRUE(RasterizePath(line).values.empty());
  EXPECT_TRUE(RasterizePath(Path{}).values.empty());
  Path flat = RectPath(5, 5, 5, 9);
  EXPECT_NEAR(Area(RasterizePath(flat)), 0, 1e-6);
}

TEST(PathFill, DrawnPixelsMatchTheCoverageWithoutSeams) {
  if (!vs::test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  Image white = Image::Create(3, 3);
  white.Fill(Color{255, 255, 255, 255});
  Image src = white.SubImage(Rect{1, 1, 2, 2});
  // The status screen's weapon underline: a thin quad with slanted ends.
  Path p;
  p.MoveTo(640, 93);
  p.LineTo(710, 93);
  p.LineTo(713, 96);
  p.LineTo(637, 96);
  p.Close();
  Image dst = Image::Create(800, 120);
  const Color c{200, 100, 0, 200};
  FillPath(dst, p, c, src);
  Coverage cov = RasterizePath(p);
  auto px = dst.ReadPixels();
  for (int y = 90; y < 100; ++y) {
    for (int x = 630; x < 720; ++x) {
      Color got = vs::test::PixelAt(px, 800, x, y);
      float k = cov.At(x, y);
      EXPECT_NEAR(got.a, c.a * k, 1.5) << x << "," << y;
      EXPECT_NEAR(got.r, c.r * k, 1.5) << x << "," << y;
    }
  }
  EXPECT_EQ(vs::test::PixelAt(px, 800, 675, 94), c);
  // Many quads in one fill are batched within the 16-bit index range.
  Path stripes;
  for (int i = 0; i < 4000; ++i) {
    float x = 0.5f + (i % 400) * 2, y = 0.5f + (i / 400) * 2;
    stripes.MoveTo(x, y);
    stripes.LineTo(x + 1, y);
    stripes.LineTo(x + 1, y + 1);
    stripes.LineTo(x, y + 1);
    stripes.Close();
  }
  Image many = Image::Create(800, 40);
  FillPath(many, stripes, Color{255, 255, 255, 255}, src);
  EXPECT_EQ(many.At(799, 19).a, 64);  // a quarter of the last pixel
}

}  // namespace
}  // namespace platform
