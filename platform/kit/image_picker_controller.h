#pragma once
// The system's image picker, presented over a screen. Nobody sits at the
// device, so the one who drives it (a test, the device shell) hands it a
// picture with pick(), or another kind of item with pickMedia(), or backs
// out with cancel(); the delegate hears of it as on a device and dismisses
// the picker itself.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image.h"
#include "platform/ui/view_controller.h"

namespace platform {

inline constexpr const char* kMediaTypeImage = "public.image";
inline constexpr const char* kMediaTypeMovie = "public.movie";

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

class ImagePickerController;

// What the user chose: the media type, and for a picture the original and
// (when editing is allowed) the edited picture, each a separate object.
struct PickedMedia {
    std::string mediaType;
    std::shared_ptr<const Image> originalImage;
    std::shared_ptr<const Image> editedImage;
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerDidFinishPicking(ImagePickerController& picker, const PickedMedia& media) = 0;
    virtual void imagePickerDidCancel(ImagePickerController& picker);
};

class ImagePickerController : public ViewController {
public:
    std::string typeName() const override { return "ImagePickerController"; }

    ImagePickerSourceType sourceType() const { return sourceType_; }
    void setSourceType(ImagePickerSourceType type) { sourceType_ = type; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> d) { delegate_ = std::move(d); }

    // The user chooses a picture (edited as is when editing is allowed).
    bool pick(const Image& image);
    // The user chooses an item of another media type.
    bool pickMedia(const std::string& mediaType, std::optional<Image> image = std::nullopt);
    // The user backs out.
    bool cancel();

private:
    ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

}  // namespace platform
