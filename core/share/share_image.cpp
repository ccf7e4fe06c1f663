#include "core/share/share_image.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/image_codec.h"
#include "platform/kit/image_loader.h"
#include "platform/ui/image_view.h"

namespace pelvar {
namespace {

// Largest side of a drawn stand-in picture, in pixels.
constexpr double kLargestBlankSide = 1024;

int blankSide(double points, double scale) {
    return static_cast<int>(std::lround(std::clamp(points * scale, 1.0, kLargestBlankSide)));
}

// A plain white picture of the image's size in pixels.
platform::Bitmap blankBitmapFor(const platform::Image& image) {
    platform::Bitmap bitmap;
    bitmap.width = blankSide(image.size().width, image.scale());
    bitmap.height = blankSide(image.size().height, image.scale());
    bitmap.rgba.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4, 0xFF);
    return bitmap;
}

}  // namespace

platform::Image weiboShareImage(const std::string& imageUrl) {
    const platform::Image placeholder = platform::Image::named(kSharePlaceholderImageName);
    // An image view starts the load: a picture in the memory cache is set at
    // once, anything else arrives later (and only fills the cache, the view
    // being gone by then).
    auto view = std::make_shared<platform::ImageView>();
    platform::ImageLoader::shared().loadImage(*view, imageUrl, placeholder);
    return view->image().value_or(placeholder);
}

platform::Bytes jpegDataOf(const platform::Image& image, double quality) {
    std::shared_ptr<const platform::Bitmap> pixels = image.pixels();
    std::optional<platform::Bytes> data =
        pixels ? platform::codec::encodeJpeg(*pixels, quality) : platform::codec::encodeJpeg(blankBitmapFor(image), quality);
    return data.value_or(platform::Bytes{});
}

}  // namespace pelvar
