/*
 * Hands the image picker on screen a picture as a user would: a generated landscape photograph for
 * a camera picker, or a saved file from the photo album chosen by its 1-based number. The command
 * must match the picker's kind, and each failure returns a reason instead of handing anything
 * over.
 */
#include "app/picker_commands.h"

#include <cstdint>

#include "platform/kit/image_picker_controller.h"
#include "platform/kit/photo_album.h"
#include "platform/ui/window.h"

namespace pelvar::shell {
namespace {

// A photograph as a phone's camera delivers one held upright: landscape
// pixels that need a quarter turn, a sky over a field.
platform::OrientedImage cameraPhotograph() {
    platform::Bitmap bitmap;
    bitmap.width = 640;
    bitmap.height = 480;
    // Four bytes per pixel, row after row: 640 × 480 × 4 = 1,228,800 bytes reserved before
    // filling.
    bitmap.rgba.reserve(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Columns left of 320 take the first colour and the rest take the second; shade grows
            // with x, so x = 320 gives 320 × 255 / 640 = 127.
            const bool sky = x < bitmap.width / 2;
            const auto shade = static_cast<std::uint8_t>(x * 255 / bitmap.width);
            if (sky) bitmap.rgba.insert(bitmap.rgba.end(), {shade, 160, 230, 255});
            else bitmap.rgba.insert(bitmap.rgba.end(), {60, shade, 40, 255});
        }
    }
    return {platform::Image::fromBitmap(std::move(bitmap), 1.0, "camera"), platform::ImageOrientation::Right};
}

}  // namespace

Outcome pickPicture(platform::Window& window, const PickCommand& command) {
    std::shared_ptr<platform::ImagePickerController> picker;
    for (const auto& screen : window.presentedChain()) {
        // There is no break, so when several pickers are in the chain, the last one found is used.
        if (auto found = std::dynamic_pointer_cast<platform::ImagePickerController>(screen)) picker = found;
    }
    if (!picker) return Outcome::failed("no image picker is on screen");
    const bool cameraPicker = picker->sourceType() == platform::ImagePickerSourceType::Camera;
    if (command.camera != cameraPicker)
        return Outcome::failed(cameraPicker ? "the picker on screen is the camera: pick camera"
                                            : "the picker on screen shows the photo album: pick N");
    if (command.camera) {
        if (!picker->pick(cameraPhotograph())) return Outcome::failed("the picker has nobody to hand the picture to");
        return Outcome::done("the camera took a picture for the picker");
    }
    const auto pictures = platform::PhotoAlbum::shared().savedPictures();
    // The number counts from 1, so with two saved pictures only 1 and 2 pass; 0 or 3 fail with the
    // album's count.
    if (command.index < 1 || static_cast<std::size_t>(command.index) > pictures.size())
        return Outcome::failed("the photo album holds " + std::to_string(pictures.size()) + " pictures, not a picture " +
                               std::to_string(command.index));
    const auto path = pictures[static_cast<std::size_t>(command.index) - 1];
    auto picture = platform::Image::fromFile(path.string());
    if (!picture) return Outcome::failed("picture " + std::to_string(command.index) + " of the photo album is unreadable");
    if (!picker->pick(*picture)) return Outcome::failed("the picker has nobody to hand the picture to");
    return Outcome::done("picked picture " + std::to_string(command.index) + " of the photo album");
}

}  // namespace pelvar::shell
