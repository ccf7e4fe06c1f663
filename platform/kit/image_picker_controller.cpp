/*
 * Implements the picker controller. pick and pickMedia build a PickedMedia and pass it to the
 * delegate through finish, and cancel asks the delegate, or closes the picker when none is set.
 * OrientedImage::size swaps the sides for the quarter-turn orientations. loadView builds a
 * full-screen root with a bar holding a title and a cancel button, over a scroll view.
 * viewWillAppear calls showAlbum, which rebuilds the thumbnail grid from the photo album each time
 * the picker appears, or shows a black, empty area for the camera.
 */
#include "platform/kit/image_picker_controller.h"

#include <cmath>

#include "platform/kit/camera_access.h"
#include "platform/kit/photo_album.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

namespace platform {
namespace {

// The bar ends 64 points down, and the title and button fill the 44 points below the 20-point
// status bar.
constexpr double kBarBottom = 64;
constexpr double kStatusBarHeight = 20;
constexpr int kThumbnailsPerRow = 4;
constexpr double kThumbnailGap = 2;

}  // namespace

// For example, a picture stored as 400×300 with orientation Left is shown as 300×400.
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

// By default the delegate closes the picker, with animation.
void ImagePickerControllerDelegate::imagePickerDidCancel(ImagePickerController& picker) {
    picker.dismissViewController(true);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
    // Every source other than the camera is always available.
    return type != ImagePickerSourceType::Camera || CameraAccess::shared().cameraAvailable();
}

bool ImagePickerController::pick(const OrientedImage& picture, std::optional<OrientedImage> cropped) {
    PickedMedia media;
    media.mediaType = kMediaTypeImage;
    media.originalImage = std::make_shared<const OrientedImage>(picture);
    // The edited picture is its own object, copied from `cropped`, or from the picture when no
    // crop is given.
    if (allowsEditing_) media.editedImage = std::make_shared<const OrientedImage>(cropped.value_or(picture));
    return finish(std::move(media));
}

bool ImagePickerController::pickMedia(const std::string& mediaType, std::optional<Image> image) {
    PickedMedia media;
    media.mediaType = mediaType;
    // An item of another media type may come without an image, leaving both picture pointers
    // empty.
    if (image) {
        media.originalImage = std::make_shared<const OrientedImage>(OrientedImage{*image});
        if (allowsEditing_) media.editedImage = std::make_shared<const OrientedImage>(OrientedImage{*image});
    }
    return finish(std::move(media));
}

bool ImagePickerController::finish(PickedMedia media) {
    auto target = delegate();
    // With no delegate, nothing is reported and the picker stays open.
    if (!target) return false;
    // This keeps the picker alive for the whole call, even if the delegate dismisses it and so
    // releases its other owners.
    auto keep = shared_from_this();
    target->imagePickerDidFinishPicking(*this, media);
    return true;
}

bool ImagePickerController::cancel() {
    // This holds the picker for the same reason as in finish, since both branches may dismiss it.
    auto keep = shared_from_this();
    if (auto target = delegate()) {
        target->imagePickerDidCancel(*this);
    } else {
        dismissViewController(true);
    }
    return true;
}

}  // namespace platform

namespace platform {

void ImagePickerController::loadView() {
    const Rect screen = Screen::main().bounds();
    auto root = std::make_shared<View>(screen);
    root->setBackgroundColor(Color::whiteColor());
    setView(root);

    auto bar = std::make_shared<View>(Rect{0, 0, screen.width(), kBarBottom});
    bar->setBackgroundColor(Color::rgb(247, 247, 247));
    auto title = std::make_shared<Label>(Rect{0, kStatusBarHeight, screen.width(), kBarBottom - kStatusBarHeight});
    title->setFont(Font::boldSystem(17));
    title->setTextAlignment(TextAlignment::Center);
    bar->addSubview(title);
    title_ = title;
    // The button is 52 points wide at width − 60, which leaves an 8-point margin on the right.
    auto cancelButton = Button::make(ButtonType::System, {screen.width() - 60, kStatusBarHeight, 52, 44});
    cancelButton->setTitle(kCancelTitle);
    cancelButton->setTitleColor(Color::rgb(0, 122, 255));
    cancelButton->titleLabel().setFont(Font::system(17));
    // The action holds the controller weakly, so the view tree does not keep its own controller
    // alive. The cast is needed because weak_from_this yields the base type.
    cancelButton->addAction(ControlEvent::TouchUpInside, "cancel", [weak = weak_from_this()](Control&) {
        if (auto self = std::dynamic_pointer_cast<ImagePickerController>(weak.lock())) self->cancel();
    });
    bar->addSubview(cancelButton);
    root->addSubview(bar);

    auto thumbnails = std::make_shared<ScrollView>(Rect{0, kBarBottom, screen.width(), screen.height() - kBarBottom});
    thumbnails->setName("photoAlbum");
    thumbnails->setAlwaysBounceVertical(true);
    // Placed below the bar, so the bar is drawn over thumbnails scrolled beneath it.
    root->insertSubviewBelow(thumbnails, *bar);
    thumbnails_ = thumbnails;
}

void ImagePickerController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    showAlbum();
}

void ImagePickerController::showAlbum() {
    auto thumbnails = thumbnails_.lock();
    if (!thumbnails) return;
    // The subview list is copied first, because removeFromSuperview changes the list being walked.
    for (const auto& old : std::vector<std::shared_ptr<View>>(thumbnails->subviews())) old->removeFromSuperview();
    // The camera shows what it sees, not the album.
    const bool camera = sourceType_ == ImagePickerSourceType::Camera;
    if (auto title = title_.lock()) title->setText(camera ? "" : kTitle);
    thumbnails->setBackgroundColor(camera ? Color::black() : Color::whiteColor());
    if (camera) {
        thumbnails->setContentSize({});
        return;
    }
    const double width = thumbnails->bounds().width();
    // For a width of 320, the side is (320 − 2×3)/4 = 78.5 points.
    const double side = (width - kThumbnailGap * (kThumbnailsPerRow - 1)) / kThumbnailsPerRow;
    int index = 0;
    for (const auto& path : PhotoAlbum::shared().savedPictures()) {
        auto picture = Image::fromFile(path.string());
        // A file that does not load is skipped without taking a cell, because index grows only for
        // thumbnails that are added.
        if (!picture) continue;
        // For example, index 5 gives column 1 and row 1, so with a side of 78.5 the cell sits at x
        // 80.5 and y 2 + 80.5 = 82.5.
        const int column = index % kThumbnailsPerRow;
        const int row = index / kThumbnailsPerRow;
        auto thumbnail = std::make_shared<ImageView>(
            Rect{column * (side + kThumbnailGap), kThumbnailGap + row * (side + kThumbnailGap), side, side});
        thumbnail->setImage(std::move(picture));
        // The whole picture, lying or standing, within its square.
        thumbnail->setContentMode(ContentMode::ScaleAspectFit);
        thumbnail->setBackgroundColor(Color::rgb(239, 239, 244));
        thumbnail->setName(path.filename().string());
        thumbnails->addSubview(thumbnail);
        ++index;
    }
    // This rounds up, so 5 thumbnails need 2 rows and, with a side of 78.5, a content height of 2
    // + 2×80.5 = 163.
    const int rows = (index + kThumbnailsPerRow - 1) / kThumbnailsPerRow;
    thumbnails->setContentSize({width, kThumbnailGap + rows * (side + kThumbnailGap)});
}

}  // namespace platform
