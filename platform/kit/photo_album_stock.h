#pragma once
// The pictures a new device's photo album holds before any application saves
// one: drawn here (sky and hills, towers at dusk, rings, stripes, a tall
// sunset), of several sizes, lying and standing, as JPEG and PNG files.

#include <string>
#include <vector>

#include "platform/kit/image_codec.h"

namespace platform {

struct StockPicture {
    Bitmap pixels;
    ImageFormat format = ImageFormat::Jpeg;
};

std::vector<StockPicture> stockPictures();

}  // namespace platform
