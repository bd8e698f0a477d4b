#pragma once
// The named colours (premultiplied RGBA) and their 1x1 fill pictures.
#include "platform/image.h"

namespace vs {

using Color = platform::Color;

inline constexpr Color Black{0, 0, 0, 255};
inline constexpr Color White{255, 255, 255, 255};
inline constexpr Color Vermilion{255, 131, 49, 255};
inline constexpr Color Gold{255, 215, 0, 255};
inline constexpr Color Gray{102, 102, 102, 255};
inline constexpr Color Red{255, 0, 0, 255};
inline constexpr Color Green{0, 255, 0, 255};
inline constexpr Color LightGreen{101, 255, 0, 255};
inline constexpr Color Indigo{36, 58, 104, 255};
// Already premultiplied: a 160/255 veil of dark grey.
inline constexpr Color GrayFilter{48, 48, 48, 160};
// Fully transparent, despite the name: the fill of outline-only rectangles.
inline constexpr Color Opaque{0, 0, 0, 0};

// A 1x1 picture filled with the colour, made on first use and kept
// (dotImageMap). Empty while there is no renderer.
const platform::Image& DotImage(Color c);

// How many colours have a dot picture so far.
std::size_t DotImageCount();

}  // namespace vs
