/*
 * Draws the world map each frame. A base picture of the background, stretched route edges and spot
 * tiles is built once and reused; over it come the live layer (cursor markers, trapped spots,
 * party shields, the pop-up menu and effects), then an overlay picked by the cursor state, the
 * operating guide and the high-speed icon. Marker placement, the phase banner and the
 * mission-start animation are worked out as plain values from the map state or its clock
 * (PartyMarkers, PhaseBannerAt, MissionStartAt), and the drawing functions turn those values into
 * draw calls. The scene's baseScreen, maskedImage and darkScreen pictures hold state between
 * frames: the cached base, scratch space for the band's soft edge, and the map frozen at the
 * mission start. The heal sparkle is a scene effect whose stars are timed by its own tick counter.
 */
#include "map/draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/statusplate.h"
#include "data/img.h"
#include "map/guide.h"
#include "map/menu.h"
#include "shell/color.h"
#include "shell/graphicutil.h"
#include "shell/transitionscene.h"

namespace vs {

namespace {

// Indexes the spot list without a range check, so callers pass only indices from a counted loop or
// ones that passed ValidSpot.
const Vertex& SpotAt(const MapInfo& m, int64 i) { return (*m.vertex)[static_cast<size_t>(i)]; }

bool ValidSpot(const MapInfo& m, int64 i) { return i >= 0 && i < m.VertexCount(); }

// dim scales only red, green and blue, never alpha: 1 leaves the picture as it is and 0.5 halves
// its brightness without making it see-through.
void DrawAt(platform::Image& screen, const platform::Image& src, double x, double y, float dim = 1) {
  platform::DrawImageOptions op;
  op.geoM.Translate(x, y);
  op.colorScale.Scale(dim, dim, dim, 1);
  screen.DrawImage(src, op);
}

// A picture copied whole onto a scratch picture of the same size.
void CopyOnto(platform::Image& dst, const platform::Image& src, double x = 0, double y = 0) {
  // Blend::Copy replaces the destination's pixels, alpha included, instead of compositing over
  // them, so whatever the scratch picture held before is gone.
  platform::DrawImageOptions op;
  op.geoM.Translate(x, y);
  op.blend = platform::Blend::Copy;
  dst.DrawImage(src, op);
}

}  // namespace

// --- base picture -----------------------------------------------------------

std::string VertexTipName(const Vertex& v) {
  // The flags are checked in this order, so a spot marked both start and goal shows the start
  // tile.
  if (v.isStart) return std::string(data::StartingVertex);
  if (v.isGoal) return std::string(data::GoalVertex);
  if (v.isStrong) return std::string(data::StrongVertex);
  return std::string(data::Vertex);
}

void DrawVertex(const Vertex& v, platform::Image& screen, bool blackened) {
  // Every tile has the plain tile's size; placement follows that one.
  const platform::Image plain = data::LoadImage(data::Vertex);
  // The division is integer: a 31-pixel-wide tile is shifted 15 pixels left of the spot's x.
  const int64 w = plain.Width(), h = plain.Height();
  // Tiles are centred on the spot; blackened halves their brightness, which is how trapped spots
  // are drawn in the live layer.
  DrawAt(screen, data::LoadImage(VertexTipName(v)), static_cast<double>(v.x - w / 2),
         static_cast<double>(v.y - h / 2), blackened ? 0.5f : 1.f);
}

// Stands the edge picture along the segment a→b. Scaling by d/h makes its height equal to the
// distance, and -w/2 centres its width on the line. The rotation by atan2 - π/2 turns the
// picture's downward axis onto the a→b direction. Example: a=(0,0), b=(30,40), h=10 gives d=50 and
// a vertical scale of 5. An h of 0 or less scales the height to 0, so the edge does not show.
platform::GeoM EdgeTransform(const Vertex& a, const Vertex& b, int w, int h) {
  const double dx = static_cast<double>(b.x - a.x), dy = static_cast<double>(b.y - a.y);
  const double d = std::hypot(dx, dy);
  platform::GeoM g;
  g.Scale(1, h > 0 ? d / h : 0);
  g.Translate(-w / 2.0, h / 2.0);
  g.Rotate(std::atan2(dy, dx) - std::numbers::pi / 2);
  g.Translate(static_cast<double>(a.x), static_cast<double>(a.y));
  return g;
}

// Builds every full-screen picture the scene draws into, and paints the parts that never change
// during a mission onto baseScreen.
void InitBaseScreen(GlobalMapScene& m) {
  m.baseScreen = platform::Image::Create(ScreenWidth, ScreenHeight);
  m.maskedImage = platform::Image::Create(ScreenWidth, ScreenHeight);
  m.upper = platform::Image::Create(ScreenWidth, ScreenHeight / 2);
  m.lower = platform::Image::Create(ScreenWidth, ScreenHeight / 2);
  platform::Image& base = m.baseScreen;
  // An empty background falls back to plain white, so the base never keeps the undefined contents
  // of a new picture.
  if (m.background.IsEmpty()) {
    base.Fill(White);
  } else {
    DrawAt(base, m.background, 0, 0);
  }
  const MapInfo& info = m.mapInfo;
  const platform::Image edge = data::LoadImage(data::Edge);
  for (int64 i = 0; i < info.VertexCount(); ++i) {
    // Starting j at i + 1 tests each unordered pair of spots once, so each link is stretched and
    // drawn a single time.
    for (int64 j = i + 1; j < info.VertexCount(); ++j) {
      if (!info.IsConnected(i, j)) continue;
      platform::DrawImageOptions op;
      op.geoM = EdgeTransform(SpotAt(info, i), SpotAt(info, j), edge.Width(), edge.Height());
      // Linear filtering smooths the stretched and rotated edge, which nearest sampling would
      // leave jagged.
      op.filter = platform::Filter::Linear;
      base.DrawImage(edge, op);
    }
  }
  // Tiles are drawn after all edges so the edges' ends stay hidden under them. None is dimmed
  // here; trap dimming belongs to the live layer.
  for (const Vertex& v : *info.vertex) DrawVertex(v, base, false);
}

platform::Image& GetBaseScreen(GlobalMapScene& m) {
  // An empty baseScreen means it has not been built yet, so clearing that picture makes the next
  // frame rebuild it.
  if (m.baseScreen.IsEmpty()) InitBaseScreen(m);
  return m.baseScreen;
}

// --- live layer -----------------------------------------------------------------

bool ShowsCursorMarker(const MapInfo& m, int64 i) {
  // The destination marker follows chosenDestination in any phase. The spot marker under the
  // cursor shows only during the player's phase.
  switch (m.mapCursorStateType) {
    case FocusDestinationVertex: return i == m.chosenDestination;
    case FocusVertex:
    case FocusParty: return i == m.chosenVertex && m.phase == Player;
    default: return false;
  }
}

// PartyMarkers takes the size function as a parameter; this one measures the party's loaded tip
// picture.
MarkerSize LoadedMarkerSize(const Party& p) {
  const platform::Image tip = p.GetTipImage();
  return {tip.Width(), tip.Height()};
}

namespace {

// The markers of spot j, whose parties are here, in drawing order, the last on top.
void AppendSpotMarkers(const MapInfo& m, int64 j, const std::vector<Party*>& here, MarkerSizeOf sizeOf,
                       MarkerView view, std::vector<PartyMarker>& out) {
  const bool inPlay = view == MarkerView::InPlay;
  const MapCursorStateType state = m.mapCursorStateType;
  // In these two states the chosen party's shield is drawn enlarged on its own spot and kept
  // apart, so it ends up above all others.
  const bool chosenEnlarged = state == FocusParty || state == FocusDestinationVertex;
  const Vertex& v = SpotAt(m, j);
  const int64 n = static_cast<int64>(here.size());
  const bool cursorSpot = inPlay && j == m.chosenVertex;
  std::optional<PartyMarker> enlarged;
  std::vector<PartyMarker> spot;
  // Walking from the last party to the first, then pushing, puts party 0 last in the list, and so
  // on top.
  for (int64 index = n - 1; index >= 0; --index) {
    const Party* p = here[static_cast<size_t>(index)];
    const MarkerSize s = sizeOf(*p);
    const int64 w = s.w, h = s.h;
    // Only the in-play view darkens parties that have already moved.
    PartyMarker mk{p, 0, 0, 1, inPlay && p->hasMoved};
    const bool chosen = cursorSpot && index == m.chosenParty;
    if (chosen && chosenEnlarged) {
      mk.scale = 1.5;
      // The shield is scaled by 1.5 with its bottom centred on the spot, plus one pixel. Example:
      // w=h=32 at spot (100,200) gives x=77, y=152.
      mk.x = static_cast<double>(v.x) - 0.5 * w * 1.5 + 1;
      mk.y = static_cast<double>(v.y) - h * 1.5;
      enlarged = mk;
      continue;
    }
    if (chosen && state == PartyMoving && ValidSpot(m, m.chosenDestination)) {
      // The marker's bottom centre slides along the route.
      const Vertex& d = SpotAt(m, m.chosenDestination);
      // Linear travel from the spot to the destination over MovingTime ticks; the whole position
      // is worked out before the conversion to double.
      mk.x = static_cast<double>(v.x + (d.x - v.x) * m.clock / MovingTime - w / 2);
      mk.y = static_cast<double>(v.y + (d.y - v.y) * m.clock / MovingTime - h);
    } else if (chosen && state == BattleConfirmation && ValidSpot(m, m.chosenDestination)) {
      // The mover already stands, enlarged, on the contested spot.
      const Vertex& d = SpotAt(m, m.chosenDestination);
      mk.scale = 1.5;
      mk.x = static_cast<double>(d.x) - 0.5 * w * 1.5;
      mk.y = static_cast<double>(d.y) - h * 1.5;
    } else {
      // Fanned out by half a marker per party, centred on the spot.
      mk.x = static_cast<double>((2 * index - n + 1) * w / 4 - w / 2 + v.x + 1);
      mk.y = static_cast<double>(v.y - h);
    }
    spot.push_back(mk);
  }
  // A boss's shield stands in front of the others on its spot, so its
  // crown is never hidden behind a plain shield.
  std::stable_partition(spot.begin(), spot.end(), [](const PartyMarker& mk) { return !mk.party->isBoss; });
  out.insert(out.end(), spot.begin(), spot.end());
  // The enlarged shield goes after the whole spot, above even the bosses.
  if (enlarged) out.push_back(*enlarged);
}

}  // namespace

std::vector<PartyMarker> PartyMarkers(MapInfo& m, MarkerSizeOf sizeOf, MarkerView view) {
  std::vector<PartyMarker> out;
  if (view == MarkerView::AsTheyStand) {
    // No camp acts: the spots simply in order.
    for (int64 j = 0; j < m.VertexCount(); ++j) AppendSpotMarkers(m, j, m.GetPartyListAt(j), sizeOf, view, out);
    return out;
  }
  // The camps are visited as phase+1, phase+2 and then phase itself (k=2 gives phase+3 mod 3), so
  // the acting camp's shields are drawn last. Example: phase 1 visits 2, 0, 1.
  for (int64 k = 0; k < 3; ++k) {
    const int64 camp = (static_cast<int64>(m.phase) + k + 1) % 3;
    for (int64 j = 0; j < m.VertexCount(); ++j) {
      const std::vector<Party*> here = m.GetPartyListAt(j);
      // A spot is put with the camp of its first party; empty spots are skipped, and spots whose
      // first party's camp is outside 0 to 2 are never drawn in this view.
      if (here.empty() || here.front()->camp != camp) continue;
      AppendSpotMarkers(m, j, here, sizeOf, view, out);
    }
  }
  return out;
}

void DrawPartyMarkers(MapInfo& m, platform::Image& screen, MarkerView view) {
  for (const PartyMarker& mk : PartyMarkers(m, LoadedMarkerSize, view)) {
    platform::DrawImageOptions op;
    // Scaling before translating makes (x, y) the top-left corner of the scaled shield.
    op.geoM.Scale(mk.scale, mk.scale);
    op.geoM.Translate(mk.x, mk.y);
    if (mk.darkened) op.colorScale.Scale(0.5f, 0.5f, 0.5f, 1);
    screen.DrawImage(mk.party->GetTipImage(), op);
  }
}

namespace {

void DrawLiveSpots(GlobalMapScene& m, platform::Image& screen) {
  const MapInfo& info = m.mapInfo;
  const platform::Image cursor = data::LoadImage(data::Destination);
  for (int64 i = 0; i < info.VertexCount(); ++i) {
    const Vertex& v = SpotAt(info, i);
    // The cursor marker goes under the tile, so the tile stays readable on top of it.
    if (ShowsCursorMarker(info, i)) {
      DrawAt(screen, cursor, static_cast<double>(v.x - cursor.Width() / 2),
             static_cast<double>(v.y - cursor.Height() / 2));
    }
    // Each tile is drawn again over its copy in the base picture, so a trapped spot's
    // half-brightness version replaces the plain one.
    DrawVertex(v, screen, v.IsTrapped());
  }
}

}  // namespace

// --- route arrows -----------------------------------------------------------------

bool RouteArrowDimmed(int i, int64 clock, bool isDest) {
  // Arrows off the destination are always dim. On the destination, arrow i dims when i equals the
  // cycle value. Clock 10–19 gives 1 and clock 20–29 gives 2, so the two arrows blink in turn; the
  // other values (3 to 10) dim neither.
  return !isDest || i == ((clock / 10 + 9) % 10) + 1;
}

void DrawTriangles(GlobalMapScene& m, platform::Image& screen, int sx, int sy, int ex, int ey, bool isDest) {
  const platform::Image arrow = data::LoadImage(data::RouteCursor);
  const double theta = std::atan2(ey - sy, ex - sx);
  for (int i = 1; i <= 2; ++i) {
    // The two arrows sit at a third and two thirds of the way along, truncated toward zero.
    // Example: from x=0 to x=100 they sit at 33 and 66.
    const double px = sx + std::trunc(i / 3.0 * (ex - sx));
    const double py = sy + std::trunc(i / 3.0 * (ey - sy));
    platform::DrawImageOptions op;
    // The arrow is centred on the origin, enlarged by 1.5, turned to the route's direction and
    // then moved to its point, so it rotates about its own centre.
    op.geoM.Translate(-arrow.Width() / 2.0, -arrow.Height() / 2.0);
    op.geoM.Scale(1.5, 1.5);
    op.geoM.Rotate(theta);
    op.geoM.Translate(px, py);
    // The dim colour also halves alpha, so dimmed arrows are both darker and see-through.
    if (RouteArrowDimmed(i, m.mapInfo.clock, isDest)) op.colorScale = {0.125f, 0.125f, 0.125f, 0.5f};
    screen.DrawImage(arrow, op);
  }
}

void DrawDestinationIndicators(GlobalMapScene& m, platform::Image& screen) {
  MapInfo& info = m.mapInfo;
  const Party* p = info.GetChosenParty();
  // The routes start from the chosen party's place, or from the cursor's spot when no party is
  // chosen; an invalid start draws no arrows.
  const int64 source = p ? p->place : info.chosenVertex;
  if (!ValidSpot(info, source)) return;
  const Vertex& s = SpotAt(info, source);
  for (int64 j : info.GetNextVertex(source)) {
    const Vertex& e = SpotAt(info, j);
    DrawTriangles(m, screen, static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(e.x),
                  static_cast<int>(e.y), j == info.chosenDestination);
  }
}

// --- battle confirmation --------------------------------------------------------

namespace {

void DrawBattleConfirmation(GlobalMapScene& m, platform::Image& screen) {
  const MapInfo& info = m.mapInfo;
  const BattleConfirmationState& cs = info.confirmationState;
  platform::DrawImageOptions op;
  // The confirmation window uses the shared window opacity; its picture depends on whether the
  // player attacks or defends.
  ApplyWindowOpacity(op);
  screen.DrawImage(data::LoadImage(info.phase == Player ? data::AttackConfirm : data::DefendConfirm), op);
  if (cs.enemyParty) {
    const Party& e = *cs.enemyParty;
    for (size_t i = 0; i < e.member.size(); ++i) {
      // Enemy members are on the left at x=270 and the player's party on the right at x=710, one
      // row per member, 50 pixels apart from y=110.
      DrawStatus(*e.member[i], screen, 270, static_cast<int>(110 + 50 * i), e.camp);
    }
  }
  // chosenParty is checked against the list's size and for a null entry before use, so an unset or
  // stale index draws no player column.
  if (cs.chosenParty >= 0 && cs.chosenParty < static_cast<int64>(cs.playerParty.size()) &&
      cs.playerParty[static_cast<size_t>(cs.chosenParty)]) {
    const Party& q = *cs.playerParty[static_cast<size_t>(cs.chosenParty)];
    for (size_t i = 0; i < q.member.size(); ++i) {
      const int y = static_cast<int>(110 + 50 * i);
      DrawStatus(*q.member[i], screen, 710, y, q.camp);
      const int64 row = static_cast<int64>(i);
      // cs.chosen counts member rows from 1: chosen 2 outlines row 1 at y=160. The value 0 is
      // reserved for the button box drawn at the end.
      if (cs.chosen == row + 1) {
        DrawRectangle(screen, 710, y, 300, 48, 2, Vermilion);
      } else if (cs.isChosenFirst && cs.firstChosen == row) {
        DrawRectangle(screen, 710, y, 300, 48, 2, LightGreen);
      }
    }
  }
  if (cs.chosen == 0) DrawRectangle(screen, 850, 380, 160, 40, 2, Vermilion);
}

}  // namespace

// --- phase banner ---------------------------------------------------------------

PhaseBannerLook PhaseBannerAt(int64 t) {
  PhaseBannerLook look;
  const int64 slideEnd = PhaseChangingSlideInTime;
  const int64 shownEnd = slideEnd + PhaseChangingDisplayTime;
  const int64 fadeEnd = shownEnd + PhaseChangingFadeOutTime;
  // Before the start and from fadeEnd on, the look stays as default-constructed.
  if (t < 0) return look;
  if (t < slideEnd) {
    // f runs from 0 to just under 1. The upper half slides in from the left (upperX from
    // -ScreenWidth to 0) and the lower half from the right (lowerX from +ScreenWidth to 0); at
    // f=0.5, upperX is -ScreenWidth/2.
    const double f = static_cast<double>(t) / static_cast<double>(slideEnd);
    look.mode = PhaseBannerLook::Sliding;
    look.upperX = (f - 1) * ScreenWidth;
    look.lowerX = (1 - f) * ScreenWidth;
  } else if (t < shownEnd) {
    look.mode = PhaseBannerLook::Plain;
  } else if (t < fadeEnd) {
    look.mode = PhaseBannerLook::Fading;
    // Alpha falls linearly from 1 at shownEnd to just above 0 on the last tick of the fade.
    look.alpha = static_cast<float>(1 - static_cast<double>(t - shownEnd) / static_cast<double>(PhaseChangingFadeOutTime));
  }
  return look;
}

std::string PhaseBannerName(Camp phase) {
  switch (phase) {
    case Player: return std::string(data::PlayerPhaseTelopImage);
    case Enemy: return std::string(data::EnemyPhaseTelopImage);
    // Any camp other than Player and Enemy gets the third force's banner.
    default: return std::string(data::OtherPhaseTelopImage);
  }
}

namespace {

void DrawPhaseBanner(GlobalMapScene& m, platform::Image& screen) {
  const PhaseBannerLook look = PhaseBannerAt(m.mapInfo.clock);
  if (look.mode == PhaseBannerLook::Hidden) return;
  const platform::Image banner = data::LoadImage(PhaseBannerName(m.mapInfo.phase));
  if (look.mode == PhaseBannerLook::Sliding) {
    // The halves straight from the banner: the slide's steps (a third of a
    // pixel) never put a pixel's centre on a texel's edge, so no copy is needed.
    const int half = ScreenHeight / 2;
    DrawAt(screen, banner.SubImage({0, 0, ScreenWidth, half}), look.upperX, 0);
    DrawAt(screen, banner.SubImage({0, half, ScreenWidth, ScreenHeight}), look.lowerX, half);
    return;
  }
  // Plain and fading frames draw the whole banner with look.alpha; only the fading branch of
  // PhaseBannerAt changes that value.
  platform::DrawImageOptions op;
  op.colorScale.ScaleAlpha(look.alpha);
  screen.DrawImage(banner, op);
}

}  // namespace

// --- mission start --------------------------------------------------------------

MissionStartLook MissionStartAt(int64 t) {
  MissionStartLook look;
  const double td = static_cast<double>(t);
  const int64 dimEnd = MissionStartingBlackingTime;                              // 30
  const int64 fadeInEnd = dimEnd + MissionStartingTitleFadeTime;                 // 60
  const int64 shownEnd = fadeInEnd + MissionStartingTitleDisplayTime;            // 105
  const int64 fadeOutEnd = shownEnd + MissionStartingTitleFadeTime;              // 135
  const double span = static_cast<double>(MissionStartingBlackingTime);
  if (t < dimEnd) {
    // Dims the map from 255/255 toward 127/255 over the first 30 ticks, in steps of 1/255. At
    // t=29, trunc(-123.7)=-123 gives 132/255.
    look.dim = static_cast<float>((255 + std::trunc(-128 * std::min(td / span, 1.0))) / 255);
  } else if (t <= fadeOutEnd) {
    // The map stays at half brightness up to and including tick 135.
    look.dim = 0.5f;
  } else {
    // After tick 135 the brightness climbs back over another 30 ticks: t=136 gives 131/255, and
    // from t=165 on it stays at 255/255.
    look.dim = static_cast<float>((127 + std::trunc(128 * std::min((td - fadeOutEnd) / span, 1.0))) / 255);
  }
  const double fade = static_cast<double>(MissionStartingTitleFadeTime);
  if (t >= dimEnd && t < fadeInEnd) {
    const double p = std::min((td - dimEnd) / fade, 1.0);
    look.band = MissionStartLook::Masked;
    // During ticks 30–59 the mask slides right from 0 toward 1340 while the title fades in and
    // shrinks from 1.5 to 1. Example: t=45 gives p=0.5, maskX 670, alpha 127/255 and scale 1.25.
    look.maskX = static_cast<int>(std::trunc(1340 * p));
    look.title = true;
    look.titleAlpha = static_cast<float>(std::trunc(255 * p) / 255);
    look.titleScale = 1.5 - 0.5 * p;
  } else if (t >= fadeInEnd && t < shownEnd) {
    look.band = MissionStartLook::PlainBand;
    look.title = true;
    look.titleAlpha = 1;
    look.titleScale = 1;
  } else if (t >= shownEnd && t < fadeOutEnd) {
    const double p = std::min((td - shownEnd) / fade, 1.0);
    look.band = MissionStartLook::Masked;
    // During ticks 105–134 the mask comes in from -1340 toward 0 while the title fades out and
    // grows from 1 to 1.5; from tick 135 on neither band nor title is set.
    look.maskX = -(1340 - static_cast<int>(std::trunc(1340 * p)));
    look.title = true;
    look.titleAlpha = static_cast<float>((255 + std::trunc(-255 * p)) / 255);
    look.titleScale = 1 + 0.5 * p;
  }
  return look;
}

namespace {

// The rows of the band picture that hold any pixel, read once.
platform::Rect BandRows(const platform::Image& band) {
  // Function-local statics keep the first successful measurement for the rest of the process. An
  // empty band returns the stored rows without setting measured, so a later call tries again.
  static platform::Rect rows;
  static bool measured = false;
  if (measured || band.IsEmpty()) return rows;
  const std::vector<std::uint8_t> px = band.ReadPixels();
  const int w = band.Width(), h = band.Height();
  int y0 = h, y1 = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The bytes are read as four per pixel with alpha fourth. Each row stops at its first pixel
      // that is not fully transparent, which is enough to know the row is used.
      if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] == 0) continue;
      y0 = std::min(y0, y);
      y1 = std::max(y1, y + 1);
      break;
    }
  }
  // Example: used rows 300 to 419 give Rect{0, 300, w, 420}. A band with no visible pixel gives an
  // empty Rect, and nothing is drawn.
  rows = y0 < y1 ? platform::Rect{0, y0, w, y1} : platform::Rect{};
  measured = true;
  return rows;
}

}  // namespace

void DrawMaskedBand(platform::Image& screen, platform::Image& scratch, int maskX) {
  const platform::Image band = data::LoadImage(data::TelopBack);
  // Only the band's rows are worked: elsewhere the band picture is
  // transparent and so is the result.
  const platform::Rect rows = BandRows(band);
  if (rows.Empty()) return;
  // The band shows through the scratch picture's alpha: white (whole) beside
  // the mask, none under its clear part, and the mask's own alpha only along
  // its soft edge. Only that edge is worked in the scratch picture.
  const int maskW = SlideFadeImage().Width();
  int clearEnd = 0;
  while (clearEnd < maskW && SlideFadeAlpha(clearEnd) == 0) ++clearEnd;
  // Draws band columns x0 to x1, clipped to the screen, in their own place; a negative maskX
  // (during the fade-out) leaves the left part empty.
  auto plain = [&](int x0, int x1) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, ScreenWidth);
    if (x0 < x1) DrawAt(screen, band.SubImage({x0, rows.y0, x1, rows.y1}), x0, rows.y0);
  };
  plain(0, maskX);
  plain(maskX + maskW, ScreenWidth);
  const int e0 = std::max(maskX + clearEnd, 0), e1 = std::min(maskX + maskW, ScreenWidth);
  if (e0 >= e1) return;
  platform::Image edge = scratch.SubImage({e0, rows.y0, e1, rows.y1});
  if (edge.IsEmpty()) return;
  // White first gives full alpha to any column of the region the mask does not cover. The mask is
  // then copied over it at maskX, the position it takes on the screen.
  edge.Fill(White);
  CopyOnto(edge, SlideFadeImage(), maskX, 0);
  platform::DrawImageOptions in;
  // SourceIn keeps the band only as far as the region's alpha allows, so the band fades along the
  // mask's edge.
  in.blend = platform::Blend::SourceIn;
  edge.DrawImage(band, in);
  // The finished region goes back at its own top-left corner, between the band parts drawn plainly
  // on either side.
  DrawAt(screen, edge, e0, rows.y0);
}

void DrawZoomedTelop(platform::Image& screen, std::string_view name, double scale, float alpha) {
  platform::DrawImageOptions op;
  // Moving the screen's centre to the origin, scaling and moving it back zooms about the centre.
  // At scale 1.5 the picture's corner lands at (-W/4, -H/4).
  op.geoM.Translate(-ScreenWidth / 2.0, -ScreenHeight / 2.0);
  op.geoM.Scale(scale, scale);
  op.geoM.Translate(ScreenWidth / 2.0, ScreenHeight / 2.0);
  op.colorScale.ScaleAlpha(alpha);
  screen.DrawImage(data::LoadImage(name), op);
}

namespace {

void DrawMissionStarting(GlobalMapScene& m, platform::Image& screen) {
  const int64 t = m.mapInfo.clock;
  // The map freezes as it stood when the animation began. The copy is
  // dropped outside the animation, so a first frame lost to a slow machine
  // (several updates before one draw) still freezes this map, not the last
  // mission's.
  if (t == 0 || m.darkScreen.IsEmpty()) {
    if (m.darkScreen.IsEmpty()) m.darkScreen = platform::Image::Create(ScreenWidth, ScreenHeight);
    CopyOnto(m.darkScreen, screen);
  }
  const MissionStartLook look = MissionStartAt(t);
  // The frozen copy is redrawn every frame at the current dim, so darkening never builds up from
  // frame to frame.
  DrawAt(screen, m.darkScreen, 0, 0, look.dim);

  if (look.band == MissionStartLook::PlainBand) {
    DrawAt(screen, data::LoadImage(data::TelopBack), 0, 0);
  } else if (look.band == MissionStartLook::Masked) {
    DrawMaskedBand(screen, m.maskedImage, look.maskX);
  }
  if (look.title) DrawZoomedTelop(screen, data::MissionStart, look.titleScale, look.titleAlpha);
}

void DrawStateOverlay(GlobalMapScene& m, platform::Image& screen) {
  // Any other state draws no overlay.
  switch (m.mapInfo.mapCursorStateType) {
    case FocusDestinationVertex: DrawDestinationIndicators(m, screen); break;
    case BattleConfirmation: DrawBattleConfirmation(m, screen); break;
    case PhaseChanging: DrawPhaseBanner(m, screen); break;
    case MissionStarting: DrawMissionStarting(m, screen); break;
    default: break;
  }
}

}  // namespace

// --- the frame --------------------------------------------------------------------

void DrawGlobalMapScene(GlobalMapScene& m, platform::Image& screen) {
  // Once the mission start has frozen the map, the frozen copy (opaque, as
  // every screen the game draws on) hides all of the live map beneath it.
  const bool frozen = m.mapInfo.mapCursorStateType == MissionStarting && m.mapInfo.clock != 0 && !m.darkScreen.IsEmpty();
  // Draw order matters: the base, then the tiles and cursor markers, then the shields, the menu
  // and the effects. Each is drawn over the one before.
  if (!frozen) {
    DrawAt(screen, GetBaseScreen(m), 0, 0);
    DrawLiveSpots(m, screen);
    DrawPartyMarkers(m.mapInfo, screen);
    DrawPopUpMenu(m, screen);
    if (m.effect) m.effect->Draw(screen);
  }
  DrawStateOverlay(m, screen);
  DrawOperatingGuide(m, screen);
  if (!m.isReadOnly) DrawHighSpeedIcon(screen);
  // The frozen map is released whenever the state is not MissionStarting, so the next mission
  // start captures its own map.
  if (m.mapInfo.mapCursorStateType != MissionStarting) m.darkScreen = platform::Image();
}

// --- heal sparkle -----------------------------------------------------------------

namespace {

struct Offset {
  double dx, dy;
};
// Star i is drawn at the effect's point plus its offset. Entries past the six listed would be {0,
// 0}.
constexpr Offset StarOffset[StarNum] = {{24, -36}, {-19, -50}, {-3, -25}, {-30, -4}, {37, -58}, {3, 2}};

}  // namespace

// High speed advances two ticks per update, so the sparkle plays twice as fast and reaches
// IsFinished in about half the updates.
void MapHealEffect::Update() { t += HighSpeedMode ? 2 : 1; }

// The effect counts as finished once t passes 46, whichever speed it ran at.
bool MapHealEffect::IsFinished() const { return t > 46; }

void AppendMapHealEffect(GlobalMapScene& m, int64 x, int64 y) {
  // The scene's effect list is created on first use and shared from then on.
  if (!m.effect) m.effect = std::make_shared<SceneEffectList>();
  m.effect->Append(std::make_unique<MapHealEffect>(x, y));
}

std::optional<MapHealEffect::Star> MapHealEffect::StarAt(int64 i) const {
  if (i < 0 || i >= StarNum) return std::nullopt;
  // Truncating toward zero: a star shows its first frame two ticks early.
  const int64 f = (t - StarDelay * i) / StarFrame;
  if (f < 0 || f >= MapHealEffectNum) return std::nullopt;
  const Offset o = StarOffset[i];
  return Star{f, static_cast<double>(x) + o.dx, static_cast<double>(y) + o.dy};
}

void MapHealEffect::Draw(platform::Image& screen) {
  const platform::Image strip = data::LoadImage(data::HealEffect);
  for (int64 i = 0; i < StarNum; ++i) {
    const std::optional<Star> s = StarAt(i);
    if (!s) continue;
    // Frames lie side by side in one strip: frame f is the square cell starting at x =
    // f·MapHealEffectWidth.
    const int x0 = static_cast<int>(MapHealEffectWidth * s->frame);
    const platform::Rect cell{x0, 0, x0 + static_cast<int>(MapHealEffectWidth), static_cast<int>(MapHealEffectWidth)};
    platform::DrawImageOptions op;
    // The cell is enlarged by 1.5, shifted 9.75 pixels up and left, and placed at the star's
    // point.
    op.geoM.Scale(1.5, 1.5);
    op.geoM.Translate(-9.75, -9.75);
    op.geoM.Translate(s->cx, s->cy);
    screen.DrawImage(strip.SubImage(cell), op);
  }
}

}  // namespace vs
