#include "platform/kit/image_picker_controller.h"

#include "platform/kit/camera_access.h"

namespace platform {

Size OrientedImage::size() const {
    const Size stored = image.size();
    switch (orientation) {
        case ImageOrientation::Left:
        case ImageOrientation::Right:
        case ImageOrientation::LeftMirrored:
        case ImageOrientation::RightMirrored:
            return Size{stored.height, stored.width};
        default:
            return stored;
    }
}

void ImagePickerControllerDelegate::imagePickerDidCancel(ImagePickerController& picker) {
    picker.dismissViewController(true);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
    return type != ImagePickerSourceType::Camera || CameraAccess::shared().cameraAvailable();
}

bool ImagePickerController::pick(const OrientedImage& picture, std::optional<OrientedImage> cropped) {
    PickedMedia media;
    media.mediaType = kMediaTypeImage;
    media.originalImage = std::make_shared<const OrientedImage>(picture);
    if (allowsEditing_) media.editedImage = std::make_shared<const OrientedImage>(cropped.value_or(picture));
    return finish(std::move(media));
}

bool ImagePickerController::pickMedia(const std::string& mediaType, std::optional<Image> image) {
    PickedMedia media;
    media.mediaType = mediaType;
    if (image) {
        media.originalImage = std::make_shared<const OrientedImage>(OrientedImage{*image});
        if (allowsEditing_) media.editedImage = std::make_shared<const OrientedImage>(OrientedImage{*image});
    }
    return finish(std::move(media));
}

bool ImagePickerController::finish(PickedMedia media) {
    auto target = delegate();
    if (!target) return false;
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
