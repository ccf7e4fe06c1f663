#pragma once
// The picture a Weibo share carries, and its JPEG data.

#include <string>

#include "platform/base/value.h"
#include "platform/ui/image.h"

namespace pelvar {

// The image named "pelvarlogo" stands in for a share's picture until it is loaded.
inline constexpr const char* kSharePlaceholderImageName = "pelvarlogo";

// Starts loading `imageUrl` into the image cache and returns the picture to
// use now: the one of that address when the memory cache already holds it,
// otherwise the placeholder.
platform::Image weiboShareImage(const std::string& imageUrl);

// The picture as JPEG at `quality` (0..1). A picture without pixels (a named
// picture whose file is missing) is drawn as a plain white picture of its size.
platform::Bytes jpegDataOf(const platform::Image& image, double quality);

}  // namespace pelvar
