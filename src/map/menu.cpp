/*
 * Draws the map's two pop-up menus, choosing the party menu or the whole menu by cursor state. The
 * exported helpers work out the party menu's side, item colours and trap-icon brightness apart
 * from the drawing. The first target clear turn comes from a lookup that the layer above installs.
 */
#include "map/menu.h"

#include <string>
#include <utility>

#include "battle/statusplate.h"
#include "data/img.h"
#include "platform/font.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/logger.h"

namespace vs {

namespace {

// A function-local static, so the lookup exists before any setter runs, and it starts empty.
TargetClearTurnLookup& Lookup() {
  static TargetClearTurnLookup lookup;
  return lookup;
}

constexpr int MenuFontSize = 24;
constexpr int TargetFontSize = 20;

// The trap kinds a venom trap can lay, in the order the menu cycles them.
constexpr std::array<AbnormityType, 4> TrapKinds = {Poisoned, Paralyzed, Blinded, Cursed};

void DrawWindowPicture(platform::Image& screen, std::string_view name, int x, int y) {
  platform::DrawImageOptions op;
  op.geoM.Translate(x, y);
  ApplyWindowOpacity(op);
  screen.DrawImage(data::LoadImage(name), op);
}

void DrawIcon(platform::Image& screen, std::string_view name, int x, int y, float brightness) {
  platform::DrawImageOptions op;
  op.geoM.Translate(x, y);
  op.colorScale.Scale(brightness, brightness, brightness, 1);
  screen.DrawImage(data::LoadImage(name), op);
}

void DrawPartyMenu(GlobalMapScene& m, platform::Image& screen) {
  MapInfo& info = m.mapInfo;
  const Party* p = info.GetChosenParty();
  // Nothing is drawn without a chosen party, or when chosenVertex is off the map.
  if (!p || info.chosenVertex < 0 || info.chosenVertex >= info.VertexCount()) return;
  const int menuX = PartyMenuX(info.GetChosenVertex().x);
  DrawWindowPicture(screen, data::PartyMenu, menuX, 10);

  platform::Face& face = GetGennoMinchoFont(MenuFontSize);
  const auto colors = PartyMenuItemColors(*p, m.isReadOnly, info.chosenMenu);
  int baseline = 30;
  for (int64 i = 0; i < PartyMenuStateTypeCount; ++i) {
    const std::string text = String(static_cast<PartyMenuStateType>(i));
    // Each baseline is the previous one plus the text height, with 10 pixels between items; the
    // first item sits at 30 plus one line height.
    baseline += (i == 0 ? 0 : 10) + TextBox(face, text).H();
    const auto& c = colors[static_cast<size_t>(i)];
    // An item without a colour still takes up its space but is not drawn.
    if (c) platform::DrawText(screen, text, face, menuX + 20, baseline, *c);
  }

  if (p->camp == Player) {
    // After the loop, baseline holds the last item's line. The trap row sits one bracket height
    // plus 10 pixels below it, with the kind centred at menuX + 150 between the brackets.
    const int item4 = baseline;
    const int bracketH = TextBox(face, "【").H();
    if (const auto& c = colors[SetTrap]) {
      const int yT = item4 + 10 + bracketH;
      platform::DrawText(screen, "【", face, RightAlignedTextX(face, "【", menuX + 100), yT, *c);
      platform::DrawText(screen, "】", face, menuX + 200, yT, *c);
      const std::string kind = String(info.chosenTrap);
      platform::DrawText(screen, kind, face, menuX + 150 - TextBox(face, kind).W() / 2, yT, *c);
    }
    if (const auto brightness = TrapIconBrightness(*p, info.chosenMenu, info.chosenTrap)) {
      const int top = item4 + 20 + bracketH;
      for (size_t k = 0; k < TrapKinds.size(); ++k) {
        // Icons sit 24 pixels apart in TrapKinds order, so brightness index k belongs to
        // TrapKinds[k].
        DrawIcon(screen, data::AbnormityIcon[static_cast<size_t>(TrapKinds[k])], menuX + 100 + 24 * static_cast<int>(k),
                 top, (*brightness)[k]);
      }
    }
  }

  DrawWindowPicture(screen, data::PartyStatus, menuX + 250, 10);
  for (size_t j = 0; j < p->member.size(); ++j) {
    // Member plates stack 50 pixels apart, starting at y 46.
    DrawStatus(*p->member[j], screen, menuX + 286, static_cast<int>(46 + 50 * j), p->camp);
  }
}

void DrawCentred(platform::Image& screen, platform::Face& face, const std::string& text, int baseline, Color c) {
  platform::DrawText(screen, text, face, CenteredTextX(face, text, 0, ScreenWidth), baseline, c);
}

void DrawWholeMenu(GlobalMapScene& m, platform::Image& screen) {
  const platform::Image menu = data::LoadImage(data::PartyMenu);
  // The whole menu reuses the party menu's picture, centred on the screen.
  DrawWindowPicture(screen, data::PartyMenu, (ScreenWidth - menu.Width()) / 2, (ScreenHeight - menu.Height()) / 2);
  platform::Face& face = GetGennoMinchoFont(MenuFontSize);
  for (int64 j = 0; j < WholeMenuStateTypeCount; ++j) {
    const auto item = static_cast<WholeMenuStateType>(j);
    // Items sit 35 pixels apart starting at 270, and the chosen one is vermilion. Their labels
    // depend on isReadOnly.
    DrawCentred(screen, face, String(item, m.isReadOnly), static_cast<int>(270 + 35 * j),
                m.mapInfo.chosenWholeMenu == item ? Vermilion : White);
  }
  platform::Face& small = GetGennoMinchoFont(TargetFontSize);
  DrawCentred(screen, small, "目標 " + m.clearTarget, 385, White);
  DrawCentred(screen, small, Sprintf("目標ターン %d", FirstTargetClearTurn(m.chapter)), 415, White);
  DrawCentred(screen, small, Sprintf("現在ターン %d", m.mapInfo.turn), 445, White);
}

}  // namespace

// A spot at x up to ScreenWidth/2 puts the menu at x 650; a spot further right puts it at x 10.
int PartyMenuX(int64 spotX) { return spotX <= ScreenWidth / 2 ? 650 : 10; }

std::array<std::optional<Color>, PartyMenuStateTypeCount> PartyMenuItemColors(const Party& p, bool isReadOnly,
                                                                              PartyMenuStateType chosenMenu) {
  std::array<std::optional<Color>, PartyMenuStateTypeCount> c;
  const bool trap = p.CanSetTrap();
  // A computer party gets only item 2 lit and the trap item hidden. A Player party that has moved,
  // or any party on the read-only map, gets the same, with the trap item grey when a trap can be
  // set.
  if (p.camp != Player) {
    c = {Gray, Gray, Vermilion, Gray, std::nullopt};
  } else if (isReadOnly || p.hasMoved) {
    c = {Gray, Gray, Vermilion, Gray, trap ? std::optional<Color>(Gray) : std::nullopt};
  } else {
    // Otherwise the chosen item is vermilion and the rest are white, with the trap item hidden
    // when no trap can be set.
    for (int64 i = 0; i < PartyMenuStateTypeCount; ++i) c[static_cast<size_t>(i)] = chosenMenu == i ? Vermilion : White;
    if (!trap) c[SetTrap] = std::nullopt;
  }
  return c;
}

std::optional<std::array<float, 4>> TrapIconBrightness(const Party& p, PartyMenuStateType chosenMenu,
                                                       AbnormityType chosenTrap) {
  // With the trap item chosen, the icons show whatever CanSetTrap says: the chosen kind at 1 and
  // the others at 0.5.
  if (chosenMenu == SetTrap) {
    std::array<float, 4> b{};
    for (size_t k = 0; k < TrapKinds.size(); ++k) b[k] = TrapKinds[k] == chosenTrap ? 1.f : 0.5f;
    return b;
  }
  if (!p.CanSetTrap()) return std::nullopt;
  return std::array<float, 4>{0.2f, 0.2f, 0.2f, 0.2f};
}

void DrawPopUpMenu(GlobalMapScene& m, platform::Image& screen) {
  switch (m.mapInfo.mapCursorStateType) {
    case FocusParty: DrawPartyMenu(m, screen); break;
    case WholeMenu: DrawWholeMenu(m, screen); break;
    default: break;
  }
}

void SetTargetClearTurnLookup(TargetClearTurnLookup lookup) { Lookup() = std::move(lookup); }

int64 FirstTargetClearTurn(int64 chapter) {
  const TargetClearTurnLookup& f = Lookup();
  // Returns 0 until SetTargetClearTurnLookup installs a lookup.
  return f ? f(chapter) : 0;
}

}  // namespace vs
