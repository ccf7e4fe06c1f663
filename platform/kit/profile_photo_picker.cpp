/*
 * Implements the picker's headless side: `finishPicking` and `cancel` report to the delegate while
 * it still exists. `CameraAccess` is a single instance holding the camera's availability, the
 * permission state and the answer the next request gets, restored by a reset in the instance
 * registry.
 */
#include "platform/kit/profile_photo_picker.h"


#include "platform/base/instance_registry.h"
#include "platform/runloop/background_queue.h"

namespace platform {

Size OrientedImage::size() const {
    const Size stored = image.size();
    switch (orientation) {
        case ImageOrientation::Left:
        case ImageOrientation::Right:
        case ImageOrientation::LeftMirrored:
        case ImageOrientation::RightMirrored:
            // Quarter turns swap the sides: stored pixels of 640x480 with Left orientation show as
            // 480x640.
            return Size{stored.height, stored.width};
        default:
            return stored;
    }
}

bool ProfilePhotoPicker::isSourceTypeAvailable(ProfilePhotoSource type) {
    // The photo library is always available; the camera only when `CameraAccess` reports one.
    return type == ProfilePhotoSource::PhotoLibrary || CameraAccess::shared().cameraAvailable();
}

bool ProfilePhotoPicker::finishPicking(const OrientedImage& picture, std::optional<OrientedImage> cropped) {
    auto listener = delegate();
    if (!listener) return false;
    // With no crop given, both fields hold the same picture.
    ProfilePickedMedia media{picture, cropped.value_or(picture)};
    listener->imagePickerDidFinishPicking(*this, media);
    return true;
}

bool ProfilePhotoPicker::cancel() {
    auto listener = delegate();
    if (!listener) return false;
    listener->imagePickerDidCancel(*this);
    return true;
}

CameraAccess& CameraAccess::shared() {
    static CameraAccess* access = [] {
        auto* made = new CameraAccess();
        InstanceRegistry::add([made] { made->reset(); });
        return made;
    }();
    return *access;
}

void CameraAccess::requestAccess(std::function<void(bool granted)> answer) {
    ++requests_;
    const bool granted = answerWhenAsked_;
    // The status is set before the answer is queued, so it already matches the answer when the
    // callback runs on the background thread.
    status_ = granted ? CameraAuthorization::Authorized : CameraAuthorization::Denied;
    BackgroundQueue::shared().async([granted, answer = std::move(answer)] {
        if (answer) answer(granted);
    });
}

void CameraAccess::reset() {
    cameraAvailable_ = true;
    status_ = CameraAuthorization::Authorized;
    answerWhenAsked_ = true;
    requests_ = 0;
}

}  // namespace platform
