#pragma once
// The strategy map's picture. The base picture (ground, routes, spot tiles) is
// painted once into the scene's cache; every frame then draws it and puts the
// live layer on top: cursor marker, trap-darkened tiles, party markers, the
// pop-up menus, the heal sparkles, the overlay of the cursor state (route
// arrows, battle confirmation, phase banner, mission start), the key guide and
// the high-speed icon. Drawing only reads the map; it writes nothing but the
// scene's cached pictures.
//
// The placement rules are plain functions beside the drawing, so they can be
// checked without a renderer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/effect.h"
#include "map/mapflow.h"  // the timed states' lengths
#include "map/model/globalmapscene.h"
#include "map/model/mapinfo.h"
#include "platform/image.h"
#include "rules/party.h"
#include "shell/util.h"

namespace vs {

// The heal sparkle: six stars, each a 9-frame strip, frames of 3 ticks,
// starts 4 ticks apart.
constexpr int64 StarNum = 6;
constexpr int64 StarFrame = 3;
constexpr int64 StarDelay = 4;
constexpr int64 MapHealEffectNum = 9;
constexpr int64 MapHealEffectWidth = 13;

// One frame of the map scene; the map's driver calls it from its Draw.
void DrawGlobalMapScene(GlobalMapScene& m, platform::Image& screen);


// The cached base picture, painted on first need.
platform::Image& GetBaseScreen(GlobalMapScene& m);
// (Re)makes the four cached pictures and paints the base picture.
void InitBaseScreen(GlobalMapScene& m);

// One spot tile centred on the spot, at half brightness when blackened.
void DrawVertex(const Vertex& v, platform::Image& screen, bool blackened);
// The tile a spot shows: start, goal, strong, or plain, in that precedence.
std::string VertexTipName(const Vertex& v);

// The arrows along every route out of the chosen party's spot.
void DrawDestinationIndicators(GlobalMapScene& m, platform::Image& screen);
// The two arrows on one route, at one and two thirds of its length.
void DrawTriangles(GlobalMapScene& m, platform::Image& screen, int sx, int sy, int ex, int ey, bool isDest);
// Arrow i (1 or 2) of a route is dark when the route is not the chosen one,
// and on the chosen route while the 100-tick cycle passes over it.
bool RouteArrowDimmed(int i, int64 clock, bool isDest);

// The route strip from spot a toward spot b: the transform of the w x h
// strip picture, stretched to the distance between the spots.
platform::GeoM EdgeTransform(const Vertex& a, const Vertex& b, int w, int h);

// Whether spot i shows the cursor marker this frame.
bool ShowsCursorMarker(const MapInfo& m, int64 i);

// A party marker as the frame draws it: the party, its picture's top-left
// corner after scaling, the scale and whether it is darkened (moved).
struct PartyMarker {
  const Party* party = nullptr;
  double x = 0, y = 0;
  double scale = 1;
  bool darkened = false;
};
// The size of a party's marker picture.
struct MarkerSize {
  int w = 0, h = 0;
};
using MarkerSizeOf = MarkerSize (*)(const Party& p);
// The size of the party's loaded marker picture.
MarkerSize LoadedMarkerSize(const Party& p);
// How a screen shows the parties: in play (the map itself, and the scenes
// drawn over it), with the cursor's chosen, moving or confirming party and
// the moved ones darkened; or as they stand (the pre-sortie menu), every
// party fanned out on its spot and none darkened.
enum class MarkerView { InPlay, AsTheyStand };
// Every party marker in drawing order, the last on top. In play the camp
// after the acting one comes first and the acting camp last; as they stand
// the spots go in order. Within a spot index 0 is on top but a boss party is
// above the others, and in play the chosen party above all of its spot.
std::vector<PartyMarker> PartyMarkers(MapInfo& m, MarkerSizeOf sizeOf = LoadedMarkerSize,
                                      MarkerView view = MarkerView::InPlay);
// Draws the markers of PartyMarkers: every screen that shows a map's parties
// draws them through here, so a spot looks the same on each.
void DrawPartyMarkers(MapInfo& m, platform::Image& screen, MarkerView view = MarkerView::InPlay);

// The phase banner at clock t: the two halves sliding in, shown, fading out.
struct PhaseBannerLook {
  enum Mode { Hidden, Sliding, Plain, Fading } mode = Hidden;
  double upperX = 0, lowerX = 0;  // Sliding: where the halves stand
  float alpha = 1;                // Fading
};
PhaseBannerLook PhaseBannerAt(int64 t);
// The banner picture of a phase.
std::string PhaseBannerName(Camp phase);

// The mission-start animation at clock t.
struct MissionStartLook {
  float dim = 1;  // red, green and blue of the frozen map
  // The band: hidden, revealed or hidden behind the mask at maskX, or plain.
  enum Band { NoBand, Masked, PlainBand } band = NoBand;
  int maskX = 0;
  bool title = false;
  float titleAlpha = 0;
  double titleScale = 1;
};
MissionStartLook MissionStartAt(int64 t);

// The white band revealed through the stripe slide's wide mask standing at
// maskX, worked in scratch (a picture of the screen's size); the mission start
// and the mission-complete scene both wipe it in this way.
void DrawMaskedBand(platform::Image& screen, platform::Image& scratch, int maskX);
// A full-screen telop scaled by scale about the screen's centre, all four
// channels scaled by alpha.
void DrawZoomedTelop(platform::Image& screen, std::string_view name, double scale, float alpha);

// The map's heal sparkle at a spot where a party was healed.
class MapHealEffect : public SceneEffect {
 public:
  MapHealEffect(int64 x, int64 y) : x(x), y(y) {}
  void Draw(platform::Image& screen) override;
  bool IsFinished() const override;
  void Update() override;

  // Where star i stands and which strip frame it shows at the current tick;
  // nothing before it starts or after its last frame.
  struct Star {
    int64 frame = 0;
    double cx = 0, cy = 0;  // centre
  };
  std::optional<Star> StarAt(int64 i) const;

  int64 t = 0;
  int64 x = 0, y = 0;
};

// Appends a heal sparkle at (x, y) to the map's effect list (made on first use).
void AppendMapHealEffect(GlobalMapScene& m, int64 x, int64 y);

}  // namespace vs
