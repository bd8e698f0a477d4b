#pragma once
// The battle-pose kit: a small posable skeleton (hip, lean, feet and hands
// placed by hand, knees and elbows solved), cel-shaded limb and body shapes,
// weapons, shields and motion effects. Every battle pose is one Pose handed to
// DrawHuman (or a monster painter built from the same shapes), so 160-odd
// frames keep one look and the three attack frames read as one motion.
//
// Figure space: origin on the ground under the figure, x grows to the right
// (backwards: every figure faces left), y grows downwards, a default human is
// about 150 units tall. The frame maps it to x 120, y 188 at Kit::scale.
#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "pictures/cast_palette.h"

namespace assetgen::pose {

using cast::Hex;

// ---- Geometry ----------------------------------------------------------------
struct P {
  double x = 0, y = 0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(P a, double k) { return {a.x * k, a.y * k}; }
double Len(P a);
P Norm(P a);
P Dir(double deg);                  // screen angle: 0 right, 90 down, 180 left (forwards)
P Rot(P a, double deg);             // rotated about the origin
P Lerp(P a, P b, double t);
double AngleOf(P a);                // degrees

// ---- Colours -----------------------------------------------------------------
// A surface: its lit colour, its cel shadow and its outline.
struct Mat {
  Hex base = 0, shade = 0, line = 0;
};
Mat M(Hex base);                    // shade and outline by the cast's rules
Mat M(cast::Skin s);
Mat Shiny(Hex base);                // metal: the same, lit a touch brighter
void SetHex(cairo_t* cr, Hex c, double alpha = 1);

// ---- Paths (each adds to the current path) -----------------------------------
using PathFn = std::function<void(cairo_t*)>;
void Capsule(cairo_t* cr, P a, P b, double ra, double rb);
void EllipsePath(cairo_t* cr, P c, double rx, double ry, double rotDeg = 0);
void Poly(cairo_t* cr, const std::vector<P>& pts);                 // closed, straight
void Smooth(cairo_t* cr, const std::vector<P>& pts, bool closed);  // Catmull-Rom through the points
// Points along the Catmull-Rom curve through pts (per segments each).
std::vector<P> SampleSmooth(const std::vector<P>& pts, int per = 8);
// pts given in a local frame at origin o, rotated by deg.
std::vector<P> Place(const std::vector<P>& pts, P o, double deg, double sx = 1, double sy = 1);

// ---- Ink: cel-shaded painting in figure space --------------------------------
class Ink {
 public:
  Ink(cairo_t* cr, double scale) : cr(cr), s(scale) {}
  cairo_t* cr;
  double s;  // pixels per figure unit; outlines stay 2 px whatever it is

  // Lit fill, a shadow crescent on the lower right (depth units), 2 px outline.
  void Part(const PathFn& path, const Mat& m, double depth = 3);
  // The same without an outline (inner panels, folds).
  void Cel(const PathFn& path, const Mat& m, double depth = 3);
  void Flat(const PathFn& path, Hex c, double alpha = 1);
  void Line(const PathFn& path, Hex c, double px, double alpha = 1);
  void Outline(const PathFn& path, Hex c, double px = 2);
  // One soft highlight (hair and metal).
  void Shine(P c, double rx, double ry, double rotDeg, Hex base, double alpha = 0.55);
};

// ---- Effects -----------------------------------------------------------------
// A swing trail: a crescent around c from angle a0 to a1 (degrees, the trail
// thickens toward a1, where the weapon is now).
void Swoosh(Ink& k, P c, double r, double a0, double a1, double thick, Hex col, double alpha);
// Straight speed lines behind a thrust travelling in direction deg.
void Streaks(Ink& k, P tip, double deg, double len, int n, double spread, Hex col, double alpha);
void Glow(Ink& k, P c, double r, Hex col, double alpha);
void Sparkle(Ink& k, P c, double r, Hex col, double alpha, double rotDeg = 0);
void GroundShadow(Ink& k, double rx, double cx = 0);
// A tapering strand (tentacle, tail, whip) along the curve through the
// centre points, w0 wide at the root and w1 at the tip.
void Strand(Ink& k, const std::vector<P>& centre, double w0, double w1, const Mat& m, double depth = 2);

// ---- The skeleton ------------------------------------------------------------
struct Pose {
  P hip{2, -74};          // hip centre
  double lean = 3;        // torso lean, degrees forward (+) or back (-)
  double tilt = 0;        // head tilt on the torso, degrees forward
  P footF{-15, 0}, footN{16, 0};   // far (front) and near (back) foot: ground contact
  P handF{-14, -88}, handN{12, -82};
  P elbowF{0.2, 1}, elbowN{0.6, 1};  // the way each elbow bends
  double weapon = -120;   // near hand's weapon axis, screen degrees
  double offhand = 0;     // far hand's item tilt (shield, bow), degrees
  double grip2 = 0;       // two-handed: the far hand sits this far along the weapon axis
  double flutter = 0.2;   // 0 still .. 1 hard motion: capes, hair, scarves trail further
  int mouth = 0;          // 0 set, 1 open (a shout), 2 grim
  bool heelUpN = false, heelUpF = false;  // a foot pushing off
  double bowDraw = 0;     // bows: 0 slack string, 1 pulled to the far hand
  bool arrow = false;     // bows: an arrow on the string
};

struct Joints {
  double torsoDeg = 0, headDeg = 0;  // the torso axis (hip to neck) and head up-axis
  P hip, neck, headC;
  P shN, shF, elN, elF, hN, hF;
  P hipN, hipF, knN, knF, anN, anF;
  P footN, footF;
  // A point in the torso's own frame (x right/back, y down, origin at the hip).
  P T(double x, double y) const;
  // A point in the head's frame (origin at the head centre).
  P H(double x, double y) const;
};

struct Build {
  double torso = 42, neck = 5, headR = 13;
  double thigh = 37, shin = 34, upperArm = 25, foreArm = 23;
  double shoulder = 18, waist = 12.5, hips = 13.5;  // half widths
  double armR = 6.6, legR = 9.0;                       // limb radii at the root
};

Joints Solve(const Pose& p, const Build& b);

// ---- Weapons, shields --------------------------------------------------------
enum class Arm {
  None, Sword, Sabre, Greatsword, Knife, Axe, GreatAxe, TwinAxe, Spear, Lance, Halberd, Staff, Bow, Flask
};
struct Weapon {
  Arm kind = Arm::None;
  double len = 0;         // blade or shaft length past the grip (0: the kind's default)
  Mat blade = M(0xC8CED8), haft = M(0x6B4A2E), trim = M(0x9A8A6A);
  Hex gem = 0;            // pommel or staff crystal (0: none)
};
double Reach(const Weapon& w);  // the axis length from the grip to the tip
// Draws a hand weapon with its grip at g, axis at deg.
void DrawWeapon(Ink& k, const Weapon& w, P g, double deg);
// The bow in the far hand, its string pulled to the near hand (draw = 0 slack).
void DrawBow(Ink& k, const Weapon& w, P grip, double deg, P pull, double draw, bool arrow);
void DrawArrow(Ink& k, P nock, double deg, double len, const Weapon& w);

enum class Shield { None, Round, Rect, Kite, Buckler, Tower };
struct ShieldLook {
  Shield kind = Shield::None;
  Mat face = M(0x7A5A3A), rim = M(0x6E737C);
  Hex emblem = 0;         // a mark on the face (0: a plain boss)
  double size = 1;
};
void DrawShield(Ink& k, const ShieldLook& s, P c, double deg);

// ---- Dress -------------------------------------------------------------------
struct Kit;
using Hook = std::function<void(Ink&, const Joints&, const Pose&, const Kit&)>;

struct Kit {
  double scale = 1;        // 1: a 150 px human
  double bulk = 1;         // body and limb widths
  Build build;
  Mat skin = M(cast::S2);
  Mat upperArm, foreArm, hand;       // sleeve, cuff or bracer, bare hand or glove
  Mat thigh, shin, boot;
  double bootTop = 0.5;    // boot height along the shin (0 shoe .. 1 to the knee)
  Mat torso;
  Mat skirt;
  double skirtLen = 0;     // tunic or coat below the belt, units from the hip (0: none)
  double skirtFlare = 4;
  Mat belt;
  bool hasBelt = true;
  double robe = 0;         // > 0: a robe to the ankles over both legs (hem lift from the ground)
  Mat robeMat;
  Mat pauldron;            // shoulder plate on the near arm (base 0: none)
  double pauldronR = 8;
  Weapon weapon;           // in the near hand (a bow too: the far hand draws its string)
  Weapon offWeapon;        // in the far hand (staff, second knife)
  ShieldLook shield;       // on the far hand
  bool farFist = true, nearFist = true;
  bool drawArms = true;    // false: a hook draws whatever serves as arms
  double handScale = 1;    // fists against the arm's width (wide sleeves, small hands)
  bool badge = false;      // the player camp's badge on the chest
  Hook back;               // behind everything: capes, tails, quivers
  Hook chest;              // over the torso: plates, sashes, straps
  Hook head;               // the whole head above the neck
  Hook front;              // last: effects, glows
  Hook overLegs;           // over the legs, under the torso: coat tails, loincloths
};

void DrawHuman(cairo_t* cr, const Kit& kit, const Pose& pose);

// Frame setup shared by every pose painter: clears and maps figure space.
Ink BeginFrame(cairo_t* cr, double scale);

// ---- Heads -------------------------------------------------------------------
// The head's skin shape (3/4 view to the left) in the head frame.
void HeadShape(cairo_t* cr, const Joints& j, double r);
void DrawHeadBase(Ink& k, const Joints& j, const Kit& kit);
// Two eyes in the 3/4 view; mood 0 calm, 1 fierce (lowered brows), 2 closed.
void DrawEyes(Ink& k, const Joints& j, Hex iris, Hex brow, int mood);
void DrawMouth(Ink& k, const Joints& j, int mouth, Hex lip);
// A hair mass in head-frame points (filled, shaded, with a highlight).
void HairMass(Ink& k, const Joints& j, const std::vector<P>& pts, const Mat& m, bool shine = true);
// Parts of the head frame to world, for hooks.
std::vector<P> HeadPts(const Joints& j, const std::vector<P>& pts);
std::vector<P> TorsoPts(const Joints& j, const std::vector<P>& pts);

// A named face: head, ear, eyes (fierce brows when asked), mouth by the pose.
void DrawFace(Ink& k, const Joints& j, const Pose& p, const Kit& kit, Hex iris, Hex brow, bool fierce);
// Cloth tails trailing back from root (scarves, headbands, sashes).
void Tails(Ink& k, P root, double len, double width, double flutter, const Mat& m, int n = 2, double droop = 1);
// A cape from the shoulders, streaming back as the figure moves; len 0..1
// (1: to the ground). The lining shows along the trailing edge.
void Cape(Ink& k, const Joints& j, const Pose& p, double len, const Mat& outside, const Mat& lining);

// The player badge: an azure rhombus with a gold rim.
void DrawBadge(Ink& k, P c, double r);

// ---- Motion ------------------------------------------------------------------
// The weapon styles whose frames the kit knows.
enum class Style {
  SwordShield, Sword, AxeShield, Axe, HeavyAxe, Spear, SpearShield, Bow, Magic, Flask, Knife, Halberd, Lance
};
// frame: -2 standing, -1 defending, 0 wind-up, 1 strike, 2 follow-through.
Pose Motion(Style s, int frame);
inline constexpr int kStand = -2, kDefend = -1;

// The effect that goes with a style's frame (swing trail, speed lines, glow),
// drawn over the figure. kit gives the weapon reach.
void MotionFx(Ink& k, Style s, int frame, const Joints& j, const Pose& p, const Kit& kit);

// The style's effect as a kit hook.
Hook FxHook(Style s, int frame);

// ---- Registration ------------------------------------------------------------
using FramePainter = std::function<void(cairo_t*, int frame)>;
// BattleCharacter_<stem>0 and 1 (stand, defend).
void AddStandDefend(const std::string& stem, const FramePainter& paint);
// BattleCharacter_<stem><word>0..2.
void AddAttack(const std::string& stem, const std::string& word, const FramePainter& paint);
// Both: a full set of one weapon word.
void AddSet(const std::string& stem, const std::string& word, const FramePainter& paint);

}  // namespace assetgen::pose
