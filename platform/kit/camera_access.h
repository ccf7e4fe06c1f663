#pragma once
// The camera's availability and the user's camera permission. Headless, the
// device's side (whether it has a camera, the permission state and the
// answer to a permission request) is set by a test or the device shell, as
// on a device whose user decides.

#include <functional>

namespace platform {

// The camera's permission, as the user gave it for this application.
enum class CameraAuthorization { NotDetermined, Restricted, Denied, Authorized };

class CameraAccess {
public:
    static CameraAccess& shared();

    CameraAuthorization authorizationStatus() const { return status_; }
    // Asks the user; the answer arrives on a background thread, as on a
    // device. The status becomes Authorized or Denied with it.
    void requestAccess(std::function<void(bool granted)> answer);

    // The device's side: whether it has a camera, the permission state and
    // what the user will answer when asked.
    bool cameraAvailable() const { return cameraAvailable_; }
    void setCameraAvailable(bool available) { cameraAvailable_ = available; }
    void setAuthorizationStatus(CameraAuthorization status) { status_ = status; }
    void setAnswerWhenAsked(bool granted) { answerWhenAsked_ = granted; }
    int requestCount() const { return requests_; }

    void reset();

private:
    CameraAccess() = default;
    bool cameraAvailable_ = true;
    CameraAuthorization status_ = CameraAuthorization::Authorized;
    bool answerWhenAsked_ = true;
    int requests_ = 0;
};

}  // namespace platform
