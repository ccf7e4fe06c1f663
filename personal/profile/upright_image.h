#pragma once
// The upright copy of a camera picture: its pixels turned (and flipped back
// for the mirrored orientations) so that they read as shown.

#include "platform/kit/image_picker_controller.h"
#include "platform/ui/image.h"

namespace pelvar {

// The picture itself for the up orientation and for a picture without
// pixels; otherwise a new picture of the shown size.
platform::Image uprightImage(const platform::OrientedImage& picture);

}  // namespace pelvar
