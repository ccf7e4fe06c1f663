#pragma once
// The device's photo picker as the profile's avatar row uses it: a screen
// that takes a picture with the camera or picks one from the photo library,
// lets the user crop it, and hands the result to its delegate; beside it the
// camera's availability and the user's camera permission.
//
// Headless, the "user" is a test or the device shell: `finishPicking` stands
// for a chosen (and cropped) picture, `cancel` for the cancel button. Camera
// availability, the permission state and the answer to a permission request
// are set the same way, as on a device whose user decides.

#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/image.h"
#include "platform/ui/view_controller.h"

namespace platform {

enum class ProfilePhotoSource { PhotoLibrary, Camera };

// How the stored pixels are turned relative to the upright picture.
enum class ImageOrientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

// A picture as a camera delivers it: pixels and the turn they need.
struct OrientedImage {
    Image image;
    ImageOrientation orientation = ImageOrientation::Up;
    // The picture's size in points as shown (width and height swapped for
    // the four left and right orientations).
    Size size() const;
};

// What the picker hands back.
struct ProfilePickedMedia {
    OrientedImage originalImage;
    OrientedImage editedImage;  // the cropped picture (editing allowed)
};

class ProfilePhotoPicker;

class ProfilePhotoPickerDelegate {
public:
    virtual ~ProfilePhotoPickerDelegate() = default;
    virtual void imagePickerDidFinishPicking(ProfilePhotoPicker& picker, const ProfilePickedMedia& info) = 0;
    virtual void imagePickerDidCancel(ProfilePhotoPicker& picker) = 0;
};

class ProfilePhotoPicker : public ViewController {
public:
    std::string typeName() const override { return "ImagePickerController"; }

    static bool isSourceTypeAvailable(ProfilePhotoSource type);

    ProfilePhotoSource sourceType() const { return sourceType_; }
    void setSourceType(ProfilePhotoSource type) { sourceType_ = type; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    std::shared_ptr<ProfilePhotoPickerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ProfilePhotoPickerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The user chose a picture; the edited one is the picture itself when
    // no crop is given. False when no delegate listens.
    bool finishPicking(const OrientedImage& picture, std::optional<OrientedImage> cropped = std::nullopt);
    // The user tapped cancel.
    bool cancel();

private:
    ProfilePhotoSource sourceType_ = ProfilePhotoSource::PhotoLibrary;
    bool allowsEditing_ = false;
    std::weak_ptr<ProfilePhotoPickerDelegate> delegate_;
};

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
