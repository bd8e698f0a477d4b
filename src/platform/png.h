#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/embed.h"
#include "platform/image.h"

namespace platform {

// Decodes a PNG into BGRA pixels, premultiplied unless asked otherwise.
// On failure returns nothing and sets *error when given.
std::optional<DecodedImage> DecodePNG(Bytes data, bool premultiply = true, std::string* error = nullptr);

// Encodes premultiplied RGBA pixels (as Image::ReadPixels gives them) as a PNG file's bytes.
std::vector<std::uint8_t> EncodePNG(int width, int height, const std::vector<std::uint8_t>& premultipliedRGBA);

}  // namespace platform
