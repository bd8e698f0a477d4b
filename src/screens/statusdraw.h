#pragma once
// The status screen's picture as a list of drawing steps: the unit sheet with
// its portrait, gold and carousel, and the open dialog. The lists are built
// from the rules' record each frame and then drawn; tests read them to see
// what goes where without reading pixels back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "campaign/statusrules.h"
#include "platform/image.h"
#include "shell/color.h"

namespace vs {

enum class StatusFace { Text, Number };

struct StatusDrawOp {
  enum Kind {
    Picture,    // text: picture name; (x, y) top left; scale: colour scale
    Text,       // (x, y) first baseline origin; line breaks move down a line
    Digits,     // number drawn digit by digit ending at x, one every pitch pixels
    Frame,      // rectangle (x, y, w, h) filled with fill, framed thickness pixels in color
    Underline,  // the chosen weapon's quadrilateral, corners in quad
  } kind = Text;
  std::string text;
  StatusFace face = StatusFace::Text;
  int size = 0;
  int x = 0, y = 0, w = 0, h = 0;
  int pitch = 0;
  int64 number = 0;
  int thickness = 0;
  Color color = White;
  Color fill = Opaque;
  platform::ColorScale scale;
  float quad[8] = {};
};

using StatusDrawList = std::vector<StatusDrawOp>;

// Everything beneath the dialogs: background, portrait, gold, carousel and the
// sheet of the shown unit. Reads the record and the unit, changes nothing.
StatusDrawList StatusSheetDrawList(const StatusRules& r);
// The open dialog's window and contents; empty when no dialog is open.
StatusDrawList StatusDialogDrawList(const StatusRules& r);
void DrawStatusList(platform::Image& screen, const StatusDrawList& list);
// True when the two lists draw the same picture.
bool SameStatusDrawList(const StatusDrawList& a, const StatusDrawList& b);

// The pixels a step may touch (tests keep every step inside the screen).
platform::Rect StatusOpBounds(const StatusDrawOp& op);

// The portrait of a unit on the sheet, if it has one: its name's figure, or on
// the player's side its monster class's figure whatever its name.
std::optional<std::string> StatusPortrait(const Unit& u, bool enemyMode);

}  // namespace vs
