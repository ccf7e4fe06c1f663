/*
 * Decodes a picture and returns the texts of the QR codes that zbar finds in it. The picture is
 * decoded to RGBA, each pixel is reduced to one grey byte, and that buffer is handed to a zbar
 * image in Y800 format. The scanner is set to look for QR codes only, and each symbol's text is
 * copied out before the image is released.
 */
#include "tests/services/qr_reader.h"

#include <zbar.h>

#include <memory>

#include "platform/kit/image_codec.h"

namespace services::testing {
using namespace zbar;  // the C interface, which the header puts in a namespace for C++
namespace {

// These deleters let unique_ptr free the zbar objects on every return path.
struct ScannerFree {
    void operator()(zbar_image_scanner_t* scanner) const { zbar_image_scanner_destroy(scanner); }
};
struct ImageFree {
    void operator()(zbar_image_t* image) const { zbar_image_destroy(image); }
};

}  // namespace

std::vector<std::string> readQrCodes(const std::string& picture) {
    auto bitmap = platform::codec::decode(platform::Bytes(picture.begin(), picture.end()));
    // An undecodable picture or one with zero size yields no texts.
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) return {};
    // The reader works on grey levels: one byte a pixel.
    std::vector<unsigned char> grey(static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height));
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const auto* pixel = &bitmap->rgba[i * 4];
        // This is a weighted sum of red, green and blue in thousandths; for example, pure red
        // (255, 0, 0) gives 255·299/1000 = 76. Alpha is ignored.
        grey[i] = static_cast<unsigned char>((pixel[0] * 299 + pixel[1] * 587 + pixel[2] * 114) / 1000);
    }
    std::unique_ptr<zbar_image_scanner_t, ScannerFree> scanner(zbar_image_scanner_create());
    // All symbologies are disabled first and then QR alone is enabled, so barcodes of other kinds
    // are not reported.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    std::unique_ptr<zbar_image_t, ImageFree> image(zbar_image_create());
    zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image.get(), static_cast<unsigned>(bitmap->width), static_cast<unsigned>(bitmap->height));
    // The nullptr cleanup handler means zbar does not free the buffer. grey is declared before
    // image, so it is destroyed after it and outlives zbar's use.
    zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
    std::vector<std::string> texts;
    // A result of zero means no symbol was found, and a negative result means an error; both give
    // an empty vector.
    if (zbar_scan_image(scanner.get(), image.get()) <= 0) return texts;
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image.get()); symbol; symbol = zbar_symbol_next(symbol))
        texts.emplace_back(zbar_symbol_get_data(symbol));
    return texts;
}

}  // namespace services::testing
