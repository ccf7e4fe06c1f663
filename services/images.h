#pragma once
// Small generated pictures the services serve: article thumbnails (JPEG)
// and avatars (PNG), each drawn from a number so the same address always
// gives the same bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace services::images {

inline constexpr int kThumbnailWidth = 160;
inline constexpr int kThumbnailHeight = 120;
inline constexpr int kAvatarSize = 96;

// JPEG bytes of thumbnail `seed`; nothing if encoding failed.
std::optional<std::string> thumbnailJpeg(std::int64_t seed);
// PNG bytes of avatar `seed`; nothing if encoding failed.
std::optional<std::string> avatarPng(std::int64_t seed);

enum class PngColour { Gray, Rgb };
// PNG bytes of `pixels`: rows top to bottom, one byte a pixel (Gray) or three
// (Rgb); nothing if encoding failed or the pixels do not fill the picture.
std::optional<std::string> encodePng(int width, int height, PngColour colour, const std::vector<unsigned char>& pixels);

}  // namespace services::images
