/*
 * Checks FitText against a reference box built separately by BoxAt, which places the text the way
 * the game does. In the first test, each case must stay inside [left, right]. A case must keep its
 * requested size when the text already fits. Otherwise it must take the largest size that fits, so
 * that one point more spills over. The second test covers the floor at MinFittedTextSize and the
 * empty text. It also scans pixels to check that everything drawn lies inside Bounds().
 */
#include "shell/textfit.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/harness.h"
#include "shell/font.h"

namespace vs {
namespace {

// Where a text of the size would stand, placed as the game places texts.
platform::Rect BoxAt(const std::string& text, int size, TextAlign a, int x, int y) {
  platform::Face& f = GetGennoMinchoFont(size);
  // Left puts the origin at x. Right and Centre ask for the origin that puts the text's right edge
  // or centre at x, so the origin moves as the size changes.
  const int origin = a == TextAlign::Left ? x : a == TextAlign::Right ? RightAlignedTextX(f, text, x) : CenteredOnX(f, text, x);
  const platform::TextBounds b = TextBox(f, text);
  // The ink box's min/max offsets are added to the origin and to the baseline y, which gives a
  // rectangle in screen pixels.
  return {origin + b.minX, y + b.minY, origin + b.maxX, y + b.maxY};
}

TEST(FitText, KeepsItsSizeWhereItFitsElseTakesTheLargestThatDoes) {
  struct Case {
    const char* what;
    std::string text;
    int size;
    TextAlign align;
    int x, left, right;
    bool shrinks;
  };
  const std::string lizard = "リザードシャーマン";
  for (const Case& c : {
           Case{"room to spare", "ディーン", 16, TextAlign::Left, 100, 100, 300, false},
           Case{"nine kana in a plate's room", lizard, 16, TextAlign::Left, 34, 34, 144, true},
           Case{"on the sheet", lizard, 48, TextAlign::Left, 60, 50, 450, true},
           Case{"right-aligned", lizard, 20, TextAlign::Right, 805, 680, 811, true},
           Case{"centred", lizard + "の格闘レベルがアップ！", 30, TextAlign::Centre, 640, 500, 780, true},
       }) {
    SCOPED_TRACE(c.what);
    // 78 is the baseline y. It is only passed through, and the test expects it back unchanged.
    const FittedText t = FitText(c.text, c.size, c.align, c.x, 78, c.left, c.right);
    EXPECT_EQ(t.text, c.text);  // never cut
    EXPECT_EQ(t.y, 78);
    const platform::Rect b = t.Bounds();
    EXPECT_EQ(b, BoxAt(c.text, t.size, c.align, c.x, 78));
    EXPECT_GE(b.x0, c.left);
    EXPECT_LE(b.x1, c.right);
    if (!c.shrinks) {
      EXPECT_EQ(t.size, c.size);
      continue;
    }
    EXPECT_LT(t.size, c.size);
    EXPECT_GE(t.size, MinFittedTextSize);
    // Proves the size is the largest that fits: one size up must cross the left or right limit, or
    // FitText stopped too early.
    const platform::Rect bigger = BoxAt(c.text, t.size + 1, c.align, c.x, 78);
    EXPECT_TRUE(bigger.x0 < c.left || bigger.x1 > c.right) << "size " << t.size + 1 << " fits too";
  }
}

TEST(FitText, StopsAtTheFloorAndDrawsTheWholeText) {
  const std::string text = "リザードシャーマン";
  // Thirty pixels of room (10 to 40) is too narrow for nine kana even at the floor, so the size
  // stops at MinFittedTextSize and the text overflows.
  const FittedText t = FitText(text, 16, TextAlign::Left, 10, 30, 10, 40);
  EXPECT_EQ(t.size, MinFittedTextSize);
  EXPECT_EQ(t.text, text);
  EXPECT_GT(t.Bounds().x1, 40);  // past the room rather than cut
  // An empty text has nothing to measure, so it keeps its requested size of 16.
  EXPECT_EQ(FitText("", 16, TextAlign::Left, 10, 30, 10, 40).size, 16);

  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  // What it draws lies in its bounds.
  platform::Image img = platform::Image::Create(200, 50);
  const FittedText shown = FitText(text, 20, TextAlign::Left, 10, 30, 10, 130);
  shown.Draw(img, White);
  const platform::Rect b = shown.Bounds();
  const auto px = img.ReadPixels();
  int inside = 0, outside = 0;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 200; ++x) {
      // Only pixels with non-zero alpha count as drawn; the fresh image stays transparent
      // elsewhere.
      if (test::PixelAt(px, 200, x, y).a == 0) continue;
      (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1 ? inside : outside) += 1;
    }
  }
  // Requiring more than 100 inked pixels shows the text really drew, so outside == 0 means
  // something.
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace vs
