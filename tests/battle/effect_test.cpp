/*
 * Checks the popup effects a battle shows over its units and the list that runs them. Damage
 * popups are tested for their digits, fade and hop, and state popups for their delay, rise and
 * fade, in both normal and high-speed mode; the tables show each high-speed update counting as two
 * ages. A probe effect logs how SceneEffectList updates, draws and drops its members. The drawing
 * tests render popups into an 800 by 600 picture and bound its visible pixels with Visible.
 */
#include "battle/effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/harness.h"
#include "shell/color.h"
#include "shell/util.h"

namespace vs {
namespace {

// Sets the global HighSpeedMode for one case. The destructor puts it back to false, not to the
// value it found, so each case ends at normal speed.
struct SpeedGuard {
  explicit SpeedGuard(bool fast) { HighSpeedMode = fast; }
  ~SpeedGuard() { HighSpeedMode = false; }
};

// Zero has no digits, which is the form the miss popup is drawn from. The sign is dropped, so -123
// gives 3, 2, 1.
TEST(DamagePopup, DigitsAreThoseOfTheAbsoluteValueLeastSignificantFirst) {
  struct Case {
    int64 n;
    std::vector<int64> digits;
  };
  const Case cases[] = {{0, {}}, {7, {7}}, {-123, {3, 2, 1}}, {1050, {0, 5, 0, 1}}};
  for (const Case& c : cases) {
    auto e = MakeCharacterDamagePopupEffect(10, 20, LightGreen, c.n);
    EXPECT_EQ(e->digit, c.digits) << c.n;
    EXPECT_EQ(e->n, c.n);
    EXPECT_EQ(e->t, 0);
    EXPECT_EQ(e->color.a, 255);
  }
}

TEST(DamagePopup, FadesFromAgeThirtyAndIsGoneAtSixty) {
  struct Case {
    bool fast;
    int updates;
    int64 age;
    int alpha;
    bool finished;
  };
  // Fast mode advances two ages per update, so 15 updates reach age 30. The alphas fit a linear
  // fall from 255 to 0 over ages 30 to 60, rounded: age 45 gives 127.5, shown as 128, and age 58
  // gives 17.
  const Case cases[] = {
      {false, 29, 29, 255, false}, {false, 30, 30, 255, false}, {false, 45, 45, 128, false},
      {false, 59, 59, 9, false},   {false, 60, 60, 0, true},    {true, 15, 30, 255, false},
      {true, 29, 58, 17, false},   {true, 30, 60, 0, true},
  };
  for (const Case& c : cases) {
    SpeedGuard speed(c.fast);
    auto e = MakeCharacterDamagePopupEffect(0, 0, LightGreen, 5);
    for (int i = 0; i < c.updates; ++i) e->Update();
    SCOPED_TRACE(testing::Message() << "fast " << c.fast << " updates " << c.updates);
    EXPECT_EQ(e->t, c.age);
    EXPECT_EQ(e->color.a, c.alpha);
    EXPECT_EQ(e->IsFinished(), c.finished);
  }
}

TEST(DamagePopup, HopRisesAndReturnsByAgeNine) {
  auto e = MakeCharacterDamagePopupEffect(0, 300, LightGreen, 5);
  struct Case {
    int64 age, y;
  };
  // 3a^2 - 25a: the top at a = 4 (-52), back at y0 from a = 9 on.
  const Case cases[] = {{0, 300}, {1, 278}, {4, 248}, {8, 292}, {9, 300}, {15, 300}, {40, 300}};
  // Worked: at a = 1, 3 - 25 = -22, so 300 becomes 278; at a = 8, 192 - 200 = -8 gives 292.
  for (const Case& c : cases) EXPECT_EQ(e->Hop(c.age), c.y) << c.age;
}

TEST(StatePopup, WaitsItsDelayThenRisesAndFadesToHalf) {
  struct Case {
    bool fast;
    int updates;
    int64 y;
    float transparency;
    bool finished;
  };
  // y moves by vy = -2 per age from age 30 on, so age 60 is 31 steps and 500 - 62 = 438. Past age
  // 60 the transparency falls as 1 - (age - 60) / 60, reaching 0.5 and the finished state at 90.
  // Fast mode takes two ages and two steps per update, so 15 updates already give 496.
  const Case cases[] = {
      {false, 29, 500, 0.f, false},      // still waiting: invisible
      {false, 30, 498, 1.f, false},      // shows from age 30
      {false, 60, 438, 1.f, false},      // age 60
      {false, 75, 408, 0.75f, false},    // age 75: fading
      {false, 89, 380, 1.f - 29.f / 60.f, false},  // last drawn, 120 pixels up
      {false, 90, 378, 0.5f, true},
      {true, 14, 500, 0.f, false},
      {true, 15, 496, 1.f, false},
      {true, 44, 380, 1.f - 28.f / 60.f, false},
      {true, 45, 376, 0.5f, true},
  };
  for (const Case& c : cases) {
    SpeedGuard speed(c.fast);
    auto e = MakeCharacterStatePopupEffect(100, 500, Cursed);
    EXPECT_EQ(e->delay, 30);
    EXPECT_EQ(e->vy, -2);
    for (int i = 0; i < c.updates; ++i) e->Update();
    SCOPED_TRACE(testing::Message() << "fast " << c.fast << " updates " << c.updates);
    EXPECT_EQ(e->x, 100);
    EXPECT_EQ(e->y, c.y);
    EXPECT_FLOAT_EQ(e->transparency, c.transparency);
    EXPECT_EQ(e->IsFinished(), c.finished);
  }
}

// An effect that lives a given number of updates and records what was done to it.
class Probe : public SceneEffect {
 public:
  // Logs each call with its name so a test can read the order in which SceneEffectList calls its
  // members. It finishes once it has seen life updates.
  Probe(std::string name, int life, std::vector<std::string>* log) : name(std::move(name)), life(life), log(log) {}
  void Draw(platform::Image&) override { log->push_back("draw " + name); }
  bool IsFinished() const override { return age >= life; }
  void Update() override {
    ++age;
    log->push_back("update " + name);
  }
  std::string name;
  int life, age = 0;
  std::vector<std::string>* log;
};

// The lives are 1, 3, 1 and 2: a and c are finished after the first update and must not be drawn,
// d goes after the second update, and b after the third.
TEST(SceneEffectList, DropsEveryFinishedEffectAndKeepsTheOrderOfTheRest) {
  std::vector<std::string> log;
  SceneEffectList l;
  l.Append(std::make_unique<Probe>("a", 1, &log));
  l.Append(std::make_unique<Probe>("b", 3, &log));
  l.Append(std::make_unique<Probe>("c", 1, &log));
  l.Append(std::make_unique<Probe>("d", 2, &log));
  platform::Image none;
  l.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"update a", "update b", "update c", "update d"}));
  log.clear();
  l.Draw(none);
  EXPECT_EQ(log, (std::vector<std::string>{"draw b", "draw d"}));
  l.Update();
  ASSERT_EQ(l.list.size(), 1u);
  l.Update();
  EXPECT_TRUE(l.list.empty());
}

// The columns and rows where the picture has any visible pixel.
struct Box {
  // Sentinels: x1 stays -1 until a pixel with non-zero alpha is found, which is what Empty tests.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < 0; }
};
// Reads the picture back and grows the box over every pixel whose alpha is not zero.
Box Visible(const platform::Image& img) {
  auto px = img.ReadPixels();
  Box b;
  for (int y = 0; y < img.Height(); ++y) {
    for (int x = 0; x < img.Width(); ++x) {
      if (test::PixelAt(px, img.Width(), x, y).a == 0) continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
    }
  }
  return b;
}

TEST(PopupDrawing, PicturesStayInsideTheirPlaces) {
  // Drawing needs a renderer; without one the test is skipped rather than failed.
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  struct Case {
    const char* what;
    int64 n;
    int ages;  // updates before drawing
    int minX, maxX;  // the allowed columns
  };
  // Centre (400, 300). One digit spans x0 to x0 + 30; three digits start
  // 20 to the left and step 20; the miss picture is centred, 150 wide.
  const Case cases[] = {
      {"one digit", 7, 0, 400, 429},
      {"three digits", 123, 20, 380, 469},
      {"miss", 0, 20, 325, 474},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = MakeCharacterDamagePopupEffect(400, 300, LightGreen, c.n);
    for (int i = 0; i < c.ages; ++i) e->Update();
    platform::Image img = platform::Image::Create(800, 600);
    img.Clear();
    e->Draw(img);
    Box b = Visible(img);
    ASSERT_FALSE(b.Empty());
    EXPECT_GE(b.x0, c.minX);
    EXPECT_LE(b.x1, c.maxX);
    EXPECT_GE(b.y0, 275);  // back at y0 by now (or at age 0): centred vertically on 300
    EXPECT_LE(b.y1, 324);
  }
  // A three-digit number at age 3: the first two digits are out, the third comes at age 6.
  auto e = MakeCharacterDamagePopupEffect(400, 300, LightGreen, 123);
  for (int i = 0; i < 3; ++i) e->Update();
  platform::Image img = platform::Image::Create(800, 600);
  img.Clear();
  e->Draw(img);
  Box b = Visible(img);
  ASSERT_FALSE(b.Empty());
  EXPECT_EQ(b.x0 >= 380, true);
  EXPECT_GT(b.x1, 409);  // the second digit, 400 to 429
  EXPECT_LE(b.x1, 429);
}

TEST(PopupDrawing, StateLabelIsInvisibleDuringItsDelay) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  auto e = MakeCharacterStatePopupEffect(400, 300, Poisoned);
  platform::Image img = platform::Image::Create(800, 600);
  // Twenty-nine updates stay inside the delay of 30. The thirtieth makes the label appear one vy
  // step above 300, which is why the bounds below are centred on 298.
  for (int i = 0; i < 29; ++i) e->Update();
  img.Clear();
  e->Draw(img);
  EXPECT_TRUE(Visible(img).Empty());
  e->Update();
  img.Clear();
  e->Draw(img);
  Box b = Visible(img);
  ASSERT_FALSE(b.Empty());
  EXPECT_GE(b.x0, 325);
  EXPECT_LE(b.x1, 474);
  EXPECT_GE(b.y0, 298 - 25);
  EXPECT_LE(b.y1, 298 + 24);
}

}  // namespace
}  // namespace vs
