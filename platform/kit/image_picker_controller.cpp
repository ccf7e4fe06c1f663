#include "platform/kit/image_picker_controller.h"

namespace platform {

// Without a delegate answer the picker closes itself.
void ImagePickerControllerDelegate::imagePickerDidCancel(ImagePickerController& picker) {
    picker.dismissViewController(true);
}

bool ImagePickerController::pick(const Image& image) { return pickMedia(kMediaTypeImage, image); }

bool ImagePickerController::pickMedia(const std::string& mediaType, std::optional<Image> image) {
    auto target = delegate();
    if (!target) return false;
    PickedMedia media;
    media.mediaType = mediaType;
    if (image) {
        media.originalImage = std::make_shared<const Image>(*image);
        if (allowsEditing_) media.editedImage = std::make_shared<const Image>(*image);
    }
    auto keep = shared_from_this();
    target->imagePickerDidFinishPicking(*this, media);
    return true;
}

bool ImagePickerController::cancel() {
    auto keep = shared_from_this();
    if (auto target = delegate()) {
        target->imagePickerDidCancel(*this);
    } else {
        dismissViewController(true);
    }
    return true;
}

}  // namespace platform
