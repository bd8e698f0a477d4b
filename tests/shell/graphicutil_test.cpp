/*
 * Tests the drawing helpers: framed and outlined rectangles, fills from a cached one-pixel image,
 * mirroring, numbers drawn digit by digit, text placement, the high-speed icon, window opacity and
 * filled paths. Each test draws into a fresh image and checks single pixels or Ink, the bounding
 * box of the pixels with nonzero alpha. The fixture skips every test when no renderer can be made.
 */
#include "shell/graphicutil.h"

#include <gtest/gtest.h>

#include "data/img.h"
#include "harness/harness.h"
#include "platform/png.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/util.h"

namespace vs {
namespace {

using platform::Image;

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  }
  static Image Blank(int w = 200, int h = 100) { return Image::Create(w, h); }
  // The box of non-transparent pixels: x0, y0, x1, y1 (exclusive); all 0 when none.
  static platform::Rect Ink(const Image& img) {
    auto px = img.ReadPixels();
    // Starts inverted, with x0 at the width and x1 at 0, so the first inked pixel sets all four
    // edges.
    platform::Rect r{img.Width(), img.Height(), 0, 0};
    for (int y = 0; y < img.Height(); ++y) {
      for (int x = 0; x < img.Width(); ++x) {
        if (test::PixelAt(px, img.Width(), x, y).a == 0) continue;
        r.x0 = std::min(r.x0, x);
        r.y0 = std::min(r.y0, y);
        r.x1 = std::max(r.x1, x + 1);
        r.y1 = std::max(r.y1, y + 1);
      }
    }
    // If x1 is still 0, no pixel had alpha, and the empty Rect is returned.
    return r.x1 == 0 ? platform::Rect{} : r;
  }
};

TEST_F(Graphics, FramedRectangleBarsAreCentredOnTheEdges) {
  // Thickness 3 at (10, 10, 100, 50): bars from 9; top (9, 9, 103, 3), bottom (9, 59, 103, 3),
  // left (9, 9, 3, 53), right (109, 9, 3, 53).
  Image img = Blank(130, 80);
  FillRectangleWithFrame(img, 10, 10, 100, 50, Indigo, 3, Vermilion);
  auto px = img.ReadPixels();
  auto at = [&](int x, int y) { return test::PixelAt(px, img.Width(), x, y); };
  struct Case {
    int x, y;
    Color want;
  } cases[] = {
      {9, 9, Vermilion},    {111, 9, Vermilion},  {9, 61, Vermilion}, {111, 61, Vermilion},
      {60, 9, Vermilion},   {60, 11, Vermilion},  {60, 59, Vermilion}, {60, 61, Vermilion},
      {11, 30, Vermilion},  {109, 30, Vermilion}, {12, 12, Indigo},    {108, 58, Indigo},
      {60, 12, Indigo},     {8, 9, Opaque},       {112, 9, Opaque},    {9, 8, Opaque},
      {60, 62, Opaque},     {60, 8, Opaque},
  };
  for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.want) << c.x << "," << c.y;
  // The bars span x 9 to 111 and y 9 to 61, so the exclusive box ends at 112 and 62.
  EXPECT_EQ(Ink(img), (platform::Rect{9, 9, 112, 62}));
}

TEST_F(Graphics, OutlineKeepsTheInsideAndThinFramesRoundDown) {
  Image img = Blank(60, 60);
  img.Fill(Green);
  // Each bar starts half the thickness, rounded down, before the edge. With thickness 2 that is 10
  // - 1 = 9, and thickness 3 also gives 9. The right edge at 30 therefore yields bars at 29 and
  // 30.
  DrawRectangle(img, 10, 10, 20, 20, 2, Red);
  // Thickness 2: bars from 9 to 10 and 29 to 30.
  EXPECT_EQ(img.At(9, 9), Red);
  EXPECT_EQ(img.At(10, 20), Red);
  EXPECT_EQ(img.At(30, 20), Red);
  EXPECT_EQ(img.At(31, 20), Green);
  EXPECT_EQ(img.At(11, 20), Green);  // the transparent fill left it alone
  EXPECT_EQ(img.At(20, 20), Green);
}

TEST_F(Graphics, FillsArePremultipliedSourceOverAndReuseOneDot) {
  Image img = Blank(10, 10);
  img.Fill(Black);
  std::size_t dots = DotImageCount();
  FillRectangle(img, 0, 0, 5, 5, GrayFilter);
  FillRectangle(img, 5, 5, 5, 5, GrayFilter);
  // At most one, because an earlier test may already have made GrayFilter's dot.
  EXPECT_LE(DotImageCount() - dots, 1u);
  // 48 + 0 * (1 - 160/255), alpha 160 + 255 * 95/255.
  EXPECT_EQ(img.At(2, 2), (Color{48, 48, 48, 255}));
  EXPECT_EQ(img.At(7, 7), (Color{48, 48, 48, 255}));
  EXPECT_EQ(img.At(7, 2), Black);
  std::size_t n = DotImageCount();
  FillRectangle(img, 0, 0, 1, 1, GrayFilter);
  EXPECT_EQ(DotImageCount(), n);
  // A colour not used before costs exactly one new dot image.
  FillRectangle(img, 0, 0, 1, 1, Color{1, 2, 3, 4});
  EXPECT_EQ(DotImageCount(), n + 1);
}

TEST_F(Graphics, MirrorTurnsAPictureWithinItsWidth) {
  Image src = Image::Create(4, 1);
  src.SubImage({0, 0, 1, 1}).Fill(Red);
  Image dst = Blank(10, 1);
  platform::DrawImageOptions op;
  MirrorX(op, 4);
  op.geoM.Translate(3, 0);
  dst.DrawImage(src, op);
  // Mirroring within width 4 maps the pixel span [0, 1) to [3, 4). The translate by 3 then moves
  // it to [6, 7).
  EXPECT_EQ(dst.At(6, 0), Red);  // the left column lands at the right end
  EXPECT_EQ(dst.At(3, 0), Opaque);
  EXPECT_EQ(Ink(dst), (platform::Rect{6, 0, 7, 1}));
}

// Digit k from the right starts at x - interval * k whatever its glyph width.
TEST_F(Graphics, NumbersAreRightAlignedDigitByDigit) {
  platform::Face& face = GetRetlogoFont(20);
  auto drawn = [&](std::int64_t n) {
    Image img = Blank(560, 40);
    DrawNumberbyDigit(img, n, face, 500, 16, 30, White);
    return img.ReadPixels();
  };
  auto expected = [&](std::vector<std::pair<const char*, int>> glyphs) {
    Image img = Blank(560, 40);
    for (auto [t, x] : glyphs) platform::DrawText(img, t, face, x, 30, White);
    return img.ReadPixels();
  };
  // Interval 16 from x 500: the first digit from the right starts at 484, then 468 and 452.
  EXPECT_EQ(drawn(120), expected({{"0", 484}, {"2", 468}, {"1", 452}}));
  EXPECT_EQ(drawn(0), expected({{"0", 484}}));
  EXPECT_EQ(drawn(7), expected({{"7", 484}}));
  // A negative number draws nothing.
  EXPECT_EQ(drawn(-5), expected({}));
  EXPECT_NE(drawn(120), expected({{"120", 452}}));  // not one text: the pitch is fixed
}

// x0 + (W - w)/2 - minX puts the ink's box in the middle of the span.
TEST_F(Graphics, CentredTextSitsInTheMiddleOfItsSpan) {
  platform::Face& face = GetGennoMinchoFont(26);
  for (const char* text : {"痺れている", "反応射撃", "LV", "Result"}) {
    Image img = Blank(400, 60);
    int x = CenteredTextX(face, text, 60, 280);
    platform::DrawText(img, text, face, x, 40, White);
    platform::Rect ink = Ink(img);
    auto box = TextBox(face, text);
    EXPECT_EQ(ink.x0, x + box.minX) << text;
    EXPECT_EQ(ink.x1 - ink.x0, box.W()) << text;
    // The span runs from 60 to 60 + 280 = 340. The gaps on the two sides may differ by one pixel
    // of rounding.
    int left = ink.x0 - 60, right = 340 - ink.x1;
    EXPECT_LE(std::abs(left - right), 1) << text << " " << left << " " << right;
  }
}

TEST_F(Graphics, RightAlignedAndVerticallyCentredText) {
  platform::Face& face = GetGennoMinchoFont(16);
  Image img = Blank(300, 60);
  platform::DrawText(img, "ステータス確認", face, RightAlignedTextX(face, "ステータス確認", 250),
                     CenteredOnY(face, "ステータス確認", 30), White);
  platform::Rect ink = Ink(img);
  // The ink ends exactly at the given right edge, and its vertical middle lies within one pixel of
  // 30.
  EXPECT_EQ(ink.x1, 250);
  EXPECT_LE(std::abs((ink.y0 + ink.y1) / 2 - 30), 1);
  Image two = Blank(300, 60);
  platform::DrawText(two, "OK", face, CenteredOnX(face, "OK", 150), 40, White);
  platform::Rect ok = Ink(two);
  EXPECT_LE(std::abs((ok.x0 + ok.x1) / 2 - 150), 1);
}

TEST_F(Graphics, HighSpeedIconOnlyWhileTheFlagIsSet) {
  std::vector<std::uint8_t> icon;
  for (int i = 0; i < 60 * 60; ++i) icon.insert(icon.end(), {255, 0, 0, 255});
  auto png = platform::EncodePNG(60, 60, icon);
  // Empties the image cache so the icon is read from the fake source below rather than from an
  // earlier load.
  data::ClearImageCacheForTests();
  data::SetImageFileSourceForTests([&](std::string_view p) -> std::optional<platform::Bytes> {
    if (p == "img/MapUI_HighSpeed.png") return platform::Bytes(png);
    return std::nullopt;
  });
  Image screen = Blank(1280, 80);
  HighSpeedMode = false;
  DrawHighSpeedIcon(screen);
  EXPECT_EQ(Ink(screen), platform::Rect{});
  HighSpeedMode = true;
  DrawHighSpeedIcon(screen);
  HighSpeedMode = false;
  // The 60 by 60 icon lands at x 1210 to 1270 and y 10 to 70, and only while HighSpeedMode is set.
  EXPECT_EQ(Ink(screen), (platform::Rect{1210, 10, 1270, 70}));
  data::SetImageFileSourceForTests(nullptr);
  data::ClearImageCacheForTests();
}

TEST_F(Graphics, WindowOpacityScalesAllFourChannels) {
  Image white = Blank(2, 2);
  white.Fill(White);
  // `conf` is global, so the value is restored at the end.
  auto saved = conf.Transparency;
  struct Case {
    std::int64_t transparency;
    std::uint8_t want;
  } cases[] = {{100, 255}, {50, 128}, {80, 204}};
  for (const auto& c : cases) {
    conf.Transparency = c.transparency;
    Image dst = Blank(2, 2);
    platform::DrawImageOptions op;
    ApplyWindowOpacity(op);
    dst.DrawImage(white, op);
    Color got = dst.At(0, 0);
    EXPECT_EQ(got, (Color{c.want, c.want, c.want, c.want})) << c.transparency;
  }
  // Multiplied into a fade already set.
  conf.Transparency = 50;
  platform::DrawImageOptions op;
  op.colorScale.ScaleAlpha(0.5f);
  ApplyWindowOpacity(op);
  // 0.5 times 0.5: the opacity multiplies the scale already set rather than overwriting it.
  EXPECT_FLOAT_EQ(op.colorScale.a, 0.25f);
  EXPECT_FLOAT_EQ(op.colorScale.r, 0.25f);
  conf.Transparency = saved;
}

TEST_F(Graphics, EmptySubImageIsTheWhiteSourceOfFilledShapes) {
  InitEmptyImage();
  ASSERT_FALSE(emptySubImage.IsEmpty());
  EXPECT_EQ(emptyImage.Width(), 3);
  EXPECT_EQ(emptySubImage.Width(), 1);
  // The single-pixel sub-image is the centre of the 3 by 3 image, at (1, 1).
  EXPECT_EQ(emptySubImage.Bounds(), (platform::Rect{1, 1, 2, 2}));
  EXPECT_EQ(emptySubImage.At(1, 1), White);
  // The key guide's box with cut corners, black at alpha 128.
  const int n = 2;
  // A box from 955 to 1265 wide and 621 to 666 tall, each corner cut by a 5-pixel diagonal.
  platform::Path p;
  p.MoveTo(960, 621);
  p.LineTo(955, 626);
  p.LineTo(955, 621 + 20 * n);
  p.LineTo(960, 626 + 20 * n);
  p.LineTo(1260, 626 + 20 * n);
  p.LineTo(1265, 621 + 20 * n);
  p.LineTo(1265, 626);
  p.LineTo(1260, 621);
  p.Close();
  Image screen = Blank(1280, 720);
  FillPath(screen, p, Color{0, 0, 0, 128});
  EXPECT_EQ(screen.At(1100, 640), (Color{0, 0, 0, 128}));
  EXPECT_EQ(screen.At(956, 640), (Color{0, 0, 0, 128}));
  EXPECT_EQ(screen.At(954, 640), Opaque);
  EXPECT_EQ(screen.At(955, 621), Opaque);  // a cut corner
  // The diagonal from (960, 621) to (955, 626) crosses this pixel, so it is only partly covered
  // and its alpha falls between none and 128.
  Color edge = screen.At(957, 623);        // the diagonal passes through this pixel
  EXPECT_GT(edge.a, 20);
  EXPECT_LT(edge.a, 110);
  EXPECT_EQ(Ink(screen), (platform::Rect{955, 621, 1265, 666}));
}

}  // namespace
}  // namespace vs
