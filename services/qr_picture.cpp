/*
 * Draws a QR code for a text with libqrencode and paints it into an 8-bit grey pixel grid. Each
 * module becomes a square of kQrModulePixels pixels, with a white border kQrQuietModules modules
 * wide. The grid is then handed to encodePng.
 */
#include "services/qr_picture.h"

#include <qrencode.h>

#include <memory>
#include <vector>

#include "services/images.h"

namespace services::images {
namespace {

// Lets unique_ptr release the QRcode with QRcode_free on every return path.
struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

std::optional<std::string> qrCodePng(const std::string& text) {
    // Version 0: the smallest that holds the text; case-sensitive 8-bit data.
    std::unique_ptr<QRcode, QrFree> code(QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    // Encoding fails for text too long for any version, as well as on any other libqrencode
    // failure.
    if (!code || code->width <= 0) return std::nullopt;
    const int modules = code->width;
    // For a 21-module code: (21 + 2 × 4) × 6 = 174 pixels on a side.
    const int size = (modules + 2 * kQrQuietModules) * kQrModulePixels;
    // Starts all white (255), so the border and the light modules need no writes.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 255);
    for (int y = 0; y < size; ++y) {
        // Maps a pixel row to a module row: y = 30 gives 30 / 6 − 4 = 1, and y < 24 falls in the
        // border.
        const int row = y / kQrModulePixels - kQrQuietModules;
        if (row < 0 || row >= modules) continue;
        for (int x = 0; x < size; ++x) {
            const int column = x / kQrModulePixels - kQrQuietModules;
            if (column < 0 || column >= modules) continue;
            // The lowest bit of each module byte says whether it is dark.
            const bool dark = code->data[static_cast<std::size_t>(row) * static_cast<std::size_t>(modules) +
                                         static_cast<std::size_t>(column)] & 1U;
            // Only dark modules are painted black (0).
            if (dark) pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] = 0;
        }
    }
    return encodePng(size, size, PngColour::Gray, pixels);
}

}  // namespace services::images
