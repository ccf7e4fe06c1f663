/*
 * Keeps the camera's availability and permission state, which a test or the device shell sets.
 * Access requests take their answer from answerWhenAsked_.
 */
#include "platform/kit/camera_access.h"

#include "platform/base/instance_registry.h"
#include "platform/runloop/background_queue.h"

namespace platform {

CameraAccess& CameraAccess::shared() {
    static CameraAccess* access = [] {
        auto* made = new CameraAccess();
        // Registers a reset of this single leaked instance with the instance registry.
        InstanceRegistry::add([made] { made->reset(); });
        return made;
    }();
    return *access;
}

void CameraAccess::requestAccess(std::function<void(bool granted)> answer) {
    ++requests_;
    const bool granted = answerWhenAsked_;
    // The status changes at once on the calling thread, before the answer callback runs on the
    // background queue. The answer is moved into the task, and a null one is skipped.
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
