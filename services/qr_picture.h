#pragma once
// A picture that looks like a QR code: a 21 x 21 grid of black and white
// modules drawn from a number, with the three finder squares and a quiet
// zone, as a greyscale PNG. It carries no readable data.

#include <cstdint>
#include <optional>
#include <string>

namespace services::images {

inline constexpr int kQrModules = 21;
inline constexpr int kQrModulePixels = 6;
inline constexpr int kQrQuietModules = 4;
inline constexpr int kQrPictureSize = (kQrModules + 2 * kQrQuietModules) * kQrModulePixels;

// PNG bytes of the picture of `seed`; nothing if encoding failed.
std::optional<std::string> qrCodePng(std::int64_t seed);

}  // namespace services::images
