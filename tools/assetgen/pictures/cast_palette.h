#pragma once
// The cast's colours, shared by every painter that draws a person or a monster
// (story portraits, status figures, battle poses), so one character keeps one
// palette at every size. Colours are 0xRRGGBB.
//
// Shading rules of the whole game: light from the upper left; the cel shadow is
// about 25% darker and nudged to violet (Shade); outlines are the local colour
// darkened, never black (Outline); hair and metal get one soft highlight (Shine).
#include <cstdint>
#include <string_view>

namespace assetgen::cast {

using Hex = std::uint32_t;

constexpr double Red(Hex c) { return ((c >> 16) & 0xFF) / 255.0; }
constexpr double Green(Hex c) { return ((c >> 8) & 0xFF) / 255.0; }
constexpr double Blue(Hex c) { return (c & 0xFF) / 255.0; }

constexpr Hex Pack(double r, double g, double b) {
  auto q = [](double v) -> Hex {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<Hex>(v * 255.0 + 0.5);
  };
  return (q(r) << 16) | (q(g) << 8) | q(b);
}

// t = 0 gives a, t = 1 gives b.
constexpr Hex Mix(Hex a, Hex b, double t) {
  return Pack(Red(a) + (Red(b) - Red(a)) * t, Green(a) + (Green(b) - Green(a)) * t,
              Blue(a) + (Blue(b) - Blue(a)) * t);
}
constexpr Hex Scale(Hex c, double k) { return Pack(Red(c) * k, Green(c) * k, Blue(c) * k); }

// The cel shadow: ~25% darker, pulled a little towards violet.
constexpr Hex Shade(Hex c) { return Mix(Scale(c, 0.76), 0x4A3A78, 0.14); }
// The outline: the local colour darkened, with a violet cast.
constexpr Hex Outline(Hex c) { return Mix(Scale(c, 0.48), 0x2A1E3C, 0.28); }
// The one soft highlight on hair and metal: lighter and a touch warm.
constexpr Hex Shine(Hex c) { return Mix(c, 0xFFF8EC, 0.42); }

struct Skin {
  Hex base, shadow;
};
inline constexpr Skin S1{0xF7E0CF, 0xE0B6A0};
inline constexpr Skin S2{0xEEC5A2, 0xD29A78};
inline constexpr Skin S3{0xC99266, 0xA36F4A};
inline constexpr Skin S4{0x8C5C3E, 0x6B432C};

// Camps.
inline constexpr Hex PlayerMain = 0x3576D0, PlayerAccent = 0xE2B340;
inline constexpr Hex PlayerMarker[4] = {0x3576D0, 0x2FA3A0, 0x6A5CC9, 0x58B6EA};
inline constexpr Hex EmpireMain = 0xA8243A, EmpireIron = 0x2B2B35, EmpireBrass = 0xC8A046;
inline constexpr Hex OtherMain = 0x6F8F3A, OtherAccent = 0xD9972B;

// The faceless field kit of the generic class poses.
inline constexpr Hex KitLeather = 0x7A5A3A, KitIron = 0x6E737C, KitCloth = 0x8C8474;

// One person's look. Slots a painter does not need stay 0 (black is never a
// listed colour, so 0 reads as "none").
struct Look {
  std::string_view stem;  // picture stem, e.g. "Dean"
  Skin skin;
  Hex hair;
  Hex eyes;    // 0: hidden (Mabel's blindfold)
  Hex main;    // the outfit's main colour
  Hex accent;  // the outfit's accent colour
  Hex under;   // under layer: trousers, shirt, mail
  Hex leather; // belts, boots, gloves
  Hex metal;   // armour, blades
  Hex prop;    // the one signature colour: gem, feather, vial, sigil...
};

// Everyone with a portrait, figure or own battle pose.
inline constexpr Look kLooks[] = {
    // stem       skin hair      eyes      main      accent    under     leather   metal     prop
    {"Dean",      S2, 0x8E3B1F, 0xD08A2A, 0x3576D0, 0xF2EFE6, 0x4A4238, 0x6B4A2E, 0xB8C0CC, 0x7CC8F0},
    {"Ted",       S3, 0x3A2718, 0x6A3E1E, 0x7A4E2C, 0xE07A26, 0x5A4A3A, 0x4E3220, 0x9AA0A8, 0xE07A26},
    {"Sidney",    S1, 0xE2B64F, 0x3E9A5A, 0x3F6B3A, 0xE9E2C8, 0x6A5A44, 0x7A5432, 0xA8AEB6, 0x58B6EA},
    {"Luce",      S1, 0xA98BE0, 0x5CB8F0, 0xF1F0FA, 0x5CB8F0, 0x3A4A78, 0x8A6A4A, 0xC8D0E0, 0xFFE27A},
    {"Ernest",    S1, 0x1F3B40, 0x7A5AB8, 0x34343C, 0x7BC043, 0x5A5560, 0x5A4030, 0xC8B070, 0x7BC043},
    {"Claude",    S2, 0xA07848, 0x4A6C9A, 0xB8C0CC, 0x3576D0, 0x2E4A7A, 0x5E4430, 0xB8C0CC, 0xE8ECF4},
    {"Keith",     S2, 0x23304A, 0x4A4A55, 0x3576D0, 0xF2EFE6, 0x8A9098, 0x5E4430, 0x8A9098, 0xC8A046},
    {"Adam",      S2, 0xC46A2A, 0x8A7A3A, 0x6B4A2E, 0x6F8F3A, 0x5A5A4A, 0x4E3420, 0x6E737C, 0xD9B070},
    {"David",     S1, 0x8C8F96, 0xB8D4E0, 0x1F2A44, 0xC0C6D0, 0x2A2A38, 0x2E2630, 0xC0C6D0, 0x3A4A6A},
    {"Robert",    S3, 0x6B6660, 0x6E8A6A, 0x6B4A2E, 0xC9A23A, 0x4A4A40, 0x4A3020, 0x8A8A8A, 0xE8E0D0},
    {"Viola",     S3, 0x7A3FA0, 0xE0A630, 0x5A2A62, 0xB07A3A, 0x3A2A3A, 0x4E3426, 0xA8AEB8, 0xB07A3A},
    {"Sarah",     S1, 0xE8EAF0, 0x8FB8E8, 0xF4F4F8, 0x2C8C8C, 0xD8DCE8, 0x8A7A6A, 0xD4B060, 0xFFE9A0},
    {"Stella",    S2, 0x2A3A6A, 0xE4B43A, 0x2C8C8C, 0xF2EFE6, 0x2A3A5A, 0x5E4430, 0xB8C0CC, 0xE4B43A},
    {"Valerie",   S2, 0x6A2A1E, 0x5A3A2A, 0x8A929E, 0x2C8C8C, 0x4A4A55, 0x4E3426, 0x8A929E, 0x2C8C8C},
    {"Gilbert",   S1, 0x15151A, 0xA8C040, 0x24222A, 0xD4AA3C, 0x3A3440, 0x2A2020, 0xD4AA3C, 0xF0F0F0},
    {"Miles",     S2, 0xC8A870, 0x5A7AB0, 0x5E6E86, 0xB5592E, 0x4A4640, 0x5A4030, 0xA8B0BC, 0xB5592E},
    {"Harrison",  S2, 0xF0F0EE, 0x5A8AC8, 0xD8D0B8, 0x6A3A8A, 0x5A5048, 0x6A4A30, 0xC89A3A, 0x7BC043},
    {"Mabel",     S3, 0x6A86A8, 0,        0x2E2E5A, 0xC0C6D0, 0x24244A, 0x3A2A2A, 0xC0C6D0, 0x8FD0F0},
    {"Kitty",     S2, 0x1A1A22, 0xC8E040, 0x26222A, 0xD0468C, 0x3A3040, 0x2A2026, 0xC8CCD4, 0xE8C040},
    {"Garcia",    S4, 0x2A1E18, 0x3A2618, 0x9A6A32, 0x2E5A3E, 0x4A3A2A, 0x4E3420, 0x9A6A32, 0x8A5A3A},
    {"Ren",       S2, 0x8A5230, 0x6A8A3A, 0x5E8A4E, 0xF4F1E8, 0xE8DCC0, 0x7A5432, 0xA8AEB6, 0xE87A8A},
    {"Cornelius", S1, 0xB8B8BC, 0x5A6A8A, 0x22355E, 0xD4AA3C, 0x3A3040, 0x5A4030, 0xD4AA3C, 0x8A6A40},
    {"Jacob",     S3, 0x1A1618, 0x4A3020, 0x7A5432, 0xD9972B, 0x6F8F3A, 0x4E3420, 0xA8AEB6, 0xE8C040},
    {"Toby",      S2, 0xC07040, 0x5A7A3A, 0x5E7A34, 0xD9972B, 0x5A4A3A, 0x6A4A30, 0xA8AEB6, 0xA0603A},
    {"LadyFighter", S1, 0xEDE6D0, 0x7A6A9A, 0xA8243A, 0x2B2B35, 0x4A4A55, 0x3A2A2A, 0xA8B0BC, 0xC8A046},
    {"Ludger",    S2, 0xB5562A, 0x6A5A3A, 0x4A4A55, 0xA8243A, 0x2B2B35, 0x4A3020, 0x6E737C, 0x6A4A34},
    {"Scarlet",   S1, 0xC8202E, 0xE0A030, 0x1E1A22, 0xA8243A, 0x2A2030, 0x2A2020, 0xC8A046, 0xFF8A2E},
    {"Annie",     S1, 0xF2F0F0, 0x8A5AC8, 0x1E1A22, 0xA8243A, 0x2A2030, 0x2A2020, 0xA8B0BC, 0xE8E4EE},
    {"Schwein",   S2, 0xC8CCD4, 0x6A5A4A, 0x4A4A55, 0xA8243A, 0x2B2B35, 0x4A3020, 0x6E737C, 0xF0D040},
    {"Regulus",   S4, 0x141418, 0xC8A046, 0x7A1A2A, 0xC8A046, 0x2B2B35, 0x3A2420, 0xC8A046, 0xFF5A4A},
    {"Dolk",      S1, 0xA8A4A0, 0x8A7AA0, 0x2A1E36, 0xC8A046, 0x3A2E48, 0x3A2A20, 0x8A7A5A, 0xFF8A2E},
    {"Maxim",     S2, 0xE4E4EA, 0xE8C860, 0x1E1E26, 0xD4A73A, 0x8E1B2B, 0x3A2A20, 0x1E1E26, 0xD0243A},
    {"Bandit",    S3, 0x2A1E18, 0x4A3020, 0x7A5432, 0x6F8F3A, 0x5A4A3A, 0x4E3420, 0xA8AEB6, 0xD9972B},
    {"Soldier",   S2, 0x4A3A2A, 0x4A3A2A, 0xA8243A, 0x2B2B35, 0x6E737C, 0x4E3420, 0x6E737C, 0xC8A046},
};

// The look of a stem; Dean's for an unknown stem (callers pass literals).
constexpr const Look& LookOf(std::string_view stem) {
  for (const Look& l : kLooks)
    if (l.stem == stem) return l;
  return kLooks[0];
}

// Monsters: body, belly/shade, eyes, and the extra colours their sheets name.
struct MonsterLook {
  std::string_view stem;
  Hex body, shade, eyes, extra1, extra2, extra3;
};
inline constexpr MonsterLook kMonsters[] = {
    // Slime: lime body, deep shade, bead eyes, gloss.
    {"Slime", 0x8FD14F, 0x4E9A2E, 0x1E3A14, 0xE4FFB0, 0, 0},
    // SquidMan: coral-violet skin, pale belly, golden slit eyes, ink spots.
    {"SquidMan", 0xA0528C, 0xF0C8D8, 0xF2C230, 0x5A2A5A, 0, 0},
    // LizardSherman: scales, belly, yellow eyes, robe, bone, curse glow.
    {"LizardSherman", 0x3E8C6A, 0xD8C98A, 0xF2D040, 0x8A3B2A, 0xEDE3C8, 0x8E5BD6},
    // CandleLady: wax, drip shade, flame outer, flame inner, wick.
    {"CandleLady", 0xF3E6C8, 0xC9A878, 0x6A4A3A, 0xFF9A2E, 0xFFD35A, 0x3A2A20},
    // KillerRabbit: fur, fur shade, red eyes, tusks.
    {"KillerRabbit", 0xF4F1EC, 0xCFC6D6, 0xE0262E, 0xF2E7C9, 0, 0},
};

constexpr const MonsterLook& MonsterOf(std::string_view stem) {
  for (const MonsterLook& m : kMonsters)
    if (m.stem == stem) return m;
  return kMonsters[0];
}

}  // namespace assetgen::cast
