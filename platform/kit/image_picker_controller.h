#pragma once
// The system's image picker, presented over a screen: pictures from the
// photo library or the camera, optionally cropped (allowsEditing). The
// library's picker shows a bar with its title and a cancel button over the
// album's pictures as thumbnails, four a row, oldest first. Nobody
// sits at the device, so the one who drives it (a test, the device shell)
// hands it a picture with pick(), or another kind of item with pickMedia(),
// or backs out with cancel(); the delegate hears of it as on a device and
// dismisses the picker itself. A camera picture comes with the turn its
// pixels need to stand upright.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image.h"
#include "platform/ui/view_controller.h"

namespace platform {

inline constexpr const char* kMediaTypeImage = "public.image";
inline constexpr const char* kMediaTypeMovie = "public.movie";

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

// How the stored pixels are turned relative to the upright picture.
enum class ImageOrientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

// A picture with the turn its pixels need.
struct OrientedImage {
    Image image;
    ImageOrientation orientation = ImageOrientation::Up;
    // The picture's size in points as shown (width and height swapped for
    // the four left and right orientations).
    Size size() const;
};

// What the user chose: the media type, and for a picture the original and
// (when editing is allowed) the edited picture, each a separate object.
struct PickedMedia {
    std::string mediaType;
    std::shared_ptr<const OrientedImage> originalImage;
    std::shared_ptr<const OrientedImage> editedImage;
};

class ImagePickerController;

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerDidFinishPicking(ImagePickerController& picker, const PickedMedia& media) = 0;
    // Without an answer of the delegate's own the picker closes itself.
    virtual void imagePickerDidCancel(ImagePickerController& picker);
};

class ImagePickerController : public ViewController {
public:
    // The photo library always; the camera when the device has one.
    static bool isSourceTypeAvailable(ImagePickerSourceType type);

    ImagePickerSourceType sourceType() const { return sourceType_; }
    void setSourceType(ImagePickerSourceType type) { sourceType_ = type; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> d) { delegate_ = std::move(d); }

    // The user chooses a picture; when editing is allowed, the edited one is
    // `cropped`, or the picture as it is. False when no delegate listens.
    bool pick(const OrientedImage& picture, std::optional<OrientedImage> cropped = std::nullopt);
    bool pick(const Image& image) { return pick(OrientedImage{image}); }
    // The user chooses an item of another media type.
    bool pickMedia(const std::string& mediaType, std::optional<Image> image = std::nullopt);
    // The user backs out.
    bool cancel();

    void loadView() override;
    void viewWillAppear(bool animated) override;

    static constexpr const char* kTitle = "照片";
    static constexpr const char* kCancelTitle = "取消";

private:
    bool finish(PickedMedia media);
    // Lays the album's thumbnails out again (pictures may have been saved meanwhile).
    void showAlbum();

    ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    std::weak_ptr<class ScrollView> thumbnails_;
    std::weak_ptr<class Label> title_;
};

}  // namespace platform
