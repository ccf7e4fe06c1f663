#pragma once
// Drawing an image view's layer into a new bitmap, as the platform's image
// context does: the bounds' size in points at the given scale, the
// background colour first, then the picture stretched over the bounds.
// A view without pixels (no picture, or a named placeholder) gives its
// background alone.

#include "platform/kit/image_codec.h"
#include "platform/ui/image.h"

namespace platform {

class ImageView;

Bitmap renderLayer(const ImageView& view, double scale = 1.0);
// The same as a picture of that scale.
Image renderedImage(const ImageView& view, double scale = 1.0);

}  // namespace platform
