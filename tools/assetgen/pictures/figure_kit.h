#pragma once
// The figure kit: cel-shaded pieces, faces with expressions, hair made of
// locks, bodies on a small skeleton, clothes and props. Story portraits and
// status figures are the same person drawn through different framings, so
// each character is described once.
//
// Units: "head units", one unit = one pixel of a story portrait. The origin is
// between the eyes; y grows downwards. The skull top is near y -126, the chin
// near y 100, the shoulders near y 185, the knees near y 850.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pictures/cast_palette.h"

namespace assetgen::fig {

using cast::Hex;

struct P {
  double x = 0, y = 0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(P a, double k) { return {a.x * k, a.y * k}; }
P Lerp(P a, P b, double t);
double Len(P a);
P Unit(P a);
P Perp(P a);  // rotated 90° clockwise on screen (y down)
P Mirror(P a);

// ---- Colour ----------------------------------------------------------------
void Set(cairo_t* cr, Hex c, double alpha = 1.0);

struct Ink {
  Hex base = 0, shade = 0, line = 0;
};
Ink InkOf(Hex base);
Ink InkOf(Hex base, Hex shade);
Ink SkinInk(const cast::Skin& s);

// ---- Paths -----------------------------------------------------------------
using Shape = std::function<void(cairo_t*)>;

// A smooth closed (or open) curve through the points; a point with sharp set
// is a corner.
struct K {
  double x, y;
  bool sharp = false;
};
void Smooth(cairo_t* cr, const std::vector<K>& pts, bool closed = true, double tension = 1.0);
// Mirrors the right half of a symmetric outline (top to bottom, x >= 0) into a
// closed shape around x = cx.
std::vector<K> Symmetric(const std::vector<K>& right, double cx = 0);
void Poly(cairo_t* cr, const std::vector<P>& pts);
void EllipsePath(cairo_t* cr, P c, double rx, double ry, double angle = 0);
// A tapered limb between a and b with end radii ra, rb (round caps).
void Capsule(cairo_t* cr, P a, P b, double ra, double rb);
// A pointed lock of hair (or a flame, a leaf): from a root of the given width
// to a tip, bowed sideways by bend.
void Lock(cairo_t* cr, P root, P tip, double width, double bend);

// ---- Drawing context ---------------------------------------------------------
struct Canvas {
  cairo_t* cr = nullptr;
  double line = 3;  // outline width in user units (3 device pixels)
  double px = 1;    // one device pixel in user units
};
Canvas MakeCanvas(cairo_t* cr, double outlinePixels = 3);

// Fills shape as one cel-shaded piece: outline (outside the shape), base fill,
// the shadow crescent on the lower right (offset lit copy), then extra shade and
// shine shapes painted only onto the piece.
struct Cel {
  P light{7, 6};          // how far the lit copy is pulled to the upper left
  Shape shade = nullptr;  // extra shadow shapes (in shade colour)
  Shape shine = nullptr;  // the soft highlight (hair, metal)
  double outline = 1.0;   // outline width factor (0 = none)
  bool allShade = false;  // the whole piece in shadow (things behind)
};
void Piece(Canvas& c, const Shape& shape, const Ink& ink, const Cel& cel = Cel{});
// A stroke in the piece's line colour (folds, seams) of width w (in pixels).
void Line(Canvas& c, const Shape& path, Hex colour, double pixels = 2.0, double alpha = 1.0);

// ---- Expressions -------------------------------------------------------------
enum class Mouth { Line, Smile, Grin, Open, O, Frown, Shout, Grit, Smirk, Wavy, Flat };

struct Expr {
  double browIn = 0, browOut = 0;  // raise of the inner / outer brow ends (px up)
  double browY = 0;                // the brows' shift (negative = up)
  double open = 1;                 // eye openness
  double slant = 0;                // > 0 lowers the upper lid's inner end (anger); < 0 its outer end (sorrow)
  double lower = 0;                // raise of the lower lid (smiling squint)
  bool closed = false;             // happy closed eyes (arcs)
  bool shut = false;               // squeezed shut (pain, roar)
  double iris = 1;                 // iris size factor
  Mouth mouth = Mouth::Line;
  double mouthW = 1, mouthOpen = 1;
  double mouthTilt = 0;            // smirk side
  bool blush = false, sweat = false, tears = false, vein = false;
  double lookX = 0, lookY = 0;     // gaze
};
// The cast sheet's numbering: 0 neutral, 1 smile, 2 angry, 3 surprised, 4 sad,
// 5 determined, 6 flustered, 7 pained, 8 battle shout.
Expr Expression(int n);
Expr Smug();
Expr Roar();
Expr GrimSmile();

// ---- Faces -----------------------------------------------------------------
enum class EyeStyle { Bright, Soft, Sharp, Narrow, Heavy, Tired, Round };

struct Face {
  double width = 88;     // half width at the cheekbones
  double jaw = 56;       // half width at the jaw corner
  double jawY = 66;      // height of the jaw corner
  double chin = 102;     // chin height
  double chinW = 16;     // chin flatness
  double cheek = 0;      // extra roundness of the cheeks
  EyeStyle eyes = EyeStyle::Bright;
  double eyeW = 48, eyeH = 40;  // eye size
  double eyeX = 45;             // eye centre distance from the middle
  bool lashes = false;          // feminine lash flicks
  double brow = 7;              // brow thickness
  double browLen = 1;           // brow length factor
  double nose = 1;              // nose size
  double mouthY = 72;
  double age = 0;        // 0 young .. 1 old (lines, bags)
  bool stubble = false, freckles = false;
  Hex browColour = 0;    // 0: from the hair
  Hex lashColour = 0;    // 0: dark brown from the hair
};

struct Ctx;  // below

// Face plate (skin, ears, shading), then the features for the expression.
void DrawEars(Ctx& x);
void DrawFaceSkin(Ctx& x);
void DrawFeatures(Ctx& x);
// The brows again, half seen through the fringe.
void DrawBrowsOverHair(Ctx& x);

// ---- Hair ------------------------------------------------------------------
struct Hair {
  Ink ink;
  std::vector<Shape> back;   // behind the head (and body)
  std::vector<Shape> cap;    // the skull cover, drawn with the front
  std::vector<Shape> front;  // locks over the face
  Shape shine = nullptr;     // the soft highlight
  Shape shadeOnFace = nullptr;  // the shadow the fringe casts on the forehead
};
// Helpers that add to a Hair.
void HairCap(Hair& h, double volume, double hairlineY = -62, double templeY = -10);
// count locks spread across the forehead from x0 to x1, tips near tipY.
void Fringe(Hair& h, int count, double x0, double x1, double tipY, double sweep, double rootY = -100,
            std::uint32_t seed = 1, double widthK = 1.0);
void SideLocks(Hair& h, double length, double width, double spread = 0, bool both = true);
void Spikes(Hair& h, int count, double length, double from, double to, std::uint32_t seed = 2, double widthK = 1);
void BackMass(Hair& h, double length, double width, double flare = 0, int tips = 5);
void Ponytail(Hair& h, P anchor, P tip, double width, bool inFront = false);
void Braid(Hair& h, const std::vector<P>& path, double width, bool inFront, Hex tie = 0);
void Ahoge(Hair& h, P root, P tip, double width, double bend);
void Shine(Hair& h, double y = -92, double span = 70, double thick = 12);
void DrawHairBack(Ctx& x);
void DrawHairFront(Ctx& x);

// ---- Bodies -----------------------------------------------------------------
struct Build {
  double shoulder = 128;  // half width at the shoulders
  double chest = 102, waist = 84, hip = 96;
  double neck = 30;
  double arm = 30;        // upper arm radius
  double leg = 44;        // thigh radius
  double height = 1.0;    // body length factor below the neck
  double bust = 0;        // feminine chest
};

struct Skeleton {
  P neckTop{0, 80}, neckBase{0, 168};
  P shL, shR, elL, elR, wrL, wrR;  // screen left / right
  P hipL, hipR, knL, knR;
  double waistY = 420, hipY = 520;
  double handAngL = 0, handAngR = 0;  // fist direction (radians, 0 = down)
  bool fistL = false, fistR = false;
};
Skeleton Stand(const Build& b);  // relaxed, arms down (portraits)

// ---- The context a character is painted in -------------------------------
struct Ctx {
  Canvas c;
  const cast::Look* look = nullptr;
  Face face;
  Build build;
  Skeleton sk;
  Expr ex;
  Hair hair;
  bool figure = false;  // status figure (knees up) rather than a portrait
  Ink skin;
  Ink Of(Hex h) const { return InkOf(h); }
};

// Body parts.
void DrawNeck(Ctx& x);
void DrawLegs(Ctx& x, const Ink& trousers, const Ink& boots, double bootTop = 0.55);
// A torso garment from the shoulders to length (y), flaring to hem half width.
void DrawTorso(Ctx& x, const Ink& ink, double length, double hemFlare = 0, const Cel& cel = Cel{});
// An arm (sleeve from the shoulder down to sleeveEnd along the arm 0..1, bare skin beyond) and its hand.
void DrawArm(Ctx& x, bool left, const Ink& sleeve, double sleeveEnd = 1.0, double puff = 0, const Ink* cuff = nullptr);
void DrawHand(Ctx& x, bool left, const Ink* glove = nullptr);
// A fist gripping something at `at`, knuckles across the angle's direction (0 = up).
void DrawHandFist(Ctx& x, P at, double angle, double r, const Ink* glove = nullptr);
void DrawBelt(Ctx& x, double y, const Ink& ink, double width = 22, Hex buckle = 0);
// A V or round neckline of the given ink over the torso (shirt showing).
void DrawNeckline(Ctx& x, const Ink& ink, double depth, double width, bool round = false);
// A cape behind the body.
void DrawCape(Ctx& x, const Ink& outside, const Ink& lining, double length, double width);
void DrawPauldron(Ctx& x, bool left, const Ink& ink, double size, int plates = 2);
void DrawScarf(Ctx& x, const Ink& ink, double tail);
void DrawCoatTails(Ctx& x, const Ink& ink, double from, double to, double flare, bool split = true);

// Props (user units, positioned anywhere).
void Blade(Canvas& c, P hilt, double angle, double length, double width, const Ink& metal, const Ink& guard,
           const Ink& grip, Hex gem = 0, bool curved = false);
void Shaft(Canvas& c, P a, P b, double r, const Ink& wood);
void SpearHead(Canvas& c, P base, double angle, double length, double width, const Ink& metal, bool winged = false);
// A single blade faces the shaft's right, or its left when mirrored.
void AxeHead(Canvas& c, P at, double angle, double size, const Ink& metal, bool doubleBlade, bool crescent,
             bool mirrored = false);
void Bow(Canvas& c, P grip, double angle, double length, const Ink& wood, Hex stringColour, bool glow = false);
void Gem(Canvas& c, P at, double r, Hex colour);
void Star(cairo_t* cr, P c, double ro, double ri, int n, double rot = 0);

// ---- A character, described once ----------------------------------------
struct Person {
  std::string stem;
  Face face;
  Build build;
  std::function<void(Hair&)> hair;
  std::function<void(Ctx&)> back;       // behind the body: capes, hoods, hat brims
  std::function<void(Ctx&)> body;       // clothes and arms, over the neck
  std::function<void(Ctx&)> faceExtra;  // beards, scars, marks over the features
  std::function<void(Ctx&)> front;      // over the hair: hats, helmets, glasses
  // Status figures only.
  std::function<void(Skeleton&)> pose;
  std::function<void(Ctx&)> weaponBack, weaponFront;
};

// Status figures stand knees down in their 600x675 frame. The status sheet
// writes its name, support, level, stats, orb rows and help lines over the
// frame's top band and its left side, the rim of its arts panel stands at the
// frame's x 506 and its carousel runs along the foot: each figure is set into
// the room those leave, shrunk only as far as it must be (a figure too wide
// for the narrow room beside the orb rows may stand higher instead, its shins
// running on), and fades out above the carousel.
inline constexpr double kFigureScale = 0.5;  // frame pixels per head unit, before any shrinking
// Paints a figure (drawn for the whole frame) into the room the sheet leaves;
// a figure that cannot be made to fit fails the picture named.
void PaintInFigureFrame(cairo_t* cr, const std::string& name, const std::function<void(cairo_t*)>& paint);
void PaintPerson(cairo_t* cr, const Person& p, const Expr& e, bool figure);
void PaintPortrait(cairo_t* cr, const Person& p, const Expr& e);  // 480x600
void PaintFigure(cairo_t* cr, const Person& p);                   // 600x675

}  // namespace assetgen::fig
