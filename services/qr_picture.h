#pragma once
// A QR code of a text (an invitation address), as a greyscale PNG with a
// quiet zone around it: any QR reader reads the text back. Made with
// libqrencode at the medium error correction level.

#include <optional>
#include <string>

namespace services::images {

inline constexpr int kQrModulePixels = 6;
inline constexpr int kQrQuietModules = 4;

// PNG bytes of the QR code of `text`; nothing if it cannot be encoded (too long).
std::optional<std::string> qrCodePng(const std::string& text);

}  // namespace services::images
